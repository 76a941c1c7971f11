// TImage: the picture's place in the control and its painting.
#include "platform/gui/Image.h"

namespace {
// Places a picture inside a windowless control and draws it. A change to the picture or to one of
// the display settings ends in PictureChanged, which adjusts the control's size, the graphic's
// transparency and the control's opaque style before asking for a repaint. DestRect works out the
// target rectangle afresh on each call, and both PictureChanged and Paint rely on it, so the
// opacity test and the drawing use the same geometry.
constexpr int kImageSize = 105;
} // namespace

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>()) {
    ControlStyle.Include(csReplicatable);
    SetBounds(0, 0, kImageSize, kImageSize);
    FPicture->OnChange = [this](TObject* S) { PictureChanged(S); };
}

// Detaches the handler first, so that freeing the picture cannot call back into a control being
// destroyed.
TImage::~TImage() {
    FPicture->OnChange = nullptr;
}

void TImage::SetFlag(bool& Field, bool Value) {
    if (Field == Value) return;
    Field = Value;
    PictureChanged(nullptr);
}

void TImage::SetStretch(bool Value) {
    SetFlag(FStretch, Value);
}
void TImage::SetProportional(bool Value) {
    SetFlag(FProportional, Value);
}
void TImage::SetCenter(bool Value) {
    SetFlag(FCenter, Value);
}
void TImage::SetTransparent(bool Value) {
    SetFlag(FTransparent, Value);
}

void TImage::SetAutoSize(bool Value) {
    TGraphicControl::SetAutoSize(Value);
    PictureChanged(nullptr);
}

void TImage::PictureChanged(TObject*) {
    TGraphic* G = FPicture->Graphic();
    // A graphic without a positive size leaves the bounds alone, so the control does not collapse.
    if (AutoSize() && G && G->Width() > 0 && G->Height() > 0)
        SetBounds(Left(), Top(), G->Width(), G->Height());
    if (G && G->Transparent() != FTransparent) {
        // The graphic tells the picture about its own change: keep that from coming back here.
        auto Saved = std::move(FPicture->OnChange);
        G->SetTransparent(FTransparent);
        FPicture->OnChange = std::move(Saved);
    }
    // An opaque picture that covers the control spares the parent painting underneath.
    const TRect D = DestRect();
    const bool Covers =
        G && !FTransparent && D.Left <= 0 && D.Top <= 0 && D.Right >= Width() && D.Bottom >= Height();
    if (Covers)
        ControlStyle.Include(csOpaque);
    else
        ControlStyle.Exclude(csOpaque);
    Invalidate();
}

TRect TImage::DestRect() {
    int W = FPicture->Width(), H = FPicture->Height();
    const int CW = ClientWidth(), CH = ClientHeight();
    // Proportional without Stretch only scales down: a picture that already fits keeps its own
    // size.
    if (FStretch || (FProportional && (W > CW || H > CH))) {
        if (FProportional && W > 0 && H > 0) {
            // Fit the longer side first, then the other if it still overflows.
            const double Aspect = static_cast<double>(W) / H;
            // A 200 x 100 picture in a 100 x 20 area first becomes 100 x 50; that is too high, so
            // it ends as 40 x 20. Fractions are cut off.
            if (W > H) {
                W = CW;
                H = static_cast<int>(CW / Aspect);
                if (H > CH) {
                    H = CH;
                    W = static_cast<int>(CH * Aspect);
                }
            } else {
                H = CH;
                W = static_cast<int>(CH * Aspect);
                if (W > CW) {
                    W = CW;
                    H = static_cast<int>(CW / Aspect);
                }
            }
        } else {
            // Also reached when a side of the picture is 0, which keeps the aspect division above
            // from dividing by zero.
            W = CW;
            H = CH;
        }
    }
    TRect R(0, 0, W, H);
    // A picture larger than the area gets negative offsets and is cut on both sides: 205 wide in
    // 105 starts at -50.
    if (FCenter) R = Bounds((CW - W) / 2, (CH - H) / 2, W, H);
    return R;
}

void TImage::Paint() {
    TGraphic* G = FPicture->Graphic();
    if (!G || G->Empty()) return;
    Canvas()->StretchDraw(DestRect(), G);
}
