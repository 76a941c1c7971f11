// Track bars on the headless display: OnChange on every change of Position, by keys, clicks, dragging
// and code, and never without a change.
#include "platform/gui/ComCtrls.h"
#include "platform/gui/ExtCtrls.h"
#include "tests/support/HeadlessGuiTest.h"

#include "platform/win/Keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace win;

class TrackBarTest : public HeadlessGuiTest {
protected:
    void SetUp() override {
        HeadlessGuiTest::SetUp();
        FPanel = new TPanel(FOwner.get());
        FPanel->SetBevelOuter(bvNone);
        FPanel->SetBounds(0, 0, 300, 100);
        FPanel->HandleNeeded();
        FBar = Child<TTrackBar>(FPanel, "Bar", Bounds(10, 10, 150, 45));
        FBar->SetRange(0, 100);
        FBar->SetPosition(50);
        FBar->SetPageSize(10);
        FBar->OnChange = [this](TObject* S) {
            EXPECT_EQ(S, FBar);
            Changes.push_back(FBar->Position());
        };
        ShowWindow(FPanel->Handle(), SW_SHOW);
        SetActiveWindow(FPanel->Handle());
        FBar->SetFocus();
        Pump();
    }
    // The screen point of a position on the channel.
    POINT Screen(int Position) {
        const int X = FBar->PositionToPixel(Position);
        const TRect T = FBar->ThumbRect();
        return {10 + X, 10 + (T.Top + T.Bottom) / 2};
    }
    TPanel* FPanel = nullptr;
    TTrackBar* FBar = nullptr;
    std::vector<int> Changes;
};

TEST_F(TrackBarTest, KeysMoveByLineAndPageAndStopAtTheEnds) {
    struct Step {
        unsigned Key;
        int Expected;
    };
    const Step Steps[] = {{VK_RIGHT, 51}, {VK_LEFT, 50}, {VK_UP, 49},     {VK_DOWN, 50}, {VK_NEXT, 60},
                          {VK_PRIOR, 50}, {VK_END, 100}, {VK_RIGHT, 100}, {VK_HOME, 0},  {VK_PRIOR, 0}};
    for (const Step& S : Steps) {
        Display().KeyPress(S.Key);
        Pump();
        EXPECT_EQ(FBar->Position(), S.Expected) << S.Key;
    }
    // Only real changes are told: the presses at an end are not.
    EXPECT_EQ(Changes, (std::vector<int>{51, 50, 49, 50, 60, 50, 100, 0}));
}

TEST_F(TrackBarTest, ClicksPageTowardThePointerAndTheThumbDrags) {
    POINT P = Screen(90);
    Display().Click(P.x, P.y);
    Pump();
    EXPECT_EQ(FBar->Position(), 60);
    P = Screen(0);
    Display().Click(P.x, P.y);
    Pump();
    EXPECT_EQ(FBar->Position(), 50);

    // Drag the thumb from 50 to 80 and beyond the end.
    P = Screen(50);
    Display().MouseMove(P.x, P.y);
    Display().MouseDown();
    P = Screen(80);
    Display().MouseMove(P.x, P.y);
    Pump();
    EXPECT_EQ(FBar->Position(), 80);
    Display().MouseMove(P.x + 300, P.y + 40);
    Pump();
    EXPECT_EQ(FBar->Position(), 100);
    Display().MouseUp();
    Pump();
    EXPECT_EQ(Changes, (std::vector<int>{60, 50, 80, 100}));
}

TEST_F(TrackBarTest, ProgrammaticChangesFireOnChangeAndTheRangeClamps) {
    FBar->SetPosition(70);
    FBar->SetPosition(70);
    FBar->SetPosition(500);
    EXPECT_EQ(FBar->Position(), 100);
    FBar->SetMax(40); // the position follows the shrinking range
    EXPECT_EQ(FBar->Position(), 40);
    FBar->SetMin(-10);
    FBar->SetPosition(-20);
    EXPECT_EQ(FBar->Position(), -10);
    FBar->SetMin(60); // Max rises with it
    EXPECT_EQ(FBar->Max(), 60);
    EXPECT_EQ(Changes, (std::vector<int>{70, 100, 40, -10, 60}));
    // The ends of the channel map to the ends of the range.
    EXPECT_EQ(FBar->PixelToPosition(FBar->PositionToPixel(FBar->Min())), 60);
}

} // namespace
