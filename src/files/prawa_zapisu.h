#pragma once
// Whether the user may create, replace and remove files in a directory, told
// before a long job starts rather than found half-way through it.
#include <optional>
#include <string>

namespace ramvel {

// Why the user cannot write in `katalog` (for one not there yet: in the
// nearest directory above it, where it would be created), as Polish text
// naming the directory and what is missing, such as membership of the group
// that may write there; nullopt when they can, and when a file stands where
// the directory would be (not a question of rights).
std::optional<std::string> BrakPrawaZapisu(const std::string& katalog);

}  // namespace ramvel
