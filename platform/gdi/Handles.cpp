// The object table, stock objects, and creation and inspection of pens, brushes and fonts.
#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/RegionImpl.h"

#include <array>
#include <cstring>
#include <mutex>
#include <vector>

namespace gdi {
namespace {

// One entry of the object table. The generation goes up each time the slot is vacated and is also
// packed into the handle, so an old handle to a reused slot no longer matches.
struct Slot {
    std::shared_ptr<GdiObject> object;
    std::uint32_t generation = 0;
};

// Handle value: (generation << 24 | index + 1) << 4, so that a handle is never null, never a small
// integer (the system colour brushes "index + 1" stay distinguishable) and never looks aligned like a
// pointer to anything real.
constexpr int kIndexBits = 24;

// The mutex guards both vectors. Slots are never removed, so an index keeps its meaning for good;
// vacated ones wait in the free list until Register hands them out again.
struct Table {
    std::mutex mutex;
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;
};

Table& TheTable() {
    static Table* table = new Table; // lives until exit: stock objects may be used by static destructors
    return *table;
}

// Undoes the packing done by Register. It checks only the form of the value; whether the slot
// exists and is still of that generation is for the caller to test under the lock.
bool Decode(win::HGDIOBJ h, std::uint32_t& index, std::uint32_t& generation) {
    const auto v = reinterpret_cast<std::uintptr_t>(h);
    // Register shifts its value left by four, so a value with one of the low four bits set did not
    // come from there.
    if (v & 0xF) return false;
    const std::uintptr_t body = v >> 4;
    const auto idx = static_cast<std::uint32_t>(body & ((1u << kIndexBits) - 1));
    // The index is stored plus one, so zero here means a null handle or one that names no slot.
    if (idx == 0) return false;
    index = idx - 1;
    generation = static_cast<std::uint32_t>(body >> kIndexBits);
    return true;
}

} // namespace

// Stores a shared reference to the object and returns its new handle. The result is null for a
// null object or a full table, and in the second case the reference passed in is simply dropped.
win::HGDIOBJ Register(std::shared_ptr<GdiObject> object) {
    if (!object) return nullptr;
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    std::uint32_t index;
    // The slot vacated last is reused first, and the table grows only when none is free.
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        // The index plus one has to fit in 24 bits. The test comes before the slot is added, so a
        // refused call leaves the table as it was.
        if (index + 1 >= (1u << kIndexBits)) return nullptr;
        t.slots.emplace_back();
    }
    Slot& s = t.slots[index];
    s.object = std::move(object);
    // For index 2 in generation 1 the body is 0x1000003 and the handle 0x10000030; Decode shifts
    // it back and gets 2 and 1 again.
    const std::uintptr_t body = (static_cast<std::uintptr_t>(s.generation) << kIndexBits) | (index + 1);
    return reinterpret_cast<win::HGDIOBJ>(body << 4);
}

