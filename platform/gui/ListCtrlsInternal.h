// What the list box and the combo box share inside the class library.
#pragma once

#include "platform/gui/ListCtrls.h"

namespace gui_detail {

// Answers CN_DRAWITEM: the canvas takes the request's DC, the control's font and colour (the
// highlight for a selected item), Draw paints the item, and a focused item gets the focus rectangle.
void DrawOwnerItem(TWinControl* Control, TCanvas* Canvas, TMessage& Message,
                   const std::function<void(int Index, const TRect& Rect, TOwnerDrawState State)>& Draw);
// Adds a typed character to a search text that starts again after a pause; Backspace takes the last
// one off. False for other control characters (the text is unchanged then).
bool TypeAhead(char Key, std::string& Filter, std::uint32_t& LastTime);

} // namespace gui_detail
