#pragma once
// The skinned context menu of the edits (and later of the memos and the grid's in-place editor): six
// commands built afresh at each request, with captions from the skin's resource strings when the
// edit's form has a skinned-form component with such a skin, else the built-in texts.

#include "platform/gui/Controls.h"

class TspSkinPopupMenu;
class TWinControl;

// What decides which commands are enabled.
struct TspEditMenuState {
    bool CanUndo = false;
    int SelStart = 0, SelEnd = 0;
    int TextLength = 0;
    bool ReadOnly = false;
    bool ClipboardHasText = false;
};

struct TspEditMenuCommands {
    TNotifyEvent Undo, Cut, Copy, Paste, Delete, SelectAll;
};

// A new menu owned by Edit, its form reference set to Edit's form (the main form for an MDI child).
TspSkinPopupMenu* CreateEditMenu(TWinControl* Edit, const TspEditMenuState& State,
                                 const TspEditMenuCommands& Commands);

// Where a context-menu request for Control opens: the screen point of the request, or the control's
// centre when the request came from the keyboard (the point (-1, -1) exactly).
TPoint EditMenuPoint(TControl* Control, TPoint Request);
