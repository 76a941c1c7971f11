#pragma once
// What the scroll bar and the track bar share: rounding of fractions, and the built-in look of their
// pressable parts (a one-pixel frame around a fill).

#include "platform/gdi/Graphics.h"

#include <cmath>

namespace spbars {

// Halves go to the even neighbour (the default rounding mode).
inline int RoundHalfEven(double V) {
    return static_cast<int>(std::nearbyint(V));
}

inline bool Contains(const TRect& R, int X, int Y) {
    return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}

enum class TPartLook { Normal, Hot, Pressed };

constexpr TColor kPressedFrame = 0x800000;
constexpr TColor kPressedFill = 0xB59385;
constexpr TColor kHotFill = 0xD2BDB6;

// Frames R in one pixel and fills the inside in the colours of the look.
inline void DrawPart(TCanvas* C, const TRect& R, TPartLook Look) {
    C->Brush()->SetColor(Look == TPartLook::Normal ? clBtnShadow : kPressedFrame);
    C->FrameRect(R);
    C->Brush()->SetColor(Look == TPartLook::Pressed ? kPressedFill
                         : Look == TPartLook::Hot   ? kHotFill
                                                    : clBtnFace);
    C->FillRect(TRect{R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1});
}

} // namespace spbars
