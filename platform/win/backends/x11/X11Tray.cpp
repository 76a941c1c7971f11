#include "platform/win/backends/x11/X11Tray.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/Text.h"
#include "platform/win/Messages.h"

#include "platform/win/backends/x11/X11Internal.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace win::backend {

namespace {

// What an icon asks of the tray (the tray's opcode message).
constexpr long kRequestDock = 0;
constexpr long kBeginMessage = 1;
constexpr long kCancelMessage = 2;
// The embedding protocol's version we speak, and the flag that asks the tray to show the window.
constexpr long kXEmbedVersion = 0;
constexpr long kXEmbedMapped = 1;
// A balloon's text travels in pieces of this many bytes.
constexpr std::size_t kMessageChunk = 20;
// How long the tray shows a balloon: the shortest time the notification area gives one.
constexpr long kBalloonTimeoutMs = 10000;
// The window's size until the tray gives it one, when there is no picture to take it from.
constexpr int kDefaultIconSize = 16;
// How long the pointer rests on an icon before its tip shows, and where the tip goes: below the
// pointer's shape, or above the pointer when the screen ends first.
constexpr std::chrono::milliseconds kTipDelay{500};
constexpr int kTipBelowPointer = 20;
// The tip's frame and the room between the frame and the text.
constexpr int kTipBorder = 1;
constexpr int kTipMargin = 2;
constexpr unsigned kTipTextFormat = DT_LEFT | DT_NOPREFIX;

// The mouse messages of the X buttons: press and release; 0 for the wheel and others.
struct ButtonMessages {
    unsigned Button;
    UINT Down, Up;
};
constexpr ButtonMessages kButtons[] = {{Button1, WM_LBUTTONDOWN, WM_LBUTTONUP},
                                       {Button2, WM_MBUTTONDOWN, WM_MBUTTONUP},
                                       {Button3, WM_RBUTTONDOWN, WM_RBUTTONUP}};

UINT ButtonMessage(unsigned button, bool down) {
    for (const ButtonMessages& b : kButtons)
        if (b.Button == button) return down ? b.Down : b.Up;
    return 0;
}

// A premultiplied pixel over another, channel by channel (alpha too).
std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
    const std::uint32_t keep = 255 - (src >> 24);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        out |= std::min<std::uint32_t>(255, s + (d * keep + 127) / 255) << shift;
    }
    return out;
}

// The tip: the text in the info colours, framed.
std::shared_ptr<gdi::Surface> TipPicture(const std::string& text) {
    const HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
    RECT extent{0, 0, 0, 0};
    {
        HDC dc = gdi::CreateSurfaceDC(std::make_shared<gdi::Surface>(1, 1, 32), POINT{0, 0});
        SelectObject(dc, font);
        DrawText(dc, text.c_str(), -1, &extent, kTipTextFormat | DT_CALCRECT);
        DeleteDC(dc);
    }
    const int inset = kTipBorder + kTipMargin;
    RECT all{0, 0, extent.right + 2 * inset, extent.bottom + 2 * inset};
    auto picture = std::make_shared<gdi::Surface>(all.right, all.bottom, 32);
    HDC dc = gdi::CreateSurfaceDC(picture, POINT{0, 0});
    SelectObject(dc, font);
    FillRect(dc, &all, GetSysColorBrush(COLOR_INFOBK));
    FrameRect(dc, &all, GetSysColorBrush(COLOR_WINDOWFRAME));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    RECT inside{inset, inset, all.right - inset, all.bottom - inset};
    DrawText(dc, text.c_str(), -1, &inside, kTipTextFormat);
    DeleteDC(dc);
    return picture;
}

// The visual a tray asks its icons to use, when it names one we can draw for (TrueColor with the
// usual channel layout, 24 or 32 bits); false for the screen's own.
bool TrayVisual(::Display* d, int screen, ::Window manager, ::Atom property, Visual** visual, int* depth) {
    std::vector<unsigned char> data;
    unsigned long items = 0;
    if (!x11::ReadProperty(d, manager, property, XA_VISUALID, 32, data, &items) || items < 1) return false;
    XVisualInfo wanted{};
    wanted.visualid = static_cast<VisualID>(reinterpret_cast<const long*>(data.data())[0]);
    wanted.screen = screen;
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(d, VisualIDMask | VisualScreenMask, &wanted, &count);
    if (!found) return false;
    const XVisualInfo v = found[0];
    XFree(found);
    if (v.c_class != TrueColor || v.red_mask != 0xFF0000 || v.green_mask != 0xFF00 || v.blue_mask != 0xFF ||
        (v.depth != 24 && v.depth != 32) || v.visual == DefaultVisual(d, screen))
        return false;
    *visual = v.visual;
    *depth = v.depth;
    return true;
}

} // namespace

