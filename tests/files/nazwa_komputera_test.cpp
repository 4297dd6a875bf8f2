/*
 * Checks how the computer name is chosen: the text after an upper-case /S: switch, the first such
 * switch when there are several, and the host name when the switch is missing, empty or
 * lower-case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/nazwa_komputera.h"
#include "platform/srodowisko.h"

namespace ramvel {
namespace {

TEST(NazwaKomputera, ZPrzelacznikaAlboHosta) {
    struct {
        std::vector<std::string> Parametry;
        std::string Wynik;
    } const przypadki[] = {
        {{"/S:SERWER1"}, "SERWER1"},
        {{"/S:"}, NazwaHosta()},
        {{"/s:SERWER1"}, NazwaHosta()},
        {{"--katalog=/x", "/S:A", "/S:B"}, "A"},
        {{}, NazwaHosta()},
    };
    for (const auto& p : przypadki) {
        UstawParametry(p.Parametry);
        EXPECT_EQ(NazwaKomputera(), p.Wynik);
    }
    // Parameters are reset afterwards; the host name must not be empty, or the fallback rows would
    // compare nothing.
    UstawParametry(std::vector<std::string>{});
    UstawKatalogProgramu("");
    EXPECT_FALSE(NazwaHosta().empty());
}

}  // namespace
}  // namespace ramvel
