/*
 * Maps a ZIP method number to its decoder and to its output block size.
 */
#include "archive/zip/dekompresja.h"

#include "archive/zip/format_zip.h"
#include "archive/zip/kody_zip.h"

namespace ramvel {

using namespace formatzip;

bool MetodaObslugiwana(uint16_t metoda) {
    return metoda == MetodaBezKompresji || metoda == MetodaShrink || metoda == MetodaImplode ||
           metoda == MetodaDeflate;
}

size_t RozmiarBlokuMetody(uint16_t metoda) {
    // Shrink alone gets the smaller block; every other method, supported or not, gets the standard
    // one.
    return metoda == MetodaShrink ? TWyjscieZip::BlokShrink : TWyjscieZip::BlokStandardowy;
}

KodZip Dekompresuj(uint16_t metoda, uint16_t flagi, uint64_t rozmiar, TWejscieZip& wejscie, TWyjscieZip& wyjscie) {
    switch (metoda) {
        case MetodaBezKompresji: return RozpakujBezKompresji(wejscie, wyjscie);
        case MetodaShrink: return RozpakujShrink(wejscie, wyjscie);
        // Only implode uses the flags and the uncompressed size.
        case MetodaImplode: return RozpakujImplode(wejscie, wyjscie, flagi, rozmiar);
        case MetodaDeflate: return RozpakujDeflate(wejscie, wyjscie);
        default: return KodZip::NieobslugiwanaMetoda;
    }
}

}  // namespace ramvel