struct X11Tray::Icon {
    std::uint64_t Key = 0;
    x11::XId Window = x11::kNoXId;
    x11::XId Colormap = x11::kNoXId; // made for the tray's visual; none on the screen's own
    int Depth = 24;
    TrayIconDesc Desc;
    int Width = 0, Height = 0;
    bool Mapped = false;
    long BalloonId = 0; // the balloon the tray was last given for this icon; 0 for none
    std::string BalloonText;
};

X11Tray::X11Tray(x11::Connection& connection, Backend& display) : FC(connection), FDisplay(display) {
    ::Display* d = FC.Handle();
    FSelection = FC.Intern("_NET_SYSTEM_TRAY_S" + std::to_string(FC.ScreenNumber()));
    // A tray that starts tells every client by a message to the root window, which reaches those
    // that watch the root's structure.
    XWindowAttributes root{};
    if (XGetWindowAttributes(d, FC.Root(), &root))
        XSelectInput(d, FC.Root(), root.your_event_mask | StructureNotifyMask);
    FC.SetEventFilter([this](void* xevent) { return Filter(xevent); });
}

X11Tray::~X11Tray() {
    FC.SetEventFilter(nullptr);
    HideTip();
    for (auto& [key, icon] : FIcons)
        Destroy(*icon);
    if (!FC.Lost()) FC.Flush();
}

// ---- the tray ---------------------------------------------------------------------------------

x11::XId X11Tray::Manager() {
    if (!FManager) {
        const x11::XId owner = XGetSelectionOwner(FC.Handle(), FSelection);
        if (owner) WatchManager(owner);
    }
    return FManager;
}

void X11Tray::WatchManager(x11::XId manager) {
    // Its end is the tray's end. A tray that ended since it was named is none.
    x11::ErrorTrap trap(FC.Handle());
    XSelectInput(FC.Handle(), manager, StructureNotifyMask);
    FManager = trap.Failed() ? x11::kNoXId : manager;
}

void X11Tray::TrayChanged() {
    DropAll();
    Event e;
    e.Type = EventType::TrayRestarted;
    FEvents.push_back(e);
}

void X11Tray::DropAll() {
    HideTip();
    FTipIcon = 0;
    for (auto& [key, icon] : FIcons)
        Destroy(*icon);
    FIcons.clear();
}

void X11Tray::SendOpcode(x11::XId manager, long opcode, long data1, long data2, long data3, x11::XId about) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = about;
    e.xclient.message_type = FC.Intern("_NET_SYSTEM_TRAY_OPCODE");
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = opcode;
    e.xclient.data.l[2] = data1;
    e.xclient.data.l[3] = data2;
    e.xclient.data.l[4] = data3;
    XSendEvent(FC.Handle(), manager, False, NoEventMask, &e);
}

// ---- icons ------------------------------------------------------------------------------------

bool X11Tray::SetIcon(std::uint64_t key, const TrayIconDesc* desc) {
    if (FC.Lost()) return false;
    auto it = FIcons.find(key);
    if (!desc) {
        if (it != FIcons.end()) {
            if (FTipIcon == key) HideTip();
            Destroy(*it->second);
            FIcons.erase(it);
            FC.Flush();
        }
        return true;
    }
    const x11::XId manager = Manager();
    if (!manager) {
        FRefused = true;
        return false;
    }
    if (it == FIcons.end()) return Add(key, *desc, manager);
    Icon& icon = *it->second;
    const bool newTip = icon.Desc.Tip != desc->Tip;
    icon.Desc = *desc;
    if (newTip) {
        SetName(icon);
        // A tip being shown shows the new text at once.
        if (FTipIcon == key && FTipWindow) {
            HideTip();
            FTipWaiting = true;
            FTipDue = Clock::now();
        }
    }
    Draw(icon);
    UpdateBalloon(icon, manager);
    FC.Flush();
    return true;
}

