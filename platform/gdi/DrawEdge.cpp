// Three-dimensional edges, the platform's frame controls and the class library's Frame3D.
#include "platform/gdi/Color.h"
#include "platform/gdi/DCImpl.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/Region.h"

#include <algorithm>

namespace win {
namespace {

// Paints bevelled edges and small control glyphs, mostly as solid rectangles in logical
// coordinates, so the DC's origins and clip apply without selecting a pen or brush. DrawEdge lays
// up to two one-pixel rings from the outside in, and DrawFrameControl calls it with BF_ADJUST so
// that the shrunken local rectangle becomes the space for the arrow, tick or caption symbol. Radio
// buttons are built from elliptic regions instead. Frame3D works apart from these, through a
// canvas and its pen. Both ring painters give the two shared corners to the bottom-right colour.
void Solid(HDC dc, const RECT& r, COLORREF c) {
    gdi::FillSolidRect(dc, r, c);
}

// One ring of an edge: top and left in `tl`, bottom and right in `br`; the top-right and bottom-left
// corner pixels belong to the bottom-right colour.
void Ring(HDC dc, const RECT& r, UINT flags, COLORREF tl, COLORREF br) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    // Top and left stop one pixel short, leaving the shared corners to the other colour. For
    // 0,0,10,10 the top covers x 0 to 8, and the right side covers column 9 in full.
    if (flags & BF_TOP) Solid(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, tl);
    if (flags & BF_LEFT) Solid(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, tl);
    if (flags & BF_BOTTOM) Solid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, br);
    if (flags & BF_RIGHT) Solid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, br);
}

} // namespace

// Draws the outer ring, then the inner ring one pixel further in, then the optional middle. The
// caller's rectangle changes only with BF_ADJUST: EDGE_RAISED with BF_RECT turns 0,0,20,20 into
// 2,2,18,18. A null rectangle or unknown DC returns FALSE before anything is drawn.
BOOL DrawEdge(HDC dc, RECT* r, UINT edge, UINT flags) {
    if (!r || !gdi::LookupDC(dc)) return FALSE;
    const COLORREF light = GetSysColor(COLOR_3DLIGHT), hilight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    RECT rc = *r;
    const UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
    // Picks the two colours of one ring. BF_MONO wins over BF_FLAT, and both ignore raised or
    // sunken. BF_SOFT exchanges the top-left colours of the outer and inner rings and leaves the
    // bottom-right ones as they are.
    auto colours = [&](bool isOuter, UINT bits, COLORREF& tl, COLORREF& br) {
        if (flags & BF_MONO) {
            tl = br = isOuter ? GetSysColor(COLOR_WINDOWFRAME) : GetSysColor(COLOR_WINDOW);
            return;
        }
        if (flags & BF_FLAT) {
            tl = br = isOuter ? shadow : face;
            return;
        }
        const bool soft = flags & BF_SOFT;
        const bool raised = isOuter ? (bits & BDR_RAISEDOUTER) : (bits & BDR_RAISEDINNER);
        if (isOuter) {
            tl = raised ? (soft ? hilight : light) : shadow;
            br = raised ? dark : hilight;
            if (!raised && soft) tl = dark, br = hilight;
        } else {
            tl = raised ? (soft ? light : hilight) : dark;
            br = raised ? shadow : light;
            if (!raised && soft) tl = shadow, br = light;
        }
    };
    if (outer) {
        COLORREF tl, br;
        colours(true, outer, tl, br);
        Ring(dc, rc, flags, tl, br);
    }
    // Moves in only those sides named in flags, so a side without an edge keeps its full extent
    // for the next ring, the middle and the adjusted result.
    auto shrink = [&](RECT& x) {
        if (flags & BF_LEFT) ++x.left;
        if (flags & BF_TOP) ++x.top;
        if (flags & BF_RIGHT) --x.right;
        if (flags & BF_BOTTOM) --x.bottom;
    };
    if (outer) shrink(rc);
    if (inner) {
        COLORREF tl, br;
        colours(false, inner, tl, br);
        Ring(dc, rc, flags, tl, br);
        shrink(rc);
    }
    // Shrinking can leave a small rectangle empty or inverted, hence the size test before filling.
    if ((flags & BF_MIDDLE) && rc.right > rc.left && rc.bottom > rc.top)
        Solid(dc, rc, (flags & BF_MONO) ? GetSysColor(COLOR_WINDOW) : face);
    if (flags & BF_ADJUST) *r = rc;
    return TRUE;
}

