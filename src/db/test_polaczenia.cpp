#include "db/test_polaczenia.h"

#include "db/kv_database.h"
#include "db/lokalizacja_bazy.h"
#include "db/serwer_lokalny.h"
#include "files/kursor_czekania.h"
#include "files/nazwa_komputera.h"
#include "files/teksty.h"
#include "platform/bledy.h"
#include "platform/pauza.h"
#include "ui/komunikaty.h"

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

bool ZaproponujUruchomienie(bool zdalna) {
    if (zdalna || SerwerUruchomiony())
        return true;
    if (!KomunikatPytanie(kPytanieOUruchomienie))
        return false;
    // Whatever the start said: what follows tells whether it came up.
    UruchomSerwer();
    Odczekaj(2000);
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
    if (!ZaproponujUruchomienie(false))
        return false;
    // A server that starts through the service manager may take a while to listen.
    TKursorCzekania kursor;
    for (int czekano = 2000; czekano < limitMs; czekano += 250) {
        if (SerwerUruchomiony())
            return true;
        Odczekaj(250);
    }
    return SerwerUruchomiony();
}

}  // namespace ramvel
