/*
 * Tests the text helpers: padding to a width, splitting by a separator, case-insensitive
 * comparison and search that count characters rather than UTF-8 bytes, replace-all and strict
 * integer parsing. It also tests the wait-cursor nesting count that KursorCzekaj and
 * KursorNormalny keep around the shared Kursor() object. That cursor state is global, so the
 * cursor test sets it first.
 */
#include <gtest/gtest.h>

#include "files/kursor_czekania.h"
#include "files/teksty.h"
#include "ui/kursor.h"

namespace ramvel {
namespace {

TEST(Teksty, DopelnijPoleILiczbaPol) {
    // 'P' pads on the left, 'L' on the right, and a longer text is cut to its leftmost characters;
    // an unknown side such as 'Q' returns the text unchanged.
    EXPECT_EQ(DopelnijTekst("7", 2, 'P', '0'), "07");
    EXPECT_EQ(DopelnijTekst("123", 2, 'P', '0'), "12");
    EXPECT_EQ(DopelnijTekst("ab", 4, 'L', ' '), "ab  ");
    EXPECT_EQ(DopelnijTekst("x", 0, 'L', ' '), "");
    EXPECT_EQ(DopelnijTekst("x", 3, 'Q', ' '), "x");
    EXPECT_EQ(DopelnijTekst("łódź", 2, 'P', '0'), "łó");  // characters, not bytes
    // Empty text has 0 fields, otherwise separators plus one, so "a;;b" has 3.
    EXPECT_EQ(LiczbaPol("", ';'), 0);
    EXPECT_EQ(LiczbaPol("a", ';'), 1);
    EXPECT_EQ(LiczbaPol("a;;b", ';'), 3);
    // Fields are numbered from 1; index 0 also yields the first field, while an empty middle
    // field, an index past the end and a negative index all give "".
    EXPECT_EQ(PoleTekstu("a;b;c", 2, ';'), "b");
    EXPECT_EQ(PoleTekstu("a;", 2, ';'), "");
    EXPECT_EQ(PoleTekstu("a;;b", 2, ';'), "");
    EXPECT_EQ(PoleTekstu("a;;b", 0, ';'), "a");
    EXPECT_EQ(PoleTekstu("a;;b", 3, ';'), "b");
    EXPECT_EQ(PoleTekstu("a;;b", 4, ';'), "");
    EXPECT_EQ(PoleTekstu("a;;b", -1, ';'), "");
}

TEST(Teksty, PorownanieIWyszukiwanieBezWielkosciLiter) {
    // Case folding covers Polish letters but keeps diacritics distinct, and an embedded NUL makes
    // texts differ.
    EXPECT_TRUE(TekstyRowne("ŁÓDŹ", "łódź"));
    EXPECT_FALSE(TekstyRowne("łódź", "lodz"));
    EXPECT_FALSE(TekstyRowne("a", std::string("a\0", 2)));
    // The position is 1-based and counted in characters, with 0 for no match; "dŹ" in "łóDź łÓdŹ"
    // is found at character 3.
    EXPECT_EQ(PozycjaBezWielkosci("a", "A:\\x"), 1u);
    EXPECT_EQ(PozycjaBezWielkosci("dŹ", "łóDź łÓdŹ"), 3u);
    EXPECT_EQ(PozycjaBezWielkosci("x", "abc"), 0u);
    // ZnakNaPozycji returns the code point at a 1-based character position, or 0 past the end or
    // in an empty text.
    EXPECT_EQ(ZnakNaPozycji("żab", 1), U'ż');
    EXPECT_EQ(ZnakNaPozycji("żab", 4), 0u);
    EXPECT_EQ(ZnakNaPozycji("", 1), 0u);
}

TEST(Teksty, ZamianaILiczby) {
    std::string tekst = "aaaa";
    // The returned count is the number of replacements made left to right without overlap: "aaaa"
    // holds two "aa", giving "aa".
    EXPECT_EQ(ZamienWszystko("aa", "a", tekst), 2);
    EXPECT_EQ(tekst, "aa");
    tekst = "abc";
    // Replacing a text with itself is reported as 0 changes.
    EXPECT_EQ(ZamienWszystko("b", "b", tekst), 0);
    EXPECT_EQ(ZamienWszystko("x", "y", tekst), 0);
    EXPECT_EQ(ZamienWszystkoKopia("a", "aa", "aXa"), "aaXaa");  // inserted text is not searched again
    struct {
        const char* Tekst;
        int Wynik;
    } const liczby[] = {{"12", 12}, {"-7", -7}, {"+3", 3}, {"", 0}, {"1x", 0}, {" 1", 0}, {"99999999999", 0}, {"--1", 0}};
    for (const auto& p : liczby)
        EXPECT_EQ(TekstNaLiczbe(p.Tekst), p.Wynik) << p.Tekst;
}

TEST(Kursor, LicznikZagniezdzen) {
    // Starts from a known shape, since the cursor state outlives other tests.
    Kursor().Ustaw(TKursor::Normalny);
    KursorCzekaj(false, 0);
    KursorCzekaj(false, 0);
    KursorNormalny(false);
    // Two waits and one restore leave the count at 1, so the hourglass stays.
    EXPECT_EQ(Kursor().Biezacy(), TKursor::Klepsydra);
    KursorNormalny(false);
    EXPECT_EQ(Kursor().Biezacy(), TKursor::Normalny);
    KursorCzekaj(false, 1);
    KursorCzekaj(false, 0);
    KursorCzekaj(false, 0);
    // After a call with 1, the nested calls with 0 keep the arrow-with-hourglass shape.
    EXPECT_EQ(Kursor().Biezacy(), TKursor::StrzalkaZKlepsydra);
    // With true the cursor is restored at once, despite three waits outstanding.
    KursorNormalny(true);
    EXPECT_EQ(Kursor().Biezacy(), TKursor::Normalny);
    // Somebody else restored the cursor: the count starts again.
    KursorCzekaj(false, 0);
    KursorCzekaj(false, 0);
    Kursor().Ustaw(TKursor::Normalny);
    KursorCzekaj(false, 0);
    // After the outside Ustaw, one wait is undone by one restore, not by three.
    KursorNormalny(false);
    EXPECT_EQ(Kursor().Biezacy(), TKursor::Normalny);
}

}  // namespace
}  // namespace ramvel
