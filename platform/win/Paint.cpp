// Painting: update regions, WM_NCPAINT/WM_ERASEBKGND/WM_PAINT, window DCs on the back buffers,
// scrolling, printing into a foreign DC, and presenting what changed.
#include "platform/win/Internal.h"

#include "platform/gdi/Draw.h"

#include <algorithm>
#include <cstring>

namespace win::detail {

namespace {
constexpr int RGN_AND_ = 1;
constexpr int RGN_OR_ = 2;
constexpr int RGN_DIFF_ = 4;
constexpr int RGN_COPY_ = 5;

bool RgnEmpty(HRGN r) {
    RECT box;
    return !r || GetRgnBox(r, &box) <= 1 /*NULLREGION or ERROR*/;
}

bool NeedsPaint(const Window* w) {
    return !RgnEmpty(w->Update) || w->NcPaint || w->InternalPaint;
}

Window* FindIn(Window* w) {
    if (!w || !(w->Style & WS_VISIBLE)) return nullptr;
    if (NeedsPaint(w)) return w;
    // Children lower in the stacking order paint first, as the ones above cover them.
    for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it)
        if (Window* found = FindIn(Get(*it))) return found;
    return nullptr;
}

// A DC on the window's part of its root's back buffer. client: the client area (else the whole
// window). extra: a further limit in the window's client coordinates (client) or window coordinates.
HDC MakeWindowDC(Window* w, bool client, HRGN extra) {
    State& s = S();
    Window* root = Root(w);
    if (!root || root->MessageOnly) return nullptr;
    EnsureBackBuffer(root);
    bool clipChildren = (w->Style & WS_CLIPCHILDREN) != 0;
    HRGN vis = VisibleRegion(w, client, clipChildren);
    POINT o = OriginInRoot(w);
    if (client) {
        o.x += w->Client.left;
        o.y += w->Client.top;
    }
    if (extra) {
        HRGN e = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(e, extra, nullptr, RGN_COPY_);
        OffsetRgn(e, o.x, o.y);
        CombineRgn(vis, vis, e, RGN_AND_);
        DeleteObject(ToObject(e));
    }
    RECT box{};
    GetRgnBox(vis, &box);
    HDC dc = gdi::CreateSurfaceDC(root->Back, o, vis);
    DeleteObject(ToObject(vis));
    if (dc) {
        DCInfo info;
        info.Hwnd = w->Handle;
        info.Bounds = box;
        s.DCs[dc] = info;
    }
    return dc;
}

void ClearUpdate(Window* w) {
    if (w->Update) {
        DeleteObject(ToObject(w->Update));
        w->Update = nullptr;
    }
}

} // namespace

// After a WM_PAINT: a handler that did not paint must not get the same message forever, and a frame
// still to paint (the handler never called BeginPaint) is painted now rather than dropped.
void FinishPaintMessage(HWND h, bool dropUpdate) {
    Window* w = Get(h);
    if (!w) return;
    if (dropUpdate) ClearUpdate(w);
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
    SendTo(h, WM_PAINT, 0, 0);
    FinishPaintMessage(h, true);
}

void UpdateNow(Window* w, bool children) {
    HWND h = w->Handle;
    if (!IsReallyVisible(w)) return;
    if (NeedsPaint(w)) SendPaint(w);
    if (!children || !(w = Get(h))) return;
    std::vector<HWND> kids(w->Children.rbegin(), w->Children.rend());
    for (HWND k : kids)
        if (Window* c = Get(k)) UpdateNow(c, true);
}

// Windows shown with UpdateLayeredWindow keep the picture they were given and never paint.
bool KeepsItsPicture(Window* w) {
    Window* root = Root(w);
    return root && root->PerPixel;
}

