#pragma once
// The company key (PodKatalog of a backup's description) names files: the
// archive, the database backup and the company's database. A description is
// text anyone can write, so a key is checked before it names anything.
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

}  // namespace ramvel
