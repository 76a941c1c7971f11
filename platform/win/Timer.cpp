// Window timers on the clock behind GetTickCount.
#include "platform/win/Internal.h"

#include <algorithm>
#include <cstdlib>

namespace win::detail {

namespace {
// Keeps the timers in one list and turns those that are due into WM_TIMER messages, and does the
// same for the mouse hover. SetTimer stores a due time, MsUntilNextTimer tells how long a wait may
// last, and NextTimerMessage builds the message for the timer that is longest overdue. Hover state
// lives in Input.Track: StartHover arms it, PointerMovedForHover starts the wait again, and
// NextHoverMessage reports it. Timer procedures are not called here; they travel in the message's
// lParam.
constexpr UINT kMinimumTimerMs = 1;

std::uint64_t NowMs() {
    return CurrentClock().NowMs();
}
} // namespace

// On equal due times the timer earlier in the list wins. A filter window also lets its
// descendants' timers through, but not timers without a window.
bool NextTimerMessage(MSG& out, HWND filter, bool remove) {
    State& s = S();
    std::uint64_t now = NowMs();
    Timer* best = nullptr;
    for (auto it = s.Timers.List.begin(); it != s.Timers.List.end();) {
        // Timers of windows that are gone are dropped during the search. The entry best points to
        // lies before the erased one.
        if (it->Hwnd && !Get(it->Hwnd)) {
            it = s.Timers.List.erase(it);
            continue;
        }
        if (it->Due <= now && (!filter || it->Hwnd == filter || IsChild(filter, it->Hwnd)) &&
            (!best || it->Due < best->Due))
            best = &*it;
        ++it;
    }
    if (!best) return false;
    // A timer fires once however late it is; the next time counts from now. A look without removing
    // leaves it due, so that the next retrieval still finds the tick.
    if (remove) best->Due = now + best->Interval;
    out = MSG{};
    out.hwnd = best->Hwnd;
    out.message = WM_TIMER;
    out.wParam = best->Id;
    out.lParam = reinterpret_cast<LPARAM>(best->Proc);
    return true;
}

// Returns -1 when there is nothing to wait for and 0 when something is already due; due at 1500
// with the clock at 1200 gives 300.
std::int64_t MsUntilNextTimer() {
    State& s = S();
    bool hover = (s.Input.Track.Flags & TME_HOVER) != 0;
    if (s.Timers.List.empty() && !hover) return -1;
    std::uint64_t now = CurrentClock().NowMs();
    std::uint64_t due = hover ? s.Input.Track.HoverDue : UINT64_MAX;
    for (const Timer& t : s.Timers.List)
        due = std::min(due, t.Due);
    // Compared before subtracting, since the unsigned difference would wrap for a time already
    // past.
    return due <= now ? 0 : static_cast<std::int64_t>(due - now);
}

namespace {
constexpr UINT kHoverTimeMs = 400; // HOVER_DEFAULT
constexpr int kHoverSize = 4;      // the rectangle the pointer may wander in while resting
} // namespace

void StartHover(UINT timeMs) {
    State& s = S();
    s.Input.Track.HoverTime = timeMs == HOVER_DEFAULT || timeMs == 0 ? kHoverTimeMs : timeMs;
    s.Input.Track.HoverFrom = s.Input.CursorPos;
    s.Input.Track.HoverDue = NowMs() + s.Input.Track.HoverTime;
}

// Small moves do not shift the starting point, so slow drift adds up. With a size of 4, starting
// at x = 100, moving to 102 changes nothing and 103 restarts the wait from there.
void PointerMovedForHover(HWND over, POINT screen) {
    State& s = S();
    if (!(s.Input.Track.Flags & TME_HOVER) || over != s.Input.Track.Hwnd) return;
    if (std::abs(screen.x - s.Input.Track.HoverFrom.x) <= kHoverSize / 2 &&
        std::abs(screen.y - s.Input.Track.HoverFrom.y) <= kHoverSize / 2)
        return;
    s.Input.Track.HoverFrom = screen;
    s.Input.Track.HoverDue = NowMs() + s.Input.Track.HoverTime;
}

bool NextHoverMessage(MSG& out, HWND filter, bool remove) {
    State& s = S();
    MouseTrack& t = s.Input.Track;
    if (!(t.Flags & TME_HOVER) || NowMs() < t.HoverDue) return false;
    Window* w = Get(t.Hwnd);
    if (!w) {
        t = {};
        return false;
    }
    // A hover outside the filter stays due for a later call.
    if (filter && filter != t.Hwnd && !IsChild(filter, t.Hwnd)) return false;
    out = MSG{};
    out.hwnd = t.Hwnd;
    out.message = t.NonClient ? WM_NCMOUSEHOVER : WM_MOUSEHOVER;
    POINT p = s.Input.CursorPos;
    // A client hover reports client coordinates, a non-client hover screen coordinates.
    if (!t.NonClient) ScreenToClient(t.Hwnd, &p);
    out.wParam = t.NonClient ? static_cast<WPARAM>(HTCLIENT) : 0;
    out.lParam = MAKELPARAM(p.x, p.y);
    // Reported once: tracking the hover again takes another TrackMouseEvent.
    if (remove) {
        t.Flags &= ~TME_HOVER;
        // Other tracking flags may still be set; the record is cleared only when none is left.
        if (!t.Flags) t = {};
    }
    return true;
}

void KillWindowTimers(HWND h) {
    auto& v = S().Timers.List;
    v.erase(std::remove_if(v.begin(), v.end(), [h](const Timer& t) { return t.Hwnd == h; }), v.end());
}

} // namespace win::detail

namespace win {
using namespace detail;

// Returns 0 on failure. A timer is known by the pair of window and id, and setting a known pair
// restarts its count from now.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    State& s = Started();
    if (hwnd && !Get(hwnd)) return 0;
    UINT interval = std::max(elapseMs, kMinimumTimerMs);
    if (!hwnd) {
        // Timers without a window get ids of their own unless an existing one is replaced.
        bool exists = id && std::any_of(s.Timers.List.begin(), s.Timers.List.end(),
                                        [id](const Timer& t) { return !t.Hwnd && t.Id == id; });
        if (!exists) id = s.Timers.NextThreadId++;
    }
    for (Timer& t : s.Timers.List)
        if (t.Hwnd == hwnd && t.Id == id) {
            t.Interval = interval;
            t.Due = NowMs() + interval;
            t.Proc = proc;
            return hwnd ? (id ? id : 1) : id;
        }
    Timer t;
    t.Hwnd = hwnd;
    t.Id = id;
    t.Interval = interval;
    t.Due = NowMs() + interval;
    t.Proc = proc;
    s.Timers.List.push_back(t);
    s.Display->Wake();
    // A window timer with id 0 is reported as 1, because 0 means failure. It is stored under 0,
    // which is the id KillTimer looks for.
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& v = S().Timers.List;
    auto it = std::find_if(v.begin(), v.end(), [&](const Timer& t) { return t.Hwnd == hwnd && t.Id == id; });
    if (it == v.end()) return FALSE;
    v.erase(it);
    return TRUE;
}

} // namespace win
