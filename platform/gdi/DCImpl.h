// Device-context internals shared by the drawing, blit and text code of the graphics library.
#pragma once

#include "platform/gdi/DC.h"
#include "platform/gdi/RegionImpl.h"

#include <functional>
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
    // Surface DCs draw on a fixed surface; memory DCs on their selected bitmap. A surface DC may get
    // its surface only when its pixels are first read or drawn (pendingSurface makes it then, of
    // pendingSize): a screen DC's picture of the screen is costly, and most screen DCs are only
    // asked for text sizes, metrics or a compatible bitmap.
    mutable std::shared_ptr<Surface> fixedSurface;
    mutable std::function<std::shared_ptr<Surface>()> pendingSurface;
    win::SIZE pendingSize{};
    win::POINT baseOffset;
    std::optional<Rgn> baseClip; // surface coordinates
    win::SIZE deviceSize;

    bool IsSurfaceDC() const { return fixedSurface || pendingSurface; }
    Surface* GetSurface() const {
        if (pendingSurface) {
            auto make = std::move(pendingSurface);
            pendingSurface = nullptr;
            fixedSurface = make();
        }
        if (fixedSurface) return fixedSurface.get();
        return st.bitmap ? st.bitmap->surface.get() : nullptr;
    }
    // The size of what the DC draws on, without making a pending surface.
    win::SIZE SurfaceSize() const {
        if (pendingSurface) return pendingSize;
        const Surface* s = GetSurface();
        return s ? win::SIZE{s->Width(), s->Height()} : win::SIZE{0, 0};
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
