// Word-wrapped paragraphs through DrawText onto a 32-bit surface, and measuring alone: English text
// (no reordering, no shaping), and Hebrew and Arabic text (reading order and shaping); one-line
// captions and text extents as the controls draw and measure them.
#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Times text drawing and measuring on a Target, a memory device context with a 32-bit bitmap and a
// font selected into it. The paragraph benchmarks hand their text and flags to DrawParagraph,
// which renders, or to MeasureParagraph, which adds DT_CALCRECT so that only the rectangle is
// worked out. The captions serve both the one-line drawing and the extent benchmark. Each Target
// is built before the timed loop, so its set-up is not measured.
const std::string kParagraph =
    "The titles of a disc are read one after another. Each audio track is decoded, resampled to the "
    "rate the encoder asks for and written to its own file, named after the disc, the title and the "
    "chapter. While this goes on, the window shows the progress of the current task, the time that is "
    "left, and a small picture of the video at the point being converted, so that a person can see "
    "at a glance that the right title is being taken. Tasks can be paused, skipped or stopped at any "
    "time, and the settings of each profile are kept for the next run.";

// The number 12 and the Latin MPEG-2 run left to right inside right-to-left text, so the paragraph
// needs real reordering, not just a mirrored line.
const std::string kHebrewParagraph = "הכותרים של התקליטור נקראים בזה אחר זה. "
                                     "כל רצועת שמע מפוענחת, נדגמת מחדש לקצב שהמקודד מבקש "
                                     "ונכתבת לקובץ משלה, הנקרא על שם התקליטור, הכותר והפרק (פרק 12). "
                                     "בזמן הזה החלון מציג את התקדמות המשימה הנוכחית, את הזמן שנותר "
                                     "ותמונה קטנה של הוידאו (MPEG-2) בנקודה שמומרת.";

// Arabic letters join and change form with their neighbours, so this text needs shaping on top of
// the reordering.
const std::string kArabicParagraph = "تقرأ عناوين القرص واحدا تلو الآخر. "
                                     "يفك ترميز كل مسار صوتي ويعاد تشكيله بالمعدل الذي يطلبه "
                                     "المرمز ثم يكتب في ملف خاص به يسمى باسم القرص والعنوان "
                                     "والفصل (الفصل 12). وفي أثناء ذلك تعرض النافذة تقدم "
                                     "المهمة الحالية والوقت المتبقي وصورة صغيرة "
                                     "من الفيديو (MPEG-2) عند النقطة الجاري تحويلها.";

// Captions as the controls of a dialog draw them: one line each, centred, with an accelerator.
const std::string kCaptions[] = {
    "&Open DVD",     "Output &folder:", "Convert",         "Stop",   "Auto Shutdown",
    "Preview Movie", "Title 01",        "Audio &language", "Cancel", "OK"};

struct Target {
    Target(int w, int h) {
        // Zeroed, which leaves biCompression at BI_RGB, plain uncompressed pixels.
        win::BITMAPINFO bi{};
        bi.bmiHeader.biWidth = w;
        // A negative height makes the bitmap top-down, its first row in memory being the top one.
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap = win::CreateDIBSection(nullptr, &bi, win::DIB_RGB_COLORS, &bits, nullptr, 0);
        dc = win::CreateCompatibleDC(nullptr);
        win::SelectObject(dc, win::ToObject(bitmap));
        // A negative height asks for characters 13 units high, where a positive one would set the
        // height of the whole cell.
        font = win::CreateFont(-13, 0, 0, 0, win::FW_NORMAL, 0, 0, 0, win::DEFAULT_CHARSET, 0, 0, 0, 0,
                               "Tahoma");
        win::SelectObject(dc, win::ToObject(font));
        // Only the glyphs are drawn, with no fill behind them; the surface is not cleared between
        // iterations, so each pass draws over the last.
        win::SetBkMode(dc, win::TRANSPARENT);
    }
    ~Target() {
        // The context goes first: the bitmap and font are still selected into it, and GDI does not
        // delete an object in use by a context.
        win::DeleteDC(dc);
        win::DeleteObject(win::ToObject(bitmap));
        win::DeleteObject(win::ToObject(font));
    }
    win::HBITMAP bitmap;
    win::HDC dc;
    win::HFONT font;
};

