/*
 * Lets a test kill (SIGKILL) or stop (SIGSTOP) the process at a named moment, chosen by
 * environment variables, by comparing each one with that moment.
 */
#include "app/punkt_kontrolny.h"

#include <signal.h>

#include <cstdlib>
#include <cstring>

namespace ramvel {

void PunktKontrolny(const char* moment) {
    const char* zabij = std::getenv("RAMVEL_TEST_ZABIJ_W");
    if (zabij && std::strcmp(zabij, moment) == 0)
        raise(SIGKILL);
    const char* zatrzymaj = std::getenv("RAMVEL_TEST_ZATRZYMAJ_W");
    if (zatrzymaj && std::strcmp(zatrzymaj, moment) == 0)
        raise(SIGSTOP);
}

}  // namespace ramvel
