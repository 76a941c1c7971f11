/*
 * Scrolls the panel's children along one axis, with an arrow button in the frame at each end while
 * the content does not fit. Measure compares the children's far edge with the view, shows or hides
 * the buttons and corrects the position after a change of size or content. Timer ticks, button
 * releases, arrow keys and the wheel all step through ButtonClick, while SetPosition jumps.
 * FPosition is the position wanted and FLastPosition the one the children stand at; each move
 * scrolls by the difference and makes them equal. The buttons lie outside the client area, so
 * WM_NCHITTEST gives them codes of their own, by which the frame's mouse messages find them.
 */
#include "skin/controls/SkinScrollPanel.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/Messages.h"
#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/Paint.h"
#include "platform/win/System.h"
#include "skin/controls/SkinMenuButtonCommon.h"
#include "skin/form/SkinForm.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"

#include <algorithm>

using namespace win;

namespace {

constexpr UINT_PTR kScrollTimerId = 1;
constexpr TColor kFrameNavy = 0x800000;   // RGB(0, 0, 128)
constexpr TColor kPressedFill = 0xB59385; // RGB(133, 147, 181)
constexpr TColor kHotFill = 0xD2BDB6;     // RGB(182, 189, 210)
constexpr const char* kArrowButtonFace = "resizebutton";

// The skin's description Name when it is of kind T, with its picture; none otherwise.
template <class T> const T* FindDescription(TspSkinData* S, const std::string& Name, TBitmap*& Picture) {
    // Cleared before the first return, so callers may pass an uninitialized pointer. A description
    // of the right kind but without a usable picture counts as none, so a result always comes with
    // its picture.
    Picture = nullptr;
    if (!S || S->Empty) return nullptr;
    const int I = S->GetControlIndex(Name);
    if (I < 0) return nullptr;
    const auto* D = dynamic_cast<const T*>(S->CtrlList[static_cast<size_t>(I)].get());
    if (D && D->PictureIndex >= 0 && D->PictureIndex < static_cast<int>(S->ActivePictures.size()))
        Picture = S->ActivePictures[static_cast<size_t>(D->PictureIndex)].get();
    return Picture ? D : nullptr;
}

} // namespace

TspSkinScrollPanel::TspSkinScrollPanel(TComponent* AOwner) : TspSkinControl(AOwner) {
    ControlStyle.Include(csAcceptsControls);
    SetBounds(Left(), Top(), kScrollPanelWidth, kScrollPanelHeight);
    SkinDataName = "panel";
}

TspSkinScrollPanel::~TspSkinScrollPanel() {
    if (HandleAllocated()) KillTimer(Handle(), kScrollTimerId);
}

void TspSkinScrollPanel::SetScrollType(TspScrollType Value) {
    if (FScrollType == Value) return;
    FScrollType = Value;
    FMax = FPosition = FLastPosition = FPage = 0;
    // Set directly and not through SetButtonsVisible: the new window works out its frame from this
    // flag anyway.
    FButtonsVisible = false;
    if (HandleAllocated()) RecreateWnd();
}

void TspSkinScrollPanel::SetScrollOffset(int Value) {
    // Negative values are ignored. 0 is allowed and makes ButtonClick step by a whole view.
    if (Value >= 0) FScrollOffset = Value;
}

void TspSkinScrollPanel::SetScrollTimerInterval(int Value) {
    if (Value > 0) FScrollTimerInterval = Value;
}

// ---- measuring and stepping -----------------------------------------------------------------------

void TspSkinScrollPanel::ScrollControls(int D) {
    // Moves only the children, towards the start for a positive D; the callers keep FPosition and
    // FLastPosition in step.
    if (Vertical())
        ScrollBy(0, -D);
    else
        ScrollBy(-D, 0);
    // A stretched tile does not move with the children: draw it again.
    TBitmap* Picture;
    if (const auto* P = FindDescription<TspDataSkinCustomControl>(SkinData(), SkinDataName, Picture))
        if (P->StretchEffect) Invalidate();
}

