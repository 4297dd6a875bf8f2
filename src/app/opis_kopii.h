#pragma once
// The description file the product writes beside every backup archive:
// section "Kopia" of an ini file in Windows-1250.
#include <optional>
#include <string>

#include "app/rek_kat.h"

namespace ramvel {

// The description file of an archive: the same base name with ".ini", letter
// case ignored in the whole name, as it is where the backups were made
// (FIRMA.zip finds FIRMA.ini or firma.INI). The exact spelling wins when
// several match. nullopt when there is none; only a regular file counts.
std::optional<std::string> PlikOpisuKopii(const std::string& archiwum);

// Fills the record from the description of the archive: NazwaPliku always
// (the archive path with ".aaa"), then the keys in the order of the record.
// False when there is no description file; only the regular file itself
// counts, never a link to one (backups lie on media someone else controls).
// A value that is missing, not an integer or unreadable gives its default
// (0, '', "kvp" for ArchiveExt); a file that cannot be read at all gives every
// default.
bool CzytajOpisKopii(const std::string& archiwum, TRekKat& rekord);
// The same in the directory open as `katalog`, where `archiwum` (a path,
// for NazwaPliku) lies: the description is looked up there by its name alone.
bool CzytajOpisKopii(int katalog, const std::string& archiwum, TRekKat& rekord);

// "YYYY-MM-DD H:MM" or "YYYY-MM-DD HH:MM": year, month and day from fixed
// positions (separators unchecked), the minutes from the last two characters,
// the hour from the one or two digits after the first blank, or from the
// text's first characters when there is no blank ("2008-11-03" is 20:03 that
// day). Anything that is no number or no existing date or time gives 0.
double CzasKopii(const std::string& tekst);

// The archive of the backup `rekord` in `katalog` (its own directory, or
// where its diskettes were gathered), named as it is on disk: the company
// key with ".KVP" or ".zip" in whatever letter case the file has; the name as
// built when there is no such file.
std::string PlikArchiwumKopii(const TRekKat& rekord, const std::string& katalog);

// The path with the extension of its last name (from its last ".") replaced,
// or `rozszerzenie` appended when the name has none.
std::string ZmienRozszerzenie(const std::string& sciezka, const std::string& rozszerzenie);

}  // namespace ramvel
