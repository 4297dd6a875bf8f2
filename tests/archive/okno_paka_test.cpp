// The progress arithmetic: times and estimates, the percentage, bars that
// never leave their range, on the scripted window with a clock of the test's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "archive/okno_paka.h"
#include "ui/konsola/okna_paka_konsoli.h"
#include "ui/skrypt/okna_paka_skryptu.h"

#include <sstream>

namespace ramvel {
namespace {

using ::testing::IsEmpty;

// FormatCzasu truncates milliseconds to whole seconds. Hours do not wrap at 24 and negative input
// shows zeros: 999 ms gives "00:00:00", and 90,061,000 ms is 25 h 1 min 1 s.
TEST(FormatCzasu, GodzinyMinutySekundy) {
    const std::vector<std::pair<int64_t, std::string>> przypadki = {
        {0, "00:00:00"}, {999, "00:00:00"}, {61000, "00:01:01"}, {3599999, "00:59:59"},
        {3600000, "01:00:00"}, {90061000, "25:01:01"}, {-5, "00:00:00"},
    };
    for (const auto& [ms, tekst] : przypadki)
        EXPECT_EQ(FormatCzasu(ms), tekst) << ms;
}

// The windows the engine opens through OknaPaka() go to the scripted set bound to Skrypt. TearDown
// fails the test if the script collected any error.
class OknoPaka : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_THAT(Skrypt.Bledy(), IsEmpty()); }
    TSkrypt Skrypt;
    TOknaPakaSkryptu Okna{Skrypt};
};

// The total estimate is elapsed × overall maximum / overall done, in units. It is only computed
// from 2000 ms on, and it replaces the previous value only when it differs from it by more than 5
// %. The remaining time is the estimate minus elapsed: 20,000 − 2000 = 18,000 ms.
TEST_F(OknoPaka, OszacowanieDopieroPoDwochSekundachIZmianiePonad5Procent) {
    TOknoPaka okno(OknaPaka().OtworzPostep());
    okno.UstawMaksimumCalosci(100 * 1024);
    double szacowany = 0;
    // Both arguments are byte counts added to the file and overall totals. Bars and estimates see
    // them in 1024-byte units, so 10 × 1024 bytes is 10 units.
    okno.PoBloku(32768, 10 * 1024);  // 10 of 100
    // 1999 ms truncates to one second, and no estimate exists yet, so `szacowany` stays 0.
    okno.Czasy(1999, szacowany);
    EXPECT_EQ(Okna.Stan().CzasOdPoczatku, "00:00:01");
    EXPECT_EQ(Okna.Stan().CzasDoKonca, "00:00:00");
    EXPECT_EQ(szacowany, 0);
    okno.Czasy(2000, szacowany);  // 100 / 10 * 2 s = 20 s
    EXPECT_DOUBLE_EQ(szacowany, 20000);
    EXPECT_EQ(Okna.Stan().CzasDoKonca, "00:00:18");
    EXPECT_EQ(Okna.Stan().CzasCalkowity, "00:00:20");
    okno.PoBloku(0, 1024);  // 11 of 100
    okno.Czasy(2090, szacowany);  // 19,000 ms: within 5 % of 20 s, kept
    EXPECT_DOUBLE_EQ(szacowany, 20000);
    okno.Czasy(2300, szacowany);  // 20,909 ms: within 5 %, kept
    EXPECT_DOUBLE_EQ(szacowany, 20000);
    okno.Czasy(2500, szacowany);  // 22,727 ms: more than 5 % off, taken
    EXPECT_NEAR(szacowany, 22727.27, 0.01);
    // 22,727 ms shows as 22 s, and 22,727 − 2500 = 20,227 ms remaining shows as 20 s.
    EXPECT_EQ(Okna.Stan().CzasCalkowity, "00:00:22");
    EXPECT_EQ(Okna.Stan().CzasDoKonca, "00:00:20");
}

