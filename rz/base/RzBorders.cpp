/*
 * Draws frames, arrows, bars and shadows straight onto a canvas. Most frame routines come down to
 * DrawSides, which draws one-pixel lines on the chosen sides and returns the rectangle left
 * inside; wider borders are built by feeding that result into the next call. DrawInnerOuterBorders
 * stacks an outer border, a band and an inner border in this way. Rectangles are half open: Right
 * and Bottom lie one past the last pixel. No state is kept between calls, but pen and brush
 * settings are often left changed, so callers should set their own before drawing further.
 */
#include "rz/base/RzBorders.h"

#include "platform/gdi/DC.h"
#include "rz/base/RzColors.h"
#include "rz/base/RzThemeSrv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

// This table and the next are indexed by the TFrameStyle value, so their order must follow that
// enumeration. DrawBorderSides uses them for the flat, bold flat, status, popup and etched styles;
// the lowered, raised and button styles take their colours from the ring tables.
const TColor ULFrameColor[kFrameStyleCount] = {clWindow,    cl3DDkShadow,   clBtnShadow,  clBtnHighlight,
                                               clBtnShadow, clNone,         cl3DDkShadow, clNone,
                                               clBtnShadow, clBtnHighlight, clBtnShadow};
const TColor LRFrameColor[kFrameStyleCount] = {clWindow,       cl3DDkShadow, clBtnHighlight, clBtnShadow,
                                               clBtnHighlight, clNone,       clBtnFace,      clNone,
                                               clBtnHighlight, clBtnShadow,  clBtnShadow};
// The order is left, right, centre, as in the library's alignment type, and not the order on
// screen. DrawText and SetTextAlign use different flags, hence a table for each.
const win::UINT DrawTextAlignments[3] = {win::DT_LEFT, win::DT_RIGHT, win::DT_CENTER};
const win::UINT SetTextAlignments[3] = {win::TA_LEFT, win::TA_RIGHT, win::TA_CENTER};

