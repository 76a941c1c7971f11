// TImage32: the bitmap's rectangle per scale mode, and painting the background around it.
#include "platform/gui/Image32.h"

#include "platform/gdi/DC.h"

#include <cmath>

namespace {
// Paints a bitmap inside a control and keeps the two in step. The bitmap's change event and both
// setters meet in one handler, which under smResize first fits the control to the bitmap and then
// invalidates it. Painting asks GetBitmapRect for the target rectangle, fills the four bands
// around it and draws the bitmap into it.
constexpr int kImage32Size = 192;
} // namespace

TImage32::TImage32(TComponent* AOwner) : TCustomControl(AOwner), FBitmap(std::make_unique<TBitmap32>()) {
    SetBounds(0, 0, kImage32Size, kImage32Size);
    ControlStyle.Include(csOpaque);
    FBitmap->OnChange = [this](TObject* S) { BitmapChanged(S); };
}

TImage32::~TImage32() {
    // The handler captures this, so it is detached before the members start to go.
    FBitmap->OnChange = nullptr;
}

void TImage32::SetScaleMode(TScaleMode Value) {
    if (Value == FScaleMode) return;
    FScaleMode = Value;
    BitmapChanged(nullptr);
}

void TImage32::SetScale(double Value) {
    // The negated test also turns away NaN, which fails every ordered comparison.
    if (!(Value > 0) || Value == FScale) return;
    FScale = Value;
    BitmapChanged(nullptr);
}

void TImage32::BitmapChanged(TObject*) {
    if (FScaleMode == smResize && !FBitmap->Empty())
        SetBounds(Left(), Top(), FBitmap->Width(), FBitmap->Height());
    Invalidate();
}

void TImage32::Resize() {
    Invalidate();
    TCustomControl::Resize();
}

TRect TImage32::GetBitmapRect() {
    // An empty rectangle makes Paint fill the whole client area and draw no bitmap.
    if (FBitmap->Empty()) return TRect();
    const int CW = ClientWidth(), CH = ClientHeight();
    int W = FBitmap->Width(), H = FBitmap->Height();
    switch (FScaleMode) {
    case smStretch:
        return Rect(0, 0, CW, CH);
    case smScale:
        // Rounds halves away from zero: 15 pixels at 1.5 give 22.5, so 23.
        W = static_cast<int>(std::lround(W * FScale));
        H = static_cast<int>(std::lround(H * FScale));
        break;
    case smNormal:
    case smResize:
        break;
    }
    // Centred; a bitmap larger than the control shows its middle.
    return Bounds((CW - W) / 2, (CH - H) / 2, W, H);
}

void TImage32::Paint() {
    TCanvas* C = Canvas();
    const TRect B = GetBitmapRect();
    const TRect Client = ClientRect();
    C->Brush()->SetColor(Color());
    // Only the background around the bitmap: no flicker under a frame being replaced.
    if (B.Width() <= 0 || B.Height() <= 0) {
        C->FillRect(Client);
        return;
    }
    C->FillRect(Rect(Client.Left, Client.Top, Client.Right, B.Top));
    C->FillRect(Rect(Client.Left, B.Bottom, Client.Right, Client.Bottom));
    // The side bands span just the bitmap's rows, as the bands above and below already cover the
    // corners.
    C->FillRect(Rect(Client.Left, B.Top, B.Left, B.Bottom));
    C->FillRect(Rect(B.Right, B.Top, Client.Right, B.Bottom));
    FBitmap->DrawTo(C->Handle(), B);
}
