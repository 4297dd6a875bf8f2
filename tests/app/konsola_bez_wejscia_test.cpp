// The program itself in a terminal whose input is /dev/null: the diskette
// prompt with no medium is asked once and the run ends at once with 1.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <sys/wait.h>

#include "ui/konsola/konsola.h"
#include "wspolne/testy.h"

namespace ramvel {
namespace {

using ::testing::HasSubstr;

TEST(KonsolaBezWejscia, DyskietkaBezNosnikaKonczySieOdRazu) {
    testy::TKatalogTymczasowy katalog;
    testy::ZapiszPlik(katalog / "baza.set", "[MAIN]\r\nREMOTE=0\r\nDATABASE_DIR=" + (katalog / "BAZA") + "\r\n");
    testy::ZapiszPlik(katalog / "ramvel.ini", "[NAPEDY]\r\nA=" + (katalog / "brak") + "\r\n");
    const std::string polecenie = std::string("timeout 60 ") + RAMVEL_PROGRAM + " --konsola --katalog=" +
                                  katalog.Sciezka() + " --zrodlo=dyskietka </dev/null 2>&1";
    const auto poczatek = std::chrono::steady_clock::now();
    FILE* potok = popen(polecenie.c_str(), "r");
    ASSERT_NE(potok, nullptr);
    std::string wyjscie;
    std::array<char, 4096> bufor{};
    // Bounded: a prompt repeated without end would be megabytes.
    while (wyjscie.size() < (1u << 20)) {
        const size_t n = fread(bufor.data(), 1, bufor.size(), potok);
        if (n == 0)
            break;
        wyjscie.append(bufor.data(), n);
    }
    const int stan = pclose(potok);
    EXPECT_LT(std::chrono::steady_clock::now() - poczatek, std::chrono::seconds(10));
    ASSERT_TRUE(WIFEXITED(stan)) << wyjscie;
    EXPECT_EQ(WEXITSTATUS(stan), 1) << wyjscie;
    const std::string pytanie = "Włóż dyskietkę. Czy kontynuować?";
    const size_t pierwsze = wyjscie.find(pytanie);
    ASSERT_NE(pierwsze, std::string::npos) << wyjscie;
    EXPECT_EQ(wyjscie.find(pytanie, pierwsze + 1), std::string::npos);
    EXPECT_THAT(wyjscie, HasSubstr(kBrakOdpowiedzi));
}

}  // namespace
}  // namespace ramvel
