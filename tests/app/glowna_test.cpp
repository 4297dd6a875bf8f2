/*
 * Tests the main window's controller TGlowna with a view that records what it is told and a script
 * of expected messages. The settings file sits in a temporary directory made for each fixture. The
 * tests cover restoring choices from ramvel.ini, writing back only the values that apply, storing
 * paths under the program directory relative to it, reading the number of kept versions, reporting
 * an unreadable settings file once, page and button state, and database file names. A last test
 * checks what ObsluzZdarzenie returns for thrown errors.
 */
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/glowna.h"
#include "app/obsluga.h"
#include "app/zachowane_bazy.h"
#include "platform/bledy.h"
#include "platform/srodowisko.h"
#include "ui/skrypt/skrypt.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

using ::testing::IsEmpty;

// Stands in for the window: it keeps the last form it was asked to show, counts refreshes and
// notes closing, so tests can read what the user would see.
class TWidokTestowy : public IWidokGlowny {
public:
    void Odswiez(const TFormaGlowna& forma) override { Ostatni = forma; ++Odswiezenia; }
    void Zamknij() override { Zamkniety = true; }
    TFormaGlowna Ostatni;
    int Odswiezenia = 0;
    bool Zamkniety = false;
};

class GlownaTest : public ::testing::Test {
protected:
    // Fails the test if the script has collected any errors by the end.
    void TearDown() override { EXPECT_THAT(FSkrypt.Bledy(), IsEmpty()); }
    std::string Ini() const { return FKatalog / "ramvel.ini"; }

    testy::TKatalogTymczasowy FKatalog;
    TSkrypt FSkrypt;
    TWidokTestowy FWidok;
};

TEST_F(GlownaTest, RodzOdtwarzZUstawien) {
    struct {
        const char* Wartosc;
        int Element;
    } const przypadki[] = {{"7", 0}, {"-1", 0}, {"2", 2}, {"1", 1}, {"", 0}, {"x", 0}};
    for (const auto& p : przypadki) {
        testy::ZapiszPlik(Ini(), std::string("[USTAWIENIA]\r\nRodzOdtwarz=") + p.Wartosc + "\r\nPathInnaLokal=/kopie\r\n");
        // Building the controller alone refreshes the view with the restored form: page 1, height
        // 210.
        TGlowna glowna(FWidok, Ini());
        EXPECT_EQ(FWidok.Ostatni.RodzKopii, p.Element) << p.Wartosc;
        EXPECT_EQ(FWidok.Ostatni.PathInnaLokWidoczna, p.Element == 2) << p.Wartosc;
        EXPECT_EQ(FWidok.Ostatni.PathInnaLok, "/kopie");
        EXPECT_EQ(FWidok.Ostatni.Strona, 1);
        EXPECT_EQ(FWidok.Ostatni.Wysokosc, 210);
    }
}

TEST_F(GlownaTest, BezPlikuUstawienZapisujeTylkoToCoTrzeba) {
    {
        // The first run has no file. When the controller is destroyed, only RodzOdtwarz is
        // written, because the path typed while item 0 is chosen does not apply.
        TGlowna glowna(FWidok, Ini());
        EXPECT_EQ(glowna.Forma().PathInnaLok, "");
        EXPECT_EQ(glowna.Forma().PathRozpakuj, "");
        glowna.Forma().PathInnaLok = "/gdzies";  // typed, but item 2 is not chosen
    }
    // Settings are written when the controller is destroyed, which is why each run sits in its own
    // block and the file is read after it.
    EXPECT_EQ(testy::CzytajPlik(Ini()), "[USTAWIENIA]\r\nRodzOdtwarz=0\r\n");
    {
        TGlowna glowna(FWidok, Ini());
        // With item 2 chosen and restore-to-another-place on, both typed paths are saved.
        glowna.rgRodzKopiiClick(2);
        glowna.Forma().PathInnaLok = "/kopie";
        glowna.rpRozpakWInneClick();
        glowna.Forma().PathRozpakuj = "/cel";
    }
    EXPECT_EQ(testy::CzytajPlik(Ini()),
              "[USTAWIENIA]\r\nRodzOdtwarz=2\r\nPathInnaLokal=/kopie\r\nPathInneMiejsce=/cel\r\n");
}

