// Device-context internals shared by the drawing, blit and text code of the graphics library.
#pragma once

#include "platform/gdi/DC.h"
#include "platform/gdi/RegionImpl.h"

#include <optional>
#include <vector>

namespace gdi {

win::HBITMAP StockBitmap();

struct DCState {
    std::shared_ptr<BitmapObject> bitmap;
    win::HGDIOBJ bitmapHandle = nullptr;
    std::shared_ptr<PenObject> pen;
    win::HGDIOBJ penHandle = nullptr;
    std::shared_ptr<BrushObject> brush;
    win::HGDIOBJ brushHandle = nullptr;
    std::shared_ptr<FontObject> font;
    win::HGDIOBJ fontHandle = nullptr;
    win::COLORREF bkColor = 0xFFFFFF;
    win::COLORREF textColor = 0;
    win::COLORREF dcBrushColor = 0xFFFFFF;
    win::COLORREF dcPenColor = 0;
    int bkMode = win::OPAQUE;
    int rop2 = win::R2_COPYPEN;
    int stretchMode = win::BLACKONWHITE;
    int polyFillMode = win::ALTERNATE;
    int arcDirection = win::AD_COUNTERCLOCKWISE;
    win::UINT textAlign = 0;
    int charExtra = 0;
    win::POINT brushOrg, windowOrg, viewportOrg, position;
    std::optional<Rgn> clip; // device coordinates
};

class DCObject : public GdiObject {
public:
    explicit DCObject(win::DWORD type) : GdiObject(type) {}

    DCState st;
    std::vector<DCState> saved;
    // Surface DCs draw on a fixed surface; memory DCs on their selected bitmap.
    std::shared_ptr<Surface> fixedSurface;
    win::POINT baseOffset;
    std::optional<Rgn> baseClip; // surface coordinates
    win::SIZE deviceSize;

    Surface* GetSurface() const {
        if (fixedSurface) return fixedSurface.get();
        return st.bitmap ? st.bitmap->surface.get() : nullptr;
    }
    // Logical -> surface: add this.
    win::POINT Offset() const {
        return {st.viewportOrg.x - st.windowOrg.x + baseOffset.x,
                st.viewportOrg.y - st.windowOrg.y + baseOffset.y};
    }
    // Logical -> device: add this.
    win::POINT DeviceOffset() const {
        return {st.viewportOrg.x - st.windowOrg.x, st.viewportOrg.y - st.windowOrg.y};
    }
    // The effective clip in surface coordinates.
    const Rgn& Clip();
    void ClipChanged() { FClipValid = false; }

private:
    Rgn FClipCache;
    bool FClipValid = false;
};

std::shared_ptr<DCObject> LookupDC(win::HDC dc);

} // namespace gdi
