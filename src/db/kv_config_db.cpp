/*
 * Switches a database between synchronous and asynchronous writes through the server's service
 * manager. UstawTrybZapisu reads baza.set for the service name and, when KatalogBazy is empty, the
 * database directory. It builds the name with NazwaBazyDoKonfiguracji, sends the request from
 * ZadanieTrybuZapisu, and waits for the service to finish before detaching.
 */
#include "db/kv_config_db.h"

#include <ibase.h>

#include "db/lokalizacja_bazy.h"
#include "db/serwis.h"
#include "files/kursor_czekania.h"
#include "files/sciezki.h"
#include "platform/bledy.h"

namespace ramvel {

std::string NazwaBazyDoKonfiguracji(const std::string& katalog, const std::string& plikBazy,
                                    const std::string& rozszerzenie) {
    std::string nazwa = PolaczSciezke(katalog, plikBazy);
    // This is a substring test, not a suffix test: with rozszerzenie ".fdb", both "Firma.fdb" and
    // any name holding ".fdb" elsewhere are left unchanged.
    if (nazwa.find(rozszerzenie) == std::string::npos)
        nazwa += rozszerzenie;
    return nazwa;
}

std::string ZadanieTrybuZapisu(const std::string& nazwaBazy, bool synchroniczny) {
    TBlokSerwisu zadanie;
    zadanie.Bajt(isc_action_svc_properties);
    zadanie.Tekst(isc_spb_dbname, nazwaBazy);
    zadanie.Bajt(isc_spb_prp_write_mode).Bajt(synchroniczny ? isc_spb_prp_wm_sync : isc_spb_prp_wm_async);
    return zadanie.Bajty();
}

void TkvConfigDb::UstawTrybZapisu(bool synchroniczny) {
    TLokalizacjaBazyFile ustawienia;
    ustawienia.Czytaj();
    TPolaczenieSerwisu serwis(NazwaUslugiZUstawien(ustawienia));
    const std::string nazwa = NazwaBazyDoKonfiguracji(KatalogBazy.empty() ? ustawienia.KatalogBazy : KatalogBazy,
                                                      PlikBazy, ustawienia.RozszerzenieBazy);
    TKursorCzekania kursor;
    serwis.Uruchom(ZadanieTrybuZapisu(nazwa, synchroniczny));
    CzekajNaKoniecUslugi(serwis);
    serwis.Odlacz();
}

}  // namespace ramvel
