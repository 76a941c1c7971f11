#pragma once
// A skinned control placed on a skinned tool bar that adjusts its controls is centred vertically in
// the bar's skin client area. The tool bar belongs to the skinned panels; it answers here, for a
// parent, whether that parent centres its controls and where its skin client area lies.

#include "platform/gdi/GraphicsTypes.h"

#include <functional>

class TWinControl;

// True, with the bar's skin client rectangle in its own coordinates, when Parent is a skinned tool
// bar whose AdjustControls is on.
using TspToolBarCentring = std::function<bool(TWinControl* Parent, TRect& SkinClientRect)>;
void SetSkinToolBarCentring(TspToolBarCentring Centring);

// The top at which a control AHeight high stands centred in Parent, or ATop when Parent centres
// nothing.
int CentredTopInToolBar(TWinControl* Parent, int ATop, int AHeight);
