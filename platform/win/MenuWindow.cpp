// The window system's popup menu: layout, painting and the loop that follows keys and the mouse.
#include "platform/win/MenuWindow.h"

#include "platform/win/Internal.h"

#include "platform/gdi/Color.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Text.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace win {
using namespace detail;

namespace {
// Runs a popup menu as a modal loop: TrackMenu measures the entries, places and shows a window,
// then handles messages until an entry is chosen or the menu is dismissed. The open menus form a
// chain of Levels in the shared `tracking`, root first, where a later level is the submenu of the
// Open entry before it. Keys act on the last level, while mouse messages act on the level that
// HitTest finds under the pointer. Levels only point at the caller's entries, so these must stay
// alive and unchanged until TrackMenu returns.
constexpr const char* kMenuClassName = "#32768";
constexpr int kFrame = 3; // the raised edge and one pixel of margin
constexpr int kEntryHeight = 20;
constexpr int kSeparatorHeight = 8;
// The least width of the check column; Measure widens it for a larger glyph.
constexpr int kCheckColumn = 20;
constexpr int kGlyphMargin = 4;
constexpr int kTextGap = 4;
constexpr int kShortCutGap = 24;
// Reserved in the width of a level even when no entry has a submenu, so texts and shortcuts end at
// the same place.
constexpr int kArrowColumn = 16;
constexpr int kMarkSize = 12;

struct Level {
    // Borrowed: the caller's vector for the root, the parent entry's Children for a submenu.
    const std::vector<MenuEntry>* Entries = nullptr;
    HWND Handle = nullptr;
    // The highlighted entry, or -1 for none.
    int Hot = -1;
    int Open = -1; // the entry whose submenu is the next level
    int Column = kCheckColumn;
    SIZE Size{0, 0};
    // Parallel to Entries, one rectangle per entry including separators; painting indexes it
    // without a check, so Measure must run before the window is shown.
    std::vector<RECT> Rects; // client coordinates
};

struct Tracking {
    // Held by pointer so that a Level keeps its address when the vector grows; OpenSubmenu uses
    // its reference to the parent after ShowLevel has added a level.
    std::vector<std::unique_ptr<Level>> Levels;
    HWND Owner = nullptr;
    bool RightButton = false; // the right button chooses too (TPM_RIGHTBUTTON)
    HFONT Bold = nullptr;
};
// Non-null only while TrackMenu runs; it points at a local of that call, and the helpers below use
// it without a test, except for MenuProc.
Tracking* tracking = nullptr;

bool Selectable(const MenuEntry& e) {
    return !e.Separator && e.Enabled;
}

// The state handed to the Draw and Glyph callbacks; a hot, checked, enabled entry gives
// MES_SELECTED | MES_CHECKED.
UINT StateOf(const MenuEntry& e, bool hot) {
    return (hot ? MES_SELECTED : 0) | (e.Enabled ? 0 : MES_DISABLED) | (e.Checked ? MES_CHECKED : 0) |
           (e.Default ? MES_DEFAULT : 0);
}

// DT_CALCRECT only grows the rectangle and draws nothing. Empty text gives 0, which lets Measure
// leave out the shortcut gap.
int TextWidth(HDC dc, const std::string& text) {
    if (text.empty()) return 0;
    RECT r{0, 0, 0, 0};
    DrawText(dc, text.c_str(), -1, &r, DT_SINGLELINE | DT_CALCRECT);
    return r.right - r.left;
}

// Fills Column, Rects and Size from the entries, using a memory DC because no window exists yet.
// Heights of 20, 8 and 20 give rows starting at 3, 23 and 31 and a total height of 51 + 3 = 54.
void Measure(Level& l, HFONT bold) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    int text = 0, shortcut = 0, owner = 0;
    l.Column = kCheckColumn;
    std::vector<SIZE> sizes;
    for (const MenuEntry& e : *l.Entries) {
        SIZE s{0, e.Separator ? kSeparatorHeight : kEntryHeight};
        if (e.GlyphWidth > 0) l.Column = std::max(l.Column, e.GlyphWidth + kGlyphMargin);
        if (!e.Separator) {
            // The default entry is painted in bold, so it must be measured in bold or its text
            // could be cut off. The normal font returns before the shortcut, which is painted in
            // it.
            if (e.Default) SelectObject(dc, ToObject(bold));
            text = std::max(text, TextWidth(dc, e.Text));
            SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
            shortcut = std::max(shortcut, TextWidth(dc, e.ShortCutText));
        }
        // Runs for separators too. The width left in s.cx stands for the whole row, so it competes
        // with the computed width below instead of adding to it.
        if (e.Measure) {
            e.Measure(dc, s.cx, s.cy);
            owner = std::max(owner, s.cx);
        }
        sizes.push_back(s);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    // With a column of 20, text of 60 and a shortcut of 40 this is 20 + 4 + 60 + 24 + 40 + 16 =
    // 164; Size then adds the frame on both sides, giving 170.
    int width = l.Column + kTextGap + text + (shortcut ? kShortCutGap + shortcut : 0) + kArrowColumn;
    width = std::max(width, owner);
    l.Rects.clear();
    int y = kFrame;
    for (const SIZE& s : sizes) {
        l.Rects.push_back(RECT{kFrame, y, kFrame + width, y + s.cy});
        y += s.cy;
    }
    l.Size = SIZE{width + 2 * kFrame, y + kFrame};
}

void PaintLevel(HWND h, HDC dc) {
    Level* l = nullptr;
    for (auto& each : tracking->Levels)
        if (each->Handle == h) l = each.get();
    RECT all;
    GetClientRect(h, &all);
    FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
    RECT e = all;
    DrawEdge(dc, &e, EDGE_RAISED, BF_RECT);
    // A window that is not in the chain gets only the background and edge.
    if (!l) return;
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    for (std::size_t i = 0; i < l->Entries->size(); ++i) {
        const MenuEntry& it = (*l->Entries)[i];
        RECT r = l->Rects[i];
        bool hot = static_cast<int>(i) == l->Hot;
        // An entry with its own Draw paints the whole row, highlight and submenu arrow included.
        // The test comes before the separator one so that separators can be custom drawn as well.
        if (it.Draw) {
            it.Draw(dc, r, StateOf(it, hot));
            continue;
        }
        if (it.Separator) {
            // A two-pixel strip around the middle of the row: a row from 3 to 11 gives 6 to 8.
            RECT sep{r.left + 1, (r.top + r.bottom) / 2 - 1, r.right - 1, (r.top + r.bottom) / 2 + 1};
            DrawEdge(dc, &sep, EDGE_ETCHED, BF_TOP);
            continue;
        }
        if (hot) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        int color = !it.Enabled ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
        SetTextColor(dc, GetSysColor(color));
        RECT column{r.left, r.top, r.left + l->Column, r.bottom};
        // A glyph takes the place of the check mark; the checked state reaches it through StateOf.
        if (it.Glyph)
            it.Glyph(dc, column, StateOf(it, hot));
        else if (it.Checked) {
            // Centres the mark: a column from 3 to 23 gives x = (26 - 12) / 2 = 7.
            int x = (column.left + column.right - kMarkSize) / 2, y = (r.top + r.bottom - kMarkSize) / 2;
            RECT mark{x, y, x + kMarkSize, y + kMarkSize};
            DrawFrameControl(dc, &mark, DFC_MENU, it.Radio ? DFCS_MENUBULLET : DFCS_MENUCHECK);
        }
        RECT tr{column.right + kTextGap, r.top, r.right - kArrowColumn, r.bottom};
        // Keeps the previous font, or null when nothing was changed, so that bold covers the text
        // but not the shortcut.
        HGDIOBJ font = it.Default ? SelectObject(dc, ToObject(tracking->Bold)) : nullptr;
        DrawText(dc, it.Text.c_str(), -1, &tr, DT_SINGLELINE | DT_VCENTER);
        if (font) SelectObject(dc, font);
        // Shares the text's rectangle but is aligned right; the gap added in Measure keeps the two
        // apart. DT_NOPREFIX shows an '&' as it is.
        if (!it.ShortCutText.empty())
            DrawText(dc, it.ShortCutText.c_str(), -1, &tr,
                     DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        if (!it.Children.empty()) {
            int y = (r.top + r.bottom - kMarkSize) / 2;
            RECT arrow{r.right - kArrowColumn + 2, y, r.right - kArrowColumn + 2 + kMarkSize, y + kMarkSize};
            DrawFrameControl(dc, &arrow, DFC_MENU, DFCS_MENUARROW);
        }
    }
    SelectObject(dc, old);
}

LRESULT MenuProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    // A click in the menu must not activate it, so the owner stays the active window.
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    // Claims the erase as done, since PaintLevel fills the whole client area itself; erasing first
    // would only flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        // BeginPaint and EndPaint run even without a menu, because a region left invalid would
        // bring WM_PAINT back again and again.
        if (tracking) PaintLevel(h, dc);
        EndPaint(h, &ps);
        return 0;
    }
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

void EnsureMenuClass() {
    WNDCLASS wc;
    if (GetClassInfo(0, kMenuClassName, &wc)) return;
    wc = WNDCLASS{};
    wc.style = CS_SAVEBITS | CS_DROPSHADOW;
    wc.lpfnWndProc = MenuProc;
    wc.lpszClassName = kMenuClassName;
    RegisterClass(&wc);
}

// Placement stays on the monitor nearest the point; the full screen size is the fallback when no
// monitor information is available.
RECT WorkAreaAt(POINT p) {
    MONITORINFO mi;
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (HMONITOR m = MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST); m && GetMonitorInfo(m, &mi))
        r = mi.rcWork;
    return r;
}

