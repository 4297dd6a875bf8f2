#include "archive/zip/katalog_centralny.h"

#include <algorithm>

#include "archive/zip/format_zip.h"
#include "archive/zip/kody_zip.h"
#include "archive/zip/zip64.h"
#include "platform/cp1250.h"

namespace ramvel {

using namespace formatzip;

namespace {

constexpr size_t OknoSzukania = 4096;
// The original read the directory with one 32-bit request.
constexpr uint64_t NajwiekszyKatalog = 2147483631;

}  // namespace

int64_t ZnajdzRekordKonca(IZrodloZip& zrodlo) {
    const uint64_t rozmiar = zrodlo.Rozmiar();
    if (rozmiar == 0)
        return Liczba(KodZip::BladDostepu);
    const size_t dlugoscOkna = static_cast<size_t>(std::min<uint64_t>(rozmiar, OknoSzukania));
    std::vector<uint8_t> okno(dlugoscOkna);
    uint64_t poczatek = rozmiar - dlugoscOkna;
    for (;;) {
        if (!CzytajDokladnie(zrodlo, poczatek, okno.data(), dlugoscOkna))
            return Liczba(KodZip::BladDostepu);
        // A record needs its 22 bytes, so the search starts 22 before the end;
        // a window shorter than that holds none.
        if (dlugoscOkna >= DlugoscRekorduKonca)
            for (size_t i = dlugoscOkna - DlugoscRekorduKonca + 1; i-- > 0;)
                if (Pole32(&okno[i]) == SygnaturaKonca)
                    return static_cast<int64_t>(poczatek + i);
        if (poczatek == 0 || dlugoscOkna <= DlugoscRekorduKonca)
            return Liczba(KodZip::BladDostepu);
        // Windows overlap by 22 bytes so that no record is cut in two.
        const uint64_t krok = dlugoscOkna - DlugoscRekorduKonca;
        poczatek = poczatek > krok ? poczatek - krok : 0;
    }
}

KodZip TKatalogCentralny::Otworz(IZrodloZip& zrodlo) {
    FDane.clear();
    FPozycja = FLiczbaPozycji = 0;
    const int64_t koniec = ZnajdzRekordKonca(zrodlo);
    if (koniec < 0)
        return static_cast<KodZip>(koniec);
    const uint64_t pozycjaKonca = static_cast<uint64_t>(koniec);
    if (pozycjaKonca < DlugoscNaglowkaKatalogu)
        return KodZip::BladKatalogu;
    uint8_t rekord[DlugoscRekorduKonca];
    if (!CzytajDokladnie(zrodlo, pozycjaKonca, rekord, sizeof rekord))
        return KodZip::BladDostepu;
    uint64_t liczbaWpisow = Pole16(rekord + 10);
    uint64_t rozmiarKatalogu = Pole32(rekord + 12);
    uint64_t pozycjaKatalogu = Pole32(rekord + 16);
    bool liczbaPewna = liczbaWpisow != Znacznik64Krotki;
    // The directory ends where the record after it begins: the ZIP64 end
    // record when there is one.
    uint64_t koniecKatalogu = pozycjaKonca;
    TKoniec64 koniec64;
    switch (CzytajKoniec64(zrodlo, pozycjaKonca, koniec64)) {
        case TWynikKonca64::Poprawny:
            liczbaWpisow = koniec64.LiczbaWpisow;
            rozmiarKatalogu = koniec64.RozmiarKatalogu;
            pozycjaKatalogu = koniec64.PozycjaKatalogu;
            koniecKatalogu = koniec64.PozycjaRekordu;
            liczbaPewna = true;
            break;
        case TWynikKonca64::Uszkodzony:
            // Without the record the marked values are unknown; unmarked ones
            // still say all there is to know.
            if (!liczbaPewna || rozmiarKatalogu == Znacznik64 || pozycjaKatalogu == Znacznik64)
                return KodZip::BladKatalogu;
            break;
        case TWynikKonca64::Brak:
            // Written as a stream, an archive may mark the directory's offset
            // without the record that holds it: the directory then lies right
            // in front of the end record, where its signatures must be.
            if (pozycjaKatalogu == Znacznik64 && rozmiarKatalogu <= koniecKatalogu)
                pozycjaKatalogu = koniecKatalogu - rozmiarKatalogu;
            break;
    }

    // The directory's offset counts from the archive's first byte; a stub in
    // front (a self-extractor) moves everything by the difference between where
    // the directory ends up lying and where the record says it starts.
    FPrzesuniecie = 0;
    uint64_t poczatekKatalogu = pozycjaKatalogu;
    if (rozmiarKatalogu <= koniecKatalogu && koniecKatalogu - rozmiarKatalogu > pozycjaKatalogu) {
        const uint64_t rzeczywisty = koniecKatalogu - rozmiarKatalogu;
        uint8_t sygnatura[4];
        if (CzytajDokladnie(zrodlo, rzeczywisty, sygnatura, 4) && Pole32(sygnatura) == SygnaturaKatalogu) {
            FPrzesuniecie = rzeczywisty - pozycjaKatalogu;
            poczatekKatalogu = rzeczywisty;
        }
    }
    if (poczatekKatalogu > koniecKatalogu || koniecKatalogu + 4 - poczatekKatalogu > NajwiekszyKatalog)
        return KodZip::BladKatalogu;
    FDane.resize(static_cast<size_t>(koniecKatalogu + 4 - poczatekKatalogu));
    if (!CzytajDokladnie(zrodlo, poczatekKatalogu, FDane.data(), FDane.size()))
        return KodZip::BladDostepu;

    // A directory that ends before the count of its end record is damaged:
    // extracting only the entries before the damage would pass for success.
    // So is an entry whose ZIP64 values are missing.
    TPozycjaKatalogu pozycja;
    KodZip kod;
    while ((kod = Nastepna(pozycja)) == KodZip::Sukces)
        ++FLiczbaPozycji;
    FPozycja = 0;
    if (kod != KodZip::KoniecPozycji)
        return kod;
    if (FLiczbaPozycji == 0)
        return KodZip::KoniecPozycji;
    if (liczbaPewna && FLiczbaPozycji < liczbaWpisow)
        return KodZip::BladKatalogu;
    return KodZip::Sukces;
}

KodZip TKatalogCentralny::Nastepna(TPozycjaKatalogu& pozycja) {
    const size_t zostalo = FDane.size() - std::min(FPozycja, FDane.size());
    if (zostalo < 4)
        return KodZip::KoniecPozycji;
    const uint8_t* naglowek = FDane.data() + FPozycja;
    if (Pole32(naglowek) == SygnaturaKonca || zostalo < DlugoscNaglowkaKatalogu ||
        Pole32(naglowek) != SygnaturaKatalogu)
        return KodZip::KoniecPozycji;
    const size_t dlugoscNazwy = Pole16(naglowek + 28);
    const size_t dlugoscCalosci =
        DlugoscNaglowkaKatalogu + dlugoscNazwy + Pole16(naglowek + 30) + Pole16(naglowek + 32);
    if (zostalo < dlugoscCalosci)
        return KodZip::KoniecPozycji;

    pozycja.SystemTworcy = naglowek[5];
    pozycja.Flagi = Pole16(naglowek + 8);
    pozycja.Metoda = Pole16(naglowek + 10);
    pozycja.CzasDos = (static_cast<uint32_t>(Pole16(naglowek + 14)) << 16) | Pole16(naglowek + 12);
    pozycja.Crc = Pole32(naglowek + 16);
    pozycja.RozmiarSpakowany = Pole32(naglowek + 20);
    pozycja.Rozmiar = Pole32(naglowek + 24);
    pozycja.AtrybutyZewnetrzne = Pole32(naglowek + 38);
    uint64_t pozycjaNaglowka = Pole32(naglowek + 42);
    const uint8_t* dodatkowe = naglowek + DlugoscNaglowkaKatalogu + dlugoscNazwy;
    if (!WartosciZip64(dodatkowe, Pole16(naglowek + 30), false, pozycja.Rozmiar, pozycja.RozmiarSpakowany,
                       &pozycjaNaglowka))
        return KodZip::BladKatalogu;
    // An offset that the stub's shift would carry past 64 bits lies in no file.
    if (pozycjaNaglowka > UINT64_MAX - FPrzesuniecie)
        return KodZip::BladKatalogu;
    pozycja.PozycjaNaglowka = pozycjaNaglowka + FPrzesuniecie;
    const std::string_view surowa(reinterpret_cast<const char*>(naglowek + DlugoscNaglowkaKatalogu), dlugoscNazwy);
    // Names without the UTF-8 flag are Windows-1250, the code page of the
    // systems these archives come from.
    pozycja.Nazwa = (pozycja.Flagi & FlagaUtf8) ? std::string(surowa) : Cp1250NaUtf8(surowa);
    std::replace(pozycja.Nazwa.begin(), pozycja.Nazwa.end(), '\\', '/');
    FPozycja += dlugoscCalosci;
    return KodZip::Sukces;
}

}  // namespace ramvel
