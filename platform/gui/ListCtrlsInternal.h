// What the list box and the combo box share inside the class library.
#pragma once

#include "platform/gui/ListCtrls.h"

namespace gui_detail {

// Mouse buttons and moves reach the wrapped native control before the class library's events, so
// that its selection is current when OnMouseDown or OnClick look at it.
bool RouteToNativeFirst(TWinControl* Control, TMessage& Message);
// The wheel goes to the native control when no OnMouseWheel handler took it.
bool WheelToNative(TControl* Control, TMessage& Message, bool Handled);
// The ODS_ bits of an owner-draw request as a drawing state.
TOwnerDrawState StateFromODS(win::UINT ItemState);

} // namespace gui_detail
