/*
 * Resolves a name in a directory the way a case-insensitive file system would. The exact name wins
 * when it is of the wanted kind; otherwise the directory is listed and the byte-wise smallest name
 * that is equal ignoring case and of that kind is chosen. The path overloads open the directory
 * once with O_PATH and continue through the descriptor, so every candidate is tested against that
 * one open directory.
 */
#include "files/nazwy_windows.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "files/sciezki.h"
#include "files/teksty.h"
#include "platform/pliki_bez_dowiazan.h"

namespace ramvel {
namespace {

bool JestRodzaju(int katalog, const std::string& nazwa, TRodzajWpisu rodzaj) {
    struct stat s{};
    // PlikZwykly stats without following a link, so a link fails S_ISREG; Plik and Katalog follow
    // links to their targets.
    if (fstatat(katalog, nazwa.c_str(), &s, rodzaj == TRodzajWpisu::PlikZwykly ? AT_SYMLINK_NOFOLLOW : 0) != 0)
        return false;
    return rodzaj == TRodzajWpisu::Katalog ? S_ISDIR(s.st_mode) : S_ISREG(s.st_mode);
}

// The one rule, over the names a directory lists and a test of each.
template <typename TListaNazw, typename TRodzaj>
std::optional<std::string> Znajdz(const std::string& nazwa, TListaNazw&& nazwy, TRodzaj&& jestRodzaju) {
    // "." and ".." are the directories themselves, not entries of a name.
    if (nazwa.empty() || nazwa == "." || nazwa == ".." || nazwa.find('/') != std::string::npos)
        return std::nullopt;
    // Trying the exact name first avoids reading the directory at all in the common case.
    if (jestRodzaju(nazwa))
        return nazwa;
    std::optional<std::string> najmniejsza;
    // Candidates that are not below the best one found so far are skipped before the costlier case
    // comparison and stat, so the listing order does not change the result.
    for (const std::string& kandydat : nazwy()) {
        if (najmniejsza && kandydat >= *najmniejsza)
            continue;
        if (TekstyRowne(kandydat, nazwa) && jestRodzaju(kandydat))
            najmniejsza = kandydat;
    }
    return najmniejsza;
}

}  // namespace

std::optional<std::string> ZnajdzWpis(const std::string& katalog, const std::string& nazwa, TRodzajWpisu rodzaj) {
    const std::string miejsce = katalog.empty() ? "." : katalog;
    // O_PATH: a directory we may search but not list still finds the exact name.
    const TDeskryptor otwarty(open(miejsce.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!otwarty.Otwarty())
        return std::nullopt;
    return ZnajdzWpis(otwarty.Fd(), nazwa, rodzaj);
}

std::optional<std::string> ZnajdzWpis(int katalog, const std::string& nazwa, TRodzajWpisu rodzaj) {
    return Znajdz(
        nazwa, [&] { return NazwyWKataloguOtwartym(katalog); },
        [&](const std::string& kandydat) { return JestRodzaju(katalog, kandydat, rodzaj); });
}

std::string NazwaWKatalogu(int katalog, const std::string& nazwa, TRodzajWpisu rodzaj) {
    return ZnajdzWpis(katalog, nazwa, rodzaj).value_or(nazwa);
}

std::string NazwaWKatalogu(const std::string& katalog, const std::string& nazwa, TRodzajWpisu rodzaj) {
    return ZnajdzWpis(katalog, nazwa, rodzaj).value_or(nazwa);
}

std::string SciezkaWKatalogu(const std::string& katalog, const std::string& nazwa, TRodzajWpisu rodzaj) {
    return PolaczSciezke(katalog, NazwaWKatalogu(katalog, nazwa, rodzaj));
}

}  // namespace ramvel
