// TCustomPanel: bevels, border, colour and a centred one-line caption.
#include "platform/gui/ControlsInternal.h"
#include "platform/gui/ExtCtrls.h"

#include "platform/gdi/Text.h"

using namespace win;

namespace {
constexpr int kPanelWidth = 185;
constexpr int kPanelHeight = 41;
} // namespace

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    ControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                    csOpaque,          csDoubleClicks, csReplicatable};
    SetBounds(0, 0, kPanelWidth, kPanelHeight);
    SetColor(clBtnFace);
    SetParentColor(false);
}

// Bevels and border take room from the children besides being drawn, so their setters need both
// steps; SetAlignment moves only the caption and just repaints.
void TCustomPanel::Rebuild() {
    Realign();
    Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut Value) {
    FBevelInner = Value;
    Rebuild();
}

void TCustomPanel::SetBevelOuter(TBevelCut Value) {
    FBevelOuter = Value;
    Rebuild();
}

void TCustomPanel::SetBevelWidth(TBevelWidth Value) {
    FBevelWidth = Value;
    Rebuild();
}

void TCustomPanel::SetBorderWidth(TBorderWidth Value) {
    FBorderWidth = Value;
    Rebuild();
}

void TCustomPanel::AdjustClientRect(TRect& Rect) {
    TCustomControl::AdjustClientRect(Rect);
    // With a border of 2, a bevel width of 1, a raised outer bevel and no inner one, the inset is
    // 3: a 185 by 41 rectangle becomes 179 by 35.
    int Inset = FBorderWidth;
    if (FBevelOuter != bvNone) Inset += FBevelWidth;
    if (FBevelInner != bvNone) Inset += FBevelWidth;
    Rect = ::Rect(Rect.Left + Inset, Rect.Top + Inset, Rect.Right - Inset, Rect.Bottom - Inset);
}

void TCustomPanel::Dispatch(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    // Comes after the base class has handled the move; a frame painted for the old size could
    // otherwise stay visible.
    if (Message.Msg == WM_WINDOWPOSCHANGED && FullRepaint) Invalidate();
}

void TCustomPanel::Paint() {
    TCanvas* C = Canvas();
    TRect R = ClientRect();
    // R is captured by reference: each Frame3D call leaves it at the inside of the frame just
    // drawn, so the calls must run from the outer edge inwards.
    auto Bevel = [&](TBevelCut Cut) {
        if (Cut == bvNone) return;
        TColor TopColor = Cut == bvLowered ? clBtnShadow : clBtnHighlight;
        TColor BottomColor = Cut == bvLowered ? clBtnHighlight : clBtnShadow;
        // bvSpace takes up its width, as AdjustClientRect counts it, but shows no edge.
        if (Cut == bvSpace) TopColor = BottomColor = Color();
        Frame3D(C, R, TopColor, BottomColor, FBevelWidth);
    };
    Bevel(FBevelOuter);
    Frame3D(C, R, Color(), Color(), FBorderWidth);
    Bevel(FBevelInner);
    C->Brush()->SetColor(Color());
    C->FillRect(R);
    C->Font()->Assign(Font());
    RECT TextRect = R;
    gui_detail::CanvasDrawText(
        C, Text(), TextRect,
        DrawTextBiDiModeFlags(DT_EXPANDTABS | DT_VCENTER | DT_SINGLELINE | kAlignmentFlags[FAlignment]));
}
