// The translation of database errors and the handler, on messages made here,
// and the translation tables as data.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "db/blad_firebird.h"
#include "db/komunikaty_bazy.h"
#include "db/obsluga_bledu_bazy.h"
#include "db/tlumacz_blad_bazy.h"
#include "platform/bledy.h"
#include "ui/konsola/konsola.h"
#include "ui/konsola/okno_bledu_bazy_konsoli.h"
#include "ui/skrypt/okno_bledu_bazy_skryptu.h"
#include "ui/skrypt/skrypt.h"

namespace ramvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A code of the engine's range that no translation table lists.
constexpr int32_t kKodSpozaTabel = 335544999;

// Every translation here runs with SQL code 0 and no connection. Rules that would look up a
// database exception's name therefore fall back to what the message text alone gives.
std::string Tlumacz(int32_t kod, const std::string& tresc) { return TlumaczBladBazy(EBladFirebird(tresc, 0, kod), nullptr); }

// Arguments are the Polish template, the raw message and the English template. The English
// template is laid over one chosen detail line of the message. Each value found where a
// placeholder stands is put into the Polish template.
TEST(WstawWartosci, WartosciZLiniiSzczegolow) {
    const std::string warunekPl = "Operacja naruszyła warunek <string> w widoku lub tabeli <string2>";
    const std::string warunekEn = "Operation violates CHECK constraint <string> on view or table <string2>";
    // The number of CRLF lines picks the detail line. With two lines it is the second, as in the
    // first case. With four it is the fourth, with six the fifth. Any other count, or an empty
    // chosen line, gives an empty result.
    const struct {
        const char* Tresc;
        std::string Wynik;
    } przypadki[] = {
        {"Operation violates CHECK constraint.\r\nOperation violates CHECK constraint CHK_ILOSC on view or table "
         "POZYCJA\r\n",
         "Operacja naruszyła warunek CHK_ILOSC w widoku lub tabeli POZYCJA"},
        // Four lines: the fourth; six lines: the fifth.
        {"a\r\nb\r\nc\r\nOperation violates CHECK constraint C1 on view or table T1\r\n",
         "Operacja naruszyła warunek C1 w widoku lub tabeli T1"},
        {"a\r\nb\r\nc\r\nd\r\nOperation violates CHECK constraint C2 on view or table T2\r\nf\r\n",
         "Operacja naruszyła warunek C2 w widoku lub tabeli T2"},
        // Three or five lines, or an empty detail line: nothing.
        {"a\r\nOperation violates CHECK constraint C on view or table T\r\nc\r\n", ""},
        {"a\r\nb\r\nc\r\nd\r\ne\r\n", ""},
        {"a\r\n\r\n", ""},
        // Without the text that should follow it a value runs to the next
        // blank, and the positions after it no longer meet the line.
        {"a\r\nOperation violates CHECK constraint XYZ_123 and more\r\n",
         "Operacja naruszyła warunek XYZ_123 w widoku lub tabeli "},
    };
    // The raw message is streamed on failure, so a broken case can be told apart from the others.
    for (const auto& p : przypadki)
        EXPECT_EQ(WstawWartosci(warunekPl, p.Tresc, warunekEn), p.Wynik) << p.Tresc;
}

// A value ends where the template's next literal text resumes. The last placeholder has no text
// after it in use, so its value runs to the end of the line.
TEST(WstawWartosci, OstatniaWartoscBiegnieDoKoncaLinii) {
    // The closing quote of the line comes along: two quotes at the end.
    EXPECT_EQ(WstawWartosci("Błąd walidacji w kolumnie <string>, wartość \"<string2>\"",
                            "x\r\nvalidation error for column ILOSC, value \"12\"\r\n",
                            "validation error for column <string>, value \"<string2>\""),
              "Błąd walidacji w kolumnie ILOSC, wartość \"12\"\"");
    // Positions count characters: a Polish letter before the value moves nothing.
    EXPECT_EQ(WstawWartosci("Kolumna <string> w tablicy <string2>", "x\r\ncolumn ŻÓŁW is not defined in table ŁĄKA\r\n",
                            "column <string> is not defined in table <string2>"),
              "Kolumna ŻÓŁW w tablicy ŁĄKA");
}

