/*
 * Checks how drive letters map to the directories set in the NAPEDY section of the settings file:
 * whether a drive is there, which paths count as floppy paths, how a drive path translates into
 * one on disk, and free space.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "files/napedy.h"
#include "platform/bledy.h"
#include "platform/plik_ini.h"
#include "platform/srodowisko.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

TEST(Napedy, SprawdzNapedIDyskietki) {
    testy::TKatalogTymczasowy katalog;
    UstawKatalogProgramu(katalog.Sciezka());
    // Drive A points at the directory a, which is not made until after the first check, so that
    // check must report no drive.
    TPlikIni(PlikUstawien()).Zapisz("NAPEDY", "A", katalog / "a");
    EXPECT_FALSE(SprawdzNaped('a'));
    std::filesystem::create_directory(katalog / "a");
    EXPECT_TRUE(SprawdzNaped('a'));
    EXPECT_EQ(SprawdzNaped('a'), SprawdzNaped('A'));
    // Only letters name drives; a digit throws EBlad instead of returning false.
    try {
        SprawdzNaped('1');
        FAIL();
    } catch (const EBlad& blad) {
        EXPECT_STREQ(blad.what(), "Błędny identyfikator napędu.");
    }
    EXPECT_TRUE(JestDyskietka("A:\\x.kvp"));
    EXPECT_TRUE(JestDyskietka("b:"));
    EXPECT_TRUE(JestDyskietka(katalog / "a/x.kvp"));
    // The directory ab begins with the same letter as a but is another directory, so a path in it
    // is not on the drive.
    EXPECT_FALSE(JestDyskietka(katalog / "ab/x.kvp"));
    EXPECT_FALSE(JestDyskietka("archiwum/x.kvp"));  // a relative name starting with a
    EXPECT_EQ(SciezkaNaNapedzie("A:\\kopia\\x.kvp"), katalog / "a/kopia/x.kvp");
    EXPECT_GT(WolneNaDyskietce('A'), 0);
    EXPECT_GT(WolneKB(katalog.Sciezka()), 0);
    // Clears the program directory again so the settings written here do not reach other tests.
    UstawKatalogProgramu("");
}

}  // namespace
}  // namespace ramvel
