/*
 * Runs a skinned combo box whose list is a separate popup that the combo owns and steers. DropDown
 * sizes, places and shows the list, and CloseUp hides it and either takes the highlighted item or
 * goes back. While the list is open, mouse moves that reach the combo are passed on to it, and a
 * press in the list hands the capture to the combo so that its MouseUp can finish the choice.
 * FOldItemIndex holds the item last chosen and FOpenedIndex the one the list opened on; the two
 * differ when keys have chosen an item in between.
 */
#include "skin/extra/SkinOfficeComboBox.h"

#include "platform/gui/Forms.h"
#include "platform/gui/Messages.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/Windows.h"
#include "skin/controls/SkinScrollBar.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinListData.h"

#include <algorithm>

TspSkinCustomOfficeComboBox::TspSkinCustomOfficeComboBox(TComponent* AOwner)
    : TspSkinCustomControl(AOwner), FScrollTimer(std::make_unique<TTimer>(nullptr)) {
    ControlStyle = {csAcceptsControls, csCaptureMouse, csOpaque, csDoubleClicks, csReplicatable};
    SetTabStop(true);
    Font()->SetName(kspDefaultFontName);
    Font()->SetHeight(kspDefaultFontHeight);
    Font()->SetColor(clWindowText);
    Font()->SetStyle({});
    SetWidth(kOfficeComboWidth);
    SetHeight(kOfficeComboHeight);
    FScrollTimer->SetEnabled(false);
    FScrollTimer->SetInterval(kOfficeComboAutoScrollMs);
    FScrollTimer->SetOnTimer([this](TObject*) { AutoScrollTick(); });
    // The list is told to report its removal, so Notification can clear the pointer if it is
    // destroyed before the combo.
    FListBox = new TspPopupOfficeListBox(this);
    FListBox->FreeNotification(this);
    FListBox->SetTabStop(false);
    FListBox->OnListMessage = [this](TMessage& M, bool& Continue) { ListMessage(M, Continue); };
    SkinDataName = "combobox";
    // Has to follow SkinDataName, as CalcRects looks up the skin's entry through GetSkinData.
    CalcRects();
}

TspSkinCustomOfficeComboBox::~TspSkinCustomOfficeComboBox() {
    FScrollTimer->SetEnabled(false);
    if (FListBox) {
        // The handler captures this combo, so it is taken off before the list goes and cannot be
        // called while both are being destroyed.
        FListBox->OnListMessage = nullptr;
        delete FListBox;
    }
}

void TspSkinCustomOfficeComboBox::Notification(TComponent* AComponent, TOperation Operation) {
    TspSkinCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FListBox) FListBox = nullptr;
}

void TspSkinCustomOfficeComboBox::SetImages(TCustomImageList* Value) {
    FListBox->SetImages(Value);
    Invalidate();
}

void TspSkinCustomOfficeComboBox::SetShowItemTitle(bool Value) {
    if (FShowItemTitle == Value) return;
    FShowItemTitle = Value;
    Invalidate();
}

void TspSkinCustomOfficeComboBox::SetShowItemImage(bool Value) {
    if (FShowItemImage == Value) return;
    FShowItemImage = Value;
    Invalidate();
}

void TspSkinCustomOfficeComboBox::SetShowItemText(bool Value) {
    if (FShowItemText == Value) return;
    FShowItemText = Value;
    Invalidate();
}

void TspSkinCustomOfficeComboBox::SetToolButtonStyle(bool Value) {
    if (FToolButtonStyle == Value) return;
    FToolButtonStyle = Value;
    // The skin's fixed size cannot hold in this style. Turning the style off again does not bring
    // UseSkinSize back.
    if (Value) UseSkinSize = false;
    CalcRects();
    Invalidate();
}

void TspSkinCustomOfficeComboBox::SetDefaultColor(TColor Value) {
    FDefaultColor = Value;
    if (ControlIndex == -1) Invalidate();
}

void TspSkinCustomOfficeComboBox::DefaultFontChange() {
    // The default font replaces the control's own font as a whole, including the settings made in
    // the constructor.
    Font()->Assign(DefaultFont());
}

