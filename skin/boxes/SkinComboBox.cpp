/*
 * Runs a combo box: a field, with or without an edit in it, and a drop-down list that also holds
 * the current item index. Mouse and keys on the field lead to DropDown, which notes the index and
 * shows the list; CloseUp hides it and either takes the highlighted item or goes back. While the
 * list is open a press in it moves the mouse capture to the field, so MouseMove and MouseUp here
 * steer the highlight, the auto-scroll and the final choice. Changing the list's index directly
 * only moves the highlight, whereas SetItemIndex of the combo also sets the text and fires the
 * events.
 */
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinInnerEdit.h"
#include "skin/controls/SkinScrollBar.h"

#include "platform/core/Clock.h"
#include "platform/core/Exception.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Messages.h"
#include "platform/gui/NativeListBox.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/Windows.h"
#include "skin/menus/SkinFormMenus.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinListData.h"

#include <algorithm>

namespace {

constexpr int kDefaultWidth = 120;
constexpr int kComboDefaultHeight = 20;

} // namespace

TspSkinCustomComboBox::TspSkinCustomComboBox(TComponent* AOwner)
    : TspSkinCustomComboBox(AOwner, [](TComponent* Owner) { return new TspPopupListBox(Owner); }) {}

TspSkinCustomComboBox::TspSkinCustomComboBox(TComponent* AOwner, const TPopupFactory& MakePopup)
    : TspSkinCustomControl(AOwner), FScrollTimer(std::make_unique<TTimer>(nullptr)) {
    ControlStyle = {csAcceptsControls, csCaptureMouse, csOpaque, csDoubleClicks};
    SetTabStop(true);
    Font()->SetName(kspDefaultFontName);
    Font()->SetColor(clWindowText);
    Font()->SetStyle({});
    Font()->SetHeight(kspDefaultFontHeight);
    SetWidth(kDefaultWidth);
    SetHeight(kComboDefaultHeight);
    FScrollTimer->SetEnabled(false);
    FScrollTimer->SetInterval(kComboAutoScrollMs);
    FScrollTimer->SetOnTimer([this](TObject*) { AutoScrollTick(); });
    FListBox = MakePopup(this);
    // The list may be destroyed before the combo. This notice lets Notification clear FListBox,
    // which the destructor and CloseUp test before using it.
    FListBox->FreeNotification(this);
    FListBox->ListBox()->SetTabStop(false);
    FListBox->OnListMessage = [this](TMessage& M, bool& Continue) { ListMessage(M, Continue); };
    FListBox->OnListBoxMouseMove = [this](TObject*, TShiftState, int X, int Y) {
        // The row under the pointer becomes the highlight at once. A negative index, or the row
        // already highlighted, changes nothing.
        const int I = FListBox->ItemAtPos(TPoint{X, Y}, true);
        if (I >= 0 && I != FListBox->ItemIndex()) FListBox->SetItemIndex(I);
    };
    FListBox->OnCheckButtonClick = [this](TObject*) { CloseUp(true); };
    CalcRects();
    SkinDataName = "combobox";
}

TspSkinCustomComboBox::~TspSkinCustomComboBox() {
    FScrollTimer->SetEnabled(false);
    HideEditor();
    if (FListBox) {
        // These callbacks capture this, so they are detached before the delete: a message sent
        // while the list goes down must not enter a combo that is itself being destroyed.
        FListBox->OnListMessage = nullptr;
        FListBox->OnListBoxMouseMove = nullptr;
        FListBox->OnCheckButtonClick = nullptr;
        delete FListBox;
    }
}

void TspSkinCustomComboBox::Notification(TComponent* AComponent, TOperation Operation) {
    TspSkinCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FListBox) FListBox = nullptr;
}

TObject* TspSkinCustomComboBox::GetObject(int Index) const {
    // An index out of range throws instead of giving null, so a null result can only mean an item
    // without an object.
    if (Index < 0 || Index >= Items()->Count()) throw EStringListError(ErrorText::kListIndexError, {Index});
    return Items()->GetObject(Index);
}

