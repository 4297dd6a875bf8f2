// Sizes in the words of the messages about a full disk, and the check made
// before work that would not fit.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/miejsce_na_dysku.h"
#include "platform/tablica_napedow.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

// Below 512 bytes the exact count is shown; from 512 it is kB with one decimal and a comma, so
// 30000 / 1024 = 29.29 gives "29,3 kB". A unit changes only at exactly 1024 of the one below, so
// 1024*1024-1 rounds to "1024,0 kB". GB is the largest unit, so 5 TB reads "5120,0 GB".
TEST(MiejsceNaDysku, OpisRozmiaru) {
    const std::pair<int64_t, const char*> przypadki[] = {
        {0, "0 B"},
        {511, "511 B"},
        {512, "0,5 kB"},
        {30000, "29,3 kB"},
        {1024 * 1024 - 1, "1024,0 kB"},
        {1024 * 1024, "1,0 MB"},
        {1536 * 1024, "1,5 MB"},
        {1024LL * 1024 * 1024 - 1, "1024,0 MB"},
        {3LL * 1024 * 1024 * 1024, "3,0 GB"},
        {5LL * 1024 * 1024 * 1024 * 1024, "5120,0 GB"},
    };
    for (const auto& [bajty, tekst] : przypadki)
        EXPECT_EQ(OpisRozmiaru(bajty), tekst) << bajty;
}

TEST(MiejsceNaDysku, SprawdzenieWolnegoMiejsca) {
    testy::TKatalogTymczasowy katalog;
    std::filesystem::create_directories(katalog / "maly");
    testy::TMalySystemPlikow maly(katalog / "maly", 256 * 1024);
    RAMVEL_WYMAGAJ_MONTOWANIA(maly);
    // Exactly 256 kB free is the premise of the boundary below: requiring all of it passes, and
    // one byte more raises.
    ASSERT_EQ(WolneBajty(katalog / "maly"), 256 * 1024);
    EXPECT_NO_THROW(SprawdzWolneMiejsce(katalog / "maly", 256 * 1024, "zapis"));
    try {
        SprawdzWolneMiejsce(katalog / "maly", 256 * 1024 + 1, "zapis pliku");
        ADD_FAILURE() << "brak wyjątku";
    } catch (const EBrakMiejsca& brak) {
        EXPECT_EQ(brak.Katalog, katalog / "maly");
        // The message shows both sizes through OpisRozmiaru, so 256 kB plus one byte still reads
        // "256,0 kB".
        EXPECT_STREQ(brak.what(), ("Za mało miejsca na dysku: zapis pliku w katalogu \"" + katalog / "maly" +
                                   "\" wymaga 256,0 kB, a wolne jest 256,0 kB.")
                                      .c_str());
    }
    EXPECT_EQ(WolneMiejsce(katalog / "maly"), "256,0 kB");
}

}  // namespace
}  // namespace ramvel
