/*
 * Records how windows change on an X display, as a list of snapshots or messages that tests can go
 * through afterwards. Each watcher opens its own connection, selects its events and syncs in the
 * constructor; notices then wait in that connection's queue until the caller asks for the record,
 * which drains them. StackWatch copies its last step, applies one notice and appends the result.
 * GeometryWatch updates one live table of windows and works out all watched places anew from it.
 * Both start from a queried state and use a request serial to tell which notices that state
 * already covers.
 */
#include "tests/platform/win/x11/XStackWatch.h"

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <cstdio>

namespace x11test {

namespace {

// Gives the children bottom first, the order XQueryTree uses and the stack relies on. When the
// query fails the list is empty and parent keeps the value the caller gave it.
std::vector<::Window> ChildrenOf(::Display* d, ::Window window, ::Window* parent = nullptr) {
    ::Window root = 0, up = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    std::vector<::Window> out;
    if (!XQueryTree(d, window, &root, &up, &children, &count)) return out;
    // A window without children gives a null pointer and a count of zero, which is a valid empty
    // range here.
    out.assign(children, children + count);
    if (children) XFree(children);
    if (parent) *parent = up;
    return out;
}

// Every notice the server has sent up to now that came after the first serial, to take.
template <class TTake> void TakeNotices(::Display* d, unsigned long first, TTake take) {
    if (!d) return;
    // The round trip brings in the notices of all the server has done so far; False keeps them
    // queued instead of discarding them.
    XSync(d, False);
    while (XPending(d) > 0) {
        XEvent e;
        XNextEvent(d, &e);
        // A notice carries the serial of the last request of ours the server had handled. If first
        // is 40, one stamped 39 tells of a change made before request 40 read the state, so taking
        // it would apply the change twice.
        if (e.xany.serial >= first) take(e);
    }
}

// An empty what leaves a leading space, as in " 0x1400003", which Describe uses as its separator.
std::string Said(const char* what, unsigned long window) {
    char text[64];
    std::snprintf(text, sizeof text, "%s 0x%lx", what, window);
    return text;
}

} // namespace

StackWatch::StackWatch(const std::string& display) {
    FDisplay = XOpenDisplay(display.c_str());
    if (!FDisplay) return;
    FRoot = DefaultRootWindow(FDisplay);
    // This mask on the root reports on its direct children alone; windows deeper in the tree send
    // nothing here, so their parents are read below and, later, in TopLevelAt.
    XSelectInput(FDisplay, FRoot, SubstructureNotifyMask);
    XSync(FDisplay, False);
    // What changes from here on comes as notices; those made before the tree is read are in it.
    FFirstSerial = NextRequest(FDisplay);
    Step first;
    first.change = "the start";
    std::vector<::Window> pending;
    for (::Window w : ChildrenOf(FDisplay, FRoot)) {
        XWindowAttributes a{};
        // The root is mapped, so a child of it is viewable exactly when it is mapped itself.
        const bool viewable = XGetWindowAttributes(FDisplay, w, &a) && a.map_state == IsViewable;
        first.stack.push_back(Entry{w, viewable});
        pending.push_back(w);
    }
    // Walks all the levels below the root's children. A root child gets no entry in parent: it is
    // found in the stack instead.
    while (!pending.empty()) {
        const ::Window at = pending.back();
        pending.pop_back();
        for (::Window child : ChildrenOf(FDisplay, at)) {
            first.parent[child] = at;
            pending.push_back(child);
        }
    }
    FSteps.push_back(std::move(first));
}

StackWatch::~StackWatch() {
    if (FDisplay) XCloseDisplay(FDisplay);
}

// The list grows with each call, and growing may move its elements, so a reference to a single
// Step must not be kept across another call.
const std::vector<StackWatch::Step>& StackWatch::Steps() {
    TakeNotices(FDisplay, FFirstSerial, [this](const XEvent& e) { Take(&e); });
    return FSteps;
}

// Needs a step to copy from: the constructor adds the start step whenever the display opened, and
// without a display TakeNotices calls nothing. A return before the end drops the notice without a
// step.
void StackWatch::Take(const void* raw) {
    const XEvent& e = *static_cast<const XEvent*>(raw);
    Step next = FSteps.back();
    next.changed = 0;
    auto& stack = next.stack;
    auto at = [&stack](unsigned long w) {
        return std::find_if(stack.begin(), stack.end(), [w](const Entry& x) { return x.window == w; });
    };
    switch (e.type) {
    case CreateNotify:
        // The server puts a new window above its siblings and leaves it unmapped, hence the end of
        // the list and false.
        stack.push_back(Entry{e.xcreatewindow.window, false});
        next.kind = Change::Created;
        next.changed = e.xcreatewindow.window;
        next.change = Said("created", e.xcreatewindow.window);
        break;
    case DestroyNotify:
        if (auto it = at(e.xdestroywindow.window); it != stack.end()) stack.erase(it);
        next.kind = Change::Destroyed;
        next.changed = e.xdestroywindow.window;
        next.change = Said("destroyed", e.xdestroywindow.window);
        break;
    case ReparentNotify:
        if (e.xreparent.parent == FRoot) {
            // Given back to the root (unmapped on the way, mapped again by a notice of its own).
            stack.push_back(Entry{e.xreparent.window, false});
            next.parent.erase(e.xreparent.window);
        } else {
            // Put into a frame, the window is no longer a root child. From this step on TopLevelAt
            // leads from it to the frame, while earlier steps, being copies, still show it on its
            // own.
            if (auto it = at(e.xreparent.window); it != stack.end()) stack.erase(it);
            next.parent[e.xreparent.window] = e.xreparent.parent;
        }
        next.kind = Change::Reparented;
        next.changed = e.xreparent.window;
        next.change = Said("reparented", e.xreparent.window);
        break;
    case MapNotify:
    case UnmapNotify: {
        const bool mapped = e.type == MapNotify;
        const ::Window w = mapped ? e.xmap.window : e.xunmap.window;
        if (auto it = at(w); it != stack.end()) it->mapped = mapped;
        next.kind = mapped ? Change::Mapped : Change::Unmapped;
        next.changed = w;
        next.change = Said(mapped ? "mapped" : "unmapped", w);
        break;
    }
    // Moves and size changes come as ConfigureNotify too, so a Restacked step may have the same
    // order as the one before it.
    case ConfigureNotify:
    case CirculateNotify: {
        const bool circulated = e.type == CirculateNotify;
        const ::Window w = circulated ? e.xcirculate.window : e.xconfigure.window;
        auto it = at(w);
        if (it == stack.end()) return;
        // Copied first, because the erase makes the iterator invalid; the sibling is looked up
        // after the erase for the same reason.
        const Entry moved = *it;
        stack.erase(it);
        if (circulated) {
            stack.insert(e.xcirculate.place == PlaceOnTop ? stack.end() : stack.begin(), moved);
        } else {
            // Directly above the sibling named, or at the bottom.
            auto below = at(e.xconfigure.above);
            // With A B C bottom first and C now directly above A, the erase leaves A B and
            // inserting one past A gives A C B.
            stack.insert(below == stack.end() ? stack.begin() : below + 1, moved);
        }
        next.kind = Change::Restacked;
        next.changed = w;
        next.change = Said("restacked", w);
        break;
    }
    default:
        return;
    }
    FSteps.push_back(std::move(next));
}

// Climbs from the window until it meets one that is in this step's stack. Gives 0 when the climb
// reaches the root or a window whose parent is not known.
unsigned long StackWatch::TopLevelAt(const Step& step, unsigned long window) {
    for (unsigned long w = window; w && w != FRoot;) {
        if (std::any_of(step.stack.begin(), step.stack.end(), [w](const Entry& e) { return e.window == w; }))
            return w;
        // The step's own parents come first, since they tell how things stood then rather than
        // now.
        if (auto up = step.parent.find(w); up != step.parent.end()) {
            w = up->second;
            continue;
        }
        // A window made inside another off the root (a manager's frame parts): no notice came; where it
        // is now tells.
        auto known = FParentsNow.find(w);
        if (known == FParentsNow.end()) {
            ::Window parent = 0;
            // A failed query leaves parent at 0, which ends the climb. The answer is kept, a 0
            // included, so the server is asked once for each window.
            ChildrenOf(FDisplay, w, &parent);
            known = FParentsNow.emplace(w, parent).first;
        }
        w = known->second;
    }
    return 0;
}

// Looks at root children alone: for a window inside a frame pass what TopLevelAt gives, or the
// answer is false.
bool StackWatch::Mapped(const Step& step, unsigned long window) {
    return std::any_of(step.stack.begin(), step.stack.end(),
                       [window](const Entry& e) { return e.window == window && e.mapped; });
}

namespace {
// The first mapped window past the window, going from first to last; 0 for none.
template <class It> unsigned long NextMapped(It first, It last, unsigned long window) {
    // The direction of the iterators decides what "past" means. For A, B (unmapped), C bottom
    // first, going forward from A gives C, and going in reverse from C gives A.
    auto it = std::find_if(first, last, [window](const StackWatch::Entry& e) { return e.window == window; });
    if (it == last) return 0;
    for (++it; it != last; ++it)
        if (it->mapped) return it->window;
    return 0;
}
} // namespace

unsigned long StackWatch::MappedAbove(const Step& step, unsigned long window) {
    return NextMapped(step.stack.begin(), step.stack.end(), window);
}

unsigned long StackWatch::MappedBelow(const Step& step, unsigned long window) {
    return NextMapped(step.stack.rbegin(), step.stack.rend(), window);
}

std::string StackWatch::Describe(const Step& step) {
    std::string out = step.change + "; on the screen, bottom first:";
    for (const Entry& e : step.stack)
        if (e.mapped) out += Said("", e.window);
    return out;
}

// False when either window is missing from the step or both are the same. Unmapped windows count
// too, as they keep their place in the order.
bool StackWatch::Higher(const Step& step, unsigned long upper, unsigned long lower) {
    auto at = [&step](unsigned long w) {
        return std::find_if(step.stack.begin(), step.stack.end(),
                            [w](const Entry& e) { return e.window == w; });
    };
    const auto u = at(upper), l = at(lower);
    return u != step.stack.end() && l != step.stack.end() && u > l;
}

StartupInfoWatch::StartupInfoWatch(const std::string& display) {
    FDisplay = XOpenDisplay(display.c_str());
    if (!FDisplay) return;
    // False creates the atom if it does not exist yet, so the watch also works when it starts
    // before the first sender.
    FBegin = XInternAtom(FDisplay, "_NET_STARTUP_INFO_BEGIN", False);
    FMore = XInternAtom(FDisplay, "_NET_STARTUP_INFO", False);
    // The messages are sent to the root for those who watch its properties.
    XSelectInput(FDisplay, DefaultRootWindow(FDisplay), PropertyChangeMask);
    // Once this returns the selection is in force, so a message sent afterwards is not missed.
    XSync(FDisplay, False);
}

StartupInfoWatch::~StartupInfoWatch() {
    if (FDisplay) XCloseDisplay(FDisplay);
}

const std::vector<std::string>& StartupInfoWatch::Messages() {
    if (!FDisplay) return FMessages;
    XSync(FDisplay, False);
    while (XPending(FDisplay) > 0) {
        XEvent e;
        XNextEvent(FDisplay, &e);
        // Selecting property changes also brings the root's PropertyNotify events, which are
        // passed over here.
        if (e.type != ClientMessage || e.xclient.format != 8) continue;
        const auto type = e.xclient.message_type;
        if (type != FBegin && type != FMore) continue;
        // Pieces are gathered by the window named in the message, so messages whose pieces arrive
        // interleaved stay apart. A begin piece drops whatever was left unfinished for that
        // window.
        std::string& text = FPartial[e.xclient.window];
        if (type == FBegin) text.clear();
        const char* bytes = e.xclient.data.b;
        const std::size_t size = sizeof e.xclient.data.b;
        // A piece holds 20 bytes and a zero byte ends the message. 45 characters take pieces of
        // 20, 20 and 5; exactly 20 take a second piece that starts with the zero and adds nothing.
        const std::size_t end = std::find(bytes, bytes + size, '\0') - bytes;
        text.append(bytes, end);
        if (end < size) {
            // Copied before the erase, which destroys the string that text refers to.
            FMessages.push_back(text);
            FPartial.erase(e.xclient.window);
        }
    }
    return FMessages;
}

GeometryWatch::GeometryWatch(const std::string& display, const std::vector<unsigned long>& windows)
    : FWatched(windows) {
    FDisplay = XOpenDisplay(display.c_str());
    if (!FDisplay) return;
    FRoot = DefaultRootWindow(FDisplay);
    // Selects events on each watched window and those it lies in, before the sync, so that later
    // changes to any of them are reported.
    for (unsigned long w : windows)
        Follow(w);
    int shapeError = 0;
    if (XShapeQueryExtension(FDisplay, &FShapeEvent, &shapeError))
        for (unsigned long w : windows)
            XShapeSelectInput(FDisplay, w, ShapeNotifyMask);
    else
        FShapeEvent = -1;
    // Sizes and positions are read after this mark, so the notices it leaves out are already in
    // the values read.
    XSync(FDisplay, False);
    // What changes from here on comes as notices; those made before the tree was read are in it.
    FFirstSerial = NextRequest(FDisplay);
    for (auto& [window, node] : FNodes) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(FDisplay, window, &a)) continue;
        node.x = a.x;
        node.y = a.y;
        node.w = a.width;
        node.h = a.height;
        node.border = a.border_width;
        // A mapped window inside an unmapped one is unviewable, not unmapped. Its own flag stays
        // true here, and PlaceOf combines the flags along the chain.
        node.mapped = a.map_state != IsUnmapped;
        Bool bounding = False, clip = False;
        int bx = 0, by = 0, cx = 0, cy = 0;
        unsigned bw = 0, bh = 0, cw = 0, ch = 0;
        if (FShapeEvent >= 0 &&
            XShapeQueryExtents(FDisplay, window, &bounding, &bx, &by, &bw, &bh, &clip, &cx, &cy, &cw, &ch)) {
            node.shaped = bounding;
            // Keeps the far edges rather than the size: a shape that starts at 10 and is 100 wide
            // ends at 110.
            node.shapeRight = bx + static_cast<int>(bw);
            node.shapeBottom = by + static_cast<int>(bh);
        }
    }
    Step first;
    for (unsigned long w : FWatched)
        first.places[w] = PlaceOf(w);
    FSteps.push_back(std::move(first));
}

