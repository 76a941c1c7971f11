// The in-memory display.
#include "platform/win/backends/headless/Headless.h"

#include "platform/core/Clock.h"
#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/win/Keys.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace win::backend {

namespace {
constexpr int DefaultScreenWidth = 1024;
constexpr int DefaultScreenHeight = 768;
constexpr int DefaultPanelHeight = 40;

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
    m.Monitor = win::RECT{0, 0, DefaultScreenWidth, DefaultScreenHeight};
    m.Work = win::RECT{0, 0, DefaultScreenWidth, DefaultScreenHeight - DefaultPanelHeight};
    m.Primary = true;
    return {m};
}
} // namespace

HeadlessBackend::HeadlessBackend() : HeadlessBackend(DefaultMonitors()) {}

HeadlessBackend::HeadlessBackend(std::vector<MonitorDesc> monitors) : monitors_(std::move(monitors)) {
    if (monitors_.empty()) monitors_ = DefaultMonitors();
    const win::RECT& r = monitors_.front().Monitor;
    cursor_ = win::POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::vector<MonitorDesc> HeadlessBackend::Monitors() {
    return monitors_;
}

void HeadlessBackend::SetMonitors(std::vector<MonitorDesc> monitors) {
    monitors_ = std::move(monitors);
    Event e;
    e.Type = EventType::DisplayChange;
    Push(e);
}

std::unique_ptr<gdi::Surface> HeadlessBackend::CaptureScreen(const win::RECT& r) {
    auto full = Compose();
    int w = std::max(0, static_cast<int>(r.right - r.left)),
        h = std::max(0, static_cast<int>(r.bottom - r.top));
    auto out = std::make_unique<gdi::Surface>(std::max(1, w), std::max(1, h), 32);
    win::RECT all{0, 0, 0, 0};
    for (auto& m : monitors_)
        win::UnionRect(&all, &all, &m.Monitor);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = r.left + x - all.left, sy = r.top + y - all.top;
            bool inside = sx >= 0 && sy >= 0 && sx < full->Width() && sy < full->Height();
            out->Row32(y)[x] = inside ? full->Row32(sy)[sx] : 0xFF000000u;
        }
    return out;
}

NativeId HeadlessBackend::CreateNative(const NativeWindowDesc& desc) {
    NativeId id = next_++;
    NativeInfo& n = windows_[id];
    n.Desc = desc;
    n.Title = desc.Title;
    order_.insert(order_.begin(), id);
    return id;
}

void HeadlessBackend::DestroyNative(NativeId window) {
    windows_.erase(window);
    order_.erase(std::remove(order_.begin(), order_.end(), window), order_.end());
    if (grab_ == window) grab_ = 0;
    if (focused_ == window) focused_ = 0;
}

void HeadlessBackend::ShowNative(NativeId window, bool show, bool activate) {
    auto it = windows_.find(window);
    if (it == windows_.end()) return;
    it->second.Shown = show;
    it->second.Minimized = false;
    if (show && activate && it->second.Desc.Kind == NativeKind::Managed) focused_ = window;
    if (!show && focused_ == window) focused_ = 0;
}

void HeadlessBackend::SetBounds(NativeId window, const win::RECT& rect) {
    auto it = windows_.find(window);
    if (it != windows_.end()) it->second.Desc.Rect = rect;
}

void HeadlessBackend::SetTitle(NativeId window, const std::string& title) {
    auto it = windows_.find(window);
    if (it != windows_.end()) it->second.Title = title;
}

void HeadlessBackend::SetTopMost(NativeId window, bool topMost) {
    auto it = windows_.find(window);
    if (it != windows_.end()) it->second.Desc.TopMost = topMost;
}

void HeadlessBackend::Restack(const std::vector<NativeId>& topToBottom) {
    order_.clear();
    for (NativeId id : topToBottom)
        if (windows_.count(id)) order_.push_back(id);
    for (auto& [id, n] : windows_)
        if (std::find(order_.begin(), order_.end(), id) == order_.end()) order_.push_back(id);
}

void HeadlessBackend::Activate(NativeId window) {
    auto it = windows_.find(window);
    if (it != windows_.end() && it->second.Desc.Kind == NativeKind::Managed) focused_ = window;
}

void HeadlessBackend::Minimize(NativeId window) {
    auto it = windows_.find(window);
    if (it != windows_.end()) it->second.Minimized = true;
}

