// Moving through open menus with the mouse and the keys: the current item, submenus and their delay,
// accelerators, scrolling of long levels.
#include "SkinMenuFixture.h"

using namespace skin_menu_test;
using win::VK_DOWN;
using win::VK_ESCAPE;
using win::VK_LEFT;
using win::VK_RETURN;
using win::VK_RIGHT;
using win::VK_UP;

namespace {
int Current(TspSkinMenu* M) {
    return M->LastLevel() ? M->LastLevel()->SelectedIndex : -2;
}
} // namespace

TEST_F(SkinMenuTest, ArrowKeysSkipWhatCannotBeChosenAndWrap) {
    auto* P = NewPopupMenu({"-", "A", "Off", "-", "B", "C"});
    P->Items()->Items(2)->SetEnabled(false);
    P->Popup(100, 100);
    struct Step {
        unsigned Key;
        int Expected;
    };
    // The first selectable item is current when the level opens.
    EXPECT_EQ(Current(Menu), 1);
    // Up from item 1 finds only a separator before it and searches no further.
    for (Step S : {Step{VK_DOWN, 4}, Step{VK_DOWN, 5}, Step{VK_DOWN, 1}, Step{VK_UP, 1}, Step{VK_DOWN, 4},
                   Step{VK_UP, 1}}) {
        Key(S.Key);
        EXPECT_EQ(Current(Menu), S.Expected);
        for (int I = 0; I < 6; ++I)
            EXPECT_EQ(Level(0)->ItemList[I]->Active, I == S.Expected) << I;
    }
}

TEST_F(SkinMenuTest, NoSecondWrapWhenOnlyUnchoosableItemsFollow) {
    auto* P = NewPopupMenu({"A", "B", "-", "Off"});
    P->Items()->Items(3)->SetEnabled(false);
    P->Popup(100, 100);
    Key(VK_DOWN);
    Key(VK_DOWN); // only a separator and a disabled item follow B
    EXPECT_EQ(Current(Menu), 1);
    Key(VK_UP);
    Key(VK_UP); // Up from the first item searches from the last one
    EXPECT_EQ(Current(Menu), 1);
}

TEST_F(SkinMenuTest, RightOpensASubmenuLeftAndEscapeCloseOnlyIt) {
    auto* P = NewPopupMenu({"File", "Edit"});
    TMenuItem* File = P->Items()->Items(0);
    AddItems(File, {"New", "Open"});
    P->Popup(100, 100);
    Key(VK_RIGHT);
    ASSERT_EQ(Menu->LevelList.size(), 2u);
    EXPECT_TRUE(Level(0)->ItemList[0]->Down);
    EXPECT_EQ(Current(Menu), 0);
    for (unsigned CloseKey : {VK_LEFT, VK_ESCAPE}) {
        Key(CloseKey);
        ASSERT_EQ(Menu->LevelList.size(), 1u);
        EXPECT_FALSE(Level(0)->ItemList[0]->Down);
        EXPECT_TRUE(Level(0)->ItemList[0]->Active); // still highlighted
        Key(VK_RIGHT);
        ASSERT_EQ(Menu->LevelList.size(), 2u);
    }
    Key(VK_ESCAPE);
    Key(VK_LEFT); // first level: nothing
    EXPECT_TRUE(Menu->Visible);
    Key(VK_RIGHT + 0); // Right on a submenu item opens it again
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    EXPECT_FALSE(Menu->Visible);
}

TEST_F(SkinMenuTest, AcceleratorsRunLeavesAndOpenSubmenus) {
    auto* P = NewPopupMenu({"&Save", "E&xport", "&Dim"});
    AddItems(P->Items()->Items(1), {"PNG", "JPEG"});
    P->Items()->Items(2)->SetEnabled(false);
    int Saved = 0, Dimmed = 0;
    P->Items()->Items(0)->OnClick = [&](TObject*) { ++Saved; };
    P->Items()->Items(2)->OnClick = [&](TObject*) { ++Dimmed; };
    P->Popup(100, 100);
    Key('D'); // disabled: matches, does nothing
    EXPECT_TRUE(Menu->Visible);
    EXPECT_EQ(Dimmed, 0);
    Key('X');
    ASSERT_EQ(Menu->LevelList.size(), 2u);
    EXPECT_EQ(Level(0)->SelectedIndex, 1);
    Key(VK_ESCAPE);
    Key('S');
    EXPECT_EQ(Saved, 1);
    EXPECT_FALSE(Menu->Visible);
}

TEST_F(SkinMenuTest, EnterChoosesOnlyWhatCanBeChosen) {
    auto* P = NewPopupMenu({"A", "-", "Off"});
    P->Items()->Items(2)->SetEnabled(false);
    int Runs = 0;
    for (int I = 0; I < 3; ++I)
        P->Items()->Items(I)->OnClick = [&](TObject*) { ++Runs; };
    P->Popup(100, 100);
    // The pointer resting on the separator, then on the disabled item, makes each current unhighlighted.
    for (int I : {1, 2}) {
        Hover(ItemPoint(0, I));
        EXPECT_EQ(Current(Menu), I);
        EXPECT_FALSE(Level(0)->ItemList[I]->Active);
        Key(VK_RETURN);
        EXPECT_TRUE(Menu->Visible) << I;
        EXPECT_EQ(Runs, 0) << I;
    }
    Hover(ItemPoint(0, 0));
    Key(VK_RETURN);
    EXPECT_EQ(Runs, 1);
    EXPECT_FALSE(Menu->Visible);
}

