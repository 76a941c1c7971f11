/*
 * Runs a tool bar that passes its look on to its speed buttons and scrolls its controls sideways
 * when they do not fit. The scroll buttons live in the window's non-client area: showing them
 * narrows the client area, and their painting, hit testing and presses arrive as non-client
 * messages. GetScrollInfo compares the controls' extent with the client width, decides whether the
 * buttons show and corrects the position. Presses and a repeat timer end in ButtonClick, which
 * moves the child controls themselves. Child positions therefore already include the scroll, and
 * the code adds FPosition back to get the true extent.
 */
#include "skin/controls/SkinToolBar.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/ImgList.h"
#include "platform/win/Input.h"
#include "platform/win/System.h"
#include "platform/win/Windows.h"
#include "skin/bases/SkinControl.h"
#include "skin/bases/SkinGraphicControl.h"
#include "skin/bases/SkinToolBarSeam.h"
#include "skin/controls/SkinBevel.h"
#include "skin/controls/SkinCoolBar.h"
#include "skin/controls/SkinHeaderLook.h"
#include "skin/controls/SkinSpeedButton.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinImage.h"

#include <algorithm>

using namespace win;

namespace {
constexpr UINT_PTR kScrollTimer = 1;
// Directions count from 1 so that 0 in FRepeat can mean no repeat; the arrays FDown and FHover are
// indexed with the direction less 1.
constexpr int kLeft = 1, kRight = 2;

// Visits the bar's direct children only, not buttons nested in another container.
template <class F> void ForSpeedButtons(TWinControl* Bar, F Do) {
    for (int I = 0; I < Bar->ControlCount(); ++I)
        if (auto* B = dynamic_cast<TspSkinSpeedButton*>(Bar->Controls(I))) Do(B);
}
} // namespace

TspSkinToolBar::TspSkinToolBar(TComponent* AOwner) : TspSkinPanel(AOwner) {
    SkinDataName = "toolpanel";
    SetDefaultHeight(0);
    SetHeight(kspToolBarHeight);
    SetBorderStyle(TspSkinBorderStyle::bvNone);
}

TspSkinToolBar::~TspSkinToolBar() {
    if (FTimerOn && HandleAllocated()) KillTimer(Handle(), kScrollTimer);
}

void TspSkinToolBar::SetScrollOffset(int Value) {
    // Negative values are ignored; 0 is valid and makes ButtonClick scroll by a whole client
    // width.
    if (Value >= 0) FScrollOffset = Value;
}

void TspSkinToolBar::SetScrollTimerInterval(int Value) {
    // Values of 0 or less are ignored. A timer already running keeps its interval until StartTimer
    // is called again.
    if (Value > 0) FScrollTimerInterval = Value;
}

void TspSkinToolBar::SetShowCaptions(bool Value) {
    if (FShowCaptions == Value) return;
    FShowCaptions = Value;
    if (AutoShowHideCaptions)
        ForSpeedButtons(this, [Value](TspSkinSpeedButton* B) { B->SetShowCaption(Value); });
    // Both widths must be set, or the bar would take a width of 0 in one of the two states.
    if (WidthWithCaptions != 0 && WidthWithoutCaptions != 0)
        SetWidth(Value ? WidthWithCaptions : WidthWithoutCaptions);
}

void TspSkinToolBar::SetFlat(bool Value) {
    FFlat = Value;
    ForSpeedButtons(this, [Value](TspSkinSpeedButton* B) { B->SetFlat(Value); });
}

void TspSkinToolBar::SetImages(TCustomImageList* Value) {
    // The bar does not own its image lists; the notification lets it drop the pointer when a list
    // is destroyed first.
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (Value) Value->FreeNotification(this);
    ForSpeedButtons(this, [](TspSkinSpeedButton* B) { B->Repaint(); });
}

void TspSkinToolBar::SetHotImages(TCustomImageList* Value) {
    if (FHotImages) FHotImages->RemoveFreeNotification(this);
    FHotImages = Value;
    if (Value) Value->FreeNotification(this);
}

