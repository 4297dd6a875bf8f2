/*
 * Checks that CzytajOpisKopii finds the .ini description beside a backup archive and fills a
 * TRekKat from its keys. The record's file name becomes the archive path with the extension .aaa.
 * The description is matched without regard to letter case. Empty, binary, non-numeric,
 * unreadable, special and oversized descriptions all give default fields. ZmienRozszerzenie is
 * checked on paths with dots in directories and with backslash separators.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/opis_kopii.h"
#include "katalog/kopie_testowe.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

using testy::Opis;
using testy::ZapiszPlik;

// Shows the mapping rules: the program name MORVANTA_SQL is stored as "Morvanta PRO", a negative
// licence number is kept, and DaneSystemowe, set true beforehand, is cleared. The time 14:30 on
// day 39731 gives 39731 + 14.5/24.
TEST(CzytajOpisKopii, KluczeOpisuWPolachRekordu) {
    testy::TKatalogTymczasowy katalog;
    ZapiszPlik(katalog / "FIRMA.kvp", "x");
    ZapiszPlik(katalog / "FIRMA.ini", Opis({{"IloscDysk", "3"},
                                           {"NazwaSkr", "Łódzka Spółka"},
                                           {"PodKatalog", "FIRMA"},
                                           {"Id", "12345"},
                                           {"Czas", "2008-10-10 14:30"},
                                           {"ProgramName", "MORVANTA_SQL"},
                                           {"Wersja", "7.0.1"},
                                           {"LicencjaNazwa", "Żółw sp. z o.o."},
                                           {"LicencjaNr", "-42"},
                                           {"ArchiveExt", "zip"}}));
    TRekKat rekord;
    rekord.DaneSystemowe = true;
    ASSERT_TRUE(CzytajOpisKopii(katalog / "FIRMA.kvp", rekord));
    EXPECT_EQ(rekord.NazwaPliku, katalog / "FIRMA.aaa");
    EXPECT_EQ(rekord.PodKatalog, "FIRMA");
    EXPECT_EQ(rekord.NazwaSkr, "Łódzka Spółka");
    EXPECT_EQ(rekord.ProgramName, "Morvanta PRO");
    EXPECT_EQ(rekord.Wersja, "7.0.1");
    EXPECT_EQ(rekord.LicencjaNazwa, "Żółw sp. z o.o.");
    EXPECT_DOUBLE_EQ(rekord.Czas, 39731 + 14.5 / 24);
    EXPECT_EQ(rekord.IloscDysk, 3);
    EXPECT_EQ(rekord.Id, 12345);
    EXPECT_EQ(rekord.LicencjaNr, -42);
    EXPECT_FALSE(rekord.DaneSystemowe);
    EXPECT_EQ(rekord.ArchiveExt, "zip");
}

// A directory named FIRMA.ini makes the read return false, but NazwaPliku has already been set
// from the archive path.
TEST(CzytajOpisKopii, BezOpisuFałszAleNazwaPlikuUstawiona) {
    testy::TKatalogTymczasowy katalog;
    ZapiszPlik(katalog / "FIRMA.zip", "x");
    std::filesystem::create_directory(katalog / "FIRMA.ini");  // a directory is no description
    TRekKat rekord;
    EXPECT_FALSE(CzytajOpisKopii(katalog / "FIRMA.zip", rekord));
    EXPECT_EQ(rekord.NazwaPliku, katalog / "FIRMA.aaa");
}

TEST(CzytajOpisKopii, OpisZnajdowanyBezWzgleduNaWielkośćLiter) {
    for (const char* nazwaOpisu : {"firma.INI", "Firma.Ini", "FIRMA.ini"}) {
        testy::TKatalogTymczasowy katalog;
        ZapiszPlik(katalog / "FIRMA.zip", "x");
        ZapiszPlik(katalog / nazwaOpisu, Opis({{"PodKatalog", nazwaOpisu}}));
        TRekKat rekord;
        ASSERT_TRUE(CzytajOpisKopii(katalog / "FIRMA.zip", rekord)) << nazwaOpisu;
        EXPECT_EQ(rekord.PodKatalog, nazwaOpisu);
    }
    // The exact spelling first, then the same choice on every run.
    testy::TKatalogTymczasowy katalog;
    ZapiszPlik(katalog / "Łódź.zip", "x");
    for (const char* nazwa : {"łódź.ini", "ŁÓDŹ.INI", "Łódź.ini"})
        ZapiszPlik(katalog / nazwa, "");
    EXPECT_EQ(PlikOpisuKopii(katalog / "Łódź.zip"), katalog / "Łódź.ini");
    std::filesystem::remove(katalog / "Łódź.ini");
    EXPECT_EQ(PlikOpisuKopii(katalog / "Łódź.zip"), katalog / "ŁÓDŹ.INI");
    EXPECT_EQ(PlikOpisuKopii(katalog / "Lodz.zip"), std::nullopt);
}

// Bajty is a std::string so a description with NUL bytes keeps its full length.
struct TZepsutyOpis {
    const char* Nazwa;
    std::string Bajty;
};

TEST(CzytajOpisKopii, ZepsutyOpisDajeWartościDomyślne) {
    const TZepsutyOpis przypadki[] = {
        {"pusty plik", ""},
        {"bez sekcji", "IloscDysk=5\r\nPodKatalog=X\r\n"},
        {"dane binarne", std::string("\0\xff\x81[Kopia\x00]\x90=\x98\r\n\x1a\xfe", 16) + std::string(300, '\0')},
        {"wartości nie liczbowe",
         "[Kopia]\r\nIloscDysk=dwa\r\nId=0x10\r\nLicencjaNr=99999999999\r\nCzas=2008-02-30 25:61\r\n"},
        {"tylko klucze bez wartości", "[Kopia]\nIloscDysk\nPodKatalog\n"},
    };
    for (const auto& p : przypadki) {
        testy::TKatalogTymczasowy katalog;
        ZapiszPlik(katalog / "F.zip", "x");
        ZapiszPlik(katalog / "F.ini", p.Bajty);
        TRekKat rekord;
        // A description file exists, so the read still returns true. Each field falls back to its
        // default: 0 for numbers, empty text, and "kvp" for the archive extension. The text "dwa",
        // the hex "0x10", the overflowing 99999999999 and the impossible time all give 0.
        ASSERT_TRUE(CzytajOpisKopii(katalog / "F.zip", rekord)) << p.Nazwa;
        EXPECT_EQ(rekord.IloscDysk, 0) << p.Nazwa;
        EXPECT_EQ(rekord.Id, 0) << p.Nazwa;
        EXPECT_EQ(rekord.LicencjaNr, 0) << p.Nazwa;
        EXPECT_EQ(rekord.Czas, 0) << p.Nazwa;
        EXPECT_EQ(rekord.PodKatalog, "") << p.Nazwa;
        EXPECT_EQ(rekord.ProgramName, "") << p.Nazwa;
        EXPECT_EQ(rekord.ArchiveExt, "kvp") << p.Nazwa;
    }
}

TEST(CzytajOpisKopii, NieczytelnyOpisDajeWartościDomyślne) {
    // Root can read a file with mode 0, so the unreadable case cannot be produced and the test is
    // skipped.
    if (geteuid() == 0)
        GTEST_SKIP() << "root czyta każdy plik";
    testy::TKatalogTymczasowy katalog;
    ZapiszPlik(katalog / "F.zip", "x");
    ZapiszPlik(katalog / "F.ini", Opis({{"PodKatalog", "F"}, {"IloscDysk", "2"}}));
    chmod((katalog / "F.ini").c_str(), 0);
    TRekKat rekord;
    ASSERT_TRUE(CzytajOpisKopii(katalog / "F.zip", rekord));
    EXPECT_EQ(rekord.PodKatalog, "");
    EXPECT_EQ(rekord.IloscDysk, 0);
}

// A FIFO or a device where the description lies (the medium is anyone's):
// read as no description at all, at once, never waited on.
TEST(CzytajOpisKopii, FifoIUrzadzenieNieSaOpisem) {
    testy::TKatalogTymczasowy katalog;
    ZapiszPlik(katalog / "F.zip", "x");
    ZapiszPlik(katalog / "G.zip", "x");
    // Opening the FIFO for reading would block with no writer, and /dev/zero never ends. The test
    // passes only if neither is read. The return value is not checked, only the empty fields.
    ASSERT_EQ(mkfifo((katalog / "F.ini").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", katalog / "G.ini");
    for (const char* archiwum : {"F.zip", "G.zip"}) {
        TRekKat rekord;
        CzytajOpisKopii(katalog / archiwum, rekord);
        EXPECT_EQ(rekord.PodKatalog, "") << archiwum;
        EXPECT_EQ(rekord.IloscDysk, 0) << archiwum;
    }
}

TEST(CzytajOpisKopii, CzytaTylkoPoczątekOlbrzymiegoPliku) {
    testy::TKatalogTymczasowy katalog;
    ZapiszPlik(katalog / "F.zip", "x");
    // The key lies far beyond anything a description holds.
    ZapiszPlik(katalog / "F.ini", "[Kopia]\r\n" + std::string(1 << 20, ';') + "\r\nPodKatalog=F\r\n");
    TRekKat rekord;
    ASSERT_TRUE(CzytajOpisKopii(katalog / "F.zip", rekord));
    EXPECT_EQ(rekord.PodKatalog, "");
}

// Only the last dot of the final path component counts. A dot in a directory name, such as a.b or
// K.1, is ignored, and a backslash separates components too.
TEST(ZmienRozszerzenie, OstatniaKropkaNazwyNieKatalogu) {
    EXPECT_EQ(ZmienRozszerzenie("/a/FIRMA.zip", ".aaa"), "/a/FIRMA.aaa");
    EXPECT_EQ(ZmienRozszerzenie("/a/FIRMA.x.kvp", ".ini"), "/a/FIRMA.x.ini");
    EXPECT_EQ(ZmienRozszerzenie("/a.b/FIRMA", ".ini"), "/a.b/FIRMA.ini");
    EXPECT_EQ(ZmienRozszerzenie("A:\\K.1\\FIRMA", ".aaa"), "A:\\K.1\\FIRMA.aaa");
}

}  // namespace
}  // namespace ramvel