namespace {

// The two rings of the three-dimensional borders, outer first, indexed by lowered.
struct TRings {
    TColor OuterUL, OuterLR, InnerUL, InnerLR;
};
constexpr TRings kCtl3DRings[2] = {{cl3DLight, cl3DDkShadow, clBtnHighlight, clBtnShadow},
                                   {clBtnShadow, clBtnHighlight, cl3DDkShadow, cl3DLight}};
// Pressed, each ring has one colour all round, so the button loses its light edge; the table above
// swaps light and dark sides instead.
constexpr TRings kButtonRings[2] = {{clBtnHighlight, cl3DDkShadow, cl3DLight, clBtnShadow},
                                    {clBtnText, clBtnText, clBtnShadow, clBtnShadow}};

// Shades of a base colour that the derived frames are drawn in.
constexpr int kShadeHalf = 50;
constexpr int kShadeFull = 100;
constexpr int kButtonInnerLight = 40;

TRect DrawRings(TCanvas* Canvas, const TRect& Bounds, const TRings& Rings, TSides Sides) {
    // The second bevel starts from the rectangle the first returns, which nests the rings. With
    // all sides, (0,0,20,20) comes back as (2,2,18,18).
    TRect R = DrawBevel(Canvas, Bounds, Rings.OuterUL, Rings.OuterLR, 1, Sides);
    return DrawBevel(Canvas, R, Rings.InnerUL, Rings.InnerLR, 1, Sides);
}

// The two-colour etched styles: corner pixels first, then the light and dark lines, offset by one.
TRect DrawEtched(TCanvas* Canvas, const TRect& Bounds, TColor UL, TColor LR, TSides Sides) {
    const TRect& r = Bounds;
    const bool L = Sides.Contains(sdLeft), T = Sides.Contains(sdTop), Rt = Sides.Contains(sdRight),
               B = Sides.Contains(sdBottom);
    // These pixels fill the ends that the two shifted line sets miss. For (0,0,10,10) with all
    // sides, the LR lines start at 1 and the UL lines stop at 8, so (9,0) and (0,9) belong to
    // neither and are set here. The mixed conditions do the same where a neighbouring side is
    // absent.
    if (Rt) Canvas->SetPixels(r.Right - 1, r.Top, LR);
    if (T && !Rt) Canvas->SetPixels(r.Right - 1, r.Top, UL);
    if (B) Canvas->SetPixels(r.Left, r.Bottom - 1, LR);
    if (L && !B) Canvas->SetPixels(r.Left, r.Bottom - 1, UL);
    if (T && !L) Canvas->SetPixels(r.Left, r.Top + 1, LR);
    if (L && !T) Canvas->SetPixels(r.Left + 1, r.Top, LR);
    if (B && !Rt) Canvas->SetPixels(r.Right - 1, r.Bottom - 2, UL);
    if (Rt && !B) Canvas->SetPixels(r.Right - 2, r.Bottom - 1, UL);
    TRect Shifted(r.Left + 1, r.Top + 1, r.Right, r.Bottom);
    // LR goes first because the sets cross, at (8,1) in a 10 x 10 frame for instance, and the UL
    // lines drawn second must win there.
    DrawSides(Canvas, Shifted, LR, LR, Sides);
    Shifted = TRect(Shifted.Left - 1, Shifted.Top - 1, Shifted.Right - 1, Shifted.Bottom - 1);
    DrawSides(Canvas, Shifted, UL, UL, Sides);
    return TRect(r.Left + (L ? 2 : 0), r.Top + (T ? 2 : 0), r.Right - (Rt ? 2 : 0), r.Bottom - (B ? 2 : 0));
}

// Moves only the chosen edges and does not clamp. A rectangle 1 pixel wide shrunk by 1 on both
// sides ends with Right below Left.
TRect Shrink(const TRect& R, TSides Sides, int N) {
    return TRect(R.Left + (Sides.Contains(sdLeft) ? N : 0), R.Top + (Sides.Contains(sdTop) ? N : 0),
                 R.Right - (Sides.Contains(sdRight) ? N : 0), R.Bottom - (Sides.Contains(sdBottom) ? N : 0));
}

// Returns nothing on purpose of use: the caller's rectangle stays put, so a real border can be
// drawn over the ring afterwards.
void Ring(TCanvas* Canvas, const TRect& R, TColor C, TSides Sides) {
    DrawBevel(Canvas, R, C, C, 1, Sides);
}

// One side of the combined border (outer or inner): the styles both draw alike.
TRect DrawBorderStyle(TCanvas* Canvas, const TRect& R, TFrameStyleEx Style, const TRzBorderLook& Look,
                      TColor FC) {
    // Flat styles take the adjusted colour FC, and status and popup take the look's own colours
    // and bevel width. The rest, fsNone included, go to the system colours. Both callers handle
    // fsFlatRounded before coming here.
    switch (Style) {
    case fsFlat:
        return DrawBevel(Canvas, R, FC, FC, 1, Look.BorderSides);
    case fsFlatBold:
        return DrawBevel(Canvas, R, FC, FC, 2, Look.BorderSides);
    case fsStatus:
        return DrawBevel(Canvas, R, Look.BorderShadow, Look.BorderHighlight, Look.BevelWidth,
                         Look.BorderSides);
    case fsPopup:
        return DrawBevel(Canvas, R, Look.BorderHighlight, Look.BorderShadow, Look.BevelWidth,
                         Look.BorderSides);
    default:
        return DrawBorderSides(Canvas, R, Style, Look.BorderSides);
    }
}

// The four lines of a flat border without their corner pixels.
TRect DrawSoftFlat(TCanvas* Canvas, const TRect& R, TColor C, TSides Sides) {
    // LineTo leaves out its end point, so in a 10 x 10 rectangle the left line covers rows 1 to 8
    // and the corner pixels keep what was there.
    Canvas->Pen()->SetColor(C);
    if (Sides.Contains(sdLeft)) Canvas->MoveTo(R.Left, R.Top + 1), Canvas->LineTo(R.Left, R.Bottom - 1);
    if (Sides.Contains(sdTop)) Canvas->MoveTo(R.Left + 1, R.Top), Canvas->LineTo(R.Right - 1, R.Top);
    if (Sides.Contains(sdRight))
        Canvas->MoveTo(R.Right - 1, R.Top + 1), Canvas->LineTo(R.Right - 1, R.Bottom - 1);
    if (Sides.Contains(sdBottom))
        Canvas->MoveTo(R.Left + 1, R.Bottom - 1), Canvas->LineTo(R.Right - 1, R.Bottom - 1);
    return Shrink(R, Sides, 1);
}

// The colour of the XP-style arrows is read from the themed drop-down button drawn into a blank
// bitmap. Without visual styles nothing is drawn there, so the probe reads the blank bitmap's white,
// which is too close to the window colour and gives way to the dark shadow.
TColor XPArrowColor() {
    TBitmap Probe;
    Probe.SetPixelFormat(pf24bit);
    Probe.SetSize(17, 21);
    ThemeServices()->DrawElement(Probe.Canvas()->Handle(), GetElementDetails(tcDropDownButtonNormal),
                                 win::RECT{0, 0, 16, 20});
    // The middle of the 16 x 20 button drawn above. Nothing is cached: each enabled XP-style arrow
    // probes again, so a theme change shows at the next paint.
    const TColor Pixel = Probe.Canvas()->Pixels(8, 10);
    return ColorsTooClose(Pixel, clWindow) ? cl3DDkShadow : Pixel;
}

// Both must agree: the caller asks for themes and the system has them enabled. Otherwise the
// routines fall back to their own drawing.
bool ThemedLook(bool ThemeAware) {
    return ThemeAware && ThemeServices()->ThemesEnabled();
}

using TArrowPoints = std::vector<TPoint>;

void DrawArrow(TCanvas* Canvas, TColor Color, int X, int Y, const TArrowPoints& Points) {
    const TColor OldBrush = Canvas->Brush()->Color();
    Canvas->Brush()->SetColor(Color);
    // Without an outline the polygon is only filled, and the fill leaves out the right and bottom
    // edges. That is why the point tables reach one further right: -3 to 4 gives pixels -3 to 3.
    // Afterwards the pen is set to solid, whatever it was before, while the brush colour is put
    // back.
    Canvas->Pen()->SetStyle(psClear);
    std::vector<TPoint> P;
    for (const TPoint& Q : Points)
        P.push_back(Point(X + Q.X, Y + Q.Y));
    Canvas->Polygon(P);
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Brush()->SetColor(OldBrush);
}

TColor ArrowColor(TRzUIStyle UIStyle, bool Enabled) {
    // Tested first, so a disabled arrow is grey in either style and skips the theme probe.
    if (!Enabled) return clBtnShadow;
    return UIStyle == uiWindowsXP ? XPArrowColor() : clBlack;
}

// The arrow's centre: Y sits one higher in a rectangle of even height.
TPoint ArrowCentre(const TRect& R) {
    // A height of 20 gives Top + 9, and a height of 21 gives Top + 10.
    const int H = R.Bottom - R.Top;
    return Point(R.Left + (R.Right - R.Left) / 2, R.Top + H / 2 - (H % 2 == 0 ? 1 : 0));
}

void BlendPixel(TCanvas* Canvas, int X, int Y, TColor Shadow, std::uint8_t Weight) {
    // Mixes with what is on the canvas now, so a second call for the same pixel blends again on
    // top of the first result.
    Canvas->SetPixels(X, Y, BlendColors(Shadow, Canvas->Pixels(X, Y), Weight));
}

} // namespace

