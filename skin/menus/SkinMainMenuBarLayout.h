// The skinned main menu bar's geometry and item order: where its items may go, where the scroll arrow
// sits, where a maximized MDI child's buttons go, and how a child's main menu merges into the form's.
#pragma once

#include "platform/gdi/GraphicsTypes.h"
#include "skin/model/SkinTypes.h"

#include <vector>

class TMenuItem;
class TspDataSkinMainMenuBarButton;

// The scroll arrow's width at the right end of the item area.
inline constexpr int kMainMenuBarMarkerWidth = 5;
// The gap after each of the maximized child's buttons, and the plain bar's inset.
inline constexpr int kMainMenuBarButtonGap = 2;
inline constexpr int kMainMenuBarDefaultInset = 2;

// The item area: the skin's item rectangle keeps its right margin as the bar widens; without a skin
// the bar less a small inset.
TRect MainMenuBarItemsArea(bool Skinned, const TRect& SkinRect, const TRect& ItemsRect, int BarWidth,
                           int BarHeight);
TRect MainMenuBarMarkerRect(const TRect& ItemsArea);

// A maximized child's buttons, cut off the item area's ends: the system-menu button at the left, then
// close, maximize (restore) and minimize from the right, so close is rightmost. Each size is the
// button's skin picture size; a zero size (no skin) makes a square of the area's height.
struct TspMenuBarButtonPlaces {
    TRect SysMenu, Close, Max, Min;
};
TspMenuBarButtonPlaces PlaceMainMenuBarButtons(TRect& ItemsArea, const TSize Sizes[4]);

// The top items a merged bar shows: the form's items whose group no child item shares, then the
// child's, ordered by group; within a group the form's come first. Hidden items are left out.
std::vector<TMenuItem*> MergedMainMenuItems(const TMenuItem* Main, const TMenuItem* Child);

// The four buttons a maximized child shows on the bar, in the order they are made.
enum class TspMenuBarButtonRole { SysMenu, Close, Max, Min };
// The command a bar button runs: its description's, or, when the skin has no description for it, the
// one its role stands for, so that a plain minimize button never closes the child.
TStdCommand MainMenuBarButtonCommand(TspMenuBarButtonRole Role,
                                     const TspDataSkinMainMenuBarButton* Description);
