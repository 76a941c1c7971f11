// Device contexts: creation, selection, saved states, origins, clipping, modes and the window
// system's and text code's access.
#include "platform/gdi/DC.h"

#include "platform/gdi/DCImpl.h"
#include "platform/gdi/Raster.h"

#include <algorithm>

namespace gdi {

// Computes the effective clip in surface coordinates: the surface bounds, cut by baseClip, then by
// the DC's own clip. The result is cached, so code that changes one of these inputs must call
// ClipChanged afterwards. The reference points at the cache, and a later recomputation overwrites
// it.
const Rgn& DCObject::Clip() {
    if (FClipValid) return FClipCache;
    const win::SIZE size = SurfaceSize();
    FClipCache = size.cx > 0 && size.cy > 0 ? Rgn(win::RECT{0, 0, size.cx, size.cy}) : Rgn();
    if (baseClip) FClipCache.Intersect(*baseClip);
    if (st.clip) {
        // st.clip is in device coordinates, so a copy is shifted and the original stays as
        // selected. With baseOffset (10, 20), a clip of (0, 0, 50, 50) becomes (10, 20, 60, 70) on
        // the surface.
        Rgn c = *st.clip;
        c.Translate(baseOffset.x, baseOffset.y);
        FClipCache.Intersect(c);
    }
    FClipValid = true;
    return FClipCache;
}

// The shared pointer keeps the DC alive for the length of the caller's work, even if its handle is
// unregistered meanwhile. Callers test it for null.
std::shared_ptr<DCObject> LookupDC(win::HDC dc) {
    return LookupAs<DCObject>(win::ToObject(dc));
}

namespace {

// Stores each object together with its handle: drawing needs the object, while SelectObject
// returns the handle as the previous selection. No bitmap is set here; CreateCompatibleDC adds one
// for memory DCs.
void SelectDefaults(DCObject& dc) {
    auto pick = [](int index, auto& obj, win::HGDIOBJ& handle) {
        handle = win::GetStockObject(index);
        obj = LookupAs<typename std::remove_reference_t<decltype(obj)>::element_type>(handle);
    };
    pick(win::BLACK_PEN, dc.st.pen, dc.st.penHandle);
    pick(win::WHITE_BRUSH, dc.st.brush, dc.st.brushHandle);
    pick(win::SYSTEM_FONT, dc.st.font, dc.st.fontHandle);
}

// The visible region is copied into baseClip, so the caller keeps its own. Registration comes
// last, so that a lookup by handle finds a DC with its defaults already selected.
win::HDC MakeSurfaceDC(std::shared_ptr<Surface> surface, win::POINT offset, const Rgn* visible,
                       win::SIZE deviceSize) {
    auto dc = std::make_shared<DCObject>(win::OBJ_DC);
    dc->fixedSurface = std::move(surface);
    dc->baseOffset = offset;
    if (visible) dc->baseClip = *visible;
    dc->deviceSize = deviceSize;
    SelectDefaults(*dc);
    return win::FromObject<win::HDC>(Register(dc));
}

} // namespace

win::HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, win::POINT offset, win::HRGN visible,
                         win::SIZE deviceSize) {
    // No region means no base clip, whereas a handle that is not a region fails the call instead
    // of giving an unclipped DC.
    if (!visible) return MakeSurfaceDC(std::move(surface), offset, nullptr, deviceSize);
    auto r = LookupRegion(visible);
    if (!r) return nullptr;
    return MakeSurfaceDC(std::move(surface), offset, &r->rgn, deviceSize);
}

// Registers the DC without a surface and stores the maker and the expected size for later; make is
// not called here.
win::HDC CreatePendingSurfaceDC(win::SIZE size, std::function<std::shared_ptr<Surface>()> make) {
    win::HDC h = MakeSurfaceDC(nullptr, win::POINT{0, 0}, nullptr, win::SIZE{});
    if (auto dc = LookupDC(h)) {
        dc->pendingSurface = std::move(make);
        dc->pendingSize = size;
    }
    return h;
}

win::HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, win::POINT offset, const Rgn& visible,
                         win::SIZE deviceSize) {
    return MakeSurfaceDC(std::move(surface), offset, &visible, deviceSize);
}

