#pragma once
// A restore that can be taken back: before a database file is replaced, its
// current version gets a second name in the same directory (a hard link, so
// nothing is copied), "<file>.przed-odtworzeniem-YYYYMMDD-HHMMSS". The name
// no longer ends with the database extension, so neither the catalogue, the
// copy, the name lookup nor the server takes it for a database. The newest
// ones of each database are kept (section "USTAWIENIA", key
// "ZachowanychWersji" of ramvel.ini, 2 by default, 0 keeps none).
//
// A kept version is known by what was recorded when it was made, not by its
// name: the record "<file>.zachowane-wersje" beside the database holds, for
// each version, its name, device, inode, size and modification time, in the
// order they were made. A name of the kept shape that the record does not
// list, or whose file is no longer the one recorded, is no kept version: it
// is never taken back, counted or removed. The record says too when a version
// was made for a replace that has not happened yet, so that a run killed
// before the replace is noticed and set right by the next one.
#include <ctime>
#include <string>
#include <vector>

#include "app/data_czas.h"
#include "platform/pliki_bez_dowiazan.h"

namespace ramvel {

class TGlowna;

inline constexpr const char* kZnacznikZachowanej = ".przed-odtworzeniem-";
inline constexpr const char* kPrzyrostekRejestru = ".zachowane-wersje";
inline constexpr int kDomyslnieZachowanych = 2;

// The kept name of `plikBazy` for a replace at `czas` (local time).
std::string NazwaZachowanej(const std::string& plikBazy, time_t czas);

// The kept versions of `plikBazy` the record lists whose files are still the
// ones recorded, the newest first, as paths.
std::vector<std::string> ZachowaneWersje(const std::string& plikBazy);
// The same in the open directory `katalog`, as names.
std::vector<std::string> ZachowaneWersje(int katalog, const std::string& nazwaBazy);

// The time of the replace a kept version comes from, read from its name and
// written as the main window writes dates (TekstDatyCzasu: "4.03.2026
// 05:06:07" in Polish); '' for a path that is no kept version.
std::string CzasZachowanej(const std::string& sciezka, const QLocale& region = RegionUzytkownika());

// How many versions the settings keep; the default for a missing value or one
// that is no number, none for a negative one.
int IleZachowanychWersji(TGlowna& glowna);

// A replace of `nazwaBazy` that a killed run left half done (a version made,
// the replace not followed, or followed without the record saying so) is set
// right: the extra name of the untouched database goes, a version whose
// replace did happen counts as kept. The texts say what was found, one per
// such version, for the caller to tell.
std::vector<std::string> NaprawPrzerwaneZachowania(int katalog, const std::string& nazwaBazy);

// The version of one file while it is being replaced, in the open directory
// `katalog` (its path names it in messages). The constructor sets right what
// a killed run left, then gives the current file its kept name and records it
// as meant for a replace (nothing when there is no file, it is no regular
// file, or `ile` is 0; the very file already kept is not kept twice). Unless
// Zatwierdz is called, the destructor takes the name away again while the
// database is still that file, since a replace that was refused or failed left
// the file where it was.
class TZachowanieBazy {
public:
    TZachowanieBazy(const TKatalogDocelowy& katalog, const std::string& nazwaBazy, int ile);
    ~TZachowanieBazy();
    TZachowanieBazy(const TZachowanieBazy&) = delete;
    TZachowanieBazy& operator=(const TZachowanieBazy&) = delete;

    // The replace went through: the version counts as kept, and the oldest
    // beyond the limit go (never the one just kept).
    void Zatwierdz();
    // The kept file's path; '' when nothing was kept.
    const std::string& Zachowana() const { return FZachowana; }

private:
    TDeskryptor FKatalog;
    std::string FNazwaBazy;
    std::string FNazwaZachowanej;
    std::string FZachowana;
    int FIle;
    bool FZatwierdzona = false;
};

// Puts the newest kept version of `plikBazy` back through the safe replace
// (refused while the server holds the file); the version it replaces is kept
// in turn. False, after telling the user, when Ramvel kept no version of it,
// or the user gave up.
bool CofnijOdtworzenie(const std::string& plikBazy, int ile, std::string& przywrocona);

}  // namespace ramvel
