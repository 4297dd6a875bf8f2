#include "app/zachowane_bazy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <cstdint>
#include <string_view>

#include "app/glowna.h"
#include "files/kopiuj_plik.h"
#include "files/sciezki.h"
#include "files/teksty.h"
#include "platform/bledy.h"
#include "platform/pliki_zaufane.h"
#include "platform/punkty_kontrolne.h"
#include "platform/srodowisko.h"
#include "platform/teksty_proste.h"
#include "ui/komunikaty.h"

namespace ramvel {

std::string NazwaZachowanej(const std::string& plikBazy, time_t czas) {
    tm lokalny{};
    localtime_r(&czas, &lokalny);
    char bufor[32];
    const size_t dlugosc = strftime(bufor, sizeof bufor, "%Y%m%d-%H%M%S", &lokalny);
    return plikBazy + kZnacznikZachowanej + std::string(bufor, dlugosc);
}

namespace {

// A record of a few versions is a few hundred bytes.
constexpr size_t kNajwiekszyRejestr = 64 * 1024;

// One version as the record holds it.
struct TWpis {
    bool Zamiar = false;  // made for a replace that has not followed yet
    uint64_t Urzadzenie = 0;
    uint64_t Wezel = 0;
    int64_t Rozmiar = 0;
    int64_t Sekundy = 0;
    int64_t Nanosekundy = 0;
    std::string Nazwa;
};

std::string NazwaRejestru(const std::string& nazwaBazy) { return nazwaBazy + kPrzyrostekRejestru; }

TWpis WpisPliku(const struct stat& stan, const std::string& nazwa, bool zamiar) {
    TWpis wpis;
    wpis.Zamiar = zamiar;
    wpis.Urzadzenie = static_cast<uint64_t>(stan.st_dev);
    wpis.Wezel = static_cast<uint64_t>(stan.st_ino);
    wpis.Rozmiar = static_cast<int64_t>(stan.st_size);
    wpis.Sekundy = static_cast<int64_t>(stan.st_mtim.tv_sec);
    wpis.Nanosekundy = static_cast<int64_t>(stan.st_mtim.tv_nsec);
    wpis.Nazwa = nazwa;
    return wpis;
}

bool TenSamWezel(const TWpis& wpis, const struct stat& stan) {
    return wpis.Urzadzenie == static_cast<uint64_t>(stan.st_dev) && wpis.Wezel == static_cast<uint64_t>(stan.st_ino);
}

// Whether the name still bears the very file recorded: the same inode, and
// not written since (size and modification time).
bool PlikZgodny(int katalog, const TWpis& wpis, struct stat* stanPliku = nullptr) {
    struct stat stan{};
    if (StanNazwy(katalog, wpis.Nazwa, stan) != 0 || !S_ISREG(stan.st_mode) || !TenSamWezel(wpis, stan) ||
        static_cast<int64_t>(stan.st_size) != wpis.Rozmiar || static_cast<int64_t>(stan.st_mtim.tv_sec) != wpis.Sekundy ||
        static_cast<int64_t>(stan.st_mtim.tv_nsec) != wpis.Nanosekundy)
        return false;
    if (stanPliku)
        *stanPliku = stan;
    return true;
}

bool CzytajLiczbe(const std::string& tekst, int64_t& liczba) {
    if (tekst.empty() || tekst.size() > 20)
        return false;
    size_t i = tekst[0] == '-' ? 1 : 0;
    if (i == tekst.size())
        return false;
    uint64_t wartosc = 0;
    for (; i < tekst.size(); ++i) {
        if (tekst[i] < '0' || tekst[i] > '9')
            return false;
        wartosc = wartosc * 10 + static_cast<uint64_t>(tekst[i] - '0');
    }
    liczba = tekst[0] == '-' ? -static_cast<int64_t>(wartosc) : static_cast<int64_t>(wartosc);
    return true;
}

// One line "Z|W <dev> <ino> <size> <s> <ns> <name>", tab-separated; false for
// anything else, and for a name that is no kept name of this database (a
// record must never lead a removal anywhere else).
bool CzytajWpis(const std::string& linia, const std::string& nazwaBazy, TWpis& wpis) {
    std::vector<std::string> pola;
    size_t poczatek = 0;
    for (int i = 0; i < 6; ++i) {
        const size_t tab = linia.find('\t', poczatek);
        if (tab == std::string::npos)
            return false;
        pola.push_back(linia.substr(poczatek, tab - poczatek));
        poczatek = tab + 1;
    }
    wpis.Nazwa = linia.substr(poczatek);
    int64_t urzadzenie = 0, wezel = 0;
    if ((pola[0] != "Z" && pola[0] != "W") || !CzytajLiczbe(pola[1], urzadzenie) || !CzytajLiczbe(pola[2], wezel) ||
        !CzytajLiczbe(pola[3], wpis.Rozmiar) || !CzytajLiczbe(pola[4], wpis.Sekundy) ||
        !CzytajLiczbe(pola[5], wpis.Nanosekundy))
        return false;
    wpis.Zamiar = pola[0] == "Z";
    wpis.Urzadzenie = static_cast<uint64_t>(urzadzenie);
    wpis.Wezel = static_cast<uint64_t>(wezel);
    const std::string przedrostek = nazwaBazy + kZnacznikZachowanej;
    return wpis.Nazwa.size() > przedrostek.size() && wpis.Nazwa.compare(0, przedrostek.size(), przedrostek) == 0 &&
           wpis.Nazwa.find('/') == std::string::npos;
}

// The record of `nazwaBazy`, oldest first. One that platform/pliki_zaufane.h
// does not trust (a link, no regular file), larger than a record, or
// writable by the group is not read: none then, so nothing it names is taken
// back or removed. Any member may replace names in a database directory, so
// a record of another member is what that member chose to write: root reads
// none, and a member takes from it only the versions that member did not
// make the files of (a version kept by a restore is the database that stood
// there before, never a file of the record's author, unless the author
// planted it).
std::vector<TWpis> CzytajRejestr(int katalog, const std::string& nazwaBazy) {
    std::vector<TWpis> wpisy;
    const std::string nazwa = NazwaRejestru(nazwaBazy);
    TOcenaPliku ocena;
    TDeskryptor plik =
        OtworzZaufany(katalog, "", nazwa, WlascicielInstalacji(KatalogProgramu()), TDostepZaufany::Odczyt, ocena);
    std::optional<uid_t> autor;
    if (!plik.Otwarty() && ocena.CudzyWlasciciel && geteuid() != 0) {
        plik = TDeskryptor(openat(katalog, nazwa.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat obcy{};
        if (!plik.Otwarty() || fstat(plik.Fd(), &obcy) != 0 || !S_ISREG(obcy.st_mode) || obcy.st_nlink != 1)
            return wpisy;
        autor = obcy.st_uid;
    }
    struct stat stan{};
    if (!plik.Otwarty() || fstat(plik.Fd(), &stan) != 0 ||
        static_cast<uint64_t>(stan.st_size) > kNajwiekszyRejestr || (stan.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return wpisy;
    std::string tresc;
    if (!CzytajPoczatek(plik.Fd(), kNajwiekszyRejestr, tresc))
        return wpisy;
    for (const std::string& linia : Linie(tresc, TKoniecLinii::LF)) {
        TWpis wpis;
        if (linia.empty() || linia.front() == '#' || !CzytajWpis(linia, nazwaBazy, wpis))
            continue;
        struct stat zachowana{};
        if (autor && (StanNazwy(katalog, wpis.Nazwa, zachowana) != 0 || zachowana.st_uid == *autor))
            continue;
        wpisy.push_back(std::move(wpis));
    }
    return wpisy;
}

// 0 or the errno; an empty record is removed. Readable by the installation's
// group, which may rely on it only while none of them can write it.
int ZapiszRejestr(int katalog, const std::string& nazwaBazy, const std::vector<TWpis>& wpisy) {
    const std::string nazwa = NazwaRejestru(nazwaBazy);
    if (wpisy.empty()) {
        struct stat stan{};
        if (StanNazwy(katalog, nazwa, stan) == 0 && !S_ISDIR(stan.st_mode) && unlinkat(katalog, nazwa.c_str(), 0) != 0)
            return errno;
        return 0;
    }
    std::string tresc = "# Wersje baz zachowane przez ramvel: stan, urządzenie, i-węzeł, rozmiar, czas zmiany, nazwa\n";
    for (const TWpis& w : wpisy)
        tresc += std::string(w.Zamiar ? "Z" : "W") + "\t" + std::to_string(w.Urzadzenie) + "\t" +
                 std::to_string(w.Wezel) + "\t" + std::to_string(w.Rozmiar) + "\t" + std::to_string(w.Sekundy) + "\t" +
                 std::to_string(w.Nanosekundy) + "\t" + w.Nazwa + "\n";
    return ZapiszPlikWKatalogu(katalog, nazwa, tresc, 0640);
}

// Removes the kept name while it still bears the file recorded.
void UsunZachowana(int katalog, const TWpis& wpis) {
    if (PlikZgodny(katalog, wpis))
        unlinkat(katalog, wpis.Nazwa.c_str(), 0);
}

// Versions beyond the newest `ile` go, and so does an entry whose file is no
// longer the one recorded, or that keeps an inode a newer entry keeps.
// `zostaje` (the version just kept) is never removed.
void Rotuj(std::vector<TWpis>& wpisy, int katalog, int ile, const std::string& zostaje) {
    std::vector<TWpis> nowe;
    int zachowanych = 0;
    for (auto it = wpisy.rbegin(); it != wpisy.rend(); ++it) {
        if (it->Zamiar) {
            nowe.insert(nowe.begin(), *it);
            continue;
        }
        const bool powtorzony = std::any_of(nowe.begin(), nowe.end(), [&](const TWpis& n) {
            return !n.Zamiar && n.Urzadzenie == it->Urzadzenie && n.Wezel == it->Wezel;
        });
        if (!PlikZgodny(katalog, *it) || powtorzony)
            continue;
        if (it->Nazwa != zostaje && zachowanych >= ile) {
            UsunZachowana(katalog, *it);
            continue;
        }
        ++zachowanych;
        nowe.insert(nowe.begin(), *it);
    }
    wpisy = std::move(nowe);
}

TDeskryptor KopiaDeskryptora(int fd) { return TDeskryptor(fcntl(fd, F_DUPFD_CLOEXEC, 0)); }

// The directory of `plikBazy` reached as OtworzSciezkeZaufana reaches it;
// closed when it does not exist.
TDeskryptor OtworzKatalogBazy(const std::string& plikBazy, std::string& nazwaBazy) {
    const size_t ukosnik = plikBazy.rfind('/');
    nazwaBazy = ukosnik == std::string::npos ? plikBazy : plikBazy.substr(ukosnik + 1);
    std::string katalog = ukosnik == std::string::npos ? "." : plikBazy.substr(0, std::max<size_t>(ukosnik, 1));
    katalog = SciezkaBezwzgledna(katalog);
    TDeskryptor otwarty;
    std::vector<std::string> brakujace;
    if (OtworzSciezkeZaufana(katalog, otwarty, brakujace) != 0 || !brakujace.empty())
        return TDeskryptor();
    return otwarty;
}

}  // namespace

std::vector<std::string> ZachowaneWersje(int katalog, const std::string& nazwaBazy) {
    std::vector<std::string> nazwy;
    const std::vector<TWpis> wpisy = CzytajRejestr(katalog, nazwaBazy);
    for (auto it = wpisy.rbegin(); it != wpisy.rend(); ++it) {
        const bool powtorzony = std::any_of(wpisy.rbegin(), it, [&](const TWpis& n) {
            return !n.Zamiar && n.Urzadzenie == it->Urzadzenie && n.Wezel == it->Wezel;
        });
        if (!it->Zamiar && !powtorzony && PlikZgodny(katalog, *it))
            nazwy.push_back(it->Nazwa);
    }
    return nazwy;
}

std::vector<std::string> ZachowaneWersje(const std::string& plikBazy) {
    std::string nazwaBazy;
    const TDeskryptor katalog = OtworzKatalogBazy(plikBazy, nazwaBazy);
    std::vector<std::string> sciezki;
    if (!katalog.Otwarty())
        return sciezki;
    for (const std::string& nazwa : ZachowaneWersje(katalog.Fd(), nazwaBazy))
        sciezki.push_back(PolaczSciezke(KatalogNadrzedny(plikBazy), nazwa));
    return sciezki;
}

std::string CzasZachowanej(const std::string& sciezka, const QLocale& region) {
    const std::string nazwa = NazwaPliku(sciezka);
    const size_t znacznik = nazwa.rfind(kZnacznikZachowanej);
    if (znacznik == std::string::npos)
        return {};
    const std::string c = nazwa.substr(znacznik + std::string_view(kZnacznikZachowanej).size());
    // YYYYMMDD-HHMMSS, then perhaps "-N" of a second replace within one second.
    const auto cyfry = [&](size_t od, size_t ile) {
        for (size_t i = od; i < od + ile; ++i)
            if (i >= c.size() || c[i] < '0' || c[i] > '9')
                return false;
        return true;
    };
    if (!cyfry(0, 8) || c.size() < 15 || c[8] != '-' || !cyfry(9, 6))
        return {};
    if (c.size() > 15 && (c[15] != '-' || c.size() < 17 || c.size() > 18 || !cyfry(16, c.size() - 16)))
        return {};
    const auto liczba = [&c](size_t od, size_t ile) { return TekstNaLiczbe(c.substr(od, ile)); };
    const std::optional<double> dzien =
        KodujDateCzas(liczba(0, 4), liczba(4, 2), liczba(6, 2), liczba(9, 2), liczba(11, 2));
    const int sekundy = liczba(13, 2);
    if (!dzien || sekundy < 0 || sekundy > 59)
        return {};
    // Written as the window writes the backups' dates.
    return TekstDatyCzasu(*dzien + sekundy / 86400.0, region);
}

int IleZachowanychWersji(TGlowna& glowna) {
    const std::string wartosc = glowna.CzytajUstawienie("USTAWIENIA", "ZachowanychWersji");
    // Only a number replaces the default: a mistyped value must not silently
    // turn the keeping off.
    const int ile = TekstNaLiczbe(wartosc);
    if (ile == 0 && wartosc != "0")
        return kDomyslnieZachowanych;
    return std::max(ile, 0);
}

std::vector<std::string> NaprawPrzerwaneZachowania(int katalog, const std::string& nazwaBazy) {
    std::vector<std::string> opisy;
    std::vector<TWpis> wpisy = CzytajRejestr(katalog, nazwaBazy);
    bool zmiana = false;
    struct stat baza{};
    const bool jestBaza = StanNazwy(katalog, nazwaBazy, baza) == 0;
    for (auto it = wpisy.begin(); it != wpisy.end();) {
        if (!it->Zamiar) {
            ++it;
            continue;
        }
        zmiana = true;
        if (!PlikZgodny(katalog, *it)) {
            // Killed before the name was made, or the name is no longer ours.
            it = wpisy.erase(it);
        } else if (jestBaza && TenSamWezel(*it, baza)) {
            opisy.push_back("Poprzednie odtworzenie przerwano przed zastąpieniem pliku " + nazwaBazy +
                            ": baza pozostała bez zmian, a jej dodatkową nazwę " + it->Nazwa + " usunięto.");
            unlinkat(katalog, it->Nazwa.c_str(), 0);
            it = wpisy.erase(it);
        } else {
            opisy.push_back("Poprzednie odtworzenie przerwano po zastąpieniu pliku " + nazwaBazy +
                            ": jego poprzednią wersję zachowano jako " + it->Nazwa + ".");
            it->Zamiar = false;
            ++it;
        }
    }
    if (zmiana)
        ZapiszRejestr(katalog, nazwaBazy, wpisy);
    return opisy;
}

TZachowanieBazy::TZachowanieBazy(const TKatalogDocelowy& katalog, const std::string& nazwaBazy, int ile)
    : FKatalog(katalog.Otwarty >= 0 ? KopiaDeskryptora(katalog.Otwarty) : OtworzKatalog(katalog.Sciezka)),
      FNazwaBazy(nazwaBazy),
      FIle(ile) {
    if (!FKatalog.Otwarty())
        return;
    for (const std::string& opis : NaprawPrzerwaneZachowania(FKatalog.Fd(), nazwaBazy))
        KomunikatInfo(opis);
    struct stat baza{};
    if (ile <= 0 || StanNazwy(FKatalog.Fd(), nazwaBazy, baza) != 0 || !S_ISREG(baza.st_mode))
        return;
    std::vector<TWpis> wpisy = CzytajRejestr(FKatalog.Fd(), nazwaBazy);
    // The very file kept already (a replace that never took its name): its
    // kept name stands for it, no second one is made.
    for (auto it = wpisy.rbegin(); it != wpisy.rend(); ++it)
        if (!it->Zamiar && TenSamWezel(*it, baza) && PlikZgodny(FKatalog.Fd(), *it)) {
            FZachowana = PolaczSciezke(katalog.Sciezka, it->Nazwa);
            return;
        }

    const auto nieMozna = [&](int blad) {
        KomunikatInfo("Nie można zachować poprzedniej wersji pliku " + nazwaBazy + ":^" + OpisBleduSystemu(blad));
    };
    const std::string podstawa = NazwaZachowanej(nazwaBazy, time(nullptr));
    std::string kandydat;
    for (int numer = 1; numer < 100 && kandydat.empty(); ++numer) {
        const std::string nazwa = numer == 1 ? podstawa : podstawa + "-" + std::to_string(numer);
        struct stat stan{};
        if (StanNazwy(FKatalog.Fd(), nazwa, stan) == ENOENT)
            kandydat = nazwa;
    }
    if (kandydat.empty()) {
        nieMozna(EEXIST);
        return;
    }
    // The intent first: a run killed after the link leaves a record that the
    // next one reads, never a name that nobody knows.
    wpisy.push_back(WpisPliku(baza, kandydat, true));
    if (const int blad = ZapiszRejestr(FKatalog.Fd(), nazwaBazy, wpisy)) {
        nieMozna(blad);
        return;
    }
    PunktKontrolny("zachowanie:zamiar");
    // No AT_SYMLINK_FOLLOW, and the name made must bear the file recorded: a
    // database swapped meanwhile is not kept in its place.
    struct stat zachowana{};
    int blad = linkat(FKatalog.Fd(), nazwaBazy.c_str(), FKatalog.Fd(), kandydat.c_str(), 0) == 0 ? 0 : errno;
    if (blad == 0 && !PlikZgodny(FKatalog.Fd(), wpisy.back(), &zachowana)) {
        unlinkat(FKatalog.Fd(), kandydat.c_str(), 0);
        blad = ESTALE;
    }
    if (blad != 0) {
        wpisy.pop_back();
        ZapiszRejestr(FKatalog.Fd(), nazwaBazy, wpisy);
        nieMozna(blad);
        return;
    }
    FNazwaZachowanej = kandydat;
    FZachowana = PolaczSciezke(katalog.Sciezka, kandydat);
}

TZachowanieBazy::~TZachowanieBazy() {
    if (FZatwierdzona || FNazwaZachowanej.empty())
        return;
    // The extra name goes only while the database still is that same file: a
    // replace that went through yet reported a failure left the old version
    // under the kept name alone, and it counts as kept.
    std::vector<TWpis> wpisy = CzytajRejestr(FKatalog.Fd(), FNazwaBazy);
    struct stat baza{};
    const bool jestBaza = StanNazwy(FKatalog.Fd(), FNazwaBazy, baza) == 0;
    for (auto it = wpisy.begin(); it != wpisy.end(); ++it) {
        if (it->Nazwa != FNazwaZachowanej || !it->Zamiar)
            continue;
        if (jestBaza && TenSamWezel(*it, baza)) {
            UsunZachowana(FKatalog.Fd(), *it);
            wpisy.erase(it);
        } else {
            it->Zamiar = false;
        }
        break;
    }
    ZapiszRejestr(FKatalog.Fd(), FNazwaBazy, wpisy);
}

void TZachowanieBazy::Zatwierdz() {
    FZatwierdzona = true;
    if (!FKatalog.Otwarty() || FZachowana.empty())
        return;
    std::vector<TWpis> wpisy = CzytajRejestr(FKatalog.Fd(), FNazwaBazy);
    for (TWpis& wpis : wpisy)
        if (wpis.Nazwa == FNazwaZachowanej)
            wpis.Zamiar = false;
    Rotuj(wpisy, FKatalog.Fd(), std::max(FIle, 1), FNazwaZachowanej.empty() ? NazwaPliku(FZachowana) : FNazwaZachowanej);
    ZapiszRejestr(FKatalog.Fd(), FNazwaBazy, wpisy);
}

bool CofnijOdtworzenie(const std::string& plikBazy, int ile, std::string& przywrocona) {
    std::string nazwaBazy;
    const TDeskryptor katalog = OtworzKatalogBazy(plikBazy, nazwaBazy);
    if (katalog.Otwarty())
        for (const std::string& opis : NaprawPrzerwaneZachowania(katalog.Fd(), nazwaBazy))
            KomunikatInfo(opis);
    const std::vector<std::string> wersje =
        katalog.Otwarty() ? ZachowaneWersje(katalog.Fd(), nazwaBazy) : std::vector<std::string>();
    if (wersje.empty()) {
        KomunikatBlad("Nie ma zachowanej poprzedniej wersji pliku " + plikBazy +
                      ".^Przywrócić można tylko wersję, którą program zachował przy odtworzeniu z kopii.");
        return false;
    }
    const std::string nazwa = wersje.front();
    przywrocona = PolaczSciezke(KatalogNadrzedny(plikBazy), nazwa);
    // The version is read through what was opened and checked, whatever its
    // name bears a moment later.
    std::vector<TWpis> wpisy = CzytajRejestr(katalog.Fd(), nazwaBazy);
    const auto wpis = std::find_if(wpisy.begin(), wpisy.end(), [&](const TWpis& w) { return w.Nazwa == nazwa; });
    TDeskryptor plik(openat(katalog.Fd(), nazwa.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat stan{};
    if (wpis == wpisy.end() || !plik.Otwarty() || fstat(plik.Fd(), &stan) != 0 || !TenSamWezel(*wpis, stan)) {
        KomunikatBlad("Zachowana wersja " + nazwa + " zmieniła się w trakcie cofania. Niczego nie zmieniono.");
        return false;
    }
    const TWpis przywracany = *wpis;
    // The version being taken back is kept in its turn, so that this too can
    // be taken back.
    TZachowanieBazy zachowanie(TKatalogDocelowy(KatalogNadrzedny(plikBazy), katalog.Fd()), nazwaBazy, std::max(ile, 1));
    while (!KopiujPlikOtwarty(TPlikOtwarty{plik.Fd(), -1, nazwa}, katalog.Fd(), nazwaBazy, true, TSposobKopii::Kopia)) {
        if (!KomunikatPytanieNie("Plik bazy nie może zostać zastąpiony. Być może program Morvanta jest "
                                 "uruchomiony.^Przed cofnięciem odtworzenia należy wyjść z programu. Czy spróbować "
                                 "jeszcze raz?"))
            return false;
    }
    UsunZachowana(katalog.Fd(), przywracany);
    wpisy = CzytajRejestr(katalog.Fd(), nazwaBazy);
    wpisy.erase(std::remove_if(wpisy.begin(), wpisy.end(), [&](const TWpis& w) { return w.Nazwa == nazwa; }),
                wpisy.end());
    ZapiszRejestr(katalog.Fd(), nazwaBazy, wpisy);
    zachowanie.Zatwierdz();
    return true;
}

}  // namespace ramvel
