// The modal move/size loop that default processing runs on a press on the caption or a sizing edge.
#include "platform/win/Internal.h"

#include <algorithm>
#include <exception>

namespace win::detail {

namespace {
WPARAM SizingEdge(LRESULT hit) {
    return static_cast<WPARAM>(hit - HTLEFT + WMSZ_LEFT);
}

RECT Propose(const RECT& start, LRESULT hit, int dx, int dy, const MINMAXINFO& mmi) {
    RECT r = start;
    if (hit == HTCAPTION) {
        OffsetRect(&r, dx, dy);
        return r;
    }
    bool left = hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT;
    bool right = hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT;
    bool top = hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT;
    bool bottom = hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT;
    int minW = mmi.ptMinTrackSize.x, maxW = std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);
    int minH = mmi.ptMinTrackSize.y, maxH = std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y);
    // The opposite edge stays put; the moving one stops at the size limits.
    if (left) r.left = r.right - std::clamp<int>(Width(start) - dx, minW, maxW);
    if (right) r.right = r.left + std::clamp<int>(Width(start) + dx, minW, maxW);
    if (top) r.top = r.bottom - std::clamp<int>(Height(start) - dy, minH, maxH);
    if (bottom) r.bottom = r.top + std::clamp<int>(Height(start) + dy, minH, maxH);
    return r;
}

// Rectangle in the coordinates SetWindowPos takes (the parent's client area for child windows).
void Apply(Window* w, RECT screenRect) {
    if (w->IsChild()) {
        POINT o{0, 0};
        ClientToScreen(w->Parent, &o);
        OffsetRect(&screenRect, -o.x, -o.y);
    }
    SetWindowPosInternal(w, nullptr, screenRect.left, screenRect.top, Width(screenRect), Height(screenRect),
                         SWP_NOZORDER | SWP_NOACTIVATE);
}
} // namespace

void RunMoveSizeLoop(WindowRef w, LRESULT hit, POINT startScreen) {
    State& s = S();
    HWND h = w->Handle;
    if (s.Input.MoveSizeLoop) return;
    // The flag and the grab must go even when something inside the loop throws (quietly then: no
    // message may be sent while the exception passes).
    struct LoopGuard {
        State& St;
        int Exceptions = std::uncaught_exceptions();
        explicit LoopGuard(State& s) : St(s) { St.Input.MoveSizeLoop = true; }
        ~LoopGuard() {
            St.Input.MoveSizeLoop = false;
            if (std::uncaught_exceptions() > Exceptions && St.Input.Capture) {
                St.Input.Capture = nullptr;
                if (St.Display) St.Display->ReleasePointer();
            }
        }
    } guard(s);
    SetCapture(h);
    SendTo(h, WM_ENTERSIZEMOVE, 0, 0);
    MINMAXINFO mmi{};
    if (w) mmi = QueryMinMaxInfo(w);
    RECT start{};
    if (w) start = ScreenRect(w);
    BOOL fullDrag = TRUE;
    SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0);
    RECT last = start;
    for (;;) {
        if (!Get(h) || GetCapture() != h) break;
        MSG m;
        if (!NextLoopMessage(m, hit == HTCAPTION ? MSGF_MOVE : MSGF_SIZE)) break;
        if (!Get(h) || GetCapture() != h) break;
        if (m.message == WM_MOUSEMOVE && m.hwnd == h) {
            RECT r = Propose(start, hit, m.pt.x - startScreen.x, m.pt.y - startScreen.y, mmi);
            if (hit == HTCAPTION)
                SendTo(h, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
            else
                SendTo(h, WM_SIZING, SizingEdge(hit), reinterpret_cast<LPARAM>(&r));
            WindowRef cw = Get(h);
            if (!cw) break;
            if (!(r == last)) {
                last = r;
                if (fullDrag) Apply(cw, r);
            }
            continue;
        }
        if (m.message == WM_LBUTTONUP || m.message == WM_LBUTTONDOWN) {
            // The release ends the loop and is consumed; a press ends a keyboard-started loop.
            if (!fullDrag)
                if (WindowRef cw = Get(h)) Apply(cw, last);
            break;
        }
        if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
            if (m.wParam == VK_ESCAPE) {
                if (WindowRef cw = Get(h)) Apply(cw, start);
                break;
            }
            if (m.wParam == VK_RETURN) break;
            continue;
        }
        if ((m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) || m.message == WM_KEYUP ||
            m.message == WM_SYSKEYUP || m.message == WM_CHAR || m.message == WM_SYSCHAR)
            continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    if (GetCapture() == h) ReleaseCapture();
    if (Get(h)) SendTo(h, WM_EXITSIZEMOVE, 0, 0);
}

} // namespace win::detail