TRect DrawSides(TCanvas* Canvas, const TRect& Bounds, TColor ULColor, TColor LRColor, TSides Sides) {
    const TRect& r = Bounds;
    // clNone skips the lines of that colour, but the returned rectangle still shrinks by one on
    // the chosen sides.
    if (ULColor != clNone) {
        Canvas->Pen()->SetColor(ULColor);
        if (Sides.Contains(sdLeft)) Canvas->MoveTo(r.Left, r.Top), Canvas->LineTo(r.Left, r.Bottom);
        if (Sides.Contains(sdTop)) Canvas->MoveTo(r.Left, r.Top), Canvas->LineTo(r.Right, r.Top);
    }
    // Drawn after the upper left pair, so where sides meet at the top right and bottom left
    // corners, the LR colour wins.
    if (LRColor != clNone) {
        Canvas->Pen()->SetColor(LRColor);
        if (Sides.Contains(sdRight))
            Canvas->MoveTo(r.Right - 1, r.Top), Canvas->LineTo(r.Right - 1, r.Bottom);
        if (Sides.Contains(sdBottom))
            Canvas->MoveTo(r.Left, r.Bottom - 1), Canvas->LineTo(r.Right, r.Bottom - 1);
    }
    return Shrink(r, Sides, 1);
}

TRect DrawBevel(TCanvas* Canvas, const TRect& Bounds, TColor ULColor, TColor LRColor, int Width,
                TSides Sides) {
    // DrawSides counts on one-pixel lines but does not set the pen width itself; code that calls
    // it directly gets whatever width the pen has.
    Canvas->Pen()->SetWidth(1);
    TRect R = Bounds;
    // Each pass draws inside the last one. Width 3 turns (0,0,20,20) into (3,3,17,17) with all
    // sides; a width of 0 or less draws nothing and returns Bounds.
    for (int I = 0; I < Width; ++I)
        R = DrawSides(Canvas, R, ULColor, LRColor, Sides);
    return R;
}

TRect DrawCtl3DBorderSides(TCanvas* Canvas, const TRect& Bounds, bool Lowered, TSides Sides) {
    // The flag is the table index: false picks the raised row, true the lowered one.
    return DrawRings(Canvas, Bounds, kCtl3DRings[Lowered], Sides);
}

TRect DrawCtl3DBorder(TCanvas* Canvas, const TRect& Bounds, bool Lowered) {
    return DrawCtl3DBorderSides(Canvas, Bounds, Lowered, sdAllSides);
}

TRect DrawButtonBorderSides(TCanvas* Canvas, const TRect& Bounds, bool Lowered, TSides Sides) {
    return DrawRings(Canvas, Bounds, kButtonRings[Lowered], Sides);
}

TRect DrawButtonBorder(TCanvas* Canvas, const TRect& Bounds, bool Lowered) {
    return DrawButtonBorderSides(Canvas, Bounds, Lowered, sdAllSides);
}

