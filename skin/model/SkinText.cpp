/*
 * Places and draws captions with an optional picture, and measures or shortens texts. The eight
 * public caption functions only pack their arguments into a TCaptionPicture and a TCaptionStyle;
 * DrawCaptionAndPicture does the work for all of them: it measures the text, places it with
 * CalcLCoord, then paints halo, text, picture and colour bar in that order. The DrawText calls go
 * through SPDrawSkinText, which gets a prepared DC from CanvasTextDC. Pen and brush settings
 * changed on the canvas along the way are not put back.
 */
#include "skin/model/SkinText.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/Text.h"
#include "platform/gui/ImgList.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SpBitmap.h"
#include "skin/model/SpEffectText.h"

#include <memory>

namespace {

constexpr char kEllipsis[] = "...";
// The caption block is drawn 2 pixels wider than measured, so that italic overhangs are not cut.
constexpr int kCaptionSlack = 2;
constexpr int kTextLeftIndent = 2;

// What a caption is drawn beside: its size, how to draw it, and the width its colour bar spans.
struct TCaptionPicture {
    // The size of one cell, used for the layout. Zero in either direction means that there is no
    // picture.
    int Width = 0;
    int Height = 0;
    // For a glyph strip this is the width of the whole strip, not of one cell; for an image list
    // it equals Width.
    int BarWidth = 0;
    int BarHeight = 0;
    // Borrowed from the caller, like Images. GlyphPicture and ListPicture set at most one of the
    // two, and the drawing code picks its branch by testing Images.
    TBitmap* Glyph = nullptr;
    int NumGlyphs = 1;
    int GlyphNum = 1;
    // Or an image of an image list, drawn by the list with the enabled flag.
    TCustomImageList* Images = nullptr;
    int ImageIndex = -1;
    bool Enabled = true;
};

struct TCaptionStyle {
    bool Centred = true;
    bool Glow = false;
    // Matters only when the bar is drawn with neither caption nor picture.
    bool PressedBarShift = true;
    TColor GlowColor = clBlack;
    int GlowSize = 0;
};

// LineTo leaves out its end point, so the line covers X1 to X2 - 1.
void BarLine(TCanvas* Canvas, int X1, int X2, int Y) {
    Canvas->MoveTo(X1, Y);
    Canvas->LineTo(X2, Y);
}

// Paints a blurred silhouette of the picture in the glow colour. The work bitmap is GlowSize
// larger on each side to give the blur room: a 16 x 16 image with size 4 needs 24 x 24, drawn 4
// pixels up and left so that it stays aligned with the picture. There must be a picture, since
// Glyph is used unchecked when Images is null.
void DrawGlyphGlow(TCanvas* Canvas, const TCaptionPicture& Picture, int GX, int GY,
                   const TCaptionStyle& Style) {
    const int S = Style.GlowSize;
    TspBitmap Glow;
    if (Picture.Images) {
        Glow.SetSize(Picture.Width + 2 * S, Picture.Height + 2 * S);
        MakeBlurBlank3(&Glow, Picture.Images, Picture.ImageIndex, S);
    } else {
        Glow.SetSize(Picture.Glyph->Width() + 2 * S, Picture.Glyph->Height() + 2 * S);
        MakeBlurBlank2(&Glow, Picture.Glyph, S);
    }
    Blur(&Glow, S);
    // The top byte is cleared so that the alpha can be put in with a plain OR below.
    const TspColor Color = FromRGB(Style.GlowColor) & 0x00FFFFFFu;
    for (int Y = 0; Y < Glow.Height(); ++Y) {
        TspColor* Line = Glow.GetScanLine(Y);
        // The blurred red channel becomes the alpha and the colour is the same everywhere: red
        // 0x80 gives alpha 0x80, red 0 leaves the pixel fully transparent.
        for (int X = 0; X < Glow.Width(); ++X)
            Line[X] = (TspColor(RedOf(Line[X])) << 24) | Color;
    }
    Glow.SetAlphaBlend(true);
    Glow.Draw(Canvas, GX - S, GY - S);
}

void DrawCaptionAndPicture(TCanvas* Canvas, const TRect& R, int Margin, int Spacing, TspButtonLayout Layout,
                           const std::string& Caption, const TCaptionPicture& Picture, bool ADown,
                           bool ADrawColorBar, TColor ABarColor, const TCaptionStyle& Style) {
    const bool HasPicture = Picture.Width > 0 && Picture.Height > 0;
    int TW = 0, TH = 0;
    if (!Caption.empty()) {
        // Measured at the origin, as only the size is wanted. The picture's share is taken off in
        // the direction in which the two are stacked, so an R 100 wide with a 16 pixel picture on
        // the left wraps the text at 84.
        TRect M(0, 0, R.Width(), R.Height());
        if (Layout == blGlyphLeft || Layout == blGlyphRight)
            M.Right -= Picture.Width;
        else
            M.Bottom -= Picture.Height;
        SPDrawSkinText(Canvas, Caption, M, win::DT_CALCRECT | win::DT_EXPANDTABS | win::DT_WORDBREAK);
        TW = M.Width();
        TH = M.Height();
    }
    // An image-list caption always draws without a background; a glyph caption only with a text.
    if (!Caption.empty() || Picture.Images) Canvas->Brush()->SetStyle(bsClear);
    int TX, TY, GX, GY;
    CalcLCoord(Layout, R, Picture.Width, Picture.Height, TW, TH, Spacing, Margin, TX, TY, GX, GY);
    // Pressed look: text and picture move together by one pixel right and down.
    if (ADown) {
        ++TX;
        ++TY;
        ++GX;
        ++GY;
    }
    // A single line looks nearly the same centred or not, since its block is only the slack wider
    // than the text; the difference shows with several lines of unequal width.
    const win::UINT Format =
        win::DT_EXPANDTABS | win::DT_WORDBREAK | win::DT_VCENTER | (Style.Centred ? win::DT_CENTER : 0);
    TRect Block(TX, TY, TX + TW + kCaptionSlack, TY + TH);
    // Halo first, so that the text and the picture painted later lie on top of it. The HasPicture
    // test also keeps DrawGlyphGlow away from a null Glyph.
    if (Style.Glow && HasPicture) DrawGlyphGlow(Canvas, Picture, GX, GY, Style);
    if (!Caption.empty()) {
        if (Style.Glow)
            DrawEffectText(Canvas, Block, Caption, Format, 0, Style.GlowColor, Style.GlowSize);
        else
            SPDrawSkinText(Canvas, Caption, Block, Format);
    }
    if (HasPicture) {
        if (Picture.Images)
            Picture.Images->Draw(Canvas, GX, GY, Picture.ImageIndex, Picture.Enabled);
        else
            DrawGlyph(Canvas, GX, GY, Picture.Glyph, Picture.NumGlyphs, Picture.GlyphNum);
        if (ADrawColorBar) {
            Canvas->Pen()->SetColor(ABarColor);
            // Covers the last two rows of the picture and one row below it: GY 10 and height 16
            // give rows 24, 25 and 26.
            for (int Row = -2; Row <= 0; ++Row)
                BarLine(Canvas, GX, GX + Picture.BarWidth, GY + Picture.BarHeight + Row);
        }
    } else if (ADrawColorBar) {
        if (!Caption.empty()) {
            Canvas->Pen()->SetColor(ABarColor);
            // Block.Bottom is exclusive, so this paints the last row of the text block and the two
            // rows below it.
            for (int Row = -1; Row <= 1; ++Row)
                BarLine(Canvas, Block.Left, Block.Right, Block.Bottom + Row);
        } else {
            // With nothing else to show, the bar becomes a filled box. Pressed, it moves one pixel
            // down at the same height and does not move sideways: an R of (0, 0, 24, 22) gives (4,
            // 4, 22, 18), or (4, 5, 22, 19) when shifted.
            const bool Shift = ADown && Style.PressedBarShift;
            Canvas->Brush()->SetStyle(bsSolid);
            Canvas->Brush()->SetColor(ABarColor);
            Canvas->FillRect(
                TRect(R.Left + 4, R.Top + (Shift ? 5 : 4), R.Right - 2, R.Bottom - (Shift ? 3 : 4)));
        }
    }
}

TCaptionPicture GlyphPicture(TBitmap* Glyph, int NumGlyphs, int GlyphNum) {
    TCaptionPicture P;
    // The default result has size 0, so a missing or empty strip leaves a caption laid out on its
    // own. The cell count test also guards the division below.
    if (!Glyph || Glyph->Empty() || NumGlyphs < 1) return P;
    P.Glyph = Glyph;
    P.NumGlyphs = NumGlyphs;
    P.GlyphNum = GlyphNum;
    // A strip 64 wide with 4 cells gives 16 for the layout.
    P.Width = Glyph->Width() / NumGlyphs;
    P.Height = Glyph->Height();
    P.BarWidth = Glyph->Width();
    P.BarHeight = Glyph->Height();
    return P;
}

TCaptionPicture ListPicture(TCustomImageList* Images, int ImageIndex, bool Enabled) {
    TCaptionPicture P;
    // A bad index leaves Images null too, so the rest of the drawing treats it like a caption
    // without any picture.
    if (!Images || ImageIndex < 0 || ImageIndex >= Images->Count()) return P;
    P.Images = Images;
    P.ImageIndex = ImageIndex;
    P.Enabled = Enabled;
    P.Width = P.BarWidth = Images->Width();
    P.Height = P.BarHeight = Images->Height();
    return P;
}

// The image-list forms: only the plain centred one shifts its bar fill when pressed.
TCaptionStyle ListStyle(bool Centred, bool Glow, TColor GlowColor = clBlack, int GlowSize = 0) {
    TCaptionStyle Style;
    Style.Centred = Centred;
    Style.PressedBarShift = Centred && !Glow;
    Style.Glow = Glow;
    Style.GlowColor = GlowColor;
    Style.GlowSize = GlowSize;
    return Style;
}

// The start of the last UTF-8 character of S.
std::size_t LastCharStart(const std::string& S) {
    // S must not be empty, or the subtraction would wrap around.
    std::size_t I = S.size() - 1;
    // UTF-8 continuation bytes have the top bits 10. For the bytes 61 C3 A9 the walk skips A9 and
    // stops at C3, index 1, so a character is removed whole.
    while (I > 0 && (static_cast<unsigned char>(S[I]) & 0xC0) == 0x80)
        --I;
    return I;
}

// Removes one character at a time and measures again with the dots added. If each character and
// dot is 10 wide, "abcdefgh" in a width of 50 ends as "ab...". A text that already fits is left
// unchanged.
template <class Measure> void ShortenByWidth(std::string& S, int Width, Measure&& TextWidth) {
    if (TextWidth(S) <= Width) return;
    while (!S.empty()) {
        S.erase(LastCharStart(S));
        if (TextWidth(S + kEllipsis) <= Width) break;
    }
    // Reached on both ways out of the loop, so a text trimmed to nothing still gets the dots, even
    // if they are wider than Width.
    S += kEllipsis;
}

} // namespace

