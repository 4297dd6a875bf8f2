#pragma once
// Named moments of the restore, the check and the take-back (a directory
// checked, the archive unpacked, the server's restore done, a version kept,
// the rename about to replace a database) where a test acts at exactly that
// point: swaps a directory for a link, or stops the run as a kill would. The
// program itself installs nothing, and then a moment costs one test of an
// atomic pointer.
#include <functional>
#include <string_view>

namespace ramvel {

using TPunktKontrolny = std::function<void(std::string_view moment)>;

// Installs `punkt` for every moment until the returned previous one is
// installed again; an empty function clears it.
TPunktKontrolny UstawPunktKontrolny(TPunktKontrolny punkt);

// Calls the installed function with `moment`, or does nothing.
void PunktKontrolny(std::string_view moment);

// For a test that runs the program itself, so that what a kill leaves behind
// is tested at each moment rather than at a time a sleep happens to hit: with
// RAMVEL_TEST_ZABIJ_W naming a moment the process kills itself there
// (SIGKILL, nothing of ours runs after it); with RAMVEL_TEST_ZATRZYMAJ_W it
// stops itself (SIGSTOP), for a test that kills it from outside. Installs
// nothing when neither variable is set. The restore passes, in this order:
// "start" (the lock and the record taken), "po-rozpakowaniu",
// "w-trakcie-odtwarzania" (the server's first line of rows),
// "po-odtworzeniu", "po-rejestracji" (not committed), "przed-zastapieniem",
// "po-zachowaniu", "po-zastapieniu", "po-zastapieniu-systemowej",
// "po-zatwierdzeniu", "po-dzienniku" (before the verdict), "po-werdykcie".
void UstawPunktyZeSrodowiska();

}  // namespace ramvel
