// Stacking and focus under a window manager. A reparenting manager puts each managed window into a
// frame of its own, so our windows are no longer siblings of each other: a stacking request that
// names one of them as the sibling of another fails, and so does giving the focus to a window the
// manager has not mapped yet. Framed windows are stacked through the manager, which is only ever
// asked to raise: it keeps an owned window above its owner itself (WM_TRANSIENT_FOR), and a request
// to put a window below another would send it under other programs' windows too. The focus goes only
// to viewable windows, and never to ours once the user has gone to another program. A drop shadow is
// an override-redirect window of ours that follows its owner's frame down the stack, whoever moves
// that frame, and is on the screen only while that frame is. A manager that keeps the windows it does
// not manage above its own leaves a shadow no place below its frame: there the shadow lies directly
// above the frame instead, which looks the same (its picture is clear where its form covers it), and
// only while the frame is the topmost window the manager manages, as above any other it would darken
// that window.
#include "platform/win/backends/x11/X11Internal.h"

#include "platform/win/backends/x11/X11Connection.h"

#include <algorithm>

namespace x11 {

namespace {
constexpr long kSourcePager = 2; // a request on the user's behalf: the manager follows it as asked
} // namespace

void Connection::NoteParent(XId window, XId parent) {
    if (!FWindows.count(window)) return;
    if (parent == FRoot)
        FFramed.erase(window);
    else
        FFramed.insert(window);
    FFrameOf.erase(window);
    for (const auto& [shadow, entry] : FBeneath)
        if (entry.owner == window) PlaceBeneath(shadow);
}

XId Connection::FrameOf(XId window) {
    if (auto it = FFrameOf.find(window); it != FFrameOf.end()) return it->second;
    ErrorTrap trap(FDisplay);
    XId at = window;
    for (;;) {
        ::Window root = None, parent = None, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(FDisplay, at, &root, &parent, &children, &count)) return kNoXId;
        if (children) XFree(children);
        if (parent == FRoot || parent == None) break;
        at = parent;
    }
    if (trap.Failed()) return kNoXId;
    FFrameOf[window] = at;
    return at;
}

void Connection::KeepBeneath(XId window, XId owner) {
    Beneath& entry = FBeneath[window];
    entry.owner = owner;
    if (!owner) {
        // Nothing to lie below: off the screen until it has an owner.
        TakeOff(window, entry);
        return;
    }
    if (!FWatchingRoot) {
        // The root's children's restacks, other programs' included, from now on, and the stack they
        // change as it is now.
        XWindowAttributes root{};
        if (XGetWindowAttributes(FDisplay, FRoot, &root))
            XSelectInput(FDisplay, FRoot, root.your_event_mask | SubstructureNotifyMask);
        FWatchingRoot = true;
        ReadRootStack();
    }
    PlaceBeneath(window);
}

void Connection::ReadRootStack() {
    // The notices of changes the read below already shows carry a lower serial than the read.
    FRootStackSerial = NextRequest(FDisplay);
    FRootStack.clear();
    ErrorTrap trap(FDisplay); // the windows may go at any moment
    ::Window root = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(FDisplay, FRoot, &root, &parent, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) {
        // One gone before it is asked about is taken off by the notice of its end.
        XWindowAttributes a{};
        const bool known = XGetWindowAttributes(FDisplay, children[i], &a);
        FRootStack.push_back(
            RootChild{children[i], known && a.map_state != IsUnmapped, known && a.override_redirect});
    }
    if (children) XFree(children);
}

