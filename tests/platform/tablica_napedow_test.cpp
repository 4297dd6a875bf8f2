// Drive A: is every removable medium mounted now, known by where the
// desktop's automounter puts it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/systemy_plikow.h"
#include "platform/tablica_napedow.h"

namespace ramvel {
namespace {

using ::testing::ElementsAre;

TEST(TablicaNapedow, NosnikiWymienneZTablicyMontowan) {
    const auto zamontowane = CzytajTabliceMontowan(
        "/dev/sda1 / ext4 rw 0 0\n"
        "tmpfs /media tmpfs rw 0 0\n"                          // the place itself is no medium
        "/dev/sdb1 /media/jan/KOPIA vfat rw 0 0\n"             // udisks2 on Debian
        "/dev/sdc1 /media/STARA vfat ro 0 0\n"                 // one level: older automounters
        "/dev/sdd1 /run/media/ewa/KARTA\\040SD exfat rw 0 0\n"  // other distributions
        "/dev/sde1 /media/jan/KOPIA/w\\040srodku ext4 rw 0 0\n"  // mounted inside a medium: not a medium
        "/dev/sdf1 /run/media/ewa ext4 rw 0 0\n"
        "/dev/sdg1 /mnt/usb vfat rw 0 0\n"                     // mounted by hand: another drive
        "/dev/sdh1 /mediateka/x ext4 rw 0 0\n"
        "/dev/sdi1 /home/jan/media/x ext4 rw 0 0\n"
        "/dev/sdb1 /media/jan/KOPIA vfat ro 0 0\n");           // mounted again over itself: once
    EXPECT_THAT(NosnikiWymienne(zamontowane),
                ElementsAre("/media/jan/KOPIA", "/media/STARA", "/run/media/ewa/KARTA SD"));
    EXPECT_THAT(NosnikiWymienne({}), ElementsAre());
}

}  // namespace
}  // namespace ramvel
