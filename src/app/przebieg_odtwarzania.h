#pragma once
// What a restore that dies on its way leaves for the next run to find. While
// a restore runs, a small record in the program directory
// (".ramvel-odtwarzanie.stan") says how far it got: its stage, the company,
// and for each database file it is about to replace what stood there before
// and the name its kept version got. The record goes when the run ends in
// any way the program sees; one that is still there while nobody holds the
// restore lock belongs to a run that was killed. The next run (at program
// start, and again when a restore starts) reads it, finds out which files
// really were replaced, finishes what the killed run can no longer finish
// (the registration of a company whose database is in place), writes the
// missing line of the log, and says all that first.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ramvel {

// The stages, in their order.
inline constexpr const char* kEtapRozpakowanie = "rozpakowanie";
inline constexpr const char* kEtapOdtwarzanie = "odtwarzanie";
inline constexpr const char* kEtapPrzedZastapieniem = "przed zastąpieniem";
inline constexpr const char* kEtapZastepowanie = "zastępowanie";
inline constexpr const char* kEtapKoniec = "koniec";

struct TStanOdtwarzania {
    struct TPlik {
        std::string Sciezka;    // the database file in the destination
        bool Byl = false;       // something stood there before
        dev_t Urzadzenie = 0;   // and what it was
        ino_t Wezel = 0;
        std::string Zachowana;  // where the file that stood there was kept
    };
    std::string Etap = kEtapRozpakowanie;
    std::string Poczatek;  // "YYYY-MM-DD HH:MM:SS"
    std::string Firma;     // the company key
    std::string Opis;      // its description, as registered
    std::string DataKopii;
    std::string Zrodlo;
    std::string Archiwum;
    std::string Cel;
    // The company is registered once its database is in place.
    bool Rejestracja = false;
    std::vector<TPlik> Pliki;
    std::string Wynik;  // at kEtapKoniec: the verdict
};

// The record's text and back. Reading takes what it knows and skips the
// rest: false only when the text holds no company or no known stage.
std::string TekstStanu(const TStanOdtwarzania& stan);
bool CzytajStan(const std::string& tekst, TStanOdtwarzania& stan);

// The record's file of the current program directory.
std::string PlikStanuOdtwarzania();

// The record of the run in progress: written at once, rewritten at every
// change, removed by the destructor. The constructor and PrzedZastapieniem
// raise EBlad when the record cannot be written, so that nothing changes
// without it; the later stages go on without. Written through the safe way of
// creating files (a new file renamed into place, never through a link), so
// that a kill leaves either the former record or the new one.
class TPrzebiegOdtwarzania {
public:
    explicit TPrzebiegOdtwarzania(TStanOdtwarzania stan);
    ~TPrzebiegOdtwarzania();
    TPrzebiegOdtwarzania(const TPrzebiegOdtwarzania&) = delete;
    TPrzebiegOdtwarzania& operator=(const TPrzebiegOdtwarzania&) = delete;

    void Etap(const char* etap);
    // The company is to be registered (recorded with the next change).
    void UstawRejestracje() { FStan.Rejestracja = true; }
    // Before `plik` changes: what stands there is recorded (and synced to
    // disk), so that a kill after this point is never lost to the log.
    void PrzedZastapieniem(const std::string& plik);
    // `plik` got the kept name `zachowana` (nothing when none).
    void Zachowano(const std::string& plik, const std::string& zachowana);
    // The work ended with `wynik`, which the log has been given.
    void Koniec(const std::string& wynik);
    const TStanOdtwarzania& Stan() const { return FStan; }

private:
    // 0 or the errno.
    int Zapisz();
    // Zapisz, raising EBlad (the restore stops) when it fails.
    void ZapiszPrzedZmiana();

    TStanOdtwarzania FStan;
};

// The report of a killed run, when there is one and no other run holds the
// restore lock (`blokadaWzieta`: the caller holds it already). Told through
// KomunikatInfo; the record is removed after. A record that is not trusted
// (platform/pliki_zaufane.h) or names files outside its destination is told
// and left: nothing it says is done. A run still going on or no
// record: nothing is said.
void ZglosPrzerwaneOdtwarzanie(bool blokadaWzieta);

// The text of that report for `stan`, given which of its files were found
// replaced, whether the registration was finished now (`zarejestrowano`) and
// what went wrong with it ('' when nothing did).
struct TOcenaPrzerwanego {
    std::vector<std::string> Zastapione;   // the destination files now from the backup
    std::vector<std::string> Zachowane;    // their kept versions still there
    std::vector<std::string> Niezmienione;  // the files it did not get to
    bool Zarejestrowano = false;
    std::string BladRejestracji;
    bool ZapisanoWDzienniku = true;
};
TOcenaPrzerwanego OcenPrzerwane(const TStanOdtwarzania& stan);
std::string OpisPrzerwanego(const TStanOdtwarzania& stan, const TOcenaPrzerwanego& ocena);

}  // namespace ramvel