void Connection::FollowRootStack(const void* xevent) {
    const XEvent& xe = *static_cast<const XEvent*>(xevent);
    if (xe.xany.serial < FRootStackSerial) return;
    auto at = [this](XId window) {
        return std::find_if(FRootStack.begin(), FRootStack.end(),
                            [window](const RootChild& c) { return c.window == window; });
    };
    switch (xe.type) {
    case CreateNotify:
        FRootStack.push_back(
            RootChild{xe.xcreatewindow.window, false, xe.xcreatewindow.override_redirect != 0});
        break;
    case DestroyNotify:
        if (auto it = at(xe.xdestroywindow.window); it != FRootStack.end()) FRootStack.erase(it);
        break;
    case ReparentNotify:
        // Taken into a frame, or given back to the root, on top and unmapped (a notice of its own maps it).
        if (auto it = at(xe.xreparent.window); it != FRootStack.end()) FRootStack.erase(it);
        if (xe.xreparent.parent == FRoot)
            FRootStack.push_back(RootChild{xe.xreparent.window, false, xe.xreparent.override_redirect != 0});
        break;
    case MapNotify:
        if (auto it = at(xe.xmap.window); it != FRootStack.end()) {
            it->mapped = true;
            it->overrideRedirect = xe.xmap.override_redirect != 0;
        }
        break;
    case UnmapNotify:
        if (auto it = at(xe.xunmap.window); it != FRootStack.end()) it->mapped = false;
        break;
    case ConfigureNotify:
    case CirculateNotify: {
        const bool circulated = xe.type == CirculateNotify;
        auto it = at(circulated ? xe.xcirculate.window : xe.xconfigure.window);
        if (it == FRootStack.end()) break;
        const RootChild moved = *it;
        FRootStack.erase(it);
        if (circulated) {
            FRootStack.insert(xe.xcirculate.place == PlaceOnTop ? FRootStack.end() : FRootStack.begin(),
                              moved);
        } else {
            // Directly above the sibling named, or at the bottom.
            const auto below = at(xe.xconfigure.above);
            FRootStack.insert(below == FRootStack.end() ? FRootStack.begin() : below + 1, moved);
        }
        break;
    }
    default:
        break;
    }
}

void Connection::ShowBeneath(XId window, bool show) {
    auto it = FBeneath.find(window);
    if (it == FBeneath.end()) return;
    it->second.shown = show;
    if (show)
        PlaceBeneath(window);
    else
        TakeOff(window, it->second);
}

void Connection::PlaceBeneath(XId window) {
    auto it = FBeneath.find(window);
    if (it == FBeneath.end()) return;
    Beneath& entry = it->second;
    if (!entry.owner) return;
    if (FShadowsOnTop) {
        ShowAboveFrame(window, entry, TopManaged());
        return;
    }
    const XId owner = entry.owner;
    // In its place as it shows: never for a moment above its owner, nor alone where the owner is still
    // to come. The two requests go together, so that nothing the manager does to the frame comes
    // between them; the frame is looked up afresh, as the manager may have just put the owner in it.
    const bool show = entry.shown && !entry.mapped && Viewable(owner);
    if (show) FFrameOf.erase(owner);
    const XId frame = FrameOf(owner);
    if (!frame) return;
    // The frame may go at any moment (the manager ends, or lets go of the owner).
    ErrorTrap trap(FDisplay);
    XWindowChanges below{};
    below.sibling = static_cast<::Window>(frame);
    below.stack_mode = Below;
    XConfigureWindow(FDisplay, window, CWSibling | CWStackMode, &below);
    if (show) XMapWindow(FDisplay, window);
    if (trap.Failed()) {
        FFrameOf.erase(owner);
        if (show) XUnmapWindow(FDisplay, window);
        return;
    }
    if (show) entry.mapped = true;
}

void Connection::ShowAboveFrame(XId window, Beneath& entry, XId topManaged) {
    if (!entry.shown || !Viewable(entry.owner)) {
        TakeOff(window, entry);
        return;
    }
    // Looked up afresh as it shows: the manager may have just put the owner in a frame.
    if (!entry.mapped) FFrameOf.erase(entry.owner);
    const XId frame = FrameOf(entry.owner);
    if (!frame || topManaged != frame) {
        TakeOff(window, entry);
        return;
    }
    // Where the manager keeps it, right above the frame, from its first moment on the screen; once
    // there it is left alone, as each restack of ours would only have the manager restack it again.
    if (entry.mapped) return;
    ErrorTrap trap(FDisplay);
    XWindowChanges above{};
    above.sibling = static_cast<::Window>(frame);
    above.stack_mode = Above;
    XConfigureWindow(FDisplay, window, CWSibling | CWStackMode, &above);
    XMapWindow(FDisplay, window);
    if (trap.Failed()) {
        FFrameOf.erase(entry.owner);
        XUnmapWindow(FDisplay, window);
        return;
    }
    entry.mapped = true;
}

