#include "app/dyskietki.h"

#include <sys/stat.h>

#include <QDate>
#include <algorithm>
#include <cmath>

#include "app/opis_kopii.h"
#include "files/kopiuj_plik.h"
#include "files/napedy.h"
#include "files/nazwy_windows.h"
#include "files/sciezki.h"
#include "files/teksty.h"
#include "platform/plik_zwykly.h"
#include "platform/punkty_kontrolne.h"
#include "platform/srodowisko.h"
#include "ui/komunikaty.h"

namespace ramvel {
namespace {

// A stick with more directories than this at its root holds no copies of
// diskettes; the rest are not looked into.
constexpr size_t kNajwiecejKatalogowNosnika = 100;

QDate DataKopii(double czas) { return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(czas))); }

std::string Zacheta(const TRekKat& wybrana, int numer) {
    return "Proszę włożyć dyskietkę o nazwie \"Kopia " + TekstDyskietki(wybrana, numer);
}

// The levels of `sciezka` below `katalog`, which it lies under.
std::vector<std::string> PoziomyPod(const std::string& katalog, const std::string& sciezka) {
    std::vector<std::string> poziomy;
    size_t od = katalog.size();
    while (od < sciezka.size()) {
        while (od < sciezka.size() && sciezka[od] == '/')
            ++od;
        const size_t koniec = std::min(sciezka.find('/', od), sciezka.size());
        if (koniec > od)
            poziomy.push_back(sciezka.substr(od, koniec - od));
        od = koniec;
    }
    return poziomy;
}

// Where the diskettes of a set may lie on each medium, each searched as a
// diskette's root is: the directory the backup was found in (the same
// levels below the medium's root), the root, and every directory of the
// root, since copies of diskettes are kept one directory each.
std::vector<std::vector<std::string>> MiejscaNaNosniku(int korzen, const std::vector<std::string>& poziomyKopii) {
    std::vector<std::vector<std::string>> miejsca{poziomyKopii};
    if (!poziomyKopii.empty())
        miejsca.push_back({});
    std::vector<std::string> katalogi;
    for (std::string& nazwa : NazwyWKataloguOtwartym(korzen)) {
        struct stat stan{};
        if (nazwa.front() != '.' && StanNazwy(korzen, nazwa, stan) == 0 && S_ISDIR(stan.st_mode))
            katalogi.push_back(std::move(nazwa));
    }
    std::sort(katalogi.begin(), katalogi.end());
    if (katalogi.size() > kNajwiecejKatalogowNosnika)
        katalogi.resize(kNajwiecejKatalogowNosnika);
    for (std::string& nazwa : katalogi)
        if (!(poziomyKopii.size() == 1 && poziomyKopii.front() == nazwa))
            miejsca.push_back({std::move(nazwa)});
    return miejsca;
}

std::string SciezkaPoziomow(const std::string& korzen, const std::vector<std::string>& poziomy) {
    std::string sciezka = korzen;
    for (const std::string& poziom : poziomy)
        sciezka = PolaczSciezke(sciezka, poziom);
    return sciezka;
}

// What the media mounted now hold of one volume of the chosen backup: the
// furthest any of its places got through the checks, in their order.
enum class TStanWolumenu { BrakNosnika, BrakOpisu, InnaKopia, BrakWolumenu, Jest };

struct TWolumen {
    TStanWolumenu Stan = TStanWolumenu::BrakNosnika;
    std::string Oczekiwany;  // the volume's path in the first place of this backup, for the message
    TDeskryptor Katalog;     // Jest: the directory holding it
    std::string Nazwa;       // Jest: its name there, in the letter case it has
};

class TNosnikiKopii {
public:
    TNosnikiKopii(const TRekKat& wybrana, char litera)
        : FWybrana(wybrana),
          FLitera(litera),
          FNazwa(NazwaPliku(ZmienRozszerzenie(SciezkaNaNapedzie(wybrana.NazwaPliku), ""))) {
        // Where on its medium the backup was found, while that medium is in.
        const std::string sciezka = SciezkaNaNapedzie(wybrana.NazwaPliku);
        const std::string nosnik = KatalogNosnika(sciezka);
        if (!nosnik.empty())
            FPoziomy = PoziomyPod(nosnik, KatalogNadrzedny(sciezka));
    }