// UpdateWindow paints at once instead of waiting for a WM_PAINT to come through the loop.
void Redraw(Level& l) {
    InvalidateRect(l.Handle, nullptr, TRUE);
    UpdateWindow(l.Handle);
}

void SetHot(Level& l, int hot) {
    // Mouse moves within one entry end here and cause no repaint.
    if (l.Hot == hot) return;
    l.Hot = hot;
    Redraw(l);
}

// Closes every level after the first Keep ones.
void CloseLevels(std::size_t keep) {
    // Goes from the deepest level up. References to closed levels dangle afterwards, while those
    // to kept levels stay valid. With nothing left to close it is harmless, so TrackMenu can call
    // it and its cleanup can call it again.
    auto& levels = tracking->Levels;
    while (levels.size() > keep) {
        if (levels.back()->Handle) DestroyWindow(levels.back()->Handle);
        levels.pop_back();
    }
    // The last level left has no submenu window any more, so its Open must not name one.
    if (!levels.empty()) levels.back()->Open = -1;
}

// Makes the window of a new last level; the level is in the chain before its first paint.
bool ShowLevel(std::unique_ptr<Level> level, const RECT& place) {
    // Taken before the move; the Level itself stays where it is when its pointer goes into the
    // vector.
    Level& l = *level;
    tracking->Levels.push_back(std::move(level));
    l.Handle = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kMenuClassName, "", WS_POPUP, place.left,
                              place.top, place.right - place.left, place.bottom - place.top, tracking->Owner,
                              nullptr, 0, nullptr);
    // Undoes the push, so the chain holds no level without a window once this returns.
    if (!l.Handle) {
        tracking->Levels.pop_back();
        return false;
    }
    // Shows the menu on top without activating it, so the owner keeps the activation.
    SetWindowPos(l.Handle, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(l.Handle);
    return true;
}

