/*
 * Keeps the first end request in an atomic, with a flag saying it came too late to matter, and
 * runs a detached thread that takes SIGTERM and SIGINT through sigwait. The two signals must be
 * blocked in every thread before that thread waits, or they can be delivered elsewhere instead of
 * to sigwait.
 */
#include "platform/zakonczenie.h"

#include <pthread.h>

#include <atomic>
#include <thread>

namespace ramvel {
namespace {

std::atomic<int> GSygnal{0};
std::atomic<bool> GBezSkutku{false};

const sigset_t& Zbior() {
    // A function-local static, built once on first use even if several threads ask at the same
    // time.
    static const sigset_t zbior = [] {
        sigset_t z;
        sigemptyset(&z);
        sigaddset(&z, SIGTERM);
        sigaddset(&z, SIGINT);
        return z;
    }();
    return zbior;
}

}  // namespace

void ZablokujSygnalyZakonczenia() { pthread_sigmask(SIG_BLOCK, &Zbior(), nullptr); }

const sigset_t& SygnalyZakonczenia() { return Zbior(); }

void UruchomOdbiorSygnalow(std::function<void(int)> odbiorca) {
    std::thread([odbiorca = std::move(odbiorca)] {
        for (;;) {
            int sygnal = 0;
            if (sigwait(&Zbior(), &sygnal) == 0)
                odbiorca(sygnal);
        }
    }).detach();
}

bool ZadajZakonczenia(int sygnal) {
    int brak = 0;
    // Succeeds only while no signal is stored, so a second SIGINT cannot replace the first
    // SIGTERM.
    return GSygnal.compare_exchange_strong(brak, sygnal);
}

bool ZakonczenieZadane() { return GSygnal.load() != 0; }

int SygnalZakonczenia() { return GSygnal.load(); }

int KodWyjscia(int zwykly) {
    const int sygnal = SygnalZakonczenia();
    // Example: SIGTERM is 15, giving 143, unless ZakonczenieBezSkutku was called.
    return sygnal && !GBezSkutku.load() ? 128 + sygnal : zwykly;
}

void ZakonczenieBezSkutku() { GBezSkutku = true; }

void ZapomnijZakonczenie() {
    GSygnal = 0;
    GBezSkutku = false;
}

}  // namespace ramvel