void TspSkinCustomOfficeComboBox::Change() {
    if (OnChange) OnChange(this);
}

// ---- skin and areas ------------------------------------------------------------------------------------

void TspSkinCustomOfficeComboBox::GetSkinData() {
    TspSkinCustomControl::GetSkinData();
    if (ControlIndex == -1) return;
    const auto* D =
        dynamic_cast<const TspDataSkinComboBox*>(SkinData()->CtrlList[size_t(ControlIndex)].get());
    // An entry of another kind leaves the areas and fonts as they were.
    if (!D) return;
    ActiveSkinRect = D->ActiveSkinRect;
    SItemRect = D->ItemRect;
    ActiveItemRect = D->ActiveItemRect;
    // A skin without a picture for the focused item shows the normal one instead.
    FocusItemRect = IsNullRect(D->FocusItemRect) ? D->ItemRect : D->FocusItemRect;
    ItemLeftOffset = D->ItemLeftOffset;
    ItemRightOffset = D->ItemRightOffset;
    ItemTextRect = D->ItemTextRect;
    FontName = D->FontName;
    FontStyle = D->FontStyle;
    FontHeight = D->FontHeight;
    FontColor = D->FontColor;
    ActiveFontColor = D->ActiveFontColor;
    FocusFontColor = D->FocusFontColor;
    SButtonRect = D->ButtonRect;
    ActiveButtonRect = D->ActiveButtonRect;
    DownButtonRect = D->DownButtonRect;
    UnEnabledButtonRect = D->UnEnabledButtonRect;
    ItemStretchEffect = D->ItemStretchEffect;
    FocusItemStretchEffect = D->FocusItemStretchEffect;
    ShowFocus = D->ShowFocus;
    ListBoxName = D->ListBoxName;
}

void TspSkinCustomOfficeComboBox::CalcRects() {
    const int W = Width(), H = Height();
    GetSkinData();
    // The plain layout serves the tool button style even when a skin is present. Both areas stay 2
    // pixels inside the edges, and the item ends 1 pixel before the button.
    if (!Skinned() || FToolButtonStyle) {
        FButtonRect = TRect{W - kOfficeComboButtonWidth, 2, W - 2, H - 2};
        FItemRect = TRect{2, 2, FButtonRect.Left - 1, H - 2};
        return;
    }
    // How much wider the control is than its skin picture. The item area grows by this on its
    // right, while a button in the right part moves by it as a whole and keeps its width.
    const int DW = W - SkinWidth();
    FButtonRect = SButtonRect;
    if (SButtonRect.Left >= SkinWidth() - RTPoint.X) {
        FButtonRect.Left += DW;
        FButtonRect.Right += DW;
    }
    FItemRect = TRect{ClRect.Left, ClRect.Top, ClRect.Right + DW, ClRect.Bottom};
    // With a free height both areas also grow downwards by the difference to the picture.
    if (!UseSkinSize) {
        const int DH = H - SkinHeight();
        FButtonRect.Bottom += DH;
        FItemRect.Bottom += DH;
    }
}

void TspSkinCustomOfficeComboBox::CalcSize(int& AWidth, int& AHeight) {
    if (UseSkinSize) return TspSkinCustomControl::CalcSize(AWidth, AHeight);
    // In free size only the width is fitted: the right corner point and the right edge of the
    // client area move by the difference, and the height asked for is left alone.
    const int DW = AWidth - SkinWidth();
    NewLTPoint = LTPoint;
    NewRTPoint = TPoint{RTPoint.X + DW, RTPoint.Y};
    NewClRect = TRect{ClRect.Left, ClRect.Top, ClRect.Right + DW, ClRect.Bottom};
}

void TspSkinCustomOfficeComboBox::SetControlRegion() {
    if (UseSkinSize) {
        TspSkinCustomControl::SetControlRegion();
        return;
    }
    // A freely stretching face keeps the whole rectangle.
    if (HandleAllocated() && RegionHandle) {
        // Windows owns a region once it has been set on a window, so the handle is only forgotten
        // here and not deleted.
        win::SetWindowRgn(Handle(), nullptr, true);
        RegionHandle = nullptr;
    }
}