    // Looks through every medium of the drive for volume `numer`; the
    // description of the first place of this backup goes to `sprawdzana`
    // (of the last place read when none is).
    TWolumen Szukaj(int numer, TRekKat& sprawdzana) const {
        TWolumen wynik;
        const std::string nazwaWolumenu = FNazwa + RozszerzenieWolumenu(numer);
        for (const std::string& korzen : NosnikiNapedu(FLitera)) {
            // The medium's root as the mount table or the settings name it;
            // nothing below it is followed.
            const TDeskryptor otwartyKorzen = OtworzKatalog(korzen);
            if (!otwartyKorzen.Otwarty())
                continue;
            wynik.Stan = std::max(wynik.Stan, TStanWolumenu::BrakOpisu);
            for (const auto& poziomy : MiejscaNaNosniku(otwartyKorzen.Fd(), FPoziomy)) {
                TDeskryptor katalog = OtworzPoziomy(otwartyKorzen.Fd(), poziomy, false);
                if (!katalog.Otwarty())
                    continue;
                const std::string sciezka = SciezkaPoziomow(korzen, poziomy);
                TRekKat opis;
                if (!CzytajOpisKopii(katalog.Fd(), PolaczSciezke(sciezka, FNazwa + ".aaa"), opis))
                    continue;
                const bool tejKopii = opis.Id == FWybrana.Id && TekstyRowne(opis.PodKatalog, FWybrana.PodKatalog);
                if (wynik.Stan < TStanWolumenu::BrakWolumenu || tejKopii)
                    sprawdzana = opis;
                if (!tejKopii) {
                    wynik.Stan = std::max(wynik.Stan, TStanWolumenu::InnaKopia);
                    continue;
                }
                if (wynik.Stan < TStanWolumenu::BrakWolumenu) {
                    wynik.Stan = TStanWolumenu::BrakWolumenu;
                    wynik.Oczekiwany = PolaczSciezke(sciezka, nazwaWolumenu);
                }
                if (auto nazwa = ZnajdzWpis(katalog.Fd(), nazwaWolumenu, TRodzajWpisu::PlikZwykly)) {
                    wynik.Stan = TStanWolumenu::Jest;
                    wynik.Katalog = std::move(katalog);
                    wynik.Nazwa = std::move(*nazwa);
                    return wynik;
                }
            }
        }
        return wynik;
    }

    const std::string& Nazwa() const { return FNazwa; }

private:
    const TRekKat& FWybrana;
    const char FLitera;
    const std::string FNazwa;           // the base name of every file of the set
    std::vector<std::string> FPoziomy;  // its directory below its medium's root
};

// The volume into the working directory under its own name. Every failure is
// shown once, as KopiujPlik shows it; an incomplete copy never takes the name.
bool KopiujWolumen(const TWolumen& wolumen, const std::string& nazwaPliku, const TKatalogDocelowy& katalog) {
    const auto blad = [&](const std::string& powod) {
        KomunikatBlad("Błąd kopiowania pliku: " + nazwaPliku + "\r\r" + powod);
        return false;
    };
    if (wolumen.Stan == TStanWolumenu::BrakNosnika)
        return blad("Brak dyskietki źródłowej w stacji.");
    if (wolumen.Stan != TStanWolumenu::Jest)
        return blad("Brak pliku źródłowego.");
    TDeskryptor zrodlo;
    if (const int kod = OtworzPlikZwykly(wolumen.Katalog.Fd(), wolumen.Nazwa, zrodlo))
        return blad(OpisBleduSystemu(kod));
    PunktKontrolny("dyskietki:wolumen-otwarty");
    TDeskryptor otwartyCel;
    int cel = katalog.Otwarty;
    if (cel < 0) {
        otwartyCel = OtworzKatalog(katalog.Sciezka);
        cel = otwartyCel.Fd();
    }
    return KopiujPlikOtwarty(TPlikOtwarty{zrodlo.Fd(), -1, wolumen.Nazwa}, cel, wolumen.Nazwa, true,
                             TSposobKopii::Kopia);
}

}  // namespace

