#pragma once
// A restore that can be taken back: before a database file is replaced, its
// current version gets a second name in the same directory (a hard link, so
// nothing is copied), "<file>.przed-odtworzeniem-YYYYMMDD-HHMMSS". The name
// no longer ends with the database extension, so neither the catalogue, the
// copy, the name lookup nor the server takes it for a database. The newest
// ones of each database are kept (section "USTAWIENIA", key
// "ZachowanychWersji" of ramvel.ini, 2 by default, 0 keeps none).
#include <ctime>
#include <string>
#include <vector>

#include "app/data_czas.h"

namespace ramvel {

class TGlowna;

inline constexpr const char* kZnacznikZachowanej = ".przed-odtworzeniem-";
inline constexpr int kDomyslnieZachowanych = 2;

// The kept name of `plikBazy` for a replace at `czas` (local time).
std::string NazwaZachowanej(const std::string& plikBazy, time_t czas);

// The kept versions of `plikBazy`, the newest first: by the time in the name,
// then by the "-N" a second replace within the same second adds. A name of
// another shape after the marker is left out.
std::vector<std::string> ZachowaneWersje(const std::string& plikBazy);

// The time of the replace a kept version comes from, read from its name and
// written as the main window writes dates (TekstDatyCzasu: "4.03.2026
// 05:06:07" in Polish); '' for a path that is no kept version.
std::string CzasZachowanej(const std::string& sciezka, const QLocale& region = RegionUzytkownika());

// Removes the kept versions of `plikBazy` beyond the newest `ile`.
void UsunNadmiaroweWersje(const std::string& plikBazy, int ile);

// How many versions the settings keep; the default for a missing value or one
// that is no number, none for a negative one.
int IleZachowanychWersji(TGlowna& glowna);

// The version of one file while it is being replaced. The constructor gives
// the current file its kept name (nothing when there is no file or `ile` is
// 0); unless Zatwierdz is called, the destructor takes the name away again
// while the database is still that file, since a replace that was refused or
// failed left the file where it was.
class TZachowanieBazy {
public:
    TZachowanieBazy(const std::string& plikBazy, int ile);
    ~TZachowanieBazy();
    TZachowanieBazy(const TZachowanieBazy&) = delete;
    TZachowanieBazy& operator=(const TZachowanieBazy&) = delete;

    // The replace went through: the kept name stays, the oldest beyond the
    // limit go.
    void Zatwierdz();
    // The kept file's path; '' when nothing was kept.
    const std::string& Zachowana() const { return FZachowana; }

private:
    std::string FPlikBazy;
    std::string FZachowana;
    int FIle;
    bool FZatwierdzona = false;
};

// Puts the newest kept version of `plikBazy` back through the safe replace
// (refused while the server holds the file); the version it replaces is kept
// in turn. False, after telling the user, when there is nothing to put back
// or the user gave up.
bool CofnijOdtworzenie(const std::string& plikBazy, int ile, std::string& przywrocona);

}  // namespace ramvel