// Paths inside the program directory are kept relative to it, so that a copy
// of the installation (its ramvel.ini with it) names the copy's directories;
// others stay as typed.
TEST_F(GlownaTest, SciezkiWKataloguProgramuWzgledne) {
    const std::string program = FKatalog / "program";
    const std::string kopia = FKatalog / "kopia";
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(kopia);
    // Saved so that the program directory, which is global, can be put back before the file is
    // checked.
    const std::string poprzedni = KatalogProgramu();
    UstawKatalogProgramu(program);
    {
        TGlowna glowna(FWidok, Ini());
        glowna.rgRodzKopiiClick(2);
        glowna.Forma().PathInnaLok = program + "/Kopia/Arch01";
        glowna.rpRozpakWInneClick();
        glowna.Forma().PathRozpakuj = program + "/Odtworzone";
    }
    // Only the part after the program directory and its slash is stored: program + "/Kopia/Arch01"
    // is saved as "Kopia/Arch01".
    EXPECT_EQ(testy::CzytajPlik(Ini()),
              "[USTAWIENIA]\r\nPathInnaLokal=Kopia/Arch01\r\nPathInneMiejsce=Odtworzone\r\nRodzOdtwarz=2\r\n");
    // The same settings in a copy name the copy.
    UstawKatalogProgramu(kopia);
    {
        TGlowna glowna(FWidok, Ini());
        // Relative paths read back are joined to the current program directory, which is now the
        // copy.
        EXPECT_EQ(glowna.Forma().PathInnaLok, kopia + "/Kopia/Arch01");
        EXPECT_EQ(glowna.Forma().PathRozpakuj, kopia + "/Odtworzone");
        // Outside the program directory, or only beginning with its name: as typed.
        glowna.Forma().PathInnaLok = kopia + "-inna/Kopia";
        glowna.rpRozpakWInneClick();
        glowna.Forma().PathRozpakuj = "/srv/odtworzone";
    }
    UstawKatalogProgramu(poprzedni);
    EXPECT_EQ(testy::CzytajPlik(Ini()), "[USTAWIENIA]\r\nPathInnaLokal=" + kopia +
                                            "-inna/Kopia\r\nPathInneMiejsce=/srv/odtworzone\r\nRodzOdtwarz=2\r\n");
}

TEST_F(GlownaTest, IleZachowanychWersjiZUstawien) {
    struct {
        const char* Wartosc;
        int Ile;
    } const przypadki[] = {{"", 2}, {"0", 0}, {"5", 5}, {"-1", 0}, {"dwa", 2}, {"3x", 2}};
    TGlowna glowna(FWidok, Ini());
    for (const auto& p : przypadki) {
        // Writing through the same controller lets it read each new value back at once.
        glowna.ZapiszUstawienie("USTAWIENIA", "ZachowanychWersji", p.Wartosc);
        EXPECT_EQ(IleZachowanychWersji(glowna), p.Ile) << p.Wartosc;
    }
}

TEST_F(GlownaTest, NiezapisywalnyPlikUstawien) {
    std::filesystem::create_directory(Ini());  // neither readable nor writable as a file
    // One message for all three settings of the start, with the file, the
    // reason and the fix.
    FSkrypt.Info("Nie można odczytać ustawień z pliku .INI^Nie można odczytać pliku " + Ini() +
                 ": w jego miejscu jest katalog. Usuń go albo zmień jego nazwę, a program utworzy plik ustawień od "
                 "nowa.")
        .Info("Nie można zapisać do ustawień do pliku .INI");
    // Both messages are expected, in this order, while the controller is built and closed; the
    // form still starts at item 0.
    TGlowna glowna(FWidok, Ini());
    EXPECT_EQ(glowna.Forma().RodzKopii, 0);
    glowna.FormClose();
}

