// Painting: update regions, WM_NCPAINT/WM_ERASEBKGND/WM_PAINT, window DCs on the back buffers,
// scrolling, printing into a foreign DC, and presenting what changed.
#include "platform/win/Internal.h"

#include "platform/gdi/Draw.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace win::detail {

namespace {
bool NeedsPaint(const Window* w) {
    return !w->Update.Empty() || w->NcPaint || w->InternalPaint;
}

Window* FindIn(Window* w) {
    if (!w || !(w->Style & WS_VISIBLE) || w->NoRedraw || w->Handle == S().Paint.Locked) return nullptr;
    if (NeedsPaint(w)) return w;
    // Children lower in the stacking order paint first, as the ones above cover them.
    for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it)
        if (Window* found = FindIn(Get(*it))) return found;
    return nullptr;
}

// A DC on the window's part of its root's back buffer. client: the client area (else the whole
// window). extra: a further limit in the window's client coordinates (client) or window coordinates.
HDC MakeWindowDC(Window* w, bool client, const gdi::Rgn* extra) {
    State& s = S();
    Window* root = Root(w);
    if (!root || root->MessageOnly) return nullptr;
    EnsureBackBuffer(root);
    bool clipChildren = (w->Style & WS_CLIPCHILDREN) != 0;
    gdi::Rgn vis = VisibleRegion(w, client, clipChildren);
    POINT o = OriginInRoot(w);
    if (client) {
        o.x += w->Client.left;
        o.y += w->Client.top;
    }
    if (extra) {
        gdi::Rgn e = *extra;
        e.Translate(o.x, o.y);
        vis.Intersect(e);
    }
    RECT box = vis.Box();
    HDC dc = gdi::CreateSurfaceDC(ReadyBackBuffer(root), o, vis);
    if (dc) {
        DCInfo info;
        info.Hwnd = w->Handle;
        info.Bounds = box;
        s.Paint.DCs[dc] = info;
    }
    return dc;
}

void ClearUpdate(Window* w) {
    w->Update.Clear();
}

// The value of a region handed in through the API; none for a null or bad handle.
std::optional<gdi::Rgn> Value(HRGN h) {
    bool valid = false;
    gdi::Rgn r = gdi::RegionValue(h, &valid);
    if (!valid) return std::nullopt;
    return r;
}

// Moves the pixels of `target` (surface coordinates) from dx, dy back: whole row runs per rectangle
// of the region. A target of one rectangle is moved in place, rows taken in the order that reads
// each source row before it is overwritten; several rectangles read from a copy of the source rows.
void MovePixels(gdi::Surface& back, const gdi::Rgn& target, int dx, int dy) {
    RECT bounds{0, 0, back.Width(), back.Height()};
    gdi::Rgn t = target;
    t.IntersectRect(bounds);
    gdi::Rgn source = t;
    source.Translate(-dx, -dy);
    source.IntersectRect(bounds);
    source.Translate(dx, dy);
    t.Intersect(source); // only pixels whose source lies on the surface
    int n = 0;
    const pixman_box32_t* boxes = t.Rects(n);
    if (n == 0) return;
    auto copyRow = [&](gdi::Pixel* to, const gdi::Pixel* from, int width) {
        std::memmove(to, from, static_cast<std::size_t>(width) * sizeof(gdi::Pixel));
    };
    if (n == 1) {
        const pixman_box32_t& b = boxes[0];
        int width = b.x2 - b.x1;
        if (dy > 0)
            for (int y = b.y2 - 1; y >= b.y1; --y)
                copyRow(back.Row32(y) + b.x1, back.Row32(y - dy) + b.x1 - dx, width);
        else
            for (int y = b.y1; y < b.y2; ++y)
                copyRow(back.Row32(y) + b.x1, back.Row32(y - dy) + b.x1 - dx, width);
        return;
    }
    RECT box = t.Box();
    OffsetRect(&box, -dx, -dy);
    int copyWidth = box.right - box.left;
    std::vector<gdi::Pixel> copy(static_cast<std::size_t>(copyWidth) *
                                 static_cast<std::size_t>(box.bottom - box.top));
    for (int y = box.top; y < box.bottom; ++y)
        std::memcpy(&copy[static_cast<std::size_t>(y - box.top) * static_cast<std::size_t>(copyWidth)],
                    back.Row32(y) + box.left, static_cast<std::size_t>(copyWidth) * sizeof(gdi::Pixel));
    for (int i = 0; i < n; ++i) {
        const pixman_box32_t& b = boxes[i];
        for (int y = b.y1; y < b.y2; ++y) {
            const gdi::Pixel* from =
                &copy[static_cast<std::size_t>(y - dy - box.top) * static_cast<std::size_t>(copyWidth) +
                      static_cast<std::size_t>(b.x1 - dx - box.left)];
            copyRow(back.Row32(y) + b.x1, from, b.x2 - b.x1);
        }
    }
}

