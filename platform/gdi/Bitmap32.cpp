/*
 * Keeps 32-bit pixels in a surface that can be reached in two ways: directly by row, or through a
 * memory DC that Handle makes on first use over the same surface. A change of size drops the DC
 * together with the old surface, so row pointers and DCs must not be kept across SetSize or
 * Assign. Assign turns other graphics into this form by copying rows or by letting them paint into
 * the DC. Bulk operations report through Changed; single-pixel writes do not.
 */
#include "platform/gdi/Bitmap32.h"

#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/Pictures.h"

#include <algorithm>
#include <vector>

TColor32 Color32(TColor c) {
    return gdi::PixelFromColorRef(static_cast<win::COLORREF>(ColorToRGB(c)));
}

TColor WinColor(TColor32 c) {
    return static_cast<TColor>(gdi::ColorRefFromPixel(c));
}

TBitmap32::TBitmap32() = default;

TBitmap32::TBitmap32(int Width, int Height) {
    SetSize(Width, Height);
}

TBitmap32::~TBitmap32() {
    FreeHandle();
}

// The DC goes before the bitmap, because a bitmap should not be deleted while a DC has it
// selected. The surface stays, so Handle can build both again.
void TBitmap32::FreeHandle() {
    if (FDC) win::DeleteDC(FDC);
    if (FBitmap) win::DeleteObject(win::ToObject(FBitmap));
    FDC = nullptr;
    FBitmap = nullptr;
}

void TBitmap32::SetSize(int Width, int Height) {
    Width = std::max(0, Width);
    Height = std::max(0, Height);
    if (Width == 0 || Height == 0) Width = Height = 0;
    // An unchanged size keeps the old pixels and does not call Changed, so a caller that needs a
    // blank bitmap must also call Clear.
    if (Width == FWidth && Height == FHeight && FSurface) return;
    FreeHandle();
    FWidth = Width;
    FHeight = Height;
    FSurface = Empty() ? nullptr : std::make_shared<gdi::Surface>(Width, Height, 32);
    Changed();
}

TColor32* TBitmap32::Bits() {
    return FSurface ? FSurface->Row32(0) : nullptr;
}

const TColor32* TBitmap32::Bits() const {
    return FSurface ? FSurface->Row32(0) : nullptr;
}

// FSurface is used unchecked, so the bitmap must not be empty.
TColor32* TBitmap32::ScanLine(int y) {
    return FSurface->Row32(y);
}

const TColor32* TBitmap32::ScanLine(int y) const {
    return FSurface->Row32(y);
}

TColor32 TBitmap32::PixelS(int x, int y) const {
    return (x >= 0 && y >= 0 && x < FWidth && y < FHeight) ? Pixel(x, y) : 0;
}

void TBitmap32::SetPixelS(int x, int y, TColor32 c) {
    if (x >= 0 && y >= 0 && x < FWidth && y < FHeight) SetPixel(x, y, c);
}

void TBitmap32::Clear(TColor32 Color) {
    // The width is widened before multiplying, so the count is not limited to int. One run covers
    // everything because rows have no padding.
    if (FSurface) std::fill(Bits(), Bits() + static_cast<std::size_t>(FWidth) * FHeight, Color);
    Changed();
}

void TBitmap32::FillRect(int x1, int y1, int x2, int y2, TColor32 Color) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, FWidth);
    y2 = std::min(y2, FHeight);
    if (x1 >= x2 || y1 >= y2) return;
    for (int y = y1; y < y2; ++y)
        std::fill(ScanLine(y) + x1, ScanLine(y) + x2, Color);
    Changed();
}

void TBitmap32::Draw(const win::RECT& DstRect, const win::RECT& SrcRect, const TBitmap32& Src) {
    const int dw = DstRect.right - DstRect.left, dh = DstRect.bottom - DstRect.top;
    // The part of the source that exists.
    win::RECT s = SrcRect;
    const int sw = s.right - s.left, sh = s.bottom - s.top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || Src.Empty() || Empty()) return;
    // Source column and row for every target column and row: the pixel under the target's centre.
    const int x0 = std::max<int>(DstRect.left, 0), x1 = std::min<int>(DstRect.right, FWidth);
    const int y0 = std::max<int>(DstRect.top, 0), y1 = std::min<int>(DstRect.bottom, FHeight);
    if (x0 >= x1 || y0 >= y1) return;
    std::vector<int> columns(x1 - x0);
    for (int x = x0; x < x1; ++x) {
        const std::int64_t i = x - DstRect.left;
        // Counting from DstRect.left rather than from x0 keeps clipping from shifting the samples.
        // Stretching 2 source pixels over 4 gives (2i+1)*2/8 = 0, 0, 1, 1; shrinking 4 to 2 gives
        // (2i+1)*4/4 = 1, 3. The rows below use the same formula.
        columns[x - x0] = s.left + static_cast<int>((2 * i + 1) * sw / (2 * static_cast<std::int64_t>(dw)));
    }
    // Copying from itself goes through a snapshot so that no source pixel is overwritten first.
    std::unique_ptr<gdi::Surface> snapshot;
    const gdi::Surface* from = Src.FSurface.get();
    if (&Src == this) {
        snapshot = FSurface->Clone();
        from = snapshot.get();
    }
    for (int y = y0; y < y1; ++y) {
        const std::int64_t j = y - DstRect.top;
        const int sy = s.top + static_cast<int>((2 * j + 1) * sh / (2 * static_cast<std::int64_t>(dh)));
        TColor32* d = ScanLine(y);
        // Target pixels whose source position lies outside Src keep their old value; the same
        // holds for columns below.
        if (sy < 0 || sy >= Src.FHeight) continue;
        const TColor32* row = from->Row32(sy);
        for (int x = x0; x < x1; ++x) {
            const int sx = columns[x - x0];
            if (sx >= 0 && sx < Src.FWidth) d[x] = row[sx];
        }
    }
    Changed();
}

