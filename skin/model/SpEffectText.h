#pragma once
// Soft light effects on 32-bit bitmaps: the blur, texts with a glow, a halo or a mirror image, a
// blurred highlight line, and the blanks (solid red shapes of a picture) that glows are blurred from.
// Every effect draws its shape in pure red on a cleared bitmap, blurs it, turns the red channel into
// the alpha of the effect colour and draws the result blended. Effect colours are platform colours
// taken as they are (system colours are not resolved).

#include "platform/gdi/Color.h"
#include "platform/gdi/GraphicsTypes.h"
#include "platform/gdi/Types.h"

#include <string>

class TBitmap;
class TCustomImageList;
class TCanvas;
class TspBitmap;
class TspPngImage;

// Stack blur of the red, green and blue channels (edges repeat their last pixel); every alpha becomes
// 255. Nothing for a radius of 0 or less.
void Blur(TspBitmap* Bitmap, int Radius);

// The text in R with a glow of Size pixels in Color under it, moved by Offset.
void DrawEffectText(TCanvas* Canvas, const TRect& R, const std::string& Text, win::UINT Format, int Offset,
                    TColor Color, int Size);
// The glow is stamped five times (centre and the four neighbours) before the blur.
void DrawEffectText2(TCanvas* Canvas, const TRect& R, const std::string& Text, win::UINT Format, int Offset,
                     TColor Color, int Size);
void DrawEffectTextW(TCanvas* Canvas, const TRect& R, const std::string& Text, win::UINT Format, int Offset,
                     TColor Color, int Size);
// Five stamps and two blurs.
void DrawEffectTextW2(TCanvas* Canvas, const TRect& R, const std::string& Text, win::UINT Format, int Offset,
                      TColor Color, int Size);
// The text with its faded mirror image below it.
void DrawReflectionText(TCanvas* Canvas, const TRect& R, const std::string& Text, win::UINT Format,
                        int Offset, TColor Color);
void DrawReflectionTextW(TCanvas* Canvas, const TRect& R, const std::string& Text, win::UINT Format,
                         int Offset, TColor Color);
// The text on a wide, soft halo.
void DrawVistaEffectText(TCanvas* Canvas, const TRect& R, const std::string& Text, win::UINT Format,
                         TColor Color);
void DrawVistaEffectTextW(TCanvas* Canvas, const TRect& R, const std::string& Text, win::UINT Format,
                          TColor Color);
// A blurred horizontal line through the middle of R.
void DrawBlurMarker(TCanvas* Canvas, const TRect& R, TColor Color);
// Alpha := the mean of the mask pixel's red, green and blue; pixels the mask does not cover get 0.
void CreateAlphaByMask(TspBitmap* Bitmap, TspBitmap* Mask);
// The shape of a picture in red (alpha 254, which marks the bitmap as blended) at (Margin, Margin).
void MakeBlurBlank(TspBitmap* Bitmap, TspPngImage* Picture, int Margin);
// The shape of a glyph whose top-left colour is its background, stamped three times diagonally.
void MakeBlurBlank2(TspBitmap* Bitmap, TBitmap* Glyph, int Margin);
// The blank of an image-list image: a PNG list's own picture, else the image fetched as a bitmap.
void MakeBlurBlank3(TspBitmap* Bitmap, TCustomImageList* Images, int Index, int Margin);
// The picture's colours and alpha.
void MakeCopyFromPng(TspBitmap* Bitmap, TspPngImage* Picture);
