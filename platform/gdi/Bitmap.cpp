// The class library's bitmap.
#include "platform/core/Files.h"
#include "platform/gdi/Blt.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Graphics.h"

#include <cstring>

namespace {

// Depth of the surface that backs a format. pf15bit and pf16bit share the 24-bit case, so
// FPixelFormat can read pf16bit over a 24-bit surface, and FormatOf would name that surface
// pf24bit. pfDevice and other unlisted values get 32.
int BitsOf(TPixelFormat f) {
    switch (f) {
    case pf1bit:
        return 1;
    case pf4bit:
        return 4;
    case pf8bit:
        return 8;
    case pf15bit:
    case pf16bit:
    case pf24bit:
        return 24;
    default:
        return 32;
    }
}

TPixelFormat FormatOf(int bpp) {
    switch (bpp) {
    case 1:
        return pf1bit;
    case 4:
        return pf4bit;
    case 8:
        return pf8bit;
    case 24:
        return pf24bit;
    default:
        return pf32bit;
    }
}

// Copies the pixels that fit from one surface to another, converting the layout.
void CopyPixels(const gdi::Surface& from, gdi::Surface& to) {
    const int w = std::min(from.Width(), to.Width()), h = std::min(from.Height(), to.Height());
    std::vector<gdi::Pixel> row(static_cast<size_t>(std::max(w, 1)));
    for (int y = 0; y < h; ++y) {
        from.ReadRow(y, 0, w, row.data());
        to.WriteRow(y, 0, w, row.data());
    }
}

} // namespace

// The canvas of a bitmap: a memory DC with the bitmap selected.
class TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap* Bitmap) : FBitmap(Bitmap) {}
    ~TBitmapCanvas() override { FreeContext(); }
    void FreeContext() {
        if (!HandleAllocated()) return;
        win::HDC dc = Handle();
        SetHandle(nullptr);
        win::DeleteDC(dc);
    }
    // The bitmap's handle changed: draw on the new one.
    void Reselect() {
        if (!HandleAllocated()) return;
        win::HDC dc = Handle();
        // With the image gone, selecting the stock bitmap takes the old one out of the DC, so that
        // AttachHandle can delete it.
        win::SelectObject(dc,
                          FBitmap->FHandle ? win::ToObject(FBitmap->FHandle) : win::ToObject(StockBitmap()));
    }

protected:
    void CreateHandle() override {
        win::HDC dc = win::CreateCompatibleDC(nullptr);
        // Fetched before the first selection, since afterwards the DC no longer reports the bitmap
        // it was born with.
        FStock = win::GetCurrentObject(dc, win::OBJ_BITMAP);
        if (FBitmap->FHandle) win::SelectObject(dc, win::ToObject(FBitmap->FHandle));
        SetHandle(dc);
    }

private:
    win::HBITMAP StockBitmap() const { return win::FromObject<win::HBITMAP>(FStock); }
    TBitmap* FBitmap;
    win::HGDIOBJ FStock = nullptr;
};

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
    FCanvas.reset(); // the DC lets go of the bitmap first
    if (FHandle) win::DeleteObject(win::ToObject(FHandle));
}

int TBitmap::Width() const {
    return FSurface ? FSurface->Width() : 0;
}
int TBitmap::Height() const {
    return FSurface ? FSurface->Height() : 0;
}
bool TBitmap::Empty() const {
    return !FSurface || FSurface->Empty();
}
const gdi::Surface* TBitmap::Surface() const {
    return FSurface.get();
}

// Takes ownership of Handle. The order matters: the new handle and surface are in place before
// Reselect reads FHandle, and the old handle is deleted last, when the canvas DC no longer has it
// selected. Changed is left to the caller.
void TBitmap::AttachHandle(win::HBITMAP Handle) {
    win::HBITMAP old = FHandle;
    FHandle = Handle;
    auto obj = gdi::LookupAs<gdi::BitmapObject>(win::ToObject(Handle));
    FSurface = obj ? obj->surface : nullptr;
    if (FCanvas) FCanvas->Reselect();
    if (old) win::DeleteObject(win::ToObject(old));
}

// Installs a surface as the new image. The monochrome flag is read from the surface, so a caller
// must mark the surface before the call. A null or zero-sized surface gets no handle, which leaves
// FSurface null: a request for 0x10 ends with Width() and Height() both 0.
void TBitmap::NewImage(std::shared_ptr<gdi::Surface> Surface, TPixelFormat Format) {
    FPixelFormat = Format;
    FMonochrome = Surface && Surface->MonochromeDevice();
    win::HBITMAP h = nullptr;
    if (Surface && !Surface->Empty())
        h = win::FromObject<win::HBITMAP>(gdi::Register(std::make_shared<gdi::BitmapObject>(Surface, true)));
    AttachHandle(h);
    Changed();
}