void HeadlessBackend::SetShape(NativeId window, const std::vector<win::RECT>* bounding,
                               const std::vector<win::RECT>* input) {
    auto it = windows_.find(window);
    if (it == windows_.end()) return;
    it->second.HasShape = bounding != nullptr;
    it->second.Shape = bounding ? *bounding : std::vector<win::RECT>{};
    it->second.HasInputShape = input != nullptr;
    it->second.InputShape = input ? *input : std::vector<win::RECT>{};
}

void HeadlessBackend::SetOpacity(NativeId window, std::uint8_t alpha) {
    auto it = windows_.find(window);
    if (it != windows_.end()) it->second.Opacity = alpha;
}

void HeadlessBackend::SetPerPixelAlpha(NativeId window, bool on) {
    auto it = windows_.find(window);
    if (it != windows_.end()) it->second.PerPixel = on;
}

void HeadlessBackend::Present(NativeId window, const std::shared_ptr<gdi::Surface>& backBuffer,
                              const win::RECT&) {
    auto it = windows_.find(window);
    if (it == windows_.end()) return;
    it->second.Back = backBuffer;
    ++it->second.Presents;
}

void HeadlessBackend::GrabPointer(NativeId window, bool) {
    grab_ = window;
}

void HeadlessBackend::ReleasePointer() {
    grab_ = 0;
}

void HeadlessBackend::SetCursor(NativeId window, const CursorShape& shape) {
    auto it = windows_.find(window);
    if (it != windows_.end()) {
        it->second.Cursor = shape;
        it->second.Cursor.Image = nullptr; // not kept: the picture belongs to the window system
    }
}

win::POINT HeadlessBackend::GetCursorPos() {
    return cursor_;
}

void HeadlessBackend::SetCursorPos(win::POINT p) {
    cursor_ = p;
}

bool HeadlessBackend::GetClipboardText(std::string& text) {
    if (!hasClipboard_) return false;
    text = clipboard_;
    return true;
}

bool HeadlessBackend::SetClipboardText(const std::string& text) {
    clipboard_ = text;
    hasClipboard_ = true;
    return true;
}

bool HeadlessBackend::NextEvent(Event& out, int timeoutMs) {
    {
        std::lock_guard<std::mutex> g(lock_);
        if (!events_.empty()) {
            out = events_.front();
            events_.pop_front();
            return true;
        }
        if (woken_) {
            woken_ = false;
            return false;
        }
    }
    if (timeoutMs == 0) return false;
    if (timeoutMs < 0)
        throw std::runtime_error("headless display: the message loop waits for input that will never come "
                                 "(no input queued, no timer, nothing posted)");
    if (dynamic_cast<win::VirtualClock*>(&win::CurrentClock())) {
        win::Sleep(static_cast<std::uint32_t>(timeoutMs));
        return false;
    }
    std::unique_lock<std::mutex> g(lock_);
    wake_.wait_for(g, std::chrono::milliseconds(timeoutMs), [this] { return woken_ || !events_.empty(); });
    if (!events_.empty()) {
        out = events_.front();
        events_.pop_front();
        return true;
    }
    woken_ = false;
    return false;
}

void HeadlessBackend::Wake() {
    {
        std::lock_guard<std::mutex> g(lock_);
        woken_ = true;
    }
    wake_.notify_all();
}

void HeadlessBackend::Push(const Event& e) {
    {
        std::lock_guard<std::mutex> g(lock_);
        events_.push_back(e);
    }
    wake_.notify_all();
}

bool HeadlessBackend::Pending() const {
    std::lock_guard<std::mutex> g(lock_);
    return !events_.empty();
}

unsigned HeadlessBackend::Modifiers() const {
    unsigned m = 0;
    if (buttons_[0]) m |= ModLeftButton;
    if (buttons_[1]) m |= ModRightButton;
    if (buttons_[2]) m |= ModMiddleButton;
    if (shift_) m |= ModShift;
    if (control_) m |= ModControl;
    if (alt_) m |= ModAlt;
    return m;
}

void HeadlessBackend::MouseMove(int x, int y) {
    cursor_ = win::POINT{x, y};
    Event e;
    e.Type = EventType::MouseMove;
    e.Point = cursor_;
    e.Modifiers = Modifiers();
    Push(e);
}

void HeadlessBackend::MouseDown(MouseButton button) {
    buttons_[static_cast<int>(button)] = true;
    Event e;
    e.Type = EventType::ButtonDown;
    e.Button = button;
    e.Point = cursor_;
    e.Modifiers = Modifiers();
    Push(e);
}

