#include "platform/katalogi_uzytkownika.h"

#include <pwd.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace ramvel {
namespace {

// Root running with another user's environment (sudo -E) keeps to its own
// home: whatever lies in that user's is theirs to plant. A directory from the
// environment is root's when the nearest part of it that exists is.
bool Wlasny(const std::string& sciezka) {
    if (geteuid() != 0)
        return true;
    std::string istniejaca = sciezka;
    struct stat stan{};
    while (stat(istniejaca.c_str(), &stan) != 0) {
        const size_t ukosnik = istniejaca.rfind('/');
        if (ukosnik == std::string::npos || istniejaca == "/")
            return false;
        istniejaca = ukosnik == 0 ? "/" : istniejaca.substr(0, ukosnik);
    }
    return stan.st_uid == 0;
}

std::string KatalogXdg(const char* zmienna, const char* domyslnyWDomowym) {
    const char* wartosc = std::getenv(zmienna);
    if (wartosc && wartosc[0] == '/')
        return std::string(wartosc) + "/ramvel";
    return KatalogDomowy() + "/" + domyslnyWDomowym + "/ramvel";
}

}  // namespace

std::string KatalogDomowy() {
    if (const char* dom = std::getenv("HOME"); dom && dom[0] == '/' && Wlasny(dom))
        return dom;
    if (const passwd* wpis = getpwuid(geteuid()); wpis && wpis->pw_dir)
        return wpis->pw_dir;
    return "/";
}

std::string KatalogKonfiguracjiUzytkownika() { return KatalogXdg("XDG_CONFIG_HOME", ".config"); }

std::string KatalogStanuUzytkownika() { return KatalogXdg("XDG_STATE_HOME", ".local/state"); }

TDeskryptor OtworzKatalogUzytkownika(const std::string& katalog) {
    TDeskryptor otwarty;
    std::vector<std::string> brakujace;
    if (const int blad = OtworzSciezkeZaufana(katalog, otwarty, brakujace)) {
        errno = blad;
        return TDeskryptor();
    }
    for (const auto& poziom : brakujace) {
        if (mkdirat(otwarty.Fd(), poziom.c_str(), 0700) != 0 && errno != EEXIST)
            return TDeskryptor();
        otwarty = OtworzPoziom(otwarty.Fd(), poziom, false);
        if (!otwarty.Otwarty())
            return otwarty;
    }
    return otwarty;
}

bool UtworzKatalogUzytkownika(const std::string& katalog) { return OtworzKatalogUzytkownika(katalog).Otwarty(); }

}  // namespace ramvel
