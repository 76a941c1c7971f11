/*
 * Carries text and bitmaps between the program and the window system's clipboard through one
 * shared, stateless object. Copying in converts a bitmap to a 32-bit surface first; copying out
 * shapes the target bitmap to match the clipboard image and then fills it row by row. Sources and
 * targets of other kinds go to TPersistent.
 */
#include "platform/gui/Clipbrd.h"

#include "platform/gdi/Graphics.h"
#include "platform/gdi/Surface.h"

#include <cstring>
#include <memory>

using namespace win;

TClipboard* Clipboard() {
    static TClipboard Instance;
    return &Instance;
}

bool TClipboard::HasFormat(UINT Format) const {
    return IsClipboardFormatAvailable(Format) != FALSE;
}

std::string TClipboard::AsText() const {
    std::string Text;
    return GetClipboardText(Text) ? Text : std::string();
}

void TClipboard::SetAsText(const std::string& Value) {
    if (!SetClipboardText(Value)) throw EClipboardException("Cannot open clipboard");
}

void TClipboard::Assign(TPersistent* Source) {
    TBitmap* Bitmap = dynamic_cast<TBitmap*>(Source);
    // For a picture, the graphic inside it decides; one that holds no TBitmap leaves Bitmap null
    // and takes the base class path.
    if (auto* Picture = dynamic_cast<TPicture*>(Source)) Bitmap = dynamic_cast<TBitmap*>(Picture->Graphic());
    if (!Bitmap) {
        TPersistent::Assign(Source);
        return;
    }
    const gdi::Surface* Pixels = Bitmap->Surface();
    if (!Pixels || Bitmap->Empty()) throw EClipboardException("Cannot copy an empty bitmap to the clipboard");
    // The clipboard keeps 32-bit pixels whatever layout the bitmap has.
    gdi::Surface Copy(Pixels->Width(), Pixels->Height(), 32);
    for (int Y = 0; Y < Copy.Height(); ++Y)
        Pixels->ReadRow(Y, 0, Copy.Width(), Copy.Row32(Y));
    if (!SetClipboardImage(Copy)) throw EClipboardException("Cannot open clipboard");
}

void TClipboard::AssignTo(TPersistent* Dest) {
    auto* Bitmap = dynamic_cast<TBitmap*>(Dest);
    std::unique_ptr<gdi::Surface> Image = Bitmap ? GetClipboardImage() : nullptr;
    // Covers both a target that is no bitmap and a clipboard without an image.
    if (!Image) {
        TPersistent::AssignTo(Dest);
        return;
    }
    // The format must be set before the rows are copied: memcpy writes Width * 4 bytes into each
    // scan line.
    Bitmap->SetPixelFormat(pf32bit);
    Bitmap->SetSize(Image->Width(), Image->Height());
    for (int Y = 0; Y < Image->Height(); ++Y)
        std::memcpy(Bitmap->ScanLine(Y), Image->Row32(Y), static_cast<size_t>(Image->Width()) * 4);
}