// Moves an existing surface DC to another place on its surface. The state in st is kept, including
// the DC's own clip, which follows the new offset because it is held in device coordinates. A null
// region removes the base clip.
bool SetSurfaceDCBase(win::HDC h, win::POINT offset, win::HRGN visible) {
    auto dc = LookupDC(h);
    if (!dc || !dc->IsSurfaceDC()) return false;
    dc->baseOffset = offset;
    if (visible) {
        auto r = LookupRegion(visible);
        if (!r) return false;
        dc->baseClip = r->rgn;
    } else {
        dc->baseClip.reset();
    }
    // Clip() depends on both baseOffset and baseClip, so its cached region is stale now.
    dc->ClipChanged();
    return true;
}

// Copies what text code needs out of the DC, so that it can work without access to DCObject.
bool GetTextContext(win::HDC h, TextContext& out) {
    auto dc = LookupDC(h);
    if (!dc) return false;
    // While a surface is still pending it is not requested, so just reading the context does not
    // ask for one. A null surface therefore does not mean that drawing is impossible; drawable
    // tells that.
    out.surface = dc->pendingSurface ? nullptr : dc->GetSurface();
    out.drawable = out.surface || dc->IsSurfaceDC();
    out.logicalToSurface = dc->Offset();
    out.font = dc->st.font;
    out.fontHandle = win::FromObject<win::HFONT>(dc->st.fontHandle);
    out.textColor = dc->st.textColor;
    out.bkColor = dc->st.bkColor;
    out.bkMode = dc->st.bkMode;
    out.textAlign = dc->st.textAlign;
    out.charExtra = dc->st.charExtra;
    out.currentPosition = dc->st.position;
    return true;
}

// Sets the same position that MoveToEx sets, in logical coordinates.
bool SetCurrentPosition(win::HDC h, win::POINT p) {
    auto dc = LookupDC(h);
    if (!dc) return false;
    dc->st.position = p;
    return true;
}

// Paints color through a coverage mask of one byte per pixel, where 0 leaves the pixel alone and
// 255 replaces it. x, y and clip are logical coordinates; maskStride is the distance in bytes
// between mask rows.
void BlendMask(win::HDC h, int x, int y, const std::uint8_t* mask, int width, int height, int maskStride,
               win::COLORREF color, const win::RECT* clip) {
    auto dc = LookupDC(h);
    if (!dc || !mask || width <= 0 || height <= 0) return;
    Target t(*dc);
    if (!t.Valid()) return;
    const win::POINT off = t.offset;
    // From here on everything is in surface coordinates. Clipping shrinks the box but not the
    // mask's origin, so the mask lookups below subtract x + off.x and y + off.y, not the box's
    // corner.
    win::RECT box{x + off.x, y + off.y, x + off.x + width, y + off.y + height};
    if (clip) {
        box.left = std::max<int>(box.left, clip->left + off.x);
        box.top = std::max<int>(box.top, clip->top + off.y);
        box.right = std::min<int>(box.right, clip->right + off.x);
        box.bottom = std::min<int>(box.bottom, clip->bottom + off.y);
    }
    const Pixel c = PixelFromColorRef(color);
    const int cr = (c >> 16) & 0xFF, cg = (c >> 8) & 0xFF, cb = c & 0xFF;
    std::vector<Pixel> row;
    for (int sy = std::max<int>(box.top, t.bounds.top); sy < std::min<int>(box.bottom, t.bounds.bottom);
         ++sy) {
        // If the mask starts at surface row -3 and row 0 is the first visible one, drawing begins
        // with mask row 3.
        const std::uint8_t* m = mask + static_cast<std::ptrdiff_t>(sy - (y + off.y)) * maskStride;
        // One row can yield several visible spans, each handled as the half-open range from a to
        // b.
        t.ClipSpan(sy, box.left, box.right, [&](int a, int b) {
            const int n = b - a;
            row.resize(static_cast<size_t>(n));
            t.surface->ReadRow(sy, a, n, row.data());
            bool touched = false;
            for (int i = 0; i < n; ++i) {
                const int cov = m[a + i - (x + off.x)];
                if (cov == 0) continue;
                touched = true;
                Pixel& d = row[static_cast<size_t>(i)];
                // Full coverage needs no blending and stores the colour as it is.
                if (cov == 255) {
                    d = c;
                    continue;
                }
                const int ic = 255 - cov;
                // Adding 127 before the division rounds to the nearest value. White over black at
                // coverage 128 gives (255 * 128 + 0 + 127) / 255 = 128.
                const int r = (cr * cov + static_cast<int>((d >> 16) & 0xFF) * ic + 127) / 255;
                const int g = (cg * cov + static_cast<int>((d >> 8) & 0xFF) * ic + 127) / 255;
                const int b2 = (cb * cov + static_cast<int>(d & 0xFF) * ic + 127) / 255;
                // A blended pixel comes out opaque, whatever alpha the destination had.
                d = 0xFF000000u | (Pixel(r) << 16) | (Pixel(g) << 8) | Pixel(b2);
            }
            // A span with zero coverage throughout is not written back.
            if (touched) t.surface->WriteRow(sy, a, n, row.data());
        });
    }
}