// ---- selection ---------------------------------------------------------------------------------------

void TspSkinCustomComboBox::SetItemIndex(int Index) {
    FListBox->SetItemIndex(Index);
    // The index is read back because the list decides what it accepts. With -1 the text stays as
    // it was. FOldItemIndex follows too, so a later cancel returns to this item and not to an
    // earlier one.
    const int Now = FListBox->ItemIndex();
    if (Items()->Count() > 0 && Now != -1) SetText(Items()->Get(Now));
    FOldItemIndex = Now;
    if (!FEdit) Repaint();
    // Loading and designing set the index without a user's choice, so neither OnClick nor Change
    // runs then.
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDesigning)) return;
    if (OnClick) OnClick(this);
    Change();
}

void TspSkinCustomComboBox::Select(int Index) {
    if (Index >= 0 && Index < Items()->Count()) SetItemIndex(Index);
}

void TspSkinCustomComboBox::SetToolButtonStyle(bool Value) {
    if (FToolButtonStyle == Value) return;
    FToolButtonStyle = Value;
    if (Value) {
        FStyle = spcbFixedStyle;
        UseSkinSize = false;
    }
    Repaint();
}

void TspSkinCustomComboBox::SetDefaultColor(TColor Value) {
    FDefaultColor = Value;
    if (!Skinned()) Invalidate();
}

void TspSkinCustomComboBox::SetImages(TCustomImageList* Value) {
    FListBox->SetImages(Value);
    Repaint();
}

void TspSkinCustomComboBox::SetImageIndex(int Value) {
    FListBox->SetImageIndex(Value);
    Repaint();
}

void TspSkinCustomComboBox::SetOnListBoxDrawItem(TspDrawSkinItemEvent Value) {
    FOnListBoxDrawItem = Value;
    FListBox->OnDrawItem = Value;
}

// ---- the drop-down -----------------------------------------------------------------------------------

void TspSkinCustomComboBox::DropDown() {
    // The handler may fill an empty list, so it runs before the test for items.
    FListEntered = false;
    StopAutoScroll();
    if (OnDropDown) OnDropDown(this);
    const int N = Items()->Count();
    if (N == 0 || FListBox->Visible()) return;
    FListBox->SetWidth(ListBoxWidth != 0 ? ListBoxWidth : Width());
    // The height covers at most FDropDownCount rows: 30 items with a count of 8 give 8 rows, 3
    // items give 3.
    FListBox->SetHeight(FListBox->CalcHeight(std::min(N, FDropDownCount)));
    // Below the field, else above it; clamped to the work area of the field's monitor on every side.
    const TPoint Origin =
        DropDownOrigin(ClientToScreen(TPoint{0, 0}), Height(), TPoint{FListBox->Width(), FListBox->Height()},
                       GetMonitorWorkArea(Handle(), true));
    if (FEdit && FEdit->CanFocus()) FEdit->SetFocus();
    // Both start equal. FOldItemIndex moves with each SetItemIndex of the combo while the list is
    // open, FOpenedIndex stays; CloseUp tells from the difference that the arrows or typing have
    // chosen meanwhile.
    FOldItemIndex = FListBox->ItemIndex();
    FOpenedIndex = FOldItemIndex;
    // This goes straight to the list and ends on 0 again, so the combo's text and its OnClick and
    // Change are untouched.
    if (FOldItemIndex == 0 && N >= 2) {
        FListBox->SetItemIndex(1);
        FListBox->SetItemIndex(0);
    }
    FDropped = true;
    if (FToolButtonStyle) Repaint();
    // The current item becomes the top row; with no item (-1) the list starts at row 0.
    FListBox->SetTopIndex(std::max(0, FListBox->ItemIndex()));
    // The blending settings are handed over before Show, so that the window appears with them.
    TspDropDownWindow& W = FListBox->DropDownWindow();
    W.AlphaBlendOn = ListBoxAlphaBlend;
    W.AlphaBlendAnimation = ListBoxAlphaBlendAnimation;
    W.AlphaBlendTarget = ListBoxAlphaBlendValue;
    FListBox->Show(Origin);
}

