// The plain frame that default processing gives windows with a caption or a border: metrics, hit
// testing, painting, the caption buttons and the system menu.
#include "platform/win/Internal.h"
#include "platform/win/MenuWindow.h"

#include "platform/gdi/Color.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Text.h"

#include <algorithm>

namespace win::detail {

namespace {
constexpr int kThinBorder = 1;   // WS_BORDER
constexpr int kDialogBorder = 3; // WS_DLGFRAME, a caption without a sizing border
constexpr int kSizingBorder = 4; // WS_THICKFRAME
constexpr int kClientEdgeWidth = 2;
constexpr int kCaptionHeight = 20;
constexpr int kToolCaptionHeight = 16;
constexpr int kSmallIconSize = 16;
// Gap kept above and below the caption buttons, so their height follows the caption's: 20 - 2 * 2
// = 16 for a normal caption, 16 - 2 * 2 = 12 for a tool window.
constexpr int kButtonMargin = 2;

// Holds a hit-test code, or 0 for none. TrackFrameButton changes it and then repaints, since
// PaintPlainFrame reads it to choose the pushed look.
LRESULT pressedButton = 0; // the caption button drawn pushed while it is tracked

// Rectangles relative to the window's top left corner, not the screen or the client area. A part
// the window's style doesn't call for is left as constructed, and users test it with IsRectEmpty.
struct FrameParts {
    RECT Caption;
    RECT Icon;
    RECT Close;
    RECT Max;
    RECT Min;
};

// Lays the buttons out from the right end of the caption. For a 200 wide sizable window with all
// boxes, the caption is {4, 4, 196, 24}, Close {176, 6, 194, 22}, Max {156, 6, 174, 22}, Min {138,
// 6, 156, 22} and the icon {6, 6, 22, 22}. Painting, hit testing and button tracking all use this
// layout, so they agree on where a button is.
FrameParts Parts(const Window* w) {
    FrameParts p;
    FrameMetrics fm = PlainFrameMetrics(w->Style, w->ExStyle, w->IsChild());
    int W = Width(w->Rect);
    int b = fm.Border;
    p.Caption = RECT{b, b, W - b, b + fm.Caption};
    // Without a caption the button height below would come out negative (0 - 4).
    if (!fm.Caption) return p;
    int bh = fm.Caption - 2 * kButtonMargin;
    int bw = bh + 2;
    int x = p.Caption.right - kButtonMargin;
    int y = p.Caption.top + kButtonMargin;
    // The system menu style governs the icon and all the buttons; without it the caption holds
    // text alone.
    if (w->Style & WS_SYSMENU) {
        p.Close = RECT{x - bw, y, x, y + bh};
        x -= bw + kButtonMargin;
        if (w->Style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
            if (w->Style & WS_MAXIMIZEBOX) {
                p.Max = RECT{x - bw, y, x, y + bh};
                // No margin here: Min sits flush against Max, and takes its place when there is no
                // maximize box.
                x -= bw;
            }
            if (w->Style & WS_MINIMIZEBOX) p.Min = RECT{x - bw, y, x, y + bh};
        }
        if (!(w->ExStyle & WS_EX_TOOLWINDOW)) {
            int iy = p.Caption.top + (fm.Caption - kSmallIconSize) / 2;
            p.Icon = RECT{p.Caption.left + kButtonMargin, iy, p.Caption.left + kButtonMargin + kSmallIconSize,
                          iy + kSmallIconSize};
        }
    }
    return p;
}

bool In(const RECT& r, POINT p) {
    return !IsRectEmpty(&r) && PtInRect(&r, p);
}
} // namespace

// Works from the style bits alone, so it can be asked about styles no window has yet. The child
// flag doesn't affect the result.
FrameMetrics PlainFrameMetrics(DWORD style, DWORD exStyle, bool child) {
    FrameMetrics fm;
    // Tested from the widest border down, because the bits overlap: a caption includes WS_BORDER
    // and WS_DLGFRAME, so a captioned window without a sizing border gets 3, not 1.
    if (style & WS_THICKFRAME)
        fm.Border = kSizingBorder;
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        fm.Border = kDialogBorder;
    else if (style & WS_BORDER)
        fm.Border = kThinBorder;
    // WS_CAPTION is two bits, so both must be set; a plain nonzero test would give a caption to a
    // window that only has WS_BORDER.
    if ((style & WS_CAPTION) == WS_CAPTION)
        fm.Caption = (exStyle & WS_EX_TOOLWINDOW) ? kToolCaptionHeight : kCaptionHeight;
    if (exStyle & WS_EX_CLIENTEDGE) fm.ClientEdge = kClientEdgeWidth;
    (void)child;
    return fm;
}

bool HasPlainFrame(const Window* w) {
    if (!w->PlainFrame) return false;
    FrameMetrics fm = PlainFrameMetrics(w->Style, w->ExStyle, w->IsChild());
    return fm.Border || fm.Caption || fm.ClientEdge;
}

RECT CaptionRect(const Window* w) {
    return Parts(w).Caption;
}

// The order decides overlaps: client area first, then sizing edges, then caption parts. What
// remains, such as a fixed border or the client edge, is HTBORDER.
LRESULT PlainHitTest(Window* w, POINT screen) {
    RECT wr = ScreenRect(w);
    if (!PtInRect(&wr, screen)) return HTNOWHERE;
    POINT p{screen.x - wr.left, screen.y - wr.top};
    if (PtInRect(&w->Client, p)) return HTCLIENT;
    FrameMetrics fm = PlainFrameMetrics(w->Style, w->ExStyle, w->IsChild());
    int W = Width(w->Rect), H = Height(w->Rect);
    // A maximized window offers no sizing edges; its border falls through to HTBORDER.
    if ((w->Style & WS_THICKFRAME) && !(w->Style & WS_MAXIMIZE)) {
        int b = fm.Border;
        // Corners reach further along the edge than the border is thick, which makes them easier
        // to grab. With a border of 4 and a caption of 20, point (10, 2) gives HTTOPLEFT and (50,
        // 2) gives HTTOP.
        int corner = std::max(fm.Caption, kSmallIconSize);
        bool left = p.x < b, right = p.x >= W - b, top = p.y < b, bottom = p.y >= H - b;
        if (top || bottom || left || right) {
            bool nearLeft = p.x < corner, nearRight = p.x >= W - corner;
            bool nearTop = p.y < corner, nearBottom = p.y >= H - corner;
            if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
            if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
            if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
            if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
            return top ? HTTOP : bottom ? HTBOTTOM : left ? HTLEFT : HTRIGHT;
        }
    }
    FrameParts parts = Parts(w);
    if (In(parts.Caption, p)) {
        if (In(parts.Close, p)) return HTCLOSE;
        if (In(parts.Max, p)) return HTMAXBUTTON;
        if (In(parts.Min, p)) return HTMINBUTTON;
        if (In(parts.Icon, p)) return HTSYSMENU;
        return HTCAPTION;
    }
    return HTBORDER;
}

// Expects a DC whose origin is the window's corner, as GetWindowDC gives. Later steps paint over
// earlier ones: face, border, client edge, caption, then text and buttons.
void PaintPlainFrame(Window* w, HDC dc, bool active) {
    if (!dc) return;
    FrameMetrics fm = PlainFrameMetrics(w->Style, w->ExStyle, w->IsChild());
    int W = Width(w->Rect), H = Height(w->Rect);
    int saved = SaveDC(dc);
    // The fill below covers the whole window, so the client area is clipped out to keep its
    // contents.
    ExcludeClipRect(dc, w->Client.left, w->Client.top, w->Client.right, w->Client.bottom);
    RECT all{0, 0, W, H};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    RECT edge = all;
    if (fm.Border >= kDialogBorder)
        DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
    else if (fm.Border == kThinBorder)
        FrameRect(dc, &edge, GetSysColorBrush(COLOR_WINDOWFRAME));
    if (fm.ClientEdge) {
        RECT ce = w->Client;
        InflateRect(&ce, fm.ClientEdge, fm.ClientEdge);
        DrawEdge(dc, &ce, EDGE_SUNKEN, BF_RECT);
    }
    if (fm.Caption) {
        FrameParts parts = Parts(w);
        FillRect(dc, &parts.Caption, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        int textLeft = parts.Caption.left + kButtonMargin * 2;
        if (!IsRectEmpty(&parts.Icon)) {
            HICON icon = w->IconSmall ? w->IconSmall : w->IconBig ? w->IconBig : w->Class->Icon;
            if (!icon) icon = LoadIcon(0, IDI_APPLICATION);
            DrawIconEx(dc, parts.Icon.left, parts.Icon.top, icon, kSmallIconSize, kSmallIconSize, 0, nullptr,
                       DI_NORMAL);
            textLeft = parts.Icon.right + kButtonMargin;
        }
        int textRight = parts.Caption.right - kButtonMargin;
        // The text ends before the leftmost button present. In the 200 wide example that is 138 -
        // 2 = 136; with no buttons it is 194.
        for (const RECT* b : {&parts.Close, &parts.Max, &parts.Min})
            if (!IsRectEmpty(b)) textRight = std::min<int>(textRight, b->left - kButtonMargin);
        RECT tr{textLeft, parts.Caption.top, textRight, parts.Caption.bottom};
        LOGFONT lf{};
        lf.lfHeight = -11;
        lf.lfWeight = 700;
        std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", "MS Sans Serif");
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ oldFont = SelectObject(dc, ToObject(font));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        DrawText(dc, w->Text.c_str(), static_cast<int>(w->Text.size()), &tr,
                 DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | DT_LEFT);
        // The font must be out of the DC before it is deleted.
        SelectObject(dc, oldFont);
        DeleteObject(ToObject(font));
        auto button = [&](RECT r, UINT kind, LRESULT hit) {
            if (IsRectEmpty(&r)) return;
            DrawFrameControl(dc, &r, DFC_CAPTION, kind | (pressedButton == hit ? DFCS_PUSHED : 0));
        };
        button(parts.Close, DFCS_CAPTIONCLOSE, HTCLOSE);
        // A maximized window shows the restore glyph, but the button keeps the code HTMAXBUTTON.
        button(parts.Max, (w->Style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX, HTMAXBUTTON);
        button(parts.Min, DFCS_CAPTIONMIN, HTMINBUTTON);
    }
    RestoreDC(dc, saved);
}

void RedrawPlainFrame(Window* w) {
    if (!IsReallyVisible(w)) return;
    HDC dc = GetWindowDC(w->Handle);
    PaintPlainFrame(w, dc, S().Input.Active == w->Handle);
    ReleaseDC(w->Handle, dc);
}

// Runs a modal loop until the button is released or tracking is cancelled. Returns true only for a
// release over the button, and carries out no command itself. Any code other than HTCLOSE or
// HTMAXBUTTON is tracked as the minimize button.
bool TrackFrameButton(Window* w, LRESULT hit) {
    HWND h = w->Handle;
    FrameParts parts = Parts(w);
    RECT r = hit == HTCLOSE ? parts.Close : hit == HTMAXBUTTON ? parts.Max : parts.Min;
    pressedButton = hit;
    RedrawPlainFrame(w);
    SetCapture(h);
    bool inside = true;
    for (;;) {
        MSG m;
        if (!NextLoopMessage(m, MSGF_NCBUTTON)) {
            inside = false;
            break;
        }
        // Messages dispatched below can destroy the window or move the capture elsewhere, so the
        // handle is looked up again each time and w isn't used inside the loop.
        if (GetCapture() != h || !Get(h)) {
            inside = false;
            break;
        }
        if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
            Window* cw = Get(h);
            RECT wr = ScreenRect(cw);
            // The window's position is read afresh for each message, because r is relative to the
            // window.
            POINT p{m.pt.x - wr.left, m.pt.y - wr.top};
            bool now = PtInRect(&r, p) != FALSE;
            // Repaints only when the pointer crosses the button's edge. The release passes through
            // here too, so its own position decides the result.
            if (now != inside) {
                inside = now;
                pressedButton = inside ? hit : 0;
                RedrawPlainFrame(cw);
            }
            if (m.message == WM_LBUTTONUP) break;
        } else if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
            inside = false;
            break;
        } else if (m.message < WM_MOUSEFIRST || m.message > WM_MOUSELAST) {
            // Other messages, such as paints and timers, still reach their windows; the remaining
            // mouse messages are dropped.
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    // Cleared before the final repaint, so that the button is drawn up again.
    pressedButton = 0;
    if (GetCapture() == h) ReleaseCapture();
    if (Window* cw = Get(h)) RedrawPlainFrame(cw);
    return inside;
}

// ---- the system menu -----------------------------------------------------------------------------
int TrackSystemMenu(Window* w, POINT screen) {
    // These states decide which entries are enabled. A maximized window can be restored but not
    // moved or sized; a minimized one can be restored or moved but not sized.
    bool minimized = (w->Style & WS_MINIMIZE) != 0, maximized = (w->Style & WS_MAXIMIZE) != 0;
    bool sizeable = (w->Style & WS_THICKFRAME) != 0;
    // The ids are SC_ codes, the same values WM_SYSCOMMAND carries in wParam.
    auto entry = [](const char* text, WPARAM id, bool enabled, const char* shortcut = "") {
        MenuEntry e;
        e.Text = text;
        e.ShortCutText = shortcut;
        e.Id = static_cast<UINT>(id);
        e.Enabled = enabled;
        return e;
    };
    MenuEntry separator;
    separator.Separator = true;
    std::vector<MenuEntry> entries{
        entry("&Restore", SC_RESTORE, minimized || maximized),
        entry("&Move", SC_MOVE, !maximized),
        entry("&Size", SC_SIZE, sizeable && !maximized && !minimized),
        entry("Mi&nimize", SC_MINIMIZE, (w->Style & WS_MINIMIZEBOX) && !minimized),
        entry("Ma&ximize", SC_MAXIMIZE, (w->Style & WS_MAXIMIZEBOX) && !maximized),
        separator,
        entry("&Close", SC_CLOSE, true, "Alt+F4"),
    };
    return static_cast<int>(TrackMenu(entries, TPM_LEFTALIGN, screen, w->Handle));
}

} // namespace win::detail
