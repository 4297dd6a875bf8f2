/*
 * Finds the ZIP64 values that stand in for marked 32-bit fields. WartosciZip64 walks an entry's
 * extra area block by block. CzytajKoniec64 follows the locator just before the end record to the
 * ZIP64 end record, reading through CzytajDokladnie so that a short read counts as failure.
 */
#include "archive/zip/zip64.h"

#include "archive/zip/format_zip.h"

namespace ramvel {

using namespace formatzip;

bool WartosciZip64(const uint8_t* dodatkowe, size_t dlugosc, bool obaRozmiary, uint64_t& rozmiar,
                   uint64_t& spakowany, uint64_t* pozycjaNaglowka) {
    // With obaRozmiary, a marker in either size makes both be read; e.g. rozmiar marked and
    // spakowany not sets both flags.
    const bool rozmiarZ64 = rozmiar == Znacznik64 || (obaRozmiary && spakowany == Znacznik64);
    const bool spakowanyZ64 = spakowany == Znacznik64 || (obaRozmiary && rozmiar == Znacznik64);
    const bool pozycjaZ64 = pozycjaNaglowka && *pozycjaNaglowka == Znacznik64;
    // With nothing marked this returns true without a scan, even for an empty or malformed extra
    // area.
    if (!rozmiarZ64 && !spakowanyZ64 && !pozycjaZ64)
        return true;
    size_t i = 0;
    while (dlugosc - i >= 4) {
        const uint16_t id = Pole16(dodatkowe + i);
        const size_t dlugoscBloku = Pole16(dodatkowe + i + 2);
        i += 4;
        // A block that runs past the area's end fails the whole lookup rather than being skipped.
        if (dlugoscBloku > dlugosc - i)
            return false;
        if (id == IdDodatkowychZip64) {
            const uint8_t* p = dodatkowe + i;
            // Only marked values are stored, in order; e.g. size and offset marked need 16 bytes,
            // with the offset right after the size.
            const size_t potrzeba = 8 * (size_t{rozmiarZ64} + size_t{spakowanyZ64} + size_t{pozycjaZ64});
            if (dlugoscBloku < potrzeba)
                return false;
            if (rozmiarZ64) {
                rozmiar = Pole64(p);
                p += 8;
            }
            if (spakowanyZ64) {
                spakowany = Pole64(p);
                p += 8;
            }
            if (pozycjaZ64)
                *pozycjaNaglowka = Pole64(p);
            return true;
        }
        i += dlugoscBloku;
    }
    // No ZIP64 block was met before fewer than 4 bytes were left, so a marked value has no source.
    return false;
}

namespace {

bool CzytajRekord64(IZrodloZip& zrodlo, uint64_t pozycja, TKoniec64& koniec) {
    uint8_t rekord[DlugoscRekorduKonca64];
    if (!CzytajDokladnie(zrodlo, pozycja, rekord, sizeof rekord) || Pole32(rekord) != SygnaturaKonca64)
        return false;
    koniec.LiczbaWpisow = Pole64(rekord + 32);
    koniec.RozmiarKatalogu = Pole64(rekord + 40);
    koniec.PozycjaKatalogu = Pole64(rekord + 48);
    koniec.PozycjaRekordu = pozycja;
    return true;
}

}  // namespace

TWynikKonca64 CzytajKoniec64(IZrodloZip& zrodlo, uint64_t pozycjaKonca, TKoniec64& koniec) {
    if (pozycjaKonca < DlugoscLokalizatora64)
        return TWynikKonca64::Brak;
    const uint64_t pozycjaLokalizatora = pozycjaKonca - DlugoscLokalizatora64;
    uint8_t lokalizator[DlugoscLokalizatora64];
    if (!CzytajDokladnie(zrodlo, pozycjaLokalizatora, lokalizator, sizeof lokalizator) ||
        Pole32(lokalizator) != SygnaturaLokalizatora64)
        return TWynikKonca64::Brak;
    // The record must lie wholly in front of the locator.
    const uint64_t zapisana = Pole64(lokalizator + 8);
    // Kept as a subtraction so a stored offset near the top of the range cannot wrap past the
    // locator.
    if (zapisana <= pozycjaLokalizatora && pozycjaLokalizatora - zapisana >= DlugoscRekorduKonca64 &&
        CzytajRekord64(zrodlo, zapisana, koniec))
        return TWynikKonca64::Poprawny;
    // Prepended bytes shift every stored offset, so the record is also sought right before the
    // locator; PozycjaRekordu then records where it really lay.
    if (pozycjaLokalizatora >= DlugoscRekorduKonca64 &&
        CzytajRekord64(zrodlo, pozycjaLokalizatora - DlugoscRekorduKonca64, koniec))
        return TWynikKonca64::Poprawny;
    return TWynikKonca64::Uszkodzony;
}

}  // namespace ramvel
