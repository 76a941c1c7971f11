// The skinned check box and radio button: when OnClick fires, radio groups, the grayed cycle, the
// mouse and the keys, and which check picture each state draws.

#include "skin/controls/SkinCheckRadioBox.h"
#include "tests/skin/bases/SkinControlFixture.h"
#include "tests/support/TestPaths.h"

#include "platform/gui/ActnList.h"
#include "platform/win/Keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace skin_controls_test {
namespace {

// Check pictures in parts.bmp, 4 x 4 each.
const TRect kChecked{16, 8, 20, 12};
// Each of these rectangles repeats a rect from the descriptions in ExtraControls. Change both
// together, or the tests read their expected pixels from another place than the box draws from.
const TRect kUnchecked{20, 8, 24, 12};
const TRect kActiveChecked{16, 12, 20, 16};
const TRect kActiveUnchecked{20, 12, 24, 16};
const TRect kGrayed{8, 8, 12, 12};

// Puts boxes on a visible host and drives them through the display's mouse and keys or by messages
// sent straight to them. Every box made by Box adds to the one FClicks counter, so a test that
// prepares several boxes has to zero it before the step it measures.
class SkinCheckRadioBoxTest : public SkinControlTest {
protected:
    std::vector<TExtraControl> ExtraControls() const override {
        // The 8 x 8 picture has 2-pixel corners, so a box may be wider than its picture; the check
        // area takes the left 4 columns and the text the right 4. Other descriptions append keys
        // to this string, so it has to end with a line break.
        const std::string Frame = "pictureindex=0\nskinrect=0,8,8,16\nlefttoppoint=2,2\nrighttoppoint=6,2\n"
                                  "leftbottompoint=2,6\nrightbottompoint=6,6\nclientrect=2,2,6,6\n"
                                  "checkimagearea=0,0,4,8\ntextarea=4,0,8,8\n"
                                  "checkimagerect=16,8,20,12\nuncheckimagerect=20,8,24,12\n"
                                  "activecheckimagerect=16,12,20,16\nactiveuncheckimagerect=20,12,24,16\n";
        // The plain box has neither a grayed picture nor morphing. It shows what is drawn when
        // those keys are absent, and the next two descriptions add one feature each.
        return {{"box:checkradio", Frame},
                {"grayedbox:checkradio", Frame + "grayedcheckimagerect=8,8,12,12\n"},
                {"morphbox:checkradio", Frame + "morphing=1\nactiveskinrect=8,8,16,16\n"},
                // A picture of fixed size: no corner points.
                {"fixedbox:checkradio", "pictureindex=0\nskinrect=0,0,6,4\ncheckimagerect=16,8,20,12\n"}};
    }
    // Clicks and key presses go through the display, so the host has to be shown and its messages
    // handled before a test sends input.
    void SetUp() override {
        SkinControlTest::SetUp();
        FHost->SetBounds(0, 0, 200, 120);
        FHost->SetVisible(true);
        Pump();
    }

