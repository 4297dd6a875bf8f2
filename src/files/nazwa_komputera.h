#pragma once
// The name this computer goes by: the "/S:" switch of the command line, or the
// host name.
#include <string>

namespace ramvel {

// "/S:<name>" when given and not empty, else the host name.
std::string NazwaKomputera();
// The rest of the first parameter that begins with przelacznik + ":"
// (case-sensitive); '' when none does.
std::string WartoscParametru(const std::string& przelacznik);

}  // namespace ramvel
