// Stacking and focus under a window manager. A reparenting manager puts each managed window into a
// frame of its own, so our windows are no longer siblings of each other: a stacking request that
// names one of them as the sibling of another fails, and so does giving the focus to a window the
// manager has not mapped yet. Framed windows are stacked through the manager; the focus goes only to
// viewable windows, and again once a window is mapped.
#include "platform/win/backends/x11/X11Internal.h"

#include "platform/win/backends/x11/X11Connection.h"

namespace x11 {

namespace {
constexpr long kSourcePager = 2; // the source of a stacking request that sets the order outright
}

void Connection::NoteParent(XId window, XId parent) {
    if (!FWindows.count(window)) return;
    if (parent == FRoot)
        FFramed.erase(window);
    else
        FFramed.insert(window);
    FLastFramedOrder.clear();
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

bool Connection::HasFocus(XId window) {
    ::Window focus = None;
    int revert = 0;
    XGetInputFocus(FDisplay, &focus, &revert);
    return focus == window;
}

void Connection::Restack(const std::vector<XId>& topToBottom) {
    // Under a manager a managed window may be put into a frame at any moment, before we hear of it:
    // all of them go through the manager, and only the override-redirect ones are stacked here.
    const bool manager = WindowManagerRunning();
    std::vector<XId> framed;
    std::vector<::Window> own;
    for (XId w : topToBottom)
        if (FFramed.count(w) || (manager && FManaged.count(w)))
            framed.push_back(w);
        else
            own.push_back(w);
    RestackFramed(framed);
    if (!own.empty()) {
        // Raising the first keeps the program's stack above other programs' windows.
        XRaiseWindow(FDisplay, own.front());
        if (own.size() > 1) XRestackWindows(FDisplay, own.data(), static_cast<int>(own.size()));
    }
    XFlush(FDisplay);
}

void Connection::RestackFramed(const std::vector<XId>& topToBottom) {
    // The manager keeps the order it was given: asking again for the same order only makes it work.
    if (topToBottom.empty() || topToBottom == FLastFramedOrder) return;
    FLastFramedOrder = topToBottom;
    if (!WindowManagerRunning()) {
        // A manager that does not take stacking requests still honours a raise of a managed window.
        XRaiseWindow(FDisplay, topToBottom.front());
        return;
    }
    auto request = [this](XId window, XId sibling, int detail) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window;
        e.xclient.message_type = Intern("_NET_RESTACK_WINDOW");
        e.xclient.format = 32;
        e.xclient.data.l[0] = kSourcePager;
        e.xclient.data.l[1] = static_cast<long>(sibling);
        e.xclient.data.l[2] = detail;
        XSendEvent(FDisplay, FRoot, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    };
    request(topToBottom.front(), None, Above);
    for (size_t i = 1; i < topToBottom.size(); ++i)
        request(topToBottom[i], topToBottom[i - 1], Below);
}

} // namespace x11
