// Metrics, monitors, the clipboard, sounds and the layered-windows feature flag.
#include "platform/win/Internal.h"

#include <algorithm>

namespace win {
using namespace detail;

namespace {
// Answers Windows-style questions about metrics, monitors, the clipboard and sound, partly from
// fixed numbers and partly from the display backend. Monitor questions start from a fresh list
// taken from the display; an empty list is replaced by one primary screen of 1024 by 768, so
// callers may read list[0] without a check. Monitor handles are positions in that list, so
// GetMonitorInfo fetches the list again and looks the position up there. Clipboard, beep and
// compositor questions are handed on to the display, which Started() brings up on first use.
std::vector<backend::MonitorDesc> Monitors() {
    auto list = Started().Display->Monitors();
    if (list.empty()) {
        backend::MonitorDesc d;
        d.Monitor = d.Work = RECT{0, 0, 1024, 768};
        d.Primary = true;
        list.push_back(d);
    }
    return list;
}

// Falls back to entry 0 when no entry is marked primary, which is a valid index because Monitors()
// does not return an empty list.
std::size_t PrimaryIndex(const std::vector<backend::MonitorDesc>& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].Primary) return i;
    return 0;
}

// Monitor handles are 1-based indices into the backend's list.
HMONITOR HandleOf(std::size_t index) {
    return reinterpret_cast<HMONITOR>(index + 1);
}

// Squared distance from the point to the nearest pixel of the rectangle, 0 when the point is
// inside. Right and bottom are exclusive: for a rectangle from 0 to 1024, x = 1023 gives 0 and x =
// 1024 gives 1.
long long DistanceSq(const RECT& r, POINT p) {
    long long dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - r.right + 1 : 0;
    long long dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - r.bottom + 1 : 0;
    return dx * dx + dy * dy;
}
} // namespace

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CYFULLSCREEN: {
        auto list = Monitors();
        // The full-screen sizes are answered like the plain screen sizes; no caption or task bar
        // is taken off.
        const RECT& r = list[PrimaryIndex(list)].Monitor;
        bool x = index == SM_CXSCREEN || index == SM_CXFULLSCREEN;
        return x ? r.right - r.left : r.bottom - r.top;
    }
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN:
    case SM_CXVIRTUALSCREEN:
    case SM_CYVIRTUALSCREEN: {
        auto list = Monitors();
        RECT u = list[0].Monitor;
        // Monitors may lie left of or above the primary, so the origin can be negative: 0..1920
        // joined with -1280..0 gives left -1280 and width 3200.
        for (auto& m : list)
            UnionRect(&u, &u, &m.Monitor);
        switch (index) {
        case SM_XVIRTUALSCREEN:
            return u.left;
        case SM_YVIRTUALSCREEN:
            return u.top;
        case SM_CXVIRTUALSCREEN:
            return u.right - u.left;
        default:
            return u.bottom - u.top;
        }
    }
    case SM_CMONITORS:
        return static_cast<int>(Monitors().size());
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return 16;
    case SM_CYCAPTION:
        return 20;
    case SM_CYSMCAPTION:
        return 16;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYMENU:
        return 20;
    case SM_CXSIZE:
        return 18;
    case SM_CYSIZE:
        return 16;
    case SM_CXSMSIZE:
    case SM_CYSMSIZE:
        return 12;
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE:
        return 18;
    case SM_CXMIN:
        return 112;
    case SM_CYMIN:
        return 27;
    case SM_CXMINTRACK:
        return 112;
    case SM_CYMINTRACK:
        return 27;
    case SM_CXMAXTRACK:
    case SM_CYMAXTRACK: {
        // Windows may grow to a little more than the whole desktop.
        bool x = index == SM_CXMAXTRACK;
        // A desktop 3200 wide gives 3212.
        return GetSystemMetrics(x ? SM_CXVIRTUALSCREEN : SM_CYVIRTUALSCREEN) + 12;
    }
    case SM_CXMAXIMIZED:
    case SM_CYMAXIMIZED: {
        RECT wa;
        // The result needs no check: the pointer is not null and this action succeeds whenever it
        // has one.
        SystemParametersInfo(SPI_GETWORKAREA, 0, &wa, 0);
        return index == SM_CXMAXIMIZED ? wa.right - wa.left + 8 : wa.bottom - wa.top + 8;
    }
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
        return 1;
    case SM_SWAPBUTTON:
        return 0;
    default:
        return 0;
    }
}

