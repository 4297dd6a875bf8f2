/*
 * Holds the single process-wide extraction marker.
 */
#include "archive/zip/blokada_zip.h"

namespace ramvel {

namespace {
constexpr uint32_t CzasPorzucenia = 30000;  // ms without message processing
}

bool TBlokadaZip::Zajmij(uint32_t teraz) {
    // Unsigned subtraction keeps the age right across a tick wrap; a held marker with no
    // processing yet is never taken over.
    if (FZajeta && !(FBylo && teraz - FOstatnio > CzasPorzucenia))
        return false;
    FZajeta = true;
    return true;
}

TBlokadaZip& BlokadaZip() {
    static TBlokadaZip blokada;
    return blokada;
}

}  // namespace ramvel