GeometryWatch::~GeometryWatch() {
    if (FDisplay) XCloseDisplay(FDisplay);
}

void GeometryWatch::Follow(unsigned long window) {
    // Stops at a window already in the table, because the ones above it were followed when it was
    // added. New nodes get just their parent here; the caller fills in the rest.
    for (unsigned long at = window; at && at != FRoot && !FNodes.count(at);) {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(FDisplay, at, &root, &parent, &children, &count)) return;
        if (children) XFree(children);
        XSelectInput(FDisplay, at, StructureNotifyMask);
        FNodes[at].parent = parent;
        at = parent;
    }
}

GeometryWatch::Place GeometryWatch::PlaceOf(unsigned long window) const {
    Place place;
    auto it = FNodes.find(window);
    if (it == FNodes.end()) return place;
    // Each window's inside starts within its border, at its place in the inside of the one it lies in.
    int x = 0, y = 0;
    bool shown = true;
    for (unsigned long at = window; at && at != FRoot;) {
        auto node = FNodes.find(at);
        if (node == FNodes.end()) return place;
        // For a window at 4,20 without a border, in a frame at 100,50 with a border of 1, the sums
        // are 4 + 101 = 105 and 20 + 51 = 71.
        x += node->second.x + node->second.border;
        y += node->second.y + node->second.border;
        shown = shown && node->second.mapped;
        at = node->second.parent;
    }
    const Node& own = it->second;
    place.rect = win::RECT{x, y, x + own.w, y + own.h};
    place.shown = shown;
    // An unshaped window reaches to its full size, so callers can compare shape with the size of
    // rect in both cases.
    place.shape = own.shaped ? win::SIZE{own.shapeRight, own.shapeBottom} : win::SIZE{own.w, own.h};
    return place;
}

