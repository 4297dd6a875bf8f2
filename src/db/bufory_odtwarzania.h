#pragma once
// The page cache a restore runs with. The server restores a large backup much
// faster when its cache can hold the new database (a 100 MB backup: 2.9 s with
// the default 2048 pages, 2.0 s with 25,000), but the restore also writes that
// cache size into the database header, where it would outlive the restore. So
// the larger cache is taken only when the backup's own value can be read from
// its head, and that value is written back once the restore is done.
//
// Format notes (gbak's backup, first or only volume): record type 0 holds the
// backup's attributes, record type 14 the database's physical parameters, then
// record type 1 follows. A record is its type byte and attributes, each an item
// byte, a length byte and that many bytes, ended by item 0. Item 13 of record
// 14 is the page buffers, a little-endian number of 1 to 4 bytes; absent, the
// database had the server's default (0). Item 15, when not zero, marks a
// read-only database: the server makes the restored database read-only as
// its last step, after which the header can no longer be set back, so such a
// backup keeps the default cache. Backups of very old servers, and those of
// servers newer than 3.0 (which pad the first record), lay their parameters
// out otherwise and are not read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ramvel {

// How much of a backup's head BuforyStronWKopii is given at most; a head it
// cannot read within this length is not understood.
inline constexpr size_t kNaglowekKopiiMaks = 64 * 1024;

// The page buffers the backup carries for its database (0: the server's
// default), or nothing when `poczatek` is not a head in the form above or the
// database is read-only.
std::optional<uint32_t> BuforyStronWKopii(std::string_view poczatek);

// The cache, in pages, for restoring a backup of `rozmiarKopii` bytes into
// pages of `rozmiarStrony` bytes on a machine with `pamiec` bytes of memory:
// room for a database twice the backup's size, within 50,000 pages (80,000 and
// more made the restore slower than the default), 512 MB and an eighth of the
// memory;
// 0 when that comes to less than 4096 pages, where the default does as well.
int32_t BuforyDoOdtwarzania(uint64_t rozmiarKopii, int32_t rozmiarStrony, uint64_t pamiec);

struct TBuforyOdtwarzania {
    int32_t Podczas = 0;    // the cache of the restore, in pages
    uint32_t WKopii = 0;    // the value the database header gets afterwards
};

// Both for the backup file `plik` (opened without following a link), or
// nothing when the server's default cache is kept: a small backup, a head not
// understood, a file that cannot be read.
std::optional<TBuforyOdtwarzania> BuforyDlaKopii(const std::string& plik, int32_t rozmiarStrony);

}  // namespace ramvel
