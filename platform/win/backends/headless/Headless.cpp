// The in-memory display.
#include "platform/win/backends/headless/Headless.h"
#include "platform/win/backends/Shadow.h"

#include "platform/core/Clock.h"
#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/win/Keys.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace win::backend {

namespace {
// Plays the part of a screen, pointer, keyboard, clipboard and tray without any real display.
// Calls from the window system only change records in FWindows, FOrder and a few plain fields;
// nothing is drawn until a picture is asked for, when ComposeArea builds it afresh from those
// records. Input goes the other way: the synthetic input methods update the pointer, button and
// key state, then queue an Event through Push, and NextEvent hands the events out in order. FLock
// guards only the event queue and the wake flag, so the other state has no protection between
// threads.
constexpr int kDefaultScreenWidth = 1024;
constexpr int kDefaultScreenHeight = 768;
constexpr int kDefaultPanelHeight = 40;

// Darkens what lies beside a CS_DROPSHADOW window by its shadow.
// Dims the pixels of out (which shows area of the screen) under the window's shadow, within visible.
void DrawShadow(gdi::Surface& out, const win::RECT& window, const win::RECT& area, const win::RECT& visible) {
    // The shadow's rectangle is the window's moved by kShadowSize both ways. Cutting it to
    // visible, which lies inside area, keeps the row and column indexes below within out.
    const int y0 = std::max(static_cast<int>(window.top) + kShadowSize, static_cast<int>(visible.top)),
              y1 = std::min(static_cast<int>(window.bottom) + kShadowSize, static_cast<int>(visible.bottom));
    const int x0 = std::max(static_cast<int>(window.left) + kShadowSize, static_cast<int>(visible.left)),
              x1 = std::min(static_cast<int>(window.right) + kShadowSize, static_cast<int>(visible.right));
    for (int y = y0; y < y1; ++y) {
        gdi::Pixel* dst = out.Row32(y - area.top);
        for (int x = x0; x < x1; ++x) {
            // For a window 0,0..100,100 the point (100, 50) is 3 pixels from the shadow's outer
            // edge and gets the full 96, while (103, 50) on that edge gets 96 * 1 / 4 = 24.
            unsigned a = ShadowAlphaAt(window, x, y);
            if (a == 0) continue;
            gdi::Pixel& p = dst[x - area.left];
            // Scales one channel by what the shadow lets through: with a = 96 a channel of 200
            // becomes 200 * 159 / 255 = 124. The multiplication and division bind tighter than the
            // final shift, so the channel is scaled before it moves back into place.
            auto dim = [a](gdi::Pixel c, int shift) {
                return ((c >> shift) & 0xFFu) * (255u - a) / 255u << shift;
            };
            p = 0xFF000000u | dim(p, 16) | dim(p, 8) | dim(p, 0);
        }
    }
}

// Mixes with straight alpha: the colour in over must not be multiplied by its alpha beforehand.
// The added 127 rounds to the nearest value, so 255 over 0 at alpha 128 gives (32640 + 127) / 255
// = 128. A mixed or opaque result has alpha 255; with alpha 0 the lower pixel comes back
// unchanged.
gdi::Pixel Blend(gdi::Pixel under, gdi::Pixel over, unsigned alpha) {
    if (alpha >= 255) return over | 0xFF000000u;
    if (alpha == 0) return under;
    auto mix = [&](int shift) {
        unsigned a = (over >> shift) & 0xFF, b = (under >> shift) & 0xFF;
        return ((a * alpha + b * (255 - alpha) + 127) / 255) << shift;
    };
    return 0xFF000000u | mix(16) | mix(8) | mix(0);
}
} // namespace