void TspSkinToolBar::SetDisabledImages(TCustomImageList* Value) {
    if (FDisabledImages) FDisabledImages->RemoveFreeNotification(this);
    FDisabledImages = Value;
    if (Value) Value->FreeNotification(this);
}

void TspSkinToolBar::Notification(TComponent* AComponent, TOperation Operation) {
    TspSkinPanel::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Separate tests rather than a chain, because one list may fill more than one of the three
    // roles.
    if (AComponent == FImages) FImages = nullptr;
    if (AComponent == FHotImages) FHotImages = nullptr;
    if (AComponent == FDisabledImages) FDisabledImages = nullptr;
}

void TspSkinToolBar::SetSkinData(TspSkinData* Value) {
    TspSkinPanel::SetSkinData(Value);
    for (int I = 0; I < ControlCount(); ++I) {
        if (auto* B = dynamic_cast<TspSkinSpeedButton*>(Controls(I))) B->SetSkinData(Value);
        if (auto* B = dynamic_cast<TspSkinBevel*>(Controls(I))) B->SetSkinData(Value);
    }
}

void TspSkinToolBar::CreateControlSkinImage(TBitmap* B) {
    // Scrolled, a three-slice bar has no ends: the middle runs under both scroll buttons.
    if (FButtonsVisible && ResizeMode == kspResizeHorz && Picture) {
        CreateHSkinImage3(LTPoint.X, SkinWidth() - RTPoint.X, B, Picture, SkinRect, B->Width(), B->Height(),
                          StretchEffect);
        return;
    }
    TspSkinPanel::CreateControlSkinImage(B);
}

void TspSkinToolBar::AdjustClientRect(TRect& Rect) {
    TspSkinPanel::AdjustClientRect(Rect);
    if (!FButtonsVisible) return;
    const int CW = ClientWidth(), CH = ClientHeight();
    // The children's area starts left of the client area by the scrolled distance, so aligned
    // controls keep their scrolled places. At position 100 with a range of 499 and a client width
    // of 300, it runs from -100 to 399.
    Rect = TRect{-FPosition, 0, -FPosition + std::max(FRange, CW), CH};
    if (!(ControlIndex != -1) || Designing()) {
        Rect.Top = 1;
        Rect.Bottom = CH - 1;
    } else if (!(BorderStyle() == TspSkinBorderStyle::bvNone && ResizeMode == kspResizeBoth)) {
        // The skin's client rectangle, grown by the difference between the bar and the skin's
        // picture: a bottom of 27 in a skin 30 high becomes 37 on a bar 40 high. Only the top and
        // bottom are taken, as the horizontal extent belongs to the scrolling.
        const TRect Cl{ClRect.Left, ClRect.Top, ClRect.Right + Width() - SkinWidth(),
                       ClRect.Bottom + Height() - SkinHeight()};
        Rect.Top = Cl.Top;
        Rect.Bottom = Cl.Bottom;
    }
}

void TspSkinToolBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    const int OldWidth = Width();
    TspSkinPanel::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (AdjustControls)
        for (int I = 0; I < ControlCount(); ++I) {
            TControl* C = Controls(I);
            // The bounds are unchanged on purpose: setting them again lets skinned children centre
            // themselves in the new height.
            C->SetBounds(C->Left(), C->Top(), C->Width(), C->Height());
        }
    if (!CanScroll) return;
    // Only real growth counts: 300 to 330 gives 30, while shrinking or the first sizing from 0
    // gives 0. GetScrollInfo uses it up and resets it.
    FGrowth = OldWidth != 0 && Width() > OldWidth ? Width() - OldWidth : 0;
    // An unaligned bar is measured in Dispatch instead, on WM_WINDOWPOSCHANGING.
    if (Align() != alNone) GetScrollInfo();
}

