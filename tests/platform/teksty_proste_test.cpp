#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/teksty_proste.h"

using namespace std::string_literals;
using ::testing::ElementsAreArray;

namespace ramvel {
namespace {

TEST(TekstyProste, PrzytnijWedlugZbioruOdstepow) {
    struct {
        std::string Tekst;
        std::string_view Odstepy;
        TKoncePrzycinania Konce;
        std::string Wynik;
    } const przypadki[] = {
        {"", kSpacjeTabulatoryIKonceLinii, TKoncePrzycinania::Oba, ""},
        {" \t\r\n ", kSpacjeTabulatoryIKonceLinii, TKoncePrzycinania::Oba, ""},
        {" \t żółw \r\n", kSpacjeTabulatoryIKonceLinii, TKoncePrzycinania::Oba, "żółw"},
        {"\tZAŻÓŁĆ GĘŚLĄ\t", kSpacjeTabulatoryIKonceLinii, TKoncePrzycinania::Oba, "ZAŻÓŁĆ GĘŚLĄ"},
        // Blanks inside stay, whatever the set.
        {"  a \t b  ", kSpacjeTabulatoryIKonceLinii, TKoncePrzycinania::Oba, "a \t b"},
        // Markup keeps a line end at its edge: only blanks and tabs go.
        {"\t rozmiar=12 \r", kSpacjeITabulatory, TKoncePrzycinania::Oba, "rozmiar=12 \r"},
        {"\nx\t", kSpacjeITabulatory, TKoncePrzycinania::Oba, "\nx"},
        // An ini value ends at padding NULs too.
        {" \0wartość\0\t"s, kOdstepyPlikuIni, TKoncePrzycinania::Oba, "wartość"},
        {"\0"s, kSpacjeTabulatoryIKonceLinii, TKoncePrzycinania::Oba, "\0"s},
        // A CHAR column is padded with spaces alone.
        {"NAZWA_WYJATKU   ", kSpacje, TKoncePrzycinania::Oba, "NAZWA_WYJATKU"},
        {"\tNAZWA \t", kSpacje, TKoncePrzycinania::Oba, "\tNAZWA \t"},
        {"   ", kSpacje, TKoncePrzycinania::Oba, ""},
        // Only the end: a leading blank is part of the text.
        {"  Łódź  ", kSpacje, TKoncePrzycinania::TylkoKoniec, "  Łódź"},
        {"    ", kSpacje, TKoncePrzycinania::TylkoKoniec, ""},
        {"", kSpacje, TKoncePrzycinania::TylkoKoniec, ""},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(Przytnij(p.Tekst, p.Odstepy, p.Konce), p.Wynik) << '"' << p.Tekst << '"';
        const std::string_view widok = PrzytnijWidok(p.Tekst, p.Odstepy, p.Konce);
        EXPECT_EQ(widok, p.Wynik) << '"' << p.Tekst << '"';
        // The view lies inside the text it was cut from.
        if (!widok.empty()) {
            EXPECT_GE(widok.data(), p.Tekst.data());
            EXPECT_LE(widok.data() + widok.size(), p.Tekst.data() + p.Tekst.size());
        }
    }
}

TEST(TekstyProste, LiniePoObuRegulach) {
    struct {
        std::string Tekst;
        std::vector<std::string> PoLF;
        std::vector<std::string> PoCRLF;
    } const przypadki[] = {
        {"", {}, {}},
        {"jedna", {"jedna"}, {"jedna"}},
        {"a\nb", {"a", "b"}, {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}, {"a", "b"}},
        // A final line end adds no line; an empty line before it counts.
        {"a\n", {"a"}, {"a"}},
        {"a\n\n", {"a", ""}, {"a", ""}},
        {"\n", {""}, {""}},
        {"\r\n\r\n", {"", ""}, {"", ""}},
        // A lone CR: part of the line by LF, a line end by the other rule.
        {"a\rb", {"a\rb"}, {"a", "b"}},
        {"a\r", {"a"}, {"a"}},
        {"\r", {""}, {""}},
        {"a\r\r\nb", {"a\r", "b"}, {"a", "", "b"}},
        {"a\n\rb", {"a", "\rb"}, {"a", "", "b"}},
        {"Błąd:\r\nżółta łódź\rdalej\n", {"Błąd:", "żółta łódź\rdalej"}, {"Błąd:", "żółta łódź", "dalej"}},
    };
    for (const auto& p : przypadki) {
        EXPECT_THAT(Linie(p.Tekst, TKoniecLinii::LF), ElementsAreArray(p.PoLF)) << '"' << p.Tekst << '"';
        EXPECT_THAT(Linie(p.Tekst, TKoniecLinii::CR_LF_CRLF), ElementsAreArray(p.PoCRLF)) << '"' << p.Tekst << '"';
    }
}

// A writer that keeps every byte needs the line end's bytes as well.
TEST(TekstyProste, PolozenieLiniiZKoncami) {
    struct {
        std::string Tekst;
        TKoniecLinii Koniec;
        std::vector<size_t> Poczatki, Konce, Nastepne;
    } const przypadki[] = {
        {"ab\r\ncd\ref\ngh", TKoniecLinii::CR_LF_CRLF, {0, 4, 7, 10}, {2, 6, 9, 12}, {4, 7, 10, 12}},
        {"ab\r\ncd\ref\ngh", TKoniecLinii::LF, {0, 4, 10}, {2, 9, 12}, {4, 10, 12}},
        {"\r\n", TKoniecLinii::CR_LF_CRLF, {0}, {0}, {2}},
        {"\r\n", TKoniecLinii::LF, {0}, {0}, {2}},
    };
    for (const auto& p : przypadki) {
        const auto linie = PodzielNaLinie(p.Tekst, p.Koniec);
        std::vector<size_t> poczatki, konce, nastepne;
        for (const TLinia& l : linie) {
            poczatki.push_back(l.Poczatek);
            konce.push_back(l.Koniec);
            nastepne.push_back(l.NastepnaOd);
        }
        EXPECT_EQ(poczatki, p.Poczatki) << '"' << p.Tekst << '"';
        EXPECT_EQ(konce, p.Konce) << '"' << p.Tekst << '"';
        EXPECT_EQ(nastepne, p.Nastepne) << '"' << p.Tekst << '"';
    }
}

TEST(TekstyProste, LiczbaZnakowUtf8PoObuRegulach) {
    struct {
        std::string Tekst;
        size_t JakDekoder;
        size_t BajtyPoczatkowe;
    } const przypadki[] = {
        {"", 0, 0},
        {"abc", 3, 3},
        {"zażółć gęślą jaźń", 17, 17},
        {"ŁÓDŹ", 4, 4},
        {"日本", 2, 2},
        {"\xF0\x9F\x98\x80", 1, 1},  // U+1F600, four bytes
        // A stray continuation byte, such as "ą" written in Windows-1250.
        {"\xB9", 1, 0},
        {"b\xB9k", 3, 2},
        // A cut sequence: its lead byte alone.
        {"a\xC5", 2, 2},
        {"\xE2\x82", 2, 1},
        // An overlong form is no character, so each byte stands alone.
        {"\xC0\x80", 2, 1},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(LiczbaZnakowUtf8(p.Tekst, TLiczenieZnakow::JakDekoder), p.JakDekoder) << '"' << p.Tekst << '"';
        EXPECT_EQ(LiczbaZnakowUtf8(p.Tekst, TLiczenieZnakow::BajtyPoczatkowe), p.BajtyPoczatkowe)
            << '"' << p.Tekst << '"';
    }
}

}  // namespace
}  // namespace ramvel
