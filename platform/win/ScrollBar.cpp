// The standard scroll bars in the non-client area: geometry, hit testing, painting, the tracking
// loop with press-and-hold repeat, and the scroll API over the state every window keeps.
#include "platform/win/Internal.h"

#include "platform/gdi/Blt.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/Draw.h"

#include <algorithm>

namespace win::detail {

namespace {
// Draws a window's scroll bars, works out what the pointer hits and turns mouse presses into
// WM_HSCROLL and WM_VSCROLL messages. The range, page, position and press state live in the
// window's two ScrollBarState entries, while pixel positions are computed afresh from them and the
// client rectangle, so painting, tracking and the info calls agree. A press runs TrackScrollBar, a
// modal loop that reports steps or drag positions; the window's handler is expected to answer by
// setting the new position through the API. The API functions change the state, then show or hide
// the bar by its style bit and redraw.
constexpr int kMinThumb = 8;               // a thumb for a huge range stays grabbable
constexpr UINT kFirstRepeatMs = 200;       // press-and-hold: the first repeat
constexpr UINT kRepeatMs = 50;             // and the ones after it
constexpr UINT_PTR kTrackTimerId = 0xFFFE; // the tracking loop's own timer, never dispatched

bool Vertical(int bar) {
    return bar == SB_VERT;
}

DWORD StyleBit(int bar) {
    return Vertical(bar) ? WS_VSCROLL : WS_HSCROLL;
}

// Slot 1 is the vertical bar and slot 0 the horizontal. A value other than SB_VERT lands in slot
// 0, so the API functions check ValidBar before they come here.
ScrollBarState& StateOf(Window* w, int bar) {
    return w->Scroll[Vertical(bar) ? 1 : 0];
}

// The positions the thumb can take: the range less the page.
int PositionSpan(const ScrollBarState& s) {
    // The last page must still fit in the range, so the top position is Max - Page + 1. Range
    // 0..99 with a page of 10 gives 99 - 9 = 90, that is positions 0 to 90; with no page the span
    // is 99. A page covering the whole range gives 0, which Disabled reads as nothing to scroll.
    int span = s.Max - s.Min;
    if (s.Page) span -= static_cast<int>(s.Page) - 1;
    return std::max(0, span);
}

int MaxPosition(const ScrollBarState& s) {
    return s.Min + PositionSpan(s);
}

bool Disabled(const Window* w, const ScrollBarState& s) {
    return s.Arrows == ESB_DISABLE_BOTH || PositionSpan(s) == 0 || (w->Style & WS_DISABLED);
}

int Thickness(int bar) {
    return GetSystemMetrics(Vertical(bar) ? SM_CXVSCROLL : SM_CYHSCROLL);
}

// A right-to-left window (WS_EX_LEFTSCROLLBAR) has its vertical bar on the left.
bool LeftBar(const Window* w) {
    return (w->ExStyle & WS_EX_LEFTSCROLLBAR) != 0;
}

// The bar in window coordinates: beside the client area, inside the frame.
RECT BarRect(const Window* w, int bar) {
    // The client rectangle already has the bars taken out by ScrollBarInsets, so the bar lies just
    // outside it. The result does not depend on whether the bar is shown; callers test Shown
    // themselves.
    const RECT& c = w->Client;
    if (Vertical(bar))
        return LeftBar(w) ? RECT{c.left - Thickness(bar), c.top, c.left, c.bottom}
                          : RECT{c.right, c.top, c.right + Thickness(bar), c.bottom};
    return RECT{c.left, c.bottom, c.right, c.bottom + Thickness(bar)};
}

// The square below the vertical bar, beside the horizontal one.
RECT CornerRect(const Window* w) {
    const RECT v = BarRect(w, SB_VERT);
    return RECT{v.left, w->Client.bottom, v.right, w->Client.bottom + Thickness(SB_HORZ)};
}

bool Shown(const Window* w, int bar) {
    return (w->Style & StyleBit(bar)) != 0;
}
} // namespace

// Lays out arrows and thumb as distances from the bar's start. With length 200, thickness 16,
// range 0..99, page 10 and position 45: the arrows take 16 each, the track is 168, the thumb 168 *
// 10 / 100 = 16, and its offset (168 - 16) * 45 / 90 = 76, so the thumb runs from 92 to 108. The
// early returns set no thumb, and users of the result recognise that by ThumbBottom <= ThumbTop.
ScrollGeometry ScrollBarGeometry(Window* w, int bar) {
    ScrollGeometry g;
    g.Bar = BarRect(w, bar);
    const ScrollBarState& s = StateOf(w, bar);
    int length = Vertical(bar) ? Height(g.Bar) : Width(g.Bar);
    int thickness = Thickness(bar);
    // On a bar shorter than two arrows, each arrow shrinks to half the length: a length of 20
    // gives two of 10 and no track.
    g.Arrow = std::min(thickness, length / 2);
    int track = length - 2 * g.Arrow;
    if (Disabled(w, s) || track <= 0) return g;
    int range = s.Max - s.Min + 1;
    // The product is taken in 64 bits, as track times page can exceed an int for large ranges.
    // Without a page the thumb is as long as the bar is thick.
    int thumb =
        s.Page ? static_cast<int>(static_cast<long long>(track) * s.Page / std::max(range, 1)) : thickness;
    thumb = std::max(thumb, kMinThumb);
    // A thumb that fills the track could not move, so none is laid out.
    if (thumb >= track) return g;
    int span = PositionSpan(s);
    // During a drag the thumb follows TrackPos, because Pos stays as it was until the window's
    // handler sets it.
    int pos = s.Tracking ? s.TrackPos : s.Pos;
    int offset = span ? static_cast<int>(static_cast<long long>(track - thumb) * (pos - s.Min) / span) : 0;
    // Clamping keeps the thumb between the arrows even if the position lies outside the range.
    g.ThumbTop = g.Arrow + std::clamp(offset, 0, track - thumb);
    g.ThumbBottom = g.ThumbTop + thumb;
    return g;
}

namespace {
// The part of the bar at a distance `along` from its start.
ScrollPart PartAt(const ScrollGeometry& g, int length, int along) {
    // Spans include their start and exclude their end: with length 200, arrows of 16 and a thumb
    // at 92..108, 91 is PageUp, 92 Thumb, 108 PageDown and 184 LineDown. The arrows are tested
    // before the missing thumb, so a bar without one still reports its arrows.
    if (along < 0 || along >= length) return ScrollPart::None;
    if (along < g.Arrow) return ScrollPart::LineUp;
    if (along >= length - g.Arrow) return ScrollPart::LineDown;
    if (g.ThumbBottom <= g.ThumbTop) return ScrollPart::None;
    if (along < g.ThumbTop) return ScrollPart::PageUp;
    if (along >= g.ThumbBottom) return ScrollPart::PageDown;
    return ScrollPart::Thumb;
}

int Along(const Window* w, int bar, POINT screen) {
    // Goes from screen to window to bar coordinates. The result may be negative or beyond the
    // bar's length; PartAt answers None for those.
    RECT wr = ScreenRect(w);
    RECT b = BarRect(w, bar);
    return Vertical(bar) ? screen.y - wr.top - b.top : screen.x - wr.left - b.left;
}

int Length(const RECT& b, int bar) {
    return Vertical(bar) ? Height(b) : Width(b);
}

// A segment of the bar along its length, from..to measured from its start.
RECT Segment(const RECT& b, int bar, int from, int to) {
    if (Vertical(bar)) return RECT{b.left, b.top + from, b.right, b.top + to};
    return RECT{b.left + from, b.top, b.left + to, b.bottom};
}
} // namespace

void PaintScrollBars(Window* w, HDC dc) {
    if (!dc) return;
    // A track of the button colour would not stand out from the arrows and the thumb: it is then
    // dithered with the highlight colour.
    HBRUSH trackBrush = nullptr;
    // Picks the track brush, making the dithered one on first need and sharing it between both
    // bars.
    auto TrackBrush = [&](HDC target) {
        if (GetSysColor(COLOR_SCROLLBAR) != GetSysColor(COLOR_BTNFACE))
            return GetSysColorBrush(COLOR_SCROLLBAR);
        if (!trackBrush) {
            static const WORD kChecker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
            HBITMAP bits = CreateBitmap(8, 8, 1, 1, kChecker);
            trackBrush = CreatePatternBrush(bits);
            DeleteObject(ToObject(bits));
        }
        // A monochrome pattern is drawn in the DC's text and background colours, so both have to
        // be set before the brush is used.
        SetTextColor(target, GetSysColor(COLOR_BTNFACE));
        SetBkColor(target, GetSysColor(COLOR_3DHILIGHT));
        return trackBrush;
    };
    for (int bar : {SB_HORZ, SB_VERT}) {
        if (!Shown(w, bar)) continue;
        const ScrollBarState& s = StateOf(w, bar);
        ScrollGeometry g = ScrollBarGeometry(w, bar);
        RECT b = g.Bar;
        if (IsRectEmpty(&b)) continue;
        int length = Length(b, bar);
        bool off = Disabled(w, s);
        // An arrow looks inactive when the whole bar is disabled or when only its own direction is
        // switched off in Arrows.
        auto arrow = [&](int from, int to, UINT kind, ScrollPart part, UINT esb) {
            RECT r = Segment(b, bar, from, to);
            UINT state = kind;
            if (off || (s.Arrows & esb)) state |= DFCS_INACTIVE;
            if (s.Pressed == part) state |= DFCS_PUSHED;
            DrawFrameControl(dc, &r, DFC_SCROLL, state);
        };
        arrow(0, g.Arrow, Vertical(bar) ? DFCS_SCROLLUP : DFCS_SCROLLLEFT, ScrollPart::LineUp,
              ESB_DISABLE_LTUP);
        arrow(length - g.Arrow, length, Vertical(bar) ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT,
              ScrollPart::LineDown, ESB_DISABLE_RTDN);
        HBRUSH track = TrackBrush(dc);
        HBRUSH pressed = GetSysColorBrush(COLOR_3DDKSHADOW);
        // With no thumb the whole stretch between the arrows is plain track.
        if (g.ThumbBottom <= g.ThumbTop) {
            RECT r = Segment(b, bar, g.Arrow, length - g.Arrow);
            FillRect(dc, &r, track);
            continue;
        }
        RECT before = Segment(b, bar, g.Arrow, g.ThumbTop);
        RECT after = Segment(b, bar, g.ThumbBottom, length - g.Arrow);
        FillRect(dc, &before, s.Pressed == ScrollPart::PageUp ? pressed : track);
        FillRect(dc, &after, s.Pressed == ScrollPart::PageDown ? pressed : track);
        RECT thumb = Segment(b, bar, g.ThumbTop, g.ThumbBottom);
        FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
    }
    // Only the dithered brush was created here; the system colour brushes are not ours to delete.
    if (trackBrush) DeleteObject(ToObject(trackBrush));
    // The corner between two bars.
    if (Shown(w, SB_HORZ) && Shown(w, SB_VERT)) {
        RECT corner = CornerRect(w);
        FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
}

// Paints straight away instead of waiting for WM_NCPAINT. ReleaseDC marks the DC's bounds dirty,
// which lets PresentAll bring the result to the screen.
void RedrawScrollBars(Window* w) {
    if (!IsReallyVisible(w) || !(w->Style & (WS_VSCROLL | WS_HSCROLL))) return;
    HDC dc = GetWindowDC(w->Handle);
    PaintScrollBars(w, dc);
    ReleaseDC(w->Handle, dc);
}

// Takes the shown bars out of the client rectangle, leaving the strip that BarRect later returns:
// a client of 0..100 with a bar 16 thick becomes 0..84, and the bar 84..100. A client narrower
// than the bar is left alone, so its size cannot go negative.
void ScrollBarInsets(const Window* w, RECT& client) {
    if ((w->Style & WS_VSCROLL) && client.right - client.left >= Thickness(SB_VERT)) {
        if (LeftBar(w))
            client.left += Thickness(SB_VERT);
        else
            client.right -= Thickness(SB_VERT);
    }
    if ((w->Style & WS_HSCROLL) && client.bottom - client.top >= Thickness(SB_HORZ))
        client.bottom -= Thickness(SB_HORZ);
}

// Takes a screen point and answers HTNOWHERE when it is on neither shown bar nor the corner
// between them, so the caller can go on with its own tests.
LRESULT ScrollBarHitTest(Window* w, POINT screen) {
    RECT wr = ScreenRect(w);
    if (!PtInRect(&wr, screen)) return HTNOWHERE;
    POINT p{screen.x - wr.left, screen.y - wr.top};
    for (int bar : {SB_VERT, SB_HORZ}) {
        RECT b = BarRect(w, bar);
        if (Shown(w, bar) && PtInRect(&b, p)) return Vertical(bar) ? HTVSCROLL : HTHSCROLL;
    }
    if (Shown(w, SB_HORZ) && Shown(w, SB_VERT)) {
        RECT corner = CornerRect(w);
        if (PtInRect(&corner, p)) return HTSIZE;
    }
    return HTNOWHERE;
}

// Runs from the button press until release, Escape, loss of capture or the window's end. Messages
// sent from here may destroy the window, so the loop keeps the handle and looks the window up
// again instead of relying on `w`. The part pressed at the start stays the tracked one throughout.
void TrackScrollBar(Window* w, int bar, POINT screen) {
    HWND h = w->Handle;
    UINT msg = Vertical(bar) ? WM_VSCROLL : WM_HSCROLL;
    ScrollGeometry g = ScrollBarGeometry(w, bar);
    int length = Length(g.Bar, bar);
    ScrollPart part = PartAt(g, length, Along(w, bar, screen));
    ScrollBarState& start = StateOf(w, bar);
    if (part == ScrollPart::None || Disabled(w, start)) return;
    if ((part == ScrollPart::LineUp && (start.Arrows & ESB_DISABLE_LTUP)) ||
        (part == ScrollPart::LineDown && (start.Arrows & ESB_DISABLE_RTDN)))
        return;
    // The default stands for PageDown. A thumb drag starts no repeat timer and sends its own codes
    // instead.
    auto code = [part]() -> WORD {
        switch (part) {
        case ScrollPart::LineUp:
            return SB_LINEUP;
        case ScrollPart::LineDown:
            return SB_LINEDOWN;
        case ScrollPart::PageUp:
            return SB_PAGEUP;
        default:
            return SB_PAGEDOWN;
        }
    };
    // The part under the pointer now, with the geometry of now (the thumb moves as pages go by).
    auto under = [&](POINT pt) {
        WindowRef cw = Get(h);
        if (!cw) return ScrollPart::None;
        ScrollGeometry now = ScrollBarGeometry(cw, bar);
        RECT wr = ScreenRect(cw);
        RECT b = now.Bar;
        OffsetRect(&b, wr.left, wr.top);
        // Arrows and pages repeat only while the pointer stays over them.
        if (!PtInRect(&b, pt)) return ScrollPart::None;
        return PartAt(now, Length(now.Bar, bar), Along(cw, bar, pt));
    };
    // Redraws only on a change, so repeated mouse moves over the same part cost nothing.
    auto setPressed = [&](ScrollPart p) {
        WindowRef cw = Get(h);
        if (!cw || StateOf(cw, bar).Pressed == p) return;
        StateOf(cw, bar).Pressed = p;
        RedrawScrollBars(cw);
    };
    // Where inside the thumb the pointer took hold; subtracting it on each move keeps the thumb
    // from jumping to the pointer.
    int grabOffset = Along(w, bar, screen) - g.ThumbTop;
    // Capture keeps mouse messages coming when the pointer leaves the window, and losing it is
    // also the signal that ends the loop.
    SetCapture(h);
    setPressed(part);
    if (part == ScrollPart::Thumb) {
        // From here the geometry uses TrackPos, so it must start at the current position or the
        // thumb would jump.
        start.Tracking = true;
        start.TrackPos = start.Pos;
    } else {
        // The first step is sent at once; the timer then waits the longer delay so that a short
        // click scrolls only once.
        SendMessage(h, msg, code(), 0);
        SetTimer(h, kTrackTimerId, kFirstRepeatMs, nullptr);
    }
    for (;;) {
        if (!Get(h) || GetCapture() != h) break;
        MSG m;
        if (!NextLoopMessage(m, MSGF_SCROLLBAR)) break;
        // Waiting for a message can let other code run, so the window and the capture are checked
        // again before either is relied on.
        if (!Get(h) || GetCapture() != h) break;
        if (m.message == WM_TIMER && m.hwnd == h && m.wParam == kTrackTimerId) {
            // Paging moves the thumb towards the pointer. Once it arrives, the part under the
            // pointer is Thumb rather than the pressed page area, and repeating stops.
            bool over = under(S().Input.CursorPos) == part;
            setPressed(over ? part : ScrollPart::None);
            if (over) SendMessage(h, msg, code(), 0);
            // Armed again even when the pointer is off the part, so that repeating resumes when it
            // comes back.
            if (Get(h)) SetTimer(h, kTrackTimerId, kRepeatMs, nullptr);
            continue;
        }
        if (m.message == WM_MOUSEMOVE) {
            WindowRef cw = Get(h);
            // For arrows and pages a move changes only the pressed look; the steps come from the
            // timer.
            if (part != ScrollPart::Thumb) {
                setPressed(under(m.pt) == part ? part : ScrollPart::None);
                continue;
            }
            ScrollBarState& s = StateOf(cw, bar);
            ScrollGeometry now = ScrollBarGeometry(cw, bar);
            int thumb = now.ThumbBottom - now.ThumbTop;
            // The pixels the thumb can travel: the track less the thumb.
            int room = Length(now.Bar, bar) - 2 * now.Arrow - thumb;
            int top = std::clamp(Along(cw, bar, m.pt) - grabOffset - now.Arrow, 0, std::max(room, 0));
            int span = PositionSpan(s);
            // The inverse of the offset in ScrollBarGeometry, rounded to nearest by adding half of
            // room. With room 152 and span 90, a thumb top of 30 gives (2700 + 76) / 152 = 18, and
            // position 18 draws the thumb back at 30. Without room the position is Min.
            int pos =
                s.Min +
                (room > 0 ? static_cast<int>((static_cast<long long>(top) * span + room / 2) / room) : 0);
            if (pos != s.TrackPos) {
                s.TrackPos = pos;
                RedrawScrollBars(cw);
                // The message carries only the low 16 bits of the position, so 70000 arrives as
                // 4464. A handler with a larger range reads the full value from GetScrollInfo with
                // SIF_TRACKPOS.
                SendMessage(h, msg, MAKEWPARAM(SB_THUMBTRACK, pos), 0);
            }
            continue;
        }
        if (m.message == WM_LBUTTONUP) break;
        if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) break;
        // Other mouse and keyboard input is swallowed while tracking. What remains, such as
        // WM_PAINT, is dispatched so that the window can repaint as it scrolls.
        if ((m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) || m.message == WM_KEYDOWN ||
            m.message == WM_KEYUP || m.message == WM_CHAR)
            continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    if (Get(h)) KillTimer(h, kTrackTimerId);
    if (GetCapture() == h) ReleaseCapture();
    if (WindowRef cw = Get(h); cw && part == ScrollPart::Thumb) {
        // Tracking is still set while SB_THUMBPOSITION is handled, so SIF_TRACKPOS still gives the
        // drag's final position.
        int pos = StateOf(cw, bar).TrackPos;
        SendMessage(h, msg, MAKEWPARAM(SB_THUMBPOSITION, pos), 0);
    }
    if (WindowRef cw = Get(h)) {
        StateOf(cw, bar).Tracking = false;
        SendMessage(h, msg, SB_ENDSCROLL, 0);
    }
    // Comes after Tracking is cleared, so the redraw after a drag shows the thumb at Pos, wherever
    // the handler left it.
    setPressed(ScrollPart::None);
}

} // namespace win::detail

namespace win {
using namespace detail;

namespace {
bool ValidBar(int bar) {
    return bar == SB_HORZ || bar == SB_VERT;
}

// Shows or hides the bars by their style bits; the client area follows through WM_NCCALCSIZE.
void SetBarStyle(Window* w, DWORD bits, bool show) {
    DWORD style = show ? (w->Style | bits) : (w->Style & ~bits);
    // Without a change there is no need for a new frame and client size. When there is one,
    // SetWindowPos can run the window's handlers, so callers that go on using the window must look
    // it up again.
    if (style == w->Style) return;
    w->Style = style;
    SetWindowPos(w->Handle, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
} // namespace

// Applies the fields named in fMask and returns the resulting position, or 0 for a bad window,
// info or bar. Range comes first, then page, then position, since each is limited by the ones
// before.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
    Window* w = Get(hwnd);
    if (!w || !info || !ValidBar(bar)) return 0;
    ScrollBarState& s = StateOf(w, bar);
    if (info->fMask & SIF_RANGE) {
        s.Min = info->nMin;
        s.Max = std::max(info->nMin, info->nMax);
    }
    // A page is at most the whole range: 500 on 0..99 becomes 100, which leaves nothing to scroll.
    if (info->fMask & SIF_PAGE) s.Page = std::min<UINT>(info->nPage, static_cast<UINT>(s.Max - s.Min + 1));
    if (info->fMask & SIF_POS) s.Pos = info->nPos;
    // Done even when no position was given, as a new range or page can push the old one out: 95 on
    // 0..99 with a page of 10 becomes 90.
    s.Pos = std::clamp(s.Pos, s.Min, MaxPosition(s));
    int pos = s.Pos;
    if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
        bool needed = PositionSpan(s) > 0;
        // A bar with something to scroll is shown, and one without is hidden. With
        // SIF_DISABLENOSCROLL the style is left alone in the second case, so a visible bar stays
        // and is drawn disabled.
        if (needed || !(info->fMask & SIF_DISABLENOSCROLL)) SetBarStyle(w, StyleBit(bar), needed);
        if (!(w = Get(hwnd))) return pos;
    }
    if (redraw) RedrawScrollBars(w);
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
    Window* w = Get(hwnd);
    if (!w || !info || !ValidBar(bar)) return FALSE;
    const ScrollBarState& s = StateOf(w, bar);
    if (info->fMask & SIF_RANGE) {
        info->nMin = s.Min;
        info->nMax = s.Max;
    }
    if (info->fMask & SIF_PAGE) info->nPage = s.Page;
    if (info->fMask & SIF_POS) info->nPos = s.Pos;
    // Outside a drag the track position is simply the current one.
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s.Tracking ? s.TrackPos : s.Pos;
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    Window* w = Get(hwnd);
    if (!w || !ValidBar(bar)) return 0;
    // Read before SetScrollInfo overwrites it, as the previous position is the result.
    int old = StateOf(w, bar).Pos;
    SCROLLINFO si;
    si.fMask = SIF_POS;
    si.nPos = pos;
    SetScrollInfo(hwnd, bar, &si, redraw);
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    Window* w = Get(hwnd);
    return w && ValidBar(bar) ? StateOf(w, bar).Pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
    if (!Get(hwnd) || !ValidBar(bar)) return FALSE;
    SCROLLINFO si;
    // SetScrollInfo reads only the fields named in the mask, so the page is kept. It also clamps
    // the position to the new range and shows or hides the bar.
    si.fMask = SIF_RANGE;
    si.nMin = min;
    si.nMax = max;
    SetScrollInfo(hwnd, bar, &si, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
    Window* w = Get(hwnd);
    if (!w || !ValidBar(bar)) return FALSE;
    if (min) *min = StateOf(w, bar).Min;
    if (max) *max = StateOf(w, bar).Max;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    Window* w = Get(hwnd);
    if (!w) return FALSE;
    // An unknown bar value yields no bits and the call fails.
    DWORD bits = bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : ValidBar(bar) ? StyleBit(bar) : 0;
    if (!bits) return FALSE;
    SetBarStyle(w, bits, show != FALSE);
    return TRUE;
}

// Sets which arrows are switched off, for one bar or both; ESB_DISABLE_BOTH disables the whole
// bar. FALSE also means that nothing changed.
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
    Window* w = Get(hwnd);
    if (!w) return FALSE;
    bool changed = false;
    for (int b : {SB_HORZ, SB_VERT}) {
        if (static_cast<int>(bar) != b && bar != SB_BOTH) continue;
        ScrollBarState& s = StateOf(w, b);
        changed |= s.Arrows != arrows;
        s.Arrows = arrows & ESB_DISABLE_BOTH;
    }
    if (changed) RedrawScrollBars(w);
    return changed ? TRUE : FALSE;
}

// The bar's rectangle is given in screen coordinates, but the arrow and thumb values are distances
// from the bar's start. A hidden bar is still described, with its invisible bit set.
BOOL GetScrollBarInfo(HWND hwnd, LONG object, SCROLLBARINFO* info) {
    Window* w = Get(hwnd);
    if (!w || !info || (object != OBJID_VSCROLL && object != OBJID_HSCROLL)) return FALSE;
    int bar = object == OBJID_VSCROLL ? SB_VERT : SB_HORZ;
    const ScrollBarState& s = StateOf(w, bar);
    ScrollGeometry g = ScrollBarGeometry(w, bar);
    RECT wr = ScreenRect(w);
    *info = SCROLLBARINFO{};
    info->rcScrollBar = g.Bar;
    OffsetRect(&info->rcScrollBar, wr.left, wr.top);
    info->dxyLineButton = g.Arrow;
    info->xyThumbTop = g.ThumbTop;
    info->xyThumbBottom = g.ThumbBottom;
    if (!Shown(w, bar)) info->rgstate[0] |= STATE_SYSTEM_INVISIBLE;
    if (Disabled(w, s)) info->rgstate[0] |= STATE_SYSTEM_UNAVAILABLE;
    if (s.Arrows & ESB_DISABLE_LTUP) info->rgstate[1] |= STATE_SYSTEM_UNAVAILABLE;
    if (s.Arrows & ESB_DISABLE_RTDN) info->rgstate[5] |= STATE_SYSTEM_UNAVAILABLE;
    // Maps each rgstate slot to its part: slot 0 is the bar as a whole, 1 to 5 run from the first
    // arrow to the last.
    const ScrollPart parts[6] = {ScrollPart::None,  ScrollPart::LineUp,   ScrollPart::PageUp,
                                 ScrollPart::Thumb, ScrollPart::PageDown, ScrollPart::LineDown};
    // Starts at 1 because slot 0 holds None, which would match a bar where nothing is pressed.
    for (int i = 1; i < 6; ++i)
        if (s.Pressed == parts[i]) info->rgstate[i] |= STATE_SYSTEM_PRESSED;
    return TRUE;
}

} // namespace win
