#include "app/konsola/ramvel_konsola.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <istream>
#include <optional>
#include <ostream>

#include "app/glowna.h"
#include "app/katalog_programu.h"
#include "app/obsluga.h"
#include "app/serwer_przed_praca.h"
#include "app/szczegoly_kopii.h"
#include "files/teksty.h"
#include "platform/srodowisko.h"
#include "platform/teksty_proste.h"
#include "platform/zakonczenie.h"
#include "ui/komunikaty.h"
#include "ui/konsola/konsola.h"
#include "ui/konsola/okna_paka_konsoli.h"
#include "ui/konsola/okno_bledu_bazy_konsoli.h"
#include "ui/konsola/pytanie_konsoli.h"
#include "ui/konsola/raport_konsoli.h"
#include "ui/konsola/wybor_katalogu_konsoli.h"

namespace ramvel {
namespace {

// The window's drawing has no terminal counterpart: the terminal prints what
// it shows at the points where the user must choose.
class TWidokKonsoli : public IWidokGlowny {
public:
    void Odswiez(const TFormaGlowna&) override {}
    void Zamknij() override {}
};

class TRozmowa {
public:
    TRozmowa(TKonsola& konsola, std::ostream& wyjscie) : FKonsola(konsola), FWyjscie(wyjscie) {}

    // A number from 1 to `ile`; the default at an empty line. The end of
    // input raises EBrakOdpowiedzi (the run's terminal stops at it): nothing
    // is chosen for the user.
    int Wybierz(const std::string& pytanie, int ile, int domyslny) {
        for (;;) {
            FWyjscie << pytanie << " [1-" << ile << ", Enter = " << domyslny << "]: " << std::flush;
            std::string linia;
            if (!FKonsola.CzytajLinie(linia))
                throw EBrakOdpowiedzi();
            if (linia.empty())
                return domyslny;
            const int numer = TekstNaLiczbe(linia);
            if (numer >= 1 && numer <= ile)
                return numer;
            FWyjscie << "Podaj liczbę od 1 do " << ile << ".\n";
        }
    }

    std::string Tekst(const std::string& pytanie, const std::string& domyslny) {
        FWyjscie << pytanie << (domyslny.empty() ? "" : " [Enter = " + domyslny + "]") << ": " << std::flush;
        std::string linia;
        if (!FKonsola.CzytajLinie(linia))
            throw EBrakOdpowiedzi();
        return linia.empty() ? domyslny : linia;
    }