    // A new box is flat, so the helper turns that off to get the framed look. OnClick is attached
    // last, which keeps the setup out of FClicks. FOwner owns the box, but a test may delete it
    // sooner.
    TspSkinCheckRadioBox* Box(bool Radio, TRect R = Bounds(10, 10, 60, 20), int Group = 0,
                              TWinControl* Parent = nullptr) {
        auto* B = new TspSkinCheckRadioBox(FOwner.get());
        B->SetParent(Parent ? Parent : FHost);
        B->SetBoundsRect(R);
        B->SetRadio(Radio);
        B->GroupIndex = Group;
        B->SetFlat(false);
        B->OnClick = [this](TObject*) { ++FClicks; };
        Pump();
        return B;
    }
    // Clicks the middle of the control in screen coordinates, for a 60 x 20 box the point (30, 10)
    // inside it. The click is aimed at a place and not at the object, so a control lying on top
    // would get it instead.
    void ClickOn(TControl* C) {
        const TPoint P = C->ClientToScreen(TPoint{C->Width() / 2, C->Height() / 2});
        Display().Click(P.X, P.Y);
        Pump();
    }
    // The key is sent to the display and goes to whichever control has the focus, hence SetFocus
    // and a Pump before it.
    void PressSpace(TspSkinCheckRadioBox* B) {
        B->SetFocus();
        Pump();
        Display().KeyPress(win::VK_SPACE, " ");
        Pump();
    }
    int FClicks = 0;
};

// Each row brings a new box to Before, runs one operation and compares the result and the number
// of clicks. The two kinds differ most in UncheckIt: a check box fires even when it was already
// unchecked, a radio button does not fire at all.
TEST_F(SkinCheckRadioBoxTest, OnClickFiresOnChangesOfTheCheckedStateAsCallersRelyOn) {
    enum Op { CheckIt, UncheckIt, StateChecked, StateUnchecked, StateGrayed, MouseClick, Space };
    struct Case {
        Op What;
        bool Radio, Before, After;
        int Clicks;
    } Cases[] = {
        // A check box: every operation fires once, whatever the state was.
        {CheckIt, false, false, true, 1},
        {CheckIt, false, true, true, 1},
        {UncheckIt, false, false, false, 1},
        {UncheckIt, false, true, false, 1},
        {StateChecked, false, true, true, 1},
        {StateUnchecked, false, false, false, 1},
        {StateGrayed, false, true, false, 1},
        {MouseClick, false, false, true, 1},
        {MouseClick, false, true, false, 1},
        {Space, false, false, true, 1},
        {Space, false, true, false, 1},
        // A radio button fires when it ends up checked (also when it already was), and a state always.
        {CheckIt, true, false, true, 1},
        {CheckIt, true, true, true, 1},
        {UncheckIt, true, true, false, 0},
        {UncheckIt, true, false, false, 0},
        {StateChecked, true, true, true, 1},
        {StateUnchecked, true, true, false, 1},
        {MouseClick, true, false, true, 1},
        {MouseClick, true, true, true, 0},
        {Space, true, false, true, 1},
        {Space, true, true, true, 0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE("op " + std::to_string(C.What) + (C.Radio ? " radio" : " check") + " before " +
                     std::to_string(C.Before));
        TspSkinCheckRadioBox* B = Box(C.Radio);
        B->OnClick = nullptr;
        B->SetChecked(C.Before);
        B->OnClick = [this](TObject*) { ++FClicks; };
        // The counter still holds the previous row's clicks, so it goes back to zero right before
        // the operation.
        FClicks = 0;
        switch (C.What) {
        case CheckIt:
            B->SetChecked(true);
            break;
        case UncheckIt:
            B->SetChecked(false);
            break;
        case StateChecked:
            B->SetState(cbChecked);
            break;
        case StateUnchecked:
            B->SetState(cbUnchecked);
            break;
        case StateGrayed:
            B->SetState(cbGrayed);
            break;
        case MouseClick:
            ClickOn(B);
            break;
        case Space:
            PressSpace(B);
            break;
        }
        EXPECT_EQ(B->Checked(), C.After);
        // Checked is true for cbChecked alone. In the StateGrayed row a checked box becomes
        // grayed, so After is false although the box is not unchecked either.
        EXPECT_EQ(B->State() == cbChecked, C.After);
        EXPECT_EQ(FClicks, C.Clicks);
        // The next row puts its box at the same bounds, and its mouse click has to hit that box
        // and not a leftover one.
        delete B;
    }
}

// Three ways of checking B must have the same effect. A shares both parent and group with B and is
// the one to lose its check. Elsewhere differs by its parent and Group2 by its number, while Free1
// and Free2 are in group 0.
TEST_F(SkinCheckRadioBoxTest, CheckingARadioButtonUnchecksItsGroupOnItsParentOnly) {
    enum How { ByChecked, ByState, ByClick };
    for (How H : {ByChecked, ByState, ByClick}) {
        SCOPED_TRACE(H);
        auto* Other = new THost(FOwner.get());
        Other->SetParent(FHost);
        // This second parent starts at 60, below the boxes that lie directly on FHost, so it does
        // not cover B when ByClick aims at it.
        Other->SetBounds(0, 60, 200, 60);
        auto* A = Box(true, Bounds(0, 0, 60, 20), 1);
        auto* B = Box(true, Bounds(60, 0, 60, 20), 1);
        auto* Elsewhere = Box(true, Bounds(0, 0, 60, 20), 1, Other);
        auto* Group2 = Box(true, Bounds(120, 0, 60, 20), 2);
        auto* Free1 = Box(true, Bounds(0, 30, 60, 20), 0);
        auto* Free2 = Box(true, Bounds(60, 30, 60, 20), 0);
        // B is left out because it shares A's group: checking both here would leave one of them
        // unchecked before the step under test. Free1 is checked before Free2 and must survive
        // that too.
        for (auto* X : {A, Elsewhere, Group2, Free1, Free2})
            X->SetChecked(true);
        // Checking a radio button from code fires OnClick, so the five calls above have already
        // counted.
        FClicks = 0;
        switch (H) {
        case ByChecked:
            B->SetChecked(true);
            break;
        case ByState:
            B->SetState(cbChecked);
            break;
        case ByClick:
            ClickOn(B);
            break;
        }
        EXPECT_TRUE(B->Checked());
        EXPECT_FALSE(A->Checked()) << "same parent, same group";
        EXPECT_EQ(A->State(), cbUnchecked);
        EXPECT_TRUE(Elsewhere->Checked());
        EXPECT_TRUE(Group2->Checked());
        EXPECT_TRUE(Free1->Checked());
        EXPECT_TRUE(Free2->Checked()) << "group 0 never unchecks";
        EXPECT_EQ(FClicks, 1) << "unchecking a radio button fires nothing";
        // Elsewhere is a child of Other and is destroyed with it, so the loop below must not
        // delete it again.
        delete Other;
        for (auto* X : {A, B, Group2, Free1, Free2})
            delete X;
    }
}

TEST_F(SkinCheckRadioBoxTest, AGrayedCheckBoxCyclesOnClicksAndARadioButtonNeverGrays) {
    auto* B = Box(false);
    B->SetAllowGrayed(true);
    // The box starts unchecked, so four clicks run through the whole cycle and wrap once. The list
    // has to end with cbGrayed, because the SetChecked(false) below is meant to start from that
    // state.
    const TCheckBoxState Want[] = {cbGrayed, cbChecked, cbUnchecked, cbGrayed};
    for (TCheckBoxState S : Want) {
        ClickOn(B);
        EXPECT_EQ(B->State(), S);
    }
    EXPECT_EQ(FClicks, 4);
    // Unchecking a grayed box leaves it grayed.
    B->SetChecked(false);
    EXPECT_EQ(B->State(), cbGrayed);
    auto* R = Box(true, Bounds(80, 10, 60, 20));
    // The radio button is unchecked here. If it followed the check box's cycle, the single click
    // would leave it at cbGrayed.
    R->SetAllowGrayed(true);
    ClickOn(R);
    EXPECT_EQ(R->State(), cbChecked);
}

// The press, the move and the release are sent one by one, with a Pump after each so that the box
// handles them in turn. It covers (10, 10) to (70, 30), so (30, 20) is inside and (150, 90) is
// outside.
TEST_F(SkinCheckRadioBoxTest, APressReleasedAfterLeavingTheBoxDoesNotToggle) {
    auto* B = Box(false);
    Display().MouseMove(30, 20);
    Pump();
    Display().MouseDown();
    Pump();
    Display().MouseMove(150, 90);
    Pump();
    Display().MouseUp();
    Pump();
    EXPECT_FALSE(B->Checked());
    EXPECT_EQ(FClicks, 0);
    // Coming back before the release toggles.
    Display().MouseMove(30, 20);
    Pump();
    Display().MouseDown();
    Pump();
    Display().MouseMove(150, 90);
    Pump();
    Display().MouseMove(31, 20);
    Pump();
    Display().MouseUp();
    Pump();
    EXPECT_TRUE(B->Checked());
}

// With CanFocused, Space checks the box and the accelerator unchecks it again, which makes two
// clicks. Without it both are ignored. Either way the box is unchecked when the mouse click comes,
// so that click must check it.
TEST_F(SkinCheckRadioBoxTest, WithoutCanFocusedTheKeysAreIgnoredAndTheMouseStillToggles) {
    for (bool CanFocused : {true, false}) {
        SCOPED_TRACE(CanFocused);
        auto* B = Box(false);
        B->SetCaption("&Preview");
        B->SetCanFocused(CanFocused);
        EXPECT_EQ(B->TabStop(), CanFocused);
        FClicks = 0;
        PressSpace(B);
        EXPECT_EQ(B->Checked(), CanFocused);
        // The character is the letter after the ampersand in the caption, sent in lower case to
        // show that case does not matter. The message goes straight to the box, so the focus plays
        // no part.
        B->Perform(win::CM_DIALOGCHAR, 'p', 0);
        EXPECT_FALSE(B->Checked());
        EXPECT_EQ(FClicks, CanFocused ? 2 : 0);
        ClickOn(B);
        EXPECT_TRUE(B->Checked());
        delete B;
    }
}

// A picture channel halfway towards white: c / 2 + 127.5, halves to even.
TColor Blended(TColor C) {
    // Computes one channel and puts it back at its shift. Channel 2 gives 128.5 and becomes 128,
    // channel 4 gives 129.5 and becomes 130, and 255 stays 255. The result relies on the default
    // rounding mode, which nearbyint follows.
    auto Ch = [C](int Shift) {
        return static_cast<int>(std::nearbyint(((C >> Shift) & 0xFF) / 2.0 + 127.5)) << Shift;
    };
    return static_cast<TColor>(Ch(0) | Ch(8) | Ch(16));
}

TEST_F(SkinCheckRadioBoxTest, EachStateDrawsItsCheckPicture) {
    struct Case {
        const char* Skin;
        bool Enabled, Hot;
        TCheckBoxState State;
        TRect Picture;
        // Set where the skin has no grayed picture: the checked picture of the same look, normal
        // or active, is then drawn halfway to white.
        bool Blend;
    } Cases[] = {
        {"box", true, false, cbChecked, kChecked, false},
        {"box", true, false, cbUnchecked, kUnchecked, false},
        {"box", true, false, cbGrayed, kChecked, true},
        {"box", true, true, cbChecked, kActiveChecked, false},
        {"box", true, true, cbUnchecked, kActiveUnchecked, false},
        {"box", true, true, cbGrayed, kActiveChecked, true},
        // No disabled pictures in the skin: the normal ones.
        {"box", false, false, cbChecked, kChecked, false},
        {"box", false, false, cbUnchecked, kUnchecked, false},
        {"box", false, false, cbGrayed, kChecked, true},
        // A skin with a grayed picture draws it as it stands.
        {"grayedbox", true, false, cbGrayed, kGrayed, false},
        {"grayedbox", true, true, cbGrayed, kGrayed, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::string(C.Skin) + " enabled " + std::to_string(C.Enabled) + " hot " +
                     std::to_string(C.Hot) + " state " + std::to_string(C.State));
        auto* B = Box(false, Bounds(10, 10, 40, 8));
        B->SkinDataName = C.Skin;
        B->SetSkinData(FSkin);
        B->SetState(C.State);
        B->SetEnabled(C.Enabled);
        // Sent directly, so the display's pointer need not move. These skins have no morphing, so
        // the active picture shows at once.
        if (C.Hot) B->Perform(win::CM_MOUSEENTER, 0, 0);
        auto Image = Render(B);
        // The check area (0, 0, 4, 8) centres the 4 x 4 picture at (0, 2); its bottom-left pixel is
        // the transparent one.
        for (auto [X, Y] : {std::pair{0, 0}, std::pair{3, 3}, std::pair{1, 2}}) {
            // The fixture's colour tells a pixel's place in the picture. For kChecked, point (3,
            // 3) comes from (19, 11) and must appear at (3, 5) in the image.
            const TColor Source = Coded(C.Picture.Left + X, C.Picture.Top + Y);
            EXPECT_EQ(At(*Image, X, 2 + Y), C.Blend ? Blended(Source) : Source) << X << "," << Y;
        }
        delete B;
    }
}

// These boxes have no skin and draw themselves. Unchecked rows expect the face colour where a sign
// would be, which proves that none is drawn.
TEST_F(SkinCheckRadioBoxTest, TheDefaultLookOutlinesTheBoxAndDrawsTheStateSign) {
    const TColor Face = ButtonFace(), Shadow = ColorToRGB(clBtnShadow);
    struct Case {
        bool Radio, Hot;
        TCheckBoxState State;
        TColor Outline, Sign;
    } Cases[] = {
        {false, false, cbUnchecked, Shadow, Face},
        {false, true, cbUnchecked, TColor(0x800000), Face},
        {false, false, cbChecked, Shadow, TColor(0)},
        {true, false, cbChecked, Shadow, TColor(0)},
        {false, false, cbGrayed, Shadow, ColorToRGB(clGrayText)},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Radio) + std::to_string(C.Hot) + std::to_string(C.State));
        auto* B = Box(C.Radio, Bounds(10, 10, 60, 20));
        B->SetState(C.State);
        if (C.Hot) B->Perform(win::CM_MOUSEENTER, 0, 0);
        auto Image = Render(B);
        EXPECT_EQ(At(*Image, 3, 3), C.Outline);
        EXPECT_EQ(At(*Image, 16, 16), C.Outline);
        // The tick's last stroke and the radio dot both cover (9, 8).
        EXPECT_EQ(At(*Image, 9, C.Radio ? 8 : 12), C.Sign);
        // This corner lies outside the outline and belongs to the control's frame, which appears
        // in the shadow colour only under the pointer.
        EXPECT_EQ(At(*Image, 0, 0), C.Hot ? Shadow : Face);
        delete B;
    }
}

