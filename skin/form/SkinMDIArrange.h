// Where the MDI arrangement commands put the children of a skinned MDI parent. The children are
// placed in the part of the parent's client that its aligned controls leave free; only that area's
// width and height matter, as children are positioned in the MDI client's own coordinates.
#pragma once

#include "platform/gdi/GraphicsTypes.h"
#include "platform/gui/Controls.h"

#include <vector>

// The item a child has in the parent's window menu is its form name followed by this.
inline constexpr const char* kMDIChildItemSuffix = "_DSFCHILDITEM";

// An aligned control as the work area sees it.
struct TspMDIAlignedControl {
    TAlign Align = alNone;
    TRect Bounds{};
};

// The free client area: right of the left-aligned controls, below the top-aligned ones, left of the
// right-aligned ones and above the bottom-aligned ones.
TRect MDIWorkArea(const std::vector<TspMDIAlignedControl>& Controls, int ClientWidth, int ClientHeight);
// The same over a form's visible direct children.
TRect MDIWorkArea(TWinControl& Form);

// Tiled bounds of N children in a W x H area, indexed like the children. Columns fill from the right,
// each from the bottom up, so the first child ends at the top left. No children, no bounds.
std::vector<TRect> MDITileBounds(int N, int W, int H);

// A child as cascading sees it: its current size and whether the user may resize it.
struct TspMDICascadeChild {
    int Width = 0;
    int Height = 0;
    bool Sizeable = true;
};

// Cascaded bounds, indexed like the children: each step Step pixels down and right, the last child at
// the origin; a window that would leave the area starts again at the origin. Sizeable children get
// one common size (at least MinWidth x MinHeight), the others keep theirs. A step below 1 counts as 1.
std::vector<TRect> MDICascadeBounds(const std::vector<TspMDICascadeChild>& Children, int W, int H, int Step,
                                    int MinWidth, int MinHeight);
