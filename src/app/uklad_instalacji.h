#pragma once
// The layout of an installation's program directory. The group shares it, so
// the group may create files there (the product does too), but with the
// sticky bit (mode 3775) a member cannot rename or delete what root or
// another member owns: the files Ramvel trusts (baza.set, haslo_bazy, the
// shared ramvel.ini and ramvel.log, run records), made once by the
// installation's owner, stay theirs. A directory laid out the old way (2775,
// no sticky bit) keeps working, and each user is told once how to tighten it.
#include <string>

namespace ramvel {

// For the program directory `katalog`: '' when laid out as above (or not
// shared by a group at all); otherwise the advice, with the commands root
// runs once.
std::string RadaUkladuInstalacji(const std::string& katalog);

// The advice for the current program directory, told once to each user (a
// mark in the user's state directory remembers it).
void PoradzUkladInstalacji();

}  // namespace ramvel
