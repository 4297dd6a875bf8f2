#pragma once
// Which servers can read a backup. gbak writes the version of its backup
// format as the first item of the backup's first record (record type 0,
// item 2, a little-endian number of 1 to 4 bytes), and a server's restore
// reads no format newer than its own: 9 up to Firebird 2.5, 10 for 3.0, 11
// for 4.0 and 5.0, 12 for 6.0. A backup made by a newer server than the
// local one is refused by it only after the restore has started; read here,
// the head tells it before anything is touched, and what to install instead.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ramvel {

// How many bytes of a backup's head FormatKopii needs at most.
inline constexpr size_t kNaglowekFormatuKopii = 16;

// The backup format in the head `poczatek` of a backup's first volume, or
// nothing when those bytes do not begin that way.
std::optional<int32_t> FormatKopii(std::string_view poczatek);

// The newest backup format the server of `wersjaSerwera` (the service
// manager's version text, "LI-V3.0.12.33787 Firebird 3.0") restores, or
// nothing when that version is not one of those above.
std::optional<int32_t> NajnowszyFormatSerwera(const std::string& wersjaSerwera);

// The Firebird version ("4.0") whose gbak first wrote `format`, or nothing
// for a format not listed above.
std::optional<std::string> SerwerFormatu(int32_t format);

// The message for a backup `plik` of `format` that the local server of
// `wersjaSerwera`, reading formats up to `najnowszy`, cannot restore: both
// versions and what to install; nothing was changed.
std::string KomunikatZaNowejKopii(const std::string& plik, int32_t format, const std::string& wersjaSerwera,
                                  int32_t najnowszy);

// EBlad with KomunikatZaNowejKopii when the backup file `plik` (opened
// without following a link) is of a format newer than the server of
// `wersjaSerwera` reads. A file that cannot be read, a head not understood or
// a server not known are left to the restore itself.
void SprawdzFormatKopii(const std::string& plik, const std::string& wersjaSerwera);

}  // namespace ramvel