// Finds the next selectable entry, wrapping at the ends, or -1 if there is none. With nothing hot
// and five entries, down starts at (-1 + 1 + 5) % 5 = 0 and up at (5 - 1 + 5) % 5 = 4. An empty
// level skips the loop, so there is no division by zero.
int Step(const Level& l, int from, int step) {
    int n = static_cast<int>(l.Entries->size());
    int i = from < 0 && step < 0 ? n : from;
    for (int k = 0; k < n; ++k) {
        i = (i + step + n) % n;
        if (Selectable((*l.Entries)[static_cast<std::size_t>(i)])) return i;
    }
    return -1;
}

// Opens the submenu of the entry Index of level L (which becomes hot); SelectFirst: from the keyboard.
void OpenSubmenu(std::size_t li, int index, bool selectFirst) {
    Level& l = *tracking->Levels[li];
    SetHot(l, index);
    // The submenu is already showing: keep levels up to li + 1 and close only what hangs below it,
    // so moving the mouse over its entry doesn't rebuild the window.
    if (l.Open == index) {
        CloseLevels(li + 2);
    } else {
        CloseLevels(li + 1);
        const MenuEntry& e = (*l.Entries)[static_cast<std::size_t>(index)];
        auto sub = std::make_unique<Level>();
        sub->Entries = &e.Children;
        Measure(*sub, tracking->Bold);
        RECT item = l.Rects[static_cast<std::size_t>(index)];
        RECT wr;
        // Entry rectangles are in client coordinates. The popup has no border, so the window's
        // corner is also the client origin.
        GetWindowRect(l.Handle, &wr);
        OffsetRect(&item, wr.left, wr.top);
        RECT place = PlaceSubmenu(sub->Size, item, WorkAreaAt(POINT{item.right, item.top}));
        if (!ShowLevel(std::move(sub), place)) return;
        // Set only once the window exists; after a failure Open stays -1 from CloseLevels and a
        // later try starts afresh.
        l.Open = index;
    }
    Level& last = *tracking->Levels.back();
    // An entry that is already hot in a reopened submenu is kept.
    if (selectFirst && &last != &l && last.Hot < 0) SetHot(last, Step(last, -1, 1));
}

