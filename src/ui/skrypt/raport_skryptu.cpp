/*
 * Writes each report's title to the transcript and keeps its whole text for tests.
 */
#include "ui/skrypt/raport_skryptu.h"

#include "ui/skrypt/skrypt.h"

namespace ramvel {

void TRaportySkryptu::Pokaz(const std::string& tytul, const std::string& tresc) {
    FSkrypt.Zapisz("Raport: " + tytul);
    FPokazane.push_back(tresc);
}

}  // namespace ramvel
