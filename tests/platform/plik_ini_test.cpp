/*
 * Tests the INI text functions WartoscIni and ZmienWartoscIni through tables of text before and
 * after, each row run as its own parameterized test with Opis in the failure message. Then it
 * tests TPlikIni on real files: values stored in CP1250 and read back as UTF-8, a user file
 * layered over an installation file, and files refused with an EBlad that names them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/bledy.h"
#include "platform/plik_ini.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

// Plik is a std::string so rows built with the s literal can hold NUL bytes. A nullopt Oczekiwana
// means the key is absent, unlike an empty value.
struct TPrzypadekOdczytu {
    const char* Opis;
    std::string Plik;
    const char* Sekcja;
    const char* Klucz;
    std::optional<std::string> Oczekiwana;
};

class OdczytIni : public ::testing::TestWithParam<TPrzypadekOdczytu> {};

TEST_P(OdczytIni, Wartosc) {
    const auto& p = GetParam();
    EXPECT_EQ(WartoscIni(p.Plik, p.Sekcja, p.Klucz), p.Oczekiwana) << p.Opis;
}

using namespace std::string_literals;

// Section and key match ignoring case, including Polish letters in the file's CP1250 bytes. The
// first occurrence wins, even over a repeated section. Spaces around key and value are trimmed,
// and one outer pair of quotes is removed while inner spaces stay. Lines without '=', ';' comments
// and keys before any section are skipped. An unclosed section header matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Przypadki, OdczytIni,
    ::testing::Values(
        TPrzypadekOdczytu{"prosty", "[Kopia]\r\nFirma=ABC\r\n", "Kopia", "Firma", "ABC"},
        TPrzypadekOdczytu{"wielkosc liter sekcji i klucza", "[KOPIA]\nfirma=ABC\n", "kopia", "FIRMA", "ABC"},
        TPrzypadekOdczytu{"polskie litery w nazwie", "[Sekcja]\n\xA3\xF3" "d\x9F=1\n", "sekcja", "ŁÓDŹ", "1"},
        TPrzypadekOdczytu{"pierwsze wystapienie wygrywa", "[A]\nk=1\nk=2\n[A]\nk=3\n", "A", "k", "1"},
        TPrzypadekOdczytu{"odstepy i cudzyslowy", "[A]\n  k  =   \"  x y \"  \n", "A", "k", "  x y "},
        TPrzypadekOdczytu{"jedna para cudzyslowow", "[A]\nk=\"\"x\"\"\n", "A", "k", "\"x\""},
        TPrzypadekOdczytu{"brak klucza", "[A]\nk=1\n", "A", "x", std::nullopt},
        TPrzypadekOdczytu{"klucz w innej sekcji", "[A]\nk=1\n[B]\n", "B", "k", std::nullopt},
        TPrzypadekOdczytu{"klucz przed sekcja", "k=0\n[A]\nk=1\n", "A", "k", "1"},
        TPrzypadekOdczytu{"linia bez rownosci", "[A]\nsmieci\nk=1\n", "A", "k", "1"},
        TPrzypadekOdczytu{"bajty NUL", "[A]\n\0\0=\0\nk=1\0\n"s, "A", "k", "1"},
        TPrzypadekOdczytu{"bez konca linii", "[A]\nk=ostatni", "A", "k", "ostatni"},
        TPrzypadekOdczytu{"komentarz", "[A]\n;k=1\nk=2\n", "A", "k", "2"},
        TPrzypadekOdczytu{"pusta wartosc", "[A]\nk=\n", "A", "k", ""},
        TPrzypadekOdczytu{"niedomknieta sekcja", "[A\nk=1\n", "A", "k", std::nullopt},
        TPrzypadekOdczytu{"pusty plik", "", "A", "k", std::nullopt}));

struct TPrzypadekZapisu {
    const char* Opis;
    std::string Przed;
    const char* Sekcja;
    const char* Klucz;
    const char* Wartosc;
    std::string Po;
};

class ZapisIni : public ::testing::TestWithParam<TPrzypadekZapisu> {};

TEST_P(ZapisIni, ZmieniaTylkoSwojaLinie) {
    const auto& p = GetParam();
    // ZmienWartoscIni returns the new text and leaves every other line as it was.
    EXPECT_EQ(ZmienWartoscIni(p.Przed, p.Sekcja, p.Klucz, p.Wartosc), p.Po) << p.Opis;
}

// An existing key's line becomes Key=Value, spelled as the caller gave the key. A new key goes
// after the section's last non-empty line, ahead of blank lines. A new section is appended, adding
// the missing line end in the file's "\n" style, while an empty file or an end without a line
// break gets "\r\n". Junk and NUL bytes stay, and the changed line keeps its missing line end.
INSTANTIATE_TEST_SUITE_P(
    Przypadki, ZapisIni,
    ::testing::Values(
        TPrzypadekZapisu{"zmiana istniejacego", "; opis\r\n[A]\r\nk = 1\r\nx=2\r\n", "a", "K", "9",
                         "; opis\r\n[A]\r\nK=9\r\nx=2\r\n"},
        TPrzypadekZapisu{"nowy klucz po ostatniej linii sekcji", "[A]\r\nx=2\r\n\r\n[B]\r\n", "A", "k", "1",
                         "[A]\r\nx=2\r\nk=1\r\n\r\n[B]\r\n"},
        TPrzypadekZapisu{"nowa sekcja na koncu bez konca linii", "[A]\nx=2", "B", "k", "1", "[A]\nx=2\n[B]\nk=1\n"},
        TPrzypadekZapisu{"pusty plik", "", "USTAWIENIA", "RodzOdtwarz", "2", "[USTAWIENIA]\r\nRodzOdtwarz=2\r\n"},
        TPrzypadekZapisu{"smieci i NUL zostaja", "\x01\x02\r\n[A]\r\n\0x\r\nk=1"s, "A", "k", "2",
                         "\x01\x02\r\n[A]\r\n\0x\r\nk=2"s},
        TPrzypadekZapisu{"sekcja bez kluczy bez konca linii", "[A]", "A", "k", "1", "[A]\r\nk=1\r\n"}));

TEST(PlikIni, ZapisIOdczytPlikuWCp1250) {
    testy::TKatalogTymczasowy katalog;
    const std::string sciezka = katalog / "x.ini";
    testy::ZapiszPlik(sciezka, "[USTAWIENIA]\r\n; komentarz\r\nPathInnaLokal=/a\r\n");
    TPlikIni ini(sciezka);
    // The section is matched to "[USTAWIENIA]" ignoring case, the new key lands after the
    // section's last line, and the value is stored as CP1250 bytes.
    ini.Zapisz("ustawienia", "PathInneMiejsce", "/srv/Łódź");
    EXPECT_EQ(testy::CzytajPlik(sciezka),
              "[USTAWIENIA]\r\n; komentarz\r\nPathInnaLokal=/a\r\nPathInneMiejsce=/srv/\xA3\xF3" "d\x9F\r\n");
    EXPECT_EQ(ini.CzytajTekst("USTAWIENIA", "pathinnemiejsce"), "/srv/Łódź");
    // Klucze lists the keys in file order with the file's spelling.
    EXPECT_THAT(ini.Klucze("USTAWIENIA"), ::testing::ElementsAre("PathInnaLokal", "PathInneMiejsce"));
    // Text with no CP1250 form cannot be saved and raises.
    EXPECT_THROW(ini.Zapisz("USTAWIENIA", "x", "日本"), EBlad);
    // A missing file reads as no value, not as an error, unlike the unreadable one in the next
    // test.
    EXPECT_EQ(TPlikIni(katalog / "brak.ini").Czytaj("A", "k"), std::nullopt);
}

// A user's settings over the installation's: the user's key wins, a key only
// the installation has still reads, and writes never reach the installation.
TEST(PlikIni, PlikZapasowyPodPlikiemUzytkownika) {
    testy::TKatalogTymczasowy katalog;
    const std::string uzytkownika = katalog / "uzytkownika.ini";
    const std::string instalacji = katalog / "instalacji.ini";
    const std::string tresc = "[USTAWIENIA]\r\nRodzOdtwarz=2\r\nPathInnaLokal=/kopie\r\n[NAPEDY]\r\nA=/mnt/a\r\n";
    testy::ZapiszPlik(instalacji, tresc);
    TPlikIni ini(uzytkownika, instalacji);
    EXPECT_EQ(ini.CzytajTekst("USTAWIENIA", "RodzOdtwarz"), "2");
    ini.Zapisz("USTAWIENIA", "RodzOdtwarz", "1");
    ini.Zapisz("NAPEDY", "B", "/mnt/b");
    EXPECT_EQ(testy::CzytajPlik(instalacji), tresc);
    // The user file is created holding only what was written, with sections in the order they were
    // first written.
    EXPECT_EQ(testy::CzytajPlik(uzytkownika), "[USTAWIENIA]\r\nRodzOdtwarz=1\r\n[NAPEDY]\r\nB=/mnt/b\r\n");
    EXPECT_EQ(ini.CzytajTekst("USTAWIENIA", "rodzodtwarz"), "1");
    EXPECT_EQ(ini.CzytajTekst("USTAWIENIA", "PathInnaLokal"), "/kopie");
    EXPECT_EQ(ini.Czytaj("USTAWIENIA", "PathInneMiejsce"), std::nullopt);
    // User keys come first, then installation keys not already present, so RodzOdtwarz is listed
    // once.
    EXPECT_THAT(ini.Klucze("NAPEDY"), ::testing::ElementsAre("B", "A"));
    EXPECT_THAT(ini.Klucze("USTAWIENIA"), ::testing::ElementsAre("RodzOdtwarz", "PathInnaLokal"));
}

TEST(PlikIni, NieczytelnyPlikToBladANieBrakWartosci) {
    testy::TKatalogTymczasowy katalog;
    // A directory in place of the file cannot be read as one.
    EXPECT_THROW(TPlikIni(katalog.Sciezka()).Czytaj("A", "k"), EBlad);
}

// Settings that are a link to an endless device, or far larger than any
// settings file: refused at once with a message naming the file, for a read
// and for a write, and nothing is written.
TEST(PlikIni, UrzadzenieIOgromnyPlikOdrzuconeOdRazu) {
    testy::TKatalogTymczasowy katalog;
    // A link to an endless device; reading it without a check would never end.
    std::filesystem::create_symlink("/dev/zero", katalog / "ramvel.ini");
    testy::ZapiszPlik(katalog / "ogromny.ini", "[A]\r\nk=1\r\n" + std::string(2 * 1024 * 1024, ';'));
    struct {
        std::string Plik;
        const char* Komunikat;
    } const przypadki[] = {
        {katalog / "ramvel.ini", " nie jest zwykłym plikiem, więc nie odczytano go jako pliku ustawień."},
        {katalog / "ogromny.ini", " jest większy niż 1 MB, więc nie jest plikiem ustawień i nie został odczytany."},
    };
    for (const auto& p : przypadki) {
        TPlikIni ini(p.Plik);
        // Each file is tried both for a read and for a write, and each must raise.
        for (const auto& czynnosc : std::vector<std::function<void()>>{
                 [&] { ini.Czytaj("A", "k"); }, [&] { ini.Zapisz("A", "k", "2"); }}) {
            try {
                czynnosc();
                ADD_FAILURE() << p.Plik;
            } catch (const EBlad& blad) {
                EXPECT_EQ(std::string(blad.what()), "Plik " + p.Plik + p.Komunikat);
            }
        }
    }
    // The link itself is still there, not replaced by a written file.
    EXPECT_TRUE(std::filesystem::is_symlink(katalog / "ramvel.ini"));
}

}  // namespace
}  // namespace ramvel
