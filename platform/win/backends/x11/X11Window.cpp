#include "platform/win/backends/x11/X11Internal.h"

#include "platform/win/backends/x11/X11Connection.h"
#include "platform/win/backends/x11/X11Window.h"

#include "platform/gdi/Surface.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

namespace x11 {

namespace {

// The window manager hints of the Motif toolkit, which managers still read to drop decorations.
struct MotifHints {
    unsigned long flags;
    unsigned long functions;
    unsigned long decorations;
    long inputMode;
    unsigned long status;
};
constexpr unsigned long kMotifHintsDecorations = 1ul << 1;
constexpr int kMotifHintsItems = 5;

// _NET_WM_STATE client message actions.
constexpr long kStateRemove = 0;
constexpr long kStateAdd = 1;

constexpr unsigned kEventMask = ExposureMask | StructureNotifyMask | PropertyChangeMask | KeyPressMask |
                                KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                EnterWindowMask | LeaveWindowMask | FocusChangeMask;

int Width(const win::RECT& r) {
    return std::max(1, static_cast<int>(r.right - r.left));
}

int Height(const win::RECT& r) {
    return std::max(1, static_cast<int>(r.bottom - r.top));
}

std::vector<XRectangle> XRects(const std::vector<win::RECT>& rects) {
    std::vector<XRectangle> out;
    out.reserve(rects.size());
    for (const auto& r : rects) {
        if (r.right <= r.left || r.bottom <= r.top) continue;
        out.push_back(XRectangle{static_cast<short>(r.left), static_cast<short>(r.top),
                                 static_cast<unsigned short>(r.right - r.left),
                                 static_cast<unsigned short>(r.bottom - r.top)});
    }
    return out;
}

void ApplyShape(Connection& c, XId window, int kind, const std::vector<win::RECT>* rects) {
    if (!c.HasShape()) return;
    if (!rects) {
        XShapeCombineMask(c.Handle(), window, kind, 0, 0, None, ShapeSet);
    } else {
        auto x = XRects(*rects);
        XShapeCombineRectangles(c.Handle(), window, kind, 0, 0, x.data(), static_cast<int>(x.size()),
                                ShapeSet, Unsorted);
    }
    XFlush(c.Handle());
}

} // namespace

// A shared-memory image of the window's size, kept until the size changes.
struct Window::Shm {
    ::Display* display = nullptr;
    XShmSegmentInfo info{};
    XImage* image = nullptr;

