#pragma once
// The border, bevel and glyph drawing of the component library: lines on chosen sides, bevels of any
// width, the frame styles in system colours or derived from one base colour, the combined outer,
// band and inner border of labels, panels and borders, the edit frame, the focus border, the
// group-bar background, drop-down and spin arrows, LED and percent bars and a drop shadow. Each
// routine returns the rectangle left inside what it drew, so borders chain.

#include "platform/core/Set.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/GraphicsTypes.h"
#include "rz/base/RzGraphics.h"

#include <cstdint>

enum TSide { sdLeft, sdTop, sdRight, sdBottom };
using TSides = TSet<TSide>;
constexpr TSides sdAllSides{sdLeft, sdTop, sdRight, sdBottom};

enum TFrameStyleEx {
    fsNone,
    fsFlat,
    fsGroove,
    fsBump,
    fsLowered,
    fsButtonDown,
    fsRaised,
    fsButtonUp,
    fsStatus,
    fsPopup,
    fsFlatBold,
    fsFlatRounded
};
// The framing properties' styles: all but the rounded one, which only the combined border draws.
using TFrameStyle = TFrameStyleEx;
constexpr int kFrameStyleCount = fsFlatBold + 1;

enum TOrientation { orHorizontal, orVertical };
enum TRzUIStyle { uiWindows95, uiWindowsXP };
enum TRzGroupBarGradientPath { gpTopToBottom, gpBottomToTop };

// Upper-left and lower-right colour of each frame style.
extern const TColor ULFrameColor[kFrameStyleCount];
extern const TColor LRFrameColor[kFrameStyleCount];
// TAlignment to DT_ and TA_ flags.
extern const win::UINT DrawTextAlignments[3];
extern const win::UINT SetTextAlignments[3];

// A colour of clNone draws nothing on its sides; the rectangle shrinks all the same.
TRect DrawSides(TCanvas* Canvas, const TRect& Bounds, TColor ULColor, TColor LRColor, TSides Sides);
TRect DrawBevel(TCanvas* Canvas, const TRect& Bounds, TColor ULColor, TColor LRColor, int Width,
                TSides Sides);
TRect DrawCtl3DBorder(TCanvas* Canvas, const TRect& Bounds, bool Lowered);
TRect DrawCtl3DBorderSides(TCanvas* Canvas, const TRect& Bounds, bool Lowered, TSides Sides);
TRect DrawButtonBorder(TCanvas* Canvas, const TRect& Bounds, bool Lowered);
TRect DrawButtonBorderSides(TCanvas* Canvas, const TRect& Bounds, bool Lowered, TSides Sides);
TRect DrawColorButtonBorder(TCanvas* Canvas, const TRect& Bounds, TColor ButtonColor, bool Lowered);
TRect DrawColorButtonBorderSides(TCanvas* Canvas, const TRect& Bounds, TColor ButtonColor, bool Lowered,
                                 TSides Sides);
TRect DrawBorder(TCanvas* Canvas, const TRect& Bounds, TFrameStyle Style);
TRect DrawBorderSides(TCanvas* Canvas, const TRect& Bounds, TFrameStyle Style, TSides Sides);
TRect DrawColorBorder(TCanvas* Canvas, const TRect& Bounds, TColor Color, TFrameStyle Style);
TRect DrawColorBorderSides(TCanvas* Canvas, const TRect& Bounds, TColor Color, TFrameStyle Style,
                           TSides Sides);
TRect DrawRoundedFlatBorder(TCanvas* Canvas, const TRect& Bounds, TColor Color, TSides Sides);

// What the combined border of labels, panels and borders is drawn from.
struct TRzBorderLook {
    TFrameStyleEx BorderOuter = fsNone;
    TFrameStyleEx BorderInner = fsNone;
    int BorderWidth = 0;
    TSides BorderSides = sdAllSides;
    int BevelWidth = 1;
    TColor BorderColor = clBtnFace;
    TColor BorderHighlight = clBtnHighlight;
    TColor BorderShadow = clBtnShadow;
    TColor FlatColor = clBtnShadow;
    int FlatColorAdjustment = 0;
    TColor Color = clBtnFace;
    TColor ParentColor = clBtnFace;
    bool Transparent = false;
    // An inner flat border as four lines without their corner pixels.
    bool SoftInnerFlat = false;
};
TRect DrawInnerOuterBorders(TCanvas* Canvas, const TRect& Bounds, const TRzBorderLook& Look);
// How far a border style reaches in on each side it is drawn on (the flat bold and rounded styles
// count as two-pixel borders here).
int FrameStyleWidth(TFrameStyleEx Style, int BevelWidth);

// The frame of edits and combo boxes on (0, 0, Width, Height); a ring of Color is erased first unless
// KeepRing is set.
void DrawFrame(TCanvas* Canvas, int Width, int Height, TFrameStyle FrameStyle, TColor Color,
               TColor FrameColor, TSides FrameSides, bool KeepRing = false);
TRect DrawFocusBorder(TCanvas* Canvas, const TRect& Bounds);
void DrawGroupBarBackground(TCanvas* Canvas, const TRect& Bounds, bool ThemeAware,
                            TRzGroupBarGradientPath Path, TColor Color, int Adjustment);
void DrawDropDownArrow(TCanvas* Canvas, const TRect& Bounds, TRzUIStyle UIStyle, bool Down, bool Enabled);
void DrawSpinArrow(TCanvas* Canvas, const TRect& Bounds, TRzUIStyle UIStyle, TDirection Direction, bool Down,
                   bool Enabled);
void DrawLEDBar(TCanvas* Canvas, const TRect& Bounds, TOrientation Orientation, TColor BarColor,
                TColor BackColor, int NumSegments, int Percent, bool ThemeAware);
void DrawPercentBar(TCanvas* Canvas, const TRect& Bounds, TOrientation Orientation, TColor BarColor,
                    TColor BackColor, std::uint16_t Percent, bool ShowPercent);
void DrawDropShadow(TCanvas* Canvas, const TRect& Bounds, int Depth, TColor ShadowColor);