TRect DrawColorButtonBorderSides(TCanvas* Canvas, const TRect& Bounds, TColor ButtonColor, bool Lowered,
                                 TSides Sides) {
    // Same layout as kButtonRings but shaded from ButtonColor: pressed has one dark shade per
    // ring, released has lighter shades at the upper left and darker ones at the lower right.
    const TRings Rings =
        Lowered ? TRings{DarkerColor(ButtonColor, kShadeFull), DarkerColor(ButtonColor, kShadeFull),
                         DarkerColor(ButtonColor, kShadeHalf), DarkerColor(ButtonColor, kShadeHalf)}
                : TRings{LighterColor(ButtonColor, kShadeFull), DarkerColor(ButtonColor, kShadeFull),
                         LighterColor(ButtonColor, kButtonInnerLight), DarkerColor(ButtonColor, kShadeHalf)};
    return DrawRings(Canvas, Bounds, Rings, Sides);
}

TRect DrawColorButtonBorder(TCanvas* Canvas, const TRect& Bounds, TColor ButtonColor, bool Lowered) {
    return DrawColorButtonBorderSides(Canvas, Bounds, ButtonColor, Lowered, sdAllSides);
}

TRect DrawBorderSides(TCanvas* Canvas, const TRect& Bounds, TFrameStyle Style, TSides Sides) {
    // Has to come before the table reads below, since a style outside the tables would index past
    // their end. Such a style draws nothing.
    if (Style < fsNone || Style >= kFrameStyleCount) return Bounds;
    const TColor UL = ULFrameColor[Style], LR = LRFrameColor[Style];
    switch (Style) {
    case fsNone:
        return Bounds;
    // One pixel here for status and popup; in the combined border they take the look's bevel width
    // through DrawBorderStyle instead.
    case fsFlat:
    case fsStatus:
    case fsPopup:
        return DrawSides(Canvas, Bounds, UL, LR, Sides);
    case fsFlatBold:
        return DrawBevel(Canvas, Bounds, UL, LR, 2, Sides);
    case fsLowered:
    case fsRaised:
        return DrawCtl3DBorderSides(Canvas, Bounds, Style == fsLowered, Sides);
    case fsButtonDown:
    case fsButtonUp:
        return DrawButtonBorderSides(Canvas, Bounds, Style == fsButtonDown, Sides);
    case fsGroove:
    case fsBump:
        return DrawEtched(Canvas, Bounds, UL, LR, Sides);
    default:
        return Bounds;
    }
}

TRect DrawBorder(TCanvas* Canvas, const TRect& Bounds, TFrameStyle Style) {
    return DrawBorderSides(Canvas, Bounds, Style, sdAllSides);
}

TRect DrawColorBorderSides(TCanvas* Canvas, const TRect& Bounds, TColor Color, TFrameStyle Style,
                           TSides Sides) {
    // All frames below use these four shades of the one colour, the button styles apart, which
    // derive their own. Styles without a case, such as fsNone, return Bounds untouched.
    const TColor D50 = DarkerColor(Color, kShadeHalf), D100 = DarkerColor(Color, kShadeFull);
    const TColor L50 = LighterColor(Color, kShadeHalf), L100 = LighterColor(Color, kShadeFull);
    switch (Style) {
    case fsFlat:
        return DrawSides(Canvas, Bounds, D50, D50, Sides);
    case fsGroove:
        return DrawEtched(Canvas, Bounds, D50, L100, Sides);
    case fsBump:
        return DrawEtched(Canvas, Bounds, L100, D50, Sides);
    case fsLowered:
        return DrawRings(Canvas, Bounds, {D50, L100, D100, L50}, Sides);
    case fsRaised:
        return DrawRings(Canvas, Bounds, {L50, D100, L100, D50}, Sides);
    case fsButtonDown:
    case fsButtonUp:
        return DrawColorButtonBorderSides(Canvas, Bounds, Color, Style == fsButtonDown, Sides);
    case fsStatus:
        return DrawSides(Canvas, Bounds, D50, L100, Sides);
    case fsPopup:
        return DrawSides(Canvas, Bounds, L100, D50, Sides);
    case fsFlatBold:
        return DrawBevel(Canvas, Bounds, D50, D50, 2, Sides);
    default:
        return Bounds;
    }
}

TRect DrawColorBorder(TCanvas* Canvas, const TRect& Bounds, TColor Color, TFrameStyle Style) {
    return DrawColorBorderSides(Canvas, Bounds, Color, Style, sdAllSides);
}

