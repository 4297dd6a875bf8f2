#include "platform/katalogi_uzytkownika.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace ramvel {
namespace {

std::string KatalogXdg(const char* zmienna, const char* domyslnyWDomowym) {
    const char* wartosc = std::getenv(zmienna);
    if (wartosc && wartosc[0] == '/')
        return std::string(wartosc) + "/ramvel";
    return KatalogDomowy() + "/" + domyslnyWDomowym + "/ramvel";
}

}  // namespace

std::string KatalogDomowy() {
    if (const char* dom = std::getenv("HOME"); dom && dom[0] == '/')
        return dom;
    if (const passwd* wpis = getpwuid(getuid()); wpis && wpis->pw_dir)
        return wpis->pw_dir;
    return "/";
}

std::string KatalogKonfiguracjiUzytkownika() { return KatalogXdg("XDG_CONFIG_HOME", ".config"); }

std::string KatalogStanuUzytkownika() { return KatalogXdg("XDG_STATE_HOME", ".local/state"); }

bool UtworzKatalogUzytkownika(const std::string& katalog) {
    std::string sciezka;
    for (const auto& czesc : std::filesystem::path(katalog)) {
        sciezka = (std::filesystem::path(sciezka) / czesc).string();
        if (mkdir(sciezka.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    std::error_code blad;
    return std::filesystem::is_directory(katalog, blad);
}

}  // namespace ramvel
