/*
 * Runs one SELECT through a TPolecenieSQL and walks its rows. Otworz executes the statement and
 * fetches the first row, Nastepny fetches the rows after it, and Zamknij closes the statement. The
 * FOtwarte, FPusty and FKoniec flags come from those fetches and drive IsEmpty, Eof, LiczbaPol and
 * Pole.
 */
#include "db/kv_query.h"

#include "db/blad_firebird.h"
#include "db/kv_database.h"
#include "db/kv_sql.h"
#include "db/kv_transaction.h"
#include "db/obsluga_bledu_bazy.h"
#include "db/polecenie_sql.h"

namespace ramvel {

TkvQuery::TkvQuery(TkvDatabase* baza, TkvTransaction* transakcja)
    : Database(baza), Transaction(transakcja), FPolecenie(std::make_unique<TPolecenieSQL>()) {}

TkvQuery::~TkvQuery() = default;

void TkvQuery::Otworz() {
    try {
        if (!Database && Transaction)
            Database = Transaction->DefaultDatabase();
        // This runs before the FOtwarte check, so Otworz on an already open query still restarts a
        // transaction that was ended in the meantime.
        if (Transaction && !Transaction->Active())
            Transaction->StartTransaction();
        if (FOtwarte)
            return;
        if (!Database || !Database->Connected())
            throw EBladFirebird("Baza danych nie jest połączona.");
        if (!Transaction)
            throw EBladFirebird("Zapytanie nie ma transakcji.");
        FPolecenie->Wykonaj(Database->Uchwyt(), Transaction->Uchwyt(), Database->Dialekt(), PolaczLinie(SelectSQL),
                            Params);
        FOtwarte = true;
        // FPusty holds whether the very first fetch found a row and keeps that value until
        // Zamknij, while FKoniec moves on with Nastepny.
        FPusty = !FPolecenie->Pobierz();
        FKoniec = FPusty;
    } catch (const std::exception& blad) {
        ObsluzBladBazy(Database, "", &blad, PolaczLinie(SelectSQL));
    }
}

bool TkvQuery::Nastepny() {
    if (Eof())
        return false;
    try {
        FKoniec = !FPolecenie->Pobierz();
    } catch (const std::exception& blad) {
        ObsluzBladBazy(Database, "", &blad, PolaczLinie(SelectSQL));
    }
    return !FKoniec;
}

void TkvQuery::Zamknij() {
    if (!FOtwarte)
        return;
    // The flags are reset before the statement is closed, so the query counts as closed even when
    // that close fails.
    FOtwarte = false;
    FPusty = true;
    FKoniec = true;
    try {
        FPolecenie->Zamknij();
    } catch (const EBladFirebird& blad) {
        // A bad statement handle or a cursor close error is passed over here; any other Firebird
        // error goes to ObsluzBladBazy.
        if (!blad.ZawieraKod(isc_bad_stmt_handle) && !blad.ZawieraKod(isc_dsql_cursor_close_err))
            ObsluzBladBazy(Database, "", &blad, PolaczLinie(SelectSQL));
    } catch (const std::exception& blad) {
        ObsluzBladBazy(Database, "", &blad, PolaczLinie(SelectSQL));
    }
}

size_t TkvQuery::LiczbaPol() const { return FOtwarte && !FKoniec ? FPolecenie->Wiersz().size() : 0; }

const TPoleSQL& TkvQuery::Pole(size_t numer) const {
    if (!FOtwarte || FKoniec || numer >= FPolecenie->Wiersz().size())
        throw EBlad("Bieżący wiersz nie ma kolumny numer " + std::to_string(numer) + ".");
    return FPolecenie->Wiersz()[numer];
}

}  // namespace ramvel