TRect DrawRoundedFlatBorder(TCanvas* Canvas, const TRect& Bounds, TColor Color, TSides Sides) {
    const TRect& r = Bounds;
    const bool L = Sides.Contains(sdLeft), T = Sides.Contains(sdTop), Rt = Sides.Contains(sdRight),
               B = Sides.Contains(sdBottom);
    // Serves both as the result and as the limits of the lines. With all sides on a 10 x 10
    // rectangle it is (2,2,8,8): the left line covers rows 2 to 7 and the pixel at (1,1) rounds
    // the corner. If the top side is absent, the left line runs up to the edge and no corner pixel
    // is set.
    const TRect In = Shrink(r, Sides, 2);
    Canvas->Pen()->SetColor(Color);
    if (L) Canvas->MoveTo(r.Left, In.Top), Canvas->LineTo(r.Left, In.Bottom);
    if (T) Canvas->MoveTo(In.Left, r.Top), Canvas->LineTo(In.Right, r.Top);
    if (Rt) Canvas->MoveTo(r.Right - 1, In.Top), Canvas->LineTo(r.Right - 1, In.Bottom);
    if (B) Canvas->MoveTo(In.Left, r.Bottom - 1), Canvas->LineTo(In.Right, r.Bottom - 1);
    if (L && T) Canvas->SetPixels(r.Left + 1, r.Top + 1, Color);
    if (Rt && T) Canvas->SetPixels(r.Right - 2, r.Top + 1, Color);
    if (Rt && B) Canvas->SetPixels(r.Right - 2, r.Bottom - 2, Color);
    if (L && B) Canvas->SetPixels(r.Left + 1, r.Bottom - 2, Color);
    return In;
}

// Must agree with what DrawInnerOuterBorders takes off per side, or contents would overlap the
// border or leave a gap. The default of 2 also covers the bold and rounded flat styles.
int FrameStyleWidth(TFrameStyleEx Style, int BevelWidth) {
    switch (Style) {
    case fsNone:
        return 0;
    case fsFlat:
        return 1;
    case fsStatus:
    case fsPopup:
        return BevelWidth;
    default:
        return 2;
    }
}

TRect DrawInnerOuterBorders(TCanvas* Canvas, const TRect& Bounds, const TRzBorderLook& Look) {
    const TColor FC = AdjustColor(Look.FlatColor, Look.FlatColorAdjustment);
    const TSides Sides = Look.BorderSides;
    // Tells whether something lies between the outer border and the control's face, which decides
    // the colour just inside a rounded outer border.
    const bool Banded = Look.BorderWidth > 0 || Look.BorderInner != fsNone;
    TRect R = Bounds;
    if (Look.BorderOuter == fsFlatRounded) {
        if (!Look.Transparent) {
            // The rounded border leaves its corner pixels unpainted. The outermost ring gives them
            // the parent's colour so the corner looks cut away, and the second ring fills the
            // inside of the curve. Both must come before the border itself, which is drawn over
            // them.
            Ring(Canvas, Bounds, Look.ParentColor, Sides);
            Ring(Canvas, Shrink(Bounds, Sides, 1), Banded ? Look.BorderColor : Look.Color, Sides);
        } else if (Banded) {
            // A transparent control leaves the outer corners alone so the background shows
            // through; only the ring that belongs to the band is filled.
            Ring(Canvas, Shrink(Bounds, Sides, 1), Look.BorderColor, Sides);
        }
        R = DrawRoundedFlatBorder(Canvas, Bounds, FC, Sides);
    } else {
        R = DrawBorderStyle(Canvas, Bounds, Look.BorderOuter, Look, FC);
    }
    // Continues from the rectangle left by the outer border. In (0,0,50,50), a rounded outer
    // border (2), a band of 3 and a flat inner border (1) leave (6,6,44,44).
    if (Look.BorderWidth > 0)
        R = DrawBevel(Canvas, R, Look.BorderColor, Look.BorderColor, Look.BorderWidth, Sides);
    switch (Look.BorderInner) {
    case fsFlat:
        R = Look.SoftInnerFlat ? DrawSoftFlat(Canvas, R, FC, Sides) : DrawBevel(Canvas, R, FC, FC, 1, Sides);
        break;
    case fsFlatRounded:
        // Here the corner gaps take the band's colour, since the band surrounds this border, and
        // the ring inside takes the face colour.
        Ring(Canvas, R, Look.BorderColor, Sides);
        if (!Look.Transparent) Ring(Canvas, Shrink(R, Sides, 1), Look.Color, Sides);
        R = DrawRoundedFlatBorder(Canvas, R, FC, Sides);
        break;
    default:
        R = DrawBorderStyle(Canvas, R, Look.BorderInner, Look, FC);
        break;
    }
    return R;
}