void FillSolidRect(win::HDC h, const win::RECT& rect, win::COLORREF color, const win::RECT* clip) {
    auto dc = LookupDC(h);
    if (!dc) return;
    Target t(*dc);
    if (!t.Valid()) return;
    win::RECT r = rect;
    // rect and clip are both logical, so they are intersected before the offset is applied;
    // without overlap nothing is drawn.
    if (clip && !win::IntersectRect(&r, &r, clip)) return;
    win::OffsetRect(&r, t.offset.x, t.offset.y);
    Paint p;
    p.color = PixelFromColorRef(color);
    FillSurfaceRect(t, r, p);
}

} // namespace gdi

namespace win {

using gdi::LookupDC;

// The argument is only checked: a null handle is accepted, an unknown one fails, and no state is
// copied from it. The new DC starts with the stock bitmap selected, so SelectObject has a bitmap
// handle to return for the first bitmap selected.
HDC CreateCompatibleDC(HDC dc) {
    if (dc && !LookupDC(dc)) return nullptr;
    auto obj = std::make_shared<gdi::DCObject>(OBJ_MEMDC);
    gdi::SelectDefaults(*obj);
    obj->st.bitmapHandle = ToObject(gdi::StockBitmap());
    obj->st.bitmap = gdi::LookupAs<gdi::BitmapObject>(obj->st.bitmapHandle);
    return FromObject<HDC>(gdi::Register(obj));
}

BOOL DeleteDC(HDC dc) {
    // Checks the kind of handle first, so that a pen or bitmap handle passed by mistake is not
    // unregistered.
    if (!LookupDC(dc)) return FALSE;
    return gdi::Unregister(ToObject(dc)) ? TRUE : FALSE;
}

// Replaces the selected object of the same kind and returns the previous handle, which callers
// select again to restore it. The DC shares ownership of the object, so the object outlives its
// handle for as long as it stays selected.
HGDIOBJ SelectObject(HDC h, HGDIOBJ object) {
    auto dc = LookupDC(h);
    auto obj = gdi::Lookup(object);
    if (!dc || !obj) return nullptr;
    HGDIOBJ previous = nullptr;
    switch (obj->Type()) {
    case OBJ_PEN:
        previous = dc->st.penHandle;
        dc->st.pen = std::static_pointer_cast<gdi::PenObject>(obj);
        dc->st.penHandle = object;
        break;
    case OBJ_BRUSH:
        previous = dc->st.brushHandle;
        dc->st.brush = std::static_pointer_cast<gdi::BrushObject>(obj);
        dc->st.brushHandle = object;
        break;
    case OBJ_FONT:
        previous = dc->st.fontHandle;
        dc->st.font = std::static_pointer_cast<gdi::FontObject>(obj);
        dc->st.fontHandle = object;
        break;
    case OBJ_BITMAP:
        // Other DCs draw on a surface they were given, so a bitmap cannot be selected into them.
        if (dc->Type() != OBJ_MEMDC) return nullptr;
        previous = dc->st.bitmapHandle;
        dc->st.bitmap = std::static_pointer_cast<gdi::BitmapObject>(obj);
        dc->st.bitmapHandle = object;
        // The new bitmap may differ in size, and the surface size bounds the cached clip.
        dc->ClipChanged();
        break;
    case OBJ_REGION:
        // For a region the result is a complexity code cast to a handle, not the previous region,
        // so it must not be selected back.
        return reinterpret_cast<HGDIOBJ>(
            static_cast<std::intptr_t>(SelectClipRgn(h, FromObject<HRGN>(object))));
    default:
        return nullptr;
    }
    return previous;
}

// Returns the handle as it was selected. Regions have no case here; GetClipRgn copies the clip
// instead.
HGDIOBJ GetCurrentObject(HDC h, UINT type) {
    auto dc = LookupDC(h);
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_PEN:
        return dc->st.penHandle;
    case OBJ_BRUSH:
        return dc->st.brushHandle;
    case OBJ_FONT:
        return dc->st.fontHandle;
    case OBJ_BITMAP:
        return dc->st.bitmapHandle;
    default:
        return nullptr;
    }
}

