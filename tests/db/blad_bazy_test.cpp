// Database errors produced on the real server reach the error window with the
// Polish sentence and the details, once, and end the operation silently.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "db/kv_database.h"
#include "db/kv_query.h"
#include "db/kv_sql.h"
#include "db/kv_transaction.h"
#include "platform/bledy.h"
#include "serwer_testowy.h"
#include "ui/skrypt/okno_bledu_bazy_skryptu.h"
#include "ui/skrypt/skrypt.h"

namespace ramvel {
namespace {

using testy::TBazaTestowa;
using testy::TKatalogSerwera;
using testing::ElementsAre;
using testing::IsEmpty;

// A small piece of the product's database: the keys, the index and the
// exception carry the names the translation tables know.
const std::vector<std::string> kSchemat = {
    "create table bank (id integer not null, nazwa varchar(40), constraint pk_bank primary key (id))",
    "create table urzskarb (id integer not null primary key, bank integer, "
    "constraint FK_URZSKARB_BANKURZSK_BANK foreign key (bank) references bank(id))",
    "create table kasa (id integer not null primary key, bank integer, "
    "constraint FK_NIEZNANE_OGRANICZENIE foreign key (bank) references bank(id))",
    "create table kontrah (id integer not null primary key, nipw varchar(20))",
    "create unique index MK_NIPW on kontrah(nipw)",
    "create table wystcechykontrah (id_cecha integer not null, id_kontrah integer not null, "
    "constraint PK_WYSTCECHYKONTRAH primary key (id_cecha, id_kontrah))",
    "create table slownik (numer varchar(40))",
    "create exception SLOWNIK_DLUGINR 'Numer jest za długi'",
    "create exception INNY_WYJATEK 'Coś źle, żółw nie dojechał'",
    "create trigger slownik_bi for slownik before insert as begin "
    "if (char_length(new.numer) > 5) then exception SLOWNIK_DLUGINR; "
    "if (new.numer = 'inny') then exception INNY_WYJATEK; end",
    "create table ilosc (wartosc integer)",
};

class BladBazy : public testing::Test {
protected:
    void SetUp() override {
        RAMVEL_WYMAGAJ_SERWERA();
        FPlik = std::make_unique<TBazaTestowa>(FKatalog / "firma.gdb", 3, kSchemat);
        testy::WykonajNaBazie(FPlik->Sciezka(), {"insert into bank values (1, 'PKO')",
                                                 "insert into urzskarb values (1, 1)",
                                                 "insert into kasa values (1, 1)",
                                                 "insert into kontrah values (1, '1234567890')",
                                                 "insert into wystcechykontrah values (1, 1)"});
        FBaza.KatalogBazy = FKatalog.Sciezka();
        FBaza.PlikBazy = "firma";
        FBaza.RozszerzenieBazy = ".gdb";
        FBaza.UstawPolaczenie();
        FBaza.Connected(true);
    }

    // Runs `sql` through TkvSQL.Wykonaj and returns what the window showed.
    TPokazanyBladBazy Wykonaj(const std::string& sql, const std::string& oczekiwanyTekst) {
        TkvTransaction transakcja(&FBaza);
        transakcja.Rozpocznij();
        TkvSQL polecenie(&FBaza, &transakcja);
        polecenie.SQL = {sql};
        TSkrypt skrypt;
        TOknoBleduBazySkryptu okno(skrypt);
        skrypt.Oczekuj("Informacja z bazy danych", oczekiwanyTekst, "Ok");
        EXPECT_THROW(polecenie.Wykonaj(), EPrzerwanie) << sql;
        EXPECT_THAT(skrypt.Bledy(), IsEmpty()) << sql;
        EXPECT_EQ(okno.Pokazane().size(), 1u) << sql;
        transakcja.Wycofaj();
        return okno.Pokazane().empty() ? TPokazanyBladBazy{} : okno.Pokazane().front();
    }

