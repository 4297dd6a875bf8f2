#pragma once
// The record of every restore and backup check: one line per run appended to
// ramvel.log in the program directory, or in the user's state directory
// ($XDG_STATE_HOME/ramvel, by default ~/.local/state/ramvel) when the program
// directory cannot be written, its log is not trusted, or it has none yet and
// the user is a member (only root or the installation's owner creates it). The database password never reaches it: no
// field is given one.
#include <string>

namespace ramvel {

struct TWpisDziennika {
    std::string Czynnosc;    // "odtworzenie", "sprawdzenie" or "cofnięcie"
    std::string Zrodlo;      // the directory the backup was found in
    std::string Firma;       // the company key
    std::string DataKopii;   // as the catalogue shows it
    std::string Archiwum;    // the archive's file
    std::string Cel;         // the destination directory
    std::string Zastapiono;  // the database files replaced
    std::string Zachowano;   // where the replaced files were kept
    std::string Wynik;       // the verdict
};

// The line written for `wpis` at `czas` (local time), without its line end:
// fields "name=value" separated by tabs, a tab, line end or other control
// character inside a value written as a blank.
std::string LiniaDziennika(const TWpisDziennika& wpis, const std::string& czas, const std::string& host,
                           const std::string& uzytkownik);

// The current local time as the log writes it: "YYYY-MM-DD HH:MM:SS".
std::string CzasDziennika();

// Appends the line with the current time, host and user. A log that cannot be
// written or is not trusted (the files tried named) is told to the user once;
// the run itself goes on. True when the line was written.
bool ZapiszWDzienniku(const TWpisDziennika& wpis);

// The log file used when the program directory cannot be written.
std::string PlikDziennikaUzytkownika();

}  // namespace ramvel
