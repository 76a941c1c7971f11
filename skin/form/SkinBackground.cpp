/*
 * Fills an area with a background picture by tiling, full stretching or repeated strips, and draws
 * nothing when the picture or the area has no size.
 */
#include "skin/form/SkinBackground.h"

#include "platform/gdi/Graphics.h"

void DrawSkinBackground(TCanvas* C, TBitmap* B, int W, int H, bool AStretch, TspStretchType AType) {
    const int BW = B->Width(), BH = B->Height();
    if (BW <= 0 || BH <= 0 || W <= 0 || H <= 0) return;
    if (!AStretch) {
        // The inclusive bound covers a partial last tile: height 250 with a 100-pixel picture
        // gives rows at 0, 100 and 200.
        for (int Y = 0; Y <= H / BH; ++Y)
            for (int X = 0; X <= W / BW; ++X)
                C->Draw(X * BW, Y * BH, B);
        return;
    }
    if (AType == spstFull) {
        C->StretchDraw(TRect{0, 0, W, H}, B);
        return;
    }
    const bool Vert = AType == spstVert;
    TBitmap Strip;
    Strip.SetPixelFormat(pf24bit);
    // Stretching happens once, along one side only; the repeats are then plain copies.
    Strip.SetSize(Vert ? W : BW, Vert ? BH : H);
    Strip.Canvas()->StretchDraw(TRect{0, 0, Strip.Width(), Strip.Height()}, B);
    const int Count = Vert ? H / BH : W / BW;
    for (int I = 0; I <= Count; ++I)
        C->Draw(Vert ? 0 : I * BW, Vert ? I * BH : 0, &Strip);
}
