// Block transfers on full-HD surfaces: a stretch (nearest neighbour) and a per-pixel alpha blend.
#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// Times three block transfers between 32-bit memory bitmaps. Each benchmark builds its source and
// destination before the timed loop, so allocating and filling them is not measured, then repeats
// one transfer and reads back a destination pixel. Throughput counts destination pixels: 1920 *
// 1080 = 2,073,600 per iteration.
constexpr int kWidth = 1920, kHeight = 1080;

struct Dib {
    Dib(int w, int h) {
        win::BITMAPINFO bi{};
        bi.bmiHeader.biWidth = w;
        // A negative height asks for a top-down bitmap, so pixel (x, y) is bits[y * w + x].
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biBitCount = 32;
        bitmap = win::CreateDIBSection(nullptr, &bi, 0, reinterpret_cast<void**>(&bits), nullptr, 0);
        dc = win::CreateCompatibleDC(nullptr);
        win::SelectObject(dc, win::ToObject(bitmap));
        // The product is taken in 64 bits and cut to its low 32. The OR keeps alpha at 32 or more:
        // i = 0 gives 0x20000000, i = 1 gives 0xBE3779B1.
        for (std::int64_t i = 0; i < static_cast<std::int64_t>(w) * h; ++i)
            bits[i] = static_cast<std::uint32_t>(i * 2654435761u) | 0x20000000u; // varied colours and alpha
    }
    ~Dib() {
        // GDI does not delete a bitmap that is still selected into a DC, so the DC goes first.
        win::DeleteDC(dc);
        win::DeleteObject(win::ToObject(bitmap));
    }
    win::HBITMAP bitmap = nullptr;
    win::HDC dc = nullptr;
    std::uint32_t* bits = nullptr;
};

void BM_StretchBltFullHD(benchmark::State& state) {
    Dib src(640, 360), dst(kWidth, kHeight);
    for (auto _ : state) {
        win::StretchBlt(dst.dc, 0, 0, kWidth, kHeight, src.dc, 0, 0, 640, 360, win::SRCCOPY);
        benchmark::DoNotOptimize(dst.bits[12345]);
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_StretchBltFullHD)->Unit(benchmark::kMillisecond);

void BM_BitBltFullHD(benchmark::State& state) {
    Dib src(kWidth, kHeight), dst(kWidth, kHeight);
    for (auto _ : state) {
        win::BitBlt(dst.dc, 0, 0, kWidth, kHeight, src.dc, 0, 0, win::SRCCOPY);
        benchmark::DoNotOptimize(dst.bits[12345]);
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_BitBltFullHD)->Unit(benchmark::kMillisecond);

void BM_AlphaBlendFullHD(benchmark::State& state) {
    Dib src(kWidth, kHeight), dst(kWidth, kHeight);
    // The constant 200 scales each pixel's own alpha by 200/255. As dst is not reset, each pass
    // blends over the result of the one before.
    const win::BLENDFUNCTION blend{win::AC_SRC_OVER, 0, 200, win::AC_SRC_ALPHA};
    for (auto _ : state) {
        win::AlphaBlend(dst.dc, 0, 0, kWidth, kHeight, src.dc, 0, 0, kWidth, kHeight, blend);
        benchmark::DoNotOptimize(dst.bits[12345]);
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_AlphaBlendFullHD)->Unit(benchmark::kMillisecond);

} // namespace
