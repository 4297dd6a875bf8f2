/*
 * Asks on the terminal for a directory, repeating the prompt until it gets an existing directory,
 * an empty line or the end of input.
 */
#include "ui/konsola/wybor_katalogu_konsoli.h"

#include <filesystem>
#include <ostream>

#include "platform/teksty_proste.h"

namespace ramvel {

std::string TWyborKataloguKonsoli::Wybierz(const std::string& katalogPoczatkowy, bool, const std::string& opis,
                                           const std::string& tytul) {
    std::ostream& out = FKonsola.Wyjscie();
    out << "\n== " << tytul << " ==\n" << opis << "\n";
    if (!katalogPoczatkowy.empty())
        out << "Obecnie: " << katalogPoczatkowy << "\n";
    for (;;) {
        out << "Katalog (pusta linia: bez zmian): " << std::flush;
        std::string linia;
        // The end of input, like an empty line, keeps the starting directory unchanged.
        if (!FKonsola.CzytajLinie(linia)) {
            out << "\n";
            return katalogPoczatkowy;
        }
        const std::string katalog = Przytnij(linia, kSpacjeTabulatoryIKonceLinii);
        if (katalog.empty())
            return katalogPoczatkowy;
        // The error_code overload reports a failed check as not a directory instead of throwing,
        // so an unreadable path just asks again.
        std::error_code blad;
        if (std::filesystem::is_directory(katalog, blad))
            return katalog;
        out << "Nie ma takiego katalogu: " << katalog << "\n";
    }
}

}  // namespace ramvel
