/*
 * Tests the drive list behind the directory picker. It covers how an entry is printed and the
 * order of the list built from the program's ini file and this machine's file systems. It also
 * covers which entry the picker starts on, which drives count as ready, and which drive a path
 * belongs to.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "platform/srodowisko.h"
#include "platform/systemy_plikow.h"
#include "ui/napedy_wyboru.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

TEST(NapedyDoWyboru, NapisyListy) {
    // A letter prints lower-case with a colon before the directory, and a label follows in
    // brackets. The file system type is never printed, and a zero letter prints the directory
    // alone.
    EXPECT_EQ((TNaped{'A', "/media/floppy0", "", ""}).Napis(), "a: /media/floppy0");
    EXPECT_EQ((TNaped{'A', "/media/floppy0", "vfat", "KOPIA"}).Napis(), "a: /media/floppy0 [KOPIA]");
    EXPECT_EQ((TNaped{0, "/home", "ext4", "DANE"}).Napis(), "/home [DANE]");
    EXPECT_EQ((TNaped{0, "/", "ext4", ""}).Napis(), "/");
}

TEST(NapedyDoWyboru, DyskietkiPotemSystemyPlikówPotemInneLitery) {
    testy::TKatalogTymczasowy program;
    // The ini names only A and K, yet the list also holds b: /media/floppy1, so B is there without
    // an ini entry.
    testy::ZapiszPlik(program / "ramvel.ini", "[NAPEDY]\r\nA=/media/floppy0\r\nK=/srv/kopie\r\n");
    const std::string poprzedni = KatalogProgramu();
    // The program directory is swapped so NapedyDoWyboru reads this ini. It is put back before any
    // assertion, so a failed ASSERT cannot leave it changed.
    UstawKatalogProgramu(program.Sciezka());
    const auto napedy = NapedyDoWyboru();
    UstawKatalogProgramu(poprzedni);
    // Between the diskettes and the other letters: this machine's file
    // systems, whatever they are (in a container or a chroot the root need
    // not be a mount point at all).
    std::vector<std::string> systemy;
    // Mounts at the two diskette directories and at K's directory are dropped, since those appear
    // at their own places. That gives the expected size of the file systems plus the three
    // lettered drives.
    for (const auto& s : SystemyPlikowDoWyboru())
        if (s.Katalog != "/media/floppy0" && s.Katalog != "/media/floppy1" && s.Katalog != "/srv/kopie")
            systemy.push_back(s.Katalog);
    ASSERT_EQ(napedy.size(), systemy.size() + 3);
    EXPECT_EQ(napedy[0].Napis(), "a: /media/floppy0");
    EXPECT_EQ(napedy[1].Napis(), "b: /media/floppy1");
    for (size_t i = 0; i < systemy.size(); ++i)
        EXPECT_EQ(napedy[2 + i].Katalog, systemy[i]);
    EXPECT_EQ(napedy.back().Napis(), "k: /srv/kopie");
}

TEST(NapedPoczatkowy, PierwszyGotowyPoDyskietkach) {
    const std::vector<TNaped> napedy = {
        {'A', "/a", "", ""}, {'B', "/b", "", ""}, {0, "/", "", ""}, {0, "/home", "", ""}, {'K', "/k", "", ""}};
    // Each case names the ready directories and the expected index. For example, with "/" not
    // ready, the first ready entry after A and B is /home at index 3; with only the diskettes
    // ready, the result is -1.
    struct {
        std::set<std::string> Gotowe;
        int Oczekiwany;
    } const przypadki[] = {
        {{"/a", "/b", "/", "/home", "/k"}, 2},
        {{"/a", "/b", "/home", "/k"}, 3},
        {{"/a", "/k"}, 4},
        {{"/a", "/b"}, -1},  // the diskettes are never where the picker starts
        {{}, -1},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(NapedPoczatkowy(napedy, [&](const TNaped& n) { return p.Gotowe.count(n.Katalog) > 0; }),
                  p.Oczekiwany);
}

// A drive is ready only when its directory exists and its type is neither tmpfs nor iso9660.
TEST(NapedGotowy, NośnikZMiejscemNieRamdyskNieCd) {
    testy::TKatalogTymczasowy katalog;
    EXPECT_TRUE(NapedGotowy({0, katalog.Sciezka(), "ext4", ""}));
    EXPECT_FALSE(NapedGotowy({0, katalog / "nie-ma", "ext4", ""}));
    EXPECT_FALSE(NapedGotowy({0, katalog.Sciezka(), "tmpfs", ""}));
    EXPECT_FALSE(NapedGotowy({0, katalog.Sciezka(), "iso9660", ""}));
}

// The deepest drive directory containing the path wins, matched by whole path components.
// "/media/usbx" is not under "/media/usb", so it falls back to "/" at 0. A relative path or an
// empty list gives -1.
TEST(NapedSciezki, NajbliższyKatalogNapędu) {
    const std::vector<TNaped> napedy = {{0, "/", "", ""}, {0, "/media/usb", "", ""}, {0, "/media/usb2", "", ""}};
    EXPECT_EQ(NapedSciezki(napedy, "/media/usb2/kopie"), 2);
    EXPECT_EQ(NapedSciezki(napedy, "/media/usb"), 1);
    EXPECT_EQ(NapedSciezki(napedy, "/media/usbx"), 0);
    EXPECT_EQ(NapedSciezki(napedy, "/"), 0);
    EXPECT_EQ(NapedSciezki(napedy, "kopie"), -1);
    EXPECT_EQ(NapedSciezki({}, "/x"), -1);
}

}  // namespace
}  // namespace ramvel
