/*
 * Tests the scripted confirmation question. With a TPytaniaSkryptu built over a TSkrypt,
 * ZadajPytanie answers from the script's expected confirmations. It returns true only when the
 * scripted typed word is TAK, in either case. A question the script does not expect is counted as
 * one error and refused. Every question, expected or not, is added to the run log with its answer.
 */
#include "ui/skrypt/pytanie_skryptu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/skrypt/skrypt.h"

namespace ramvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

TEST(PytanieSkryptu, OdpowiedziaJestWpisaneSlowo) {
    struct TPrzypadek {
        const char* Wpisane;
        bool Wynik;
    };
    // "TAK" and "tak" both confirm, so case does not matter; the prefix "TA", the empty word and
    // "NIE" all refuse.
    for (const auto& p : {TPrzypadek{"TAK", true}, TPrzypadek{"tak", true}, TPrzypadek{"TA", false},
                          TPrzypadek{"", false}, TPrzypadek{"NIE", false}}) {
        SCOPED_TRACE(p.Wpisane);
        TSkrypt skrypt;
        TPytaniaSkryptu pytania(skrypt);
        OczekujPotwierdzenia(skrypt, "Odtwarzanie danych systemowych", "Czy na pewno?", p.Wpisane);
        EXPECT_EQ(ZadajPytanie("Odtwarzanie danych systemowych", "Czy na pewno?"), p.Wynik);
        EXPECT_THAT(skrypt.Bledy(), IsEmpty());
    }
}

TEST(PytanieSkryptu, PrzebiegINieoczekiwanePytanie) {
    TSkrypt skrypt;
    TPytaniaSkryptu pytania(skrypt);
    OczekujPotwierdzenia(skrypt, "Tytuł", "Pierwsze", "TAK");
    EXPECT_TRUE(ZadajPytanie("Tytuł", "Pierwsze"));
    // Not in the script: a fault, and the dialog refuses.
    EXPECT_FALSE(ZadajPytanie("Tytuł", "Drugie"));
    EXPECT_THAT(skrypt.Bledy(), SizeIs(1));
    // The unexpected question is logged too, with nothing after the arrow because no answer was
    // scripted.
    EXPECT_THAT(skrypt.Przebieg(),
                ElementsAre("Potwierdzenie: Tytuł: Pierwsze -> TAK", "Potwierdzenie: Tytuł: Drugie -> "));
}

}  // namespace
}  // namespace ramvel
