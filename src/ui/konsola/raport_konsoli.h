#pragma once
// A report on the terminal: its title and its text, nothing asked.
#include <iosfwd>

#include "ui/raport.h"

namespace ramvel {

class TRaportyKonsoli : public IRaport {
public:
    explicit TRaportyKonsoli(std::ostream& wyjscie) : FWyjscie(wyjscie) {}
    void Pokaz(const std::string& tytul, const std::string& tresc) override;

private:
    std::ostream& FWyjscie;
};

// Over the process's standard output.
TRaportyKonsoli& RaportyKonsoli();

}  // namespace ramvel