bool X11Tray::Add(std::uint64_t key, const TrayIconDesc& desc, x11::XId manager) {
    ::Display* d = FC.Handle();
    const int screen = FC.ScreenNumber();
    auto icon = std::make_unique<Icon>();
    icon->Key = key;
    icon->Desc = desc;
    icon->Width = desc.Icon ? desc.Icon->Width() : kDefaultIconSize;
    icon->Height = desc.Icon ? desc.Icon->Height() : kDefaultIconSize;
    Visual* visual = DefaultVisual(d, screen);
    icon->Depth = DefaultDepth(d, screen);
    XSetWindowAttributes a{};
    unsigned long mask = CWEventMask | CWBorderPixel;
    a.event_mask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
                   PointerMotionMask | EnterWindowMask | LeaveWindowMask;
    if (TrayVisual(d, screen, manager, FC.Intern("_NET_SYSTEM_TRAY_VISUAL"), &visual, &icon->Depth)) {
        // The tray composites the icon over its own background: what the icon leaves out stays clear.
        icon->Colormap = XCreateColormap(d, FC.Root(), visual, AllocNone);
        a.colormap = icon->Colormap;
        a.background_pixel = 0;
        mask |= CWColormap | CWBackPixel;
    } else {
        // Drawn over the tray's own background, which the window takes from its parent.
        a.background_pixmap = ParentRelative;
        mask |= CWBackPixmap;
    }
    icon->Window =
        XCreateWindow(d, FC.Root(), 0, 0, static_cast<unsigned>(icon->Width),
                      static_cast<unsigned>(icon->Height), 0, icon->Depth, InputOutput, visual, mask, &a);
    if (!icon->Window) {
        if (icon->Colormap) XFreeColormap(d, icon->Colormap);
        return false;
    }
    const long info[2] = {kXEmbedVersion, kXEmbedMapped};
    const ::Atom embedInfo = FC.Intern("_XEMBED_INFO");
    XChangeProperty(d, icon->Window, embedInfo, embedInfo, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(info), 2);
    XClassHint cls;
    char name[] = "vantlor";
    char className[] = "Vantlor";
    cls.res_name = name;
    cls.res_class = className;
    XSetClassHint(d, icon->Window, &cls);
    // A tray that sizes its icons by what they ask for gives room for the whole picture.
    XSizeHints size{};
    size.flags = PMinSize | PBaseSize;
    size.min_width = size.base_width = icon->Width;
    size.min_height = size.base_height = icon->Height;
    XSetWMNormalHints(d, icon->Window, &size);
    SetName(*icon);
    bool docked = false;
    {
        // The tray may have ended since it was named.
        x11::ErrorTrap trap(d);
        SendOpcode(manager, kRequestDock, static_cast<long>(icon->Window), 0, 0, manager);
        docked = !trap.Failed();
    }
    if (!docked) {
        Destroy(*icon);
        FManager = x11::kNoXId;
        return false;
    }
    Icon& added = *icon;
    FIcons[key] = std::move(icon);
    UpdateBalloon(added, manager);
    FC.Flush();
    return true;
}

void X11Tray::Destroy(Icon& icon) {
    if (FC.Lost()) return;
    ::Display* d = FC.Handle();
    if (icon.Window) XDestroyWindow(d, icon.Window);
    if (icon.Colormap) XFreeColormap(d, icon.Colormap);
    icon.Window = icon.Colormap = x11::kNoXId;
}

// The tip's text is also the icon's name, for a tray that lists its icons.
void X11Tray::SetName(const Icon& icon) {
    XChangeProperty(FC.Handle(), icon.Window, FC.Intern("_NET_WM_NAME"), FC.Intern("UTF8_STRING"), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(icon.Desc.Tip.data()),
                    static_cast<int>(icon.Desc.Tip.size()));
}

