// A file of a medium someone else controls is read only when it is a regular
// file itself: never through a link, never a FIFO (which would stall the
// open or the read) or a device.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>

#include "platform/plik_zwykly.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

namespace fs = std::filesystem;

TEST(PlikZwykly, TylkoZwyklyPlikSam) {
    testy::TKatalogTymczasowy katalog;
    testy::ZapiszPlik(katalog / "zwykly", "dane");
    fs::create_symlink(katalog / "zwykly", katalog / "dowiazanie");
    fs::create_symlink(katalog / "nie-ma", katalog / "zerwane");
    fs::create_directory(katalog / "katalog");
    ASSERT_EQ(mkfifo((katalog / "fifo").c_str(), 0600), 0);
    const bool urzadzenie = geteuid() == 0 && mknod((katalog / "zero").c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
    const TDeskryptor otwarty = OtworzKatalog(katalog.Sciezka());
    ASSERT_TRUE(otwarty.Otwarty());
    struct {
        const char* Nazwa;
        int Blad;
    } const przypadki[] = {
        {"zwykly", 0},       {"dowiazanie", ELOOP}, {"zerwane", ELOOP}, {"katalog", EISDIR},
        {"fifo", EINVAL},    {"nie-ma", ENOENT},    {"zero", urzadzenie ? EINVAL : ENOENT},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Nazwa);
        TDeskryptor plik(dup(0));  // whatever it held before goes
        EXPECT_EQ(OtworzPlikZwykly(otwarty.Fd(), p.Nazwa, plik), p.Blad);
        EXPECT_EQ(plik.Otwarty(), p.Blad == 0);
    }
    // The descriptor blocks as a file's does: a read waits for no one.
    TDeskryptor plik;
    ASSERT_EQ(OtworzPlikZwykly(otwarty.Fd(), "zwykly", plik), 0);
    EXPECT_EQ(fcntl(plik.Fd(), F_GETFL) & O_NONBLOCK, 0);
    char bufor[8] = {};
    EXPECT_EQ(read(plik.Fd(), bufor, sizeof bufor), 4);
    EXPECT_EQ(std::string(bufor, 4), "dane");
}

}  // namespace
}  // namespace ramvel