// Code 0 and a code missing from every table both give the same generic sentence. The template row
// for isc_excess_trans gets a one-line message with no detail line, so its placeholder comes back
// unfilled as "<long>".
TEST(TlumaczBladBazy, RegulyDlaKodow) {
    const struct {
        int32_t Kod;
        const char* Tresc;
        const char* Wynik;
    } przypadki[] = {
        {0, "Baza danych nie jest połączona.\r\n", "Nieznany błąd bazy danych"},
        {kKodSpozaTabel, "Cokolwiek.\r\n", "Nieznany błąd bazy danych"},
        {isc_deadlock, "Deadlock.\r\n", "Zakleszczenie"},
        {kKodBleduKonczacegoProgram, "x\r\n",
         "Połączenie z bazą danych zostało zerwane!\r\rNastąpi awaryjne wyjście z programu."},
        {isc_excess_trans, "x\r\n", "Próba uruchomienia więcej niż <long> transakcji"},
        // Foreign keys: by name, else the general sentence (two lines) or nothing (three).
        {isc_foreign_key,
         "Violation of FOREIGN KEY constraint \"\".\r\nViolation of FOREIGN KEY constraint "
         "\"FK_DANEKONT_KONTRAH_P_KONTRAH\" on table \"DANEKONT\".\r\n",
         "Nie można usunąć kontrahenta ponieważ jest nabywcą dla innych kontrahentów."},
        {isc_foreign_key,
         "Violation of FOREIGN KEY constraint \"\".\r\nViolation of FOREIGN KEY constraint \"FK_INNE\" on table "
         "\"T\".\r\n",
         "Brak możliwości wykonania operacji. Ta pozycja tabeli ma powiązanie z innymi danymi."},
        {isc_foreign_key,
         "Violation.\r\nViolation of FOREIGN KEY constraint \"FK_INNE\" on table \"T\".\r\nThird line.\r\n", ""},
        {isc_foreign_key, "No key name here.\r\nSecond line.\r\n",
         "Brak możliwości wykonania operacji. Ta pozycja tabeli ma powiązanie z innymi danymi."},
        // Unique indexes and primary keys, names compared in upper case.
        {isc_no_dup,
         "X.\r\nAttempt to store duplicate value (visible to active transactions) in unique index \"mk_nipw\".\r\n",
         "Kontrahent o takim NIPie już istnieje."},
        {isc_no_dup,
         "X.\r\nAttempt to store duplicate value (visible to active transactions) in unique index \"MK_INNY\".\r\n",
         "Taka pozycja w tabeli już istnieje."},
        {isc_unique_key_violation,
         "X.\r\nViolation of PRIMARY or UNIQUE KEY constraint \"PK_WYSTCECHYKONTRAH\" on table \"W\".\r\nKey.\r\n",
         "Zdefiniowano już wartość tej cechy dla tego kontrahenta."},
        {isc_unique_key_violation,
         "X.\r\nViolation of PRIMARY or UNIQUE KEY constraint \"PK_INNY\" on table \"W\".\r\n",
         "Taka pozycja w tabeli już istnieje."},
        // Database exceptions without a connection to ask for the name.
        {isc_except, "Exception .\r\nException 17.\r\nJAKIS_WYJATEK.\r\n", "Nieznany błąd bazy danych."},
        {isc_except, "Exception .\r\nException 3.\r\n", "Wyjątek 3."},
        {isc_except, "Exception .\r\nException 1.\r\nNAZWA.\r\nTekst wyjątku.\r\nAt trigger 'T' line: 1, col: 5.\r\n",
         "Tekst wyjątku."},
        {isc_except, "at procedure 'P'.\r\nb\r\nc\r\n", "at procedure 'P'."},
        {isc_except, "a\r\nb\r\nc\r\nd\r\npiąta\r\n", "piąta"},
    };
    // The code and the text are both printed on failure, because several rows share a code and
    // differ only in text.
    for (const auto& p : przypadki)
        EXPECT_EQ(Tlumacz(p.Kod, p.Tresc), p.Wynik) << p.Kod << " " << p.Tresc;
}

