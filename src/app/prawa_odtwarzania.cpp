#include "app/prawa_odtwarzania.h"

#include "files/prawa_zapisu.h"
#include "ui/komunikaty.h"

namespace ramvel {

bool PrawaZapisuOdtwarzania(const std::string& katalogRoboczy, const std::string& katalogRozpakowania,
                            const std::string& katalogDocelowy) {
    for (const std::string* katalog : {&katalogRoboczy, &katalogRozpakowania, &katalogDocelowy}) {
        // No destination named is the copy's own failure, told where it copies.
        if (katalog->empty())
            continue;
        if (const auto brak = BrakPrawaZapisu(*katalog)) {
            KomunikatBlad("Odtworzenie wymaga prawa zapisu w katalogu " + *katalog + ".^" + *brak);
            return false;
        }
    }
    return true;
}

}  // namespace ramvel