void TspSkinCustomComboBox::CloseUp(bool Accept) {
    // Callers need not know whether the list is open: for a closed or already destroyed list
    // nothing happens, and no event fires.
    if (!FListBox || !FListBox->Visible()) return;
    // Hidden before the choice is made, so a handler run further down that calls CloseUp again
    // returns at the test above.
    FListBox->Hide();
    StopAutoScroll();
    FTracking = false;
    // This is the highlighted row. Say the list opened on item 2. If the mouse then highlights 5,
    // both saved indexes are still 2, and a cancel quietly puts the list back to 2. If the arrows
    // moved to 5, FOldItemIndex is 5 and FOpenedIndex 2, and a cancel chooses 2 again with events.
    // Accepting goes to AcceptItem(5) in both cases.
    const int I = FListBox->ItemIndex();
    if (!Accept && FOldItemIndex != FOpenedIndex && FOpenedIndex >= 0 && FOpenedIndex < Items()->Count())
        // The arrows chose while the list was open: a cancelled list goes back to the item it opened
        // on, with the events of a choice.
        SetItemIndex(FOpenedIndex);
    else if (I < 0)
        FListBox->SetItemIndex(FOldItemIndex);
    else if (I < Items()->Count() && Accept)
        AcceptItem(I);
    else
        FListBox->SetItemIndex(FOldItemIndex);
    FDropped = false;
    Repaint();
    // A cancelled list closes without OnCloseUp.
    if (Accept && OnCloseUp) OnCloseUp(this);
}

void TspSkinCustomComboBox::AcceptItem(int I) {
    if (FEdit) {
        // Through the edit: a changed text runs OnChange and Change first.
        FEdit->SetText(Items()->Get(I));
        FEdit->SelectAll();
    } else {
        SetText(Items()->Get(I));
        Repaint();
    }
    if (OnClick) OnClick(this);
    Change();
}

// True only with the list open and the pointer outside the field. A press on the field itself
// belongs to MouseDown, which closes an open list on its own.
bool TspSkinCustomComboBox::CanCancelDropDown() {
    if (!IsPopupVisible()) return false;
    win::POINT P{};
    win::GetCursorPos(&P);
    const TPoint C = ScreenToClient(TPoint{P.x, P.y});
    return !(C.X >= 0 && C.Y >= 0 && C.X < Width() && C.Y < Height());
}

bool TspSkinCustomComboBox::IsOwnPart(TControl* C) const {
    // C may be null. The test in front of the scroll bars matters then: without it a null C would
    // equal a bar that does not exist and count as a part of the combo.
    return C == this || C == FListBox || C == FListBox->ListBox() ||
           (C && (C == FListBox->VScrollBar() || C == FListBox->HScrollBar()));
}

void TspSkinCustomComboBox::ListMessage(TMessage& Message, bool& Continue) {
    switch (Message.Msg) {
    case win::WM_MOUSEACTIVATE:
        // A click in the list must not activate its window, or the form would lose its activation
        // and the field its focus.
        Message.Result = win::MA_NOACTIVATE;
        Continue = false;
        return;
    case win::WM_LBUTTONDOWN:
        // The press is taken from the list and the capture goes to the combo. Moves and the
        // release then arrive in MouseMove and MouseUp here, even outside the list, and the choice
        // is made on release, not on the press.
        FTracking = true;
        FListEntered = true;
        SetMouseCapture(true);
        Continue = false;
        return;
    case win::WM_LBUTTONUP:
    // The remaining button messages are swallowed, so the list's own handling cannot act on half
    // of a click.
    case win::WM_RBUTTONDOWN:
    case win::WM_RBUTTONUP:
    case win::WM_MBUTTONDOWN:
    case win::WM_MBUTTONUP:
        Continue = false;
        return;
    default:
        return;
    }
}

