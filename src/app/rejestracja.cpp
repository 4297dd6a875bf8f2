/*
 * Registers a restored company in the system database, reached with the settings the connection
 * test reads. TRejestracjaFirmy looks the company up by identifier and description and, if no row
 * has both, inserts it and gives every existing user a right to it, all in a transaction left open
 * until Zatwierdz. ZarejestrujFirme does the same and commits at once. WycofajRejestracje deletes
 * the rights and the company by number, in a transaction of its own.
 */
#include "app/rejestracja.h"

#include "app/serwer_przed_praca.h"
#include "db/kv_database.h"
#include "db/kv_query.h"
#include "db/kv_sql.h"
#include "db/kv_transaction.h"
#include "db/test_polaczenia.h"
#include "platform/bledy.h"
#include "ui/komunikaty.h"

namespace ramvel {
namespace {

// A row matches only when both the identifier and the description are equal; one that matches in
// just one of them leads to a new company.
const char* const kSzukajFirmy = "SELECT F.Id_Firma FROM Firma F WHERE (F.Identyfikator = ?) and (F.Opis = ?)";
// The number comes from the GEN_FIRMA generator, so the constructor reads it back with
// kSzukajFirmy.
const char* const kNowaFirma = "INSERT INTO FIRMA(ID_FIRMA, IDENTYFIKATOR, OPIS) VALUES(GEN_ID(GEN_FIRMA, 1), ?, ?)";
// The number comes from the database itself, so it is written into the text.
const char* const kPrawaDoFirmy =
    "INSERT INTO PRAWODOFIRMY (ID_FIRMA, ID_UZYTKOWNIK) SELECT %d AS ID_FIRMA, U.ID_UZYTKOWNIK FROM UZYTKOWNIK U";

// Rights first: they point at the company.
const char* const kUsunPrawa = "DELETE FROM PRAWODOFIRMY WHERE ID_FIRMA = ?";
const char* const kUsunFirme = "DELETE FROM FIRMA WHERE ID_FIRMA = ?";

// Replaces the first "%d"; for numer 17 the text reads "SELECT 17 AS ID_FIRMA, U.ID_UZYTKOWNIK
// FROM UZYTKOWNIK U".
std::string PrawaDoFirmy(long long numer) {
    std::string tekst = kPrawaDoFirmy;
    tekst.replace(tekst.find("%d"), 2, std::to_string(numer));
    return tekst;
}

}  // namespace

// The test runs before anything is connected; if it fails, baza is left untouched.
void PolaczZBazaSystemowa(TkvDatabase& baza) {
    TTestDatabaseConnect test;
    test.CzytajUstawienia();
    if (!test.Testuj(true)) {
        KomunikatInfo(CoSprawdzicWPolaczeniu());
        throw EPrzerwanie();
    }
    baza.Zdalna = test.Zdalna;
    baza.NazwaSerwera = test.NazwaSerwera;
    baza.Protokol = test.Protokol;
    baza.KatalogBazy = test.KatalogBazy;
    baza.PlikBazy = test.PlikBazy;
    baza.RozszerzenieBazy = test.RozszerzenieBazy;
    baza.DuzyBufor = true;
    baza.UstawPolaczenie();
    baza.Connected(true);
}

struct TRejestracjaFirmy::TPolaczenie {
    // Declared so that on every way out the cursor closes first, then the
    // database rolls back what is still open and detaches, quietly: a failure
    // on its way to the caller has been shown already.
    TkvTransaction Transakcja;
    TkvDatabase Baza;
    TkvSQL Polecenie{&Baza, &Transakcja};
    TkvQuery Firma{&Baza, &Transakcja};
    // The database and the transaction name each other as defaults, so both statements run in the
    // one transaction.
    TPolaczenie() {
        Baza.DefaultTransaction = &Transakcja;
        Transakcja.DefaultDatabase(&Baza);
    }
};

TRejestracjaFirmy::TRejestracjaFirmy(const std::string& identyfikator, const std::string& opis)
    : FPolaczenie(std::make_unique<TPolaczenie>()) {
    // Connecting and every statement below may throw; FPolaczenie then goes with the half-made
    // object, and the open transaction is rolled back.
    TPolaczenie& p = *FPolaczenie;
    PolaczZBazaSystemowa(p.Baza);
    p.Transakcja.StartTransaction();
    p.Firma.SelectSQL = {kSzukajFirmy};
    p.Firma.Params = {TParametrSQL::Tekst(identyfikator), TParametrSQL::Tekst(opis)};
    p.Firma.Otworz();
    // A company found already leaves FNumer empty, and its transaction, holding nothing, waits for
    // Zatwierdz or the destructor.
    if (p.Firma.IsEmpty()) {
        p.Polecenie.SQL = {kNowaFirma};
        p.Polecenie.Params = {TParametrSQL::Tekst(identyfikator), TParametrSQL::Tekst(opis)};
        p.Polecenie.Wykonaj();
        // The query is reopened after the insert to read the number that the generator assigned
        // inside this transaction.
        p.Firma.Zamknij();
        p.Firma.Otworz();
        if (p.Firma.IsEmpty())
            throw EBlad("Nie udało się odczytać numeru zarejestrowanej firmy " + identyfikator + ".");
        const long long numer = p.Firma.Pole(0).JakoLiczba();
        // The rights go to every user who exists when this statement runs.
        p.Polecenie.SQL = {PrawaDoFirmy(numer)};
        p.Polecenie.Params.clear();
        p.Polecenie.Wykonaj();
        FNumer = numer;
    }
    p.Firma.Zamknij();
}

TRejestracjaFirmy::~TRejestracjaFirmy() = default;

void TRejestracjaFirmy::Zatwierdz() { FPolaczenie->Transakcja.Zatwierdz(); }

std::optional<int64_t> ZarejestrujFirme(const std::string& identyfikator, const std::string& opis) {
    TRejestracjaFirmy rejestracja(identyfikator, opis);
    // Commits at once; without it, the destructor of rejestracja rolls the rows back.
    rejestracja.Zatwierdz();
    return rejestracja.Numer();
}

void WycofajRejestracje(int64_t numer) {
    try {
        // Declared in the same order as TPolaczenie, so the statement and the database go before
        // the transaction on every way out.
        TkvTransaction transakcja;
        TkvDatabase baza;
        baza.DefaultTransaction = &transakcja;
        transakcja.DefaultDatabase(&baza);
        TkvSQL polecenie(&baza, &transakcja);

        PolaczZBazaSystemowa(baza);
        transakcja.StartTransaction();
        // The same number is bound to both statements; the rights are deleted first because they
        // point at the company.
        for (const char* usun : {kUsunPrawa, kUsunFirme}) {
            polecenie.SQL = {usun};
            polecenie.Params = {TParametrSQL::Liczba(numer)};
            polecenie.Wykonaj();
        }
        transakcja.Zatwierdz();
    } catch (const EPrzerwanie&) {
        // Shown where it was found; the restore's own failure goes on.
    }
}

}  // namespace ramvel
