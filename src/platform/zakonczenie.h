#pragma once
// Ending the program on SIGTERM or SIGINT, whatever a library installed for
// them. The database client installs handlers of its own on its first use
// (and then ignores SIGTERM), so the two signals are blocked in every thread
// from the start of main and taken by one thread of ours with sigwait. What
// the program then does is its front end's business: it is told through the
// receiver; the long jobs ask ZakonczenieZadane() where they ask for the
// user's stop, and stop as if the user had cancelled them.
#include <signal.h>

#include <functional>

namespace ramvel {

// Blocks SIGTERM and SIGINT in the calling thread and so in every thread it
// starts afterwards. Call first thing in main, before any thread exists.
void ZablokujSygnalyZakonczenia();

// The set of those two signals: a child process must get them unblocked
// before exec (blocked signals survive exec).
const sigset_t& SygnalyZakonczenia();

// Starts the thread that waits for the two signals and hands each to
// `odbiorca` (on that thread). It lives until the process ends.
void UruchomOdbiorSygnalow(std::function<void(int sygnal)> odbiorca);

// Records the request to end; true for the first one. The program's exit
// status then says which signal ended it (128 + its number).
bool ZadajZakonczenia(int sygnal);
bool ZakonczenieZadane();
// The signal of the first request, 0 when there was none.
int SygnalZakonczenia();
// 128 + the signal, as a shell reports a process a signal ended; `zwykly`
// when none was asked for, or when it came too late to stop anything.
int KodWyjscia(int zwykly);
// The signal came when the work it would have stopped was already done: the
// exit status is the run's own.
void ZakonczenieBezSkutku();

// For tests: forgets the request.
void ZapomnijZakonczenie();

}  // namespace ramvel
