// The skinned panel and group box: the area their children align to, roll-up and checked modes, the
// default look, the background picture and the paint panel's owner painting.

#include "skin/controls/SkinPanel.h"
#include "tests/skin/bases/SkinControlFixture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace skin_controls_test {
namespace {

// Builds panels on the fixture's host and compares their client rectangles, state and drawn pixels
// with values worked out by hand. The two overrides add a picture and three descriptions to the
// fixture's skin, which Panel() hands over when the skin name is not empty; an empty name leaves
// the built-in look. Render() draws a panel into a bitmap for pixel checks, while the click and
// screen tests show the host, pump messages and go through the display. Tests that loop over cases
// delete their panel at the end of each round, so the next one stands alone at the same place.
class SkinPanelTest : public SkinControlTest {
protected:
    // A white 20 x 20 picture: a caption band 12 high over a 4-pixel frame.
    std::vector<TExtraPicture> ExtraPictures() const override {
        // Plain white makes ink easy to find: the alignment test takes any pixel other than
        // 0xFFFFFF for caption text or the roll-up arrow.
        return {{"white.bmp", 20, 20, [](int, int) { return TColor(0xFFFFFF); }}};
    }
    // The alignment test searches the composed skin for the exact captionrect line of "band", so a
    // change to that line has to be made there too.
    std::vector<TExtraControl> ExtraControls() const override {
        return {
            {"band:panel", "pictureindex=6\nskinrect=0,0,20,20\nlefttoppoint=4,12\nrighttoppoint=16,12\n"
                           "leftbottompoint=4,16\nrightbottompoint=16,16\nclientrect=4,12,16,16\n"
                           "captionrect=2,1,18,11\nfontcolor=0\n"},
            // The nine slices of "nine" with a background picture: "look" whole.
            {"bgpanel:panel",
             "pictureindex=0\nskinrect=0,8,8,16\nlefttoppoint=2,2\nrighttoppoint=6,2\n"
             "leftbottompoint=2,6\nrightbottompoint=6,6\nclientrect=2,2,6,6\nbgpictureindex=2\n"
             "captionrect=2,0,6,2\n"},
            // "look" with a caption area along its top band.
            {"captioned:panel", "pictureindex=2\nskinrect=0,0,12,12\nlefttoppoint=3,3\nrighttoppoint=9,3\n"
                                "leftbottompoint=3,9\nrightbottompoint=9,9\nclientrect=3,3,9,9\n"
                                "captionrect=3,0,9,3\n"},
        };
    }

