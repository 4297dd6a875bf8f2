#pragma once
// Whether the user may create, replace and remove files in a directory, or
// read a file, told before a long job starts rather than found half-way
// through it: which directory, what is missing, and the command an
// administrator runs to grant it.
#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/prawa_instalacji.h"  // NazwaUzytkownika, NazwaGrupy

namespace ramvel {

// Why the user cannot write in `katalog` (for one not there yet: in the
// nearest directory above it, where it would be created), as Polish text
// naming the directory, what is missing (membership of the group that may
// write there, the group's write right, a file system mounted read-only) and
// the fix; nullopt when they can, and when a file stands where the directory
// would be (not a question of rights). `grupa`: the installation's group,
// which the fix grants the right to.
std::optional<std::string> BrakPrawaZapisu(const std::string& katalog, gid_t grupa);

// The same for the installation's usual group, the server's ("firebird").
std::optional<std::string> BrakPrawaZapisu(const std::string& katalog);

// Why the user cannot read the file `plik` that the members of the group of
// its directory share (such as the database password), with the fix;
// nullopt when they can or when it is not there (its reader says so).
std::optional<std::string> BrakPrawaOdczytu(const std::string& plik);

// `sciezka` made absolute, or the nearest entry above it that is there: where
// a directory not there yet would be created.
std::string NajblizszyIstniejacy(const std::string& sciezka);

// Whether the process acts with group `gid` now (a group the user joined
// since the login is not among them until the next one).
bool DzialaWGrupie(gid_t gid);

}  // namespace ramvel