// A null error pointer is taken as "no error": nothing is shown and nothing is thrown.
TEST(ObsluzBladBazy, BrakBleduNicNieRobi) { EXPECT_NO_THROW(ObsluzBladBazy(nullptr, "TkvSQL", nullptr, "")); }

// The scripted error is queued before the first call, which consumes it. The empty error list at
// the end proves the non-database exception became exactly one plain message, "błąd: \r" followed
// by its text.
TEST(ObsluzBladBazy, InnyBladToZwyklyKomunikat) {
    TSkrypt skrypt;
    TOknoBleduBazySkryptu okno(skrypt);
    skrypt.Blad("błąd: \rcoś innego");
    const std::runtime_error inny("coś innego");
    EXPECT_THROW(ObsluzBladBazy(nullptr, "TkvSQL", &inny, "select 1"), EPrzerwanie);
    // An EPrzerwanie passed in is rethrown without any message. It does not reach the script or
    // the database error window.
    const EPrzerwanie przerwanie;
    EXPECT_THROW(ObsluzBladBazy(nullptr, "TkvSQL", &przerwanie, ""), EPrzerwanie);
    EXPECT_THAT(skrypt.Bledy(), IsEmpty());
    EXPECT_THAT(okno.Pokazane(), IsEmpty());
}

// The program-ending hook is swapped for a lambda that records exit codes, so the test process
// keeps running. It shows that the lost-connection code ends the program with code 1.
TEST(ObsluzBladBazy, ZerwanePolaczenieKonczyProgram) {
    std::vector<int> kody;
    auto poprzednie = UstawZakonczenieProgramu([&](int kod) { kody.push_back(kod); });
    TSkrypt skrypt;
    TOknoBleduBazySkryptu okno(skrypt);
    skrypt.Oczekuj("Informacja z bazy danych",
                   "Połączenie z bazą danych zostało zerwane!\r\rNastąpi awaryjne wyjście z programu.", "Ok");
    const EBladFirebird zerwane("Error reading data from the connection.\r\n", -902, kKodBleduKonczacegoProgram);
    EXPECT_THROW(ObsluzBladBazy(nullptr, "TkvSQL", &zerwane, ""), EPrzerwanie);
    EXPECT_THAT(kody, ElementsAre(1));
    // After the first lost connection, ProgramKonczySie stays true. The next error, a deadlock, is
    // still thrown as EPrzerwanie, but no second window is shown.
    EXPECT_TRUE(ProgramKonczySie());
    // While the program ends, further errors are not shown.
    const EBladFirebird kolejny("Deadlock.\r\n", -913, isc_deadlock);
    EXPECT_THROW(ObsluzBladBazy(nullptr, "TkvSQL", &kolejny, ""), EPrzerwanie);
    EXPECT_EQ(okno.Pokazane().size(), 1u);
    EXPECT_THAT(skrypt.Bledy(), IsEmpty());
    // This end-of-program state outlives the test. Resetting it and restoring the previous hook
    // keep later tests in this process from seeing it.
    ResetujKoniecProgramu();
    UstawZakonczenieProgramu(std::move(poprzednie));
}

