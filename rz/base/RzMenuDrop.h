#pragma once
// Dropping a popup menu under a button: the menu opens below the button and, when its estimated
// width would pass the work area's right edge, lines its right edge up with the button's.

#include "platform/gui/Controls.h"

class TPopupMenu;

// Extra width of a menu beyond its widest caption (check column, margins, sub-menu arrow).
constexpr int kMenuWidthAllowance = 56;
// A second press this soon after a drop only closes the menu.
constexpr unsigned kRedropGuardMs = 100;

// The widest caption of the menu's items in the menu font, plus the allowance.
int EstimateMenuWidth(TPopupMenu* Menu);
// Sets the menu's PopupComponent to Button and pops it up under Button (RightToLeft: anchored at the
// button's right edge).
void DropMenuBelow(TControl* Button, TPopupMenu* Menu, bool RightToLeft);