// The action decides what type data must point to, and nothing here checks its size. An action
// without a case returns FALSE and leaves the caller's storage untouched.
BOOL SystemParametersInfo(UINT action, UINT, void* data, UINT) {
    if (!data) return FALSE;
    switch (action) {
    case SPI_GETWORKAREA: {
        auto list = Monitors();
        *static_cast<RECT*>(data) = list[PrimaryIndex(list)].Work;
        return TRUE;
    }
    case SPI_GETDRAGFULLWINDOWS:
        *static_cast<BOOL*>(data) = TRUE;
        return TRUE;
    case SPI_GETWHEELSCROLLLINES:
        *static_cast<UINT*>(data) = 3;
        return TRUE;
    case SPI_GETMENUSHOWDELAY:
        *static_cast<DWORD*>(data) = 400;
        return TRUE;
    default:
        return FALSE;
    }
}

// A monitor that contains the point wins whatever the flags say. The flags matter only for a point
// outside them all, and values other than null and primary choose the nearest monitor.
HMONITOR MonitorFromPoint(POINT p, DWORD flags) {
    auto list = Monitors();
    std::size_t best = PrimaryIndex(list);
    long long bestD = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        long long d = DistanceSq(list[i].Monitor, p);
        if (d == 0) return HandleOf(i);
        // A negative bestD means nothing was measured yet. The strict comparison keeps the earlier
        // monitor when two are equally far.
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = i;
        }
    }
    if (flags == MONITOR_DEFAULTTONULL) return nullptr;
    return HandleOf(flags == MONITOR_DEFAULTTOPRIMARY ? PrimaryIndex(list) : best);
}

// Picks the monitor sharing the largest area with the rectangle, the earlier one on a tie. The
// flags come into play only when nothing overlaps.
HMONITOR MonitorFromRect(const RECT* r, DWORD flags) {
    if (!r) return nullptr;
    auto list = Monitors();
    long long bestArea = 0;
    std::size_t best = 0;
    bool any = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        RECT x;
        if (IntersectRect(&x, r, &list[i].Monitor)) {
            // Widened before multiplying, so that a large overlap cannot overflow an int.
            long long a = static_cast<long long>(x.right - x.left) * (x.bottom - x.top);
            if (!any || a > bestArea) {
                bestArea = a;
                best = i;
                any = true;
            }
        }
    }
    if (any) return HandleOf(best);
    // An empty rectangle overlaps nothing and so is also placed by its centre.
    POINT c{(r->left + r->right) / 2, (r->top + r->bottom) / 2};
    return MonitorFromPoint(c, flags);
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
    Window* w = Get(hwnd);
    // Without a live window the answer is the monitor holding (0, 0), or the primary one if none
    // does, unless the caller asked for null.
    if (!w)
        return flags == MONITOR_DEFAULTTONULL ? nullptr
                                              : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    RECT r = ScreenRect(w);
    // A window without area is placed by its top left corner.
    if (IsRectEmpty(&r)) {
        POINT p{r.left, r.top};
        return MonitorFromPoint(p, flags);
    }
    return MonitorFromRect(&r, flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info) {
    auto list = Monitors();
    auto index = reinterpret_cast<std::uintptr_t>(monitor);
    // Index 0 is the null handle. The upper bound refuses a handle whose position no longer exists
    // because the list has become shorter.
    if (!info || index == 0 || index > list.size()) return FALSE;
    const auto& m = list[index - 1];
    info->rcMonitor = m.Monitor;
    info->rcWork = m.Work;
    info->dwFlags = m.Primary ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}

bool SetClipboardText(const std::string& text) {
    return Started().Display->SetClipboardText(text);
}

bool GetClipboardText(std::string& text) {
    return Started().Display->GetClipboardText(text);
}

// Stricter than IsClipboardFormatAvailable(CF_TEXT): empty text counts as none here.
bool ClipboardHasText() {
    std::string t;
    return GetClipboardText(t) && !t.empty();
}

BOOL IsClipboardFormatAvailable(UINT format) {
    std::string t;
    switch (format) {
    case CF_TEXT:
    case CF_UNICODETEXT:
        return GetClipboardText(t) ? TRUE : FALSE;
    case CF_BITMAP:
        // The test fetches the picture itself and drops it again, so it costs as much as reading
        // it.
        return GetClipboardImage() ? TRUE : FALSE;
    default:
        return FALSE;
    }
}

bool SetClipboardImage(const gdi::Surface& image) {
    return Started().Display->SetClipboardImage(image);
}

std::unique_ptr<gdi::Surface> GetClipboardImage() {
    return Started().Display->GetClipboardImage();
}

BOOL MessageBeep(UINT) {
    Started().Display->Beep();
    return TRUE;
}

bool LayeredWindowsAvailable() {
    return Started().Display->HasCompositor();
}

HRESULT DwmIsCompositionEnabled(BOOL* enabled) {
    if (!enabled) return E_INVALIDARG;
    *enabled = LayeredWindowsAvailable() ? TRUE : FALSE;
    return S_OK;
}

} // namespace win
