// The extraction of whole archives that the tests make themselves: reports,
// entry failures that let the others go on, fatal failures, and the target
// directory that no stored name can leave.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "archive/zip/cel_pozycji.h"
#include "archive/zip/kody_zip.h"
#include "archive/zip/opis_bledu_zip.h"
#include "archive/zip/rozpakuj_archiwum.h"
#include "archive/zip/unzip_int.h"
#include "archiwa_testowe.h"
#include "platform/czas_dos.h"
#include "wspolne/testy.h"
#include "zapis_raportow.h"

namespace ramvel::testy {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
namespace fs = std::filesystem;

// This builds compressible text from a fixed word list. The same seed always gives the same text,
// and the last word is cut to reach exactly dlugosc bytes.
std::string Tekst(size_t dlugosc, uint32_t ziarno = 1) {
    std::string wynik;
    const char* slowa[] = {"faktura ", "konto ", "2024 ", "NIP ", "\r\n", "kontrahent ", "kwota 13,50 "};
    for (uint32_t x = ziarno; wynik.size() < dlugosc;) {
        x = x * 1103515245u + 12345u;
        // Bits from 16 up are used, because the low bits of this step cycle quickly; % 7 matches
        // the seven words.
        wynik += slowa[(x >> 16) % 7];
    }
    wynik.resize(dlugosc);
    return wynik;
}

struct TArchiwum {
    TKatalogTymczasowy Katalog;
    std::string Sciezka;
    // Katalog is declared before Sciezka, so the directory is constructed before Sciezka is built
    // from it. Reordering the members would use Katalog before its construction.
    explicit TArchiwum(const std::string& bajty) : Sciezka(Katalog / "kopia.zip") { ZapiszPlik(Sciezka, bajty); }
};

TEST(ZipRozpakuj, RaportyJednegoArchiwum) {
    const std::string duzy = Tekst(40000);
    // Attribute 0x10 marks the directory and 0x20 is the archive bit. The middle entry is stored;
    // the last is deflated and marked as made on system 3, with a Unix mode in the high half.
    TArchiwum archiwum(ZbudujZip({
        {.Nazwa = "dane/", .AtrybutyZewnetrzne = 0x10},
        {.Nazwa = "dane/duzy.txt", .Dane = duzy, .AtrybutyZewnetrzne = 0x20},
        {.Nazwa = "dane/maly.gbk", .Dane = Tekst(1000, 7), .Metoda = 8, .System = 3, .AtrybutyZewnetrzne = 0x81A40000},
    }));
    TKatalogTymczasowy cel;
    TZapisRaportow raporty;
    // The return value counts the extracted entries, the directory included.
    EXPECT_EQ(RozpakujArchiwum(archiwum.Sciezka, cel.Sciezka(), "*.*", raporty.Proc()), 3);
    // Each item is status/value. The run opens with Poczatek (-1004). Each entry gives Pozycja
    // (-1000), then Blok (-1001) reports carrying the bytes written, then Sukces (-1002), and
    // Koniec (-1005) closes. The 40000-byte entry arrives in blocks of 32768 and 7232, the
    // 1000-byte one in a single block, and the directory in none.
    EXPECT_THAT(raporty.Przebieg(),
                ElementsAre("-1004/-1004", "-1000/-1000", "-1002/-1002", "-1000/-1000", "-1001/32768",
                            "-1001/7232", "-1002/-1002", "-1000/-1000", "-1001/1000", "-1002/-1002", "-1005/-1005"));
    const auto& r = raporty.Raporty();
    // r[7] is the Pozycja report of the deflated entry. Its compressed size depends on the
    // compressor, so the totals are computed from it.
    const int32_t spakowanyMaly = r[7].Raport.RozmiarSpakowany;
    EXPECT_EQ(r[0].Nazwa(), archiwum.Sciezka);
    // The opening report sums the entries: 40000 + 1000 + 0 for the directory.
    EXPECT_EQ(r[0].Raport.Rozmiar, 41000);
    EXPECT_EQ(r[0].Raport.RozmiarSpakowany, 40000 + spakowanyMaly);
    // Stored bytes count at full size. For example, if the small entry packed to 400 bytes, the
    // ratio is 100 - 40400*100/41000 = 100 - 98 = 2.
    EXPECT_EQ(r[0].Raport.Stopien, 100 - (40000 + spakowanyMaly) * 100 / 41000);
    EXPECT_EQ(r[0].Raport.Czas, 0);

    EXPECT_EQ(r[1].Nazwa(), cel.Sciezka() + "/dane/");
    EXPECT_EQ(r[1].Raport.JestKatalogiem, 1);
    EXPECT_EQ(r[1].Raport.Atrybuty, 0x10);
    EXPECT_EQ(r[3].Nazwa(), cel.Sciezka() + "/dane/duzy.txt");
    EXPECT_EQ(r[3].Raport.JestKatalogiem, 0);
    // The entry's DOS time is passed through unchanged.
    EXPECT_EQ(r[3].Raport.Czas, 0x5A2E6A10);
    EXPECT_EQ(r[3].Raport.Rozmiar, 40000);
    EXPECT_EQ(r[3].Raport.Metoda, 0);
    EXPECT_EQ(r[3].Raport.Atrybuty, 0x20);
    // Stored data has a ratio of 0.
    EXPECT_EQ(r[3].Raport.Stopien, 0);
    // Made on Unix: the external attributes hold a mode, not DOS bits.
    EXPECT_EQ(r[7].Raport.Metoda, 8);
    // The Unix mode is not reported as DOS attributes, so 0 is given.
    EXPECT_EQ(r[7].Raport.Atrybuty, 0);
    EXPECT_EQ(r[7].Raport.Stopien, 100 - spakowanyMaly * 100 / 1000);

    EXPECT_EQ(r[10].Nazwa(), archiwum.Sciezka);
    // The closing report carries no time and no attributes; both are -1.
    EXPECT_EQ(r[10].Raport.Czas, -1);
    EXPECT_EQ(r[10].Raport.Atrybuty, -1);
    EXPECT_EQ(r[10].Raport.Metoda, 0);
    EXPECT_EQ(r[10].Raport.Rozmiar, 41000);
    EXPECT_EQ(CzytajPlik(cel / "dane/duzy.txt"), duzy);
}

TEST(ZipRozpakuj, BezProceduryRaportuTakSamo) {
    TArchiwum archiwum(ZbudujZip({{.Nazwa = "a.txt", .Dane = "abc"}}));
    TKatalogTymczasowy cel;
    // With no report procedure nothing is called back, and the count is the same.
    EXPECT_EQ(RozpakujArchiwum(archiwum.Sciezka, cel.Sciezka(), "*.*", nullptr), 1);
    EXPECT_EQ(CzytajPlik(cel / "a.txt"), "abc");
}

// Entry failures are reported with RaportZip::BladPozycji and leave the others
// to be written.
TEST(ZipRozpakuj, BledyPozycjiNiePrzerywaja) {
    struct TPrzypadek {
        const char* Opis;
        TWpisTestowy Wpis;
        int32_t Kod;
    };
    const TPrzypadek przypadki[] = {
        {"zła suma CRC", {.Nazwa = "zly.gbk", .Dane = Tekst(50000), .Metoda = 8, .Crc = 0x12345678}, -1},
        {"zła suma CRC, bez kompresji", {.Nazwa = "zly.txt", .Dane = "treść", .Crc = 1}, Liczba(KodZip::BladCrc)},
        {"metoda 2", {.Nazwa = "m2", .Dane = "x", .Metoda = 2, .Spakowane = "x"}, Liczba(KodZip::NieobslugiwanaMetoda)},
        {"metoda 3", {.Nazwa = "m3", .Dane = "x", .Metoda = 3, .Spakowane = "x"}, Liczba(KodZip::NieobslugiwanaMetoda)},
        {"metoda 4", {.Nazwa = "m4", .Dane = "x", .Metoda = 4, .Spakowane = "x"}, Liczba(KodZip::NieobslugiwanaMetoda)},
        {"metoda 5", {.Nazwa = "m5", .Dane = "x", .Metoda = 5, .Spakowane = "x"}, Liczba(KodZip::NieobslugiwanaMetoda)},
        {"metoda 9", {.Nazwa = "m9", .Dane = "x", .Metoda = 9, .Spakowane = "x"}, Liczba(KodZip::NieobslugiwanaMetoda)},
        {"metoda 12", {.Nazwa = "m12", .Dane = "x", .Metoda = 12, .Spakowane = "x"}, Liczba(KodZip::NieobslugiwanaMetoda)},
        {"zakodowany", {.Nazwa = "tajny.txt", .Dane = "abc", .Spakowane = std::string(15, 'q'), .Flagi = 1}, Liczba(KodZip::Zakodowany)},
        {"../", {.Nazwa = "../wyjscie.txt", .Dane = "zle"}, Liczba(KodZip::BladZapisu)},
        {"..\\", {.Nazwa = "..\\wyjscie.txt", .Dane = "zle"}, Liczba(KodZip::BladZapisu)},
        {"głębiej ..", {.Nazwa = "a/b/../../../wyjscie.txt", .Dane = "zle"}, Liczba(KodZip::BladZapisu)},
        {"ścieżka bezwzględna", {.Nazwa = "/tmp/ramvel-zip-wyjscie.txt", .Dane = "zle"}, Liczba(KodZip::BladZapisu)},
        {"litera dysku", {.Nazwa = "C:\\wyjscie.txt", .Dane = "zle"}, Liczba(KodZip::BladZapisu)},
        {"litera dysku bez ukośnika", {.Nazwa = "C:wyjscie.txt", .Dane = "zle"}, Liczba(KodZip::BladZapisu)},
        {"plik bez nazwy", {.Nazwa = ".", .Dane = "zle"}, Liczba(KodZip::BladZapisu)},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Opis);
        TKatalogTymczasowy katalog;
        const std::string archiwumSciezka = katalog / "kopia.zip";
        // The faulty entry sits between two good ones, so both sides of it are checked.
        ZapiszPlik(archiwumSciezka, ZbudujZip({{.Nazwa = "przed.txt", .Dane = "1"}, p.Wpis, {.Nazwa = "po.txt", .Dane = "2"}}));
        const std::string cel = katalog / "cel";
        TZapisRaportow raporty;
        // Only the two good entries count.
        EXPECT_EQ(RozpakujArchiwum(archiwumSciezka, cel, "*.*", raporty.Proc()), 2);
        const auto wyniki = raporty.Wyniki();
        ASSERT_EQ(wyniki.size(), 3u);
        EXPECT_EQ(wyniki[1].second, p.Kod);
        // A failed entry still lets the run reach Koniec.
        EXPECT_EQ(raporty.Raporty().back().Raport.Status, Liczba(RaportZip::Koniec));
        EXPECT_EQ(CzytajPlik(cel + "/przed.txt"), "1");
        EXPECT_EQ(CzytajPlik(cel + "/po.txt"), "2");
        // Nothing but the two good files, and nothing beside the target.
        size_t plikow = 0;
        // Regular files are counted over the whole temporary tree, archive included, so any file
        // written beside the target is caught.
        for (const auto& wpis : fs::recursive_directory_iterator(katalog.Sciezka()))
            plikow += wpis.is_regular_file();
        EXPECT_EQ(plikow, 3u);  // the archive and the two files
        // The absolute-path case must not have written its file under /tmp.
        EXPECT_FALSE(fs::exists("/tmp/ramvel-zip-wyjscie.txt"));
    }
}

