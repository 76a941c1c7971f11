// The message queue and loop: posted messages, cooked input, paint and timer messages, waiting.
#include "platform/win/Internal.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

namespace win::detail {

DWORD Now32() {
    return GetTickCount();
}

namespace {

bool InRange(UINT msg, UINT min, UINT max) {
    if (min == 0 && max == 0) return true;
    return msg >= min && msg <= max;
}

bool MatchesWindow(HWND msgHwnd, HWND filter) {
    if (!filter) return true;
    if (filter == reinterpret_cast<HWND>(-1)) return msgHwnd == nullptr;
    return msgHwnd == filter || IsChild(filter, msgHwnd);
}

bool TakeFrom(std::deque<MSG>& q, MSG* out, HWND hwnd, UINT min, UINT max, bool remove) {
    for (auto it = q.begin(); it != q.end();) {
        // Messages to windows that are gone are dropped.
        if (it->hwnd && !Get(it->hwnd)) {
            it = q.erase(it);
            continue;
        }
        if (MatchesWindow(it->hwnd, hwnd) && InRange(it->message, min, max)) {
            *out = *it;
            if (remove) q.erase(it);
            return true;
        }
        ++it;
    }
    return false;
}

// Message range of a raw input event, to honour message filters without cooking too early.
bool RawMatches(const backend::Event& e, UINT min, UINT max) {
    if (min == 0 && max == 0) return true;
    using T = backend::EventType;
    if (e.Type == T::KeyDown || e.Type == T::KeyUp) return min <= WM_KEYLAST && max >= WM_KEYFIRST;
    return (min <= WM_MOUSELAST && max >= WM_MOUSEFIRST) ||
           (min <= WM_NCMBUTTONDBLCLK && max >= WM_NCMOUSEMOVE);
}

void PullNative(int timeoutMs) {
    State& s = S();
    backend::Event e;
    bool first = true;
    while (s.Display && s.Display->NextEvent(e, first ? timeoutMs : 0)) {
        first = false;
        if (IsInputEvent(e)) {
            if (e.Type == backend::EventType::KeyDown || e.Type == backend::EventType::KeyUp) {
                BYTE& st = s.Input.AsyncState[e.VirtualKey & 0xFF];
                st = e.Type == backend::EventType::KeyDown ? (st | 0x81) : (st & ~0x80);
            } else {
                s.Input.CursorPos = e.Point;
            }
            s.Queue.Raw.push_back(e);
        } else {
            HandleDisplayEvent(e);
        }
    }
    FinishDisplayBatch();
}

// Shows what was drawn, then waits for native events until the next timer falls due.
void WaitForNative() {
    PresentAll();
    std::int64_t until = MsUntilNextTimer();
    int timeout = until < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(until, 0x7FFFFFFF));
    PullNative(timeout);
}

} // namespace