void TspSkinToolBar::CentreForeignChildren() {
    const TRect R = GetSkinClientRect();
    for (int I = 0; I < ControlCount(); ++I) {
        TControl* C = Controls(I);
        // Skinned controls centre themselves through the seam.
        if (dynamic_cast<TspSkinControl*>(C) || dynamic_cast<TspGraphicSkinControl*>(C) ||
            C->Align() != alNone)
            continue;
        // In an area with top 2 and height 22, a control 16 high goes to 2 + 11 - 8 = 5.
        C->SetTop(R.Top + R.Height() / 2 - C->Height() / 2);
    }
}

// A positive D moves the controls to the left, that is, shows more of the right end.
void TspSkinToolBar::HScrollControls(int D) {
    ScrollBy(-D, 0);
    Invalidate();
}

void TspSkinToolBar::SetButtonsVisible(bool Value) {
    // Also ends the recursion and the cost: the window is recreated only on a real change.
    if (FButtonsVisible == Value) return;
    FButtonsVisible = Value;
    // The non-client area is measured again with a new window; a cool bar's band keeps its own.
    if (!dynamic_cast<TspSkinCoolBar*>(Parent()) && HandleAllocated()) RecreateWnd();
}

void TspSkinToolBar::GetScrollInfo() {
    int E = 0;
    // The right edge of the rightmost visible control, in client coordinates that already include
    // the scroll.
    for (int I = 0; I < ControlCount(); ++I)
        if (Controls(I)->Visible()) E = std::max(E, Controls(I)->Left() + Controls(I)->Width());
    if (E == 0) return SetButtonsVisible(false);
    int W = ClientWidth();
    // The row's full width as if unscrolled: at position 200 with the last edge at 300, it is 500.
    const int T = FPosition + E;
    if (W >= T) {
        // All controls fit, so they are moved back to their unscrolled places before the scroll
        // state is cleared.
        if (FPosition > 0) HScrollControls(-FPosition);
        FGrowth = FRange = FPosition = FPage = FApplied = 0;
        SetButtonsVisible(false);
        return;
    }
    SetButtonsVisible(true);
    // The buttons just shown narrowed the client area: the page is what is left between them, or
    // the row's last pixels could never be scrolled into view.
    W = ClientWidth();
    // The bar grew while scrolled and left a gap after the last control, so the row follows the
    // growing edge. With position 200, last edge 300, width 330 and growth 30, the position
    // becomes 170 and the gap closes. The growth is capped at the position, so it cannot go below
    // 0.
    if (FPosition > 0 && E < W && FGrowth > 0) {
        FGrowth = std::min(FGrowth, FPosition);
        FRange = T - 1;
        FPosition -= FGrowth;
        FPage = W;
        // The row became shorter, for example because a control was hidden. The whole gap is
        // closed: last edge 250 in a width of 300 takes 50 off the position. The result stays
        // above 0, because the width is less than position plus last edge here.
        HScrollControls(-FGrowth);
    } else if (FGrowth == 0 && T - 1 < FRange && FPosition > 0 && E < W) {
        FRange = T - 1;
        FPosition -= W - E;
        FPage = W;
        HScrollControls(-(W - E));
    } else {
        // FRange holds the last pixel's index, not the width: a row 500 wide gives 499.
        FRange = T - 1;
        FPage = W;
    }
    FGrowth = 0;
    // The controls have been moved by now, so the next ButtonClick starts from the true position.
    FApplied = FPosition;
}

// FPosition is the wanted scroll and FApplied the one the controls already stand at; only the
// difference is moved.
void TspSkinToolBar::ButtonClick(int Direction) {
    const int Step = FScrollOffset == 0 ? ClientWidth() : FScrollOffset;
    if (Direction == kLeft)
        FPosition = std::max(0, FPosition - Step);
    else
        FPosition = std::max(0, std::min(FPosition + Step, FRange - FPage + 1));
    // At either end nothing is left to scroll, so a held button stops its timer.
    if (FPosition == FApplied) return StopTimer();
    HScrollControls(FPosition - FApplied);
    FApplied = FPosition;
}

