// Position, size, stacking, visibility and state of windows; the native mirror of top-level windows.
#include "platform/win/Internal.h"

#include "platform/gdi/DCImpl.h"

#include <algorithm>
#include <cstring>

namespace win::detail {

namespace {
backend::NativeKind KindOf(const Window* w) {
    if (KeptBeneathOwner(w)) return backend::NativeKind::Shadow;
    if (w->ExStyle & WS_EX_LAYERED && (w->ExStyle & WS_EX_TRANSPARENT)) return backend::NativeKind::Glow;
    if (!(w->Style & WS_POPUP)) return backend::NativeKind::Managed;
    // Popups with a caption, a dialog frame or a sizing border are ordinary forms without a native
    // frame.
    if (w->Style & (WS_DLGFRAME | WS_THICKFRAME)) return backend::NativeKind::Managed;
    if (w->Owner == nullptr && !(w->ExStyle & WS_EX_TOOLWINDOW)) return backend::NativeKind::Managed;
    if (w->ExStyle & WS_EX_LAYERED) return backend::NativeKind::Glow;
    std::string cls = w->Class->Name;
    if (cls == "#32768") return backend::NativeKind::Menu;
    return backend::NativeKind::Popup;
}

bool Empty(const Window* w) {
    return Width(w->Rect) <= 0 || Height(w->Rect) <= 0;
}

// The window a form of an owner that never shows is kept above: the window the user worked in last
// (the one that opened it) when a modal loop has disabled it for this form, and it is a form the
// display manages and not one kept above w itself. Failing that, the window chosen when it showed
// before stays chosen. A form shown beside an enabled window (a modeless one) stays a window of its
// own, which the user may bring in front of it.
void ChooseShownOver(Window* w) {
    Window* owner = Get(w->Owner);
    if (!owner || !Empty(owner) || KindOf(w) != backend::NativeKind::Managed) {
        w->ShownOver = nullptr;
        return;
    }
    auto fits = [w](Window* c) {
        return c && c != w && !c->IsChild() && !c->MessageOnly && (c->Style & WS_VISIBLE) &&
               (c->Style & WS_DISABLED) && !(c->Style & WS_MINIMIZE) && !Empty(c) &&
               KindOf(c) == backend::NativeKind::Managed && !KeptAbove(c, w);
    };
    Window* chosen = Get(RootOwner(w)->LastActivePopup);
    if (!fits(chosen)) {
        // Shown again (with the application, say): the window it was shown over, shown or not.
        Window* before = Get(w->ShownOver);
        chosen = before && !KeptAbove(before, w) ? before : nullptr;
    }
    w->ShownOver = chosen ? chosen->Handle : nullptr;
    if (w->Native) {
        Window* over = DisplayOwner(w);
        S().Display->SetOwner(w->Native, over ? over->Native : 0);
    }
}

std::vector<RECT> RegionRects(const gdi::Rgn& rgn) {
    int n = 0;
    const pixman_box32_t* boxes = rgn.Rects(n);
    std::vector<RECT> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out.push_back(RECT{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
    return out;
}
} // namespace

Window* RootOwner(Window* w) {
    Window* r = w;
    while (r && Get(r->Owner))
        r = Get(r->Owner);
    return r;
}

Window* DisplayOwner(const Window* w) {
    Window* owner = Get(w->Owner);
    if (owner && !Empty(owner)) return owner;
    return Get(w->ShownOver);
}

bool KeptAbove(const Window* w, const Window* over) {
    // Owner chains have no cycles, and a window is shown over none that is kept above it: the walk ends.
    for (const Window* o = DisplayOwner(w); o; o = DisplayOwner(o))
        if (o == over) return true;
    return false;
}

bool KeptBeneathOwner(const Window* w) {
    constexpr DWORD kLayer = WS_EX_LAYERED | WS_EX_TRANSPARENT;
    return !w->IsChild() && (w->ExStyle & kLayer) == kLayer && !(w->ExStyle & WS_EX_TOPMOST) &&
           Get(w->Owner) != nullptr;
}

void EnsureNative(Window* w, bool asIcon) {
    State& s = S();
    // An empty window (the hidden application window) has nothing to show natively, except the icon
    // it becomes when minimised.
    const bool empty = Empty(w);
    if (w->Native || w->MessageOnly || w->IsChild() || (empty && !asIcon)) return;
    backend::NativeWindowDesc d;
    d.Kind = KindOf(w);
    d.Rect = w->Rect;
    if (empty) d.Rect = RECT{w->Rect.left, w->Rect.top, w->Rect.left + 1, w->Rect.top + 1};
    Window* owner = DisplayOwner(w);
    d.Owner = owner ? owner->Native : 0;
    d.TopMost = (w->ExStyle & WS_EX_TOPMOST) != 0;
    d.Layered = (w->ExStyle & WS_EX_LAYERED) != 0;
    d.ToolWindow = (w->ExStyle & WS_EX_TOOLWINDOW) != 0;
    d.DropShadow = (w->Class->Style & CS_DROPSHADOW) != 0;
    d.NoActivate = (w->ExStyle & WS_EX_NOACTIVATE) != 0;
    d.Title = w->Text;
    w->Native = s.Display->CreateNative(d);
    w->ShapeDirty = true;
    if (w->ExStyle & WS_EX_LAYERED) {
        s.Display->SetOpacity(w->Native, w->Alpha);
        s.Display->SetPerPixelAlpha(w->Native, w->PerPixel);
    }
    PushShape(w);
    // Windows shown before this one had a native window of its own are kept above it (or, a shadow,
    // below it) from now on.
    for (HWND h : s.Tree.TopLevels)
        if (Window* o = Get(h); o && o != w && o->Native && DisplayOwner(o) == w)
            s.Display->SetOwner(o->Native, w->Native);
    SyncNativeStacking();
}

namespace {

// A window that outgrows its back buffer's memory gets a half again more room than it asks for.
constexpr int kBackBufferGrowthDivisor = 2;

// A top-level window's back buffer: a view of memory kept for the window's sizes to come. Its
// pixels are filled when it is first drawn into, shown or looked at: what the window had drawn where
// it still fits (in place when the memory is the same), zero in the rest. A window takes its size
// in many steps before it is first painted; memory cleared whole for each of them was a good share
// of a start-up's work, and only a window that outgrows its memory takes new memory.
class BackBufferView final : public gdi::Surface {
public:
    // The pixels come from From (the last view filled), KeptWidth x KeptHeight of them.
    BackBufferView(std::shared_ptr<gdi::Surface> Memory, int Width, int Height,
                   std::shared_ptr<const BackBufferView> From, int KeptWidth, int KeptHeight)
        : gdi::Surface(Width, Height, 32, Memory->Bits(), Memory->Stride()), FMemory(std::move(Memory)),
          FFrom(std::move(From)), FKeptWidth(KeptWidth), FKeptHeight(KeptHeight) {}

    const std::shared_ptr<gdi::Surface>& Memory() const { return FMemory; }
    bool Filled() const { return FFilled; }
    // Where the pixels of a view that replaces this one before it is filled come from.
    const std::shared_ptr<const BackBufferView>& From() const { return FFrom; }
    int KeptWidth() const { return FKeptWidth; }
    int KeptHeight() const { return FKeptHeight; }

    void Fill() {
        if (FFilled) return;
        FFilled = true;
        const bool inPlace = FFrom && FFrom->Memory() == FMemory;
        const std::size_t rowBytes = static_cast<std::size_t>(Width()) * 4;
        for (int y = 0; y < Height(); ++y) {
            auto* row = reinterpret_cast<std::uint8_t*>(Row32(y));
            const std::size_t kept = FFrom && y < FKeptHeight ? static_cast<std::size_t>(FKeptWidth) * 4 : 0;
            if (kept && !inPlace) std::memcpy(row, FFrom->Row32(y), kept);
            std::memset(row + kept, 0, rowBytes - kept);
        }
        FFrom.reset(); // the old memory may go
    }

private:
    std::shared_ptr<gdi::Surface> FMemory; // outlives the view, also where a display keeps the view
    std::shared_ptr<const BackBufferView> FFrom;
    int FKeptWidth = 0;
    int FKeptHeight = 0;
    bool FFilled = false;
};

} // namespace

void EnsureBackBuffer(Window* w) {
    if (w->IsChild()) return;
    int wd = std::max(1, Width(w->Rect));
    int ht = std::max(1, Height(w->Rect));
    if (w->Back && w->Back->Width() == wd && w->Back->Height() == ht) return;
    // Every back buffer is made here.
    const auto old = std::static_pointer_cast<const BackBufferView>(w->Back);
    std::shared_ptr<gdi::Surface> memory = old ? old->Memory() : nullptr;
    if (!memory || wd > memory->Width() || ht > memory->Height()) {
        // Room to grow on by half again where the window grew, so that the steps in which a window
        // takes its size mostly fit; grown in one direction, the memory keeps the other's room.
        auto room = [](int Size, int Had) {
            return Had == 0 ? Size
                            : std::max(Had, Size > Had ? Size + Size / kBackBufferGrowthDivisor : Size);
        };
        const int mw = room(wd, memory ? memory->Width() : 0);
        const int mh = room(ht, memory ? memory->Height() : 0);
        memory = w->Native ? S().Display->CreateBackBuffer(w->Native, mw, mh)
                           : std::make_shared<gdi::Surface>(mw, mh, 32, gdi::Surface::Unfilled{});
    }
    // A view replaced before it was filled passes on where its pixels were to come from.
    std::shared_ptr<const BackBufferView> from = old && !old->Filled() ? old->From() : old;
    const int keptWidth = !old ? 0 : old->Filled() ? old->Width() : old->KeptWidth();
    const int keptHeight = !old ? 0 : old->Filled() ? old->Height() : old->KeptHeight();
    w->Back = std::make_shared<BackBufferView>(memory, wd, ht, std::move(from), std::min(keptWidth, wd),
                                               std::min(keptHeight, ht));
}

const std::shared_ptr<gdi::Surface>& ReadyBackBuffer(const Window* w) {
    if (w->Back) static_cast<BackBufferView&>(*w->Back).Fill();
    return w->Back;
}

void MarkDirty(Window* root, const RECT& r) {
    if (!root) return;
    RECT clipped;
    RECT all{0, 0, Width(root->Rect), Height(root->Rect)};
    if (!IntersectRect(&clipped, &r, &all)) return;
    if (root->HasDirty)
        UnionRect(&root->Dirty, &root->Dirty, &clipped);
    else
        root->Dirty = clipped;
    root->HasDirty = true;
}

void PushShape(Window* w) {
    State& s = S();
    if (!w->Native) return;
    w->ShapeDirty = false;
    std::vector<RECT> rects;
    const std::vector<RECT>* bounding = nullptr;
    if (w->Region) {
        rects = RegionRects(*w->Region);
        bounding = &rects;
    }
    // Click-through windows take no pointer input at all.
    std::vector<RECT> none;
    const std::vector<RECT>* input = bounding;
    if (w->ExStyle & WS_EX_TRANSPARENT) input = &none;
    s.Display->SetShape(w->Native, bounding, input);
}

void SyncNativeStacking() {
    State& s = S();
    if (!s.Display) return;
    // Top-most windows stay above the others.
    auto& v = s.Tree.TopLevels;
    std::stable_partition(v.begin(), v.end(), [](HWND h) {
        Window* w = Get(h);
        return w && (w->ExStyle & WS_EX_TOPMOST);
    });
    // Whatever was raised, each drop shadow goes back directly below its owner.
    std::vector<HWND> shadows;
    for (HWND h : v)
        if (Window* w = Get(h); w && KeptBeneathOwner(w)) shadows.push_back(h);
    for (HWND h : shadows) {
        const HWND owner = Get(h)->Owner;
        if (std::find(v.begin(), v.end(), owner) == v.end()) continue;
        v.erase(std::find(v.begin(), v.end(), h));
        v.insert(std::find(v.begin(), v.end(), owner) + 1, h);
    }
    std::vector<backend::NativeId> order;
    for (HWND h : s.Tree.TopLevels)
        if (Window* w = Get(h); w && w->Native) order.push_back(w->Native);
    s.Display->Restack(order);
}

void RaiseTopLevel(Window* w) {
    State& s = S();
    auto& v = s.Tree.TopLevels;
    auto it = std::find(v.begin(), v.end(), w->Handle);
    if (it == v.end()) return;
    v.erase(it);
    v.insert(v.begin(), w->Handle);
    // Owned windows stay above their owner, and the windows kept above them above those, in the order
    // they had among themselves.
    std::vector<HWND> above;
    for (HWND h : v)
        if (Window* o = Get(h); o && (o->Owner == w->Handle || KeptAbove(o, w))) above.push_back(h);
    for (auto oi = above.rbegin(); oi != above.rend(); ++oi) {
        v.erase(std::find(v.begin(), v.end(), *oi));
        v.insert(v.begin(), *oi);
    }
    SyncNativeStacking();
}

MINMAXINFO QueryMinMaxInfo(Window* w) {
    MINMAXINFO mmi;
    HMONITOR mon = MonitorFromWindow(w->Handle, MONITOR_DEFAULTTONEAREST);
    MONITORINFO mi;
    GetMonitorInfo(mon, &mi);
    FrameMetrics fm = PlainFrameMetrics(w->Style, w->ExStyle, false);
    mmi.ptMaxSize = POINT{Width(mi.rcWork) + 2 * fm.Border, Height(mi.rcWork) + 2 * fm.Border};
    mmi.ptMaxPosition = POINT{-fm.Border, -fm.Border};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    const HWND h = w->Handle;
    SendTo(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    if (Window* still = Get(h)) still->MinTrack = mmi.ptMinTrackSize;
    return mmi;
}

void DeclareLeastSize(Window* w) {
    if (!w->Native || !w->MinTrack || KindOf(w) != backend::NativeKind::Managed) return;
    // A size the program gave the window itself stands: the manager is never asked to grow it.
    const SIZE least{std::min<LONG>(w->MinTrack->x, Width(w->Rect)),
                     std::min<LONG>(w->MinTrack->y, Height(w->Rect))};
    if (least == w->DeclaredLeast) return;
    w->DeclaredLeast = least;
    S().Display->SetLeastSize(w->Native, least);
}

void ShowOwnedWindows(Window* owner, bool show) {
    State& s = S();
    std::vector<HWND> owned;
    for (HWND h : s.Tree.TopLevels)
        if (WindowRef o = Get(h); o && (o->Owner == owner->Handle || o->ShownOver == owner->Handle))
            owned.push_back(h);
    for (HWND h : owned) {
        WindowRef o = Get(h);
        if (!o) continue;
        // A window shown over another that comes back too comes back with it, after it: the display
        // keeps a window above one it has already shown.
        if (Window* over = Get(o->ShownOver); show && over && over != owner && over->HiddenByOwner) continue;
        if (!show && (o->Style & WS_VISIBLE)) {
            SendTo(h, WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING);
            if (o) {
                o->HiddenByOwner = true;
                SetWindowPosInternal(o, nullptr, 0, 0, 0, 0,
                                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                                         SWP_NOACTIVATE);
            }
        } else if (show && o->HiddenByOwner) {
            o->HiddenByOwner = false;
            SendTo(h, WM_SHOWWINDOW, TRUE, SW_PARENTOPENING);
            if (o)
                SetWindowPosInternal(o, nullptr, 0, 0, 0, 0,
                                     SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                                         SWP_NOACTIVATE);
        }
    }
}

BOOL SetWindowPosInternal(WindowRef w, HWND after, int x, int y, int cx, int cy, UINT flags) {
    State& s = S();
    HWND h = w->Handle;
    bool wasVisible = (w->Style & WS_VISIBLE) != 0;
    if ((flags & SWP_SHOWWINDOW) && wasVisible) flags &= ~SWP_SHOWWINDOW;
    if ((flags & SWP_HIDEWINDOW) && !wasVisible) flags &= ~SWP_HIDEWINDOW;
    if (!(flags & SWP_NOSIZE) && cx == Width(w->Rect) && cy == Height(w->Rect) && !(flags & SWP_FRAMECHANGED))
        flags |= SWP_NOSIZE;
    if (!(flags & SWP_NOMOVE) && x == w->Rect.left && y == w->Rect.top) flags |= SWP_NOMOVE;
    if (w->IsChild()) flags |= SWP_NOACTIVATE;
    if (flags & SWP_NOSIZE) {
        cx = Width(w->Rect);
        cy = Height(w->Rect);
    }
    if (flags & SWP_NOMOVE) {
        x = w->Rect.left;
        y = w->Rect.top;
    }
    cx = std::max(0, cx);
    cy = std::max(0, cy);

    WINDOWPOS wp;
    wp.hwnd = h;
    wp.hwndInsertAfter = after;
    wp.x = x;
    wp.y = y;
    wp.cx = cx;
    wp.cy = cy;
    wp.flags = flags;
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendTo(h, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!w) return FALSE;
        flags = wp.flags;
        if (!(flags & SWP_NOSIZE) && wp.cx == Width(w->Rect) && wp.cy == Height(w->Rect) &&
            !(flags & SWP_FRAMECHANGED))
            flags |= SWP_NOSIZE;
        if (!(flags & SWP_NOMOVE) && wp.x == w->Rect.left && wp.y == w->Rect.top) flags |= SWP_NOMOVE;
    }
    RECT oldRect = w->Rect;
    RECT oldClient = w->Client;
    RECT newRect{wp.x, wp.y, wp.x + std::max(0, wp.cx), wp.y + std::max(0, wp.cy)};
    if (flags & SWP_NOMOVE) OffsetRect(&newRect, oldRect.left - newRect.left, oldRect.top - newRect.top);
    if (flags & SWP_NOSIZE) {
        newRect.right = newRect.left + Width(oldRect);
        newRect.bottom = newRect.top + Height(oldRect);
    }
    RECT newClient = oldClient;
    bool sized = !(flags & SWP_NOSIZE) || (flags & SWP_FRAMECHANGED);
    if (sized) {
        NCCALCSIZE_PARAMS p;
        p.rgrc[0] = newRect;
        p.rgrc[1] = oldRect;
        p.rgrc[2] = RECT{oldRect.left + oldClient.left, oldRect.top + oldClient.top,
                         oldRect.left + oldClient.right, oldRect.top + oldClient.bottom};
        p.lppos = &wp;
        w->PlainFrame = false;
        SendTo(h, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
        if (!w) return FALSE;
        RECT c = p.rgrc[0];
        newClient =
            RECT{c.left - newRect.left, c.top - newRect.top, c.right - newRect.left, c.bottom - newRect.top};
        newClient.right = std::max(newClient.left, newClient.right);
        newClient.bottom = std::max(newClient.top, newClient.bottom);
    }

    // Apply.
    bool moved = oldRect.left != newRect.left || oldRect.top != newRect.top;
    bool resized = Width(oldRect) != Width(newRect) || Height(oldRect) != Height(newRect);
    // A top-level window's controls, laid out one after another for the new size, would each paint
    // at every step (a control that changes its size repaints at once): the whole window paints
    // once, when the loop next paints, and only then goes to the screen.
    struct HeldUpdates {
        std::vector<HWND>* List = nullptr;
        void Release() {
            if (List) List->pop_back();
            List = nullptr;
        }
        ~HeldUpdates() { Release(); }
    } held;
    if (resized && !w->IsChild()) {
        s.Paint.Resizing.push_back(h);
        held.List = &s.Paint.Resizing;
    }
    if (w->IsChild() && wasVisible && (moved || resized || (flags & SWP_HIDEWINDOW))) {
        if (s.Tree.Deferring)
            s.Tree.DeferredUncovered[w->Parent].UnionRect(oldRect);
        else
            InvalidateParentArea(w, oldRect);
    }
    if (resized && !w->IsChild() && w->Native && wasVisible) KeepShownLayout(w);
    w->Rect = newRect;
    w->Client = newClient;
    if (!(flags & SWP_NOZORDER)) {
        HWND ins = wp.hwndInsertAfter;
        if (!w->IsChild()) {
            if (ins == HWND_TOPMOST)
                w->ExStyle |= WS_EX_TOPMOST;
            else if (ins == HWND_NOTOPMOST)
                w->ExStyle &= ~WS_EX_TOPMOST;
        }
        std::vector<HWND>* list =
            w->IsChild() ? (Get(w->Parent) ? &Get(w->Parent)->Children : nullptr) : &s.Tree.TopLevels;
        if (list) {
            list->erase(std::remove(list->begin(), list->end(), h), list->end());
            if (ins == HWND_BOTTOM)
                list->push_back(h);
            else if (ins == HWND_TOP || ins == HWND_TOPMOST || ins == HWND_NOTOPMOST)
                list->insert(list->begin(), h);
            else {
                auto it = std::find(list->begin(), list->end(), ins);
                list->insert(it == list->end() ? list->begin() : it + 1, h);
            }
        }
        // Top-level windows: owned ones stay above a window brought to the top, and the
        // top-most band above the rest.
        if (!w->IsChild()) {
            if (ins == HWND_TOP || ins == HWND_TOPMOST || ins == HWND_NOTOPMOST)
                RaiseTopLevel(w);
            else
                SyncNativeStacking();
        }
    }
    if (flags & SWP_SHOWWINDOW) w->Style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) w->Style &= ~WS_VISIBLE;
    bool nowVisible = (w->Style & WS_VISIBLE) != 0;

    if (!w->IsChild() && !w->MessageOnly) {
        if (resized || !w->Back) EnsureBackBuffer(w);
        // Chosen before the window maps, so that the display places it above that window at once.
        if (flags & SWP_SHOWWINDOW) ChooseShownOver(w);
        const bool hadNative = w->Native != 0;
        if (nowVisible && !(w->Style & WS_MINIMIZE)) EnsureNative(w);
        // A window shown while it was empty got no native window then; the first size that gives it
        // an area makes one, which must be shown as the window already is.
        const bool madeVisibleNow = !hadNative && w->Native && nowVisible && !(flags & SWP_SHOWWINDOW);
        if (w->Native) {
            if (moved || resized) s.Display->SetBounds(w->Native, w->Rect);
            // The display takes a new size with the picture at that size: one is presented, painted
            // or not.
            if (resized) MarkDirty(w, RECT{0, 0, Width(w->Rect), Height(w->Rect)});
            if (!(flags & SWP_NOZORDER)) SyncNativeStacking();
            // A size the display gave below the least one is no size the program chose.
            if ((resized && !(flags & kSwpFromDisplay)) || !hadNative) DeclareLeastSize(w);
            if (madeVisibleNow) {
                s.Display->ShowNative(w->Native, true, false);
                SyncNativeStacking();
            } else if (flags & SWP_SHOWWINDOW) {
                s.Display->ShowNative(w->Native, true, !(flags & SWP_NOACTIVATE) && CanActivate(w));
                // A window just mapped takes its place in the order only now: stacking it while it was
                // unmapped left it where the display put it, under windows raised meanwhile (its
                // owner among them).
                SyncNativeStacking();
            } else if (flags & SWP_HIDEWINDOW)
                s.Display->ShowNative(w->Native, false, false);
        }
    }
    if (resized || (flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED)) || (w->IsChild() && moved && nowVisible)) {
        if (!(flags & SWP_NOREDRAW)) InvalidateWhole(w, true, true);
    }

    wp.x = newRect.left;
    wp.y = newRect.top;
    wp.cx = Width(newRect);
    wp.cy = Height(newRect);
    wp.flags = flags;
    if (Width(oldClient) != Width(newClient) || Height(oldClient) != Height(newClient))
        wp.flags &= ~SWP_NOSIZE;
    if (oldClient.left != newClient.left || oldClient.top != newClient.top) wp.flags &= ~SWP_NOMOVE;
    SendTo(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    if (!w) return TRUE;

    // Activation and deactivation of top-level windows.
    if (!w->IsChild()) {
        // Off the screen it holds the mouse no longer: the display ends a grab of a window it does not
        // show, and a capture kept would take every click after the window comes back, for a press whose
        // release it never hears.
        if (flags & SWP_HIDEWINDOW) CancelCapture(h);
        if (!w) return TRUE;
        if ((flags & SWP_HIDEWINDOW) && s.Input.Active == h) {
            ActivateNextAfter(w);
        } else if (nowVisible && !(flags & SWP_NOACTIVATE) && CanActivate(w) && s.Input.Active != h)
            Activate(w, WA_ACTIVE);
        if (!w) return TRUE;
    }
    if ((flags & SWP_HIDEWINDOW) && !w->IsChild())
        ShowOwnedWindows(w, false);
    else if ((flags & SWP_SHOWWINDOW) && !w->IsChild())
        ShowOwnedWindows(w, true);
    if (!w) return TRUE;
    // Laid out: the window and its controls erase now, once, at their new sizes.
    held.Release();
    if (nowVisible && !(flags & SWP_NOREDRAW) && (resized || (flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED)))) {
        if (s.Tree.Deferring)
            s.Tree.DeferredErase.push_back(h);
        else
            EraseNow(w, true);
    }
    return TRUE;
}

} // namespace win::detail

namespace win {
using namespace detail;

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    WindowRef w = Get(hwnd);
    if (!w) return FALSE;
    return SetWindowPosInternal(w, insertAfter, x, y, cx, cy, flags);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

namespace {
void SetMinimized(WindowRef w, bool on) {
    HWND h = w->Handle;
    if (on == ((w->Style & WS_MINIMIZE) != 0)) return;
    if (on) {
        w->Style |= WS_MINIMIZE;
        w->Style &= ~WS_MAXIMIZE;
        // A window minimised without ever showing still becomes an icon the user can restore.
        EnsureNative(w, true);
        if (w->Native) S().Display->Minimize(w->Native);
        CancelCapture(h); // off the screen, as a hidden window (SetWindowPos)
        if (!w) return;
        ShowOwnedWindows(w, false);
        if (!w) return;
        if (S().Input.Active == h) ActivateNextAfter(w);
        SendTo(h, WM_SIZE, SIZE_MINIMIZED, 0);
    } else {
        w->Style &= ~WS_MINIMIZE;
        if (w->Style & WS_VISIBLE) {
            EnsureNative(w);
            // An empty window that was only an icon shows nothing again.
            if (w->Native) S().Display->ShowNative(w->Native, !IsRectEmpty(&w->Rect), false);
        }
        SendTo(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(Width(w->Client), Height(w->Client)));
        if (w) {
            InvalidateWhole(w, true, true);
            ShowOwnedWindows(w, true);
        }
    }
}

void Maximize(WindowRef w) {
    HWND h = w->Handle;
    if (!(w->Style & WS_MAXIMIZE)) w->NormalRect = w->DesktopFrom.value_or(w->Rect);
    w->Style &= ~WS_MINIMIZE;
    MINMAXINFO mmi = QueryMinMaxInfo(w);
    if (!w) return;
    HMONITOR mon = MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST);
    MONITORINFO mi;
    GetMonitorInfo(mon, &mi);
    w->Style |= WS_MAXIMIZE;
    SetWindowPosInternal(w, nullptr, mi.rcWork.left + mmi.ptMaxPosition.x,
                         mi.rcWork.top + mmi.ptMaxPosition.y, mmi.ptMaxSize.x, mmi.ptMaxSize.y,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Restore(Window* w) {
    HWND h = w->Handle;
    if (w->Style & WS_MINIMIZE) {
        SetMinimized(w, false);
        return;
    }
    if (w->Style & WS_MAXIMIZE) {
        w->Style &= ~WS_MAXIMIZE;
        RECT r = w->NormalRect;
        SetWindowPosInternal(w, nullptr, r.left, r.top, Width(r), Height(r),
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    (void)h;
}
} // namespace

BOOL ShowWindow(HWND hwnd, int cmd) {
    WindowRef w = Get(hwnd);
    if (!w) return FALSE;
    HWND h = hwnd;
    BOOL wasVisible = (w->Style & WS_VISIBLE) ? TRUE : FALSE;
    State& s = S();
    switch (cmd) {
    case SW_HIDE:
        if (!wasVisible) return FALSE;
        SendTo(h, WM_SHOWWINDOW, FALSE, 0);
        if (w)
            SetWindowPosInternal(w, nullptr, 0, 0, 0, 0,
                                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return wasVisible;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        if (!wasVisible) {
            SendTo(h, WM_SHOWWINDOW, TRUE, 0);
            if (!w) return wasVisible;
            w->Style |= WS_VISIBLE;
        }
        if (!w->IsChild()) SetMinimized(w, true);
        return wasVisible;
    case SW_MAXIMIZE:
        if (!wasVisible) {
            SendTo(h, WM_SHOWWINDOW, TRUE, 0);
            if (!w) return wasVisible;
        }
        if (w->Style & WS_MINIMIZE) SetMinimized(w, false);
        if (w && !w->IsChild()) Maximize(w);
        if (w) SetWindowPosInternal(w, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
        return wasVisible;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        if (!wasVisible) {
            SendTo(h, WM_SHOWWINDOW, TRUE, 0);
            if (!w) return wasVisible;
        }
        if (!w->IsChild() && (w->Style & (WS_MINIMIZE | WS_MAXIMIZE))) Restore(w);
        if (w) {
            SetWindowPosInternal(w, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
            if (w && !w->IsChild() && s.Input.Active != h && CanActivate(w)) Activate(w, WA_ACTIVE);
        }
        return wasVisible;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
    case SW_SHOW:
    default: {
        bool activate = cmd == SW_SHOW || cmd == SW_SHOWNORMAL;
        if (!wasVisible) {
            SendTo(h, WM_SHOWWINDOW, TRUE, 0);
            if (!w) return wasVisible;
        }
        SetWindowPosInternal(w, nullptr, 0, 0, 0, 0,
                             SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE |
                                 (activate ? 0 : SWP_NOACTIVATE | SWP_NOZORDER));
        return wasVisible;
    }
    }
}

BOOL BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL IsWindowVisible(HWND hwnd) {
    if (IsDesktop(hwnd)) return TRUE;
    Window* w = Get(hwnd);
    while (w) {
        if (!(w->Style & WS_VISIBLE)) return FALSE;
        if (!w->IsChild()) return TRUE;
        w = Get(w->Parent);
    }
    return FALSE;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = Get(hwnd);
    return w && (w->Style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = Get(hwnd);
    return w && (w->Style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL GetWindowRect(HWND hwnd, RECT* r) {
    Window* w = Get(hwnd);
    if (!r || !(w || IsDesktop(hwnd))) return FALSE;
    *r = w ? ScreenRect(w) : DesktopRect();
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* r) {
    Window* w = Get(hwnd);
    if (!r || !(w || IsDesktop(hwnd))) return FALSE;
    const RECT c = w ? w->Client : DesktopRect();
    *r = RECT{0, 0, Width(c), Height(c)};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* p) {
    Window* w = Get(hwnd);
    if (!p || !(w || IsDesktop(hwnd))) return FALSE;
    RECT c = w ? ClientScreenRect(w) : DesktopRect();
    p->x += c.left;
    p->y += c.top;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* p) {
    Window* w = Get(hwnd);
    if (!p || !(w || IsDesktop(hwnd))) return FALSE;
    RECT c = w ? ClientScreenRect(w) : DesktopRect();
    p->x -= c.left;
    p->y -= c.top;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    POINT a{0, 0}, b{0, 0};
    if (from && !ClientToScreen(from, &a)) return 0;
    if (to && !ClientToScreen(to, &b)) return 0;
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL AdjustWindowRectEx(RECT* r, DWORD style, BOOL, DWORD exStyle) {
    if (!r) return FALSE;
    FrameMetrics fm = PlainFrameMetrics(style, exStyle, (style & WS_CHILD) != 0);
    int edge = fm.Border + fm.ClientEdge;
    r->left -= edge;
    r->right += edge;
    r->top -= edge + fm.Caption;
    r->bottom += edge;
    return TRUE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) {
    Window* w = Get(hwnd);
    if (!w || !wp) return FALSE;
    wp->flags = 0;
    wp->showCmd = (w->Style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                  : (w->Style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                  : (w->Style & WS_VISIBLE)  ? SW_SHOWNORMAL
                                             : SW_HIDE;
    wp->rcNormalPosition = w->DesktopFrom                             ? *w->DesktopFrom
                           : (w->Style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->NormalRect
                                                                      : w->Rect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp) {
    WindowRef w = Get(hwnd);
    if (!w || !wp) return FALSE;
    w->NormalRect = wp->rcNormalPosition;
    if (!(w->Style & (WS_MINIMIZE | WS_MAXIMIZE))) {
        RECT r = wp->rcNormalPosition;
        SetWindowPos(hwnd, nullptr, r.left, r.top, Width(r), Height(r), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (wp->showCmd != SW_HIDE || IsWindowVisible(hwnd)) ShowWindow(hwnd, static_cast<int>(wp->showCmd));
    return TRUE;
}

// ---- deferred positioning ------------------------------------------------------------------------
struct HDWP__ {
    std::vector<WINDOWPOS> Moves;
};

HDWP BeginDeferWindowPos(int count) {
    auto* d = new HDWP__;
    d->Moves.reserve(static_cast<std::size_t>(std::max(0, count)));
    return d;
}

HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (!info) return nullptr;
    info->Moves.push_back(WINDOWPOS{hwnd, insertAfter, x, y, cx, cy, flags});
    return info;
}

BOOL EndDeferWindowPos(HDWP info) {
    if (!info) return FALSE;
    std::unique_ptr<HDWP__> owned(info);
    State& s = S();
    // The moves apply one after another, but what they uncover is invalidated once, and the windows
    // they resized are erased in one pass after the last move: an align pass repaints once.
    if (s.Tree.Deferring) {
        for (const WINDOWPOS& m : info->Moves)
            SetWindowPos(m.hwnd, m.hwndInsertAfter, m.x, m.y, m.cx, m.cy, m.flags);
        return TRUE;
    }
    struct Pass {
        State& St;
        explicit Pass(State& st) : St(st) { St.Tree.Deferring = true; }
        ~Pass() { St.Tree.Deferring = false; } // also when a handler throws
    };
    {
        Pass pass(s);
        for (const WINDOWPOS& m : info->Moves)
            SetWindowPos(m.hwnd, m.hwndInsertAfter, m.x, m.y, m.cx, m.cy, m.flags);
    }
    auto uncovered = std::move(s.Tree.DeferredUncovered);
    auto erase = std::move(s.Tree.DeferredErase);
    s.Tree.DeferredUncovered.clear();
    s.Tree.DeferredErase.clear();
    for (auto& [parent, area] : uncovered)
        if (WindowRef p = Get(parent)) InvalidateWindow(p, nullptr, &area, true, true);
    for (HWND h : erase)
        if (WindowRef w = Get(h)) EraseNow(w, true);
    return TRUE;
}

// ---- regions and layered windows ---------------------------------------------------------------
int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
    Window* w = Get(hwnd);
    if (!w) return 0;
    // The window takes the region over: it keeps the value and the handle is gone.
    if (region) {
        bool valid = false;
        gdi::Rgn value = gdi::RegionValue(region, &valid);
        if (!valid) return 0;
        DeleteObject(ToObject(region));
        w->Region = std::move(value);
    } else {
        w->Region.reset();
    }
    if (!w->IsChild()) {
        MarkDirty(w, RECT{0, 0, Width(w->Rect), Height(w->Rect)});
        // A window with a picture on the display takes the shape with its next picture (PresentAll):
        // one set for a size still to come (a frame's region as its sizing loop is about to size it)
        // would cut the old picture at the old size in the meantime.
        if (w->Native && w->Back && w->HasDirty)
            w->ShapeDirty = true;
        else
            PushShape(w);
    } else if (w->Style & WS_VISIBLE)
        InvalidateParentArea(w, w->Rect);
    if (redraw) InvalidateWhole(w, true, true);
    return 1;
}

int GetWindowRgn(HWND hwnd, HRGN region) {
    Window* w = Get(hwnd);
    if (!w || !w->Region || !region) return 0; // ERROR
    return gdi::AssignRegion(region, *w->Region);
}

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF, BYTE alpha, DWORD flags) {
    Window* w = Get(hwnd);
    if (!w || !(w->ExStyle & WS_EX_LAYERED) || w->IsChild()) return FALSE;
    if (flags & LWA_ALPHA) w->Alpha = alpha;
    w->PerPixel = false;
    if (w->Native) {
        S().Display->SetOpacity(w->Native, w->Alpha);
        S().Display->SetPerPixelAlpha(w->Native, false);
    }
    MarkDirty(w, RECT{0, 0, Width(w->Rect), Height(w->Rect)});
    return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags) {
    Window* w = Get(hwnd);
    if (!w || !(w->ExStyle & WS_EX_LAYERED)) return FALSE;
    if (key) *key = 0;
    if (alpha) *alpha = w->Alpha;
    if (flags) *flags = LWA_ALPHA;
    return TRUE;
}

BOOL UpdateLayeredWindow(HWND hwnd, HDC, const POINT* dest, const SIZE* size, HDC src, const POINT* srcPoint,
                         COLORREF, const BLENDFUNCTION* blend, DWORD flags) {
    WindowRef w = Get(hwnd);
    if (!w || !(w->ExStyle & WS_EX_LAYERED) || w->IsChild()) return FALSE;
    if (dest || size) {
        int x = dest ? dest->x : w->Rect.left;
        int y = dest ? dest->y : w->Rect.top;
        int cx = size ? size->cx : Width(w->Rect);
        int cy = size ? size->cy : Height(w->Rect);
        SetWindowPosInternal(w, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        if (!w) return FALSE;
    }
    EnsureBackBuffer(w);
    w->PerPixel = (flags & ULW_ALPHA) && blend && (blend->AlphaFormat & AC_SRC_ALPHA);
    w->Alpha = blend ? blend->SourceConstantAlpha : 255;
    if (src) {
        // Copy the picture with its alpha bytes untouched.
        auto dcObj = gdi::LookupDC(src);
        gdi::Surface* from = dcObj ? dcObj->GetSurface() : nullptr;
        if (!from) return FALSE;
        POINT sp = srcPoint ? *srcPoint : POINT{0, 0};
        POINT off = dcObj->Offset();
        sp.x += off.x;
        sp.y += off.y;
        gdi::Surface& back = *ReadyBackBuffer(w);
        std::vector<gdi::Pixel> row(static_cast<std::size_t>(back.Width()));
        for (int y = 0; y < back.Height(); ++y) {
            int sy = sp.y + y;
            gdi::Pixel* out = back.Row32(y);
            std::fill(out, out + back.Width(), 0u);
            if (sy < 0 || sy >= from->Height()) continue;
            int x0 = std::max(0, -sp.x);
            int x1 = std::min(back.Width(), from->Width() - sp.x);
            if (x1 > x0) {
                from->ReadRow(sy, sp.x + x0, x1 - x0, row.data());
                std::memcpy(out + x0, row.data(), static_cast<std::size_t>(x1 - x0) * 4);
            }
        }
    }
    ValidateAll(w, true);
    if (w->Native) {
        S().Display->SetOpacity(w->Native, w->Alpha);
        S().Display->SetPerPixelAlpha(w->Native, w->PerPixel);
    }
    MarkDirty(w, RECT{0, 0, Width(w->Rect), Height(w->Rect)});
    return TRUE;
}

} // namespace win
