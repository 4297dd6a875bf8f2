/*
 * Supplies the typed confirmation helpers: the terminal front end as default, the check of the
 * typed word, and the rewrite of caret marks into line ends.
 */
#include "ui/pytanie.h"

#include "platform/cp1250.h"
#include "ui/konsola/pytanie_konsoli.h"

namespace ramvel {

const char* const kSlowoPotwierdzenia = "TAK";
const char* const kInstrukcjaPotwierdzenia = "Aby zaakceptować należy wpisać \"TAK\" w pole";

template <>
IPytanie& TFront<IPytanie>::Domyslny() {
    return PytaniaKonsoli();
}

bool ZadajPytanie(const std::string& tytul, const std::string& tresc) { return Pytania().Zadaj(tytul, tresc); }

// The input is upper-cased before the comparison, so "tak" and "Tak" accept as "TAK" does.
bool JestPotwierdzeniem(const std::string& wpisane) { return WielkieLitery(wpisane) == kSlowoPotwierdzenia; }

std::string TekstPytania(const std::string& tresc) {
    std::string wynik = tresc;
    // Rewritten in place, one character at a time; for example "A^B" becomes "A\nB".
    for (char& c : wynik)
        if (c == '^')
            c = '\n';
    return wynik;
}

}  // namespace ramvel
