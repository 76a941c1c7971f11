// Scrolling containers: the two scroll bars of a control kept on its window's native bars, automatic
// ranges from the children, and the scroll box.
#include "platform/gui/ScrollingWinControl.h"

#include "platform/win/Geometry.h"
#include "platform/win/ScrollBar.h"
#include "platform/win/Styles.h"

using namespace win;

// ---- one bar

int TControlScrollBar::ControlSize() {
    TRect R = FControl->GetClientRect();
    return FKind == sbHorizontal ? R.Width() : R.Height();
}

bool TControlScrollBar::IsScrollBarVisible() {
    return FVisible && FRange > ControlSize();
}

void TControlScrollBar::SetRange(int Value) {
    Value = std::max(0, Value);
    if (Value == FRange) return;
    FRange = Value;
    FControl->UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    FControl->UpdateScrollBars();
}

void TControlScrollBar::SetPosition(int Value) {
    Value = std::clamp(Value, 0, MaxPosition());
    if (Value == FPosition) return;
    int Delta = FPosition - Value;
    FPosition = Value;
    // The children move as one: a single alignment pass when they are all in place.
    FControl->DisableAlign();
    try {
        FControl->ScrollBy(FKind == sbHorizontal ? Delta : 0, FKind == sbVertical ? Delta : 0);
    } catch (...) {
        FControl->EnableAlign();
        throw;
    }
    FControl->EnableAlign();
    if (HWND H = FControl->WindowHandle())
        SetScrollPos(H, FKind == sbHorizontal ? SB_HORZ : SB_VERT, FPosition, TRUE);
}

void TControlScrollBar::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TControlScrollBar*>(Source);
    if (!S) return TPersistent::Assign(Source);
    Increment = S->Increment;
    Margin = S->Margin;
    Tracking = S->Tracking;
    FVisible = S->FVisible;
    SetRange(S->FRange);
    SetPosition(S->FPosition);
}

void TControlScrollBar::ScrollMessage(WORD Code, int ThumbPos) {
    switch (Code) {
    case SB_LINEUP:
        SetPosition(FPosition - Increment);
        break;
    case SB_LINEDOWN:
        SetPosition(FPosition + Increment);
        break;
    case SB_PAGEUP:
        SetPosition(FPosition - ControlSize());
        break;
    case SB_PAGEDOWN:
        SetPosition(FPosition + ControlSize());
        break;
    case SB_THUMBTRACK:
        if (Tracking) SetPosition(ThumbPos);
        break;
    case SB_THUMBPOSITION:
        SetPosition(ThumbPos);
        break;
    case SB_TOP:
        SetPosition(0);
        break;
    case SB_BOTTOM:
        SetPosition(MaxPosition());
        break;
    default:
        break;
    }
}

void TControlScrollBar::Update() {
    HWND H = FControl->WindowHandle();
    if (!H) return;
    // A smaller range or a larger client area may leave the old position beyond the end.
    if (FPosition > MaxPosition()) SetPosition(MaxPosition());
    SCROLLINFO Info;
    Info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (IsScrollBarVisible()) {
        Info.nMax = FRange - 1;
        Info.nPage = static_cast<UINT>(ControlSize());
        Info.nPos = FPosition;
    } else {
        Info.nPage = 1; // nothing to scroll: the window system takes the bar away
    }
    SetScrollInfo(H, FKind == sbHorizontal ? SB_HORZ : SB_VERT, &Info, TRUE);
}

// ---- the control

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner)
    : TWinControl(AOwner), FHorzScrollBar(std::make_unique<TControlScrollBar>(this, sbHorizontal)),
      FVertScrollBar(std::make_unique<TControlScrollBar>(this, sbVertical)) {}

TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::SetAutoScroll(bool Value) {
    if (Value == FAutoScroll) return;
    FAutoScroll = Value;
    if (!Value) {
        // The ranges go back to nothing, and with them whatever was scrolled away.
        FHorzScrollBar->SetPosition(0);
        FVertScrollBar->SetPosition(0);
        FHorzScrollBar->FRange = 0;
        FVertScrollBar->FRange = 0;
    }
    Realign();
    UpdateScrollBars();
}