namespace {

// A filled triangle pointing in a direction, centred in r, size about a third of the smaller side.
void Arrow(HDC dc, const RECT& r, int dir, COLORREF c) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    // A 13 by 13 rectangle gives n = 14 / 3 = 4, with rows of 7, 5, 3 and 1 pixels. The lengths
    // are odd, so each row is symmetric about the centre pixel; the minimum of 1 still leaves a
    // dot in tiny rectangles.
    const int n = std::max(1, (std::min(w, h) + 1) / 3); // rows of the triangle
    const int cx = r.left + w / 2, cy = r.top + h / 2;
    for (int i = 0; i < n; ++i) {
        const int len = 2 * (n - i) - 1; // widest first
        switch (dir) {
        case 0: // up
            Solid(dc, RECT{cx - len / 2, cy + n / 2 - i, cx + len / 2 + 1, cy + n / 2 - i + 1}, c);
            break;
        case 1: // down
            Solid(dc, RECT{cx - len / 2, cy - n / 2 + i, cx + len / 2 + 1, cy - n / 2 + i + 1}, c);
            break;
        case 2: // left
            Solid(dc, RECT{cx + n / 2 - i, cy - len / 2, cx + n / 2 - i + 1, cy + len / 2 + 1}, c);
            break;
        default: // right
            Solid(dc, RECT{cx - n / 2 + i, cy - len / 2, cx - n / 2 + i + 1, cy + len / 2 + 1}, c);
            break;
        }
    }
}

void CheckMark(HDC dc, const RECT& r, COLORREF c) {
    // Seven columns: down three, up four, three pixels tall, centred.
    const int cx = r.left + (r.right - r.left - 7) / 2, cy = r.top + (r.bottom - r.top - 7) / 2;
    // Top offset of each column's three-pixel run. The lowest run starts at 4 and ends at 6, so
    // the mark fills a 7 by 7 square.
    const int drop[7] = {2, 3, 4, 3, 2, 1, 0};
    for (int i = 0; i < 7; ++i)
        Solid(dc, RECT{cx + i, cy + drop[i], cx + i + 1, cy + drop[i] + 3}, c);
}

} // namespace