// Returns a shared owner, so the object stays alive for the caller even if another thread
// unregisters the handle meanwhile. The lock covers the table only, not the contents of the
// object.
std::shared_ptr<GdiObject> Lookup(win::HGDIOBJ handle) {
    std::uint32_t index, generation;
    if (!Decode(handle, index, generation)) return nullptr;
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    if (index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[index];
    // An empty slot fails the first test; a slot that has since been given to another object fails
    // the second.
    if (!s.object || s.generation != generation) return nullptr;
    return s.object;
}

// Takes the object out of the table and retires its handle, so a second call with the same handle
// returns false. The object itself lives on while somebody else still holds a reference.
bool Unregister(win::HGDIOBJ handle) {
    std::uint32_t index, generation;
    if (!Decode(handle, index, generation)) return false;
    std::shared_ptr<GdiObject> dying; // released outside the lock: a DC's destructor may look up handles
    Table& t = TheTable();
    {
        std::lock_guard lock(t.mutex);
        if (index >= t.slots.size()) return false;
        Slot& s = t.slots[index];
        if (!s.object || s.generation != generation) return false;
        dying = std::move(s.object);
        // The generation changes before the slot is offered for reuse, which makes the handles
        // already given out stale. It is kept to 24 bits, so after 0xFFFFFF it starts again at 0.
        s.generation = (s.generation + 1) & 0xFFFFFF;
        t.free.push_back(index);
    }
    return true;
}

std::shared_ptr<RegionObject> LookupRegion(win::HRGN h) {
    return LookupAs<RegionObject>(win::ToObject(h));
}

// Moves the region into a new object. The caller gets the handle and has to delete it; it is null
// if the table is full.
win::HRGN NewRegion(Rgn r) {
    return win::FromObject<win::HRGN>(Register(std::make_shared<RegionObject>(std::move(r))));
}

// Returns a copy, so changing it does not touch the object behind the handle. A bad handle gives a
// default region, and the optional flag is what tells that apart from a real region with the same
// value.
Rgn RegionValue(win::HRGN h, bool* valid) {
    auto r = LookupRegion(h);
    if (valid) *valid = r != nullptr;
    return r ? r->rgn : Rgn();
}

// Replaces the value inside the existing object, so the handle stays the same and other holders of
// the object see the new region. Returns the complexity of the result, or RGN_ERROR for a bad
// handle.
int AssignRegion(win::HRGN h, const Rgn& value) {
    auto r = LookupRegion(h);
    if (!r) return win::RGN_ERROR;
    r->rgn = value;
    return r->rgn.Complexity();
}

// Carries nothing but its type; it gives DEFAULT_PALETTE a real handle to return.
class PaletteObject : public GdiObject {
public:
    PaletteObject() : GdiObject(win::OBJ_PAL) {}
};

namespace {

// As in the platform's font records, a negative height asks for a character height and a positive
// one for a cell height.
win::LOGFONT StockLogFont(const char* face, int height, int weight) {
    win::LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::strncpy(lf.lfFaceName, face, win::LF_FACESIZE - 1);
    return lf;
}

// Builds the stock objects on the first call and returns the same array from then on; call_once
// makes threads that arrive together wait for the finished array. An index that is not filled
// below stays null.
std::array<win::HGDIOBJ, 20>& StockObjects() {
    static std::array<win::HGDIOBJ, 20> stock{};
    static std::once_flag once;
    std::call_once(once, [] {
        // The object is marked before it gets a handle, so DeleteObject can never meet a stock
        // object that is not yet marked.
        auto add = [](int index, std::shared_ptr<GdiObject> obj) {
            obj->MarkStock();
            stock[static_cast<size_t>(index)] = Register(std::move(obj));
        };
        auto brush = [&](int index, win::UINT style, win::COLORREF c) {
            auto b = std::make_shared<BrushObject>();
            b->style = style;
            b->color = c;
            // On the platform this brush paints in a colour kept by the device context, which is
            // why it alone gets the flag; DC_PEN is treated likewise below.
            b->useDCColor = index == win::DC_BRUSH;
            add(index, b);
        };
        auto pen = [&](int index, win::UINT style, win::COLORREF c) {
            auto p = std::make_shared<PenObject>();
            p->style = style;
            p->color = c;
            p->useDCColor = index == win::DC_PEN;
            add(index, p);
        };
        brush(win::WHITE_BRUSH, win::BS_SOLID, 0xFFFFFF);
        brush(win::LTGRAY_BRUSH, win::BS_SOLID, 0xC0C0C0);
        brush(win::GRAY_BRUSH, win::BS_SOLID, 0x808080);
        brush(win::DKGRAY_BRUSH, win::BS_SOLID, 0x404040);
        brush(win::BLACK_BRUSH, win::BS_SOLID, 0x000000);
        brush(win::NULL_BRUSH, win::BS_NULL, 0);
        brush(win::DC_BRUSH, win::BS_SOLID, 0xFFFFFF);
        pen(win::WHITE_PEN, win::PS_SOLID, 0xFFFFFF);
        pen(win::BLACK_PEN, win::PS_SOLID, 0x000000);
        pen(win::NULL_PEN, win::PS_NULL, 0);
        pen(win::DC_PEN, win::PS_SOLID, 0x000000);
        const char* sans = "MS Sans Serif";
        add(win::OEM_FIXED_FONT, std::make_shared<FontObject>(StockLogFont("Courier New", -13, 400)));
        add(win::ANSI_FIXED_FONT, std::make_shared<FontObject>(StockLogFont("Courier New", -13, 400)));
        add(win::SYSTEM_FIXED_FONT, std::make_shared<FontObject>(StockLogFont("Courier New", -13, 400)));
        add(win::ANSI_VAR_FONT, std::make_shared<FontObject>(StockLogFont(sans, -11, 400)));
        add(win::DEVICE_DEFAULT_FONT, std::make_shared<FontObject>(StockLogFont(sans, -11, 400)));
        add(win::DEFAULT_GUI_FONT, std::make_shared<FontObject>(StockLogFont(sans, -11, 400)));
        add(win::SYSTEM_FONT, std::make_shared<FontObject>(StockLogFont(sans, -11, 700)));
        add(win::DEFAULT_PALETTE, std::make_shared<PaletteObject>());
    });
    return stock;
}

} // namespace

// A one by one monochrome bitmap, made on first use and marked as stock so that DeleteObject
// leaves it alone. It has no stock index, so GetStockObject does not return it.
win::HBITMAP StockBitmap() {
    static win::HBITMAP stock = [] {
        auto s = std::make_shared<Surface>(1, 1, 1);
        s->SetMonochromeDevice(true);
        auto obj = std::make_shared<BitmapObject>(s);
        obj->MarkStock();
        return win::FromObject<win::HBITMAP>(Register(obj));
    }();
    return stock;
}

} // namespace gdi