void TspSkinCustomComboBox::TrackMove(const TPoint& Screen) {
    TspListBox* In = FListBox->ListBox();
    if (!In->HandleAllocated()) return;
    const TPoint P = In->ScreenToClient(Screen);
    const bool HasBar = FListBox->VScrollBar() != nullptr;
    // Mode 1 scrolls up, 2 scrolls down. Scrolling waits for FListEntered: right after a press on
    // the field the pointer is still above a list that opened below it, and without that flag the
    // list would start to scroll at once.
    int Mode = 0;
    if (P.Y < 0 && HasBar && FListEntered)
        Mode = 1;
    else if (P.Y > In->Height() && HasBar && FListEntered)
        Mode = 2;
    else if (P.Y < 0 || P.Y > In->Height())
        return;
    else {
        StopAutoScroll();
        // X is fixed at 1, so only the height of the pointer picks the row and drifting sideways
        // off the list keeps the highlight moving.
        FListBox->ListBoxMouseMove({}, 1, P.Y);
        FListEntered = true;
        return;
    }
    SetAutoScroll(Mode);
}

void TspSkinCustomComboBox::SetAutoScroll(int Mode) {
    // Each mouse move outside the list calls this. Returning on an unchanged mode keeps the timer
    // running; restarting it every time would hold off the tick while the mouse moves. A change of
    // direction does restart the interval.
    if (Mode == FAutoScrollMode) return;
    FAutoScrollMode = Mode;
    FScrollTimer->SetEnabled(false);
    FScrollTimer->SetEnabled(Mode != 0);
}

void TspSkinCustomComboBox::StopAutoScroll() {
    FAutoScrollMode = 0;
    FScrollTimer->SetEnabled(false);
}

void TspSkinCustomComboBox::AutoScrollTick() {
    // Moves the highlight one row per tick and stops at the ends: of 10 items it goes no further
    // than 0 or 9. No event fires until the list is closed.
    const int I = FListBox->ItemIndex();
    if (FAutoScrollMode == 1 && I > 0) FListBox->SetItemIndex(I - 1);
    if (FAutoScrollMode == 2 && I < Items()->Count() - 1) FListBox->SetItemIndex(I + 1);
}

// ---- keys, wheel and typing --------------------------------------------------------------------------

void TspSkinCustomComboBox::KeyDown(win::WORD& Key, TShiftState Shift) {
    TspSkinCustomControl::KeyDown(Key, Shift);
    const bool Alt = Shift.Contains(ssAlt);
    // Read after the inherited handler, whose OnKeyDown code may have changed the selection or the
    // items.
    const int I = ItemIndex();
    const int N = Items()->Count();
    switch (Key) {
    case win::VK_RETURN:
        CloseUp(true);
        break;
    case win::VK_ESCAPE:
        CloseUp(false);
        break;
    case win::VK_PRIOR:
        // Both page keys move one row short of a page.
        KeyMove(std::max(0, I - (FDropDownCount - 1)));
        break;
    case win::VK_NEXT:
        // With FDropDownCount 8 and 20 items, item 5 goes to 12, while item 15 would reach 22 and
        // is held at 19. An empty list gives -1, which Select ignores.
        KeyMove(std::min(N - 1, I + FDropDownCount - 1));
        break;
    case win::VK_LEFT:
    case win::VK_UP:
        if (Alt)
            CloseUp(false);
        else if (I > 0)
            KeyMove(I - 1);
        break;
    case win::VK_RIGHT:
    case win::VK_DOWN:
        // Alt with Down or Right opens the list; Alt with Up or Left closes it as a cancel.
        // Neither moves the selection by itself.
        if (Alt) {
            if (!IsPopupVisible()) DropDown();
        } else if (I < N - 1)
            KeyMove(I + 1);
        break;
    default:
        break;
    }
}

void TspSkinCustomComboBox::KeyMove(int Index) {
    // Each key step is a full choice with text and events, even while the list is open. It also
    // moves FOldItemIndex, which is how CloseUp notices that a cancel has something to take back.
    Select(Index);
}