void HeadlessBackend::MouseUp(MouseButton button) {
    buttons_[static_cast<int>(button)] = false;
    Event e;
    e.Type = EventType::ButtonUp;
    e.Button = button;
    e.Point = cursor_;
    e.Modifiers = Modifiers();
    Push(e);
}

void HeadlessBackend::Click(int x, int y, MouseButton button) {
    MouseMove(x, y);
    MouseDown(button);
    MouseUp(button);
}

void HeadlessBackend::DoubleClick(int x, int y) {
    Click(x, y);
    MouseDown();
    MouseUp();
}

void HeadlessBackend::Wheel(int delta) {
    Event e;
    e.Type = EventType::Wheel;
    e.WheelDelta = delta;
    e.Point = cursor_;
    e.Modifiers = Modifiers();
    Push(e);
}

void HeadlessBackend::KeyDown(unsigned vk, const std::string& text) {
    Event e;
    e.Type = EventType::KeyDown;
    e.VirtualKey = vk;
    e.Text = text;
    if (vk == win::VK_SHIFT) shift_ = true;
    if (vk == win::VK_CONTROL) control_ = true;
    if (vk == win::VK_MENU) alt_ = true;
    e.Modifiers = Modifiers();
    e.Point = cursor_;
    Push(e);
}

void HeadlessBackend::KeyUp(unsigned vk) {
    Event e;
    e.Type = EventType::KeyUp;
    e.VirtualKey = vk;
    if (vk == win::VK_SHIFT) shift_ = false;
    if (vk == win::VK_CONTROL) control_ = false;
    if (vk == win::VK_MENU) alt_ = false;
    e.Modifiers = Modifiers();
    e.Point = cursor_;
    Push(e);
}

void HeadlessBackend::KeyPress(unsigned vk, const std::string& text) {
    KeyDown(vk, text);
    KeyUp(vk);
}

void HeadlessBackend::FocusAway() {
    Event e;
    e.Type = EventType::FocusOut;
    e.Window = focused_;
    focused_ = 0;
    Push(e);
}

const HeadlessBackend::NativeInfo* HeadlessBackend::Info(NativeId window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

bool HeadlessBackend::InShape(const std::vector<win::RECT>& rects, int x, int y) {
    for (const win::RECT& r : rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

std::unique_ptr<gdi::Surface> HeadlessBackend::Compose() {
    win::RECT all{0, 0, 0, 0};
    for (auto& m : monitors_)
        win::UnionRect(&all, &all, &m.Monitor);
    int W = std::max(1, static_cast<int>(all.right - all.left)),
        H = std::max(1, static_cast<int>(all.bottom - all.top));
    auto out = std::make_unique<gdi::Surface>(W, H, 32);
    out->Fill(desktop_ | 0xFF000000u);
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        const NativeInfo& n = windows_[*it];
        if (!n.Shown || n.Minimized || !n.Back) continue;
        const gdi::Surface& b = *n.Back;
        const win::RECT& r = n.Desc.Rect;
        for (int y = 0; y < b.Height(); ++y) {
            int sy = r.top + y - all.top;
            if (sy < 0 || sy >= H) continue;
            const gdi::Pixel* src = b.Row32(y);
            gdi::Pixel* dst = out->Row32(sy);
            for (int x = 0; x < b.Width(); ++x) {
                int sx = r.left + x - all.left;
                if (sx < 0 || sx >= W) continue;
                if (n.HasShape && !InShape(n.Shape, x, y)) continue;
                unsigned a = n.PerPixel ? (src[x] >> 24) : 255u;
                a = (a * n.Opacity + 127) / 255;
                dst[sx] = Blend(dst[sx], src[x], a);
            }
        }
    }
    return out;
}

gdi::Pixel HeadlessBackend::PixelAt(int x, int y) {
    auto s = Compose();
    if (x < 0 || y < 0 || x >= s->Width() || y >= s->Height()) return 0;
    return s->Row32(y)[x];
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

bool HeadlessBackend::SaveWindowPng(NativeId window, const std::string& path) {
    const NativeInfo* n = Info(window);
    if (!n || !n->Back) return false;
    auto copy = n->Back->Clone();
    for (int y = 0; y < copy->Height(); ++y)
        for (int x = 0; x < copy->Width(); ++x) {
            gdi::Pixel& p = copy->Row32(y)[x];
            unsigned a = n->PerPixel ? (p >> 24) : 255u;
            a = (a * n->Opacity + 127) / 255;
            if (n->HasShape && !InShape(n->Shape, x, y)) a = 0;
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