void CalcLCoord(TspButtonLayout Layout, const TRect& R, int GlyphWidth, int GlyphHeight, int TextWidth,
                int TextHeight, int Spacing, int Margin, int& TX, int& TY, int& GX, int& GY) {
    const int GW = GlyphWidth, GH = GlyphHeight, TWd = TextWidth, THt = TextHeight;
    // Without a picture the gap is dropped, so that the caption is centred or placed at the margin
    // by itself.
    const int S = GW == 0 ? 0 : Spacing;
    const int CX = R.Left + R.Width() / 2, CY = R.Top + R.Height() / 2;
    if (Margin == -1) {
        // O and V are half the length of picture, gap and text in a row or a column. In an R 100
        // wide from 0, with picture 16, gap 4 and text 40, O is 30, so on the left GX is 20 and TX
        // is 40. An odd total is rounded down, which makes the gap one pixel smaller.
        const int O = (GW + TWd + S) / 2, V = (S + THt + GH) / 2;
        switch (Layout) {
        case blGlyphLeft:
            GX = CX - O, GY = CY - GH / 2, TX = CX + O - TWd, TY = CY - THt / 2;
            break;
        case blGlyphRight:
            GX = CX + O - GW, GY = CY - GH / 2, TX = CX - O, TY = CY - THt / 2;
            break;
        case blGlyphTop:
            GX = CX - GW / 2, GY = CY - V, TX = CX - TWd / 2, TY = CY + V - THt;
            break;
        case blGlyphBottom:
            GX = CX - GW / 2, GY = CY + V - GH, TX = CX - TWd / 2, TY = CY - V;
            break;
        }
        return;
    }
    // The margin is counted from the edge on the picture's side, and the text follows after the
    // gap. With picture 16, gap 4 and margin 4 on the left, GX is R.Left + 4 and TX is R.Left +
    // 24.
    switch (Layout) {
    case blGlyphLeft:
        GX = R.Left + Margin, GY = CY - GH / 2, TX = R.Left + Margin + GW + S, TY = CY - THt / 2;
        break;
    case blGlyphRight:
        // TX is built from GX, so GX must be assigned first; blGlyphTop and blGlyphBottom use GY
        // in the same way.
        GX = R.Right - GW - Margin, GY = CY - GH / 2, TX = GX - S - TWd, TY = CY - THt / 2;
        break;
    case blGlyphTop:
        GX = CX - GW / 2, GY = R.Top + Margin, TX = CX - TWd / 2, TY = GY + GH + S;
        break;
    case blGlyphBottom:
        GX = CX - GW / 2, GY = R.Bottom - GH - Margin, TX = CX - TWd / 2, TY = GY - S - THt;
        break;
    }
}