// Pushes a copy of st and returns its level, counted from 1, which leaves 0 free to mean failure.
// The base offset, base clip and surface of a surface DC lie outside st, so RestoreDC does not
// bring back older values of them.
int SaveDC(HDC h) {
    auto dc = LookupDC(h);
    if (!dc) return 0;
    dc->saved.push_back(dc->st);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC h, int savedDC) {
    auto dc = LookupDC(h);
    if (!dc) return FALSE;
    const int depth = static_cast<int>(dc->saved.size());
    // A negative argument counts back from the newest save: at depth 3, -1 means level 3 and -3
    // means level 1. Zero falls below level 1 and is refused.
    const int level = savedDC < 0 ? depth + 1 + savedDC : savedDC;
    if (level < 1 || level > depth) return FALSE;
    dc->st = dc->saved[static_cast<size_t>(level - 1)];
    // Drops the restored level and those above it. Restoring level 2 of 3 leaves one saved state.
    dc->saved.resize(static_cast<size_t>(level - 1));
    // The restored state may hold another clip region and another bitmap.
    dc->ClipChanged();
    return TRUE;
}

namespace {

// Shared body of the origin and position setters. With relative set, x and y are added to the
// current point. old may be null; otherwise it receives the point from before the change, and it
// is not written when the handle is bad.
BOOL SetPoint(HDC h, POINT gdi::DCState::*member, int x, int y, POINT* old, bool relative) {
    auto dc = LookupDC(h);
    if (!dc) return FALSE;
    POINT& p = dc->st.*member;
    if (old) *old = p;
    p = relative ? POINT{p.x + x, p.y + y} : POINT{x, y};
    return TRUE;
}

BOOL GetPoint(HDC h, POINT gdi::DCState::*member, POINT* out) {
    auto dc = LookupDC(h);
    if (!dc || !out) return FALSE;
    *out = dc->st.*member;
    return TRUE;
}

// Exchanges one field of the state and returns its old value, or failure for a bad handle. Values
// are not checked here, so setters with a limited range test them first. T is deduced from the
// field and both values, so their types must agree exactly.
template <class T> T SetField(HDC h, T gdi::DCState::*member, T value, T failure) {
    auto dc = LookupDC(h);
    if (!dc) return failure;
    T old = dc->st.*member;
    dc->st.*member = value;
    return old;
}

template <class T> T GetField(HDC h, T gdi::DCState::*member, T failure) {
    auto dc = LookupDC(h);
    return dc ? dc->st.*member : failure;
}

} // namespace

// Moving an origin needs no ClipChanged: the DC's clip is held in device coordinates and Clip()
// does not use the logical origins.
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old) {
    return SetPoint(dc, &gdi::DCState::windowOrg, x, y, old, false);
}
BOOL GetWindowOrgEx(HDC dc, POINT* p) {
    return GetPoint(dc, &gdi::DCState::windowOrg, p);
}
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* old) {
    return SetPoint(dc, &gdi::DCState::windowOrg, dx, dy, old, true);
}
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old) {
    return SetPoint(dc, &gdi::DCState::viewportOrg, x, y, old, false);
}
BOOL GetViewportOrgEx(HDC dc, POINT* p) {
    return GetPoint(dc, &gdi::DCState::viewportOrg, p);
}
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* old) {
    return SetPoint(dc, &gdi::DCState::viewportOrg, dx, dy, old, true);
}
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* old) {
    return SetPoint(dc, &gdi::DCState::brushOrg, x, y, old, false);
}
BOOL GetBrushOrgEx(HDC dc, POINT* p) {
    return GetPoint(dc, &gdi::DCState::brushOrg, p);
}
BOOL MoveToEx(HDC dc, int x, int y, POINT* old) {
    return SetPoint(dc, &gdi::DCState::position, x, y, old, false);
}
BOOL GetCurrentPositionEx(HDC dc, POINT* p) {
    return GetPoint(dc, &gdi::DCState::position, p);
}

