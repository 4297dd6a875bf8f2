/*
 * Tests the backup scanners: JestArchiwum's extension check, PasujeDoWzorca's "?" wildcard,
 * SzukajWKatalogu's scan of one directory and SzukajKopii's walk into year_month subdirectories.
 * Each scan test builds a temporary directory with ZapiszKopie and ZapiszPlik, runs a scan into a
 * TListaFirm and flattens the result with Zawartosc. The flattened list is compared whole, so any
 * extra entry fails the test. Together the expectations fix which archives count, which keys are
 * refused, how two archives of one description merge, and the case-insensitive order of companies
 * and copies.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/szukaj_kopii.h"
#include "katalog/kopie_testowe.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

using testing::ElementsAre;
using testy::Opis;
using testy::ZapiszKopie;
using testy::ZapiszPlik;

// "key: archive" for every record, companies in list order.
std::vector<std::string> Zawartosc(const TListaFirm& lista) {
    std::vector<std::string> wynik;
    // Records come out grouped by company in list order and, within a company, in the order of its
    // Kopie vector. Only the file name part of NazwaPliku is kept, so the expectation does not
    // depend on the temporary path: a record keyed "A1" whose NazwaPliku ends in
    // ".../2008_10/A1.aaa" gives "A1: A1.aaa".
    for (int i = 0; i < lista.Ilosc(); ++i)
        for (const auto& kopia : lista.Firma(i)->Kopie)
            wynik.push_back(lista.Firma(i)->Klucz + ": " + std::filesystem::path(kopia->NazwaPliku).filename().string());
    return wynik;
}

// The text after the last dot of the file name must be a case-insensitive prefix of "zip" or
// "kvp". "z", "kv" and "ZIP" pass, "ip" and "zipx" fail, and "FIRMA.p.k" passes on "k". A dot
// inside a directory part, as in "/k.zip/FIRMA", is no extension. A trailing dot gives an empty
// extension, which counts as a prefix.
TEST(JestArchiwum, RozszerzenieBędąceCzęściąZipKvp) {
    struct {
        const char* Nazwa;
        bool Archiwum;
    } const przypadki[] = {
        {"FIRMA.zip", true}, {"FIRMA.ZIP", true}, {"FIRMA.Kvp", true}, {"FIRMA.z", true},
        {"FIRMA.kv", true},  {"FIRMA.ip", false}, {"FIRMA.txt", false}, {"FIRMA.ini", false},
        {"FIRMA", false},    {"FIRMA.zipx", false}, {"/k.zip/FIRMA", false}, {"FIRMA.zip.kvp", true},
        {"FIRMA.p.k", true}, {"FIRMA.i", false}, {"FIRMA.", true},
    };
    // The name is streamed into the failure message so a failing row identifies itself.
    for (const auto& p : przypadki)
        EXPECT_EQ(JestArchiwum(p.Nazwa), p.Archiwum) << p.Nazwa;
}

TEST(PasujeDoWzorca, ZnakZapytaniaToDokładnieJedenZnak) {
    // "?" stands for exactly one character, and a Polish letter counts as one even though UTF-8
    // gives it two bytes, so "łódź_źż" matches. Lengths six and eight fail, a literal "_" does not
    // match "-", and an empty name never matches.
    EXPECT_TRUE(PasujeDoWzorca("2008_10", "????_??"));
    EXPECT_TRUE(PasujeDoWzorca("łódź_źż", "????_??"));
    EXPECT_TRUE(PasujeDoWzorca("abcd_EF", "????_??"));
    EXPECT_FALSE(PasujeDoWzorca("2008_1", "????_??"));
    EXPECT_FALSE(PasujeDoWzorca("2008_100", "????_??"));
    EXPECT_FALSE(PasujeDoWzorca("2008-10", "????_??"));
    EXPECT_FALSE(PasujeDoWzorca("", "????_??"));
}

TEST(SzukajWKatalogu, TylkoArchiwaZOpisemProgramuMorvanta) {
    testy::TKatalogTymczasowy katalog;
    // The reference copy, written the normal way, is the positive control among the refused cases
    // below.
    ZapiszKopie(katalog.Sciezka(), "JEST", "JEST", "2008-10-10 9:05");
    // No description file, so the archive is dropped.
    ZapiszPlik(katalog / "BEZOPISU.zip", "x");
    // Has a description but a ".txt" extension, which JestArchiwum rejects.
    ZapiszPlik(katalog / "TEKST.txt", "x");
    ZapiszPlik(katalog / "TEKST.ini", Opis({{"PodKatalog", "TEKST"}}));
    // A ProgramName other than the accepted one drops the copy. NAZWA below shows that a
    // differently worded name is accepted, and PUSTY shows that a missing ProgramName is accepted
    // too.
    ZapiszPlik(katalog / "MALE.zip", "x");
    ZapiszPlik(katalog / "MALE.ini", Opis({{"PodKatalog", "MALE"}, {"ProgramName", "morvanta_sql"}}));
    ZapiszPlik(katalog / "INNY.zip", "x");
    ZapiszPlik(katalog / "INNY.ini", Opis({{"PodKatalog", "INNY"}, {"ProgramName", "Inny program"}}));
    ZapiszPlik(katalog / "PUSTY.kvp", "x");
    ZapiszPlik(katalog / "PUSTY.ini", Opis({{"PodKatalog", "PUSTY"}}));
    ZapiszPlik(katalog / "NAZWA.zip", "x");
    ZapiszPlik(katalog / "NAZWA.ini", Opis({{"PodKatalog", "NAZWA"}, {"ProgramName", "morvanta PRO"}}));
    // A leading dot hides the file from the scan.
    ZapiszPlik(katalog / ".UKRYTY.zip", "x");
    ZapiszPlik(katalog / ".UKRYTY.ini", Opis({{"PodKatalog", "UKRYTY"}}));
    // Only regular files are archives, so a directory named like one is skipped.
    std::filesystem::create_directory(katalog / "KATALOG.zip");
    ZapiszPlik(katalog / "KATALOG.ini", Opis({{"PodKatalog", "KATALOG"}}));
    // mkfifo is POSIX. The ASSERT stops the test if the FIFO cannot be made, since the case would
    // otherwise test nothing.
    ASSERT_EQ(mkfifo((katalog / "KOLEJKA.zip").c_str(), 0600), 0);
    ZapiszPlik(katalog / "KOLEJKA.ini", Opis({{"PodKatalog", "KOLEJKA"}}));
    // A description that would block whoever opened it for reading.
    ZapiszPlik(katalog / "ZABLOKUJ.zip", "x");
    // If the scan opened this FIFO description for reading, the test would hang instead of
    // failing.
    ASSERT_EQ(mkfifo((katalog / "ZABLOKUJ.ini").c_str(), 0600), 0);

    TListaFirm lista;
    SzukajWKatalogu(katalog.Sciezka(), lista);
    // The three accepted records appear in key order, whatever order the directory lists them in.
    EXPECT_THAT(Zawartosc(lista), ElementsAre("JEST: JEST.aaa", "NAZWA: NAZWA.aaa", "PUSTY: PUSTY.aaa"));
}

// A key names the archive and the database: one that would climb out of the
// directory, name a drive or carry a control character is not listed; a
// dotted key is.
TEST(SzukajWKatalogu, KluczKtoryNieJestNazwaPlikuNieJestPokazywany) {
    testy::TKatalogTymczasowy katalog;
    ZapiszKopie(katalog.Sciezka(), "FIRMA", "FIRMA", "2008-10-10 9:05");
    ZapiszKopie(katalog.Sciezka(), "NOWA", "PIEKARNIA.NOWA", "2008-10-10 9:05");
    // Each refused key gets its own archive name, W0 to W6, so the key is the only thing that
    // differs between them.
    const char* const wrogie[] = {"../x/ESC", "..", ".", "", "C:FIRMA", "a\\b", "TAB\tX"};
    for (size_t i = 0; i < std::size(wrogie); ++i)
        ZapiszKopie(katalog.Sciezka(), std::string("W").append(std::to_string(i)), wrogie[i], "2008-10-10 9:05");
    TListaFirm lista;
    SzukajWKatalogu(katalog.Sciezka(), lista);
    // The dotted key "PIEKARNIA.NOWA" is kept, while the record's file name comes from the archive
    // "NOWA". Key and file name are therefore independent.
    EXPECT_THAT(Zawartosc(lista), ElementsAre("FIRMA: FIRMA.aaa", "PIEKARNIA.NOWA: NOWA.aaa"));
}

TEST(SzukajWKatalogu, DwaArchiwaJednegoOpisu) {
    testy::TKatalogTymczasowy katalog;
    // FIRMA.zip and FIRMA.kvp share the one FIRMA.ini. The checks below expect one company with
    // two copies whose time, short name and file name are equal.
    ZapiszKopie(katalog.Sciezka(), "FIRMA", "FIRMA", "2008-10-10 9:05", "zip");
    ZapiszPlik(katalog / "FIRMA.kvp", "x");
    TListaFirm lista;
    SzukajWKatalogu(katalog.Sciezka(), lista);
    ASSERT_EQ(lista.Ilosc(), 1);
    const auto& kopie = lista.Firma(0)->Kopie;
    ASSERT_EQ(kopie.size(), 2u);
    EXPECT_EQ(kopie[0]->Czas, kopie[1]->Czas);
    EXPECT_EQ(kopie[0]->NazwaSkr, kopie[1]->NazwaSkr);
    EXPECT_EQ(kopie[0]->NazwaPliku, kopie[1]->NazwaPliku);
}

TEST(SzukajWKatalogu, BrakKataloguNicNieDaje) {
    testy::TKatalogTymczasowy katalog;
    ZapiszKopie(katalog.Sciezka(), "FIRMA", "FIRMA", "2008-10-10 9:05");
    TListaFirm lista;
    // A missing path, a regular file and an empty path each add nothing and must not throw. The
    // three calls share one list, so an entry from any of them would show.
    SzukajWKatalogu(katalog / "nie-ma", lista);
    SzukajWKatalogu(katalog / "FIRMA.zip", lista);  // a file, not a directory
    SzukajWKatalogu("", lista);
    EXPECT_TRUE(lista.Pusta());
}

TEST(SzukajKopii, JedenPoziomPodkatalogówOdNazwieRokMiesiąc) {
    testy::TKatalogTymczasowy katalog;
    const std::string k = katalog.Sciezka();
    ZapiszKopie(k, "A0", "A0", "2008-10-01 9:00");
    ZapiszKopie(k + "/2008_10", "A1", "A1", "2008-10-02 9:00");
    ZapiszKopie(k + "/2008_11", "A2", "A2", "2008-10-03 9:00");
    ZapiszKopie(k + "/2008_11/2008_12", "GLEBIEJ", "GLEBIEJ", "2008-10-04 9:00");
    ZapiszKopie(k + "/2008_1", "KROTKI", "KROTKI", "2008-10-05 9:00");
    ZapiszKopie(k + "/2008_100", "DLUGI", "DLUGI", "2008-10-06 9:00");
    ZapiszKopie(k + "/.008_10", "UKRYTY", "UKRYTY", "2008-10-07 9:00");
    ZapiszKopie(k + "/inny", "INNY", "INNY", "2008-10-08 9:00");
    ZapiszPlik(k + "/2008_12", "plik, nie katalog");

    TListaFirm lista;
    SzukajKopii(k, lista);
    EXPECT_THAT(Zawartosc(lista), ElementsAre("A0: A0.aaa", "A1: A1.aaa", "A2: A2.aaa"));
}

TEST(SzukajKopii, KolejnośćJakWWindowsWielkimiLiterami) {
    // The first spelling found names the company, so the order must not
    // depend on the directory's own order.
    testy::TKatalogTymczasowy katalog;
    // Keys Firma, FIRMA and firma merge into one company. Archives are ordered by upper-cased
    // name, A, b, C, although in byte order "C" sorts before "b". The first of them, A, gives the
    // company its spelling "FIRMA".
    ZapiszKopie(katalog.Sciezka(), "b", "Firma", "2008-10-02 9:00");
    ZapiszKopie(katalog.Sciezka(), "A", "FIRMA", "2008-10-01 9:00");
    ZapiszKopie(katalog.Sciezka(), "C", "firma", "2008-10-03 9:00");
    TListaFirm lista;
    SzukajKopii(katalog.Sciezka(), lista);
    EXPECT_THAT(Zawartosc(lista), ElementsAre("FIRMA: A.aaa", "FIRMA: b.aaa", "FIRMA: C.aaa"));
}

}  // namespace
}  // namespace ramvel