bool Retrieve(MSG* msg, HWND hwnd, UINT min, UINT max, bool remove, bool wait) {
    State& s = Started();
    for (;;) {
        // Native events first: handling them may post (tray callbacks, a pointer leaving).
        PullNative(0);
        // Only a loop that takes every message ends the session: a filtered look is part of a
        // handler still at work.
        if (!hwnd && min == 0 && max == 0) RunSessionEnd();
        {
            std::lock_guard<std::mutex> lock(s.Queue.Lock);
            if (TakeFrom(s.Queue.Posted, msg, hwnd, min, max, remove)) break;
        }
        if (TakeFrom(s.Queue.Cooked, msg, hwnd, min, max, remove)) break;
        bool cooked = false, consumed = false;
        while (s.Queue.Cooked.empty() && !s.Queue.Raw.empty() && RawMatches(s.Queue.Raw.front(), min, max)) {
            backend::Event e = s.Queue.Raw.front();
            s.Queue.Raw.pop_front();
            consumed = true;
            MSG m;
            if (CookInput(e, m)) {
                s.Queue.Cooked.push_back(m);
                cooked = true;
                break;
            }
        }
        if (cooked && TakeFrom(s.Queue.Cooked, msg, hwnd, min, max, remove)) break;
        // Cooking may have posted (a pointer leaving a tracked window): look at the queue again.
        if (consumed) continue;
        if (s.Queue.QuitPosted && (hwnd == nullptr || hwnd == reinterpret_cast<HWND>(-1))) {
            *msg = MSG{};
            msg->message = WM_QUIT;
            msg->wParam = static_cast<WPARAM>(s.Queue.QuitCode);
            if (remove) s.Queue.QuitPosted = false;
            break;
        }
        if (InRange(WM_PAINT, min, max)) {
            if (Window* w = FindWindowToPaint()) {
                if (MatchesWindow(w->Handle, hwnd)) {
                    *msg = MSG{};
                    msg->hwnd = w->Handle;
                    msg->message = WM_PAINT;
                    break;
                }
            }
        }
        if (InRange(WM_TIMER, min, max) && NextTimerMessage(*msg, hwnd, remove)) break;
        if ((InRange(WM_MOUSEHOVER, min, max) || InRange(WM_NCMOUSEHOVER, min, max)) &&
            NextHoverMessage(*msg, hwnd, remove))
            break;
        if (!wait) {
            // A loop that only peeks never waits, so the queue running dry is where what was drawn goes
            // to the screen; otherwise pictures painted during the last pump stay off it.
            PresentAll();
            return false;
        }
        WaitForNative();
    }
    msg->time = Now32();
    msg->pt = s.Input.CursorPos;
    if (remove) {
        s.Queue.LastMessageTime = msg->time;
        s.Queue.LastMessagePos = msg->pt;
    }
    return true;
}

bool NextLoopMessage(MSG& m, int code) {
    State& s = Started();
    for (;;) {
        if (!Retrieve(&m, nullptr, 0, 0, true, false)) {
            // A copy: the callback may replace itself.
            if (LoopIdleHook idle = s.Queue.LoopIdle) idle();
            Retrieve(&m, nullptr, 0, 0, true, true);
        }
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            return false;
        }
        if (!CallMsgFilter(&m, code)) return true;
    }
}

} // namespace win::detail