// The mapping is a pure shift, since MM_TEXT is the one supported mode. DeviceOffset leads to
// device coordinates, whereas Offset, used together with Clip(), leads to surface coordinates.
BOOL LPtoDP(HDC h, POINT* points, int count) {
    auto dc = LookupDC(h);
    // A null array is accepted when there are no points to convert.
    if (!dc || (!points && count > 0)) return FALSE;
    const POINT o = dc->DeviceOffset();
    for (int i = 0; i < count; ++i)
        points[i] = {points[i].x + o.x, points[i].y + o.y};
    return TRUE;
}

// The inverse of LPtoDP, subtracting the same offset.
BOOL DPtoLP(HDC h, POINT* points, int count) {
    auto dc = LookupDC(h);
    if (!dc || (!points && count > 0)) return FALSE;
    const POINT o = dc->DeviceOffset();
    for (int i = 0; i < count; ++i)
        points[i] = {points[i].x - o.x, points[i].y - o.y};
    return TRUE;
}

// Nothing is stored: MM_TEXT is both the requested and the previous mode, and any other mode fails
// with 0.
int SetMapMode(HDC dc, int mode) {
    return LookupDC(dc) && mode == MM_TEXT ? MM_TEXT : 0;
}
int GetMapMode(HDC dc) {
    return LookupDC(dc) ? MM_TEXT : 0;
}

// Masking off the top byte keeps a stored colour from equalling CLR_INVALID, so the old value
// returned cannot be mistaken for failure.
COLORREF SetBkColor(HDC dc, COLORREF c) {
    return SetField(dc, &gdi::DCState::bkColor, c & 0xFFFFFF, CLR_INVALID);
}
COLORREF GetBkColor(HDC dc) {
    return GetField(dc, &gdi::DCState::bkColor, CLR_INVALID);
}
int SetBkMode(HDC dc, int mode) {
    // Invalid modes are refused before the state is touched; 0 is neither mode, so it can signal
    // failure.
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return SetField(dc, &gdi::DCState::bkMode, mode, 0);
}
int GetBkMode(HDC dc) {
    return GetField(dc, &gdi::DCState::bkMode, 0);
}
COLORREF SetTextColor(HDC dc, COLORREF c) {
    return SetField(dc, &gdi::DCState::textColor, c & 0xFFFFFF, CLR_INVALID);
}
COLORREF GetTextColor(HDC dc) {
    return GetField(dc, &gdi::DCState::textColor, CLR_INVALID);
}
UINT SetTextAlign(HDC dc, UINT align) {
    // The flags are stored unchecked. The cast on the failure value makes it match the field's
    // type for SetField.
    return SetField(dc, &gdi::DCState::textAlign, align, UINT(0xFFFFFFFF));
}
UINT GetTextAlign(HDC dc) {
    return GetField(dc, &gdi::DCState::textAlign, UINT(0xFFFFFFFF));
}
int SetTextCharacterExtra(HDC dc, int extra) {
    // Zero is an ordinary spacing, so failure is reported as INT32_MIN.
    return SetField(dc, &gdi::DCState::charExtra, extra, INT32_MIN);
}
int GetTextCharacterExtra(HDC dc) {
    return GetField(dc, &gdi::DCState::charExtra, INT32_MIN);
}
int SetROP2(HDC dc, int mode) {
    // The raster operation codes are consecutive, so a range test is enough.
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    return SetField(dc, &gdi::DCState::rop2, mode, 0);
}
int GetROP2(HDC dc) {
    return GetField(dc, &gdi::DCState::rop2, 0);
}
int SetStretchBltMode(HDC dc, int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return SetField(dc, &gdi::DCState::stretchMode, mode, 0);
}
int GetStretchBltMode(HDC dc) {
    return GetField(dc, &gdi::DCState::stretchMode, 0);
}
int SetPolyFillMode(HDC dc, int mode) {
    if (mode != ALTERNATE && mode != WINDING) return 0;
    return SetField(dc, &gdi::DCState::polyFillMode, mode, 0);
}
int GetPolyFillMode(HDC dc) {
    return GetField(dc, &gdi::DCState::polyFillMode, 0);
}
int SetArcDirection(HDC dc, int dir) {
    if (dir != AD_CLOCKWISE && dir != AD_COUNTERCLOCKWISE) return 0;
    return SetField(dc, &gdi::DCState::arcDirection, dir, 0);
}
int GetArcDirection(HDC dc) {
    return GetField(dc, &gdi::DCState::arcDirection, 0);
}
// Kept in the DC's state apart from the selected brush, and thus saved and restored by SaveDC and
// RestoreDC.
COLORREF SetDCBrushColor(HDC dc, COLORREF c) {
    return SetField(dc, &gdi::DCState::dcBrushColor, c & 0xFFFFFF, CLR_INVALID);
}
COLORREF GetDCBrushColor(HDC dc) {
    return GetField(dc, &gdi::DCState::dcBrushColor, CLR_INVALID);
}
COLORREF SetDCPenColor(HDC dc, COLORREF c) {
    return SetField(dc, &gdi::DCState::dcPenColor, c & 0xFFFFFF, CLR_INVALID);
}
COLORREF GetDCPenColor(HDC dc) {
    return GetField(dc, &gdi::DCState::dcPenColor, CLR_INVALID);
}