std::string RozszerzenieWolumenu(int numer) {
    if (numer == 0)
        return ".ini";
    if (numer == 1)
        return ".KVP";
    return ".S" + DopelnijTekst(std::to_string(numer - 2), 2, 'P', '0');
}

std::string TekstDyskietki(const TRekKat& wybrana, int numer) {
    const QDate data = DataKopii(wybrana.Czas);
    const std::string rok = std::to_string(data.year());
    const std::string miesiac = DopelnijTekst(std::to_string(data.month()), 2, 'P', '0');
    if (wybrana.IloscDysk == 1)
        return wybrana.PodKatalog + "_" + rok + "_" + miesiac;
    return wybrana.PodKatalog + " " + rok + "_" + miesiac + " nr " + std::to_string(numer) + "\"";
}

bool WczytajDyskietki(const TRekKat& wybrana, TRekKat& sprawdzana, const TKatalogDocelowy& katalogRoboczy) {
    if (katalogRoboczy.Otwarty >= 0) {
        UsunZawartoscOtwartego(katalogRoboczy.Otwarty);
    } else {
        UtworzKatalog(katalogRoboczy.Sciezka);
        UsunZawartoscKatalogu(katalogRoboczy.Sciezka);
    }
    const char litera = LiteraDyskietki(wybrana.NazwaPliku) ? LiteraDyskietki(wybrana.NazwaPliku) : 'A';
    const TNosnikiKopii nosniki(wybrana, litera);

    for (int numer = 1; numer <= wybrana.IloscDysk; ++numer) {
        // Every check looks at the media mounted at that moment: between two
        // questions a stick may be pulled out and another put in.
        TWolumen wolumen;
        while (wolumen.Stan != TStanWolumenu::Jest) {
            if (!KomunikatOkAnuluj(Zacheta(wybrana, numer)))
                return false;
            for (;;) {
                while (!SprawdzNaped(litera))
                    if (!KomunikatOkAnuluj(Zacheta(wybrana, numer)))
                        return false;
                wolumen = nosniki.Szukaj(numer, sprawdzana);
                // Pulled out between the drive check and the look.
                if (wolumen.Stan == TStanWolumenu::BrakNosnika) {
                    if (!KomunikatOkAnuluj(Zacheta(wybrana, numer)))
                        return false;
                    continue;
                }
                if (wolumen.Stan == TStanWolumenu::BrakOpisu) {
                    if (!KomunikatOkAnuluj("Niewłaściwa dyskietka - brak pliku ini."))
                        return false;
                    continue;
                }
                if (wolumen.Stan != TStanWolumenu::InnaKopia)
                    break;
                if (!KomunikatOkAnuluj("Nieprawidłowa identyfikacja dyskietki. Włożona dyskietka pochodzi z innej "
                                       "kopii. Włóż poprawny dysk."))
                    return false;
            }
            if (wolumen.Stan == TStanWolumenu::BrakWolumenu &&
                !KomunikatOkAnuluj("Niewłaściwa dyskietka. Być może pomylono numery kolejnych dyskietek. "
                                   "Brak pliku \"" + wolumen.Oczekiwany + "\"."))
                return false;
        }
        const std::string nazwaWolumenu = nosniki.Nazwa() + RozszerzenieWolumenu(numer);
        while (!KopiujWolumen(wolumen, nazwaWolumenu, katalogRoboczy)) {
            if (!KomunikatPytanie("Plik został źle skopiowany. Być może dyskietka jest uszkodzona.^Czy spróbować "
                                  "jeszcze raz?"))
                return false;
            if (!KomunikatOkAnuluj(Zacheta(wybrana, numer)))
                return false;
            // The medium may have been taken out and put back meanwhile:
            // the volume is looked for again, where it is now.
            TRekKat opis;
            wolumen = nosniki.Szukaj(numer, opis);
        }
    }
    return true;
}

}  // namespace ramvel
