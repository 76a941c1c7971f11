/*
 * Saves the picture of a window as a PNG file. SaveFormPicture hands a form's handle to
 * SaveWindowPicture, which copies the window into a 32-bit bitmap in memory, makes its pixels
 * opaque and writes them out. A null form, an empty window, a bitmap that cannot be made and an
 * exception while writing all come back as false.
 */
#include "app/start/FormPicture.h"

#include "platform/core/Stream.h"
#include "platform/gdi/Blt.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Surface.h"
#include "platform/win/Windows.h"

using namespace win;

bool SaveFormPicture(TCustomForm* Form, const std::string& Path) {
    return Form != nullptr && SaveWindowPicture(Form->Handle(), Path);
}

bool SaveWindowPicture(HWND Wnd, const std::string& Path) {
    RECT R;
    GetWindowRect(Wnd, &R);
    const int W = R.right - R.left, H = R.bottom - R.top;
    if (W <= 0 || H <= 0) return false;
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    Info.bmiHeader.biWidth = W;
    // A negative height makes the bitmap top-down, so the first row in Bits is the top of the
    // window, as the surface below reads it.
    Info.bmiHeader.biHeight = -H;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = BI_RGB;
    void* Bits = nullptr;
    HBITMAP Bmp = CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    if (!Bmp || !Bits) return false;
    HDC Mem = CreateCompatibleDC(nullptr);
    // The previous object is kept because it must be selected back before the bitmap can be
    // deleted.
    HGDIOBJ Old = SelectObject(Mem, ToObject(Bmp));
    // The window's own picture as the screen shows it, frame included: a skinned frame draws itself
    // on its window, not through a print request.
    UpdateWindow(Wnd);
    // This DC covers the whole window and not just the client area, so its origin matches the
    // corner GetWindowRect measured.
    HDC Window = GetWindowDC(Wnd);
    BitBlt(Mem, 0, 0, W, H, Window, 0, 0, SRCCOPY);
    ReleaseDC(Wnd, Window);
    bool Saved = false;
    try {
        // Works on the bitmap's own bits, so the bitmap has to outlive it. Rows of 32-bit pixels
        // need no padding: a width of 3 gives 12 bytes.
        gdi::Surface Picture(W, H, 32, Bits, W * 4);
        // The window paints opaque; its alpha bytes say nothing.
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X)
                Picture.Row32(Y)[X] |= 0xFF000000u;
        TFileStream Out(Path, fmCreate);
        gdi::WritePng(Out, Picture);
        // Reached only when the whole picture was written. An exception is caught below, so the
        // cleanup runs either way.
        Saved = true;
    } catch (const std::exception&) {
        Saved = false;
    }
    SelectObject(Mem, Old);
    DeleteDC(Mem);
    DeleteObject(ToObject(Bmp));
    return Saved;
}
