/*
 * Paints a push button in layers: the face, a title line, then the caption with an image or glyph.
 * CreateButtonImage serves the skinned look and CreateControlDefaultImage the plain one; both pass
 * through DrawTitle, which hands back the room below the title, then FireOnPaint, which can end
 * the painting, and last DrawExContent.
 */
#include "skin/extra/SkinButtonEx.h"

#include "platform/gdi/Graphics.h"
#include "platform/gdi/Text.h"
#include "platform/gui/ImgList.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinMenuData.h"
#include "skin/model/SkinText.h"

using namespace win;

namespace {

// Kept free above a left or right aligned title and on its aligned side; a centred title gets
// none.
constexpr int kTitleInset = 2;

} // namespace

TspSkinButtonEx::TspSkinButtonEx(TComponent* AOwner) : TspSkinButton(AOwner) {
    SkinDataName = "resizebutton";
    SetBounds(Left(), Top(), kButtonExWidth, kButtonExHeight);
}

void TspSkinButtonEx::SetTitle(const std::string& Value) {
    if (FTitle == Value) return;
    FTitle = Value;
    Repaint();
}

void TspSkinButtonEx::SetTitleAlignment(TAlignment Value) {
    if (FTitleAlignment == Value) return;
    FTitleAlignment = Value;
    Repaint();
}

TRect TspSkinButtonEx::DrawTitle(TCanvas* C, TRect R, bool Pressed) {
    if (FTitle.empty()) return R;
    TFont* F = C->Font();
    // Bold is for the title only and is taken off again below, because the content is drawn with
    // the same canvas font.
    F->SetStyle(F->Style() + TFontStyles{fsBold});
    TRect T = R;
    if (FTitleAlignment == taLeftJustify) {
        T.Top += kTitleInset;
        T.Left += kTitleInset;
    } else if (FTitleAlignment == taRightJustify) {
        T.Top += kTitleInset;
        T.Right -= kTitleInset;
    }
    // A pressed title moves one pixel right and down.
    if (Pressed) {
        T.Left += 1;
        T.Right += 1;
        T.Top += 1;
    }
    const int H = C->TextHeight(FTitle);
    T.Bottom = T.Top + H;
    C->Brush()->SetStyle(bsClear);
    RECT Box = T;
    DrawText(CanvasTextDC(C), FTitle.c_str(), static_cast<int>(FTitle.size()), &Box,
             kAlignmentFlags[FTitleAlignment] | DT_EXPANDTABS);
    F->SetStyle(F->Style() - TFontStyles{fsBold});
    // Only the text height is taken off, not the inset or the pressed shift, so the content's room
    // is the same in both states. With R.Top at 4 and a height of 16 the content starts at 20.
    R.Top += H;
    return R;
}

void TspSkinButtonEx::DrawExContent(TCanvas* C, const TRect& R, bool ADown, bool AMouseIn, bool Pressed,
                                    bool GlyphPressed, bool Glow) {
    // The first source that applies wins: the images menu's content, then a valid image of the
    // list, then the glyph.
    if (DrawImagesMenuContent(C, R, Caption(), Pressed)) return;
    const TColor GlowColor =
        SkinData() && SkinData()->SkinColors ? SkinData()->SkinColors->cHighLight : clHighlight;
    // An index outside the list falls through to the glyph instead of reaching the drawing call.
    if (ImageList() && ImageIndex() >= 0 && ImageIndex() < ImageList()->Count()) {
        if (Glow)
            DrawImageAndTextGlow2(C, R, Margin(), Spacing(), Layout(), Caption(), ImageIndex(), ImageList(),
                                  Pressed, Enabled(), false, 0, GlowColor, GlowSize);
        else
            DrawImageAndText2(C, R, Margin(), Spacing(), Layout(), Caption(), ImageIndex(), ImageList(),
                              Pressed, Enabled(), false, 0);
        return;
    }
    // The glyph's cell depends on the button's state, and its pressed look on GlyphPressed, which
    // the plain face sets apart from Pressed.
    const int Cell = GetGlyphNum(NumGlyphs(), Enabled(), ADown, AMouseIn);
    if (Glow)
        DrawGlyphAndTextGlow2(C, R, Margin(), Spacing(), Layout(), Caption(), Glyph(), NumGlyphs(), Cell,
                              GlyphPressed, false, 0, GlowColor, GlowSize);
    else
        DrawGlyphAndText2(C, R, Margin(), Spacing(), Layout(), Caption(), Glyph(), NumGlyphs(), Cell,
                          GlyphPressed, false, 0);
}

void TspSkinButtonEx::CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) {
    // Outside the skin's size only a picture that stretches both ways carries the title.
    if (!UseSkinSize && ResizeMode != kspResizeBoth)
        return TspSkinButton::CreateButtonImage(B, R, ADown, AMouseIn);
    TRect Content = ComposeStateImage(B, R, ADown, AMouseIn);
    TCanvas* C = B->Canvas();
    // Drawn before the title and content, so these lie over the focus mark.
    if (FSkin.ShowFocus && Focused()) {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(SkinData()->SkinColors->cBtnFace);
        DrawSkinFocusRect(C, Content);
        C->Brush()->SetStyle(bsClear);
    }
    const bool Pressed = ADown && AMouseIn;
    Content = DrawTitle(C, Content, Pressed);
    // The title is already on the bitmap here; a false result leaves out only the caption and
    // image.
    if (!FireOnPaint(C, Content, ADown, AMouseIn)) return;
    DrawExContent(C, Content, ADown, AMouseIn, Pressed, Pressed, GlowEffect && AMouseIn);
}

void TspSkinButtonEx::CreateControlDefaultImage(TBitmap* B) {
    const TRect R = GetClientRect();
    TCanvas* C = B->Canvas();
    SetFaceFont(C, false);
    if (!Enabled()) C->Font()->SetColor(clBtnShadow);
    // Down goes before the pointer or focus: a button that shows down keeps that face while the
    // pointer is over it.
    const bool DownFace = PushButtonShowsDown(FaceState());
    DrawDefaultFace(C, R,
                    DownFace                  ? TspDefaultFace::Down
                    : FMouseIn || IsFocused() ? TspDefaultFace::Active
                                              : TspDefaultFace::Normal);
    C->Brush()->SetStyle(bsClear);
    const TRect Content = DrawTitle(C, R, Down() && FMouseIn);
    if (!FireOnPaint(C, Content, Down(), FMouseIn)) return;
    // The plain face passes false for the glow, whatever GlowEffect says.
    DrawExContent(C, Content, Down(), FMouseIn, Down() && FMouseIn, DownFace, false);
}