TEST_F(SkinMenuTest, HoveredSubmenuOpensAfterTheDelayUnlessLeftEarlier) {
    auto* P = NewPopupMenu({"Leaf", "More", "Other"});
    AddItems(P->Items()->Items(1), {"X", "Y"});
    P->Popup(100, 100);
    Hover(ItemPoint(0, 1));
    EXPECT_EQ(Menu->PendingItem, Level(0)->ItemList[1].get());
    Wait(kSubmenuDelay - 100);
    EXPECT_EQ(Menu->LevelList.size(), 1u);
    Hover(ItemPoint(0, 2)); // left before the delay ran out
    EXPECT_EQ(Menu->PendingItem, nullptr);
    Wait(kSubmenuDelay);
    EXPECT_EQ(Menu->LevelList.size(), 1u);

    Hover(ItemPoint(0, 1));
    Wait(kSubmenuDelay + 10);
    ASSERT_EQ(Menu->LevelList.size(), 2u);
    // The submenu sits beside its item, its first item level with it.
    EXPECT_EQ(Level(1)->Left(), Level(0)->Left() + Level(0)->Width() - 3 + 1);
    EXPECT_EQ(Level(1)->Top(), Level(0)->Top() + Level(0)->ItemList[1]->ItemRect.Top - 3);
    // Moving to a leaf of the first level closes the submenu.
    Hover(ItemPoint(0, 0));
    EXPECT_EQ(Menu->LevelList.size(), 1u);
}

TEST_F(SkinMenuTest, ClickingASubmenuItemRunsItsClickThenOpensAtOnce) {
    auto* P = NewPopupMenu({"Leaf", "More"});
    TMenuItem* More = P->Items()->Items(1);
    AddItems(More, {"X"});
    size_t LevelsAtClick = 0;
    More->OnClick = [&](TObject*) { LevelsAtClick = Menu->LevelList.size(); };
    P->Popup(100, 100);
    TPoint At = ItemPoint(0, 1);
    Display().Click(At.X, At.Y);
    Pump();
    EXPECT_EQ(LevelsAtClick, 1u);
    EXPECT_EQ(Menu->LevelList.size(), 2u);
}

TEST_F(SkinMenuTest, OtherButtonsNeverChoose) {
    auto* P = NewPopupMenu({"A", "B"});
    int Runs = 0;
    P->Items()->Items(1)->OnClick = [&](TObject*) { ++Runs; };
    P->Popup(100, 100);
    TPoint At = ItemPoint(0, 1);
    for (auto B : {win::backend::MouseButton::Right, win::backend::MouseButton::Middle}) {
        Display().Click(At.X, At.Y, B);
        Pump();
    }
    EXPECT_EQ(Runs, 0);
    EXPECT_TRUE(Menu->Visible);
}

TEST_F(SkinMenuTest, LongLevelScrollsUnderItsMarkers) {
    TMenuItem Root(nullptr);
    for (int I = 0; I < 40; ++I)
        AddItems(&Root, {"Item"});
    AddItems(Root.Items(0), {"Sub"});
    Open(&Root, TRect{100, 100, 100, 100});
    TspSkinPopupWindow* L = Level(0);
    ASSERT_TRUE(L->Scrollable);
    EXPECT_EQ(L->Height(), 560);
    const int Shown = L->VisibleCount;
    EXPECT_EQ(Shown, (560 - 6 - 20) / 20);
    // Open the first item's submenu, then rest on the lower marker.
    Key(VK_RIGHT);
    ASSERT_EQ(Menu->LevelList.size(), 2u);
    Hover(TPoint{L->Left() + 20, L->Top() + L->ItemsArea.Bottom - 5});
    EXPECT_EQ(L->ScrollState, 2);
    EXPECT_EQ(Menu->LevelList.size(), 1u); // starting to scroll closed the submenu
    Wait(3 * kMenuScrollInterval);
    EXPECT_EQ(L->FirstVisibleIndex, 3);
    EXPECT_FALSE(L->ItemList[2]->Visible);
    EXPECT_TRUE(L->ItemList[3]->Visible);
    Wait(100 * kMenuScrollInterval);
    EXPECT_EQ(L->FirstVisibleIndex + L->VisibleCount, 40); // stops with the last item shown
    EXPECT_EQ(L->ScrollState, 0);
    // Off both bands: scrolling up stops.
    Hover(TPoint{L->Left() + 20, L->Top() + L->ItemsArea.Top + 5});
    EXPECT_EQ(L->ScrollState, 1);
    Wait(2 * kMenuScrollInterval);
    Hover(TPoint{L->Left() + 20, L->Top() + 200});
    EXPECT_EQ(L->ScrollState, 0);
    const int Stopped = L->FirstVisibleIndex;
    Wait(5 * kMenuScrollInterval);
    EXPECT_EQ(L->FirstVisibleIndex, Stopped);
}