void TspSkinCustomOfficeComboBox::ChangeSkinData() {
    TspSkinCustomControl::ChangeSkinData();
    CalcRects();
    Invalidate();
    // When the skin has no entry for the combo, the list drops its skin name as well, before it is
    // given the skin data.
    if (ControlIndex == -1) FListBox->SkinDataName.clear();
    FListBox->SetSkinData(SkinData());
    CalcRects();
}

// The colour is borrowed from the skin's "edit" entry; without a skin or such an entry the
// system's gray text is used.
TColor TspSkinCustomOfficeComboBox::DisabledFontColor() const {
    TspSkinData* S = SkinData();
    if (S && !S->Empty) {
        const int I = S->GetControlIndex("edit");
        if (I != -1)
            if (auto* D = dynamic_cast<const TspDataSkinEditControl*>(S->CtrlList[size_t(I)].get()))
                return D->DisabledFontColor;
    }
    return clGrayText;
}

// ---- selection -----------------------------------------------------------------------------------------

void TspSkinCustomOfficeComboBox::SetItemIndex(int I) {
    // While loading, the index may be set before the items are there, so the check against the
    // count is skipped. A negative index passes through to the list.
    if (I >= Items()->Count() && !ComponentState().Contains(csLoading)) return;
    FListBox->SetItemIndex(I);
    // Read back from the list, so that the combo remembers what the list really took. The events
    // below run even if the index is the same as before.
    FOldItemIndex = FListBox->ItemIndex();
    Invalidate();
    if (Designing() || ComponentState().Contains(csLoading)) return;
    if (OnClick) OnClick(this);
    Change();
}

// Shared by keys and wheel. The list moves in either case; with Accept false FOldItemIndex stays
// behind, so a cancelled list can return to it. At the end of the list the index does not change
// and no event is raised.
void TspSkinCustomOfficeComboBox::ListMove(void (TspSkinItemList::*Move)(), bool Accept) {
    const int Before = FListBox->ItemIndex();
    (FListBox->*Move)();
    if (!Accept || FListBox->ItemIndex() == Before) return;
    // The list has chosen (with its item's events): the combo takes it.
    FOldItemIndex = FListBox->ItemIndex();
    Invalidate();
    if (OnClick) OnClick(this);
    Change();
}

void TspSkinCustomOfficeComboBox::EditUp1(bool Accept) {
    ListMove(&TspSkinItemList::FindUp, Accept);
}
void TspSkinCustomOfficeComboBox::EditDown1(bool Accept) {
    ListMove(&TspSkinItemList::FindDown, Accept);
}
void TspSkinCustomOfficeComboBox::EditPageUp1(bool Accept) {
    ListMove(&TspSkinItemList::FindPageUp, Accept);
}
void TspSkinCustomOfficeComboBox::EditPageDown1(bool Accept) {
    ListMove(&TspSkinItemList::FindPageDown, Accept);
}

// ---- the drop-down -------------------------------------------------------------------------------------

void TspSkinCustomOfficeComboBox::DropDown() {
    // An empty list is turned away before OnDropDown, so that handler cannot be used to fill it on
    // opening.
    if (Items()->Count() == 0 || IsPopupVisible()) return;
    FListEntered = false;
    StopAutoScroll();
    if (OnDropDown) OnDropDown(this);
    FListBox->SetWidth(ListBoxWidth != 0 ? ListBoxWidth : Width());
    FListBox->OnDrawItem = OnDrawItem;
    // Taken after OnDropDown, so an item selected by the handler counts as the one the list opened
    // on.
    FOldItemIndex = FListBox->ItemIndex();
    FOpenedIndex = FOldItemIndex;
    FDropped = true;
    if (FToolButtonStyle) Repaint();
    FListBox->SetSkinData(SkinData());
    // A fixed ListBoxHeight wins over the row count; with neither set the list keeps its present
    // height.
    if (ListBoxHeight > 0)
        FListBox->SetHeight(ListBoxHeight);
    else if (FDropDownCount > 0)
        FListBox->SetHeight(FListBox->CalcHeight(FDropDownCount));
    // The highlight follows the chosen item without its events: nothing has been chosen yet.
    FListBox->SetItemActive(FOldItemIndex);
    // Right edges lined up; below the combo, else above it with the popup's bottom on the combo's top.
    const TPoint Anchor = ClientToScreen(TPoint{Width() - FListBox->Width(), 0});
    const TPoint Origin = DropDownOrigin(Anchor, Height(), TPoint{FListBox->Width(), FListBox->Height()},
                                         GetMonitorWorkArea(Handle(), true));
    TspDropDownWindow& W = FListBox->DropDownWindow();
    W.AlphaBlendOn = FPopupAlphaBlend;
    W.AlphaBlendAnimation = AlphaBlendAnimation;
    W.AlphaBlendTarget = FPopupAlphaBlendValue;
    FListBox->Show(Origin);
}