TEST(ZipRozpakuj, BledyKrytyczne) {
    TKatalogTymczasowy katalog;
    const std::string cel = katalog / "cel";
    // One deflated 5000-byte entry serves as the base for the damaged variants.
    const std::string dobre = ZbudujZip({{.Nazwa = "a.txt", .Dane = Tekst(5000), .Metoda = 8}});
    struct TPrzypadek {
        const char* Opis;
        std::string Bajty;  // written as the archive; empty: the archive path is a directory
        int32_t Wynik;
        bool Raporty;       // whether any report is made
    };
    // The local header claims far more data than the file holds.
    std::string ucietyRozmiar = dobre;
    // Bytes 18 to 21 of the first local header are its compressed size; 0x7FFFFFFF is far beyond
    // the end of the file.
    ucietyRozmiar.replace(18, 4, "\xFF\xFF\xFF\x7F");
    std::string zlyNaglowek = dobre;
    // The first byte of the local signature is broken; the four signature bytes put in front still
    // get the file recognised.
    zlyNaglowek[0] = 'X';  // the central directory points at no local header
    zlyNaglowek = "PK\x03\x04" + zlyNaglowek;  // recognised by its stub
    const TPrzypadek przypadki[] = {
        {"nie ZIP", "To jest zwykły plik tekstowy, nie archiwum.", Liczba(KodZip::NieJestZip), false},
        {"plik 4-bajtowy", "PK\x03", Liczba(KodZip::NieJestZip), false},
        {"katalog zamiast archiwum", "", Liczba(KodZip::NieJestZip), false},
        {"sygnatura bez rekordu końca", std::string("PK\x03\x04", 4) + std::string(200, '\0'), Liczba(KodZip::BladKatalogu), false},
        {"katalog centralny ucięty", dobre.substr(0, dobre.size() - 30) + dobre.substr(dobre.size() - 22), Liczba(KodZip::BladKatalogu), false},
        {"dane ucięte", ucietyRozmiar, Liczba(KodZip::BladCzytania), true},
        {"nagłówek lokalny nie tam", zlyNaglowek, Liczba(KodZip::BladFormatu), true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Opis);
        const std::string archiwum = katalog / "archiwum.zip";
        fs::remove_all(archiwum);
        // A directory at the archive path must be refused in the same way as a non-ZIP file.
        if (p.Bajty.empty())
            fs::create_directory(archiwum);
        else
            ZapiszPlik(archiwum, p.Bajty);
        TZapisRaportow raporty;
        EXPECT_EQ(RozpakujArchiwum(archiwum, cel, "*.*", raporty.Proc()), p.Wynik);
        // Some failures make reports and others return only the code; Raporty says which one each
        // case expects.
        EXPECT_EQ(!raporty.Raporty().empty(), p.Raporty);
        if (p.Raporty && !raporty.Raporty().empty()) {
            EXPECT_EQ(raporty.Raporty().back().Wartosc, Liczba(KodZip::BladKrytyczny));
            EXPECT_EQ(raporty.Raporty().back().Raport.Status, p.Wynik);
            // A fatal error leaves no output for the entry.
            EXPECT_FALSE(fs::exists(cel + "/a.txt"));
        }
    }
    // An empty archive path or an empty target is refused with ZlyParametr.
    EXPECT_EQ(RozpakujArchiwum("", cel, "*.*", nullptr), Liczba(KodZip::ZlyParametr));
    EXPECT_EQ(RozpakujArchiwum(katalog / "archiwum.zip", "", "*.*", nullptr), Liczba(KodZip::ZlyParametr));
}

