// The backup format in a backup's head, and which servers read it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "db/format_kopii.h"
#include "platform/bledy.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;

TEST(FormatKopii, PierwszyAtrybutPierwszegoRekordu) {
    struct {
        std::string Poczatek;
        std::optional<int32_t> Oczekiwany;
    } const przypadki[] = {
        // As gbak 3.0 and 4.0 begin a backup: record 0, item 2, four bytes.
        {"\x00\x02\x04\x0a\x00\x00\x00\x04\x04\x01\x00\x00\x00"s, 10},
        {"\x00\x02\x04\x0b\x00\x00\x00"s, 11},
        {"\x00\x02\x01\x09"s, 9},           // a shorter number is still one
        {"\x00\x02\x04\x0a\x00\x00"s, {}},  // cut inside the number
        {"\x00\x02\x00"s, {}},              // no number at all
        {"\x00\x02\x05\x0a\x00\x00\x00\x00"s, {}},
        {"\x00\x01\x04\x0a\x00\x00\x00"s, {}},  // another item first
        {"\x01\x02\x04\x0a\x00\x00\x00"s, {}},  // another record
        {"\x00\x02\x04\x00\x00\x00\x00"s, {}},  // version 0
        {"\x00\x02\x04\x0a\x00\x00\x01"s, {}},  // far beyond any gbak
        {"PK\x03\x04"s, {}},
        {""s, {}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(FormatKopii(p.Poczatek), p.Oczekiwany) << testing::PrintToString(p.Poczatek);
}

TEST(FormatKopii, SerweryIIchFormaty) {
    struct {
        const char* Wersja;
        std::optional<int32_t> Najnowszy;
    } const przypadki[] = {
        {"LI-V3.0.12.33787 Firebird 3.0", 10},
        {"LI-V3.0.11.33637 Firebird 3.0", 10},
        {"LI-V4.0.5.3140 Firebird 4.0", 11},
        {"WI-V2.5.9.27139 Firebird 2.5", 9},
        {"LI-V5.0.1.1469 Firebird 5.0", 11},
        {"LI-T6.0.0.1 Firebird 6.0 Initial", 12},
        {"LI-V9.1.0.1 Firebird 9.1", {}},  // not known: the server decides
        {"LI ...", {}},
        {"", {}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(NajnowszyFormatSerwera(p.Wersja), p.Najnowszy) << p.Wersja;
    EXPECT_EQ(SerwerFormatu(10), "3.0");
    EXPECT_EQ(SerwerFormatu(11), "4.0");  // 5.0 writes it too, but 4.0 reads it already
    EXPECT_EQ(SerwerFormatu(13), std::nullopt);
}

TEST(FormatKopii, KomunikatNazywaObieWersjeICoZainstalowac) {
    EXPECT_EQ(KomunikatZaNowejKopii("/k/FIRMA.gbk", 11, "LI-V3.0.12.33787 Firebird 3.0", 10),
              "Kopii /k/FIRMA.gbk nie można odtworzyć na tym komputerze: wykonał ją serwer Firebird 4.0 lub "
              "nowszy (format kopii 11), a serwer na tym komputerze to Firebird 3.0, który odtwarza kopie w "
              "formacie do 10. Zainstaluj serwer Firebird 4.0 (w Debianie pakiet firebird4.0-server) albo odtwórz "
              "kopię na komputerze z takim serwerem. Nic nie zostało zmienione.");
    const std::string nieznany = KomunikatZaNowejKopii("/k/F.gbk", 40, "LI-V4.0.5.3140 Firebird 4.0", 11);
    EXPECT_THAT(nieznany, HasSubstr("serwer Firebird nowszy niż 4.0 (format kopii 40)"));
    EXPECT_THAT(nieznany, HasSubstr("Zainstaluj nowszy serwer Firebird"));
}

TEST(FormatKopii, PlikNowszejKopiiJestOdrzucanyPrzedOdtworzeniem) {
    testy::TKatalogTymczasowy katalog;
    const std::string plik = katalog / "FIRMA.gbk";
    testy::ZapiszPlik(plik, "\x00\x02\x04\x0b\x00\x00\x00\x04\x04\x01\x00\x00\x00"s);
    try {
        SprawdzFormatKopii(plik, "LI-V3.0.12.33787 Firebird 3.0");
        FAIL() << "brak błędu";
    } catch (const EBlad& blad) {
        EXPECT_THAT(blad.what(), HasSubstr("Kopii " + plik + " nie można odtworzyć"));
    }
    // The same backup on a server that reads it, one it does not know, a
    // file that is no backup or none at all: left to the restore.
    EXPECT_NO_THROW(SprawdzFormatKopii(plik, "LI-V4.0.5.3140 Firebird 4.0"));
    EXPECT_NO_THROW(SprawdzFormatKopii(plik, "LI-V9.0.0.1 Firebird 9.0"));
    testy::ZapiszPlik(katalog / "inny.gbk", "nie kopia");
    EXPECT_NO_THROW(SprawdzFormatKopii(katalog / "inny.gbk", "LI-V3.0.12.33787 Firebird 3.0"));
    EXPECT_NO_THROW(SprawdzFormatKopii(katalog / "brak.gbk", "LI-V3.0.12.33787 Firebird 3.0"));
}

}  // namespace
}  // namespace ramvel