void TScrollingWinControl::CalcAutoRange() {
    if (FAutoScroll) {
        int Right = 0, Bottom = 0;
        for (int I = 0; I < ControlCount(); ++I) {
            TControl* C = Controls(I);
            if (!C->Visible()) continue;
            TAlign A = C->Align();
            // Controls held to the far edge follow the client area: they make no room of their own.
            if ((A == alNone || A == alLeft || A == alCustom) &&
                !(C->Anchors().Contains(akRight) && !C->Anchors().Contains(akLeft)))
                Right = std::max(Right, C->Left() + C->Width());
            if ((A == alNone || A == alTop || A == alCustom) &&
                !(C->Anchors().Contains(akBottom) && !C->Anchors().Contains(akTop)))
                Bottom = std::max(Bottom, C->Top() + C->Height());
        }
        FHorzScrollBar->FRange = std::max(0, Right + FHorzScrollBar->FPosition + FHorzScrollBar->Margin);
        FVertScrollBar->FRange = std::max(0, Bottom + FVertScrollBar->FPosition + FVertScrollBar->Margin);
    }
    UpdateScrollBars();
}

void TScrollingWinControl::UpdateScrollBars() {
    if (FUpdatingScrollBars || !FHandle) return;
    FUpdatingScrollBars = true;
    TRect Start = GetClientRect();
    try {
        // One bar coming takes room from the other's page: a second pass settles both.
        for (int Pass = 0; Pass < 3; ++Pass) {
            TRect Before = GetClientRect();
            FHorzScrollBar->Update();
            FVertScrollBar->Update();
            if (GetClientRect() == Before) break;
        }
    } catch (...) {
        FUpdatingScrollBars = false;
        throw;
    }
    FUpdatingScrollBars = false;
    // The bars changed the client area: the aligned children take what is left.
    if (GetClientRect() != Start && !AlignDisabled()) Realign();
}

void TScrollingWinControl::AdjustClientRect(TRect& Rect) {
    // Children are placed on the whole scrolled area, moved by what is scrolled out of view.
    Rect = Bounds(Rect.Left - FHorzScrollBar->FPosition, Rect.Top - FVertScrollBar->FPosition,
                  std::max(FHorzScrollBar->FRange, Rect.Width()),
                  std::max(FVertScrollBar->FRange, Rect.Height()));
    TWinControl::AdjustClientRect(Rect);
}

void TScrollingWinControl::AlignControls(TControl* AControl, TRect& Rect) {
    TRect Before = GetClientRect();
    CalcAutoRange();
    if (GetClientRect() != Before) Rect = GetClientRect();
    TWinControl::AlignControls(AControl, Rect);
    Before = GetClientRect();
    CalcAutoRange();
    if (GetClientRect() != Before) {
        // The aligned children changed the ranges and with them the bars: once more in the new area.
        Rect = GetClientRect();
        TWinControl::AlignControls(AControl, Rect);
        CalcAutoRange();
    }
}

void TScrollingWinControl::CreateWnd() {
    TWinControl::CreateWnd();
    UpdateScrollBars();
}

void TScrollingWinControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_HSCROLL:
    case WM_VSCROLL: {
        // A scroll bar control's own message goes back to it; the window's bars are ours.
        if (Message.LParam != 0) break;
        auto& Bar = Message.Msg == WM_HSCROLL ? FHorzScrollBar : FVertScrollBar;
        Bar->ScrollMessage(LOWORD(Message.WParam), HIWORD(Message.WParam));
        Message.Result = 0;
        return;
    }
    case WM_SIZE: {
        TWinControl::Dispatch(Message);
        // A new window size comes to the bounds next, and they realign; here only a client area that
        // changed on its own (a bar came or went, the frame changed) needs a pass.
        RECT R;
        GetWindowRect(FHandle, &R);
        if (R.right - R.left == Width() && R.bottom - R.top == Height() && !FUpdatingScrollBars &&
            !AlignDisabled())
            Realign();
        return;
    }
    default:
        break;
    }
    TWinControl::Dispatch(Message);
}

// ---- the scroll box

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner) {
    ControlStyle.Include(csAcceptsControls);
    SetBounds(FLeft, FTop, 185, 41);
}

void TScrollBox::SetBorderStyle(TBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    RecreateWnd();
}

void TScrollBox::CreateParams(TCreateParams& Params) {
    TScrollingWinControl::CreateParams(Params);
    if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}
