// The frame-strip controls: which frame of the strip shows and at what size, the switch's jump or
// play, the frame gauge's value-to-frame rule, and the regulator's drags along a line and round its
// centre, with the guards for one-frame strips, narrow ranges and the pointer at the centre.

#include "skin/extra/SkinFrameControls.h"
#include "tests/skin/controls/ControlTestSupport.h"
#include "tests/skin/extra/ExtraControlsSkin.h"

#include "platform/gdi/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace skin_controls_test {
namespace {

class FrameControlsTest : public ExtraControlsTest {
protected:
    // The colour the control shows inside its frame.
    static TColor Shown(TControl* C) {
        auto B = Render(C);
        return At(*B, 1, 1);
    }
    void Press(TControl* C, int X, int Y) {
        const TPoint P = C->ClientToScreen(TPoint{X, Y});
        Display().MouseMove(P.X, P.Y);
        Pump();
        Display().MouseDown();
        Pump();
    }
    void MoveTo(TControl* C, int X, int Y) {
        const TPoint P = C->ClientToScreen(TPoint{X, Y});
        Display().MouseMove(P.X, P.Y);
        Pump();
    }
    void Release() {
        Display().MouseUp();
        Pump();
    }
};

TEST_F(FrameControlsTest, TheControlHasTheSizeOfOneFrameOfItsStrip) {
    struct Case {
        const char* Name;
        int W, H, Frames;
    } Cases[] = {
        {"switch5", 10, 8, 5},
        {"stacked", 6, 4, 3},
        // A description of a single frame counts two.
        {"single", 5, 8, 2},
    };
    for (const Case& C : Cases) {
        auto* F = Make<TspSkinFrameGauge>(C.Name, TRect{0, 0, 70, 70});
        EXPECT_EQ(F->FramesCount(), C.Frames) << C.Name;
        EXPECT_EQ(F->Width(), C.W) << C.Name;
        EXPECT_EQ(F->Height(), C.H) << C.Name;
        F->SetBounds(5, 5, 40, 40);
        EXPECT_EQ(F->Width(), C.W) << C.Name;
        EXPECT_EQ(F->Height(), C.H) << C.Name;
    }
    // Without a skin the user's strip sets the size; with nothing to show any size goes.
    auto* Plain = Make<TspSkinFrameGauge>("", Bounds(0, 0, 33, 21));
    EXPECT_EQ(Plain->Width(), 33);
    Plain->SetDefaultFramesCount(4);
    Plain->SetDefaultImage(Strip(4, 12, 9).get());
    EXPECT_EQ(Plain->Width(), 12);
    EXPECT_EQ(Plain->Height(), 9);
}

TEST_F(FrameControlsTest, SetFrameShowsThatFrameClampedToTheStrip) {
    auto* Across = Make<TspSkinFrameGauge>("switch5", Bounds(0, 0, 10, 8));
    auto* Down = Make<TspSkinFrameGauge>("stacked", Bounds(20, 0, 6, 4));
    auto* Own = Make<TspSkinFrameGauge>("", Bounds(40, 0, 10, 10));
    Own->SetDefaultFramesCount(3);
    Own->SetDefaultFramesPlacement(fpHorizontal);
    Own->SetDefaultImage(Strip(3, 10, 10).get());
    struct Case {
        TspSkinFrameGauge* Control;
        int Asked, Shown;
    } Cases[] = {{Across, 4, 4}, {Across, 0, 1}, {Across, 99, 5}, {Down, 2, 2},
                 {Down, 7, 3},   {Own, 3, 3},    {Own, -2, 1}};
    for (const Case& C : Cases) {
        C.Control->SetFrame(C.Asked);
        EXPECT_EQ(C.Control->Frame(), C.Shown) << C.Asked;
        EXPECT_EQ(Shown(C.Control), FrameColour(C.Shown)) << C.Asked;
    }
    // Nothing to show: a framed face and no frame change.
    auto* Bare = Make<TspSkinFrameGauge>("", Bounds(60, 0, 20, 20));
    Bare->SetFrame(3);
    EXPECT_EQ(Bare->Frame(), 1);
    auto B = Render(Bare);
    EXPECT_EQ(control_test::ProbeFrame(*B, TRect{0, 0, 20, 20}).Fill, ButtonFace());
}

TEST_F(FrameControlsTest, ATwoFrameSwitchJumpsAndALongerOnePlaysToItsEnd) {
    FSession->Clock().SetReadStep(0);
    auto* Two = Make<TspSkinSwitch>("switch2", Bounds(0, 0, 10, 8));
    auto* Five = Make<TspSkinSwitch>("switch5", Bounds(20, 0, 10, 8));
    control_test::TEventLog Log;
    Two->OnChange = Log.Notify("two");
    Two->SetState(swOn);
    EXPECT_EQ(Two->Frame(), 2);
    EXPECT_FALSE(Two->Running());
    // OnChange fires also when the state stays.
    Two->SetState(swOn);
    EXPECT_EQ(Log.Count("two"), 2);

    Five->SetState(swOn);
    EXPECT_EQ(Five->Frame(), 1);
    for (int Frame = 2; Frame <= 5; ++Frame) {
        control_test::RunClock(*FSession, kFrameTimerIntervalMs);
        EXPECT_EQ(Five->Frame(), Frame);
    }
    EXPECT_FALSE(Five->Running());
    control_test::RunClock(*FSession, 200);
    EXPECT_EQ(Five->Frame(), 5);
    Five->SetState(swOff);
    control_test::RunClock(*FSession, 4 * kFrameTimerIntervalMs);
    EXPECT_EQ(Five->Frame(), 1);
    EXPECT_FALSE(Five->Running());
}

TEST_F(FrameControlsTest, ALeftClickOnTheSwitchTogglesIt) {
    auto* S = Make<TspSkinSwitch>("switch2", Bounds(10, 10, 10, 8));
    Pump();
    Press(S, 5, 4);
    Release();
    EXPECT_EQ(S->State(), swOn);
    // Released away from the switch: no toggle.
    Press(S, 5, 4);
    MoveTo(S, 80, 60);
    Release();
    EXPECT_EQ(S->State(), swOn);
    Press(S, 5, 4);
    Release();
    EXPECT_EQ(S->State(), swOff);
}

TEST_F(FrameControlsTest, TheAnimationLoopsInCycleModeAndStaysAtTheEndWithout) {
    FSession->Clock().SetReadStep(0);
    auto* A = Make<TspSkinAnimate>("switch5", Bounds(0, 0, 10, 8));
    control_test::TEventLog Log;
    A->OnStart = Log.Notify("start");
    A->OnStop = Log.Notify("stop");
    A->CycleMode = true;
    A->SetActive(true);
    control_test::RunClock(*FSession, 4 * kFrameTimerIntervalMs);
    EXPECT_EQ(A->Frame(), 5);
    control_test::RunClock(*FSession, kFrameTimerIntervalMs);
    EXPECT_EQ(A->Frame(), 1);
    A->CycleMode = false;
    control_test::RunClock(*FSession, 10 * kFrameTimerIntervalMs);
    EXPECT_EQ(A->Frame(), 5);
    EXPECT_TRUE(A->Running());
    A->SetActive(false);
    EXPECT_FALSE(A->Running());
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"start", "stop"}));
}