// Drawing on the screen DC lands on the overlay above every window: the difference between the
// snapshot as handed out and as released is XORed onto it, so that inverting the same pixels again
// (the splitter's drag line erased) clears it.
void AddToOverlay(const gdi::Surface& before, const gdi::Surface& after) {
    State& s = S();
    std::shared_ptr<gdi::Surface> next;
    bool any = false;
    for (int y = 0; y < after.Height(); ++y) {
        const gdi::Pixel* a = after.Row32(y);
        const gdi::Pixel* b = before.Row32(y);
        for (int x = 0; x < after.Width(); ++x) {
            gdi::Pixel delta = (a[x] ^ b[x]) & 0x00FFFFFFu;
            if (!delta) continue;
            if (!next) {
                next = s.Paint.Overlay && s.Paint.Overlay->Width() == after.Width() &&
                               s.Paint.Overlay->Height() == after.Height()
                           ? std::shared_ptr<gdi::Surface>(s.Paint.Overlay->Clone())
                           : std::make_shared<gdi::Surface>(after.Width(), after.Height(), 32);
            }
            next->Row32(y)[x] ^= delta;
        }
    }
    if (!next) return;
    for (int y = 0; y < next->Height() && !any; ++y) {
        const gdi::Pixel* row = next->Row32(y);
        any = std::any_of(row, row + next->Width(), [](gdi::Pixel p) { return (p & 0x00FFFFFFu) != 0; });
    }
    s.Paint.Overlay = any ? next : nullptr;
    if (s.Display) s.Display->SetScreenOverlay(s.Paint.Overlay, POINT{0, 0});
}

} // namespace

// After a WM_PAINT: a handler that did not paint must not get the same message forever, and a frame
// still to paint (the handler never called BeginPaint) is painted now rather than dropped.
void StartPaintMessage(HWND h) {
    if (Window* w = Get(h)) w->PaintValidated = false;
}

void FinishPaintMessage(HWND h, bool dropUpdate) {
    WindowRef w = Get(h);
    if (!w) return;
    // A handler that never validated would be sent WM_PAINT forever: its update is dropped. One that
    // did keeps what was invalidated while it ran (after its EndPaint, say) for the next paint.
    if (dropUpdate && !w->PaintValidated) ClearUpdate(w);
    w->InternalPaint = false;
    w->Erase = false;
    if (w->NcPaint) {
        w->NcPaint = false;
        SendTo(h, WM_NCPAINT, 1, 0);
    }
}

