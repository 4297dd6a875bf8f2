#pragma once
// The restore driven the way the main window drives it (Start, the company
// and its backup, the acceptance box, Odtwórz), with every window of the
// program scripted: messages and questions, the typed confirmation, the
// progress windows, the archive engine's windows, the database error window
// and the directory picker. The view records what the window would have drawn.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/forma_glowna.h"
#include "app/glowna.h"
#include "platform/punkty_kontrolne.h"
#include "odtworzenie/archiwa_kopii.h"
#include "odtworzenie/kopie_baz.h"
#include "odtworzenie/program_odtwarzania.h"
#include "ui/skrypt/front_skryptu.h"

namespace ramvel::testy {

inline constexpr const char* kUdane = "Odtworzenie z kopii wykonano poprawnie.";
inline constexpr const char* kNieudane = "Odtworzenie z kopii nie powiodło się.";
inline constexpr const char* kJednaFirma = "Znaleziono kopię jednej firmy.";
// The typed confirmation of a backup with system data restored into "Firmy".
inline constexpr const char* kTytulDanychSystemowych = "Odtwarzanie danych systemowych";
inline constexpr const char* kPytanieODaneSystemowe =
    "Znaleziono dane systemowe.^Odtworzenie danych systemowych spwoduje, że wszystkie aktualne wspólne dane, takie "
    "jak spis firm, użytkowników, itp. zostaną zastąpione danymi sprzed wykonania kopii.^Czy na pewno odtworzyć dane "
    "systemowe?";
inline constexpr const char* kPytanieOPonowienie =
    "Plik bazy nie może zostać odtworzony. Być może program Morvanta jest uruchomiony.^Przed podjęciem próby "
    "odtworzenia danych z kopii należy wyjść z programu. Czy spróbować jeszcze raz?";

class TWidokZapisujacy : public IWidokGlowny {
public:
    void Odswiez(const TFormaGlowna& forma) override {
        Ostatni = forma;
        Blokady.push_back(forma.PrzyciskiZablokowane);
    }
    void Zamknij() override { Zamkniety = true; }
    void FokusNaAkceptacji() override { ++FokusyAkceptacji; }

    TFormaGlowna Ostatni;
    std::vector<bool> Blokady;  // PrzyciskiZablokowane at every drawing
    bool Zamkniety = false;
    int FokusyAkceptacji = 0;
};

class Odtworzenie : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The program directory, built on first use with this system database
    // and database file extension.
    TProgramOdtwarzania& Program(const std::vector<std::string>& ddlSystemowej = DdlBazySystemowej(),
                                 const std::string& rozszerzenie = ".fdb");

    // The main window on page 1, source `zrodlo` chosen, "Start" pressed; one
    // company is expected to be found.
    void Start(int zrodlo, const std::string& sciezka = "");
    // Page 2: the first company, its newest backup, the box ticked (or not),
    // the destination chosen ('' for "Firmy"), "Odtwórz" pressed. Whether the
    // restore ended with the success verdict.
    bool Odtworz(const std::string& inneMiejsce = "", bool akceptuj = true);

    // Settings that keep no version of a replaced database: the verdict then
    // stays the plain one, without the kept file's name and its time (the
    // keeping itself is tested in sprawdzenie_test.cpp).
    void BezZachowanychWersji();

    // The transcript without the progress windows' text lines: messages with
    // their answers, and progress windows shown and closed.
    std::vector<std::string> Okna() const;
    // The three buttons were disabled while the restore ran and are enabled again.
    void SprawdzPrzyciski() const;

    std::string Baza(const std::string& nazwa) const { return FProgram->Baza() + "/" + nazwa; }

    // The SHA-256 of `plik` in `katalog` (empty when it is not there), to
    // compare with FRobocze.
    static std::string Skrot(const std::string& katalog, const std::string& plik) {
        const auto pliki = Zawartosc(katalog);
        const auto p = pliki.find(plik);
        return p == pliki.end() ? std::string() : p->second;
    }
    // Nothing is left in Temp/Baza after a run (the directory itself may stay).
    bool RoboczePuste() const {
        const std::string k = FProgram->Rozpakowanie();
        return !std::filesystem::exists(k) || std::filesystem::is_empty(k);
    }

    TFrontSkryptu FFront;
    TSkrypt& FSkrypt = FFront.Skrypt;
    TPostepySkryptu& FPostepy = FFront.Postepy;
    TOknoBleduBazySkryptu& FOknoBledu = FFront.OknoBledu;
    TWidokZapisujacy FWidok;
    std::unique_ptr<TProgramOdtwarzania> FProgram;
    std::unique_ptr<TGlowna> FGlowna;
    // The working files (Temp/Baza) as they stood when the log line had been
    // written: after a success they are gone before the verdict shows.
    std::map<std::string, std::string> FRobocze;

private:
    TPunktKontrolny FPoprzedniPunkt;
};

// The overwrite warning for the company `klucz`, naming the database file
// `baza` it replaces ('' when the key names it).
std::string Ostrzezenie(const std::string& klucz, const std::string& baza = "");

// The transcript line of a message window answered as expected.
std::string Linia(const std::string& rodzaj, const std::string& tekst, const std::string& odpowiedz);

}  // namespace ramvel::testy
