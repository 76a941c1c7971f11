// Input: hit testing, mouse and key messages, capture, focus, activation, key state, the caret.
#include "platform/win/Internal.h"

#include "platform/gdi/Blt.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace win::detail {

namespace {

bool ContainsScreen(const Window* w, POINT p) {
    RECT r = ScreenRect(w);
    return PtInRect(&r, p) != FALSE;
}

bool RegionLetsThrough(const Window* w, POINT screen) {
    if (!w->Region) return false;
    RECT r = ScreenRect(w);
    return !w->Region->Contains(screen.x - r.left, screen.y - r.top);
}

bool AlphaLetsThrough(const Window* w, POINT screen) {
    if (!w->PerPixel || !w->Back) return false;
    int x = screen.x - w->Rect.left, y = screen.y - w->Rect.top;
    if (x < 0 || y < 0 || x >= w->Back->Width() || y >= w->Back->Height()) return true;
    return (ReadyBackBuffer(w)->Row32(y)[x] >> 24) == 0;
}

Window* DeepestChild(Window* w, POINT screen, const std::set<HWND>* skip, bool skipDisabled) {
    RECT client = ClientScreenRect(w);
    if (!PtInRect(&client, screen)) return w;
    for (HWND ch : w->Children) {
        Window* c = Get(ch);
        if (!c || !(c->Style & WS_VISIBLE) || (skip && skip->count(ch))) continue;
        if (!ContainsScreen(c, screen) || RegionLetsThrough(c, screen)) continue;
        if (skipDisabled && (c->Style & WS_DISABLED)) continue;
        return DeepestChild(c, screen, skip, skipDisabled);
    }
    return w;
}

} // namespace

// The window under a screen point for pointer input and WindowFromPoint.
Window* HitWindow(POINT screen, const std::set<HWND>* skip, bool skipDisabled) {
    State& s = S();
    for (HWND h : s.Tree.TopLevels) {
        Window* w = Get(h);
        if (!w || w->MessageOnly || !IsReallyVisible(w) || (skip && skip->count(h))) continue;
        if (!ContainsScreen(w, screen) || (w->ExStyle & WS_EX_TRANSPARENT)) continue;
        if (RegionLetsThrough(w, screen) || AlphaLetsThrough(w, screen)) continue;
        return DeepestChild(w, screen, skip, skipDisabled);
    }
    return nullptr;
}

bool CanActivate(const Window* w) {
    return w && !w->IsChild() && !w->MessageOnly && (w->Style & WS_VISIBLE) && !(w->Style & WS_DISABLED) &&
           !(w->ExStyle & WS_EX_NOACTIVATE);
}

void SetFocusInternal(HWND h) {
    State& s = S();
    HWND old = s.Input.Focus;
    if (old == h) return;
    s.Input.Focus = h;
    if (old && Get(old)) SendTo(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
    if (h && s.Input.Focus == h && Get(h))
        SendTo(h, WM_SETFOCUS, reinterpret_cast<WPARAM>(Get(old) ? old : nullptr), 0);
}

void Activate(WindowRef w, WORD how, bool fromDisplay) {
    State& s = S();
    HWND h = w->Handle;
    if (s.Input.Active == h) return;
    HWND old = s.Input.Active;
    RaiseTopLevel(w);
    if (Get(old)) {
        SendTo(old, WM_NCACTIVATE, FALSE, 0);
        SendTo(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), reinterpret_cast<LPARAM>(h));
    }
    if (!Get(h)) return;
    s.Input.Active = h;
    RootOwner(w)->LastActivePopup = h;
    if (!s.Input.AppActive) {
        s.Input.AppActive = true;
        std::vector<HWND> all = s.Tree.TopLevels;
        for (HWND t : all)
            SendTo(t, WM_ACTIVATEAPP, TRUE, 0);
    }
    if (!w || s.Input.Active != h) return;
    if (w->Native && !fromDisplay) s.Display->Activate(w->Native);
    SendTo(h, WM_NCACTIVATE, TRUE, 0);
    if (Get(h) && s.Input.Active == h)
        SendTo(h, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(h) ? 1 : 0),
               reinterpret_cast<LPARAM>(Get(old) ? old : nullptr));
    // Focus left in another top-level window goes when nobody took it.
    if (s.Input.Active == h && s.Input.Focus && Get(s.Input.Focus) && Root(Get(s.Input.Focus))->Handle != h)
        SetFocusInternal(nullptr);
}

