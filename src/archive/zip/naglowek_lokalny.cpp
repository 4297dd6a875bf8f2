/*
 * Reads the local header at a given offset into TNaglowekLokalny, taking each field from its fixed
 * offset in the 30 bytes. The extra field is read only when a size holds the ZIP64 marker and no
 * data descriptor follows the data; WartosciZip64 then replaces the marked sizes. Every failure
 * after the offset check is reported as BladFormatu.
 */
#include "archive/zip/naglowek_lokalny.h"

#include <vector>

#include "archive/zip/format_zip.h"
#include "archive/zip/kody_zip.h"
#include "archive/zip/zip64.h"

namespace ramvel {

using namespace formatzip;

KodZip CzytajNaglowekLokalny(IZrodloZip& zrodlo, uint64_t pozycja, TNaglowekLokalny& naglowek) {
    // An offset exactly at the end of the archive passes this test, so the read below has to catch
    // it.
    if (pozycja > zrodlo.Rozmiar())
        return KodZip::BladCzytania;
    uint8_t bajty[DlugoscNaglowkaLokalnego];
    // A short read and a wrong signature give the same BladFormatu, unlike an offset past the end.
    if (!CzytajDokladnie(zrodlo, pozycja, bajty, sizeof bajty) || Pole32(bajty) != SygnaturaLokalna)
        return KodZip::BladFormatu;
    naglowek.Flagi = Pole16(bajty + 6);
    naglowek.Metoda = Pole16(bajty + 8);
    // The date goes in the high half and the time in the low half, the same layout as
    // TPozycjaKatalogu::CzasDos.
    naglowek.CzasDos = (static_cast<uint32_t>(Pole16(bajty + 12)) << 16) | Pole16(bajty + 10);
    naglowek.Crc = Pole32(bajty + 14);
    naglowek.RozmiarSpakowany = Pole32(bajty + 18);
    naglowek.Rozmiar = Pole32(bajty + 22);
    naglowek.DlugoscNazwy = Pole16(bajty + 26);
    naglowek.DlugoscDodatkowych = Pole16(bajty + 28);
    // With the sizes after the data the extraction takes the central
    // directory's: the local ones are not needed.
    if ((naglowek.Rozmiar != Znacznik64 && naglowek.RozmiarSpakowany != Znacznik64) ||
        (naglowek.Flagi & FlagaOpisPoDanych))
        return KodZip::Sukces;
    // The extra field follows the name, so it starts DlugoscNazwy bytes after the fixed header.
    std::vector<uint8_t> dodatkowe(naglowek.DlugoscDodatkowych);
    // No header offset is requested (nullptr), since the central directory supplies it.
    if (!CzytajDokladnie(zrodlo, pozycja + DlugoscNaglowkaLokalnego + naglowek.DlugoscNazwy, dodatkowe.data(),
                         dodatkowe.size()) ||
        !WartosciZip64(dodatkowe.data(), dodatkowe.size(), true, naglowek.Rozmiar, naglowek.RozmiarSpakowany,
                       nullptr))
        return KodZip::BladFormatu;
    return KodZip::Sukces;
}

}  // namespace ramvel
