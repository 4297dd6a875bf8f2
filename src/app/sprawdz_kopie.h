#pragma once
// The check of a backup without restoring it: the archive (gathered from its
// diskettes when it is a diskette set) is unpacked into a scratch directory of
// its own, every database backup in it is restored by the server into a
// scratch database, which gets the server's full validation and a count of the
// rows of each table, and everything made is removed at the end. Nothing is
// registered or copied; the destination, Temp and the system database are
// not touched.
#include <cstdint>
#include <string>
#include <vector>

#include "app/rek_kat.h"
#include "db/sprawdzenie_bazy.h"
#include "platform/bledy.h"
#include "platform/pliki_bez_dowiazan.h"

namespace ramvel {

class TGlowna;
class IPostep;

inline constexpr const char* kKopiaPoprawna = "Kopia jest poprawna.";

struct TBazaSprawdzona {
    std::string Kopia;                  // the backup file in the archive (FIRMA.gbk)
    int64_t Rozmiar = -1;               // bytes of the database it became; -1: none
    int64_t MilisekundyOdtwarzania = 0;
    std::vector<TTabelaBazy> Tabele;
    std::vector<std::string> Walidacja;  // what the validation found, in the server's words
    std::string Blad;                    // why the restore or the reading failed
    bool Poprawna() const { return Blad.empty() && Walidacja.empty(); }
};

struct TWynikSprawdzenia {
    std::string Firma;
    std::string DataKopii;
    std::string Archiwum;
    std::string Blad;  // what is wrong with the backup as a whole
    std::vector<TBazaSprawdzona> Bazy;
    bool Poprawna() const;
};

// The check ended without a verdict for a reason outside the backup: the
// user stopped it, or the connection to the server ended. Its message says so.
class ESprawdzenieNiedokonczone : public EBlad {
public:
    using EBlad::EBlad;
};

// Checks `kopia`; `postepZip` is the main window's shared progress window.
// Every failure of the backup ends up in the result; EPrzerwanie (the user
// stopped after a message), ESprawdzenieNiedokonczone and EBrakMiejsca (no
// room to unpack says nothing of the backup) leave it.
TWynikSprawdzenia SprawdzKopie(TGlowna& glowna, TRekKat& kopia, IPostep& postepZip);

// The report, in Polish: the backup, each database with its size, tables,
// rows, restore time and validation result, and the verdict last.
std::string RaportSprawdzenia(const TWynikSprawdzenia& wynik);

// The verdict alone: kKopiaPoprawna or what is wrong, in one line.
std::string WerdyktSprawdzenia(const TWynikSprawdzenia& wynik);

// The scratch directory of one check: a new directory in the program
// directory (hidden from the catalogue by its leading dot, never Temp/Baza,
// so a restore running at the same time is not disturbed), open to the
// server's user, locked (flock) while it lives and removed with everything in
// it on every way out. One that a killed check left behind (unlocked and
// unchanged for 15 minutes) is removed when the next check starts. It is
// held open from its making to its removal, and everything the check writes
// goes through that descriptor, never its name.
class TKatalogSprawdzenia {
public:
    TKatalogSprawdzenia();
    ~TKatalogSprawdzenia();
    TKatalogSprawdzenia(const TKatalogSprawdzenia&) = delete;
    TKatalogSprawdzenia& operator=(const TKatalogSprawdzenia&) = delete;
    const std::string& Sciezka() const { return FSciezka; }
    int Deskryptor() const { return FKatalog.Fd(); }

private:
    std::string FSciezka;
    TDeskryptor FProgram;  // the program directory that holds it
    TDeskryptor FKatalog;  // the directory, open for its lock
};

}  // namespace ramvel
