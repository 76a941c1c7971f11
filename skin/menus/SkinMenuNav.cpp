// Moving through an open menu: hover and clicks, the submenu delay, keys, scrolling and choosing.
#include "skin/menus/SkinMenu.h"

#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/Paint.h"
#include "platform/win/System.h"
#include "platform/win/WindowApi.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinMenuData.h"

using namespace win;

namespace {
// Right and bottom edges excluded.
bool Inside(const TRect& R, int X, int Y) {
    // With the far edges left out, two stacked items that share an edge never both match: for rows
    // 20..40 and 40..60, Y = 40 belongs to the second only.
    return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}
} // namespace

// ---- items ------------------------------------------------------------------------------------------

void TspSkinMenuItem::MouseEnter(bool Kb) {
    Active = true;
    if (EnableAnimation()) AnimationFrame = 0;
    TspSkinPopupWindow* PW = OwnerWindow;
    TspSkinMenu* M = PW->SkinMenu;
    // An item stays pressed while its submenu is open, so entering another item releases the rest
    // of this level before anything new is opened.
    for (auto& P : PW->ItemList)
        if (P.get() != this && P->Down) {
            P->Down = false;
            P->Redraw();
        }
    // An item already marked as chosen by keyboard is only repainted when the pointer reaches it;
    // TestActive therefore clears the mark before calling here when it wants the full reaction.
    if (KeyboardSelected && !Kb) {
        Redraw();
    } else if (Down) {
        const int L = M->GetPWIndex(PW);
        // The pointer is back on the item whose submenu is open: that submenu stays, and only
        // levels beyond it close. With this window at level 0 and three levels open, 2 < 3 holds,
        // so level 1 closes level 2 and releases its pressed item.
        if (L + 2 < static_cast<int>(M->LevelList.size())) M->LevelList[L + 1]->UpDatePW();
    } else {
        Redraw();
        M->CheckItem(PW, this, false, Kb);
    }
    if (PW->Hint != SourceItem->Hint()) PW->Hint = SourceItem->Hint();
}

void TspSkinMenuItem::MouseLeave() {
    KeyboardSelected = false;
    Active = false;
    if (EnableAnimation()) AnimationFrame = ItemData->FrameCount + 1;
    // A pressed item keeps its look while the pointer is away, because its submenu is still
    // showing.
    if (!Down) Redraw();
    TspSkinMenu* M = OwnerWindow->SkinMenu;
    // Only this item's own wait is cancelled. PopupKeyDown enters the new item before leaving the
    // old one, so an unconditional stop here would also cancel the new item's wait.
    if (M->PendingItem == this) {
        M->SubmenuTimer->SetEnabled(false);
        M->PendingItem = nullptr;
    }
}

void TspSkinMenuItem::MouseDown() {
    KeyboardSelected = false;
    // An item that is already pressed ignores further clicks, so its submenu is not opened twice;
    // UpDatePW has to release it first.
    if (!Down && SourceItem->Enabled()) OwnerWindow->SkinMenu->CheckItem(OwnerWindow, this, true, false);
}

// ---- the menu's reactions ---------------------------------------------------------------------------

