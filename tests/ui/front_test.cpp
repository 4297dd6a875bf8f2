// The one registry of front ends, on an interface of its own: what every
// interface's Ustaw...()/scripted front end relies on.
#include <gtest/gtest.h>

#include <optional>

#include "ui/front.h"

namespace ramvel {
namespace {

struct IProba {
    virtual ~IProba() = default;
};

struct TProba : IProba {};

TProba& DomyslnaProba() {
    static TProba domyslna;
    return domyslna;
}

}  // namespace

template <>
IProba& TFront<IProba>::Domyslny() {
    return DomyslnaProba();
}

namespace {

TEST(Front, DomyslnyDopokiNicNieZainstalowano) {
    EXPECT_EQ(&TFront<IProba>::Biezacy(), &DomyslnaProba());
    TProba wlasny;
    EXPECT_EQ(TFront<IProba>::Ustaw(&wlasny), nullptr);
    EXPECT_EQ(&TFront<IProba>::Biezacy(), &wlasny);
    // nullptr goes back to the default and hands out the one it replaced.
    EXPECT_EQ(TFront<IProba>::Ustaw(nullptr), &wlasny);
    EXPECT_EQ(&TFront<IProba>::Biezacy(), &DomyslnaProba());
}

// Scripted front ends live in nested scopes and end in any order: each one
// puts back exactly what it replaced.
TEST(Front, UstawionyNaCzasZyciaOddajePoprzedni) {
    TProba zewnetrzny, wewnetrzny;
    std::optional<TUstawionyFront<IProba>> pierwszy(std::in_place, zewnetrzny);
    EXPECT_EQ(&TFront<IProba>::Biezacy(), &zewnetrzny);
    {
        TUstawionyFront<IProba> drugi(wewnetrzny);
        EXPECT_EQ(&TFront<IProba>::Biezacy(), &wewnetrzny);
    }
    EXPECT_EQ(&TFront<IProba>::Biezacy(), &zewnetrzny);
    pierwszy.reset();
    EXPECT_EQ(&TFront<IProba>::Biezacy(), &DomyslnaProba());
}

}  // namespace
}  // namespace ramvel
