#pragma once
// The ZIP64 extension: the records that hold the central directory's 64-bit
// count, size and offset, and the extra field (0x0001) that holds an entry's
// 64-bit sizes and local-header offset. Each reader is bounded by the bytes
// it is given.
#include <cstddef>
#include <cstdint>

#include "archive/zip/zrodlo_zip.h"

namespace ramvel {

// The values of an entry whose 32-bit fields hold the ZIP64 marker: each one
// marked (== Znacznik64) is taken from the extra field 0x0001, 8 bytes each,
// in the field's order (size, compressed size, header offset). A local header
// holds both sizes there whenever it holds either (`obaRozmiary`). False when
// a marked value is not there: no such field, a field too short, or an extra
// area whose blocks run past its end; the values are then left as they were.
bool WartosciZip64(const uint8_t* dodatkowe, size_t dlugosc, bool obaRozmiary, uint64_t& rozmiar,
                   uint64_t& spakowany, uint64_t* pozycjaNaglowka);

struct TKoniec64 {
    uint64_t LiczbaWpisow = 0;
    uint64_t RozmiarKatalogu = 0;
    uint64_t PozycjaKatalogu = 0;
    uint64_t PozycjaRekordu = 0;  // where the ZIP64 end record lies in the file
};

enum class TWynikKonca64 {
    Brak,       // no locator in front of the end record: a plain archive
    Poprawny,   // the ZIP64 end record read into TKoniec64
    Uszkodzony, // a locator that leads to no ZIP64 end record, or a read failed
};

// The locator in front of the end record at `pozycjaKonca`, and the ZIP64 end
// record it points to. A record found not where the locator says but right in
// front of the locator (bytes put in front of the archive) is taken there.
TWynikKonca64 CzytajKoniec64(IZrodloZip& zrodlo, uint64_t pozycjaKonca, TKoniec64& koniec);

}  // namespace ramvel
