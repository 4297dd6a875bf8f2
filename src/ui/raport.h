#pragma once
// A long text the user reads and may copy (the report of a backup check): one
// call that shows it and returns when the user is done with it.
#include <string>

namespace ramvel {

class IRaport {
public:
    virtual ~IRaport() = default;
    // `tresc`: plain text, lines ended by '\n'.
    virtual void Pokaz(const std::string& tytul, const std::string& tresc) = 0;
};

// The front end in use; the terminal one until another is installed.
IRaport& Raporty();
// Installs `raporty` (not owned; nullptr goes back to the terminal) and returns
// the one it replaced.
IRaport* UstawRaporty(IRaport* raporty);

void PokazRaport(const std::string& tytul, const std::string& tresc);

}  // namespace ramvel
