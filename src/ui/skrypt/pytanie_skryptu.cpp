/*
 * Answers the typed confirmation from the script. Zadaj and OczekujPotwierdzenia both build the
 * step text with TekstKrokuPotwierdzenia under kKrokPotwierdzenia, so the step a test adds matches
 * the one the dialog asks for.
 */
#include "ui/skrypt/pytanie_skryptu.h"

#include "ui/skrypt/skrypt.h"

namespace ramvel {

const char* const kKrokPotwierdzenia = "Potwierdzenie";

TPytaniaSkryptu::TPytaniaSkryptu(TSkrypt& skrypt) : FSkrypt(skrypt) {}

bool TPytaniaSkryptu::Zadaj(const std::string& tytul, const std::string& tresc) {
    // Unexpected, the dialog is left the way most users leave it: untyped, refused.
    return JestPotwierdzeniem(FSkrypt.Krok(kKrokPotwierdzenia, TekstKrokuPotwierdzenia(tytul, tresc), ""));
}

// For example, title "Odtwarzanie" and question "Na pewno?" give "Odtwarzanie: Na pewno?".
std::string TekstKrokuPotwierdzenia(const std::string& tytul, const std::string& tresc) {
    return tytul + ": " + tresc;
}

TSkrypt& OczekujPotwierdzenia(TSkrypt& skrypt, const std::string& tytul, const std::string& tresc,
                              const std::string& wpisane) {
    return skrypt.Oczekuj(kKrokPotwierdzenia, TekstKrokuPotwierdzenia(tytul, tresc), wpisane);
}

}  // namespace ramvel