void DrawGlyphAndText(TCanvas* Canvas, const TRect& R, int Margin, int Spacing, TspButtonLayout Layout,
                      const std::string& Caption, TBitmap* Glyph, int NumGlyphs, int GlyphNum, bool ADown,
                      bool ADrawColorBar, TColor ABarColor) {
    DrawCaptionAndPicture(Canvas, R, Margin, Spacing, Layout, Caption,
                          GlyphPicture(Glyph, NumGlyphs, GlyphNum), ADown, ADrawColorBar, ABarColor,
                          TCaptionStyle{});
}

void DrawGlyphAndText2(TCanvas* Canvas, const TRect& R, int Margin, int Spacing, TspButtonLayout Layout,
                       const std::string& Caption, TBitmap* Glyph, int NumGlyphs, int GlyphNum, bool ADown,
                       bool ADrawColorBar, TColor ABarColor) {
    // PressedBarShift keeps its default of true here, whereas ListStyle turns it off for the
    // left-aligned image-list form.
    TCaptionStyle Style;
    Style.Centred = false;
    DrawCaptionAndPicture(Canvas, R, Margin, Spacing, Layout, Caption,
                          GlyphPicture(Glyph, NumGlyphs, GlyphNum), ADown, ADrawColorBar, ABarColor, Style);
}

