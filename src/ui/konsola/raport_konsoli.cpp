/*
 * Prints a titled report to a stream, adding a line end only when the text lacks one.
 */
#include "ui/konsola/raport_konsoli.h"

#include <iostream>

namespace ramvel {

void TRaportyKonsoli::Pokaz(const std::string& tytul, const std::string& tresc) {
    FWyjscie << "\n== " << tytul << " ==\n" << tresc;
    if (!tresc.empty() && tresc.back() != '\n')
        FWyjscie << "\n";
    FWyjscie << std::flush;
}

TRaportyKonsoli& RaportyKonsoli() {
    static TRaportyKonsoli raporty(std::cout);
    return raporty;
}

}  // namespace ramvel
