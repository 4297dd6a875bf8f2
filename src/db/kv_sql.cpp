/*
 * Runs one SQL statement through a TPolecenieSQL that each TkvSQL owns, and counts the rows
 * fetched so far. Wykonaj takes the database from the transaction when none was given, checks that
 * both are ready, executes, and fetches the first row when a cursor opened. Nastepny fetches
 * further rows, Pole reads the statement's current row, and Zamknij closes the cursor. Every
 * failure goes to ObsluzBladBazy with the joined SQL text, which raises EPrzerwanie.
 */
#include "db/kv_sql.h"

#include "db/blad_firebird.h"
#include "db/kv_database.h"
#include "db/kv_transaction.h"
#include "db/obsluga_bledu_bazy.h"
#include "db/polecenie_sql.h"

namespace ramvel {

// Every line, the last one included, ends with "\r\n": {"SELECT 1", "FROM X"} gives "SELECT
// 1\r\nFROM X\r\n", and an empty list gives "".
std::string PolaczLinie(const std::vector<std::string>& linie) {
    std::string tekst;
    for (const auto& linia : linie)
        tekst += linia + "\r\n";
    return tekst;
}

TkvSQL::TkvSQL(TkvDatabase* baza, TkvTransaction* transakcja)
    : Database(baza), Transaction(transakcja), FPolecenie(std::make_unique<TPolecenieSQL>()) {}

TkvSQL::~TkvSQL() = default;

std::string TkvSQL::TekstSQL() const { return PolaczLinie(SQL); }

void TkvSQL::Wykonaj() {
    try {
        // The database found here is written into Database, so later calls and error reports use
        // it too.
        if (!Database && Transaction)
            Database = Transaction->DefaultDatabase();
        if (!Database || !Database->Connected())
            throw EBladFirebird("Baza danych nie jest połączona.");
        if (!Transaction || !Transaction->Active())
            throw EBladFirebird("Transakcja nie jest aktywna.");
        // Reset before executing, so a failed execution or a statement without a cursor leaves 0
        // and not the count of an earlier run.
        FPobrane = 0;
        FPolecenie->Wykonaj(Database->Uchwyt(), Transaction->Uchwyt(), Database->Dialekt(), TekstSQL(), Params);
        // A SELECT with no row leaves 0 and one with a row gives 1; Nastepny counts on from there.
        if (FPolecenie->KursorOtwarty() && FPolecenie->Pobierz())
            FPobrane = 1;
    } catch (const std::exception& blad) {
        ObsluzBladBazy(Database, "TkvSQL", &blad, TekstSQL());
    }
}

bool TkvSQL::Nastepny() {
    bool jest = false;
    try {
        jest = FPolecenie->Pobierz();
    } catch (const std::exception& blad) {
        ObsluzBladBazy(Database, "TkvSQL", &blad, TekstSQL());
    }
    // When Pobierz fails, ObsluzBladBazy raises EPrzerwanie, so the count does not change.
    if (jest)
        ++FPobrane;
    return jest;
}

void TkvSQL::Zamknij() {
    try {
        FPolecenie->Zamknij();
    } catch (const EBladFirebird& blad) {
        // Both codes mean the statement or its cursor is already gone, so a second Zamknij, or one
        // after a failed Wykonaj, reports nothing.
        if (!blad.ZawieraKod(isc_bad_stmt_handle) && !blad.ZawieraKod(isc_dsql_cursor_close_err))
            ObsluzBladBazy(Database, "TkvSQL", &blad, TekstSQL());
    } catch (const std::exception& blad) {
        ObsluzBladBazy(Database, "TkvSQL", &blad, TekstSQL());
    }
}

size_t TkvSQL::LiczbaPol() const { return FPolecenie->Wiersz().size(); }

const TPoleSQL& TkvSQL::Pole(size_t numer) const {
    if (numer >= FPolecenie->Wiersz().size())
        throw EBlad("Bieżący wiersz nie ma kolumny numer " + std::to_string(numer) + ".");
    return FPolecenie->Wiersz()[numer];
}

}  // namespace ramvel
