#pragma once
// The database error window: a Polish sentence about what went wrong, and
// the technical details (codes, the server's text, the SQL) one click away.
#include <string>
#include <vector>

#include "ui/front.h"

namespace ramvel {

// The window's caption; the scripted front end expects steps of this kind.
inline constexpr const char* kTytulOknaBleduBazy = "Informacja z bazy danych";

class IOknoBleduBazy {
public:
    virtual ~IOknoBleduBazy() = default;
    // Shows `tekst` with `szczegoly` (one line each) behind the details
    // button, modally; returns when the user closes it.
    virtual void Pokaz(const std::string& tekst, const std::vector<std::string>& szczegoly) = 0;
};

// The default front end: the terminal's.
template <>
IOknoBleduBazy& TFront<IOknoBleduBazy>::Domyslny();

// The front end in use; installing one returns the one it replaced.
inline IOknoBleduBazy& OknoBleduBazy() { return TFront<IOknoBleduBazy>::Biezacy(); }
inline IOknoBleduBazy* UstawOknoBleduBazy(IOknoBleduBazy* front) { return TFront<IOknoBleduBazy>::Ustaw(front); }

}  // namespace ramvel
