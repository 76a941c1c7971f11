// A top-level window's own picture as the window system has it (its back buffer, all painted once
// the loop is idle), to hold against what the screen shows.
#pragma once

#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"
#include "platform/win/Windows.h"

#include <cstdint>
#include <vector>

namespace testing_support {

struct WindowPicture {
    win::RECT At;                      // where the window stands on the screen
    std::vector<std::uint32_t> Pixels; // 0x00RRGGBB, row after row
};

inline WindowPicture PictureOf(win::HWND Window) {
    WindowPicture P;
    win::GetWindowRect(Window, &P.At);
    const int W = P.At.right - P.At.left, H = P.At.bottom - P.At.top;
    win::BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(win::BITMAPINFOHEADER);
    Info.bmiHeader.biWidth = W;
    Info.bmiHeader.biHeight = -H; // top-down
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = win::BI_RGB;
    void* Bits = nullptr;
    win::HBITMAP Bitmap = win::CreateDIBSection(nullptr, &Info, win::DIB_RGB_COLORS, &Bits, nullptr, 0);
    if (!Bitmap || !Bits) return P;
    win::HDC Memory = win::CreateCompatibleDC(nullptr);
    win::HGDIOBJ Old = win::SelectObject(Memory, win::ToObject(Bitmap));
    win::HDC Own = win::GetWindowDC(Window);
    win::BitBlt(Memory, 0, 0, W, H, Own, 0, 0, win::SRCCOPY);
    win::ReleaseDC(Window, Own);
    const auto* First = static_cast<const std::uint32_t*>(Bits);
    P.Pixels.assign(First, First + static_cast<std::size_t>(W) * H);
    for (auto& Pixel : P.Pixels)
        Pixel &= 0x00FFFFFFu;
    win::SelectObject(Memory, Old);
    win::DeleteDC(Memory);
    win::DeleteObject(win::ToObject(Bitmap));
    return P;
}

} // namespace testing_support
