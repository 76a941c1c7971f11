// The default processing of window messages.
#include "platform/win/Internal.h"

#include "platform/gdi/Color.h"
#include "platform/gdi/Draw.h"

#include <algorithm>
#include <cstring>

namespace win {
using namespace detail;

namespace {

// The point of a context menu asked for from the keyboard: (-1, -1), "no point".
constexpr LPARAM kKeyboardMenuPoint = -1;

// Returns 1 only when it has filled the client area; 0 means the class has no brush or no DC came,
// so the background counts as not erased. The rectangle starts at (0, 0) because the DC has its
// origin at the client corner: a Client of {4, 24, 204, 124} is filled as {0, 0, 200, 100}.
LRESULT EraseBackground(Window* w, HDC dc) {
    HBRUSH brush = w->Class->Background;
    if (!brush || !dc) return 0;
    RECT r{0, 0, Width(w->Client), Height(w->Client)};
    FillRect(dc, &r, brush);
    return 1;
}

LRESULT OnSysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    WindowRef w = Get(hwnd);
    if (!w) return 0;
    // The low four bits carry a detail (a hit code or an edge), so they are masked off before the
    // command is compared: 0xF012 becomes 0xF010, SC_MOVE, with HTCAPTION (2) left out.
    WPARAM cmd = wParam & 0xFFF0;
    switch (cmd) {
    case SC_MOVE:
    case SC_SIZE: {
        // SC_MOVE | HTCAPTION and SC_SIZE | WMSZ_* start the loop as if that part had been pressed.
        LRESULT hit =
            cmd == SC_MOVE ? HTCAPTION : static_cast<LRESULT>((wParam & 0x0F) + (HTLEFT - WMSZ_LEFT));
        // WMSZ_BOTTOMRIGHT (8) maps to 8 + (10 - 1) = 17, HTBOTTOMRIGHT. A plain SC_SIZE has no
        // edge and would map to 9, which is no sizing code, so it sizes from the bottom right
        // corner.
        if (cmd == SC_SIZE && (wParam & 0x0F) == 0) hit = HTBOTTOMRIGHT;
        // The loop starts from where the pointer is now; lParam is not read for the point, as the
        // command need not come from a mouse press.
        POINT p;
        GetCursorPos(&p);
        RunMoveSizeLoop(w, hit, p);
        return 0;
    }
    case SC_MINIMIZE:
        ShowWindow(hwnd, SW_MINIMIZE);
        return 0;
    case SC_MAXIMIZE:
        ShowWindow(hwnd, SW_MAXIMIZE);
        return 0;
    case SC_RESTORE:
        // The desktop giving back the size of a window it had maximized: a window that is no longer
        // maximized here stays as it is (a restore would activate it).
        if (IsDesktopCommand(lParam) && !(w->Style & (WS_MAXIMIZE | WS_MINIMIZE))) return 0;
        ShowWindow(hwnd, SW_RESTORE);
        return 0;
    case SC_CLOSE:
        // Closing is asked for with WM_CLOSE, so that the window procedure can refuse; the window
        // is destroyed only if the message reaches the default WM_CLOSE case.
        SendMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case SC_KEYMENU:
    case SC_MOUSEMENU:
        if ((w->Style & WS_SYSMENU) && !w->IsChild()) {
            // The keyboard menu of a window without a menu bar is its system menu.
            RECT r = ScreenRect(w);
            // The caption rectangle is relative to the window, hence the window's screen corner is
            // added below: a window at (100, 50) with a caption starting at 4 and ending at 24
            // opens its menu at (104, 74).
            RECT cap = CaptionRect(w);
            int id = TrackSystemMenu(w, POINT{r.left + cap.left, r.top + cap.bottom});
            // An id of 0 means nothing was chosen. The window may have been destroyed while the
            // menu was open, so the handle is looked up again before the choice comes back here as
            // a new command.
            if (id && Get(hwnd)) SendMessage(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(id), 0);
        }
        (void)lParam;
        return 0;
    default:
        return 0;
    }
}

} // namespace

