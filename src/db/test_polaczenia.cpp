#include "db/test_polaczenia.h"

#include <unistd.h>

#include "db/kv_database.h"
#include "db/lokalizacja_bazy.h"
#include "db/serwer_lokalny.h"
#include "files/kursor_czekania.h"
#include "files/nazwa_komputera.h"
#include "files/teksty.h"
#include "platform/bledy.h"
#include "platform/pauza.h"
#include "ui/komunikaty.h"
#include "ui/okno_czekania.h"

namespace ramvel {

void TTestDatabaseConnect::CzytajUstawienia() {
    TLokalizacjaBazyFile ustawienia;
    ustawienia.Czytaj();
    Zdalna = ustawienia.Zdalna;
    NazwaSerwera = ustawienia.NazwaSerwera;
    KatalogBazy = ustawienia.KatalogBazy;
    Protokol = ustawienia.Protokol;
    RozszerzenieBazy = ustawienia.RozszerzenieBazy;
    PlikBazy = kBazaSystemowa;
}

bool TTestDatabaseConnect::Testuj(bool pokazBlad) {
    OstatniBlad.clear();
    TKursorCzekania kursor;
    TkvDatabase baza;
    ZaproponujUruchomienie(Zdalna);
    try {
        baza.Zdalna = Zdalna;
        baza.NazwaSerwera = NazwaSerwera;
        baza.Protokol = Protokol;
        baza.KatalogBazy = KatalogBazy;
        baza.PlikBazy = PlikBazy;
        baza.RozszerzenieBazy = RozszerzenieBazy;
        baza.UstawPolaczenie();
        baza.Connected(true);
        return true;
    } catch (const EPrzerwanie&) {
        throw;
    } catch (const std::exception& blad) {
        OstatniBlad = blad.what();
        if (pokazBlad)
            KomunikatBlad("Błąd podczas łączenia z bazą danych.\r" + OstatniBlad);
        return false;
    }
}

bool ZaproponujUruchomienie(bool zdalna, int czekajMs) {
    if (zdalna || SerwerUruchomiony())
        return true;
    // A question whose "Tak" cannot work is not asked: the caller says who
    // can start the server.
    if (!MozeUruchomicSerwer(geteuid()) || !KomunikatPytanie(kPytanieOUruchomienie))
        return false;
    // A start that failed has said why; there is nothing to wait for.
    if (!UruchomSerwer())
        return false;
    const TOknoCzekania czekanie(kCzekanieNaSerwer);
    Odczekaj(2000);
    // A server that starts through the service manager may take a while to listen.
    for (int czekano = 2000; czekano < czekajMs && !SerwerUruchomiony(); czekano += 250)
        Odczekaj(250);
    return true;
}

bool SerwerOdpowiada(int limitMs) {
    TLokalizacjaBazyFile ustawienia;
    ustawienia.Czytaj();
    // REMOTE=1 naming this computer still means the server here.
    const bool tutaj = !ustawienia.Zdalna || TekstyRowne(ustawienia.NazwaSerwera, "localhost") ||
                       TekstyRowne(ustawienia.NazwaSerwera, NazwaKomputera());
    if (!tutaj || SerwerUruchomiony())
        return true;
    TKursorCzekania kursor;
    return ZaproponujUruchomienie(false, limitMs) && SerwerUruchomiony();
}

const char* const kCzekanieNaSerwer =
    "Uruchamianie serwera bazy danych. Poczekaj, aż zacznie przyjmować połączenia.";

}  // namespace ramvel