void TspSkinCustomOfficeComboBox::CloseUp(bool Accept) {
    // Stopped before the early return, so no timer is left running when the list is not open.
    StopAutoScroll();
    if (!FListBox || !IsPopupVisible()) return;
    FListBox->Hide();
    FTracking = false;
    const int I = FListBox->ItemIndex();
    FDropped = false;
    // An accepted close without a valid item falls through to the cases for a cancelled one.
    // Suppose the list opened on item 2: if the arrow keys went to 4, FOldItemIndex is 4 and
    // SetItemIndex(2) raises the events again; if the wheel went to 4, it is still 2 and the
    // highlight just goes back.
    if (Accept && I >= 0 && I < Items()->Count()) {
        FOldItemIndex = I;
        Repaint();
        if (OnClick) OnClick(this);
        Change();
    } else if (FOldItemIndex != FOpenedIndex && FOpenedIndex >= 0 && FOpenedIndex < Items()->Count()) {
        // The arrows chose while the list was open: a cancelled list goes back to the item it opened
        // on, with the events of a choice.
        SetItemIndex(FOpenedIndex);
    } else {
        // A cancelled list goes back to the item chosen before, silently.
        FListBox->SetItemActive(FOldItemIndex);
    }
    Repaint();
    // Raised for an accepted close only; a cancelled list gives no OnCloseUp.
    if (Accept && OnCloseUp) OnCloseUp(this);
}

// False over the combo itself, where a press is left to MouseDown, which closes an open list on
// its own.
bool TspSkinCustomOfficeComboBox::CanCancelDropDown() {
    if (!IsPopupVisible()) return false;
    win::POINT P{};
    win::GetCursorPos(&P);
    const TPoint C = ScreenToClient(TPoint{P.x, P.y});
    return !(C.X >= 0 && C.Y >= 0 && C.X < Width() && C.Y < Height());
}

// The scroll bar counts as part of the combo, so using it does not close the list through
// CM_CANCELMODE.
bool TspSkinCustomOfficeComboBox::IsOwnPart(TControl* C) const {
    return C == this || C == FListBox || (C && C == FListBox->ScrollBar());
}