const std::vector<GeometryWatch::Step>& GeometryWatch::Steps() {
    TakeNotices(FDisplay, FFirstSerial, [this](const XEvent& e) { Take(&e); });
    return FSteps;
}

void GeometryWatch::Take(const void* raw) {
    const XEvent& e = *static_cast<const XEvent*>(raw);
    unsigned long changed = 0;
    switch (e.type) {
    case ConfigureNotify: {
        // A manager's own notice of where it put a window is no change on the server.
        if (e.xconfigure.send_event || e.xconfigure.event != e.xconfigure.window) return;
        auto it = FNodes.find(e.xconfigure.window);
        if (it == FNodes.end()) return;
        Node& node = it->second;
        node.x = e.xconfigure.x;
        node.y = e.xconfigure.y;
        node.w = e.xconfigure.width;
        node.h = e.xconfigure.height;
        node.border = e.xconfigure.border_width;
        changed = e.xconfigure.window;
        break;
    }
    case MapNotify:
    case UnmapNotify: {
        const ::Window w = e.type == MapNotify ? e.xmap.window : e.xunmap.window;
        // The event field names the window on which the notice was selected; equal to w, it is the
        // window's own notice and not one told to its parent.
        if ((e.type == MapNotify ? e.xmap.event : e.xunmap.event) != w) return;
        auto it = FNodes.find(w);
        if (it == FNodes.end()) return;
        it->second.mapped = e.type == MapNotify;
        changed = w;
        break;
    }
    case ReparentNotify: {
        if (e.xreparent.event != e.xreparent.window) return;
        auto it = FNodes.find(e.xreparent.window);
        if (it == FNodes.end()) return;
        it->second.parent = e.xreparent.parent;
        it->second.x = e.xreparent.x;
        it->second.y = e.xreparent.y;
        // Must come before the loop below, which stops at the first window missing from the table.
        // It also selects events on the new parents, so their later moves are seen.
        Follow(e.xreparent.parent);
        // The new windows it lies in, as they are now (a frame made for it just before).
        for (unsigned long at = e.xreparent.parent; at && at != FRoot;) {
            auto node = FNodes.find(at);
            if (node == FNodes.end()) break;
            XWindowAttributes a{};
            if (XGetWindowAttributes(FDisplay, at, &a)) {
                node->second.x = a.x;
                node->second.y = a.y;
                node->second.w = a.width;
                node->second.h = a.height;
                node->second.border = a.border_width;
                node->second.mapped = a.map_state != IsUnmapped;
            }
            at = node->second.parent;
        }
        changed = e.xreparent.window;
        break;
    }
    default: {
        // The extension's event numbers start at a base known at run time, so this cannot be a
        // case label; -1 stands for no extension.
        if (FShapeEvent < 0 || e.type != FShapeEvent + ShapeNotify) return;
        const auto& shape = reinterpret_cast<const XShapeEvent&>(e);
        auto it = FNodes.find(shape.window);
        if (shape.kind != ShapeBounding || it == FNodes.end()) return;
        it->second.shaped = shape.shaped;
        // Stored even when the window has lost its shape, as PlaceOf then uses the window's size
        // instead.
        it->second.shapeRight = shape.x + shape.width;
        it->second.shapeBottom = shape.y + shape.height;
        changed = shape.window;
        break;
    }
    }
    Step next;
    next.changed = changed;
    // False when a window around a watched one changed, such as its frame.
    next.ownChange = std::count(FWatched.begin(), FWatched.end(), changed) > 0;
    // All places are worked out again, because a frame moved by 10 shifts the window inside by 10
    // without a notice from that window.
    for (unsigned long w : FWatched)
        next.places[w] = PlaceOf(w);
    FSteps.push_back(std::move(next));
}

std::string GeometryWatch::Describe(const Step& step) {
    std::string out;
    char text[160];
    std::snprintf(text, sizeof text, "0x%lx changed:", step.changed);
    out += text;
    for (const auto& [window, place] : step.places) {
        // The casts match %ld whatever integer type the fields have. A shown window reads like "
        // 0x1400003 (105,71 300x200, shape to 300x200)".
        std::snprintf(text, sizeof text, " 0x%lx %s(%ld,%ld %ldx%ld, shape to %ldx%ld)", window,
                      place.shown ? "" : "hidden ", static_cast<long>(place.rect.left),
                      static_cast<long>(place.rect.top),
                      static_cast<long>(place.rect.right - place.rect.left),
                      static_cast<long>(place.rect.bottom - place.rect.top),
                      static_cast<long>(place.shape.cx), static_cast<long>(place.shape.cy));
        out += text;
    }
    return out;
}

} // namespace x11test
