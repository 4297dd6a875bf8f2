/*
 * Checks a database file in two ways. A full validation runs through the service manager and
 * collects its non-blank output lines. An ordinary attachment lists the user tables and counts
 * their rows. Both read the location settings to reach the server. The table functions work in one
 * transaction that is committed before disconnecting.
 */
#include "db/sprawdzenie_bazy.h"

#include <ibase.h>

#include "db/kv_database.h"
#include "db/kv_query.h"
#include "db/kv_transaction.h"
#include "db/lokalizacja_bazy.h"
#include "db/serwis.h"
#include "files/sciezki.h"
#include "platform/teksty_proste.h"

namespace ramvel {
namespace {

// A table name as a quoted identifier, so that any name the database holds
// can be counted.
std::string NazwaCytowana(const std::string& nazwa) {
    // Each double quote inside the name is doubled: a"b becomes "a""b".
    std::string wynik = "\"";
    for (const char znak : nazwa) {
        wynik += znak;
        if (znak == '"')
            wynik += '"';
    }
    return wynik + "\"";
}

}  // namespace

// The request is the repair action byte, the file name as a 16-bit-length text, and one 32-bit
// options value that ORs together the validate, full and check flags.
std::string ZadanieWalidacji(const std::string& plikBazy) {
    TBlokSerwisu zadanie;
    zadanie.Bajt(isc_action_svc_repair);
    zadanie.Tekst(isc_spb_dbname, plikBazy);
    zadanie.Liczba(isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full | isc_spb_rpr_check_db);
    return zadanie.Bajty();
}

// Lines holding only whitespace are dropped. On the normal path Odlacz reports a detach error;
// when an exception escapes, the destructor detaches instead.
std::vector<std::string> WalidujBaze(const std::string& plikBazy) {
    TLokalizacjaBazyFile ustawienia;
    ustawienia.Czytaj();
    TPolaczenieSerwisu serwis(NazwaUslugiZUstawien(ustawienia));
    serwis.Uruchom(ZadanieWalidacji(plikBazy));
    std::vector<std::string> linie;
    for (;;) {
        const TLiniaSerwisu linia = NastepnaLiniaUslugi(serwis);
        if (linia.Koniec)
            break;
        if (linia.Tekst.find_first_not_of(" \t\r\n") != std::string::npos)
            linie.push_back(linia.Tekst);
    }
    serwis.Odlacz();
    return linie;
}

namespace {

// An attachment to `plikBazy` on baza.set's server.
void Dolacz(TkvDatabase& baza, const std::string& plikBazy) {
    // Server, protocol and remote flag come from the settings; the directory and file name come
    // from `plikBazy`.
    TLokalizacjaBazyFile ustawienia;
    ustawienia.Czytaj();
    baza.Zdalna = ustawienia.Zdalna;
    baza.NazwaSerwera = ustawienia.NazwaSerwera;
    baza.Protokol = ustawienia.Protokol;
    baza.KatalogBazy = KatalogNadrzedny(plikBazy);
    baza.PlikBazy = NazwaPliku(plikBazy);
    baza.UstawPolaczenie();
    baza.Connected(true);
}

std::vector<std::string> NazwyTabel(TkvDatabase& baza, TkvTransaction& transakcja) {
    std::vector<std::string> nazwy;
    TkvQuery zapytanie(&baza, &transakcja);
    // A system flag of 0 and a null view BLR keep only user tables and exclude views.
    zapytanie.SelectSQL = {"select RDB$RELATION_NAME from RDB$RELATIONS "
                           "where RDB$SYSTEM_FLAG = 0 and RDB$VIEW_BLR is null order by RDB$RELATION_NAME"};
    zapytanie.Otworz();
    for (; !zapytanie.Eof(); zapytanie.Nastepny())
        nazwy.push_back(Przytnij(zapytanie.Pole(0).JakoTekst(), kSpacje, TKoncePrzycinania::TylkoKoniec));
    zapytanie.Zamknij();
    return nazwy;
}

}  // namespace

std::vector<std::string> NazwyTabelBazy(const std::string& plikBazy) {
    TkvDatabase baza;
    Dolacz(baza, plikBazy);
    std::vector<std::string> nazwy;
    {
        TkvTransaction transakcja(&baza);
        nazwy = NazwyTabel(baza, transakcja);
        // The commit happens in the inner scope, so the transaction is finished before the
        // disconnect.
        transakcja.Zatwierdz();
    }
    baza.Connected(false);
    return nazwy;
}

std::vector<TTabelaBazy> TabeleBazy(const std::string& plikBazy) {
    TkvDatabase baza;
    Dolacz(baza, plikBazy);
    std::vector<TTabelaBazy> tabele;
    {
        TkvTransaction transakcja(&baza);
        // Every table starts with a count of 0, and the loop below fills it in.
        for (auto& nazwa : NazwyTabel(baza, transakcja))
            tabele.push_back({std::move(nazwa), 0});
        for (auto& tabela : tabele) {
            TkvQuery licznik(&baza, &transakcja);
            licznik.SelectSQL = {"select count(*) from " + NazwaCytowana(tabela.Nazwa)};
            licznik.Otworz();
            tabela.Wiersze = licznik.Pole(0).JakoLiczba();
            licznik.Zamknij();
        }
        transakcja.Zatwierdz();
    }
    baza.Connected(false);
    return tabele;
}

}  // namespace ramvel