// The first visible child sets the edge even when it is below 0, and Any tells an edge of exactly
// 0 from having no visible child.
int TspSkinScrollPanel::ChildrenEdge(bool Horizontal, bool& Any) {
    Any = false;
    int A = 0;
    for (int I = 0; I < ControlCount(); ++I) {
        TControl* C = Controls(I);
        if (!C->Visible()) continue;
        const int Edge = Horizontal ? C->Left() + C->Width() : C->Top() + C->Height();
        A = Any ? std::max(A, Edge) : Edge;
        Any = true;
    }
    return A;
}

void TspSkinScrollPanel::Measure() {
    // Children scrolled out before the start have far edges below 0: only a panel without visible
    // children has nothing to measure.
    bool Any = false;
    const int A = ChildrenEdge(!Vertical(), Any);
    if (!Any) return SetButtonsVisible(false);
    int CW = ClientLength();
    const int P = FPosition;
    // The children already stand shifted by P, so A + P is the content's full length. The view is
    // the current one: buttons that are showing go only when the content fits between them.
    if (CW < A + P) {
        // The page is the view the buttons leave.
        SetButtonsVisible(true);
        // Read again, because showing the buttons takes their strips off the client area.
        CW = ClientLength();
        const int M = P + A - 1;
        if (P > 0 && A < CW && FGrowth > 0) {
            // Content of 320 in a view of 170, scrolled to 150, ends at 170. When the panel grows
            // by 40 the view is 210: the position drops to 110 and the children move 40 forward,
            // so the content ends at 210, the end of the view again.
            const int G = std::min(FGrowth, P);
            FMax = M;
            FPosition = P - G;
            FPage = CW;
            ScrollControls(-G);
        } else if (FGrowth == 0 && M < FMax && P > 0 && A < CW) {
            // The content shrank while scrolled. With a view of 170 at position 150, content cut
            // from 320 to 300 ends at 150; the position becomes 150 + 150 - 170 = 130 and the
            // children move 20 forward to close the gap.
            FMax = M;
            FPosition = P + A - CW;
            FPage = CW;
            ScrollControls(A - CW);
        } else {
            FMax = M;
            FPage = CW;
        }
        // A growth is used up by one measure, or the next could pull the content back again.
        FGrowth = 0;
        FLastPosition = FPosition;
        return;
    }
    if (P > 0) ScrollControls(-P);
    // Must come before the buttons are hidden. That frame change sends WM_WINDOWPOSCHANGING, which
    // measures an unaligned panel again; the children are back at the start by then, and an old
    // position would be counted as content on top of them.
    FGrowth = FMax = FPosition = FLastPosition = FPage = 0;
    SetButtonsVisible(false);
}

void TspSkinScrollPanel::GetScrollInfo() {
    Measure();
}

void TspSkinScrollPanel::SetPosition(int Value) {
    // Content that fits has nowhere to scroll to.
    Value = std::clamp(Value, 0, FMax > 0 ? std::max(0, FMax - FPage + 1) : 0);
    // The highest position is FMax - FPage + 1: content of 320 in a view of 170 has an FMax of 319
    // and stops at 150.
    if (Value == FPosition) return;
    // The children move with the position: a position they are not drawn at would make every later
    // step and measure move them wrongly.
    ScrollControls(Value - FLastPosition);
    // Both are set before measuring, since Measure adds FPosition to the edges of children that
    // have already moved.
    FPosition = FLastPosition = Value;
    GetScrollInfo();
}

// Index 0 steps towards the start, 1 towards the end, by FScrollOffset or, when that is 0, by the
// whole view. With content of 500 and a view of 170 the last position is 499 - 170 + 1 = 330, so
// clicks from 0 go to 170 and then to 330, the second step cut from 340.
void TspSkinScrollPanel::ButtonClick(int Index) {
    // A vertical panel steps by its height: its width says nothing about its content.
    const int Step = FScrollOffset != 0 ? FScrollOffset : ClientLength();
    if (Index == 0)
        FPosition = std::max(0, FPosition - Step);
    else
        FPosition = std::min(FPosition + Step, FMax - FPage + 1);
    // Nothing moved, so the end is reached: a held button or a hovering pointer stops ticking
    // here.
    if (FPosition == FLastPosition) return StopTimer();
    ScrollControls(FPosition - FLastPosition);
    FLastPosition = FPosition;
}

