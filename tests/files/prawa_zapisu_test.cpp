// The reason a user cannot write a directory, as that user sees it: each
// case runs in a child process acting as "nobody".
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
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
    // Changing owners and acting as another user need root, and the cases use the nobody account
    // and the users group; without any of them the test is skipped rather than failed.
    if (geteuid() != 0 || !nikt || !grupa)
        GTEST_SKIP() << "wymaga roota, użytkownika nobody i grupy users";
    const uid_t uid = nikt->pw_uid;
    const gid_t gid = nikt->pw_gid;
    // users is the installation's group, passed to BrakPrawaZapisu and named in the suggested
    // commands; nobody's own primary group is only the child's group.
    const gid_t users = grupa->gr_gid;
    testy::TKatalogTymczasowy katalog;
    // An ASSERT inside this lambda returns from the lambda alone, so a failed chown or chmod still
    // lets the test go on and fail later.
    const auto utworz = [&](const std::string& nazwa, mode_t prawa, uid_t wlasciciel, gid_t grupaKatalogu) {
        const std::string sciezka = katalog / nazwa;
        std::filesystem::create_directory(sciezka);
        ASSERT_EQ(chown(sciezka.c_str(), wlasciciel, grupaKatalogu), 0);
        ASSERT_EQ(chmod(sciezka.c_str(), prawa), 0);
    };
    // Only root may write in roota; 02770 makes grupy writable for users, with the setgid bit;
    // grupy_bez_zapisu belongs to users but lacks group write; wlasny is nobody's own yet
    // read-only; otwarty is nobody's and writable.
    utworz("roota", 0755, 0, 0);
    utworz("grupy", 02770, 0, users);
    utworz("grupy_bez_zapisu", 02750, 0, users);
    utworz("wlasny", 0555, uid, gid);
    utworz("otwarty", 0755, uid, gid);
    // A regular file, used below as if it were a directory on a path; the table expects no reason
    // for a path through it.
    testy::ZapiszPlik(katalog / "plik", "");

    // Grupy are the supplementary groups the child acts with; an empty Powod means the user may
    // write.
    struct {
        std::string Katalog;
        std::vector<gid_t> Grupy;
        std::string Powod;  // '' when the user may write
    } const przypadki[] = {
        // The fix names the installation's group (here: users) and the user's joining it.
        {katalog / "roota", {},
         "Użytkownik nobody nie ma prawa zapisu w katalogu " + katalog / "roota" +
             " (właściciel root, grupa root, która nie ma w nim prawa zapisu). Administrator nadaje je grupie "
             "users poleceniem: chgrp users " + katalog / "roota" + " && chmod g+rwxs " + katalog / "roota" +
             ", a użytkownika nobody dopisuje do niej: usermod -aG users nobody (zmiana działa od następnego "
             "zalogowania)."},
        // A directory not there yet is created in the nearest one above it.
        {katalog / "roota/Temp/Baza", {},
         "Użytkownik nobody nie ma prawa zapisu w katalogu " + katalog / "roota" +
             " (właściciel root, grupa root, która nie ma w nim prawa zapisu). Administrator nadaje je grupie "
             "users poleceniem: chgrp users " + katalog / "roota" + " && chmod g+rwxs " + katalog / "roota" +
             ", a użytkownika nobody dopisuje do niej: usermod -aG users nobody (zmiana działa od następnego "
             "zalogowania)."},
        {katalog / "grupy", {},
         "Pisać w katalogu " + katalog / "grupy" +
             " mogą członkowie grupy users, a użytkownik nobody do niej nie należy. Administrator dopisuje go "
             "poleceniem: usermod -aG users nobody (zmiana działa od następnego zalogowania)."},
        {katalog / "grupy/", {users}, ""},
        // The group's directory lacks the group's write right; a member acting with it is told only that.
        {katalog / "grupy_bez_zapisu", {users},
         "Użytkownik nobody nie ma prawa zapisu w katalogu " + katalog / "grupy_bez_zapisu" +
             " (właściciel root, grupa users, która nie ma w nim prawa zapisu). Administrator nadaje je grupie "
             "users poleceniem: chmod g+rwxs " + katalog / "grupy_bez_zapisu" + ", a użytkownika nobody dopisuje "
             "do niej: usermod -aG users nobody (zmiana działa od następnego zalogowania)."},
        {katalog / "wlasny", {},
         "Użytkownik nobody jest właścicielem katalogu " + katalog / "wlasny" +
             ", ale prawa katalogu nie pozwalają mu w nim pisać. Nadaje je polecenie: chmod u+rwx " +
             katalog / "wlasny" + "."},
        {katalog / "otwarty/Temp/Baza", {}, ""},
        {katalog / "plik/cel", {}, ""},
    };
    for (const auto& p : przypadki) {
        // Each case runs in a child acting as nobody with only the listed groups; an empty
        // optional becomes an empty string so it compares with the table.
        const std::string powod = testy::WykonajJako(uid, gid, p.Grupy, [&] {
            return BrakPrawaZapisu(p.Katalog, users).value_or("");
        });
        EXPECT_EQ(powod, p.Powod) << p.Katalog;
    }
    // otwarty/Temp/Baza was only inspected: the check must leave no Temp directory behind.
    EXPECT_FALSE(std::filesystem::exists(katalog / "otwarty/Temp")) << "sprawdzenie niczego nie tworzy";
}

}  // namespace
}  // namespace ramvel

