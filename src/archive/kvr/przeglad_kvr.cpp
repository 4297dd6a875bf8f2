/*
 * Walks a KVR archive through TCzytnikKvr without writing any file. The header is checked first;
 * then each entry's size, name and blocks are read in turn until no size field remains. Blocks
 * decode into two buffers reused for every entry, and only their decoded lengths are summed. The
 * end marker and the declared size are checked for each entry before the callback runs, and
 * RozmiarPoRozpakowaniu builds its total on this walk.
 */
#include "archive/kvr/przeglad_kvr.h"

#include <vector>

#include "archive/kvr/lzrw1kh.h"
#include "platform/cp1250.h"

namespace ramvel {

void PrzejdzArchiwum(TCzytnikArchiwum& archiwum, const std::function<void(const TWpisKvr&, int64_t)>& poWpisie) {
    TCzytnikKvr czytnik(archiwum);
    switch (czytnik.SprawdzNaglowek()) {
        case TNaglowekKvr::ZlaSygnatura:
            throw EUszkodzoneArchiwum("Plik : \"" + archiwum.NazwaArchiwum() + "\" nie jest prawidłowym archiwum KVR.");
        case TNaglowekKvr::NowszaWersja:
            throw EUszkodzoneArchiwum("Plik : \"" + archiwum.NazwaArchiwum() +
                                      "\" został skompresowany nowszą wersją programu kompresującego.");
        case TNaglowekKvr::Poprawny:
            break;
    }
    std::vector<uint8_t> zakodowany(kRozmiarBuforaBloku), zdekodowany(kRozmiarBuforaBloku);
    TWpisKvr wpis;
    while (czytnik.CzytajRozmiar(wpis.RozmiarPliku)) {
        czytnik.CzytajNazwe(wpis);
        const std::string nazwa = Cp1250NaUtf8(wpis.Nazwa);
        int64_t razem = 0;
        size_t kawalek = kRozmiarKawalka;
        // Reading goes on while a block decodes to exactly kRozmiarKawalka bytes; the first
        // shorter block ends the entry, so a full block always leads to another read.
        while (kawalek == kRozmiarKawalka) {
            uint16_t dlugosc = 0;
            kawalek = czytnik.CzytajBlok(zakodowany.data(), zdekodowany.data(), dlugosc);
            razem += static_cast<int64_t>(kawalek);
        }
        if (!czytnik.CzytajZnacznikKonca())
            throw UszkodzonyKoniecWpisu(archiwum.NazwaArchiwum(), nazwa);
        // A negative size field is never compared with the total, so such an entry passes with
        // whatever its blocks produced.
        if (wpis.RozmiarPliku >= 0 && razem != wpis.RozmiarPliku)
            throw UszkodzonyRozmiarWpisu(archiwum.NazwaArchiwum(), nazwa, razem, wpis.RozmiarPliku);
        if (poWpisie)
            poWpisie(wpis, razem);
    }
}

int64_t RozmiarPoRozpakowaniu(TCzytnikArchiwum& archiwum) {
    int64_t suma = 0;
    try {
        PrzejdzArchiwum(archiwum, [&suma](const TWpisKvr& wpis, int64_t razem) {
            suma += wpis.RozmiarPliku >= 0 ? wpis.RozmiarPliku : razem;
        });
    } catch (const EBlad&) {
        // Counted up to the damage.
    }
    return suma;
}

}  // namespace ramvel