// A user outside the installation's group starts the window: one message,
// "Nie można odczytać ustawień z pliku .INI" first, then the file, why it
// cannot be read and the command that fixes it; not one per setting.
TEST_F(GlownaTest, ObcyUzytkownikDostajeJedenKomunikatZPlikiemINaprawa) {
    const group* serwera = getgrnam("firebird");
    const gid_t firebird = serwera ? serwera->gr_gid : 0;
    const passwd* nikt = getpwnam("nobody");
    if (geteuid() != 0 || !serwera || !nikt)
        GTEST_SKIP() << "wymaga roota, grupy firebird i użytkownika nobody";
    const uid_t obcy = nikt->pw_uid;
    const gid_t grupaObcego = nikt->pw_gid;
    // The directory and the file belong to root and group firebird. 03775 adds the setgid and
    // sticky bits, and 0660 leaves the file unreadable to anyone outside the group.
    ASSERT_EQ(chown(FKatalog.Sciezka().c_str(), 0, firebird), 0);
    ASSERT_EQ(chmod(FKatalog.Sciezka().c_str(), 03775), 0);
    testy::ZapiszPlik(Ini(), "[USTAWIENIA]\r\nRodzOdtwarz=1\r\n");
    ASSERT_EQ(chown(Ini().c_str(), 0, firebird), 0);
    ASSERT_EQ(chmod(Ini().c_str(), 0660), 0);
    // The outsider's own settings, read first and written alone, as
    // UstawieniaProgramu sets them up for a user who may not write the
    // program directory.
    const std::string wlasne = FKatalog / "obcy";
    std::filesystem::create_directory(wlasne);
    ASSERT_EQ(chown(wlasne.c_str(), obcy, grupaObcego), 0);
    const std::string ini = Ini();
    // WykonajJako runs the lambda as nobody and returns its string. The lambda sets up its own
    // script and view and returns that script's errors one per line, so a mismatch inside shows in
    // the check outside.
    const std::string bledy = testy::WykonajJako(obcy, grupaObcego, {}, [&ini, &wlasne] {
        TSkrypt skrypt;
        TWidokTestowy widok;
        skrypt.Info("Nie można odczytać ustawień z pliku .INI^Czytać plik " + ini +
                    " mogą członkowie grupy firebird, a użytkownik nobody do niej nie należy. Administrator "
                    "dopisuje go poleceniem: usermod -aG firebird nobody (zmiana działa od następnego zalogowania).");
        {
            // The user's own file is passed first and the shared installation file last. Nobody
            // cannot read the shared one, which gives the single message expected above.
            TGlowna glowna(widok, TPlikIni::Instalacji(wlasne + "/ramvel.ini", 0, ini));
        }
        std::string wynik;
        for (const auto& blad : skrypt.Bledy())
            wynik += blad + "\n";
        return wynik;
    });
    EXPECT_EQ(bledy, "");
    // What the outsider chose went to their own file.
    EXPECT_EQ(testy::CzytajPlik(wlasne + "/ramvel.ini"), "[USTAWIENIA]\r\nRodzOdtwarz=0\r\n");
}

TEST_F(GlownaTest, StronyMiejsceDoceloweIPrzyciski) {
    TGlowna glowna(FWidok, Ini());
    EXPECT_THAT(glowna.Forma().Tytul, ::testing::StartsWith("Ramvel dla programu Morvanta PRO "));
    // Restoring to another place shows its path and clears the restore-to-company choice; choosing
    // the company hides the path again.
    glowna.rpRozpakWInneClick();
    EXPECT_TRUE(FWidok.Ostatni.PathRozpakujWidoczna);
    EXPECT_FALSE(FWidok.Ostatni.RozpakDoFirmy);
    glowna.rbRozpakDoFirmyClick();
    EXPECT_FALSE(FWidok.Ostatni.PathRozpakujWidoczna);
    glowna.ZablokujPrzyciski(true);
    EXPECT_TRUE(FWidok.Ostatni.PrzyciskiZablokowane);
    glowna.Forma().Strona = 2;
    glowna.Forma().Wysokosc = kWysokoscStrony2;
    glowna.rgRodzKopiiClick(1);
    // Going back returns to page 1 and its height but keeps the item chosen on page 2.
    glowna.btnCofnijClick();
    EXPECT_EQ(FWidok.Ostatni.Strona, 1);
    EXPECT_EQ(FWidok.Ostatni.Wysokosc, 210);
    EXPECT_EQ(FWidok.Ostatni.RodzKopii, 1);
    glowna.btnAnulujClick();
    EXPECT_TRUE(FWidok.Zamkniety);
}

TEST_F(GlownaTest, NazwaPlikuBazy) {
    TGlowna glowna(FWidok, Ini());
    // NazwaPlikuBazy replaces only the last extension with FRozszerzenieBazy, or adds it when
    // there is none.
    glowna.FRozszerzenieBazy = ".FDB";
    EXPECT_EQ(glowna.NazwaPlikuBazy("FIRMA"), "FIRMA.FDB");
    EXPECT_EQ(glowna.NazwaPlikuBazy("FIRMA.GBK"), "FIRMA.FDB");
    EXPECT_EQ(glowna.NazwaPlikuBazy("a.b.GBK"), "a.b.FDB");
}

TEST(Obsluga, PrzerwanieBezKomunikatuInneZKomunikatem) {
    TSkrypt skrypt;
    // Exactly one error message is expected: the EBlad below shows it. EPrzerwanie makes
    // ObsluzZdarzenie return false with no message, and a handler that finishes returns true.
    skrypt.Blad("Nie można utworzyć katalogu: /x");
    EXPECT_FALSE(ObsluzZdarzenie([] { throw EPrzerwanie(); }));
    EXPECT_FALSE(ObsluzZdarzenie([] { throw EBlad("Nie można utworzyć katalogu: /x"); }));
    EXPECT_TRUE(ObsluzZdarzenie([] {}));
    EXPECT_THAT(skrypt.Bledy(), IsEmpty());
}

}  // namespace
}  // namespace ramvel
