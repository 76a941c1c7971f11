/*
 * Adds two behaviours to a list box: renaming an item in place and reordering items. For renaming,
 * a left press on the selected item arms a flag, the mouse release starts a timer, and its expiry
 * lays a child edit over the item. Enter, a lost focus or a click elsewhere stores the text; Esc
 * drops it. These endings all go through HideEditor, which FPopupVisible keeps from running twice.
 * For reordering, mouse and keyboard both end in MoveItem, which moves the item, selects it and
 * raises the event.
 */
#include "rz/controls/RzLstEdit.h"

#include "platform/gui/Messages.h"
#include "platform/gui/NativeListBox.h"
#include "platform/win/Windows.h"

#include <algorithm>

using namespace win;

namespace {
// The editor sits this far in from the item's left and right.
constexpr int kEditInset = 2;
} // namespace

// ---- the popup edit

TRzPopupEdit::TRzPopupEdit(TRzEditListBox* ListBox) : TCustomEdit(ListBox), FListBox(ListBox) {
    SetCtl3D(false);
    SetParentCtl3D(false);
    SetTabStop(false);
    SetBorderStyle(bsSingle);
    SetVisible(false);
}

void TRzPopupEdit::CreateParams(TCreateParams& Params) {
    TCustomEdit::CreateParams(Params);
    // CS_SAVEBITS has Windows keep the screen area the edit covers, so it can be put back when the
    // edit goes.
    Params.WindowClass.style |= CS_SAVEBITS;
}

void TRzPopupEdit::KeyPress(char& Key) {
    switch (Key) {
    case '\t':
        Key = 0;
        return;
    case '\r':
        Key = 0;
        FListBox->HideEditor(true);
        return;
    case 27:
        Key = 0;
        FListBox->HideEditor(false);
        return;
    default:
        TCustomEdit::KeyPress(Key);
    }
}

void TRzPopupEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_SHOWINGCHANGED:
        return; // shown and hidden by its placement alone
    case CN_KEYDOWN:
        // Esc and C stay with the edit: a form's shortcut such as Ctrl+C must not take them.
        if (Message.WParam == VK_ESCAPE) {
            FListBox->HideEditor(false);
            Message.Result = 1;
            return;
        }
        if (Message.WParam == 'C') return;
        break;
    case CM_CANCELMODE:
        // LParam carries the control that was clicked: a click in the edit itself keeps it open,
        // one on another control stores the text.
        if (reinterpret_cast<TControl*>(Message.LParam) != this) FListBox->HideEditor(true);
        break;
    case WM_KILLFOCUS:
        TCustomEdit::Dispatch(Message);
        FListBox->HideEditor(true);
        return;
    default:
        break;
    }
    TCustomEdit::Dispatch(Message);
}

// ---- the edit list box

TRzEditListBox::TRzEditListBox(TComponent* AOwner) : TRzListBox(AOwner) {
    FEdit = new TRzPopupEdit(this);
    FEdit->SetParent(this);
    FTimer = new TTimer(this);
    FTimer->SetEnabled(false);
    FTimer->SetInterval(kEditDelay);
    FTimer->SetOnTimer([this](TObject*) { TimerExpired(); });
}

// Stops the timer first so that it fires once per click. The selection must still be where it was
// before the press: with item 3 selected, a press on 3 opens the editor, while a press on 5 never
// arms the flag.
void TRzEditListBox::TimerExpired() {
    FTimer->SetEnabled(false);
    if (AllowEdit && ItemIndex() == FClickedFrom && FEditOnNextClick && ItemIndex() >= 0) ShowEditor();
}

void TRzEditListBox::SizeEditRect(int Index, TRect& Rect) {
    if (OnSizeEditRect) OnSizeEditRect(this, Index, Rect);
}

bool TRzEditListBox::DoShowingEditor(int Index) {
    bool Allow = true;
    if (OnShowingEditor) OnShowingEditor(this, Index, Allow);
    return Allow;
}

void TRzEditListBox::DoHidingEditor() {
    if (OnHidingEditor) OnHidingEditor(this);
}