namespace {
void SendPaint(Window* w) {
    HWND h = w->Handle;
    StartPaintMessage(h);
    SendTo(h, WM_PAINT, 0, 0);
    FinishPaintMessage(h, true);
}

void UpdateNow(WindowRef w, bool children) {
    HWND h = w->Handle;
    if (!IsReallyVisible(w) || HeldForResize(w)) return;
    if (NeedsPaint(w)) SendPaint(w);
    if (!children || !(w = Get(h))) return;
    std::vector<HWND> kids(w->Children.rbegin(), w->Children.rend());
    for (HWND k : kids)
        if (WindowRef c = Get(k)) UpdateNow(c, true);
}

// Windows shown with UpdateLayeredWindow keep the picture they were given and never paint.
bool KeepsItsPicture(Window* w) {
    Window* root = Root(w);
    return root && root->PerPixel;
}

void InvalidateImpl(Window* w, const gdi::Rgn* clientRgn, bool erase,
                    int childrenMode /*0 style,1 all,2 none*/, bool validate) {
    if (!validate && (KeepsItsPicture(w) || w->NoRedraw)) return;
    gdi::Rgn r(RECT{0, 0, Width(w->Client), Height(w->Client)});
    if (clientRgn) r.Intersect(*clientRgn);
    if (validate) {
        w->Update.Subtract(r);
        w->PaintValidated = true;
    } else if (!r.Empty()) {
        w->Update.Union(r);
        if (erase) w->Erase = true;
    }
    bool kids = childrenMode == 1 || (childrenMode == 0 && !(w->Style & WS_CLIPCHILDREN));
    if (kids) {
        for (HWND ch : w->Children) {
            Window* c = Get(ch);
            if (!c || !(c->Style & WS_VISIBLE)) continue;
            gdi::Rgn cr(c->Rect);
            cr.Intersect(r);
            if (!cr.Empty()) {
                cr.Translate(-c->Rect.left, -c->Rect.top);
                // The part over the child's frame repaints its frame.
                RECT cb = cr.Box();
                RECT whole{0, 0, Width(c->Rect), Height(c->Rect)};
                RECT inside;
                bool inClient = IntersectRect(&inside, &cb, &c->Client) && EqualRect(&inside, &cb);
                if (!validate && !inClient && !EqualRect(&c->Client, &whole)) c->NcPaint = true;
                cr.Translate(-c->Client.left, -c->Client.top);
                InvalidateImpl(c, &cr, erase, childrenMode == 2 ? 2 : (childrenMode == 1 ? 1 : 0), validate);
            }
        }
    }
}

} // namespace

void InvalidateWindow(Window* w, const RECT* clientRect, const gdi::Rgn* clientRgn, bool erase,
                      bool children) {
    std::optional<gdi::Rgn> r;
    if (clientRgn)
        r = *clientRgn;
    else if (clientRect)
        r = gdi::Rgn(*clientRect);
    InvalidateImpl(w, r ? &*r : nullptr, erase, children ? 1 : 0, false);
}

void InvalidateWhole(Window* w, bool erase, bool frame) {
    if (KeepsItsPicture(w)) return;
    InvalidateImpl(w, nullptr, erase, 1, false);
    if (frame) {
        std::vector<Window*> stack{w};
        while (!stack.empty()) {
            Window* c = stack.back();
            stack.pop_back();
            c->NcPaint = true;
            for (HWND k : c->Children)
                if (Window* kw = Get(k)) stack.push_back(kw);
        }
    }
}

void InvalidateParentArea(Window* w, const RECT& r) {
    Window* p = Get(w->Parent);
    if (!p) return;
    InvalidateWindow(p, &r, nullptr, true, true);
}

void ValidateAll(Window* w, bool frame) {
    ClearUpdate(w);
    w->PaintValidated = true;
    w->Erase = false;
    if (frame) w->NcPaint = false;
    w->InternalPaint = false;
}

bool HeldForResize(Window* w) {
    const std::vector<HWND>& resizing = S().Paint.Resizing;
    const Window* root = Root(w);
    return root && std::find(resizing.begin(), resizing.end(), root->Handle) != resizing.end();
}

void EraseNow(WindowRef w, bool children) {
    HWND h = w->Handle;
    // A window in the layout of a resizing top-level erases as it paints, once the layout is done.
    if (!IsReallyVisible(w) || HeldForResize(w)) return;
    if (w->NcPaint) {
        w->NcPaint = false;
        SendTo(h, WM_NCPAINT, 1, 0);
        if (!w) return;
    }
    if (w->Erase && !w->Update.Empty()) {
        w->Erase = false;
        HDC dc = MakeWindowDC(w, true, &w->Update);
        if (dc) {
            SendTo(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
            ReleaseDC(h, dc);
        }
        if (!w) return;
    }
    if (!children) return;
    std::vector<HWND> kids(w->Children.rbegin(), w->Children.rend());
    for (HWND k : kids)
        if (WindowRef c = Get(k)) EraseNow(c, true);
}

Window* FindWindowToPaint() {
    State& s = S();
    for (HWND h : s.Tree.TopLevels) {
        Window* w = Get(h);
        if (!w || w->MessageOnly || !IsReallyVisible(w)) continue;
        if (Window* found = FindIn(w)) return found;
    }
    return nullptr;
}

void ReleaseWindowDCs(HWND h) {
    State& s = S();
    for (auto it = s.Paint.DCs.begin(); it != s.Paint.DCs.end();) {
        if (it->second.Hwnd == h) {
            DeleteDC(it->first);
            it = s.Paint.DCs.erase(it);
        } else
            ++it;
    }
}

void PresentAll() {
    State& s = S();
    if (!s.Display) return;
    for (HWND h : s.Tree.TopLevels) {
        Window* w = Get(h);
        if (!w || !w->HasDirty || !w->Native || !w->Back) continue;
        // Only a whole picture goes to the screen: while a window of the tree (the top-level's own
        // frame or client, or a control's, just erased say) still has to paint, it waits for that
        // paint, which the loop delivers before it next runs dry.
        if (FindIn(w)) continue;
        w->HasDirty = false;
        if (w->ShapeDirty) PushShape(w);
        s.Display->Present(w->Native, ReadyBackBuffer(w), w->Dirty);
    }
}

} // namespace win::detail