void TspSkinScrollPanel::SetButtonsVisible(bool Value) {
    if (FButtonsVisible == Value) return;
    // Set before SetWindowPos, whose WM_WINDOWPOSCHANGING leads an unaligned panel back into
    // Measure; the call made there then finds the value in place and returns. SWP_FRAMECHANGED
    // brings the WM_NCCALCSIZE that takes the button strips off the client area or gives them
    // back.
    FButtonsVisible = Value;
    if (HandleAllocated())
        SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TspSkinScrollPanel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (AutoSize()) {
        // Across the panel nothing scrolls, so the panel is as deep as its deepest child.
        bool Any = false;
        // The edge is taken across the scrolling axis: right edges give a vertical panel its
        // width, bottom edges a horizontal one its height. With no visible child the size asked
        // for stands.
        const int Depth = ChildrenEdge(Vertical(), Any);
        if (Depth > 0) (Vertical() ? AWidth : AHeight) = Depth;
    }
    const int OldLength = Vertical() ? Height() : Width();
    TspSkinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    const int Length = Vertical() ? Height() : Width();
    // Only a gain over a real earlier length counts, so the first sizing from 0 is no growth.
    // Measure uses the value to bring scrolled content back.
    FGrowth = OldLength > 0 && Length > OldLength ? Length - OldLength : 0;
    if (FGrowth > 0 || Align() != alNone) GetScrollInfo();
}

void TspSkinScrollPanel::UpDateSize() {
    SetBounds(Left(), Top(), Width(), Height());
}

void TspSkinScrollPanel::Loaded() {
    TspSkinControl::Loaded();
    if (AutoSize()) UpDateSize();
}

void TspSkinScrollPanel::AdjustClientRect(TRect& Rect) {
    TspSkinControl::AdjustClientRect(Rect);
    // Aligned children are laid out over the whole content, shifted by the position. At position
    // 110 with an FMax of 319 and a view of 210, the rectangle runs from -110 to 209. Across the
    // panel the base's limits stay.
    const int Length = std::max(FMax, ClientLength());
    if (Vertical())
        Rect = TRect{Rect.Left, -FPosition, Rect.Right, -FPosition + Length};
    else
        Rect = TRect{-FPosition, Rect.Top, -FPosition + Length, Rect.Bottom};
}

// ---- timer and hover ------------------------------------------------------------------------------

void TspSkinScrollPanel::StartTimer() {
    if (!HandleAllocated()) return;
    KillTimer(Handle(), kScrollTimerId);
    SetTimer(Handle(), kScrollTimerId, static_cast<UINT>(FScrollTimerInterval), nullptr);
}

void TspSkinScrollPanel::StopTimer() {
    if (HandleAllocated()) KillTimer(Handle(), kScrollTimerId);
    // KillTimer does not remove a WM_TIMER already in the queue; with the mode at 0 such a late
    // tick does nothing.
    FTimerMode = 0;
}

void TspSkinScrollPanel::CancelPress() {
    // With neither button down, a hover and the timer it may have started are left alone. A
    // cancelled press makes no step of its own, unlike a release.
    if (!FButtons[0].Down && !FButtons[1].Down) return;
    // The frame hears nothing of the pointer's leaving it: where the pointer is comes with its next
    // move.
    for (TArrowButton& B : FButtons)
        B.Down = B.MouseIn = false;
    StopTimer();
    RepaintFrame();
}

void TspSkinScrollPanel::RepaintFrame() {
    if (HandleAllocated()) SendMessage(Handle(), WM_NCPAINT, 0, 0);
}

void TspSkinScrollPanel::Hover(int Index) {
    // Every mouse move over the button comes here. Without this return HotScroll would restart the
    // timer at each move, and it would not tick while the pointer keeps moving.
    if (FButtons[Index].MouseIn) return;
    // The frame's own leaving is told apart from the client's: the arrow goes out when the pointer
    // leaves the panel from it, onto its parent.
    TRACKMOUSEEVENT Track;
    Track.dwFlags = TME_LEAVE | TME_NONCLIENT;
    Track.hwndTrack = Handle();
    TrackMouseEvent(&Track);
    FButtons[Index].MouseIn = true;
    FButtons[1 - Index].MouseIn = false;
    RepaintFrame();
    if (HotScroll) {
        // The mode is the button's index plus one, which leaves 0 for no scrolling.
        FTimerMode = Index + 1;
        StartTimer();
    }
}