void TspSkinCustomComboBox::KeyPress(char& Key) {
    TspSkinCustomControl::KeyPress(Key);
    // A key set to 0 was consumed by the inherited handler, and codes below 32 are control keys.
    // The cast keeps letters from 128 up, which are negative in a signed char, from being taken
    // for control keys.
    if (Key == 0 || static_cast<unsigned char>(Key) < 32) return;
    std::string Search;
    if (AutoComplete) {
        const std::uint32_t Now = win::GetTickCount();
        // The unsigned difference stays right when the tick count wraps to 0. A pause of exactly
        // kComboTypeAheadMs already starts a new text. FHasTyped covers the first key, when there
        // is no earlier tick to compare with.
        if (!FHasTyped || Now - FLastTypeTick > kComboTypeAheadMs - 1) FTypeBuffer.clear();
        FLastTypeTick = Now;
        FHasTyped = true;
        FTypeBuffer += Key;
        Search = FTypeBuffer;
    } else
        Search = std::string(1, Key);
    // One letter cycles through the items that begin with it; a longer text searches the whole list.
    const int Found = FindItemPrefix(*Items(), Search, Search.size() == 1 ? ItemIndex() : -1);
    // Without a match the item stays, but the letter remains in the buffer, so further letters
    // extend the same text until the pause has passed.
    if (Found >= 0) SetItemIndex(Found);
}

// ---- mouse -------------------------------------------------------------------------------------------

void TspSkinCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseDown(Button, Shift, X, Y);
    if (!FEdit && !Focused() && CanFocus()) SetFocus();
    if (Button != mbLeft) return;
    const bool InItem =
        X >= FItemRect.Left && X < FItemRect.Right && Y >= FItemRect.Top && Y < FItemRect.Bottom;
    // With an edit only the button opens the list, since a press in the text belongs to the edit.
    // Without one the item area works as well, and in the tool-button style the whole control
    // does.
    if (FButtonMouseIn || (InItem && !FEdit) || FToolButtonStyle) {
        FButtonDown = true;
        Repaint();
        if (!IsPopupVisible()) {
            // From here a held button steers the list through TrackMove. FListEntered stays false
            // until the pointer reaches the list, which lets MouseUp tell a plain click on the
            // field from a drag into the list.
            FTracking = true;
            FListEntered = false;
            DropDown();
        } else
            CloseUp(false);
    } else
        CloseUp(false);
}

void TspSkinCustomComboBox::MouseMove(TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseMove(Shift, X, Y);
    if (FTracking && IsPopupVisible()) {
        // The event's own point: the pointer may have moved on since.
        TrackMove(ClientToScreen(TPoint{X, Y}));
        return;
    }
    const bool In =
        X >= FButtonRect.Left && X < FButtonRect.Right && Y >= FButtonRect.Top && Y < FButtonRect.Bottom;
    // Repainting only when the pointer crosses the button's edge avoids a repaint on every move.
    if (In != FButtonMouseIn) {
        FButtonMouseIn = In;
        Repaint();
    }
}

void TspSkinCustomComboBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FTracking && FListEntered) {
        SetMouseCapture(false);
        FTracking = false;
        const TPoint S = ClientToScreen(TPoint{X, Y});
        // The window under the release point decides whether it counts as a release on the list.
        // The handle is compared only if the inner list has one.
        const win::HWND Under = win::WindowFromPoint(win::POINT{S.X, S.Y});
        TspListBox* In = FListBox->ListBox();
        StopAutoScroll();
        ListReleased(In->HandleAllocated() && Under == In->Handle());
    } else if (FTracking) {
        // Pressed and released on the field: the list stays open for a later click.
        FTracking = false;
        StopAutoScroll();
    }
    TspSkinCustomControl::MouseUp(Button, Shift, X, Y);
    if (FButtonDown) {
        FButtonDown = false;
        Repaint();
    }
}