    ~Shm() {
        if (!image) return;
        XShmDetach(display, &info);
        XSync(display, False);
        image->data = nullptr;
        XDestroyImage(image);
        shmdt(info.shmaddr);
    }
};

Window::Window(Connection& connection, const WindowParams& params)
    : c_(connection), kind_(params.kind), toolWindow_(params.toolWindow), bounds_(params.bounds),
      owner_(params.owner), popupType_(params.popupType) {
    ::Display* d = c_.Handle();
    int screen = c_.ScreenNumber();
    XSetWindowAttributes a{};
    unsigned long mask = CWEventMask | CWBitGravity;
    a.event_mask = kEventMask;
    a.bit_gravity = NorthWestGravity;
    Visual* visual = DefaultVisual(d, screen);
    depth_ = DefaultDepth(d, screen);
    if (params.argb && c_.ArgbVisual()) {
        // A visual other than the parent's needs its own colormap and border pixel.
        visual = static_cast<Visual*>(c_.ArgbVisual());
        depth_ = 32;
        argb_ = true;
        a.colormap = c_.ArgbColormap();
        a.border_pixel = 0;
        a.background_pixel = 0;
        mask |= CWColormap | CWBorderPixel | CWBackPixel;
    } else {
        a.background_pixel = BlackPixel(d, screen);
        mask |= CWBackPixel;
    }
    if (kind_ == WindowKind::Popup) {
        a.override_redirect = True;
        a.save_under = True;
        mask |= CWOverrideRedirect | CWSaveUnder;
    }
    visual_ = visual;
    id_ = XCreateWindow(d, c_.Root(), bounds_.left, bounds_.top, Width(bounds_), Height(bounds_), 0, depth_,
                        InputOutput, visual, mask, &a);
    if (!id_) return;
    c_.RememberWindow(id_);
    gc_ = XCreateGC(d, id_, 0, nullptr);
    SetHints();
    SetTitle(params.title);
    if (owner_) SetOwner(owner_);
}

Window::~Window() {
    ::Display* d = c_.Handle();
    shm_.reset();
    c_.ForgetWindow(id_);
    if (gc_) XFreeGC(d, static_cast<GC>(gc_));
    if (id_) XDestroyWindow(d, id_);
    XFlush(d);
}

void Window::SetHints() {
    ::Display* d = c_.Handle();
    if (kind_ == WindowKind::Popup) {
        // Unmanaged windows never take the focus; the owner keeps the keyboard.
        XWMHints hints{};
        hints.flags = InputHint;
        hints.input = False;
        XSetWMHints(d, id_, &hints);
        if (!popupType_.empty()) {
            ::Atom type = c_.Intern(popupType_);
            XChangeProperty(d, id_, c_.Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&type), 1);
        }
        return;
    }
    MotifHints motif{kMotifHintsDecorations, 0, 0, 0, 0};
    ::Atom motifAtom = c_.Intern("_MOTIF_WM_HINTS");
    XChangeProperty(d, id_, motifAtom, motifAtom, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&motif), kMotifHintsItems);

    ::Atom protocols[] = {c_.Intern("WM_DELETE_WINDOW"), c_.Intern("_NET_WM_PING")};
    XSetWMProtocols(d, id_, protocols, 2);

    ::Atom type = c_.Intern(toolWindow_ ? "_NET_WM_WINDOW_TYPE_UTILITY" : "_NET_WM_WINDOW_TYPE_NORMAL");
    XChangeProperty(d, id_, c_.Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
    if (toolWindow_) {
        ::Atom skip = c_.Intern("_NET_WM_STATE_SKIP_TASKBAR");
        XChangeProperty(d, id_, c_.Intern("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&skip), 1);
    }
    long pid = static_cast<long>(getpid());
    XChangeProperty(d, id_, c_.Intern("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);

    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(d, id_, &hints);

    // The window system places the window itself; ask the manager to keep the given position.
    XSizeHints size{};
    size.flags = PPosition | PSize | USPosition;
    size.x = bounds_.left;
    size.y = bounds_.top;
    size.width = Width(bounds_);
    size.height = Height(bounds_);
    XSetWMNormalHints(d, id_, &size);

    XClassHint cls{};
    char name[] = "vantlor";
    char className[] = "Vantlor";
    cls.res_name = name;
    cls.res_class = className;
    XSetClassHint(d, id_, &cls);
}

void Window::SetTitle(const std::string& utf8) {
    ::Display* d = c_.Handle();
    XChangeProperty(d, id_, c_.Intern("_NET_WM_NAME"), c_.Intern("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    XStoreName(d, id_, utf8.c_str());
}

void Window::SetOwner(XId owner) {
    owner_ = owner;
    if (kind_ == WindowKind::Popup) return;
    if (owner)
        XSetTransientForHint(c_.Handle(), id_, owner);
    else
        XDeleteProperty(c_.Handle(), id_, XA_WM_TRANSIENT_FOR);
}

void Window::Show(bool activate) {
    ::Display* d = c_.Handle();
    if (!mapped_) {
        XMapWindow(d, id_);
        mapped_ = true;
        if (kind_ == WindowKind::Popup) XRaiseWindow(d, id_);
    }
    if (activate && kind_ == WindowKind::Managed) Focus();
    XFlush(d);
}

void Window::Hide() {
    if (!mapped_) return;
    ::Display* d = c_.Handle();
    XUnmapWindow(d, id_);
    focusOnMap_ = false;
    // A managed window is withdrawn only when the manager hears of it (ICCCM 4.1.4).
    if (kind_ == WindowKind::Managed) {
        XEvent e{};
        e.xunmap.type = UnmapNotify;
        e.xunmap.event = c_.Root();
        e.xunmap.window = id_;
        e.xunmap.from_configure = False;
        XSendEvent(d, c_.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }
    mapped_ = false;
    XFlush(d);
}

void Window::Focus() {
    ::Display* d = c_.Handle();
    if (kind_ != WindowKind::Managed || !mapped_) return;
    // A window manager hands out the focus itself when asked; without one, set it directly. A
    // window the manager has not mapped yet refuses the focus, which the quiet error handler drops.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = id_;
    e.xclient.message_type = c_.Intern("_NET_ACTIVE_WINDOW");
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1; // from an application
    e.xclient.data.l[1] = static_cast<long>(c_.LastTime());
    XSendEvent(d, c_.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSetInputFocus(d, id_, RevertToParent, CurrentTime);
    XFlush(d);
}

void Window::SetBounds(const win::RECT& bounds) {
    bool resized = Width(bounds) != Width(bounds_) || Height(bounds) != Height(bounds_);
    bounds_ = bounds;
    if (resized) shm_.reset();
    XMoveResizeWindow(c_.Handle(), id_, bounds.left, bounds.top, Width(bounds), Height(bounds));
    XFlush(c_.Handle());
}

void Window::NoteBounds(const win::RECT& bounds) {
    if (Width(bounds) != Width(bounds_) || Height(bounds) != Height(bounds_)) shm_.reset();
    bounds_ = bounds;
}

void Window::Raise() {
    XRaiseWindow(c_.Handle(), id_);
    XFlush(c_.Handle());
}

void Window::SetTopMost(bool on) {
    topMost_ = on;
    if (kind_ == WindowKind::Popup) {
        if (on) Raise();
        return;
    }
    SetStateAbove(on);
}

void Window::SetStateAbove(bool on) {
    ::Display* d = c_.Handle();
    ::Atom state = c_.Intern("_NET_WM_STATE");
    ::Atom above = c_.Intern("_NET_WM_STATE_ABOVE");
    if (mapped_) {
        // A mapped window's state belongs to the manager: ask it.
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = id_;
        e.xclient.message_type = state;
        e.xclient.format = 32;
        e.xclient.data.l[0] = on ? kStateAdd : kStateRemove;
        e.xclient.data.l[1] = static_cast<long>(above);
        e.xclient.data.l[3] = 1; // from an application
        XSendEvent(d, c_.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }
    // Before mapping the property itself is read; keep it in step either way.
    std::vector<::Atom> states;
    if (toolWindow_) states.push_back(c_.Intern("_NET_WM_STATE_SKIP_TASKBAR"));
    if (on) states.push_back(above);
    XChangeProperty(d, id_, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states.data()), static_cast<int>(states.size()));
    if (on) XRaiseWindow(d, id_);
    XFlush(d);
}

void Window::SetBoundingShape(const std::vector<win::RECT>* rects) {
    ApplyShape(c_, id_, ShapeBounding, rects);
}

void Window::SetInputShape(const std::vector<win::RECT>* rects) {
    ApplyShape(c_, id_, ShapeInput, rects);
}

void Window::SetOpacity(int alpha) {
    ::Display* d = c_.Handle();
    ::Atom opacity = c_.Intern("_NET_WM_WINDOW_OPACITY");
    if (alpha >= 255) {
        XDeleteProperty(d, id_, opacity);
    } else {
        // 0xFFFFFFFF is opaque.
        unsigned long value = static_cast<unsigned long>(std::max(0, alpha)) * 0xFFFFFFFFul / 255;
        XChangeProperty(d, id_, opacity, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&value), 1);
    }
    XFlush(d);
}

void Window::SetCursor(XId cursor) {
    c_.SetWindowCursor(id_, cursor);
}

void Window::Present(const gdi::Surface& buffer, const std::vector<win::RECT>& rects) {
    if (buffer.BitsPerPixel() != 32 || buffer.Empty()) return;
    std::vector<win::RECT> parts = rects;
    if (parts.empty()) parts.push_back(win::RECT{0, 0, buffer.Width(), buffer.Height()});
    for (auto r : parts) {
        r.left = std::max<win::LONG>(r.left, 0);
        r.top = std::max<win::LONG>(r.top, 0);
        r.right = std::min<win::LONG>(r.right, buffer.Width());
        r.bottom = std::min<win::LONG>(r.bottom, buffer.Height());
        if (r.right <= r.left || r.bottom <= r.top) continue;
        if (!PutShm(buffer, r)) PutPlain(buffer, r);
    }
    XFlush(c_.Handle());
}

// The rectangle r of the back buffer as the window's visual wants it, rows dstPitch pixels apart.
void Window::Convert(const gdi::Surface& buffer, const win::RECT& r, std::uint32_t* dst, int dstPitch) const {
    int n = r.right - r.left;
    for (int y = r.top; y < r.bottom; ++y, dst += dstPitch) {
        const std::uint32_t* src = buffer.Row32(y) + r.left;
        if (!argb_) {
            std::memcpy(dst, src, static_cast<size_t>(n) * 4);
        } else if (perPixelAlpha_) {
            for (int i = 0; i < n; ++i)
                dst[i] = Premultiply(src[i]);
        } else {
            for (int i = 0; i < n; ++i)
                dst[i] = src[i] | 0xFF000000u;
        }
    }
}

// Shared memory spares the copy through the socket; it only works with a server on this machine,
// which attaching the segment finds out. A failure turns it off for this window.
bool Window::PutShm(const gdi::Surface& buffer, const win::RECT& r) {
    if (!c_.HasShm()) return false;
    ::Display* d = c_.Handle();
    int w = buffer.Width(), h = buffer.Height();
    if (shm_ && (shm_->image == nullptr || shm_->image->width != w || shm_->image->height != h)) {
        if (shm_->image == nullptr) return false; // tried and failed before
        shm_.reset();
    }
    if (!shm_) {
        shm_ = std::make_unique<Shm>();
        shm_->display = d;
        XImage* image =
            XShmCreateImage(d, static_cast<Visual*>(visual_), depth_, ZPixmap, nullptr, &shm_->info, w, h);
        if (!image || image->bits_per_pixel != 32) return image ? (XDestroyImage(image), false) : false;
        shm_->info.shmid =
            shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * h, IPC_CREAT | 0600);
        if (shm_->info.shmid < 0) {
            XDestroyImage(image);
            return false;
        }
        shm_->info.shmaddr = image->data = static_cast<char*>(shmat(shm_->info.shmid, nullptr, 0));
        shm_->info.readOnly = False;
        bool attached = false;
        if (shm_->info.shmaddr != reinterpret_cast<char*>(-1)) {
            ErrorTrap trap(d);
            XShmAttach(d, &shm_->info);
            attached = !trap.Failed();
        }
        // Marked for removal now: it goes when both sides have detached.
        shmctl(shm_->info.shmid, IPC_RMID, nullptr);
        if (!attached) {
            if (shm_->info.shmaddr != reinterpret_cast<char*>(-1)) shmdt(shm_->info.shmaddr);
            image->data = nullptr;
            XDestroyImage(image);
            shm_->image = nullptr; // remembered as failed
            return false;
        }
        shm_->image = image;
    }
    XImage* image = shm_->image;
    auto* first =
        reinterpret_cast<std::uint32_t*>(image->data + static_cast<size_t>(r.top) * image->bytes_per_line);
    Convert(buffer, r, first + r.left, image->bytes_per_line / 4);
    XShmPutImage(d, id_, static_cast<GC>(gc_), image, r.left, r.top, r.left, r.top, r.right - r.left,
                 r.bottom - r.top, False);
    // The segment is written again by the next call; wait until the server has read it.
    XSync(d, False);
    return true;
}

void Window::PutPlain(const gdi::Surface& buffer, const win::RECT& r) {
    ::Display* d = c_.Handle();
    int w = r.right - r.left, h = r.bottom - r.top;
    scratch_.resize(static_cast<size_t>(w) * h);
    Convert(buffer, r, scratch_.data(), w);
    XImage* image = XCreateImage(d, static_cast<Visual*>(visual_), depth_, ZPixmap, 0,
                                 reinterpret_cast<char*>(scratch_.data()), w, h, 32, w * 4);
    if (!image) return;
    // The pixels are in this machine's byte order; Xlib swaps them when the server's differs.
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    XPutImage(d, id_, static_cast<GC>(gc_), image, 0, 0, r.left, r.top, w, h);
    image->data = nullptr;
    XDestroyImage(image);
}

} // namespace x11