// ---- clipping ------------------------------------------------------------------------------------
namespace {

// The DC's own clip region, or (when it has none) the whole device, in device coordinates.
gdi::Rgn CurrentClip(gdi::DCObject& dc) {
    if (dc.st.clip) return *dc.st.clip;
    const SIZE size = dc.SurfaceSize();
    // A positive deviceSize takes precedence over the surface size. With baseOffset (10, 20), a
    // 100 x 80 surface and a 50 x 40 device, the result is (-10, -20, 90, 60), which Clip() shifts
    // back to (0, 0, 100, 80).
    const int w = dc.deviceSize.cx > 0 ? dc.deviceSize.cx : size.cx;
    const int h = dc.deviceSize.cy > 0 ? dc.deviceSize.cy : size.cy;
    // A surface DC may sit anywhere on its surface: take the whole surface as seen from the device.
    return gdi::Rgn(RECT{-dc.baseOffset.x, -dc.baseOffset.y, -dc.baseOffset.x + std::max(w, int(size.cx)),
                         -dc.baseOffset.y + std::max(h, int(size.cy))});
}

// Reports the effective clip, not just the DC's own region, so a region lying wholly outside the
// surface counts as empty. Call it after ClipChanged, or it describes the old cached clip.
int ClipResult(gdi::DCObject& dc) {
    return dc.Clip().Complexity();
}

// Accepts corners in either order and gives coordinates that can be combined with st.clip.
RECT LogicalToDevice(gdi::DCObject& dc, int l, int t, int r, int b) {
    const POINT o = dc.DeviceOffset();
    RECT rc{std::min(l, r) + o.x, std::min(t, b) + o.y, std::max(l, r) + o.x, std::max(t, b) + o.y};
    return rc;
}

} // namespace

int IntersectClipRect(HDC h, int left, int top, int right, int bottom) {
    auto dc = LookupDC(h);
    if (!dc) return ERROR;
    // Without a clip of its own the DC starts from the whole device; the result then becomes an
    // explicit clip.
    gdi::Rgn c = CurrentClip(*dc);
    c.IntersectRect(LogicalToDevice(*dc, left, top, right, bottom));
    dc->st.clip = c;
    dc->ClipChanged();
    return ClipResult(*dc);
}

int ExcludeClipRect(HDC h, int left, int top, int right, int bottom) {
    auto dc = LookupDC(h);
    if (!dc) return ERROR;
    // Subtraction needs a region to start from, which CurrentClip supplies even when no clip is
    // selected.
    gdi::Rgn c = CurrentClip(*dc);
    c.Subtract(gdi::Rgn(LogicalToDevice(*dc, left, top, right, bottom)));
    dc->st.clip = c;
    dc->ClipChanged();
    return ClipResult(*dc);
}

int OffsetClipRgn(HDC h, int dx, int dy) {
    auto dc = LookupDC(h);
    if (!dc) return ERROR;
    // Without an own clip there is nothing to move; the base clip and the surface bounds stay
    // where they are.
    if (dc->st.clip) {
        dc->st.clip->Translate(dx, dy);
        dc->ClipChanged();
    }
    return ClipResult(*dc);
}