void TspSkinCustomOfficeComboBox::ListMessage(TMessage& Message, bool& Continue) {
    switch (Message.Msg) {
    case win::WM_LBUTTONDOWN:
        FTracking = true;
        FListEntered = true;
        // From here on the combo gets the moves and the release, wherever the pointer goes. Both
        // flags are set first because MouseUp only ends a choice when the two are true.
        SetMouseCapture(true);
        Continue = false;
        return;
    case win::WM_LBUTTONUP:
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

void TspSkinCustomOfficeComboBox::TrackMove(const TPoint& Screen) {
    if (!FListBox->HandleAllocated()) return;
    const TPoint P = FListBox->ScreenToClient(Screen);
    const bool CanScroll = FListBox->ScrollBar() != nullptr && FListEntered;
    // Only the height is tested, so a pointer beside the list is still passed on. Above the list
    // the mode is 1, below it 2, and scrolling needs a scroll bar and a pointer that has been
    // inside before.
    if (P.Y < 0 || P.Y > FListBox->Height()) {
        if (CanScroll) SetAutoScroll(P.Y < 0 ? 1 : 2);
        return;
    }
    StopAutoScroll();
    FListBox->TrackPointer(P.X, P.Y);
    FListEntered = true;
    // A move with no press under way starts the tracking but does not yet count as entering; the
    // next move inside does.
    if (!FTracking) {
        FTracking = true;
        FListEntered = false;
    }
}

void TspSkinCustomOfficeComboBox::SetAutoScroll(int Mode) {
    // Moves outside the list arrive one after another; leaving the timer alone for the same mode
    // keeps them from restarting its interval again and again. A change of direction does restart
    // it.
    if (Mode == FAutoScrollMode) return;
    FAutoScrollMode = Mode;
    FScrollTimer->SetEnabled(false);
    FScrollTimer->SetEnabled(Mode != 0);
}

void TspSkinCustomOfficeComboBox::StopAutoScroll() {
    FAutoScrollMode = 0;
    FScrollTimer->SetEnabled(false);
}

void TspSkinCustomOfficeComboBox::AutoScrollTick() {
    // Calls the list directly and not ListMove, so scrolling moves the highlight without the
    // combo's own events.
    if (FAutoScrollMode == 1) FListBox->FindUp();
    if (FAutoScrollMode == 2) FListBox->FindDown();
}

// ---- mouse and keys ------------------------------------------------------------------------------------

void TspSkinCustomOfficeComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseDown(Button, Shift, X, Y);
    if (!Focused() && CanFocus()) SetFocus();
    if (Button != mbLeft) return;
    const bool InItem =
        X >= FItemRect.Left && X < FItemRect.Right && Y >= FItemRect.Top && Y < FItemRect.Bottom;
    const bool InButton =
        X >= FButtonRect.Left && X < FButtonRect.Right && Y >= FButtonRect.Top && Y < FButtonRect.Bottom;
    if (InButton || FButtonMouseIn || InItem || FToolButtonStyle) {
        FButtonDown = true;
        Repaint();
        if (!IsPopupVisible()) {
            FListEntered = false;
            // Set before the list opens, so that one long press works: drag into the list, which
            // sets FListEntered, and release to choose.
            FTracking = true;
            DropDown();
        } else {
            CloseUp(false);
        }
    } else {
        CloseUp(false);
    }
}

void TspSkinCustomOfficeComboBox::MouseMove(TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseMove(Shift, X, Y);
    if (IsPopupVisible()) TrackMove(ClientToScreen(TPoint{X, Y}));
    const bool In =
        X >= FButtonRect.Left && X < FButtonRect.Right && Y >= FButtonRect.Top && Y < FButtonRect.Bottom;
    if (In != FButtonMouseIn) {
        FButtonMouseIn = In;
        Repaint();
    }
}

void TspSkinCustomOfficeComboBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // After a plain click on the combo the pointer has not entered the list, so the release only
    // ends the tracking and the list stays open.
    if (FTracking && FListEntered) {
        SetMouseCapture(false);
        FTracking = false;
        const TPoint S = ClientToScreen(TPoint{X, Y});
        const win::HWND Under = win::WindowFromPoint(win::POINT{S.X, S.Y});
        // Only a release over the list's own window accepts the item; anywhere else the list
        // closes as cancelled.
        CloseUp(FListBox->HandleAllocated() && Under == FListBox->Handle());
    } else {
        FTracking = false;
    }
    TspSkinCustomControl::MouseUp(Button, Shift, X, Y);
    FButtonDown = false;
    Repaint();
}

// Ends tracking and closes the list as cancelled even when the button is not shown pressed; the
// repaint is needed only if it was.
void TspSkinCustomOfficeComboBox::CancelPress() {
    FTracking = false;
    CloseUp(false);
    if (!FButtonDown) return;
    FButtonDown = false;
    Repaint();
}

