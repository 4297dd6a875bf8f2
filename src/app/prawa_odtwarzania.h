#pragma once
// The rights a restore needs, checked before it unpacks anything.
#include <string>

namespace ramvel {

// The restore writes the working directory Temp (diskette volumes, the
// unpacked backup in Temp/Baza) and the destination. When the user cannot
// write one of them, says which and why (KomunikatBlad) and returns false.
bool PrawaZapisuOdtwarzania(const std::string& katalogRoboczy, const std::string& katalogRozpakowania,
                            const std::string& katalogDocelowy);

}  // namespace ramvel
