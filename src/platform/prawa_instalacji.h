#pragma once
// Who may use what Ramvel leaves in an installation. An installation is shared
// by the members of one group, the group that owns the program directory
// (normally "firebird", the database server's own group), and by root. Every
// directory and file Ramvel creates or replaces there stays usable by the
// next member of that group: it takes the group, the group gets the rights
// it needs, and a directory gets the set-group-id bit so that whatever is
// made in it later takes the group too. Nothing gets any right for others.
//
// The functions work on open descriptors, never on paths, and change only
// what is missing: a member who does not own an entry cannot change it, and
// needs not when it is right already. They return 0 or an errno value.
#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>

namespace ramvel {

// The database server's user and group: it restores into the working
// directories and opens the databases.
inline constexpr const char* kUzytkownikSerwera = "firebird";
inline constexpr const char* kGrupaSerwera = "firebird";

// A working directory the server restores into, or a directory of the group.
inline constexpr mode_t kPrawaKataloguGrupy = 02770;
// A database file: the server and every member open it for writing.
inline constexpr mode_t kPrawaBazy = 0660;

// The user's name, or the number when the system knows no name for it.
std::string NazwaUzytkownika(uid_t uid);
std::string NazwaGrupy(gid_t gid);

// The group of the directories Ramvel makes for the server: the group of the
// program directory `katalogProgramu` when the server's user belongs to it,
// else the server's own group; nullopt when neither is known to the system.
std::optional<gid_t> GrupaRobocza(const struct stat& katalogProgramu);

// Whether the server's user belongs to group `grupa` (as its primary group or
// listed in the group database).
bool SerwerWGrupie(gid_t grupa);

// A directory made for the group (open as `katalog`): group `grupa`, mode
// 02770. Where it already has both, nothing is changed.
int UdostepnijKatalogGrupie(int katalog, gid_t grupa);

// A file Ramvel made in the directory open as `katalog` (settings, the log):
// in a directory the group may write, the directory's group and read and
// write for the owner and the group, nothing for others (changed only where
// they differ); elsewhere it keeps what it has.
int UdostepnijPlikJakKatalog(int plik, int katalog);

// A file that replaces another (settings rewritten beside and renamed onto
// the old file, `poprzedni` its state): the old file's group and mode, so
// that whoever could use it still can; a file new in `katalog` is given what
// UdostepnijPlikJakKatalog gives.
int PrawaZastepujacegoPliku(int plik, int katalog, const struct stat* poprzedni);

// A database file new in the directory open as `katalog`: the directory's
// group and mode 0660, so that the server and every member may open it.
int UstawPrawaNowejBazy(int plik, int katalog);

}  // namespace ramvel
