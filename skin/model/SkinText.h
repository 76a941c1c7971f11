#pragma once
// Captions with a picture beside them: one layout rule (CalcLCoord) and the drawing functions built on
// it, plus the text utilities of the skinned controls: wide-text drawing and measuring, shortening
// with an ellipsis and single-line drawing. Texts are UTF-8; the wide and the 8-bit forms draw alike.

#include "platform/gdi/Color.h"
#include "platform/gdi/GraphicsTypes.h"
#include "platform/gdi/Types.h"
#include "skin/model/SkinTypes.h"

#include <string>

class TBitmap;
class TCanvas;
class TCustomImageList;

// The corners of the caption block (TX, TY) and of the picture (GX, GY) in R. A margin of -1 centres
// picture and caption together; the spacing counts only when there is a picture.
void CalcLCoord(TspButtonLayout Layout, const TRect& R, int GlyphWidth, int GlyphHeight, int TextWidth,
                int TextHeight, int Spacing, int Margin, int& TX, int& TY, int& GX, int& GY);

// A caption with an image of an image list (none when the index is outside the list), drawn by the list
// greyed when not AEnabled. The forms ending in 2 left-align the caption; the Glow forms put a halo
// around the picture and the caption first.
void DrawImageAndText(TCanvas* Canvas, const TRect& R, int Margin, int Spacing, TspButtonLayout Layout,
                      const std::string& Caption, int ImageIndex, TCustomImageList* IL, bool ADown,
                      bool AEnabled, bool ADrawColorBar, TColor ABarColor);
void DrawImageAndText2(TCanvas* Canvas, const TRect& R, int Margin, int Spacing, TspButtonLayout Layout,
                       const std::string& Caption, int ImageIndex, TCustomImageList* IL, bool ADown,
                       bool AEnabled, bool ADrawColorBar, TColor ABarColor);
void DrawImageAndTextGlow(TCanvas* Canvas, const TRect& R, int Margin, int Spacing, TspButtonLayout Layout,
                          const std::string& Caption, int ImageIndex, TCustomImageList* IL, bool ADown,
                          bool AEnabled, bool ADrawColorBar, TColor ABarColor, TColor GlowColor,
                          int GlowSize);
void DrawImageAndTextGlow2(TCanvas* Canvas, const TRect& R, int Margin, int Spacing, TspButtonLayout Layout,
                           const std::string& Caption, int ImageIndex, TCustomImageList* IL, bool ADown,
                           bool AEnabled, bool ADrawColorBar, TColor ABarColor, TColor GlowColor,
                           int GlowSize);

// A caption with one cell of a glyph strip (cells numbered from 1). The caption is centred in its
// block, or left-aligned in the forms ending in 2; the Glow forms put a halo of GlowColor, GlowSize
// pixels wide, around the picture and the caption first.
void DrawGlyphAndText(TCanvas* Canvas, const TRect& R, int Margin, int Spacing, TspButtonLayout Layout,
                      const std::string& Caption, TBitmap* Glyph, int NumGlyphs, int GlyphNum, bool ADown,
                      bool ADrawColorBar, TColor ABarColor);
void DrawGlyphAndText2(TCanvas* Canvas, const TRect& R, int Margin, int Spacing, TspButtonLayout Layout,
                       const std::string& Caption, TBitmap* Glyph, int NumGlyphs, int GlyphNum, bool ADown,
                       bool ADrawColorBar, TColor ABarColor);
void DrawGlyphAndTextGlow(TCanvas* Canvas, const TRect& R, int Margin, int Spacing, TspButtonLayout Layout,
                          const std::string& Caption, TBitmap* Glyph, int NumGlyphs, int GlyphNum, bool ADown,
                          bool ADrawColorBar, TColor ABarColor, TColor GlowColor, int GlowSize);
void DrawGlyphAndTextGlow2(TCanvas* Canvas, const TRect& R, int Margin, int Spacing, TspButtonLayout Layout,
                           const std::string& Caption, TBitmap* Glyph, int NumGlyphs, int GlyphNum,
                           bool ADown, bool ADrawColorBar, TColor ABarColor, TColor GlowColor, int GlowSize);

// The canvas's DC with its font, font colour and brush mode in force, for the platform's text calls.
win::HDC CanvasTextDC(TCanvas* Canvas);
// The platform's text drawing on the canvas (DT_ flags); with DT_CALCRECT the measured rectangle comes
// back in R. Returns the text height.
int SPDrawSkinText(TCanvas* Canvas, const std::string& Text, TRect& R, win::UINT Flags);
// One line per line break, no wrapping.
int CalcTextWidthW(TCanvas* Canvas, const std::string& Text);
int CalcTextHeightW(TCanvas* Canvas, const std::string& Text);
// A text wider than Width loses characters from its end until it fits with "..." after it; one that
// cannot keep a single character becomes "...".
void CorrectTextbyWidth(TCanvas* Canvas, std::string& S, int Width);
void CorrectTextbyWidthW(TCanvas* Canvas, std::string& S, int Width);
// One line, vertically centred, left-aligned in R.
void SPDrawText(TCanvas* Canvas, const std::string& Text, const TRect& R);
// Clipped to R, 2 pixels (plus LeftOffset) from its left, vertically centred.
void SPDrawText2(TCanvas* Canvas, const std::string& Text, const TRect& R);
void SPDrawText3(TCanvas* Canvas, const std::string& Text, const TRect& R, int LeftOffset);
