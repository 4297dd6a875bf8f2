#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include "platform/bledy.h"
#include "platform/katalogi_uzytkownika.h"
#include "platform/plik_ini.h"
#include "platform/srodowisko.h"
#include "platform/tablica_napedow.h"
#include "platform/wersja.h"
#include "wspolne/testy.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

using namespace std::string_literals;

namespace ramvel {
namespace {

TEST(Wersja, BlokWPlikuIBezNiego) {
    testy::TKatalogTymczasowy katalog;
    testy::ZapiszPlik(katalog / "bez", std::string(5000, 'x'));
    testy::ZapiszPlik(katalog / "z", "naglowek\0"s + BlokWersjiProgramu() + "ogon");
    EXPECT_EQ(WersjaPliku(katalog / "bez", "FileVersion"), "");
    EXPECT_EQ(WersjaPliku(katalog / "brak", "FileVersion"), "");
    const std::string wersja = WersjaPliku(katalog / "z", "FileVersion");
    EXPECT_EQ(std::count(wersja.begin(), wersja.end(), '.'), 3) << wersja;
    EXPECT_EQ(WersjaPliku(katalog / "z", "FileVer"), wersja);
    EXPECT_EQ(WersjaPliku(katalog / "z", "ProductVersion"), wersja);
    EXPECT_EQ(WersjaPliku(katalog / "z", "CompanyName"), "");
    // The test program itself carries the block through the platform library.
    EXPECT_EQ(WersjaProgramu("FileVersion"), wersja);
}

TEST(Napedy, TablicaNapedowZUstawien) {
    testy::TKatalogTymczasowy katalog;
    UstawKatalogProgramu(katalog.Sciezka());
    // Without a setting A: is whatever removable media this machine has
    // mounted now (tests/app/nosniki_test.cpp mounts some).
    EXPECT_EQ(KatalogiNapedu('A'), NosnikiWymienne(ZamontowaneTeraz()));
    EXPECT_EQ(KatalogNapedu('b'), "/media/floppy1");
    EXPECT_EQ(KatalogNapedu('C'), std::nullopt);
    EXPECT_TRUE(KatalogiNapedu('1').empty());
    TPlikIni(PlikUstawien()).Zapisz("NAPEDY", "a", katalog / "dyskietka/");
    // The setting wins: that directory alone, whatever is mounted.
    EXPECT_EQ(KatalogiNapedu('a'), std::vector<std::string>{katalog / "dyskietka"});
    EXPECT_EQ(KatalogNapedu('A'), katalog / "dyskietka");
    EXPECT_FALSE(NosnikObecny(katalog / "dyskietka"));
    std::filesystem::create_directory(katalog / "dyskietka");
    EXPECT_TRUE(NosnikObecny(katalog / "dyskietka"));
    EXPECT_GT(WolneBajty(katalog / "dyskietka"), 0);
    EXPECT_GT(WolneBajty(katalog / "dyskietka/nie/ma"), 0);  // the nearest existing level
    // Under /media a directory without a mounted file system holds no medium.
    EXPECT_FALSE(NosnikObecny("/media/ramvel-nie-ma-takiego"));
    UstawKatalogProgramu("");
}

using testy::TZmiennaNaCzas;

TEST(Srodowisko, KatalogProgramuZParametru) {
    testy::TKatalogTymczasowy konfiguracja;
    TZmiennaNaCzas xdg("XDG_CONFIG_HOME", konfiguracja.Sciezka());
    UstawParametry({"--katalog=/srv/morvanta/", "/S:X"});
    EXPECT_EQ(KatalogProgramu(), "/srv/morvanta");
    // A program directory that is not there cannot take the settings.
    EXPECT_EQ(PlikUstawien(), konfiguracja / "ramvel/ramvel.ini");
    UstawParametry(std::vector<std::string>{});
    UstawKatalogProgramu("");
    EXPECT_FALSE(KatalogProgramu().empty());
}

TEST(Srodowisko, KatalogiUzytkownikaWedlugXdg) {
    TZmiennaNaCzas dom("HOME", "/home/ksiegowa");
    {
        TZmiennaNaCzas konfiguracja("XDG_CONFIG_HOME", "/var/konf");
        TZmiennaNaCzas stan("XDG_STATE_HOME", "wzgledny/stan");  // ignored: not absolute
        EXPECT_EQ(KatalogKonfiguracjiUzytkownika(), "/var/konf/ramvel");
        EXPECT_EQ(KatalogStanuUzytkownika(), "/home/ksiegowa/.local/state/ramvel");
        EXPECT_EQ(PlikKataloguUzytkownika(), "/var/konf/ramvel/katalog");
    }
    TZmiennaNaCzas konfiguracja("XDG_CONFIG_HOME", "");
    EXPECT_EQ(KatalogKonfiguracjiUzytkownika(), "/home/ksiegowa/.config/ramvel");
}

// The first place that names a directory wins; a setting names one with its
// first line that is neither empty nor a comment, and only an absolute one.
TEST(Srodowisko, KolejnoscMiejscKataloguProgramu) {
    testy::TKatalogTymczasowy katalog;
    const std::string uzytkownika = katalog / "uzytkownika";
    const std::string systemu = katalog / "systemu";
    const std::string brak = katalog / "brak";
    testy::ZapiszPlik(uzytkownika, "# katalog programu\n\n  /srv/uzytkownika/ \r\n/srv/drugi\n");
    testy::ZapiszPlik(systemu, "/srv/systemu\n");
    testy::ZapiszPlik(katalog / "wzgledny", "morvanta\n");
    testy::ZapiszPlik(katalog / "pusty", "# tylko komentarz\n");
    struct {
        TMiejscaKataloguProgramu Miejsca;
        std::string Katalog;
        TSkadKatalog Skad;
    } const przypadki[] = {
        {{"/srv/parametr", "/srv/zmienna", uzytkownika, systemu, "/usr/bin/ramvel"}, "/srv/parametr",
         TSkadKatalog::Parametr},
        {{"", "/srv/zmienna/", uzytkownika, systemu, "/usr/bin/ramvel"}, "/srv/zmienna", TSkadKatalog::Zmienna},
        {{"", "", uzytkownika, systemu, "/usr/bin/ramvel"}, "/srv/uzytkownika", TSkadKatalog::UstawienieUzytkownika},
        {{"", "", brak, systemu, "/usr/bin/ramvel"}, "/srv/systemu", TSkadKatalog::UstawienieSystemu},
        {{"", "", katalog / "pusty", systemu, "/usr/bin/ramvel"}, "/srv/systemu", TSkadKatalog::UstawienieSystemu},
        {{"", "", katalog / "wzgledny", brak, "/opt/morvanta/ramvel"}, "/opt/morvanta", TSkadKatalog::PlikProgramu},
        {{"", "", brak, brak, "/usr/bin/ramvel"}, "/usr/bin", TSkadKatalog::PlikProgramu},
    };
    for (const auto& p : przypadki) {
        const TKatalogProgramu wynik = ZnajdzKatalogProgramu(p.Miejsca);
        EXPECT_EQ(wynik.Katalog, p.Katalog);
        EXPECT_EQ(wynik.Skad, p.Skad) << p.Katalog;
    }
    EXPECT_EQ(ZnajdzKatalogProgramu({"", "", uzytkownika, systemu, "/usr/bin/ramvel"}).Opis,
              "ustawienie użytkownika w pliku " + uzytkownika);
    EXPECT_EQ(ZnajdzKatalogProgramu({"", "", brak, brak, "/usr/bin/ramvel"}).Opis,
              "katalog pliku programu /usr/bin/ramvel");
}

// The user's setting written by the program is the one it reads next time.
TEST(Srodowisko, ZapamietanyKatalogProgramu) {
    testy::TKatalogTymczasowy konfiguracja;
    TZmiennaNaCzas xdg("XDG_CONFIG_HOME", konfiguracja / "nowy");
    ZapamietajKatalogProgramu("/srv/Morvanta PRO");
    const TKatalogProgramu wynik =
        ZnajdzKatalogProgramu({"", "", PlikKataloguUzytkownika(), "", "/usr/bin/ramvel"});
    EXPECT_EQ(wynik.Katalog, "/srv/Morvanta PRO");
    EXPECT_EQ(wynik.Skad, TSkadKatalog::UstawienieUzytkownika);
    testy::ZapiszPlik(konfiguracja / "plik", "");
    TZmiennaNaCzas zablokowany("XDG_CONFIG_HOME", konfiguracja / "plik");  // a file where the directory goes
    EXPECT_THROW(ZapamietajKatalogProgramu("/srv/x"), EBlad);
}

// Root run with a user's HOME: links the user planted at the setting's
// working names, and at the directory of the settings, are never written
// through; a setting file that is a device names no directory.
TEST(Srodowisko, ZapamietanyKatalogNiePrzezPodrzuconeDowiazania) {
    testy::TKatalogTymczasowy dom;
    testy::TKatalogTymczasowy chroniony;
    testy::ZapiszPlik(chroniony / "cenny", "cenny");
    std::filesystem::create_directories(dom / "cfg/ramvel");
    for (const char* nazwa : {"katalog.tmp", "ramvel.ini.tmp"})
        std::filesystem::create_symlink(chroniony / "cenny", dom / ("cfg/ramvel/" + std::string(nazwa)));
    TZmiennaNaCzas xdg("XDG_CONFIG_HOME", dom / "cfg");
    ZapamietajKatalogProgramu("/srv/program");
    TPlikIni(dom / "cfg/ramvel/ramvel.ini").Zapisz("USTAWIENIA", "RodzOdtwarz", "1");
    EXPECT_EQ(testy::CzytajPlik(chroniony / "cenny"), "cenny");
    EXPECT_EQ(testy::CzytajPlik(dom / "cfg/ramvel/katalog"), "# Katalog programu Morvanta PRO dla programu ramvel\n/srv/program\n");

    if (geteuid() == 0) {
        // The user's own directory swapped for a link into root's: refused.
        std::filesystem::remove_all(dom / "cfg/ramvel");
        std::filesystem::create_directory_symlink(chroniony.Sciezka(), dom / "cfg/ramvel");
        ASSERT_EQ(chown((dom / "cfg").c_str(), 65534, 65534), 0);
        EXPECT_THROW(ZapamietajKatalogProgramu("/srv/inny"), EBlad);
        EXPECT_FALSE(std::filesystem::exists(chroniony / "katalog"));
    }

    std::filesystem::remove_all(dom / "cfg");
    std::filesystem::create_directories(dom / "cfg/ramvel");
    std::filesystem::create_symlink("/dev/zero", dom / "cfg/ramvel/katalog");
    const auto poczatek = std::chrono::steady_clock::now();
    EXPECT_EQ(ZnajdzKatalogProgramu({"", "", PlikKataloguUzytkownika(), "", "/usr/bin/ramvel"}).Skad,
              TSkadKatalog::PlikProgramu);
    EXPECT_LT(std::chrono::steady_clock::now() - poczatek, std::chrono::seconds(1));
}

// Root run with another user's HOME (sudo -E) keeps to its own home, where
// that user can plant nothing; a HOME of root's own is taken as set.
TEST(Srodowisko, RootNieUzywaCudzegoKataloguDomowego) {
    const passwd* root = getpwuid(0);
    if (geteuid() != 0 || !root)
        GTEST_SKIP() << "wymaga roota";
    const std::string domRoota = root->pw_dir;
    testy::TKatalogTymczasowy dom;
    TZmiennaNaCzas home("HOME", dom.Sciezka() + "/jeszcze/nie/ma");
    ASSERT_EQ(chown(dom.Sciezka().c_str(), 65534, 65534), 0);
    EXPECT_EQ(KatalogDomowy(), domRoota);
    ASSERT_EQ(chown(dom.Sciezka().c_str(), 0, 0), 0);
    EXPECT_EQ(KatalogDomowy(), dom.Sciezka() + "/jeszcze/nie/ma");
}

class UstawieniaProgramuTest : public testing::Test {
protected:
    UstawieniaProgramuTest()
        : FXdg("XDG_CONFIG_HOME", FKonfiguracja.Sciezka()), FPoprzedniKatalog(KatalogProgramu()) {
        testy::ZapiszPlik(FProgram / "ramvel.ini", kInstalacji);
        UstawKatalogProgramu(FProgram.Sciezka());
    }
    ~UstawieniaProgramuTest() override { UstawKatalogProgramu(FPoprzedniKatalog); }