namespace win {
using namespace detail;

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    WindowRef w = Get(hwnd);
    if (!w || !ps) return nullptr;
    HideCaret(hwnd);
    if (w->NcPaint) {
        w->NcPaint = false;
        SendTo(hwnd, WM_NCPAINT, 1, 0);
        if (!w) return nullptr;
    }
    gdi::Rgn paint = std::move(w->Update);
    w->Update = gdi::Rgn();
    w->PaintValidated = true;
    w->InternalPaint = false;
    bool erase = w->Erase;
    w->Erase = false;
    HDC dc = MakeWindowDC(w, true, &paint);
    RECT box = paint.Box();
    RECT all{0, 0, Width(w->Client), Height(w->Client)};
    IntersectRect(&box, &box, &all);
    *ps = PAINTSTRUCT{};
    ps->hdc = dc;
    ps->rcPaint = box;
    ps->fErase = FALSE;
    if (erase && dc) ps->fErase = SendTo(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (ps && ps->hdc) ReleaseDC(hwnd, ps->hdc);
    ShowCaret(hwnd);
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* r, BOOL erase) {
    if (!hwnd) {
        for (HWND h : S().Tree.TopLevels)
            if (Window* w = Get(h)) InvalidateWhole(w, erase != FALSE, true);
        return TRUE;
    }
    Window* w = Get(hwnd);
    if (!w) return FALSE;
    InvalidateWindow(w, r, nullptr, erase != FALSE, false);
    return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
    Window* w = Get(hwnd);
    if (!w) return FALSE;
    std::optional<gdi::Rgn> rg = Value(region);
    InvalidateWindow(w, nullptr, rg ? &*rg : nullptr, erase != FALSE, false);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* r) {
    Window* w = Get(hwnd);
    if (!w) return FALSE;
    std::optional<gdi::Rgn> rg;
    if (r) rg = gdi::Rgn(*r);
    InvalidateImpl(w, rg ? &*rg : nullptr, false, 0, true);
    if (!r) ValidateAll(w, false); // a frame still to paint stays so
    return TRUE;
}

BOOL ValidateRgn(HWND hwnd, HRGN region) {
    Window* w = Get(hwnd);
    if (!w) return FALSE;
    std::optional<gdi::Rgn> rg = Value(region);
    InvalidateImpl(w, rg ? &*rg : nullptr, false, 0, true);
    if (!region) ValidateAll(w, false);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* r, HRGN region, UINT flags) {
    if (!hwnd) {
        std::vector<HWND> list = S().Tree.TopLevels;
        for (HWND h : list)
            RedrawWindow(h, nullptr, nullptr, flags | RDW_ALLCHILDREN);
        return TRUE;
    }
    WindowRef w = Get(hwnd);
    if (!w) return FALSE;
    int mode = (flags & RDW_ALLCHILDREN) ? 1 : (flags & RDW_NOCHILDREN) ? 2 : 0;
    std::optional<gdi::Rgn> rg = Value(region);
    if (!rg && r) rg = gdi::Rgn(*r);
    const gdi::Rgn* area = rg ? &*rg : nullptr;
    if (flags & RDW_INVALIDATE) {
        InvalidateImpl(w, area, (flags & RDW_ERASE) != 0, mode, false);
        if (flags & RDW_FRAME) w->NcPaint = true;
        if (flags & RDW_INTERNALPAINT) w->InternalPaint = true;
    } else if (flags & RDW_VALIDATE) {
        InvalidateImpl(w, area, false, mode, true);
        if (flags & RDW_NOFRAME) w->NcPaint = false;
        if (flags & RDW_NOINTERNALPAINT) w->InternalPaint = false;
    }
    if (flags & RDW_NOERASE) w->Erase = false;
    if (flags & RDW_UPDATENOW)
        UpdateNow(w, mode != 2);
    else if (flags & RDW_ERASENOW)
        EraseNow(w, mode != 2);
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    WindowRef w = Get(hwnd);
    if (!w) return FALSE;
    UpdateNow(w, true);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* r, BOOL erase) {
    WindowRef w = Get(hwnd);
    if (!w) return FALSE;
    bool any = !w->Update.Empty();
    RECT box = w->Update.Box();
    if (r) *r = box;
    if (any && erase) EraseNow(w, false);
    return any ? TRUE : FALSE;
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase) {
    WindowRef w = Get(hwnd);
    if (!w || !region) return 0;
    int kind = gdi::AssignRegion(region, w->Update);
    if (kind == NULLREGION) return kind;
    if (erase) EraseNow(w, false);
    return kind;
}

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect, HRGN update,
                   RECT* updateRect, UINT flags) {
    WindowRef w = Get(hwnd);
    if (!w) return 0;
    RECT all{0, 0, Width(w->Client), Height(w->Client)};
    RECT area = scrollRect ? *scrollRect : all;
    RECT clip = clipRect ? *clipRect : all;
    IntersectRect(&clip, &clip, &all);
    IntersectRect(&area, &area, &clip);
    Window* root = Root(w);
    if (root && !root->MessageOnly) {
        EnsureBackBuffer(root);
        POINT o = OriginInRoot(w);
        o.x += w->Client.left;
        o.y += w->Client.top;
        RECT dest = area;
        OffsetRect(&dest, dx, dy);
        IntersectRect(&dest, &dest, &clip);
        OffsetRect(&dest, o.x, o.y);
        gdi::Rgn target = VisibleRegion(w, true, true);
        target.IntersectRect(dest);
        MovePixels(*ReadyBackBuffer(root), target, dx, dy);
        MarkDirty(root, RECT{o.x + clip.left, o.y + clip.top, o.x + clip.right, o.y + clip.bottom});
    }
    // What was uncovered needs painting.
    gdi::Rgn uncovered(area);
    RECT moved = area;
    OffsetRect(&moved, dx, dy);
    uncovered.Subtract(gdi::Rgn(moved));
    // Pending invalid parts move with the pixels.
    if (!w->Update.Empty()) {
        gdi::Rgn shifted = w->Update;
        shifted.Translate(dx, dy);
        shifted.IntersectRect(clip);
        uncovered.Union(shifted);
    }
    if (update) gdi::AssignRegion(update, uncovered);
    if (updateRect) *updateRect = uncovered.Box();
    if (flags & SW_INVALIDATE) InvalidateImpl(w, &uncovered, (flags & SW_ERASE) != 0, 0, false);
    if (flags & SW_SCROLLCHILDREN) {
        std::vector<HWND> kids = w->Children;
        for (HWND k : kids)
            if (WindowRef c = Get(k))
                SetWindowPosInternal(c, nullptr, c->Rect.left + dx, c->Rect.top + dy, 0, 0,
                                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 2; // SIMPLEREGION
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect) {
    UINT flags = SW_INVALIDATE | SW_ERASE | (scrollRect ? 0 : SW_SCROLLCHILDREN);
    return ScrollWindowEx(hwnd, dx, dy, scrollRect, clipRect, nullptr, nullptr, flags) ? TRUE : FALSE;
}

HDC GetDC(HWND hwnd) {
    if (!hwnd) {
        State& s = Started();
        const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        auto shot = std::make_shared<DCInfo::ScreenShot>();
        // Most screen DCs only measure text: the screen is presented and captured when one is drawn
        // on or read from.
        HDC dc = gdi::CreatePendingSurfaceDC(SIZE{screen.right, screen.bottom}, [shot, screen] {
            PresentAll();
            State& now = S();
            if (!now.Display) return std::shared_ptr<gdi::Surface>();
            shot->Shot = now.Display->CaptureScreen(screen);
            if (shot->Shot) shot->Before = shot->Shot->Clone();
            return shot->Shot;
        });
        DCInfo info;
        info.Screen = true;
        info.Screenshot = shot;
        s.Paint.DCs[dc] = info;
        return dc;
    }
    Window* w = Get(hwnd);
    return w ? MakeWindowDC(w, true, nullptr) : nullptr;
}

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
    Window* w = Get(hwnd);
    if (!hwnd) return GetDC(nullptr);
    if (!w) return nullptr;
    std::optional<gdi::Rgn> extra;
    if (flags & DCX_INTERSECTRGN) extra = Value(clip);
    return MakeWindowDC(w, !(flags & DCX_WINDOW), extra ? &*extra : nullptr);
}

HDC GetWindowDC(HWND hwnd) {
    if (!hwnd) return GetDC(nullptr);
    Window* w = Get(hwnd);
    return w ? MakeWindowDC(w, false, nullptr) : nullptr;
}

int ReleaseDC(HWND, HDC dc) {
    State& s = S();
    auto it = s.Paint.DCs.find(dc);
    if (it == s.Paint.DCs.end()) return 0;
    DCInfo info = it->second;
    s.Paint.DCs.erase(it);
    if (!info.Screen)
        if (Window* w = Get(info.Hwnd)) MarkDirty(Root(w), info.Bounds);
    DeleteDC(dc);
    if (info.Screen && info.Screenshot->Shot && info.Screenshot->Before)
        AddToOverlay(*info.Screenshot->Before, *info.Screenshot->Shot);
    return 1;
}

HWND WindowFromDC(HDC dc) {
    auto& m = S().Paint.DCs;
    auto it = m.find(dc);
    return it == m.end() ? nullptr : it->second.Hwnd;
}

void PaintClientInto(HWND hwnd, HDC dc, POINT origin, bool children) {
    WindowRef w = Get(hwnd);
    if (!w || !dc) return;
    int saved = SaveDC(dc);
    POINT vp{};
    GetViewportOrgEx(dc, &vp);
    POINT wo{};
    GetWindowOrgEx(dc, &wo);
    // Logical origin → the client's (0,0).
    SetViewportOrgEx(dc, vp.x + origin.x - wo.x, vp.y + origin.y - wo.y, nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    IntersectClipRect(dc, 0, 0, Width(w->Client), Height(w->Client));
    SendTo(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    if (Get(hwnd)) SendTo(hwnd, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, saved);
    if (!children || !(w = Get(hwnd))) return;
    std::vector<HWND> kids(w->Children.rbegin(), w->Children.rend());
    for (HWND k : kids) {
        WindowRef c = Get(k);
        if (!c || !(c->Style & WS_VISIBLE)) continue;
        int s2 = SaveDC(dc);
        POINT co{origin.x + c->Rect.left, origin.y + c->Rect.top};
        // Children are limited to the parent's client area.
        IntersectClipRect(dc, origin.x, origin.y, origin.x + Width(w->Client), origin.y + Height(w->Client));
        if (HasPlainFrame(c)) {
            int s3 = SaveDC(dc);
            POINT v2{};
            GetViewportOrgEx(dc, &v2);
            POINT w2{};
            GetWindowOrgEx(dc, &w2);
            SetViewportOrgEx(dc, v2.x + co.x - w2.x, v2.y + co.y - w2.y, nullptr);
            SetWindowOrgEx(dc, 0, 0, nullptr);
            PaintPlainFrame(c, dc, false);
            RestoreDC(dc, s3);
        }
        PaintClientInto(k, dc, POINT{co.x + c->Client.left, co.y + c->Client.top}, true);
        RestoreDC(dc, s2);
        if (!w) return;
    }
}

BOOL PrintWindow(HWND hwnd, HDC dc, UINT) {
    WindowRef w = Get(hwnd);
    if (!w || !dc) return FALSE;
    SendTo(hwnd, WM_PRINT, reinterpret_cast<WPARAM>(dc),
           PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
    return TRUE;
}

BOOL LockWindowUpdate(HWND hwnd) {
    State& s = Started();
    if (hwnd) {
        if (!Get(hwnd) || (s.Paint.Locked && s.Paint.Locked != hwnd)) return FALSE;
        s.Paint.Locked = hwnd;
        return TRUE;
    }
    // What was drawn while locked never reached the screen: the whole tree paints again.
    HWND was = std::exchange(s.Paint.Locked, nullptr);
    if (Get(was))
        RedrawWindow(was, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

} // namespace win