// The picture over what the window shows without it (the tray's background, or nothing), centred,
// and shrunk to the window when the tray made that smaller.
void X11Tray::Draw(Icon& icon) {
    if (!icon.Mapped || FC.Lost()) return;
    ::Display* d = FC.Handle();
    XClearWindow(d, icon.Window);
    const gdi::Surface* picture = icon.Desc.Icon.get();
    if (!picture || picture->BitsPerPixel() != 32 || icon.Width <= 0 || icon.Height <= 0) return;
    XImage* image = nullptr;
    {
        // The window may be out of sight (the tray hidden): it is drawn again when it shows.
        x11::ErrorTrap trap(d);
        image = XGetImage(d, icon.Window, 0, 0, static_cast<unsigned>(icon.Width),
                          static_cast<unsigned>(icon.Height), AllPlanes, ZPixmap);
    }
    if (!image) return;
    const int pw = picture->Width(), ph = picture->Height();
    int dw = pw, dh = ph;
    if (pw > icon.Width || ph > icon.Height) {
        if (pw * icon.Height > ph * icon.Width) {
            dw = icon.Width;
            dh = std::max(1, ph * icon.Width / pw);
        } else {
            dh = icon.Height;
            dw = std::max(1, pw * icon.Height / ph);
        }
    }
    const int ox = (icon.Width - dw) / 2, oy = (icon.Height - dh) / 2;
    const std::uint32_t keep = icon.Depth == 32 ? 0xFFFFFFFFu : 0x00FFFFFFu;
    for (int y = 0; y < dh; ++y) {
        const gdi::Pixel* row = picture->Row32(y * ph / dh);
        for (int x = 0; x < dw; ++x) {
            const std::uint32_t s = row[x * pw / dw];
            if (!(s >> 24)) continue;
            const auto under = static_cast<std::uint32_t>(XGetPixel(image, ox + x, oy + y));
            XPutPixel(image, ox + x, oy + y, Over(x11::Premultiply(s), under) & keep);
        }
    }
    GC gc = XCreateGC(d, icon.Window, 0, nullptr);
    XPutImage(d, icon.Window, gc, image, 0, 0, 0, 0, static_cast<unsigned>(icon.Width),
              static_cast<unsigned>(icon.Height));
    XFreeGC(d, gc);
    XDestroyImage(image);
    XFlush(d);
}

// The balloon goes to the tray as its message: the title on the first line, the text after it. A
// balloon taken away or replaced is cancelled.
void X11Tray::UpdateBalloon(Icon& icon, x11::XId manager) {
    const TrayIconDesc& desc = icon.Desc;
    const std::string text = desc.Info.empty()        ? std::string()
                             : desc.InfoTitle.empty() ? desc.Info
                                                      : desc.InfoTitle + "\n" + desc.Info;
    if (text == icon.BalloonText) return;
    x11::ErrorTrap trap(FC.Handle());
    if (icon.BalloonId) SendOpcode(manager, kCancelMessage, icon.BalloonId, 0, 0, icon.Window);
    icon.BalloonId = 0;
    icon.BalloonText = text;
    if (text.empty()) return;
    icon.BalloonId = FNextBalloonId++;
    SendOpcode(manager, kBeginMessage, kBalloonTimeoutMs, static_cast<long>(text.size()), icon.BalloonId,
               icon.Window);
    for (std::size_t at = 0; at < text.size(); at += kMessageChunk) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = icon.Window;
        e.xclient.message_type = FC.Intern("_NET_SYSTEM_TRAY_MESSAGE_DATA");
        e.xclient.format = 8;
        std::memcpy(e.xclient.data.b, text.data() + at, std::min(kMessageChunk, text.size() - at));
        XSendEvent(FC.Handle(), manager, False, NoEventMask, &e);
    }
}

std::vector<x11::XId> X11Tray::IconWindows() const {
    std::vector<x11::XId> out;
    for (const auto& [key, icon] : FIcons)
        out.push_back(icon->Window);
    return out;
}

X11Tray::Icon* X11Tray::ByWindow(x11::XId window) {
    for (auto& [key, icon] : FIcons)
        if (icon->Window == window) return icon.get();
    return nullptr;
}

// ---- events -----------------------------------------------------------------------------------

void X11Tray::Input(const Icon& icon, UINT message, POINT at, unsigned long time) {
    Event e;
    e.Type = EventType::TrayInput;
    e.TrayIcon = icon.Key;
    e.TrayMessage = message;
    e.Point = at;
    if (time) e.Time = static_cast<win::DWORD>(time);
    FEvents.push_back(e);
}

bool X11Tray::TakeEvent(Event& out) {
    if (FEvents.empty()) return false;
    out = FEvents.front();
    FEvents.pop_front();
    return true;
}