namespace {
std::vector<MonitorDesc> DefaultMonitors() {
    MonitorDesc m;
    m.Monitor = win::RECT{0, 0, kDefaultScreenWidth, kDefaultScreenHeight};
    // The panel's 40 rows come off the bottom, so the work area ends at 728.
    m.Work = win::RECT{0, 0, kDefaultScreenWidth, kDefaultScreenHeight - kDefaultPanelHeight};
    m.Primary = true;
    return {m};
}

// When a press or release is made: the clock the window system runs on, virtual or not. A virtual
// clock is looked at without its read step, so that making input moves no time.
win::DWORD InputTime() {
    if (auto* v = dynamic_cast<win::VirtualClock*>(&win::CurrentClock()))
        return static_cast<win::DWORD>(v->Peek());
    return win::GetTickCount();
}
} // namespace

HeadlessBackend::HeadlessBackend() : HeadlessBackend(DefaultMonitors()) {}

HeadlessBackend::HeadlessBackend(std::vector<MonitorDesc> monitors) : FMonitors(std::move(monitors)) {
    // The line below reads front(), which needs at least one monitor.
    if (FMonitors.empty()) FMonitors = DefaultMonitors();
    const win::RECT& r = FMonitors.front().Monitor;
    // The pointer starts in the middle of the first monitor, at (512, 384) for the default one.
    FCursor = win::POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::vector<MonitorDesc> HeadlessBackend::Monitors() {
    return FMonitors;
}

// The new list is in force at once, while the window system learns of it only when it takes the
// queued event. The pointer stays where it was.
void HeadlessBackend::SetMonitors(std::vector<MonitorDesc> monitors) {
    FMonitors = std::move(monitors);
    Event e;
    e.Type = EventType::DisplayChange;
    Push(e);
}

// Counts every request, the empty ones too. An empty rectangle yields a 1x1 surface instead of one
// without pixels. Compose and PixelAt go to ComposeArea directly and so do not count.
std::unique_ptr<gdi::Surface> HeadlessBackend::CaptureScreen(const win::RECT& r) {
    ++FCaptures;
    if (r.right <= r.left || r.bottom <= r.top) return std::make_unique<gdi::Surface>(1, 1, 32);
    return ComposeArea(r);
}

// Ids only count up and are not used again after a window is destroyed; 0 stays free to mean "no
// window" in FGrab and FFocused. A new window is hidden until ShowNative and has no picture until
// Present.
NativeId HeadlessBackend::CreateNative(const NativeWindowDesc& desc) {
    NativeId id = FNext++;
    NativeInfo& n = FWindows[id];
    n.Desc = desc;
    n.Title = desc.Title;
    // The front of FOrder is the top of the stack.
    FOrder.insert(FOrder.begin(), id);
    return id;
}

void HeadlessBackend::DestroyNative(NativeId window) {
    FWindows.erase(window);
    // The id must leave the stacking order together with its record: ComposeArea looks up each id
    // with operator[], which would create an empty record for one that is gone.
    FOrder.erase(std::remove(FOrder.begin(), FOrder.end(), window), FOrder.end());
    if (FGrab == window) FGrab = 0;
    if (FFocused == window) FFocused = 0;
}

// Showing and hiding both end the minimized state. The focus moves here without an event, unlike
// in FocusTo and FocusAway, and only a Managed window can take it.
void HeadlessBackend::ShowNative(NativeId window, bool show, bool activate) {
    auto it = FWindows.find(window);
    if (it == FWindows.end()) return;
    it->second.Shown = show;
    it->second.Minimized = false;
    if (show && activate && it->second.Desc.Kind == NativeKind::Managed) FFocused = window;
    if (!show && FFocused == window) FFocused = 0;
}

// Moves the record only. ComposeArea places the back buffer at the rectangle's left top corner and
// takes the extent from the buffer, so a new size shows in the picture only once a buffer of that
// size is presented.
void HeadlessBackend::SetBounds(NativeId window, const win::RECT& rect) {
    auto it = FWindows.find(window);
    if (it != FWindows.end()) it->second.Desc.Rect = rect;
}

void HeadlessBackend::SetTitle(NativeId window, const std::string& title) {
    auto it = FWindows.find(window);
    if (it != FWindows.end()) it->second.Title = title;
}

void HeadlessBackend::SetLeastSize(NativeId window, win::SIZE least) {
    auto it = FWindows.find(window);
    if (it != FWindows.end()) it->second.LeastSize = least;
}

// Only recorded: the place in the stack changes through Restack alone.
void HeadlessBackend::SetTopMost(NativeId window, bool topMost) {
    auto it = FWindows.find(window);
    if (it != FWindows.end()) it->second.Desc.TopMost = topMost;
}

// Ids without a window are dropped. Windows the list leaves out go to the bottom in the order of
// their ids: with 0x100, 0x101 and 0x102 present, the list {0x102} gives 0x102, 0x100, 0x101.
void HeadlessBackend::Restack(const std::vector<NativeId>& topToBottom) {
    FOrder.clear();
    for (NativeId id : topToBottom)
        if (FWindows.count(id)) FOrder.push_back(id);
    for (auto& [id, n] : FWindows)
        if (std::find(FOrder.begin(), FOrder.end(), id) == FOrder.end()) FOrder.push_back(id);
}

void HeadlessBackend::SetOwner(NativeId window, NativeId owner) {
    auto it = FWindows.find(window);
    if (it != FWindows.end()) it->second.Desc.Owner = owner;
}

// Changes the focus only: no event is queued and the stacking order stays as it is.
void HeadlessBackend::Activate(NativeId window) {
    auto it = FWindows.find(window);
    if (it != FWindows.end() && it->second.Desc.Kind == NativeKind::Managed) FFocused = window;
}

// Shown stays set; ComposeArea skips the window until ShowNative clears the flag.
void HeadlessBackend::Minimize(NativeId window) {
    auto it = FWindows.find(window);
    if (it != FWindows.end()) it->second.Minimized = true;
}

void HeadlessBackend::SetShape(NativeId window, const std::vector<win::RECT>* bounding,
                               const std::vector<win::RECT>* input) {
    auto it = FWindows.find(window);
    if (it == FWindows.end()) return;
    // A null list means no shape, so the whole window shows, while an empty list is a shape that
    // contains nothing and hides every pixel. The flag keeps the two apart.
    it->second.HasShape = bounding != nullptr;
    it->second.Shape = bounding ? *bounding : std::vector<win::RECT>{};
    it->second.HasInputShape = input != nullptr;
    it->second.InputShape = input ? *input : std::vector<win::RECT>{};
}

void HeadlessBackend::SetOpacity(NativeId window, std::uint8_t alpha) {
    auto it = FWindows.find(window);
    if (it != FWindows.end()) it->second.Opacity = alpha;
}

void HeadlessBackend::SetPerPixelAlpha(NativeId window, bool on) {
    auto it = FWindows.find(window);
    if (it != FWindows.end()) it->second.PerPixel = on;
}

// The dirty rectangle is not needed, as composing reads the whole buffer. The buffer is shared,
// not copied: what is drawn into it later appears in the next composed picture even without
// another Present.
void HeadlessBackend::Present(NativeId window, const std::shared_ptr<gdi::Surface>& backBuffer,
                              const win::RECT&) {
    auto it = FWindows.find(window);
    if (it == FWindows.end()) return;
    // The callback must not destroy this window, because its record is still used below.
    if (OnPresent && backBuffer) OnPresent(window, *backBuffer);
    it->second.Back = backBuffer;
    ++it->second.Presents;
}

void HeadlessBackend::GrabPointer(NativeId window, bool) {
    FGrab = window;
}

void HeadlessBackend::ReleasePointer() {
    FGrab = 0;
}

void HeadlessBackend::SetCursor(NativeId window, const CursorShape& shape) {
    auto it = FWindows.find(window);
    if (it != FWindows.end()) {
        it->second.Cursor = shape;
        it->second.Cursor.Image = nullptr; // not kept: the picture belongs to the window system
    }
}

win::POINT HeadlessBackend::GetCursorPos() {
    return FCursor;
}

void HeadlessBackend::SetCursorPos(win::POINT p) {
    FCursor = p;
}

// The flag tells an empty text from no text at all; without text the caller's string is left
// untouched.
bool HeadlessBackend::GetClipboardText(std::string& text) {
    if (!FHasClipboard) return false;
    text = FClipboard;
    return true;
}

// The clipboard holds either text or a picture: setting one drops the other.
bool HeadlessBackend::SetClipboardText(const std::string& text) {
    FClipboard = text;
    FHasClipboard = true;
    FClipboardImage.reset();
    return true;
}

bool HeadlessBackend::SetClipboardImage(const gdi::Surface& image) {
    // A copy, so that later drawing into the caller's surface does not change the clipboard.
    FClipboardImage = image.Clone();
    FClipboard.clear();
    FHasClipboard = false;
    return true;
}

std::unique_ptr<gdi::Surface> HeadlessBackend::GetClipboardImage() {
    return FClipboardImage ? FClipboardImage->Clone() : nullptr;
}

// Returns true only with an event in out. False means a wake, a poll that found nothing or a
// timeout, and the caller cannot tell which. Events are looked at first, so a wake that arrives
// along with input stays noted for a later call.
bool HeadlessBackend::NextEvent(Event& out, int timeoutMs) {
    {
        std::lock_guard<std::mutex> g(FLock);
        if (!FEvents.empty()) {
            out = FEvents.front();
            FEvents.pop_front();
            return true;
        }
        // A noted wake is used up by one call. As this comes before the timeout is looked at, a
        // call without a limit returns here too instead of throwing.
        if (FWoken) {
            FWoken = false;
            return false;
        }
    }
    if (timeoutMs == 0) return false;
    if (timeoutMs < 0)
        throw std::runtime_error("headless display: the message loop waits for input that will never come "
                                 "(no input queued, no timer, nothing posted)");
    // On a virtual clock the whole timeout passes in one step, without waiting on FWake. FLock is
    // already released, so other threads can push events meanwhile.
    if (dynamic_cast<win::VirtualClock*>(&win::CurrentClock())) {
        win::Sleep(static_cast<std::uint32_t>(timeoutMs));
        return false;
    }
    std::unique_lock<std::mutex> g(FLock);
    // The condition is checked before the wait and after each wakeup, so a Push or Wake that came
    // since the lock was released above is not missed, and a spurious wakeup does not end the wait
    // early.
    FWake.wait_for(g, std::chrono::milliseconds(timeoutMs), [this] { return FWoken || !FEvents.empty(); });
    if (!FEvents.empty()) {
        out = FEvents.front();
        FEvents.pop_front();
        return true;
    }
    FWoken = false;
    return false;
}

// The flag remembers a wake that comes while nobody waits. It is no counter: several wakes before
// the next look count as one.
void HeadlessBackend::Wake() {
    {
        std::lock_guard<std::mutex> g(FLock);
        FWoken = true;
    }
    FWake.notify_all();
}

void HeadlessBackend::Push(const Event& e) {
    {
        std::lock_guard<std::mutex> g(FLock);
        FEvents.push_back(e);
    }
    FWake.notify_all();
}

bool HeadlessBackend::Pending() const {
    std::lock_guard<std::mutex> g(FLock);
    return !FEvents.empty();
}

// FButtons is indexed by the value of MouseButton, so the order here has to match that
// enumeration.
unsigned HeadlessBackend::Modifiers() const {
    unsigned m = 0;
    if (FButtons[0]) m |= kModLeftButton;
    if (FButtons[1]) m |= kModRightButton;
    if (FButtons[2]) m |= kModMiddleButton;
    if (FShift) m |= kModShift;
    if (FControl) m |= kModControl;
    if (FAlt) m |= kModAlt;
    return m;
}

// The pointer moves at once, so GetCursorPos tells the new place before the event has been taken.
void HeadlessBackend::MouseMove(int x, int y) {
    FCursor = win::POINT{x, y};
    Event e;
    e.Type = EventType::MouseMove;
    e.Point = FCursor;
    e.Modifiers = Modifiers();
    Push(e);
}

void HeadlessBackend::MouseDown(MouseButton button) {
    // Set before Modifiers() is read, so a press reports its own button as down; MouseUp clears it
    // first, so a release does not.
    FButtons[static_cast<int>(button)] = true;
    Event e;
    e.Type = EventType::ButtonDown;
    e.Button = button;
    e.Point = FCursor;
    e.Modifiers = Modifiers();
    e.Time = InputTime();
    Push(e);
}

void HeadlessBackend::MouseUp(MouseButton button) {
    FButtons[static_cast<int>(button)] = false;
    Event e;
    e.Type = EventType::ButtonUp;
    e.Button = button;
    e.Point = FCursor;
    e.Modifiers = Modifiers();
    e.Time = InputTime();
    Push(e);
}

void HeadlessBackend::Click(int x, int y, MouseButton button) {
    MouseMove(x, y);
    MouseDown(button);
    MouseUp(button);
}

// One move and two presses at the same point. On a virtual clock both presses carry the same time
// too, since InputTime does not advance it.
void HeadlessBackend::DoubleClick(int x, int y) {
    Click(x, y);
    MouseDown();
    MouseUp();
}

void HeadlessBackend::Wheel(int delta) {
    Event e;
    e.Type = EventType::Wheel;
    e.WheelDelta = delta;
    e.Point = FCursor;
    e.Modifiers = Modifiers();
    Push(e);
}

void HeadlessBackend::KeyDown(unsigned vk, const std::string& text) {
    Event e;
    e.Type = EventType::KeyDown;
    e.VirtualKey = vk;
    e.Text = text;
    // The key state changes before Modifiers() is read: pressing Shift already reports kModShift,
    // and releasing it in KeyUp no longer does. The state holds for later mouse input, so a
    // KeyDown of such a key needs its KeyUp.
    if (vk == win::VK_SHIFT) FShift = true;
    if (vk == win::VK_CONTROL) FControl = true;
    if (vk == win::VK_MENU) FAlt = true;
    e.Modifiers = Modifiers();
    e.Point = FCursor;
    Push(e);
}

void HeadlessBackend::KeyUp(unsigned vk) {
    Event e;
    e.Type = EventType::KeyUp;
    e.VirtualKey = vk;
    if (vk == win::VK_SHIFT) FShift = false;
    if (vk == win::VK_CONTROL) FControl = false;
    if (vk == win::VK_MENU) FAlt = false;
    e.Modifiers = Modifiers();
    e.Point = FCursor;
    Push(e);
}

void HeadlessBackend::KeyPress(unsigned vk, const std::string& text) {
    KeyDown(vk, text);
    KeyUp(vk);
}

void HeadlessBackend::FocusTo(NativeId window) {
    Event e;
    e.Type = EventType::FocusIn;
    e.Window = window;
    FFocused = window;
    Push(e);
}

void HeadlessBackend::FocusAway() {
    Event e;
    e.Type = EventType::FocusOut;
    // Names the window that loses the keyboard, so it has to be read before FFocused is cleared.
    e.Window = FFocused;
    FFocused = 0;
    Push(e);
}

// Null for an unknown id. The record stays at its address while other windows come and go, so the
// pointer is good until this window is destroyed.
const HeadlessBackend::NativeInfo* HeadlessBackend::Info(NativeId window) const {
    auto it = FWindows.find(window);
    return it == FWindows.end() ? nullptr : &it->second;
}

// Right and bottom edges are outside: {0, 0, 10, 10} contains (9, 9) but not (10, 10). An empty
// list contains no point.
bool HeadlessBackend::InShape(const std::vector<win::RECT>& rects, int x, int y) {
    for (const win::RECT& r : rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

std::unique_ptr<gdi::Surface> HeadlessBackend::Compose() {
    return ComposeArea(ScreenArea());
}

win::RECT HeadlessBackend::ScreenArea() const {
    win::RECT all{0, 0, 0, 0};
    for (auto& m : FMonitors)
        win::UnionRect(&all, &all, &m.Monitor);
    // Without monitors the union stays empty; one pixel is added so that a surface can still be
    // made from it.
    if (all.right <= all.left) all.right = all.left + 1;
    if (all.bottom <= all.top) all.bottom = all.top + 1;
    return all;
}

// Only the asked area is composed: a test that reads the screen pixel by pixel would otherwise compose
// the whole screen for each one.
std::unique_ptr<gdi::Surface> HeadlessBackend::ComposeArea(const win::RECT& area) {
    const win::RECT all = ScreenArea();
    const int W = static_cast<int>(area.right - area.left), H = static_cast<int>(area.bottom - area.top);
    auto out = std::make_unique<gdi::Surface>(W, H, 32);
    win::RECT visible;
    if (!win::IntersectRect(&visible, &area, &all)) {
        out->Fill(0xFF000000u);
        return out;
    }
    for (int y = 0; y < H; ++y) {
        gdi::Pixel* dst = out->Row32(y);
        const int sy = area.top + y;
        for (int x = 0; x < W; ++x) {
            const int sx = area.left + x;
            const bool onScreen =
                sx >= visible.left && sx < visible.right && sy >= visible.top && sy < visible.bottom;
            dst[x] = onScreen ? (FDesktop | 0xFF000000u) : 0xFF000000u;
        }
    }
    // From the bottom of the stack to the top, so that upper windows paint over lower ones.
    for (auto it = FOrder.rbegin(); it != FOrder.rend(); ++it) {
        const NativeInfo& n = FWindows[*it];
        // A window that has presented nothing yet is left out altogether, its shadow included.
        if (!n.Shown || n.Minimized || !n.Back) continue;
        const gdi::Surface& b = *n.Back;
        const win::RECT& r = n.Desc.Rect;
        // The shadow falls on what is already painted, so it comes before the window's own pixels
        // and windows above can cover it.
        if (n.Desc.DropShadow) DrawShadow(*out, r, area, visible);
        // These bounds are in the window's own coordinates. For a window at x = 100 and an area
        // from 150 to 160, x runs from 50 to at most 60, and column 50 lands in out at 100 + 50 -
        // 150 = 0.
        const int y0 = std::max(0, static_cast<int>(visible.top - r.top)),
                  y1 = std::min(b.Height(), static_cast<int>(visible.bottom - r.top));
        const int x0 = std::max(0, static_cast<int>(visible.left - r.left)),
                  x1 = std::min(b.Width(), static_cast<int>(visible.right - r.left));
        for (int y = y0; y < y1; ++y) {
            const gdi::Pixel* src = b.Row32(y);
            gdi::Pixel* dst = out->Row32(r.top + y - area.top);
            for (int x = x0; x < x1; ++x) {
                if (n.HasShape && !InShape(n.Shape, x, y)) continue;
                unsigned a = n.PerPixel ? (src[x] >> 24) : 255u;
                // The pixel's own alpha and the window's opacity multiply: 128 with 128 gives
                // (16384 + 127) / 255 = 64.
                a = (a * n.Opacity + 127) / 255;
                gdi::Pixel& d = dst[r.left + x - area.left];
                d = Blend(d, src[x], a);
            }
        }
    }
    // Lies over every window. The XOR leaves out the alpha byte so that the result stays opaque,
    // and a black overlay pixel changes nothing.
    if (FOverlay) {
        const win::POINT o = FOverlayOrigin;
        const int y0 = std::max(0, static_cast<int>(visible.top - o.y)),
                  y1 = std::min(FOverlay->Height(), static_cast<int>(visible.bottom - o.y));
        const int x0 = std::max(0, static_cast<int>(visible.left - o.x)),
                  x1 = std::min(FOverlay->Width(), static_cast<int>(visible.right - o.x));
        for (int y = y0; y < y1; ++y) {
            const gdi::Pixel* src = FOverlay->Row32(y);
            gdi::Pixel* dst = out->Row32(o.y + y - area.top);
            for (int x = x0; x < x1; ++x)
                dst[o.x + x - area.left] ^= src[x] & 0x00FFFFFFu;
        }
    }
    for (const win::InvertedRect& f : FFrame) {
        win::RECT part;
        if (!win::IntersectRect(&part, &f.Rect, &visible)) continue;
        for (int y = part.top; y < part.bottom; ++y) {
            gdi::Pixel* dst = out->Row32(y - area.top);
            // The pattern is asked for in screen coordinates, so a pixel comes out the same
            // whichever area is composed. Two rectangles that invert the same pixel cancel each
            // other.
            for (int x = part.left; x < part.right; ++x)
                if (win::InvertsPixel(f.How, x, y)) dst[x - area.left] ^= 0x00FFFFFFu;
        }
    }
    return out;
}

// A null icon removes the key's entry; any other replaces what the key had.
bool HeadlessBackend::SetTrayIcon(std::uint64_t key, const TrayIconDesc* icon) {
    if (icon)
        FTray[key] = *icon;
    else
        FTray.erase(key);
    return true;
}

// The point travels in the event only: the pointer itself does not move, and the key is not
// checked against the icons shown.
void HeadlessBackend::TrayInput(std::uint64_t key, win::UINT message, win::POINT at) {
    Event e;
    e.Type = EventType::TrayInput;
    e.TrayIcon = key;
    e.TrayMessage = message;
    e.Point = at;
    e.Time = InputTime();
    Push(e);
}

void HeadlessBackend::RestartTray() {
    // Cleared before the event is queued, so icons added in answer to it are kept.
    FTray.clear();
    Event e;
    e.Type = EventType::TrayRestarted;
    Push(e);
}

// A null surface takes the overlay away. The surface is shared, so its pixels are read anew at
// each composition.
void HeadlessBackend::SetScreenOverlay(std::shared_ptr<const gdi::Surface> xorPixels, win::POINT origin) {
    FOverlay = std::move(xorPixels);
    FOverlayOrigin = origin;
}

// The changed rectangles are not needed, because every composition starts from the desktop colour
// and applies the whole list.
void HeadlessBackend::InvertScreen(const std::vector<win::InvertedRect>&,
                                   const std::vector<win::InvertedRect>& shown) {
    FFrame = shown;
}

// Counts from the left top corner of ScreenArea, not in screen coordinates: with a monitor that
// starts at x = -1024, PixelAt(0, 0) reads the screen's column -1024. Outside it returns 0, which
// differs from a black pixel, 0xFF000000.
gdi::Pixel HeadlessBackend::PixelAt(int x, int y) {
    const win::RECT all = ScreenArea();
    if (x < 0 || y < 0 || x >= all.right - all.left || y >= all.bottom - all.top) return 0;
    return ComposeArea(win::RECT{all.left + x, all.top + y, all.left + x + 1, all.top + y + 1})->Row32(0)[0];
}

bool HeadlessBackend::SaveScreenPng(const std::string& path) {
    auto s = Compose();
    try {
        TFileStream f(path, fmCreate);
        gdi::WritePng(f, *s, gdi::PNG_COLOR_RGB);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// Works for hidden and minimized windows too, since only the buffer counts; false when the id is
// unknown or nothing was presented.
bool HeadlessBackend::SaveWindowPng(NativeId window, const std::string& path) {
    const NativeInfo* n = Info(window);
    if (!n || !n->Back) return false;
    // The alpha is written into a copy, as the buffer itself is still the one on the screen.
    auto copy = n->Back->Clone();
    for (int y = 0; y < copy->Height(); ++y)
        for (int x = 0; x < copy->Width(); ++x) {
            gdi::Pixel& p = copy->Row32(y)[x];
            unsigned a = n->PerPixel ? (p >> 24) : 255u;
            // The same reckoning as in ComposeArea; the two must stay alike for the file to match
            // the screen.
            a = (a * n->Opacity + 127) / 255;
            if (n->HasShape && !InShape(n->Shape, x, y)) a = 0;
            // The colour stays as drawn even where alpha becomes 0; only the alpha byte is
            // replaced.
            p = (p & 0x00FFFFFFu) | (a << 24);
        }
    try {
        TFileStream f(path, fmCreate);
        gdi::WritePng(f, *copy, gdi::PNG_COLOR_RGBA);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

} // namespace win::backend
