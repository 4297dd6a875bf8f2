// A restore that could not write its working directory or its destination, or
// whose working directory the server could not be let into, is refused before
// anything is unpacked, with the directory, the reason and the fix.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/odtworz.h"
#include "app/prawa_odtwarzania.h"
#include "db/uzytkownik_bazy.h"
#include "platform/pliki_bez_dowiazan.h"
#include "ui/skrypt/skrypt.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

TEST(PrawaOdtwarzania, KatalogRoboczyICelSprawdzanePrzedRozpakowaniem) {
    const passwd* nikt = getpwnam("nobody");
    const group* firebird = getgrnam("firebird");
    if (geteuid() != 0 || !nikt || !firebird)
        GTEST_SKIP() << "wymaga roota, użytkownika nobody i grupy firebird";
    const gid_t grupa = firebird->gr_gid;
    // The test program's own directory may lie where nobody cannot reach (a
    // build tree under /root), which would hide the installation's group and
    // the password file: the program directory is `program`, the password
    // comes from the environment.
    testy::TZmiennaNaCzas haslo(kZmiennaHaslaBazy, "haslo");
    testy::TKatalogTymczasowy katalog;
    const std::string program = katalog / "program";   // root's: Temp cannot be created there
    const std::string wlasny = katalog / "wlasny";     // nobody's
    std::filesystem::create_directories(program);
    testy::TKatalogProgramuNaCzas katalogProgramu(program);
    std::filesystem::create_directories(wlasny + "/Temp");
    ASSERT_EQ(chown(wlasny.c_str(), nikt->pw_uid, nikt->pw_gid), 0);
    ASSERT_EQ(chown((wlasny + "/Temp").c_str(), nikt->pw_uid, nikt->pw_gid), 0);
    const std::string dopisz =
        "usermod -aG firebird nobody (zmiana działa od następnego zalogowania)";
    const std::string brakWProgramie = "Użytkownik nobody nie ma prawa zapisu w katalogu " + program +
                                       " (właściciel root, grupa root, która nie ma w nim prawa zapisu). Administrator "
                                       "nadaje je grupie firebird poleceniem: chgrp firebird " + program +
                                       " && chmod g+rwxs " + program + ", a użytkownika nobody dopisuje do niej: " +
                                       dopisz + ".";
    struct {
        std::string Temp;
        std::string Cel;
        std::vector<gid_t> Grupy;
        std::string Komunikat;  // '' when the restore may go on
    } const przypadki[] = {
        {program + "/Temp", wlasny, {grupa},
         "Odtworzenie wymaga prawa zapisu w katalogu " + program + "/Temp.^" + brakWProgramie},
        {wlasny + "/Temp", program + "/BAZA", {grupa},
         "Odtworzenie wymaga prawa zapisu w katalogu " + program + "/BAZA.^" + brakWProgramie},
        // A member gives the working directories the server's group.
        {wlasny + "/Temp", wlasny + "/Odtworzone", {grupa}, ""},
        // Who is not one cannot, and the server could not write there.
        {wlasny + "/Temp", wlasny + "/Odtworzone", {},
         "Odtworzenie wymaga katalogu roboczego " + wlasny + "/Temp dostępnego dla serwera bazy danych przez grupę "
         "firebird, a użytkownik nobody do niej nie należy.^Administrator dopisuje go poleceniem: " + dopisz + "."},
    };
    for (const auto& p : przypadki) {
        const std::string wynik = testy::WykonajJako(nikt->pw_uid, nikt->pw_gid, p.Grupy, [&] {
            TSkrypt skrypt;
            if (!p.Komunikat.empty())
                skrypt.Blad(p.Komunikat);
            std::string opis = PrawaZapisuOdtwarzania(p.Temp, p.Temp + "/Baza", p.Cel) ? "tak" : "nie";
            for (const auto& blad : skrypt.Bledy())
                opis += "\n" + blad;
            return opis;
        });
        EXPECT_EQ(wynik, p.Komunikat.empty() ? "tak" : "nie") << p.Temp << " " << p.Cel;
    }
    EXPECT_FALSE(std::filesystem::exists(wlasny + "/Temp/Baza"));
}

// What the server made in the working directory is used only when it is a
// regular file of its own there: a link, a file with a second name (another
// file linked in) or one of another user is refused with the reason.
TEST(PlikSerwera, TylkoWlasnyPlikBezInnychNazw) {
    testy::TKatalogTymczasowy katalog;
    testy::ZapiszPlik(katalog / "FIRMA.fdb", "baza");
    testy::ZapiszPlik(katalog / "cenny", "cenny");
    ASSERT_EQ(link((katalog / "cenny").c_str(), (katalog / "DOWIAZANA.fdb").c_str()), 0);
    std::filesystem::create_symlink(katalog / "cenny", katalog / "SYMBOLICZNA.fdb");
    testy::ZapiszPlik(katalog / "OBCA.fdb", "obca");
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown((katalog / "OBCA.fdb").c_str(), 65534, 65534), 0);
    }
    const TDeskryptor otwarty = OtworzKatalog(katalog.Sciezka());
    struct {
        const char* Nazwa;
        const char* Powod;  // '' when it is used
    } const przypadki[] = {
        {"FIRMA.fdb", ""},
        {"DOWIAZANA.fdb", "plik ma jeszcze inną nazwę, więc nie powstał w tym katalogu"},
        {"SYMBOLICZNA.fdb", "w jego miejscu jest dowiązanie symboliczne"},
        {"OBCA.fdb", root ? "plik należy do innego użytkownika niż serwer bazy danych" : ""},
    };
    for (const auto& p : przypadki) {
        std::string powod = "stary";
        const TDeskryptor plik = OtworzPlikSerwera(otwarty.Fd(), p.Nazwa, powod);
        EXPECT_EQ(plik.Otwarty(), std::string(p.Powod).empty()) << p.Nazwa;
        EXPECT_EQ(powod, p.Powod) << p.Nazwa;
    }
}

}  // namespace
}  // namespace ramvel
