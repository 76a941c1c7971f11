#pragma once
// A glyph strip of two 5 x 5 cells, red then yellow, on a lime key colour (its bottom-left pixel):
// which cell a button shows can be told by its colours.

#include "platform/gdi/Graphics.h"

inline void FillTwoCellStrip(TBitmap& Strip) {
    Strip.SetPixelFormat(pf24bit);
    Strip.SetSize(10, 5);
    Strip.Canvas()->Brush()->SetColor(clRed);
    Strip.Canvas()->FillRect(TRect(0, 0, 5, 5));
    Strip.Canvas()->Brush()->SetColor(clYellow);
    Strip.Canvas()->FillRect(TRect(5, 0, 10, 5));
    Strip.Canvas()->SetPixels(0, 4, clLime);
}
