// "Sprawdź kopię" on page 2 and the way back from a restore: the backup check
// of the chosen backup with its report, and the kept version put back.
#include "app/dziennik.h"
#include "app/blokada_odtwarzania.h"
#include "app/glowna.h"
#include "app/opis_kopii.h"
#include "app/serwer_przed_praca.h"
#include "app/prawa_odtwarzania.h"
#include "app/szczegoly_kopii.h"
#include "app/zachowane_bazy.h"
#include "db/lokalizacja_bazy.h"
#include "files/kursor_czekania.h"
#include "files/sciezki.h"
#include "platform/bledy.h"
#include "ui/komunikaty.h"
#include "ui/raport.h"

namespace ramvel {

TWynikSprawdzenia TGlowna::SprawdzKopie(int firma, int kopia) {
    FSprawdzenieWykonane = false;
    TRekKat* wybrana = FListaFirm.Kopia(firma, kopia);
    if (!wybrana)
        return {};
    // What the user lacks is told before anything is made.
    if (!PrawaSprawdzenia())
        throw EPrzerwanie();
    TWpisDziennika wpis;
    wpis.Czynnosc = "sprawdzenie";
    wpis.Zrodlo = KatalogNadrzedny(wybrana->NazwaPliku);
    wpis.Firma = wybrana->PodKatalog;
    wpis.DataKopii = SzczegolyKopii(*wybrana).DataCzas;
    wpis.Archiwum = PlikArchiwumKopii(*wybrana, wpis.Zrodlo);
    wpis.Wynik = "przerwano";
    // The run is recorded however it ends.
    struct TZapis {
        TWpisDziennika& Wpis;
        ~TZapis() { ZapiszWDzienniku(Wpis); }
    } zapis{wpis};
    // A stopped server says nothing of the backup: asked before anything starts.
    if (!SerwerGotowyDoPracy("Sprawdzenie kopii nie zostało wykonane.")) {
        wpis.Wynik = std::string("nie wykonano: ") + kSerwerNieOdpowiada;
        throw EPrzerwanie();
    }

    ZablokujPrzyciski(true);
    struct TOdblokuj {
        TGlowna& Glowna;
        ~TOdblokuj() { Glowna.ZablokujPrzyciski(false); }
    } odblokuj{*this};
    TKursorCzekania kursor(false, 0);
    TWynikSprawdzenia wynik;
    try {
        wynik = ramvel::SprawdzKopie(*this, *wybrana, *FPostep);
    } catch (const ESprawdzenieNiedokonczone& blad) {
        wpis.Wynik = std::string("nie wykonano: ") + blad.what();
        throw;
    } catch (const std::exception& blad) {
        // A check that could not be done is no verdict on the backup.
        if (NieJestPrzerwaniem(blad))
            wpis.Wynik = std::string("błąd sprawdzenia: ") + blad.what();
        throw;
    }
    wynik.DataKopii = wpis.DataKopii;
    wpis.Wynik = WerdyktSprawdzenia(wynik);
    FSprawdzenieWykonane = true;
    return wynik;
}

void TGlowna::btnSprawdzClick() {
    FSprawdzeniePoprawne = false;
    const TWynikSprawdzenia wynik = SprawdzKopie(FForma.WybranaFirma, FForma.WybranaKopia);
    FSprawdzeniePoprawne = wynik.Poprawna();
    if (wynik.Firma.empty())
        return;
    PokazRaport("Sprawdzenie kopii firmy " + wynik.Firma, RaportSprawdzenia(wynik));
}

std::string TGlowna::PlikBazyFirmy(const std::string& nazwaPodstawowa) const {
    // The key in any letter case, as the file system keeps the database's name.
    const std::string wpisany = PolaczSciezke(FKatalogBazy, NazwaPlikuBazy(nazwaPodstawowa));
    return ZnajdzPlikBezWielkosciLiter(wpisany).value_or(wpisany);
}

std::string TGlowna::ZachowanaWersjaFirmy(const std::string& nazwaPodstawowa) const {
    if (FKatalogBazy.empty())
        return {};
    const std::vector<std::string> wersje = ZachowaneWersje(PlikBazyFirmy(nazwaPodstawowa));
    return wersje.empty() ? std::string() : wersje.front();
}

void TGlowna::UstawCofniecie() {
    const TFirma* firma = FListaFirm.Firma(FForma.WybranaFirma);
    FForma.CofniecieMozliwe = firma && !ZachowanaWersjaFirmy(firma->Klucz).empty();
}

void TGlowna::btnCofnijOdtworzenieClick() {
    const TFirma* firma = FListaFirm.Firma(FForma.WybranaFirma);
    if (!firma)
        return;
    const std::string klucz = firma->Klucz;
    const std::string zachowana = ZachowanaWersjaFirmy(klucz);
    if (zachowana.empty()) {
        // Taken away since the company was chosen.
        UstawCofniecie();
        Odswiez();
        return;
    }
    // The question names the kept file: it holds only while nothing else
    // changes the databases, so the lock comes first.
    if (!PrawaCofniecia(FKatalogBazy))
        return;
    std::unique_ptr<TBlokadaOdtwarzania> blokada = ZajmijOdtwarzanie(FKatalogBazy);
    if (!blokada)
        return;
    if (ZachowanaWersjaFirmy(klucz) != zachowana) {
        UstawCofniecie();
        Odswiez();
        return;
    }
    if (!KomunikatPytanieNie("Czy przywrócić bazę firmy " + klucz + " w wersji sprzed odtworzenia z " +
                             CzasZachowanej(zachowana) + " (plik " + NazwaPliku(zachowana) +
                             ")?^Obecna baza firmy zostanie zachowana, więc także to przywrócenie można cofnąć."))
        return;
    ZablokujPrzyciski(true);
    struct TOdblokuj {
        TGlowna& Glowna;
        ~TOdblokuj() {
            Glowna.UstawCofniecie();
            Glowna.ZablokujPrzyciski(false);
        }
    } odblokuj{*this};
    auto kursor = std::make_unique<TKursorCzekania>();
    std::string werdykt;
    const bool cofnieto = CofnijPodBlokada(klucz, werdykt);
    kursor.reset();
    // A verdict left open stops nobody else's restore.
    blokada.reset();
    if (cofnieto)
        KomunikatInfo(werdykt);
}

bool TGlowna::CofnijOdtworzenie(const std::string& nazwaPodstawowa) {
    {
        TLokalizacjaBazyFile lokalizacja;
        lokalizacja.Czytaj();
        FKatalogBazy = lokalizacja.KatalogBazy;
        FRozszerzenieBazy = lokalizacja.RozszerzenieBazy;
    }
    if (!PrawaCofniecia(FKatalogBazy))
        return false;
    std::unique_ptr<TBlokadaOdtwarzania> blokada = ZajmijOdtwarzanie(FKatalogBazy);
    if (!blokada)
        return false;
    std::string werdykt;
    const bool cofnieto = CofnijPodBlokada(nazwaPodstawowa, werdykt);
    blokada.reset();
    if (cofnieto)
        KomunikatInfo(werdykt);
    return cofnieto;
}

bool TGlowna::CofnijPodBlokada(const std::string& nazwaPodstawowa, std::string& werdykt) {
    const std::string plik = PlikBazyFirmy(nazwaPodstawowa);
    TWpisDziennika wpis;
    wpis.Czynnosc = "cofnięcie";
    wpis.Firma = nazwaPodstawowa;
    wpis.Cel = FKatalogBazy;
    wpis.Zastapiono = plik;
    wpis.Wynik = "niepowodzenie";
    // Written on every way out, before any verdict is shown.
    struct TZapis {
        TWpisDziennika& Wpis;
        ~TZapis() { ZapiszWDzienniku(Wpis); }
    } zapis{wpis};

    std::string przywrocona;
    if (!ramvel::CofnijOdtworzenie(plik, IleZachowanychWersji(*this), przywrocona))
        return false;
    wpis.Zrodlo = przywrocona;
    wpis.Wynik = "poprawnie";
    const std::vector<std::string> wersje = ZachowaneWersje(plik);
    if (!wersje.empty())
        wpis.Zachowano = wersje.front();
    werdykt = "Przywrócono wersję pliku " + NazwaPliku(plik) + " sprzed odtworzenia (" + NazwaPliku(przywrocona) + ").";
    return true;
}

}  // namespace ramvel
