#include "app/przebieg_odtwarzania.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <sstream>

#include "app/blokada_odtwarzania.h"
#include "app/dziennik.h"
#include "app/rejestracja.h"
#include "app/zachowane_bazy.h"
#include "db/lokalizacja_bazy.h"
#include "files/sciezki.h"
#include "platform/bledy.h"
#include "platform/pliki_bez_dowiazan.h"
#include "platform/pliki_zaufane.h"
#include "platform/srodowisko.h"
#include "ui/komunikaty.h"

namespace ramvel {
namespace {

const char* const kNazwaStanu = ".ramvel-odtwarzanie.stan";
// A record holds a few paths; anything longer is not ours.
const size_t kNajwiekszyStan = 64 * 1024;

const char* const kEtapy[] = {kEtapRozpakowanie, kEtapOdtwarzanie, kEtapPrzedZastapieniem, kEtapZastepowanie,
                              kEtapKoniec};

// One value per line: the line end and the escape itself are written out.
std::string Zakoduj(const std::string& wartosc) {
    std::string wynik;
    for (const char znak : wartosc) {
        if (znak == '%')
            wynik += "%25";
        else if (znak == '\n')
            wynik += "%0A";
        else if (znak == '\r')
            wynik += "%0D";
        else
            wynik += znak;
    }
    return wynik;
}

std::string Odkoduj(const std::string& wartosc) {
    std::string wynik;
    for (size_t i = 0; i < wartosc.size(); ++i) {
        const std::string kod = wartosc.substr(i, 3);
        if (kod == "%25" || kod == "%0A" || kod == "%0D") {
            wynik += kod == "%25" ? '%' : kod == "%0A" ? '\n' : '\r';
            i += 2;
        } else {
            wynik += wartosc[i];
        }
    }
    return wynik;
}

// "urządzenie:węzeł" in decimal.
bool CzytajWezel(const std::string& tekst, dev_t& urzadzenie, ino_t& wezel) {
    const size_t dwukropek = tekst.find(':');
    if (dwukropek == std::string::npos)
        return false;
    try {
        size_t koniec = 0;
        urzadzenie = static_cast<dev_t>(std::stoull(tekst.substr(0, dwukropek), &koniec));
        if (koniec != dwukropek)
            return false;
        const std::string reszta = tekst.substr(dwukropek + 1);
        wezel = static_cast<ino_t>(std::stoull(reszta, &koniec));
        return koniec == reszta.size();
    } catch (const std::exception&) {
        return false;
    }
}

// The record's file in the program directory, read only when trusted
// (platform/pliki_zaufane.h): its text, '' when there is none or it is too
// large to be one; `ocena` says why a record that is there was refused.
std::string CzytajPlikStanu(int katalog, TOcenaPliku& ocena) {
    const std::string program = KatalogProgramu();
    const TDeskryptor plik =
        OtworzZaufany(katalog, program, kNazwaStanu, WlascicielInstalacji(program), TDostepZaufany::Odczyt, ocena);
    std::string tekst;
    if (!plik.Otwarty() || CzytajCalyOtwarty(plik.Fd(), kNajwiekszyStan, tekst) != 0)
        return {};
    return tekst;
}

// Whether the paths of `stan` are where its run wrote: every database file
// directly in the destination, every kept version beside its file under the
// kept name. Anything else was not written by a run, and is never looked at.
bool SciezkiWCelu(const TStanOdtwarzania& stan) {
    std::string cel = stan.Cel;
    while (cel.size() > 1 && cel.back() == '/')
        cel.pop_back();
    if (cel.empty() || cel.front() != '/')
        return false;
    // Split at the last '/' alone: a name of the destination is one level.
    const auto wCelu = [&cel](const std::string& sciezka, std::string& nazwa) {
        const size_t ukosnik = sciezka.rfind('/');
        if (ukosnik == std::string::npos || sciezka.compare(0, ukosnik, cel) != 0 || ukosnik != cel.size())
            return false;
        nazwa = sciezka.substr(ukosnik + 1);
        return !nazwa.empty() && nazwa != "." && nazwa != "..";
    };
    for (const auto& plik : stan.Pliki) {
        std::string nazwa, zachowana;
        if (!wCelu(plik.Sciezka, nazwa))
            return false;
        if (!plik.Zachowana.empty() &&
            (!wCelu(plik.Zachowana, zachowana) || zachowana.rfind(nazwa + kZnacznikZachowanej, 0) != 0))
            return false;
    }
    return true;
}

std::string Lista(const std::vector<std::string>& sciezki) {
    std::string wynik;
    for (const auto& s : sciezki)
        wynik += (wynik.empty() ? "" : ", ") + s;
    return wynik;
}

TWpisDziennika WpisDlaStanu(const TStanOdtwarzania& stan) {
    TWpisDziennika wpis;
    wpis.Czynnosc = "odtworzenie";
    wpis.Zrodlo = stan.Zrodlo;
    wpis.Firma = stan.Firma;
    wpis.DataKopii = stan.DataKopii;
    wpis.Archiwum = stan.Archiwum;
    wpis.Cel = stan.Cel;
    return wpis;
}

int NumerEtapu(const std::string& etap) {
    for (size_t i = 0; i < std::size(kEtapy); ++i)
        if (etap == kEtapy[i])
            return static_cast<int>(i);
    return -1;
}

}  // namespace

std::string TekstStanu(const TStanOdtwarzania& stan) {
    std::string t;
    const auto linia = [&t](const char* klucz, const std::string& wartosc) {
        t += std::string(klucz) + "=" + Zakoduj(wartosc) + "\n";
    };
    linia("etap", stan.Etap);
    linia("początek", stan.Poczatek);
    linia("firma", stan.Firma);
    linia("opis", stan.Opis);
    linia("data kopii", stan.DataKopii);
    linia("źródło", stan.Zrodlo);
    linia("archiwum", stan.Archiwum);
    linia("cel", stan.Cel);
    linia("rejestracja", stan.Rejestracja ? "tak" : "nie");
    for (const auto& plik : stan.Pliki) {
        linia("plik", plik.Sciezka);
        linia("przed", plik.Byl ? std::to_string(plik.Urzadzenie) + ":" + std::to_string(plik.Wezel) : "brak");
        linia("zachowana", plik.Zachowana);
    }
    linia("wynik", stan.Wynik);
    return t;
}

bool CzytajStan(const std::string& tekst, TStanOdtwarzania& stan) {
    stan = {};
    stan.Etap.clear();
    std::istringstream linie(tekst);
    for (std::string linia; std::getline(linie, linia);) {
        const size_t rowne = linia.find('=');
        if (rowne == std::string::npos)
            continue;
        const std::string klucz = linia.substr(0, rowne);
        const std::string wartosc = Odkoduj(linia.substr(rowne + 1));
        if (klucz == "etap")
            stan.Etap = wartosc;
        else if (klucz == "początek")
            stan.Poczatek = wartosc;
        else if (klucz == "firma")
            stan.Firma = wartosc;
        else if (klucz == "opis")
            stan.Opis = wartosc;
        else if (klucz == "data kopii")
            stan.DataKopii = wartosc;
        else if (klucz == "źródło")
            stan.Zrodlo = wartosc;
        else if (klucz == "archiwum")
            stan.Archiwum = wartosc;
        else if (klucz == "cel")
            stan.Cel = wartosc;
        else if (klucz == "rejestracja")
            stan.Rejestracja = wartosc == "tak";
        else if (klucz == "plik")
            stan.Pliki.emplace_back().Sciezka = wartosc;
        else if (klucz == "przed" && !stan.Pliki.empty())
            stan.Pliki.back().Byl = CzytajWezel(wartosc, stan.Pliki.back().Urzadzenie, stan.Pliki.back().Wezel);
        else if (klucz == "zachowana" && !stan.Pliki.empty())
            stan.Pliki.back().Zachowana = wartosc;
        else if (klucz == "wynik")
            stan.Wynik = wartosc;
    }
    return !stan.Firma.empty() && NumerEtapu(stan.Etap) >= 0;
}

std::string PlikStanuOdtwarzania() { return PolaczSciezke(KatalogProgramu(), kNazwaStanu); }

TPrzebiegOdtwarzania::TPrzebiegOdtwarzania(TStanOdtwarzania stan) : FStan(std::move(stan)) {
    if (FStan.Poczatek.empty())
        FStan.Poczatek = CzasDziennika();
    ZapiszPrzedZmiana();
}

TPrzebiegOdtwarzania::~TPrzebiegOdtwarzania() {
    const TDeskryptor katalog = OtworzKatalog(KatalogProgramu());
    if (katalog.Otwarty())
        unlinkat(katalog.Fd(), kNazwaStanu, 0);
}

int TPrzebiegOdtwarzania::Zapisz() {
    const TDeskryptor katalog = OtworzKatalog(KatalogProgramu());
    if (!katalog.Otwarty())
        return errno;
    TNowyPlik plik;
    if (const int blad = plik.Utworz(katalog.Fd(), kNazwaStanu))
        return blad;
    if (const int blad = ZapiszOdPoczatku(plik.Fd(), TekstStanu(FStan)))
        return blad;
    if (fsync(plik.Fd()) != 0)
        return errno;
    // The rename itself must reach the disk before the destination changes.
    if (const int blad = plik.ZastapCel())
        return blad;
    return fsync(katalog.Fd()) == 0 ? 0 : errno;
}

void TPrzebiegOdtwarzania::ZapiszPrzedZmiana() {
    // Without its record a run killed later would leave nothing for the next
    // one to find: nothing is changed before the record is on disk.
    if (const int blad = Zapisz())
        throw EBlad("Nie można zapisać pliku " + PlikStanuOdtwarzania() +
                    ", w którym odtwarzanie zapisuje swój przebieg: " + OpisBleduSystemu(blad) +
                    (blad == EPERM || blad == EACCES || blad == EISDIR
                         ? " Pod tą nazwą jest plik lub katalog innego użytkownika (na przykład po przerwanym "
                           "odtwarzaniu); usunąć go może właściciel katalogu programu albo root."
                         : "") +
                    "^Odtwarzanie przerwano, zanim cokolwiek zmieniło.");
}

void TPrzebiegOdtwarzania::Etap(const char* etap) {
    FStan.Etap = etap;
    Zapisz();
}

void TPrzebiegOdtwarzania::PrzedZastapieniem(const std::string& plik) {
    TStanOdtwarzania::TPlik opis;
    opis.Sciezka = plik;
    struct stat stan{};
    if (lstat(plik.c_str(), &stan) == 0) {
        opis.Byl = true;
        opis.Urzadzenie = stan.st_dev;
        opis.Wezel = stan.st_ino;
    }
    FStan.Pliki.push_back(opis);
    FStan.Etap = kEtapZastepowanie;
    // On disk before the destination changes: whatever happens next, the
    // next start finds what was about to be replaced and writes its line.
    ZapiszPrzedZmiana();
}

void TPrzebiegOdtwarzania::Zachowano(const std::string& plik, const std::string& zachowana) {
    for (auto& p : FStan.Pliki)
        if (p.Sciezka == plik)
            p.Zachowana = zachowana;
    Zapisz();
}

void TPrzebiegOdtwarzania::Koniec(const std::string& wynik) {
    FStan.Etap = kEtapKoniec;
    FStan.Wynik = wynik;
    Zapisz();
}

TOcenaPrzerwanego OcenPrzerwane(const TStanOdtwarzania& stan) {
    TOcenaPrzerwanego ocena;
    for (const auto& plik : stan.Pliki) {
        struct stat teraz{};
        const bool jest = lstat(plik.Sciezka.c_str(), &teraz) == 0;
        // The replace is one rename: the name shows another file than the
        // one recorded before it (or a file where there was none).
        const bool zastapiony =
            jest && (!plik.Byl || teraz.st_dev != plik.Urzadzenie || teraz.st_ino != plik.Wezel);
        if (!zastapiony) {
            ocena.Niezmienione.push_back(plik.Sciezka);
            continue;
        }
        ocena.Zastapione.push_back(plik.Sciezka);
        struct stat zachowana{};
        if (!plik.Zachowana.empty() && lstat(plik.Zachowana.c_str(), &zachowana) == 0 && plik.Byl &&
            zachowana.st_dev == plik.Urzadzenie && zachowana.st_ino == plik.Wezel)
            ocena.Zachowane.push_back(plik.Zachowana);
    }
    return ocena;
}

std::string OpisPrzerwanego(const TStanOdtwarzania& stan, const TOcenaPrzerwanego& ocena) {
    std::string t = "Poprzednie odtwarzanie firmy " + stan.Firma +
                    (stan.DataKopii.empty() ? "" : " z kopii z " + stan.DataKopii) + ", rozpoczęte " +
                    stan.Poczatek + ", ";
    if (stan.Etap == kEtapKoniec)
        return t + "zakończyło się (wynik: " + stan.Wynik +
               "), ale program przerwano przy pokazywaniu wyniku. Wynik jest zapisany w dzienniku; nie trzeba nic "
               "robić.";
    if (stan.Etap == kEtapRozpakowanie)
        t += "zostało przerwane, zanim serwer odtworzył bazy z kopii.";
    else if (stan.Etap == kEtapOdtwarzanie)
        t += "zostało przerwane podczas odtwarzania baz przez serwer.";
    else if (stan.Etap == kEtapPrzedZastapieniem)
        t += "zostało przerwane po odtworzeniu baz, przed zastąpieniem którejkolwiek.";
    else
        t += "zostało przerwane podczas zastępowania baz.";
    if (ocena.Zastapione.empty()) {
        t += "^Niczego nie zastąpiono: bazy w " + stan.Cel + " są takie jak przed nim";
        t += stan.Rejestracja ? ", a firma nie została zarejestrowana." : ".";
    } else {
        t += "^Zastąpiono danymi z kopii: " + Lista(ocena.Zastapione) + ".";
        if (!ocena.Zachowane.empty())
            t += " Poprzednie wersje zachowano: " + Lista(ocena.Zachowane) + ".";
        if (!ocena.Niezmienione.empty())
            t += "^Nie zastąpiono: " + Lista(ocena.Niezmienione) + ".";
        if (ocena.Zarejestrowano)
            t += "^Dokończono rejestrację firmy " + stan.Firma + " w bazie systemowej.";
        else if (!ocena.BladRejestracji.empty())
            t += "^Nie udało się dokończyć rejestracji firmy " + stan.Firma + ": " + ocena.BladRejestracji +
                 " Odtwórz kopię ponownie, gdy serwer bazy danych będzie działał.";
    }
    if (ocena.ZapisanoWDzienniku)
        t += "^Zapisano to w dzienniku.";
    if (!ocena.Niezmienione.empty() || ocena.Zastapione.empty())
        t += " Aby odtworzyć tę kopię, uruchom odtwarzanie ponownie.";
    return t;
}

void ZglosPrzerwaneOdtwarzanie(bool blokadaWzieta) {
    const TDeskryptor katalog = OtworzKatalog(KatalogProgramu());
    if (!katalog.Otwarty())
        return;
    struct stat jest{};
    if (fstatat(katalog.Fd(), kNazwaStanu, &jest, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    // A record of a run that still goes on is no report: its lock says so.
    TDeskryptor blokada;
    if (!blokadaWzieta) {
        // The restore's lock is an flock on the program directory itself.
        blokada = OtworzKatalog(KatalogProgramu());
        if (!blokada.Otwarty() || flock(blokada.Fd(), LOCK_EX | LOCK_NB) != 0)
            return;
    }
    TStanOdtwarzania stan;
    TOcenaPliku zaufanie;
    const bool znany = CzytajStan(CzytajPlikStanu(katalog.Fd(), zaufanie), stan);
    // A record another user could have put there, or one naming files its
    // run never wrote, is told and left where it is: nothing it says is done.
    if (!zaufanie.Uzywalny() && !zaufanie.Powod.empty()) {
        KomunikatInfo("W katalogu programu jest zapis przerwanego odtwarzania, którego program nie użył.^" +
                      zaufanie.Komunikat(PlikStanuOdtwarzania()));
        return;
    }
    if (znany && !SciezkiWCelu(stan)) {
        KomunikatInfo("Zapis przerwanego odtwarzania " + PlikStanuOdtwarzania() +
                      " wskazuje pliki poza katalogiem docelowym tego odtwarzania, więc program go nie użył. "
                      "Sprawdź go i usuń: rm -- " + PlikStanuOdtwarzania());
        return;
    }
    // Gone before anything else: a report that fails half-way is not repeated
    // at every start.
    unlinkat(katalog.Fd(), kNazwaStanu, 0);
    if (!znany)
        return;

    TOcenaPrzerwanego ocena = OcenPrzerwane(stan);
    // A kept name made for a replace that never came is the current database
    // under a second name, not a version: it goes, as the killed run would
    // have taken it away; one whose replace did happen counts as kept from
    // now on. The record of kept versions says which is which; what it finds
    // is told below, with the rest of the killed run.
    for (const auto& plik : stan.Pliki) {
        if (plik.Zachowana.empty())
            continue;
        const TDeskryptor cel = OtworzKatalog(KatalogNadrzedny(plik.Sciezka));
        if (cel.Otwarty())
            NaprawPrzerwaneZachowania(cel.Fd(), NazwaPliku(plik.Sciezka));
    }
    // The company's database is in place: the registration the killed run
    // held open was taken back by the server, so it is done again here (a
    // company registered meanwhile is left as it is).
    if (stan.Rejestracja && !ocena.Zastapione.empty() && ocena.Zastapione.front() == stan.Pliki.front().Sciezka) {
        try {
            // Registered only for the installation's own database directory,
            // the one the registration attaches in.
            TLokalizacjaBazyFile ustawienia;
            ustawienia.Czytaj();
            struct stat baz{}, celu{};
            if (stat(ustawienia.KatalogBazy.c_str(), &baz) != 0 || stat(stan.Cel.c_str(), &celu) != 0 ||
                baz.st_dev != celu.st_dev || baz.st_ino != celu.st_ino)
                throw EBlad("baza nie leży w katalogu baz danych instalacji (" + ustawienia.KatalogBazy + ").");
            TRejestracjaFirmy rejestracja(stan.Firma, stan.Opis);
            rejestracja.Zatwierdz();
            ocena.Zarejestrowano = rejestracja.Numer().has_value();
        } catch (const std::exception& blad) {
            ocena.BladRejestracji = NieJestPrzerwaniem(blad) ? blad.what() : "błąd bazy danych (powyżej).";
        }
    }
    if (stan.Etap != kEtapKoniec) {
        TWpisDziennika wpis = WpisDlaStanu(stan);
        wpis.Zastapiono = Lista(ocena.Zastapione);
        wpis.Zachowano = Lista(ocena.Zachowane);
        wpis.Wynik = "przerwano (etap: " + stan.Etap + ", rozpoczęte " + stan.Poczatek + ")" +
                     (ocena.Zarejestrowano ? "; rejestrację dokończono przy następnym uruchomieniu" : "");
        ocena.ZapisanoWDzienniku = ZapiszWDzienniku(wpis);
    }
    KomunikatInfo(OpisPrzerwanego(stan, ocena));
}

}  // namespace ramvel