void TspSkinCustomComboBox::CancelPress() {
    // CloseUp returns early for a hidden list, so tracking and the timer are cleared here first
    // and do not depend on it.
    FTracking = false;
    StopAutoScroll();
    CloseUp(false);
    if (!FButtonDown) return;
    FButtonDown = false;
    Repaint();
}

// ---- messages ----------------------------------------------------------------------------------------

void TspSkinCustomComboBox::WndProc(TMessage& Message) {
    // Before anything else sees them (a descendant's handling included).
    if (FListKeys.Takes(Message, [this] { return IsPopupVisible(); })) {
        // Only the key-down closes the list; other messages that FListKeys takes are dropped
        // without effect, so they reach neither KeyDown nor KeyPress.
        if (Message.Msg == win::WM_KEYDOWN) CloseUp(TListKeys::Accepts(Message));
        return;
    }
    TspSkinCustomControl::WndProc(Message);
}

void TspSkinCustomComboBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case win::CM_WANTSPECIALKEY:
        switch (Message.WParam) {
        case win::VK_LEFT:
        case win::VK_UP:
        case win::VK_RIGHT:
        case win::VK_DOWN:
            // Claims the arrow keys, which the form would otherwise use to move the focus between
            // controls.
            Message.Result = 1;
            return;
        default:
            break;
        }
        break;
    case win::WM_ERASEBKGND:
        // A parent capturing the control's image erases it into its own surface: the control paints
        // there, with the edit over its field.
        Message.Result = 1;
        // Painting may ask for an erase again, and InPaint stops that recursion. In either case
        // the background counts as erased, since the control paints its whole surface.
        if (InPaint || !Message.WParam) return;
        {
            const auto DC = reinterpret_cast<win::HDC>(Message.WParam);
            PaintWindowTo(DC);
            if (FEdit && FEdit->HandleAllocated()) FEdit->PaintTo(DC, FEdit->Left(), FEdit->Top());
        }
        return;
    case win::WM_GETDLGCODE:
        Message.Result = win::DLGC_WANTARROWS;
        return;
    case win::WM_MOUSEWHEEL: {
        if (FEdit) break;
        // The wheel delta is the high word of the low 32 bits, so their sign is its direction:
        // -120 gives 0xFF880000, which is negative and moves down.
        const bool Up = static_cast<std::int32_t>(Message.WParam) > 0;
        const int I = IsPopupVisible() ? FListBox->ItemIndex() : ItemIndex();
        const int To = Up ? I - 1 : I + 1;
        if (To < 0 || To >= Items()->Count()) return;
        // An open list only moves its highlight, and the choice waits for CloseUp. With the list
        // closed each notch is a choice with events.
        if (IsPopupVisible())
            FListBox->SetItemIndex(To);
        else
            SetItemIndex(To);
        return;
    }
    case win::CM_TEXTCHANGED:
        TspSkinCustomControl::Dispatch(Message);
        // A text set from code goes into the edit; typing in it came from there.
        if (FEdit && !FTypingInEdit) FEdit->SetText(Text());
        if (OnChange) OnChange(this);
        // Typed text needs Change from here; for a choice made in code SetItemIndex calls it
        // itself.
        if (FTypingInEdit) Change();
        return;
    case win::CM_CANCELMODE: {
        auto* From = reinterpret_cast<TControl*>(Message.LParam);
        // LParam carries the control that was pressed. The list and its scroll bars are exempt, as
        // otherwise a press on them would close the list before it could act.
        if (!IsOwnPart(From)) CloseUp(false);
        return;
    }
    case win::WM_SETFOCUS:
        if (FEdit) {
            if (FEdit->CanFocus()) FEdit->SetFocus();
            if (Skinned() && !IsNullRect(ActiveSkinRect)) SetEditFontColor(ActiveFontColor);
            return;
        }
        TspSkinCustomControl::Dispatch(Message);
        Repaint();
        return;
    case win::WM_KILLFOCUS:
        TspSkinCustomControl::Dispatch(Message);
        // With an edit this control loses the focus merely by passing it on, as DropDown and
        // WM_SETFOCUS do, so that must not close the list.
        if (!FEdit) CloseUp(false);
        Repaint();
        if (FEdit && Skinned() && !IsNullRect(ActiveSkinRect)) SetEditFontColor(FontColor);
        return;
    case win::WM_SIZE:
        TspSkinCustomControl::Dispatch(Message);
        CalcRects();
        return;
    case win::CM_ENABLEDCHANGED:
        TspSkinCustomControl::Dispatch(Message);
        if (FEdit)
            FEdit->Font()->SetColor(!Enabled()  ? DisabledFontColor()
                                    : Skinned() ? FontColor
                                                : DefaultFont()->Color());
        Repaint();
        return;
    case win::CM_MOUSEENTER:
        TspSkinCustomControl::Dispatch(Message);
        FMouseIn = true;
        // A focused edit is left alone here and on leaving, because it already shows the active
        // colour and must keep it when the pointer goes.
        if (FEdit && !FEdit->Focused() && Skinned() && !IsNullRect(ActiveSkinRect))
            FEdit->Font()->SetColor(ActiveFontColor);
        if ((Skinned() && !IsNullRect(ActiveSkinRect)) || FToolButtonStyle) Invalidate();
        return;
    case win::CM_MOUSELEAVE:
        TspSkinCustomControl::Dispatch(Message);
        FMouseIn = false;
        if (FEdit && !FEdit->Focused() && Skinned() && !IsNullRect(ActiveSkinRect))
            FEdit->Font()->SetColor(FontColor);
        // No further MouseMove comes once the pointer has left, so the button's hover flag has to
        // be cleared here.
        if (FButtonMouseIn) {
            FButtonMouseIn = false;
            Repaint();
        }
        if ((Skinned() && !IsNullRect(ActiveSkinRect)) || FToolButtonStyle) Invalidate();
        return;
    default:
        break;
    }
    TspSkinCustomControl::Dispatch(Message);
}