void TRzEditListBox::ItemChanged(int Index) {
    if (OnItemChanged) OnItemChanged(this, Index);
}

void TRzEditListBox::ShowEditor() {
    if (GetItems()->Count() == 0) return;
    FEditIndex = static_cast<int>(SendMessage(Handle(), LB_GETCARETINDEX, 0, 0));
    if (FEditIndex < 0) return;
    SendMessage(Handle(), LB_SETCARETINDEX, static_cast<WPARAM>(FEditIndex), 0);
    if (MultiSelect())
        UnselectAll();
    else
        SetItemIndex(-1);
    FEdit->SetText(GetItems()->Get(FEditIndex));
    if (!DoShowingEditor(FEditIndex)) return;
    const TRect Item = ItemRect(FEditIndex);
    // An item from 0 to 100 gives an edit from 2 to 98, 96 wide, before OnSizeEditRect may change
    // it.
    TRect R(Item.Left + kEditInset, Item.Top, Item.Right - kEditInset, Item.Bottom);
    SizeEditRect(FEditIndex, R);
    // SetWindowPos needs an existing window, and an edit created invisible may not have one yet.
    FEdit->HandleNeeded();
    SetWindowPos(FEdit->Handle(), HWND_TOP, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    FEdit->SetBoundsRect(R);
    // Set before the focus moves, so that HideEditor does not ignore a loss of focus from here on.
    FPopupVisible = true;
    win::SetFocus(FEdit->Handle());
}

void TRzEditListBox::HideEditor(bool Accept) {
    if (!FPopupVisible) return;
    // Cleared first because SetFocus below takes the focus from the edit, whose WM_KILLFOCUS calls
    // HideEditor(true) again. With the flag still up, a cancelled text would be stored after all.
    FPopupVisible = false;
    if (Accept) {
        const std::string Text = FEdit->Text();
        if (Sorted()) {
            // A sorted list picks the place itself, so the item is removed and added anew:
            // renaming Adam to Zoe in Adam, Bob, Carl deletes index 0, and Add returns 2.
            GetItems()->Delete(FEditIndex);
            FEditIndex = GetItems()->Add(Text);
        } else {
            GetItems()->Put(FEditIndex, Text);
        }
        SendMessage(Handle(), LB_SETCARETINDEX, static_cast<WPARAM>(FEditIndex), 0);
    }
    DoHidingEditor();
    SetWindowPos(FEdit->Handle(), nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetFocus();
    if (MultiSelect())
        SetSelected(FEditIndex, true);
    else
        SetItemIndex(FEditIndex);
    ItemChanged(FEditIndex);
}

void TRzEditListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TRzListBox::MouseUp(Button, Shift, X, Y);
    // A double click ends with a second release; skipping it keeps the timer from being started
    // again.
    if (FDoubleClicked) {
        FDoubleClicked = false;
        return;
    }
    if (ItemAtPos(TPoint(X, Y), true) >= 0) {
        FTimer->SetEnabled(false);
        FTimer->SetEnabled(true);
    }
}

void TRzEditListBox::KeyDown(WORD& Key, TShiftState Shift) {
    if (Key == VK_ESCAPE && FPopupVisible) {
        HideEditor(false);
        return;
    }
    if (Key == VK_DELETE && AllowDeleteByKbd) {
        DeleteSelectedItems();
        return;
    }
    if (Key == VK_F2 && AllowEdit) {
        FEditOnNextClick = true;
        ShowEditor();
        return;
    }
    TRzListBox::KeyDown(Key, Shift);
}

void TRzEditListBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETFOCUS:
        TRzListBox::Dispatch(Message);
        // Stays up until the next left press, so the first press after the focus arrives does not
        // arm the editor.
        FJustFocused = true;
        return;
    case WM_LBUTTONDOWN: {
        // Only a click on the item that was already selected, in a list that already had the focus,
        // may open the editor.
        const bool HadFocus = Focused() && !FJustFocused;
        // Read before the inherited handler moves the selection to the pressed item.
        FClickedFrom = ItemIndex();
        FEditOnNextClick = HadFocus && FClickedFrom >= 0 &&
                           ItemAtPos(TPoint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)),
                                     true) == FClickedFrom;
        FJustFocused = false;
        break;
    }
    case WM_LBUTTONDBLCLK:
        TRzListBox::Dispatch(Message);
        // The timer started by the first click may still expire, but without this flag it opens
        // nothing.
        FEditOnNextClick = false;
        FDoubleClicked = true;
        return;
    default:
        break;
    }
    TRzListBox::Dispatch(Message);
}

