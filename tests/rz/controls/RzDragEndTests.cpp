// The splitter's and the size panel's bar drags end when something else takes over mid-drag (a
// modal form, the application going to the background, Esc): the pattern goes, the mouse is let go,
// and the release that follows moves nothing.
#include "rz/controls/RzSplit.h"
#include "tests/rz/controls/RzControlsFixture.h"
#include "tests/support/DragEndings.h"

#include "platform/win/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

namespace {

class RzDragEndTest : public RzControlsTest,
                      public ::testing::WithParamInterface<std::tuple<int, testing_support::DragEnding>> {
protected:
    // The bar's middle on the screen, and the size a drag would change.
    struct Bar {
        TPoint Middle;
        std::function<int()> Size;
    };
    Bar MakeBar(int Kind) {
        if (Kind == 0) {
            auto* S = Make<TRzSplitter>(FHost, Rect(0, 0, 300, 200));
            S->SetSplitterWidth(7);
            S->SetPosition(150);
            Pump();
            return {S->ClientToScreen(TPoint(153, 100)), [S] { return S->Position(); }};
        }
        auto* P = Make<TRzSizePanel>(FHost, Rect(0, 0, 150, 200), alLeft);
        Pump();
        const TRect B = P->GetSizeBarRect();
        return {P->ClientToScreen(TPoint((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2)),
                [P] { return P->Width(); }};
    }
};

const char* const kBarNames[] = {"Splitter", "SizePanel"};

TEST_P(RzDragEndTest, TheBarDragEndsWithItsPatternGoneAndNothingMoved) {
    const testing_support::DragEnding& Ending = std::get<1>(GetParam());
    const Bar B = MakeBar(std::get<0>(GetParam()));
    const int SizeBefore = B.Size();
    const auto Before = Display().Compose();
    Display().MouseMove(B.Middle.X, B.Middle.Y);
    Display().MouseDown();
    Display().MouseMove(B.Middle.X - 20, B.Middle.Y);
    Display().MouseMove(B.Middle.X - 40, B.Middle.Y);
    Pump();
    ASSERT_NE(win::GetCapture(), nullptr) << "the drag holds the mouse";
    ASSERT_GT(testing_support::PixelsChangedSince(Display(), *Before), 0) << "the pattern shows";

    Ending.End(Display());
    Pump();
    EXPECT_EQ(win::GetCapture(), nullptr);
    EXPECT_EQ(testing_support::PixelsChangedSince(Display(), *Before), 0) << "the pattern is gone";
    Display().MouseMove(B.Middle.X - 60, B.Middle.Y);
    Display().MouseUp();
    Pump();
    EXPECT_EQ(B.Size(), SizeBefore);
    EXPECT_EQ(testing_support::PixelsChangedSince(Display(), *Before), 0)
        << "the release after the end changes nothing";
}

INSTANTIATE_TEST_SUITE_P(Bars, RzDragEndTest,
                         ::testing::Combine(::testing::Values(0, 1),
                                            ::testing::ValuesIn(testing_support::kDragEndings)),
                         [](const auto& I) {
                             return std::string(kBarNames[std::get<0>(I.param)]) + "_" +
                                    std::get<1>(I.param).Name;
                         });

} // namespace
