// A headless window-system session with a message trace and windows whose procedures are lambdas.
#pragma once

#include "platform/gdi/Blt.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace wintest {

using win::HWND;
using win::LPARAM;
using win::LRESULT;
using win::UINT;
using win::WPARAM;

// A handler returns true when it answered the message (result set); false lets default processing run.
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;

struct TraceEntry {
    HWND Hwnd;
    UINT Msg;
    WPARAM W;
    LPARAM L;
};

class WinTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    win::backend::HeadlessBackend& Display() { return FSession->Display(); }
    win::VirtualClock& Clock() { return FSession->Clock(); }

    // A window of the test class (CS_DBLCLKS unless told otherwise); the handler sees every message
    // first, from WM_NCCREATE on.
    HWND Make(const char* name, win::DWORD style, win::DWORD exStyle, win::RECT r, HWND parent = nullptr,
              Handler handler = nullptr, win::UINT classStyle = win::CS_DBLCLKS);
    void SetHandler(HWND h, Handler handler) { FHandlers[h] = std::move(handler); }
    const std::string& NameOf(HWND h);

    // Dispatches everything that is ready.
    void Pump() { win::ProcessPendingMessages(); }

    // The trace since the last Clear, as "name:WM_X" entries, without the noisy messages.
    std::vector<std::string> Trace(const std::set<UINT>& skip = DefaultSkip()) const;
    std::vector<std::string> TraceOf(HWND h, const std::set<UINT>& skip = DefaultSkip()) const;
    const std::vector<TraceEntry>& Raw() const { return FTrace; }
    void Clear() { FTrace.clear(); }
    static std::set<UINT> DefaultSkip();

private:
    static LRESULT Proc(HWND, UINT, WPARAM, LPARAM);
    static WinTest* FCurrent;
    std::unique_ptr<win::backend::HeadlessSession> FSession;
    std::map<HWND, Handler> FHandlers;
    std::map<HWND, std::string> FNames;
    std::vector<TraceEntry> FTrace;
    Handler FPending;
    std::string FPendingName;
};

// A top-down 32-bit DIB section of the given size; its pixels at *bits.
inline win::HBITMAP MakeDib32(int width, int height, std::uint32_t** bits, win::HDC dc = nullptr) {
    win::BITMAPINFO bi{};
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biBitCount = 32;
    void* raw = nullptr;
    win::HBITMAP bmp = win::CreateDIBSection(dc, &bi, win::DIB_RGB_COLORS, &raw, nullptr, 0);
    *bits = static_cast<std::uint32_t*>(raw);
    return bmp;
}

// A window rectangle from position and size.
inline win::RECT Box(int x, int y, int w, int h) {
    return win::RECT{x, y, x + w, y + h};
}

// WM_PAINT answered with the whole client area in one colour.
inline void PaintClient(HWND hwnd, win::COLORREF colour) {
    using namespace win;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, brush);
    DeleteObject(ToObject(brush));
    EndPaint(hwnd, &ps);
}

} // namespace wintest