void TspSkinScrollPanel::LeaveButtons() {
    bool Changed = false;
    for (auto& B : FButtons)
        if (FButtonsVisible && B.MouseIn) {
            B.MouseIn = false;
            Changed = true;
        }
    // Leaving the arrows ends the scrolling, whether a press or a hover started it.
    if (FTimerMode != 0) StopTimer();
    if (Changed) RepaintFrame();
}

// ---- painting -------------------------------------------------------------------------------------

void TspSkinScrollPanel::PlaceButtons() {
    // The window's own size: when the buttons appear while the panel is being resized, the frame
    // change runs inside the resize and leaves the control's bounds behind the window's for a while.
    RECT Window{0, 0, Width(), Height()};
    if (HandleAllocated()) GetWindowRect(Handle(), &Window);
    // GetWindowRect gives screen coordinates, so only the differences are used. The button
    // rectangles start at the window's corner, as the window DC does, and their depth must match
    // what WM_NCCALCSIZE takes off each end.
    const int W = Window.right - Window.left, H = Window.bottom - Window.top, S = kScrollPanelButtonSize;
    if (Vertical()) {
        FButtons[0].R = TRect{0, 0, W, S};
        FButtons[1].R = TRect{0, H - S, W, H};
    } else {
        FButtons[0].R = TRect{0, 0, S, H};
        FButtons[1].R = TRect{W - S, 0, W, H};
    }
}

void TspSkinScrollPanel::DrawButton(TCanvas* C, int Index) {
    const TArrowButton& B = FButtons[Index];
    // With HotScroll a hover alone scrolls, so it looks pressed too. A button held down while the
    // pointer is off it does not.
    const bool Pressed = B.MouseIn && (B.Down || HotScroll);
    const TRect& R = B.R;
    const int W = R.Width(), H = R.Height();
    if (W <= 0 || H <= 0) return;
    TBitmap Face;
    Face.SetPixelFormat(pf24bit);
    Face.SetSize(W, H);
    TColor Arrow = clBtnText;
    TBitmap* Picture;
    if (const auto* D = FindDescription<TspDataSkinButtonControl>(SkinData(), kArrowButtonFace, Picture)) {
        TRect Look = D->SkinRect;
        Arrow = D->FontColor;
        // A skin without a pressed look falls through to the hover look, and without that to the
        // normal one.
        if (Pressed && !IsNullRect(D->DownSkinRect)) {
            Look = D->DownSkinRect;
            Arrow = D->DownFontColor;
        } else if (B.MouseIn && !IsNullRect(D->ActiveSkinRect)) {
            Look = D->ActiveSkinRect;
            Arrow = D->ActiveFontColor;
        }
        // The slice points come from the normal look and serve each state; only the source
        // rectangle Look changes.
        const TspSliceFit Fit{D->SkinRect,     D->LTPoint,       D->RTPoint,       D->LBPoint,
                              D->RBPoint,      D->ClientRect,    D->LeftStretch,   D->TopStretch,
                              D->RightStretch, D->BottomStretch, D->StretchEffect, D->StretchType};
        DrawFittedSlices(Face.Canvas(), 0, 0, W, H, Picture, Look, Fit);
    } else {
        Face.Canvas()->Brush()->SetColor(Pressed ? kPressedFill : B.MouseIn ? kHotFill : clBtnFace);
        Face.Canvas()->FillRect(TRect{0, 0, W, H});
        Face.Canvas()->Brush()->SetColor(B.MouseIn ? kFrameNavy : clBtnShadow);
        Face.Canvas()->FrameRect(TRect{0, 0, W, H});
    }
    const int Code =
        Vertical() ? (Index == 0 ? kArrowUp : kArrowDown) : (Index == 0 ? kArrowLeft : kArrowRight);
    DrawArrowImage(Face.Canvas(), TRect{0, 0, W, H}, Arrow, Code);
    C->Draw(R.Left, R.Top, &Face);
}

