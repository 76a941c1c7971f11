// Where the MDI tab bar puts its tabs: the first pixels belong to the list button at the left, tabs
// share the rest up to a widest width, and with a narrowest width set the tabs that do not fit are
// hidden behind a button at the right. A dragged tab follows the mouse within the bar.
#pragma once

#include "platform/gdi/GraphicsTypes.h"

#include <vector>

// The list button's width at the left, and the hidden-tabs button's at the right.
inline constexpr int kMDITabsButtonWidth = 15;

struct TspMDITabsLayout {
    std::vector<TRect> Rects;  // per tab; empty for a hidden tab
    std::vector<bool> Visible; // per tab
    int HiddenCount = 0;
    int RightLimit = 0; // the right edge a dragged tab may not pass
};

struct TspMDITabsMetrics {
    int BarWidth = 0;
    int TabHeight = 0;
    int DefaultTabWidth = 100;
    int MinTabWidth = 0; // 0: no narrowest width, every tab is shown
};

// DragIndex -1: no tab is being dragged; otherwise that tab is moved by DragOffset, kept inside the bar.
TspMDITabsLayout LayoutMDITabs(int Count, const TspMDITabsMetrics& M, int DragIndex = -1, int DragOffset = 0);

// The index a dragged tab would be dropped at, or -1: moved right, the last visible tab after it whose
// centre lies left of its right edge; moved left, the first visible tab before it whose centre lies
// right of its left edge.
int MDITabMoveIndex(const TspMDITabsLayout& L, int DragIndex, int DragOffset);

// How many background tiles of TileWidth cover a bar of BarWidth, drawn from x = 0 with one spare;
// a skin with a zero-width tile gives none rather than dividing by zero.
int MDITabsBackgroundTileCount(int BarWidth, int TileWidth);
