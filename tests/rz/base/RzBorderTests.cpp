#include "platform/core/Filer.h"
#include "platform/core/Stream.h"
#include "platform/gui/MessageWindow.h"
#include "rz/base/RzBorder.h"
#include "tests/rz/controls/RzControlsFixture.h"

#include <gtest/gtest.h>

namespace {

class RzBorderTest : public RzControlsTest {
protected:
    void Tick(unsigned Ms) {
        FSession->Clock().Advance(Ms);
        Pump();
    }
    // The dots of the cell at Cell's top-left corner (screen), one letter a dot: '#' lit, '.' unlit.
    std::vector<std::string> Dots(TPoint Cell, int Pitch, TColor On) {
        std::vector<std::string> out;
        for (int r = 0; r < TRzLEDDisplay::kCellRows; ++r) {
            std::string row;
            for (int c = 0; c < TRzLEDDisplay::kCellColumns; ++c)
                row += At(Cell.X + c * Pitch + 1, Cell.Y + r * Pitch + 1) == On ? '#' : '.';
            out.push_back(row);
        }
        return out;
    }
};

} // namespace

// The client rectangle loses the band everywhere and each style's width on its own sides only.
TEST_F(RzBorderTest, ClientRectFollowsStylesAndSides) {
    auto* border = Make<TRzBorder>(FHost, Rect(0, 0, 50, 50));
    struct Case {
        TFrameStyleEx outer, inner;
        int bevel, band;
        TSides sides;
        TRect client;
    } cases[] = {
        {fsStatus, fsNone, 3, 0, TSides{sdTop}, TRect(0, 3, 50, 50)},
        {fsGroove, fsFlat, 1, 0, sdAllSides, TRect(3, 3, 47, 47)},
        {fsPopup, fsStatus, 2, 4, TSides{sdLeft, sdBottom}, TRect(8, 4, 46, 42)},
        {fsNone, fsNone, 1, 0, sdAllSides, TRect(0, 0, 50, 50)},
        {fsRaised, fsLowered, 1, 24, sdAllSides, TRect(0, 0, 0, 0)}, // crossed over: nothing left
    };
    for (const Case& c : cases) {
        border->SetBorderOuter(c.outer);
        border->SetBorderInner(c.inner);
        border->SetBevelWidth(c.bevel);
        border->SetBorderWidth(c.band);
        border->SetBorderSides(c.sides);
        EXPECT_EQ(border->ClientRect(), c.client) << c.outer << "/" << c.inner;
    }
}

// Forms stored by older versions carry two properties the display no longer has.
TEST_F(RzBorderTest, LedReadsAndDropsLegacyProperties) {
    auto* led = Make<TRzLEDDisplay>(FHost, Rect(0, 0, 100, 30));
    led->BeginLoading();
    EXPECT_NO_THROW(TReader("SegSpacing = 3\nDisplayCells = 12\n").ReadProperties(led));
    led->EndLoading();
    EXPECT_EQ(led->DotSize(), 3);
    TStringStream out;
    TWriter(&out).WriteProperties(led);
    EXPECT_EQ(out.DataString().find("DisplayCells"), std::string::npos);
}

TEST_F(RzBorderTest, LedDotSizeComesFromTheInsideHeight) {
    auto* led = Make<TRzLEDDisplay>(FHost, Rect(0, 0, 100, 30));
    led->SetCaption("AB");
    struct Case {
        int height, dot, gap;
    } cases[] = {{30, 3, 0}, {85, 10, 1}, {8, 1, 0}};
    for (const Case& c : cases) {
        led->SetHeight(c.height);
        EXPECT_EQ(led->DotSize(), c.dot) << c.height;
        EXPECT_EQ(led->DotGap(), c.gap) << c.height;
        EXPECT_EQ(led->StepCount(), (c.dot + c.gap) * 6 * 2 + 100) << c.height;
    }
}

