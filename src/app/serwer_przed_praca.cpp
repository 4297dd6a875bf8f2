#include "app/serwer_przed_praca.h"

#include <unistd.h>

#include "db/lokalizacja_bazy.h"
#include "db/serwer_lokalny.h"
#include "db/test_polaczenia.h"
#include "ui/komunikaty.h"

namespace ramvel {

const char* const kSerwerNieOdpowiada = "Serwer bazy danych nie jest uruchomiony.";

std::string CoSprawdzicWPolaczeniu() {
    const TLokalizacjaBazyFile ustawienia;
    // The original sent the user to the product's configuration program,
    // which does not exist here; these are the two things it would set.
    return "W celu konfiguracji połączenia z bazą danych sprawdź, czy serwer bazy danych Firebird jest "
           "uruchomiony na tym komputerze, oraz plik baza.set w katalogu programu (" + ustawienia.Plik() + ").";
}

std::string KtoUruchomiSerwer() {
    if (MozeUruchomicSerwer(geteuid()))
        return {};
    const std::string polecenie = PolecenieUruchomieniaSerwera();
    if (polecenie.empty())
        return {};
    return "Uruchomić go może administrator tego komputera poleceniem:^" + polecenie + "^";
}

bool SerwerGotowyDoPracy(const std::string& skutek) {
    if (SerwerOdpowiada())
        return true;
    KomunikatBlad(std::string(kSerwerNieOdpowiada) + " " + skutek + "^" + KtoUruchomiSerwer() +
                  CoSprawdzicWPolaczeniu());
    return false;
}

}  // namespace ramvel