XId Connection::TopManaged() const {
    for (auto w = FRootStack.rbegin(); w != FRootStack.rend(); ++w)
        if (w->mapped && !w->overrideRedirect) return w->window;
    return kNoXId;
}

void Connection::PlaceAllShadows() {
    if (!FShadowsOnTop) {
        for (const auto& [shadow, entry] : FBeneath)
            PlaceBeneath(shadow);
        return;
    }
    const XId top = TopManaged();
    FTopPlaced = top;
    for (auto& [shadow, entry] : FBeneath)
        if (entry.owner) ShowAboveFrame(shadow, entry, top);
}

void Connection::TakeOff(XId shadow, Beneath& entry) {
    if (entry.mapped) XUnmapWindow(FDisplay, shadow);
    entry.mapped = false;
}

void Connection::FollowOwnerMap(XId window, bool mapped) {
    for (auto& [shadow, entry] : FBeneath) {
        const auto frame = FFrameOf.find(entry.owner);
        if (entry.owner != window && (frame == FFrameOf.end() || frame->second != window)) continue;
        if (mapped) {
            if (entry.shown && !entry.mapped) PlaceBeneath(shadow);
        } else {
            TakeOff(shadow, entry);
        }
    }
}

int Connection::PlaceOfShadow(XId window) {
    auto it = FBeneath.find(window);
    auto frame = it == FBeneath.end() ? FFrameOf.end() : FFrameOf.find(it->second.owner);
    if (frame == FFrameOf.end()) return 0;
    auto at = [this](XId w) {
        return std::find_if(FRootStack.begin(), FRootStack.end(),
                            [w](const RootChild& c) { return c.window == w; });
    };
    const auto shadow = at(window), over = at(frame->second);
    if (shadow == FRootStack.end() || over == FRootStack.end()) return 0;
    return shadow > over ? 1 : shadow + 1 == over ? 0 : -1;
}

void Connection::FollowRootChange(void* xevent) {
    const XEvent& xe = *static_cast<const XEvent*>(xevent);
    FollowRootStack(&xe);
    if (FBeneath.empty()) return;
    if (FShadowsOnTop) {
        // Any window coming, going or restacked may change which window the manager keeps on top; the
        // shadows move only when it does. A window moved or sized, or one the manager does not manage,
        // changes nothing of theirs.
        if (TopManaged() != FTopPlaced) PlaceAllShadows();
        return;
    }
    if (xe.type == MapNotify || xe.type == UnmapNotify) {
        // A frame (or an owner without one) came on the screen or went off it; our shadows' own
        // notices change nothing.
        const ::Window window = xe.type == MapNotify ? xe.xmap.window : xe.xunmap.window;
        if (!FBeneath.count(window)) FollowOwnerMap(window, xe.type == MapNotify);
        return;
    }
    if (xe.type != ConfigureNotify) return;
    // The window changed sits right above `above` now.
    const XId changed = xe.xconfigure.window, above = xe.xconfigure.above;
    if (auto own = FBeneath.find(changed); own != FBeneath.end()) {
        // A shadow is restacked by us alone, and only ever to directly below its owner; a manager
        // that keeps the windows it does not manage above those it does moves it over them, at once
        // or at its next restacking. Under such a manager shadows lie above their frames from its
        // first such raise on: put back below, the shadow would only go up and down with each of
        // them, over other windows too. Our own putting it back (the shadow in its place) is no raise.
        if (above == own->second.above) return;
        own->second.above = above;
        const int place = PlaceOfShadow(changed);
        if (place > 0) {
            FShadowsOnTop = true;
            PlaceAllShadows();
            return;
        }
        if (place != 0) PlaceBeneath(changed);
        return;
    }
    std::vector<XId> astray;
    for (const auto& [shadow, entry] : FBeneath) {
        auto frame = FFrameOf.find(entry.owner);
        if (frame == FFrameOf.end()) continue;
        if ((changed == frame->second && above != shadow) || (above == shadow && changed != frame->second))
            astray.push_back(shadow);
    }
    for (XId shadow : astray)
        PlaceBeneath(shadow);
}

