#pragma once
// Reports for tests: each one shown is a transcript line "Raport: <title>"
// and is kept whole for the test to read; nothing is asked of the script.
#include <string>
#include <vector>

#include "ui/raport.h"

namespace ramvel {

class TSkrypt;

class TRaportySkryptu : public IRaport {
public:
    // Installs itself as the front end's report window until destroyed.
    explicit TRaportySkryptu(TSkrypt& skrypt) : FSkrypt(skrypt) {}

    void Pokaz(const std::string& tytul, const std::string& tresc) override;

    // Every report's text, in the order shown.
    const std::vector<std::string>& Pokazane() const { return FPokazane; }

private:
    TSkrypt& FSkrypt;
    std::vector<std::string> FPokazane;
    TUstawionyFront<IRaport> FUstawiony{*this};  // last: installs the finished object
};

}  // namespace ramvel
