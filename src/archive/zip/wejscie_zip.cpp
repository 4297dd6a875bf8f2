/*
 * Feeds a decoder the entry's compressed bytes from the archive one block at a time, as raw
 * buffers, single bytes or bit fields. Each refill advances the read counters and then calls the
 * block step, which may stop the extraction.
 */
#include "archive/zip/wejscie_zip.h"

#include <algorithm>

#include "archive/zip/kody_zip.h"

namespace ramvel {

KodZip TWejscieZip::Uzupelnij() {
    if (FZostalo == 0)
        return KodZip::BladCzytania;
    // Reads a full block or only the remainder: with 5000 bytes left, 4096 come now and 904 next
    // time.
    const size_t ile = static_cast<size_t>(std::min<uint64_t>(FZostalo, RozmiarBloku));
    if (!CzytajDokladnie(FZrodlo, FPozycja, FBufor, ile))
        return KodZip::BladCzytania;
    FPozycja += ile;
    FZostalo -= ile;
    FPrzeczytano += ile;
    FWBuforze = ile;
    FOdczytano = 0;
    return Krok();
}

KodZip TWejscieZip::Dostepne(const uint8_t*& dane, size_t& ile) {
    if (FOdczytano == FWBuforze)
        if (const KodZip kod = Uzupelnij(); kod != KodZip::Sukces)
            return kod;
    dane = FBufor + FOdczytano;
    ile = FWBuforze - FOdczytano;
    return KodZip::Sukces;
}

KodZip TWejscieZip::Bajt(uint8_t& bajt) {
    if (FOdczytano == FWBuforze) {
        if (FZostalo == 0) {
            // Past the data, zero bytes pad a final short bit field; the third such request is a
            // read error.
            if (FNadmiar == DopuszczalnyNadmiar)
                return KodZip::BladCzytania;
            ++FNadmiar;
            bajt = 0;
            return KodZip::Sukces;
        }
        if (const KodZip kod = Uzupelnij(); kod != KodZip::Sukces)
            return kod;
    }
    bajt = FBufor[FOdczytano++];
    return KodZip::Sukces;
}

KodZip TWejscieZip::Bity(unsigned ile, uint32_t& wartosc) {
    while (FLiczbaBitow < ile) {
        uint8_t bajt = 0;
        if (const KodZip kod = Bajt(bajt); kod != KodZip::Sukces)
            return kod;
        FBity |= static_cast<uint32_t>(bajt) << FLiczbaBitow;
        FLiczbaBitow += 8;
    }
    wartosc = FBity & ((1u << ile) - 1);
    FBity >>= ile;
    FLiczbaBitow -= ile;
    return KodZip::Sukces;
}

}  // namespace ramvel