namespace win {

// The range matches the size of the array. Negative values are refused before the cast, which
// would turn them into huge indices.
HGDIOBJ GetStockObject(int index) {
    if (index < 0 || index >= 20) return nullptr;
    return gdi::StockObjects()[static_cast<size_t>(index)];
}

// Extended pens share a class with plain ones, so their flag is tested before the object's own
// type is used. A bad handle gives 0.
DWORD GetObjectType(HGDIOBJ object) {
    auto obj = gdi::Lookup(object);
    if (!obj) return 0;
    if (auto pen = std::dynamic_pointer_cast<gdi::PenObject>(obj); pen && pen->extended) return OBJ_EXTPEN;
    return obj->Type();
}

// Accepts the styles up to PS_INSIDEFRAME and returns null for the others, such as PS_USERSTYLE,
// which need an extended pen. Widths below 1 become 1, so both 0 and -3 give a one-pixel pen.
HPEN CreatePen(int style, int width, COLORREF color) {
    auto p = std::make_shared<gdi::PenObject>();
    const UINT s = static_cast<UINT>(style) & PS_STYLE_MASK;
    if (s > PS_INSIDEFRAME) return nullptr;
    p->style = s;
    p->width = width < 1 ? 1 : width;
    // The high byte of a COLORREF holds palette flags rather than colour, so it is dropped here
    // and in the other creation functions.
    p->color = color & 0xFFFFFF;
    return FromObject<HPEN>(gdi::Register(p));
}

// Only the x part of the width counts, as on the platform.
HPEN CreatePenIndirect(const LOGPEN* lp) {
    if (!lp) return nullptr;
    return CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
}

// Unlike CreatePen this keeps the whole style word, with the pen type and the cap and join bits. A
// cosmetic pen is one pixel wide whatever width is asked for.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* lb, DWORD styleCount, const DWORD* styles) {
    if (!lb) return nullptr;
    auto p = std::make_shared<gdi::PenObject>();
    p->style = style;
    p->extended = true;
    const bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    p->width = geometric ? static_cast<int>(width) : 1;
    if (p->width < 1) p->width = 1;
    p->color = lb->lbStyle == BS_NULL ? 0 : (lb->lbColor & 0xFFFFFF);
    // A pen made from a null brush draws nothing, so its line style is swapped for PS_NULL while
    // the other bits stay: PS_GEOMETRIC with PS_DASH, 0x10001, becomes 0x10005.
    if (lb->lbStyle == BS_NULL) p->style = (style & ~PS_STYLE_MASK) | PS_NULL;
    return FromObject<HPEN>(gdi::Register(p));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto b = std::make_shared<gdi::BrushObject>();
    b->style = BS_SOLID;
    b->color = color & 0xFFFFFF;
    return FromObject<HBRUSH>(gdi::Register(b));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    auto b = std::make_shared<gdi::BrushObject>();
    b->style = BS_HATCHED;
    b->hatch = hatch;
    b->color = color & 0xFFFFFF;
    return FromObject<HBRUSH>(gdi::Register(b));
}

// The brush keeps its own clone of the surface, so it stays usable after the bitmap is deleted. A
// bad handle or an empty bitmap gives null.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    auto bmp = gdi::LookupAs<gdi::BitmapObject>(ToObject(bitmap));
    if (!bmp || !bmp->surface || bmp->surface->Empty()) return nullptr;
    auto b = std::make_shared<gdi::BrushObject>();
    b->style = BS_PATTERN;
    b->pattern = bmp->surface->Clone();
    return FromObject<HBRUSH>(gdi::Register(b));
}

// The meaning of lbHatch depends on the style: a hatch number for hatched brushes, a bitmap handle
// for pattern ones. A null brush is the shared stock object, which the caller may still pass to
// DeleteObject without effect.
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return nullptr;
    switch (lb->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(lb->lbColor);
    case BS_NULL:
        return FromObject<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    case BS_PATTERN:
    case BS_PATTERN8X8:
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    default:
        return nullptr;
    }
}

HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) return nullptr;
    auto f = std::make_shared<gdi::FontObject>(*lf);
    // The caller's face name may fill the whole array, so the last byte is forced to be the
    // terminator.
    f->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    return FromObject<HFONT>(gdi::Register(f));
}

// Stock objects report success but stay in the table, so callers can delete a brush or pen without
// knowing where it came from. Device contexts are refused here.
BOOL DeleteObject(HGDIOBJ object) {
    auto obj = gdi::Lookup(object);
    if (!obj) return FALSE;
    if (obj->Stock()) return TRUE;
    if (obj->Type() == OBJ_DC || obj->Type() == OBJ_MEMDC) return FALSE;
    return gdi::Unregister(object) ? TRUE : FALSE;
}

int GetObject(HGDIOBJ object, int size, void* out) {
    auto obj = gdi::Lookup(object);
    if (!obj) return 0;
    // Gives the size needed when there is no output buffer, and 0 with nothing written when the
    // buffer is too small; otherwise it copies the record and returns its size.
    auto put = [&](const void* data, int bytes) {
        if (!out) return bytes;
        if (size < bytes) return 0;
        std::memcpy(out, data, static_cast<size_t>(bytes));
        return bytes;
    };
    if (auto bmp = std::dynamic_pointer_cast<gdi::BitmapObject>(obj)) {
        const gdi::Surface& s = *bmp->surface;
        DIBSECTION ds;
        ds.dsBm.bmType = 0;
        ds.dsBm.bmWidth = s.Width();
        ds.dsBm.bmHeight = s.Height();
        ds.dsBm.bmWidthBytes = s.Stride();
        ds.dsBm.bmPlanes = 1;
        ds.dsBm.bmBitsPixel = static_cast<WORD>(s.BitsPerPixel());
        // Only a DIB section exposes its pixels. The pointer leads into the bitmap's own surface,
        // so it must not be used once that is gone.
        ds.dsBm.bmBits = bmp->dibSection ? bmp->surface->Bits() : nullptr;
        // The longer record is given only if the caller's size has room for it; with a smaller
        // size a DIB section is described by the plain BITMAP, like other bitmaps.
        if (bmp->dibSection && size >= static_cast<int>(sizeof(DIBSECTION))) {
            ds.dsBmih.biWidth = s.Width();
            // A negative height marks rows stored from the top down, as in the platform's bitmap
            // headers.
            ds.dsBmih.biHeight = s.BottomUp() ? s.Height() : -s.Height();
            ds.dsBmih.biBitCount = static_cast<WORD>(s.BitsPerPixel());
            ds.dsBmih.biSizeImage = static_cast<DWORD>(s.SizeBytes());
            ds.dsBmih.biClrUsed = static_cast<DWORD>(s.Palette().size());
            return put(&ds, sizeof(DIBSECTION));
        }
        return put(&ds.dsBm, sizeof(BITMAP));
    }
    if (auto pen = std::dynamic_pointer_cast<gdi::PenObject>(obj)) {
        if (pen->extended) {
            EXTLOGPEN elp;
            elp.elpPenStyle = pen->style;
            elp.elpWidth = static_cast<DWORD>(pen->width);
            // The brush style is worked out from the line style, so a pen that ExtCreatePen made
            // from a null brush reports BS_NULL again.
            elp.elpBrushStyle = pen->LineStyle() == PS_NULL ? BS_NULL : BS_SOLID;
            elp.elpColor = pen->color;
            return put(&elp, sizeof(EXTLOGPEN));
        }
        LOGPEN lp;
        lp.lopnStyle = pen->style;
        lp.lopnWidth.x = pen->width;
        lp.lopnColor = pen->color;
        return put(&lp, sizeof(LOGPEN));
    }
    if (auto brush = std::dynamic_pointer_cast<gdi::BrushObject>(obj)) {
        LOGBRUSH lb;
        lb.lbStyle = brush->style;
        lb.lbColor = brush->color;
        lb.lbHatch = static_cast<std::uintptr_t>(brush->hatch);
        return put(&lb, sizeof(LOGBRUSH));
    }
    if (auto font = std::dynamic_pointer_cast<gdi::FontObject>(obj))
        return put(&font->logFont, sizeof(LOGFONT));
    // Kinds without a record above, such as regions and the palette, end here.
    return 0;
}

} // namespace win