void TBitmap::SetSize(int AWidth, int AHeight) {
    if (AWidth < 0) AWidth = 0;
    if (AHeight < 0) AHeight = 0;
    if (AWidth == Width() && AHeight == Height()) return;
    auto s = std::make_shared<gdi::Surface>(AWidth, AHeight, FMonochrome ? 1 : BitsOf(FPixelFormat));
    // The palette goes in before the pixels, so that the old colours are written against the same
    // table they were read from.
    if (FSurface && FSurface->BitsPerPixel() <= 8) s->SetPalette(FSurface->Palette());
    s->SetMonochromeDevice(FMonochrome);
    s->Fill(0xFFFFFFFFu);
    if (FSurface) CopyPixels(*FSurface, *s);
    NewImage(s, FPixelFormat);
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
    // A monochrome bitmap also has the format pf1bit, so asking it for pf1bit still converts it to
    // an ordinary 1-bit image.
    if (Value == FPixelFormat && !FMonochrome) return;
    FMonochrome = false;
    // With no pixels to convert, the format is only remembered for the next SetSize, and Changed
    // is not called.
    if (Empty()) {
        FPixelFormat = Value;
        return;
    }
    auto s = std::make_shared<gdi::Surface>(Width(), Height(), BitsOf(Value));
    if (BitsOf(Value) <= 8 && FSurface->BitsPerPixel() == BitsOf(Value)) s->SetPalette(FSurface->Palette());
    CopyPixels(*FSurface, *s);
    NewImage(s, Value);
}

bool TBitmap::Monochrome() const {
    return FMonochrome;
}

void TBitmap::SetMonochrome(bool Value) {
    if (Value == FMonochrome) return;
    // FMonochrome is still true here, which keeps SetPixelFormat from taking its early return.
    if (!Value) {
        SetPixelFormat(pfDevice);
        return;
    }
    auto s = std::make_shared<gdi::Surface>(Width(), Height(), 1);
    s->SetMonochromeDevice(true);
    if (FSurface) CopyPixels(*FSurface, *s);
    FMonochrome = true;
    NewImage(s, pf1bit);
}

std::vector<win::RGBQUAD> TBitmap::ColorTable() const {
    return FSurface ? FSurface->Palette() : std::vector<win::RGBQUAD>{};
}

void TBitmap::SetColorTable(const std::vector<win::RGBQUAD>& Table) {
    if (!FSurface || FSurface->BitsPerPixel() > 8) return;
    FSurface->SetPalette(Table);
    Changed();
}

// The pointer leads straight into the surface, so it must not be kept across a call that installs
// a new image, such as SetSize or SetPixelFormat. Writing through it does not call Changed.
void* TBitmap::ScanLine(int Row) {
    if (!FSurface || Row < 0 || Row >= FSurface->Height())
        throw EInvalidGraphicOperation("Scan line index out of range");
    return FSurface->Row(Row);
}

TCanvas* TBitmap::Canvas() {
    if (!FCanvas) FCanvas = std::make_unique<TBitmapCanvas>(this);
    return FCanvas.get();
}

win::HBITMAP TBitmap::Handle() {
    return FHandle;
}

void TBitmap::SetHandle(win::HBITMAP Value) {
    auto obj = gdi::LookupAs<gdi::BitmapObject>(win::ToObject(Value));
    // Checked before any field changes, so a refused handle leaves the bitmap as it was. Null is
    // accepted and empties the bitmap.
    if (Value && !obj) throw EInvalidGraphic("Invalid bitmap handle");
    FMonochrome = obj && obj->surface->MonochromeDevice();
    FPixelFormat = obj ? (FMonochrome ? pf1bit : FormatOf(obj->surface->BitsPerPixel())) : pfDevice;
    AttachHandle(Value);
    Changed();
}

// Hands the handle to the caller, who must delete it. The canvas DC goes first, so the bitmap is
// not still selected there. The pixel format and monochrome flag stay for the next SetSize, and
// Changed is not called.
win::HBITMAP TBitmap::ReleaseHandle() {
    win::HBITMAP h = FHandle;
    if (FCanvas) FCanvas->FreeContext();
    FHandle = nullptr;
    FSurface.reset();
    return h;
}

// In automatic mode the key is the bottom-left pixel, read anew at each call, so it follows the
// image.
TColor TBitmap::TransparentColor() {
    if (FTransparentMode == tmFixed) return FTransparentColor;
    if (Empty()) return clDefault;
    return static_cast<TColor>(gdi::ColorRefFromPixel(FSurface->GetPixel(0, FSurface->Height() - 1)));
}

