/*
 * Tests reading the mount table, choosing file systems for the picker and reading volume labels.
 * CzytajTabliceMontowan turns mount-table text into TSystemPlikow records. SystemyPlikowDoWyboru
 * filters those records and attaches labels from a device-to-label map. EtykietyUrzadzen builds
 * such a map from a directory of label symlinks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/systemy_plikow.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

using testing::ElementsAre;

// Joins each record as "directory type device", with a bracketed label only when there is one, so
// a whole list can be compared in a single ElementsAre.
std::vector<std::string> Opisy(const std::vector<TSystemPlikow>& systemy) {
    std::vector<std::string> opisy;
    for (const auto& s : systemy)
        opisy.push_back(s.Katalog + " " + s.Typ + " " + s.Urzadzenie + (s.Etykieta.empty() ? "" : " [" + s.Etykieta + "]"));
    return opisy;
}

TEST(SystemyPlikow, TablicaMontowańZKodamiÓsemkowymi) {
    // The input mixes a line with too few fields, an empty line and escaped directories. The
    // expected output shows that bad and empty lines are dropped and that octal escapes in the
    // directory are decoded. A backslash followed by a non-octal digit, as in "\09", is kept
    // literally.
    const auto systemy = CzytajTabliceMontowan(
        "/dev/sdb1 /media/jan/M\\303\\223J\\040DYSK vfat rw,nosuid 0 0\n"
        "śmieci\n"
        "\n"
        "proc /proc proc rw 0 0\n"
        "/dev/sdc1 /mnt/a\\134b ext4 rw 0 0\n"
        "/dev/sdd1 /mnt/zly\\09 ext4 rw 0 0");
    EXPECT_THAT(Opisy(systemy), ElementsAre("/media/jan/MÓJ DYSK vfat /dev/sdb1", "/proc proc proc",
                                            "/mnt/a\\b ext4 /dev/sdc1", "/mnt/zly\\09 ext4 /dev/sdd1"));
}

TEST(SystemyPlikow, DoWyboruKorzeńHomeMediaMnt) {
    // Only /, /home, the mount under /media/ and /mnt/dane are offered. proc, tmpfs, the nested
    // /home/jan and /mediateka are not: "media" without a following slash does not count.
    const auto zamontowane = CzytajTabliceMontowan(
        "/dev/sda1 / ext4 rw 0 0\n"
        "proc /proc proc rw 0 0\n"
        "tmpfs /tmp tmpfs rw 0 0\n"
        "/dev/sda2 /home ext4 rw 0 0\n"
        "/dev/sda3 /home/jan ext4 rw 0 0\n"
        "/dev/sdb1 /media/jan/PENDRIVE vfat rw 0 0\n"
        "/dev/sdc1 /mediateka ext4 rw 0 0\n"
        "/dev/sdd1 /mnt/dane ext4 rw 0 0\n"
        "/dev/sde1 /mnt/dane xfs rw 0 0\n");
    // Labels are looked up by device. /mnt/dane is mounted twice, and the later xfs entry on
    // /dev/sde1 is the one kept, with its label.
    const auto systemy = SystemyPlikowDoWyboru(zamontowane, {{"/dev/sdb1", "PENDRIVE"}, {"/dev/sde1", "NOWY"}});
    EXPECT_THAT(Opisy(systemy), ElementsAre("/ ext4 /dev/sda1", "/home ext4 /dev/sda2",
                                            "/media/jan/PENDRIVE vfat /dev/sdb1 [PENDRIVE]",
                                            "/mnt/dane xfs /dev/sde1 [NOWY]"));
}

TEST(SystemyPlikow, EtykietyZDowiązańWedługUrządzenia) {
    testy::TKatalogTymczasowy katalog;
    std::filesystem::create_directory(katalog / "by-label");
    testy::ZapiszPlik(katalog / "sdb1", "");
    testy::ZapiszPlik(katalog / "sdc1", "");
    // Link names carry hex escapes, and the expected map shows them decoded.
    std::filesystem::create_symlink("../sdb1", katalog / "by-label/M\\xc3\\x93J\\x20DYSK");
    std::filesystem::create_symlink("../sdc1", katalog / "by-label/DANE");
    std::filesystem::create_symlink("../brak", katalog / "by-label/ZERWANE");
    // Keys are the link targets resolved to full paths. The broken ZERWANE link is left out, which
    // gives two entries, and a missing directory gives an empty map.
    const auto etykiety = EtykietyUrzadzen(katalog / "by-label");
    EXPECT_EQ(etykiety.size(), 2u);
    EXPECT_EQ(etykiety.at(katalog / "sdb1"), "MÓJ DYSK");
    EXPECT_EQ(etykiety.at(katalog / "sdc1"), "DANE");
    EXPECT_TRUE(EtykietyUrzadzen(katalog / "nie-ma").empty());
}

TEST(SystemyPlikow, TenKomputerMaKorzeń) {
    // In a chroot the root is a directory of another file system, and the
    // mount table shows no mount on it.
    std::ifstream tablica("/proc/self/mounts");
    const std::string tresc((std::istreambuf_iterator<char>(tablica)), std::istreambuf_iterator<char>());
    bool korzenZamontowany = false;
    for (const auto& s : CzytajTabliceMontowan(tresc))
        korzenZamontowany = korzenZamontowany || s.Katalog == "/";
    if (!korzenZamontowany)
        GTEST_SKIP() << "katalog główny nie jest tu punktem montowania (chroot?): nie ma go na liście";
    const auto systemy = SystemyPlikowDoWyboru();
    ASSERT_FALSE(systemy.empty());
    // When the root is mounted, it comes first in the list.
    EXPECT_EQ(systemy.front().Katalog, "/");
}

}  // namespace
}  // namespace ramvel
