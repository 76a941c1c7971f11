// Cursors made from pictures, through XRender.
#include "platform/win/backends/x11/X11Internal.h"

#include "platform/win/backends/x11/X11Connection.h"

#include "platform/gdi/Surface.h"

#include <algorithm>
#include <bit>

namespace x11 {

// Builds the cursor on the server in steps: a premultiplied copy of the picture goes into a 32-bit
// pixmap, a Picture wraps that, and XRender makes the cursor from it. The pixmap and Picture are
// freed before returning.
XId Connection::CreatePictureCursor(const gdi::Surface& picture, int hotX, int hotY) {
    if (!FHasRender || picture.Empty()) return kNoXId;
    XRenderPictFormat* format = XRenderFindStandardFormat(FDisplay, PictStandardARGB32);
    if (!format) return kNoXId;
    int w = picture.Width(), h = picture.Height();
    // XRender wants premultiplied alpha.
    std::vector<std::uint32_t> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        std::vector<gdi::Pixel> row(static_cast<size_t>(w));
        picture.ReadRow(y, 0, w, row.data());
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y) * w + x] = Premultiply(row[static_cast<size_t>(x)]);
    }
    Pixmap pixmap = XCreatePixmap(FDisplay, FRoot, static_cast<unsigned>(w), static_cast<unsigned>(h), 32);
    // The image borrows the vector's memory; a row is w * 4 bytes, so 128 for 32 pixels.
    XImage* image = XCreateImage(FDisplay, nullptr, 32, ZPixmap, 0, reinterpret_cast<char*>(pixels.data()),
                                 static_cast<unsigned>(w), static_cast<unsigned>(h), 32, w * 4);
    if (!image) {
        XFreePixmap(FDisplay, pixmap);
        return kNoXId;
    }
    // The pixels are native 32-bit words, while XCreateImage assumes the server's byte order;
    // XPutImage swaps where the two differ.
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    GC gc = XCreateGC(FDisplay, pixmap, 0, nullptr);
    XPutImage(FDisplay, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XFreeGC(FDisplay, gc);
    // XDestroyImage would free the data too, which the vector owns.
    image->data = nullptr;
    XDestroyImage(image);
    Picture source = XRenderCreatePicture(FDisplay, pixmap, format, 0, nullptr);
    // The hot spot must lie inside the picture: at width 32, hotX 40 becomes 31 and -1 becomes 0.
    Cursor cursor = XRenderCreateCursor(FDisplay, source, static_cast<unsigned>(std::clamp(hotX, 0, w - 1)),
                                        static_cast<unsigned>(std::clamp(hotY, 0, h - 1)));
    XRenderFreePicture(FDisplay, source);
    XFreePixmap(FDisplay, pixmap);
    XFlush(FDisplay);
    return cursor;
}

} // namespace x11