void TBitmap32::Draw(int x, int y, const TBitmap32& Src) {
    Draw({x, y, x + Src.Width(), y + Src.Height()}, {0, 0, Src.Width(), Src.Height()}, Src);
}

// Returns null while the bitmap is empty. Drawing through the DC does not reach Changed, so
// whoever draws must call it.
win::HDC TBitmap32::Handle() {
    if (!FDC && FSurface) {
        FBitmap = win::FromObject<win::HBITMAP>(gdi::Register(std::make_shared<gdi::BitmapObject>(FSurface)));
        FDC = win::CreateCompatibleDC(nullptr);
        win::SelectObject(FDC, win::ToObject(FBitmap));
    }
    return FDC;
}

void TBitmap32::DrawTo(win::HDC DC, const win::RECT& DstRect) {
    if (Empty()) return;
    win::StretchBlt(DC, DstRect.left, DstRect.top, DstRect.right - DstRect.left, DstRect.bottom - DstRect.top,
                    Handle(), 0, 0, FWidth, FHeight, win::SRCCOPY);
}

void TBitmap32::DrawTo(win::HDC DC, int x, int y) {
    DrawTo(DC, {x, y, x + FWidth, y + FHeight});
}

void TBitmap32::AssignFromSurface(const gdi::Surface& Source) {
    // SetSize calls Changed itself when the size differs, so OnChange can run twice, the first
    // time before the pixels are copied.
    SetSize(Source.Width(), Source.Height());
    for (int y = 0; y < FHeight; ++y)
        Source.ReadRow(y, 0, FWidth, ScanLine(y));
    Changed();
}

void TBitmap32::Assign(TPersistent* Source) {
    if (auto* b = dynamic_cast<TBitmap32*>(Source)) {
        if (b == this) return;
        if (b->Empty()) {
            SetSize(0, 0);
            return;
        }
        AssignFromSurface(*b->FSurface);
        return;
    }
    if (auto* picture = dynamic_cast<TPicture*>(Source)) {
        if (picture->Graphic())
            Assign(picture->Graphic());
        else
            SetSize(0, 0);
        return;
    }
    // Tested ahead of the general TGraphic branch, which would overwrite the alpha that Pixel32
    // delivers.
    if (auto* png = dynamic_cast<TspPngImage*>(Source)) {
        SetSize(png->Width(), png->Height());
        for (int y = 0; y < FHeight; ++y)
            for (int x = 0; x < FWidth; ++x)
                SetPixel(x, y, png->Pixel32(x, y));
        Changed();
        return;
    }
    if (auto* graphic = dynamic_cast<TGraphic*>(Source)) {
        // Bitmaps and other graphics come in opaque, whatever their fourth bytes held.
        if (auto* bitmap = dynamic_cast<TBitmap*>(graphic); bitmap && bitmap->Surface()) {
            AssignFromSurface(*bitmap->Surface());
        } else {
            SetSize(graphic->Width(), graphic->Height());
            if (Empty()) return;
            // SetSize may have kept old pixels, and the graphic need not paint everywhere; what it
            // leaves out comes out black.
            Clear(clBlack32);
            TCanvas canvas;
            canvas.SetHandle(Handle());
            graphic->Draw(&canvas, TRect(0, 0, FWidth, FHeight));
            // The DC belongs to this bitmap, so it is taken back from the temporary canvas before
            // that canvas is destroyed.
            canvas.SetHandle(nullptr);
        }
        for (int y = 0; y < FHeight; ++y)
            for (int x = 0; x < FWidth; ++x)
                ScanLine(y)[x] |= 0xFF000000u;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TBitmap32::Changed() {
    if (OnChange) OnChange(this);
}
