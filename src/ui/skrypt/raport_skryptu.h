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
    explicit TRaportySkryptu(TSkrypt& skrypt);
    ~TRaportySkryptu() override;
    TRaportySkryptu(const TRaportySkryptu&) = delete;
    TRaportySkryptu& operator=(const TRaportySkryptu&) = delete;

    void Pokaz(const std::string& tytul, const std::string& tresc) override;

    // Every report's text, in the order shown.
    const std::vector<std::string>& Pokazane() const { return FPokazane; }

private:
    TSkrypt& FSkrypt;
    IRaport* FPoprzednie;
    std::vector<std::string> FPokazane;
};

}  // namespace ramvel
