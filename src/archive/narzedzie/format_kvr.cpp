// KVR archives in ramvel-archiwum: unpacking through the engine (Tpaker),
// testing and listing through the byte-level reader.
#include <cstdio>
#include <ostream>

#include "archive/kvr/paczki.h"
#include "archive/kvr/przeglad_kvr.h"
#include "archive/narzedzie/formaty.h"
#include "archive/paker.h"
#include "files/sciezki.h"
#include "platform/cp1250.h"
#include "platform/miejsce_na_dysku.h"
#include "ui/komunikaty.h"
#include "ui/konsola/ctrl_c.h"
#include "ui/konsola/okna_paka_konsoli.h"

namespace ramvel::narzedzie {
namespace {

std::string PelnaNazwaKvr(const std::string& archiwum) {
    // Only the file-name part is checked for a dot, so "kopie.old/arch" still gets ".KVP" while
    // "arch.kvp" is kept as given.
    return NazwaPliku(archiwum).find('.') == std::string::npos ? archiwum + ".KVP" : archiwum;
}

bool RozpoznajKvr(const std::string& archiwum) {
    try {
        // The first volume may be shorter than the signature.
        TCzytnikArchiwum czytnik(PaczkiNaDysku(), archiwum);
        // Zero-filled, so a short read cannot match by chance; the read count must also be the
        // full five bytes.
        uint8_t sygnatura[5] = {};
        return czytnik.CzytajZArchiwum(sygnatura, sizeof sygnatura) == sizeof sygnatura &&
               std::string(reinterpret_cast<const char*>(sygnatura), 5) == "K#V#R";
    } catch (const std::exception&) {
        // A volume that cannot be opened or read means the file is not this kind, so the next kind
        // can be tried.
        return false;
    }
}

int RozpakujKvr(const TRozpakowanie& polecenie) {
    // Ctrl+C is the terminal's Anuluj: a press since the engine started, and
    // once pressed it stays pressed, as the window's button does.
    TNasluchCtrlC ctrlC;
    bool przerwano = false;
    TOknaPakaKonsoli okna(Konsola());
    // Because of the `||`, Odbierz is not called again once a press has been seen.
    okna.UstawPrzerwanie([&] { return przerwano = przerwano || ctrlC.Odbierz(); });
    IOknaPaka* poprzednie = UstawOknaPaka(&okna);
    struct TPrzywroc {
        IOknaPaka* Okna;
        // Restores the previous window factory on every exit, also when Dekompresuj throws
        // something other than EBrakMiejsca, which then goes on to main.
        ~TPrzywroc() { UstawOknaPaka(Okna); }
    } przywroc{poprzednie};
    Tpaker paker;
    try {
        return paker.Dekompresuj(polecenie.Opcje, polecenie.Archiwum, polecenie.Katalog, polecenie.Maski) ? kSukces
                                                                                                          : kPorazka;
    } catch (const EBrakMiejsca& brak) {
        KomunikatBlad(brak.what());
        return kPorazka;
    }
}

std::string DataDos(const TWpisKvr& wpis) {
    if (!wpis.MaDate)
        return "----------------";
    // Bits 9 to 15 of the date count years from 1980, bits 5 to 8 hold the month and 0 to 4 the
    // day; the time keeps hours in bits 11 to 15, minutes in 5 to 10 and halved seconds in 0 to 4,
    // hence the doubling.
    const uint32_t data = wpis.DataDos >> 16, czas = wpis.DataDos & 0xFFFF;
    char tekst[40];
    std::snprintf(tekst, sizeof tekst, "%04u-%02u-%02u %02u:%02u:%02u", 1980 + (data >> 9), (data >> 5) & 0x0F,
                  data & 0x1F, czas >> 11, (czas >> 5) & 0x3F, (czas & 0x1F) * 2);
    return tekst;
}

// Where the reader stood when it found the damage.
std::string Miejsce(const TCzytnikArchiwum& czytnik) {
    // Both positions are read from the reader as it stands, which after a throw is where the walk
    // stopped.
    return "Miejsce: paczka \"" + czytnik.NazwaArchiwum() + "\", bajt " + std::to_string(czytnik.PozycjaWPaczce()) +
           " tej paczki (bajt " + std::to_string(czytnik.Pozycja()) + " archiwum).";
}

int TestujKvr(const std::string& archiwum, std::ostream& wyjscie) {
    TCzytnikArchiwum czytnik(PaczkiNaDysku(), archiwum);
    int64_t pliki = 0, bajty = 0;
    try {
        // Counts the bytes the blocks decoded to, not the sizes the entries declare.
        PrzejdzArchiwum(czytnik, [&](const TWpisKvr&, int64_t razem) {
            ++pliki;
            bajty += razem;
        });
    } catch (const EBlad& blad) {
        wyjscie << blad.what() << "\n" << Miejsce(czytnik) << "\n";
        return kPorazka;
    }
    wyjscie << "Archiwum \"" << archiwum << "\" jest całe: plików " << pliki << ", bajtów " << bajty << ", paczek "
            << czytnik.NumerPaczki() << ".\n";
    return kSukces;
}

int ListaKvr(const std::string& archiwum, std::ostream& wyjscie) {
    TCzytnikArchiwum czytnik(PaczkiNaDysku(), archiwum);
    try {
        PrzejdzArchiwum(czytnik, [&](const TWpisKvr& wpis, int64_t) {
            char rozmiar[16];
            // The size field is printed as stored, so a negative one appears with its minus sign.
            std::snprintf(rozmiar, sizeof rozmiar, "%11d", wpis.RozmiarPliku);
            wyjscie << rozmiar << "  " << DataDos(wpis) << "  " << ZnakiWidoczne(Cp1250NaUtf8(wpis.Nazwa)) << "\n";
        });
    } catch (const EBlad& blad) {
        // The entries already listed on `wyjscie` are flushed before the error goes to the
        // console, so they come out first when both reach one terminal.
        wyjscie.flush();
        Konsola().Wyjscie() << blad.what() << "\n" << Miejsce(czytnik) << "\n";
        return kPorazka;
    }
    return kSukces;
}

}  // namespace

TRodzajArchiwum RodzajKvr() {
    // The order follows TRodzajArchiwum's fields: name, PelnaNazwa, Rozpoznaj, Rozpakuj, Testuj,
    // Lista.
    return {"KVR", PelnaNazwaKvr, RozpoznajKvr, RozpakujKvr, TestujKvr, ListaKvr};
}

}  // namespace ramvel::narzedzie