void DrawGlyphAndTextGlow(TCanvas* Canvas, const TRect& R, int Margin, int Spacing, TspButtonLayout Layout,
                          const std::string& Caption, TBitmap* Glyph, int NumGlyphs, int GlyphNum, bool ADown,
                          bool ADrawColorBar, TColor ABarColor, TColor GlowColor, int GlowSize) {
    TCaptionStyle Style;
    Style.Glow = true;
    Style.GlowColor = GlowColor;
    Style.GlowSize = GlowSize;
    DrawCaptionAndPicture(Canvas, R, Margin, Spacing, Layout, Caption,
                          GlyphPicture(Glyph, NumGlyphs, GlyphNum), ADown, ADrawColorBar, ABarColor, Style);
}

void DrawGlyphAndTextGlow2(TCanvas* Canvas, const TRect& R, int Margin, int Spacing, TspButtonLayout Layout,
                           const std::string& Caption, TBitmap* Glyph, int NumGlyphs, int GlyphNum,
                           bool ADown, bool ADrawColorBar, TColor ABarColor, TColor GlowColor, int GlowSize) {
    TCaptionStyle Style;
    Style.Centred = false;
    Style.Glow = true;
    Style.GlowColor = GlowColor;
    Style.GlowSize = GlowSize;
    DrawCaptionAndPicture(Canvas, R, Margin, Spacing, Layout, Caption,
                          GlyphPicture(Glyph, NumGlyphs, GlyphNum), ADown, ADrawColorBar, ABarColor, Style);
}

void DrawImageAndText(TCanvas* Canvas, const TRect& R, int Margin, int Spacing, TspButtonLayout Layout,
                      const std::string& Caption, int ImageIndex, TCustomImageList* IL, bool ADown,
                      bool AEnabled, bool ADrawColorBar, TColor ABarColor) {
    DrawCaptionAndPicture(Canvas, R, Margin, Spacing, Layout, Caption, ListPicture(IL, ImageIndex, AEnabled),
                          ADown, ADrawColorBar, ABarColor, ListStyle(true, false));
}

void DrawImageAndText2(TCanvas* Canvas, const TRect& R, int Margin, int Spacing, TspButtonLayout Layout,
                       const std::string& Caption, int ImageIndex, TCustomImageList* IL, bool ADown,
                       bool AEnabled, bool ADrawColorBar, TColor ABarColor) {
    DrawCaptionAndPicture(Canvas, R, Margin, Spacing, Layout, Caption, ListPicture(IL, ImageIndex, AEnabled),
                          ADown, ADrawColorBar, ABarColor, ListStyle(false, false));
}

