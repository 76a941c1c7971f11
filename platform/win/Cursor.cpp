// Cursors and icons: the standard shapes, pictures from icon and cursor files, drawing icons.
#include "platform/win/Internal.h"

#include "platform/core/Files.h"
#include "platform/gdi/Blt.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/DCImpl.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace win::detail {

namespace {
// Keeps cursors and icons as heap objects whose address serves as the handle. Whatever makes one
// registers it through Make, and whatever takes a handle resolves it through Lookup, so both
// depend on the shared set in Live. Stock shapes are made once per number and also held in Stock,
// which exempts them from being freed. The cursor chosen by SetCursor is kept in the input state,
// and ApplyCursor turns it into a shape for the native window concerned.
struct IconObject {
    int Standard = 0; // IDC_ / IDI_ number of a stock shape, 0 for a picture
    bool Cursor = false;
    std::shared_ptr<gdi::Surface> Image; // 32-bit straight alpha
    POINT HotSpot;
    std::shared_ptr<const gdi::IconFile> Source; // every picture of the file it came from
};

// Never destroyed: the stock shapes live as long as the process (class cursors name them across
// restarts of the window system), and the sets stay reachable after the static destructors have run.
std::set<IconObject*>& Live() {
    static auto* live = new std::set<IconObject*>;
    return *live;
}
// Cursors are filed under their number and icons under its negative. An object listed here is in
// Live as well.
std::map<int, IconObject*>& Stock() {
    static auto* stock = new std::map<int, IconObject*>;
    return *stock;
}

// The handle is only compared as an address until it is found in Live, so one that was freed or
// never made is not dereferenced. Null is never registered and gives null.
IconObject* Lookup(HICON h) {
    auto* o = reinterpret_cast<IconObject*>(h);
    return Live().count(o) ? o : nullptr;
}

HICON Make(IconObject* o) {
    Live().insert(o);
    return reinterpret_cast<HICON>(o);
}

// An icon or cursor from the picture of a file closest to a size; the file's pictures are kept for
// copies at other sizes.
HICON FromFile(gdi::IconFile file, int size, bool cursor) {
    const gdi::IconImage* best = file.Best(size);
    if (!best || !best->Image) return nullptr;
    auto* o = new IconObject;
    o->Cursor = cursor;
    o->Image = std::shared_ptr<gdi::Surface>(best->Image->Clone());
    o->HotSpot = POINT{best->HotSpotX, best->HotSpotY};
    // The file is moved only now because best came from it, and the picture and hot spot had to be
    // read first.
    o->Source = std::make_shared<const gdi::IconFile>(std::move(file));
    return Make(o);
}

// A straight-alpha picture resampled to w x h: each target pixel averages the source pixels it
// covers, weighted by their alpha, so that shrinking keeps thin lines and clean edges.
std::shared_ptr<gdi::Surface> Resample(const gdi::Surface& src, int w, int h) {
    auto out = std::make_shared<gdi::Surface>(w, h, 32);
    int sw = src.Width(), sh = src.Height();
    for (int y = 0; y < h; ++y) {
        // Shrinking 32 rows to 16 makes target row 3 cover source rows 6 and 7. Enlarging 16 to 32
        // gives row 4 the bounds 2 and 2; the max raises the end to 3, so that at least one source
        // row is read.
        int y0 = y * sh / h, y1 = std::max(y0 + 1, (y + 1) * sh / h);
        for (int x = 0; x < w; ++x) {
            int x0 = x * sw / w, x1 = std::max(x0 + 1, (x + 1) * sw / w);
            std::uint64_t a = 0, r = 0, g = 0, b = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx, ++n) {
                    gdi::Pixel p = src.Row32(sy)[sx];
                    std::uint64_t pa = p >> 24;
                    a += pa;
                    r += pa * ((p >> 16) & 0xFF);
                    g += pa * ((p >> 8) & 0xFF);
                    b += pa * (p & 0xFF);
                }
            gdi::Pixel q = 0;
            // Alpha is averaged over all n pixels, but colour over the alpha sum, so transparent
            // pixels do not darken an edge. An opaque red pixel beside a transparent one gives
            // alpha (255 + 1) / 2 = 128 and red still 255. With no alpha at all the pixel stays 0,
            // which also avoids dividing by zero.
            if (a)
                q = static_cast<gdi::Pixel>(((a + n / 2) / n) << 24 | ((r + a / 2) / a) << 16 |
                                            ((g + a / 2) / a) << 8 | ((b + a / 2) / a));
            out->Row32(y)[x] = q;
        }
    }
    return out;
}

