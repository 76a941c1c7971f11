// Bitmaps and block transfers: creation, DIB access, BitBlt/StretchBlt/PatBlt with the ternary raster
// operations, mask and key-colour transfers, alpha blending.
#pragma once

#include "platform/gdi/Types.h"

namespace win {

// A device-dependent bitmap: 1 bit per pixel gives a monochrome bitmap, anything else a 32-bit one.
// bits (optional) holds rows padded to 2 bytes, as the platform's device bitmaps take them.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// A bitmap in the DC's format: monochrome for a DC with the stock 1x1 bitmap selected (as on the
// platform), else 32-bit.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A DIB section of 1, 4, 8, 24 or 32 bits (BI_RGB), zeroed; top-down when biHeight < 0. *bits
// receives the first stored row. The colour table is taken from info for 1, 4 and 8 bits.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section,
                         DWORD offset);
LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits);
BOOL GetBitmapDimensionEx(HBITMAP bitmap, SIZE* size);

// Reads rows of a bitmap into the caller's DIB layout (1/4/8/24/32 bit; top-down when biHeight < 0;
// startScan counts from the bottom as the platform does). With bits null, fills in the header
// (size, bit count, image size) and, for palette formats, the colour table. Returns the rows copied.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info,
              UINT usage);
int SetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits,
              const BITMAPINFO* info, UINT usage);
int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage);
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop);

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
// Nearest-neighbour sampling in every stretch mode; a negative width or height mirrors.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop);
// Copies (stretching) every source pixel whose colour differs from `transparent`.
BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, UINT transparent);
// Source over destination with the constant alpha and, with AC_SRC_ALPHA, the source's per-pixel
// alpha. Surfaces hold straight (not premultiplied) colour, so the source colour is weighted here:
//   a = srcAlpha * constant / 255;  dst = src * a / 255 + dst * (255 - a) / 255 (rounded);
//   dstAlpha = a + dstAlpha * (255 - a) / 255.
BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, BLENDFUNCTION blend);
// A colour copy where the monochrome mask's bits are 1 and the background ROP (high byte) where 0.
BOOL MaskBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, HBITMAP mask,
             int xMask, int yMask, DWORD rop);

} // namespace win
