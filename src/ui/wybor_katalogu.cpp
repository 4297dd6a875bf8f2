/*
 * Makes the terminal picker the default front end, and sends WybierzKatalog to whichever front end
 * is installed.
 */
#include "ui/wybor_katalogu.h"

#include "ui/konsola/konsola.h"
#include "ui/konsola/wybor_katalogu_konsoli.h"

namespace ramvel {

template <>
IWyborKatalogu& TFront<IWyborKatalogu>::Domyslny() {
    // Never destroyed, like the terminal it talks to.
    static TWyborKataloguKonsoli* konsoli = new TWyborKataloguKonsoli(Konsola());
    return *konsoli;
}

std::string WybierzKatalog(const std::string& katalogPoczatkowy, bool sprawdzaj, const std::string& opis,
                           const std::string& tytul) {
    // The front end is looked up on every call, so one installed by a test takes effect at once.
    return WyborKatalogu().Wybierz(katalogPoczatkowy, sprawdzaj, opis, tytul);
}

}  // namespace ramvel