// The program's icon: a small drawn picture, as no picture file is required for it.
std::shared_ptr<gdi::Surface> DefaultIconImage(int size) {
    auto s = std::make_shared<gdi::Surface>(size, size, 32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool border = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            bool bar = y < size / 4;
            s->Row32(y)[x] = border ? 0xFF202020u : bar ? 0xFF2050A0u : 0xFFF0F0F0u;
        }
    return s;
}
} // namespace

// One object per number, so asking again gives the same handle. It holds no picture: Standard
// alone tells the display what to show, and users of Image must expect null.
HCURSOR StandardCursor(int id) {
    auto& stock = Stock();
    auto it = stock.find(id);
    if (it != stock.end()) return reinterpret_cast<HCURSOR>(it->second);
    auto* o = new IconObject;
    o->Standard = id;
    o->Cursor = true;
    stock[id] = o;
    return Make(o);
}

// Works out the shape anew from the handle and the show count, so it has to run after a change to
// either. A null or unknown handle shows the arrow, and without a display nothing happens.
void ApplyCursor(HCURSOR c) {
    State& s = S();
    if (!s.Display) return;
    IconObject* o = Lookup(c);
    backend::CursorShape shape;
    if (!o) {
        shape.Standard = IDC_ARROW;
    } else if (o->Standard) {
        shape.Standard = o->Standard;
    } else {
        shape.Standard = 0;
        shape.Image = o->Image.get();
        shape.HotSpot = o->HotSpot;
    }
    shape.Key = reinterpret_cast<std::uintptr_t>(o);
    if (s.Input.CursorShowCount < 0) shape.Standard = 0, shape.Image = nullptr; // hidden
    // The window holding the capture comes before the one under the pointer, and the active one is
    // the last resort. Only the top-level window has a native counterpart, hence the step up to
    // the root.
    Window* w = Get(s.Input.Capture) ? Get(s.Input.Capture) : Get(s.Input.HoverHwnd);
    if (!w) w = Get(s.Input.Active);
    if (w) {
        Window* root = Root(w);
        if (root && root->Native) s.Display->SetCursor(root->Native, shape);
    }
}

void FreeAllIcons() {
    // The stock shapes stay: window classes outlive a restart of the window system, and the class
    // cursors they hold (an edit's text cursor) must still name a shape after it.
    std::set<IconObject*> stock;
    for (const auto& [id, o] : Stock())
        stock.insert(o);
    for (IconObject* o : Live())
        if (!stock.count(o)) delete o;
    // Live shrinks to the stock shapes, so handles to the objects just deleted no longer pass
    // Lookup.
    Live() = std::move(stock);
}

} // namespace win::detail