namespace win {
using namespace detail;

MessageFilterHook SetMessageFilterHook(MessageFilterHook hook) {
    return std::exchange(S().Queue.MsgFilter, std::move(hook));
}

BOOL CallMsgFilter(MSG* msg, int code) {
    if (!msg) return FALSE;
    MessageFilterHook filter = S().Queue.MsgFilter;
    return filter ? filter(msg, code) : FALSE;
}

LoopIdleHook SetLoopIdleHook(LoopIdleHook hook) {
    return std::exchange(S().Queue.LoopIdle, std::move(hook));
}

void StartWindowSystem(std::unique_ptr<backend::Backend> display) {
    State& s = S();
    if (s.Display) StopWindowSystem();
    std::unique_ptr<backend::Backend> started =
        display ? std::move(display) : backend::CreateDefaultBackend();
    {
        // Other threads (the signal watcher above all) post and read these under this lock, and may
        // already do so while the window system starts.
        std::lock_guard<std::mutex> lock(s.Queue.Lock);
        s.Display = std::move(started);
        s.Queue.GuiThread = std::this_thread::get_id();
    }
    auto mons = s.Display->Monitors();
    if (!mons.empty())
        s.Input.CursorPos = POINT{(mons[0].Monitor.left + mons[0].Monitor.right) / 2,
                                  (mons[0].Monitor.top + mons[0].Monitor.bottom) / 2};
}

void StopWindowSystem() {
    State& s = S();
    if (!s.Display) return;
    // Owned and owner windows: destroy top-levels until none is left.
    for (int guard = 0; guard < 10000 && !s.Tree.TopLevels.empty(); ++guard) {
        HWND h = s.Tree.TopLevels.back();
        if (!Get(h)) {
            s.Tree.TopLevels.pop_back();
            continue;
        }
        DestroyWindow(h);
    }
    s.Tree.Windows.clear();
    s.Tree.Graveyard.clear();
    s.Tree.TopLevels.clear();
    s.Timers.List.clear();
    {
        // Other threads post under the lock (a signal's watcher among them) until the display goes.
        std::lock_guard<std::mutex> lock(s.Queue.Lock);
        s.Queue.Posted.clear();
    }
    s.Queue.Cooked.clear();
    s.Queue.Raw.clear();
    s.Paint.DCs.clear();
    s.Paint.Overlay.reset();
    s.Paint.Frame.clear();
    s.Tray.Icons.clear();
    s.Tray.LastClick = {};
    s.Queue.QuitPosted = false;
    s.Input.Active = s.Input.Focus = s.Input.Capture = s.Input.HoverHwnd = s.Paint.Locked = nullptr;
    s.Input.Track = {};
    s.Input.TheCaret = {};
    s.Input.KeyState.fill(0);
    s.Input.AsyncState.fill(0);
    s.Input.AppActive = false;
    s.Input.LastClick = {};
    s.Queue.Trace = nullptr;
    s.Queue.MsgFilter = nullptr;
    s.Queue.LoopIdle = nullptr;
    s.Input.Cursor = nullptr;
    FreeAllIcons();
    std::unique_ptr<backend::Backend> gone;
    {
        // Other threads post and wake it under this lock.
        std::lock_guard<std::mutex> lock(s.Queue.Lock);
        gone = std::move(s.Display);
    }
}

bool WindowSystemStarted() {
    return S().Display != nullptr;
}

backend::Backend& CurrentBackend() {
    return *Started().Display;
}

bool DisplayIsInMemory() {
    return std::strcmp(CurrentBackend().Name(), "headless") == 0;
}

void SetMessageTrace(MessageTrace trace) {
    S().Queue.Trace = std::move(trace);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Other threads may post too: they cannot look at the window table, so their messages are
    // checked when they are taken from the queue.
    // Posting does not start the window system: the thread that starts it is the GUI thread, and a
    // message posted before is found by its first retrieval.
    State& s = S();
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    std::lock_guard<std::mutex> lock(s.Queue.Lock);
    const bool guiThread = std::this_thread::get_id() == s.Queue.GuiThread;
    if (guiThread && s.Display && hwnd && !Get(hwnd)) return FALSE;
    s.Queue.Posted.push_back(m);
    // Under the lock: the GUI thread may be stopping the window system meanwhile.
    if (s.Display) s.Display->Wake();
    return TRUE;
}

BOOL PostThreadMessage(DWORD, UINT msg, WPARAM wParam, LPARAM lParam) {
    return PostMessage(nullptr, msg, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    State& s = Started();
    NoteLoopEnding();
    s.Queue.QuitPosted = true;
    s.Queue.QuitCode = exitCode;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg) return -1;
    if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !Get(hwnd)) return -1;
    Retrieve(msg, hwnd, filterMin, filterMax, true, true);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg) return FALSE;
    return Retrieve(msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0, false) ? TRUE : FALSE;
}

BOOL WaitMessage() {
    // Looks without removing, then waits the way GetMessage does: nothing is consumed.
    Started();
    MSG m;
    if (Retrieve(&m, nullptr, 0, 0, false, false)) return TRUE;
    WaitForNative();
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, Now32());
        return 0;
    }
    Window* w = Get(msg->hwnd);
    if (!w) return 0;
    if (msg->message == WM_PAINT) StartPaintMessage(msg->hwnd);
    LRESULT r = Deliver(w, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) FinishPaintMessage(msg->hwnd, msg->wParam == 0);
    return r;
}