    static constexpr const char* kInstalacji = "[USTAWIENIA]\r\nRodzOdtwarz=2\r\nPathInnaLokal=/kopie\r\n";
    testy::TKatalogTymczasowy FProgram;
    testy::TKatalogTymczasowy FKonfiguracja;
    TZmiennaNaCzas FXdg;
    std::string FPoprzedniKatalog;
};

TEST_F(UstawieniaProgramuTest, KatalogProgramuDoZapisu) {
    if (geteuid() != 0)
        GTEST_SKIP() << "wymaga roota (katalog tymczasowy innego użytkownika)";
    EXPECT_TRUE(KatalogProgramuDoZapisu());
    EXPECT_EQ(PlikUstawien(), FProgram / "ramvel.ini");
    EXPECT_EQ(UstawieniaProgramu().Zapasowa(), "");
    // Beside the executable nothing is written, even by root.
    UstawKatalogProgramu(std::filesystem::path(PlikProgramu()).parent_path().string());
    EXPECT_FALSE(KatalogProgramuDoZapisu());
    EXPECT_EQ(PlikUstawien(), FKonfiguracja / "ramvel/ramvel.ini");
}

// A user who may not write the program directory reads the installation's
// settings under their own and writes their own only.
TEST_F(UstawieniaProgramuTest, KatalogProgramuTylkoDoOdczytu) {
    const passwd* nikt = getpwnam("nobody");
    if (geteuid() != 0 || !nikt)
        GTEST_SKIP() << "wymaga roota i użytkownika nobody";
    chown(FKonfiguracja.Sciezka().c_str(), nikt->pw_uid, nikt->pw_gid);
    const std::string wynik = testy::WykonajJako(nikt->pw_uid, nikt->pw_gid, {}, [] {
        TPlikIni ustawienia = UstawieniaProgramu();
        std::string opis = (KatalogProgramuDoZapisu() ? "do zapisu " : "") + ustawienia.Sciezka() + " nad " + ustawienia.Zapasowa() + ": " +
                           ustawienia.CzytajTekst("USTAWIENIA", "RodzOdtwarz");
        ustawienia.Zapisz("USTAWIENIA", "RodzOdtwarz", "1");
        return opis + " " + ustawienia.CzytajTekst("USTAWIENIA", "RodzOdtwarz") + " " +
               ustawienia.CzytajTekst("USTAWIENIA", "PathInnaLokal");
    });
    EXPECT_EQ(wynik, FKonfiguracja / "ramvel/ramvel.ini nad " + FProgram / "ramvel.ini: 2 1 /kopie");
    EXPECT_EQ(testy::CzytajPlik(FProgram / "ramvel.ini"), kInstalacji);
    EXPECT_EQ(testy::CzytajPlik(FKonfiguracja / "ramvel/ramvel.ini"), "[USTAWIENIA]\r\nRodzOdtwarz=1\r\n");
}

}  // namespace
}  // namespace ramvel