void TBitmap::SetTransparentColor(TColor Value) {
    FTransparentColor = Value;
    FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
    if (Value == FTransparentMode) return;
    // Going to fixed mode freezes the colour that automatic mode yields at this moment. On an
    // empty bitmap that is clDefault, which keeps the mode automatic.
    if (Value == tmAuto)
        SetTransparentColor(clDefault);
    else
        SetTransparentColor(TransparentColor());
}

void TBitmap::Assign(TPersistent* Source) {
    if (!Source) {
        FTransparent = false;
        NewImage(nullptr, pfDevice);
        return;
    }
    if (auto* b = dynamic_cast<TBitmap*>(Source)) {
        if (b == this) return;
        FTransparent = b->FTransparent;
        FTransparentColor = b->FTransparentColor;
        FTransparentMode = b->FTransparentMode;
        std::shared_ptr<gdi::Surface> copy;
        // The clone has pixels of its own, so later drawing on one bitmap does not show in the
        // other.
        if (b->FSurface) copy = std::shared_ptr<gdi::Surface>(b->FSurface->Clone());
        NewImage(copy, b->FPixelFormat);
        return;
    }
    TGraphic::Assign(Source);
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
    if (Empty() || !ACanvas) return;
    win::HDC dst = ACanvas->Handle();
    win::HDC src = Canvas()->Handle();
    // The key transfer takes no account of CopyMode and draws nothing for a rectangle of negative
    // width or height, where StretchBlt would mirror.
    if (FTransparent) {
        const auto key = static_cast<win::UINT>(ColorToRGB(TransparentColor()));
        win::TransparentBlt(dst, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), src, 0, 0, Width(),
                            Height(), key);
    } else {
        win::StretchBlt(dst, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), src, 0, 0, Width(), Height(),
                        ACanvas->CopyMode);
    }
}

void TBitmap::LoadFromStream(TStream* Stream) {
    // Reading comes before any change to this object, so if ReadBmp throws, the current image
    // stays.
    std::unique_ptr<gdi::Surface> s = gdi::ReadBmp(*Stream);
    const TPixelFormat f = FormatOf(s->BitsPerPixel());
    FMonochrome = false;
    NewImage(std::shared_ptr<gdi::Surface>(std::move(s)), f);
}

void TBitmap::SaveToStream(TStream* Stream) {
    if (Empty()) return;
    gdi::WriteBmp(*Stream, *FSurface);
}

std::string PictureFolder() {
    return IncludeTrailingPathDelimiter(ExecutableFolder()) + "Pictures/";
}

// The first argument is ignored; pictures are looked up by name in PictureFolder, and a .bmp wins
// over a .png of the same name.
void TBitmap::LoadFromResourceName(std::uintptr_t, const std::string& ResName) {
    const std::string base = PictureFolder() + ResName;
    if (FileExists(base + ".bmp")) {
        LoadFromFile(base + ".bmp");
        return;
    }
    if (FileExists(base + ".png")) {
        std::unique_ptr<gdi::Surface> png = WithFileNamedInErrors(base + ".png", [&] {
            TFileStream f(base + ".png", fmOpenRead | fmShareDenyWrite);
            return gdi::ReadPng(f);
        });
        auto s = std::make_shared<gdi::Surface>(png->Width(), png->Height(), 32);
        CopyPixels(*png, *s);
        FMonochrome = false;
        NewImage(s, pf32bit);
        return;
    }
    throw EResNotFound("Resource " + ResName + " not found");
}

// Replaces the image by a monochrome one, white where the colour matches and black elsewhere. The
// top byte is left out of the comparison: COLORREF 0x0000FF (red) gives the key 0xFF0000, which
// matches both 0x00FF0000 and 0xFFFF0000.
void TBitmap::Mask(TColor TransparentColor) {
    if (Empty()) return;
    const gdi::Pixel key =
        gdi::PixelFromColorRef(static_cast<win::COLORREF>(ColorToRGB(TransparentColor))) & 0xFFFFFF;
    auto s = std::make_shared<gdi::Surface>(Width(), Height(), 1);
    s->SetMonochromeDevice(true);
    std::vector<gdi::Pixel> row(static_cast<size_t>(Width()));
    for (int y = 0; y < Height(); ++y) {
        FSurface->ReadRow(y, 0, Width(), row.data());
        for (auto& p : row)
            p = (p & 0xFFFFFF) == key ? 0xFFFFFFFFu : 0xFF000000u;
        s->WriteRow(y, 0, Width(), row.data());
    }
    FMonochrome = true;
    NewImage(s, pf1bit);
}
