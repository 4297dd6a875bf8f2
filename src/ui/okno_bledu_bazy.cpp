#include "ui/okno_bledu_bazy.h"

#include "ui/konsola/okno_bledu_bazy_konsoli.h"

namespace ramvel {

template <>
IOknoBleduBazy& TFront<IOknoBleduBazy>::Domyslny() {
    // Never destroyed, like the terminal it writes to.
    static auto* konsola = new TOknoBleduBazyKonsoli(Konsola());
    return *konsola;
}

}  // namespace ramvel