// The level and entry under a screen point (level -1: outside every level; entry -1: none there).
std::pair<int, int> HitTest(POINT screen) {
    auto& levels = tracking->Levels;
    // Searches from the deepest level because a submenu pushed back into the work area can cover
    // its parent.
    for (int li = static_cast<int>(levels.size()) - 1; li >= 0; --li) {
        Level& l = *levels[static_cast<std::size_t>(li)];
        RECT wr;
        GetWindowRect(l.Handle, &wr);
        if (!PtInRect(&wr, screen)) continue;
        POINT p{screen.x - wr.left, screen.y - wr.top};
        for (std::size_t i = 0; i < l.Rects.size(); ++i)
            if (PtInRect(&l.Rects[i], p)) return {li, static_cast<int>(i)};
        // The frame counts as inside the menu, so a press on it does not dismiss.
        return {li, -1};
    }
    return {-1, -1};
}

// What a chosen entry gives: its Id, or for a submenu entry its submenu opened (0).
UINT Choose(std::size_t li, int index, bool keyboard) {
    const MenuEntry& e = (*tracking->Levels[li]->Entries)[static_cast<std::size_t>(index)];
    // Callers read 0 as "the menu stays open", so a disabled entry, a separator and an entry whose
    // Id is 0 do not end it.
    if (!Selectable(e)) return 0;
    if (!e.Children.empty()) {
        OpenSubmenu(li, index, keyboard);
        return 0;
    }
    return e.Id ? e.Id : 0;
}

// Tests the first single '&' only: in "Cut && &Paste" the pair is skipped as a literal ampersand
// and 'P' is the accelerator. An '&' at the very end marks nothing. Key must be an upper-case
// letter or a digit, as virtual-key codes are.
bool IsAccelOf(const std::string& text, WPARAM key) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return std::toupper(static_cast<unsigned char>(text[i + 1])) == static_cast<int>(key);
    }
    return false;
}