void TspSkinMenu::CheckItem(TspSkinPopupWindow* PW, TspSkinMenuItem* MI, bool Down, bool Kb) {
    // Handlers run from here can free the menu, so members are touched after a dispatch only once
    // OwnerAlive has confirmed that it still exists.
    TBusy Busy(this);
    if (!MI->IsSubmenu()) {
        SubmenuTimer->SetEnabled(false);
        PendingItem = nullptr;
        if (!Down) {
            const int L = GetPWIndex(PW);
            // Hovering a plain item leaves this level as the last one: at level 0 with three open,
            // levels 1 and 2 are closed.
            if (L < static_cast<int>(LevelList.size()) - 1) CloseMenu(L + 1);
            return;
        }
        // What the command needs is taken before the menu closes: the levels and this item object
        // are closed by Hide, and the command may free the menu item itself.
        TMenuItem* Source = MI->SourceItem;
        TMenu* ParentMenu = Source->GetParentMenu();
        const UINT Command = Source->Command();
        Hide();
        if (ParentMenu) ParentMenu->DispatchCommand(Command);
        // The command may have freed the control to tell (the field forgets it) or the menu itself.
        if (Busy.OwnerAlive() && NotifyControl) SendTo(NotifyControl, WM_AFTERDISPATCH);
        return;
    }
    if (Down) {
        if (TMenu* ParentMenu = MI->SourceItem->GetParentMenu())
            ParentMenu->DispatchCommand(MI->SourceItem->Command());
        // The item's own click may have closed this menu, opened another one or freed it: its
        // submenu then opens nowhere.
        if (!Busy.OwnerAlive() || !Visible || GetPWIndex(PW) >= static_cast<int>(LevelList.size())) return;
        SubmenuTimer->SetEnabled(false);
        PendingItem = nullptr;
        // Marked before the submenu opens, so that a second click or a return of the pointer finds
        // the item pressed and does not open it again.
        MI->Down = true;
        TRect R = MI->ItemRect;
        // ItemRect is relative to the popup window, while the submenu is placed by window
        // position: an item at (2, 20, 150, 40) in a window at (300, 100) gives (302, 120, 450,
        // 140).
        R = TRect(R.Left + PW->Left(), R.Top + PW->Top(), R.Right + PW->Left(), R.Bottom + PW->Top());
        PopupSub(R, MI->SourceItem, 0, true, false);
        return;
    }
    // Moving onto a submenu item with the arrow keys only highlights it; no delay is armed, and
    // Right or Enter opens it.
    if (Kb) return;
    // Switching the timer off and on again makes the delay count from this item rather than from
    // the one hovered before.
    SubmenuTimer->SetEnabled(false);
    PendingItem = nullptr;
    const int L = GetPWIndex(PW);
    if (L < static_cast<int>(LevelList.size()) - 1) CloseMenu(L + 1);
    PendingItem = MI;
    SubmenuTimer->SetEnabled(true);
}

// Timer handler: once the delay has run out, the waiting item is treated as if it had been
// clicked. That click can free the menu, hence the check before the timer is touched again.
void TspSkinMenu::WaitItem(TObject*) {
    TBusy Busy(this);
    if (PendingItem) CheckItem(PendingItem->OwnerWindow, PendingItem, true, false);
    if (Busy.OwnerAlive()) SubmenuTimer->SetEnabled(false);
}

// ---- the level --------------------------------------------------------------------------------------

void TspSkinPopupWindow::UpDatePW() {
    const int L = SkinMenu->GetPWIndex(this);
    if (L < static_cast<int>(SkinMenu->LevelList.size()) - 1) SkinMenu->CloseMenu(L + 1);
    for (auto& P : ItemList) {
        TspSkinMenuItem* I = P.get();
        if (!I->Down) continue;
        I->Down = false;
        if (I->EnableAnimation() && !I->ItemData->InActiveAnimation) {
            I->AnimationFrame = 0;
            DrawItemNow(I);
        } else {
            I->Redraw();
        }
    }
}

bool TspSkinPopupWindow::InWindow(TPoint P) {
    // WindowFromPoint takes screen coordinates and returns the window on top there, so a spot of
    // this level covered by a submenu or another window counts as outside.
    HWND W = WindowFromPoint(POINT{P.X, P.Y});
    return HandleAllocated() && W == Handle();
}

void TspSkinPopupWindow::TestMouse(TObject*) {
    TspMenuBusy Busy(BusyState);
    if (!HandleAllocated()) return;
    POINT S;
    GetCursorPos(&S);
    POINT C = S;
    win::ScreenToClient(Handle(), &C);
    // A pointer that has not moved is ignored; otherwise a resting mouse would take the selection
    // back after each arrow key.
    if (C.x == LastMousePoint.X && C.y == LastMousePoint.Y) return;
    if (InWindow(TPoint(S.x, S.y)))
        TestActive(C.x, C.y);
    else if (Scrollable) {
        ScrollState = 0;
        DrawMarkersNow();
    }
    LastMousePoint = TPoint(C.x, C.y);
}