    std::ostream& Wyjscie() { return FWyjscie; }

private:
    TKonsola& FKonsola;
    std::ostream& FWyjscie;
};

void PokazSzczegoly(const TFormaGlowna& f, std::ostream& out) {
    // Every field comes from the backup's description file.
    out << "\n Dane o kopii\n"
        << "  Identyfikator:   " << ZnakiWidoczne(f.Ident) << "\n"
        << "  Opis firmy:      " << ZnakiWidoczne(f.Opis) << "\n"
        << "  Data i czas:     " << ZnakiWidoczne(f.DataCzas) << "\n"
        << "  Ilość dyskietek: " << ZnakiWidoczne(f.IlDysk) << "\n"
        << "  Dane licencji:   " << ZnakiWidoczne(f.DaneLic) << "\n"
        << "  Dane programu:   " << ZnakiWidoczne(f.DaneProg) << "\n\n";
}

void PokazListe(const std::string& tytul, const std::vector<std::string>& elementy, std::ostream& out) {
    out << "\n" << tytul << ":\n";
    for (size_t i = 0; i < elementy.size(); ++i)
        out << "  " << (i + 1) << ") " << ZnakiWidoczne(elementy[i]) << "\n";
}

// Reports go to the terminal's output for the run.
class TRaportyNaCzas {
public:
    explicit TRaportyNaCzas(std::ostream& wyjscie) : FRaporty(wyjscie) {}

private:
    TRaportyKonsoli FRaporty;
    TUstawionyFront<IRaport> FUstawiony{FRaporty};
};

// The nightly check: the newest backup of each company (or of `firma` alone
// when given), or every backup with `kazda`, as a table. 0 only when every
// backup checked is good; kKodNieSprawdzono when the checks could not be done
// (the server does not run, the user stopped) and none found a bad backup.
int SprawdzWiele(TGlowna& glowna, const std::string& firma, bool kazda, const TKonsola& konsola,
                 std::ostream& wyjscie) {
    // Asked once for the whole run: with the server stopped there is nothing
    // to tell of any backup.
    bool gotowy = false;
    ObsluzZdarzenie([&] { gotowy = SerwerGotowyDoPracy("Sprawdzenie kopii nie zostało wykonane."); });
    if (!gotowy)
        return konsola.WejscieZakonczone() ? 1 : kKodNieSprawdzono;
    struct TWiersz {
        std::string Firma, Data, Werdykt;
    };
    std::vector<TWiersz> wiersze;
    bool wszystkiePoprawne = true;
    bool niepoprawna = false;
    bool przerwano = false;
    for (int f = 0; f < glowna.FListaFirm.Ilosc() && !przerwano; ++f) {
        const TFirma& dane = *glowna.FListaFirm.Firma(f);
        if (!firma.empty() && !TekstyRowne(dane.Klucz, firma))
            continue;
        const int ile = static_cast<int>(dane.Kopie.size());
        for (int k = kazda ? 0 : ile - 1; k < ile && !przerwano; ++k) {
            TWynikSprawdzenia wynik;
            ObsluzZdarzenie([&] { wynik = glowna.SprawdzKopie(f, k); });
            std::string werdykt;
            if (glowna.OstatnieSprawdzenieWykonane()) {
                werdykt = WerdyktSprawdzenia(wynik);
                niepoprawna = niepoprawna || !wynik.Poprawna();
            } else {
                // Told in its own message; the backup itself was not judged.
                werdykt = "Nie sprawdzono.";
                przerwano = true;
            }
            wszystkiePoprawne = wszystkiePoprawne && wynik.Poprawna();
            wiersze.push_back({dane.Klucz, PozycjaListyKopii(*dane.Kopie[static_cast<size_t>(k)]), werdykt});
        }
    }
    if (wiersze.empty()) {
        KomunikatBlad("Nie znaleziono kopii firmy " + firma + ".");
        return 1;
    }
    // A column grows to its longest entry, so that no key or date is cut.
    size_t szerokoscFirmy = 12;
    size_t szerokoscKopii = 28;
    for (const auto& w : wiersze) {
        // Counted as DopelnijTekst counts when it pads.
        szerokoscFirmy = std::max(szerokoscFirmy, LiczbaZnakowUtf8(w.Firma, TLiczenieZnakow::JakDekoder));
        szerokoscKopii = std::max(szerokoscKopii, LiczbaZnakowUtf8(w.Data, TLiczenieZnakow::JakDekoder));
    }
    const auto kolumny = [&](const std::string& firma, const std::string& kopia, const std::string& wynik) {
        wyjscie << DopelnijTekst(firma, static_cast<int>(szerokoscFirmy), 'L', ' ') << " "
                << DopelnijTekst(kopia, static_cast<int>(szerokoscKopii), 'L', ' ') << " " << wynik << "\n";
    };
    wyjscie << "\nSprawdzenie kopii\n";
    kolumny("Firma", "Kopia", "Wynik");
    for (const auto& w : wiersze)
        kolumny(w.Firma, w.Data, w.Werdykt);
    wyjscie << std::flush;
    if (wszystkiePoprawne)
        return 0;
    return niepoprawna || konsola.WejscieZakonczone() ? 1 : kKodNieSprawdzono;
}

// Both pages and the restore, as the window would go through them.
int PrzebiegWKonsoli(const TOpcjeKonsoli& opcje, TKonsola& konsola, std::ostream& wyjscie);

}  // namespace

bool CzytajOpcjeKonsoli(const std::vector<std::string>& parametry, TOpcjeKonsoli& opcje, std::string& blad) {
    for (const auto& p : parametry) {
        const auto wartosc = [&](const char* nazwa) -> std::optional<std::string> {
            const std::string przedrostek = std::string(nazwa) + "=";
            if (p.rfind(przedrostek, 0) == 0)
                return p.substr(przedrostek.size());
            return std::nullopt;
        };
        if (auto v = wartosc("--zrodlo")) {
            if (*v != "dyskietka" && *v != "automatyczna" && *v != "inna") {
                blad = "Nieznane źródło kopii \"" + *v + "\" (dyskietka, automatyczna albo inna).";
                return false;
            }
            opcje.Zrodlo = *v;
        } else if (auto v = wartosc("--sciezka")) {
            opcje.Sciezka = *v;
        } else if (auto v = wartosc("--firma")) {
            opcje.Firma = *v;
        } else if (p == "--kopia=wszystkie") {
            opcje.KazdaKopia = true;
        } else if (auto v = wartosc("--kopia")) {
            opcje.Kopia = TekstNaLiczbe(*v);
            if (opcje.Kopia < 1) {
                blad = "Numer kopii musi być liczbą od 1.";
                return false;
            }
        } else if (auto v = wartosc("--cel")) {
            if (v->empty()) {
                blad = "Opcja --cel wymaga wartości: firmy albo katalog.";
                return false;
            }
            opcje.Cel = *v;
        } else if (auto v = wartosc("--dane-systemowe")) {
            if (*v != "tak" && *v != "nie") {
                blad = "Opcja --dane-systemowe przyjmuje wartość tak albo nie.";
                return false;
            }
            opcje.DaneSystemowe = *v;
        } else if (p == "--akceptuj") {
            opcje.Akceptuj = true;
        } else if (p == "--sprawdz") {
            opcje.Sprawdz = true;
        } else if (p == "--wszystkie") {
            opcje.Wszystkie = true;
        } else if (p == "--cofnij") {
            opcje.Cofnij = true;
        } else if (p == "--konsola" || p.rfind("--katalog=", 0) == 0 || p.rfind("/S:", 0) == 0) {
            // Handled where the program starts.
        } else {
            blad = "Nieznana opcja: " + p;
            return false;
        }
    }
    if ((opcje.Wszystkie || opcje.KazdaKopia) && !opcje.Sprawdz) {
        blad = "Opcje --wszystkie i --kopia=wszystkie działają tylko z --sprawdz.";
        return false;
    }
    if (opcje.Cofnij && opcje.Firma.empty()) {
        blad = "Opcja --cofnij wymaga --firma=KLUCZ.";
        return false;
    }
    // A check promises to change nothing; a take-back replaces a database.
    if (opcje.Cofnij && opcje.Sprawdz) {
        blad = "Opcji --cofnij nie można łączyć z --sprawdz.";
        return false;
    }
    return true;
}

int UruchomWKonsoli(const TOpcjeKonsoli& opcje, std::istream& wejscie, std::ostream& wyjscie) {
    TKonsola konsola(wejscie, wyjscie);
    // A question left without its answer stops the run before the answer
    // that ends its loop could lead anywhere: no "no" is chosen for the user.
    konsola.PrzerywajBezWejscia(true);
    TUstawionyFront<IKomunikaty> komunikaty(konsola.Komunikaty());
    // Every question and message on the same streams: the directory picker,
    // the typed confirmation, the database error window.
    TWyborKataloguKonsoli wybor(konsola);
    TUstawionyFront<IWyborKatalogu> wyborKatalogu(wybor);
    TPytaniaKonsoli pytania(konsola);
    TUstawionyFront<IPytanie> pytanie(pytania);
    TOknoBleduBazyKonsoli oknoBledu(konsola);
    TUstawionyFront<IOknoBleduBazy> oknoBleduBazy(oknoBledu);
    // The engine's error list with the messages; its progress line, like
    // every progress line, on standard error.
    TOknaPakaKonsoli oknaPaka(konsola, isatty(STDERR_FILENO) == 1, std::cerr);
    TUstawionyFront<IOknaPaka> oknaPakaFront(oknaPaka);
    int wynik = 1;
    try {
        wynik = PrzebiegWKonsoli(opcje, konsola, wyjscie);
    } catch (const EBrakOdpowiedzi&) {
    }
    // Told to end, it read no more answers: the reason is the signal, which
    // the exit status names; no word about closed input.
    // All that was asked is done (a destination replaced, its log line
    // written): a signal from now on, or one that came too late to stop
    // anything, leaves the run's own status.
    const bool wykonano = wynik == 0 && !konsola.WejscieZakonczone();
    if (wykonano)
        ZakonczenieBezSkutku();
    if (ZakonczenieZadane()) {
        const char* sygnal = SygnalZakonczenia() == SIGINT ? "SIGINT (Ctrl+C)" : "SIGTERM";
        if (wykonano) {
            konsola.Komunikaty().Pokaz(std::string("Program otrzymał sygnał ") + sygnal +
                                           ", gdy praca była już wykonana; niczego nie przerwano.",
                                       {TKomPrzycisk::OK}, TKomPrzycisk::OK, TKomRodzaj::Informacja);
            return 0;
        }
        konsola.Komunikaty().Pokaz(std::string("Program zakończono sygnałem ") + sygnal +
                                       "; to, co przerwano, nie zostało wykonane.",
                                   {TKomPrzycisk::OK}, TKomPrzycisk::OK, TKomRodzaj::Blad);
        return 1;
    }
    // Whatever the flow made of the answers that ended its loops, a run that
    // needed an answer it could not read has not done what was asked.
    if (konsola.WejscieZakonczone()) {
        if (!konsola.BrakOdpowiedziPokazany())
            konsola.Komunikaty().Pokaz(kBrakOdpowiedzi, {TKomPrzycisk::OK}, TKomPrzycisk::OK, TKomRodzaj::Blad);
        return 1;
    }
    return wynik;
}

namespace {

int PrzebiegWKonsoli(const TOpcjeKonsoli& opcje, TKonsola& konsola, std::ostream& wyjscie) {
    TRozmowa rozmowa(konsola, wyjscie);
    TWidokKonsoli widok;
    TGlowna glowna(widok, UstawieniaProgramu());
    TFormaGlowna& forma = glowna.Forma();
    wyjscie << forma.Tytul << "\n";
    TRaportyNaCzas raporty(wyjscie);
    if (opcje.Cofnij) {
        bool cofnieto = false;
        ObsluzZdarzenie([&] { cofnieto = glowna.CofnijOdtworzenie(opcje.Firma); });
        return cofnieto ? 0 : 1;
    }

    // Page 1: the source.
    int rodzaj = forma.RodzKopii;
    if (opcje.Zrodlo.empty()) {
        PokazListe("Odtwórz z kopii", {"na dyskietce", "automatycznej", "w innej lokalizacji"}, wyjscie);
        rodzaj = rozmowa.Wybierz("Źródło kopii", 3, rodzaj + 1) - 1;
    } else {
        rodzaj = opcje.Zrodlo == "dyskietka" ? kKopiaNaDyskietce
                 : opcje.Zrodlo == "automatyczna" ? kKopiaAutomatyczna
                                                  : kKopiaWInnejLokalizacji;
    }
    glowna.rgRodzKopiiClick(rodzaj);
    if (rodzaj == kKopiaWInnejLokalizacji)
        forma.PathInnaLok = !opcje.Sciezka.empty() ? opcje.Sciezka : rozmowa.Tekst("Katalog z kopiami", forma.PathInnaLok);

    if (!ObsluzZdarzenie([&] { glowna.btnStartClick(); }) || forma.Strona != 2) {
        wyjscie << PodpowiedzKataloguProgramu();
        return 1;
    }
    if (opcje.Sprawdz && (opcje.Wszystkie || opcje.KazdaKopia))
        return SprawdzWiele(glowna, opcje.Wszystkie ? "" : opcje.Firma, opcje.KazdaKopia, konsola, wyjscie);

    // Page 2: the company and its backup.
    int firma = 0;
    if (!opcje.Firma.empty()) {
        firma = -1;
        for (size_t i = 0; i < forma.Firmy.size(); ++i)
            if (TekstyRowne(forma.Firmy[i], opcje.Firma))
                firma = static_cast<int>(i);
        if (firma < 0) {
            KomunikatBlad("Nie znaleziono kopii firmy " + opcje.Firma + ".");
            return 1;
        }
    } else {
        PokazListe("Znalezione kopie firm", forma.Firmy, wyjscie);
        firma = rozmowa.Wybierz("Firma", static_cast<int>(forma.Firmy.size()), 1) - 1;
    }
    if (!ObsluzZdarzenie([&] { glowna.cmbKopieChange(firma); }))
        return 1;

    const int ileKopii = static_cast<int>(forma.Kopie.size());
    int kopia = forma.WybranaKopia;
    if (opcje.Kopia > 0) {
        if (opcje.Kopia > ileKopii) {
            KomunikatBlad("Firma " + forma.Firmy[static_cast<size_t>(firma)] + " ma " + std::to_string(ileKopii) +
                          " kopii; nie ma kopii nr " + std::to_string(opcje.Kopia) + ".");
            return 1;
        }
        kopia = opcje.Kopia - 1;
    } else if (opcje.Firma.empty()) {
        PokazListe("Data i czas wykonania kopii", forma.Kopie, wyjscie);
        kopia = rozmowa.Wybierz("Kopia", ileKopii, kopia + 1) - 1;
    }
    if (!ObsluzZdarzenie([&] { glowna.cmbDataKopiiChange(kopia); }))
        return 1;
    PokazSzczegoly(forma, wyjscie);
    if (opcje.Sprawdz) {
        ObsluzZdarzenie([&] { glowna.btnSprawdzClick(); });
        if (glowna.OstatnieSprawdzeniePoprawne())
            return 0;
        return glowna.OstatnieSprawdzenieWykonane() || konsola.WejscieZakonczone() ? 1 : kKodNieSprawdzono;
    }

    // The destination.
    std::string cel = opcje.Cel;
    if (cel.empty()) {
        PokazListe("Rozpakuj do katalogu", {"Firmy", "W inne miejsce"}, wyjscie);
        if (rozmowa.Wybierz("Miejsce", 2, forma.RozpakDoFirmy ? 1 : 2) == 1)
            cel = "firmy";
        else
            cel = rozmowa.Tekst("Katalog docelowy", forma.PathRozpakuj);
    }
    if (cel == "firmy") {
        glowna.rbRozpakDoFirmyClick();
    } else {
        glowna.rpRozpakWInneClick();
        forma.PathRozpakuj = cel;
    }

    if (!opcje.DaneSystemowe.empty())
        forma.DaneSystemoweZgory = opcje.DaneSystemowe == "tak";

    bool akceptuj = opcje.Akceptuj;
    if (!akceptuj)
        akceptuj = TekstyRowne(rozmowa.Tekst("Tak, chcę odtworzyć kopię tej firmy (t/n)", "n"), "t");
    glowna.cbAcceptClick(akceptuj);

    ObsluzZdarzenie([&] { glowna.btnOdtworzClick(); });
    return glowna.OstatnieOdtworzenieUdane() ? 0 : 1;
}

}  // namespace
}  // namespace ramvel