void DrawParagraph(benchmark::State& state, const std::string& text, win::UINT flags) {
    Target t(400, 300);
    for (auto _ : state) {
        // 390 - 10 leaves 380 to wrap in, the width MeasureParagraph uses, so both break the same
        // lines.
        win::RECT r{10, 10, 390, 290};
        benchmark::DoNotOptimize(win::DrawText(t.dc, text.c_str(), -1, &r, win::DT_WORDBREAK | flags));
    }
    // Counts bytes, not letters: in UTF-8 a Hebrew or Arabic letter takes two, so the byte rates
    // of different scripts do not compare letter for letter.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void MeasureParagraph(benchmark::State& state, const std::string& text, win::UINT flags) {
    // With DT_CALCRECT nothing is drawn, so a tiny bitmap is enough.
    Target t(8, 8);
    for (auto _ : state) {
        // Set anew each time because the call writes the measured height into it, starting here
        // from a bottom of 0.
        win::RECT r{0, 0, 380, 0};
        benchmark::DoNotOptimize(
            win::DrawText(t.dc, text.c_str(), -1, &r, win::DT_WORDBREAK | win::DT_CALCRECT | flags));
    }
}

void BM_DrawTextParagraph(benchmark::State& state) {
    DrawParagraph(state, kParagraph, 0);
}
BENCHMARK(BM_DrawTextParagraph);

void BM_DrawTextParagraphCalcRect(benchmark::State& state) {
    MeasureParagraph(state, kParagraph, 0);
}
BENCHMARK(BM_DrawTextParagraphCalcRect);

void BM_DrawTextCaptions(benchmark::State& state) {
    Target t(120, 24);
    for (auto _ : state)
        for (const std::string& caption : kCaptions) {
            win::RECT r{0, 0, 120, 24};
            // DT_VCENTER works only together with DT_SINGLELINE. An ampersand is not drawn but
            // underlines the next letter.
            benchmark::DoNotOptimize(win::DrawText(t.dc, caption.c_str(), -1, &r,
                                                   win::DT_SINGLELINE | win::DT_CENTER | win::DT_VCENTER));
        }
}
BENCHMARK(BM_DrawTextCaptions);

// One iteration measures all ten captions. Unlike DrawText, the extent call treats an ampersand as
// an ordinary character, so "&Open DVD" is measured as nine.
void BM_TextExtent(benchmark::State& state) {
    Target t(8, 8);
    win::SIZE size;
    for (auto _ : state)
        for (const std::string& caption : kCaptions)
            benchmark::DoNotOptimize(
                win::GetTextExtentPoint32(t.dc, caption.c_str(), static_cast<int>(caption.size()), &size));
}
BENCHMARK(BM_TextExtent);

void BM_DrawTextHebrewParagraph(benchmark::State& state) {
    // DT_RTLREADING sets the reading order, while DT_RIGHT only aligns the lines.
    DrawParagraph(state, kHebrewParagraph, win::DT_RTLREADING | win::DT_RIGHT);
}
BENCHMARK(BM_DrawTextHebrewParagraph);

void BM_DrawTextHebrewParagraphCalcRect(benchmark::State& state) {
    MeasureParagraph(state, kHebrewParagraph, win::DT_RTLREADING | win::DT_RIGHT);
}
BENCHMARK(BM_DrawTextHebrewParagraphCalcRect);

void BM_DrawTextArabicParagraph(benchmark::State& state) {
    DrawParagraph(state, kArabicParagraph, win::DT_RTLREADING | win::DT_RIGHT);
}
BENCHMARK(BM_DrawTextArabicParagraph);

void BM_DrawTextArabicParagraphCalcRect(benchmark::State& state) {
    // The flags match the drawing benchmark's, so the two differ in rendering and not in layout
    // options.
    MeasureParagraph(state, kArabicParagraph, win::DT_RTLREADING | win::DT_RIGHT);
}
BENCHMARK(BM_DrawTextArabicParagraphCalcRect);

} // namespace