namespace win {
using namespace detail;

HCURSOR LoadCursor(HINSTANCE, int id) {
    return StandardCursor(id);
}

// Looks in the Pictures folder first, .cur before .ico, and then takes the name itself as a path.
// Null when no file is found or it cannot be read.
HCURSOR LoadCursor(HINSTANCE, const char* name) {
    if (!name) return nullptr;
    std::string base = ExecutableFolder() + "Pictures/" + name;
    for (const char* ext : {".cur", ".ico"})
        if (FileExists(base + ext)) return LoadCursorFromFile((base + ext).c_str());
    return LoadCursorFromFile(name);
}

// The result counts as a cursor even when the file holds an icon. A missing file or a read that
// throws an Exception gives null.
HCURSOR LoadCursorFromFile(const char* path) {
    if (!path || !FileExists(path)) return nullptr;
    try {
        TFileStream stream(path, fmOpenRead);
        gdi::IconFile file = gdi::ReadIcon(stream);
        return FromFile(std::move(file), GetSystemMetrics(SM_CXCURSOR), true);
    } catch (const Exception&) {
        return nullptr;
    }
}

// Stock icons are made once and shared. Number 32512 is both the arrow cursor and the application
// icon, so the icon goes under -32512. Standard stays 0, unlike for a stock cursor, so the rest of
// the code treats it as a picture.
HICON LoadIcon(HINSTANCE, int id) {
    auto& stock = Stock();
    int key = -id; // icons and cursors share numbers
    auto it = stock.find(key);
    if (it != stock.end()) return reinterpret_cast<HICON>(it->second);
    auto* o = new IconObject;
    o->Image = StockIconImage(id, GetSystemMetrics(SM_CXICON));
    if (!o->Image) o->Image = DefaultIconImage(GetSystemMetrics(SM_CXICON));
    stock[key] = o;
    return Make(o);
}

HICON LoadIconFromFile(const char* path, int size) {
    if (!path || !FileExists(path)) return nullptr;
    try {
        TFileStream stream(path, fmOpenRead);
        gdi::IconFile file = gdi::ReadIcon(stream);
        // Read before the call because the same call moves file away, and the order in which
        // arguments are evaluated is not fixed.
        bool cursor = file.Cursor;
        return FromFile(std::move(file), size, cursor);
    } catch (const Exception&) {
        return nullptr;
    }
}

// Clones the surface, so the caller keeps its own. There is no Source, so later copies at other
// sizes are resampled from this one picture.
HICON CreateIconFromSurface(const gdi::Surface& image, bool cursor, POINT hotSpot) {
    auto* o = new IconObject;
    o->Cursor = cursor;
    o->Image = std::shared_ptr<gdi::Surface>(image.Clone());
    o->HotSpot = hotSpot;
    return Make(o);
}

// An unknown handle gives FALSE, while a stock shape reports success and stays. The handle leaves
// Live and the input state before the object is deleted, so neither still names freed memory.
BOOL DestroyIcon(HICON icon) {
    IconObject* o = Lookup(icon);
    if (!o) return FALSE;
    for (auto& [id, so] : Stock())
        if (so == o) return TRUE; // stock shapes live as long as the window system
    Live().erase(o);
    if (S().Input.Cursor == icon) S().Input.Cursor = nullptr;
    delete o;
    return TRUE;
}

HICON CopyIcon(HICON icon) {
    IconObject* o = Lookup(icon);
    if (!o) return nullptr;
    // A stock cursor has no picture to clone. Handing back the same handle works because
    // DestroyIcon leaves stock shapes alone.
    if (o->Standard) return icon;
    auto* c = new IconObject(*o);
    // The member-wise copy shares the pixels with the original, so they are cloned here. Source
    // stays shared, as it is const.
    c->Image = std::shared_ptr<gdi::Surface>(o->Image->Clone());
    return Make(c);
}

// Makes a new object, resized where asked; a width or height of 0 or less keeps that of the
// picture used. A copied stock cursor is not in Stock, so it can be destroyed like any other.
void* CopyImage(void* image, UINT type, int cx, int cy, UINT flags) {
    IconObject* o = Lookup(static_cast<HICON>(image));
    if (!o || (type != IMAGE_ICON && type != IMAGE_CURSOR)) return nullptr;
    auto* c = new IconObject(*o);
    c->Cursor = type == IMAGE_CURSOR;
    if (o->Image) {
        const gdi::Surface* from = o->Image.get();
        POINT hot = o->HotSpot;
        // Goes back to the file's picture nearest the larger side wanted, which loses less than
        // resampling the one chosen at loading. The hot spot has to come from that same picture.
        if ((flags & LR_COPYFROMRESOURCE) && o->Source) {
            const gdi::IconImage* best = o->Source->Best(std::max(cx, cy));
            if (best && best->Image) {
                from = best->Image.get();
                hot = POINT{best->HotSpotX, best->HotSpotY};
            }
        }
        int w = cx > 0 ? cx : from->Width();
        int h = cy > 0 ? cy : from->Height();
        c->Image = w == from->Width() && h == from->Height() ? std::shared_ptr<gdi::Surface>(from->Clone())
                                                             : Resample(*from, w, h);
        // The hot spot scales with the picture: x = 10 in a width of 32 becomes 10 * 48 / 32 = 15
        // in a width of 48.
        c->HotSpot = POINT{hot.x * w / std::max(1, from->Width()), hot.y * h / std::max(1, from->Height())};
    }
    HICON copy = Make(c);
    // Comes last because from may point into the original's picture.
    if (flags & LR_COPYDELETEORG) DestroyIcon(static_cast<HICON>(image));
    return copy;
}

// The caller shares ownership, so the pixels outlive the icon if it is destroyed meanwhile. Null
// for stock cursors and unknown handles.
std::shared_ptr<const gdi::Surface> detail::IconPicture(HICON icon) {
    IconObject* o = Lookup(icon);
    return o ? o->Image : nullptr;
}

// Creates new bitmaps on each call, which the caller must delete. A stock cursor gets no colour
// bitmap, only a mask of zeros in the system cursor size.
BOOL GetIconInfo(HICON icon, ICONINFO* info) {
    IconObject* o = Lookup(icon);
    if (!o || !info) return FALSE;
    *info = ICONINFO{};
    info->fIcon = o->Cursor ? FALSE : TRUE;
    info->xHotspot = static_cast<DWORD>(o->Cursor ? o->HotSpot.x : 0);
    info->yHotspot = static_cast<DWORD>(o->Cursor ? o->HotSpot.y : 0);
    int w = o->Image ? o->Image->Width() : GetSystemMetrics(SM_CXCURSOR);
    int h = o->Image ? o->Image->Height() : GetSystemMetrics(SM_CYCURSOR);
    // Monochrome rows are padded to 16 bits.
    int stride = ((w + 15) / 16) * 2;
    std::vector<unsigned char> mask(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h), 0);
    if (o->Image) {
        // A set bit marks a fully transparent pixel; the faintest alpha leaves it clear. The
        // leftmost pixel is the highest bit, so x = 10 is bit 0x20 of byte 1.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((o->Image->GetPixel(x, y) >> 24) == 0)
                    mask[static_cast<std::size_t>(y * stride + x / 8)] |=
                        static_cast<unsigned char>(0x80 >> (x % 8));
        BITMAPINFO bi{};
        bi.bmiHeader.biWidth = w;
        // A negative height makes the rows run top-down, matching Row32. At 32 bits a row needs no
        // padding, so row y starts at pixel y * w.
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        info->hbmColor = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (info->hbmColor && bits)
            for (int y = 0; y < h; ++y)
                std::memcpy(static_cast<gdi::Pixel*>(bits) +
                                static_cast<std::size_t>(y) * static_cast<std::size_t>(w),
                            o->Image->Row32(y), static_cast<std::size_t>(w) * sizeof(gdi::Pixel));
    }
    info->hbmMask = CreateBitmap(w, h, 1, 1, mask.data());
    return info->hbmMask ? TRUE : FALSE;
}