// One key on the deepest level: true when the menu ends (Chosen may be set).
bool MenuKey(WPARAM key, UINT& chosen) {
    auto& levels = tracking->Levels;
    std::size_t li = levels.size() - 1;
    Level& l = *levels[li];
    switch (key) {
    case VK_ESCAPE:
    case VK_LEFT:
        if (levels.size() > 1) {
            // Destroys the level `l` refers to, so it must not be touched after this call.
            CloseLevels(li);
            return false;
        }
        // On the root level Escape ends the menu and Left does nothing.
        return key == VK_ESCAPE;
    case VK_MENU:
    case VK_F10:
        return true;
    case VK_UP:
    case VK_DOWN:
        SetHot(l, Step(l, l.Hot, key == VK_DOWN ? 1 : -1));
        return false;
    case VK_RIGHT:
        // Only opens a submenu; on a plain entry Right does nothing.
        if (l.Hot >= 0 && !(*l.Entries)[static_cast<std::size_t>(l.Hot)].Children.empty())
            Choose(li, l.Hot, true);
        return false;
    case VK_RETURN:
        if (l.Hot < 0) return false;
        chosen = Choose(li, l.Hot, true);
        return chosen != 0;
    default:
        break;
    }
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        // The first entry with a matching accelerator decides: a second one with the same letter
        // is out of reach, and a disabled match stops the search.
        for (std::size_t i = 0; i < l.Entries->size(); ++i) {
            const MenuEntry& e = (*l.Entries)[i];
            if (e.Separator || !IsAccelOf(e.Text, key)) continue;
            if (!e.Enabled) return false;
            SetHot(l, static_cast<int>(i));
            chosen = Choose(li, static_cast<int>(i), true);
            return chosen != 0;
        }
    }
    return false;
}

// One mouse message: true when the menu ends (Chosen may be set).
bool MenuMouse(const MSG& m, UINT& chosen) {
    // Uses the message's screen position, since the capture sends mouse messages to the root
    // window even when the pointer is over a submenu.
    auto [li, index] = HitTest(m.pt);
    switch (m.message) {
    case WM_MOUSEMOVE:
        if (li < 0) return false;
        {
            Level& l = *tracking->Levels[static_cast<std::size_t>(li)];
            // Hovering opens a submenu at once, and a plain entry closes deeper levels. Over the
            // frame, a separator or a disabled entry the highlight goes, unless a submenu is open,
            // whose entry then stays lit.
            if (index >= 0 && Selectable((*l.Entries)[static_cast<std::size_t>(index)])) {
                if (!(*l.Entries)[static_cast<std::size_t>(index)].Children.empty())
                    OpenSubmenu(static_cast<std::size_t>(li), index, false);
                else {
                    CloseLevels(static_cast<std::size_t>(li) + 1);
                    SetHot(l, index);
                }
            } else if (l.Open < 0)
                SetHot(l, -1);
        }
        return false;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // A press anywhere outside the menu dismisses it; the press itself goes nowhere.
        return li < 0;
    case WM_RBUTTONUP:
        if (!tracking->RightButton) return false;
        [[fallthrough]];
    case WM_LBUTTONUP:
        // A release off the entries is ignored, so letting go of the button that opened the menu
        // does not close it.
        if (li < 0 || index < 0) return false;
        chosen = Choose(static_cast<std::size_t>(li), index, false);
        return chosen != 0;
    default:
        return false;
    }
}

} // namespace

// Returns the screen rectangle for a root menu. In a work area from 0 to 1000, a menu 200 wide at
// x = 900 would end at 1100, so it flips to 700.
RECT PlaceMenu(SIZE size, POINT at, UINT flags, const RECT& work) {
    int x = at.x;
    if (flags & TPM_RIGHTALIGN)
        x = at.x - size.cx;
    else if (flags & TPM_CENTERALIGN)
        x = at.x - size.cx / 2;
    int y = at.y;
    // A menu that would leave the work area opens on the other side of the point.
    if (x + size.cx > work.right) x = at.x - size.cx;
    // A right-aligned or centred menu that leaves on the left opens rightwards from the point
    // instead: 200 wide, right-aligned at 50, gives -150 and then 50.
    if (x < work.left) x = (flags & (TPM_RIGHTALIGN | TPM_CENTERALIGN)) ? at.x : work.left;
    if (y + size.cy > work.bottom) y = at.y - size.cy;
    // The outer max wins, so a menu larger than the work area keeps its left and top edges visible
    // and runs over at the far side.
    x = std::max(static_cast<int>(work.left), std::min(x, static_cast<int>(work.right - size.cx)));
    y = std::max(static_cast<int>(work.top), std::min(y, static_cast<int>(work.bottom - size.cy)));
    return RECT{x, y, x + size.cx, y + size.cy};
}