void TspSkinCustomOfficeComboBox::KeyDown(win::WORD& Key, TShiftState Shift) {
    TspSkinCustomControl::KeyDown(Key, Shift);
    const bool Alt = Shift.Contains(ssAlt);
    switch (Key) {
    case win::VK_RETURN:
        if (IsPopupVisible()) CloseUp(true);
        break;
    case win::VK_ESCAPE:
        if (IsPopupVisible()) CloseUp(false);
        break;
    // Page and arrow keys choose at once, with events, whether the list is open or closed. While
    // it is open FOpenedIndex stays put, so Escape can still undo the choice.
    case win::VK_PRIOR:
        EditPageUp1(true);
        break;
    case win::VK_NEXT:
        EditPageDown1(true);
        break;
    case win::VK_LEFT:
    case win::VK_UP:
        // With Alt the arrows work the list instead: up or left closes it as cancelled, down or
        // right opens it.
        if (!Alt)
            EditUp1(true);
        else if (IsPopupVisible())
            CloseUp(false);
        break;
    case win::VK_RIGHT:
    case win::VK_DOWN:
        if (!Alt)
            EditDown1(true);
        else if (!IsPopupVisible())
            DropDown();
        break;
    default:
        break;
    }
}

void TspSkinCustomOfficeComboBox::WndProc(TMessage& Message) {
    // Before anything else sees them.
    if (FListKeys.Takes(Message, [this] { return IsPopupVisible(); })) {
        // Only the key press closes the list; other messages that FListKeys takes are swallowed
        // here and go no further.
        if (Message.Msg == win::WM_KEYDOWN) CloseUp(TListKeys::Accepts(Message));
        return;
    }
    TspSkinCustomControl::WndProc(Message);
}

void TspSkinCustomOfficeComboBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    // The form asks whether the control wants this key. Without the 1 the arrows would move the
    // focus to another control and not reach KeyDown.
    case win::CM_WANTSPECIALKEY:
        switch (Message.WParam) {
        case win::VK_LEFT:
        case win::VK_UP:
        case win::VK_RIGHT:
        case win::VK_DOWN:
            Message.Result = 1;
            return;
        default:
            break;
        }
        break;
    case win::WM_GETDLGCODE:
        Message.Result = win::DLGC_WANTARROWS;
        return;
    case win::WM_ERASEBKGND:
        Message.Result = 1;
        // The whole control is painted in place of an erased background, which avoids flicker.
        // Within a paint that is already running this is skipped.
        if (!InPaint && Message.WParam) PaintWindowTo(reinterpret_cast<win::HDC>(Message.WParam));
        return;
    case win::WM_MOUSEWHEEL: {
        // The high word is signed: 0xFF88 has to become -120, a turn towards the user, and not
        // 65416.
        const int Delta = static_cast<short>(win::HIWORD(Message.WParam));
        // A turn while open moves the list's highlight only; a closed combo chooses.
        const bool Accept = !IsPopupVisible();
        if (Delta <= 0)
            EditDown1(Accept);
        else
            EditUp1(Accept);
        Message.Result = 1;
        return;
    }
    case win::CM_CANCELMODE:
        if (!IsOwnPart(reinterpret_cast<TControl*>(Message.LParam))) CloseUp(false);
        return;
    case win::WM_KILLFOCUS:
        TspSkinCustomControl::Dispatch(Message);
        // A combo that loses the focus no longer gets keys, so an open list is closed as
        // cancelled.
        CloseUp(false);
        Repaint();
        return;
    case win::WM_SETFOCUS:
    case win::CM_ENABLEDCHANGED:
        TspSkinCustomControl::Dispatch(Message);
        Repaint();
        return;
    case win::WM_SIZE:
        TspSkinCustomControl::Dispatch(Message);
        CalcRects();
        return;
    case win::CM_MOUSEENTER:
    case win::CM_MOUSELEAVE:
        TspSkinCustomControl::Dispatch(Message);
        FMouseIn = Message.Msg == win::CM_MOUSEENTER;
        // No MouseMove comes once the pointer has left, so the button's highlight has to be
        // cleared here.
        if (!FMouseIn) FButtonMouseIn = false;
        // Repainted only where hovering changes the look: a skin with an active picture, or the
        // tool button style.
        if ((Skinned() && !IsNullRect(ActiveSkinRect)) || FToolButtonStyle) Invalidate();
        return;
    default:
        break;
    }
    TspSkinCustomControl::Dispatch(Message);
}
