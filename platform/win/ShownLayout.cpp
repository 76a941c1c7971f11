// The layouts a top-level window had at its earlier sizes, and where a click made on the picture of
// one of them lands now.
//
// The window system lays a window out for the size it asked for at once, while a window manager gives
// the window that size in its own time (later still when it is busy or stopped): until then the screen
// shows the picture of the old size, and a click there is made on what that picture showed. It lands
// on the same spot of the same control in the new layout; a click on the window's own frame keeps its
// distance from the nearer edges, by which the frame's parts are placed.
#include "platform/win/Internal.h"

#include <algorithm>

namespace win::detail {

namespace {

// Layouts kept per window: a few sizes asked in quick turns (maximize, restore) are all the display may
// still be showing.
constexpr std::size_t kKeptLayouts = 4;

RECT InTop(const Window* top, RECT screen) {
    OffsetRect(&screen, -top->Rect.left, -top->Rect.top);
    return screen;
}

void KeepChildren(const Window* top, const Window* parent, ShownLayout& layout) {
    for (HWND h : parent->Children) {
        const Window* c = Get(h);
        if (!c || !(c->Style & WS_VISIBLE)) continue;
        layout.Children.push_back(ShownLayout::Child{h, parent->Handle, InTop(top, ScreenRect(c)),
                                                     InTop(top, ClientScreenRect(c))});
        KeepChildren(top, c, layout);
    }
}

// The deepest child of the layout under p (window coordinates), as hit testing finds it; null for the
// top-level's own area.
const ShownLayout::Child* ChildAt(const Window* top, const ShownLayout& layout, POINT p) {
    const ShownLayout::Child* hit = nullptr;
    HWND parent = top->Handle;
    RECT client = layout.Client;
    for (;;) {
        if (!PtInRect(&client, p)) return hit;
        const auto it = std::find_if(layout.Children.begin(), layout.Children.end(), [&](const auto& c) {
            return c.Parent == parent && PtInRect(&c.Rect, p);
        });
        if (it == layout.Children.end()) return hit;
        hit = &*it;
        parent = it->Handle;
        client = it->Client;
    }
}

// Along one side of length then and now: the same distance from the nearer end.
int ByNearerEdge(int at, int then, int now) {
    return at < then / 2 ? at : now - (then - at);
}

} // namespace

void KeepShownLayout(Window* top) {
    ShownLayout layout;
    layout.Size = SIZE{Width(top->Rect), Height(top->Rect)};
    layout.Client = top->Client;
    KeepChildren(top, top, layout);
    auto& kept = top->Layouts;
    kept.erase(
        std::remove_if(kept.begin(), kept.end(), [&](const ShownLayout& l) { return l.Size == layout.Size; }),
        kept.end());
    if (kept.size() >= kKeptLayouts) kept.erase(kept.begin());
    kept.push_back(std::move(layout));
}

std::optional<POINT> PointOnShownLayout(const Window* top, SIZE shown, POINT inWindow) {
    const auto layout = std::find_if(top->Layouts.rbegin(), top->Layouts.rend(),
                                     [&](const ShownLayout& l) { return l.Size == shown; });
    if (layout == top->Layouts.rend()) return std::nullopt;
    if (const ShownLayout::Child* then = ChildAt(top, *layout, inWindow)) {
        const Window* c = Get(then->Handle);
        if (!c || !IsReallyVisible(c)) return std::nullopt;
        const RECT now = ScreenRect(c);
        POINT p{now.left + inWindow.x - then->Rect.left, now.top + inWindow.y - then->Rect.top};
        if (!PtInRect(&now, p)) return std::nullopt;
        return p;
    }
    return POINT{top->Rect.left + ByNearerEdge(inWindow.x, shown.cx, Width(top->Rect)),
                 top->Rect.top + ByNearerEdge(inWindow.y, shown.cy, Height(top->Rect))};
}

} // namespace win::detail
