// A restore that could not write its working directory or its destination is
// refused before anything is unpacked, with the directory and the reason.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/prawa_odtwarzania.h"
#include "ui/skrypt/skrypt.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

TEST(PrawaOdtwarzania, KatalogRoboczyICelSprawdzanePrzedRozpakowaniem) {
    const passwd* nikt = getpwnam("nobody");
    if (geteuid() != 0 || !nikt)
        GTEST_SKIP() << "wymaga roota i użytkownika nobody";
    testy::TKatalogTymczasowy katalog;
    const std::string program = katalog / "program";   // root's: Temp cannot be created there
    const std::string wlasny = katalog / "wlasny";     // nobody's
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(wlasny + "/Temp");
    ASSERT_EQ(chown(wlasny.c_str(), nikt->pw_uid, nikt->pw_gid), 0);
    ASSERT_EQ(chown((wlasny + "/Temp").c_str(), nikt->pw_uid, nikt->pw_gid), 0);
    const std::string brakWProgramie = "Użytkownik nobody nie ma prawa zapisu w katalogu " + program +
                                       " (właściciel root, grupa root, która nie ma w nim prawa zapisu).";
    struct {
        std::string Temp;
        std::string Cel;
        std::string Komunikat;  // '' when the restore may go on
    } const przypadki[] = {
        {program + "/Temp", wlasny, "Odtworzenie wymaga prawa zapisu w katalogu " + program + "/Temp.^" + brakWProgramie},
        {wlasny + "/Temp", program + "/BAZA",
         "Odtworzenie wymaga prawa zapisu w katalogu " + program + "/BAZA.^" + brakWProgramie},
        {wlasny + "/Temp", wlasny + "/Odtworzone", ""},
    };
    for (const auto& p : przypadki) {
        const std::string wynik = testy::WykonajJako(nikt->pw_uid, nikt->pw_gid, {}, [&] {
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

}  // namespace
}  // namespace ramvel