namespace {
// Text of a key when the display gave none: the keys whose characters do not depend on the layout.
std::string FallbackKeyText(unsigned vk, bool shift) {
    if (vk >= 'A' && vk <= 'Z') return std::string(1, static_cast<char>(shift ? vk : vk + ('a' - 'A')));
    if (vk >= '0' && vk <= '9' && !shift) return std::string(1, static_cast<char>(vk));
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return std::string(1, static_cast<char>('0' + vk - VK_NUMPAD0));
    switch (vk) {
    case VK_SPACE:
        return " ";
    case VK_RETURN:
        return "\r";
    case VK_BACK:
        return "\b";
    case VK_TAB:
        return "\t";
    case VK_ESCAPE:
        return "\x1b";
    default:
        return "";
    }
}
} // namespace

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    State& s = S();
    unsigned vk = static_cast<unsigned>(msg->wParam) & 0xFF;
    // A key-down a program posted itself names no recorded key: the text recorded under its
    // scan-code byte belongs to another key, so its own key decides.
    const unsigned idx = (static_cast<unsigned>(msg->lParam) >> 16) & 0xFF;
    std::string text = s.Input.KeyVks[idx] == vk ? s.Input.KeyTexts[idx] : std::string();
    bool ctrl = (s.Input.KeyState[VK_CONTROL] & 0x80) != 0;
    bool shift = (s.Input.KeyState[VK_SHIFT] & 0x80) != 0;
    bool alt = (s.Input.KeyState[VK_MENU] & 0x80) != 0;
    if (ctrl && !alt && vk >= 'A' && vk <= 'Z')
        text = std::string(1, static_cast<char>(vk - 'A' + 1)); // Ctrl+A = 1 ... Ctrl+Z = 26
    else if (ctrl && !alt && (vk == VK_OEM_4 || vk == VK_OEM_5 || vk == VK_OEM_6))
        text = std::string(1, static_cast<char>(vk == VK_OEM_4 ? 27 : vk == VK_OEM_5 ? 28 : 29));
    else if (text.empty())
        text = FallbackKeyText(vk, shift);
    if (text.empty()) return FALSE;
    UINT charMsg = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // One message per byte: the class library's character rules work on bytes of UTF-8 text.
    for (unsigned char c : text)
        PostMessage(msg->hwnd, charMsg, c, msg->lParam);
    return TRUE;
}

DWORD GetMessageTime() {
    return S().Queue.LastMessageTime;
}

DWORD GetMessagePos() {
    POINT p = S().Queue.LastMessagePos;
    return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

UINT RegisterWindowMessage(const char* name) {
    static std::map<std::string, UINT> table;
    static UINT next = 0xC000;
    if (!name || !*name) return 0;
    std::string key;
    for (const char* p = name; *p; ++p)
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    auto it = table.find(key);
    if (it != table.end()) return it->second;
    table[key] = next;
    return next++;
}

BOOL GetQueueStatusHasInput() {
    State& s = Started();
    return !s.Queue.Raw.empty() || !s.Queue.Cooked.empty();
}

bool ProcessPendingMessages() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            return false;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    PresentAll();
    return true;
}

void FlushDisplay() {
    PresentAll();
}

bool WaitUntilOnScreen(HWND hwnd, DWORD timeoutMs) {
    // Looks again at least this often: a display may show the window without sending us a word.
    constexpr DWORD kLookAgainMs = 20;
    State& s = Started();
    const DWORD start = Now32();
    for (;;) {
        if (!ProcessPendingMessages()) return false;
        PresentAll();
        Window* w = Get(hwnd);
        if (!w || !IsReallyVisible(w)) return false;
        if (w->Native && s.Display->OnScreen(w->Native)) return true;
        const DWORD waited = Now32() - start;
        if (waited >= timeoutMs) return false;
        PullNative(static_cast<int>(std::min(timeoutMs - waited, kLookAgainMs)));
    }
}