void TspSkinScrollPanel::Paint() {
    GetSkinData();
    TBitmap* Picture;
    const auto* D = FindDescription<TspDataSkinCustomControl>(SkinData(), SkinDataName, Picture);
    const int CW = ClientWidth(), CH = ClientHeight();
    if (!D) return TspSkinControl::Paint();
    if (CW <= 0 || CH <= 0) return;
    // The tile: the client part of the description's picture.
    const TRect Tile{D->SkinRect.Left + D->ClientRect.Left, D->SkinRect.Top + D->ClientRect.Top,
                     D->SkinRect.Left + D->ClientRect.Right, D->SkinRect.Top + D->ClientRect.Bottom};
    const int TW = Tile.Width(), TH = Tile.Height();
    // The tiling loops step by these sizes and would not end with a step of 0.
    if (TW <= 0 || TH <= 0) return;
    TBitmap Piece;
    Piece.SetSize(TW, TH);
    Piece.Canvas()->CopyRect(TRect{0, 0, TW, TH}, Picture->Canvas(), Tile);
    TCanvas* C = Canvas();
    if (!D->StretchEffect) {
        for (int Y = 0; Y < CH; Y += TH)
            for (int X = 0; X < CW; X += TW)
                C->Draw(X, Y, &Piece);
    } else if (D->StretchType == spstFull)
        C->StretchDraw(TRect{0, 0, CW, CH}, &Piece);
    else if (D->StretchType == spstVert)
        for (int Y = 0; Y < CH; Y += TH)
            C->StretchDraw(TRect{0, Y, CW, Y + TH}, &Piece);
    else
        for (int X = 0; X < CW; X += TW)
            C->StretchDraw(TRect{X, 0, X + TW, CH}, &Piece);
}

void TspSkinScrollPanel::PaintButtons(HDC DC) {
    if (!FButtonsVisible) return;
    TCanvas C;
    C.SetHandle(DC);
    for (int I = 0; I < 2; ++I)
        DrawButton(&C, I);
    // The DC is the caller's, so the canvas gives it up before it is destroyed.
    C.SetHandle(nullptr);
}

void TspSkinScrollPanel::CreateControlDefaultImage(TBitmap* B) {
    B->Canvas()->Brush()->SetColor(clBtnFace);
    B->Canvas()->FillRect(TRect{0, 0, B->Width(), B->Height()});
}

// ---- messages -------------------------------------------------------------------------------------