void Deactivate(Window* w) {
    State& s = S();
    HWND h = w->Handle;
    if (s.Input.Active != h) return;
    SendTo(h, WM_NCACTIVATE, FALSE, 0);
    SendTo(h, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(h) ? 1 : 0), 0);
    if (s.Input.Active == h) s.Input.Active = nullptr;
    if (s.Input.Focus) {
        Window* f = Get(s.Input.Focus);
        if (!f || Root(f)->Handle == h) SetFocusInternal(nullptr);
    }
}

void ActivateNextAfter(Window* leaving) {
    State& s = S();
    Window* next = nullptr;
    if (Window* o = Get(leaving->Owner); o && CanActivate(o) && !(o->Style & WS_MINIMIZE)) next = o;
    if (!next)
        for (HWND h : s.Tree.TopLevels) {
            WindowRef c = Get(h);
            if (c && c != leaving && CanActivate(c) && !(c->Style & WS_MINIMIZE) &&
                !(c->ExStyle & WS_EX_TOOLWINDOW) && !(c->Style & WS_POPUP && c->Owner))
                if (c->Owner != leaving->Handle) {
                    next = c;
                    break;
                }
        }
    if (next)
        Activate(next, WA_ACTIVE);
    else
        Deactivate(leaving);
}

void ActivateLastActivePopup(Window* disabled) {
    State& s = S();
    Window* root = RootOwner(disabled);
    auto fits = [](Window* c) { return c && CanActivate(c) && !(c->Style & WS_MINIMIZE); };
    WindowRef popup = Get(root->LastActivePopup);
    if (!fits(popup)) {
        // It went away: the topmost window of the tree that can take the activation.
        popup = nullptr;
        for (HWND h : s.Tree.TopLevels)
            if (Window* c = Get(h); fits(c) && RootOwner(c) == root) {
                popup = c;
                break;
            }
    }
    if (!popup || popup == disabled) return;
    if (s.Input.Active != popup->Handle) {
        Activate(popup, WA_ACTIVE);
        return;
    }
    // Already active here while the display shows another window in front with the focus: both are
    // asked for again.
    RaiseTopLevel(popup);
    if (popup && popup->Native) s.Display->Activate(popup->Native);
}

void DropCapture(HWND h) {
    State& s = S();
    if (!h || s.Input.Capture != h) return;
    s.Input.Capture = nullptr;
    if (s.Display) s.Display->ReleasePointer();
    SendTo(h, WM_CAPTURECHANGED, 0, 0);
}

namespace {
bool WithinWindow(Window* w, HWND within) {
    for (; w; w = w->IsChild() ? Get(w->Parent) : nullptr)
        if (w->Handle == within) return true;
    return false;
}
} // namespace

void CancelCapture(HWND within) {
    State& s = S();
    // The release of a held button will not come here (another program has the pointer, or the
    // window is gone from the screen or takes no input): the holder ends what the press began.
    if (WindowRef pressed = Get(s.Input.Press); pressed && (!within || WithinWindow(pressed, within))) {
        s.Input.Press = nullptr;
        if (pressed->Handle != s.Input.Capture) SendTo(pressed->Handle, WM_CANCELMODE, 0, 0);
    }
    WindowRef held = Get(s.Input.Capture);
    if (!held || (within && !WithinWindow(held, within))) return;
    const HWND h = held->Handle;
    SendTo(h, WM_CANCELMODE, 0, 0);
    DropCapture(h);
}

bool IsInputEvent(const backend::Event& e) {
    using T = backend::EventType;
    switch (e.Type) {
    case T::MouseMove:
    case T::ButtonDown:
    case T::ButtonUp:
    case T::Wheel:
    case T::KeyDown:
    case T::KeyUp:
        return true;
    default:
        return false;
    }
}

