#pragma once
// Drive letters stand for directories. A: is today's diskette: every
// removable medium mounted now where the desktop's automounter puts it
// (/media/<user>/<label>, /media/<label>, /run/media/<user>/<label>), found
// from the mount table, so it may stand for several directories or none.
// B: is /media/floppy1. Section "NAPEDY" of the settings file may point a
// letter at one directory instead (key "A", value a directory), which then
// is that letter's only one. Other letters are unmapped.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/systemy_plikow.h"

namespace ramvel {

// The mount points of `zamontowane` that are removable media by where the
// automounter put them: one level below /media, two below /media or
// /run/media. Each once, in the table's order (a medium mounted again
// keeps its first place).
std::vector<std::string> NosnikiWymienne(const std::vector<TSystemPlikow>& zamontowane);

// The directories of a drive letter (either case), now: for A: the settings'
// directory when set, else the removable media mounted now (B:'s directory
// left out); for the other letters at most one.
std::vector<std::string> KatalogiNapedu(char litera);

// The first of them, or nullopt when there is none.
std::optional<std::string> KatalogNapedu(char litera);

// A drive has a medium when its directory exists and can be read and, if it
// lies under /media or /mnt, something is mounted on it.
bool NosnikObecny(const std::string& katalog);

// Free bytes of the file system holding `sciezka` (or the nearest existing
// directory above it); -1 when unknown.
int64_t WolneBajty(const std::string& sciezka);

// Total bytes of that file system; -1 when unknown.
int64_t RozmiarSystemuPlikow(const std::string& sciezka);

}  // namespace ramvel
