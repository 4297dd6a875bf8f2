// The connection test when the local server is not running. The whole process
// uses a test installation of its own: FIREBIRD names its root before the
// client library is first used, so a local attach goes to that installation's
// port, where nothing runs until a test starts it. The machine's server is
// never stopped.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "db/serwer_lokalny.h"
#include "db/test_polaczenia.h"
#include "db/uzytkownik_bazy.h"
#include "instalacja_testowa.h"
#include "narzedzia_firebirda.h"
#include "serwer_testowy.h"
#include "ui/skrypt/skrypt.h"

namespace ramvel {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

const char* const kPytanie = "Serwer bazy danych nie jest uruchomiony.^Czy uruchomić?";

testy::TInstalacjaTestowa* Instalacja() { return testy::TSrodowiskoInstalacji::Biezaca(); }

[[maybe_unused]] testing::Environment* const kSrodowisko =
    testing::AddGlobalTestEnvironment(new testy::TSrodowiskoInstalacji);

class SerwerZatrzymany : public testing::Test {
protected:
    void SetUp() override {
        if (!Instalacja())
            GTEST_SKIP() << "a test installation is set up and started only by root";
        // The password; the server itself is this process's own installation.
        RAMVEL_WYMAGAJ_SERWERA();
        FProgram = std::make_unique<testy::TProgramTestowy>(FKatalog.Sciezka());
        Instalacja()->WpiszDoUstawien(FProgram->Sciezka());
        ASSERT_FALSE(SerwerUruchomiony());
    }
    void TearDown() override {
        EXPECT_THAT(FSkrypt.Bledy(), IsEmpty());
        if (Instalacja())
            Instalacja()->ZatrzymajSerwer();
    }

    testy::TKatalogSerwera FKatalog;
    std::unique_ptr<testy::TProgramTestowy> FProgram;
    TSkrypt FSkrypt;
};

TEST_F(SerwerZatrzymany, NieToBladZPowodemKlienta) {
    TTestDatabaseConnect test;
    test.CzytajUstawienia();
    FSkrypt.Pytanie(kPytanie, "&Nie");
    EXPECT_FALSE(test.Testuj(false));
    EXPECT_THAT(test.OstatniBlad, HasSubstr("Unable to complete network request"));

    FSkrypt.Pytanie(kPytanie, "&Nie").Blad("Błąd podczas łączenia z bazą danych.\r" + test.OstatniBlad);
    EXPECT_FALSE(test.Testuj(true));
    EXPECT_FALSE(SerwerUruchomiony());
}

TEST_F(SerwerZatrzymany, TakUruchamiaSerwer) {
    TTestDatabaseConnect test;
    test.CzytajUstawienia();
    // Started and waited for: the attach now reaches a server, which has no
    // system database to open yet.
    FSkrypt.Pytanie(kPytanie, "&Tak");
    EXPECT_FALSE(test.Testuj(false));
    EXPECT_TRUE(SerwerUruchomiony());
    EXPECT_THAT(test.OstatniBlad, HasSubstr(FKatalog / "systemkv.gdb"));
    EXPECT_THAT(test.OstatniBlad, testing::Not(HasSubstr("network request")));

    // A running server: no question, and the attach succeeds.
    testy::TBazaTestowa systemowa(FKatalog / "systemkv.gdb");
    EXPECT_TRUE(test.Testuj(true));
    EXPECT_EQ(test.OstatniBlad, "");
}

// The server Ramvel starts inherits none of its passwords: neither in its
// environment nor on its command line.
TEST_F(SerwerZatrzymany, UruchomionySerwerNieDostajeHasla) {
    const char* const haslo = "A1B2C3D4E5";
    testy::TZmiennaSrodowiska hasloBazy(kZmiennaHaslaBazy, haslo);
    testy::TZmiennaSrodowiska hasloKlienta("ISC_PASSWORD", haslo);
    ASSERT_TRUE(UruchomSerwer());
    std::optional<pid_t> pid;
    for (int i = 0; i < 100 && !pid; ++i) {
        pid = Instalacja()->PidSerwera();
        if (!pid)
            usleep(50000);
    }
    ASSERT_TRUE(pid.has_value());
    for (const char* plik : {"environ", "cmdline"}) {
        SCOPED_TRACE(plik);
        std::ifstream strumien("/proc/" + std::to_string(*pid) + "/" + plik, std::ios::binary);
        const std::string tresc((std::istreambuf_iterator<char>(strumien)), std::istreambuf_iterator<char>());
        EXPECT_FALSE(tresc.empty());
        EXPECT_EQ(tresc.find(haslo), std::string::npos);
        EXPECT_EQ(tresc.find(kZmiennaHaslaBazy), std::string::npos);
        EXPECT_EQ(tresc.find("ISC_PASSWORD"), std::string::npos);
    }
}

// What a child gets: everything but the two password variables; the server
// also its root in FIREBIRD, once.
TEST(SrodowiskoPotomka, BezHasel) {
    const char* const nasze[] = {"PATH=/usr/bin",
                                 "RAMVEL_HASLO_BAZY=A1B2C3D4E5",
                                 "ISC_PASSWORD=masterkey",
                                 "ISC_USER=SYSKVR",
                                 "RAMVEL_HASLO_BAZY_X=nie hasło",
                                 "FIREBIRD=/inny",
                                 "XISC_PASSWORD=1",
                                 "LC_ALL=C",
                                 nullptr};
    EXPECT_THAT(SrodowiskoBezHasel(nasze),
                testing::ElementsAre("PATH=/usr/bin", "ISC_USER=SYSKVR", "RAMVEL_HASLO_BAZY_X=nie hasło",
                                     "FIREBIRD=/inny", "XISC_PASSWORD=1", "LC_ALL=C"));
    // The server's locale is UTF-8 whatever ours is: it opens files by UTF-8 names.
    EXPECT_THAT(SrodowiskoSerwera(nasze, "/opt/fb"),
                testing::ElementsAre("PATH=/usr/bin", "ISC_USER=SYSKVR", "RAMVEL_HASLO_BAZY_X=nie hasło",
                                     "XISC_PASSWORD=1", "FIREBIRD=/opt/fb", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"));
    const char* const puste[] = {nullptr};
    EXPECT_THAT(SrodowiskoBezHasel(puste), IsEmpty());
}

}  // namespace
}  // namespace ramvel
