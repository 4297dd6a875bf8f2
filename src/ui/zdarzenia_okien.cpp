/*
 * Makes the terminal's event handler the default front end, built on first use.
 */
#include "ui/zdarzenia_okien.h"

#include "ui/konsola/zdarzenia_konsoli.h"

namespace ramvel {

template <>
IZdarzeniaOkien& TFront<IZdarzeniaOkien>::Domyslny() {
    static TZdarzeniaKonsoli konsola;
    return konsola;
}

}  // namespace ramvel
