// Text output: TextOut, ExtTextOut, DrawText, TabbedTextOut and their measuring twins.
//
// Texts are UTF-8; a count is in bytes and a negative count means "up to the terminating zero".
// Glyphs are anti-aliased and blended in the DC's text colour; in OPAQUE background mode the text
// cells are filled with the background colour first. The DC's clip region and origins apply.
#pragma once

#include "platform/gdi/Types.h"

namespace win {

BOOL TextOut(HDC dc, int x, int y, const char* text, int count);
inline BOOL TextOutA(HDC dc, int x, int y, const char* text, int count) {
    return TextOut(dc, x, y, text, count);
}

// ETO_OPAQUE fills `rect` with the background colour; ETO_CLIPPED keeps the text inside `rect`.
// dx, when given, holds the pen advance of every character (code point).
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, UINT count,
                const int* dx);
inline BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, UINT count,
                        const int* dx) {
    return ExtTextOut(dc, x, y, options, rect, text, count, dx);
}

// Formats text in a rectangle (DT_* flags). Returns the height of the text; with DT_VCENTER or
// DT_BOTTOM, the distance from the rectangle's top to the bottom of the text. DT_CALCRECT only
// measures: it sets the rectangle's right and bottom. Tabs expand (DT_EXPANDTABS) every eight average
// character widths. Unless DT_NOPREFIX, "&x" underlines x and "&&" shows "&" (DT_HIDEPREFIX: no line).
int DrawText(HDC dc, const char* text, int count, RECT* rect, UINT format);
inline int DrawTextA(HDC dc, const char* text, int count, RECT* rect, UINT format) {
    return DrawText(dc, text, count, rect, format);
}

struct DRAWTEXTPARAMS {
    UINT cbSize = 20;
    int iTabLength = 0; // in average character widths (0: the default of 8)
    int iLeftMargin = 0;
    int iRightMargin = 0;
    UINT uiLengthDrawn = 0;
};
// DrawText with margins and a tab length. The text is never modified (DT_MODIFYSTRING is ignored).
int DrawTextEx(HDC dc, const char* text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params);
inline int DrawTextExA(HDC dc, const char* text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params) {
    return DrawTextEx(dc, text, count, rect, format, params);
}

// Text with tabs at the given stops (pixels from tabOrigin): none = every 8 average character widths,
// one = that interval, several = those positions. Returns the width in the low word and the height in
// the high word.
LONG TabbedTextOut(HDC dc, int x, int y, const char* text, int count, int tabCount, const int* tabStops,
                   int tabOrigin);
inline LONG TabbedTextOutA(HDC dc, int x, int y, const char* text, int count, int tabCount,
                           const int* tabStops, int tabOrigin) {
    return TabbedTextOut(dc, x, y, text, count, tabCount, tabStops, tabOrigin);
}
DWORD GetTabbedTextExtent(HDC dc, const char* text, int count, int tabCount, const int* tabStops);
inline DWORD GetTabbedTextExtentA(HDC dc, const char* text, int count, int tabCount, const int* tabStops) {
    return GetTabbedTextExtent(dc, text, count, tabCount, tabStops);
}

} // namespace win
