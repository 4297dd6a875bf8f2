#include <signal.h>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

#include "ui/konsola/ctrl_c.h"
#include "ui/konsola/zdarzenia_konsoli.h"

namespace ramvel {
namespace {

void (*BiezacaObsluga())(int) {
    struct sigaction obecna {};
    sigaction(SIGINT, nullptr, &obecna);
    return obecna.sa_handler;
}

extern "C" void ObslugaTestu(int) {}

// The progress line and the extraction it shows watch Ctrl+C together: one
// press reaches both, once each, and the handler from before comes back only
// when the last of them stops watching, in whatever order they stop.
TEST(CtrlC, KazdyNasluchujacyWidziKazdeNacisniecie) {
    struct sigaction przedTestem {}, testowa {};
    testowa.sa_handler = ObslugaTestu;
    sigemptyset(&testowa.sa_mask);
    sigaction(SIGINT, &testowa, &przedTestem);

    std::optional<TNasluchCtrlC> postep(std::in_place);
    std::optional<TNasluchCtrlC> rozpakowanie(std::in_place);
    EXPECT_FALSE(postep->Odbierz());
    raise(SIGINT);
    EXPECT_TRUE(postep->Odbierz());
    EXPECT_FALSE(postep->Odbierz());
    EXPECT_TRUE(rozpakowanie->Odbierz());
    EXPECT_FALSE(rozpakowanie->Odbierz());

    postep.reset();
    EXPECT_NE(BiezacaObsluga(), &ObslugaTestu);  // still caught for the extraction
    raise(SIGINT);
    EXPECT_TRUE(rozpakowanie->Odbierz());
    rozpakowanie.reset();
    EXPECT_EQ(BiezacaObsluga(), &ObslugaTestu);

    // A watcher that starts later does not see earlier presses.
    TNasluchCtrlC pozniejszy;
    EXPECT_FALSE(pozniejszy.Odbierz());
    sigaction(SIGINT, &przedTestem, nullptr);
}

// The terminal's stop key: Ctrl+C only raises the flag while a job watches.
TEST(CtrlC, ZdarzeniaKonsoliWidzaTylkoPodczasPracy) {
    static volatile std::sig_atomic_t wlasny = 0;
    struct sigaction poprzednia{}, nasza{};
    nasza.sa_handler = [](int) { wlasny = 1; };
    sigemptyset(&nasza.sa_mask);
    sigaction(SIGINT, &nasza, &poprzednia);
    {
        TZdarzeniaKonsoli konsola;
        konsola.Rozpocznij();
        EXPECT_FALSE(konsola.PrzerwanieWcisniete());
        std::raise(SIGINT);
        EXPECT_TRUE(konsola.PrzerwanieWcisniete());
        EXPECT_FALSE(konsola.PrzerwanieWcisniete()) << "one press stops once";
        konsola.Zakoncz();
    }
    EXPECT_EQ(wlasny, 0);
    std::raise(SIGINT);
    EXPECT_EQ(wlasny, 1) << "the handler in place before comes back";
    sigaction(SIGINT, &poprzednia, nullptr);
}

}  // namespace
}  // namespace ramvel
