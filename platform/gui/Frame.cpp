// TCustomFrame: a scrolling container that may size itself to its children.
#include "platform/gui/Frame.h"

namespace {
// The size a frame is made with.
constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 240;
} // namespace

TCustomFrame::TCustomFrame(TComponent* AOwner) : TScrollingWinControl(AOwner) {
    ControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    SetBounds(FLeft, FTop, kFrameWidth, kFrameHeight);
}

void TCustomFrame::SetAutoSize(bool Value) {
    if (Value == AutoSize()) return;
    TScrollingWinControl::SetAutoSize(Value);
    if (Value) Realign();
}

void TCustomFrame::AlignControls(TControl* AControl, TRect& Rect) {
    TScrollingWinControl::AlignControls(AControl, Rect);
    if (!AutoSize() || FSizing || ControlCount() == 0) return;
    // A second pass when scroll bars left with the first: their room is not the frame's border.
    for (int Pass = 0; Pass < 2; ++Pass) {
        int Right = 0, Bottom = 0;
        for (int I = 0; I < ControlCount(); ++I) {
            TControl* C = Controls(I);
            if (!C->Visible()) continue;
            // Aligned children follow the frame's size: only the ones placed freely make it.
            if (C->Align() == alNone || C->Align() == alLeft || C->Align() == alCustom)
                Right = std::max(Right, C->Left() + C->Width() + HorzScrollBar()->Position());
            if (C->Align() == alNone || C->Align() == alTop || C->Align() == alCustom)
                Bottom = std::max(Bottom, C->Top() + C->Height() + VertScrollBar()->Position());
        }
        TRect Client = GetClientRect();
        int W = Right + (Width() - Client.Width());
        int H = Bottom + (Height() - Client.Height());
        if ((W == Width() && H == Height()) || !CanAutoSize(W, H)) return;
        FSizing = true;
        try {
            SetBounds(Left(), Top(), W, H);
        } catch (...) {
            FSizing = false;
            throw;
        }
        FSizing = false;
        // This pass of alignment is still running: the children are placed again in the new size.
        Rect = GetClientRect();
        TScrollingWinControl::AlignControls(AControl, Rect);
    }
}
