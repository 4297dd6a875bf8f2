/*
 * Builds the database backups that the restore tests start from, by running DDL statements through
 * the test server and reading back the files it produces. DdlFirmy supplies the company schema,
 * and Kopia turns any list of statements into the bytes of a gbak backup. Each public accessor
 * keeps its result in a function-local static, so the server work happens on the first call only
 * and every later call returns the same string. KopiaBazySystemowej and DdlBazySystemowej describe
 * two different system databases: the backup's holds company 5 and the installation's holds
 * company 10.
 */
#include "odtworzenie/kopie_baz.h"

#include "narzedzia_firebirda.h"
#include "serwer_testowy.h"

namespace ramvel::testy {
namespace {

std::vector<std::string> DdlFirmy(int dodatkoweBlokady) {
    std::vector<std::string> ddl = {
        "create table PLATFORMA (SERVERVERSION varchar(100), SERVERIMPLEMENTATION varchar(100))",
        "insert into PLATFORMA values ('stara wersja', 'stara implementacja')",
        "create table BLOKADA (ID integer, OPIS varchar(40))",
        "insert into BLOKADA values (1, 'blokada')",
        "create table DANE (ID integer, TRESC varchar(60))",
        std::string("insert into DANE values (1, '") + kDaneFirmy + "')",
    };
    // Zero or less adds nothing. For n, the block inserts IDs 0 to n-1 with the texts 'wiersz 0'
    // onward beside the fixed row 1, so 5000 gives 5001 rows in BLOKADA.
    if (dodatkoweBlokady > 0)
        ddl.push_back("execute block as declare i int = 0; begin while (i < " + std::to_string(dodatkoweBlokady) +
                      ") do begin insert into BLOKADA values (:i, 'wiersz ' || :i); i = i + 1; end end");
    return ddl;
}

// A database made through the server, backed up by gbak, and dropped again.
std::string Kopia(const std::vector<std::string>& ddl) {
    // The database and its backup are made in this server directory. Only the backup's bytes leave
    // the function, read while katalog is still in scope.
    TKatalogSerwera katalog;
    TBazaTestowa baza(katalog / "zrodlo.fdb", 3, ddl);
    ZrobKopieGbak(baza.Sciezka(), katalog / "kopia.gbk");
    return CzytajPlik(katalog / "kopia.gbk");
}

}  // namespace

std::vector<std::string> DdlBazySystemowej(const std::vector<std::string>& dodatkowe) {
    std::vector<std::string> ddl = {
        "create table FIRMA (ID_FIRMA integer not null primary key, IDENTYFIKATOR varchar(20), OPIS varchar(60))",
        "create generator GEN_FIRMA",
        "set generator GEN_FIRMA to 10",
        "create table UZYTKOWNIK (ID_UZYTKOWNIK integer not null primary key, NAZWA varchar(20))",
        "create table PRAWODOFIRMY (ID_FIRMA integer not null, ID_UZYTKOWNIK integer not null)",
        "insert into UZYTKOWNIK values (1, 'ADMIN')",
        "insert into UZYTKOWNIK values (2, 'KSIEGOWA')",
        "insert into UZYTKOWNIK values (3, 'KIEROWNIK')",
        "insert into FIRMA values (10, 'INNA', 'Inna firma')",
        "insert into PRAWODOFIRMY values (10, 1)",
    };
    // The caller's statements run last, so they may refer to the tables and rows created above.
    ddl.insert(ddl.end(), dodatkowe.begin(), dodatkowe.end());
    return ddl;
}

const std::string& KopiaBazyFirmy() {
    static const std::string kopia = Kopia(DdlFirmy(0));
    return kopia;
}

const std::string& BazaFirmy() {
    // Unlike Kopia, this returns the database file itself rather than a gbak backup, read while
    // zrodlo is still alive.
    static const std::string baza = [] {
        TKatalogSerwera katalog;
        const TBazaTestowa zrodlo(katalog / "gotowa.fdb", 3, DdlFirmy(0));
        return CzytajPlik(zrodlo.Sciezka());
    }();
    return baza;
}

const std::string& DuzaKopiaBazyFirmy() {
    static const std::string kopia = Kopia(DdlFirmy(5000));
    return kopia;
}

const std::string& DlugaKopiaBazyFirmy() {
    static const std::string kopia = [] {
        // The indexes are created after the 600000 rows are in, so the backup carries both the
        // rows and the indexes on them.
        std::vector<std::string> ddl = DdlFirmy(600000);
        ddl.push_back("create index BLOKADA_ID on BLOKADA (ID)");
        ddl.push_back("create index BLOKADA_OPIS on BLOKADA (OPIS)");
        return Kopia(ddl);
    }();
    return kopia;
}

const std::string& KopiaBazySystemowej() {
    static const std::string kopia = Kopia({
        "create table FIRMA (ID_FIRMA integer not null primary key, IDENTYFIKATOR varchar(20), OPIS varchar(60))",
        "create generator GEN_FIRMA",
        "set generator GEN_FIRMA to 5",
        "create table UZYTKOWNIK (ID_UZYTKOWNIK integer not null primary key, NAZWA varchar(20))",
        "create table PRAWODOFIRMY (ID_FIRMA integer not null, ID_UZYTKOWNIK integer not null)",
        "insert into UZYTKOWNIK values (1, 'ADMIN')",
        "insert into FIRMA values (5, 'FIRMA', 'Firma z kopii')",
        "insert into PRAWODOFIRMY values (5, 1)",
    });
    return kopia;
}

}  // namespace ramvel::testy
