/*
 * Exercises TGlowna, the main window's logic, through its click handlers. The ZnajdzKopie fixture
 * points the program directory at a temporary one, maps drive A: to its "stacja" subdirectory and
 * writes a local baza.set. Each test queues the dialogs it expects on TSkrypt with Info, Pytanie
 * and Oczekuj before clicking, and TearDown fails on any errors the script recorded.
 * TWidokZapisujacy stands in for the view and records what the logic asked of it. The cases cover
 * the three backup sources, baza.set being missing, remote, unreadable or picked and remembered,
 * messages about skipped keys, their Polish plurals, the database location, the console run and
 * the directory-picker buttons.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/baza_lokalna.h"
#include "app/glowna.h"
#include "app/konsola/ramvel_konsola.h"
#include "app/obsluga.h"
#include "app/szukaj_kopii.h"
#include "katalog/kopie_testowe.h"
#include "platform/srodowisko.h"
#include "ui/skrypt/skrypt.h"
#include "ui/skrypt/wybor_katalogu_skryptu.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testy::ZapiszKopie;
using testy::ZapiszPlik;

// Dates and times show as a Polish user's regional settings give them.
class TRegionPolski : public testing::Environment {
public:
    // Overwriting LC_ALL before any test runs makes dates come out in the Polish form the
    // expectations use, such as "1.10.2008 12:00:00".
    void SetUp() override { setenv("LC_ALL", "pl_PL.UTF-8", 1); }
};
// Registered during static initialization, so the locale is set before the first test. Google Test
// owns and deletes the environment.
const auto* const kRegionPolski = testing::AddGlobalTestEnvironment(new TRegionPolski);

// Within one dialog text "^" separates lines, as in the messages the tests build below by joining
// parts with it.
const char* const kBrakBazySet =
    "Niewłaściwe miejsce uruchomienia programu. Nie można znależć katalogu danych.^Program zostanie zakończony.";
const char* const kWyborKataloguProgramu =
    "Katalog programu Morvanta PRO: Wskaż katalog programu Morvanta PRO (z plikiem baza.set)";
const char* const kBazaNieLokalna = "Program współpracuje tylko z lokalną bazą danych.^Program zostanie zakończony.";
const char* const kNicNieZnaleziono = "Nie znaleziono kopii żadnej firmy.";
const char* const kPytanieODyskietke = "Włóż dyskietkę. Czy kontynuować?";

class TWidokZapisujacy : public IWidokGlowny {
public:
    // Records the calls instead of drawing. Zamkniety marks that the logic ended the program, and
    // Fokus that it sent the user to the other-location path field.
    void Odswiez(const TFormaGlowna&) override { ++Odswiezenia; }
    void Zamknij() override { Zamkniety = true; }
    void FokusNaPathInnaLok() override { Fokus = true; }
    int Odswiezenia = 0;
    bool Zamkniety = false;
    bool Fokus = false;
};

// A Morvanta PRO program directory with a local baza.set; drive A: is the
// directory "stacja" in it.
class ZnajdzKopie : public testing::Test {
protected:
    // The program directory and the parameters are global, so both are saved here for the
    // destructor to restore. Clearing the parameters keeps a switch such as /S: from reaching
    // tests that do not set one. ramvel.ini maps A: to Stacja(), and REMOTE=0 makes the database
    // local.
    ZnajdzKopie() : FPoprzedniKatalog(KatalogProgramu()), FPoprzednieParametry(ParametryProgramu()) {
        UstawKatalogProgramu(FProgram.Sciezka());
        UstawParametry(std::vector<std::string>{});
        ZapiszPlik(FProgram / "ramvel.ini", "[NAPEDY]\r\nA=" + Stacja() + "\r\n");
        BazaSet("[MAIN]\r\nREMOTE=0\r\n");
    }
    ~ZnajdzKopie() override {
        UstawParametry(FPoprzednieParametry);
        UstawKatalogProgramu(FPoprzedniKatalog);
    }
    // Runs after each test body, so every dialog queued on FSkrypt has had its chance to be shown.
    void TearDown() override { EXPECT_THAT(FSkrypt.Bledy(), IsEmpty()); }

    void BazaSet(const std::string& tresc) { ZapiszPlik(FProgram / "baza.set", tresc); }
    std::string Stacja() const { return FProgram / "stacja"; }
    // The automatic source reads Kopia/Arch01 to Kopia/Arch20 under the program directory, so
    // copies written here are found by Start(1).
    std::string Arch(const std::string& podkatalog) const { return FProgram / ("Kopia/" + podkatalog); }

    // A window on page 1 with the source chosen, after "Start".
    std::unique_ptr<TGlowna> Start(int zrodlo, const std::string& sciezka = "") {
        // Source 0 is the diskette, 1 the automatic copies and 2 the other location, set before
        // the click as the user would. The click runs through ObsluzZdarzenie, like an event from
        // the window.
        auto glowna = std::make_unique<TGlowna>(FWidok, PlikUstawien());
        glowna->rgRodzKopiiClick(zrodlo);
        glowna->Forma().PathInnaLok = sciezka;
        ObsluzZdarzenie([&] { glowna->btnStartClick(); });
        return glowna;
    }

    testy::TKatalogTymczasowy FProgram;
    std::string FPoprzedniKatalog;
    std::vector<std::string> FPoprzednieParametry;
    TSkrypt FSkrypt;
    TWidokZapisujacy FWidok;
};

TEST_F(ZnajdzKopie, KopieAutomatyczneTrzechFirm) {
    // Mazury and MAZURY merge into one company, while Łódź stays apart from Lodz. Lodz has copies
    // in two Arch directories, one of them without a year_month subdirectory.
    ZapiszKopie(Arch("Arch01/2008_10"), "Mazury", "Mazury", "2008-10-10 9:05", "kvp");
    ZapiszKopie(Arch("Arch02/2008_11"), "MAZURY", "MAZURY", "2008-11-03 14:30", "zip");
    ZapiszKopie(Arch("Arch01/2008_10"), "Łódź", "Łódź", "2008-10-11 8:00");
    ZapiszKopie(Arch("Arch02"), "Lodz", "Lodz", "2008-10-12 0:00");
    ZapiszKopie(Arch("Arch20"), "Lodz", "Lodz", "2008-10-01 12:00");
    FSkrypt.Info("Znaleziono kopię 3 firm.");
    auto glowna = Start(1);
    const TFormaGlowna& f = glowna->Forma();

    // With something found the window moves to page 2 and grows to height 412. Companies are
    // sorted, and the first one, Lodz, is selected.
    EXPECT_EQ(f.Strona, 2);
    EXPECT_EQ(f.Wysokosc, 412);
    EXPECT_THAT(f.Firmy, ElementsAre("Lodz", "Łódź", "Mazury"));
    EXPECT_EQ(f.WybranaFirma, 0);
    // Copies are ordered by time and the latest, index 1, is preselected. A copy made at midnight
    // shows its date only ("12.10.2008"), and the extension follows after two spaces.
    EXPECT_THAT(f.Kopie, ElementsAre("1.10.2008 12:00:00  zip", "12.10.2008  zip"));
    EXPECT_EQ(f.WybranaKopia, 1);
    EXPECT_EQ(f.DataCzas, "12.10.2008");

    // Acceptance is set first to show that choosing another company clears it.
    glowna->cbAcceptClick(true);
    glowna->cmbKopieChange(2);
    EXPECT_THAT(f.Kopie, ElementsAre("10.10.2008 09:05:00  kvp", "3.11.2008 14:30:00  zip"));
    EXPECT_EQ(f.WybranaKopia, 1);
    // Ident, description and date come from the preselected latest copy, 3.11.2008 14:30, which
    // was written under the key "MAZURY".
    EXPECT_EQ(f.Ident, "MAZURY");
    EXPECT_EQ(f.Opis, "Opis MAZURY");
    EXPECT_EQ(f.DataCzas, "3.11.2008 14:30:00");
    EXPECT_EQ(f.IlDysk, "1");
    EXPECT_EQ(f.DaneLic, ", Nr = 0");
    EXPECT_EQ(f.DaneProg, "Morvanta PRO 2.1");
    EXPECT_FALSE(f.Akceptacja);
    // The spelling found first names the company.
    EXPECT_EQ(f.Firmy[2], "Mazury");

    // Choosing another copy also clears acceptance, and Ident follows the copy, now "Mazury".
    glowna->cbAcceptClick(true);
    glowna->cmbDataKopiiChange(0);
    EXPECT_EQ(f.Ident, "Mazury");
    EXPECT_EQ(f.DataCzas, "10.10.2008 09:05:00");
    EXPECT_FALSE(f.Akceptacja);
    // Kopia(company, copy) returns the chosen record, whose NazwaPliku is the full path inside the
    // Arch directory it came from.
    const TRekKat* wybrana = glowna->FListaFirm.Kopia(f.WybranaFirma, f.WybranaKopia);
    ASSERT_NE(wybrana, nullptr);
    EXPECT_EQ(wybrana->NazwaPliku, Arch("Arch01/2008_10/Mazury.aaa"));

    // No company chosen: nothing changes.
    glowna->cmbKopieChange(-1);
    // Index -1, no company chosen, leaves the selection and fields as they were.
    EXPECT_EQ(f.WybranaFirma, 2);
    EXPECT_EQ(f.Ident, "Mazury");
}

TEST_F(ZnajdzKopie, JednaFirmaINicNieZnaleziono) {
    FSkrypt.Info(kNicNieZnaleziono);
    // With no Kopia directory nothing is found: the window stays on page 1 at height 210.
    auto glowna = Start(1);  // no Kopia directory at all
    EXPECT_EQ(glowna->Forma().Strona, 1);
    EXPECT_EQ(glowna->Forma().Wysokosc, 210);

    ZapiszKopie(FProgram / "inne", "FIRMA", "FIRMA", "2008-10-10 9:05");
    // Key "firma" merges with "FIRMA" into one company with two copies, hence the singular "jednej
    // firmy" message.
    ZapiszKopie(FProgram / "inne", "Firma2", "firma", "2008-10-11 9:05");
    FSkrypt.Info("Znaleziono kopię jednej firmy.");
    glowna->rgRodzKopiiClick(2);
    glowna->Forma().PathInnaLok = FProgram / "inne";
    ObsluzZdarzenie([&] { glowna->btnStartClick(); });
    EXPECT_EQ(glowna->Forma().Strona, 2);
    EXPECT_THAT(glowna->Forma().Firmy, ElementsAre("FIRMA"));
    EXPECT_EQ(glowna->Forma().Kopie.size(), 2u);

    // A new search starts from scratch: "Wróć", then a source with nothing.
    glowna->btnCofnijClick();
    glowna->Forma().PathInnaLok = FProgram / "pusty";
    FSkrypt.Info(kNicNieZnaleziono);
    ObsluzZdarzenie([&] { glowna->btnStartClick(); });
    EXPECT_TRUE(glowna->FListaFirm.Pusta());
    EXPECT_EQ(glowna->Forma().Strona, 1);
}

TEST_F(ZnajdzKopie, PustaŚcieżkaInnejLokalizacji) {
    // An empty path for source 2 asks for a directory and moves focus to the path field. It does
    // not close the program.
    FSkrypt.Info("Podaj katalog źródłowy.");
    auto glowna = Start(2, "");
    EXPECT_TRUE(FWidok.Fokus);
    EXPECT_EQ(glowna->Forma().Strona, 1);
    EXPECT_FALSE(FWidok.Zamkniety);
}

// The user's configuration directory of one test.
class TKonfiguracjaUzytkownika {
public:
    // Joins a name onto the temporary configuration directory, for checking which files the
    // program wrote there.
    std::string operator/(const std::string& nazwa) const { return FKatalog / nazwa; }

private:
    testy::TKatalogTymczasowy FKatalog;
    // Declared after FKatalog, so the directory exists before XDG_CONFIG_HOME is pointed at it
    // through TZmiennaNaCzas.
    testy::TZmiennaNaCzas FXdg{"XDG_CONFIG_HOME", FKatalog.Sciezka()};
};

TEST_F(ZnajdzKopie, BezBazySetProgramSięKończy) {
    TKonfiguracjaUzytkownika konfiguracja;
    // Lets the Oczekuj entries queued on FSkrypt answer the directory picker.
    TWyborKataloguSkryptu wybor(FSkrypt);
    std::filesystem::remove(FProgram / "baza.set");
    ZapiszKopie(Arch("Arch01"), "FIRMA", "FIRMA", "2008-10-10 9:05");
    // The picker starts where baza.set was looked for; cancelling it gives up.
    FSkrypt.Oczekuj("Katalog", kWyborKataloguProgramu + (" [" + FProgram.Sciezka() + "]"), "&Anuluj").Info(kBrakBazySet);
    auto glowna = Start(1);
    EXPECT_TRUE(FWidok.Zamkniety);
    EXPECT_EQ(glowna->Forma().Strona, 1);
    // Nothing is saved to the user's configuration when the picker is cancelled.
    EXPECT_FALSE(std::filesystem::exists(konfiguracja / "ramvel/katalog"));
}

// A directory without baza.set is refused; the one with it becomes the
// program directory and the user's setting, so the next start goes straight on.
TEST_F(ZnajdzKopie, WskazanyKatalogProgramuZapamietany) {
    TKonfiguracjaUzytkownika konfiguracja;
    TWyborKataloguSkryptu wybor(FSkrypt);
    const char* const zmienna = std::getenv("RAMVEL_KATALOG");
    // If RAMVEL_KATALOG named a program directory the picker would never be asked, so the test
    // refuses to run with it set.
    ASSERT_EQ(zmienna, nullptr) << "RAMVEL_KATALOG wskazuje katalog programu";
    std::filesystem::remove(FProgram / "baza.set");
    testy::TKatalogTymczasowy morvanta;
    testy::TKatalogTymczasowy pusty;
    ZapiszPlik(morvanta / "baza.set", "[MAIN]\r\nREMOTE=0\r\n");
    ZapiszKopie(morvanta / "Kopia/Arch01", "FIRMA", "FIRMA", "2008-10-10 9:05");
    // The first answer, a directory without baza.set, is refused with a message and the picker
    // opens again at that directory. The second answer, the prepared directory with a trailing
    // "/", is accepted.
    FSkrypt.Oczekuj("Katalog", kWyborKataloguProgramu + (" [" + FProgram.Sciezka() + "]"), pusty.Sciezka())
        .Info("W katalogu " + pusty.Sciezka() + " nie ma pliku baza.set.^Wskaż katalog, w którym zainstalowano "
              "program Morvanta PRO.")
        .Oczekuj("Katalog", kWyborKataloguProgramu + (" [" + pusty.Sciezka() + "]"), morvanta.Sciezka() + "/")
        .Info("Znaleziono kopię jednej firmy.");
    auto glowna = Start(1);
    EXPECT_EQ(glowna->Forma().Strona, 2);
    EXPECT_THAT(glowna->Forma().Firmy, ElementsAre("FIRMA"));
    // The accepted directory is kept and saved without the trailing slash, after a header comment
    // line in the user's configuration file.
    EXPECT_EQ(KatalogProgramu(), morvanta.Sciezka());
    EXPECT_EQ(testy::CzytajPlik(konfiguracja / "ramvel/katalog"),
              "# Katalog programu Morvanta PRO dla programu ramvel\n" + morvanta.Sciezka() + "\n");

    // The next start, without --katalog.
    UstawKatalogProgramu("");
    EXPECT_EQ(KatalogProgramu(), morvanta.Sciezka());
    FSkrypt.Info("Znaleziono kopię jednej firmy.");
    EXPECT_EQ(Start(1)->Forma().Strona, 2);
}

TEST_F(ZnajdzKopie, TylkoLokalnaBaza) {
    ZapiszKopie(Arch("Arch01"), "FIRMA", "FIRMA", "2008-10-10 9:05");
    // "/S:Ksiegowosc" gives this computer's name, which a SERWER_NAME can match without regard to
    // case.
    UstawParametry(std::vector<std::string>{"/S:Ksiegowosc"});
    struct {
        const char* BazaSet;
        bool Lokalna;
    } const przypadki[] = {
        {"[MAIN]\r\nREMOTE=0\r\nSERWER_NAME=daleki\r\n", true},
        {"[main]\r\nremote=1\r\nserwer_name=LOCALHOST\r\n", true},
        {"[MAIN]\r\nREMOTE=1\r\nSERWER_NAME=KSIEGOWOSC\r\n", true},  // this computer's name
        {"[MAIN]\r\nSERWER_NAME=localhost\r\n", true},
        {"[MAIN]\r\nREMOTE=1\r\nSERWER_NAME=serwer.firma.pl\r\n", false},
        {"[MAIN]\r\nREMOTE=0x0\r\nSERWER_NAME=serwer\r\n", false},  // exactly "0" only
        {"[MAIN]\r\nREMOTE=1\r\nSERWER_NAME=\r\n", false},
        {"[MAIN]\r\nDATABASE_DIR=/srv\r\n", false},  // neither key
        {"\r\n", false},
    };
    TGlowna glowna(FWidok, PlikUstawien());
    glowna.rgRodzKopiiClick(1);
    for (const auto& p : przypadki) {
        BazaSet(p.BazaSet);
        // "Wróć" returns to page 1 and Zamkniety is reset, so every row starts from the same
        // state.
        glowna.btnCofnijClick();
        FWidok.Zamkniety = false;
        if (p.Lokalna)
            FSkrypt.Info("Znaleziono kopię jednej firmy.");
        else
            FSkrypt.Info(kBazaNieLokalna);
        ObsluzZdarzenie([&] { glowna.btnStartClick(); });
        // A database that is not local ends the program: the window closes and stays on page 1.
        EXPECT_EQ(FWidok.Zamkniety, !p.Lokalna) << p.BazaSet;
        EXPECT_EQ(glowna.Forma().Strona, p.Lokalna ? 2 : 1) << p.BazaSet;
    }
}

// A baza.set that reads as no text is told as what it is, not as a remote
// database; the program ends as it does for one.
TEST_F(ZnajdzKopie, NieczytelnyBazaSetNazwanyWprost) {
    ZapiszKopie(Arch("Arch01"), "FIRMA", "FIRMA", "2008-10-10 9:05");
    const std::string plik = FProgram / "baza.set";
    struct {
        std::string BazaSet;
        std::string Komunikat;
    } const przypadki[] = {
        {"", "Plik " + plik + " jest pusty: nie zawiera ustawień połączenia z bazą danych."},
        {std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10),
         "Plik " + plik + " nie jest plikiem tekstowym ustawień (zawiera dane binarne), więc nie można z niego "
         "odczytać ustawień połączenia z bazą danych."},
        {std::string("[MAIN]\r\nREMOTE=0\r\n\0", 19),
         "Plik " + plik + " nie jest plikiem tekstowym ustawień (zawiera dane binarne), więc nie można z niego "
         "odczytać ustawień połączenia z bazą danych."},
    };
    TGlowna glowna(FWidok, PlikUstawien());
    glowna.rgRodzKopiiClick(1);
    for (const auto& p : przypadki) {
        BazaSet(p.BazaSet);
        FWidok.Zamkniety = false;
        FSkrypt.Info(p.Komunikat + "^Program zostanie zakończony.");
        ObsluzZdarzenie([&] { glowna.btnStartClick(); });
        EXPECT_TRUE(FWidok.Zamkniety);
        EXPECT_EQ(glowna.Forma().Strona, 1);
    }
    // A directory in its place cannot be read as a file.
    std::filesystem::remove(plik);
    // A directory under the baza.set name is reported as a directory, and the text of
    // PowodNieczytelnegoBazaSet carries no remote-database wording.
    std::filesystem::create_directory(plik);
    EXPECT_THAT(PowodNieczytelnegoBazaSet(plik),
                testing::StartsWith("Program nie użył pliku " + plik + ": jest katalogiem, a nie zwykłym plikiem"));
    EXPECT_EQ(PowodNieczytelnegoBazaSet(plik).find("Program współpracuje"), std::string::npos);
}

// Backups left out for their key are counted and their descriptions named,
// whether anything else was found or not.
TEST_F(ZnajdzKopie, OdrzuconeKluczeWKomunikacie) {
    // "../ZLA" climbs out of the directory and "C:ZLA" names a drive, so both copies are skipped.
    ZapiszKopie(Arch("Arch01"), "ZLA", "../ZLA", "2008-10-10 9:05");
    ZapiszKopie(Arch("Arch02"), "ZLA", "C:ZLA", "2008-10-10 9:05");
    const std::string powod =
        ", bo identyfikator firmy (PodKatalog) w ich opisie nie może być nazwą pliku (jest pusty, jest \".\" lub "
        "\"..\", albo zawiera \"/\", \"\\\", literę dysku lub znak sterujący):";
    // The count and each skipped description's path follow the "nothing found" message here.
    FSkrypt.Info(std::string(kNicNieZnaleziono) + "^Pominięto 2 kopie" + powod + "^" + Arch("Arch01") + "/ZLA.ini^" +
                 Arch("Arch02") + "/ZLA.ini");
    EXPECT_EQ(Start(1)->Forma().Strona, 1);

    // Once a valid copy exists, the same skipped-copies text follows the "found one" message.
    ZapiszKopie(Arch("Arch03"), "FIRMA", "FIRMA", "2008-10-10 9:05");
    FSkrypt.Info("Znaleziono kopię jednej firmy.^Pominięto 2 kopie" + powod + "^" + Arch("Arch01") + "/ZLA.ini^" +
                 Arch("Arch02") + "/ZLA.ini");
    EXPECT_EQ(Start(1)->Forma().Strona, 2);
}

TEST(OpisOdrzuconych, LiczbaIOdmianaIDlugaLista) {
    // No skipped copies gives an empty string, so nothing is appended to the message.
    EXPECT_EQ(OpisOdrzuconych({}), "");
    const struct {
        size_t Ile;
        const char* Poczatek;
    } przypadki[] = {{1, "^Pominięto 1 kopię, bo"},  {2, "^Pominięto 2 kopie, bo"},   {5, "^Pominięto 5 kopii, bo"},
                     {12, "^Pominięto 12 kopii, bo"}, {22, "^Pominięto 22 kopie, bo"}, {111, "^Pominięto 111 kopii, bo"}};
    for (const auto& p : przypadki) {
        const std::vector<std::string> odrzucone(p.Ile, "/k/ZLA.ini");
        const std::string opis = OpisOdrzuconych(odrzucone);
        EXPECT_THAT(opis, testing::StartsWith(p.Poczatek)) << p.Ile;
        // At most five names, then how many more.
        size_t nazwy = 0;
        // Counts the "^"-prefixed paths. Searching again from i + 1 finds each occurrence once.
        for (size_t i = opis.find("^/k/ZLA.ini"); i != std::string::npos; i = opis.find("^/k/ZLA.ini", i + 1))
            ++nazwy;
        EXPECT_EQ(nazwy, std::min<size_t>(p.Ile, 5)) << p.Ile;
        if (p.Ile > 5) {
            // With more than five, the rest are only counted: 12 copies list 5 paths and end with
            // "^i 7 innych.".
            EXPECT_THAT(opis, testing::EndsWith("^i " + std::to_string(p.Ile - 5) + " innych."));
        }
    }
}

TEST_F(ZnajdzKopie, KatalogIRozszerzenieBazy) {
    ZapiszKopie(Arch("Arch01"), "FIRMA", "FIRMA", "2008-10-10 9:05");
    // Two starts, two expected messages.
    FSkrypt.Info("Znaleziono kopię jednej firmy.").Info("Znaleziono kopię jednej firmy.");
    auto glowna = Start(1);
    // Without DATABASE_DIR or DATABASE_FILE_EXT the database sits in BAZA under the program
    // directory with extension ".gdb".
    EXPECT_EQ(glowna->FKatalogBazy, FProgram / "BAZA");
    EXPECT_EQ(glowna->FRozszerzenieBazy, ".gdb");

    std::filesystem::remove(FProgram / "baza.set");
    // With the lower-case baza.set gone, an upper-case BAZA.SET is read instead. Its directory,
    // trailing slash included, and its extension are used as written.
    ZapiszPlik(FProgram / "BAZA.SET", "[MAIN]\r\nREMOTE=0\r\nDATABASE_DIR=/srv/dane/\r\nDATABASE_FILE_EXT=.fdb\r\n");
    glowna->btnCofnijClick();
    ObsluzZdarzenie([&] { glowna->btnStartClick(); });
    EXPECT_EQ(glowna->FKatalogBazy, "/srv/dane/");
    EXPECT_EQ(glowna->FRozszerzenieBazy, ".fdb");
    // A database file name is the key plus the extension, "FIRMA" giving "FIRMA.fdb".
    EXPECT_EQ(glowna->NazwaPlikuBazy("FIRMA"), "FIRMA.fdb");
}

TEST_F(ZnajdzKopie, DyskietkaPytaAżJestNośnik) {
    ZapiszKopie(FProgram / "kopia-na-dyskietce", "FIRMA", "FIRMA", "2008-10-10 9:05", "kvp");
    const auto wlozDyskietke = [&] {
        std::filesystem::rename(FProgram / "kopia-na-dyskietce", Stacja());
    };
    // Without a medium a "Tak" answer asks again. After the second answer the queued step renames
    // the prepared directory to the drive path, so the next check finds it.
    FSkrypt.Pytanie(kPytanieODyskietke, "&Tak")
        .Pytanie(kPytanieODyskietke, "&Tak")
        .Potem(wlozDyskietke)
        .Info("Znaleziono kopię jednej firmy.");
    auto glowna = Start(0);
    ASSERT_EQ(glowna->Forma().Strona, 2);
    // The copy is read from the drive path that A: maps to.
    EXPECT_EQ(glowna->FListaFirm.Kopia(0, 0)->NazwaPliku, Stacja() + "/FIRMA.aaa");
}

TEST_F(ZnajdzKopie, DyskietkaNieZostajeNaStronie1) {
    // "Nie" gives up: the window stays on page 1 and the program keeps running.
    FSkrypt.Pytanie(kPytanieODyskietke, "&Tak").Pytanie(kPytanieODyskietke, "&Nie");
    auto glowna = Start(0);
    EXPECT_EQ(glowna->Forma().Strona, 1);
    EXPECT_FALSE(FWidok.Zamkniety);
}

// The terminal asks for the directory too, and when given none says where it
// looked and how to name the program directory.
TEST(KonsolaBezBazySet, MowiGdzieSzukalIJakPodacKatalog) {
    TKonfiguracjaUzytkownika konfiguracja;
    testy::TKatalogTymczasowy program;
    const std::string poprzedni = KatalogProgramu();
    UstawKatalogProgramu(program.Sciezka());
    TOpcjeKonsoli opcje;
    opcje.Zrodlo = "automatyczna";
    // A single empty line answers the directory prompt with nothing.
    std::istringstream wejscie("\n");
    std::ostringstream wyjscie;
    EXPECT_EQ(UruchomWKonsoli(opcje, wejscie, wyjscie), 1);
    // This test has no fixture, so the program directory is restored by hand right after the run.
    UstawKatalogProgramu(poprzedni);
    // The prompt shows the directory it currently has, the fatal message follows, and then the
    // place searched and every way to name the program directory.
    EXPECT_THAT(wyjscie.str(), testing::HasSubstr("== Katalog programu Morvanta PRO ==\nWskaż katalog programu Morvanta "
                                                  "PRO (z plikiem baza.set)\nObecnie: " + program.Sciezka() + "\n"));
    EXPECT_THAT(wyjscie.str(), testing::HasSubstr("Niewłaściwe miejsce uruchomienia programu."));
    EXPECT_THAT(wyjscie.str(),
                testing::HasSubstr("Szukano pliku baza.set w katalogu " + program.Sciezka() +
                                   " (opcja --katalog).\nKatalog programu Morvanta PRO można podać opcją "
                                   "--katalog=KATALOG, zmienną środowiska RAMVEL_KATALOG,\nw pliku " +
                                   konfiguracja / "ramvel/katalog" + " (dla siebie) albo /etc/ramvel/katalog"));
}

TEST_F(ZnajdzKopie, PrzyciskiWybieraniaKatalogu) {
    TWyborKataloguSkryptu wybor(FSkrypt);
    TGlowna glowna(FWidok, PlikUstawien());
    glowna.Forma().PathInnaLok = "/kopie";
    glowna.Forma().PathRozpakuj = "/cel";
    // Each prompt shows the current value in brackets. An answer replaces the value, while
    // "&Anuluj" leaves it as it was.
    FSkrypt.Oczekuj("Katalog", "Podaj katalog: Podaj katalog w którym jest kopia [/kopie]", "/media/usb/kopie")
        .Oczekuj("Katalog", "Podaj katalog: Podaj katalog do którego odtworzyć dane [/cel]", "&Anuluj")
        .Oczekuj("Katalog", "Podaj katalog: Podaj katalog do którego odtworzyć dane [/cel]", "/dane");
    glowna.slbtnInnaLokClick();
    EXPECT_EQ(glowna.Forma().PathInnaLok, "/media/usb/kopie");
    glowna.slBtnRozpakujClick();
    EXPECT_EQ(glowna.Forma().PathRozpakuj, "/cel");
    glowna.slBtnRozpakujClick();
    EXPECT_EQ(glowna.Forma().PathRozpakuj, "/dane");
}

}  // namespace
}  // namespace ramvel
