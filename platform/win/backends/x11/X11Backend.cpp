#include "platform/win/backends/x11/X11Backend.h"
#include "platform/win/backends/Shadow.h"

#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Surface.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace win::backend {

namespace {

// How long reading the clipboard waits for the owning program.
constexpr int kClipboardTimeoutMs = 1000;
// Bounds asked for and not yet seen back; older requests are forgotten past this many.
constexpr std::size_t kMaxPendingBounds = 32;

// The standard cursor numbers (IDC_*) and their shapes.
struct StandardCursorEntry {
    int id;
    x11::CursorKind kind;
};
constexpr StandardCursorEntry kStandardCursors[] = {
    {32512, x11::CursorKind::Arrow},       {32513, x11::CursorKind::IBeam},
    {32514, x11::CursorKind::Wait},        {32515, x11::CursorKind::Cross},
    {32516, x11::CursorKind::UpArrow},     {32642, x11::CursorKind::SizeNWSE},
    {32643, x11::CursorKind::SizeNESW},    {32644, x11::CursorKind::SizeWE},
    {32645, x11::CursorKind::SizeNS},      {32646, x11::CursorKind::SizeAll},
    {32648, x11::CursorKind::No},          {32649, x11::CursorKind::Hand},
    {32650, x11::CursorKind::AppStarting}, {32651, x11::CursorKind::Help},
};

unsigned Modifiers(unsigned x) {
    unsigned m = 0;
    if (x & x11::ModLeftButton) m |= kModLeftButton;
    if (x & x11::ModRightButton) m |= kModRightButton;
    if (x & x11::ModMiddleButton) m |= kModMiddleButton;
    if (x & x11::ModShift) m |= kModShift;
    if (x & x11::ModControl) m |= kModControl;
    if (x & x11::ModAlt) m |= kModAlt;
    return m;
}

unsigned ButtonBit(MouseButton b) {
    switch (b) {
    case MouseButton::Left:
        return kModLeftButton;
    case MouseButton::Right:
        return kModRightButton;
    case MouseButton::Middle:
        return kModMiddleButton;
    }
    return 0;
}

} // namespace

std::unique_ptr<Backend> CreateX11Backend() {
    return X11Backend::Open();
}

std::unique_ptr<X11Backend> X11Backend::Open(const char* display) {
    auto c = x11::Connection::Open(display);
    if (!c) return nullptr;
    return std::unique_ptr<X11Backend>(new X11Backend(std::move(c)));
}