void TspSkinToolBar::StartTimer(int Direction) {
    // Must come before FRepeat is set, since StopTimer clears it.
    StopTimer();
    FRepeat = Direction;
    if (!HandleAllocated()) return;
    SetTimer(Handle(), kScrollTimer, static_cast<UINT>(FScrollTimerInterval), nullptr);
    FTimerOn = true;
}

void TspSkinToolBar::StopTimer() {
    if (FTimerOn && HandleAllocated()) KillTimer(Handle(), kScrollTimer);
    FTimerOn = false;
    FRepeat = 0;
}

// The press itself does not scroll; the first step comes from the timer or from the release.
void TspSkinToolBar::ButtonDown(int Direction) {
    FDown[Direction - 1] = true;
    // A wParam of 1 asks for the whole frame to be painted, which is where the buttons are.
    SendMessage(Handle(), WM_NCPAINT, 1, 0);
    StartTimer(Direction);
}

void TspSkinToolBar::ButtonUp(int Direction) {
    FDown[Direction - 1] = false;
    SendMessage(Handle(), WM_NCPAINT, 1, 0);
    // The timer ends before the closing step, so a short click scrolls exactly once.
    StopTimer();
    ButtonClick(Direction);
}

// Unlike ButtonUp, this ends a press without scrolling.
void TspSkinToolBar::CancelPress() {
    if (!FDown[0] && !FDown[1]) return;
    // The frame hears nothing of the pointer's leaving it: where the pointer is comes with its next
    // move.
    FDown[0] = FDown[1] = false;
    FHover[0] = FHover[1] = false;
    StopTimer();
    if (HandleAllocated()) SendMessage(Handle(), WM_NCPAINT, 1, 0);
}

void TspSkinToolBar::DrawButton(TCanvas* C, const TRect& R, bool Left) {
    const int I = Left ? 0 : 1;
    const bool Hot = FHover[I];
    // A held button looks pressed only while the pointer is over it; with HotScroll, hovering
    // alone scrolls and so looks pressed.
    const bool Pressed = Hot && (FDown[I] || HotScroll);
    TBitmap B;
    B.SetPixelFormat(pf24bit);
    B.SetSize(R.Width(), R.Height());
    TColor Arrow = clBtnText;
    TspSkinData* Skin = SkinData();
    const int Index = (ControlIndex != -1) && Skin ? Skin->GetControlIndex("resizebutton") : -1;
    const auto* D =
        Index != -1
            ? dynamic_cast<const TspDataSkinButtonControl*>(Skin->CtrlList[static_cast<size_t>(Index)].get())
            : nullptr;
    TBitmap* Pic = D ? HeaderPicture(Skin, D->PictureIndex) : nullptr;
    if (D && Pic) {
        TRect Look = D->SkinRect;
        Arrow = D->FontColor;
        // Each look needs its own rectangle in the skin: a pressed button without one falls back
        // to the hot look, then to the normal one, and the arrow colour follows the choice.
        if (Pressed && !IsNullRect(D->DownSkinRect)) {
            Look = D->DownSkinRect;
            Arrow = D->DownFontColor;
        } else if (Hot && !IsNullRect(D->ActiveSkinRect)) {
            Look = D->ActiveSkinRect;
            Arrow = D->ActiveFontColor;
        }
        // The difference between the button and the skin's face moves the right and bottom points:
        // a face 20 wide on a button 12 wide gives -8, which shifts the right corners 8 to the
        // left.
        const int DW = R.Width() - D->SkinRect.Width(), DH = R.Height() - D->SkinRect.Height();
        CreateSkinImage(
            D->LTPoint, D->RTPoint, D->LBPoint, D->RBPoint, D->ClientRect, D->LTPoint,
            TPoint{D->RTPoint.X + DW, D->RTPoint.Y}, TPoint{D->LBPoint.X, D->LBPoint.Y + DH},
            TPoint{D->RBPoint.X + DW, D->RBPoint.Y + DH},
            TRect{D->ClientRect.Left, D->ClientRect.Top, D->ClientRect.Right + DW, D->ClientRect.Bottom + DH},
            &B, Pic, Look, R.Width(), R.Height(), true, D->LeftStretch, D->TopStretch, D->RightStretch,
            D->BottomStretch, D->StretchEffect, D->StretchType);
    } else if (Hot) {
        FramedFill(B.Canvas(), TRect{0, 0, R.Width(), R.Height()}, kHeaderDownFrame,
                   Pressed ? kHeaderDownFill : kHeaderHotFill);
    } else {
        FramedFill(B.Canvas(), TRect{0, 0, R.Width(), R.Height()}, clBtnShadow, clBtnFace);
    }
    DrawArrowImage(B.Canvas(), TRect{0, 0, R.Width(), R.Height()}, Arrow, Left ? kArrowLeft : kArrowRight);
    C->Draw(R.Left, R.Top, &B);
}

