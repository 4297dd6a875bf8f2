#include "app/katalog_programu.h"

#include <filesystem>

#include "files/sciezki.h"
#include "platform/bledy.h"
#include "platform/srodowisko.h"
#include "ui/komunikaty.h"
#include "ui/wybor_katalogu.h"

namespace ramvel {
namespace {

const char* const kTytulWyboru = "Katalog programu Morvanta PRO";
// One line of the picker: the directory it starts on shows where we looked.
const char* const kOpisWyboru = "Wskaż katalog programu Morvanta PRO (z plikiem baza.set)";

std::optional<std::string> BazaSetW(const std::string& katalog) {
    return ZnajdzPlikBezWielkosciLiter(PolaczSciezke(katalog, "baza.set"));
}

}  // namespace

std::optional<std::string> ZnajdzBazaSet() {
    std::string katalog = KatalogProgramu();
    if (auto plik = BazaSetW(katalog))
        return plik;
    for (;;) {
        const std::string wybrany = WybierzKatalog(katalog, true, kOpisWyboru, kTytulWyboru);
        // The picker gives its start back when cancelled; the start never
        // holds baza.set, so choosing it again is giving up as well.
        if (wybrany == katalog)
            return std::nullopt;
        std::error_code blad;
        const auto bezwzgledny = std::filesystem::absolute(wybrany, blad);
        katalog = blad ? wybrany : bezwzgledny.lexically_normal().string();
        while (katalog.size() > 1 && katalog.back() == '/')
            katalog.pop_back();
        const auto plik = BazaSetW(katalog);
        if (!plik) {
            KomunikatInfo("W katalogu " + katalog + " nie ma pliku baza.set.^Wskaż katalog, w którym zainstalowano "
                          "program Morvanta PRO.");
            continue;
        }
        UstawKatalogProgramu(katalog);
        try {
            ZapamietajKatalogProgramu(katalog);
        } catch (const EBlad& wyjatek) {
            // This run goes on with the directory; only the next start asks again.
            KomunikatInfo(wyjatek.what());
        }
        return plik;
    }
}

std::string PodpowiedzKataloguProgramu() {
    const TKatalogProgramu program = ZnajdzKatalogProgramu();
    if (BazaSetW(program.Katalog))
        return {};
    return "Szukano pliku baza.set w katalogu " + program.Katalog + " (" + program.Opis +
           ").\nKatalog programu Morvanta PRO można podać opcją --katalog=KATALOG, zmienną środowiska "
           "RAMVEL_KATALOG,\nw pliku " + PlikKataloguUzytkownika() + " (dla siebie) albo " + kPlikKataloguSystemu +
           " (dla wszystkich).\n";
}

}  // namespace ramvel