bool Connection::WindowManagerRunning() {
    if (FWindowManager >= 0) return FWindowManager != 0;
    // The manager names a check window on the root, and the window names itself: a name left behind by
    // a manager that ended names a window that is gone or no longer says so.
    ::Atom check = Intern("_NET_SUPPORTING_WM_CHECK");
    std::vector<unsigned char> data;
    unsigned long items = 0;
    bool running = false;
    if (ReadProperty(FDisplay, FRoot, check, XA_WINDOW, 32, data, &items) && items == 1) {
        const ::Window named = reinterpret_cast<const long*>(data.data())[0];
        ErrorTrap trap(FDisplay);
        std::vector<unsigned char> self;
        unsigned long selfItems = 0;
        running = ReadProperty(FDisplay, named, check, XA_WINDOW, 32, self, &selfItems) && selfItems == 1 &&
                  static_cast<::Window>(reinterpret_cast<const long*>(self.data())[0]) == named;
        running = running && !trap.Failed();
    }
    FWindowManager = running ? 1 : 0;
    return running;
}

bool Connection::Viewable(XId window) {
    XWindowAttributes a{};
    return XGetWindowAttributes(FDisplay, window, &a) && a.map_state == IsViewable;
}

bool Connection::PlaceNow(XId window, win::RECT& place) {
    XWindowAttributes a{};
    int x = 0, y = 0;
    ::Window child = None;
    if (!XGetWindowAttributes(FDisplay, window, &a) ||
        !XTranslateCoordinates(FDisplay, window, FRoot, 0, 0, &x, &y, &child))
        return false;
    place = win::RECT{x, y, x + a.width, y + a.height};
    return true;
}

bool Connection::HasFocus(XId window) {
    ::Window focus = None;
    int revert = 0;
    XGetInputFocus(FDisplay, &focus, &revert);
    return focus == window;
}

bool Connection::FocusElsewhere() {
    ::Window focus = None;
    int revert = 0;
    XGetInputFocus(FDisplay, &focus, &revert);
    if (focus == None || focus == PointerRoot || focus == FRoot || FWindows.count(focus)) return false;
    if (!InOthersClient(focus)) return false;
    // Where the user last was with us, they are waiting for us, not working there: the window we were
    // started from, one the manager focused when our launcher closed or when a window of ours went
    // away (a stand-in given back to us), or one they had gone to before they brought us back. After
    // an act with us the focus may be on its way to us as we look (the manager answering the user's
    // click), and setting it again where it was with the act's time would take it back: the manager's
    // own record of its changes tells instead.
    const bool moved = FUserActed ? ActiveChangedSince(FUserTime) : FocusMovedSince(FUserTime);
    return moved && UserInputSince(FUserTime);
}

bool Connection::ReadActive(XId& active) {
    // Read, every change made to the record before the read has its notice queued, and the read
    // shows it. A notice of a change made after the read may be queued too by the time the notices
    // are looked through (the manager clears the record as the focus leaves another program, and
    // names our window a moment later): that change is not in what was read, and its notice stays
    // for the event loop, which reads again. Taken here, the window the manager activated would be
    // heard of as none, and a disabled owner that handed the focus to its dialog with an older time,
    // which the server refused, would never be told to hand it on again.
    const ::Atom name = Intern("_NET_ACTIVE_WINDOW");
    const unsigned long read = NextRequest(FDisplay);
    std::vector<unsigned char> data;
    unsigned long items = 0;
    if (!ReadProperty(FDisplay, FRoot, name, XA_WINDOW, 32, data, &items)) return false;
    active = items >= 1 ? static_cast<XId>(reinterpret_cast<const long*>(data.data())[0]) : 0;
    PropertyNotice wanted{FRoot, name, read};
    for (XEvent e; XCheckIfEvent(FDisplay, &e, IsPropertyNotice, reinterpret_cast<XPointer>(&wanted));)
        FActiveChanged = e.xproperty.time;
    return true;
}

bool Connection::ActiveChangedSince(unsigned long time) {
    XId active = 0;
    return !ReadActive(active) || Later(FActiveChanged, time);
}

void Connection::NoteActivated(XId window) {
    XId active = 0;
    if (ReadActive(active) && active == window) FActivated = FActiveChanged;
}

unsigned long Connection::FocusTime() const {
    return Later(FActivated, FUserTime) ? FActivated : FUserTime;
}

