#pragma once
// Reading a file that someone else controls. A stick or a memory card belongs
// to whoever mounted it, and root may restore from it: its files are opened
// as the installation's own are, never through a link, and only when they are
// regular files, so that a FIFO can neither stall the program nor a device
// be read in a backup's place.
#include <sys/stat.h>

#include <string>

#include "platform/pliki_bez_dowiazan.h"

namespace ramvel {

// The gate both openers share: opens `nazwa` of the open directory `katalog`
// with `dostep` (O_RDONLY, O_WRONLY | O_APPEND, O_RDWR) only when it is a
// regular file, looked at before the open, so that a device is never opened,
// and again on the descriptor; never through a link, never waiting on a FIFO
// swapped in meanwhile; the descriptor left blocking. 0 with `plik` open and
// `stan` its state; otherwise the errno, and when it is ELOOP, EISDIR or
// EINVAL because something else than a regular file stands there, `stan`
// holds that entry's state (st_mode 0 when it was not seen).
int OtworzZwykly(int katalog, const std::string& nazwa, int dostep, TDeskryptor& plik, struct stat& stan);

// Opens `nazwa` of the open directory `katalog` for reading: ELOOP for a
// link, EISDIR for a directory, EINVAL for anything else that is no regular
// file (checked before the open, so that a device is never opened, and again
// on the descriptor). The descriptor reads as usual (O_NONBLOCK, which keeps
// the open of a FIFO swapped in meanwhile from waiting, is cleared). 0 or
// the errno.
int OtworzPlikZwykly(int katalog, const std::string& nazwa, TDeskryptor& plik);

}  // namespace ramvel