// Glyphs come from the 5 x 7 font; anything outside the printable range is the block.
TEST_F(RzBorderTest, LedCellsShowTheirGlyphs) {
    auto* led = Make<TRzLEDDisplay>(FHost, Rect(0, 0, 100, 30));
    led->SetScrolling(false);
    struct Case {
        std::string text;
        std::vector<std::string> dots;
    } cases[] = {
        {"A", {".###..", "#...#.", "#...#.", "#####.", "#...#.", "#...#.", "#...#."}},
        {"\xC8", {"......", ".###..", ".###..", ".###..", ".###..", ".###..", "......"}},
        {"\x07", {"......", ".###..", ".###..", ".###..", ".###..", ".###..", "......"}},
        {" ", {"......", "......", "......", "......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        led->SetCaption(c.text);
        Pump();
        // Inside the 1-pixel bevel the 28-pixel-high inside centres a 21-pixel cell 3 pixels down.
        EXPECT_EQ(Dots(TPoint(1, 4), 3, TRzLEDDisplay::kDefaultSegOnColor), c.dots) << int(c.text[0]);
    }
    // The dots between lit ones are outlined in the background colour, unlit ones glow dimly.
    led->SetCaption("A");
    Pump();
    EXPECT_EQ(At(1 + 3, 4), clBlack);
    EXPECT_EQ(At(1 + 1, 4 + 1), TRzLEDDisplay::kDefaultSegOffColor);
}

// A display whose tick marks where it is, so a test can see whether it was freed inside it.
class TTickProbe : public TRzLEDDisplay {
public:
    using TRzLEDDisplay::TRzLEDDisplay;
    ~TTickProbe() override {
        if (FreedInTick) *FreedInTick = FInTick;
    }
    bool* FreedInTick = nullptr;
    std::function<void()> OnPaint;

protected:
    void ScrollTick() override {
        FInTick = true;
        TRzLEDDisplay::ScrollTick();
        FInTick = false;
    }
    void Paint() override {
        TRzLEDDisplay::Paint();
        if (FInTick && OnPaint) std::exchange(OnPaint, nullptr)();
    }

private:
    bool FInTick = false;
};

TEST_F(RzBorderTest, ScrollStepsOnTheTimerAndCompletesARound) {
    auto* led = Make<TRzLEDDisplay>(FHost, Rect(0, 0, 24, 30));
    led->SetCaption("A");
    int completed = 0;
    led->OnScrollComplete = [&](TObject*) { ++completed; };
    led->SetScrolling(true);
    // Steps of dot size 3 plus gap 0; one round is 3 x 6 x 1 + 24 = 42 steps wide.
    Tick(100);
    EXPECT_EQ(led->CurrentStep(), 3);
    for (int i = 0; i < 12; ++i)
        Tick(100);
    EXPECT_EQ(led->CurrentStep(), 39);
    EXPECT_EQ(completed, 0);
    Tick(100);
    EXPECT_EQ(led->CurrentStep(), 0);
    EXPECT_EQ(completed, 1);
    // Right to left, the text enters from the right edge of the 22-pixel inside: 21 - step.
    Tick(100);
    Tick(100);
    EXPECT_EQ(Dots(TPoint(1 + 21 - 6, 4), 3, TRzLEDDisplay::kDefaultSegOnColor)[3].substr(0, 2), "##");
    led->SetScrolling(false);
    EXPECT_EQ(led->CurrentStep(), 0);
    Tick(500);
    EXPECT_EQ(led->CurrentStep(), 0);
    // Choosing a direction does not start a display that is not scrolling: no steps, no rounds.
    led->SetScrollType(stNone);
    led->SetScrollType(stLeftToRight);
    for (int i = 0; i < 20; ++i)
        Tick(100);
    EXPECT_EQ(led->CurrentStep(), 0);
    EXPECT_EQ(completed, 1);
    led->SetScrolling(true);
    Tick(100);
    EXPECT_EQ(led->CurrentStep(), 3);
    led->SetScrollType(stNone);
    Tick(500);
    EXPECT_EQ(led->CurrentStep(), 3);
}

// A message posted while the tick paints is handled by the application's loop after the tick, not
// inside it, so a handler that frees the display cannot pull it away mid-tick.
TEST_F(RzBorderTest, ScrollTickLeavesPendingMessagesToTheLoop) {
    auto* led = Make<TTickProbe>(FHost, Rect(0, 0, 60, 30));
    bool freedInTick = true;
    led->FreedInTick = &freedInTick;
    bool handled = false;
    win::HWND freer = AllocateHWnd([&](TMessage& M) {
        if (M.Msg != win::WM_USER) return;
        handled = true;
        delete led;
    });
    led->OnPaint = [&] { win::PostMessage(freer, win::WM_USER, 0, 0); };
    led->SetCaption("Hi");
    led->SetScrolling(true);
    Tick(100);
    EXPECT_TRUE(handled);
    EXPECT_FALSE(freedInTick);
    Tick(500); // the timer went with the display
    DeallocateHWnd(freer);
}

TEST_F(RzBorderTest, MeterRangeAndClamping) {
    auto* meter = Make<TRzMeter>(FHost, Rect(0, 0, 150, 30));
    meter->SetValue(150);
    EXPECT_EQ(meter->Value(), 100);
    EXPECT_EQ(meter->GetPercent(), 100);
    meter->SetMin(40);
    meter->SetValue(-5);
    EXPECT_EQ(meter->Value(), 40);
    meter->SetMax(40);
    EXPECT_EQ(meter->Max(), 41);
    meter->SetMin(41);
    EXPECT_EQ(meter->Min(), 40);
    meter->SetMax(60);
    meter->AddValue(5);
    EXPECT_EQ(meter->GetPercent(), 25);
}

// The plain bar grows from the chosen edge of the 148 x 28 inside; 40 % of it.
TEST_F(RzBorderTest, MeterBarGrowsInItsDirection) {
    auto* meter = Make<TRzMeter>(FHost, Rect(0, 0, 150, 30));
    meter->SetMeterType(mtNormal);
    meter->SetShowPercent(false);
    meter->SetValue(40);
    struct Case {
        TDirection dir;
        TPoint lastRed, firstBlack; // inside coordinates
    } cases[] = {{dirRight, {58, 10}, {59, 10}},
                 {dirLeft, {88, 10}, {87, 10}},
                 {dirDown, {70, 10}, {70, 11}},
                 {dirUp, {70, 16}, {70, 15}}};
    for (const Case& c : cases) {
        meter->SetDirection(c.dir);
        Pump();
        EXPECT_EQ(At(1 + c.lastRed.X, 1 + c.lastRed.Y), clRed) << c.dir;
        EXPECT_EQ(At(1 + c.firstBlack.X, 1 + c.firstBlack.Y), clBlack) << c.dir;
    }
}

TEST_F(RzBorderTest, LedMeterLightsSegmentsByGroup) {
    auto* meter = Make<TRzMeter>(FHost, Rect(0, 0, 150, 30));
    struct Case {
        int value;
        std::string colours; // g green, y yellow, r red, . off
    } cases[] = {{50, "ggggg....."}, {80, "gggggyyy.."}, {100, "gggggyyyrr"}, {9, ".........."}};
    for (const Case& c : cases) {
        meter->SetValue(c.value);
        Pump();
        std::string seen;
        // Ten segments 12 pixels long, 14 apart, starting 2 pixels into the inside.
        for (int i = 0; i < 10; ++i) {
            const TColor colour = At(1 + 7 + i * 14, 1 + 13);
            seen += colour == clGreen ? 'g' : colour == clYellow ? 'y' : colour == clRed ? 'r' : '.';
        }
        EXPECT_EQ(seen, c.colours) << c.value;
    }
}

TEST_F(RzBorderTest, DisplaysPicture) {
    auto* border = Make<TRzBorder>(FHost, Rect(4, 4, 54, 54));
    border->SetBorderWidth(3);
    auto* led = Make<TRzLEDDisplay>(FHost, Rect(60, 4, 290, 34));
    led->SetCaption("Hello 42 {}~\xC8");
    auto* meter = Make<TRzMeter>(FHost, Rect(60, 40, 210, 70));
    meter->SetValue(70);
    auto* bar = Make<TRzMeter>(FHost, Rect(60, 76, 210, 106));
    bar->SetMeterType(mtBar3D);
    bar->SetBorderOuter(fsLowered);
    bar->SetValue(55);
    auto* vertical = Make<TRzMeter>(FHost, Rect(220, 40, 250, 190));
    vertical->SetDirection(dirUp);
    vertical->SetValue(65);
    auto* trap = Make<TRzMeter>(FHost, Rect(60, 112, 210, 152));
    trap->SetMeterShape(msTrapezoidal);
    trap->SetMeterType(mtNormal);
    trap->SetBorderOuter(fsLowered);
    trap->SetValue(60);
    SavePng("rz_displays.png");
    const struct {
        const char* What;
        int X, Y;
        TColor Want;
    } Spots[] = {
        {"inside the bordered box", 29, 29, clBlue},
        {"the meter's first segment", 66, 55, clGreen},
        {"the meter past its value", 200, 55, clBlack},
        {"the 3-D bar's filled part", 70, 84, clRed},
        {"the 3-D bar past its value", 190, 84, clBlack},
        {"the rising meter's bottom", 234, 180, clGreen},
        {"the rising meter past its value", 234, 50, clBlack},
        {"the trapezoid's filled part", 70, 132, clRed},
    };
    for (const auto& S : Spots)
        EXPECT_EQ(At(S.X, S.Y), S.Want) << S.What;
}
