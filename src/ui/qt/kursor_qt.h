#pragma once
// The busy cursor of the Qt program: the application's override cursor, set
// on the GUI thread whichever thread asks.
#include <atomic>

#include "ui/kursor.h"

namespace ramvel {

class TKursorQt : public IKursor {
public:
    void Ustaw(TKursor kursor) override;
    TKursor Biezacy() const override { return FBiezacy; }

private:
    std::atomic<TKursor> FBiezacy = TKursor::Normalny;
};

}  // namespace ramvel