void InvalidateImpl(Window* w, HRGN clientRgn, bool erase, int childrenMode /*0 style,1 all,2 none*/,
                    bool validate) {
    if (!validate && KeepsItsPicture(w)) return;
    RECT all{0, 0, Width(w->Client), Height(w->Client)};
    HRGN r = MakeRgn(all);
    if (clientRgn) CombineRgn(r, r, clientRgn, RGN_AND_);
    if (validate) {
        if (w->Update) CombineRgn(w->Update, w->Update, r, RGN_DIFF_);
    } else if (!RgnEmpty(r)) {
        if (!w->Update) w->Update = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(w->Update, w->Update, r, RGN_OR_);
        if (erase) w->Erase = true;
    }
    bool kids = childrenMode == 1 || (childrenMode == 0 && !(w->Style & WS_CLIPCHILDREN));
    if (kids) {
        for (HWND ch : w->Children) {
            Window* c = Get(ch);
            if (!c || !(c->Style & WS_VISIBLE)) continue;
            HRGN cr = MakeRgn(c->Rect);
            CombineRgn(cr, cr, r, RGN_AND_);
            if (!RgnEmpty(cr)) {
                OffsetRgn(cr, -c->Rect.left, -c->Rect.top);
                // The part over the child's frame repaints its frame.
                RECT cb{};
                GetRgnBox(cr, &cb);
                RECT whole{0, 0, Width(c->Rect), Height(c->Rect)};
                RECT inside;
                bool inClient = IntersectRect(&inside, &cb, &c->Client) && EqualRect(&inside, &cb);
                if (!validate && !inClient && !EqualRect(&c->Client, &whole)) c->NcPaint = true;
                OffsetRgn(cr, -c->Client.left, -c->Client.top);
                InvalidateImpl(c, cr, erase, childrenMode == 2 ? 2 : (childrenMode == 1 ? 1 : 0), validate);
            }
            DeleteObject(ToObject(cr));
        }
    }
    DeleteObject(ToObject(r));
}

} // namespace

void InvalidateWindow(Window* w, const RECT* clientRect, HRGN clientRgn, bool erase, bool children) {
    HRGN r = nullptr;
    if (clientRgn) {
        r = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(r, clientRgn, nullptr, RGN_COPY_);
    } else if (clientRect)
        r = MakeRgn(*clientRect);
    InvalidateImpl(w, r, erase, children ? 1 : 0, false);
    if (r) DeleteObject(ToObject(r));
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
    w->Erase = false;
    if (frame) w->NcPaint = false;
    w->InternalPaint = false;
}

void EraseNow(Window* w, bool children) {
    HWND h = w->Handle;
    if (!IsReallyVisible(w)) return;
    if (w->NcPaint) {
        w->NcPaint = false;
        SendTo(h, WM_NCPAINT, 1, 0);
        if (!(w = Get(h))) return;
    }
    if (w->Erase && !RgnEmpty(w->Update)) {
        w->Erase = false;
        HDC dc = MakeWindowDC(w, true, w->Update);
        if (dc) {
            SendTo(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
            ReleaseDC(h, dc);
        }
        if (!(w = Get(h))) return;
    }
    if (!children) return;
    std::vector<HWND> kids(w->Children.rbegin(), w->Children.rend());
    for (HWND k : kids)
        if (Window* c = Get(k)) EraseNow(c, true);
}

Window* FindWindowToPaint() {
    State& s = S();
    for (HWND h : s.TopLevels) {
        Window* w = Get(h);
        if (!w || w->MessageOnly || !IsReallyVisible(w)) continue;
        if (Window* found = FindIn(w)) return found;
    }
    return nullptr;
}

void ReleaseWindowDCs(HWND h) {
    State& s = S();
    for (auto it = s.DCs.begin(); it != s.DCs.end();) {
        if (it->second.Hwnd == h) {
            DeleteDC(it->first);
            it = s.DCs.erase(it);
        } else
            ++it;
    }
}

void PresentAll() {
    State& s = S();
    if (!s.Display) return;
    for (HWND h : s.TopLevels) {
        Window* w = Get(h);
        if (!w || !w->HasDirty || !w->Native || !w->Back) continue;
        w->HasDirty = false;
        if (w->ShapeDirty) PushShape(w);
        s.Display->Present(w->Native, w->Back, w->Dirty);
    }
}

} // namespace win::detail

