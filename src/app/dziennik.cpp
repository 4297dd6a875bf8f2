#include "app/dziennik.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <exception>

#include "files/sciezki.h"
#include "platform/katalogi_uzytkownika.h"
#include "platform/pliki_bez_dowiazan.h"
#include "platform/pliki_zaufane.h"
#include "platform/prawa_instalacji.h"
#include "platform/srodowisko.h"
#include "platform/teksty_proste.h"
#include "ui/komunikaty.h"

namespace ramvel {
namespace {

const char* const kNazwaDziennika = "ramvel.log";

}  // namespace

std::string CzasDziennika() {
    const time_t teraz = time(nullptr);
    tm lokalny{};
    localtime_r(&teraz, &lokalny);
    char bufor[32];
    const size_t dlugosc = strftime(bufor, sizeof bufor, "%Y-%m-%d %H:%M:%S", &lokalny);
    return std::string(bufor, dlugosc);
}

namespace {

std::string Uzytkownik() {
    if (const passwd* konto = getpwuid(geteuid()))
        return konto->pw_name;
    return std::to_string(geteuid());
}

// Appends with one write, so that lines of two runs never interleave. An
// existing log is used only when platform/pliki_zaufane.h trusts it (a
// link, a FIFO or another member's file in its place is refused, and nothing
// blocks); a missing one is created only by whom `tworz` allows. 0, the
// errno, or -1 with `ocena` saying why the file was refused.
int DopiszLinie(int katalog, const std::string& sciezkaKatalogu, const std::string& linia, bool tworz,
                TOcenaPliku& ocena) {
    TDeskryptor plik = OtworzZaufany(katalog, sciezkaKatalogu, kNazwaDziennika,
                                     WlascicielInstalacji(KatalogProgramu()), TDostepZaufany::Dopisywanie, ocena);
    if (!plik.Otwarty() && ocena.Blad == ENOENT && tworz) {
        plik = TDeskryptor(openat(katalog, kNazwaDziennika,
                                  O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0640));
        if (!plik.Otwarty())
            return errno;
        // The next member of the group appends too: the file takes the
        // directory's group and the group's rights.
        UdostepnijPlikJakKatalog(plik.Fd(), katalog);
    }
    if (!plik.Otwarty())
        return ocena.Blad != 0 ? ocena.Blad : -1;
    const ssize_t zapisane = write(plik.Fd(), linia.data(), linia.size());
    return zapisane == static_cast<ssize_t>(linia.size()) ? 0 : (zapisane < 0 ? errno : EIO);
}

}  // namespace

std::string LiniaDziennika(const TWpisDziennika& wpis, const std::string& czas, const std::string& host,
                           const std::string& uzytkownik) {
    const std::pair<const char*, const std::string*> pola[] = {
        {"czynność", &wpis.Czynnosc}, {"host", &host},           {"użytkownik", &uzytkownik},
        {"źródło", &wpis.Zrodlo},     {"firma", &wpis.Firma},    {"data kopii", &wpis.DataKopii},
        {"archiwum", &wpis.Archiwum}, {"cel", &wpis.Cel},        {"zastąpiono", &wpis.Zastapiono},
        {"zachowano", &wpis.Zachowano}, {"wynik", &wpis.Wynik},
    };
    std::string linia = czas;
    for (const auto& [nazwa, wartosc] : pola)
        linia += std::string("\t") + nazwa + "=" + WJednejLinii(*wartosc);
    return linia;
}

std::string PlikDziennikaUzytkownika() { return PolaczSciezke(KatalogStanuUzytkownika(), kNazwaDziennika); }

bool ZapiszWDzienniku(const TWpisDziennika& wpis) {
    const std::string linia = LiniaDziennika(wpis, CzasDziennika(), NazwaHosta(), Uzytkownik()) + "\n";
    const std::string program = KatalogProgramu();
    std::string plik = PolaczSciezke(program, kNazwaDziennika);
    // A member never creates the shared log: one of theirs would be nobody
    // else's to trust. Until the installation's owner has made it, each
    // member writes their own.
    const uid_t ja = geteuid();
    const bool tworz = ja == 0 || ja == WlascicielInstalacji(program);
    TOcenaPliku ocena;
    const TDeskryptor katalog = OtworzKatalog(program);
    int blad = katalog.Otwarty() ? DopiszLinie(katalog.Fd(), program, linia, tworz, ocena) : errno;
    std::string odrzucony;
    if (blad < 0)
        odrzucony = ocena.Komunikat(plik);
    if (blad < 0 || blad == EACCES || blad == EPERM || blad == EROFS || (blad == ENOENT && !tworz)) {
        plik = PlikDziennikaUzytkownika();
        const TDeskryptor wlasny = OtworzKatalogUzytkownika(KatalogNadrzedny(plik));
        blad = wlasny.Otwarty() ? DopiszLinie(wlasny.Fd(), KatalogNadrzedny(plik), linia, true, ocena) : errno;
        if (blad < 0)
            odrzucony += (odrzucony.empty() ? "" : "^") + ocena.Komunikat(plik);
        else if (blad == 0 && !odrzucony.empty())
            odrzucony += "^Wiersz zapisano w dzienniku " + plik + ".";
    }
    if (!odrzucony.empty())
        KomunikatInfo(odrzucony);
    else if (blad != 0)
        KomunikatInfo("Nie można dopisać wiersza do dziennika " + plik + ":^" + OpisBleduSystemu(blad));
    return blad == 0;
}

}  // namespace ramvel
