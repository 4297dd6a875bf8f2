/*
 * Runs a whole extraction. It checks that the file holds a local header, opens the central
 * directory and walks its entries, filtering them by mask and handing each to RozpakujPozycje. A
 * single TRaportZip record is reused for every report. When a callback is given, the reports come
 * in this order: a start report with the totals of every entry, then for each matching entry a
 * Pozycja report, its block reports and either Sukces or BladPozycji, and finally a Koniec report
 * with the totals of the matching entries. The result is the number of entries extracted, or a
 * negative code.
 */
#include "archive/zip/rozpakuj_archiwum.h"

#include <fnmatch.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "archive/zip/format_zip.h"
#include "archive/zip/katalog_centralny.h"
#include "archive/zip/kody_zip.h"
#include "archive/zip/rozpakuj_pozycje.h"

namespace ramvel {

using namespace formatzip;

namespace {

// A self-extractor's stub is searched within min(size, 262143) less a quarter.
constexpr uint64_t ZasiegSzukaniaStubu = 262143;

bool PasujeDoMaski(const std::string& nazwa, const std::string& maska) {
    // "*.*" is matched by hand because fnmatch would demand a dot in the name.
    if (maska.empty() || maska == "*.*" || maska == "*")
        return true;
    // No FNM_PATHNAME is given, so "*" also matches across '/' in nested names.
    return fnmatch(maska.c_str(), nazwa.c_str(), FNM_CASEFOLD) == 0;
}

// What the sums in the reports hold: 32-bit fields, wrapping as they did.
int32_t Pole32Raportu(int64_t wartosc) {
    // Keeps the low 32 bits: 5,000,000,000 becomes 705,032,704, and 3,000,000,000 becomes
    // -1,294,967,296.
    return static_cast<int32_t>(static_cast<uint32_t>(wartosc));
}

// The caller watches its stop key while the entries are extracted, on every
// way out.
class TNasluchZdarzen {
public:
    // Rozpocznij runs here and Zakoncz runs in the destructor, so the early return on a fatal
    // entry still ends listening. With copying deleted, Zakoncz runs once.
    explicit TNasluchZdarzen(IZdarzeniaZip* zdarzenia) : FZdarzenia(zdarzenia) {
        if (FZdarzenia)
            FZdarzenia->Rozpocznij();
    }
    ~TNasluchZdarzen() {
        if (FZdarzenia)
            FZdarzenia->Zakoncz();
    }
    TNasluchZdarzen(const TNasluchZdarzen&) = delete;
    TNasluchZdarzen& operator=(const TNasluchZdarzen&) = delete;

private:
    IZdarzeniaZip* FZdarzenia;
};

}  // namespace

// Returns the offset of the first local signature found, or NieJestZip. The callers here use only
// its sign; the stub's shift itself is worked out by TKatalogCentralny.
int64_t ZnajdzPoczatekArchiwum(IZrodloZip& zrodlo) {
    const uint64_t rozmiar = zrodlo.Rozmiar();
    uint8_t poczatek[4];
    if (rozmiar >= 4 && CzytajDokladnie(zrodlo, 0, poczatek, 4) && Pole32(poczatek) == SygnaturaLokalna)
        return 0;
    if (rozmiar <= 4)
        return Liczba(KodZip::NieJestZip);
    const uint64_t zasieg = std::min(rozmiar, ZasiegSzukaniaStubu);
    // Scans the first three quarters of the range: a 100,000-byte file scans 75,000 bytes, and any
    // file over 262,143 bytes scans 262,143 - 65,535 = 196,608.
    std::vector<uint8_t> bajty(static_cast<size_t>(zasieg - zasieg / 4));
    if (!CzytajDokladnie(zrodlo, 0, bajty.data(), bajty.size()))
        return Liczba(KodZip::NieJestZip);
    for (size_t i = 0; i + 4 <= bajty.size(); ++i)
        if (Pole32(&bajty[i]) == SygnaturaLokalna)
            return static_cast<int64_t>(i);
    return Liczba(KodZip::NieJestZip);
}

bool JestArchiwumZip(const std::string& sciezka) {
    const auto zrodlo = TZrodloPliku::Otworz(sciezka);
    return zrodlo && ZnajdzPoczatekArchiwum(*zrodlo) >= 0;
}

int64_t RozmiarPoRozpakowaniu(IZrodloZip& zrodlo) {
    if (ZnajdzPoczatekArchiwum(zrodlo) < 0)
        return Liczba(KodZip::NieJestZip);
    TKatalogCentralny katalog;
    // Any failure to open, including a directory with no entries, is reported as BladKatalogu.
    if (katalog.Otworz(zrodlo) != KodZip::Sukces)
        return Liczba(KodZip::BladKatalogu);
    uint64_t suma = 0;
    TPozycjaKatalogu wpis;
    while (katalog.Nastepna(wpis) == KodZip::Sukces)
        suma = wpis.Rozmiar > INT64_MAX - suma ? INT64_MAX : suma + wpis.Rozmiar;
    return static_cast<int64_t>(suma);
}

int64_t RozmiarPoRozpakowaniu(const std::string& archiwum) {
    const auto zrodlo = TZrodloPliku::Otworz(archiwum);
    return zrodlo ? RozmiarPoRozpakowaniu(*zrodlo) : Liczba(KodZip::NieJestZip);
}

int32_t RozpakujArchiwum(const std::string& archiwum, const TKatalogDocelowy& katalogDocelowy,
                         const std::string& maska, const TRaportZipProc& raport, IZdarzeniaZip* zdarzenia) {
    if (archiwum.empty() || katalogDocelowy.empty())
        return Liczba(KodZip::ZlyParametr);
    // A directory, or a file that cannot be read, is no archive.
    const auto zrodlo = TZrodloPliku::Otworz(archiwum);
    if (!zrodlo)
        return Liczba(KodZip::NieJestZip);
    return RozpakujArchiwum(*zrodlo, archiwum, katalogDocelowy, maska, raport, false, zdarzenia);
}

int32_t RozpakujArchiwum(IZrodloZip& zrodlo, const std::string& archiwum,
                         const TKatalogDocelowy& katalogDocelowy, const std::string& maska, const TRaportZipProc& raport, bool tylkoTest,
                         IZdarzeniaZip* zdarzenia) {
    if (archiwum.empty() || katalogDocelowy.empty())
        return Liczba(KodZip::ZlyParametr);
    // The trailing '/' lets the target path be built as the directory followed by the entry's
    // name.
    std::string katalog = katalogDocelowy.Sciezka;
    if (katalog.empty() || katalog.back() != '/')
        katalog += '/';
    if (ZnajdzPoczatekArchiwum(zrodlo) < 0)
        return Liczba(KodZip::NieJestZip);

    TRaportZip rekord;
    // Zeroing leaves the reserved bytes zero in every report.
    std::memset(&rekord, 0, sizeof rekord);
    auto zglos = [&](int32_t wartosc) {
        if (raport)
            raport(wartosc, rekord);
    };
    TKatalogCentralny katalogCentralny;
    if (katalogCentralny.Otworz(zrodlo) != KodZip::Sukces)
        return Liczba(KodZip::BladKatalogu);

    TPozycjaKatalogu wpis;
    // The start totals need a pass of their own over all entries, ignoring the mask. Przewin then
    // restarts the walk for extraction.
    if (raport) {
        int64_t rozmiar = 0, spakowany = 0;
        while (katalogCentralny.Nastepna(wpis) == KodZip::Sukces) {
            rozmiar += wpis.Rozmiar;
            spakowany += wpis.RozmiarSpakowany;
        }
        katalogCentralny.Przewin();
        UstawNazweRaportu(rekord, archiwum);
        rekord.Rozmiar = Pole32Raportu(rozmiar);
        rekord.RozmiarSpakowany = Pole32Raportu(spakowany);
        rekord.Stopien = Stopien(spakowany, rozmiar);
        rekord.Status = Liczba(RaportZip::Poczatek);
        zglos(Liczba(RaportZip::Poczatek));
    }

    // Listening starts after the start report and lasts until the function returns.
    TNasluchZdarzen nasluch(zdarzenia);
    int32_t udanych = 0;
    int64_t sumaRozmiarow = 0, sumaSpakowanych = 0;
    // A block report reuses the current entry's fields, changing only Status; the value is the
    // number of bytes written.
    const auto raportBloku = [&](int32_t zapisano) {
        rekord.Status = Liczba(RaportZip::Blok);
        zglos(zapisano);
    };
    while (katalogCentralny.Nastepna(wpis) == KodZip::Sukces) {
        // The mask is matched against the stored name in UTF-8 with '/' separators, not against
        // the target path.
        if (!PasujeDoMaski(wpis.Nazwa, maska))
            continue;
        sumaRozmiarow += wpis.Rozmiar;
        sumaSpakowanych += wpis.RozmiarSpakowany;

        UstawNazweRaportu(rekord, katalog + wpis.Nazwa);
        rekord.Czas = static_cast<int32_t>(wpis.CzasDos);
        rekord.Rozmiar = Pole32Raportu(wpis.Rozmiar);
        rekord.RozmiarSpakowany = Pole32Raportu(wpis.RozmiarSpakowany);
        rekord.Atrybuty = wpis.Atrybuty();
        rekord.Metoda = wpis.Metoda;
        rekord.Stopien = Stopien(wpis.RozmiarSpakowany, wpis.Rozmiar);
        rekord.JestKatalogiem = wpis.JestKatalogiem() ? 1 : 0;
        rekord.Status = Liczba(RaportZip::Pozycja);
        zglos(Liczba(RaportZip::Pozycja));

        // The entry gets the '/'-terminated path together with the caller's Otwarty.
        const KodZip kod = RozpakujPozycje(zrodlo, wpis, TKatalogDocelowy(katalog, katalogDocelowy.Otwarty), tylkoTest,
                                           raportBloku, zdarzenia);
        if (kod == KodZip::Sukces) {
            ++udanych;
            rekord.Status = Liczba(RaportZip::Sukces);
            zglos(Liczba(RaportZip::Sukces));
        } else if (Waga(kod) == WagaZip::PomijaPozycje) {
            rekord.Status = Liczba(RaportZip::BladPozycji);
            zglos(Liczba(kod));
        } else {
            rekord.Status = Liczba(kod);
            zglos(Liczba(KodZip::BladKrytyczny));
            return Liczba(kod);
        }
    }

    // The end totals cover only the entries that matched the mask, counting failed ones too.
    UstawNazweRaportu(rekord, archiwum);
    rekord.Czas = -1;
    rekord.Rozmiar = Pole32Raportu(sumaRozmiarow);
    rekord.RozmiarSpakowany = Pole32Raportu(sumaSpakowanych);
    rekord.Atrybuty = -1;
    rekord.Metoda = 0;
    rekord.Stopien = Stopien(sumaSpakowanych, sumaRozmiarow);
    rekord.JestKatalogiem = 0;
    rekord.Status = Liczba(RaportZip::Koniec);
    zglos(Liczba(RaportZip::Koniec));
    // Zero is a valid result when no entry matched or every entry failed in a way that skips it.
    return udanych;
}

}  // namespace ramvel