TEST_F(SkinMenuTest, KeysScrollALongLevelAndWrapToItsStart) {
    TMenuItem Root(nullptr);
    for (int I = 0; I < 40; ++I)
        AddItems(&Root, {"Item"});
    Open(&Root, TRect{100, 100, 100, 100});
    TspSkinPopupWindow* L = Level(0);
    const int Shown = L->VisibleCount;
    for (int I = 0; I < Shown; ++I)
        Key(VK_DOWN);
    EXPECT_EQ(Current(Menu), Shown);
    EXPECT_EQ(L->FirstVisibleIndex, 1);
    Key(VK_UP);
    Key(VK_UP);
    EXPECT_EQ(Current(Menu), Shown - 2);
    EXPECT_EQ(L->FirstVisibleIndex, 1);
    // Up from the first item shows the end of the level.
    for (int I = 0; I < Shown - 2; ++I)
        Key(VK_UP);
    EXPECT_EQ(Current(Menu), 0);
    EXPECT_EQ(L->FirstVisibleIndex, 0);
    Key(VK_UP);
    EXPECT_EQ(Current(Menu), 39);
    EXPECT_EQ(L->FirstVisibleIndex + L->VisibleCount, 40);
    Key(VK_DOWN);
    EXPECT_EQ(Current(Menu), 0);
    EXPECT_EQ(L->FirstVisibleIndex, 0);
}

TEST_F(SkinMenuTest, ASubmenuClosedByScrollingOrKeysCanBeOpenedAgain) {
    // Scrolling away from an open submenu, and Escape or Left after the pointer went to a separator,
    // close the submenu: its item is released, so hover, a click or Right open it again.
    struct Case {
        const char* What;
        unsigned Key; // 0: scroll
    };
    for (const Case& C : {Case{"scroll", 0}, Case{"escape", VK_ESCAPE}, Case{"left", VK_LEFT}}) {
        SCOPED_TRACE(C.What);
        TMenuItem Root(nullptr);
        AddItems(&Root, {"Sub", "-"});
        for (int I = 0; I < 40; ++I)
            AddItems(&Root, {"Item"});
        AddItems(Root.Items(0), {"Inner"});
        Open(&Root, TRect{100, 100, 100, 100});
        TspSkinPopupWindow* L = Level(0);
        Key(VK_RIGHT);
        ASSERT_EQ(Menu->LevelList.size(), 2u);
        if (C.Key == 0) {
            Hover(TPoint{L->Left() + 20, L->Top() + L->ItemsArea.Bottom - 5});
            EXPECT_EQ(L->ScrollState, 2);
            ASSERT_EQ(Menu->LevelList.size(), 1u);
            EXPECT_FALSE(L->ItemList[0]->Down); // at once, not only when another item is entered
            Hover(TPoint{L->Left() + 20, L->Top() + 200});
            while (L->FirstVisibleIndex > 0)
                L->ScrollUp(false);
        } else {
            Hover(ItemPoint(0, 1)); // the separator
            Key(C.Key);
        }
        ASSERT_EQ(Menu->LevelList.size(), 1u);
        EXPECT_FALSE(L->ItemList[0]->Down);
        TPoint At = ItemPoint(0, 0);
        Display().Click(At.X, At.Y);
        Pump();
        EXPECT_EQ(Menu->LevelList.size(), 2u);
        Menu->Hide();
    }
}

TEST_F(SkinMenuTest, WrappingUpShowsTheLastItemUnderAnInsetItemsArea) {
    auto Skin = MakeMenuSkin(nullptr);
    Skin->PopupWindow->ItemsRect.Top = 20; // the items start well below the window's top
    TPopupMenu Items(nullptr);
    TMenuItem& Root = *Items.Items();
    for (int I = 0; I < 40; ++I)
        AddItems(&Root, {"Item"});
    int Chosen = -1;
    for (int I = 0; I < 40; ++I)
        Root.Items(I)->OnClick = [&Chosen, I](TObject*) { Chosen = I; };
    Open(&Root, TRect{100, 100, 100, 100}, Skin.get());
    TspSkinPopupWindow* L = Level(0);
    ASSERT_TRUE(L->Scrollable);
    Key(VK_UP);
    EXPECT_EQ(Current(Menu), 39);
    EXPECT_TRUE(L->ItemList[39]->Visible);
    EXPECT_EQ(L->FirstVisibleIndex + L->VisibleCount, 40);
    EXPECT_LE(L->ItemList[39]->ItemRect.Bottom, L->ItemsArea.Bottom - kMenuMarkerHeight);
    EXPECT_GE(L->ItemList[L->FirstVisibleIndex]->ItemRect.Top, L->ItemsArea.Top + kMenuMarkerHeight);
    Key(VK_RETURN);
    EXPECT_EQ(Chosen, 39);
}