TEST_F(FrameControlsTest, InButtonModeTheAnimationPlaysUnderThePointerAndBackWhenItLeaves) {
    FSession->Clock().SetReadStep(0);
    auto* A = Make<TspSkinAnimate>("switch5", Bounds(10, 10, 10, 8));
    A->ButtonMode = true;
    Pump();
    MoveTo(A, 5, 4);
    control_test::RunClock(*FSession, 2 * kFrameTimerIntervalMs);
    EXPECT_EQ(A->Frame(), 3);
    MoveTo(A, 150, 100);
    control_test::RunClock(*FSession, 5 * kFrameTimerIntervalMs);
    EXPECT_EQ(A->Frame(), 1);
    EXPECT_FALSE(A->Running());
}

TEST_F(FrameControlsTest, TheFrameGaugeShowsOneFramePerValueStep) {
    auto* G = Make<TspSkinFrameGauge>("", Bounds(0, 0, 10, 10));
    G->SetDefaultFramesCount(11);
    G->SetDefaultImage(Strip(11, 4, 4).get());
    struct Case {
        int Value, Frame;
    } Cases[] = {{0, 1}, {9, 1}, {10, 2}, {55, 6}, {99, 10}, {100, 11}};
    for (const Case& C : Cases) {
        G->SetValue(C.Value);
        EXPECT_EQ(G->Frame(), C.Frame) << C.Value;
    }
    // Outside the limits: ignored.
    G->SetValue(101);
    G->SetValue(-1);
    EXPECT_EQ(G->Value(), 100);
    EXPECT_EQ(G->Frame(), 11);
    // New limits pull the value in.
    G->SetMaxValue(50);
    EXPECT_EQ(G->Value(), 50);
    EXPECT_EQ(G->Frame(), 11);
}

