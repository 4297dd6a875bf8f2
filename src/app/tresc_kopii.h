#pragma once
// What a backup holds, checked before any of it replaces anything: system
// data that really is a system database, and no two files of one archive
// that would become the same database.
#include <functional>
#include <string>
#include <vector>

namespace ramvel {

// The tables every system database has: the companies, the users and their
// rights (what the registration writes).
inline constexpr const char* kTabeleBazySystemowej[] = {"FIRMA", "UZYTKOWNIK", "PRAWODOFIRMY"};

// Those of kTabeleBazySystemowej that `tabele` lacks, in that order.
std::vector<std::string> BrakujaceTabeleSystemowe(const std::vector<std::string>& tabele);

// "brak tabel FIRMA, UZYTKOWNIK" (or "brak tabeli X") for `brakujace`.
std::string OpisBrakujacychTabel(const std::vector<std::string>& brakujace);

// The tables of the database file `plik` (through the server) that a system
// database must have and it lacks; a file the server cannot open gives its
// reason in `blad` and every table.
std::vector<std::string> BrakujaceTabeleWBazie(const std::string& plik, std::string& blad);

// Two names of `nazwy` (the files of an unpacked archive) that become one
// database file: backups (.gbk) whose database, `plikBazy` of the name
// without ".gbk", is the same but for the letter case, or two database files
// (`rozszerzenie`) equal but for the case; the first such pair, in byte order.
// Empty when there are none.
std::vector<std::string> KopieJednejBazy(const std::vector<std::string>& nazwy, const std::string& rozszerzenie,
                                         const std::function<std::string(const std::string&)>& plikBazy);

// The message that refuses them.
std::string OpisKopiiJednejBazy(const std::vector<std::string>& para);

}  // namespace ramvel
