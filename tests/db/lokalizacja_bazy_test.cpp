// baza.set as TLokalizacjaBazyFile reads it, and the connection strings built from it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "db/lokalizacja_bazy.h"
#include "platform/bledy.h"
#include "platform/pliki_zaufane.h"
#include "platform/prawa_instalacji.h"
#include "platform/srodowisko.h"
#include "ui/skrypt/skrypt.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

using testy::TKatalogTymczasowy;
using testy::ZapiszPlik;

// Each test gets its own temporary program directory, set as the program directory before the test
// runs, so a TLokalizacjaBazyFile built with an empty name looks for baza.set there, as
// BrakPlikuDajeDomyslneUstawienia checks through Plik().
class LokalizacjaBazy : public testing::Test {
protected:
    // This runs before any reader is built, because the default directories (BAZA, SHARED) are
    // taken relative to the program directory.
    void SetUp() override { UstawKatalogProgramu(FProgram.Sciezka()); }
    // Cleared so that no later test resolves paths against a temporary directory that has already
    // been removed.
    void TearDown() override { UstawKatalogProgramu(""); }

    // A plain copy of the fields read, so each case can compare them after the reader itself has
    // gone out of scope.
    struct TOdczyt {
        bool Zdalna;
        std::string KatalogBazy, NazwaSerwera;
        // Only eight bits wide, so a larger number wraps: 258 gives 2 and -1 gives 255, as
        // ProtokolJestOsmiobitowy checks.
        uint8_t Protokol;
        std::string KatalogWspolny, KatalogProfilu, RozszerzenieBazy;
    };

    // Reads a baza.set of these lines (CR LF, Windows-1250 as written).
    TOdczyt Czytaj(const std::string& linie) {
        // The whole file is rewritten on each call, under a [MAIN] header, so nothing from an
        // earlier case is left in it.
        ZapiszPlik(FProgram / "baza.set", "[MAIN]\r\n" + linie);
        TLokalizacjaBazyFile plik("");
        plik.Czytaj();
        return {plik.Zdalna,         plik.KatalogBazy,    plik.NazwaSerwera,    plik.Protokol,
                plik.KatalogWspolny, plik.KatalogProfilu, plik.RozszerzenieBazy};
    }

    TKatalogTymczasowy FProgram;
};

// With no baza.set at all, the reader connects remotely to localhost with protocol 0, and every
// directory lies under the program directory.
TEST_F(LokalizacjaBazy, BrakPlikuDajeDomyslneUstawienia) {
    TLokalizacjaBazyFile plik("");
    EXPECT_EQ(plik.Plik(), FProgram / "baza.set");
    plik.Czytaj();
    EXPECT_TRUE(plik.Zdalna);
    EXPECT_EQ(plik.NazwaSerwera, "localhost");
    EXPECT_EQ(plik.Protokol, 0);
    EXPECT_EQ(plik.KatalogBazy, FProgram / "BAZA");
    EXPECT_EQ(plik.KatalogWspolny, FProgram / "SHARED");
    EXPECT_EQ(plik.KatalogProfilu, FProgram / "SHARED");
    EXPECT_EQ(plik.RozszerzenieBazy, ".gdb");
}

// REMOTE is false only when its value parses as zero ("0", "00", "0x0", "$0"). An empty value, a
// word, a bare "0x" or a number out of range counts as remote, the same as a missing key.
TEST_F(LokalizacjaBazy, RemoteJakoLiczba) {
    const struct {
        const char* Wartosc;
        bool Zdalna;
    } przypadki[] = {
        {"0", false}, {"1", true},    {"-1", true},  {"0x10", true}, {"tak", true}, {"0x0", false},
        {"$0", false}, {"$1F", true}, {"", true},    {"0x", true},   {"00", false}, {"99999999999", true},
    };
    for (const auto& p : przypadki) {
        const auto plik = Czytaj(std::string("REMOTE=") + p.Wartosc + "\r\n");
        EXPECT_EQ(plik.Zdalna, p.Zdalna) << "REMOTE=" << p.Wartosc;
    }
}

// Hexadecimal, written with 0x or $, may fill all 32 bits and is then read as signed, so
// 0xFFFFFFFF is -1. A decimal number must fit int32, so 2147483648 is refused, and so is
// 0x100000000, which needs 33 bits.
TEST_F(LokalizacjaBazy, LiczbyDziesietneISzesnastkowe) {
    EXPECT_EQ(LiczbaUstawienia("123"), 123);
    EXPECT_EQ(LiczbaUstawienia("-123"), -123);
    EXPECT_EQ(LiczbaUstawienia("0x1f"), 31);
    EXPECT_EQ(LiczbaUstawienia("$FF"), 255);
    EXPECT_EQ(LiczbaUstawienia("0xFFFFFFFF"), -1);
    EXPECT_EQ(LiczbaUstawienia("2147483647"), 2147483647);
    EXPECT_EQ(LiczbaUstawienia("-2147483648"), INT32_MIN);
    EXPECT_EQ(LiczbaUstawienia("2147483648"), std::nullopt);
    EXPECT_EQ(LiczbaUstawienia("0x100000000"), std::nullopt);
    EXPECT_EQ(LiczbaUstawienia("12a"), std::nullopt);
    EXPECT_EQ(LiczbaUstawienia(""), std::nullopt);
    EXPECT_EQ(LiczbaUstawienia("$"), std::nullopt);
}

