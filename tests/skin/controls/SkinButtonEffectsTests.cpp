// The buttons' hover effects on the virtual clock: the morph, the frame animation and the glow layer.
#include "tests/skin/controls/ButtonTestFixture.h"

#include "platform/win/WindowSystem.h"
#include "skin/model/SPUtilsControls.h"

#include <cmath>

namespace skin_controls_test {
namespace {

// Drives a button with the pointer and steps the virtual clock, then reads the effect's state and
// the button's corner pixel. The pictures are coded by position, so that one pixel tells which
// part of the skin picture was drawn. A morph factor of 0 is the normal look and 1 the active one,
// while an animation frame of 0 means no animation is running. The glow tests add a form of their
// own, because the glow is a separate window whose stacking depends on the form's style.
class ButtonEffectsTest : public ButtonTest {
protected:
    TspSkinButton* Button(const std::string& Skin) {
        return Make<TspSkinButton>(Skin, Bounds(10, 10, 10, 6));
    }
    TColor Corner(TControl* C) { return At(*Render(C), 0, 0); }
    // The morph factor after each of Ticks morph periods.
    std::vector<double> Factors(TspSkinButton* B, int Ticks) {
        // The clock runs one period before each reading, so the first entry is the factor after
        // the first tick and not the starting value. Rounding to one decimal hides the binary
        // error of repeated 0.2 steps, which would break an exact comparison.
        std::vector<double> Seen;
        for (int I = 0; I < Ticks; ++I) {
            Run(kMorphIntervalMs);
            Seen.push_back(std::round(B->MorphFactor() * 10) / 10);
        }
        return Seen;
    }
};

TEST_F(ButtonEffectsTest, TheMorphReachesTheActiveLookInFiveTicksAndTurnsBackWithoutAJump) {
    auto* B = Button("morphbtn");
    PointAt(B);
    // Entering only starts the morph; the factor stays 0 until the first period has passed.
    EXPECT_EQ(B->MorphFactor(), 0);
    EXPECT_EQ(Factors(B, 6), (std::vector<double>{0.2, 0.4, 0.6, 0.8, 1, 1}));
    EXPECT_EQ(B->MorphFactor(), 1.0); // the stop tick sets it exactly
    EXPECT_EQ(Corner(B), ButtonCoded(kActiveRect.Left, 0));
    PointAway();
    EXPECT_EQ(Factors(B, 2), (std::vector<double>{0.8, 0.6}));
    // A transition frame blends the two state images at the factor.
    EXPECT_EQ(Corner(B), ButtonCoded(6, 0)); // red 0.4 x 0 + 0.6 x 10
    // The pointer comes back at 0.6, so the next tick must give 0.8. A morph that restarted would
    // give 0.2.
    PointAt(B);
    EXPECT_EQ(Factors(B, 1), std::vector<double>{0.8});
    PointAway();
    EXPECT_EQ(Factors(B, 6), (std::vector<double>{0.6, 0.4, 0.2, 0, 0, 0}));
    EXPECT_EQ(B->MorphFactor(), 0.0);
    EXPECT_EQ(Corner(B), ButtonCoded(0, 0));
    // Left on the way up at 0.4: it walks back down from there.
    PointAt(B);
    EXPECT_EQ(Factors(B, 2), (std::vector<double>{0.2, 0.4}));
    PointAway();
    EXPECT_EQ(Factors(B, 3), (std::vector<double>{0.2, 0, 0}));
}

// The press leaves the factor at 1, so the fade needs all five ticks to reach 0. The focus moves
// to the other button first, as losing the pointer alone would not make the normal look the
// target.
TEST_F(ButtonEffectsTest, APressedButtonReleasedOutsideFadesBack) {
    auto* B = Button("morphbtn");
    auto* Other = Make<TspSkinButton>("", Bounds(40, 10, 20, 10));
    PointAt(B);
    Press();
    EXPECT_EQ(B->MorphFactor(), 1.0); // going down latches the active end
    Other->SetFocus();                // the target is the normal look once the pointer is away too
    PointAway();
    Release();
    EXPECT_FALSE(B->Down());
    EXPECT_EQ(Factors(B, 6), (std::vector<double>{0.8, 0.6, 0.4, 0.2, 0, 0}));
}

TEST_F(ButtonEffectsTest, DownEnabledAndSkinChangesSetTheFactorAtOnce) {
    auto* B = Button("morphbtn");
    B->SetDown(true);
    EXPECT_EQ(B->MorphFactor(), 1.0); // latched at the active end, no timer
    Run(100);
    EXPECT_EQ(B->MorphFactor(), 1.0);
    B->SetDown(false); // fades back: the pointer is not over it
    Run(2 * kMorphIntervalMs);
    // Two ticks down from 1.0 leave 0.6, compared with a tolerance because this reading is not
    // rounded.
    EXPECT_NEAR(B->MorphFactor(), 0.6, 1e-9);
    B->SetEnabled(false);
    EXPECT_EQ(B->MorphFactor(), 0.0);
    Run(100);
    EXPECT_EQ(B->MorphFactor(), 0.0);
    B->SetEnabled(true);
    PointAt(B);
    Run(2 * kMorphIntervalMs);
    // Two ticks after entering the factor is about 0.4, and the skin change takes it straight to
    // 1. After leaving, one tick brings it to 0.8 and the next skin change to 0.
    B->ChangeSkinData(); // a hovered button comes back at the active end
    EXPECT_EQ(B->MorphFactor(), 1.0);
    PointAway();
    Run(kMorphIntervalMs);
    B->ChangeSkinData(); // and one that is not at the normal end
    EXPECT_EQ(B->MorphFactor(), 0.0);
    B->RefreshButton();
    EXPECT_FALSE(B->Down());
    EXPECT_FALSE(B->MouseIn());
}

// Both effects are covered, the morph and the frame strip. Their counters stay at 0 while the
// picture changes, so the look has to come from the hover state and not from the factor.
TEST_F(ButtonEffectsTest, WithTheSkinsEffectsOffTheChangeIsImmediate) {
    FSkin->EnableSkinEffects = false;
    for (const char* Skin : {"morphbtn", "anim"}) {
        SCOPED_TRACE(Skin);
        auto* B = Button(Skin);
        PointAt(B);
        EXPECT_EQ(B->MorphFactor(), 0);
        EXPECT_EQ(B->AnimationFrame(), 0);
        EXPECT_EQ(Corner(B), ButtonCoded(kActiveRect.Left, 0));
        PointAway();
        EXPECT_EQ(Corner(B), ButtonCoded(0, 0));
        // The next button takes the same place, so this one has to go before the pointer enters
        // again.
        delete B;
    }
}

TEST_F(ButtonEffectsTest, AFrameStripPlaysForwardOnEnteringAndBackwardOnLeaving) {
    auto* B = Button("anim");
    auto Frames = [&](int Ticks) {
        // The list starts with the look before any time has passed, so four ticks give five
        // entries: the four frames and then the final look.
        std::vector<TColor> Seen{Corner(B)};
        for (int I = 0; I < Ticks; ++I) {
            Run(25);
            Seen.push_back(Corner(B));
        }
        return Seen;
    };
    // Frames count from 1 and are 10 pixels wide, so frame 3 starts 20 pixels right of the strip's
    // left edge.
    auto Frame = [](int N) { return ButtonCoded(kAnimateStrip.Left + 10 * (N - 1), kAnimateStrip.Top); };
    PointAt(B);
    EXPECT_EQ(Frames(4), (std::vector<TColor>{Frame(1), Frame(2), Frame(3), Frame(4), ButtonCoded(10, 0)}));
    EXPECT_EQ(B->AnimationFrame(), 0);
    PointAway();
    EXPECT_EQ(Frames(4), (std::vector<TColor>{Frame(4), Frame(3), Frame(2), Frame(1), ButtonCoded(0, 0)}));
    // A press stops the animation.
    PointAt(B);
    Press();
    // The clock has not moved since the press, so the press itself ended the animation.
    EXPECT_EQ(B->AnimationFrame(), 0);
    Release();
}

// A strip lying side by side moves along x, so frame 3 starts at x = 20. A stacked one moves down
// by the frame height of 6, so frame 2 is at y = 12. A count of zero yields an empty rectangle.
TEST_F(ButtonEffectsTest, FrameRectsFollowTheStripsShapeAndNoFramesIsSafe) {
    const TRect Skin{0, 0, 10, 6};
    EXPECT_EQ(GetAnimationFrameRect(kAnimateStrip, Skin, 4, 3), TRect(20, 12, 30, 18));
    EXPECT_EQ(GetAnimationFrameRect(kStackedStrip, Skin, 4, 2), TRect(30, 12, 40, 18));
    EXPECT_EQ(GetAnimationFrameRect(kAnimateStrip, Skin, 0, 1), TRect());
    auto* B = Button("noframes");
    PointAt(B);
    Run(100);
    EXPECT_EQ(B->AnimationFrame(), 0);
    // With no frames to play, the hovered button keeps its normal picture.
    EXPECT_EQ(Corner(B), ButtonCoded(0, 0));
    PointAway();
    Run(100);
    auto* Stacked = Make<TspSkinButton>("stacked", Bounds(40, 10, 10, 6));
    PointAt(Stacked);
    Run(25);
    EXPECT_EQ(Corner(Stacked), ButtonCoded(30, 12)); // frame 2 shown as the active look
}

// ---- glow layer -----------------------------------------------------------------------------------

class ButtonGlowTest : public ButtonEffectsTest {
protected:
    // The form style is set before the form is shown, and the skin name before the skin, so the
    // description is found when the skin arrives. The form and the button belong to FOwner; a test
    // reaches the form through the button.
    TspSkinButton* OnForm(const std::string& Skin, TFormStyle Style) {
        auto* F = new TForm(FOwner.get());
        F->SetFormStyle(Style);
        F->SetBounds(20, 20, 120, 80);
        auto* B = new TspSkinButton(FOwner.get());
        B->SkinDataName = Skin;
        B->SetParent(F);
        B->SetBounds(10, 10, 10, 6);
        B->SetSkinData(FSkin);
        F->Show();
        Pump();
        return B;
    }
};

TEST_F(ButtonGlowTest, TheGlowIsTopMostOnlyOnAStayOnTopForm) {
    for (TFormStyle Style : {fsNormal, fsStayOnTop}) {
        auto* B = OnForm("glowbtn", Style);
        EXPECT_FALSE(B->GlowLayerShown());
        PointAt(B);
        EXPECT_TRUE(B->GlowLayerShown()); // posted, so shown once the hover handling is done
        EXPECT_EQ(B->LayerManager()->TopMost, Style == fsStayOnTop);
        const TPoint P = B->ClientToScreen(TPoint(0, 0));
        // The glow picture is 14 x 10 around a 10 x 6 button, which leaves a margin of 2 pixels on
        // each side.
        EXPECT_EQ(B->LayerManager()->LayerWindow()->BoundsRect(), Bounds(P.X - 2, P.Y - 2, 14, 10));
        PointAway();
        EXPECT_FALSE(B->GlowLayerShown());
    }
}

TEST_F(ButtonGlowTest, TheGlowFollowsTheResizeModeAndNeverShowsForAVerticalDescription) {
    auto* Nine = OnForm("glownine", fsNormal);
    Nine->SetBounds(10, 10, 20, 10);
    PointAt(Nine);
    ASSERT_TRUE(Nine->GlowLayerShown());
    // The button is 10 wider and 4 higher than its 10 x 6 picture, and the glow grows by the same
    // amounts to 24 x 14, keeping its margin.
    EXPECT_EQ(Nine->LayerManager()->LayerWindow()->Width(), 14 + 10);
    EXPECT_EQ(Nine->LayerManager()->LayerWindow()->Height(), 10 + 4);
    PointAway();
    auto* Vert = OnForm("glowvert", fsNormal);
    PointAt(Vert);
    EXPECT_FALSE(Vert->GlowLayerShown());
    // The hover did arrive, so the missing glow is due to the description and not to a pointer
    // that missed the button.
    EXPECT_TRUE(Vert->MouseIn());
}

// The pointer stays on the button throughout, so each change in the glow comes from the skin calls
// and the two flags. The glow is shown by a posted message, hence the pump after each skin change.
// At the end the button's own flag brings it back although the skin's is still off.
TEST_F(ButtonGlowTest, ASkinChangeHidesTheGlowAndShowsItAgainForAHoveredButton) {
    auto* B = OnForm("glowbtn", fsNormal);
    PointAt(B);
    ASSERT_TRUE(B->GlowLayerShown());
    B->BeforeChangeSkinData();
    EXPECT_FALSE(B->GlowLayerShown());
    B->ChangeSkinData();
    Pump();
    EXPECT_TRUE(B->GlowLayerShown());
    FSkin->ShowButtonGlowFrames = false;
    B->BeforeChangeSkinData();
    B->ChangeSkinData();
    Pump();
    EXPECT_FALSE(B->GlowLayerShown());
    B->AlwaysShowLayeredFrame = true;
    B->ChangeSkinData();
    Pump();
    EXPECT_TRUE(B->GlowLayerShown());
}

// A display without a compositor: layered windows are not shown as such.
class NoCompositorBackend : public win::backend::HeadlessBackend {
public:
    bool HasCompositor() override { return false; }
};

// A plain test without the fixture, because it has to start the window system with its own
// backend. The clock is in place before the start, and the inner block destroys the owner with its
// form, button and skin before the window system stops.
TEST(ButtonGlowWithoutCompositor, TheGlowIsAbsentAndTheButtonStillWorks) {
    win::VirtualClock Clock;
    win::ScopedClock Scope(Clock);
    win::StartWindowSystem(std::make_unique<NoCompositorBackend>());
    {
        testing_support::TempFolder Folder;
        WritePicture(Folder / "buttons.bmp", 40, 40, ButtonCoded);
        WritePicture(Folder / "glow.bmp", 14, 10, [](int, int) { return TColor(0x00FFFF); });
        WritePicture(Folder / "mask.bmp", 14, 10, [](int, int) { return TColor(0); });
        // The picture indexes follow the list in [PICTURES]: 0 for the button, 1 for the glow, 2
        // for its mask.
        Folder.Write("Skin.ini",
                     "[VERSION]\nskinname=Glow\n[PICTURES]\nactivepicturescount=3\n0=buttons.bmp\n"
                     "1=glow.bmp\n2=mask.bmp\n[FORMINFO]\nclientrect=0,0,1,1\n[SKINOBJECTS]\ncount=0\n"
                     "[SKINCONTROLS]\ncount=1\n0=glow:button\n[glow]\npictureindex=0\n"
                     "skinrect=0,0,10,6\nglowlayerpictureindex=1\nglowlayermaskpictureindex=2\n");
        TComponent Owner(nullptr);
        auto* Skin = new TspSkinData(&Owner);
        Skin->LoadFromFile(Folder / "Skin.ini");
        auto* F = new TForm(&Owner);
        F->SetBounds(0, 0, 100, 60);
        auto* B = new TspSkinButton(&Owner);
        B->SkinDataName = "glow";
        B->SetParent(F);
        B->SetBounds(10, 10, 10, 6);
        B->SetSkinData(Skin);
        F->Show();
        int Clicks = 0;
        B->OnClick = [&](TObject*) { ++Clicks; };
        const TPoint P = B->ClientToScreen(TPoint(2, 2));
        auto& Display = static_cast<win::backend::HeadlessBackend&>(win::CurrentBackend());
        Display.Click(P.X, P.Y);
        win::ProcessPendingMessages();
        EXPECT_FALSE(win::LayeredWindowsAvailable());
        // Hover and click are checked along with the missing glow, to show that the button handled
        // the mouse as usual.
        EXPECT_TRUE(B->MouseIn());
        EXPECT_FALSE(B->GlowLayerShown());
        EXPECT_EQ(Clicks, 1);
    }
    win::StopWindowSystem();
}

} // namespace
} // namespace skin_controls_test