TEST(ZipRozpakuj, ZagniezdzoneSciezkiINazwyWindows1250) {
    // "./" names the target itself and counts as extracted. Backslashes separate levels like
    // slashes. A name without flag 0x0800 is read as Windows-1250 and one with it as UTF-8, and
    // both give the names read back below. "." and empty levels are dropped.
    TArchiwum archiwum(ZbudujZip({
        {.Nazwa = "./"},  // the target directory itself, as bsdtar writes it
        {.Nazwa = "a/b/c.gbk", .Dane = "baza"},
        {.Nazwa = "x\\y\\z.txt", .Dane = "ukośniki"},
        {.Nazwa = "\xA3\xF3\x64\x9F.txt", .Dane = "cp1250"},
        {.Nazwa = "\xC5\x81\xC3\xB3\x64\xC5\xBA-utf8.txt", .Dane = "utf8", .Flagi = 0x0800},
        {.Nazwa = "./kropka//podwojny.txt", .Dane = "puste poziomy"},
    }));
    // Two levels of the target do not exist yet and are created.
    const std::string cel = archiwum.Katalog / "nowy/glebiej";
    EXPECT_EQ(RozpakujArchiwum(archiwum.Sciezka, cel, "*.*", nullptr), 6);
    EXPECT_EQ(CzytajPlik(cel + "/a/b/c.gbk"), "baza");
    EXPECT_EQ(CzytajPlik(cel + "/x/y/z.txt"), "ukośniki");
    EXPECT_EQ(CzytajPlik(cel + "/Łódź.txt"), "cp1250");
    EXPECT_EQ(CzytajPlik(cel + "/Łódź-utf8.txt"), "utf8");
    EXPECT_EQ(CzytajPlik(cel + "/kropka/podwojny.txt"), "puste poziomy");
}

