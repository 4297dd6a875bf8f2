#pragma once
// The four methods the extraction decodes. Each takes the entry's compressed
// bytes from a TWejscieZip and puts the decoded bytes into a TWyjscieZip, and
// returns Sukces or a failure: BladCzytania the data ended early, BladFormatu
// the data is corrupt, Rezygnacja the user stopped, BladZapisu the
// destination refused a block.
#include <cstdint>

#include "archive/zip/kody_zip.h"
#include "archive/zip/wejscie_zip.h"
#include "archive/zip/wyjscie_zip.h"

namespace ramvel {

// Method 0: the bytes as they are.
KodZip RozpakujBezKompresji(TWejscieZip& wejscie, TWyjscieZip& wyjscie);
// Method 1: dynamic LZW with partial clearing.
KodZip RozpakujShrink(TWejscieZip& wejscie, TWyjscieZip& wyjscie);
// Method 6: sliding dictionary with Shannon-Fano trees; `flagi` holds the
// window size (bit 1) and the tree count (bit 2); `rozmiar` bytes come out.
KodZip RozpakujImplode(TWejscieZip& wejscie, TWyjscieZip& wyjscie, uint16_t flagi, uint64_t rozmiar);
// Method 8: raw deflate through zlib.
KodZip RozpakujDeflate(TWejscieZip& wejscie, TWyjscieZip& wyjscie);

// True for the methods above.
bool MetodaObslugiwana(uint16_t metoda);
// The block size of the method's output: 767 for shrink, else 32768.
size_t RozmiarBlokuMetody(uint16_t metoda);
// Dispatches by method; NieobslugiwanaMetoda for any other.
KodZip Dekompresuj(uint16_t metoda, uint16_t flagi, uint64_t rozmiar, TWejscieZip& wejscie, TWyjscieZip& wyjscie);

}  // namespace ramvel