// ---- skin and layout ---------------------------------------------------------------------------------

void TspSkinCustomComboBox::GetSkinData() {
    TspSkinCustomControl::GetSkinData();
    if (ControlIndex == -1) return;
    const auto* D = dynamic_cast<const TspDataSkinComboBox*>(
        SkinData()->CtrlList[static_cast<size_t>(ControlIndex)].get());
    // A description of another kind leaves the combo's own values as they were.
    if (!D) return;
    ActiveSkinRect = D->ActiveSkinRect;
    SItemRect = D->ItemRect;
    ActiveItemRect = D->ActiveItemRect;
    // A skin without a focus picture shows the normal item picture when focused.
    FocusItemRect = IsNullRect(D->FocusItemRect) ? D->ItemRect : D->FocusItemRect;
    ItemLeftOffset = D->ItemLeftOffset;
    ItemRightOffset = D->ItemRightOffset;
    ItemTextRect = D->ItemTextRect;
    FontName = D->FontName;
    FontStyle = D->FontStyle;
    FontHeight = D->FontHeight;
    FontColor = D->FontColor;
    FocusFontColor = D->FocusFontColor;
    ActiveFontColor = D->ActiveFontColor;
    ListBoxName = D->ListBoxName;
    SButtonRect = D->ButtonRect;
    ActiveButtonRect = D->ActiveButtonRect;
    DownButtonRect = D->DownButtonRect;
    UnEnabledButtonRect = D->UnEnabledButtonRect;
    ItemStretchEffect = D->ItemStretchEffect;
    FocusItemStretchEffect = D->FocusItemStretchEffect;
    ShowFocus = D->ShowFocus;
}

TColor TspSkinCustomComboBox::DisabledFontColor() const {
    if (SkinData() && !SkinData()->Empty) {
        // The colour is borrowed from the skin's edit description; without a skin or such a
        // description the system's gray text serves.
        const int I = SkinData()->GetControlIndex("edit");
        if (I != -1)
            if (const auto* E = dynamic_cast<const TspDataSkinEditControl*>(
                    SkinData()->CtrlList[static_cast<size_t>(I)].get()))
                return E->DisabledFontColor;
    }
    return clGrayText;
}