namespace win {
using namespace detail;

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = Get(hwnd);
    if (!w || !ps) return nullptr;
    HideCaret(hwnd);
    if (w->NcPaint) {
        w->NcPaint = false;
        SendTo(hwnd, WM_NCPAINT, 1, 0);
        if (!(w = Get(hwnd))) return nullptr;
    }
    HRGN paint = w->Update ? w->Update : CreateRectRgn(0, 0, 0, 0);
    w->Update = nullptr;
    w->InternalPaint = false;
    bool erase = w->Erase;
    w->Erase = false;
    HDC dc = MakeWindowDC(w, true, paint);
    RECT box{};
    GetRgnBox(paint, &box);
    RECT all{0, 0, Width(w->Client), Height(w->Client)};
    IntersectRect(&box, &box, &all);
    DeleteObject(ToObject(paint));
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
        for (HWND h : S().TopLevels)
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
    InvalidateWindow(w, nullptr, region, erase != FALSE, false);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* r) {
    Window* w = Get(hwnd);
    if (!w) return FALSE;
    HRGN rg = r ? MakeRgn(*r) : nullptr;
    InvalidateImpl(w, rg, false, 0, true);
    if (!r) ValidateAll(w, false); // a frame still to paint stays so
    if (rg) DeleteObject(ToObject(rg));
    return TRUE;
}

BOOL ValidateRgn(HWND hwnd, HRGN region) {
    Window* w = Get(hwnd);
    if (!w) return FALSE;
    InvalidateImpl(w, region, false, 0, true);
    if (!region) ValidateAll(w, false);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* r, HRGN region, UINT flags) {
    if (!hwnd) {
        std::vector<HWND> list = S().TopLevels;
        for (HWND h : list)
            RedrawWindow(h, nullptr, nullptr, flags | RDW_ALLCHILDREN);
        return TRUE;
    }
    Window* w = Get(hwnd);
    if (!w) return FALSE;
    int mode = (flags & RDW_ALLCHILDREN) ? 1 : (flags & RDW_NOCHILDREN) ? 2 : 0;
    HRGN rg = region ? region : (r ? MakeRgn(*r) : nullptr);
    if (flags & RDW_INVALIDATE) {
        InvalidateImpl(w, rg, (flags & RDW_ERASE) != 0, mode, false);
        if (flags & RDW_FRAME) w->NcPaint = true;
        if (flags & RDW_INTERNALPAINT) w->InternalPaint = true;
    } else if (flags & RDW_VALIDATE) {
        InvalidateImpl(w, rg, false, mode, true);
        if (flags & RDW_NOFRAME) w->NcPaint = false;
        if (flags & RDW_NOINTERNALPAINT) w->InternalPaint = false;
    }
    if (flags & RDW_NOERASE) w->Erase = false;
    if (rg && rg != region) DeleteObject(ToObject(rg));
    if (flags & RDW_UPDATENOW)
        UpdateNow(w, mode != 2);
    else if (flags & RDW_ERASENOW)
        EraseNow(w, mode != 2);
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    Window* w = Get(hwnd);
    if (!w) return FALSE;
    UpdateNow(w, true);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* r, BOOL erase) {
    Window* w = Get(hwnd);
    if (!w) return FALSE;
    RECT box{};
    bool any = !RgnEmpty(w->Update);
    if (any) GetRgnBox(w->Update, &box);
    if (r) *r = box;
    if (any && erase) EraseNow(w, false);
    return any ? TRUE : FALSE;
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase) {
    Window* w = Get(hwnd);
    if (!w || !region) return 0;
    if (RgnEmpty(w->Update)) {
        SetRectRgn(region, 0, 0, 0, 0);
        return 1; // NULLREGION
    }
    int kind = CombineRgn(region, w->Update, nullptr, RGN_COPY_);
    if (erase) EraseNow(w, false);
    return kind;
}

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect, HRGN update,
                   RECT* updateRect, UINT flags) {
    Window* w = Get(hwnd);
    if (!w) return 0;
    RECT all{0, 0, Width(w->Client), Height(w->Client)};
    RECT area = scrollRect ? *scrollRect : all;
    RECT clip = clipRect ? *clipRect : all;
    IntersectRect(&clip, &clip, &all);
    IntersectRect(&area, &area, &clip);
    Window* root = Root(w);
    if (root && !root->MessageOnly) {
        EnsureBackBuffer(root);
        // Copy through a snapshot so that overlapping source and destination work in any direction.
        POINT o = OriginInRoot(w);
        o.x += w->Client.left;
        o.y += w->Client.top;
        gdi::Surface& back = *root->Back;
        std::unique_ptr<gdi::Surface> snap = back.Clone();
        RECT dest = area;
        OffsetRect(&dest, dx, dy);
        IntersectRect(&dest, &dest, &clip);
        HRGN vis = VisibleRegion(w, true, true);
        for (int y = dest.top; y < dest.bottom; ++y) {
            int by = y + o.y, sy = y - dy + o.y;
            if (by < 0 || by >= back.Height() || sy < 0 || sy >= back.Height()) continue;
            for (int x = dest.left; x < dest.right; ++x) {
                int bx = x + o.x, sx = x - dx + o.x;
                if (bx < 0 || bx >= back.Width() || sx < 0 || sx >= back.Width() || !PtInRegion(vis, bx, by))
                    continue;
                back.Row32(by)[bx] = snap->Row32(sy)[sx];
            }
        }
        DeleteObject(ToObject(vis));
        MarkDirty(root, RECT{o.x + clip.left, o.y + clip.top, o.x + clip.right, o.y + clip.bottom});
    }
    // What was uncovered needs painting.
    HRGN uncovered = MakeRgn(area);
    RECT moved = area;
    OffsetRect(&moved, dx, dy);
    HRGN mr = MakeRgn(moved);
    CombineRgn(uncovered, uncovered, mr, RGN_DIFF_);
    DeleteObject(ToObject(mr));
    // Pending invalid parts move with the pixels.
    if (w->Update) {
        HRGN shifted = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(shifted, w->Update, nullptr, RGN_COPY_);
        OffsetRgn(shifted, dx, dy);
        HRGN c = MakeRgn(clip);
        CombineRgn(shifted, shifted, c, RGN_AND_);
        DeleteObject(ToObject(c));
        CombineRgn(uncovered, uncovered, shifted, RGN_OR_);
        DeleteObject(ToObject(shifted));
    }
    if (update) CombineRgn(update, uncovered, nullptr, RGN_COPY_);
    if (updateRect) GetRgnBox(uncovered, updateRect);
    if (flags & SW_INVALIDATE) InvalidateImpl(w, uncovered, (flags & SW_ERASE) != 0, 0, false);
    DeleteObject(ToObject(uncovered));
    if (flags & SW_SCROLLCHILDREN) {
        std::vector<HWND> kids = w->Children;
        for (HWND k : kids)
            if (Window* c = Get(k))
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
        RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        PresentAll();
        std::shared_ptr<gdi::Surface> shot = s.Display->CaptureScreen(screen);
        if (!shot) return nullptr;
        HDC dc = gdi::CreateSurfaceDC(shot, POINT{0, 0});
        DCInfo info;
        info.Screen = true;
        s.DCs[dc] = info;
        return dc;
    }
    Window* w = Get(hwnd);
    return w ? MakeWindowDC(w, true, nullptr) : nullptr;
}

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
    Window* w = Get(hwnd);
    if (!hwnd) return GetDC(nullptr);
    if (!w) return nullptr;
    HRGN extra = (flags & DCX_INTERSECTRGN) ? clip : nullptr;
    return MakeWindowDC(w, !(flags & DCX_WINDOW), extra);
}