TEST_F(SkinCheckRadioBoxTest, HoverMorphsToTheActivePictureAndBackOnTheClock) {
    auto* B = Box(false, Bounds(10, 10, 40, 8));
    B->SkinDataName = "morphbox";
    B->SetSkinData(FSkin);
    std::vector<double> Factors;
    // Moves the session's clock by one morph interval and lets the box handle the tick, so the
    // test does not wait in real time. Each call records one factor.
    auto Tick = [&] {
        FSession->Clock().Advance(kspCheckBoxMorphInterval);
        Pump();
        Factors.push_back(B->MorphFactor());
    };
    B->Perform(win::CM_MOUSEENTER, 0, 0);
    for (int I = 0; I < 6; ++I)
        Tick();
    EXPECT_FALSE(B->Morphing()) << "the stop tick ends the transition";
    // Back from the middle of the way, without a jump.
    B->Perform(win::CM_MOUSELEAVE, 0, 0);
    Tick();
    Tick();
    B->Perform(win::CM_MOUSEENTER, 0, 0);
    Tick();
    // Five steps of 0.2 reach 1.0 and the sixth tick repeats it while stopping. Leaving then gives
    // 0.8 and 0.6, and entering again climbs from there to 0.8 instead of restarting at 0.
    const std::vector<double> Want{0.2, 0.4, 0.6, 0.8, 1.0, 1.0, 0.8, 0.6, 0.8};
    ASSERT_EQ(Factors.size(), Want.size());
    // Repeated steps of 0.2 are not exact in binary, hence the tolerance.
    for (std::size_t I = 0; I < Want.size(); ++I)
        EXPECT_NEAR(Factors[I], Want[I], 1e-9) << I;

    // With the skin's effects off the look changes at once.
    B->Perform(win::CM_MOUSELEAVE, 0, 0);
    // The factor is 0.8 here, so six ticks are enough to return to the normal look before the
    // effects are switched off.
    for (int I = 0; I < 6; ++I)
        Tick();
    FSkin->EnableSkinEffects = false;
    B->Perform(win::CM_MOUSEENTER, 0, 0);
    EXPECT_FALSE(B->Morphing());
    // The image's corner is not stretched, so it equals the first pixel of activeskinrect, (8, 8).
    // After the leave it is that of skinrect, (0, 8).
    EXPECT_EQ(At(*Render(B), 0, 0), Coded(8, 8)) << "the active picture";
    B->Perform(win::CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(At(*Render(B), 0, 0), Coded(0, 8)) << "the normal picture";
}

TEST_F(SkinCheckRadioBoxTest, AnActionWithACheckedStateSetsTheBox) {
    auto* Checked = new TAction(FOwner.get());
    Checked->SetChecked(true);
    auto* B = Box(false);
    B->SetAction(Checked);
    EXPECT_TRUE(B->Checked());
    auto* Unchecked = new TAction(FOwner.get());
    // The box is checked by the first action, so this shows that an unchecked action carries its
    // state over as well.
    B->SetAction(Unchecked);
    EXPECT_FALSE(B->Checked());
}

// This skin's picture is 6 x 4 and cannot stretch. The starting size of 150 x 25 is far from it,
// so taking the size and keeping it cannot be confused.
TEST_F(SkinCheckRadioBoxTest, AFramedBoxTakesTheSkinsSizeAndAFlatOneKeepsItsOwn) {
    for (bool Flat : {false, true}) {
        SCOPED_TRACE(Flat);
        auto* B = Box(false, Bounds(10, 10, 150, 25));
        B->SetFlat(Flat);
        B->SkinDataName = "fixedbox";
        B->SetSkinData(FSkin);
        EXPECT_EQ(B->Width(), Flat ? 150 : 6);
        EXPECT_EQ(B->Height(), Flat ? 25 : 4);
        delete B;
    }
}

// Made without Box, which would turn the flat look off. The points (1, 1) and (50, 10) lie outside
// the check outline and must show the host's colour.
TEST_F(SkinCheckRadioBoxTest, AFlatBoxDrawsOverItsParent) {
    auto* B = new TspSkinCheckRadioBox(FOwner.get());
    B->SetParent(FHost);
    B->SetBounds(10, 10, 60, 20);
    B->SetChecked(true);
    auto Image = Render(B);
    EXPECT_EQ(At(*Image, 1, 1), ColorToRGB(kHostColor));
    EXPECT_EQ(At(*Image, 3, 3), ColorToRGB(clBtnShadow)) << "the box outline";
    EXPECT_EQ(At(*Image, 9, 12), TColor(0)) << "the tick";
    EXPECT_EQ(At(*Image, 50, 10), ColorToRGB(kHostColor));
}

TEST_F(SkinCheckRadioBoxTest, BoxesToLookAt) {
    auto* Checked = Box(false, Bounds(4, 4, 90, 20));
    Checked->SetCaption("Checked");
    Checked->SetChecked(true);
    auto* Radio = Box(true, Bounds(4, 28, 90, 20), 1);
    Radio->SetCaption("Radio");
    Radio->SetChecked(true);
    auto* Grayed = Box(false, Bounds(4, 52, 90, 20));
    Grayed->SetCaption("Grayed");
    Grayed->SetState(cbGrayed);
    auto* Flat = new TspSkinCheckRadioBox(FOwner.get());
    Flat->SetParent(FHost);
    Flat->SetBounds(100, 4, 90, 20);
    Flat->SetCaption("Flat");
    Flat->SetChecked(true);
    auto* Skinned = Box(false, Bounds(100, 28, 90, 8));
    Skinned->SkinDataName = "box";
    Skinned->SetSkinData(FSkin);
    Pump();
    // Saves the screen for a person to look at; the points below check the same screen
    // automatically. Creating a directory that already exists is no error.
    const std::string Dir = testing_support::BinaryDir() + "/pngs";
    std::filesystem::create_directories(Dir);
    EXPECT_TRUE(Display().SaveScreenPng(Dir + "/skin-check-radio-boxes.png"));
    ExpectScreen({
        {"the checked box's sign", 14, 14, clBlack},
        {"the checked radio button's sign", 14, 38, clBlack},
        {"the grayed box's sign, in the shadow colour", 14, 62, ColorToRGB(clBtnShadow)},
        {"a framed box's face", 80, 12, ButtonFace()},
        {"the flat box's sign", 110, 14, clBlack},
        {"the flat box draws over its host", 180, 12, kHostColor},
    });
    // The skinned box shows its skin's picture, whose pixels carry their place in the picture.
    EXPECT_EQ(ScreenAt(145, 32) & 0xFF0000, Coded(0, 0) & 0xFF0000) << "the skinned box";
}

} // namespace
} // namespace skin_controls_test
