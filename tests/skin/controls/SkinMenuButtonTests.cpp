// The skinned menu button: which presses open its menus, the events around them, the keys, the state
// after a menu closed, and its default faces.
#include "skin/controls/SkinMenuButton.h"
#include "tests/skin/controls/MenuButtonTestFixture.h"

#include "platform/win/Keys.h"

namespace skin_controls_test {
namespace {

// Drives a 60 x 24 button with pointer and key input and compares its state, its rendered pixels
// and a log of its events with what each case expects. A press that opens a menu sets Tracking and
// keeps the button down until CloseMenu ends it. The arrow strip is the rightmost 15 pixels, from
// x 45 on, and many of the positions used here rest on that. Tests that loop over cases make a new
// button each time and delete it at the end, so no state carries over.
class SkinMenuButtonTest : public MenuButtonTest {
protected:
    std::vector<TExtraControl> ExtraControls() const override {
        auto Controls = MenuButtonTest::ExtraControls();
        Controls.push_back({"toolbutton:button", std::string(kStateKeys) + "lefttoppoint=2,2\nrighttoppoint=8,2\n"
                                                                           "leftbottompoint=2,4\nrightbottompoint=8,4\n"});
        return Controls;
    }
    // A 60 x 24 button at (10, 10) of the host with a popup menu, logging its events.
    TspSkinMenuButton* Button(const std::string& Skin = "") {
        return Wired(Make<TspSkinMenuButton>(Skin, Bounds(10, 10, 60, 24)));
    }
};

TEST_F(SkinMenuButtonTest, PlainModeOpensFromAnywhereAndTrackModeOnlyFromTheStrip) {
    // The positions sit on the strip's limits: 44 is the last column of the main part, 45 the
    // first of the strip and 59 the button's last.
    struct Case {
        bool TrackMode;
        int X;      // where the press lands
        bool Opens; // the menu opens and the release does not click
    } Cases[] = {{false, 5, true},  {false, 55, true}, {true, 5, false},
                 {true, 44, false}, {true, 45, true},  {true, 59, true}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << "track " << C.TrackMode << " x " << C.X);
        auto* B = Button();
        B->SetTrackButtonMode(C.TrackMode);
        EXPECT_EQ(B->CanMenuTrack(C.X, 5), C.Opens);
        // Cleared after the setup, so that the log holds only what the press and the release
        // cause.
        FLog.Clear();
        PointAt(B, C.X, 5);
        Press();
        EXPECT_EQ(B->Tracking(), C.Opens);
        EXPECT_TRUE(B->Down());
        Release();
        EXPECT_EQ(B->Down(), C.Opens); // an open menu keeps the button down
        // The whole log is compared, so a click that followed an opening press would fail the
        // case.
        if (C.Opens)
            EXPECT_EQ(FLog.Events, (std::vector<std::string>{"show track menu", "popup shows"}));
        else
            EXPECT_EQ(FLog.Events, std::vector<std::string>{"click"});
        if (C.Opens) CloseMenu();
        delete B;
    }
    // Without any menu nothing opens, in either mode.
    auto* Bare = new TspSkinMenuButton(FOwner.get());
    EXPECT_EQ(Bare->SkinDataName, "toolmenubutton");
    Bare->SetBounds(0, 0, 60, 24);
    // x 55 lies in the strip, where a button with a menu would open it, so only the lack of a menu
    // can make this false.
    EXPECT_FALSE(Bare->CanMenuTrack(55, 5));
}

TEST_F(SkinMenuButtonTest, BothMenusAnnounceThemselvesEachBeforeItShows) {
    auto* B = Button();
    // Button() has already attached the popup menu, so this button has two, and one press opens
    // both, the popup menu first.
    B->SetSkinImagesMenu(ImagesMenu());
    PointAt(B, 20, 5);
    Press();
    EXPECT_EQ(FLog.Events, (std::vector<std::string>{"show track menu", "popup shows", "show track menu",
                                                     "images menu shows"}));
}

TEST_F(SkinMenuButtonTest, AClosedMenuLeavesTheButtonUpAndHotOnlyUnderThePointer) {
    for (bool PointerStays : {false, true}) {
        SCOPED_TRACE(PointerStays);
        auto* B = Button();
        PointAt(B, 20, 5);
        Press();
        Release();
        // The pointer leaves while the menu is still open, so the button has to find out at
        // closing time whether it is still under it.
        if (!PointerStays) PointAway();
        FLog.Clear();
        CloseMenu();
        EXPECT_FALSE(B->Tracking());
        EXPECT_FALSE(B->Down());
        EXPECT_EQ(B->MouseIn(), PointerStays);
        EXPECT_EQ(FLog.Events, std::vector<std::string>{"hide track menu"});
        // The next press opens the menu again.
        PointAt(B, 20, 5);
        // Shows that closing reset the tracking state fully and not just the flags checked above.
        Press();
        EXPECT_TRUE(B->Tracking());
        Release();
        CloseMenu();
        delete B;
    }
}

TEST_F(SkinMenuButtonTest, SpaceOpensThePopupMenuButAButtonWithOnlyAnImagesMenuIgnoresIt) {
    auto* B = Button();
    B->SetCanFocused(true);
    B->SetFocus();
    B->Perform(win::WM_KEYDOWN, win::VK_SPACE, 0);
    EXPECT_TRUE(B->Tracking());
    EXPECT_TRUE(B->Down());
    // The release of the key must not add a click to the log, as the key press has already opened
    // the menu.
    B->Perform(win::WM_KEYUP, win::VK_SPACE, 0);
    EXPECT_EQ(FLog.Events, (std::vector<std::string>{"show track menu", "popup shows"}));
    CloseMenu();
    // Enter with the menu closed clicks.
    FLog.Clear();
    B->Perform(win::WM_KEYUP, win::VK_RETURN, 0);
    EXPECT_EQ(FLog.Count("click"), 1);

    auto* Images = Make<TspSkinMenuButton>("", Bounds(80, 10, 60, 24));
    Images->SetSkinImagesMenu(ImagesMenu());
    // This button is not passed through Wired, so its event is logged by hand; otherwise the empty
    // log below would prove less.
    Images->OnShowTrackMenu = FLog.Notify("show track menu");
    Images->SetCanFocused(true);
    Images->SetFocus();
    FLog.Clear();
    Images->Perform(win::WM_KEYDOWN, win::VK_SPACE, 0);
    Images->Perform(win::WM_KEYUP, win::VK_SPACE, 0);
    EXPECT_TRUE(FLog.Events.empty());
    EXPECT_FALSE(Images->Down());
}

TEST_F(SkinMenuButtonTest, AToolButtonKeepsItsArrowStripInPlainModeAndTheCaptionOutOfIt) {
    auto* B = Button("toolbutton");
    ASSERT_FALSE(B->TrackButtonMode());
    B->SetCaption("");
    // The two renderings differ only in the caption, so any differing pixel comes from the text.
    // The arrow is looked for in the one without text, where the font colour in the strip cannot
    // be a letter.
    auto Empty = Render(B);
    B->SetCaption("WWWWWWWWWWWWWWWWWWWW");
    auto Long = Render(B);
    bool Arrow = false, CaptionInMain = false;
    for (int Y = 0; Y < 24; ++Y)
        for (int X = 0; X < 60; ++X) {
            if (X >= 45) {
                EXPECT_EQ(At(*Empty, X, Y), At(*Long, X, Y)) << X << "," << Y;
                Arrow |= At(*Empty, X, Y) == kFontColor;
            } else
                CaptionInMain |= At(*Long, X, Y) != At(*Empty, X, Y);
        }
    EXPECT_TRUE(Arrow);
    EXPECT_TRUE(CaptionInMain);
}

// The default faces: a probe of the main part (10, 5) and of the strip (52, 1).
TEST_F(SkinMenuButtonTest, DefaultFacesOfBothPartsFollowTheMenuAndThePointer) {
    // With the menu open, plain mode gives both parts one colour, while track mode gives the strip
    // the darker one and the main part a lighter one.
    struct Case {
        bool TrackMode;
        bool Open;
        TColor Main, Strip;
    } Cases[] = {
        {false, false, clBtnFace, clBtnFace},
        {false, true, 0xB59385, 0xB59385},
        {true, true, 0xD2BDB6, 0xB59385},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << "track " << C.TrackMode << " open " << C.Open);
        auto* B = Button();
        B->SetTrackButtonMode(C.TrackMode);
        if (C.Open) {
            // x 55 is in the strip, so the press opens the menu in either mode.
            PointAt(B, 55, 5);
            Press();
        } else
            PointAway();
        auto Face = Render(B);
        EXPECT_EQ(At(*Face, 10, 5), ColorToRGB(C.Main));
        EXPECT_EQ(At(*Face, 52, 1), ColorToRGB(C.Strip));
        // The frame: dark while open, the button shadow at rest.
        EXPECT_EQ(At(*Face, 0, 0), ColorToRGB(C.Open ? TColor(0x800000) : clBtnShadow));
        if (C.Open) {
            Release();
            CloseMenu();
        }
        delete B;
    }
}

} // namespace
} // namespace skin_controls_test