// The detail lines are the numeric code, the SQL code, the database and the object, then a blank
// line and the message split at CRLF. Only the first message line carries the "Treść : " prefix.
// isc_no_dup prints as 335544349.
TEST(ObsluzBladBazy, SzczegolyLiniaPoLinii) {
    const EBladFirebird blad("Pierwsza.\r\nDruga.\r\n", -803, isc_no_dup);
    EXPECT_THAT(SzczegolyBleduBazy(blad, "SYSTEM", "TkvSQL", "insert into t\r\nvalues (1)\r\n"),
                ElementsAre("Kod wyjątku : 335544349", "Kod SQL : -803", "Baza danych :SYSTEM", "Obiekt :TkvSQL", "",
                            "Treść : Pierwsza.", "Druga.", "", "", "", "Skrypt:", "insert into t", "values (1)"));
    // With an empty script, the three blank lines and the "Skrypt:" section are left out.
    EXPECT_THAT(SzczegolyBleduBazy(blad, "", "TkvTransaction", ""),
                ElementsAre("Kod wyjątku : 335544349", "Kod SQL : -803", "Baza danych :", "Obiekt :TkvTransaction", "",
                            "Treść : Pierwsza.", "Druga."));
}

// The console turns each \r of the message into a new line. The details follow under their own
// heading, one per line.
TEST(OknoBleduBazy, KonsolaPiszeTekstISzczegoly) {
    std::istringstream wejscie;
    std::ostringstream wyjscie;
    TKonsola konsola(wejscie, wyjscie);
    TOknoBleduBazyKonsoli okno(konsola);
    okno.Pokaz("Wyjątek: \rTekst.", {"Kod wyjątku : 1", "Treść : a"});
    EXPECT_EQ(wyjscie.str(),
              "\n== Informacja z bazy danych ==\nWyjątek: \nTekst.\n-- Szczegóły --\nKod wyjątku : 1\nTreść : a\n");
}

// The expected codes are isc_base plus each n in the ranges. For example, {1, 112} adds 112 codes
// and {163, 163} adds one. The fourteen ranges sum to 341, which the ASSERT checks before
// comparing.
TEST(TabeleKomunikatow, KazdyKodTabeliMaWiersz) {
    std::vector<int32_t> oczekiwane;
    const std::pair<int, int> zakresy[] = {{1, 112},   {114, 143}, {145, 161}, {163, 163}, {165, 165}, {182, 182},
                                           {186, 192}, {195, 200}, {208, 235}, {237, 245}, {248, 308}, {310, 371},
                                           {377, 381}, {401, 401}};
    for (const auto& [od, do_] : zakresy)
        for (int n = od; n <= do_; ++n)
            oczekiwane.push_back(static_cast<int32_t>(isc_base) + n);
    ASSERT_EQ(oczekiwane.size(), 341u);
    // The comparison covers both the set of codes and their ascending order.
    EXPECT_EQ(KodyTabeli(), oczekiwane);

    // Every row is exactly one kind, so the three counts below must add up to 341: 319 + 18 + 4.
    int teksty = 0, szablony = 0, reguly = 0;
    for (const int32_t kod : oczekiwane) {
        const auto wiersz = KomunikatKodu(kod);
        ASSERT_TRUE(wiersz) << kod;
        switch (wiersz->Rodzaj) {
            case TKomunikatKodu::TRodzaj::Tekst:
                ++teksty;
                EXPECT_FALSE(wiersz->Polski.empty()) << kod;
                break;
            case TKomunikatKodu::TRodzaj::Szablon: {
                ++szablony;
                // Each fill replaces the first "<...>" of both: the order must agree.
                std::vector<std::string> pl, en;
                // find only tells whether a placeholder occurs. A placeholder used twice in one
                // language would still count once.
                for (const char* z : {"<string>", "<string2>", "<string3>", "<long>", "<long2>", "<digit>", "<digit2>"}) {
                    if (wiersz->Polski.find(z) != std::string::npos)
                        pl.push_back(z);
                    if (wiersz->Angielski.find(z) != std::string::npos)
                        en.push_back(z);
                }
                EXPECT_FALSE(pl.empty()) << kod;
                EXPECT_EQ(pl, en) << kod;
                for (size_t i = 1; i < pl.size(); ++i) {
                    // The placeholders must appear in the same order in both languages. Values are
                    // read in English order and filled into the Polish text in that same order.
                    EXPECT_LT(wiersz->Polski.find(pl[i - 1]), wiersz->Polski.find(pl[i])) << kod;
                    EXPECT_LT(wiersz->Angielski.find(en[i - 1]), wiersz->Angielski.find(en[i])) << kod;
                }
                break;
            }
            case TKomunikatKodu::TRodzaj::Regula: ++reguly; break;
        }
    }
    EXPECT_EQ(teksty, 319);
    EXPECT_EQ(szablony, 18);
    EXPECT_EQ(reguly, 4);
    // These four codes are the rule rows. Their translation is computed from names in the message,
    // as the RegulyDlaKodow cases show.
    for (const int32_t kod : {isc_no_dup, isc_foreign_key, isc_except, isc_unique_key_violation})
        EXPECT_EQ(KomunikatKodu(kod)->Rodzaj, TKomunikatKodu::TRodzaj::Regula) << kod;
    // isc_base itself, n = 0, lies outside every range and has no row.
    EXPECT_FALSE(KomunikatKodu(isc_base));
}