// Combines a region into the DC's clip according to mode. The region is taken in device
// coordinates, so the logical origins are not applied, and it is copied, so the caller may change
// or delete it afterwards.
int ExtSelectClipRgn(HDC h, HRGN region, int mode) {
    auto dc = LookupDC(h);
    if (!dc) return ERROR;
    if (!region) {
        // A null region is meaningful only with RGN_COPY, where it removes the DC's own clip; the
        // other modes need an operand.
        if (mode != RGN_COPY) return ERROR;
        dc->st.clip.reset();
        dc->ClipChanged();
        return ClipResult(*dc);
    }
    auto r = gdi::LookupRegion(region);
    if (!r) return ERROR;
    // Works on a copy, so a failed Combine leaves the selected clip unchanged.
    gdi::Rgn c = CurrentClip(*dc);
    if (!c.Combine(mode, r->rgn)) return ERROR;
    dc->st.clip = c;
    dc->ClipChanged();
    return ClipResult(*dc);
}

int SelectClipRgn(HDC dc, HRGN region) {
    return ExtSelectClipRgn(dc, region, RGN_COPY);
}

// Gives the bounds of the effective clip in logical coordinates and returns its complexity.
int GetClipBox(HDC h, RECT* r) {
    auto dc = LookupDC(h);
    if (!dc || !r) return ERROR;
    const gdi::Rgn& c = dc->Clip();
    *r = c.Box();
    const POINT o = dc->Offset();
    // Clip() is in surface coordinates, so the offset is taken off again; an empty box has no
    // position to convert.
    if (!c.Empty()) OffsetRect(r, -o.x, -o.y);
    return c.Complexity();
}

// Copies just the DC's own clip, in device coordinates, without the base clip or surface bounds.
// Returns 1 when copied, 0 when there is none (region is then left as it was) and -1 for a bad
// handle.
int GetClipRgn(HDC h, HRGN region) {
    auto dc = LookupDC(h);
    auto r = gdi::LookupRegion(region);
    if (!dc || !r) return -1;
    if (!dc->st.clip) return 0;
    r->rgn = *dc->st.clip;
    return 1;
}

BOOL RectVisible(HDC h, const RECT* rect) {
    auto dc = LookupDC(h);
    if (!dc || !rect) return FALSE;
    const POINT o = dc->Offset();
    // Orders the corners and moves the rectangle to surface coordinates, where it can be tested
    // against Clip().
    RECT rc{std::min(rect->left, rect->right) + o.x, std::min(rect->top, rect->bottom) + o.y,
            std::max(rect->left, rect->right) + o.x, std::max(rect->top, rect->bottom) + o.y};
    gdi::Rgn test(rc);
    test.Intersect(dc->Clip());
    return test.Empty() ? FALSE : TRUE;
}

BOOL PtVisible(HDC h, int x, int y) {
    auto dc = LookupDC(h);
    if (!dc) return FALSE;
    const POINT o = dc->Offset();
    return dc->Clip().Contains(x + o.x, y + o.y) ? TRUE : FALSE;
}

int GetDeviceCaps(HDC h, int index) {
    auto dc = LookupDC(h);
    if (!dc) return 0;
    const SIZE size = dc->SurfaceSize();
    // As in CurrentClip, a positive deviceSize overrides the size of the surface.
    const int width = dc->deviceSize.cx > 0 ? dc->deviceSize.cx : size.cx;
    const int height = dc->deviceSize.cy > 0 ? dc->deviceSize.cy : size.cy;
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZRES:
    case DESKTOPHORZRES:
        return width;
    case VERTRES:
    case DESKTOPVERTRES:
        return height;
    case HORZSIZE: // millimetres at 96 pixels per inch
        // An inch is 25.4 mm, scaled by ten to stay in integers: 1920 pixels give 1920 * 254 / 960
        // = 508. The multiplication must come first, as 254 / 960 alone is 0.
        return width * 254 / 960;
    case VERTSIZE:
        return height * 254 / 960;
    case BITSPIXEL:
        // Surface DCs answer without asking for the surface. Otherwise 1 requires both a 1-bit
        // surface and its MonochromeDevice flag; a 1-bit surface without the flag reports 32.
        if (dc->IsSurfaceDC()) return 32;
        if (const gdi::Surface* s = dc->GetSurface(); s && s->BitsPerPixel() == 1 && s->MonochromeDevice())
            return 1;
        return 32;
    case PLANES:
        return 1;
    case NUMCOLORS: // more than 256 colours: the platform answers -1
        return -1;
    case NUMBRUSHES:
    case NUMPENS:
        return -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case SIZEPALETTE:
        return 0;
    case COLORRES:
        return 24;
    default:
        return 0;
    }
}

} // namespace win
