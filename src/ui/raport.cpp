/*
 * Makes the terminal's reports the default front end and forwards PokazRaport to the front end in
 * use.
 */
#include "ui/raport.h"

#include "ui/konsola/raport_konsoli.h"

namespace ramvel {

template <>
IRaport& TFront<IRaport>::Domyslny() {
    return RaportyKonsoli();
}

void PokazRaport(const std::string& tytul, const std::string& tresc) { Raporty().Pokaz(tytul, tresc); }

}  // namespace ramvel
