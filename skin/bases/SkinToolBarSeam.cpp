/*
 * Keeps one replaceable callback that answers for tool bars and centres a control in the rectangle
 * it fills; without callback or parent, ATop stands.
 */
#include "skin/bases/SkinToolBarSeam.h"

#include <utility>

namespace {

TspToolBarCentring& Centring() {
    static TspToolBarCentring C;
    return C;
}

} // namespace

void SetSkinToolBarCentring(TspToolBarCentring Centring_) {
    Centring() = std::move(Centring_);
}

int CentredTopInToolBar(TWinControl* Parent, int ATop, int AHeight) {
    TRect R{};
    if (!Parent || !Centring() || !Centring()(Parent, R)) return ATop;
    // Both halvings truncate toward zero.
    return R.Top + (R.Bottom - R.Top) / 2 - AHeight / 2;
}
