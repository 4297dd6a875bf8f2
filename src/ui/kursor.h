#pragma once
// The mouse cursor of the program, as the front end shows it.
#include "ui/front.h"

namespace ramvel {

enum class TKursor { Normalny, Klepsydra, StrzalkaZKlepsydra };

class IKursor {
public:
    virtual ~IKursor() = default;
    virtual void Ustaw(TKursor kursor) = 0;
    virtual TKursor Biezacy() const = 0;
};

// The default: a plain record of the last setting, for a program without a
// window system.
template <>
IKursor& TFront<IKursor>::Domyslny();

// The front end in use; installing one returns the one it replaced.
inline IKursor& Kursor() { return TFront<IKursor>::Biezacy(); }
inline IKursor* UstawKursor(IKursor* front) { return TFront<IKursor>::Ustaw(front); }

}  // namespace ramvel
