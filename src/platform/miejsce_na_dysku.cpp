/*
 * Formats byte counts for users with one decimal place and a decimal comma, and turns a shortfall
 * of free space, read through WolneBajty, into an EBrakMiejsca that carries the directory.
 */
#include "platform/miejsce_na_dysku.h"

#include <cerrno>
#include <cstdio>

#include "platform/tablica_napedow.h"

namespace ramvel {

std::string JednoMiejsceDziesietne(double wartosc, const char* jednostka) {
    char bufor[48];
    std::snprintf(bufor, sizeof bufor, "%.1f %s", wartosc, jednostka);
    std::string tekst = bufor;
    // The number is printed before the unit, so the first '.' found is its decimal point: 1.5
    // becomes "1,5".
    const size_t kropka = tekst.find('.');
    if (kropka != std::string::npos)
        tekst[kropka] = ',';
    return tekst;
}

std::string OpisRozmiaru(int64_t bajty) {
    // Below 512 the count is exact, so 511 gives "511 B", while 512 gives 512/1024, which is "0,5
    // kB".
    if (bajty < 512)
        return std::to_string(bajty) + " B";
    double wartosc = static_cast<double>(bajty) / 1024.0;
    const char* jednostka = "kB";
    if (bajty >= 1024LL * 1024 * 1024) {
        wartosc = static_cast<double>(bajty) / (1024.0 * 1024.0 * 1024.0);
        jednostka = "GB";
    } else if (bajty >= 1024 * 1024) {
        wartosc = static_cast<double>(bajty) / (1024.0 * 1024.0);
        jednostka = "MB";
    }
    return JednoMiejsceDziesietne(wartosc, jednostka);
}

bool BrakMiejscaNaDysku(int blad) { return blad == ENOSPC || blad == EDQUOT; }

std::string WolneMiejsce(const std::string& katalog) {
    const int64_t wolne = WolneBajty(katalog);
    return wolne < 0 ? std::string("nieznane") : OpisRozmiaru(wolne);
}

void SprawdzWolneMiejsce(const std::string& katalog, int64_t potrzeba, const std::string& co) {
    const int64_t wolne = WolneBajty(katalog);
    // Unknown free space (negative) or enough of it returns silently; 10 bytes needed with 10 free
    // passes.
    if (wolne < 0 || potrzeba <= wolne)
        return;
    throw EBrakMiejsca("Za mało miejsca na dysku: " + co + " w katalogu \"" + katalog + "\" wymaga " +
                           OpisRozmiaru(potrzeba) + ", a wolne jest " + OpisRozmiaru(wolne) + ".",
                       katalog);
}

}  // namespace ramvel
