// Windows, window classes, window procedures and messages.
#pragma once

#include "platform/win/Messages.h"
#include "platform/win/Styles.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace win {

// ---- classes -------------------------------------------------------------------------------------
struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = 0;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr; // a brush, or a system colour index + 1
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
};
using WNDCLASSA = WNDCLASS;

// Returns a non-zero atom; 0 when the name is taken or the class is incomplete.
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(const char* className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* out);
// Pointer-sized, so that handles (GCL_HCURSOR, GCL_HICON) survive on 64-bit machines.
LONG_PTR GetClassLong(HWND hwnd, int index);
LONG_PTR SetClassLong(HWND hwnd, int index, LONG_PTR value);
inline LONG_PTR GetClassLongPtr(HWND hwnd, int index) {
    return GetClassLong(hwnd, index);
}
inline LONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value) {
    return SetClassLong(hwnd, index, value);
}
int GetClassName(HWND hwnd, char* buffer, int size);

// ---- windows -------------------------------------------------------------------------------------
// A window whose parent is null and not WS_CHILD is top-level; `parent` of a top-level window is its
// owner. HWND_MESSAGE makes a hidden message-only window.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
inline HWND CreateWindow(const char* className, const char* windowName, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance,
                          param);
}
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetParent(HWND hwnd); // the parent of a child window, the owner of a top-level one
HWND SetParent(HWND hwnd, HWND newParent);
HWND GetWindow(HWND hwnd, UINT cmd);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetTopWindow(HWND hwnd);
HWND GetDesktopWindow();
HWND FindWindow(const char* className, const char* windowName);
using WNDENUMPROC = std::function<BOOL(HWND)>;
BOOL EnumWindows(const WNDENUMPROC& proc);
BOOL EnumChildWindows(HWND parent, const WNDENUMPROC& proc);

LONG_PTR GetWindowLong(HWND hwnd, int index);
LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value);
inline LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    return GetWindowLong(hwnd, index);
}
inline LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    return SetWindowLong(hwnd, index, value);
}
int GetWindowText(HWND hwnd, char* buffer, int size);
int GetWindowTextLength(HWND hwnd);
BOOL SetWindowText(HWND hwnd, const char* text);
std::string GetWindowTextString(HWND hwnd);

// Window calls, SendMessage included, belong to the thread that started the window system; from any
// other thread they throw this. PostMessage and PostThreadMessage work from every thread.
struct WrongThreadError : std::logic_error {
    using std::logic_error::logic_error;
};

// ---- window procedures ---------------------------------------------------------------------------
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A plain window procedure that calls `handler`: for objects whose methods handle a window's
// messages. Valid until FreeObjectInstance; a call running when it is freed finishes normally. Null
// only when the system refuses executable memory.
using ObjectWndProc = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
WNDPROC MakeObjectInstance(ObjectWndProc handler);
void FreeObjectInstance(WNDPROC proc);
// A hidden top-level window whose messages go to `handler` (through an object instance), for objects
// that need a window only to receive messages: timers, posted and broadcast messages, callbacks such
// as the tray's. DeallocateHWnd destroys it and frees its instance.
HWND AllocateHWnd(ObjectWndProc handler);
void DeallocateHWnd(HWND hwnd);

// ---- messages ------------------------------------------------------------------------------------
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Returns 0 for WM_QUIT, -1 on error (invalid window filter), else non-zero.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
LRESULT DispatchMessage(const MSG* msg);
// Posts WM_CHAR / WM_SYSCHAR for a key message that produces text; TRUE when it did.
BOOL TranslateMessage(const MSG* msg);
BOOL WaitMessage();
DWORD GetMessageTime();
DWORD GetMessagePos();
BOOL InSendMessage();
// Numbers from 0xC000 on, the same for the same name (case-insensitive).
UINT RegisterWindowMessage(const char* name);
BOOL GetQueueStatusHasInput();

// ---- the window system's own loops ---------------------------------------------------------------
// The loops that run inside a call (move/size, system menu, caption buttons, scroll bars, drag
// detection) take their messages themselves. Each hands every message to the message filter first,
// with the loop's MSGF_ code; a filter returning TRUE consumed it and the loop skips it. The idle
// callback runs each time such a loop is about to wait for input. Both replace the previous one and
// return it; null removes them.
using MessageFilterHook = std::function<BOOL(MSG*, int code)>;
MessageFilterHook SetMessageFilterHook(MessageFilterHook hook);
BOOL CallMsgFilter(MSG* msg, int code);
using LoopIdleHook = std::function<void()>;
LoopIdleHook SetLoopIdleHook(LoopIdleHook hook);

} // namespace win
