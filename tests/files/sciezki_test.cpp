/*
 * Tests the path helpers against literal expectations. PolaczSciezke and KatalogNadrzedny pick the
 * '\' or '/' style from the path itself. SciezkaBezwzgledna completes only relative paths from the
 * process's current directory. UtworzKatalog, UsunZawartoscKatalogu, the size and read-only
 * helpers and UstawDatePliku act on real files. Each file test works inside its own
 * testy::TKatalogTymczasowy, so the only state shared between tests is the current directory,
 * which the relative cases rely on.
 */
#include <sys/stat.h>

#include <filesystem>
#include <gtest/gtest.h>

#include "files/sciezki.h"
#include "platform/bledy.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

// A drive letter or a backslash in the directory selects '\', otherwise '/'. An existing trailing
// separator is not doubled, but a name that starts with '\' gets one more, as in "C:\dane\\x". An
// empty directory gives the bare name, and an empty name gives the directory plus a separator.
TEST(Sciezki, PolaczSciezkeIKatalogNadrzedny) {
    struct {
        const char* Katalog;
        const char* Nazwa;
        const char* Wynik;
    } const polacz[] = {
        {"C:\\dane", "x.ini", "C:\\dane\\x.ini"}, {"C:\\dane\\", "x.ini", "C:\\dane\\x.ini"},
        {"/srv/a", "b", "/srv/a/b"},             {"/srv/a/", "b", "/srv/a/b"},
        {"", "b", "b"},                          {"C:\\dane", "\\x", "C:\\dane\\\\x"},
        {"/srv", "", "/srv/"},
        // A relative Linux directory: Linux's separator, as a drive or '\' path keeps Windows'.
        {"kopie", "x.gbk", "kopie/x.gbk"},       {"kopie/", "x", "kopie/x"},
        {"a:", "x", "a:\\x"},                   {"\\\\s\\u", "x", "\\\\s\\u\\x"},
    };
    // The streamed operands name the failing row, since every row fails at this one line.
    for (const auto& p : polacz)
        EXPECT_EQ(PolaczSciezke(p.Katalog, p.Nazwa), p.Wynik) << p.Katalog << " + " << p.Nazwa;

    // The parent keeps its trailing separator and ends at whichever of '/' or '\' comes last, so
    // "/a\b" gives "/". A drive-relative "C:plik" keeps "C:", and a bare name or an empty path
    // gives "".
    struct {
        const char* Sciezka;
        const char* Wynik;
    } const nadrzedny[] = {
        {"/srv/a/b.txt", "/srv/a/"}, {"C:\\a\\b", "C:\\a\\"}, {"C:plik", "C:"},
        {"\\\\s\\u\\x", "\\\\s\\u\\"}, {"plik", ""}, {"", ""}, {"/a\\b", "/"},
    };
    for (const auto& p : nadrzedny)
        EXPECT_EQ(KatalogNadrzedny(p.Sciezka), p.Wynik) << p.Sciezka;
}

TEST(Sciezki, SciezkaBezwzglednaOdBiezacegoKatalogu) {
    const std::string biezacy = std::filesystem::current_path().string();
    // The current directory is joined with '/'; the test depends on the working directory not
    // changing between this call and current_path above.
    EXPECT_EQ(SciezkaBezwzgledna("rel2"), biezacy + "/rel2");
    EXPECT_EQ(SciezkaBezwzgledna("a/b"), biezacy + "/a/b");
    // Empty, '/'-rooted, drive-letter and UNC-style paths count as absolute and come back
    // unchanged.
    for (const char* bez : {"", "/srv/a", "C:\\dane", "a:", "\\\\s\\u"})
        EXPECT_EQ(SciezkaBezwzgledna(bez), bez) << bez;
}

TEST(Sciezki, UtworzKatalog) {
    testy::TKatalogTymczasowy katalog;
    // No level of a/b/c exists beforehand, so every missing parent is created.
    UtworzKatalog(katalog / "a/b/c");
    EXPECT_TRUE(KatalogIstnieje(katalog / "a/b/c"));
    UtworzKatalog("");                    // nothing
    UtworzKatalog("A:\\kopia");           // diskette paths are left alone
    UtworzKatalog("1dane");               // a relative path not starting with a letter C..Z
    // The skipped path must not appear in the current directory.
    EXPECT_FALSE(KatalogIstnieje("1dane"));
    try {
        // A relative name starting with a letter is not skipped; the test expects it to raise, and
        // with the generic message rather than one naming the path.
        UtworzKatalog("ramvel-nie-ma-takiego-katalogu");
        FAIL() << "a missing relative directory must raise";
    } catch (const EBlad& blad) {
        EXPECT_STREQ(blad.what(), "Błąd tworzenia katalogu.");
    }
    testy::ZapiszPlik(katalog / "plik", "x");
    try {
        // A regular file standing where an intermediate directory should be makes creation fail;
        // this message includes the full requested path.
        UtworzKatalog(katalog / "plik/podkatalog");
        FAIL() << "a file in the way must raise";
    } catch (const EBlad& blad) {
        EXPECT_EQ(std::string(blad.what()), "Nie można utworzyć katalogu: " + (katalog / "plik/podkatalog"));
    }
}

