/*
 * Wraps a wait-only progress window made by UtworzPostep, shown at construction and hidden at
 * destruction.
 */
#include "ui/okno_czekania.h"

namespace ramvel {

TOknoCzekania::TOknoCzekania(const std::string& tekst) : FOkno(UtworzPostep(tekst)) {
    // Must precede Pokaz, since the front end reads it at show time.
    FOkno->TylkoCzekanie();
    FOkno->Pokaz();
}

TOknoCzekania::~TOknoCzekania() { FOkno->Zamknij(); }

void TOknoCzekania::UstawTekst(const std::string& tekst) { FOkno->UstawTekst(tekst); }

}  // namespace ramvel
