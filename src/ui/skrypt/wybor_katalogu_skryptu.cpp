/*
 * Answers the directory picker from the script and turns a cancel into the start directory.
 */
#include "ui/skrypt/wybor_katalogu_skryptu.h"

namespace ramvel {

TWyborKataloguSkryptu::TWyborKataloguSkryptu(TSkrypt& skrypt) : FSkrypt(skrypt) {}

std::string TWyborKataloguSkryptu::TekstKroku(const std::string& tytul, const std::string& opis,
                                              const std::string& katalogPoczatkowy) {
    return tytul + ": " + opis + " [" + katalogPoczatkowy + "]";
}

std::string TWyborKataloguSkryptu::Wybierz(const std::string& katalogPoczatkowy, bool, const std::string& opis,
                                           const std::string& tytul) {
    // The sprawdzaj flag plays no part here. "&Anuluj" is passed as the default answer, so a step
    // the script leaves unanswered comes back as "&Anuluj", and therefore as the start directory.
    const std::string odpowiedz =
        FSkrypt.Krok("Katalog", TekstKroku(tytul, opis, katalogPoczatkowy), "&Anuluj");
    return odpowiedz == "&Anuluj" ? katalogPoczatkowy : odpowiedz;
}

}  // namespace ramvel