// Links planted in the target by someone who may write there: no entry is
// written through one, whether it stands for a directory level or for the
// file, and a read-only file outside keeps its mode. The entry fails as a
// write error; the others are extracted.
TEST(ZipRozpakuj, DowiazaniaWCeluNieSaPrzechodzone) {
    // Each case plants one symlink in the target, pointing to a directory or to a read-only file
    // under "poza". It then extracts an entry whose path runs through that link.
    const struct {
        const char* Opis;
        const char* Nazwa;       // the entry's stored name
        const char* Dowiazanie;  // planted in the target
        const char* DoCzego;     // what it points to, under "poza"
    } przypadki[] = {
        {"katalog", "dane/b.txt", "dane", ""},
        {"katalog, ukośnik Windows", "dane\\b.txt", "dane", ""},
        {"plik", "b.txt", "b.txt", "b.txt"},
        {"plik głębiej", "a/b.txt", "a/b.txt", "b.txt"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Opis);
        TKatalogTymczasowy katalog;
        const std::string cel = katalog / "cel";
        const std::string poza = katalog / "poza";
        fs::create_directories(poza);
        // The parent levels of the link are made first, as needed for "a/b.txt".
        fs::create_directories(fs::path(cel + "/" + p.Dowiazanie).parent_path());
        ZapiszPlik(poza + "/b.txt", "cenne");
        chmod((poza + "/b.txt").c_str(), 0444);
        fs::create_symlink(poza + "/" + p.DoCzego, cel + "/" + p.Dowiazanie);
        // 0x21 asks for read-only plus the archive bit, so a write through the link would also
        // change the mode of the file outside.
        TArchiwum archiwum(ZbudujZip({{.Nazwa = p.Nazwa, .Dane = "z kopii", .AtrybutyZewnetrzne = 0x21},
                                      {.Nazwa = "po.txt", .Dane = "2"}}));
        TZapisRaportow raporty;
        // Only po.txt is extracted.
        EXPECT_EQ(RozpakujArchiwum(archiwum.Sciezka, cel, "*.*", raporty.Proc()), 1);
        ASSERT_EQ(raporty.Wyniki().size(), 2u);
        EXPECT_EQ(raporty.Wyniki()[0].second, Liczba(KodZip::BladZapisu));
        EXPECT_EQ(CzytajPlik(cel + "/po.txt"), "2");
        EXPECT_EQ(CzytajPlik(poza + "/b.txt"), "cenne");
        struct stat s{};
        ASSERT_EQ(stat((poza + "/b.txt").c_str(), &s), 0);
        // Only the permission bits are compared.
        EXPECT_EQ(s.st_mode & 07777, 0444u);
        size_t wpisow = 0;
        for ([[maybe_unused]] const auto& wpis : fs::directory_iterator(poza))
            ++wpisow;
        // Nothing new appears under "poza"; b.txt stays its only entry.
        EXPECT_EQ(wpisow, 1u);
    }
}

