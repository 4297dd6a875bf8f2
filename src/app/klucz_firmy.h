#pragma once
// The company key (PodKatalog of a backup's description) names files: the
// archive, the database backup and the company's database. A description is
// text anyone can write, so a key is checked before it names anything.
#include <cstddef>
#include <string>

namespace ramvel {

// One plain file name: not empty, not "." or "..", no '/' or '\', no drive
// prefix ("C:") and no control character. A dot elsewhere is allowed: the
// product's keys may carry one. Backups with any other key are not listed.
bool KluczJestNazwaPliku(const std::string& klucz);

// Why the backup of the company `klucz`, whose database file would be
// `plikBazy`, cannot be restored: its key is no file name, or its database
// file would be the system database `plikBazySystemowej` (letter case
// ignored). '' when it can.
std::string PowodOdrzuceniaKlucza(const std::string& klucz, const std::string& plikBazy,
                                  const std::string& plikBazySystemowej);

// The registration writes the key and the description into FIRMA of the
// product's system database, whose columns hold this many characters
// (IDENTYFIKATOR VARCHAR(40), OPIS VARCHAR(80)); a longer text would fail
// there, after the unpacking and the restore.
inline constexpr size_t kNajdluzszyIdentyfikator = 40;
inline constexpr size_t kNajdluzszyOpis = 80;

// Why the company `klucz` with the description `opis` cannot be registered:
// the text that is too long, its length and the limit. '' when both fit.
std::string PowodOdrzuceniaRejestracji(const std::string& klucz, const std::string& opis);

}  // namespace ramvel
