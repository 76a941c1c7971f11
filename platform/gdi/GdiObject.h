// The object table behind every drawing handle (bitmaps, pens, brushes, fonts, regions, DCs).
//
// A handle is an index plus a generation number, never a pointer: a deleted or forged handle is
// refused by Lookup. Objects are shared: a DC keeps the objects selected into it alive, so deleting a
// selected pen only retires its handle and the DC goes on drawing with it until something else is
// selected (the platform leaves that case undefined; here it is safe).
//
// Other parts of the graphics library (the text code's fonts) add their own object kinds by deriving
// from GdiObject and registering instances.
#pragma once

#include "platform/gdi/Surface.h"
#include "platform/gdi/Types.h"

#include <memory>

namespace gdi {

class GdiObject {
public:
    explicit GdiObject(win::DWORD type) : FType(type) {}
    virtual ~GdiObject() = default;
    win::DWORD Type() const { return FType; }
    // Stock objects ignore DeleteObject.
    bool Stock() const { return FStock; }
    void MarkStock() { FStock = true; }

protected:
    void SetType(win::DWORD type) { FType = type; }

private:
    win::DWORD FType;
    bool FStock = false;
};

// Adds an object to the table and returns its new handle.
win::HGDIOBJ Register(std::shared_ptr<GdiObject> object);
// The object behind a handle, or null when the handle is not (or no longer) valid.
std::shared_ptr<GdiObject> Lookup(win::HGDIOBJ handle);
// Retires a handle; the object lives on while others hold it. False for an invalid handle.
bool Unregister(win::HGDIOBJ handle);

template <class T> std::shared_ptr<T> LookupAs(win::HGDIOBJ handle) {
    return std::dynamic_pointer_cast<T>(Lookup(handle));
}

// A bitmap: its pixels, and whether it is a DIB section (its bits were handed out).
class BitmapObject : public GdiObject {
public:
    explicit BitmapObject(std::shared_ptr<Surface> surface, bool dibSection = false)
        : GdiObject(win::OBJ_BITMAP), surface(std::move(surface)), dibSection(dibSection) {}
    std::shared_ptr<Surface> surface;
    bool dibSection;
};

// A pen. Cosmetic pens are one pixel wide whatever their width says only when created so; a width
// above 1 draws a wide line.
class PenObject : public GdiObject {
public:
    PenObject() : GdiObject(win::OBJ_PEN) {}
    win::UINT style = win::PS_SOLID; // full style: type, end cap, join and line style bits
    int width = 1;
    win::COLORREF color = 0;
    bool extended = false;   // made by ExtCreatePen
    bool useDCColor = false; // the stock DC_PEN: draws in the DC's pen colour
    win::UINT LineStyle() const { return style & win::PS_STYLE_MASK; }
};

// A brush: solid, hollow, hatched or an 8x8 (or larger) pattern taken from a bitmap at creation.
class BrushObject : public GdiObject {
public:
    BrushObject() : GdiObject(win::OBJ_BRUSH) {}
    win::UINT style = win::BS_SOLID;
    win::COLORREF color = 0;
    int hatch = 0;
    std::shared_ptr<Surface> pattern; // a copy of the pattern bitmap
    bool useDCColor = false;          // the stock DC_BRUSH: fills in the DC's brush colour
};

// A font as the caller described it. The text code realises it (face, size, metrics) and may keep
// what it realised in `realized`.
class FontObject : public GdiObject {
public:
    explicit FontObject(const win::LOGFONT& lf) : GdiObject(win::OBJ_FONT), logFont(lf) {}
    win::LOGFONT logFont;
    std::shared_ptr<void> realized;
};

} // namespace gdi