namespace {
Window* WindowOfNative(backend::NativeId id) {
    if (!id) return nullptr;
    for (auto& [h, w] : S().Tree.Windows)
        if (!w->Dead && w->Native == id) return w.get();
    return nullptr;
}

void PostMouseLeave() {
    State& s = S();
    if (!s.Input.Track.Hwnd) return;
    HWND h = s.Input.Track.Hwnd;
    bool nc = s.Input.Track.NonClient;
    bool leave = (s.Input.Track.Flags & TME_LEAVE) != 0;
    s.Input.Track = {};
    if (leave) PostMessage(h, nc ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
}

// Where a mouse event happened, on the screen as the window system has its windows. Until a window
// manager carries out bounds we asked for, the display still shows the window where it stood: the
// event is placed by where it happened in the window, not by its point on the screen, which lies on
// another part of the window in the bounds asked for (or beyond them).
// Made on the picture of another size than the window's (the old one at a size the manager gave before
// the program painted it, or while the manager has yet to give the size of the new one), it acts on
// what that picture showed there. Beyond the picture the screen showed (where a window larger than its
// picture shows the colours of its edges) it acts on nothing: OnPicture is false.
struct EventPlace {
    POINT Point;
    bool OnPicture = true;
};

EventPlace EventPoint(const backend::Event& e) {
    if (!e.InWindow) return {e.Point};
    const Window* w = WindowOfNative(e.Window);
    if (!w) return {e.Point};
    const POINT at = *e.InWindow;
    const POINT direct{w->Rect.left + at.x, w->Rect.top + at.y};
    if (!e.InWindowSize) return {direct};
    const SIZE shown = *e.InWindowSize;
    if (at.x < 0 || at.y < 0 || at.x >= shown.cx || at.y >= shown.cy) return {direct, false};
    if (shown.cx != Width(w->Rect) || shown.cy != Height(w->Rect))
        if (const auto p = PointOnShownLayout(w, shown, at)) return {*p};
    return {direct};
}

WPARAM MouseKeys(unsigned modifiers) {
    return modifiers & (MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL | MK_MBUTTON);
}

// The display gave the window its focus: the window system's activation follows.
void TakeDisplayFocus(Window* w) {
    State& s = S();
    if (s.Input.Active != w->Handle && CanActivate(w))
        Activate(w, WA_ACTIVE, true);
    else if ((w->Style & WS_DISABLED) && (w->Style & WS_VISIBLE) && s.Display->HasFocus(w->Native))
        // The display gave it to a window that takes no input now. A focus that has moved on since
        // (a manager focuses a window on its way to iconifying it) asks for nothing: asking would
        // bring the iconified window back.
        ActivateLastActivePopup(w);
}

// A window restored with the windows it keeps above it: one of them may hold the display's focus
// already, given while the window system had it hidden with its owner (a manager that left a dialog on
// the screen, or gave it back alone, and focused it), and unheard then.
void FocusShownAgain(HWND restored) {
    State& s = S();
    Window* w = Get(restored);
    if (!w) return;
    Window* root = RootOwner(w);
    const std::vector<HWND> all = s.Tree.TopLevels;
    for (HWND h : all)
        if (Window* t = Get(h); t && t->Native && (t->Style & WS_VISIBLE) && RootOwner(t) == root &&
                                s.Input.Active != h && s.Display->HasFocus(t->Native))
            return TakeDisplayFocus(t);
}
} // namespace

void HandleDisplayEvent(const backend::Event& e) {
    State& s = S();
    using T = backend::EventType;
    Window* w = WindowOfNative(e.Window);
    switch (e.Type) {
    case T::FocusIn:
        s.Input.PendingFocusOut = false;
        if (w) TakeDisplayFocus(w);
        break;
    case T::FocusOut:
        if (w && s.Input.Active == w->Handle) s.Input.PendingFocusOut = true;
        break;
    case T::Expose:
        if (w) MarkDirty(w, e.Rect);
        break;
    case T::Configure:
        // The display has the window there already: the window takes it as it is, below its least size
        // too (a manager that ignores it, another program's resize), and lays itself out within it.
        if (w && !(w->Rect == e.Rect))
            SetWindowPosInternal(w, nullptr, e.Rect.left, e.Rect.top, Width(e.Rect), Height(e.Rect),
                                 SWP_NOZORDER | SWP_NOACTIVATE | kSwpFromDisplay |
                                     (e.NoneAsked ? kSwpByDesktop : 0));
        break;
    case T::CloseRequest:
        if (w) PostMessage(w->Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case T::StateChanged:
        // Before the bounds that come with it where the display can: the window hears of it with the
        // bounds it had. Where those came first, its placement's normal bounds are the ones it had.
        if (w && (w->Style & WS_VISIBLE) && !(w->Style & WS_MINIMIZE)) {
            const HWND h = w->Handle;
            w->DesktopFrom = e.From;
            SendTo(h, WM_SYSCOMMAND, e.Maximized ? SC_MAXIMIZE : SC_RESTORE,
                   e.Tiled ? kDesktopTiledCommand : kDesktopCommand);
            if (Window* still = Get(h)) still->DesktopFrom.reset();
        }
        break;
    case T::Minimized:
        // A window already hidden with its owner (the manager iconifies an owner's dialogs with it)
        // stays hidden.
        if (w && (w->Style & WS_VISIBLE) && !(w->Style & WS_MINIMIZE)) ShowWindow(w->Handle, SW_MINIMIZE);
        break;
    case T::Restored:
        if (w && (w->Style & WS_MINIMIZE)) {
            const HWND h = w->Handle;
            ShowWindow(h, SW_RESTORE);
            FocusShownAgain(h);
        }
        break;
    case T::DisplayChange: {
        std::vector<HWND> all = s.Tree.TopLevels;
        for (HWND h : all)
            SendTo(h, WM_DISPLAYCHANGE, 32,
                   MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
        break;
    }
    case T::DisplayLost:
        NoteSessionEnd();
        break;
    case T::PointerLeft:
        s.Input.HoverHwnd = nullptr;
        PostMouseLeave();
        break;
    case T::TrayInput:
    case T::TrayRestarted:
        HandleTrayEvent(e);
        break;
    default:
        break;
    }
}

void FinishDisplayBatch() {
    State& s = S();
    if (!s.Input.PendingFocusOut) return;
    s.Input.PendingFocusOut = false;
    // The application goes to the background: whatever holds the mouse ends, as it does for a modal
    // form.
    CancelCapture();
    if (Window* a = Get(s.Input.Active)) Deactivate(a);
    if (s.Input.AppActive) {
        s.Input.AppActive = false;
        std::vector<HWND> all = s.Tree.TopLevels;
        for (HWND t : all)
            SendTo(t, WM_ACTIVATEAPP, FALSE, 0);
    }
}

bool CookInput(const backend::Event& e, MSG& out) {
    State& s = S();
    using T = backend::EventType;
    out = MSG{};
    if (e.Type == T::KeyDown || e.Type == T::KeyUp) {
        unsigned vk = e.VirtualKey & 0xFF;
        bool down = e.Type == T::KeyDown;
        bool wasDown = (s.Input.KeyState[vk] & 0x80) != 0;
        if (down) {
            if (!wasDown) s.Input.KeyState[vk] ^= 0x01; // toggle
            s.Input.KeyState[vk] |= 0x80;
            // Alt with another key (Alt+Down on a combo box) opens no menu when it is let go, whoever
            // took that key.
            if (vk != VK_MENU) s.Input.BareAlt = false;
        } else
            s.Input.KeyState[vk] &= ~0x80;
        bool alt = (s.Input.KeyState[VK_MENU] & 0x80) != 0;
        bool ctrl = (s.Input.KeyState[VK_CONTROL] & 0x80) != 0;
        HWND target = Get(s.Input.Focus) ? s.Input.Focus : (Get(s.Input.Active) ? s.Input.Active : nullptr);
        if (!target) return false;
        bool sys = (alt && !ctrl) || vk == VK_F10 || vk == VK_MENU || !Get(s.Input.Focus);
        out.hwnd = target;
        out.message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
        out.wParam = vk;
        unsigned idx = s.Input.KeySeq++ & 0xFF;
        s.Input.KeyTexts[idx] = down ? e.Text : std::string();
        s.Input.KeyVks[idx] = vk;
        std::uint32_t lp = 1u | (idx << 16);
        if (alt) lp |= 1u << 29;
        if (wasDown) lp |= 1u << 30;
        if (!down) lp |= 1u << 31;
        out.lParam = static_cast<LPARAM>(static_cast<std::int32_t>(lp));
        return true;
    }

    // Mouse.
    const EventPlace place = EventPoint(e);
    POINT pt = place.Point;
    UINT msg = WM_MOUSEMOVE;
    int vkButton = 0;
    if (e.Type == T::ButtonDown || e.Type == T::ButtonUp) {
        bool down = e.Type == T::ButtonDown;
        switch (e.Button) {
        case backend::MouseButton::Left:
            msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            vkButton = VK_LBUTTON;
            break;
        case backend::MouseButton::Right:
            msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            vkButton = VK_RBUTTON;
            break;
        case backend::MouseButton::Middle:
            msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
            vkButton = VK_MBUTTON;
            break;
        }
        if (down)
            s.Input.KeyState[vkButton] |= 0x80;
        else
            s.Input.KeyState[vkButton] &= ~0x80;
        if (!down &&
            !((s.Input.KeyState[VK_LBUTTON] | s.Input.KeyState[VK_RBUTTON] | s.Input.KeyState[VK_MBUTTON]) &
              0x80))
            s.Input.Press = nullptr;
    }
    WPARAM keys = MouseKeys(e.Modifiers);
    if (e.Type == T::Wheel) {
        HWND target = Get(s.Input.Focus) ? s.Input.Focus : (Get(s.Input.Active) ? s.Input.Active : nullptr);
        if (!target) return false;
        out.hwnd = target;
        out.message = WM_MOUSEWHEEL;
        out.wParam = MAKEWPARAM(static_cast<int>(keys), e.WheelDelta);
        out.lParam = MAKELPARAM(pt.x, pt.y);
        return true;
    }
    bool isDown = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN;
    HWND target = nullptr;
    LRESULT hit = HTCLIENT;
    if (Get(s.Input.Capture)) {
        target = s.Input.Capture;
    } else if (!place.OnPicture) {
        s.Input.HoverHwnd = nullptr;
        PostMouseLeave();
        return false;
    } else {
        std::set<HWND> skip;
        for (;;) {
            WindowRef w = HitWindow(pt, &skip, true);
            if (!w) {
                s.Input.HoverHwnd = nullptr;
                PostMouseLeave();
                return false;
            }
            if (WindowRef root = Root(w); root->Style & WS_DISABLED) {
                // A window disabled by a modal one takes no input; a press on it brings the modal
                // window forward.
                SendTo(w->Handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(w->Handle),
                       MAKELPARAM(HTERROR, msg));
                if (isDown && root) ActivateLastActivePopup(root);
                return false;
            }
            HWND h = w->Handle;
            hit = SendTo(h, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
            if (!Get(h)) return false;
            if (hit == HTTRANSPARENT) {
                skip.insert(h);
                continue;
            }
            target = h;
            break;
        }
    }
    bool client = hit == HTCLIENT || Get(s.Input.Capture);
    if (s.Input.Track.Hwnd && (s.Input.Track.Hwnd != target || s.Input.Track.NonClient == client))
        PostMouseLeave();
    s.Input.HoverHwnd = target;
    PointerMovedForHover(target, pt);

    if (isDown && !Get(s.Input.Capture)) {
        WindowRef tw = Get(target);
        Window* root = tw ? Root(tw) : nullptr;
        if (root && s.Input.Active != root->Handle && CanActivate(root)) {
            LRESULT ma = SendTo(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root->Handle),
                                MAKELPARAM(hit, msg));
            if ((ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) && Get(root->Handle))
                Activate(root, WA_CLICKACTIVE);
            if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) return false;
        }
        if (!Get(target)) return false;
    }
    if (!Get(s.Input.Capture)) {
        SendTo(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, msg));
        if (!Get(target)) return false;
    }
    if (isDown) {
        WindowRef tw = Get(target);
        if (tw && tw->IsChild() && !(tw->ExStyle & WS_EX_NOPARENTNOTIFY)) {
            WindowRef c = tw;
            while (c && c->IsChild() && !(c->ExStyle & WS_EX_NOPARENTNOTIFY)) {
                Window* p = Get(c->Parent);
                if (!p) break;
                POINT pp = pt;
                ScreenToClient(p->Handle, &pp);
                HWND ph = p->Handle;
                SendTo(ph, WM_PARENTNOTIFY, MAKEWPARAM(msg, 0), MAKELPARAM(pp.x, pp.y));
                c = Get(ph);
            }
        }
        if (!Get(target)) return false;
        // Double clicks: same window, same button, soon enough and close enough.
        WindowRef w = Get(target);
        bool allowed = !client || (w->Class->Style & CS_DBLCLKS);
        UINT kind = client ? msg : msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        if (NoteClick(s.Input.LastClick, reinterpret_cast<std::uintptr_t>(target), kind, pt, e.Time, allowed))
            msg += 2; // WM_xBUTTONDOWN -> WM_xBUTTONDBLCLK
        s.Input.Press = target;
    }
    out.hwnd = target;
    if (client) {
        POINT cp = pt;
        ScreenToClient(target, &cp);
        out.message = msg;
        out.wParam = keys;
        out.lParam = MAKELPARAM(cp.x, cp.y);
    } else {
        out.message = msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        out.wParam = static_cast<WPARAM>(hit);
        out.lParam = MAKELPARAM(pt.x, pt.y);
    }
    return true;
}

bool NoteClick(ClickRecord& last, std::uintptr_t target, UINT msg, POINT pt, std::optional<DWORD> madeAt,
               bool allowed) {
    const DWORD now = Now32();
    // The display's clock is its own: a time of it is compared with another of it only.
    const DWORD apart = madeAt && last.MadeAt ? *madeAt - *last.MadeAt : now - last.Time;
    const int cx = GetSystemMetrics(SM_CXDOUBLECLK) / 2, cy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (allowed && !last.WasDouble && last.Target == target && last.Msg == msg &&
        apart <= S().Input.DoubleClickTime && std::abs(pt.x - last.Pos.x) <= cx &&
        std::abs(pt.y - last.Pos.y) <= cy) {
        last.WasDouble = true;
        return true;
    }
    last = ClickRecord{target, msg, now, madeAt, pt, false};
    return false;
}

// ---- caret ---------------------------------------------------------------------------------------
namespace {
void ToggleCaret() {
    State& s = S();
    Caret& c = s.Input.TheCaret;
    Window* w = Get(c.Hwnd);
    if (!w) return;
    HDC dc = GetDC(c.Hwnd);
    if (!dc) return;
    PatBlt(dc, c.Pos.x, c.Pos.y, c.Width, c.Height, DSTINVERT);
    ReleaseDC(c.Hwnd, dc);
    c.Drawn = !c.Drawn;
}
} // namespace

void CaretWindowGone(HWND h) {
    State& s = S();
    if (s.Input.TheCaret.Hwnd == h) s.Input.TheCaret = Caret{};
}

} // namespace win::detail