// The constraint table lookup is exact-case, so the lower-case name finds nothing. The isc_no_dup
// rule upper-cases the index name itself, which is why "mk_nipw" matched in RegulyDlaKodow.
TEST(TabeleKomunikatow, TabeleNazw) {
    const auto ograniczenia = NazwyOgraniczen();
    EXPECT_EQ(ograniczenia.size(), 313u);
    // The names are copied into a set, and equal sizes prove no name is listed twice.
    EXPECT_EQ(std::set<std::string>(ograniczenia.begin(), ograniczenia.end()).size(), ograniczenia.size());
    for (const auto& nazwa : ograniczenia) {
        EXPECT_EQ(nazwa.rfind("FK_", 0), 0u) << nazwa;
        EXPECT_EQ(KomunikatOgraniczenia(nazwa).rfind("Nie można usunąć ", 0), 0u) << nazwa;
    }
    EXPECT_EQ(KomunikatOgraniczenia("FK_URZSKARB_BANKURZSK_BANK"),
              "Nie można usunąć banku ponieważ jest wykorzystany w urzędach skarbowych.");
    EXPECT_EQ(KomunikatOgraniczenia("fk_urzskarb_bankurzsk_bank"), "");

    const auto indeksy = NazwyIndeksow();
    EXPECT_EQ(indeksy.size(), 201u);
    for (const auto& nazwa : indeksy) {
        EXPECT_TRUE(nazwa.rfind("PK_", 0) == 0 || nazwa.rfind("MK_", 0) == 0) << nazwa;
        // back() is only meaningful on a non-empty message, so this check also relies on every
        // listed index having text.
        EXPECT_EQ(KomunikatIndeksu(nazwa).back(), '.') << nazwa;
    }
    EXPECT_EQ(KomunikatIndeksu("MK_NIPW"), "Kontrahent o takim NIPie już istnieje.");

    // An empty name is not in the exception table and gives an empty message.
    EXPECT_EQ(NazwyWyjatkow().size(), 22u);
    EXPECT_EQ(KomunikatWyjatku("STANMAG_NIEAKT_AJESTSTAN"),
              "Na kartotece na danym magazynie jeden ze stanów <> 0. Nie można ustawić że jest nieaktywna.");
    EXPECT_EQ(KomunikatWyjatku("MAGAZYN_PODLEGAKKH_MSMZ"),
              "Pole \"Magazyn podlega księgowaniu\" można zmieniać tylko gdy nie określono miejsc zakupu i sprzedaży.");
    EXPECT_EQ(KomunikatWyjatku(""), "");
}

}  // namespace
}  // namespace ramvel
