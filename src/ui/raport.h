#pragma once
// A long text the user reads and may copy (the report of a backup check): one
// call that shows it and returns when the user is done with it.
#include <string>

#include "ui/front.h"

namespace ramvel {

class IRaport {
public:
    virtual ~IRaport() = default;
    // `tresc`: plain text, lines ended by '\n'.
    virtual void Pokaz(const std::string& tytul, const std::string& tresc) = 0;
};

// The default front end: the terminal's.
template <>
IRaport& TFront<IRaport>::Domyslny();

// The front end in use; installing one returns the one it replaced.
inline IRaport& Raporty() { return TFront<IRaport>::Biezacy(); }
inline IRaport* UstawRaporty(IRaport* raporty) { return TFront<IRaport>::Ustaw(raporty); }

void PokazRaport(const std::string& tytul, const std::string& tresc);

}  // namespace ramvel