void TspSkinToolBar::DrawButtons(HDC DC) {
    TCanvas C;
    C.SetHandle(DC);
    DrawButton(&C, FButtonRect[0], true);
    DrawButton(&C, FButtonRect[1], false);
    // The canvas only borrows the DC; it is detached here because the caller releases it.
    C.SetHandle(nullptr);
}

// Returns true when the message is fully answered and must not reach the base class.
bool TspSkinToolBar::HandleNonClient(TMessage& Message) {
    switch (Message.Msg) {
    case WM_NCCALCSIZE:
        // LParam points to a rectangle, or to a structure that begins with one, so the cast fits
        // both forms of the message. What is taken off at each side becomes the buttons' place.
        if (auto* R = reinterpret_cast<RECT*>(Message.LParam); R && FButtonsVisible) {
            R->left += kspToolBarScrollButtonWidth;
            R->right -= kspToolBarScrollButtonWidth;
        }
        Message.Result = 0;
        return true;
    case WM_NCPAINT:
        if (FButtonsVisible) {
            // A window DC has its origin at the window's corner, as FButtonRect does; a client DC
            // could not reach the buttons.
            const HDC DC = GetWindowDC(Handle());
            DrawButtons(DC);
            ReleaseDC(Handle(), DC);
        }
        Message.Result = 0;
        return true;
    case WM_NCHITTEST: {
        if (Designing() || !FButtonsVisible) return false;
        // The casts to short keep the sign, since screen coordinates are negative on a monitor
        // left of or above the main one: 0xFFF6 is -10.
        POINT P{static_cast<short>(Message.LParam & 0xFFFF),
                static_cast<short>((Message.LParam >> 16) & 0xFFFF)};
        win::ScreenToClient(Handle(), &P);
        // The client area begins right of the left button, so a point over that button has a
        // negative x.
        if (P.x < 0)
            Message.Result = kspHitLeftScroll;
        else if (P.x >= ClientWidth())
            Message.Result = kspHitRightScroll;
        else
            return false;
        return true;
    }
    case WM_NCMOUSEMOVE: {
        const int Hit = static_cast<int>(Message.WParam);
        if (Hit != kspHitLeftScroll && Hit != kspHitRightScroll) return false;
        const int I = Hit == kspHitLeftScroll ? 0 : 1;
        // Moves within the same button stop here, so tracking, painting and the hover timer start
        // once per entry.
        if (FHover[I]) return false;
        // The frame's own leaving is told apart from the client's: the arrow goes out when the
        // pointer leaves the bar from it.
        TRACKMOUSEEVENT Track;
        Track.dwFlags = TME_LEAVE | TME_NONCLIENT;
        Track.hwndTrack = Handle();
        TrackMouseEvent(&Track);
        FHover[I] = true;
        FHover[1 - I] = false;
        SendMessage(Handle(), WM_NCPAINT, 1, 0);
        // The index plus 1 is the direction: 0 becomes kLeft, 1 becomes kRight.
        if (HotScroll) StartTimer(I + 1);
        return false;
    }
    case WM_NCLBUTTONDOWN:
    // The second of two quick clicks arrives as a double click and has to count as a press too.
    case WM_NCLBUTTONDBLCLK:
        if (Message.WParam == static_cast<WPARAM>(kspHitLeftScroll))
            ButtonDown(kLeft);
        else if (Message.WParam == static_cast<WPARAM>(kspHitRightScroll))
            ButtonDown(kRight);
        else
            return false;
        return true;
    case WM_NCLBUTTONUP:
        if (Message.WParam == static_cast<WPARAM>(kspHitLeftScroll))
            ButtonUp(kLeft);
        else if (Message.WParam == static_cast<WPARAM>(kspHitRightScroll))
            ButtonUp(kRight);
        else
            return false;
        return true;
    default:
        return false;
    }
}

