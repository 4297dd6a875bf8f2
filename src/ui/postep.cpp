/*
 * Defines the progress texts, makes the terminal front end the default, and sends every window
 * creation to whichever front end is installed at that moment.
 */
#include "ui/postep.h"

#include "ui/komunikaty.h"
#include "ui/konsola/postep_konsoli.h"

namespace ramvel {

const char* const kTytulPostepu = "Operacja w toku";
const char* const kPytanieOPrzerwanie = "Czy na pewno przerwać?";

template <>
IPostepy& TFront<IPostepy>::Domyslny() {
    return PostepyKonsoli();
}

std::unique_ptr<IPostep> UtworzPostep(const std::string& tekst, int64_t maksGlowny, int64_t maksDodatkowy,
                                      bool przerywalny, bool animacja, const std::string& tytul) {
    // Postepy() is read on each call, so a front end installed later serves every window created
    // after that.
    return Postepy().Utworz(tekst, maksGlowny, maksDodatkowy, przerywalny, animacja, tytul);
}

bool PotwierdzPrzerwanie() { return KomunikatPytanieNie(kPytanieOPrzerwanie); }

}  // namespace ramvel
