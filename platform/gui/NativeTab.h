// The platform's tab window class "SysTabControl32" (a row or rows of tabs over a display area, with
// the selection, item geometry, owner drawing and TCN_ notifications) and the small spinner class
// "msctls_updown32" that scrolls a single row of tabs that does not fit.
#pragma once

#include "platform/gui/NativeImageList.h"
#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"

#include <string>

class TCustomImageList;

namespace win {

constexpr const char* WC_TABCONTROL = "SysTabControl32";
constexpr const char* UPDOWN_CLASS = "msctls_updown32";

// ---- tab styles ----------------------------------------------------------------------------------
constexpr DWORD TCS_SCROLLOPPOSITE = 0x0001;
constexpr DWORD TCS_BOTTOM = 0x0002;
constexpr DWORD TCS_RIGHT = 0x0002;
constexpr DWORD TCS_FLATBUTTONS = 0x0008;
constexpr DWORD TCS_HOTTRACK = 0x0040;
constexpr DWORD TCS_VERTICAL = 0x0080;
constexpr DWORD TCS_TABS = 0x0000;
constexpr DWORD TCS_BUTTONS = 0x0100;
constexpr DWORD TCS_SINGLELINE = 0x0000;
constexpr DWORD TCS_MULTILINE = 0x0200;
constexpr DWORD TCS_FIXEDWIDTH = 0x0400;
constexpr DWORD TCS_RAGGEDRIGHT = 0x0800;
constexpr DWORD TCS_FOCUSONBUTTONDOWN = 0x1000;
constexpr DWORD TCS_OWNERDRAWFIXED = 0x2000;
constexpr DWORD TCS_FOCUSNEVER = 0x8000;

// ---- tab messages --------------------------------------------------------------------------------
constexpr UINT TCM_FIRST = 0x1300;
constexpr UINT TCM_GETIMAGELIST = TCM_FIRST + 2;
constexpr UINT TCM_SETIMAGELIST = TCM_FIRST + 3; // lParam: HIMAGELIST; answers the old one
constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
constexpr UINT TCM_GETITEM = TCM_FIRST + 5;    // wParam: index, lParam: TCITEM*
constexpr UINT TCM_SETITEM = TCM_FIRST + 6;    // wParam: index, lParam: const TCITEM*
constexpr UINT TCM_INSERTITEM = TCM_FIRST + 7; // wParam: index, lParam: const TCITEM*; answers the index
constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10; // wParam: index, lParam: RECT*
constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;   // answers the previous selection; no notification
constexpr UINT TCM_HITTEST = TCM_FIRST + 13;     // lParam: TCHITTESTINFO*; answers the index or -1
constexpr UINT TCM_ADJUSTRECT = TCM_FIRST + 40;  // wParam: TRUE window rect from display rect, FALSE back
constexpr UINT TCM_SETITEMSIZE = TCM_FIRST + 41; // lParam: MAKELPARAM(length, thickness); answers the old
constexpr UINT TCM_GETROWCOUNT = TCM_FIRST + 44;
constexpr UINT TCM_GETCURFOCUS = TCM_FIRST + 47;
constexpr UINT TCM_SETCURFOCUS = TCM_FIRST + 48;

// ---- notifications (NMHDR code of WM_NOTIFY) -----------------------------------------------------
constexpr UINT TCN_FIRST = static_cast<UINT>(-550);
constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2; // a non-zero answer keeps the selection

// ---- items ---------------------------------------------------------------------------------------
constexpr UINT TCIF_TEXT = 0x0001;
constexpr UINT TCIF_IMAGE = 0x0002;
constexpr UINT TCIF_PARAM = 0x0008;

struct TCITEM {
    UINT mask = 0;
    DWORD dwState = 0;
    DWORD dwStateMask = 0;
    // TCIF_TEXT: the text to set; to read, a buffer of cchTextMax bytes.
    char* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = -1;
    LPARAM lParam = 0;
};

constexpr UINT TCHT_NOWHERE = 0x0001;
constexpr UINT TCHT_ONITEMICON = 0x0002;
constexpr UINT TCHT_ONITEMLABEL = 0x0004;
constexpr UINT TCHT_ONITEM = TCHT_ONITEMICON | TCHT_ONITEMLABEL;

struct TCHITTESTINFO {
    POINT pt{};
    UINT flags = 0;
};

// WM_DRAWITEM CtlType of a tab window with TCS_OWNERDRAWFIXED.
constexpr UINT ODT_TAB = 101;

// ---- the spinner ---------------------------------------------------------------------------------
// A pair of arrow buttons over an integer range; a press moves the position by one and tells the
// parent WM_HSCROLL(SB_THUMBPOSITION, position) (WM_VSCROLL without UDS_HORZ) with the spinner in lParam.
constexpr DWORD UDS_HORZ = 0x0040;
constexpr UINT UDM_SETRANGE32 = WM_USER + 111; // wParam: minimum, lParam: maximum
constexpr UINT UDM_GETRANGE32 = WM_USER + 112; // wParam, lParam: int* minimum and maximum
constexpr UINT UDM_SETPOS32 = WM_USER + 113;   // lParam: position; answers the old one
constexpr UINT UDM_GETPOS32 = WM_USER + 114;

// Registers "SysTabControl32" and "msctls_updown32" with the window system once; later calls do nothing.
void RegisterTabClass();

} // namespace win
