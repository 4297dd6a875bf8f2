#pragma once
// Why the server could not restore a backup file, in words the user can act
// on, for the failures whose cause is known: the server's own text names the
// record it expected, not that the file is no backup at all.
#include <exception>
#include <string>

namespace ramvel {

// The cause for `plikKopii` (its name as in the archive) when `blad` is one
// of the known failures; '' otherwise.
std::string PowodNieudanegoOdtworzenia(const std::exception& blad, const std::string& plikKopii);

}  // namespace ramvel