void TspSkinCustomComboBox::CalcRects() {
    const int W = Width(), H = Height();
    if (!Skinned() || FToolButtonStyle) {
        // At 120 x 20 the button spans 101 to 118 and the item area 2 to 100, both from 2 to 18 in
        // height.
        FButtonRect = TRect{W - 19, 2, W - 2, H - 2};
        FItemRect = TRect{2, 2, FButtonRect.Left - 1, H - 2};
        PlaceEditor();
        return;
    }
    const int DW = W - SkinWidth();
    FButtonRect = SButtonRect;
    // A button far enough right moves with the control's growth, one at the left stays. With a
    // skin 100 wide and RTPoint.X 80 the limit is 20: a button at 82 moves by DW, one at 3 does
    // not.
    if (SButtonRect.Left >= SkinWidth() - RTPoint.X) {
        FButtonRect.Left += DW;
        FButtonRect.Right += DW;
    }
    FItemRect = TRect{ClRect.Left, ClRect.Top, ClRect.Right + DW, ClRect.Bottom};
    if (!UseSkinSize) {
        const int DH = H - SkinHeight();
        FButtonRect.Bottom += DH;
        FItemRect.Bottom += DH;
    }
    PlaceEditor();
}

void TspSkinCustomComboBox::CalcSize(int& AWidth, int& AHeight) {
    if (UseSkinSize) return TspSkinCustomControl::CalcSize(AWidth, AHeight);
    // The height and width asked for are kept; only the right corner point and the right edge of
    // the client area shift by the extra width.
    const int DW = AWidth - SkinWidth();
    NewLTPoint = LTPoint;
    NewRTPoint = TPoint{RTPoint.X + DW, RTPoint.Y};
    NewClRect = TRect{ClRect.Left, ClRect.Top, ClRect.Right + DW, ClRect.Bottom};
}

void TspSkinCustomComboBox::ChangeSkinData() {
    TspSkinCustomControl::ChangeSkinData();
    CalcRects();
    GetSkinData();
    if (FEdit) {
        if (Skinned() && UseSkinFont) {
            FEdit->Font()->SetStyle(FontStyle);
            FEdit->Font()->SetHeight(FontHeight);
            FEdit->Font()->SetName(FontName);
            FEdit->Font()->SetColor(FontColor);
        } else {
            FEdit->Font()->Assign(DefaultFont());
            if (Skinned()) FEdit->Font()->SetColor(FontColor);
        }
        // The later settings win: the active colour replaces the normal one for a focused or
        // hovered edit, and the disabled colour further down replaces both.
        if (Skinned() && !IsNullRect(ActiveSkinRect) && (FEdit->Focused() || FMouseIn))
            FEdit->Font()->SetColor(ActiveFontColor);
        FEdit->Font()->SetCharSet(EditCharset());
        FEdit->SetEditTransparent(Skinned());
        if (!Enabled()) FEdit->Font()->SetColor(DisabledFontColor());
    }
    Repaint();
    FListBox->SkinDataName = Skinned() ? DropDownSkinName() : "";
    FListBox->SetSkinData(SkinData());
    FListBox->UpDateScrollBar();
    // GetSkinData above has reloaded the button rectangle that the layout is built on, so the
    // layout is computed again.
    CalcRects();
}

void TspSkinCustomComboBox::DefaultFontChange() {
    Font()->Assign(DefaultFont());
}

void InstallSkinComboBoxes() {
    auto& Target = TspSkinFormMenus::CancelModeTarget();
    // Before copies the earlier test before Target is replaced, so the new test can fall back on
    // it without calling itself. A null component fails the cast and is passed on to it as well.
    Target = [Before = Target](TComponent* C) {
        return dynamic_cast<TspSkinCustomComboBox*>(C) != nullptr || (Before && Before(C));
    };
}
