#pragma once
// The icon effects of the icon bars and the icon menu, built once over the skin drawing routines: a
// faded mirror image under an icon, a soft glow of one colour around it (and its mirror), and the
// blurred cursor line under a lit icon. Icons come from a PNG image list.

#include "platform/gdi/Color.h"
#include "platform/gdi/GraphicsTypes.h"

#include <memory>

class TCanvas;
class TspBitmap;
class TspPngImage;
class TspPngImageList;
class TspSkinData;

// How far the glow reaches beyond the icon on every side.
inline constexpr int kIconGlowMargin = 10;
// Without a usable skin, glows and cursors are aqua.
inline constexpr TColor kIconGlowColor = 0xFFFF00;

// The picture at Index of Images; null without a list or out of range.
TspPngImage* IconPicture(TspPngImageList* Images, int Index);

// B becomes the icon's reflection (Faint: the fainter one of disabled icons); empty when Index names
// no picture.
void MakeIconReflection(TspBitmap& B, TspPngImageList* Images, int Index, bool Faint);

// The icon's glow: (icon + 2 margins) square, Color with the blurred shape as opacity; null when Index
// names no picture.
std::unique_ptr<TspBitmap> MakeIconGlow(TspPngImageList* Images, int Index, TColor Color);

// The glow of the icon whose top-left corner is at (X, Y); with a MirrorY, its mirror image drawn
// again with its top at MirrorY - the margin.
void DrawIconGlow(TCanvas* C, TspPngImageList* Images, int Index, int X, int Y, TColor Color,
                  const int* MirrorY = nullptr);

// The icon at (X, Y), faded when not Enabled; nothing when Index names no picture.
void DrawIcon(TCanvas* C, TspPngImageList* Images, int Index, int X, int Y, bool Enabled);

// A reflection made by MakeIconReflection at (X, Y); nothing when it is empty.
void DrawIconReflection(TCanvas* C, TspBitmap& Reflection, int X, int Y);

// The blurred cursor line over R.
void DrawIconCursor(TCanvas* C, const TRect& R, TColor Color);

// The text and hot colours of the link and icon bars: the skin's "stdlabel" font colours, else its
// button text and highlight colours. False (colours untouched) without a loaded skin.
bool SkinBarColors(TspSkinData* S, TColor& Text, TColor& Hot);