TEST_F(OknoPaka, PaskiWZakresieIProcent) {
    TOknoPaka okno(OknaPaka().OtworzPostep());
    // 4095 bytes / 1024 rounds down to 3, so the trailing 1023 bytes never count.
    okno.UstawMaksimumCalosci(3 * 1024 + 1023);  // 3 units
    // The 2047-byte file maximum becomes 1 unit, and the shown name is the last path component
    // only.
    okno.PoczatekPliku(2047, "/cel/dane/A.TXT", false);
    EXPECT_EQ(Okna.Stan().NazwaPliku, "A.TXT");
    EXPECT_EQ(Okna.Stan().MaksimumPliku, 1);
    // The file gets 32 units against a maximum of 1 and is held at 1. Overall, 3071 bytes is 2
    // units, and 2 of 3 truncates to 66 %.
    okno.PoBloku(32768, 2 * 1024 + 1023);  // 32 and 2 units
    okno.PokazProcent();
    EXPECT_EQ(Okna.Stan().PozycjaPliku, 1);
    EXPECT_EQ(Okna.Stan().PozycjaCalosci, 2);
    EXPECT_EQ(Okna.Stan().Procent, "66 %");
    okno.PoBloku(1023, 5000);  // past the maximum: the bar stays at it
    okno.PokazProcent();
    EXPECT_EQ(Okna.Stan().PozycjaCalosci, 3);
    EXPECT_EQ(Okna.Stan().Procent, "100 %");
    // Ending a file resets its bar and clears its name, ready for the next PoczatekPliku.
    okno.KoniecPliku();
    EXPECT_EQ(Okna.Stan().PozycjaPliku, 0);
    EXPECT_EQ(Okna.Stan().NazwaPliku, "");
    // A negative size gives a file maximum of 0. The skip flag prefixes the name with "pomijanie :
    // ".
    okno.PoczatekPliku(-5, "/cel/B.TXT", true);
    EXPECT_EQ(Okna.Stan().NazwaPliku, "pomijanie : B.TXT");
    EXPECT_EQ(Okna.Stan().MaksimumPliku, 0);
    okno.StanKoncowy();
    EXPECT_EQ(Okna.Stan().NazwaPliku, "Koniec");
}

// 1000 bytes is 0 units. Percent and the remaining time must come out as zero rather than dividing
// by a zero maximum.
TEST_F(OknoPaka, MaleArchiwumNieDzieliPrzezZero) {
    TOknoPaka okno(OknaPaka().OtworzPostep());
    okno.UstawMaksimumCalosci(1000);
    okno.PoBloku(900, 900);
    okno.PokazProcent();
    double szacowany = 0;
    okno.Czasy(5000, szacowany);
    EXPECT_EQ(Okna.Stan().Procent, "0 %");
    EXPECT_EQ(Okna.Stan().CzasDoKonca, "00:00:00");
}

}  // namespace
}  // namespace ramvel

namespace ramvel {
namespace {

// With the terminal flag set, each redraw starts with '\r' and ends with ESC[K, erasing the rest
// of the line. The fields are title, file name, percent and remaining time, separated by " | ".
TEST(OknaPakaKonsoli, LiniaPostepuIListaBledow) {
    std::istringstream wejscie;
    std::ostringstream wyjscie;
    TKonsola konsola(wejscie, wyjscie);
    {
        TOknaPakaKonsoli okna(konsola, true);
        auto okno = okna.OtworzPostep();
        okno->UstawTytul("Odtwarzanie z archiwum: A.KVP");
        okno->UstawPasekCalosci(5, 5);
        okno->UstawNazwePliku("Koniec");
    }
    // The last state is drawn when the window closes, and the line ends.
    const std::string tekst = wyjscie.str();
    ASSERT_FALSE(tekst.empty());
    // rfind takes the last redraw only, since earlier states may also have been drawn on the same
    // line.
    EXPECT_EQ(tekst.substr(tekst.rfind('\r')), "\rOdtwarzanie z archiwum: A.KVP | Koniec | 100 % | 00:00:00\033[K\n");

    // Without a terminal no '\r' redraw appears: the whole output is a newline, the list header
    // and the numbered lines.
    std::ostringstream bezTerminala;
    TKonsola drugaKonsola(wejscie, bezTerminala);
    TOknaPakaKonsoli okna(drugaKonsola, false);
    okna.OtworzPostep()->UstawNazwePliku("A");
    okna.PokazListeBledow({"000 - a", "001 - b"});
    EXPECT_EQ(bezTerminala.str(), "\n== Błędy - Komunikaty ==\n000 - a\n001 - b\n");
}

}  // namespace
}  // namespace ramvel