// Takes client coordinates, handles the scroll strips first and then moves the selection to the
// item under the pointer.
void TspSkinPopupWindow::TestActive(int X, int Y) {
    if (Scrollable) {
        const TRect Up(ItemsArea.Left, ItemsArea.Top, ItemsArea.Right, ItemsArea.Top + kMenuMarkerHeight);
        const TRect Dn(ItemsArea.Left, ItemsArea.Bottom - kMenuMarkerHeight, ItemsArea.Right,
                       ItemsArea.Bottom);
        const bool OnUp = Inside(Up, X, Y), OnDn = Inside(Dn, X, Y);
        // Scrolling starts only from state 0, so moving about inside the strip does not restart
        // the timer, and only if there are items hidden in that direction.
        if (OnUp && ScrollState == 0 && CanScroll(1)) {
            ScrollState = 1;
            DrawMarkersNow();
            StartScroll();
        } else if (OnDn && ScrollState == 0 && CanScroll(2)) {
            ScrollState = 2;
            DrawMarkersNow();
            StartScroll();
        } else if (ScrollState != 0 && !OnUp && !OnDn) {
            StopScroll();
        }
    }
    if (ItemList.empty()) return;
    // SelectedIndex keeps its value when no item is hit, so the last item stays selected while the
    // pointer is over a border or marker. MouseUp needs GetActive for that reason.
    OldSelectedIndex = SelectedIndex;
    for (int I = 0; I < static_cast<int>(ItemList.size()); ++I)
        if (ItemList[I]->Visible && Inside(ItemList[I]->ItemRect, X, Y)) {
            SelectedIndex = I;
            break;
        }
    if (SelectedIndex == OldSelectedIndex) {
        if (SelectedIndex == -1) return;
        TspSkinMenuItem* MI = ItemList[SelectedIndex].get();
        // The pointer has moved within an item reached by keyboard. The mark is cleared first, so
        // MouseEnter takes its full path and a submenu item starts its opening delay.
        if (MI->KeyboardSelected) {
            MI->KeyboardSelected = false;
            if (MI->IsSubmenu()) MI->MouseEnter(false);
        }
        return;
    }
    // Separators and disabled items can become the selected index, but they get neither a leave
    // nor an enter call.
    if (OldSelectedIndex != -1 && ItemList[OldSelectedIndex]->Selectable())
        ItemList[OldSelectedIndex]->MouseLeave();
    if (SelectedIndex != -1 && ItemList[SelectedIndex]->Selectable())
        ItemList[SelectedIndex]->MouseEnter(false);
}

bool TspSkinPopupWindow::GetActive(int X, int Y) const {
    for (auto& I : ItemList)
        if (I->Visible && Inside(I->ItemRect, X, Y)) return true;
    return false;
}

void TspSkinPopupWindow::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspMenuBusy Busy(BusyState);
    TCustomControl::MouseUp(Button, Shift, X, Y);
    // Brings the selection up to date with the release point, so the click goes to the item under
    // the pointer even if no move was seen before it.
    TestActive(X, Y);
    if (SelectedIndex != -1 && Button == mbLeft && GetActive(X, Y)) {
        TspSkinMenuItem* MI = ItemList[SelectedIndex].get();
        if (!MI->SourceItem->IsLine()) MI->MouseDown();
    }
}

