#pragma once
// A user's own directories for the program, after the XDG base directory
// rules: settings under $XDG_CONFIG_HOME/ramvel (default ~/.config/ramvel),
// state such as logs under $XDG_STATE_HOME/ramvel (default
// ~/.local/state/ramvel). A relative XDG value is ignored, as those rules ask.
// For an installation whose program directory the user may not write.
#include <string>

#include "platform/pliki_bez_dowiazan.h"

namespace ramvel {

// $HOME, or the home directory of the user's passwd entry when it is unset.
// Root uses $HOME only where it leads to a directory of root's (not another
// user's, as with sudo -E); else its passwd entry. The XDG variables are
// taken as set: the way to them is walked as OtworzSciezkeZaufana walks it.
std::string KatalogDomowy();
std::string KatalogKonfiguracjiUzytkownika();
std::string KatalogStanuUzytkownika();

// Creates `katalog` and the levels above it that are missing, the new ones
// open to the user alone; true when the directory is there afterwards.
bool UtworzKatalogUzytkownika(const std::string& katalog);

// The same, and the directory opened: the way is walked as
// OtworzSciezkeZaufana walks it, so that root running with another user's
// HOME never follows a link that user planted. Closed (errno set) on failure.
TDeskryptor OtworzKatalogUzytkownika(const std::string& katalog);

}  // namespace ramvel
