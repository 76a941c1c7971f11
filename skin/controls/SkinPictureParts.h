#pragma once
// Small pieces of a skin picture that the panels and the check boxes draw: a part copied out, and a
// part drawn with its bottom-left pixel as the transparent colour (check marks, check pictures).

#include "platform/gdi/Graphics.h"

namespace spparts {

inline bool IsEmpty(const TRect& R) {
    return R.Right <= R.Left || R.Bottom <= R.Top;
}

inline bool Contains(const TRect& R, TPoint P) {
    return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

// The part R of Picture, in a bitmap of its size.
inline void CopyPart(TBitmap& Target, TBitmap* Picture, const TRect& R) {
    Target.SetPixelFormat(pf32bit);
    Target.SetSize(R.Width(), R.Height());
    Target.Canvas()->CopyRect(TRect{0, 0, R.Width(), R.Height()}, Picture->Canvas(), R);
}

// Draws Part (already cut out) at (X, Y), its bottom-left pixel transparent.
inline void DrawTransparent(TCanvas* Target, int X, int Y, TBitmap& Part) {
    Part.SetTransparent(true);
    Target->Draw(X, Y, &Part);
}

// Draws the part R of Picture at (X, Y), its bottom-left pixel transparent; nothing for an empty part.
inline void DrawTransparentPart(TCanvas* Target, int X, int Y, TBitmap* Picture, const TRect& R) {
    if (!Picture || IsEmpty(R)) return;
    TBitmap Part;
    CopyPart(Part, Picture, R);
    DrawTransparent(Target, X, Y, Part);
}

} // namespace spparts