// Accelerators are tried before the navigation keys, and the first item in list order whose
// caption matches wins. It is selected and then clicked, as the mouse would do.
void TspSkinPopupWindow::PopupKeyDown(int CharCode) {
    if (!Visible()) return;
    TspMenuBusy Busy(BusyState);
    for (int I = 0; I < static_cast<int>(ItemList.size()); ++I) {
        TspSkinMenuItem* MI = ItemList[I].get();
        if (!Enabled() || !IsAccel(static_cast<WPARAM>(CharCode), MI->SourceItem->Caption())) continue;
        MI->MouseEnter(false);
        OldSelectedIndex = SelectedIndex;
        SelectedIndex = I;
        if (OldSelectedIndex != -1 && OldSelectedIndex != I) ItemList[OldSelectedIndex]->MouseLeave();
        MI->MouseDown();
        return;
    }
    TspSkinMenu* M = SkinMenu;
    const int Levels = static_cast<int>(M->LevelList.size());
    switch (CharCode) {
    case VK_RETURN:
        // A separator or a disabled item that happens to be current is not a command.
        if (SelectedIndex != -1 && ItemList[SelectedIndex]->Selectable())
            ItemList[SelectedIndex]->MouseDown();
        break;
    case VK_ESCAPE:
    case VK_LEFT:
        // Left and Escape close one level: with three open, level 1 is told to update and closes
        // level 2. On a single level Left does nothing, while Escape closes the whole menu.
        if (Levels >= 2) {
            // The submenu's own item is released even when the pointer has since gone elsewhere on
            // the previous level: a pressed item would not open its submenu again.
            M->LevelList[Levels - 2]->UpDatePW();
        } else if (CharCode == VK_ESCAPE) {
            M->CloseMenu(0);
        }
        break;
    case VK_UP:
        PrevItem();
        break;
    case VK_RIGHT:
        if (SelectedIndex != -1 && ItemList[SelectedIndex]->IsSubmenu()) ItemList[SelectedIndex]->MouseDown();
        break;
    case VK_DOWN:
        NextItem();
        break;
    default:
        break;
    }
}

void TspSkinPopupWindow::NextItem() {
    const int Count = static_cast<int>(ItemList.size());
    if (Count == 0) return;
    // When the current item is the last one shown, the list scrolls before the selection moves; at
    // the very end the scroll wraps to the top, matching the wrap of Start below.
    if (Scrollable && ScrollState == 0 && SelectedIndex != -1 && IsLastShown(SelectedIndex)) ScrollDown(true);
    OldSelectedIndex = SelectedIndex;
    // With nothing selected (-1) the search starts at 0; from the last of five items, 4 + 1 = 5
    // also becomes 0.
    int Start = SelectedIndex + 1;
    if (Start >= Count) Start = 0;
    for (int I = Start; I < Count; ++I) {
        if (ItemList[I]->Selectable()) {
            SelectedIndex = I;
            break;
        }
        // Unselectable items are passed over, but the view still has to scroll past them, or the
        // item finally chosen could lie outside the visible range.
        if (Scrollable && ScrollState == 0 && IsLastShown(I)) ScrollDown(true);
    }
    if (SelectedIndex == OldSelectedIndex) return;
    // The keyboard flag keeps a submenu from opening by delay. Entering first also releases a
    // pressed old item, so its MouseLeave then repaints it.
    if (SelectedIndex != -1) ItemList[SelectedIndex]->MouseEnter(true);
    if (OldSelectedIndex != -1) ItemList[OldSelectedIndex]->MouseLeave();
}

void TspSkinPopupWindow::PrevItem() {
    const int Count = static_cast<int>(ItemList.size());
    if (Count == 0) return;
    // Mirror of NextItem: on the first shown row the view moves up first, wrapping to the last
    // page when it is already at the top.
    if (Scrollable && ScrollState == 0 && SelectedIndex == FirstVisibleIndex) ScrollUp(true);
    OldSelectedIndex = SelectedIndex;
    int Start = SelectedIndex - 1;
    if (SelectedIndex == -1 || Start < 0) Start = Count - 1;
    for (int I = Start; I >= 0; --I) {
        if (ItemList[I]->Selectable()) {
            SelectedIndex = I;
            break;
        }
        if (Scrollable && ScrollState == 0 && I == FirstVisibleIndex) ScrollUp(true);
    }
    if (SelectedIndex == OldSelectedIndex) return;
    if (SelectedIndex != -1) ItemList[SelectedIndex]->MouseEnter(true);
    if (OldSelectedIndex != -1) ItemList[OldSelectedIndex]->MouseLeave();
}