// ---- the rank list box

TRzRankListBox::TRzRankListBox(TComponent* AOwner) : TRzListBox(AOwner) {
    SetExtendedSelect(false);
}

void TRzRankListBox::SetMoveOnDrag(bool Value) {
    // MouseMove and MouseUp divide the work by this flag, so it must not change between press and
    // release.
    if (FMoving) throw Exception("MoveOnDrag property cannot be changed while moving an item");
    FMoveOnDrag = Value;
}

void TRzRankListBox::MoveItem(int OldIndex, int NewIndex) {
    GetItems()->Move(OldIndex, NewIndex);
    SetItemIndex(NewIndex);
    if (OnMoveItem) OnMoveItem(this, OldIndex, NewIndex);
}

int TRzRankListBox::TargetAt(TPoint P, bool Above) {
    const int I = ItemAtPos(P, true);
    if (I >= 0) return I;
    return Above ? 0 : GetItems()->Count() - 1;
}

void TRzRankListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TRzListBox::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || (ModifierKey == mkShift && !Shift.Contains(ssShift))) return;
    FMovingIndex = ItemAtPos(TPoint(X, Y), true);
    if (FMovingIndex < 0) return;
    FSavedCursor = Screen->Cursor();
    Screen->SetCursor(DragCursor);
    FMoving = true;
}

void TRzRankListBox::MouseMove(TShiftState Shift, int X, int Y) {
    TRzListBox::MouseMove(Shift, X, Y);
    if (!FMoving) return;
    const TRect C = ClientRect();
    const bool Above = Y < C.Top;
    // Right and Bottom lie just outside the client area, hence the minus one: in a client area 100
    // wide, X 130 becomes 99.
    const TPoint P(std::clamp(X, C.Left, C.Right - 1), std::clamp(Y, C.Top, C.Bottom - 1));
    if (P.X != X || P.Y != Y) {
        // The mouse stays over the list while an item is carried.
        const TPoint S = ClientToScreen(P);
        SetCursorPos(S.X, S.Y);
    }
    if (!FMoveOnDrag) return;
    const int Target = TargetAt(P, Above);
    if (Target != FMovingIndex) {
        MoveItem(FMovingIndex, Target);
        // MoveItem leaves the moved item selected, so ItemIndex is where the next step of the drag
        // starts.
        FMovingIndex = ItemIndex();
    }
}

void TRzRankListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TRzListBox::MouseUp(Button, Shift, X, Y);
    if (!FMoving) return;
    if (!FMoveOnDrag) {
        const int Target = TargetAt(TPoint(X, Y), Y < ClientRect().Top);
        if (Target != FMovingIndex) MoveItem(FMovingIndex, Target);
    }
    Screen->SetCursor(FSavedCursor);
    FMoving = false;
}

void TRzRankListBox::KeyDown(WORD& Key, TShiftState Shift) {
    const int I = ItemIndex();
    const int Last = GetItems()->Count() - 1;
    if (Shift.Contains(ssShift) && !FMoving && I >= 0) {
        // -1 means no move, as when the item is already at that end, and the key goes on to the
        // list unchanged. With five items and index 2, Shift+End gives 4 and Shift+Up gives 1.
        int Target = -1;
        if (Key == VK_END && I < Last) Target = Last;
        if (Key == VK_HOME && I > 0) Target = 0;
        if (Key == VK_UP && I > 0) Target = I - 1;
        if (Key == VK_DOWN && I < Last) Target = I + 1;
        if (Target >= 0) {
            MoveItem(I, Target);
            // Zeroed so that the inherited handler does not move the selection a second time.
            Key = 0;
        }
    }
    TRzListBox::KeyDown(Key, Shift);
}
