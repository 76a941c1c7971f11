// Word-wrapped paragraphs through DrawText onto a 32-bit surface, and measuring alone.
#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string kParagraph =
    "The titles of a disc are read one after another. Each audio track is decoded, resampled to the "
    "rate the encoder asks for and written to its own file, named after the disc, the title and the "
    "chapter. While this goes on, the window shows the progress of the current task, the time that is "
    "left, and a small picture of the video at the point being converted, so that a person can see "
    "at a glance that the right title is being taken. Tasks can be paused, skipped or stopped at any "
    "time, and the settings of each profile are kept for the next run.";

struct Target {
    Target(int w, int h) {
        win::BITMAPINFO bi{};
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap = win::CreateDIBSection(nullptr, &bi, win::DIB_RGB_COLORS, &bits, nullptr, 0);
        dc = win::CreateCompatibleDC(nullptr);
        win::SelectObject(dc, win::ToObject(bitmap));
        font = win::CreateFont(-13, 0, 0, 0, win::FW_NORMAL, 0, 0, 0, win::DEFAULT_CHARSET, 0, 0, 0, 0,
                               "Tahoma");
        win::SelectObject(dc, win::ToObject(font));
        win::SetBkMode(dc, win::TRANSPARENT);
    }
    ~Target() {
        win::DeleteDC(dc);
        win::DeleteObject(win::ToObject(bitmap));
        win::DeleteObject(win::ToObject(font));
    }
    win::HBITMAP bitmap;
    win::HDC dc;
    win::HFONT font;
};

void BM_DrawTextParagraph(benchmark::State& state) {
    Target t(400, 300);
    for (auto _ : state) {
        win::RECT r{10, 10, 390, 290};
        benchmark::DoNotOptimize(win::DrawText(t.dc, kParagraph.c_str(), -1, &r, win::DT_WORDBREAK));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(kParagraph.size()));
}
BENCHMARK(BM_DrawTextParagraph);

void BM_DrawTextParagraphCalcRect(benchmark::State& state) {
    Target t(8, 8);
    for (auto _ : state) {
        win::RECT r{0, 0, 380, 0};
        benchmark::DoNotOptimize(
            win::DrawText(t.dc, kParagraph.c_str(), -1, &r, win::DT_WORDBREAK | win::DT_CALCRECT));
    }
}
BENCHMARK(BM_DrawTextParagraphCalcRect);

} // namespace