TEST_F(LokalizacjaBazy, ProtokolJestOsmiobitowy) {
    EXPECT_EQ(Czytaj("PROTOCOL_NAME=256\r\n").Protokol, 0);
    EXPECT_EQ(Czytaj("PROTOCOL_NAME=258\r\n").Protokol, 2);
    EXPECT_EQ(Czytaj("PROTOCOL_NAME=-1\r\n").Protokol, 255);
    EXPECT_EQ(Czytaj("PROTOCOL_NAME=$2\r\n").Protokol, 2);
    // SPX is not a number, so the protocol keeps its default of 0.
    EXPECT_EQ(Czytaj("PROTOCOL_NAME=SPX\r\n").Protokol, 0);
}

// PROFIL_DIR falls back to SHARED_DIR when it is missing. An empty PROFIL_DIR leaves both
// directories at the program's SHARED.
TEST_F(LokalizacjaBazy, KatalogiWspolnyIProfilu) {
    auto plik = Czytaj("SHARED_DIR=D:\\Wsp\r\n");
    EXPECT_EQ(plik.KatalogWspolny, "D:\\Wsp");
    EXPECT_EQ(plik.KatalogProfilu, "D:\\Wsp");
    plik = Czytaj("SHARED_DIR=/srv/wsp\r\nPROFIL_DIR=/srv/profil\r\n");
    EXPECT_EQ(plik.KatalogProfilu, "/srv/profil");
    plik = Czytaj("PROFIL_DIR=\r\n");
    EXPECT_EQ(plik.KatalogWspolny, FProgram / "SHARED");
    EXPECT_EQ(plik.KatalogProfilu, FProgram / "SHARED");
}

// An empty extension or database directory takes the default, but an empty SERWER_NAME stays empty
// instead of becoming localhost.
TEST_F(LokalizacjaBazy, PustePolaIDomyslne) {
    const auto plik = Czytaj("DATABASE_FILE_EXT=\r\nSERWER_NAME=\r\nDATABASE_DIR=\r\n");
    EXPECT_EQ(plik.RozszerzenieBazy, ".gdb");
    EXPECT_EQ(plik.NazwaSerwera, "");
    EXPECT_EQ(plik.KatalogBazy, FProgram / "BAZA");
}

// Section and key names match regardless of case, and only the MAIN section counts: REMOTE=1 under
// [inne] is ignored.
TEST_F(LokalizacjaBazy, KluczeBezWzgleduNaWielkoscLiterIPolskieZnaki) {
    // Windows-1250 bytes: "/dane/księgowość" in the file's own code page.
    ZapiszPlik(FProgram / "baza.set",
               "[inne]\r\nREMOTE=1\r\n[main]\r\nremote=0\r\nDatabase_Dir=/dane/ksi\xEAgowo\x9C\xE6\r\n"
               "DATABASE_FILE_EXT=.fdb\r\n");
    TLokalizacjaBazyFile plik("");
    plik.Czytaj();
    EXPECT_FALSE(plik.Zdalna);
    // The Windows-1250 bytes of the value come back converted to UTF-8.
    EXPECT_EQ(plik.KatalogBazy, "/dane/księgowość");
    EXPECT_EQ(plik.RozszerzenieBazy, ".fdb");
}

// A DATABASE_DIR (or any directory of baza.set) longer than a path can be,
// and a baza.set far larger than settings are: told at once, never walked.
TEST_F(LokalizacjaBazy, ZaDlugiKatalogOdrzuconyOdRazu) {
    // A path is quoted by its first 60 bytes followed by an ellipsis, then its full length and the
    // 4095 limit. For example, "/" plus 59 letters are the 60 bytes shown out of 8001.
    struct {
        const char* Opis;
        std::string Linia;
        std::string Komunikat;
    } const przypadki[] = {
        {"katalog bazy", "DATABASE_DIR=/" + std::string(8000, 'a') + "\r\n",
         "Katalog w pliku " + (FProgram / "baza.set") + " jest za długi. Ścieżka \"/" + std::string(59, 'a') +
             "…\" ma 8001 bajtów, a system przyjmuje najwyżej 4095."},
        {"katalog wspólny", "SHARED_DIR=" + std::string(4096, '/') + "\r\n",
         "Katalog w pliku " + (FProgram / "baza.set") + " jest za długi. Ścieżka \"" + std::string(60, '/') +
             "…\" ma 4096 bajtów, a system przyjmuje najwyżej 4095."},
        {"plik 2 MB", "DATABASE_DIR=/" + std::string(2 * 1024 * 1024, 'a') + "\r\n",
         "Plik " + (FProgram / "baza.set") +
             " jest większy niż 1 MB, więc nie jest plikiem ustawień i nie został odczytany."},
    };
    for (const auto& p : przypadki) {
        ZapiszPlik(FProgram / "baza.set", "[MAIN]\r\n" + p.Linia);
        TSkrypt skrypt;
        // skrypt.Blad sets the message the reading is expected to show before it ends with
        // EPrzerwanie.
        skrypt.Blad("Błąd czytania ustawień dostępu do bazy danych.\r" + p.Komunikat);
        TLokalizacjaBazyFile plik("");
        const auto poczatek = std::chrono::steady_clock::now();
        EXPECT_THROW(plik.Czytaj(), EPrzerwanie) << p.Opis;
        // The time limit checks that the length and size limits are applied before the path is
        // walked or the 2 MB file is parsed.
        EXPECT_LT(std::chrono::steady_clock::now() - poczatek, std::chrono::seconds(1)) << p.Opis;
        EXPECT_THAT(skrypt.Bledy(), testing::IsEmpty()) << p.Opis;
    }
}