    // SetSkinData comes last, when name, border and modes are already in place, so the description
    // is looked up for the finished set-up. With an empty name no skin is handed over at all.
    TspSkinPanel* Panel(const std::string& Skin, TspSkinBorderStyle Border, bool Caption, bool Transparent,
                        TRect R = Bounds(0, 0, 40, 30)) {
        auto* P = new TspSkinPanel(FOwner.get());
        P->SetParent(FHost);
        P->SetBoundsRect(R);
        P->SkinDataName = Skin;
        P->UseSkinFont = false;
        P->SetBorderStyle(Border);
        P->SetCaptionMode(Caption);
        P->SetTransparentMode(Transparent);
        if (!Skin.empty()) P->SetSkinData(FSkin);
        return P;
    }
    // An alClient child of Parent.
    template <class T> T* ClientChild(TWinControl* Parent) {
        // The child fills whatever area its parent offers, so its BoundsRect() shows the rectangle
        // that alignment really used.
        auto* C = new T(FOwner.get());
        C->SetParent(Parent);
        C->SetAlign(alClient);
        return C;
    }
    // The screen (the host stands at its top left) saved under build/pngs to look at.
    bool SaveScreen(const std::string& Name) {
        const std::string Dir = testing_support::BinaryDir() + "/pngs";
        std::filesystem::create_directories(Dir);
        return Display().SaveScreenPng(Dir + "/" + Name);
    }
    // Measured with the panel's own default font instead of being written as a number, because the
    // height depends on the font found at run time. The bitmap is there just to supply a canvas.
    int DefaultTextHeight(TspSkinPanel* P, const std::string& Text) {
        TBitmap B;
        B.SetSize(1, 1);
        B.Canvas()->Font()->Assign(P->DefaultFont());
        return B.Canvas()->TextHeight(Text);
    }
};

using BS = TspSkinBorderStyle;

// Each row gives the area left to children in a 40 x 30 panel. In the default look a frame takes 1
// pixel a side and a caption 22 at the top, so both together start the area at 22 + 1 = 23. A
// skin's margins come from its description: "look" is 12 wide with a client area of 3 to 9, so 3
// pixels stay on each side and the right edge is 40 - 3 = 37. Without border and caption, or with
// a background picture, the whole panel is left.
TEST_F(SkinPanelTest, ChildrenAlignToTheSkinClientRect) {
    struct Case {
        const char* Skin;
        BS Border;
        bool Caption, Transparent;
        TRect Want; // Top -1: the caption's text height
    } Cases[] = {
        {"", BS::bvFrame, false, false, {1, 1, 39, 29}},
        {"", BS::bvRaised, false, false, {1, 1, 39, 29}},
        {"", BS::bvNone, false, false, {0, 0, 40, 30}},
        {"", BS::bvFrame, true, false, {1, 23, 39, 29}},
        {"", BS::bvNone, true, false, {0, 22, 40, 30}},
        // Transparency needs a description.
        {"", BS::bvFrame, false, true, {1, 1, 39, 29}},
        {"nine", BS::bvFrame, false, false, {2, 2, 38, 28}},
        {"look", BS::bvFrame, true, false, {3, 3, 37, 27}},
        {"look", BS::bvNone, true, false, {3, 3, 37, 27}},
        {"look", BS::bvNone, false, false, {0, 0, 40, 30}},
        {"look", BS::bvFrame, false, true, {2, 2, 38, 28}},
        {"look", BS::bvFrame, true, true, {2, -1, 38, 28}},
        {"bgpanel", BS::bvFrame, false, false, {0, 0, 40, 30}},
        {"bgpanel", BS::bvFrame, true, false, {0, 0, 40, 30}},
        // A description of another family is no description.
        {"label", BS::bvFrame, false, false, {1, 1, 39, 29}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::string(C.Skin) + " border " + std::to_string(int(C.Border)) + " caption " +
                     std::to_string(C.Caption) + " transparent " + std::to_string(C.Transparent));
        TspSkinPanel* P = Panel(C.Skin, C.Border, C.Caption, C.Transparent);
        P->SetCaption("Panel");
        auto* Child = ClientChild<THost>(P);
        TRect Want = C.Want;
        // The caption's text height is known only once the panel and its font exist, so the marker
        // in the table is replaced here.
        if (Want.Top == -1) Want.Top = DefaultTextHeight(P, "Panel");
        EXPECT_EQ(P->GetSkinClientRect(), Want);
        // The same rectangle is asked for in three ways: directly, by shrinking the full bounds,
        // and through the aligned child. They have to agree, or children would sit somewhere other
        // than the area the panel reports.
        TRect Adjusted{0, 0, P->Width(), P->Height()};
        P->AdjustClientRect(Adjusted);
        EXPECT_EQ(Adjusted, Want);
        EXPECT_EQ(Child->BoundsRect(), Want);
        delete P;
    }
}

// The group box gets a skin name from its constructor but no skin data here, so the default look
// decides: 22 + 1 = 23 at the top and one frame pixel on the other sides of 60 x 50. The plain
// panel is the counterpart, with no caption mode and its own name and size.
TEST_F(SkinPanelTest, AGroupBoxIsInCaptionModeFromItsConstruction) {
    auto* G = new TspSkinGroupBox(FOwner.get());
    G->SetParent(FHost);
    G->SetBounds(0, 0, 60, 50);
    EXPECT_TRUE(G->CaptionMode());
    EXPECT_EQ(G->SkinDataName, "groupbox");
    EXPECT_EQ(G->GetSkinClientRect(), TRect(1, 23, 59, 49));
    auto* P = new TspSkinPanel(FOwner.get());
    EXPECT_EQ(P->SkinDataName, "panel");
    EXPECT_EQ(P->Width(), 150);
    EXPECT_EQ(P->Height(), 150);
    EXPECT_FALSE(P->CaptionMode());
}

TEST_F(SkinPanelTest, RollingUpKeepsTheCaptionAndRollingDownGivesBackHeightChildrenAndConstraints) {
    TspSkinPanel* P = Panel("", BS::bvFrame, true, false, Bounds(0, 0, 60, 70));
    // The mode only permits rolling; SetRollUpState() does it. The constraints are set before the
    // first roll-up so that there is something to put aside and give back.
    P->SetRollUpMode(true);
    P->Constraints()->SetMinHeight(50);
    P->Constraints()->SetMaxWidth(90);
    auto* Child = ClientChild<THost>(P);
    int Events = 0;
    P->OnChangeRollUpState = [&](TObject*) { ++Events; };

    P->SetRollUpState(true);
    EXPECT_TRUE(P->RollUpState());
    EXPECT_EQ(P->Height(), kspPanelDefaultCaptionHeight + 1);
    // RealHeight holds the full height while the panel is rolled up and is -1 otherwise, so -1
    // must not be taken for a height.
    EXPECT_EQ(P->RealHeight, 70);
    EXPECT_FALSE(Child->Visible());
    // A minimum height of 50 is more than the caption bar needs, so the constraint is cleared for
    // as long as the panel is rolled up.
    EXPECT_EQ(P->Constraints()->MinHeight(), 0);

    P->SetRollUpState(false);
    EXPECT_EQ(P->Height(), 70);
    EXPECT_EQ(P->RealHeight, -1);
    EXPECT_TRUE(Child->Visible());
    EXPECT_EQ(P->Constraints()->MinHeight(), 50) << "the roll-down gives the constraints back";
    EXPECT_EQ(P->Constraints()->MaxWidth(), 90);
    EXPECT_EQ(Events, 2);
    // The children align again.
    P->SetBounds(0, 0, 80, 60);
    // Alignment follows the new size of 80 x 60: one frame pixel off the right and bottom gives 79
    // and 59, and the caption with its frame line gives 23.
    EXPECT_EQ(Child->BoundsRect(), TRect(1, 23, 79, 59));

    // Outside roll-up mode the height never changes, nothing fires and the constraints stay.
    P->SetRollUpMode(false);
    P->SetRollUpState(true);
    EXPECT_FALSE(P->RollUpState());
    EXPECT_EQ(P->Height(), 60);
    EXPECT_EQ(Events, 2);
    EXPECT_EQ(P->Constraints()->MinHeight(), 50);
    // The first panel cannot show this, since its put-aside minimum of 50 equals the current one
    // and restoring it would go unnoticed. This panel has put nothing aside, so a careless restore
    // would wipe out its 40.
    TspSkinPanel* Never = Panel("", BS::bvFrame, true, false, Bounds(0, 0, 60, 70));
    Never->Constraints()->SetMinHeight(40);
    Never->SetRollUpState(true);
    EXPECT_EQ(Never->Constraints()->MinHeight(), 40) << "a panel never rolled up keeps its constraints";
}

// Giving back constraints and changing the height are separate steps. With the mode switched off
// in between, the roll-down still returns the maximum of 100 but leaves the height at the caption
// bar plus one pixel.
TEST_F(SkinPanelTest, TurningRollUpModeOffWhileRolledUpGivesTheConstraintsBackOnTheNextChange) {
    TspSkinPanel* P = Panel("", BS::bvFrame, true, false, Bounds(0, 0, 60, 70));
    P->SetRollUpMode(true);
    P->Constraints()->SetMaxHeight(100);
    P->SetRollUpState(true);
    EXPECT_EQ(P->Constraints()->MaxHeight(), 0);
    P->SetRollUpMode(false);
    P->SetRollUpState(false);
    EXPECT_EQ(P->Constraints()->MaxHeight(), 100);
    EXPECT_EQ(P->Height(), kspPanelDefaultCaptionHeight + 1) << "outside roll-up mode the height stays";
}

// The skin arrives while the panel is rolled up, so the rolled-up height has to be worked out
// again, here as 2 + 2 = 4, without replacing the remembered 70. If 4 were stored as the real
// height, the panel could not be rolled down to its old size.
TEST_F(SkinPanelTest, ASkinChangeWhileRolledUpRollsUpToTheNewFrameAndTheChildrenStillAlignAfterwards) {
    TspSkinPanel* P = Panel("", BS::bvFrame, true, false, Bounds(0, 0, 60, 70));
    P->SetRollUpMode(true);
    auto* Child = ClientChild<THost>(P);
    P->SetRollUpState(true);
    P->SkinDataName = "nine";
    P->SetSkinData(FSkin);
    // The nine slices keep their 2-pixel top and bottom bands.
    EXPECT_EQ(P->Height(), 4);
    EXPECT_EQ(P->RealHeight, 70);
    P->SetRollUpState(false);
    EXPECT_EQ(P->Height(), 70);
    EXPECT_TRUE(Child->Visible());
    P->SetBounds(0, 0, 50, 40);
    // A child still at its old bounds here would mean that the skin change or the roll-down had
    // suspended alignment without resuming it. The margins of 2 turn 50 x 40 into (2, 2, 48, 38).
    EXPECT_EQ(Child->BoundsRect(), TRect(2, 2, 48, 38)) << "alignment was left off";
}

// Host and panel both start at the screen's top left, so screen and panel coordinates are the
// same. The default bar is 22 high, so y = 10 hits it and y = 40 misses. In "captioned" the area
// (3, 0, 9, 3) of a 12-wide picture becomes (3, 0, 57, 3) at a width of 60, so y = 1 hits and y =
// 10 misses.
TEST_F(SkinPanelTest, ACaptionClickTogglesCheckAndRollUp) {
    FHost->SetBounds(0, 0, 120, 100);
    FHost->SetVisible(true);
    struct Case {
        const char* Skin;
        TPoint InCaption, Outside;
    } Cases[] = {
        {"", {10, 10}, {10, 40}},
        // "captioned" puts its caption area over the top band, moved with the panel's width.
        {"captioned", {10, 1}, {10, 10}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Skin);
        TspSkinPanel* P = Panel(C.Skin, BS::bvFrame, true, false, Bounds(0, 0, 60, 60));
        P->SetCaption("Caption");
        P->SetCheckedMode(true);
        P->SetRollUpMode(true);
        // Messages are pumped before the first click so that the new panel is shown, and after
        // each click so that it has been handled before the state is read.
        Pump();
        Display().Click(C.Outside.X, C.Outside.Y);
        Pump();
        EXPECT_FALSE(P->Checked());
        EXPECT_FALSE(P->RollUpState());
        // With both modes on, a single click changes both states; neither takes the click away
        // from the other.
        Display().Click(C.InCaption.X, C.InCaption.Y);
        Pump();
        EXPECT_TRUE(P->Checked());
        EXPECT_TRUE(P->RollUpState());
        // The next panel takes the same place, so this one has to go or it could receive the
        // clicks meant for its successor.
        delete P;
    }
}

// All eight combinations are tried. The value is set twice because the event also fires when
// nothing changes, giving a count of 2 each time. The condition reads as (CheckedMode &&
// AutoEnabled) ? Value : true, so the child ends up disabled in one combination: both flags on and
// the value false.
TEST_F(SkinPanelTest, OnCheckedAlwaysFiresAndChildrenFollowOnlyInCheckedModeWithAutoEnabledControls) {
    for (bool CheckedMode : {false, true})
        for (bool AutoEnabled : {false, true})
            for (bool Value : {false, true}) {
                SCOPED_TRACE(std::to_string(CheckedMode) + std::to_string(AutoEnabled) +
                             std::to_string(Value));
                TspSkinPanel* P = Panel("", BS::bvFrame, true, false);
                auto* Child = ClientChild<THost>(P);
                P->SetCheckedMode(CheckedMode);
                P->AutoEnabledControls = AutoEnabled;
                int Fired = 0;
                P->OnChecked = [&](TObject* S) {
                    EXPECT_EQ(S, P);
                    ++Fired;
                };
                P->SetChecked(Value);
                P->SetChecked(Value);
                EXPECT_EQ(Fired, 2);
                EXPECT_EQ(P->Checked(), Value);
                EXPECT_EQ(Child->Enabled(), CheckedMode && AutoEnabled ? Value : true);
                delete P;
            }
}

// Two opposite corners are enough to tell the styles apart, since raised and lowered differ in
// which side is light. The face colour at (1, 1) shows that the line is one pixel wide.
TEST_F(SkinPanelTest, TheDefaultLookDrawsTheBorderStyle) {
    const TColor Face = ButtonFace(), Shadow = ColorToRGB(clBtnShadow), Light = ColorToRGB(clBtnHighlight);
    struct Case {
        BS Border;
        TColor TopLeft, BottomRight;
    } Cases[] = {
        {BS::bvFrame, Shadow, Shadow},
        {BS::bvRaised, Light, Shadow},
        {BS::bvLowered, Shadow, Light},
        {BS::bvNone, Face, Face},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(int(C.Border));
        TspSkinPanel* P = Panel("", C.Border, false, false);
        auto B = Render(P);
        EXPECT_EQ(At(*B, 0, 0), C.TopLeft);
        EXPECT_EQ(At(*B, 39, 29), C.BottomRight);
        EXPECT_EQ(At(*B, 1, 1), Face);
        EXPECT_EQ(At(*B, 20, 15), Face);
        delete P;
    }
}

TEST_F(SkinPanelTest, TheDefaultCaptionBarFollowsTheBorderStyle) {
    const TColor Face = ButtonFace(), Shadow = ColorToRGB(clBtnShadow), Light = ColorToRGB(clBtnHighlight);
    struct Case {
        BS Border;
        std::vector<std::pair<TPoint, TColor>> Pixels;
    } Cases[] = {
        // (0, 0, 60, 22): a shadow line all round, highlight inside at the top left, face at the
        // bottom right.
        {BS::bvFrame, {{{0, 0}, Shadow}, {{59, 21}, Shadow}, {{1, 1}, Light}, {{58, 20}, Face}}},
        // (1, 1, 59, 22): sunken, with a raised line inside.
        {BS::bvRaised, {{{1, 1}, Shadow}, {{58, 21}, Light}, {{2, 2}, Light}, {{57, 20}, Shadow}}},
        {BS::bvNone, {{{0, 0}, Face}, {{1, 1}, Shadow}, {{58, 21}, Light}, {{57, 20}, Shadow}}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(int(C.Border));
        TspSkinPanel* P = Panel("", C.Border, true, false, Bounds(0, 0, 60, 40));
        // Checked mode is what puts the box into the bar; the panel stays unchecked, so the box is
        // expected to be empty.
        P->SetCheckedMode(true);
        auto B = Render(P);
        for (auto [Pt, Want] : C.Pixels)
            EXPECT_EQ(At(*B, Pt.X, Pt.Y), Want) << Pt.X << "," << Pt.Y;
        // The check box: 14 x 14 at x = 5, centred in the bar's text area (2 .. 20).
        EXPECT_EQ(At(*B, 5, 4), Shadow);
        // The box covers 5 to 5 + 14 - 1 = 18 across. Down, the middle of 2 .. 20 is 11, and 11 -
        // 7 = 4 makes it 4 to 17, so (5, 4) and (18, 17) are its outer corners.
        EXPECT_EQ(At(*B, 18, 17), Shadow);
        EXPECT_EQ(At(*B, 6, 5), Face);
        delete P;
    }
}

// The 12 x 12 picture is repeated from the panel's top left and cut off at the far edges, as 30 x
// 20 is no multiple of 12: pixel (25, 13) shows picture pixel (1, 1). Caption mode and text are
// set to prove that neither leaves a mark. ASSERT stops at the first wrong pixel instead of
// reporting hundreds.
TEST_F(SkinPanelTest, ABackgroundPictureCoversThePanelWithoutFrameOrCaption) {
    TspSkinPanel* P = Panel("bgpanel", BS::bvFrame, true, false, Bounds(0, 0, 30, 20));
    P->SetCaption("Caption");
    auto B = Render(P);
    for (int Y = 0; Y < 20; ++Y)
        for (int X = 0; X < 30; ++X)
            ASSERT_EQ(At(*B, X, Y), Look(X % 12, Y % 12)) << X << "," << Y;
}

// The client piece is 4 x 4 and starts at (2, 10) in the picture, 2 pixels into slices that begin
// at row 8. It repeats from the panel's corner, so (9, 8) shows (2 + 1, 10 + 0) = (3, 10), and no
// frame pixel may appear.
TEST_F(SkinPanelTest, ABorderlessPanelInTheNineSliceModeIsCoveredByItsClientPiece) {
    TspSkinPanel* P = Panel("nine", BS::bvNone, false, false, Bounds(0, 0, 10, 9));
    auto B = Render(P);
    for (int Y = 0; Y < 9; ++Y)
        for (int X = 0; X < 10; ++X)
            ASSERT_EQ(At(*B, X, Y), Coded(2 + X % 4, 10 + Y % 4)) << X << "," << Y;
}

TEST_F(SkinPanelTest, ThePaintPanelsOwnerPaintsTheSkinClientRect) {
    for (const char* Skin : {"", "nine"}) {
        SCOPED_TRACE(Skin);
        auto* P = new TspSkinPaintPanel(FOwner.get());
        P->SetParent(FHost);
        P->SetBounds(0, 0, 20, 16);
        P->SkinDataName = Skin;
        if (*Skin) P->SetSkinData(FSkin);
        std::vector<TRect> Painted;
        // Filling the rectangle with black lets the pixel checks separate the handler's area from
        // the frame: (5, 5) lies inside for both looks and (0, 0) outside.
        P->OnPanelPaint = [&](TCanvas* C, const TRect& R) {
            Painted.push_back(R);
            C->Brush()->SetColor(clBlack);
            C->FillRect(R);
        };
        auto B = Render(P);
        // One drawing must call the handler exactly once; ASSERT is needed because the next line
        // reads Painted[0].
        ASSERT_EQ(Painted.size(), 1u);
        EXPECT_EQ(Painted[0], P->GetSkinClientRect());
        EXPECT_EQ(At(*B, 0, 0), *Skin ? Coded(0, 8) : ColorToRGB(clBtnShadow));
        EXPECT_EQ(At(*B, 5, 5), TColor(0));
        delete P;
    }
}

// The panel is drawn without and with a caption and the two pictures are compared, so any
// difference is text. Caption mode is off throughout. "look" has the same frame as "captioned" but
// no caption area, and must therefore come out unchanged.
TEST_F(SkinPanelTest, ASkinCaptionAreaShowsTheCaptionWhateverTheCaptionMode) {
    for (const char* Skin : {"captioned", "look"}) {
        SCOPED_TRACE(Skin);
        TspSkinPanel* P = Panel(Skin, BS::bvFrame, false, false, Bounds(0, 0, 60, 30));
        auto Empty = Render(P);
        P->SetCaption("WWW");
        auto Shown = Render(P);
        int Changed = 0;
        for (int Y = 0; Y < 30; ++Y)
            for (int X = 0; X < 60; ++X)
                if (At(*Empty, X, Y) != At(*Shown, X, Y)) {
                    ++Changed;
                    EXPECT_LT(Y, 3) << "only the caption area, in the top band";
                }
        if (std::string(Skin) == "captioned")
            EXPECT_GT(Changed, 0);
        else
            EXPECT_EQ(Changed, 0) << "no caption area, no caption";
        delete P;
    }
}

// At a width of 100 the caption area ends before x = 98, so right-aligned ink may reach 97. With
// the arrow, 98 - 12 = 86 is the first arrow column and the text may reach 85. The limits are
// ranges because the ink's width and side gaps depend on the font.
TEST_F(SkinPanelTest, TheSkinCaptionIsPlacedByTheDescriptionsAlignment) {
    // The caption area (2, 1, 18, 11) grows with the panel: (2, 1, 98, 11) at a width of 100.
    struct Case {
        const char* Alignment;
        bool RollUp;
        int MinLeft, MaxLeft, MinRight, MaxRight; // where the text's ink starts and ends
    } Cases[] = {
        {"taleftjustify", false, 2, 4, 15, 30},
        {"tarightjustify", false, 70, 82, 95, 97},
        // The roll-up arrow takes the last 12 pixels; the text ends before it.
        {"tarightjustify", true, 58, 70, 83, 85},
        {"tacenter", false, 35, 47, 53, 65},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::string(C.Alignment) + (C.RollUp ? " roll-up" : ""));
        // The alignment is the description's: write it into a copy of the skin.
        std::string Ini = ComposeSkinIni(ExtraPictures(), ExtraControls());
        // The number 22 is the length of the searched line including its line break. If that line
        // is changed in ExtraControls() alone, find() returns npos and replace() throws.
        Ini.replace(Ini.find("captionrect=2,1,18,11\n"), 22,
                    "captionrect=2,1,18,11\nalignment=" + std::string(C.Alignment) + "\n");
        FFolder.Write("Aligned.ini", Ini);
        auto* Skin = new TspSkinData(FOwner.get());
        Skin->LoadFromFile(FFolder / "Aligned.ini");
        auto* P = new TspSkinPanel(FOwner.get());
        P->SetParent(FHost);
        P->SetBounds(0, 0, 100, 40);
        P->UseSkinFont = false;
        P->SkinDataName = "band";
        P->SetCaption("Mm");
        P->SetRollUpMode(C.RollUp);
        P->SetSkinData(Skin);
        auto B = Render(P);
        int First = -1, Last = -1, Arrow = 0;
        // Columns are walked from left to right, so the first ink met sets First and the latest
        // sets Last. Rows 1 to 10 are those of the caption area.
        for (int X = 0; X < 100; ++X)
            for (int Y = 1; Y < 11; ++Y)
                if (At(*B, X, Y) != TColor(0xFFFFFF)) {
                    if (C.RollUp && X >= 86) {
                        ++Arrow;
                        continue;
                    }
                    if (First < 0) First = X;
                    Last = X;
                }
        EXPECT_GE(First, C.MinLeft);
        EXPECT_LE(First, C.MaxLeft);
        EXPECT_GE(Last, C.MinRight);
        EXPECT_LE(Last, C.MaxRight);
        if (C.RollUp) EXPECT_GT(Arrow, 0) << "the arrow";
        // Compares the gaps on both sides: First - 2 on the left and 97 - Last on the right, 97
        // being the last column of the area. Ink from 40 to 59 would give 38 and 38.
        if (std::string(C.Alignment) == "tacenter") EXPECT_NEAR(First - 2, 97 - Last, 3);
        // The panel goes before the skin it draws with, so it never holds a deleted one.
        delete P;
        delete Skin;
    }
}

TEST_F(SkinPanelTest, TransparentLooksDrawTheirOutlineOverTheParent) {
    // The outline uses the shadow colour of the skin's own palette, not the system one that the
    // default look takes.
    const TColor Shadow = ColorToRGB(FSkin->SkinColors->cBtnShadow);
    const TColor Host = ColorToRGB(kHostColor);
    struct Case {
        BS Border;
        bool Caption;
        std::vector<std::pair<TPoint, TColor>> Pixels;
    } Cases[] = {
        {BS::bvFrame, false, {{{0, 0}, Shadow}, {{39, 29}, Shadow}, {{5, 5}, Host}}},
        {BS::bvNone, false, {{{0, 0}, Host}, {{39, 29}, Host}, {{5, 5}, Host}}},
        // The group box outline: the bottom and the sides below the caption line.
        {BS::bvFrame, true, {{{0, 29}, Shadow}, {{39, 29}, Shadow}, {{0, 0}, Host}, {{20, 25}, Host}}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::to_string(int(C.Border)) + " caption " + std::to_string(C.Caption));
        TspSkinPanel* P = Panel("look", C.Border, C.Caption, true);
        auto B = Render(P);
        for (auto [Pt, Want] : C.Pixels)
            EXPECT_EQ(At(*B, Pt.X, Pt.Y), Want) << Pt.X << "," << Pt.Y;
        delete P;
    }
}

// The expected points come from the bounds below. The group box starts at y = 60 and the bottom
// row of its caption bar is row 21, so its line is at 81. The check box starts 5 pixels into the
// panel at x = 80, so it covers x = 85 to 98 and its sign can be met at 92. The host point at x =
// 200 is clear of the panels, which end at 170.
TEST_F(SkinPanelTest, PanelsToLookAt) {
    FHost->SetBounds(0, 0, 240, 120);
    FHost->SetVisible(true);
    auto* Plain = Panel("", BS::bvFrame, false, false, Bounds(4, 4, 70, 50));
    auto* Captioned = Panel("", BS::bvRaised, true, false, Bounds(80, 4, 90, 50));
    Captioned->SetCaption("Caption");
    Captioned->SetCheckedMode(true);
    Captioned->SetChecked(true);
    Captioned->SetRollUpMode(true);
    auto* Skinned = Panel("look", BS::bvFrame, false, false, Bounds(4, 60, 70, 50));
    auto* Group = new TspSkinGroupBox(FOwner.get());
    Group->SetParent(FHost);
    Group->SetBounds(80, 60, 90, 50);
    Group->SetCaption("Group");
    Pump();
    // The picture is saved before the pixels are checked, so it is there to look at when one of
    // them is wrong.
    EXPECT_TRUE(SaveScreen("skin-panels.png"));
    ExpectScreen({
        {"the framed panel's outer line", Plain->Left(), Plain->Top(), ColorToRGB(clBtnShadow)},
        {"the framed panel's face", 40, 30, ButtonFace()},
        {"the caption's check sign", 92, 16, clBlack},
        {"the caption's roll-up arrow", 163, 14, clBlack},
        {"the skinned panel's corner", Skinned->Left() + 1, Skinned->Top() + 1, kLookCorner},
        {"the skinned panel's top band", 40, 61, kLookBand},
        {"the group box's caption line", 100, 81, ColorToRGB(clBtnShadow)},
        {"the host beside the panels", 200, 60, kHostColor},
    });
}

} // namespace
} // namespace skin_controls_test