void DrawFrame(TCanvas* Canvas, int Width, int Height, TFrameStyle FrameStyle, TColor Color,
               TColor FrameColor, TSides FrameSides, bool KeepRing) {
    const TRect Bounds(0, 0, Width, Height);
    // Wipes an earlier frame on all four sides, even those not in FrameSides. Two pixels are
    // enough because no style drawn below is wider. With KeepRing the old pixels stay.
    if (!KeepRing) DrawBevel(Canvas, Bounds, Color, Color, 2, sdAllSides);
    if (FrameStyle == fsFlat)
        DrawSides(Canvas, Bounds, FrameColor, FrameColor, FrameSides);
    else if (FrameStyle == fsFlatBold)
        DrawBevel(Canvas, Bounds, FrameColor, FrameColor, 2, FrameSides);
    else if (Color == clWindow)
        DrawBorderSides(Canvas, Bounds, FrameStyle, FrameSides);
    else
        DrawColorBorderSides(Canvas, Bounds, Color, FrameStyle, FrameSides);
}

// Each dot inverts the pixel under it (exclusive or with white), so it shows on any face; drawing
// the border again restores the face.
TRect DrawFocusBorder(TCanvas* Canvas, const TRect& Bounds) {
    const TRect& r = Bounds;
    const auto dot = [Canvas](int X, int Y) {
        Canvas->SetPixels(X, Y, ColorToRGB(Canvas->Pixels(X, Y)) ^ clWhite);
    };
    // Every second row is inverted: a height of 10 from 0 gives rows 1, 3, 5, 7 and 9. The loop
    // after it does the same along the top and bottom.
    for (int Y = r.Top + 1; Y < r.Bottom; Y += 2)
        dot(r.Left, Y), dot(r.Right - 1, Y);
    for (int X = r.Left + 1; X < r.Right; X += 2)
        dot(X, r.Top), dot(X, r.Bottom - 1);
    return Shrink(r, sdAllSides, 1);
}

void DrawGroupBarBackground(TCanvas* Canvas, const TRect& Bounds, bool ThemeAware,
                            TRzGroupBarGradientPath Path, TColor Color, int Adjustment) {
    if (ThemedLook(ThemeAware)) {
        ThemeServices()->DrawElement(Canvas->Handle(), GetElementDetails(tebExplorerBarRoot), Bounds);
        return;
    }
    // Nothing is painted in this case, so the caller needs to have filled Bounds already.
    if (!FullColorSupport() || Adjustment == 0) return;
    // A gradient covers two thirds and the last third keeps the existing fill. For a height of 90,
    // Upper is rows 0 to 59 and Lower rows 30 to 89.
    const int H = (Bounds.Bottom - Bounds.Top) / 3;
    const TRect Upper(Bounds.Left, Bounds.Top, Bounds.Right, Bounds.Bottom - H);
    const TRect Lower(Bounds.Left, Bounds.Top + H, Bounds.Right, Bounds.Bottom);
    const bool Lighter = Adjustment > 0;
    // The sign picks lighter or darker and the size gives the strength. The cast keeps eight bits,
    // so Adjustment has to stay within -255 to 255.
    const TColor Shade = Lighter ? LighterColor(Color, std::uint8_t(Adjustment))
                                 : DarkerColor(Color, std::uint8_t(-Adjustment));
    // Shade comes first over Upper and last over Lower, so that the plain Color end meets the
    // third left unpainted and no seam shows.
    if (Path == gpTopToBottom) {
        if (Lighter)
            PaintGradient(Canvas, Upper, gdHorizontalEnd, Shade, Color, 1);
        else
            PaintGradient(Canvas, Lower, gdHorizontalEnd, Color, Shade, 1);
    } else {
        // The other path swaps the two areas, so the same adjustment lands at the opposite end of
        // the bar.
        if (Lighter)
            PaintGradient(Canvas, Lower, gdHorizontalEnd, Color, Shade, 1);
        else
            PaintGradient(Canvas, Upper, gdHorizontalEnd, Shade, Color, 1);
    }
}

void DrawDropDownArrow(TCanvas* Canvas, const TRect& Bounds, TRzUIStyle UIStyle, bool Down, bool Enabled) {
    TPoint C = ArrowCentre(Bounds);
    // The points are measured from the tip, with the body above it, so the tip must go below the
    // centre. In (0,0,16,20) the centre is (8,9), the classic tip (8,11) and its upper edge lies
    // at row 7.
    C.Y += UIStyle == uiWindowsXP ? 4 : 2;
    if (Down) C = Point(C.X + 1, C.Y + 1);
    static const TArrowPoints k95 = {{0, 0}, {-3, -4}, {4, -4}};
    static const TArrowPoints kXP = {{0, 0}, {-4, -5}, {-3, -7}, {0, -3}, {3, -7}, {5, -5}};
    DrawArrow(Canvas, ArrowColor(UIStyle, Enabled), C.X, C.Y, UIStyle == uiWindowsXP ? kXP : k95);
}