void TspSkinScrollPanel::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_NCCALCSIZE: {
        auto* R = reinterpret_cast<RECT*>(Message.LParam);
        // Without buttons the rectangle stays as it came, and the client area covers the whole
        // window.
        if (R && FButtonsVisible) {
            if (Vertical()) {
                R->top += kScrollPanelButtonSize;
                R->bottom -= kScrollPanelButtonSize;
            } else {
                R->left += kScrollPanelButtonSize;
                R->right -= kScrollPanelButtonSize;
            }
        }
        Message.Result = 0;
        return;
    }
    case WM_NCPAINT: {
        HDC DC = GetWindowDC(Handle());
        PaintButtons(DC);
        ReleaseDC(Handle(), DC);
        return;
    }
    case CM_SENCPAINT:
        PaintButtons(reinterpret_cast<HDC>(Message.WParam));
        Message.Result = kSENCPaintReply;
        return;
    case CM_BENCPAINT:
        if (Message.LParam == static_cast<LPARAM>(kBENCPaintKey)) {
            PaintButtons(reinterpret_cast<HDC>(Message.WParam));
            Message.Result = kBENCPaintKey;
            return;
        }
        break;
    case WM_SIZE:
        TspSkinControl::Dispatch(Message);
        // Placed before the frame is repainted, or the arrows would be drawn at the old size's
        // ends.
        PlaceButtons();
        if (FButtonsVisible) RepaintFrame();
        return;
    case WM_WINDOWPOSCHANGING:
        if (HandleAllocated() && Align() == alNone) GetScrollInfo();
        break;
    case WM_NCHITTEST: {
        if (Designing()) break;
        // In client coordinates the start strip lies below 0 and the end strip past the client
        // length. The codes returned here come back as WParam of the nonclient mouse messages and
        // in the low word of WM_SETCURSOR's LParam.
        const TPoint P = ScreenToClient(TPoint(LParamToPoint(Message.LParam)));
        const int Along = Vertical() ? P.Y : P.X;
        if (FButtonsVisible && Along < 0) {
            Message.Result = kHitStartButton;
            return;
        }
        if (FButtonsVisible && Along > ClientLength()) {
            Message.Result = kHitEndButton;
            return;
        }
        break;
    }
    case WM_SETCURSOR:
        // Passed on as a client hit, so the base treats the arrows like the client area when it
        // picks the cursor.
        if (static_cast<LRESULT>(LOWORD(Message.LParam)) == kHitStartButton ||
            static_cast<LRESULT>(LOWORD(Message.LParam)) == kHitEndButton)
            Message.LParam = MAKELPARAM(HTCLIENT, HIWORD(Message.LParam));
        break;
    case WM_NCMOUSEMOVE:
        if (static_cast<LRESULT>(Message.WParam) == kHitStartButton) return Hover(0);
        if (static_cast<LRESULT>(Message.WParam) == kHitEndButton) return Hover(1);
        break;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        if (static_cast<LRESULT>(Message.WParam) == kHitStartButton ||
            static_cast<LRESULT>(Message.WParam) == kHitEndButton) {
            const int I = static_cast<LRESULT>(Message.WParam) == kHitStartButton ? 0 : 1;
            // The press itself does not step. A quick click steps once, on release; a held button
            // steps at each timer tick and once more on release. The double-click message is
            // handled alike, because the second press of a fast pair arrives as that.
            FButtons[I].Down = true;
            RepaintFrame();
            FTimerMode = I + 1;
            StartTimer();
            if (CanFocused && !Focused()) SetFocus();
            return;
        }
        break;
    case WM_NCLBUTTONUP:
        if (static_cast<LRESULT>(Message.WParam) == kHitStartButton ||
            static_cast<LRESULT>(Message.WParam) == kHitEndButton) {
            const int I = static_cast<LRESULT>(Message.WParam) == kHitStartButton ? 0 : 1;
            FButtons[I].Down = false;
            RepaintFrame();
            // Stopped before the last step, so no tick follows it.
            StopTimer();
            ButtonClick(I);
            return;
        }
        break;
    case WM_MOUSEMOVE:
        LeaveButtons();
        break;
    case WM_NCMOUSELEAVE:
        LeaveButtons();
        break;
    case CM_MOUSELEAVE: {
        POINT P{};
        GetCursorPos(&P);
        // The pointer may have left the client area only for the panel's own button strip; the
        // window under it is then still this one, and the arrow stays lit.
        if (!HandleAllocated() || WindowFromPoint(P) != Handle()) LeaveButtons();
        break;
    }
    case WM_TIMER:
        if (Message.WParam == kScrollTimerId) {
            if (FTimerMode != 0) ButtonClick(FTimerMode - 1);
            return;
        }
        break;
    case CM_WANTSPECIALKEY:
        if (CanFocused && (Message.WParam == VK_LEFT || Message.WParam == VK_RIGHT ||
                           Message.WParam == VK_UP || Message.WParam == VK_DOWN)) {
            // Claims the arrow keys, which would otherwise move the focus between controls, so
            // that they arrive as WM_KEYDOWN.
            Message.Result = 1;
            return;
        }
        break;
    case WM_KEYDOWN:
        if (CanFocused) {
            if (Message.WParam == VK_LEFT || Message.WParam == VK_UP) ButtonClick(0);
            if (Message.WParam == VK_RIGHT || Message.WParam == VK_DOWN) ButtonClick(1);
        }
        break;
    case WM_MOUSEWHEEL:
        if (CanFocused && Focused()) {
            // The high word is signed: read without the cast, a turn of -120 would be 65416 and
            // count as upwards. Each message makes one step, however far the wheel turned.
            ButtonClick(static_cast<short>(HIWORD(Message.WParam)) > 0 ? 0 : 1);
            return;
        }
        break;
    default:
        break;
    }
    TspSkinControl::Dispatch(Message);
}
