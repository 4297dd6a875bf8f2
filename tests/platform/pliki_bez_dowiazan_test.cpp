// Files and directories reached where another user may plant names: the way
// to a directory walked level by level (a link followed only where nobody
// else could have put it), small files read only when they are regular and
// small, and small files written under a name nobody can guess.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>

#include "platform/pliki_bez_dowiazan.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The device and inode of a directory open as `fd`, or of a path.
std::pair<dev_t, ino_t> Wezel(int fd) {
    struct stat s{};
    EXPECT_EQ(fstat(fd, &s), 0);
    return {s.st_dev, s.st_ino};
}
std::pair<dev_t, ino_t> Wezel(const std::string& sciezka) {
    struct stat s{};
    EXPECT_EQ(stat(sciezka.c_str(), &s), 0) << sciezka;
    return {s.st_dev, s.st_ino};
}

// A tree as an installation has it: `wspolny` writable by the server's group
// (anyone, here), `zamkniety` by its owner alone, and in each a link to a
// directory elsewhere.
class SciezkaZaufana : public ::testing::Test {
protected:
    SciezkaZaufana() {
        fs::create_directories(FKatalog / "wspolny");
        fs::create_directories(FKatalog / "zamkniety");
        fs::create_directories(FKatalog / "gdzie_indziej/dalej");
        chmod((FKatalog / "wspolny").c_str(), 0777);
        chmod((FKatalog / "zamkniety").c_str(), 0755);
        fs::create_directory_symlink(FKatalog / "gdzie_indziej", FKatalog / "wspolny/link");
        fs::create_directory_symlink("../gdzie_indziej", FKatalog / "zamkniety/link");
    }
    testy::TKatalogTymczasowy FKatalog;
};

TEST_F(SciezkaZaufana, DowiazanieTylkoTamGdzieNiktInnyGoNiePolozyl) {
    TDeskryptor otwarty;
    std::vector<std::string> brakujace;
    // A link in a directory only its owner may write is the owner's choice.
    ASSERT_EQ(OtworzSciezkeZaufana(FKatalog / "zamkniety/link/dalej", otwarty, brakujace), 0);
    EXPECT_EQ(Wezel(otwarty.Fd()), Wezel(FKatalog / "gdzie_indziej/dalej"));
    EXPECT_THAT(brakujace, IsEmpty());
    // The same link where others may write could be anyone's.
    EXPECT_EQ(OtworzSciezkeZaufana(FKatalog / "wspolny/link/dalej", otwarty, brakujace), ELOOP);
    // The sticky bit: the link stays the owner's own.
    ASSERT_EQ(chmod((FKatalog / "wspolny").c_str(), 01777), 0);
    EXPECT_EQ(OtworzSciezkeZaufana(FKatalog / "wspolny/link/dalej", otwarty, brakujace), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(lchown((FKatalog / "wspolny/link").c_str(), 65534, 65534), 0);
        EXPECT_EQ(OtworzSciezkeZaufana(FKatalog / "wspolny/link/dalej", otwarty, brakujace), ELOOP);
    }
}

TEST_F(SciezkaZaufana, BrakujacePoziomyIZaDlugaSciezka) {
    TDeskryptor otwarty;
    std::vector<std::string> brakujace;
    ASSERT_EQ(OtworzSciezkeZaufana(FKatalog / "zamkniety/./a//b/", otwarty, brakujace), 0);
    EXPECT_EQ(Wezel(otwarty.Fd()), Wezel(FKatalog / "zamkniety"));
    EXPECT_THAT(brakujace, ElementsAre("a", "b"));
    // Nothing was made on the way.
    EXPECT_FALSE(fs::exists(FKatalog / "zamkniety/a"));
    testy::ZapiszPlik(FKatalog / "plik", "");
    EXPECT_EQ(OtworzSciezkeZaufana(FKatalog / "plik/a", otwarty, brakujace), ENOTDIR);
    EXPECT_EQ(OtworzSciezkeZaufana("wzgledna", otwarty, brakujace), EINVAL);

    // A path of 2 MB is refused at once, not walked.
    std::string dluga = "/";
    while (dluga.size() < 2 * 1024 * 1024)
        dluga += "a/";
    const auto poczatek = std::chrono::steady_clock::now();
    EXPECT_EQ(OtworzSciezkeZaufana(dluga, otwarty, brakujace), ENAMETOOLONG);
    EXPECT_LT(std::chrono::steady_clock::now() - poczatek, std::chrono::seconds(1));
    EXPECT_EQ(OtworzSciezkeZaufana(std::string(PATH_MAX - 1, '/'), otwarty, brakujace), 0);
}