void DrawSpinArrow(TCanvas* Canvas, const TRect& Bounds, TRzUIStyle UIStyle, TDirection Direction, bool Down,
                   bool Enabled) {
    // Entries follow the TDirection values up, down, left, right. Both point tables and both
    // offset tables are read with the same index, so a change of order has to be made in all four.
    static const TArrowPoints k95[4] = {{{0, -5}, {4, 0}, {-4, 0}},
                                        {{0, 1}, {-3, -3}, {4, -3}},
                                        {{0, 0}, {4, -4}, {4, 4}},
                                        {{4, 0}, {0, 4}, {0, -4}}};
    static const TArrowPoints kXP[4] = {{{0, -5}, {4, 0}, {1, 0}, {0, -2}, {-1, 0}, {-4, 0}},
                                        {{0, 0}, {-3, -4}, {0, -4}, {0, -3}, {1, -4}, {4, -4}},
                                        {{0, 0}, {4, -4}, {4, -1}, {3, 0}, {4, 1}, {4, 4}},
                                        {{4, 0}, {0, 4}, {0, 1}, {1, 0}, {0, -1}, {0, -4}}};
    // Offsets of the centre per direction: Y for up and down, X for left and right.
    static const int kOffsetXP[4] = {4, 2, -1, -3};
    static const int kOffset95[4] = {2, 2, -2, -2};
    TPoint C = ArrowCentre(Bounds);
    // Example: classic, up, in (0,0,16,16). The centre is (8,7), the offset moves it to (8,9), the
    // apex lands at (8,4) and the base runs along row 9.
    const int Offset = (UIStyle == uiWindowsXP ? kOffsetXP : kOffset95)[Direction];
    if (Direction == dirUp || Direction == dirDown)
        C.Y += Offset;
    else
        C.X += Offset;
    // Unlike the drop-down arrow, a disabled spin arrow does not shift when pressed.
    if (Down && Enabled) C = Point(C.X + 1, C.Y + 1);
    DrawArrow(Canvas, ArrowColor(UIStyle, Enabled), C.X, C.Y,
              (UIStyle == uiWindowsXP ? kXP : k95)[Direction]);
}

// No segments draws nothing (the segment size would divide by zero).
void DrawLEDBar(TCanvas* Canvas, const TRect& Bounds, TOrientation Orientation, TColor BarColor,
                TColor BackColor, int NumSegments, int Percent, bool ThemeAware) {
    constexpr int kShortBar = 80;
    constexpr int kShortBarSegments = 10;
    if (NumSegments <= 0) return;
    const bool Vertical = Orientation == orVertical;
    if (ThemedLook(ThemeAware)) {
        // The themed look: the progress chunk over the lit part.
        TRect Lit = Bounds;
        // A vertical bar grows from the bottom, so its top edge moves. At 25 percent of a height
        // of 80 the lit part is the lowest 20 pixels; the clamp keeps it inside Bounds.
        if (Vertical)
            Lit.Top = Bounds.Bottom - Bounds.Height() * std::clamp(Percent, 0, 100) / 100;
        else
            Lit.Right = Bounds.Left + Bounds.Width() * std::clamp(Percent, 0, 100) / 100;
        ThemeServices()->DrawElement(Canvas->Handle(), GetElementDetails(Vertical ? tpChunkVert : tpChunk),
                                     Lit);
        return;
    }
    const int Length = Vertical ? Bounds.Height() : Bounds.Width();
    int Segments = NumSegments;
    int Size = Length / Segments;
    // Many segments on a short bar would be too thin to tell apart: 80 pixels with 20 segments
    // would give 4 each, so 10 segments of 8 are used instead.
    if (Length <= kShortBar && Segments > kShortBarSegments) {
        Size = Length / kShortBarSegments;
        Segments = kShortBarSegments;
    }
    // Rounding Size down can leave room for more segments. A length of 100 with 30 segments gives
    // Size 3 and 10 pixels over, so 3 more are added, 33 in all. Size is 0 when there are more
    // segments than pixels, and the test then avoids dividing by it.
    const int Extra = Size > 0 ? (Length - Size * Segments) / Size : 0;
    if (Extra > 0) Segments += Extra;
    const int Margin = (Length - Size * Segments) / 2;
    // A clear pen leaves a rectangle's right and bottom edge out, hence the extra pixel.
    Canvas->Pen()->SetStyle(psClear);
    Canvas->Brush()->SetColor(BackColor);
    if (Vertical) {
        Canvas->Rectangle(Bounds.Left, Bounds.Top, Bounds.Right + 1, Bounds.Top + Margin + 1);
        Canvas->Rectangle(Bounds.Left, Bounds.Bottom - Margin, Bounds.Right + 1, Bounds.Bottom + 1);
    } else {
        Canvas->Rectangle(Bounds.Left, Bounds.Top, Bounds.Left + Margin + 1, Bounds.Bottom + 1);
        Canvas->Rectangle(Bounds.Right - Margin, Bounds.Top, Bounds.Right + 1, Bounds.Bottom + 1);
    }
    Canvas->Pen()->SetStyle(psSolid);
    // Outlining each segment in the back colour makes the gaps between them, so no spacing enters
    // the position sums.
    Canvas->Pen()->SetColor(BackColor);
    // Uses the final segment count and rounds down: 55 percent of 10 lights 5. The wide type keeps
    // the product from overflowing. A percentage above 100 lights all segments and a negative one
    // none.
    const int Lit = static_cast<int>(static_cast<long long>(Percent) * Segments / 100);
    for (int S = 1; S <= Segments; ++S) {
        Canvas->Brush()->SetColor(S <= Lit ? BarColor : BackColor);
        if (Vertical) {
            // Segment 1 has to be the lowest, so the position counts back from the top.
            const int Y = Bounds.Top + Margin + Size * (Segments - S);
            Canvas->Rectangle(Bounds.Left, Y, Bounds.Right, Y + Size);
        } else {
            const int X = Bounds.Left + Margin + Size * (S - 1);
            Canvas->Rectangle(X, Bounds.Top, X + Size, Bounds.Bottom);
        }
    }
}

