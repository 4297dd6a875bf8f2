// Where the database password comes from, and the files refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "db/uzytkownik_bazy.h"
#include "platform/bledy.h"
#include "serwer_testowy.h"

namespace ramvel {
namespace {

using testy::TKatalogTymczasowy;
using testy::TZmiennaSrodowiska;
using testy::ZapiszPlik;
using testing::HasSubstr;
using testing::Not;

std::string Blad(const std::string& katalog) {
    try {
        HasloBazy(katalog);
    } catch (const EBlad& blad) {
        return blad.what();
    }
    return "(brak błędu)";
}

TEST(HasloBazy, ZmiennaMaPierwszenstwoPrzedPlikiem) {
    TKatalogTymczasowy katalog;
    ZapiszPlik(katalog / "haslo_bazy", "0123456789\n");
    chmod((katalog / "haslo_bazy").c_str(), 0600);
    TZmiennaSrodowiska zmienna(kZmiennaHaslaBazy, "ABCDEF0123");
    EXPECT_EQ(HasloBazy(katalog.Sciezka()), "ABCDEF0123");
}

TEST(HasloBazy, PlikObokUstawien) {
    TKatalogTymczasowy katalog;
    TZmiennaSrodowiska zmienna(kZmiennaHaslaBazy, nullptr);
    const std::string plik = katalog / "haslo_bazy";
    EXPECT_THAT(Blad(katalog.Sciezka()), HasSubstr("Brak hasła użytkownika bazy danych SYSKVR"));

    ZapiszPlik(plik, "0A1B2C3D4E\r\n");
    chmod(plik.c_str(), 0600);
    EXPECT_EQ(HasloBazy(katalog.Sciezka()), "0A1B2C3D4E");
    chmod(plik.c_str(), 0400);
    EXPECT_EQ(HasloBazy(katalog.Sciezka()), "0A1B2C3D4E");
}

TEST(HasloBazy, OdrzucaPlikCzytelnyDlaInnychIZlaPostac) {
    TKatalogTymczasowy katalog;
    TZmiennaSrodowiska zmienna(kZmiennaHaslaBazy, nullptr);
    const std::string plik = katalog / "haslo_bazy";
    struct stat stanKatalogu {};
    ASSERT_EQ(stat(katalog.Sciezka().c_str(), &stanKatalogu), 0);
    // A group other than the directory's (the installation's): root may give it.
    const gid_t obca = stanKatalogu.st_gid == 65534 ? 65533 : 65534;
    const struct {
        const char* Tresc;
        mode_t Prawa;
        bool GrupaObca;
        const char* Fragment;  // '' when the password is read
    } przypadki[] = {
        // The installation's group may read it: every member restores.
        {"0A1B2C3D4E\n", 0640, false, ""},
        {"0A1B2C3D4E\n", 0640, true, "mogą czytać lub zmieniać inni użytkownicy"},
        {"0A1B2C3D4E\n", 0660, false, "mogą czytać lub zmieniać inni użytkownicy"},
        {"0A1B2C3D4E\n", 0604, false, "mogą czytać lub zmieniać inni użytkownicy"},
        {"0a1b2c3d4e\n", 0600, false, "nie zawiera hasła bazy danych"},
        {"0A1B2C3D4\n", 0600, false, "nie zawiera hasła bazy danych"},
        {"0A1B2C3D4E0\n", 0600, false, "nie zawiera hasła bazy danych"},
        {"", 0600, false, "nie zawiera hasła bazy danych"},
    };
    for (const auto& p : przypadki) {
        if (p.GrupaObca && geteuid() != 0)
            continue;  // only root gives a file a group it is not in
        ZapiszPlik(plik, p.Tresc);
        ASSERT_EQ(chown(plik.c_str(), static_cast<uid_t>(-1), p.GrupaObca ? obca : stanKatalogu.st_gid), 0);
        chmod(plik.c_str(), p.Prawa);
        if (!*p.Fragment) {
            EXPECT_EQ(HasloBazy(katalog.Sciezka()), "0A1B2C3D4E") << std::oct << p.Prawa;
            continue;
        }
        const std::string blad = Blad(katalog.Sciezka());
        EXPECT_THAT(blad, HasSubstr(p.Fragment)) << p.Tresc << " " << std::oct << p.Prawa;
        // The password itself is never part of a message.
        EXPECT_THAT(blad, Not(HasSubstr("0A1B2C3D4E")));
    }
    TZmiennaSrodowiska zla(kZmiennaHaslaBazy, "haslo");
    EXPECT_THAT(Blad(katalog.Sciezka()), HasSubstr("Zmienna RAMVEL_HASLO_BAZY nie zawiera hasła"));
}

// What a member could put at the password file's name: a link to a
// root-only file, a FIFO that would block the open, a file of their own.
// Each is refused at once, the message says it was not read (never that a
// write was refused), and nothing of the linked file reaches it.
TEST(HasloBazy, PodlozonyPlikNieJestCzytany) {
    TKatalogTymczasowy katalog;
    TZmiennaSrodowiska zmienna(kZmiennaHaslaBazy, nullptr);
    const std::string plik = katalog / "haslo_bazy";
    ZapiszPlik(katalog / "tajny", "ABCDEF0123\n");
    chmod((katalog / "tajny").c_str(), 0600);
    const struct {
        const char* Opis;
        std::function<void()> Podloz;
        const char* Fragment;
    } przypadki[] = {
        {"dowiązanie", [&] { symlink((katalog / "tajny").c_str(), plik.c_str()); }, ": jest dowiązaniem symbolicznym"},
        {"FIFO", [&] { mkfifo(plik.c_str(), 0640); }, ": jest kolejką FIFO"},
        {"plik innego użytkownika", [&] {
             ZapiszPlik(plik, "ABCDEF0123\n");
             chmod(plik.c_str(), 0600);
             chown(plik.c_str(), 1, static_cast<gid_t>(-1));
         }, ": należy do użytkownika "},
    };
    for (const auto& p : przypadki) {
        if (geteuid() != 0 && std::string(p.Opis) == "plik innego użytkownika")
            continue;  // only root gives a file away
        unlink(plik.c_str());
        p.Podloz();
        const auto poczatek = std::chrono::steady_clock::now();
        const std::string blad = Blad(katalog.Sciezka());
        EXPECT_LT(std::chrono::steady_clock::now() - poczatek, std::chrono::seconds(2)) << p.Opis;
        EXPECT_THAT(blad, HasSubstr("Program nie użył pliku " + plik + p.Fragment)) << p.Opis;
        EXPECT_THAT(blad, Not(HasSubstr("nie zapisuje"))) << p.Opis;
        EXPECT_THAT(blad, Not(HasSubstr("ABCDEF0123"))) << p.Opis;
    }
}

}  // namespace
}  // namespace ramvel
