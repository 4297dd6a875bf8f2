/*
 * Supplies the default cursor front end, which only remembers the last cursor set and starts as
 * Normalny.
 */
#include "ui/kursor.h"

namespace ramvel {
namespace {

class TKursorBezOkien : public IKursor {
public:
    void Ustaw(TKursor kursor) override { FBiezacy = kursor; }
    TKursor Biezacy() const override { return FBiezacy; }

private:
    TKursor FBiezacy = TKursor::Normalny;
};

}  // namespace

template <>
IKursor& TFront<IKursor>::Domyslny() {
    static TKursorBezOkien bezOkien;
    return bezOkien;
}

}  // namespace ramvel