bool Connection::InOthersClient(XId window) {
    // A manager marks each window it manages with WM_STATE; the focus may be on a window inside one.
    // The windows on the way may go at any moment.
    ErrorTrap trap(FDisplay);
    const ::Atom state = Intern("WM_STATE");
    for (XId at = window; at && at != FRoot;) {
        if (FWindows.count(at)) return false;
        ::Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        const bool read = XGetWindowProperty(FDisplay, at, state, 0, 0, False, AnyPropertyType, &type,
                                             &format, &items, &after, &data) == Success;
        if (data) XFree(data);
        if (!read) return false;
        if (type != None) return true;
        ::Window root = None, parent = None, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(FDisplay, at, &root, &parent, &children, &count)) return false;
        if (children) XFree(children);
        at = parent;
    }
    return false;
}

void Connection::Restack(const std::vector<XId>& topToBottom) {
    // Under a manager a managed window may be put into a frame at any moment, before we hear of it:
    // all of them go through the manager, and only the override-redirect ones are stacked here.
    const bool manager = WindowManagerRunning();
    std::vector<XId> framed, shadows;
    std::vector<::Window> own;
    for (XId w : topToBottom)
        if (FBeneath.count(w))
            shadows.push_back(w);
        else if (FFramed.count(w) || (manager && FManaged.count(w)))
            framed.push_back(w);
        else
            own.push_back(w);
    RestackFramed(framed);
    if (!own.empty()) {
        // Raising the first keeps the program's stack above other programs' windows.
        XRaiseWindow(FDisplay, own.front());
        if (own.size() > 1) XRestackWindows(FDisplay, own.data(), static_cast<int>(own.size()));
    }
    for (XId w : shadows)
        PlaceBeneath(w);
    XFlush(FDisplay);
}

namespace {

// The windows to raise, top first, to go from the order last asked for to the new one by raises
// alone: from the bottom up, the windows still in the order they had (each below the one above it)
// stay; the first that is not (it was below a window it is above now, or it is new here) and every
// window above it are raised, lowest first.
std::vector<XId> RaisesFor(const std::vector<XId>& last, const std::vector<XId>& now) {
    std::size_t kept = now.size();
    std::size_t below = last.size(); // where the window under the one looked at stood in `last`
    while (kept > 0) {
        auto at = std::find(last.begin(), last.end(), now[kept - 1]);
        const auto place = static_cast<std::size_t>(at - last.begin());
        if (at == last.end() || place > below) break;
        below = place;
        --kept;
    }
    return std::vector<XId>(now.begin(), now.begin() + static_cast<std::ptrdiff_t>(kept));
}

} // namespace

void Connection::RestackFramed(const std::vector<XId>& topToBottom) {
    // The manager keeps the order it was given: asking again for the same order only makes it work.
    if (topToBottom.empty() || topToBottom == FLastFramedOrder) return;
    std::vector<XId> raises = RaisesFor(FLastFramedOrder, topToBottom);
    FLastFramedOrder = topToBottom;
    if (!WindowManagerRunning()) {
        // A manager that does not take stacking requests still honours a raise of a managed window.
        XRaiseWindow(FDisplay, topToBottom.front());
        return;
    }
    // A window comes to the front with the windows it is kept above: a dialog is not left alone over
    // another program's window that covers its owner.
    for (std::size_t i = 0; i < raises.size(); ++i)
        if (auto owner = FOwners.find(raises[i]);
            owner != FOwners.end() && std::count(topToBottom.begin(), topToBottom.end(), owner->second) &&
            !std::count(raises.begin(), raises.end(), owner->second))
            raises.push_back(owner->second);
    // Lowest first, in the new order.
    std::vector<XId> lowestFirst;
    for (auto w = topToBottom.rbegin(); w != topToBottom.rend(); ++w)
        if (std::count(raises.begin(), raises.end(), *w)) lowestFirst.push_back(*w);
    for (XId w : lowestFirst) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = Intern("_NET_RESTACK_WINDOW");
        e.xclient.format = 32;
        e.xclient.data.l[0] = kSourcePager;
        e.xclient.data.l[1] = None;
        e.xclient.data.l[2] = Above;
        XSendEvent(FDisplay, FRoot, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }
}

} // namespace x11
