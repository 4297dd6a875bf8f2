#pragma once
// The typed confirmation: a question whose "yes" destroys shared data counts
// as accepted only after the user has typed the word TAK.
#include <string>

#include "ui/front.h"

namespace ramvel {

class IPytanie {
public:
    virtual ~IPytanie() = default;
    // "^" in `tresc` starts a new line. True only when the user typed TAK and
    // accepted; every other way out is false.
    virtual bool Zadaj(const std::string& tytul, const std::string& tresc) = 0;
};

// The default front end: the terminal's.
template <>
IPytanie& TFront<IPytanie>::Domyslny();

// The front end in use; installing one returns the one it replaced.
inline IPytanie& Pytania() { return TFront<IPytanie>::Biezacy(); }
inline IPytanie* UstawPytania(IPytanie* front) { return TFront<IPytanie>::Ustaw(front); }

bool ZadajPytanie(const std::string& tytul, const std::string& tresc);

// The word that accepts, and the instruction that names it.
extern const char* const kSlowoPotwierdzenia;
extern const char* const kInstrukcjaPotwierdzenia;

// True when `wpisane` is the word of acceptance, letter case aside (the box
// upper-cases what is typed).
bool JestPotwierdzeniem(const std::string& wpisane);

// "^" replaced by line ends.
std::string TekstPytania(const std::string& tresc);

}  // namespace ramvel
