// Notification-area icons: Shell_NotifyIcon with the callback message to the owner window. A display
// without a notification area refuses NIM_ADD, as a system without a tray does.
#pragma once

#include "platform/win/WinTypes.h"

namespace win {

constexpr DWORD NIM_ADD = 0x00000000;
constexpr DWORD NIM_MODIFY = 0x00000001;
constexpr DWORD NIM_DELETE = 0x00000002;

constexpr UINT NIF_MESSAGE = 0x00000001;
constexpr UINT NIF_ICON = 0x00000002;
constexpr UINT NIF_TIP = 0x00000004;
constexpr UINT NIF_INFO = 0x00000010;

constexpr DWORD NIIF_NONE = 0x00000000;
constexpr DWORD NIIF_INFO = 0x00000001;
constexpr DWORD NIIF_WARNING = 0x00000002;
constexpr DWORD NIIF_ERROR = 0x00000003;

// Callback lParam values besides the mouse messages.
constexpr UINT NIN_BALLOONSHOW = 0x0402;
constexpr UINT NIN_BALLOONHIDE = 0x0403;
constexpr UINT NIN_BALLOONTIMEOUT = 0x0404;
constexpr UINT NIN_BALLOONUSERCLICK = 0x0405;

struct NOTIFYICONDATA {
    DWORD cbSize = sizeof(NOTIFYICONDATA);
    HWND hWnd = nullptr;
    UINT uID = 0;
    UINT uFlags = 0;
    UINT uCallbackMessage = 0;
    HICON hIcon = nullptr;
    char szTip[128] = {};
    DWORD dwState = 0;
    DWORD dwStateMask = 0;
    char szInfo[256] = {};
    UINT uTimeout = 0;
    char szInfoTitle[64] = {};
    DWORD dwInfoFlags = 0;
};
using NOTIFYICONDATAA = NOTIFYICONDATA;

// Icons are told apart by (hWnd, uID). Mouse input on an icon reaches hWnd as uCallbackMessage with
// wParam = uID and lParam = the mouse message (WM_MOUSEMOVE, WM_LBUTTONDOWN, ...), a click on its
// balloon as NIN_BALLOONUSERCLICK. When the notification area starts again every top-level window
// gets the registered message "TaskbarCreated" and the icons must be added again.
BOOL Shell_NotifyIcon(DWORD message, const NOTIFYICONDATA* data);
inline BOOL Shell_NotifyIconA(DWORD message, const NOTIFYICONDATA* data) {
    return Shell_NotifyIcon(message, data);
}

} // namespace win
