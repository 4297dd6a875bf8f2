/*
 * Opens an installation file and decides whether anyone but root, the installation's owner or the
 * running user could have put it there or replaced it, recording the verdict in a TOcenaPliku. The
 * path form checks the path, reaches the directory through OtworzSciezkeZaufana and passes the
 * open directory to the descriptor form. The descriptor form judges the directory first, then
 * opens the name with OtworzZwykly. It then checks kind, owner, writability by others and link
 * count in turn, and stops at the first refusal.
 */
#include "platform/pliki_zaufane.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "platform/plik_zwykly.h"
#include "platform/prawa_instalacji.h"

namespace ramvel {
namespace {

// Root, the installation's owner and this process's effective user are trusted. When wlasciciel is
// 0 (owner unknown), only root and the running user remain.
bool Zaufany(uid_t uid, uid_t wlasciciel) { return uid == 0 || uid == wlasciciel || uid == geteuid(); }

// What stands at a name, for a message: the kind of an entry that is no
// regular file.
std::string RodzajWpisu(mode_t tryb) {
    if (S_ISLNK(tryb))
        return "dowiązaniem symbolicznym";
    if (S_ISFIFO(tryb))
        return "kolejką FIFO";
    if (S_ISDIR(tryb))
        return "katalogiem";
    if (S_ISCHR(tryb) || S_ISBLK(tryb))
        return "urządzeniem";
    if (S_ISSOCK(tryb))
        return "gniazdem";
    return "plikiem specjalnym";
}

std::string Uzytkownik(uid_t uid) { return "użytkownik " + NazwaUzytkownika(uid); }

std::string Sciezka(const std::string& katalog, const std::string& nazwa) {
    // Joins the two without doubling a slash: ("/", "a") gives "/a" and ("/opt/m", "a") gives
    // "/opt/m/a". An empty directory yields the bare name.
    return katalog.empty() || katalog.back() == '/' ? katalog + nazwa : katalog + "/" + nazwa;
}

// Whether the directory open as `katalog` lets only trusted users replace its
// names; the verdict goes into `ocena`.
void OcenKatalog(int katalog, const std::string& sciezkaKatalogu, uid_t wlasciciel, TOcenaPliku& ocena) {
    struct stat stan{};
    // A failed fstat sets only Blad, which is enough to make the verdict unusable.
    if (fstat(katalog, &stan) != 0) {
        ocena.Blad = errno;
        return;
    }
    if (!Zaufany(stan.st_uid, wlasciciel)) {
        ocena.Powod = "leży w katalogu " + sciezkaKatalogu + ", który należy do użytkownika " +
                      NazwaUzytkownika(stan.st_uid);
        ocena.Kto = Uzytkownik(stan.st_uid);
        ocena.Naprawa = "chown " + NazwaUzytkownika(wlasciciel) + " " + sciezkaKatalogu;
        return;
    }
    // A directory writable by others is tolerated when it has the sticky bit, because then only an
    // entry's owner, the directory's owner or root may rename or remove the entry.
    const bool lepki = (stan.st_mode & S_ISVTX) != 0;
    if ((stan.st_mode & S_IWOTH) && !lepki) {
        ocena.Powod = "leży w katalogu " + sciezkaKatalogu + ", w którym każdy może zastępować pliki";
        ocena.Kto = "każdy użytkownik tego komputera";
        ocena.Naprawa = "chmod o-w " + sciezkaKatalogu;
        return;
    }
    // A group-writable directory without the sticky bit is not refused: KatalogBezT is set, Powod
    // stays empty, and the file's own checks decide.
    ocena.KatalogBezT = (stan.st_mode & S_IWGRP) && !lepki;
}

// Maps the access kind to open flags. The final return covers a value outside the enum.
int Dostep(TDostepZaufany dostep) {
    switch (dostep) {
        case TDostepZaufany::Odczyt: return O_RDONLY;
        case TDostepZaufany::Dopisywanie: return O_WRONLY | O_APPEND;
        case TDostepZaufany::OdczytIZapis: return O_RDWR;
    }
    return O_RDONLY;
}

}  // namespace

std::string TOcenaPliku::Komunikat(const std::string& sciezka) const {
    // Kto and Naprawa are optional: the hard-link refusal sets no Kto, so its message has no
    // clause about who could have changed the file.
    std::string tekst = "Program nie użył pliku " + sciezka + ": " + Powod;
    if (!Kto.empty())
        tekst += ", więc mógł go podłożyć lub podmienić " + Kto;
    tekst += ".";
    if (!Naprawa.empty())
        tekst += " Aby to naprawić, wykonaj jako root: " + Naprawa;
    return tekst;
}

uid_t WlascicielInstalacji(const std::string& katalogProgramu) {
    struct stat stan{};
    // stat follows a link, so the owner is that of the directory the link leads to. When stat
    // fails, the owner is taken as root (0).
    return stat(katalogProgramu.c_str(), &stan) == 0 ? stan.st_uid : 0;
}

TDeskryptor OtworzZaufany(int katalog, const std::string& sciezkaKatalogu, const std::string& nazwa,
                          uid_t wlasciciel, TDostepZaufany dostep, TOcenaPliku& ocena) {
    // Cleared first so that nothing from an earlier verdict survives, since Uzywalny depends on
    // Blad being 0 and Powod being empty.
    ocena = {};
    const std::string sciezka = Sciezka(sciezkaKatalogu, nazwa);
    // The directory is judged before the name is touched, so a refused directory never leads to an
    // open.
    OcenKatalog(katalog, sciezkaKatalogu, wlasciciel, ocena);
    if (!ocena.Uzywalny())
        return TDeskryptor();
    const auto odrzuc = [&](const struct stat& stan) {
        ocena.Powod = "jest " + RodzajWpisu(stan.st_mode) + ", a nie zwykłym plikiem";
        ocena.Kto = Uzytkownik(stan.st_uid);
        ocena.Naprawa = std::string(S_ISDIR(stan.st_mode) ? "rm -r -- " : "rm -- ") + sciezka +
                        " (i utwórz plik ponownie jako " + NazwaUzytkownika(wlasciciel) + ")";
        return TDeskryptor();
    };
    // Looked at before the open, so that a device is never opened, since
    // opening one may already do something.
    TDeskryptor plik;
    struct stat stan{};
    // stan starts zeroed, so a nonzero st_mode after a failed open means an entry was found. A
    // non-regular entry is refused with a reason; any other failure, such as ENOENT, goes into
    // Blad only.
    if (const int blad = OtworzZwykly(katalog, nazwa, Dostep(dostep), plik, stan)) {
        if (stan.st_mode != 0 && !S_ISREG(stan.st_mode))
            return odrzuc(stan);
        ocena.Blad = blad;
        return TDeskryptor();
    }
    if (!Zaufany(stan.st_uid, wlasciciel)) {
        // Set only when ownership is the sole reason for the refusal: a file writable by others or
        // with more than one name would also be refused by the checks that follow.
        ocena.CudzyWlasciciel = !(stan.st_mode & S_IWOTH) && stan.st_nlink == 1;
        ocena.Powod = "należy do użytkownika " + NazwaUzytkownika(stan.st_uid);
        ocena.Kto = Uzytkownik(stan.st_uid);
        ocena.Naprawa = "rm -- " + sciezka + " (albo, gdy jego treść jest poprawna, chown " +
                        NazwaUzytkownika(wlasciciel) + " " + sciezka + ")";
        return TDeskryptor();
    }
    if (stan.st_mode & S_IWOTH) {
        ocena.Powod = "może go zmieniać każdy użytkownik";
        ocena.Kto = "każdy użytkownik tego komputera";
        ocena.Naprawa = "chmod o-w " + sciezka;
        return TDeskryptor();
    }
    if (stan.st_nlink != 1) {
        // A second name elsewhere may be another user's way to the same file.
        ocena.Powod = "ma więcej niż jedną nazwę (dowiązania twarde)";
        // The copy is a new file with one link, and mv renames it over this name, leaving any
        // other name attached to the old content.
        ocena.Naprawa = "cp -- " + sciezka + " " + sciezka + ".nowy && mv -- " + sciezka + ".nowy " + sciezka;
        return TDeskryptor();
    }
    // This is the only place the opened descriptor leaves the function; every refusal above
    // returns an empty TDeskryptor.
    return plik;
}

TDeskryptor OtworzZaufany(const std::string& sciezka, uid_t wlasciciel, TDostepZaufany dostep,
                          TOcenaPliku& ocena) {
    ocena = {};
    const size_t ukosnik = sciezka.rfind('/');
    // Returns EINVAL for "", for a relative path, and for a path ending in '/' such as "/opt/m/",
    // which names no file.
    if (sciezka.empty() || sciezka.front() != '/' || ukosnik == std::string::npos ||
        ukosnik + 1 == sciezka.size()) {
        ocena.Blad = EINVAL;
        return TDeskryptor();
    }
    // "/etc/x" splits into "/etc" and "x"; "/x" has its last slash at 0, so its directory is "/".
    const std::string katalog = ukosnik == 0 ? "/" : sciezka.substr(0, ukosnik);
    TDeskryptor otwarty;
    std::vector<std::string> brakujace;
    if (const int blad = OtworzSciezkeZaufana(katalog, otwarty, brakujace)) {
        // A link on the way gets a reason and a fix but no Kto; any other error from the walk is
        // passed on in Blad.
        if (blad == ELOOP) {
            ocena.Powod = "na drodze do niego (" + katalog + ") jest dowiązanie symboliczne, które mógł podłożyć "
                          "inny użytkownik";
            ocena.Naprawa = "usuń to dowiązanie albo wskaż katalog bez niego";
        } else {
            ocena.Blad = blad;
        }
        return TDeskryptor();
    }
    // Names left in brakujace are reported as ENOENT, the same as a file that is absent.
    if (!brakujace.empty()) {
        ocena.Blad = ENOENT;
        return TDeskryptor();
    }
    return OtworzZaufany(otwarty.Fd(), katalog, sciezka.substr(ukosnik + 1), wlasciciel, dostep, ocena);
}

int CzytajZaufany(const std::string& sciezka, uid_t wlasciciel, size_t limit, std::string& tresc,
                  TOcenaPliku& ocena) {
    tresc.clear();
    const TDeskryptor plik = OtworzZaufany(sciezka, wlasciciel, TDostepZaufany::Odczyt, ocena);
    if (!plik.Otwarty())
        return ocena.Blad != 0 ? ocena.Blad : -1;
    return CzytajCalyOtwarty(plik.Fd(), limit, tresc);
}

}  // namespace ramvel