// A directory at the place of baza.set is refused. The message names the current user as the one
// who could have put it there, and it gives root a removal command and the installation owner who
// should recreate the file.
TEST_F(LokalizacjaBazy, BladCzytaniaToKomunikatICichePrzerwanie) {
    // A directory where the file should be cannot be read as one.
    ASSERT_EQ(mkdir((FProgram / "baza.set").c_str(), 0755), 0);
    TSkrypt skrypt;
    const std::string bazaSet = FProgram / "baza.set";
    skrypt.Blad("Błąd czytania ustawień dostępu do bazy danych.\rProgram nie użył pliku " + bazaSet +
                ": jest katalogiem, a nie zwykłym plikiem, więc mógł go podłożyć lub podmienić użytkownik " +
                NazwaUzytkownika(geteuid()) + ". Aby to naprawić, wykonaj jako root: rm -r -- " + bazaSet +
                " (i utwórz plik ponownie jako " + NazwaUzytkownika(WlascicielInstalacji(FProgram.Sciezka())) + ")");
    TLokalizacjaBazyFile plik("");
    EXPECT_THROW(plik.Czytaj(), EPrzerwanie);
    EXPECT_THAT(skrypt.Bledy(), testing::IsEmpty());
}

// A local path ignores both the server and the protocol and adds a separator only when it is
// missing, in the style of the path ("/" or "\"). A remote path uses server:path for protocol 0,
// \\server\path for 1 and server@path for 2; any other protocol gives an empty string.
TEST(SciezkaPolaczenia, PostaciDlaProtokolow) {
    EXPECT_EQ(SciezkaPolaczenia(false, "serwer", 0, "systemkv.gdb", "C:\\Dane\\"), "C:\\Dane\\systemkv.gdb");
    EXPECT_EQ(SciezkaPolaczenia(false, "serwer", 7, "systemkv.gdb", "/dane"), "/dane/systemkv.gdb");
    EXPECT_EQ(SciezkaPolaczenia(true, "serwer", 0, "f.gdb", "/dane/"), "serwer:/dane/f.gdb");
    EXPECT_EQ(SciezkaPolaczenia(true, "serwer", 1, "f.gdb", "C:\\Dane"), "\\\\serwer\\C:\\Dane\\f.gdb");
    EXPECT_EQ(SciezkaPolaczenia(true, "serwer", 2, "f.gdb", "C:\\Dane"), "serwer@C:\\Dane\\f.gdb");
    EXPECT_EQ(SciezkaPolaczenia(true, "serwer", 3, "f.gdb", "C:\\Dane"), "");
}

// A local connection always maps to psLokalny. A remote one maps protocols 0 to 2, and an unknown
// protocol also falls back to psLokalny. NazwaUslugi then builds the service_mgr name in the
// matching style.
TEST(NazwaUslugi, ProtokolySerwisu) {
    EXPECT_EQ(ProtokolSerwisu(false, 0), TProtokolSerwisu::psLokalny);
    EXPECT_EQ(ProtokolSerwisu(false, 2), TProtokolSerwisu::psLokalny);
    EXPECT_EQ(ProtokolSerwisu(true, 0), TProtokolSerwisu::psTCP);
    EXPECT_EQ(ProtokolSerwisu(true, 1), TProtokolSerwisu::psNamedPipe);
    EXPECT_EQ(ProtokolSerwisu(true, 2), TProtokolSerwisu::psSPX);
    EXPECT_EQ(ProtokolSerwisu(true, 3), TProtokolSerwisu::psLokalny);
    EXPECT_EQ(NazwaUslugi(TProtokolSerwisu::psTCP, "srv"), "srv:service_mgr");
    EXPECT_EQ(NazwaUslugi(TProtokolSerwisu::psSPX, "srv"), "srv@service_mgr");
    EXPECT_EQ(NazwaUslugi(TProtokolSerwisu::psNamedPipe, "srv"), "\\\\srv\\service_mgr");
    EXPECT_EQ(NazwaUslugi(TProtokolSerwisu::psLokalny, "srv"), "service_mgr");
    // A remote server with protocol 3: no connection string, the local service.
    EXPECT_EQ(NazwaUslugi(ProtokolSerwisu(true, 3), "srv"), "service_mgr");
}

}  // namespace
}  // namespace ramvel