// Opens to the right of the entry, or to its left when there is no room: for an entry from 800 to
// 950, a width of 100 and a limit of 1000, x becomes 700.
RECT PlaceSubmenu(SIZE size, const RECT& entry, const RECT& work) {
    int x = entry.right;
    if (x + size.cx > work.right) x = entry.left - size.cx;
    // Going up by the frame lines up the first row with its parent entry: an entry at 100 puts the
    // window at 97 and its first row at 100.
    int y = entry.top - kFrame;
    x = std::max(static_cast<int>(work.left), std::min(x, static_cast<int>(work.right - size.cx)));
    y = std::max(static_cast<int>(work.top), std::min(y, static_cast<int>(work.bottom - size.cy)));
    return RECT{x, y, x + size.cx, y + size.cy};
}

// Blocks until the menu ends and returns the chosen Id. 0 means dismissed, no entries, no window,
// or another menu already running.
UINT TrackMenu(const std::vector<MenuEntry>& entries, UINT flags, POINT at, HWND owner) {
    if (tracking || entries.empty()) return 0;
    Tracking state;
    state.Owner = owner;
    state.RightButton = (flags & TPM_RIGHTBUTTON) != 0;
    LOGFONT bold;
    GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof bold, &bold);
    bold.lfWeight = FW_BOLD;
    state.Bold = CreateFontIndirect(&bold);
    // Must be set before `gone` exists, because its destructor calls CloseLevels, which reads
    // `tracking`.
    tracking = &state;
    // Declared after `state`, so it is destroyed first, while the levels and font it cleans up are
    // still there. It also covers the early return when the first window fails.
    struct Gone {
        Tracking& State;
        ~Gone() {
            // Also when a handler inside the loop throws: every level goes, the font too.
            CloseLevels(0);
            DeleteObject(ToObject(State.Bold));
            tracking = nullptr;
        }
    } gone{state};
    EnsureMenuClass();
    auto first = std::make_unique<Level>();
    first->Entries = &entries;
    Measure(*first, state.Bold);
    RECT place = PlaceMenu(first->Size, at, flags, WorkAreaAt(at));
    if (!ShowLevel(std::move(first), place)) return 0;
    HWND h = state.Levels.front()->Handle;
    UINT chosen = 0;
    // The menu takes the mouse: a press held anywhere will hear no release and ends now.
    CancelCapture();
    // With the capture on the root window, presses elsewhere reach this loop too, which is how a
    // click outside is noticed.
    SetCapture(h);
    if (owner) SendMessage(owner, WM_ENTERMENULOOP, FALSE, 0);
    for (;;) {
        MSG m;
        if (!NextLoopMessage(m, MSGF_MENU)) break;
        // The menu goes with its owner's taking input: a modal form disabling it, the owner hidden or
        // iconified.
        if (GetCapture() != h || !IsWindow(h) ||
            (owner &&
             (!IsWindow(owner) || !IsWindowEnabled(owner) || !IsWindowVisible(owner) || IsIconic(owner))))
            break;
        // Mouse messages are consumed here and not dispatched, so the window under the pointer
        // does not react to them.
        if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
            if (MenuMouse(m, chosen)) break;
            continue;
        }
        // Alt and F10 arrive as WM_SYSKEYDOWN, so both kinds are needed. Skipping TranslateMessage
        // also keeps these keys from producing characters.
        if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
            if (MenuKey(m.wParam, chosen)) break;
            continue;
        }
        // Swallowed so that the owner gets no stray releases or characters from keys used in the
        // menu.
        if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP || m.message == WM_CHAR ||
            m.message == WM_SYSCHAR)
            continue;
        // Other messages, such as paints and timers, still reach their windows while the menu is
        // open.
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    // Another window may have taken the capture, which also ends the loop; its capture must be
    // left alone.
    if (GetCapture() == h) ReleaseCapture();
    // Closes the windows before the owner hears WM_EXITMENULOOP. `tracking` is still set then, so
    // a TrackMenu call from that handler returns 0.
    CloseLevels(0);
    // The owner may have been destroyed while the loop ran.
    if (owner && IsWindow(owner)) SendMessage(owner, WM_EXITMENULOOP, FALSE, 0);
    return chosen;
}

} // namespace win