TEST_F(FrameControlsTest, OneFrameStripsAndRangesNarrowerThanTheFramesAreSafe) {
    // A user strip of one frame: there is nothing to step through.
    auto* One = Make<TspSkinFrameGauge>("", Bounds(0, 0, 10, 10));
    One->SetDefaultImage(Strip(1, 8, 8).get());
    One->SetValue(70);
    EXPECT_EQ(One->Value(), 70);
    EXPECT_EQ(One->Frame(), 1);
    auto* OneReg = Make<TspSkinFrameRegulator>("", Bounds(20, 0, 10, 10));
    OneReg->SetDefaultImage(Strip(1, 8, 8).get());
    OneReg->SetValue(70);
    EXPECT_EQ(OneReg->Frame(), 1);
    // A range of 3 over 11 frames moves one frame per value.
    auto* Narrow = Make<TspSkinFrameGauge>("", Bounds(40, 0, 10, 10));
    Narrow->SetDefaultFramesCount(11);
    Narrow->SetDefaultImage(Strip(11, 4, 4).get());
    Narrow->SetMaxValue(3);
    Narrow->SetValue(2);
    EXPECT_EQ(Narrow->Frame(), 3);
    auto* NarrowReg = Make<TspSkinFrameRegulator>("", Bounds(60, 0, 10, 10));
    NarrowReg->SetDefaultFramesCount(11);
    NarrowReg->SetDefaultImage(Strip(11, 4, 4).get());
    NarrowReg->SetMaxValue(3);
    NarrowReg->SetValue(1);
    EXPECT_EQ(NarrowReg->Frame(), 2);
}

TEST_F(FrameControlsTest, TheUsersMaskShapesTheWindowWithoutASkin) {
    auto* G = Make<TspSkinFrameGauge>("", Bounds(0, 0, 10, 10));
    G->SetDefaultFramesCount(2);
    G->SetDefaultImage(Strip(2, 8, 8).get());
    G->SetDefaultMask(LeftHalfMask(8, 8).get());
    EXPECT_TRUE(InRegion(G, 2, 4));
    EXPECT_FALSE(InRegion(G, 6, 4));
    G->SetDefaultMask(std::make_unique<TBitmap>().get());
    EXPECT_TRUE(InRegion(G, 6, 4));
}

TEST_F(FrameControlsTest, ANewStripOfTheUsersShowsTheFrameOfTheState) {
    auto* Regulator = Make<TspSkinFrameRegulator>("", Bounds(0, 0, 10, 10));
    Regulator->SetDefaultFramesCount(3);
    Regulator->SetDefaultImage(Strip(3, 8, 8).get());
    EXPECT_EQ(Regulator->Frame(), 2); // value 50 of 0..100
    EXPECT_EQ(Shown(Regulator), FrameColour(2));
    auto* Switch = Make<TspSkinSwitch>("", Bounds(20, 0, 10, 10));
    Switch->SetState(swOn);
    Switch->SetDefaultFramesCount(2);
    Switch->SetDefaultImage(Strip(2, 8, 8).get());
    EXPECT_EQ(Switch->Frame(), 2);
    // A skin that goes leaves the strip of the user's at the value's frame.
    auto* Skinned = Make<TspSkinFrameGauge>("switch5", Bounds(40, 0, 10, 8));
    Skinned->SetDefaultFramesCount(3);
    Skinned->SetDefaultImage(Strip(3, 8, 8).get());
    Skinned->SetValue(75);
    ASSERT_EQ(Skinned->Frame(), 4);
    Skinned->SetSkinData(nullptr);
    Skinned->ChangeSkinData();
    EXPECT_EQ(Skinned->Frame(), 2);
}

