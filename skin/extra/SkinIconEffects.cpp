/*
 * Builds and draws icon effects from the pictures of a PNG list. Each function that takes an index
 * goes through IconPicture, so a missing list or a bad index yields no picture and nothing is
 * drawn. Reflections are made once into a bitmap the caller keeps and draws later, while
 * DrawIconGlow builds its glow anew on each call.
 */
#include "skin/extra/SkinIconEffects.h"

#include "platform/gdi/Graphics.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinMenuData.h"
#include "skin/model/SpBitmap.h"
#include "skin/model/SpEffectText.h"
#include "skin/model/SpPngImageList.h"

TspPngImage* IconPicture(TspPngImageList* Images, int Index) {
    if (!Images || Index < 0 || Index >= Images->PngImages()->Count()) return nullptr;
    return Images->PngImages()->Items(Index)->PngImage();
}

void MakeIconReflection(TspBitmap& B, TspPngImageList* Images, int Index, bool Faint) {
    B.SetSize(0, 0);
    TspPngImage* P = IconPicture(Images, Index);
    if (!P) return;
    MakeCopyFromPng(&B, P);
    if (B.Empty()) return;
    if (Faint)
        B.Reflection2();
    else
        B.Reflection();
    B.SetAlphaBlend(true);
}

std::unique_ptr<TspBitmap> MakeIconGlow(TspPngImageList* Images, int Index, TColor Color) {
    TspPngImage* P = IconPicture(Images, Index);
    if (!P) return nullptr;
    auto G = std::make_unique<TspBitmap>();
    G->SetSize(Images->Width() + 2 * kIconGlowMargin, Images->Height() + 2 * kIconGlowMargin);
    MakeBlurBlank(G.get(), P, kIconGlowMargin);
    Blur(G.get(), kIconGlowMargin);
    // The blurred red is how strongly the glow shows.
    const TColor RGB = ColorToRGB(Color);
    // TColor keeps red in the low byte and the bitmap keeps blue there, so the two are swapped.
    const TspColor Base = (TspColor(RGB & 0xFF) << 16) | (RGB & 0xFF00) | ((RGB >> 16) & 0xFF);
    for (int I = 0, N = G->Width() * G->Height(); I < N; ++I) {
        const TspColor Px = G->PixelData()[I];
        // The blurred red value becomes the opacity: red 0x80 with colour 0xFFFF00 gives
        // 0x8000FFFF.
        G->PixelData()[I] = (((Px >> 16) & 0xFF) << 24) | Base;
    }
    G->SetAlphaBlend(true);
    return G;
}

void DrawIconGlow(TCanvas* C, TspPngImageList* Images, int Index, int X, int Y, TColor Color,
                  const int* MirrorY) {
    std::unique_ptr<TspBitmap> G = MakeIconGlow(Images, Index, Color);
    if (!G) return;
    G->Draw(C, X - kIconGlowMargin, Y - kIconGlowMargin);
    if (!MirrorY) return;
    // The glow bitmap itself is turned over, so the upright copy has to be drawn first.
    G->Reflection3();
    G->SetAlphaBlend(true);
    G->Draw(C, X - kIconGlowMargin, *MirrorY - kIconGlowMargin);
}

void DrawIcon(TCanvas* C, TspPngImageList* Images, int Index, int X, int Y, bool Enabled) {
    if (!IconPicture(Images, Index)) return;
    Images->Draw(C, X, Y, Index, Enabled);
}

void DrawIconReflection(TCanvas* C, TspBitmap& Reflection, int X, int Y) {
    if (Reflection.Empty()) return;
    Reflection.Draw(C, X, Y);
}

void DrawIconCursor(TCanvas* C, const TRect& R, TColor Color) {
    DrawBlurMarker(C, R, Color);
}

// A loaded skin with neither source still returns true and leaves both colours alone, so the
// caller sets defaults beforehand.
bool SkinBarColors(TspSkinData* S, TColor& Text, TColor& Hot) {
    if (!S || S->Empty) return false;
    const int I = S->GetControlIndex("stdlabel");
    const auto* D =
        I == -1 ? nullptr : dynamic_cast<const TspDataSkinStdLabelControl*>(S->CtrlList[size_t(I)].get());
    if (D) {
        Text = D->FontColor;
        Hot = D->ActiveFontColor;
    } else if (S->SkinColors) {
        Text = S->SkinColors->cBtnText;
        Hot = S->SkinColors->cBtnHighLight;
    }
    return true;
}