void DrawPercentBar(TCanvas* Canvas, const TRect& Bounds, TOrientation Orientation, TColor BarColor,
                    TColor BackColor, std::uint16_t Percent, bool ShowPercent) {
    char Text[16] = "";
    if (ShowPercent) std::snprintf(Text, sizeof Text, "%u%%", unsigned(Percent));
    const int W = Bounds.Width(), H = Bounds.Height();
    TRect Filled = Bounds, Rest = Bounds;
    // Full or beyond: Filled keeps all of Bounds and Rest becomes empty, so part skips it.
    if (Percent >= 100) {
        Rest = TRect(Bounds.Right, Bounds.Bottom, Bounds.Right, Bounds.Bottom);
    } else if (Orientation == orVertical) {
        // Halves go to the even neighbour in the default rounding mode: 25 percent of 150 is 37.5
        // and gives 38, while 35 percent is 52.5 and gives 52. Rest starts at this same edge, so
        // the two areas neither overlap nor leave a gap.
        Filled.Top = Bounds.Bottom - static_cast<int>(std::nearbyint(Percent * H / 100.0));
        Rest.Bottom = Filled.Top;
    } else {
        Filled.Right = Bounds.Left + static_cast<int>(std::nearbyint(Percent * W / 100.0));
        Rest.Left = Filled.Right;
    }
    win::HDC DC = Canvas->Handle();
    const win::UINT OldAlign = win::SetTextAlign(DC, win::TA_CENTER);
    const int X = Bounds.Right / 2;
    const int Y = Bounds.Top + (H - Canvas->TextHeight("X")) / 2;
    const TColor OldFont = Canvas->Font()->Color();
    // TextRect fills R as well as writing, clipped to R. Both calls place the same text at the
    // same point with the colours swapped, so a digit crossing the bar's edge changes colour
    // there.
    const auto part = [&](const TRect& R, TColor Fore, TColor Back) {
        if (R.Width() <= 0 || R.Height() <= 0) return;
        Canvas->Brush()->SetColor(Back);
        Canvas->Font()->SetColor(Fore);
        Canvas->TextRect(R, X, Y, Text);
    };
    part(Filled, BackColor, BarColor);
    part(Rest, BarColor, BackColor);
    Canvas->Font()->SetColor(OldFont);
    win::SetTextAlign(DC, OldAlign);
}

void DrawDropShadow(TCanvas* Canvas, const TRect& Bounds, int Depth, TColor ShadowColor) {
    // Also keeps the division below from a zero divisor.
    if (Depth <= 0) return;
    const TRect& r = Bounds;
    // The weight falls evenly outwards: a depth of 4 gives 128, 96, 64 and 32 for rings 1 to 4.
    const int Step = 128 / Depth;
    for (int I = 1; I <= Depth; ++I) {
        const auto W = static_cast<std::uint8_t>(128 - (I - 1) * Step);
        const auto px = [&](int X, int Y) { BlendPixel(Canvas, X, Y, ShadowColor, W); };
        const int XL = r.Left + 2 * Depth - I;
        for (int Y = r.Bottom - 1; Y < r.Bottom - 1 + I; ++Y)
            px(XL, Y);
        px(XL + 1, r.Bottom + I - 2);
        for (int X = XL + 1; X <= r.Right + I - 3; ++X)
            px(X, r.Bottom + I - 1);
        // The corner pixel is shared by the bottom and right runs and is drawn once, since a
        // second blend would make it stronger.
        px(r.Right + I - 2, r.Bottom + I - 2);
        // From here the bottom run's shape is repeated with X and Y exchanged, down the right
        // side.
        const int YT = r.Top + 2 * Depth - I;
        for (int X = r.Right - 1; X < r.Right - 1 + I; ++X)
            px(X, YT);
        px(r.Right + I - 2, YT + 1);
        for (int Y = YT + 1; Y <= r.Bottom + I - 3; ++Y)
            px(r.Right + I - 1, Y);
    }
}