    TKatalogSerwera FKatalog;
    std::unique_ptr<TBazaTestowa> FPlik;
    TkvDatabase FBaza;
};

TEST_F(BladBazy, NaruszenieKluczaObcegoZeSzczegolami) {
    const auto pokazany = Wykonaj("delete from bank where id = 1",
                                  "Nie można usunąć banku ponieważ jest wykorzystany w urzędach skarbowych.");
    EXPECT_THAT(pokazany.Szczegoly,
                ElementsAre("Kod wyjątku : " + std::to_string(isc_foreign_key), "Kod SQL : -530", "Baza danych :",
                            "Obiekt :TkvSQL", "",
                            "Treść : Violation of FOREIGN KEY constraint \"\".",
                            "Violation of FOREIGN KEY constraint \"FK_URZSKARB_BANKURZSK_BANK\" on table \"URZSKARB\".",
                            "Foreign key references are present for the record.",
                            "Problematic key value is (\"ID\" = 1).", "", "", "", "Skrypt:",
                            "delete from bank where id = 1"));
}

// Each kind of rule the translation knows, met on the server: the code the
// server reports and the sentence the window shows for it. The rows run in
// order on one database; a failed statement changes nothing.
TEST_F(BladBazy, KazdaRegulaTlumaczeniaNaSerwerze) {
    const struct {
        const char* Przed;  // run first, to make the case ('' for none)
        const char* Sql;
        int32_t Kod;
        const char* Tekst;
    } przypadki[] = {
        {"", "delete from bank where id = 1", isc_foreign_key,
         "Nie można usunąć banku ponieważ jest wykorzystany w urzędach skarbowych."},
        {"", "insert into kontrah values (2, '1234567890')", isc_no_dup, "Kontrahent o takim NIPie już istnieje."},
        {"", "insert into wystcechykontrah values (1, 1)", isc_unique_key_violation,
         "Zdefiniowano już wartość tej cechy dla tego kontrahenta."},
        {"", "insert into slownik values ('1234567')", isc_except,
         "Wyjątek: \rNie możesz dodać pozycji, gdyż jej NUMER jest za długi i nie mieści się w użytych "
         "analitykach księgowych."},
        // The line before the one that begins with "At": the exception's own
        // text, with its Polish letters read back from Windows-1250.
        {"", "insert into slownik values ('inny')", isc_except, "Coś źle, żółw nie dojechał."},
        // Templates filled from the server's message.
        {"", "insert into ilosc values ('abc')", isc_convert_error, "Błąd konwersji tekstu \"abc\"."},
        {"", "insert into kontrah values (null, 'x')", isc_not_valid,
         "Błąd walidacji w kolumnie \"KONTRAH\".\"ID\", wartość \"*** null ***\".\""},
        // A key no table names: four lines, the fourth is the detail line, and
        // the sentence has no value to fill.
        {"delete from urzskarb", "delete from bank where id = 1", isc_foreign_key,
         "Brak możliwości wykonania operacji. Ta pozycja tabeli ma powiązanie z innymi danymi."},
    };
    for (const auto& p : przypadki) {
        if (*p.Przed)
            testy::WykonajNaBazie(FPlik->Sciezka(), {p.Przed});
        const auto pokazany = Wykonaj(p.Sql, p.Tekst);
        ASSERT_FALSE(pokazany.Szczegoly.empty()) << p.Sql;
        EXPECT_EQ(pokazany.Szczegoly[0], "Kod wyjątku : " + std::to_string(p.Kod)) << p.Sql;
    }
}

TEST_F(BladBazy, BladZapytaniaBezNazwyObiektu) {
    TkvTransaction transakcja(&FBaza);
    TkvQuery zapytanie(&FBaza, &transakcja);
    zapytanie.SelectSQL = {"select nieznana", "from bank"};
    TSkrypt skrypt;
    TOknoBleduBazySkryptu okno(skrypt);
    skrypt.Oczekuj("Informacja z bazy danych", "Błąd dynamicznego SQL", "Ok");
    EXPECT_THROW(zapytanie.Otworz(), EPrzerwanie);
    EXPECT_THAT(skrypt.Bledy(), IsEmpty());
    ASSERT_EQ(okno.Pokazane().size(), 1u);
    const auto& szczegoly = okno.Pokazane()[0].Szczegoly;
    EXPECT_EQ(szczegoly[3], "Obiekt :");
    EXPECT_THAT(std::vector<std::string>(szczegoly.end() - 3, szczegoly.end()),
                ElementsAre("Skrypt:", "select nieznana", "from bank"));
}

}  // namespace
}  // namespace ramvel
