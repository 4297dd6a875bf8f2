#pragma once
// Finding the backups of a source directory: every archive with a
// description beside it becomes a record of the catalogue.
#include <string>
#include <vector>

#include "app/lista_firm.h"

namespace ramvel {

// The extension (from the last ".", dot included) is not empty and is a part
// of ".zip.kvp", letter case ignored: ".zip", ".KVP", and also ".z" or ".kv".
bool JestArchiwum(const std::string& nazwa);

// The name matches a pattern of literal characters and '?' (exactly one
// character each), letter case ignored.
bool PasujeDoWzorca(const std::string& nazwa, const std::string& wzor);

// The directory's own files, then each entry named like "????_??" (2008_10),
// one level deep; an entry that is a link is not followed.
// The descriptions of backups left out because their company key is no file
// name go to `odrzucone` (when given), each as the description's path. The
// records found get `nosnik` as the medium they lie on.
void SzukajKopii(const std::string& katalog, TListaFirm& lista, std::vector<std::string>* odrzucone = nullptr,
                 const std::string& nosnik = "");

// Every regular file of the directory (hidden names beginning with "." and
// everything but regular files, links included, left out; the description
// too must be a regular file itself) that is an archive with a
// description, was made by Morvanta PRO or by an unnamed product, and whose
// company key is a file name (KluczJestNazwaPliku), goes to the list. A
// missing directory gives nothing.
void SzukajWKatalogu(const std::string& katalog, TListaFirm& lista, std::vector<std::string>* odrzucone = nullptr);

// The catalogue's words for the backups left out for their key: how many and
// which descriptions, after "^"; '' for none.
std::string OpisOdrzuconych(const std::vector<std::string>& odrzucone);

}  // namespace ramvel