namespace ramvel {
namespace {

// A directory on a read-only mount is named as such, for root and for a user
// whose rights would not let them write either: mode 0755 on a read-only bind
// mount is no matter of rights.
TEST(PrawaZapisu, SystemPlikowTylkoDoOdczytu) {
    const passwd* nikt = getpwnam("nobody");
    if (geteuid() != 0 || !nikt)
        GTEST_SKIP() << "wymaga roota i użytkownika nobody";
    testy::TKatalogTymczasowy katalog;
    const std::string zamontowany = katalog / "tylko_odczyt";
    std::filesystem::create_directory(zamontowany);
    // With mode 0755 root may write by rights, so only the read-only mount can stop it.
    ASSERT_EQ(chmod(zamontowany.c_str(), 0755), 0);
    const std::string oczekiwany =
        "Katalog " + zamontowany +
        " leży na systemie plików zamontowanym tylko do odczytu: nikt nie może w nim pisać, jakiekolwiek są "
        "prawa katalogu. Wybierz katalog na innym systemie plików albo niech administrator zamontuje ten do zapisu.";
    // The mount lives in a namespace of the child alone.
    const std::string wynik = testy::WykonajJako(0, 0, {}, [&]() -> std::string {
        // A mount namespace of the child's own, with / made recursively private, so the bind mount
        // below does not reach the rest of the system.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return "brak przestrzeni nazw";
        // The directory is bind-mounted onto itself, then remounted read-only; the read-only flag
        // of a bind mount takes this second, remount call.
        if (mount(zamontowany.c_str(), zamontowany.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            mount(nullptr, zamontowany.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return "brak przestrzeni nazw";
        // Root asks about a subdirectory that is not there, so the answer is about the nearest
        // existing one, the mounted directory, which the expected message names.
        const std::string jakoRoot = BrakPrawaZapisu(zamontowany + "/Temp").value_or("");
        // A nested child acting as nobody, in the same namespace; nobody may not write in a
        // root-owned 0755 directory either, yet the read-only mount is what is reported.
        const std::string jakoNikt = testy::WykonajJako(nikt->pw_uid, nikt->pw_gid, {}, [&] {
            return BrakPrawaZapisu(zamontowany).value_or("");
        });
        // Both answers are joined with a newline so a single string comes back from the child.
        return jakoRoot + "\n" + jakoNikt;
    });
    // Any failed namespace or mount step returns this marker, and the test is then skipped.
    if (wynik == "brak przestrzeni nazw")
        GTEST_SKIP() << "montowanie w osobnej przestrzeni nazw jest tu niedostępne";
    EXPECT_EQ(wynik, oczekiwany + "\n" + oczekiwany);
}

// The password file the members share: who cannot read it is told what to run.
TEST(PrawaZapisu, PlikDoOdczytuGrupy) {
    const passwd* nikt = getpwnam("nobody");
    const group* grupa = getgrnam("users");
    if (geteuid() != 0 || !nikt || !grupa)
        GTEST_SKIP() << "wymaga roota, użytkownika nobody i grupy users";
    testy::TKatalogTymczasowy katalog;
    const std::string program = katalog / "program";
    std::filesystem::create_directory(program);
    ASSERT_EQ(chown(program.c_str(), 0, grupa->gr_gid), 0);
    // The program directory belongs to users, with group write and the setgid bit.
    ASSERT_EQ(chmod(program.c_str(), 02775), 0);
    const std::string plik = program + "/haslo_bazy";
    // The content does not matter; between cases only the file's group and mode change.
    testy::ZapiszPlik(plik, "0123456789\n");
    struct {
        mode_t Prawa;
        gid_t Grupa;
        std::vector<gid_t> GrupyUzytkownika;
        std::string Powod;
    } const przypadki[] = {
        {0640, grupa->gr_gid, {grupa->gr_gid}, ""},
        {0640, grupa->gr_gid, {},
         "Czytać plik " + plik + " mogą członkowie grupy users, a użytkownik nobody do niej nie należy. Administrator "
         "dopisuje go poleceniem: usermod -aG users nobody (zmiana działa od następnego zalogowania)."},
        {0600, 0, {grupa->gr_gid},
         "Użytkownik nobody nie może czytać pliku " + plik + " (właściciel root, grupa root, która nie ma prawa go "
         "czytać). Administrator nadaje je grupie users poleceniem: chgrp users " + plik + " && chmod 0640 " + plik +
         ", a użytkownika nobody dopisuje do niej: usermod -aG users nobody (zmiana działa od następnego zalogowania)."},
    };
    for (const auto& p : przypadki) {
        // Before each case root sets the file's group and mode again, then a child reads it as
        // nobody.
        ASSERT_EQ(chown(plik.c_str(), 0, p.Grupa), 0);
        ASSERT_EQ(chmod(plik.c_str(), p.Prawa), 0);
        const std::string powod = testy::WykonajJako(nikt->pw_uid, nikt->pw_gid, p.GrupyUzytkownika, [&] {
            return BrakPrawaOdczytu(plik).value_or("");
        });
        // The mode is printed in octal on failure, so 0640 shows as 640.
        EXPECT_EQ(powod, p.Powod) << std::oct << p.Prawa;
    }
}

}  // namespace
}  // namespace ramvel