void TspSkinToolBar::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_WINDOWPOSCHANGING) {
        if (HandleAllocated() && Align() == alNone) GetScrollInfo();
        TspSkinPanel::Dispatch(Message);
        // After the base class has handled the change, as the centring reads the bar's client
        // rectangle.
        if (AdjustControls) CentreForeignChildren();
        return;
    }
    if (Message.Msg == WM_NCCALCSIZE && !CanScroll) {
        // Without scrolling the whole window is client area.
        Message.Result = 0;
        return;
    }
    if (CanScroll && HandleNonClient(Message)) return;
    // The low word holds the hit code, and the scroll buttons' codes are the bar's own. Replaced
    // with HTCLIENT, they get the cursor of the client area.
    if (Message.Msg == WM_SETCURSOR && (static_cast<int>(Message.LParam & 0xFFFF) == kspHitLeftScroll ||
                                        static_cast<int>(Message.LParam & 0xFFFF) == kspHitRightScroll))
        Message.LParam = (Message.LParam & ~0xFFFF) | HTCLIENT;
    // A plain mouse move reaches the bar only from the client area, so it too means that the
    // pointer has left the scroll buttons.
    const bool Leaving = (Message.Msg == WM_MOUSEMOVE && FButtonsVisible && (FHover[0] || FHover[1])) ||
                         ((Message.Msg == CM_MOUSELEAVE || Message.Msg == WM_NCMOUSELEAVE) && !Designing());
    TspSkinPanel::Dispatch(Message);
    if (Leaving && (FHover[0] || FHover[1])) {
        // Otherwise a repeat begun by hovering or pressing would go on scrolling with the pointer
        // elsewhere.
        if (FTimerOn) StopTimer();
        FHover[0] = FHover[1] = false;
        if (HandleAllocated()) SendMessage(Handle(), WM_NCPAINT, 1, 0);
    }
    if (Message.Msg == WM_SIZE && FButtonsVisible) {
        // Window coordinates, not client ones, spanning the full height at both ends.
        FButtonRect[0] = TRect{0, 0, kspToolBarScrollButtonWidth, Height()};
        FButtonRect[1] = TRect{Width() - kspToolBarScrollButtonWidth, 0, Width(), Height()};
        SendMessage(Handle(), WM_NCPAINT, 1, 0);
    }
    // Killing a timer does not remove a tick already queued; FRepeat is 0 by then and the late
    // tick is dropped.
    if (Message.Msg == WM_TIMER && FRepeat != 0) ButtonClick(FRepeat);
}

void InstallSkinToolBars() {
    SetSkinToolBarCentring([](TWinControl* Parent, TRect& R) {
        auto* Bar = dynamic_cast<TspSkinToolBar*>(Parent);
        // Returning false leaves R untouched, for parents that are no tool bar and for bars with
        // AdjustControls off.
        if (!Bar || !Bar->AdjustControls) return false;
        R = Bar->GetSkinClientRect();
        return true;
    });
}
