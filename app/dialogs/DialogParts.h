// The parts the small dialogs share: a fixed-size skinned frame centred on the desktop with only the
// system-menu button, a panel filling it, and buttons and labels placed on that panel.
#pragma once

#include "platform/gui/Forms.h"

class TBaseForm;
class TspSkinButton;
class TspSkinForm;
class TspSkinPanel;
class TspSkinStdLabel;

namespace dialog_parts {

// Sets the form's name, caption and outer size; makes its form-skinning component and its panel.
TspSkinPanel* MakeFrame(TBaseForm* Form, TspSkinForm*& DSF, const char* Name, const char* Caption, int Width,
                        int Height);

// A button in the bottom row, its right edge Right pixels from the parent's right edge; it keeps its
// place there when the frame's borders change the client size.
TspSkinButton* MakeButton(TComponent* Owner, TWinControl* Parent, const char* Name, const char* Caption,
                          int Right, TModalResult Result);

TspSkinStdLabel* MakeLabel(TComponent* Owner, TWinControl* Parent, const char* Name, const char* Caption,
                           int Left, int Top, bool Bold);

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonMargin = 12;

} // namespace dialog_parts
