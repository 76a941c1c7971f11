// The MDI client window class and the default frame and child procedures.
#include "platform/win/Internal.h"

#include "platform/win/Mdi.h"

namespace win::detail {

namespace {
bool IsMdiClient(const Window* w) {
    return w && w->Class->Name == MDICLIENT;
}

// The MDI children of a client, topmost first.
std::vector<HWND> MdiChildren(const Window* client) {
    std::vector<HWND> out;
    for (HWND h : client->Children)
        if (Window* c = Get(h); c && (c->ExStyle & WS_EX_MDICHILD)) out.push_back(h);
    return out;
}

// Makes `child` the active child: the one leaving and the one coming both get WM_MDIACTIVATE
// (wParam = leaving, lParam = coming); the new one comes to the top and takes the focus.
void ActivateChild(HWND client, HWND child) {
    WindowRef cw = Get(client);
    if (!cw || cw->MdiActive == child) return;
    HWND old = cw->MdiActive;
    cw->MdiActive = child;
    if (Get(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    }
    if (!Get(child)) return;
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessage(child, WM_NCACTIVATE, TRUE, 0);
    SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    if (Get(child) && GetFocus() != child && !IsChild(child, GetFocus())) SetFocus(child);
}

// The first visible MDI child in stacking order other than `leaving` (null when there is none): the
// one that takes over from a child that is hidden or destroyed.
HWND NextVisibleChild(Window* client, HWND leaving) {
    for (HWND h : MdiChildren(client))
        if (Window* c = Get(h); c && h != leaving && (c->Style & WS_VISIBLE)) return h;
    return nullptr;
}

// The MDI child that holds a point of the client's client area.
HWND ChildAt(Window* client, POINT p) {
    for (HWND h : MdiChildren(client)) {
        Window* c = Get(h);
        if (c && (c->Style & WS_VISIBLE) && PtInRect(&c->Rect, p)) return h;
    }
    return nullptr;
}

LRESULT MdiClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowRef w = Get(hwnd);
    if (!w) return 0;
    switch (msg) {
    case WM_MDIACTIVATE:
        if (Window* c = Get(reinterpret_cast<HWND>(wParam)); c && c->Parent == hwnd)
            ActivateChild(hwnd, c->Handle);
        return 0;
    case WM_MDIGETACTIVE:
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = Get(w->MdiActive) && IsZoomed(w->MdiActive);
        return reinterpret_cast<LRESULT>(Get(w->MdiActive) ? w->MdiActive : nullptr);
    case WM_MDINEXT: {
        std::vector<HWND> kids = MdiChildren(w);
        if (kids.size() > 1) ActivateChild(hwnd, lParam ? kids[1] : kids.back());
        return 0;
    }
    case WM_MDIDESTROY:
        if (Window* c = Get(reinterpret_cast<HWND>(wParam)); c && c->Parent == hwnd) DestroyWindow(c->Handle);
        return 0;
    case WM_PARENTNOTIFY:
        // A press in a child makes it the active one.
        if (LOWORD(wParam) == WM_LBUTTONDOWN || LOWORD(wParam) == WM_RBUTTONDOWN ||
            LOWORD(wParam) == WM_MBUTTONDOWN)
            if (HWND c = ChildAt(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
                ActivateChild(hwnd, c);
        return 0;
    case WM_SETFOCUS:
        if (Get(w->MdiActive)) SetFocus(w->MdiActive);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}
} // namespace

void EnsureMdiClientClass() {
    WNDCLASS wc;
    if (GetClassInfo(0, MDICLIENT, &wc)) return;
    wc = WNDCLASS{};
    wc.lpfnWndProc = &MdiClientProc;
    wc.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
    wc.lpszClassName = MDICLIENT;
    RegisterClass(&wc);
}

void MdiChildCreated(Window* child) {
    Window* client = Get(child->Parent);
    if (IsMdiClient(client) && (child->ExStyle & WS_EX_MDICHILD))
        SendMessage(client->Handle, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child->Handle), 0);
}

void MdiChildGone(Window* child) {
    Window* client = Get(child->Parent);
    if (!IsMdiClient(client) || client->MdiActive != child->Handle) return;
    client->MdiActive = nullptr;
    // The next visible child in stacking order takes over.
    if (HWND next = NextVisibleChild(client, child->Handle)) ActivateChild(client->Handle, next);
}

} // namespace win::detail

namespace win {
using namespace detail;

LRESULT DefFrameProc(HWND frame, HWND client, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (Get(client)) {
        switch (msg) {
        case WM_SIZE:
            MoveWindow(client, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_SETFOCUS:
            SetFocus(client);
            return 0;
        default:
            break;
        }
    }
    return DefWindowProc(frame, msg, wParam, lParam);
}

LRESULT DefMDIChildProc(HWND child, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowRef w = Get(child);
    if (!w) return 0;
    HWND client = w->Parent;
    switch (msg) {
    case WM_CHILDACTIVATE:
        if (Get(client)) SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
        return 0;
    case WM_CLOSE:
        if (Get(client)) SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
        return 0;
    case WM_SHOWWINDOW:
        // A hidden child stops being the active one: the next visible child takes over, if any.
        if (WindowRef cw = Get(client); cw && !wParam && cw->MdiActive == child)
            ActivateChild(client, NextVisibleChild(cw, child));
        return DefWindowProc(child, msg, wParam, lParam);
    case WM_SETFOCUS:
        if (WindowRef cw = Get(client); cw && cw->MdiActive != child)
            SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
        return DefWindowProc(child, msg, wParam, lParam);
    default:
        return DefWindowProc(child, msg, wParam, lParam);
    }
}

} // namespace win
