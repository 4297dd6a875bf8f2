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
#include "platform/pliki_bez_dowiazan.h"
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

// Appends with one write, so that lines of two runs never interleave; a link
// in place of the log is refused rather than followed.
int DopiszLinie(const std::string& plik, const std::string& linia) {
    const int opis = open(plik.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0640);
    if (opis < 0)
        return errno;
    // The next member of the group appends too: the file takes the
    // directory's group and the group's rights (its owner alone may give them).
    struct stat stan{};
    if (fstat(opis, &stan) == 0 && stan.st_uid == geteuid()) {
        const TDeskryptor katalog = OtworzKatalog(KatalogNadrzedny(plik));
        if (katalog.Otwarty())
            UdostepnijPlikJakKatalog(opis, katalog.Fd());
    }
    const ssize_t zapisane = write(opis, linia.data(), linia.size());
    const int blad = zapisane == static_cast<ssize_t>(linia.size()) ? 0 : (zapisane < 0 ? errno : EIO);
    close(opis);
    return blad;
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

std::string PlikDziennikaUzytkownika() {
    const char* stan = std::getenv("XDG_STATE_HOME");
    std::string katalog;
    if (stan && *stan == '/') {
        katalog = PolaczSciezke(stan, "ramvel");
    } else {
        const char* dom = std::getenv("HOME");
        std::string katalogDomowy = dom && *dom ? dom : "";
        if (katalogDomowy.empty())
            if (const passwd* konto = getpwuid(geteuid()))
                katalogDomowy = konto->pw_dir;
        katalog = PolaczSciezke(katalogDomowy, ".local/state/ramvel");
    }
    return PolaczSciezke(katalog, kNazwaDziennika);
}

void ZapiszWDzienniku(const TWpisDziennika& wpis) {
    const std::string linia = LiniaDziennika(wpis, CzasDziennika(), NazwaHosta(), Uzytkownik()) + "\n";
    std::string plik = PolaczSciezke(KatalogProgramu(), kNazwaDziennika);
    int blad = DopiszLinie(plik, linia);
    if (blad == EACCES || blad == EPERM || blad == EROFS) {
        plik = PlikDziennikaUzytkownika();
        // A directory not made (false or an exception) is not told here:
        // the append below fails and tells why.
        try {
            UtworzDrzewoKatalogow(KatalogNadrzedny(plik));
        } catch (const std::exception&) {
        }
        blad = DopiszLinie(plik, linia);
    }
    if (blad != 0)
        KomunikatInfo("Nie można dopisać wiersza do dziennika " + plik + ":^" + OpisBleduSystemu(blad));
}

}  // namespace ramvel
