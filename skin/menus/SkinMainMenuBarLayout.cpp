/*
 * Plain geometry and list building for the menu bar, holding no state between calls. The button
 * placement narrows the area rectangle it is given, so items and scroll arrow must be laid out
 * from the rectangle as it stands afterwards. The merge works only on pointers to existing menu
 * items and leaves both menus unchanged.
 */
#include "skin/menus/SkinMainMenuBarLayout.h"

#include "platform/gui/Menus.h"
#include "skin/model/SkinObjectData.h"

#include <algorithm>

TRect MainMenuBarItemsArea(bool Skinned, const TRect& SkinRect, const TRect& ItemsRect, int BarWidth,
                           int BarHeight) {
    if (!Skinned)
        return {kMainMenuBarDefaultInset, kMainMenuBarDefaultInset, BarWidth - kMainMenuBarDefaultInset,
                BarHeight - kMainMenuBarDefaultInset};
    // With a skin 100 wide and ItemsRect.Right at 90, a bar 300 wide ends its items at 290. Top
    // and bottom do not follow the bar's height.
    return {ItemsRect.Left, ItemsRect.Top, BarWidth - (SkinRect.Width() - ItemsRect.Right), ItemsRect.Bottom};
}

TRect MainMenuBarMarkerRect(const TRect& ItemsArea) {
    return {ItemsArea.Right - kMainMenuBarMarkerWidth, ItemsArea.Top, ItemsArea.Right, ItemsArea.Bottom};
}

TspMenuBarButtonPlaces PlaceMainMenuBarButtons(TRect& ItemsArea, const TSize Sizes[4]) {
    auto Size = [&](int I) {
        const int H = ItemsArea.Height();
        return Sizes[I].cx > 0 ? Sizes[I] : TSize{H, H};
    };
    auto Top = [&](const TSize& S) { return ItemsArea.Top + ItemsArea.Height() / 2 - S.cy / 2; };
    TspMenuBarButtonPlaces P;
    const TSize Sys = Size(0);
    P.SysMenu = Bounds(ItemsArea.Left, Top(Sys), Sys.cx, Sys.cy);
    ItemsArea.Left += Sys.cx + kMainMenuBarButtonGap;
    TRect* Right[] = {&P.Close, &P.Max, &P.Min};
    for (int I = 0; I < 3; ++I) {
        const TSize S = Size(I + 1);
        *Right[I] = Bounds(ItemsArea.Right - S.cx, Top(S), S.cx, S.cy);
        // With the right edge at 300 and 18 pixel buttons, close takes 282 to 300 and the next
        // button ends at 280.
        ItemsArea.Right -= S.cx + kMainMenuBarButtonGap;
    }
    return P;
}

std::vector<TMenuItem*> MergedMainMenuItems(const TMenuItem* Main, const TMenuItem* Child) {
    std::vector<TMenuItem*> Items;
    auto ChildHasGroup = [Child](int Group) {
        for (int I = 0; I < Child->Count(); ++I)
            if (Child->Items(I)->GroupIndex() == Group) return true;
        return false;
    };
    for (int I = 0; I < Main->Count(); ++I)
        if (!ChildHasGroup(Main->Items(I)->GroupIndex())) Items.push_back(Main->Items(I));
    for (int I = 0; I < Child->Count(); ++I)
        Items.push_back(Child->Items(I));
    // The sort must be stable so that items of equal group keep their menu order.
    std::stable_sort(Items.begin(), Items.end(), [](const TMenuItem* A, const TMenuItem* B) {
        return A->GroupIndex() < B->GroupIndex();
    });
    // Hidden items go last, so a hidden child item still displaces the form's items of its group.
    Items.erase(std::remove_if(Items.begin(), Items.end(), [](const TMenuItem* M) { return !M->Visible(); }),
                Items.end());
    return Items;
}

TStdCommand MainMenuBarButtonCommand(TspMenuBarButtonRole Role,
                                     const TspDataSkinMainMenuBarButton* Description) {
    if (Description) return Description->Command;
    switch (Role) {
    case TspMenuBarButtonRole::SysMenu:
        return cmSysMenu;
    case TspMenuBarButtonRole::Max:
        return cmMaximize;
    case TspMenuBarButtonRole::Min:
        return cmMinimize;
    case TspMenuBarButtonRole::Close:
        break;
    }
    return cmClose;
}