bool X11Tray::Filter(void* raw) {
    XEvent& xe = *static_cast<XEvent*>(raw);
    if (xe.type == ClientMessage && xe.xclient.window == FC.Root()) {
        if (xe.xclient.message_type != FC.Intern("MANAGER") ||
            static_cast<x11::AtomId>(xe.xclient.data.l[1]) != FSelection)
            return false;
        // A tray started, new or in place of another: what was in a tray before is gone, and the
        // icons are added to this one anew. An icon may have found this tray already, before its
        // message came: then it is news only to icons that found none.
        const auto manager = static_cast<x11::XId>(xe.xclient.data.l[2]);
        if (manager == FManager && !FRefused) return true;
        TrayChanged();
        WatchManager(manager);
        FRefused = false;
        return true;
    }
    if (xe.type == DestroyNotify && FManager && xe.xdestroywindow.window == FManager) {
        // The tray ended, and its icons with it: an application hidden there has nothing left to come
        // back by, and hears of it.
        FManager = x11::kNoXId;
        TrayChanged();
        return true;
    }
    Icon* icon = ByWindow(xe.xany.window);
    if (!icon) return false;
    switch (xe.type) {
    case Expose:
        if (xe.xexpose.count == 0) Draw(*icon);
        break;
    case ConfigureNotify:
        if (xe.xconfigure.width != icon->Width || xe.xconfigure.height != icon->Height) {
            icon->Width = xe.xconfigure.width;
            icon->Height = xe.xconfigure.height;
            Draw(*icon);
        }
        break;
    case MapNotify:
        icon->Mapped = true;
        break;
    case UnmapNotify:
        icon->Mapped = false;
        if (FTipIcon == icon->Key) HideTip();
        break;
    case ReparentNotify:
        // Let go by its tray (which is ending): it must not stay on the desktop as a window of its own.
        if (xe.xreparent.parent == FC.Root()) XUnmapWindow(FC.Handle(), icon->Window);
        break;
    case ButtonPress:
    case ButtonRelease:
        HideTip();
        if (UINT m = ButtonMessage(xe.xbutton.button, xe.type == ButtonPress))
            Input(*icon, m, POINT{xe.xbutton.x_root, xe.xbutton.y_root}, xe.xbutton.time);
        break;
    case MotionNotify:
        FTipAt = POINT{xe.xmotion.x_root, xe.xmotion.y_root};
        Input(*icon, WM_MOUSEMOVE, FTipAt);
        break;
    case EnterNotify:
        if (xe.xcrossing.mode == NotifyNormal) {
            HideTip();
            FTipIcon = icon->Key;
            FTipAt = POINT{xe.xcrossing.x_root, xe.xcrossing.y_root};
            FTipDue = Clock::now() + kTipDelay;
            FTipWaiting = true;
        }
        break;
    case LeaveNotify:
        if (xe.xcrossing.mode == NotifyNormal && FTipIcon == icon->Key) {
            HideTip();
            FTipIcon = 0;
        }
        break;
    default:
        break; // the embedding messages of the tray: nothing to answer
    }
    return true;
}

// ---- the tip ----------------------------------------------------------------------------------

int X11Tray::MsUntilTip() const {
    if (!FTipWaiting) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(FTipDue - Clock::now()).count();
    return static_cast<int>(std::max<long long>(0, left));
}

void X11Tray::ShowTipWhenDue() {
    if (!FTipWaiting || Clock::now() < FTipDue) return;
    FTipWaiting = false;
    auto it = FIcons.find(FTipIcon);
    if (it == FIcons.end() || it->second->Desc.Tip.empty() || FC.Lost()) return;
    std::shared_ptr<gdi::Surface> picture = TipPicture(it->second->Desc.Tip);
    const int w = picture->Width(), h = picture->Height();
    int x = FTipAt.x, y = FTipAt.y + kTipBelowPointer;
    if (y + h > FC.ScreenHeight()) y = FTipAt.y - h;
    x = std::clamp(x, 0, std::max(0, FC.ScreenWidth() - w));
    y = std::max(0, y);
    NativeWindowDesc desc;
    desc.Kind = NativeKind::Hint;
    desc.Rect = RECT{x, y, x + w, y + h};
    desc.TopMost = true;
    desc.ToolWindow = true;
    FTipWindow = FDisplay.CreateNative(desc);
    if (!FTipWindow) return;
    // The pointer passes through it to what lies below.
    const std::vector<RECT> noInput;
    FDisplay.SetShape(FTipWindow, nullptr, &noInput);
    FDisplay.ShowNative(FTipWindow, true, false);
    FDisplay.Present(FTipWindow, picture, RECT{0, 0, w, h});
}

void X11Tray::HideTip() {
    FTipWaiting = false;
    if (FTipWindow) FDisplay.DestroyNative(FTipWindow);
    FTipWindow = 0;
}

} // namespace win::backend