// Settings read through a link to a device, a FIFO or a directory, and a file
// larger than settings are: refused at once, nothing read.
TEST(MalyPlik, TylkoZwyklyIOgraniczony) {
    testy::TKatalogTymczasowy katalog;
    testy::ZapiszPlik(katalog / "ustawienia.ini", "[A]\nk=1\n");
    testy::ZapiszPlik(katalog / "duzy.ini", std::string(2000, 'x'));
    fs::create_symlink("/dev/zero", katalog / "zero.ini");
    ASSERT_EQ(mkfifo((katalog / "fifo.ini").c_str(), 0600), 0);
    fs::create_symlink(katalog / "ustawienia.ini", katalog / "dowiazanie.ini");
    struct {
        const char* Plik;
        int Blad;
        const char* Tresc;
    } const przypadki[] = {
        {"ustawienia.ini", 0, "[A]\nk=1\n"},
        {"dowiazanie.ini", 0, "[A]\nk=1\n"},
        {"duzy.ini", EFBIG, ""},
        {"zero.ini", EINVAL, ""},
        {"fifo.ini", EINVAL, ""},
        {"brak.ini", ENOENT, ""},
    };
    for (const auto& p : przypadki) {
        std::string tresc = "stare";
        EXPECT_EQ(CzytajMalyPlik(katalog / p.Plik, 1000, tresc), p.Blad) << p.Plik;
        EXPECT_EQ(tresc, p.Tresc) << p.Plik;
    }
    // Within a directory held open a link is refused, also to a good file.
    const TDeskryptor otwarty = OtworzKatalog(katalog.Sciezka());
    std::string tresc;
    EXPECT_EQ(CzytajMalyPlik(otwarty.Fd(), "dowiazanie.ini", 1000, tresc), ELOOP);
    EXPECT_EQ(CzytajMalyPlik(otwarty.Fd(), "ustawienia.ini", 1000, tresc), 0);
    EXPECT_EQ(tresc, "[A]\nk=1\n");
}

// A link planted at the name (or at any fixed working name beside it) is
// replaced, never written through; the file is whole or not there.
TEST(MalyPlik, ZapisNieIdziePrzezDowiazanie) {
    testy::TKatalogTymczasowy katalog;
    testy::ZapiszPlik(katalog / "cenny", "cenny");
    fs::create_symlink(katalog / "cenny", katalog / "katalog");
    fs::create_symlink(katalog / "cenny", katalog / "katalog.tmp");
    const TDeskryptor otwarty = OtworzKatalog(katalog.Sciezka());
    ASSERT_EQ(ZapiszPlikWKatalogu(otwarty.Fd(), "katalog", "/srv/program\n", 0640), 0);
    EXPECT_EQ(testy::CzytajPlik(katalog / "cenny"), "cenny");
    EXPECT_FALSE(fs::is_symlink(katalog / "katalog"));
    EXPECT_EQ(testy::CzytajPlik(katalog / "katalog"), "/srv/program\n");
    EXPECT_EQ(fs::status(katalog / "katalog").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Nothing but the file, the planted names and the one written.
    size_t wpisow = 0;
    for ([[maybe_unused]] const auto& wpis : fs::directory_iterator(katalog.Sciezka()))
        ++wpisow;
    EXPECT_EQ(wpisow, 3u);
}

// A working directory of this run: one made by another user is refused,
// one swapped for a link too.
TEST(KatalogWlasny, TylkoWlasnyINieDowiazanie) {
    testy::TKatalogTymczasowy katalog;
    const TDeskryptor rodzic = OtworzKatalog(katalog.Sciezka());
    const TDeskryptor nowy = OtworzKatalogWlasny(rodzic.Fd(), "Baza");
    ASSERT_TRUE(nowy.Otwarty());
    EXPECT_EQ(fs::status(katalog / "Baza").permissions(), fs::perms::owner_all);
    fs::create_directory_symlink(katalog / "Baza", katalog / "link");
    EXPECT_FALSE(OtworzKatalogWlasny(rodzic.Fd(), "link").Otwarty());
    EXPECT_EQ(errno, ELOOP);
    if (geteuid() == 0) {
        fs::create_directory(katalog / "obcy");
        ASSERT_EQ(chown((katalog / "obcy").c_str(), 65534, 65534), 0);
        EXPECT_FALSE(OtworzKatalogWlasny(rodzic.Fd(), "obcy").Otwarty());
        EXPECT_EQ(errno, EPERM);
    }
}

}  // namespace
}  // namespace ramvel
