/*
 * Checks the text console's message boxes against in-memory streams, with no terminal involved.
 * Zapytaj builds a TKonsola over an istringstream holding the typed answers and an ostringstream
 * taking its output, asks one Tak/Nie question and returns the button chosen. The tests cover
 * one-letter and whole-word answers in either case, the default on an empty line, asking again
 * after an unclear answer, what end of input answers and records, how control characters are made
 * visible, and that a lone OK reads nothing.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "ui/konsola/konsola.h"

namespace ramvel {
namespace {

// The '^' in the question separates lines; PokazujeTytulITekst expects it printed as a newline.
// When wyjscie is null the output is discarded.
TKomPrzycisk Zapytaj(const std::string& wejscie, TKomPrzycisk domyslny, std::string* wyjscie = nullptr) {
    std::istringstream in(wejscie);
    std::ostringstream out;
    TKonsola konsola(in, out);
    const auto wynik = konsola.Komunikaty().Pokaz("Włóż dyskietkę.^Czy kontynuować?", {TKomPrzycisk::Tak, TKomPrzycisk::Nie},
                                                  domyslny, TKomRodzaj::Pytanie);
    if (wyjscie)
        *wyjscie = out.str();
    return wynik;
}

// End of input ("") answers Nie even when the default is Tak, so the default applies only to an
// empty line that was actually read. In "x\nn\n", the x is unclear, the question is asked again,
// and the n decides it.
TEST(Konsola, OdpowiedziNaPytanie) {
    struct {
        const char* Wejscie;
        TKomPrzycisk Domyslny;
        TKomPrzycisk Wynik;
    } const przypadki[] = {
        {"t\n", TKomPrzycisk::Nie, TKomPrzycisk::Tak},
        {"N\n", TKomPrzycisk::Tak, TKomPrzycisk::Nie},
        {"tak\n", TKomPrzycisk::Nie, TKomPrzycisk::Tak},
        {"\n", TKomPrzycisk::Nie, TKomPrzycisk::Nie},
        {"\n", TKomPrzycisk::Tak, TKomPrzycisk::Tak},
        {"", TKomPrzycisk::Nie, TKomPrzycisk::Nie},         // end of input: the answer that ends a loop
        {"", TKomPrzycisk::Tak, TKomPrzycisk::Nie},
        {"x\nn\n", TKomPrzycisk::Tak, TKomPrzycisk::Nie},   // an unclear answer is asked again
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Zapytaj(p.Wejscie, p.Domyslny), p.Wynik) << p.Wejscie;
}

// At the end of input a question that would come back must end its loop:
// "Anuluj" where offered, else "Nie"; the console remembers it was unanswered.
TEST(Konsola, KoniecWejsciaKonczyPetle) {
    // Each case shows which button ends a loop: Anuluj wins over Nie whenever both are offered,
    // whatever the default.
    const struct {
        std::vector<TKomPrzycisk> Przyciski;
        TKomPrzycisk Domyslny;
        TKomPrzycisk Wynik;
    } przypadki[] = {
        {{TKomPrzycisk::OK, TKomPrzycisk::Anuluj}, TKomPrzycisk::OK, TKomPrzycisk::Anuluj},
        {{TKomPrzycisk::Tak, TKomPrzycisk::Nie}, TKomPrzycisk::Tak, TKomPrzycisk::Nie},
        {{TKomPrzycisk::Tak, TKomPrzycisk::Nie, TKomPrzycisk::Anuluj}, TKomPrzycisk::Tak, TKomPrzycisk::Anuluj},
    };
    for (const auto& p : przypadki) {
        std::istringstream in("");
        std::ostringstream out;
        TKonsola konsola(in, out);
        EXPECT_FALSE(konsola.WejscieZakonczone());
        // Three calls on the same console give the same answer each time, so a question asked
        // again in a loop cannot wait forever once input has ended.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(konsola.Komunikaty().Pokaz("Czy kontynuować?", p.Przyciski, p.Domyslny, TKomRodzaj::Pytanie),
                      p.Wynik);
        EXPECT_TRUE(konsola.WejscieZakonczone());
    }
    // A lone OK reads nothing, so it finds no end of input.
    std::istringstream in("");
    std::ostringstream out;
    TKonsola konsola(in, out);
    konsola.Komunikaty().Pokaz("Informacja", {TKomPrzycisk::OK}, TKomPrzycisk::OK, TKomRodzaj::Informacja);
    EXPECT_FALSE(konsola.WejscieZakonczone());
}

TEST(Konsola, ZnakiSterujaceSaWidoczne) {
    const struct {
        std::string Tekst;
        std::string Widoczny;
    } przypadki[] = {
        {"zwykły tekst\tz tabulatorem\n", "zwykły tekst\tz tabulatorem\n"},
        {"\x1b[2J\x1b]0;tytuł\x07", "\\x1B[2J\\x1B]0;tytuł\\x07"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"DEL\x7f", "DEL\\x7F"},
        {"CSI \xc2\x9b" "31m, NEL \xc2\x85, NBSP \xc2\xa0", "CSI \\u009B31m, NEL \\u0085, NBSP \xc2\xa0"},
        {"nadpisz\rto", "nadpisz\nto"},
        {"wiersz\r\nnastępny", "wiersz\nnastępny"},
        {"ucięte \xc2", "ucięte \xc2"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(ZnakiWidoczne(p.Tekst), p.Widoczny) << p.Tekst;
}

// Title line "== Pytanie ==", buttons as letter=label joined by '/', with the default marked by
// '*' after its label.
TEST(Konsola, PokazujeTytulITekst) {
    std::string wyjscie;
    Zapytaj("t\n", TKomPrzycisk::Tak, &wyjscie);
    EXPECT_NE(wyjscie.find("== Pytanie =="), std::string::npos);
    EXPECT_NE(wyjscie.find("Włóż dyskietkę.\nCzy kontynuować?"), std::string::npos);
    EXPECT_NE(wyjscie.find("t=Tak*/n=Nie"), std::string::npos) << wyjscie;
}

// For the Blad kind the title reads "Błąd" and the <B> tags are stripped from the text; the answer
// "n\n" stays unread in the stream.
TEST(Konsola, SamOkNieCzekaNaOdpowiedz) {
    std::istringstream in("n\n");
    std::ostringstream out;
    TKonsola konsola(in, out);
    EXPECT_EQ(konsola.Komunikaty().Pokaz("<B>Błąd</B> zapisu", {TKomPrzycisk::OK}, TKomPrzycisk::OK, TKomRodzaj::Blad),
              TKomPrzycisk::OK);
    EXPECT_NE(out.str().find("== Błąd ==\nBłąd zapisu\n"), std::string::npos) << out.str();
    std::string reszta;
    std::getline(in, reszta);
    EXPECT_EQ(reszta, "n");  // the answer was left for the next question
}

}  // namespace
}  // namespace ramvel