// Draws on a local copy of the rectangle. The low byte of state selects the glyph within a type,
// while the higher bits carry conditions such as pushed, checked or flat. An unknown type returns
// FALSE with nothing drawn.
BOOL DrawFrameControl(HDC dc, RECT* r, UINT type, UINT state) {
    if (!r || !gdi::LookupDC(dc)) return FALSE;
    // A checked push button is shown sunken, just like one being pressed.
    const bool pushed = state & (DFCS_PUSHED | DFCS_CHECKED);
    const UINT edgeFlags =
        BF_RECT | BF_MIDDLE | ((state & DFCS_FLAT) ? BF_FLAT : 0) | ((state & DFCS_MONO) ? BF_MONO : 0);
    const COLORREF text = GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    RECT rc = *r;
    switch (type) {
    case DFC_BUTTON: {
        const UINT kind = state & 0xFF;
        if (kind & DFCS_BUTTONPUSH) {
            DrawEdge(dc, &rc, pushed ? EDGE_SUNKEN : EDGE_RAISED, edgeFlags | BF_ADJUST);
            if (state & DFCS_ADJUSTRECT) *r = rc;
            return TRUE;
        }
        // Check boxes and radio buttons: a 13-pixel square (or circle) centred vertically at the left.
        const int size = std::min({13, rc.right - rc.left, rc.bottom - rc.top});
        // In a rectangle 20 high the box starts (20 - 13) / 2 = 3 pixels down. Smaller rectangles
        // shrink the box to their shorter side.
        RECT box{rc.left, rc.top + (rc.bottom - rc.top - size) / 2, 0, 0};
        box.right = box.left + size;
        box.bottom = box.top + size;
        const COLORREF inside =
            GetSysColor((state & (DFCS_PUSHED | DFCS_INACTIVE)) ? COLOR_BTNFACE : COLOR_WINDOW);
        if (kind & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK)) {
            // The inner ellipse is filled over the outer one, leaving a shadow-coloured ring about
            // two pixels wide. The order of the fills matters, since the larger shape would hide
            // the smaller.
            HRGN outer = CreateEllipticRgn(box.left, box.top, box.right, box.bottom);
            HRGN inner = CreateEllipticRgn(box.left + 2, box.top + 2, box.right - 2, box.bottom - 2);
            HBRUSH b1 = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
            HBRUSH b2 = CreateSolidBrush(inside);
            FillRgn(dc, outer, b1);
            FillRgn(dc, inner, b2);
            if (state & DFCS_CHECKED) {
                HRGN dot = CreateEllipticRgn(box.left + 4, box.top + 4, box.right - 4, box.bottom - 4);
                HBRUSH b3 = CreateSolidBrush(text);
                FillRgn(dc, dot, b3);
                DeleteObject(ToObject(dot));
                DeleteObject(ToObject(b3));
            }
            // These regions and brushes are created on each call and belong to this function, so
            // they must be deleted before returning.
            for (HGDIOBJ o : {ToObject(outer), ToObject(inner), ToObject(b1), ToObject(b2)})
                DeleteObject(o);
            return TRUE;
        }
        RECT frame = box;
        // BF_MIDDLE is left out because the interior colour depends on the state and is filled
        // separately. BF_ADJUST reduces a 13-pixel box to 9, which leaves the 7-pixel tick a
        // one-pixel margin.
        DrawEdge(dc, &frame, EDGE_SUNKEN,
                 BF_RECT | BF_ADJUST | ((state & DFCS_FLAT) ? BF_FLAT : 0) |
                     ((state & DFCS_MONO) ? BF_MONO : 0));
        Solid(dc, frame, inside);
        if (state & DFCS_CHECKED) CheckMark(dc, frame, text);
        return TRUE;
    }
    case DFC_SCROLL:
    case DFC_CAPTION:
    case DFC_MENU: {
        // Menu glyphs get no edge or background, so what lies beneath them stays visible.
        if (type != DFC_MENU) DrawEdge(dc, &rc, pushed ? EDGE_SUNKEN : EDGE_RAISED, edgeFlags | BF_ADJUST);
        // Shifts the glyph down and right by one pixel, so that it appears to move with the
        // pressed button.
        if (pushed && type != DFC_MENU) OffsetRect(&rc, 1, 1);
        const UINT kind = state & 0xFF;
        if (type == DFC_SCROLL) {
            // The scroll kinds from up to right have the same values, 0 to 3, as Arrow's
            // directions, so they pass straight through. The combo box kind lies outside that
            // range and is mapped to down.
            if (kind <= DFCS_SCROLLRIGHT || kind == DFCS_SCROLLCOMBOBOX)
                Arrow(dc, rc, kind == DFCS_SCROLLCOMBOBOX ? 1 : static_cast<int>(kind), text);
        } else if (type == DFC_MENU) {
            if (kind == DFCS_MENUARROW || kind == DFCS_MENUARROWRIGHT)
                Arrow(dc, rc, 3, text);
            else if (kind == DFCS_MENUCHECK)
                CheckMark(dc, rc, text);
            else if (kind == DFCS_MENUBULLET) {
                const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
                Solid(dc, RECT{cx - 2, cy - 2, cx + 2, cy + 2}, text);
            }
        } else {
            // The symbol's square has half the shorter side, but at least 2 pixels, and is
            // centred. A 14 by 12 area gives s = 6, placed 4 pixels in and 3 down.
            const int w = rc.right - rc.left, h = rc.bottom - rc.top, s = std::max(2, std::min(w, h) / 2);
            const RECT g{rc.left + (w - s) / 2, rc.top + (h - s) / 2, rc.left + (w - s) / 2 + s,
                         rc.top + (h - s) / 2 + s};
            switch (kind) {
            case DFCS_CAPTIONCLOSE:
                // Each row paints one two-pixel piece of both diagonals, one moving right and the
                // other moving left.
                for (int i = 0; i < s; ++i) {
                    Solid(dc, RECT{g.left + i, g.top + i, g.left + i + 2, g.top + i + 1}, text);
                    Solid(dc, RECT{g.right - i - 2, g.top + i, g.right - i, g.top + i + 1}, text);
                }
                break;
            case DFCS_CAPTIONMIN:
                Solid(dc, RECT{g.left, g.bottom - 2, g.right, g.bottom}, text);
                break;
            case DFCS_CAPTIONMAX:
                FrameRect(dc, &g, FromObject<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                Solid(dc, RECT{g.left, g.top, g.right, g.top + 2}, text);
                break;
            case DFCS_CAPTIONRESTORE: {
                // Two overlapping windows, offset by two pixels each way. The back one gets just
                // its top bar and right side, as the rest would run through the front one.
                const RECT back{g.left + 2, g.top, g.right, g.bottom - 2},
                    front{g.left, g.top + 2, g.right - 2, g.bottom};
                Solid(dc, RECT{back.left, back.top, back.right, back.top + 2}, text);
                Solid(dc, RECT{back.right - 1, back.top, back.right, back.bottom}, text);
                Solid(dc, RECT{front.left, front.top, front.right, front.top + 2}, text);
                Solid(dc, RECT{front.left, front.top, front.left + 1, front.bottom}, text);
                Solid(dc, RECT{front.left, front.bottom - 1, front.right, front.bottom}, text);
                Solid(dc, RECT{front.right - 1, front.top, front.right, front.bottom}, text);
                break;
            }
            default:
                break;
            }
        }
        if (state & DFCS_ADJUSTRECT) *r = rc;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace win

// Draws Width nested one-pixel frames and leaves Rect as the space inside them: 0,0,10,10 with
// Width 2 becomes 2,2,8,8. A Width of zero or less leaves Rect unchanged. The canvas pen keeps the
// width and colour set here.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
    Canvas->Pen()->SetWidth(1);
    // Polyline takes pixel positions, so the exclusive right and bottom edges become the last
    // column and row for the loop. The increments after the loop undo this.
    --Rect.Bottom;
    --Rect.Right;
    while (Width > 0) {
        --Width;
        const TPoint topLeft(Rect.Left, Rect.Top), topRight(Rect.Right, Rect.Top);
        const TPoint bottomRight(Rect.Right, Rect.Bottom);
        TPoint bottomLeft(Rect.Left, Rect.Bottom);
        Canvas->Pen()->SetColor(TopColor);
        Canvas->Polyline({bottomLeft, topLeft, topRight});
        Canvas->Pen()->SetColor(BottomColor);
        --bottomLeft.X; // the bottom line reaches the bottom-left corner
        // Must follow the top-left line: it repaints the bottom-left corner, where that line
        // began, in BottomColor.
        Canvas->Polyline({topRight, bottomRight, bottomLeft});
        Rect.Left += 1;
        Rect.Top += 1;
        Rect.Right -= 1;
        Rect.Bottom -= 1;
    }
    ++Rect.Bottom;
    ++Rect.Right;
}
