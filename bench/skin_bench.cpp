// Skin drawing at full-HD size: a nine-slice frame composed from a small skin picture (client tiled or
// stretched), and the stack blur of a 512 x 512 bitmap at a few radii.
#include "platform/gdi/Graphics.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SpEffBmp.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// Builds the 48 x 40 source picture that Compose slices; its size must match the numbers written
// there.
std::unique_ptr<TBitmap> FramePicture() {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf32bit);
    B->SetSize(48, 40);
    // Both gradients stay within one byte (47 * 5 = 235, 39 * 6 = 234), so neither spills into the
    // next channel.
    for (int Y = 0; Y < 40; ++Y)
        for (int X = 0; X < 48; ++X)
            B->Canvas()->SetPixels(X, Y, static_cast<TColor>((X * 5) | (Y * 6) << 8 | 0x400000));
    return B;
}

void Compose(TBitmap* Target, TBitmap* Picture, bool StretchClient) {
    // Right and bottom anchors move by the growth, 1872 and 1040, so the corners keep their size
    // while the client grows from 40 x 14 to 1912 x 1054.
    const int DX = kWidth - 48, DY = kHeight - 40;
    CreateSkinImage(TPoint(12, 26), TPoint(36, 26), TPoint(12, 32), TPoint(36, 32), TRect(4, 22, 44, 36),
                    TPoint(12, 26), TPoint(36 + DX, 26), TPoint(12, 32 + DY), TPoint(36 + DX, 32 + DY),
                    TRect(4, 22, 44 + DX, 36 + DY), Target, Picture, TRect(0, 0, 48, 40), kWidth, kHeight,
                    true, false, false, false, false, StretchClient, spstFull);
}

void BM_NineSliceFullHD(benchmark::State& State) {
    auto Picture = FramePicture();
    // Gets no size here and is reused by every iteration; reading row 500 below relies on Compose
    // having sized it.
    TBitmap Target;
    Target.SetPixelFormat(pf32bit);
    const bool Stretch = State.range(0) != 0;
    for (auto _ : State) {
        Compose(&Target, Picture.get(), Stretch);
        benchmark::DoNotOptimize(Target.ScanLine(500));
    }
    State.SetItemsProcessed(State.iterations() * kWidth * kHeight);
    State.SetLabel(Stretch ? "client stretched" : "client tiled (40 x 14 piece)");
}
BENCHMARK(BM_NineSliceFullHD)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Blur512(benchmark::State& State) {
    TspBitmap B;
    B.SetSize(512, 512);
    // The unsigned factor makes the product wrap modulo 2^32 instead of overflowing int: I = 2
    // gives 1013904226.
    for (int I = 0; I < 512 * 512; ++I)
        B.PixelData()[I] = static_cast<TspColor>(I * 2654435761u);
    const int Radius = static_cast<int>(State.range(0));
    for (auto _ : State) {
        // The bitmap is not refilled, so each pass blurs the previous result.
        Blur(&B, Radius);
        benchmark::DoNotOptimize(B.PixelData()[1000]);
    }
    State.SetItemsProcessed(State.iterations() * 512 * 512);
}
BENCHMARK(BM_Blur512)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace
