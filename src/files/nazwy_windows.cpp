#include "files/nazwy_windows.h"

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

}  // namespace

std::optional<std::string> ZnajdzWpis(const std::string& katalog, const std::string& nazwa, TRodzajWpisu rodzaj) {
    // "." and ".." are the directories themselves, not entries of a name.
    if (nazwa.empty() || nazwa == "." || nazwa == ".." || nazwa.find('/') != std::string::npos)
        return std::nullopt;
    if (JestRodzaju(PolaczSciezke(katalog, nazwa), rodzaj))
        return nazwa;
    std::optional<std::string> najmniejsza;
    for (const std::string& kandydat : NazwyWKatalogu(katalog.empty() ? "." : katalog)) {
        if (najmniejsza && kandydat >= *najmniejsza)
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
