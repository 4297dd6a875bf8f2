#include "ui/okna_paka.h"

#include "ui/konsola/okna_paka_konsoli.h"

namespace ramvel {

template <>
IOknaPaka& TFront<IOknaPaka>::Domyslny() {
    // Never destroyed, like the process terminal it writes to.
    static TOknaPakaKonsoli* konsoli = new TOknaPakaKonsoli(Konsola());
    return *konsoli;
}

}  // namespace ramvel