void DrawImageAndTextGlow(TCanvas* Canvas, const TRect& R, int Margin, int Spacing, TspButtonLayout Layout,
                          const std::string& Caption, int ImageIndex, TCustomImageList* IL, bool ADown,
                          bool AEnabled, bool ADrawColorBar, TColor ABarColor, TColor GlowColor,
                          int GlowSize) {
    DrawCaptionAndPicture(Canvas, R, Margin, Spacing, Layout, Caption, ListPicture(IL, ImageIndex, AEnabled),
                          ADown, ADrawColorBar, ABarColor, ListStyle(true, true, GlowColor, GlowSize));
}

void DrawImageAndTextGlow2(TCanvas* Canvas, const TRect& R, int Margin, int Spacing, TspButtonLayout Layout,
                           const std::string& Caption, int ImageIndex, TCustomImageList* IL, bool ADown,
                           bool AEnabled, bool ADrawColorBar, TColor ABarColor, TColor GlowColor,
                           int GlowSize) {
    DrawCaptionAndPicture(Canvas, R, Margin, Spacing, Layout, Caption, ListPicture(IL, ImageIndex, AEnabled),
                          ADown, ADrawColorBar, ABarColor, ListStyle(false, true, GlowColor, GlowSize));
}

// Brings the DC in line with the canvas for direct platform calls. The background follows the
// brush: a clear brush leaves the pixels behind the text alone, any other style fills them with
// the brush colour.
win::HDC CanvasTextDC(TCanvas* Canvas) {
    Canvas->TextExtent(""); // puts the font and its colour into the DC
    win::HDC DC = Canvas->Handle();
    if (Canvas->Brush()->Style() == bsClear) {
        win::SetBkMode(DC, win::TRANSPARENT);
    } else {
        win::SetBkMode(DC, win::OPAQUE);
        win::SetBkColor(DC, static_cast<win::COLORREF>(ColorToRGB(Canvas->Brush()->Color())));
    }
    return DC;
}

// R is replaced by what DrawText hands back, so pass a copy if the original is still needed.
// Unless Flags holds DT_NOPREFIX, a single ampersand underlines the next character and is neither
// drawn nor counted in the width.
int SPDrawSkinText(TCanvas* Canvas, const std::string& Text, TRect& R, win::UINT Flags) {
    win::RECT Rect = R;
    const int Result =
        win::DrawText(CanvasTextDC(Canvas), Text.c_str(), static_cast<int>(Text.size()), &Rect, Flags);
    R = Rect;
    return Result;
}

int CalcTextWidthW(TCanvas* Canvas, const std::string& Text) {
    // An empty rectangle is enough: without DT_WORDBREAK the measuring widens it to the longest
    // line.
    TRect R(0, 0, 0, 0);
    SPDrawSkinText(Canvas, Text, R, win::DT_CALCRECT);
    return R.Width();
}

int CalcTextHeightW(TCanvas* Canvas, const std::string& Text) {
    TRect R(0, 0, 0, 0);
    SPDrawSkinText(Canvas, Text, R, win::DT_CALCRECT);
    return R.Height();
}

void CorrectTextbyWidth(TCanvas* Canvas, std::string& S, int Width) {
    ShortenByWidth(S, Width, [Canvas](const std::string& T) { return Canvas->TextWidth(T); });
}

// Measures with DrawText, as SPDrawText draws, while CorrectTextbyWidth relies on the canvas's own
// TextWidth.
void CorrectTextbyWidthW(TCanvas* Canvas, std::string& S, int Width) {
    ShortenByWidth(S, Width, [Canvas](const std::string& T) { return CalcTextWidthW(Canvas, T); });
}

void SPDrawText(TCanvas* Canvas, const std::string& Text, const TRect& R) {
    if (Text.empty()) return;
    TRect Rect = R;
    // DT_VCENTER takes effect only together with DT_SINGLELINE.
    SPDrawSkinText(Canvas, Text, Rect, win::DT_SINGLELINE | win::DT_VCENTER);
}

void SPDrawText3(TCanvas* Canvas, const std::string& Text, const TRect& R, int LeftOffset) {
    if (Text.empty()) return;
    // Both halves are rounded down: a top of 10, height 21 and text height 13 give 10 + 10 - 6 =
    // 14. A text taller than R starts above it and is clipped.
    Canvas->TextRect(R, R.Left + LeftOffset + kTextLeftIndent,
                     R.Top + R.Height() / 2 - Canvas->TextHeight(Text) / 2, Text);
}

void SPDrawText2(TCanvas* Canvas, const std::string& Text, const TRect& R) {
    SPDrawText3(Canvas, Text, R, 0);
}
