#include "archive/zip/rozpakuj_pozycje.h"

#include <algorithm>

#include "archive/zip/blokada_zip.h"
#include "archive/zip/cel_pozycji.h"
#include "archive/zip/dekompresja.h"
#include "archive/zip/format_zip.h"
#include "archive/zip/kody_zip.h"
#include "archive/zip/naglowek_lokalny.h"
#include "platform/srodowisko.h"

namespace ramvel {

using namespace formatzip;

namespace {

// Holds the in-use marker for the entry's whole extraction.
class TZajecieBlokady {
public:
    TZajecieBlokady() : FZajeta(BlokadaZip().Zajmij(LicznikMs())) {}
    ~TZajecieBlokady() {
        if (FZajeta)
            BlokadaZip().Zwolnij();
    }
    TZajecieBlokady(const TZajecieBlokady&) = delete;
    TZajecieBlokady& operator=(const TZajecieBlokady&) = delete;
    bool Zajeta() const { return FZajeta; }

private:
    bool FZajeta;
};

// Between blocks the caller's window gets its messages handled, and whenever
// the share of the data read moves by a whole percent the stop key is looked at.
class TKrokPozycji : public IKrokWejscia {
public:
    TKrokPozycji(uint64_t rozmiarSpakowany, IZdarzeniaZip* zdarzenia)
        : FRozmiarSpakowany(rozmiarSpakowany), FZdarzenia(zdarzenia) {}

    KodZip Krok(uint64_t przeczytano) override {
        if (FZdarzenia)
            FZdarzenia->PrzetworzZdarzenia();
        BlokadaZip().Przetworzono(LicznikMs());
        if (FRozmiarSpakowany == 0)
            return KodZip::Sukces;
        const int procent = static_cast<int>(std::min<uint64_t>(100, przeczytano * 100 / FRozmiarSpakowany));
        if (procent == FProcent)
            return KodZip::Sukces;
        FProcent = procent;
        return FZdarzenia && FZdarzenia->PrzerwanieWcisniete() ? KodZip::Rezygnacja : KodZip::Sukces;
    }

private:
    uint64_t FRozmiarSpakowany;
    IZdarzeniaZip* FZdarzenia;
    int FProcent = -1;
};

// The test's destination: takes every block and keeps none.
class TBezZapisu : public ICelDanych {
public:
    bool Zapisz(const uint8_t*, size_t) override { return true; }
};

}  // namespace

KodZip RozpakujPozycje(IZrodloZip& archiwum, const TPozycjaKatalogu& wpis, const TKatalogDocelowy& katalogDocelowy,
                        bool tylkoTest, const std::function<void(int32_t)>& raportBloku, IZdarzeniaZip* zdarzenia) {
    TZajecieBlokady blokada;
    if (!blokada.Zajeta())
        return KodZip::Zablokowany;

    TNaglowekLokalny naglowek;
    if (const KodZip kod = CzytajNaglowekLokalny(archiwum, wpis.PozycjaNaglowka, naglowek); kod != KodZip::Sukces)
        return kod;
    // With bit 3 the local header's sizes and CRC are zeros or guesses, and the
    // data descriptor after the data may or may not begin with a signature;
    // the central directory holds the true values.
    const bool opisPoDanych = (naglowek.Flagi & FlagaOpisPoDanych) != 0;
    const uint64_t rozmiarSpakowany = opisPoDanych ? wpis.RozmiarSpakowany : naglowek.RozmiarSpakowany;
    const uint64_t rozmiar = opisPoDanych ? wpis.Rozmiar : naglowek.Rozmiar;
    const uint32_t oczekiwanyCrc = opisPoDanych ? wpis.Crc : naglowek.Crc;
    if (!MetodaObslugiwana(naglowek.Metoda))
        return KodZip::NieobslugiwanaMetoda;
    if (naglowek.Flagi & FlagaZakodowany)
        return KodZip::Zakodowany;
    const uint64_t poczatekDanych = naglowek.PoczatekDanych(wpis.PozycjaNaglowka);

    TCelPozycji plik;
    TBezZapisu bezZapisu;
    if (!tylkoTest) {
        if (!plik.Utworz(katalogDocelowy, wpis.Nazwa, wpis.JestKatalogiem()))
            return plik.PowodBledu();
        if (wpis.JestKatalogiem())
            return KodZip::Sukces;
    } else if (wpis.JestKatalogiem()) {
        return KodZip::Sukces;
    }
    ICelDanych& cel = tylkoTest ? static_cast<ICelDanych&>(bezZapisu) : plik;

    TKrokPozycji krok(rozmiarSpakowany, zdarzenia);
    TWejscieZip wejscie(archiwum, poczatekDanych, rozmiarSpakowany, &krok);
    TWyjscieZip wyjscie(cel, RozmiarBlokuMetody(naglowek.Metoda), rozmiar, raportBloku);
    KodZip kod = wejscie.Krok();
    if (kod == KodZip::Sukces)
        kod = Dekompresuj(naglowek.Metoda, naglowek.Flagi, rozmiar, wejscie, wyjscie);
    // Data that decodes to another size than declared is damaged, whatever
    // its checksum says.
    if (kod == KodZip::Sukces && wyjscie.Zapisano() != rozmiar)
        kod = KodZip::BladFormatu;
    if (kod == KodZip::Sukces && wyjscie.Crc() != oczekiwanyCrc)
        kod = KodZip::BladCrc;
    if (kod != KodZip::Sukces) {
        plik.Usun();
        return kod;
    }
    if (!tylkoTest && !plik.Zakoncz(naglowek.CzasDos, wpis.Atrybuty()))
        return plik.PowodBledu();
    return KodZip::Sukces;
}

}  // namespace ramvel
