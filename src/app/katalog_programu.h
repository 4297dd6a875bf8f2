#pragma once
// Finding the product's program directory at "Start": the directory the
// program was given, or, when baza.set is not there, the one the user points
// to with the directory picker, remembered for that user.
#include <optional>
#include <string>

namespace ramvel {

// baza.set in the program directory (any letter case). Without it the user
// is asked for the directory until one holds baza.set, which then becomes the
// program directory and the user's setting; nullopt when the user gives up.
std::optional<std::string> ZnajdzBazaSet();

// For the terminal after a failed "Start": where baza.set was looked for and
// the ways of naming the program directory; '' when baza.set is there.
std::string PodpowiedzKataloguProgramu();

}  // namespace ramvel
