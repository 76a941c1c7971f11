/*
 * Paints the check box of a list item and finds where a skin keeps its pictures. ReadCheckSkin
 * yields the rectangles that the item painting in the header works from; with them DrawSkinCheck
 * copies a picture pixel by pixel, and without them DrawDefaultCheck draws a frame and a tick.
 */
#include "skin/boxes/SkinCheckMarks.h"

#include "skin/model/SkinData.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinListData.h"

#include <cmath>

namespace {
// The built-in box: a frame from (3, h/2 - 6) to (16, h/2 + 7), the tick at (6, h/2 - 4).
constexpr int kBoxLeft = 3, kBoxRight = 16, kBoxAbove = 6, kBoxBelow = 7, kTickLeft = 6, kTickAbove = 4;
// A grayed picture moves half-way to white; a disabled one shows 40 % over what lies under it.
constexpr double kGrayedBrightness = 0.5;
constexpr double kDisabledOpacity = 0.4;

int Channel(TColor C, int Shift) {
    return static_cast<int>((C >> Shift) & 0xFF);
}

// K is the weight of Over and must lie in 0..1, which keeps each channel in 0..255 and out of its
// neighbour's bits. Channel 100 mixed half-way with 255 gives 177.5, rounded to 178.
TColor Mix(TColor Under, TColor Over, double K) {
    TColor Out = 0;
    for (int Shift : {0, 8, 16}) {
        const int V =
            static_cast<int>(std::lround((1 - K) * Channel(Under, Shift) + K * Channel(Over, Shift)));
        Out |= static_cast<TColor>(V) << Shift;
    }
    return Out;
}
} // namespace

TspCheckSkin ReadCheckSkin(TspSkinData* Data, int ControlIndex) {
    if (!Data || ControlIndex < 0 || static_cast<size_t>(ControlIndex) >= Data->CtrlList.size()) return {};
    const auto* D =
        dynamic_cast<const TspDataSkinCheckListBox*>(Data->CtrlList[static_cast<size_t>(ControlIndex)].get());
    // Empty rectangles have no width, which SkinChecks takes as the sign to use the built-in box.
    if (!D) return {};
    return TspCheckSkin{D->ItemCheckRect, D->CheckImageRect, D->UnCheckImageRect};
}

void DrawSkinCheck(TCanvas* C, int X, int Y, TBitmap* Picture, const TRect& Source, TspCheckLook Look) {
    if (!Picture || RectWidth(Source) <= 0 || RectHeight(Source) <= 0) return;
    TCanvas* P = Picture->Canvas();
    const TColor Key = P->Pixels(Source.Left, Source.Bottom - 1);
    for (int SY = Source.Top; SY < Source.Bottom; ++SY)
        for (int SX = Source.Left; SX < Source.Right; ++SX) {
            const TColor Pix = P->Pixels(SX, SY);
            if (Pix == Key) continue;
            const int DX = X + SX - Source.Left, DY = Y + SY - Source.Top;
            // The disabled look reads what C already holds, so the item's background must be
            // painted first.
            TColor Out = Pix;
            if (Look == TspCheckLook::Grayed)
                Out = Mix(Pix, 0xFFFFFF, kGrayedBrightness);
            else if (Look == TspCheckLook::Disabled)
                Out = Mix(C->Pixels(DX, DY), Pix, kDisabledOpacity);
            C->SetPixels(DX, DY, Out);
        }
}

void DrawDefaultCheck(TCanvas* C, int H, TCheckBoxState State, bool Enabled, bool FillZone) {
    C->Brush()->SetStyle(bsSolid);
    if (FillZone) {
        C->Brush()->SetColor(clWhite);
        C->FillRect(TRect{0, 0, kCheckZoneWidth, H});
    }
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(TRect{kBoxLeft, H / 2 - kBoxAbove, kBoxRight, H / 2 + kBoxBelow});
    // A disabled unchecked item shows the bare frame. With H = 20 the frame spans rows 4 to 16 and
    // the tick starts at row 6.
    if (State == cbGrayed || (State == cbChecked && !Enabled))
        DrawCheckImage(C, kTickLeft, H / 2 - kTickAbove, clGrayText);
    else if (State == cbChecked)
        DrawCheckImage(C, kTickLeft, H / 2 - kTickAbove, clWindowText);
}