X11Backend::X11Backend(std::unique_ptr<x11::Connection> connection)
    : FC(std::move(connection)), FTray(std::make_unique<X11Tray>(*FC, *this)) {
    FWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

X11Backend::~X11Backend() {
    FTray.reset(); // its tip is one of the windows
    FWindows.clear();
    if (!FC->Lost())
        for (auto& [key, cursor] : FPictureCursors)
            FC->FreeCursor(cursor);
    if (FWakeFd >= 0) close(FWakeFd);
}

bool X11Backend::ShownFits(const Native& n) {
    return n.shown && Fits(*n.shown, n.window->Bounds());
}

X11Backend::Native* X11Backend::Lookup(NativeId window) {
    // Once the server is gone a window's requests have no one to reach and some would wait for an
    // answer forever: they are dropped here. The connection still frees its client-side records when
    // it closes.
    if (FC->Lost()) return nullptr;
    auto it = FWindows.find(window);
    return it == FWindows.end() ? nullptr : &it->second;
}

x11::Window* X11Backend::Find(NativeId window) {
    Native* n = Lookup(window);
    return n ? n->window.get() : nullptr;
}

// ---- screen -------------------------------------------------------------------------------------

std::vector<MonitorDesc> X11Backend::Monitors() {
    // Without a server the screen stays as it was last seen.
    if (FC->Lost()) return FMonitors;
    FMonitors.clear();
    for (const auto& m : FC->Monitors())
        FMonitors.push_back(MonitorDesc{m.bounds, m.workArea, m.primary});
    return FMonitors;
}

bool X11Backend::HasCompositor() {
    return !FC->Lost() && FC->LayeredSupported();
}

std::unique_ptr<gdi::Surface> X11Backend::CaptureScreen(const win::RECT& r) {
    if (FC->Lost())
        return std::make_unique<gdi::Surface>(std::max<int>(1, r.right - r.left),
                                              std::max<int>(1, r.bottom - r.top), 32);
    return FC->CaptureScreen(r);
}

void X11Backend::SetScreenOverlay(std::shared_ptr<const gdi::Surface> xorPixels, win::POINT origin) {
    // Gone first, so that the picture taken below is of the screen without it.
    if (FOverlay) {
        DestroyNative(FOverlay);
        FOverlay = 0;
    }
    if (!xorPixels || FC->Lost()) return;
    std::vector<win::RECT> runs; // screen coordinates
    win::RECT box{0, 0, 0, 0};
    for (int y = 0; y < xorPixels->Height(); ++y) {
        const gdi::Pixel* row = xorPixels->Row32(y);
        for (int x = 0; x < xorPixels->Width();) {
            if (!(row[x] & 0x00FFFFFFu)) {
                ++x;
                continue;
            }
            int start = x;
            while (x < xorPixels->Width() && (row[x] & 0x00FFFFFFu))
                ++x;
            win::RECT r{origin.x + start, origin.y + y, origin.x + x, origin.y + y + 1};
            runs.push_back(r);
            win::UnionRect(&box, &box, &r);
        }
    }
    if (runs.empty()) return;
    std::unique_ptr<gdi::Surface> under = CaptureScreen(box);
    auto picture = std::make_shared<gdi::Surface>(box.right - box.left, box.bottom - box.top, 32);
    for (int y = 0; y < picture->Height(); ++y) {
        const gdi::Pixel* delta = xorPixels->Row32(box.top - origin.y + y) + (box.left - origin.x);
        gdi::Pixel* out = picture->Row32(y);
        for (int x = 0; x < picture->Width(); ++x) {
            gdi::Pixel below = under && y < under->Height() && x < under->Width() ? under->Row32(y)[x] : 0;
            out[x] = 0xFF000000u | ((below ^ delta[x]) & 0x00FFFFFFu);
        }
    }
    NativeWindowDesc d;
    d.Kind = NativeKind::Glow; // unmanaged, no window type, never focused
    d.Rect = box;
    d.TopMost = true;
    d.ToolWindow = true;
    FOverlay = CreateNative(d);
    if (!FOverlay) return;
    for (win::RECT& r : runs)
        win::OffsetRect(&r, -box.left, -box.top);
    const std::vector<win::RECT> noInput;
    SetShape(FOverlay, &runs, &noInput);
    ShowNative(FOverlay, true, false);
    Present(FOverlay, picture, win::RECT{0, 0, picture->Width(), picture->Height()});
}

bool X11Backend::SetTrayIcon(std::uint64_t key, const TrayIconDesc* icon) {
    return FTray->SetIcon(key, icon);
}

// ---- native windows -----------------------------------------------------------------------------

NativeId X11Backend::CreateNative(const NativeWindowDesc& desc) {
    if (FC->Lost()) return 0;
    x11::WindowParams p;
    p.kind = desc.Kind == NativeKind::Managed ? x11::WindowKind::Managed : x11::WindowKind::Popup;
    p.bounds = desc.Rect;
    p.argb = desc.Layered && FC->LayeredSupported();
    p.toolWindow = desc.ToolWindow;
    p.noFocus = desc.NoActivate;
    p.owner = static_cast<x11::XId>(desc.Owner);
    p.beneathOwner = desc.Kind == NativeKind::Shadow;
    p.title = desc.Title;
    switch (desc.Kind) {
    case NativeKind::Popup:
        p.popupType = "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU";
        break;
    case NativeKind::Menu:
        p.popupType = "_NET_WM_WINDOW_TYPE_POPUP_MENU";
        break;
    case NativeKind::Hint:
        p.popupType = "_NET_WM_WINDOW_TYPE_TOOLTIP";
        break;
    default:
        break; // forms are typed by their tool-window flag; glows and shadows are just pixels
    }
    auto window = std::make_unique<x11::Window>(*FC, p);
    if (!window->Id()) return 0;
    if (desc.TopMost) window->SetTopMost(true);
    NativeId id = static_cast<NativeId>(window->Id());
    Native& n = FWindows[id];
    n.window = std::move(window);
    n.given = desc.Rect;
    if (desc.DropShadow && FC->LayeredSupported()) {
        x11::WindowParams sp;
        sp.kind = x11::WindowKind::Popup;
        sp.bounds = desc.Rect;
        sp.argb = true;
        sp.owner = static_cast<x11::XId>(id);
        sp.beneathOwner = true;
        n.shadow = std::make_unique<x11::Window>(*FC, sp);
        if (n.shadow->Id()) {
            const std::vector<win::RECT> none;
            n.shadow->SetInputShape(&none);
            n.shadow->SetPerPixelAlpha(true);
            FShadowOwners[n.shadow->Id()] = id;
            PlaceShadow(n, desc.Rect);
        } else {
            n.shadow.reset();
        }
    }
    return id;
}

void X11Backend::PlaceShadow(Native& n, const win::RECT& rect) {
    win::RECT bounds = rect;
    win::OffsetRect(&bounds, kShadowSize, kShadowSize);
    n.shadow->SetBounds(bounds);
    const int w = std::max<int>(1, bounds.right - bounds.left),
              h = std::max<int>(1, bounds.bottom - bounds.top);
    if (!n.shadowPicture || n.shadowPicture->Width() != w || n.shadowPicture->Height() != h) {
        n.shadowPicture = std::make_unique<gdi::Surface>(w, h, 32);
        for (int y = 0; y < h; ++y) {
            gdi::Pixel* row = n.shadowPicture->Row32(y);
            for (int x = 0; x < w; ++x)
                row[x] = static_cast<gdi::Pixel>(ShadowAlphaAt(rect, bounds.left + x, bounds.top + y)) << 24;
        }
    }
    // An unmapped window keeps no pixels: they are presented when it shows and when exposed.
    if (n.shadow->Visible()) n.shadow->Present(*n.shadowPicture, {});
}

void X11Backend::EndKeysIn(NativeId window) {
    for (auto it = FKeysHeld.begin(); it != FKeysHeld.end();) {
        if (it->second.window != window) {
            ++it;
            continue;
        }
        Event up;
        up.Type = EventType::KeyUp;
        up.VirtualKey = it->second.virtualKey;
        FEndedKeys.push_back(up);
        FKeysEnded.insert(it->first);
        if (!FC->Lost()) FC->KeyEnded(it->first);
        it = FKeysHeld.erase(it);
    }
}

void X11Backend::DestroyNative(NativeId window) {
    EndKeysIn(window);
    win::RECT gone{};
    if (Native* n = Lookup(window)) {
        if (n->shadow) FShadowOwners.erase(n->shadow->Id());
        if (n->window->Visible()) gone = n->window->Bounds();
    }
    FWindows.erase(window);
    ShowAgainUnder(gone);
}

void X11Backend::ShowAgainUnder(const win::RECT& Area) {
    if (Area.right <= Area.left || Area.bottom <= Area.top) return;
    for (auto& [id, n] : FWindows) {
        const win::RECT bounds = n.window->Bounds();
        if (!n.window->Visible() || !n.shown || n.shown->Width() != bounds.right - bounds.left ||
            n.shown->Height() != bounds.bottom - bounds.top)
            continue;
        const win::RECT part{std::max(Area.left, bounds.left) - bounds.left,
                             std::max(Area.top, bounds.top) - bounds.top,
                             std::min(Area.right, bounds.right) - bounds.left,
                             std::min(Area.bottom, bounds.bottom) - bounds.top};
        if (part.right > part.left && part.bottom > part.top) ShowPixels(*n.window, *n.shown, part);
    }
}

void X11Backend::ShowNative(NativeId window, bool show, bool activate) {
    if (Native* n = Lookup(window)) {
        n->heldOff = false; // the window system's word stands
        if (show) {
            n->iconWithOwner = false;
            // The program brings back a window that is still an icon (the manager brought back a window
            // it holds, and not the window itself): the manager is asked for it.
            if (n->minimized) {
                n->minimized = false;
                n->window->ShowFromIcon();
            }
            // A window shown again shows its last picture from its first moment on the screen.
            n->window->Show(activate, ShownFits(*n) ? n->shown.get() : nullptr);
            if (n->shadow) {
                // Below the window once that shows; its pixels go with its exposure if it maps later.
                n->shadow->Show(false);
                n->shadow->Present(*n->shadowPicture, {});
            }
        } else {
            if (n->shadow) n->shadow->Hide();
            // Withdrawn and mapped again, it would come back as a new window a moment after its owner,
            // without the focus, while a click meant for it lands on the disabled owner.
            if (n->iconWithOwner || IconicWithOwner(*n)) {
                n->iconWithOwner = true;
                return;
            }
            const bool wasVisible = n->window->Visible();
            EndKeysIn(window);
            // Withdrawn, it is no icon: its next return to the screen is a show, not a restore.
            n->minimized = false;
            n->window->Hide();
            if (wasVisible) ShowAgainUnder(n->window->Bounds());
            // Its owned windows left as icons with it go too: nothing would bring them back.
            for (auto& [id, owned] : FWindows)
                if (owned.iconWithOwner && owned.window->Owner() == static_cast<x11::XId>(window)) {
                    owned.iconWithOwner = false;
                    owned.window->Hide();
                }
        }
    }
}

bool X11Backend::IconicWithOwner(const Native& n) {
    if (!n.window->Visible() || !ThroughManager(n)) return false;
    const Native* owner = Lookup(static_cast<NativeId>(n.window->Owner()));
    // An owner the manager holds as an icon takes the windows kept above it along, and the manager may
    // not have got to them yet as we look.
    return owner && owner->minimized && (owner->iconicSince || FC->Iconic(n.window->Id()));
}

void X11Backend::SetBounds(NativeId window, const win::RECT& rect) {
    Native* n = Lookup(window);
    if (!n) return;
    // A drop shadow stands by its form where the server has the form, not where the form was asked
    // to go: bounds asked for it go with the form's bounds asked for at the same time.
    Native* owner = n->window->BeneathOwner() ? Lookup(static_cast<NativeId>(n->window->Owner())) : nullptr;
    if (owner && ThroughManager(*owner)) {
        n->follow = Follow{Target(*owner), rect};
        FollowOwner(*n, *owner);
        return;
    }
    n->follow.reset();
    MoveTo(*n, rect);
}

void X11Backend::MoveTo(Native& n, const win::RECT& rect) {
    if (Target(n) == rect) return;
    const win::RECT now = n.window->Bounds();
    const bool sameSize =
        rect.right - rect.left == now.right - now.left && rect.bottom - rect.top == now.bottom - now.top;
    // On the screen with a picture, the window would show the server's idea of its new area (the
    // old picture, or what lay there) until its picture at the new size comes: it takes the size with
    // that picture, at once where that came already.
    if (!sameSize && n.window->Visible() && n.shown) {
        n.wanted = rect;
        if (Fits(*n.shown, rect)) ApplyWithPicture(n);
        return;
    }
    n.wanted.reset();
    ApplyBounds(n, rect);
}

void X11Backend::ApplyWithPicture(Native& n) {
    const win::RECT to = *n.wanted;
    n.wanted.reset();
    const win::RECT whole{0, 0, n.shown->Width(), n.shown->Height()};
    // An opaque window's picture becomes its background first, which the server paints as the window
    // takes the size (a smaller one shows at once where the window keeps its place); a 32-bit one is
    // drawn at its new size.
    const bool inPlace = to.left == n.given.left && to.top == n.given.top;
    if (!n.window->Argb()) n.window->Present(*n.shown, {whole}, inPlace);
    ApplyBounds(n, to);
    if (n.window->Argb()) n.window->Present(*n.shown, {whole});
}

void X11Backend::ApplyBounds(Native& n, const win::RECT& rect) {
    n.givenFrom.clear();
    n.requested.push_back(rect);
    if (n.requested.size() > kMaxPendingBounds) n.requested.pop_front();
    const win::RECT now = n.window->Bounds();
    const bool resized =
        rect.right - rect.left != now.right - now.left || rect.bottom - rect.top != now.bottom - now.top;
    // Through a manager the window takes the bounds when the manager gives them, its shape and its
    // shadow with it; else the server takes them now. A shadow held off goes before the request: the
    // manager hears of it first, and never paints the window at its new size with the shadow still
    // over it (told after, it may paint once between the two).
    const bool managed = ThroughManager(n);
    if (managed) DropManagerStates(n);
    if (managed && resized && FC->ShadowsOnTop()) HoldShadowsOff(n);
    n.window->SetBounds(rect);
    if (managed) return;
    if (n.shadow) PlaceShadow(n, rect);
    if (n.nextShape) {
        ApplyShape(n, *n.nextShape);
        n.nextShape.reset();
    }
}

bool X11Backend::TakeStates(Native& n, const x11::Event& in, Event& out) {
    if (!ThroughManager(n) || !n.window->Visible()) return false;
    return TakeManagerStates(n, x11::Connection::ManagerStates{in.vertical, in.horizontal, in.fullScreen},
                             out);
}

bool X11Backend::TakeManagerStates(Native& n, const x11::Connection::ManagerStates& now, Event& out) {
    n.held = now;
    if (n.dropping) {
        if (now.Any()) return false;
        n.dropping = false;
    }
    // Full-screen is no state of the window system's: one the manager gave by itself (a program's
    // request, a rule of its own for a window as large as the screen) is taken off again, and the
    // window goes back where the window system has it (a manager may leave it at the screen's size).
    if (now.fullScreen) {
        if (now.vertical || now.horizontal) {
            // The maximize it keeps under it is the window's state still, and its bounds come with it.
            FC->DropManagerStates(n.window->Id(), x11::Connection::ManagerStates{false, false, true});
            n.held.fullScreen = false;
        } else {
            ApplyBounds(n, Target(n));
        }
    }
    const bool maximized = now.Maximized(), tiled = now.Tiled();
    if (maximized == n.maximizeTold && tiled == n.tileTold) return false;
    if ((maximized || tiled) && !n.maximizeTold && !n.tileTold)
        out.From = BoundsBeforeState(n, now.vertical, now.horizontal);
    n.givenFrom.clear();
    n.maximizeTold = maximized;
    n.tileTold = tiled;
    out.Type = EventType::StateChanged;
    out.Maximized = maximized;
    out.Tiled = tiled;
    return true;
}

win::RECT X11Backend::BoundsBeforeState(const Native& n, bool vertical, bool horizontal) {
    const win::RECT now = n.window->Bounds();
    const win::POINT middle{(now.left + now.right) / 2, (now.top + now.bottom) / 2};
    std::optional<win::RECT> work;
    for (const MonitorDesc& m : Monitors())
        if (!work || win::PtInRect(&m.Monitor, middle)) work = m.Work;
    if (!work) return now;
    auto fills = [&](const win::RECT& r) {
        return (vertical && r.bottom - r.top >= work->bottom - work->top) ||
               (horizontal && r.right - r.left >= work->right - work->left);
    };
    if (!fills(now)) return now;
    for (auto r = n.givenFrom.rbegin(); r != n.givenFrom.rend(); ++r)
        if (!fills(*r)) return *r;
    return now;
}

void X11Backend::DropManagerStates(Native& n) {
    if (!n.held.Any()) return;
    FC->DropManagerStates(n.window->Id(), n.held);
    n.held = {};
    n.maximizeTold = false;
    n.tileTold = false;
    n.dropping = true;
}

bool X11Backend::Outdone(const Native& n) {
    return n.wanted.has_value();
}

win::RECT X11Backend::Target(const Native& n) {
    return n.wanted.value_or(n.window->Bounds());
}

bool X11Backend::Fits(const gdi::Surface& picture, const win::RECT& rect) {
    return picture.Width() == rect.right - rect.left && picture.Height() == rect.bottom - rect.top;
}

bool X11Backend::ThroughManager(const Native& n) {
    return n.window->Kind() == x11::WindowKind::Managed && FC->WindowManagerRunning();
}

void X11Backend::FollowServer(Native& n, const win::RECT& given) {
    n.given = given;
    const bool sizeAsked = std::any_of(n.requested.begin(), n.requested.end(), [&](const win::RECT& r) {
        return r.right - r.left != given.right - given.left || r.bottom - r.top != given.bottom - given.top;
    });
    n.window->NoteServerSize(win::SIZE{given.right - given.left, given.bottom - given.top}, sizeAsked);
    if (n.nextShape && !SizeInFlight(n)) {
        ApplyShape(n, *n.nextShape);
        n.nextShape.reset();
    }
    if (!ThroughManager(n)) return;
    if (n.shadow) PlaceShadow(n, given);
    const x11::XId id = n.window->Id();
    for (auto& [key, other] : FWindows)
        if (other.follow && other.window->Owner() == id) FollowOwner(other, n);
}

void X11Backend::FollowOwner(Native& n, const Native& owner) {
    // Only where the server has the owner at the size the bounds were asked with, by its place there:
    // a form the manager put elsewhere keeps its shadow beside it, one not yet at its new size the
    // shadow of its old size.
    const win::RECT at = owner.given, asked = n.follow->ownerAt;
    if (at.right - at.left != asked.right - asked.left || at.bottom - at.top != asked.bottom - asked.top)
        return;
    win::RECT rect = n.follow->bounds;
    win::OffsetRect(&rect, at.left - asked.left, at.top - asked.top);
    MoveTo(n, rect);
    if (!n.heldOff) return;
    // Back on the screen at its new place, with its picture for it.
    n.heldOff = false;
    if (ShownFits(n)) n.window->Present(*n.shown, {});
    n.window->Show(false);
}

void X11Backend::HoldShadowsOff(Native& owner) {
    // Lying above its form, a shadow left at the form's old bounds would darken the form's new picture
    // until it follows: it is off the screen meanwhile.
    const x11::XId id = owner.window->Id();
    for (auto& [key, n] : FWindows)
        if (n.follow && n.window->Owner() == id && n.window->Visible()) {
            n.window->Hide();
            n.heldOff = true;
        }
}

void X11Backend::SetTitle(NativeId window, const std::string& title) {
    if (Native* n = Lookup(window)) n->window->SetTitle(title);
}

void X11Backend::SetLeastSize(NativeId window, win::SIZE least) {
    if (Native* n = Lookup(window)) n->window->SetLeastSize(least);
}

void X11Backend::SetTopMost(NativeId window, bool topMost) {
    if (Native* n = Lookup(window)) n->window->SetTopMost(topMost);
}

void X11Backend::SetOwner(NativeId window, NativeId owner) {
    const auto id = static_cast<x11::XId>(owner);
    if (Native* n = Lookup(window); n && n->window->Owner() != id) n->window->SetOwner(id);
}

void X11Backend::Restack(const std::vector<NativeId>& topToBottom) {
    if (FC->Lost()) return;
    std::vector<x11::XId> order;
    for (NativeId id : topToBottom) {
        Native* n = Lookup(id);
        if (n && n->window->Visible() && !n->iconWithOwner) {
            order.push_back(static_cast<x11::XId>(id));
            if (n->shadow && n->shadow->Visible()) order.push_back(n->shadow->Id());
        }
    }
    FC->Restack(order);
}

void X11Backend::Activate(NativeId window) {
    if (Native* n = Lookup(window)) n->window->Focus();
}

bool X11Backend::HasFocus(NativeId window) {
    return !FC->Lost() && FC->HasFocus(static_cast<x11::XId>(window));
}

bool X11Backend::OnScreen(NativeId window) {
    // A server that is gone shows nothing more, and there is nothing to wait for.
    if (FC->Lost()) return true;
    const Native* n = Lookup(window);
    return n && n->window->Visible() && n->shown && FC->Viewable(n->window->Id());
}

void X11Backend::StartupComplete() {
    FC->EndStartupNotification();
}

void X11Backend::Minimize(NativeId window) {
    Native* n = Lookup(window);
    if (!n) return;
    // Minimized from now on, as the window system sees it: the notices of its state from this request on
    // tell when the manager gives it back (BackFromIcon), also one that comes before we read the notice
    // of the icon.
    if (!n->minimized) {
        n->stateNotices = 0;
        n->iconicSince = false;
        n->iconicAt = 0;
    } else if (n->iconicSince) {
        // The manager's icon already (the window system follows the manager's iconify): asked again, the
        // request could reach the manager after the user has brought the window back, and take it away
        // again, while the notice of that return, made before the request, would count for nothing.
        return;
    }
    n->minimized = true;
    n->minimizedAt = FC->NextRequestSerial();
    // A window the manager has never seen asks for the icon state as it maps.
    if (!n->window->Visible())
        n->window->ShowIconic();
    else
        FC->Iconify(static_cast<x11::XId>(window));
}

void X11Backend::SetShape(NativeId window, const std::vector<win::RECT>* bounding,
                          const std::vector<win::RECT>* input) {
    Native* n = Lookup(window);
    if (!n) return;
    Shape shape;
    if (bounding) shape.bounding = *bounding;
    if (input) shape.input = *input;
    // A shape for a size still to come would cut the window at its present size (a shrinking one
    // would show a part of its old picture at the new size): until the server has given the window
    // that size it keeps what both shapes leave.
    if (SizeInFlight(*n)) {
        n->nextShape = shape;
        ApplyShape(*n, Union(n->shape, shape));
        return;
    }
    n->nextShape.reset();
    ApplyShape(*n, shape);
}

void X11Backend::ApplyShape(Native& n, const Shape& shape) {
    n.window->SetBoundingShape(shape.bounding ? &*shape.bounding : nullptr);
    n.window->SetInputShape(shape.input ? &*shape.input : nullptr);
    n.shape = shape;
}

X11Backend::Shape X11Backend::Union(const Shape& a, const Shape& b) {
    // No shape is the whole window, which holds every other.
    auto both = [](const std::optional<std::vector<win::RECT>>& x,
                   const std::optional<std::vector<win::RECT>>& y) {
        std::optional<std::vector<win::RECT>> out;
        if (!x || !y) return out;
        out = *x;
        out->insert(out->end(), y->begin(), y->end());
        return out;
    };
    return Shape{both(a.bounding, b.bounding), both(a.input, b.input)};
}

bool X11Backend::SizeInFlight(const Native& n) {
    // Without a manager the server takes our requests in turn: only a size waiting for its picture
    // is still to come.
    if (!ThroughManager(n)) return n.wanted.has_value();
    const win::RECT& at = n.given;
    auto other = [&at](const win::RECT& r) {
        return r.right - r.left != at.right - at.left || r.bottom - r.top != at.bottom - at.top;
    };
    return other(Target(n)) || std::any_of(n.requested.begin(), n.requested.end(), other);
}

void X11Backend::SetOpacity(NativeId window, std::uint8_t alpha) {
    if (Native* n = Lookup(window)) n->window->SetOpacity(alpha);
}

void X11Backend::SetPerPixelAlpha(NativeId window, bool on) {
    if (Native* n = Lookup(window)) n->window->SetPerPixelAlpha(on);
}

void X11Backend::Present(NativeId window, const std::shared_ptr<gdi::Surface>& backBuffer,
                         const win::RECT& dirty) {
    Native* n = Lookup(window);
    if (!n || !backBuffer) return;
    n->shown = backBuffer;
    if (n->wanted && Fits(*backBuffer, *n->wanted)) {
        ApplyWithPicture(*n);
        return;
    }
    // A 32-bit window's picture of another size is one for the size it is still to take (a shadow's
    // whose form the manager has not sized yet): drawn now it would show cut to the old size.
    if (n->window->Argb() && !ShownFits(*n)) return;
    n->window->Present(*backBuffer, {dirty});
}

void X11Backend::ShowPixels(x11::Window& window, const gdi::Surface& pixels, const win::RECT& part) {
    // An opaque window shows the picture last presented, never the back buffer as it is now, which
    // may be half painted.
    if (!window.ShowPicture(part)) window.Present(pixels, {part});
}

void X11Backend::InvertScreen(const std::vector<win::InvertedRect>&,
                              const std::vector<win::InvertedRect>& shown) {
    FC->ShowFrame(shown);
}

// ---- pointer and cursor -------------------------------------------------------------------------

void X11Backend::GrabPointer(NativeId window, bool keyboard) {
    if (Lookup(window)) FC->GrabPointer(static_cast<x11::XId>(window), keyboard);
}

void X11Backend::ReleasePointer() {
    if (!FC->Lost()) FC->UngrabPointer();
}

void X11Backend::SetCursor(NativeId window, const CursorShape& shape) {
    Native* n = Lookup(window);
    if (!n) return;
    x11::XId cursor = x11::kNoXId;
    if (shape.Standard == 0 && shape.Image) {
        auto it = FPictureCursors.find(shape.Key);
        if (it != FPictureCursors.end()) {
            cursor = it->second;
        } else {
            cursor = FC->CreatePictureCursor(*shape.Image, shape.HotSpot.x, shape.HotSpot.y);
            if (cursor) FPictureCursors[shape.Key] = cursor;
        }
    }
    if (!cursor) {
        x11::CursorKind kind = x11::CursorKind::Arrow;
        for (const auto& e : kStandardCursors)
            if (e.id == shape.Standard) kind = e.kind;
        cursor = FC->StandardCursor(kind);
    }
    n->window->SetCursor(cursor);
}

win::POINT X11Backend::GetCursorPos() {
    return FC->Lost() ? FLastPointer : FC->PointerPosition();
}

void X11Backend::SetCursorPos(win::POINT p) {
    if (!FC->Lost()) FC->WarpPointer(p.x, p.y);
}

// ---- clipboard and sound ------------------------------------------------------------------------

bool X11Backend::GetClipboardText(std::string& text) {
    return !FC->Lost() && FC->GetClipboardText(text, kClipboardTimeoutMs);
}

bool X11Backend::SetClipboardText(const std::string& text) {
    return !FC->Lost() && FC->SetClipboardText(text);
}

// Pictures travel between programs as PNG.
bool X11Backend::SetClipboardImage(const gdi::Surface& image) {
    if (FC->Lost()) return false;
    TStringStream png;
    gdi::WritePng(png, image);
    return FC->SetClipboardPng(png.DataString());
}

std::unique_ptr<gdi::Surface> X11Backend::GetClipboardImage() {
    std::string bytes;
    if (FC->Lost() || !FC->GetClipboardPng(bytes, kClipboardTimeoutMs)) return nullptr;
    try {
        TStringStream png(bytes);
        std::unique_ptr<gdi::Surface> image = gdi::ReadPng(png);
        if (!image || image->BitsPerPixel() == 32) return image;
        auto out = std::make_unique<gdi::Surface>(image->Width(), image->Height(), 32);
        for (int y = 0; y < image->Height(); ++y)
            image->ReadRow(y, 0, image->Width(), out->Row32(y));
        return out;
    } catch (const Exception&) {
        return nullptr; // a picture another program sent broken
    }
}

void X11Backend::Beep() {
    if (!FC->Lost()) FC->Beep();
}

// ---- events -------------------------------------------------------------------------------------

bool X11Backend::Translate(const x11::Event& in, Event& out) {
    out = Event{};
    out.Window = static_cast<NativeId>(in.window);
    Native* n = Lookup(out.Window);
    out.Point = in.screen;
    out.Modifiers = Modifiers(in.modifiers);
    // Where the pointer was in the window, and the size of the picture the screen showed there then,
    // from the window's corner: the server handles our requests and the manager's in turn, and its
    // events tell which it had handled, so the pictures we presented and the sizes it gave say it (a
    // picture of the new size shown before the manager gives the size, or the old one at the size the
    // manager gave before we painted it).
    auto inWindow = [&] {
        out.InWindow = in.local;
        if (n) out.InWindowSize = n->window->PictureShownAt(in.serial);
    };
    switch (in.type) {
    case x11::EventType::PointerMove:
        out.Type = EventType::MouseMove;
        inWindow();
        FLastPointer = in.screen;
        return n != nullptr;
    case x11::EventType::ButtonDown:
    case x11::EventType::ButtonUp: {
        if (!n) return false;
        bool down = in.type == x11::EventType::ButtonDown;
        if (n->iconWithOwner && !down) return false;
        out.Type = down ? EventType::ButtonDown : EventType::ButtonUp;
        inWindow();
        if (in.time) out.Time = static_cast<win::DWORD>(in.time);
        out.Button = in.button == x11::Button::Right    ? MouseButton::Right
                     : in.button == x11::Button::Middle ? MouseButton::Middle
                                                        : MouseButton::Left;
        // X reports the buttons as they were before the event; the window system wants them after.
        if (down)
            out.Modifiers |= ButtonBit(out.Button);
        else
            out.Modifiers &= ~ButtonBit(out.Button);
        FLastPointer = in.screen;
        return !n->iconWithOwner || InputBringsOwnerBack(*n, out);
    }
    case x11::EventType::Wheel:
        out.Type = EventType::Wheel;
        out.WheelDelta = in.wheel;
        inWindow();
        return n != nullptr;
    case x11::EventType::KeyDown:
    case x11::EventType::KeyUp: {
        if (in.type == x11::EventType::KeyUp) {
            if (FKeysEnded.erase(in.keycode)) return false;
            FKeysHeld.erase(in.keycode);
        } else if (n) {
            FKeysEnded.erase(in.keycode);
            FKeysHeld[in.keycode] = HeldKey{out.Window, in.virtualKey};
        }
        if (n && n->iconWithOwner && in.type == x11::EventType::KeyUp) return false;
        out.Type = in.type == x11::EventType::KeyDown ? EventType::KeyDown : EventType::KeyUp;
        out.VirtualKey = in.virtualKey;
        out.Text = in.text;
        out.Repeat = in.autoRepeat;
        const bool key = n != nullptr && (in.virtualKey != 0 || !in.text.empty());
        if (n && n->iconWithOwner) return key ? InputBringsOwnerBack(*n, out) : OwnerBack(*n, out);
        return key;
    }
    case x11::EventType::PointerEnter:
        if (n) FPointerOutside = false;
        return false;
    case x11::EventType::PointerLeave:
        if (n) {
            FPointerOutside = true;
            FLastPointer = in.screen;
        }
        return false;
    case x11::EventType::FocusGained:
    case x11::EventType::FocusLost:
        out.Type = in.type == x11::EventType::FocusGained ? EventType::FocusIn : EventType::FocusOut;
        if (!n || n->window->Kind() != x11::WindowKind::Managed) return false;
        if (out.Type == EventType::FocusIn) FC->NoteActivated(in.window);
        return true;
    case x11::EventType::Exposed:
        if (!n) {
            if (auto it = FShadowOwners.find(in.window); it != FShadowOwners.end())
                if (Native* owner = Lookup(it->second); owner && owner->shadowPicture)
                    owner->shadow->Present(*owner->shadowPicture, {in.rect});
            return false;
        }
        // A window inside a manager's frame is viewable once the frame is mapped too, which its first
        // exposure tells: the focus it was shown with is due then.
        n->window->FocusOnMap();
        if (ShownFits(*n)) {
            // The retained pixels are shown again here; the window system hears nothing.
            ShowPixels(*n->window, *n->shown, in.rect);
            return false;
        }
        out.Type = EventType::Expose;
        out.Rect = in.rect;
        return true;
    case x11::EventType::Configure: {
        if (!n) return false;
        if (!in.synthetic && !in.boundsRead)
            n->window->SizedByServer(in.serial,
                                     win::SIZE{in.rect.right - in.rect.left, in.rect.bottom - in.rect.top});
        // The manager's notices of bounds we asked for are still to come and tell where it put the
        // window: a read before them is a moment of the way there.
        if (in.boundsRead && !n->requested.empty()) return false;
        // The server confirming what we asked for is no news; anything else came from the window
        // manager or the user through it.
        auto& req = n->requested;
        auto& otherwise = n->answeredOtherwise;
        // A step on the way to bounds of ours (a manager that moves and sizes in steps of its own, or
        // answers with bounds of its own first), or the manager's or another program's own change.
        const bool answering = !req.empty() || !otherwise.empty();
        auto match = std::find(req.begin(), req.end(), in.rect);
        const bool asked = match != req.end();
        if (asked) {
            req.erase(req.begin(), match + 1);
            otherwise.clear();
        } else if (!req.empty()) {
            // A manager answers our requests in turn, and may answer one otherwise than asked (one that
            // keeps windows on the screen puts a frame we placed beyond its edges inside it): the oldest
            // is answered then, and will never be as asked. Left waiting, it would hide every notice
            // after it, and we would go on believing in bounds the window does not have. Bounds it
            // gives as asked after all are that answer, late.
            otherwise.push_back(req.front());
            if (otherwise.size() > kMaxPendingBounds) otherwise.pop_front();
            req.pop_front();
        } else if (auto late = std::find(otherwise.begin(), otherwise.end(), in.rect);
                   late != otherwise.end()) {
            otherwise.erase(otherwise.begin(), late + 1);
        }
        FollowServer(*n, in.rect);
        if (asked || !req.empty() || in.rect == n->window->Bounds()) return false;
        // A manager may tell of the bounds of its maximize (or of its restore) before it tells of the
        // state: a notice of the state the server has sent already goes first, so that the window hears
        // of it with the bounds it had before. Only a notice is looked for: the state is read where it
        // changed, never at every step of a move or a resize.
        Event state = out;
        x11::Event notice;
        const bool stateTold = ThroughManager(*n) && FC->TakeStateNotice(n->window->Id(), notice) &&
                               TakeStates(*n, notice, state);
        // A state the window system has none of (a full screen) taken off again, with the window's own
        // bounds asked for anew: these bounds are on their way out.
        if (!req.empty()) {
            if (stateTold) out = state;
            return stateTold;
        }
        if (!answering) {
            constexpr std::size_t kGivenKept = 8;
            if (n->givenFrom.size() >= kGivenKept) n->givenFrom.erase(n->givenFrom.begin());
            n->givenFrom.push_back(n->window->Bounds());
        }
        n->window->NoteBounds(in.rect);
        out.Type = EventType::Configure;
        out.Rect = in.rect;
        out.NoneAsked = !answering;
        if (stateTold) {
            FNext = out;
            out = state;
            return true;
        }
        return !Outdone(*n);
    }
    case x11::EventType::ManagerStates:
        return n && TakeStates(*n, in, out);
    case x11::EventType::Mapped:
        if (n) {
            n->window->MappedByServer(in.serial);
            n->window->FocusOnMap();
        }
        return false;
    case x11::EventType::CloseRequest:
        out.Type = EventType::CloseRequest;
        return n != nullptr;
    case x11::EventType::Iconified: {
        // The owner's state tells for a window that goes and comes back with it.
        if (n && n->iconWithOwner) return false;
        if (n && n->minimized) BackFromIcon(*n, in);
        // A window we have withdrawn is no icon, whatever a manager late with our request still says.
        if (!n || n->minimized || !n->window->Visible()) return false;
        // A manager iconifies a window with the windows kept above it, and may tell of those first: the
        // owner is reported then, so that they are hidden with it instead of each becoming an icon of
        // its own (which the owner's return would not bring back).
        for (;;) {
            const auto ownerId = static_cast<NativeId>(n->window->Owner());
            Native* owner = Lookup(ownerId);
            if (!owner || owner->minimized || !FC->Iconic(n->window->Owner())) break;
            n = owner;
            out.Window = ownerId;
        }
        // The manager's icon already: its return is the next normal state.
        n->minimized = true;
        n->iconicSince = true;
        n->iconicAt = in.time;
        out.Type = EventType::Minimized;
        // A notice of a window kept above it, made before this one and read only now, may have told of
        // the manager giving that window back alone after this iconify: the return we will hear of no
        // more, the owner comes back after it goes.
        if (const auto back = ShownAloneSince(out.Window, in.time)) {
            FC->NoteUserAct(*back);
            FNext = Event{};
            FNext->Window = out.Window;
            FNext->Type = EventType::Restored;
        }
        return true;
    }
    case x11::EventType::Deiconified:
        if (n) n->normalAt = in.time;
        if (n && n->iconWithOwner) {
            // The manager's normal state from before the owner's iconify (its taking the window in,
            // read late) is no return.
            if (!ReturnedSinceOwnerWent(*n, in.time)) return false;
            // The user's act with us, as any return from an icon is.
            FC->NoteUserAct(in.time);
            return OwnerBack(*n, out);
        }
        if (!n || !n->minimized || !BackFromIcon(*n, in)) return false;
        n->minimized = false;
        // The user brought the window back (a task bar's button, a pager): their act with us, whose time
        // the windows it shows take the focus by.
        FC->NoteUserAct(in.time);
        out.Type = EventType::Restored;
        return true;
    case x11::EventType::ScreenChanged:
        out.Type = EventType::DisplayChange;
        out.Window = 0;
        return true;
    default:
        return false;
    }
}

bool X11Backend::BackFromIcon(Native& n, const x11::Event& in) {
    // Made before the request, a notice answers something else.
    if (in.serial < n.minimizedAt) return false;
    n.stateNotices += in.notices;
    if (in.type == x11::EventType::Iconified) {
        if (!n.iconicSince) n.iconicAt = in.time;
        n.iconicSince = true;
        return false;
    }
    // A manager may give the normal state to a window it takes in as an icon before it gives the icon
    // state: the normal state counts as a return only after the icon state, read, or told of by a
    // notice between (each notice is read as the state is then, which may be after the user's return).
    return n.iconicSince || n.stateNotices > 1;
}

bool X11Backend::OwnerBack(const Native& n, Event& out) {
    // A window that went as an icon with its owner is on the screen alone: the manager brought it back
    // by its own entry in a task bar, or never took it away. The user wants the owner back, which
    // comes with all it holds; a dialog the window system keeps hidden with its owner would take no
    // click and no key.
    const Native* owner = IconOwner(n);
    if (!owner || !owner->minimized) return false;
    out = Event{};
    out.Window = static_cast<NativeId>(owner->window->Id());
    out.Type = EventType::Restored;
    return true;
}

bool X11Backend::InputBringsOwnerBack(const Native& n, Event& out) {
    // The press or the key was meant for the window the user sees: it reaches it once the owner's
    // return has shown it again, instead of going nowhere.
    const Event input = out;
    if (!OwnerBack(n, out)) return false;
    FNext = input;
    return true;
}

const X11Backend::Native* X11Backend::IconOwner(const Native& n) {
    const Native* owner = &n;
    while (owner && owner->iconWithOwner)
        owner = Lookup(static_cast<NativeId>(owner->window->Owner()));
    return owner;
}

bool X11Backend::ReturnedSinceOwnerWent(const Native& n, unsigned long time) {
    const Native* owner = IconOwner(n);
    return !owner || !owner->iconicAt || x11::Later(time, owner->iconicAt);
}

std::optional<unsigned long> X11Backend::ShownAloneSince(NativeId owner, unsigned long time) {
    for (const auto& [id, owned] : FWindows) {
        if (!owned.normalAt || !x11::Later(owned.normalAt, time) || !owned.window->Visible()) continue;
        // Kept above the owner, or above a window kept above it.
        for (const Native* above = &owned; above;) {
            const auto next = static_cast<NativeId>(above->window->Owner());
            if (next == owner) return owned.normalAt;
            above = next ? Lookup(next) : nullptr;
        }
    }
    return std::nullopt;
}

bool X11Backend::NextEvent(Event& out, int timeoutMs) {
    if (!FNext && !FEndedKeys.empty()) {
        out = FEndedKeys.front();
        FEndedKeys.pop_front();
        return true;
    }
    if (FNext) {
        out = *FNext;
        FNext.reset();
        // Bounds the window was given before it asked for others (its restore, told of with them).
        const Native* n = out.Type == EventType::Configure ? Lookup(out.Window) : nullptr;
        if (!n || !Outdone(*n)) return true;
    }
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    for (;;) {
        x11::Event in;
        // What the tray's windows take from the queue comes out between the windows' own events.
        bool tray = false;
        while (!FC->Lost() && !(tray = FTray->TakeEvent(out)) && FC->NextEvent(in)) {
            if (Translate(in, out)) return true;
        }
        if (tray || FTray->TakeEvent(out)) return true;
        FTray->ShowTipWhenDue();
        if (FC->Lost() && !FLossReported) {
            FLossReported = true;
            out = Event{};
            out.Type = EventType::DisplayLost;
            return true;
        }
        if (FPointerOutside) {
            FPointerOutside = false;
            out = Event{};
            out.Type = EventType::PointerLeft;
            out.Point = FLastPointer;
            return true;
        }
        if (timeoutMs == 0) return false;
        int wait = -1;
        if (timeoutMs > 0) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            wait = static_cast<int>(left);
        }
        if (const int tip = FTray->MsUntilTip(); tip >= 0 && (wait < 0 || tip < wait)) wait = tip;
        if (!FC->Lost()) {
            FC->Flush();
            if (FC->Pending()) continue;
        }
        // A lost connection is not watched any more (poll skips a negative descriptor): only wakes
        // and the time limit end the wait.
        pollfd fds[2] = {{FC->Lost() ? -1 : FC->Fd(), POLLIN, 0}, {FWakeFd, POLLIN, 0}};
        int n = poll(fds, FWakeFd >= 0 ? 2 : 1, wait);
        if (n < 0 && errno != EINTR) return false;
        if (n > 0 && (fds[1].revents & POLLIN)) {
            std::uint64_t count = 0;
            while (read(FWakeFd, &count, sizeof count) > 0) {
            }
            return false;
        }
        if (n > 0 && (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))) {
            // The server went away: looking at the connection finds it lost, reported above.
            FC->Pending();
            if (!FC->Lost()) return false;
        }
    }
}

void X11Backend::Wake() {
    if (FWakeFd >= 0) {
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = write(FWakeFd, &one, sizeof one);
    }
}

void X11Backend::Sync() {
    if (!FC->Lost()) FC->Sync();
}

} // namespace win::backend
