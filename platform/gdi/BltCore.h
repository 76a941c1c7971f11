// The block-transfer core: maps destination pixels to source pixels (nearest neighbour, mirroring)
// and hands rows to a combining step. Internal to the graphics library.
#pragma once

#include "platform/gdi/Raster.h"

namespace gdi {

// Turns an extent that may be negative into a start and a positive size; a negative extent covers
// the pixels from x + w + 1 to x (both included) and mirrors.
inline void NormalizeExtent(int& x, int& w, bool& mirrored) {
    mirrored = w < 0;
    if (w < 0) {
        x = x + w + 1;
        w = -w;
    }
}

struct BltSource {
    const Surface* surface = nullptr;
    win::RECT rect;                      // surface coordinates, normalized
    win::COLORREF background = 0xFFFFFF; // the source DC's background colour (colour to monochrome)
};

// Combine(d, s, y, x0, n): d is the destination row (surface row y from x0), s the matching source
// pixels, already converted between monochrome and colour. readDest: d holds the current pixels.
using CombineFn = void (*)(void* ctx, Pixel* d, const Pixel* s, int y, int x0, int n);

// dstRect: surface coordinates, normalized; the mirror flags say whether the source runs backwards.
void Transfer(DCObject& dst, const win::RECT& dstRect, bool mirrorX, bool mirrorY, const BltSource& src,
              bool readDest, CombineFn combine, void* ctx);

// The surface a source DC reads from, snapshotting when it is also the destination surface.
struct SourceView {
    std::unique_ptr<Surface> copy;
    BltSource src;
};
bool MakeSource(DCObject& dst, DCObject& srcDC, int x, int y, int w, int h, SourceView& out, bool& mirrored_x,
                bool& mirrored_y);

} // namespace gdi
