/*
 * Draws and runs a push button whose outline comes from a bitmap. A change of the face bitmap, or
 * of a bevel or border setting, ends in BitmapChanged, which grows the raised and sunken images
 * out of the face and takes the hit-test mask from the raised one. Paint picks an image by FState,
 * and the mouse methods switch FState while FDragging marks a held press. When a form is loaded,
 * the stored images are used as they are and Loaded rebuilds the mask.
 */
#include "rz/base/RzShapeButton.h"

#include "platform/core/Filer.h"
#include "platform/core/Stream.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Text.h"
#include "platform/gui/Menus.h"
#include "platform/win/Paint.h"
#include "rz/base/RzColors.h"
#include "rz/base/RzGraphics.h"

#include <algorithm>

using namespace win;

TRzShapeButton::TRzShapeButton(TComponent* AOwner)
    : TGraphicControl(AOwner), FBitmap(std::make_unique<TBitmap>()), FBitmapUp(std::make_unique<TBitmap>()),
      FBitmapDown(std::make_unique<TBitmap>()) {
    ControlStyle = {csCaptureMouse, csOpaque};
    // The bitmap is still empty here, so auto-size does not interfere and the default size stands.
    SetBounds(0, 0, kDefaultSize, kDefaultSize);
    SetParentFont(true);
    FBitmap->OnChange = [this](TObject* S) { BitmapChanged(S); };
}

TRzShapeButton::~TRzShapeButton() {
    // FBitmap is declared first and so destroyed last; a change notice at that point would reach
    // images and a mask that are already gone.
    FBitmap->OnChange = nullptr;
}

// Copies the pixels into the button's own bitmap; the OnChange hook set in the constructor then
// rebuilds the images and the mask.
void TRzShapeButton::SetBitmap(TBitmap* Value) {
    FBitmap->Assign(Value);
}

void TRzShapeButton::SetAutoSize(bool Value) {
    if (Value == FAutoSize) return;
    FAutoSize = Value;
    // Applying the present bounds again lets SetBounds replace the size by the bitmap's. Switching
    // auto-size off leaves the size as it is.
    SetBounds(Left(), Top(), Width(), Height());
}

void TRzShapeButton::SetBevelWidth(int Value) {
    // Clamping comes before the comparison in Regenerate, so asking for 5 when the width is
    // already 2 rebuilds nothing; negative widths become 0.
    Regenerate(FBevelWidth, std::clamp(Value, 0, kMaxBevelWidth));
}

void TRzShapeButton::SetCaptionPosition(TRzCaptionPosition Value) {
    if (Value == FCaptionPosition) return;
    FCaptionPosition = Value;
    Invalidate();
}

// Setting either coordinate also switches the caption from centred to free placement.
void TRzShapeButton::SetCaptionXY(int X, int Y) {
    FCaptionX = X;
    FCaptionY = Y;
    FCaptionPosition = cpXY;
    Invalidate();
}

void TRzShapeButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // With auto-size the requested size is overridden: a 32 by 20 bitmap gives a control of 36 by
    // 24. While the form is being read, the stored size is kept.
    if (!ComponentState().Contains(csReading) && FAutoSize && FBitmap && !FBitmap->Empty()) {
        AWidth = FBitmap->Width() + kAutoSizeMargin;
        AHeight = FBitmap->Height() + kAutoSizeMargin;
    }
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

std::vector<bool> TRzShapeButton::MaskOf(TBitmap* Image) const {
    std::vector<bool> M(static_cast<size_t>(Image->Width() * Image->Height()));
    // The key is the face's transparent colour even when Image is a generated one, because
    // GenerateImage leaves the outside pixels as they were in the face.
    const TColor Key = ColorToRGB(FBitmap->TransparentColor());
    for (int Y = 0; Y < Image->Height(); ++Y)
        for (int X = 0; X < Image->Width(); ++X)
            M[Y * Image->Width() + X] = Image->Canvas()->Pixels(X, Y) != Key;
    return M;
}