// Answers what a window procedure passes on; an unknown handle gives 0. Frame buttons, caption
// double clicks, Alt keys and system menus send WM_SYSCOMMAND instead of acting themselves, so the
// window procedure can step in before OnSysCommand does the work. A message sent from here can
// destroy the window, after which w tests false: test it, or look the handle up again, before
// using the window after a send.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowRef w = Get(hwnd);
    if (!w) return 0;
    State& s = S();
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        if (cs && cs->lpszName) w->Text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        RECT* r = reinterpret_cast<RECT*>(lParam); // rgrc[0] when wParam is TRUE: the same place
        if (!r) return 0;
        // The rectangle comes in as the whole window and goes out as its client area, in the same
        // coordinates. With a border of 4, no client edge and a caption of 20, {100, 100, 300,
        // 200} becomes {104, 124, 296, 196}.
        FrameMetrics fm = PlainFrameMetrics(w->Style, w->ExStyle, w->IsChild());
        int edge = fm.Border + fm.ClientEdge;
        r->left += edge;
        r->right -= edge;
        r->top += edge + fm.Caption;
        r->bottom -= edge;
        // A window smaller than its frame gets an empty client area, never a negative one: 6 wide
        // with edges of 4 gives left 4 and right 2, and right is set back to 4.
        if (r->right < r->left) r->right = r->left;
        if (r->bottom < r->top) r->bottom = r->top;
        ScrollBarInsets(w, *r);
        // SetWindowPosInternal clears this flag before it sends the message, so it ends up set
        // only if the layout came through here; a window procedure that works out its own client
        // area and does not pass the message on leaves it false.
        w->PlainFrame = true;
        return 0;
    }
    case WM_NCHITTEST: {
        // The coordinates are screen ones and signed: a monitor to the left of or above the
        // primary one has negative points.
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        LRESULT bar = ScrollBarHitTest(w, p);
        return bar != HTNOWHERE ? bar : PlainHitTest(w, p);
    }
    case WM_NCPAINT:
        // Scroll bars are painted also for a window that draws its own frame, so either reason is
        // enough to take the window DC.
        if (HasPlainFrame(w) || (w->Style & (WS_VSCROLL | WS_HSCROLL))) {
            HDC dc = GetWindowDC(hwnd);
            if (HasPlainFrame(w)) PaintPlainFrame(w, dc, s.Input.Active == hwnd);
            PaintScrollBars(w, dc);
            ReleaseDC(hwnd, dc);
        }
        return 0;
    case WM_NCACTIVATE:
        // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME; without the comparison a window with
        // just a thin border would pass as one with a caption.
        if (HasPlainFrame(w) && (w->Style & WS_CAPTION) == WS_CAPTION) {
            HDC dc = GetWindowDC(hwnd);
            // The state to draw comes from wParam, not from s.Input.Active as in WM_NCPAINT.
            PaintPlainFrame(w, dc, wParam != 0);
            ReleaseDC(hwnd, dc);
        }
        return TRUE;
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        w->Text = text ? text : "";
        if (w->Native) s.Display->SetTitle(w->Native, w->Text);
        if (HasPlainFrame(w) && (w->Style & WS_CAPTION) == WS_CAPTION) RedrawPlainFrame(w);
        return TRUE;
    }
    case WM_GETTEXT: {
        char* buf = reinterpret_cast<char*>(lParam);
        int size = static_cast<int>(wParam);
        if (!buf || size <= 0) return 0;
        // The size counts the closing zero. A buffer of 5 for "Window" takes min(4, 6) = 4
        // characters, "Wind", then the zero, and 4 is returned.
        int n = std::min<int>(size - 1, static_cast<int>(w->Text.size()));
        std::memcpy(buf, w->Text.data(), static_cast<std::size_t>(n));
        buf[n] = 0;
        return n;
    }
    case WM_SETREDRAW:
        // Off: nothing drawn or invalidated reaches the screen. On: the window paints again whole.
        if (wParam) {
            // Turning drawing on when it was never off must not cost a full repaint.
            if (!w->NoRedraw) return 0;
            w->NoRedraw = false;
            RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        } else {
            w->NoRedraw = true;
        }
        return 0;
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->Text.size());
    case WM_PAINT:
        // A wParam that is not 0 is the DC passed on by WM_PRINTCLIENT, and there is nothing to
        // draw into it by default. Otherwise the BeginPaint and EndPaint pair is needed even with
        // nothing to draw: it validates the update region, without which WM_PAINT would keep
        // coming.
        if (wParam == 0) {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
        }
        return 0;
    case WM_ERASEBKGND:
        return EraseBackground(w, reinterpret_cast<HDC>(wParam));
    case WM_PRINT: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        if ((lParam & PRF_CHECKVISIBLE) && !IsWindowVisible(hwnd)) return 0;
        if ((lParam & PRF_NONCLIENT) && HasPlainFrame(w)) PaintPlainFrame(w, dc, s.Input.Active == hwnd);
        if (lParam & PRF_CLIENT) {
            if (!w) return 0;
            // The DC has its origin at the window's corner here, so the client area is painted at
            // its offset inside the frame.
            PaintClientInto(hwnd, dc, POINT{w->Client.left, w->Client.top}, (lParam & PRF_CHILDREN) != 0);
        }
        return 0;
    }
    case WM_PRINTCLIENT:
        SendTo(hwnd, WM_PAINT, wParam, 0);
        return 0;
    case WM_WINDOWPOSCHANGING: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        // Limits hold for top-level windows that have a sizing border or are not popups. A size
        // that came from the display is taken as it is, and a minimised window is left alone.
        if (wp && !(wp->flags & (SWP_NOSIZE | kSwpFromDisplay)) && !w->IsChild() && !w->MessageOnly &&
            ((w->Style & WS_THICKFRAME) || !(w->Style & (WS_POPUP | WS_CHILD))) &&
            !(w->Style & WS_MINIMIZE)) {
            MINMAXINFO mmi = QueryMinMaxInfo(w);
            // The upper bound is raised to the lower one because std::clamp is undefined when they
            // cross: a minimum of 200 with a maximum of 100 gives 200. The result is written into
            // the WINDOWPOS, which SetWindowPosInternal reads back after the send.
            wp->cx = std::clamp<int>(wp->cx, mmi.ptMinTrackSize.x,
                                     std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
            wp->cy = std::clamp<int>(wp->cy, mmi.ptMinTrackSize.y,
                                     std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
        }
        return 0;
    }
    case WM_WINDOWPOSCHANGED: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!wp) return 0;
        if (!(wp->flags & SWP_NOMOVE)) {
            // WM_MOVE reports the client corner, not the window's: a Rect at (100, 50) with a
            // Client at (4, 24) gives (104, 74). SetWindowPosInternal clears SWP_NOMOVE also when
            // only the client offset changed.
            POINT o{w->Rect.left + w->Client.left, w->Rect.top + w->Client.top};
            SendTo(hwnd, WM_MOVE, 0, MAKELPARAM(o.x, o.y));
        }
        // The WM_MOVE handler may have destroyed the window, so w is tested again.
        if (!(wp->flags & SWP_NOSIZE) && w) {
            WPARAM kind = (w->Style & WS_MAXIMIZE)   ? SIZE_MAXIMIZED
                          : (w->Style & WS_MINIMIZE) ? SIZE_MINIMIZED
                                                     : SIZE_RESTORED;
            SendTo(hwnd, WM_SIZE, kind, MAKELPARAM(Width(w->Client), Height(w->Client)));
        }
        return 0;
    }
    case WM_MOUSEACTIVATE:
        if (w->IsChild()) {
            // The parent is asked first, and so on up the chain; its answer stands unless it is 0.
            LRESULT r = SendTo(w->Parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR: {
        // The hit code is a signed 16-bit value: HTERROR is -2 and arrives as 0xFFFE, which
        // without the cast to short would read as 65534 and never match.
        LRESULT hit = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        // Parents come first: one that returns TRUE has set the cursor, and setting another here
        // would undo it. wParam goes up unchanged, so the parent still knows which window is under
        // the pointer.
        if (w->IsChild() && SendTo(w->Parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
        if (!w) return FALSE;
        if (hit == HTERROR) {
            // Only a button press beeps; the same hit code also comes with plain mouse moves.
            UINT mouseMsg = HIWORD(static_cast<std::uintptr_t>(lParam));
            if (mouseMsg == WM_LBUTTONDOWN || mouseMsg == WM_RBUTTONDOWN || mouseMsg == WM_MBUTTONDOWN)
                MessageBeep(0);
            return FALSE;
        }
        int shape = IDC_ARROW;
        switch (hit) {
        case HTLEFT:
        case HTRIGHT:
            shape = IDC_SIZEWE;
            break;
        case HTTOP:
        case HTBOTTOM:
            shape = IDC_SIZENS;
            break;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT:
            shape = IDC_SIZENWSE;
            break;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
            shape = IDC_SIZENESW;
            break;
        case HTCLIENT: {
            // The window under the pointer has its class's cursor, though its parent answers for it:
            // a text field's text cursor shows inside a form whose own class cursor is the arrow.
            Window* under = Get(reinterpret_cast<HWND>(wParam));
            if (!under) under = w;
            if (under->Class->Cursor) {
                SetCursor(under->Class->Cursor);
                return TRUE;
            }
            break;
        }
        default:
            break;
        }
        SetCursor(LoadCursor(0, shape));
        return TRUE;
    }
    case WM_ACTIVATE:
        // The high word is set when the window is minimised, and such a window does not take the
        // focus.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(hwnd);
        return 0;
    case WM_NCLBUTTONDOWN:
        switch (wParam) {
        case HTCAPTION:
        case HTLEFT:
        case HTRIGHT:
        case HTTOP:
        case HTTOPLEFT:
        case HTTOPRIGHT:
        case HTBOTTOM:
        case HTBOTTOMLEFT:
        case HTBOTTOMRIGHT:
            // A child without a sizing border of its own that answers a sizing code (a status bar's
            // grip) sizes its top-level window.
            if (wParam != HTCAPTION && w->IsChild() && !(w->Style & WS_THICKFRAME)) w = Root(w);
            // A maximized window is not sized by its edges, but a press on its caption still
            // starts the loop.
            if (w && (!(w->Style & WS_MAXIMIZE) || wParam == HTCAPTION))
                RunMoveSizeLoop(w, static_cast<LRESULT>(wParam),
                                POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case HTCLOSE:
        case HTMINBUTTON:
        case HTMAXBUTTON:
            // Tracking the button runs until the mouse is released, and the window may be gone by
            // then, so the handle is looked up again before the command is sent.
            if (TrackFrameButton(w, static_cast<LRESULT>(wParam)) && Get(hwnd)) {
                WPARAM cmd = wParam == HTCLOSE          ? SC_CLOSE
                             : wParam == HTMINBUTTON    ? SC_MINIMIZE
                             : (w->Style & WS_MAXIMIZE) ? SC_RESTORE
                                                        : SC_MAXIMIZE;
                SendMessage(hwnd, WM_SYSCOMMAND, cmd, lParam);
            }
            return 0;
        case HTVSCROLL:
        case HTHSCROLL:
            TrackScrollBar(w, wParam == HTVSCROLL ? SB_VERT : SB_HORZ,
                           POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case HTSYSMENU:
            // The hit code travels in the low four bits, which OnSysCommand masks off again.
            if (w->Style & WS_SYSMENU) SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, lParam);
            return 0;
        default:
            return 0; // HTOBJECT and the rest: nothing
        }
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTCAPTION && (w->Style & WS_MAXIMIZEBOX) && !w->IsChild())
            SendMessage(hwnd, WM_SYSCOMMAND, (w->Style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        else if (wParam == HTSYSMENU && (w->Style & WS_SYSMENU))
            SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        return 0;
    case WM_RBUTTONUP: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // WM_RBUTTONUP has client coordinates while WM_CONTEXTMENU takes screen ones; the
        // non-client case below already has a screen point and passes it on unchanged.
        ClientToScreen(hwnd, &p);
        SendTo(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(p.x, p.y));
        return 0;
    }
    case WM_NCRBUTTONUP:
        if (wParam == HTCAPTION || wParam == HTSYSMENU)
            SendTo(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), lParam);
        return 0;
    case WM_CONTEXTMENU:
        // The request climbs to the first ancestor that handles it, with wParam still naming the
        // window it began at.
        if (w->IsChild()) return SendTo(w->Parent, WM_CONTEXTMENU, wParam, lParam);
        if (w->Style & WS_SYSMENU) {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            LRESULT hit = PlainHitTest(w, p);
            if (hit == HTCAPTION || hit == HTSYSMENU) {
                int id = TrackSystemMenu(w, p);
                if (id && Get(hwnd)) SendMessage(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(id), lParam);
            }
        }
        return 0;
    case WM_MOUSEWHEEL:
        if (w->IsChild()) return SendTo(w->Parent, WM_MOUSEWHEEL, wParam, lParam);
        return 0;
    case WM_SYSCOMMAND:
        return OnSysCommand(hwnd, wParam, lParam);
    case WM_SYSKEYDOWN:
        if (wParam == VK_MENU) {
            // Bit 30 is set when the key was already down, so only the first press of Alt starts a
            // bare Alt and its repeats do not revive one that another key has ended.
            if (!(lParam & (1 << 30))) s.Input.BareAlt = true;
        } else
            s.Input.BareAlt = false;
        // Alt+F4 closes the top-level window also when the key went to a focused control in it.
        if (wParam == VK_F4 && (lParam & (1 << 29))) SendMessage(Root(w)->Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_KEYDOWN:
        s.Input.BareAlt = false;
        return 0;
    case WM_KEYUP:
        if (wParam == VK_APPS)
            SendTo(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), kKeyboardMenuPoint);
        return 0;
    case WM_SYSKEYUP:
        // Shift+F10 asks for a context menu from the keyboard; a bare Alt press and release, or F10,
        // opens the keyboard menu.
        if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
            SendTo(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), kKeyboardMenuPoint);
            return 0;
        }
        // BareAlt is still set here only if no other key message reached this function since Alt
        // went down. It is cleared before the send, so one press opens the menu once.
        if ((wParam == VK_MENU && s.Input.BareAlt) || wParam == VK_F10) {
            s.Input.BareAlt = false;
            SendMessage(Root(w)->Handle, WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_SYSCHAR:
        s.Input.BareAlt = false;
        // Alt+Space opens the system menu of the top-level window, whichever control has the
        // focus.
        if (wParam == ' ') SendMessage(Root(w)->Handle, WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_CANCELMODE:
        // Only the window that holds the capture may give it up; another window's capture stays.
        if (s.Input.Capture == hwnd) ReleaseCapture();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_GETICON:
        // A missing small icon falls back to the big one, but a missing big icon gives null even
        // if there is a small one.
        return reinterpret_cast<LRESULT>(wParam == ICON_SMALL ? (w->IconSmall ? w->IconSmall : w->IconBig)
                                                              : w->IconBig);
    case WM_SETICON: {
        // The former icon is handed back and not destroyed, so it stays with the caller.
        HICON old = wParam == ICON_SMALL ? w->IconSmall : w->IconBig;
        (wParam == ICON_SMALL ? w->IconSmall : w->IconBig) = reinterpret_cast<HICON>(lParam);
        if (HasPlainFrame(w)) RedrawPlainFrame(w);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_SHOWWINDOW:
    case WM_GETMINMAXINFO:
    case WM_GETDLGCODE:
    default:
        return 0;
    }
}

} // namespace win