namespace win {
using namespace detail;

HWND SetCapture(HWND hwnd) {
    State& s = Started();
    WindowRef w = Get(hwnd);
    HWND old = Get(s.Input.Capture) ? s.Input.Capture : nullptr;
    if (!w) return old;
    s.Input.Capture = hwnd;
    Window* root = Root(w);
    if (root && root->Native) s.Display->GrabPointer(root->Native, s.Input.MoveSizeLoop);
    if (old && old != hwnd) SendTo(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture() {
    State& s = S();
    if (!s.Input.Capture) return TRUE;
    DropCapture(s.Input.Capture);
    return TRUE;
}

HWND GetCapture() {
    State& s = S();
    return Get(s.Input.Capture) ? s.Input.Capture : nullptr;
}

HWND SetFocus(HWND hwnd) {
    State& s = Started();
    HWND old = Get(s.Input.Focus) ? s.Input.Focus : nullptr;
    if (!hwnd) {
        SetFocusInternal(nullptr);
        return old;
    }
    WindowRef w = Get(hwnd);
    if (!w) return nullptr;
    for (Window* a = w; a; a = a->IsChild() ? Get(a->Parent) : nullptr)
        if (a->Style & WS_DISABLED) return nullptr;
    Window* root = Root(w);
    if (s.Input.Active != root->Handle) {
        if (!CanActivate(root)) return nullptr; // windows that never activate never take the focus
        Activate(root, WA_ACTIVE);
        if (!Get(hwnd)) return old;
    }
    SetFocusInternal(hwnd);
    return old;
}

HWND GetFocus() {
    State& s = S();
    return Get(s.Input.Focus) ? s.Input.Focus : nullptr;
}

HWND SetActiveWindow(HWND hwnd) {
    State& s = Started();
    HWND old = Get(s.Input.Active) ? s.Input.Active : nullptr;
    WindowRef w = Get(hwnd);
    if (!w) return old;
    w = Root(w);
    if (CanActivate(w)) Activate(w, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() {
    State& s = S();
    return Get(s.Input.Active) ? s.Input.Active : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd) {
    WindowRef w = Get(hwnd);
    if (!w) return FALSE;
    w = Root(w);
    if (!CanActivate(w)) return FALSE;
    Activate(w, WA_ACTIVE);
    return TRUE;
}

HWND GetForegroundWindow() {
    return GetActiveWindow();
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    WindowRef w = Get(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->Style & WS_DISABLED) ? TRUE : FALSE;
    if (enable && wasDisabled) {
        w->Style &= ~WS_DISABLED;
        SendTo(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        w->Style |= WS_DISABLED;
        State& s = S();
        if (s.Input.Focus && (s.Input.Focus == hwnd || IsChild(hwnd, s.Input.Focus)))
            SetFocusInternal(nullptr);
        // A window that takes no input hears no release: what holds the mouse in it ends.
        CancelCapture(hwnd);
        if (Get(hwnd)) SendTo(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = Get(hwnd);
    return w && !(w->Style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme) {
    State& s = Started();
    if (!tme) return FALSE;
    if (tme->dwFlags & TME_QUERY) {
        tme->hwndTrack = s.Input.Track.Hwnd;
        tme->dwFlags =
            s.Input.Track.Hwnd ? (s.Input.Track.Flags | (s.Input.Track.NonClient ? TME_NONCLIENT : 0)) : 0;
        tme->dwHoverTime = s.Input.Track.HoverTime;
        return TRUE;
    }
    if (!Get(tme->hwndTrack)) return FALSE;
    DWORD kinds = tme->dwFlags & (TME_LEAVE | TME_HOVER);
    if (tme->dwFlags & TME_CANCEL) {
        if (s.Input.Track.Hwnd == tme->hwndTrack) {
            s.Input.Track.Flags &= ~kinds;
            if (!s.Input.Track.Flags) s.Input.Track = {};
        }
        return TRUE;
    }
    if (kinds) {
        bool nc = (tme->dwFlags & TME_NONCLIENT) != 0;
        if (s.Input.HoverHwnd != tme->hwndTrack) {
            if (kinds & TME_LEAVE) PostMessage(tme->hwndTrack, nc ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
            return TRUE;
        }
        if (s.Input.Track.Hwnd != tme->hwndTrack || s.Input.Track.NonClient != nc) s.Input.Track = {};
        s.Input.Track.Hwnd = tme->hwndTrack;
        s.Input.Track.Flags |= kinds;
        s.Input.Track.NonClient = nc;
        if (kinds & TME_HOVER) StartHover(tme->dwHoverTime);
    }
    return TRUE;
}

HWND WindowFromPoint(POINT p) {
    Started();
    Window* w = HitWindow(p, nullptr, true);
    return w ? w->Handle : nullptr;
}

HWND ChildWindowFromPointEx(HWND parent, POINT cp, UINT flags) {
    Window* w = Get(parent);
    if (!w) return nullptr;
    RECT all{0, 0, Width(w->Client), Height(w->Client)};
    if (!PtInRect(&all, cp)) return nullptr;
    for (HWND ch : w->Children) {
        Window* c = Get(ch);
        if (!c) continue;
        if ((flags & CWP_SKIPINVISIBLE) && !(c->Style & WS_VISIBLE)) continue;
        if ((flags & CWP_SKIPDISABLED) && (c->Style & WS_DISABLED)) continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (c->ExStyle & WS_EX_TRANSPARENT)) continue;
        if (PtInRect(&c->Rect, cp)) return ch;
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT cp) {
    return ChildWindowFromPointEx(parent, cp, CWP_ALL);
}

BOOL GetCursorPos(POINT* p) {
    if (!p) return FALSE;
    State& s = Started();
    *p = s.Display->GetCursorPos();
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    State& s = Started();
    s.Display->SetCursorPos(POINT{x, y});
    s.Input.CursorPos = POINT{x, y};
    backend::Event e;
    e.Type = backend::EventType::MouseMove;
    e.Point = s.Input.CursorPos;
    for (int vk : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON})
        if (s.Input.AsyncState[vk] & 0x80)
            e.Modifiers |= vk == VK_LBUTTON ? MK_LBUTTON : vk == VK_RBUTTON ? MK_RBUTTON : MK_MBUTTON;
    s.Queue.Raw.push_back(e);
    return TRUE;
}

UINT GetDoubleClickTime() {
    return S().Input.DoubleClickTime;
}

BOOL SetDoubleClickTime(UINT ms) {
    S().Input.DoubleClickTime = ms ? ms : 500;
    return TRUE;
}

BOOL DragDetect(HWND hwnd, POINT p) {
    if (!Get(hwnd)) return FALSE;
    int cx = GetSystemMetrics(SM_CXDRAG), cy = GetSystemMetrics(SM_CYDRAG);
    HWND old = SetCapture(hwnd);
    BOOL result = FALSE;
    for (;;) {
        MSG m;
        if (!NextLoopMessage(m, MSGF_DRAGDETECT)) break;
        if (m.message == WM_MOUSEMOVE) {
            if (std::abs(m.pt.x - p.x) > cx || std::abs(m.pt.y - p.y) > cy) {
                result = TRUE;
                break;
            }
        } else if (m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP ||
                   (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE))
            break;
        else if (m.message < WM_MOUSEFIRST || m.message > WM_MOUSELAST) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        if (GetCapture() != hwnd) break;
    }
    if (GetCapture() == hwnd) ReleaseCapture();
    (void)old;
    return result;
}

short GetKeyState(int vk) {
    BYTE st = S().Input.KeyState[static_cast<unsigned>(vk) & 0xFF];
    short r = (st & 0x80) ? static_cast<short>(0x8000) : 0;
    if (st & 0x01) r |= 1;
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) {
        // The side-specific keys count for the plain one.
        int l = vk == VK_SHIFT ? VK_LSHIFT : vk == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
        if ((S().Input.KeyState[l] | S().Input.KeyState[l + 1]) & 0x80) r |= static_cast<short>(0x8000);
    }
    return r;
}

short GetAsyncKeyState(int vk) {
    State& s = S();
    BYTE st = s.Input.AsyncState[static_cast<unsigned>(vk) & 0xFF];
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) {
        int l = vk == VK_SHIFT ? VK_LSHIFT : vk == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
        st |= (s.Input.AsyncState[l] | s.Input.AsyncState[l + 1]) & 0x80;
    }
    return (st & 0x80) ? static_cast<short>(0x8000) : 0;
}

BOOL GetKeyboardState(BYTE* state) {
    if (!state) return FALSE;
    std::copy(S().Input.KeyState.begin(), S().Input.KeyState.end(), state);
    return TRUE;
}

// ---- caret ---------------------------------------------------------------------------------------
BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
    if (!Get(hwnd)) return FALSE;
    DestroyCaret();
    Caret& c = S().Input.TheCaret;
    c.Hwnd = hwnd;
    c.Width = width > 0 ? width : 1;
    c.Height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER) * 16;
    c.Pos = POINT{0, 0};
    c.HideCount = 1;
    c.Drawn = false;
    return TRUE;
}

BOOL DestroyCaret() {
    Caret& c = S().Input.TheCaret;
    if (!c.Hwnd) return FALSE;
    if (c.Drawn) ToggleCaret();
    c = Caret{};
    return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
    Caret& c = S().Input.TheCaret;
    if (!c.Hwnd || (hwnd && hwnd != c.Hwnd)) return FALSE;
    if (c.HideCount > 0 && --c.HideCount == 0 && !c.Drawn) ToggleCaret();
    return TRUE;
}

BOOL HideCaret(HWND hwnd) {
    Caret& c = S().Input.TheCaret;
    if (!c.Hwnd || (hwnd && hwnd != c.Hwnd)) return FALSE;
    if (c.HideCount++ == 0 && c.Drawn) ToggleCaret();
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    Caret& c = S().Input.TheCaret;
    if (!c.Hwnd) return FALSE;
    bool was = c.Drawn;
    if (was) ToggleCaret();
    c.Pos = POINT{x, y};
    if (was) ToggleCaret();
    return TRUE;
}

BOOL GetCaretPos(POINT* p) {
    Caret& c = S().Input.TheCaret;
    if (!p || !c.Hwnd) return FALSE;
    *p = c.Pos;
    return TRUE;
}

UINT GetCaretBlinkTime() {
    return 530;
}

} // namespace win