HDC GetWindowDC(HWND hwnd) {
    if (!hwnd) return GetDC(nullptr);
    Window* w = Get(hwnd);
    return w ? MakeWindowDC(w, false, nullptr) : nullptr;
}

int ReleaseDC(HWND, HDC dc) {
    State& s = S();
    auto it = s.DCs.find(dc);
    if (it == s.DCs.end()) return 0;
    DCInfo info = it->second;
    s.DCs.erase(it);
    if (!info.Screen)
        if (Window* w = Get(info.Hwnd)) MarkDirty(Root(w), info.Bounds);
    DeleteDC(dc);
    return 1;
}

HWND WindowFromDC(HDC dc) {
    auto& m = S().DCs;
    auto it = m.find(dc);
    return it == m.end() ? nullptr : it->second.Hwnd;
}

void PaintClientInto(HWND hwnd, HDC dc, POINT origin, bool children) {
    Window* w = Get(hwnd);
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
        Window* c = Get(k);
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
        if (!(w = Get(hwnd))) return;
    }
}

BOOL PrintWindow(HWND hwnd, HDC dc, UINT) {
    Window* w = Get(hwnd);
    if (!w || !dc) return FALSE;
    SendTo(hwnd, WM_PRINT, reinterpret_cast<WPARAM>(dc),
           PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
    return TRUE;
}

BOOL LockWindowUpdate(HWND) {
    return TRUE;
}

} // namespace win
