// The reason a user cannot write a directory, as that user sees it: each
// case runs in a child process acting as "nobody".
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <gtest/gtest.h>

#include "files/prawa_zapisu.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

TEST(PrawaZapisu, PowodPodanyZanimCokolwiekZapisano) {
    const passwd* nikt = getpwnam("nobody");
    const group* grupa = getgrnam("users");
    if (geteuid() != 0 || !nikt || !grupa)
        GTEST_SKIP() << "wymaga roota, użytkownika nobody i grupy users";
    const uid_t uid = nikt->pw_uid;
    const gid_t gid = nikt->pw_gid;
    const gid_t users = grupa->gr_gid;
    testy::TKatalogTymczasowy katalog;
    const auto utworz = [&](const std::string& nazwa, mode_t prawa, uid_t wlasciciel, gid_t grupaKatalogu) {
        const std::string sciezka = katalog / nazwa;
        std::filesystem::create_directory(sciezka);
        ASSERT_EQ(chown(sciezka.c_str(), wlasciciel, grupaKatalogu), 0);
        ASSERT_EQ(chmod(sciezka.c_str(), prawa), 0);
    };
    utworz("roota", 0755, 0, 0);
    utworz("grupy", 02770, 0, users);
    utworz("wlasny", 0555, uid, gid);
    utworz("otwarty", 0755, uid, gid);
    testy::ZapiszPlik(katalog / "plik", "");

    struct {
        std::string Katalog;
        std::vector<gid_t> Grupy;
        std::string Powod;  // '' when the user may write
    } const przypadki[] = {
        {katalog / "roota", {},
         "Użytkownik nobody nie ma prawa zapisu w katalogu " + katalog / "roota" +
             " (właściciel root, grupa root, która nie ma w nim prawa zapisu)."},
        // A directory not there yet is created in the nearest one above it.
        {katalog / "roota/Temp/Baza", {},
         "Użytkownik nobody nie ma prawa zapisu w katalogu " + katalog / "roota" +
             " (właściciel root, grupa root, która nie ma w nim prawa zapisu)."},
        {katalog / "grupy", {},
         "Pisać w katalogu " + katalog / "grupy" +
             " mogą członkowie grupy users, a użytkownik nobody do niej nie należy. Dopisz go do grupy "
             "(adduser nobody users) i zaloguj go ponownie."},
        {katalog / "grupy/", {users}, ""},
        {katalog / "wlasny", {},
         "Użytkownik nobody jest właścicielem katalogu " + katalog / "wlasny" +
             ", ale prawa katalogu nie pozwalają mu w nim pisać."},
        {katalog / "otwarty/Temp/Baza", {}, ""},
        {katalog / "plik/cel", {}, ""},
    };
    for (const auto& p : przypadki) {
        const std::string powod = testy::WykonajJako(uid, gid, p.Grupy, [&] {
            return BrakPrawaZapisu(p.Katalog).value_or("");
        });
        EXPECT_EQ(powod, p.Powod) << p.Katalog;
    }
    EXPECT_FALSE(std::filesystem::exists(katalog / "otwarty/Temp")) << "sprawdzenie niczego nie tworzy";
}

}  // namespace
}  // namespace ramvel
