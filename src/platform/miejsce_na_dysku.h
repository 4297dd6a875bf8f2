#pragma once
// A full disk told as such: the directory, what was needed and what is free,
// in the units a user reads.
#include <cstdint>
#include <string>

#include "platform/bledy.h"

namespace ramvel {

// `wartosc` with one decimal place and the decimal comma Polish writes,
// then the unit: "1,5 MB", "0,3 s".
std::string JednoMiejsceDziesietne(double wartosc, const char* jednostka);

// "512 B", "0,5 kB" … "1023,9 kB", "1,5 MB" … "1024,0 MB", "3,0 GB": one
// decimal place with the decimal comma; kB below a megabyte, GB from a
// gigabyte on.
std::string OpisRozmiaru(int64_t bajty);

// A write refused because the file system holding `Katalog` is full
// (ENOSPC, EDQUOT), or work refused before it starts because it would not
// fit. The text is the whole message for the user.
class EBrakMiejsca : public EBlad {
public:
    EBrakMiejsca(const std::string& tresc, std::string katalog) : EBlad(tresc), Katalog(std::move(katalog)) {}
    std::string Katalog;
};

// True for the errno values of a full file system or an exhausted quota.
bool BrakMiejscaNaDysku(int blad);

// The free space of `katalog`'s file system as OpisRozmiaru gives it, or
// "nieznane" when it cannot be read.
std::string WolneMiejsce(const std::string& katalog);

// The check before the work: raises EBrakMiejsca with "Za mało miejsca na
// dysku: <co> w katalogu "<katalog>" wymaga X, a wolne jest Y." when fewer
// than `potrzeba` bytes are free there. Unknown free space lets the work go
// on: its writes will tell.
void SprawdzWolneMiejsce(const std::string& katalog, int64_t potrzeba, const std::string& co);

}  // namespace ramvel
