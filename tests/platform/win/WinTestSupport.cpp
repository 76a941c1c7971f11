#include "WinTestSupport.h"

namespace wintest {

using namespace win;

WinTest* WinTest::current_ = nullptr;

void WinTest::SetUp() {
    session_ = std::make_unique<backend::HeadlessSession>();
    current_ = this;
    for (UINT cs : {0u, static_cast<UINT>(CS_DBLCLKS)}) {
        WNDCLASS wc;
        wc.style = cs;
        wc.lpfnWndProc = &WinTest::Proc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
        wc.lpszClassName = cs ? "TestDbl" : "TestPlain";
        RegisterClass(&wc);
    }
    SetMessageTrace([this](HWND h, UINT m, WPARAM w, LPARAM l) { trace_.push_back({h, m, w, l}); });
}

void WinTest::TearDown() {
    SetMessageTrace(nullptr);
    // The handlers refer to the test body's locals, which are gone by now.
    handlers_.clear();
    session_.reset();
    UnregisterClass("TestDbl", 0);
    UnregisterClass("TestPlain", 0);
    current_ = nullptr;
}

HWND WinTest::Make(const char* name, DWORD style, DWORD exStyle, RECT r, HWND parent, Handler handler,
                   UINT classStyle) {
    pending_ = std::move(handler);
    pendingName_ = name;
    HWND h = CreateWindowEx(exStyle, classStyle & CS_DBLCLKS ? "TestDbl" : "TestPlain", name, style, r.left,
                            r.top, r.right - r.left, r.bottom - r.top, parent, nullptr, 0, nullptr);
    pending_ = nullptr;
    return h;
}

const std::string& WinTest::NameOf(HWND h) {
    static const std::string unknown = "?";
    auto it = names_.find(h);
    return it == names_.end() ? unknown : it->second;
}

LRESULT WinTest::Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    WinTest* t = current_;
    if (t && m == WM_NCCREATE && !t->handlers_.count(h)) {
        t->handlers_[h] = t->pending_;
        t->names_[h] = t->pendingName_;
    }
    if (t) {
        auto it = t->handlers_.find(h);
        if (it != t->handlers_.end() && it->second) {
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
    for (const TraceEntry& e : trace_) {
        if (skip.count(e.Msg)) continue;
        auto it = names_.find(e.Hwnd);
        out.push_back((it == names_.end() ? std::string("?") : it->second) + ":" + MessageName(e.Msg));
    }
    return out;
}

std::vector<std::string> WinTest::TraceOf(HWND h, const std::set<UINT>& skip) const {
    std::vector<std::string> out;
    for (const TraceEntry& e : trace_)
        if (e.Hwnd == h && !skip.count(e.Msg)) out.push_back(MessageName(e.Msg));
    return out;
}

} // namespace wintest