bool GetIconSize(HICON icon, SIZE* size) {
    IconObject* o = Lookup(icon);
    if (!o || !size) return false;
    if (!o->Image) {
        size->cx = size->cy = 32;
        return true;
    }
    size->cx = o->Image->Width();
    size->cy = o->Image->Height();
    return true;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT) {
    IconObject* o = Lookup(icon);
    if (!o || !dc) return FALSE;
    if (!o->Image) return TRUE; // standard cursor shapes have no picture of their own
    const gdi::Surface& img = *o->Image;
    // A width or height of 0 or less means the picture's own, which is how DrawIcon asks for the
    // natural size. Otherwise AlphaBlend stretches the picture.
    int w = width > 0 ? width : img.Width();
    int h = height > 0 ? height : img.Height();
    // Blend the straight-alpha picture through a memory DC holding a copy.
    BITMAPINFO bi{};
    bi.bmiHeader.biWidth = img.Width();
    bi.bmiHeader.biHeight = -img.Height();
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bmp) return FALSE;
    auto* dst = static_cast<std::uint8_t*>(bits);
    for (int row = 0; row < img.Height(); ++row)
        std::memcpy(dst + static_cast<std::size_t>(row) * img.Width() * 4, img.Row32(row),
                    static_cast<std::size_t>(img.Width()) * 4);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, ToObject(bmp));
    BLENDFUNCTION bf;
    bf.BlendOp = AC_SRC_OVER;
    bf.SourceConstantAlpha = 255;
    bf.AlphaFormat = AC_SRC_ALPHA;
    AlphaBlend(dc, x, y, w, h, mem, 0, 0, img.Width(), img.Height(), bf);
    // The bitmap must be out of the memory DC before it is deleted, so the old object goes back
    // first.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(ToObject(bmp));
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

HCURSOR SetCursor(HCURSOR cursor) {
    State& s = Started();
    HCURSOR old = s.Input.Cursor;
    s.Input.Cursor = cursor;
    ApplyCursor(cursor);
    return old;
}

HCURSOR GetCursor() {
    return S().Input.Cursor;
}

// Calls are counted, and the cursor is hidden only below 0. Two hides from 0 give -2, and it takes
// two shows to bring it back.
int ShowCursor(BOOL show) {
    State& s = Started();
    s.Input.CursorShowCount += show ? 1 : -1;
    ApplyCursor(s.Input.Cursor);
    return s.Input.CursorShowCount;
}

} // namespace win
