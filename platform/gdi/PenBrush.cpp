// The class library's pens and brushes.
#include "platform/gdi/DC.h"
#include "platform/gdi/Graphics.h"

// The pen and brush versions discard their cached handle first and then call this one to tell the
// listener.
void TGraphicsObject::Changed() {
    if (OnChange) OnChange(this);
}

// The table is indexed by the mode without a range check, so its order has to follow TPenMode
// exactly.
int PenModeToROP2(TPenMode mode) {
    static constexpr int kModes[] = {
        win::R2_BLACK,       win::R2_WHITE,      win::R2_NOP,         win::R2_NOT,
        win::R2_COPYPEN,     win::R2_NOTCOPYPEN, win::R2_MERGEPENNOT, win::R2_MASKPENNOT,
        win::R2_MERGENOTPEN, win::R2_MASKNOTPEN, win::R2_MERGEPEN,    win::R2_NOTMERGEPEN,
        win::R2_MASKPEN,     win::R2_NOTMASKPEN, win::R2_XORPEN,      win::R2_NOTXORPEN};
    return kModes[mode];
}

TPen::~TPen() {
    if (FHandle) win::DeleteObject(win::ToObject(FHandle));
}

// The old handle goes before the listener is told, so a listener that calls Handle() gets a pen
// with the new attributes.
void TPen::Changed() {
    if (FHandle) {
        win::DeleteObject(win::ToObject(FHandle));
        FHandle = nullptr;
    }
    TGraphicsObject::Changed();
}

void TPen::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    Changed();
}

// Negative widths are ignored. Zero is kept as the property's value, though CreatePen turns it
// into one pixel.
void TPen::SetWidth(int Value) {
    if (Value < 0 || Value == FWidth) return;
    FWidth = Value;
    Changed();
}

void TPen::SetStyle(TPenStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    Changed();
}

void TPen::SetMode(TPenMode Value) {
    if (Value == FMode) return;
    FMode = Value;
    Changed();
}

// Creates the platform pen on first use and keeps it until an attribute changes. The pen object
// owns the handle: callers must not delete it or hold it across a setter. The style table follows
// the order of TPenStyle.
win::HPEN TPen::Handle() {
    if (!FHandle) {
        static constexpr int kStyles[] = {win::PS_SOLID,      win::PS_DASH,       win::PS_DOT,
                                          win::PS_DASHDOT,    win::PS_DASHDOTDOT, win::PS_NULL,
                                          win::PS_INSIDEFRAME};
        FHandle = win::CreatePen(kStyles[FStyle], FWidth, static_cast<win::COLORREF>(ColorToRGB(FColor)));
    }
    return FHandle;
}

// Copies the attributes but not the handle, since each pen deletes its own. The listener is told
// once for the whole set.
void TPen::Assign(TPersistent* Source) {
    if (auto* p = dynamic_cast<TPen*>(Source)) {
        if (p == this) return;
        FColor = p->FColor;
        FWidth = p->FWidth;
        FStyle = p->FStyle;
        FMode = p->FMode;
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

TBrush::~TBrush() {
    if (FHandle) win::DeleteObject(win::ToObject(FHandle));
}

// The handle may be the stock null brush; DeleteObject leaves that one in place, so no special
// case is needed.
void TBrush::Changed() {
    if (FHandle) {
        win::DeleteObject(win::ToObject(FHandle));
        FHandle = nullptr;
    }
    TGraphicsObject::Changed();
}

void TBrush::SetColor(TColor Value) {
    // A clear brush goes on even if the colour is the same, because it still has to become solid.
    if (Value == FColor && FStyle != bsClear) return;
    FColor = Value;
    if (FStyle == bsClear) FStyle = bsSolid; // giving a clear brush a colour makes it solid
    Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    Changed();
}

// The brush does not own the bitmap, which must stay alive while it is set here. Setting the same
// one again still drops the handle, so a redrawn bitmap gives a fresh pattern.
void TBrush::SetBitmap(TBitmap* Value) {
    FBitmap = Value;
    Changed();
}

win::HBRUSH TBrush::Handle() {
    if (!FHandle) {
        const auto color = static_cast<win::COLORREF>(ColorToRGB(FColor));
        // A bitmap that is not empty wins over style and colour. The hatch styles are mapped by
        // their distance from bsHorizontal, so they must stay in the order of the HS_ constants.
        if (FBitmap && !FBitmap->Empty())
            FHandle = win::CreatePatternBrush(FBitmap->Handle());
        else if (FStyle == bsSolid)
            FHandle = win::CreateSolidBrush(color);
        else if (FStyle == bsClear)
            FHandle = win::FromObject<win::HBRUSH>(win::GetStockObject(win::NULL_BRUSH));
        else
            FHandle = win::CreateHatchBrush(FStyle - bsHorizontal + win::HS_HORIZONTAL, color);
    }
    return FHandle;
}

void TBrush::Assign(TPersistent* Source) {
    if (auto* b = dynamic_cast<TBrush*>(Source)) {
        if (b == this) return;
        FColor = b->FColor;
        FStyle = b->FStyle;
        FBitmap = b->FBitmap;
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}
