// Two windows with painted content: one with a plain caption frame cut to a round-rectangle region,
// one layered with whole-window alpha over it.
//
//   windemo [--screenshot FILE.png] [--run-ms N]
//
// Runs the message loop until the region window is closed, or for N milliseconds with "--run-ms", and
// exits with 0; with "--screenshot" it
// saves what the screen shows as a PNG once both windows have painted, and exits then.
#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Text.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace win;

namespace {

// How long the demo runs on the in-memory display, where nobody can close its windows.
constexpr int kInMemoryRunMs = 300;

constexpr COLORREF kRegionWindowFill = 0xC86428;  // RGB(40, 100, 200)
constexpr COLORREF kLayeredWindowFill = 0x283CDC; // RGB(220, 60, 40)
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kYellow = 0x00D7FF;
constexpr RECT kRegionWindowRect{40, 40, 360, 280};
constexpr RECT kLayeredWindowRect{300, 200, 560, 380};
constexpr int kRegionCorner = 40;
constexpr BYTE kLayeredAlpha = 180;
constexpr UINT_PTR kQuitTimer = 1;

void Fill(HDC dc, const RECT& r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(ToObject(b));
}

LRESULT RegionWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT all;
        GetClientRect(h, &all);
        Fill(dc, all, kRegionWindowFill);
        // The right half carries a picture and a line of text; the left half stays plain.
        HBRUSH yellow = CreateSolidBrush(kYellow);
        HGDIOBJ oldBrush = SelectObject(dc, ToObject(yellow));
        Ellipse(dc, all.right / 2 + 10, 60, all.right - 20, all.bottom - 20);
        SelectObject(dc, oldBrush);
        DeleteObject(ToObject(yellow));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kWhite);
        RECT text{all.right / 2, 10, all.right - 10, 40};
        DrawText(dc, "Region window", -1, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_TIMER:
        if (w == kQuitTimer) PostQuitMessage(0);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(h, m, w, l);
    }
}

LRESULT LayeredWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT all;
        GetClientRect(h, &all);
        Fill(dc, all, kLayeredWindowFill);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kWhite);
        RECT text{10, all.bottom - 40, all.right - 10, all.bottom - 10};
        DrawText(dc, "Layered window", -1, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    default:
        return DefWindowProc(h, m, w, l);
    }
}

HWND MakeWindow(const char* cls, WNDPROC proc, DWORD ex, DWORD style, const char* title, const RECT& r,
                HWND owner) {
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = cls;
    RegisterClass(&wc);
    return CreateWindowEx(ex, cls, title, style, r.left, r.top, r.right - r.left, r.bottom - r.top, owner,
                          nullptr, 0, nullptr);
}

bool SaveScreen(const std::string& path) {
    SettleDisplay();
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    auto shot = CurrentBackend().CaptureScreen(screen);
    if (!shot) return false;
    try {
        TFileStream out(path, fmCreate);
        gdi::WritePng(out, *shot, gdi::PNG_COLOR_RGB);
        return true;
    } catch (const Exception& e) {
        std::fprintf(stderr, "windemo: %s\n", e.Message.c_str());
        return false;
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string screenshot;
    int runMs = 0; // none: until the window is closed
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc)
            screenshot = argv[++i];
        else if (!std::strcmp(argv[i], "--run-ms") && i + 1 < argc)
            runMs = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: windemo [--screenshot FILE.png] [--run-ms N]\n");
            return 2;
        }
    }
    StartWindowSystem();
    if (runMs == 0 && DisplayIsInMemory()) runMs = kInMemoryRunMs;
    HWND shaped = MakeWindow("DemoRegionWindow", RegionWindowProc, 0,
                             WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, "Region window",
                             kRegionWindowRect, nullptr);
    HWND layered = MakeWindow("DemoLayeredWindow", LayeredWindowProc, WS_EX_LAYERED | WS_EX_TOOLWINDOW,
                              WS_POPUP, "Layered window", kLayeredWindowRect, shaped);
    if (!shaped || !layered) {
        std::fprintf(stderr, "windemo: the windows could not be made\n");
        return 1;
    }
    int w = kRegionWindowRect.right - kRegionWindowRect.left,
        h = kRegionWindowRect.bottom - kRegionWindowRect.top;
    SetWindowRgn(shaped, CreateRoundRectRgn(0, 0, w + 1, h + 1, kRegionCorner, kRegionCorner), FALSE);
    SetLayeredWindowAttributes(layered, 0, kLayeredAlpha, LWA_ALPHA);
    ShowWindow(shaped, SW_SHOW);
    ShowWindow(layered, SW_SHOWNA);
    UpdateWindow(shaped);
    UpdateWindow(layered);
    if (!screenshot.empty()) {
        // Once the queue has run dry both windows have painted and what they drew is on the screen.
        ProcessPendingMessages();
        const bool ok = SaveScreen(screenshot);
        StopWindowSystem();
        return ok ? 0 : 1;
    }
    if (runMs > 0) SetTimer(shaped, kQuitTimer, static_cast<UINT>(runMs), nullptr);
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    StopWindowSystem();
    return 0;
}
