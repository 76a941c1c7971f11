// Notification-area icons over the display's tray, and their callback messages.
#include "platform/win/Internal.h"

#include "platform/win/Tray.h"

#include <algorithm>
#include <cstring>

namespace win::detail {

namespace {
std::vector<TrayEntry>::iterator FindIcon(HWND h, UINT id) {
    auto& tray = S().Tray.Icons;
    return std::find_if(tray.begin(), tray.end(),
                        [&](const TrayEntry& t) { return t.Hwnd == h && t.Id == id; });
}

// A fixed-size text field may lack its terminating zero: it ends at the field's end then.
std::string Field(const char* text, std::size_t size) {
    return std::string(text, strnlen(text, size));
}

void Apply(TrayEntry& t, const NOTIFYICONDATA& d) {
    if (d.uFlags & NIF_MESSAGE) t.Callback = d.uCallbackMessage;
    if (d.uFlags & NIF_ICON) t.Desc.Icon = IconPicture(d.hIcon);
    if (d.uFlags & NIF_TIP) t.Desc.Tip = Field(d.szTip, sizeof d.szTip);
    if (d.uFlags & NIF_INFO) {
        t.Desc.Info = Field(d.szInfo, sizeof d.szInfo);
        t.Desc.InfoTitle = Field(d.szInfoTitle, sizeof d.szInfoTitle);
        t.Desc.InfoFlags = d.dwInfoFlags;
    }
}
bool IsButtonDown(UINT m) {
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN;
}

bool IsDoubleClick(UINT m) {
    return m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK;
}

// A display that reports presses only gets its double clicks told here, by the rule of the windows'
// own: a second press of a button on the same icon soon enough and close enough. A display that
// reports a double click itself ends the series there.
UINT CookedClick(const backend::Event& e) {
    ClickRecord& last = S().Tray.LastClick;
    const UINT m = e.TrayMessage;
    if (IsButtonDown(m) && NoteClick(last, static_cast<std::uintptr_t>(e.TrayIcon), m, e.Point, e.Time))
        return m + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
    if (IsDoubleClick(m)) last.WasDouble = true;
    return m;
}
} // namespace

void HandleTrayEvent(const backend::Event& e) {
    State& s = S();
    if (e.Type == backend::EventType::TrayRestarted) {
        s.Tray.Icons.clear();
        static const UINT taskbarCreated = RegisterWindowMessage("TaskbarCreated");
        std::vector<HWND> all = s.Tree.TopLevels;
        for (HWND h : all)
            SendTo(h, taskbarCreated, 0, 0);
        return;
    }
    auto it = std::find_if(s.Tray.Icons.begin(), s.Tray.Icons.end(),
                           [&](const TrayEntry& t) { return t.Key == e.TrayIcon; });
    if (it == s.Tray.Icons.end() || !it->Callback) return;
    PostMessage(it->Hwnd, it->Callback, it->Id, static_cast<LPARAM>(CookedClick(e)));
}

void RemoveTrayIcons(HWND h) {
    State& s = S();
    for (auto it = s.Tray.Icons.begin(); it != s.Tray.Icons.end();) {
        if (it->Hwnd != h) {
            ++it;
            continue;
        }
        if (s.Display) s.Display->SetTrayIcon(it->Key, nullptr);
        it = s.Tray.Icons.erase(it);
    }
}

} // namespace win::detail

namespace win {
using namespace detail;

BOOL Shell_NotifyIcon(DWORD message, const NOTIFYICONDATA* data) {
    State& s = Started();
    if (!data || !Get(data->hWnd)) return FALSE;
    auto it = FindIcon(data->hWnd, data->uID);
    switch (message) {
    case NIM_ADD: {
        if (it != s.Tray.Icons.end()) return FALSE;
        TrayEntry t;
        t.Hwnd = data->hWnd;
        t.Id = data->uID;
        t.Key = s.Tray.NextKey++;
        Apply(t, *data);
        if (!s.Display->SetTrayIcon(t.Key, &t.Desc)) return FALSE;
        s.Tray.Icons.push_back(std::move(t));
        return TRUE;
    }
    case NIM_MODIFY:
        if (it == s.Tray.Icons.end()) return FALSE;
        Apply(*it, *data);
        return s.Display->SetTrayIcon(it->Key, &it->Desc) ? TRUE : FALSE;
    case NIM_DELETE:
        if (it == s.Tray.Icons.end()) return FALSE;
        s.Display->SetTrayIcon(it->Key, nullptr);
        s.Tray.Icons.erase(it);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace win