// ---- scrolling --------------------------------------------------------------------------------------

bool TspSkinPopupWindow::CanScroll(int AScrollCode) const {
    if (AScrollCode == 1) return FirstVisibleIndex > 0;
    // Compares the last shown index with the last index: first 3 with 5 visible shows up to 7, and
    // of 10 items 7 < 9, so there is more below.
    if (AScrollCode == 2) return FirstVisibleIndex + VisibleCount - 1 < static_cast<int>(ItemList.size()) - 1;
    return false;
}

// Moves the view by one item. Cycle, used for the arrow keys, wraps from the top to the last full
// page; without it the call does nothing at the end.
void TspSkinPopupWindow::ScrollUp(bool Cycle) {
    if (FirstVisibleIndex > 0)
        --FirstVisibleIndex;
    else if (Cycle)
        FirstVisibleIndex = GetEndStartVisibleIndex();
    else
        return;
    // Item rectangles depend on FirstVisibleIndex and serve hit testing too, so they are
    // recalculated before the immediate repaint.
    CalcItemRects();
    RedrawWindow(Handle(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
}

void TspSkinPopupWindow::ScrollDown(bool Cycle) {
    if (CanScroll(2))
        ++FirstVisibleIndex;
    else if (Cycle)
        FirstVisibleIndex = 0;
    else
        return;
    CalcItemRects();
    RedrawWindow(Handle(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
}

// Finds the first index of the last page by filling the space between the markers from the bottom.
// With an area of 0..200, markers of 10 and items of 40, Room runs 190, 150, 110, 70, 30; four
// items fit, so 12 items give 8.
int TspSkinPopupWindow::GetEndStartVisibleIndex() const {
    int Room = ItemsArea.Bottom - kMenuMarkerHeight;
    const int Count = static_cast<int>(ItemList.size());
    int Counted = 0;
    for (int I = Count - 1; I >= 0; --I) {
        Room -= ItemHeight(I, true);
        if (Room < ItemsArea.Top + kMenuMarkerHeight) break;
        ++Counted;
    }
    return Count - Counted;
}

void TspSkinPopupWindow::StartScroll() {
    // The open submenu closes and its item is released, so it can be opened again.
    UpDatePW();
    ShowDelayTimer->SetEnabled(false);
    // The timer has no callback, so its ticks reach the window as WM_TIMER messages, until
    // StopScroll kills it under the same id.
    KillTimer(Handle(), kMenuScrollTimerId);
    SetTimer(Handle(), kMenuScrollTimerId, kMenuScrollInterval, nullptr);
}

void TspSkinPopupWindow::StopScroll() {
    ScrollState = 0;
    DrawMarkersNow();
    KillTimer(Handle(), kMenuScrollTimerId);
}

void TspSkinPopupWindow::DrawItemNow(TspSkinMenuItem* Item) {
    if (!HandleAllocated()) return;
    // A DC fetched earlier (for measuring, before the window had its size) is not used.
    auto* C = static_cast<TControlCanvas*>(Canvas());
    C->FreeHandle();
    Item->Draw(C);
    // The DC is released right after drawing, so the canvas holds none between calls and the next
    // draw fetches a current one.
    C->FreeHandle();
}

void TspSkinPopupWindow::DrawMarkersNow() {
    if (!HandleAllocated() || !Scrollable) return;
    auto* C = static_cast<TControlCanvas*>(Canvas());
    C->FreeHandle();
    DrawUpMarker(C);
    DrawDownMarker(C);
    C->FreeHandle();
}
