/*
 * Checks that Odczekaj waits at least the requested milliseconds, as measured by LicznikMs, and
 * returns well within a second.
 */
#include <gtest/gtest.h>

#include "platform/pauza.h"
#include "platform/srodowisko.h"

namespace ramvel {
namespace {

TEST(Pauza, OdczekajCzekaTyleIleTrzeba) {
    const uint32_t poczatek = LicznikMs();
    Odczekaj(120);
    // Unsigned 32-bit subtraction still gives the elapsed time if the counter wraps between the
    // two reads.
    const uint32_t uplynelo = LicznikMs() - poczatek;
    EXPECT_GE(uplynelo, 120u);
    EXPECT_LT(uplynelo, 1000u);
}

}  // namespace
}  // namespace ramvel
