/*
 * Gives each test a headless session whose windows run lambdas as their procedures, and records
 * the messages traced. Make parks a handler and name in the fixture, and Proc files them under the
 * new handle when WM_NCCREATE arrives inside CreateWindowEx. Later messages go to that handler
 * first and to DefWindowProc if it declines. Proc is static, so it reaches the running fixture
 * through FCurrent.
 */
#include "WinTestSupport.h"

namespace wintest {

using namespace win;

WinTest* WinTest::FCurrent = nullptr;

void WinTest::SetUp() {
    FSession = std::make_unique<backend::HeadlessSession>();
    FCurrent = this;
    for (UINT cs : {0u, static_cast<UINT>(CS_DBLCLKS)}) {
        WNDCLASS wc;
        wc.style = cs;
        wc.lpfnWndProc = &WinTest::Proc;
        // Win32 takes a system colour as a brush in the form index + 1, so that index 0 differs
        // from a null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
        wc.lpszClassName = cs ? "TestDbl" : "TestPlain";
        RegisterClass(&wc);
    }
    SetMessageTrace([this](HWND h, UINT m, WPARAM w, LPARAM l) { FTrace.push_back({h, m, w, l}); });
}

void WinTest::TearDown() {
    // The trace lambda captures this, so it is removed before the session and the fixture go.
    SetMessageTrace(nullptr);
    // The handlers refer to the test body's locals, which are gone by now.
    FHandlers.clear();
    FSession.reset();
    UnregisterClass("TestDbl", 0);
    UnregisterClass("TestPlain", 0);
    FCurrent = nullptr;
}

HWND WinTest::Make(const char* name, DWORD style, DWORD exStyle, RECT r, HWND parent, Handler handler,
                   UINT classStyle) {
    // Must be set before CreateWindowEx, since Proc reads both during that call.
    FPending = std::move(handler);
    FPendingName = name;
    HWND h = CreateWindowEx(exStyle, classStyle & CS_DBLCLKS ? "TestDbl" : "TestPlain", name, style, r.left,
                            r.top, r.right - r.left, r.bottom - r.top, parent, nullptr, 0, nullptr);
    FPending = nullptr;
    return h;
}

const std::string& WinTest::NameOf(HWND h) {
    static const std::string unknown = "?";
    auto it = FNames.find(h);
    return it == FNames.end() ? unknown : it->second;
}

LRESULT WinTest::Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    WinTest* t = FCurrent;
    if (t && m == WM_NCCREATE && !t->FHandlers.count(h)) {
        t->FHandlers[h] = t->FPending;
        t->FNames[h] = t->FPendingName;
    }
    if (t) {
        auto it = t->FHandlers.find(h);
        // A window made without a handler has an empty entry here, and calling an empty
        // std::function would throw.
        if (it != t->FHandlers.end() && it->second) {
            Handler copy = it->second; // the handler may replace itself
            LRESULT r = 0;
            if (copy(h, m, w, l, r)) return r;
        }
    }
    return DefWindowProc(h, m, w, l);
}

std::set<UINT> WinTest::DefaultSkip() {
    return {WM_GETTEXT,   WM_GETTEXTLENGTH, WM_GETICON,     WM_NCMOUSEMOVE,   WM_MOUSEMOVE,
            WM_SETCURSOR, WM_NCHITTEST,     WM_ACTIVATEAPP, WM_STYLECHANGING, WM_STYLECHANGED};
}

std::vector<std::string> WinTest::Trace(const std::set<UINT>& skip) const {
    std::vector<std::string> out;
    for (const TraceEntry& e : FTrace) {
        if (skip.count(e.Msg)) continue;
        auto it = FNames.find(e.Hwnd);
        // An entry reads like "owner:WM_PAINT", with "?" for a window that has no recorded name.
        out.push_back((it == FNames.end() ? std::string("?") : it->second) + ":" + MessageName(e.Msg));
    }
    return out;
}

std::vector<std::string> WinTest::TraceOf(HWND h, const std::set<UINT>& skip) const {
    std::vector<std::string> out;
    for (const TraceEntry& e : FTrace)
        if (e.Hwnd == h && !skip.count(e.Msg)) out.push_back(MessageName(e.Msg));
    return out;
}

} // namespace wintest