void TRzShapeButton::GenerateImage(TBitmap* Image, bool Down) {
    Image->Assign(FBitmap.get());
    const int W = FBitmap->Width(), H = FBitmap->Height();
    const std::vector<bool> Shape = MaskOf(FBitmap.get());
    const TColor Key = ColorToRGB(FBitmap->TransparentColor());
    TColor Highlight = ColorToRGB(FBevelHighlightColor);
    // A highlight equal to the key would read as outside in the next MaskOf and be painted
    // through, so it is darkened by one step.
    if (Highlight == Key) Highlight = DarkerColor(Highlight, 1);
    const TColor Shadow = ColorToRGB(FBevelShadowColor);
    const int Rings = FBevelWidth + (FBorderStyle == bsSingle ? 1 : 0);
    for (int I = 1; I <= Rings; ++I) {
        // Taken once per ring, before either side is painted, so side B may paint over side A
        // within the ring but not over earlier rings or the face.
        const std::vector<bool> Before = MaskOf(Image);
        const bool Border = FBorderStyle == bsSingle && I == Rings;
        // Side A: offsets to the right and below; side B, painted second: to the left and above.
        for (const bool SideA : {true, false}) {
            if (Down && SideA && I == Rings) continue; // the sunken image lacks the outer lower-right
            // Raised, side A gets the shadow and side B the highlight; sunken, the two are
            // swapped.
            TColor Color = Border ? ColorToRGB(FBorderColor) : (SideA != Down ? Shadow : Highlight);
            std::vector<TPoint> Offsets;
            // Side B stops one short, which leaves the lower-left and upper-right corners to side
            // A. For I = 1 side B has the offsets (-1,-1), (-1,0) and (0,-1).
            for (int D = -I; D <= (SideA ? I : I - 1); ++D) {
                Offsets.emplace_back(SideA ? I : -I, D);
                Offsets.emplace_back(D, SideA ? I : -I);
            }
            for (int Y = 0; Y < H; ++Y)
                for (int X = 0; X < W; ++X) {
                    if (!Shape[Y * W + X]) continue;
                    for (const TPoint& O : Offsets) {
                        const int PX = X + O.X, PY = Y + O.Y;
                        // Ring pixels beyond the bitmap are dropped, so a shape that touches the
                        // edge has no bevel there.
                        if (PX < 0 || PY < 0 || PX >= W || PY >= H || Before[PY * W + PX]) continue;
                        Image->Canvas()->SetPixels(PX, PY, Color);
                    }
                }
        }
    }
}

void TRzShapeButton::BitmapChanged(TObject*) {
    SetBounds(Left(), Top(), Width(), Height());
    // During loading the images come from the form, and generating them here would replace them.
    if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading)) return;
    if (FBitmap->Empty()) {
        FBitmapUp->SetSize(0, 0);
        FBitmapDown->SetSize(0, 0);
        // An empty mask makes PtInMask accept every point.
        FMask.clear();
        Invalidate();
        return;
    }
    GenerateImage(FBitmapUp.get(), false);
    GenerateImage(FBitmapDown.get(), true);
    // The raised image has the complete outer ring, so its mask serves both states and the outline
    // does not change under a press.
    FMask = MaskOf(FBitmapUp.get());
    FMaskWidth = FBitmapUp->Width();
    FMaskHeight = FBitmapUp->Height();
    Invalidate();
}

void TRzShapeButton::Loaded() {
    TGraphicControl::Loaded();
    // The images came with the form: only the mask is rebuilt, from the face and the raised image.
    if (FBitmap->Empty() || FBitmapUp->Empty()) return;
    const std::vector<bool> Face = MaskOf(FBitmap.get());
    FMask = MaskOf(FBitmapUp.get());
    // A face pixel counts as inside even if the stored raised image has the transparent colour
    // there.
    for (size_t I = 0; I < FMask.size() && I < Face.size(); ++I)
        FMask[I] = FMask[I] || Face[I];
    FMaskWidth = FBitmapUp->Width();
    FMaskHeight = FBitmapUp->Height();
}

bool TRzShapeButton::PtInMask(int X, int Y) const {
    if (FMask.empty()) return true;
    // The mask has the bitmap's size, not the control's: with a 32 pixel wide mask, X = 33 in the
    // auto-size margin is outside.
    if (X < 0 || Y < 0 || X >= FMaskWidth || Y >= FMaskHeight) return false;
    return FMask[Y * FMaskWidth + X];
}

bool TRzShapeButton::Inside(int X, int Y) const {
    if (FPreciseClick) return PtInMask(X, Y);
    return X >= 0 && X < Width() && Y >= 0 && Y <= Height();
}

void TRzShapeButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled()) return;
    if (!FPreciseClick || PtInMask(X, Y)) {
        FState = bsDown;
        Repaint();
    }
    // Set even when a precise press misses the shape, so that sliding into the shape with the
    // button held sinks it and a release there clicks.
    FDragging = true;
}

void TRzShapeButton::MouseMove(TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    const bool InShape = PtInMask(X, Y);
    // Outside the shape the hint is put aside once; FHintSaved keeps a second move from saving the
    // switched-off values over the real ones. The cursor branch below is reached only with precise
    // clicks on and precise hints off.
    if (!InShape && FPreciseShowHint) {
        if (!FHintSaved) {
            FSavedShowHint = ShowHint();
            FSavedParentShowHint = ParentShowHint();
            FHintSaved = true;
            SetShowHint(false);
            SetParentShowHint(false);
        }
    } else if (InShape || !FPreciseClick) {
        if (FHintSaved) {
            SetShowHint(FSavedShowHint);
            SetParentShowHint(FSavedParentShowHint);
            FHintSaved = false;
        }
        if (FCursorSaved) {
            SetCursor(FSavedCursor);
            FCursorSaved = false;
        }
    } else if (!FCursorSaved) {
        FSavedCursor = Cursor();
        FCursorSaved = true;
        SetCursor(crDefault);
    }
    if (!FDragging) return;
    const TButtonState New = Inside(X, Y) ? bsDown : bsUp;
    // Repaints only when the pointer crosses the outline, not on each move.
    if (New == FState) return;
    FState = New;
    Repaint();
}

void TRzShapeButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!FDragging) return;
    FDragging = false;
    const bool In = Inside(X, Y);
    if (FState == bsDown) {
        FState = bsUp;
        Repaint();
    }
    // The click comes last, so its handler finds the button raised and the press finished.
    if (In) Click();
}

// Ends a press as MouseUp does, but without a click.
void TRzShapeButton::CancelPress() {
    if (!FDragging) return;
    FDragging = false;
    if (FState != bsDown) return;
    FState = bsUp;
    Repaint();
}

void TRzShapeButton::Invalidate() {
    TWinControl* P = Parent();
    if ((Visible() || ComponentState().Contains(csDesigning)) && P && P->HandleAllocated()) {
        const RECT R = BoundsRect();
        // The parent's window is invalidated with erasing, since the parent has to show again
        // around the shape.
        InvalidateRect(P->Handle(), &R, TRUE);
        return;
    }
    TGraphicControl::Invalidate();
}

TRect TRzShapeButton::GetCaptionRect() {
    if (FCaptionPosition == cpCentered) return ClientRect();
    RECT R{0, 0, ClientWidth(), 0};
    Canvas()->Font()->Assign(Font());
    const std::string Text = Caption();
    // Only measures. Text of 40 by 13 with the caption at (10, 5) gives the rectangle (10, 5, 50,
    // 18).
    DrawText(Canvas()->Handle(), Text.c_str(), -1, &R, DT_CALCRECT);
    return TRect(R.left + FCaptionX, R.top + FCaptionY, R.right + FCaptionX, R.bottom + FCaptionY);
}

void TRzShapeButton::DrawButtonText(const TRect& Rect) {
    TRect R = Rect;
    // The caption moves by the same pixel as the sunken image in Paint.
    if (FState == bsDown) R = TRect(R.Left + 1, R.Top + 1, R.Right + 1, R.Bottom + 1);
    // A clear brush keeps the text background from covering the image.
    Canvas()->Brush()->SetStyle(bsClear);
    Canvas()->Font()->Assign(Font());
    RECT W = R;
    const std::string Text = Caption();
    DrawText(Canvas()->Handle(), Text.c_str(), -1, &W, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    Canvas()->Brush()->SetStyle(bsSolid);
}

void TRzShapeButton::Paint() {
    TCanvas* C = Canvas();
    const bool Designing = ComponentState().Contains(csDesigning);
    if (Designing) {
        C->Pen()->SetStyle(psDash);
        C->Brush()->SetStyle(bsClear);
        C->Rectangle(0, 0, Width(), Height());
        C->Pen()->SetStyle(psSolid);
        C->Brush()->SetStyle(bsSolid);
    }
    // Only up and down have images, so other states fall back to up; in the designer the button is
    // shown raised.
    if (Designing || FState == bsDisabled || FState == bsExclusive) FState = bsUp;
    TBitmap* Image = FState == bsUp ? FBitmapUp.get() : FBitmapDown.get();
    if (!Image->Empty()) {
        const int Shift = FState == bsDown ? 1 : 0;
        DrawTransparentBitmap(C, Image, Bounds(Shift, Shift, Image->Width(), Image->Height()),
                              Rect(0, 0, Image->Width(), Image->Height()), FBitmap->TransparentColor());
    }
    if (!Caption().empty()) DrawButtonText(GetCaptionRect());
}

void TRzShapeButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_HITTEST: {
        const POINT P = LParamToPoint(Message.LParam);
        // Outside the shape the control reports no hit, whatever FPreciseClick says.
        Message.Result = PtInMask(P.x, P.y) ? HTCLIENT : HTNOWHERE;
        return;
    }
    case CM_DIALOGCHAR:
        if (IsAccel(Message.WParam, Caption()) && Enabled()) {
            // The accelerator clicks directly, without showing the pressed image.
            Click();
            Message.Result = 1;
            return;
        }
        break;
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
        TGraphicControl::Dispatch(Message);
        Invalidate();
        return;
    case CM_SYSCOLORCHANGE:
        TGraphicControl::Dispatch(Message);
        // The bevel colours may be system colours, and they are already fixed as pixels in the
        // images, so the images must be made again.
        BitmapChanged(nullptr);
        return;
    default:
        break;
    }
    TGraphicControl::Dispatch(Message);
}

void TRzShapeButton::DefineProperties(TFiler* Filer) {
    TGraphicControl::DefineProperties(Filer);
    const auto Image = [Filer](const char* Name, TBitmap* B) {
        Filer->DefineBinaryProperty(
            Name, [B](TStream* S) { B->LoadFromStream(S); }, [B](TStream* S) { B->SaveToStream(S); },
            !B->Empty());
    };
    // Both images are stored with the form when not empty; Loaded relies on the raised one to
    // rebuild the mask.
    Image("BitmapUp", FBitmapUp.get());
    Image("BitmapDown", FBitmapDown.get());
}