TEST(Sciezki, UsunZawartoscKataloguZostawiaPustyKatalogINieWychodziPozaNiego) {
    testy::TKatalogTymczasowy katalog;
    const std::string temp = katalog / "Temp";
    std::filesystem::create_directories(temp + "/a/b");
    std::filesystem::create_directories(katalog / "poza");
    testy::ZapiszPlik(temp + "/ro.gbk", "x");
    testy::ZapiszPlik(temp + "/a/b/ro2", "x");
    testy::ZapiszPlik(katalog / "poza/cenny", "dane");
    // Read-only files and a directory of mode 0555 holding one: a non-root user can unlink nothing
    // inside a/b until that directory is made writable, so emptying must handle modes too.
    chmod((temp + "/ro.gbk").c_str(), 0444);
    chmod((temp + "/a/b/ro2").c_str(), 0444);
    chmod((temp + "/a/b").c_str(), 0555);
    std::filesystem::create_directory_symlink(katalog / "poza", temp + "/dowiazanie");
    std::filesystem::create_symlink(katalog / "poza/cenny", temp + "/a/dowiazanie-pliku");
    // A link given as the directory itself is not followed either.
    std::filesystem::create_directory_symlink(katalog / "poza", katalog / "Temp-dowiazanie");
    // Given the link itself, the call must not empty poza through it.
    UsunZawartoscKatalogu(katalog / "Temp-dowiazanie");
    EXPECT_EQ(testy::CzytajPlik(katalog / "poza/cenny"), "dane");
    UsunZawartoscKatalogu(temp);
    // Only the contents go; the directory itself stays, now empty.
    EXPECT_TRUE(KatalogIstnieje(temp));
    EXPECT_TRUE(std::filesystem::is_empty(temp));
    EXPECT_EQ(testy::CzytajPlik(katalog / "poza/cenny"), "dane");
    UsunZawartoscKatalogu(katalog / "nie-ma");  // nothing, no error
}

TEST(Sciezki, TylkoDoOdczytuIRozmiar) {
    testy::TKatalogTymczasowy katalog;
    const std::string plik = katalog / "p";
    testy::ZapiszPlik(plik, "12345");
    // RozmiarPliku returns bytes for an existing file and -1 for a missing one.
    EXPECT_EQ(RozmiarPliku(plik), 5);
    EXPECT_EQ(RozmiarPliku(katalog / "brak"), -1);
    EXPECT_FALSE(JestTylkoDoOdczytu(plik));
    // UstawTylkoDoOdczytu returns true on success, including when the flag already has the wanted
    // value, and false when the file is missing.
    EXPECT_TRUE(UstawTylkoDoOdczytu(plik, true));
    EXPECT_TRUE(JestTylkoDoOdczytu(plik));
    EXPECT_TRUE(UstawTylkoDoOdczytu(plik, true));  // no change needed
    EXPECT_TRUE(UstawTylkoDoOdczytu(plik, false));
    EXPECT_FALSE(JestTylkoDoOdczytu(plik));
    EXPECT_FALSE(UstawTylkoDoOdczytu(katalog / "brak", false));
}

TEST(Sciezki, UstawDatePlikuWCzasieLokalnym) {
    testy::TKatalogTymczasowy katalog;
    const std::string plik = katalog / "p";
    testy::ZapiszPlik(plik, "x");
    // 2008-10-10 09:05:06 as DOS date and time.
    const uint32_t data = ((2008 - 1980) << 9) | (10 << 5) | 10;
    // DOS time keeps hours from bit 11, minutes from bit 5 and seconds halved in the low five
    // bits, so 3 means 6 seconds, as checked below.
    const uint32_t czas = (9 << 11) | (5 << 5) | 3;
    // The DOS date goes in the high 16 bits and the time in the low 16.
    UstawDatePliku(plik, (data << 16) | czas);
    struct stat s{};
    ASSERT_EQ(stat(plik.c_str(), &s), 0);
    std::tm lokalny{};
    // localtime_r, not gmtime: the DOS value has no zone and must land as local time, so a UTC
    // check would be off by the zone offset.
    localtime_r(&s.st_mtime, &lokalny);
    EXPECT_EQ(lokalny.tm_year + 1900, 2008);
    EXPECT_EQ(lokalny.tm_mon + 1, 10);
    EXPECT_EQ(lokalny.tm_mday, 10);
    EXPECT_EQ(lokalny.tm_hour, 9);
    EXPECT_EQ(lokalny.tm_min, 5);
    EXPECT_EQ(lokalny.tm_sec, 6);
}

}  // namespace
}  // namespace ramvel
