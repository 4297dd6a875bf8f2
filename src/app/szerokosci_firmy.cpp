/*
 * Measures the FIRMA columns of the system database that the connection settings name, and
 * compares a company's key and description against them. SzerokosciFirmy attaches with those
 * settings, reads each column's character length from the system tables and closes everything on
 * every way out. A connection that cannot be made gives zero widths, and
 * PowodOdrzuceniaRejestracji treats zero as a limit it cannot check. A user's stop during
 * connection (EPrzerwanie) is still passed on.
 */
#include "app/szerokosci_firmy.h"

#include "db/kv_database.h"
#include "db/kv_query.h"
#include "db/kv_transaction.h"
#include "db/test_polaczenia.h"
#include "platform/bledy.h"
#include "platform/teksty_proste.h"

namespace ramvel {
namespace {

// Firebird keeps names blank-padded to a fixed width, so trim() is what lets them equal
// "IDENTYFIKATOR" and "OPIS" below.
const char* const kSzerokosci =
    "select trim(RF.RDB$FIELD_NAME), F.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS RF "
    "join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE where RF.RDB$RELATION_NAME = 'FIRMA'";

std::string ZaDlugi(const char* co, const std::string& tekst, size_t znaki, int64_t najwiecej, const char* kolumna) {
    return std::string(co) + " \"" + tekst + "\" ma " + std::to_string(znaki) +
           " znaków, a baza systemowa przyjmuje najwyżej " + std::to_string(najwiecej) + " (kolumna " + kolumna +
           " tabeli FIRMA). Firmy nie można zarejestrować, więc kopia nie zostanie odtworzona do katalogu Firmy; "
           "można ją odtworzyć w inne miejsce.";
}

}  // namespace

TSzerokosciFirmy SzerokosciFirmy() {
    TSzerokosciFirmy szerokosci;
    TTestDatabaseConnect ustawienia;
    ustawienia.CzytajUstawienia();
    // Declared as the registration declares them: on every way out the cursor
    // closes first, then the database rolls back what is open and detaches.
    TkvTransaction transakcja;
    TkvDatabase baza;
    baza.DefaultTransaction = &transakcja;
    transakcja.DefaultDatabase(&baza);
    TkvQuery kolumny(&baza, &transakcja);
    baza.Zdalna = ustawienia.Zdalna;
    baza.NazwaSerwera = ustawienia.NazwaSerwera;
    baza.Protokol = ustawienia.Protokol;
    baza.KatalogBazy = ustawienia.KatalogBazy;
    baza.PlikBazy = ustawienia.PlikBazy;
    baza.RozszerzenieBazy = ustawienia.RozszerzenieBazy;
    // Only the attach may fail quietly: any error except EPrzerwanie leaves both widths at zero,
    // and nothing is checked before registering.
    try {
        baza.UstawPolaczenie();
        baza.Connected(true);
    } catch (const EPrzerwanie&) {
        throw;
    } catch (const std::exception&) {
        return szerokosci;
    }
    transakcja.StartTransaction();
    kolumny.SelectSQL = {kSzerokosci};
    kolumny.Otworz();
    // Rows for any other FIRMA column are read and ignored; a column that is absent keeps its
    // width at 0.
    for (; !kolumny.Eof(); kolumny.Nastepny()) {
        const std::string nazwa = kolumny.Pole(0).JakoTekst();
        if (nazwa == "IDENTYFIKATOR")
            szerokosci.Identyfikator = kolumny.Pole(1).JakoLiczba();
        else if (nazwa == "OPIS")
            szerokosci.Opis = kolumny.Pole(1).JakoLiczba();
    }
    kolumny.Zamknij();
    transakcja.Zatwierdz();
    return szerokosci;
}

std::string PowodOdrzuceniaRejestracji(const std::string& klucz, const std::string& opis,
                                       const TSzerokosciFirmy& szerokosci) {
    // The limit is in characters, not bytes: "Łódź" is 7 bytes of UTF-8 but 4 characters, and it
    // fits a width of 4.
    const size_t znakiKlucza = LiczbaZnakowUtf8(klucz, TLiczenieZnakow::JakDekoder);
    // The key is checked first, so when both texts are too long only the key's reason is returned.
    if (szerokosci.Identyfikator > 0 && static_cast<int64_t>(znakiKlucza) > szerokosci.Identyfikator)
        return ZaDlugi("Identyfikator firmy", klucz, znakiKlucza, szerokosci.Identyfikator, "IDENTYFIKATOR");
    const size_t znakiOpisu = LiczbaZnakowUtf8(opis, TLiczenieZnakow::JakDekoder);
    if (szerokosci.Opis > 0 && static_cast<int64_t>(znakiOpisu) > szerokosci.Opis)
        return ZaDlugi("Opis firmy", opis, znakiOpisu, szerokosci.Opis, "OPIS");
    return {};
}

}  // namespace ramvel
