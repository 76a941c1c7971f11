// The animated gauge's cycles of frames and pauses on the virtual clock, its three kinds of moving
// piece and its plain look; the extended button's title line and its glow under the pointer.

#include "skin/extra/SkinAnimateGauge.h"
#include "skin/extra/SkinButtonEx.h"
#include "tests/skin/controls/ControlTestSupport.h"
#include "tests/skin/controls/LabelTestSupport.h"
#include "tests/skin/extra/ExtraControlsSkin.h"

#include "platform/gdi/Graphics.h"

#include <gtest/gtest.h>

namespace skin_controls_test {
namespace {

class AnimateGaugeTest : public ExtraControlsTest {
protected:
    void SetUp() override {
        ExtraControlsTest::SetUp();
        // Reading the clock must not move it, so that frames depend only on the time passed to
        // Run.
        FSession->Clock().SetReadStep(0);
    }
    void Run(unsigned Ms) { control_test::RunClock(*FSession, Ms, 5); }
};

TEST_F(AnimateGaugeTest, EightFramesOf50MsThenAPauseOf500MsAgainAndAgain) {
    auto* G = Make<TspSkinAnimateGauge>("frames8", Bounds(0, 0, 130, 10));
    G->SetAnimationPause(500);
    G->SetAnimationPause(-1); // ignored
    EXPECT_EQ(G->AnimationPause(), 500);
    G->StartAnimation();
    for (int Cycle = 0; Cycle < 2; ++Cycle) {
        EXPECT_EQ(G->CurrentFrame(), 0);
        // Shifts the samples to halfway between ticks. Frame 1 starts at 50 ms and is looked at on
        // 75, frame 8 starts at 400 and is looked at on 425, so no check falls on a tick.
        Run(25);
        for (int Frame = 1; Frame <= 8; ++Frame) {
            Run(50);
            EXPECT_EQ(G->CurrentFrame(), Frame) << "cycle " << Cycle;
            EXPECT_EQ(At(*Render(G), 60, 5), AnimColour(Frame)) << "cycle " << Cycle;
        }
        // The bare gauge from the cycle's last tick through the pause.
        for (int Wait = 0; Wait < 10; ++Wait) {
            // These samples run from 475 to 925 ms, inside the bare stretch that starts with the
            // tick at 450 and lasts the 500 ms pause.
            Run(50);
            EXPECT_EQ(G->CurrentFrame(), 0) << "cycle " << Cycle << " after " << Wait;
        }
        EXPECT_EQ(At(*Render(G), 60, 5), kGaugeFace);
        // Makes up the half tick, ending the cycle at 950 ms, so the next round starts on the same
        // footing as the first.
        Run(25);
    }
    G->StopAnimation();
    EXPECT_FALSE(G->Animating());
    Run(500);
    EXPECT_EQ(G->CurrentFrame(), 0);
}

TEST_F(AnimateGaugeTest, ASlidingStripHasAFramePerThirdOfItsWidthAndANarrowOneIsSafe) {
    // The area is 120 wide and the count is that plus twice the strip, divided by the step. A
    // strip of 30 steps by 10, giving 18 frames; a third of 2 rounds down to 0, so that strip
    // steps by 1 and gives 124.
    struct Case {
        const char* Skin;
        int Frames;
    } Cases[] = {
        {"strip30", (120 + 60) / 10},
        {"strip2", 120 + 4}, // a pixel per frame
        {"block", 15},       // the default block
    };
    for (const Case& C : Cases) {
        auto* G = Make<TspSkinAnimateGauge>(C.Skin, Bounds(0, 0, 130, 10));
        G->StartAnimation();
        EXPECT_EQ(G->FramesCount(), C.Frames) << C.Skin;
        Run(3 * 50);
        Render(G);
        delete G;
    }
}

TEST_F(AnimateGaugeTest, TheStripSlidesInFromTheLeftOfTheAreaAndShowsOnlyInsideIt) {
    auto* G = Make<TspSkinAnimateGauge>("strip30", Bounds(0, 0, 130, 10));
    G->StartAnimation();
    Run(50 * 2); // frame 2: the strip spans -15..15, of which the area (from 5) shows 5..15
    // The left edge is 5 + (frame - 1) * 10 - 30, which is -15 here. Pixel 5 is then 20 pixels
    // into the strip, in its last third, and pixel 15 is the first one past it.
    ASSERT_EQ(G->CurrentFrame(), 2);
    auto Entering = Render(G);
    EXPECT_EQ(At(*Entering, 2, 5), kGaugeFace);
    EXPECT_EQ(At(*Entering, 5, 5), AnimColour(3));
    EXPECT_EQ(At(*Entering, 15, 5), kGaugeFace);
    Run(50 * 2); // frame 4: the strip's left edge at 5 + 30 - 30 = 5
    ASSERT_EQ(G->CurrentFrame(), 4);
    auto B = Render(G);
    EXPECT_EQ(At(*B, 4, 5), kGaugeFace);
    EXPECT_EQ(At(*B, 5, 5), AnimColour(1));
    // The strip covers 5 to 34, so 34 is its last pixel and 35 shows the face again.
    EXPECT_EQ(At(*B, 34, 5), AnimColour(3));
    EXPECT_EQ(At(*B, 35, 5), kGaugeFace);
}

TEST_F(AnimateGaugeTest, WithoutASkinTheGaugeIsAFramedBoxWithItsTextAndNoPiece) {
    auto* G = Make<TspSkinAnimateGauge>("", Bounds(0, 0, 100, 20));
    G->SetProgressText("Busy");
    G->SetShowProgressText(true);
    G->StartAnimation();
    Run(100);
    auto First = Render(G);
    const std::set<TColor> Seen = Colours(*First);
    EXPECT_TRUE(Seen.contains(ColorToRGB(clWindow)));
    EXPECT_TRUE(Seen.contains(ColorToRGB(clBtnShadow)));
    EXPECT_EQ(At(*First, 0, 0), ColorToRGB(clBtnShadow));
    // The text stands in the middle; the left part of the box is empty.
    EXPECT_EQ(At(*First, 5, 10), ColorToRGB(clWindow));
    // One differing pixel in the middle 30 columns is enough, which keeps the check free of the
    // font's exact glyph shapes.
    bool TextInMiddle = false;
    for (int X = 35; X < 65; ++X)
        TextInMiddle = TextInMiddle || At(*First, X, 10) != ColorToRGB(clWindow);
    EXPECT_TRUE(TextInMiddle);
    Run(200);
    // The animation was started, yet pictures taken 200 ms apart must match, since a plain gauge
    // draws no moving piece.
    EXPECT_TRUE(SamePixels(*First, *Render(G)));
}

TEST_F(AnimateGaugeTest, ASkinChangeRestartsOnlyARunningAnimation) {
    auto* Running = Make<TspSkinAnimateGauge>("frames8", Bounds(0, 0, 130, 10));
    auto* Still = Make<TspSkinAnimateGauge>("frames8", Bounds(0, 20, 130, 10));
    Running->StartAnimation();
    // Takes the running gauge past frame 0, so that finding 0 after the skin change proves a
    // restart.
    Run(50 * 3);
    Running->ChangeSkinData();
    Still->ChangeSkinData();
    EXPECT_TRUE(Running->Animating());
    EXPECT_EQ(Running->CurrentFrame(), 0);
    EXPECT_FALSE(Still->Animating());
}

class ButtonExTest : public AnimateGaugeTest {
protected:
    // The content rect the button offers OnPaint, with the content left off.
    TRect ContentRect(TspSkinButtonEx* B) {
        // The handler writes into the local Seen while Render paints, and is removed before
        // returning because it would otherwise refer to a variable that is gone.
        TRect Seen{};
        B->OnPaint = [&](TObject*, TCanvas*, const TRect& R, bool, bool, bool& DrawDefault) {
            Seen = R;
            DrawDefault = false;
        };
        Render(B);
        B->OnPaint = nullptr;
        return Seen;
    }
};

TEST_F(ButtonExTest, ATitleMovesTheCaptionDownOneTextHeight) {
    for (const char* Skin : {"", "resizebutton"}) {
        auto* B = Make<TspSkinButtonEx>(Skin, Bounds(10, 10, 100, 50));
        B->SetTitle("");
        const TRect Plain = ContentRect(B);
        B->SetTitle("Title");
        TBitmap Measure;
        Measure.SetSize(1, 1);
        Measure.Canvas()->Font()->Assign(B->DefaultFont());
        // The title line is as high as bold text in the button's default font, so it is measured
        // with the same style.
        Measure.Canvas()->Font()->SetStyle(TFontStyles{fsBold});
        const TRect Titled = ContentRect(B);
        EXPECT_EQ(Titled.Top, Plain.Top + Measure.Canvas()->TextHeight("Title")) << Skin;
        EXPECT_EQ(Titled.Bottom, Plain.Bottom) << Skin;
        delete B;
    }
}

TEST_F(ButtonExTest, TheGlowShowsOnlyWhileThePointerIsOver) {
    auto* B = Make<TspSkinButtonEx>("resizebutton", Bounds(10, 10, 100, 50));
    B->SetTitle("");
    B->SetCaption("Glow");
    Pump();
    // Draws the same state with the glow on or off, so a difference between the two comes from the
    // glow and not from the hover look.
    auto Look = [&](bool Glow) {
        B->GlowEffect = Glow;
        return Render(B);
    };
    EXPECT_TRUE(SamePixels(*Look(true), *Look(false)));
    const TPoint P = B->ClientToScreen(TPoint{3, 3});
    Display().MouseMove(P.X, P.Y);
    Pump();
    // Without the pointer registered as inside, the comparison below would say nothing about
    // hovering.
    ASSERT_TRUE(B->MouseIn());
    EXPECT_FALSE(SamePixels(*Look(true), *Look(false)));
}

} // namespace
} // namespace skin_controls_test