void StartupComplete() {
    Started().Display->StartupComplete();
}

void SettleDisplay() {
    // A present uncovers nothing, so two rounds settle a screen; the bound only keeps a window
    // that repaints itself for ever from holding the caller.
    constexpr int kMostRounds = 16;
    for (int round = 0; round < kMostRounds; ++round) {
        PresentAll();
        CurrentBackend().Sync();
        MSG m;
        if (!PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) return;
        if (!ProcessPendingMessages()) return;
    }
}

const char* MessageName(UINT msg) {
    switch (msg) {
#define NAME(m)                                                                                              \
    case m:                                                                                                  \
        return #m;
        NAME(WM_NULL)
        NAME(WM_CREATE)
        NAME(WM_DESTROY)
        NAME(WM_MOVE)
        NAME(WM_SIZE)
        NAME(WM_ACTIVATE)
        NAME(WM_SETFOCUS)
        NAME(WM_KILLFOCUS)
        NAME(WM_ENABLE)
        NAME(WM_SETTEXT)
        NAME(WM_GETTEXT)
        NAME(WM_PAINT)
        NAME(WM_CLOSE)
        NAME(WM_QUIT)
        NAME(WM_ERASEBKGND)
        NAME(WM_SHOWWINDOW) NAME(WM_ACTIVATEAPP) NAME(WM_CANCELMODE) NAME(WM_SETCURSOR) NAME(WM_MOUSEACTIVATE)
            NAME(WM_GETMINMAXINFO) NAME(WM_WINDOWPOSCHANGING) NAME(WM_WINDOWPOSCHANGED) NAME(WM_CONTEXTMENU)
                NAME(WM_STYLECHANGING) NAME(WM_STYLECHANGED) NAME(WM_NCCREATE) NAME(WM_NCDESTROY)
                    NAME(WM_NCCALCSIZE) NAME(WM_NCHITTEST) NAME(WM_NCPAINT) NAME(WM_NCACTIVATE)
                        NAME(WM_NCMOUSEMOVE) NAME(WM_NCLBUTTONDOWN) NAME(WM_NCLBUTTONUP)
                            NAME(WM_NCLBUTTONDBLCLK) NAME(WM_NCRBUTTONDOWN) NAME(WM_NCRBUTTONUP)
                                NAME(WM_KEYDOWN) NAME(WM_KEYUP) NAME(WM_CHAR) NAME(WM_SYSKEYDOWN)
                                    NAME(WM_SYSKEYUP) NAME(WM_SYSCHAR) NAME(WM_COMMAND) NAME(WM_SYSCOMMAND)
                                        NAME(WM_TIMER) NAME(WM_MOUSEMOVE) NAME(WM_LBUTTONDOWN)
                                            NAME(WM_LBUTTONUP) NAME(WM_LBUTTONDBLCLK) NAME(WM_RBUTTONDOWN)
                                                NAME(WM_RBUTTONUP) NAME(WM_MBUTTONDOWN) NAME(WM_MBUTTONUP)
                                                    NAME(WM_MOUSEWHEEL) NAME(WM_PARENTNOTIFY) NAME(WM_SIZING)
                                                        NAME(WM_CAPTURECHANGED) NAME(WM_MOVING)
                                                            NAME(WM_ENTERSIZEMOVE) NAME(WM_EXITSIZEMOVE)
                                                                NAME(WM_MOUSELEAVE) NAME(WM_PRINT)
                                                                    NAME(WM_PRINTCLIENT)
                                                                        NAME(WM_GETTEXTLENGTH)
                                                                            NAME(WM_GETICON) NAME(WM_SETICON)
                                                                                NAME(WM_NCMOUSELEAVE)
#undef NAME
                                                                                    default : {
            static thread_local char buf[16];
            std::snprintf(buf, sizeof buf, "0x%04X", msg);
            return buf;
        }
    }
}

} // namespace win
