/*
 * Nests busy-cursor waits with one shared counter. Each KursorCzekaj adds a level and each
 * KursorNormalny drops one, and the normal cursor returns at zero. wymus sets or clears the cursor
 * whatever the count.
 */
#include "files/kursor_czekania.h"

#include "ui/kursor.h"

namespace ramvel {
namespace {

int& Licznik() {
    static int licznik = 0;
    return licznik;
}

}  // namespace

void KursorCzekaj(bool wymus, int rodzaj) {
    const TKursor biezacy = Kursor().Biezacy();
    // A cursor changed elsewhere leaves the count stale, so it restarts and this wait sets the
    // cursor again.
    if (biezacy != TKursor::Klepsydra && biezacy != TKursor::StrzalkaZKlepsydra)
        Licznik() = 0;  // somebody else put the cursor back
    if (wymus || Licznik() == 0) {
        if (rodzaj == 0)
            Kursor().Ustaw(TKursor::Klepsydra);
        else if (rodzaj == 1)
            Kursor().Ustaw(TKursor::StrzalkaZKlepsydra);
        Licznik() = 1;
    } else {
        ++Licznik();
    }
}

void KursorNormalny(bool wymus) {
    if (Licznik() > 0)
        --Licznik();
    if (wymus || Licznik() == 0) {
        Kursor().Ustaw(TKursor::Normalny);
        Licznik() = 0;
    }
}

}  // namespace ramvel
