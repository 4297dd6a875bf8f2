/*
 * Copies a stored (method 0) entry from input to output in chunks, each as large as both the
 * available input and the free output space allow.
 */
#include <algorithm>
#include <cstring>

#include "archive/zip/dekompresja.h"

namespace ramvel {

KodZip RozpakujBezKompresji(TWejscieZip& wejscie, TWyjscieZip& wyjscie) {
    while (wejscie.Zostalo() > 0) {
        const uint8_t* dane = nullptr;
        size_t dostepne = 0;
        if (const KodZip kod = wejscie.Dostepne(dane, dostepne); kod != KodZip::Sukces)
            return kod;
        uint8_t* wolne = nullptr;
        size_t miejsce = 0;
        if (const KodZip kod = wyjscie.Miejsce(wolne, miejsce); kod != KodZip::Sukces)
            return kod;
        const size_t ile = std::min(dostepne, miejsce);
        std::memcpy(wolne, dane, ile);
        wejscie.Pobrano(ile);
        if (const KodZip kod = wyjscie.Dopisano(ile); kod != KodZip::Sukces)
            return kod;
        // The window gets its turn after every full block, as during reads.
        if (ile == miejsce) {
            // A full block is flushed before the input takes its step, and a failure in either one
            // stops the copy.
            KodZip kod = wyjscie.Oproznij();
            if (kod == KodZip::Sukces)
                kod = wejscie.Krok();
            if (kod != KodZip::Sukces)
                return kod;
        }
    }
    // Flushes the last partial block; an empty entry skips the loop and only flushes.
    return wyjscie.Oproznij();
}

}  // namespace ramvel