class FrameRegulatorTest : public FrameControlsTest {
protected:
    // A regulator of 11 frames of 40 x 40 over 0..100, of the given kind.
    TspSkinFrameRegulator* Regulator(TRegulatorKind Kind) {
        auto* R = Make<TspSkinFrameRegulator>("", Bounds(20, 20, 40, 40));
        R->SetDefaultKind(Kind);
        R->SetDefaultFramesCount(11);
        R->SetDefaultImage(Strip(11, 40, 40).get());
        R->OnChange = [this, R](TObject*) { Values.push_back(R->Value()); };
        Pump();
        return R;
    }
    // The point at Angle degrees clockwise from straight down, 15 pixels from the centre.
    static TPoint AtAngle(TControl* C, double Angle) {
        const double A = Angle * std::numbers::pi / 180.0;
        return TPoint{C->Width() / 2 - static_cast<int>(std::lround(15 * std::sin(A))),
                      C->Height() / 2 + static_cast<int>(std::lround(15 * std::cos(A)))};
    }
    std::vector<int> Values;
};

TEST_F(FrameRegulatorTest, ALinearDragMovesOneValueStepPerPixelStep) {
    // Frame width 40 over 10 steps: one value step (10) per 4 pixels, one step per move at most.
    auto* R = Regulator(rkHorizontal);
    Press(R, 20, 20);
    MoveTo(R, 22, 20); // less than a pixel step
    MoveTo(R, 24, 20);
    MoveTo(R, 36, 20); // three steps at once still move one
    MoveTo(R, 30, 20);
    Release();
    MoveTo(R, 2, 20); // no longer dragging
    EXPECT_EQ(Values, (std::vector<int>{60, 70, 60}));
    EXPECT_EQ(R->Frame(), 7);
    // Vertical: up increases.
    Values.clear();
    auto* V = Regulator(rkVertical);
    Press(V, 20, 20);
    MoveTo(V, 20, 16);
    MoveTo(V, 20, 24);
    MoveTo(V, 20, 28);
    Release();
    EXPECT_EQ(Values, (std::vector<int>{60, 50, 40}));
}

TEST_F(FrameRegulatorTest, ARoundDragKeepsIncreasingThroughTheSeamAtSixOClock) {
    auto* R = Regulator(rkRound);
    // Angle steps are 36 degrees; each move turns 40 degrees clockwise, across 0 on the way.
    const TPoint Start = AtAngle(R, 250);
    Press(R, Start.X, Start.Y);
    for (double A : {290.0, 330.0, 10.0, 50.0}) {
        const TPoint P = AtAngle(R, A);
        MoveTo(R, P.X, P.Y);
    }
    Release();
    EXPECT_EQ(Values, (std::vector<int>{60, 70, 80, 90}));
    // And back counter-clockwise through it: decreasing.
    Values.clear();
    const TPoint Back = AtAngle(R, 50);
    Press(R, Back.X, Back.Y);
    for (double A : {10.0, 330.0}) {
        const TPoint P = AtAngle(R, A);
        MoveTo(R, P.X, P.Y);
    }
    Release();
    EXPECT_EQ(Values, (std::vector<int>{80, 70}));
}

TEST_F(FrameRegulatorTest, TheRoundAngleRunsClockwiseFromStraightDownAndTheCentreKeepsTheLastOne) {
    auto* R = Regulator(rkRound); // 40 x 40, centre (20, 20)
    struct Case {
        int X, Y, Angle;
    } Cases[] = {{20, 35, 0}, {5, 20, 90}, {20, 5, 180}, {35, 20, 270}, {5, 5, 135}, {35, 35, 315}};
    for (const Case& C : Cases)
        EXPECT_EQ(R->GetRoundValue(C.X, C.Y), C.Angle) << C.X << "," << C.Y;
    EXPECT_EQ(R->GetRoundValue(5, 20), 90);
    EXPECT_EQ(R->GetRoundValue(20, 20), 90);
    // A press at the centre and a turn from there do not jump.
    Press(R, 20, 20);
    MoveTo(R, 20, 20);
    Release();
    EXPECT_TRUE(Values.empty());
}

} // namespace
} // namespace skin_controls_test