TEST(ZipRozpakuj, PlikTylkoDoOdczytuNadpisanyIAtrybutyNadane) {
    // 0x21 is read-only with the archive bit; 0x20 is the archive bit alone.
    TArchiwum archiwum(ZbudujZip({
        {.Nazwa = "baza.gbk", .Dane = "nowa", .AtrybutyZewnetrzne = 0x21},
        {.Nazwa = "inny.gbk", .Dane = "zwykły", .AtrybutyZewnetrzne = 0x20},
    }));
    TKatalogTymczasowy cel;
    ZapiszPlik(cel / "baza.gbk", "stara treść");
    ZapiszPlik(cel / "inny.gbk", "stara");
    // Both existing files are read-only, yet both must be replaced.
    chmod((cel / "baza.gbk").c_str(), 0444);
    chmod((cel / "inny.gbk").c_str(), 0444);
    EXPECT_EQ(RozpakujArchiwum(archiwum.Sciezka, cel.Sciezka(), "*.*", nullptr), 2);
    EXPECT_EQ(CzytajPlik(cel / "baza.gbk"), "nowa");
    EXPECT_EQ(CzytajPlik(cel / "inny.gbk"), "zwykły");
    struct stat s{};
    ASSERT_EQ(stat((cel / "baza.gbk").c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0222, 0u) << "read-only entry keeps no write bit";
    ASSERT_EQ(stat((cel / "inny.gbk").c_str(), &s), 0);
    // inny.gbk has no read-only bit, so it ends up with the owner write bit.
    EXPECT_NE(s.st_mode & 0200, 0u);
    // The entry's DOS time becomes the modification time.
    EXPECT_EQ(s.st_mtime, CzasDosNaUnix(0x5A2E6A10));
}

// Every method with bit 3: the local header holds zeros, the sizes and CRC lie
// in the central directory and in a descriptor after the data.
TEST(ZipRozpakuj, OpisPoDanychDlaKazdejMetody) {
    const std::string dane = Tekst(20000, 3);
    // Bit 3 is set on every entry. The implode entry uses flags 6, bits 1 and 2, which for method
    // 6 select the 8K window and the literal tree. The empty entry checks a descriptor with zero
    // sizes.
    TArchiwum archiwum(ZbudujZip({
        {.Nazwa = "stored", .Dane = dane, .OpisPoDanych = true},
        {.Nazwa = "deflate", .Dane = dane, .Metoda = 8, .OpisPoDanych = true},
        {.Nazwa = "shrink", .Dane = dane, .Metoda = 1, .Spakowane = Shrink(dane, TTrybShrink::KlasyczneLzw), .OpisPoDanych = true},
        {.Nazwa = "implode", .Dane = dane.substr(0, 3000), .Metoda = 6, .Spakowane = Implode(dane.substr(0, 3000), 6), .Flagi = 6, .OpisPoDanych = true},
        {.Nazwa = "pusty", .Dane = "", .OpisPoDanych = true},
    }));
    TKatalogTymczasowy cel;
    // All five entries are extracted.
    EXPECT_EQ(RozpakujArchiwum(archiwum.Sciezka, cel.Sciezka(), "*.*", nullptr), 5);
    for (const char* nazwa : {"stored", "deflate", "shrink"})
        EXPECT_EQ(CzytajPlik(cel / nazwa), dane) << nazwa;
    EXPECT_EQ(CzytajPlik(cel / "implode"), dane.substr(0, 3000));
    EXPECT_EQ(CzytajPlik(cel / "pusty"), "");
}

// A stub in front, offsets not moved (a self-extractor made by concatenation).
TEST(ZipRozpakuj, ArchiwumZaNaglowkiemSamorozpakowujacym) {
    // 600 bytes of 'M' go in front without shifting the stored offsets, so the reader must find
    // where the archive really starts.
    TArchiwum archiwum(ZbudujZip({{.Nazwa = "a.txt", .Dane = Tekst(3000), .Metoda = 8}}, std::string(600, 'M')));
    TKatalogTymczasowy cel;
    EXPECT_EQ(RozpakujArchiwum(archiwum.Sciezka, cel.Sciezka(), "*.*", nullptr), 1);
    EXPECT_EQ(CzytajPlik(cel / "a.txt"), Tekst(3000));
}

TEST(ZipRozpakuj, SciezkiKomponentu) {
    TArchiwum archiwum(ZbudujZip({{.Nazwa = "a.txt", .Dane = "a"}}));
    TKatalogTymczasowy cel;
    // The path comes to exactly 254 characters. For example, a 20-character target gives 233 'k's,
    // and 20 + 1 + 233 = 254.
    const std::string dlugi = cel / std::string(254 - cel.Sciezka().size() - 1, 'k');
    // One more character makes 255, which is refused.
    const std::string zaDlugi = dlugi + "x";
    struct TPrzypadek {
        std::string Archiwum, Katalog;
        int32_t Wynik;
    };
    const TPrzypadek przypadki[] = {
        {"", cel.Sciezka(), Liczba(KodZip::ZlyParametr)},
        {archiwum.Sciezka, "", Liczba(KodZip::ZlyParametr)},
        {archiwum.Sciezka, zaDlugi, Liczba(KodZip::ZlyParametr)},
        {archiwum.Sciezka, dlugi, 1},
    };
    for (const auto& p : przypadki) {
        TUnzipInt unzip;
        unzip.UstawArchiwum(p.Archiwum);
        unzip.UstawKatalogDocelowy(p.Katalog);
        // Each case runs on a fresh object; only the 254-character target extracts its one entry.
        EXPECT_EQ(unzip.Rozpakuj(), p.Wynik) << p.Katalog;
    }
    EXPECT_EQ(CzytajPlik(dlugi + "/a.txt"), "a");
    // The refused target is not even created.
    EXPECT_FALSE(fs::exists(zaDlugi));
    // A new object's mask is "*.*".
    EXPECT_EQ(TUnzipInt().Maska(), "*.*");
}

TEST(ZipRaport, Stopien) {
    struct TPrzypadek {
        int64_t Spakowany, Rozmiar;
        uint8_t Stopien;
    };
    // The ratio is 100 minus packed*100/size, kept in a byte: 1/3 gives 100 - 33 = 67, 150/100
    // gives -50 stored as 206, and 0/0 gives 0. 21474837*100 is past the 32-bit range; computed
    // exactly, 2147483700/21474800 is 100 and the ratio is 0.
    const TPrzypadek przypadki[] = {
        {0, 0, 0},   {50, 100, 50},  {100, 100, 0},  {1, 3, 67},
        {150, 100, 206},  // -50 wraps in the byte
        {30000000, 100000000, 70}, {21474837, 21474800, 0},
        // ZIP64 sizes: past 32 bits, and up to the sign bit either way.
        {4294967296, 10737418240, 61}, {INT64_MAX, INT64_MAX, 0}, {INT64_MIN, -1, 0}, {INT64_MIN, -300, 188},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Stopien(p.Spakowany, p.Rozmiar), p.Stopien) << p.Spakowany << "/" << p.Rozmiar;
}


// The numbers the caller, the report record and the progress window read are
// fixed: each named code with its number, what it does to the run, its text.
TEST(ZipKody, LiczbyWagiITekstyKodow) {
    struct TPrzypadek {
        KodZip Kod;
        int32_t Liczba;
        WagaZip Waga;
        const char* Tekst;
    };
    // The table pins the number, weight and text of each code. BladKatalogu and KoniecPozycji
    // share the text of BladFormatu, and BladOtwarcia has none. Only the CRC, write, method and
    // encryption errors skip an entry; the rest end the run.
    const TPrzypadek przypadki[] = {
        {KodZip::Sukces, 0, WagaZip::Brak, ""},
        {KodZip::BladCrc, -1, WagaZip::PomijaPozycje, "Błąd sumy CRC"},
        {KodZip::BladZapisu, -2, WagaZip::PomijaPozycje, "Błąd zapisu"},
        {KodZip::BladCzytania, -3, WagaZip::KonczyRozpakowanie, "Błąd czytania"},
        {KodZip::BladFormatu, -4, WagaZip::KonczyRozpakowanie, "Błąd formatu ZIP"},
        {KodZip::Rezygnacja, -5, WagaZip::KonczyRozpakowanie, "Rezygnacja użytkownika"},
        {KodZip::NieobslugiwanaMetoda, -6, WagaZip::PomijaPozycje, "Nie obsługiwana wersja ZIP"},
        {KodZip::Zakodowany, -7, WagaZip::PomijaPozycje, "Zbiór został zakodowany"},
        {KodZip::Zablokowany, -8, WagaZip::KonczyRozpakowanie, "Zbiór jest zablokowany"},
        {KodZip::BladKatalogu, -9, WagaZip::KonczyRozpakowanie, "Błąd formatu ZIP"},
        {KodZip::KoniecPozycji, -10, WagaZip::KonczyRozpakowanie, "Błąd formatu ZIP"},
        {KodZip::BladDostepu, -11, WagaZip::KonczyRozpakowanie, "Błąd dostępu do zbioru"},
        {KodZip::NieJestZip, -12, WagaZip::KonczyRozpakowanie, "Zbiór nie jest poprawnym archiwum ZIP"},
        {KodZip::BladOtwarcia, -14, WagaZip::KonczyRozpakowanie, ""},
        {KodZip::BrakMiejsca, -15, WagaZip::KonczyRozpakowanie, "Brak miejsca na dysku"},
        {KodZip::BladKrytyczny, -100, WagaZip::KonczyRozpakowanie, "Błąd krytyczny"},
        {KodZip::ZlyParametr, -500, WagaZip::KonczyRozpakowanie, "Zły parametr"},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(Liczba(p.Kod), p.Liczba);
        EXPECT_EQ(Waga(p.Kod), p.Waga) << p.Liczba;
        EXPECT_EQ(OpisBleduZip(p.Liczba), p.Tekst) << p.Liczba;
    }
    // Report statuses lie at -1000 and below, apart from the error codes. They are the first
    // numbers in the Przebieg strings.
    const std::pair<RaportZip, int32_t> statusy[] = {
        {RaportZip::Pozycja, -1000}, {RaportZip::Blok, -1001},     {RaportZip::Sukces, -1002},
        {RaportZip::BladPozycji, -1003}, {RaportZip::Poczatek, -1004}, {RaportZip::Koniec, -1005},
    };
    for (const auto& [status, liczba] : statusy)
        EXPECT_EQ(Liczba(status), liczba);
}

}  // namespace
}  // namespace ramvel::testy
