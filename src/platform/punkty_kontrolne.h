#pragma once
// Named moments of the restore, the check and the take-back (a directory
// checked, the archive unpacked, the server's restore done, a version kept,
// the rename about to replace a database) where a test acts at exactly that
// point: swaps a directory for a link, or stops the run as a kill would. The
// program itself installs nothing, and then a moment costs one test of an
// atomic pointer.
#include <functional>
#include <string_view>

namespace ramvel {

using TPunktKontrolny = std::function<void(std::string_view moment)>;

// Installs `punkt` for every moment until the returned previous one is
// installed again; an empty function clears it.
TPunktKontrolny UstawPunktKontrolny(TPunktKontrolny punkt);

// Calls the installed function with `moment`, or does nothing.
void PunktKontrolny(std::string_view moment);

}  // namespace ramvel
