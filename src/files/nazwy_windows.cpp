#include "files/nazwy_windows.h"

#include <dirent.h>
#include <sys/stat.h>

#include "files/sciezki.h"
#include "files/teksty.h"

namespace ramvel {
namespace {

bool JestRodzaju(const std::string& sciezka, TRodzajWpisu rodzaj) {
    struct stat s{};
    if (stat(sciezka.c_str(), &s) != 0)
        return false;
    return rodzaj == TRodzajWpisu::Plik ? S_ISREG(s.st_mode) : S_ISDIR(s.st_mode);
}

// Closes the listing on every way out.
struct TListaKatalogu {
    DIR* Strumien;
    explicit TListaKatalogu(const std::string& katalog) : Strumien(opendir(katalog.empty() ? "." : katalog.c_str())) {}
    ~TListaKatalogu() {
        if (Strumien)
            closedir(Strumien);
    }
    TListaKatalogu(const TListaKatalogu&) = delete;
    TListaKatalogu& operator=(const TListaKatalogu&) = delete;
};

}  // namespace

std::optional<std::string> ZnajdzWpis(const std::string& katalog, const std::string& nazwa, TRodzajWpisu rodzaj) {
    // "." and ".." are the directories themselves, not entries of a name.
    if (nazwa.empty() || nazwa == "." || nazwa == ".." || nazwa.find('/') != std::string::npos)
        return std::nullopt;
    if (JestRodzaju(PolaczSciezke(katalog, nazwa), rodzaj))
        return nazwa;
    TListaKatalogu lista(katalog);
    if (!lista.Strumien)
        return std::nullopt;
    std::optional<std::string> najmniejsza;
    while (const dirent* wpis = readdir(lista.Strumien)) {
        const std::string kandydat = wpis->d_name;
        if (kandydat == "." || kandydat == ".." || (najmniejsza && kandydat >= *najmniejsza))
            continue;
        if (TekstyRowne(kandydat, nazwa) && JestRodzaju(PolaczSciezke(katalog, kandydat), rodzaj))
            najmniejsza = kandydat;
    }
    return najmniejsza;
}

std::string NazwaWKatalogu(const std::string& katalog, const std::string& nazwa, TRodzajWpisu rodzaj) {
    return ZnajdzWpis(katalog, nazwa, rodzaj).value_or(nazwa);
}

std::string SciezkaWKatalogu(const std::string& katalog, const std::string& nazwa, TRodzajWpisu rodzaj) {
    return PolaczSciezke(katalog, NazwaWKatalogu(katalog, nazwa, rodzaj));
}

}  // namespace ramvel
