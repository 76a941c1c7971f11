// The skinned menu speed button: the new style's face and strip, the bottom strip, a flat button at
// rest, and the state after its menu closed.
#include "skin/controls/SkinMenuSpeedButton.h"
#include "tests/skin/controls/MenuButtonTestFixture.h"

namespace skin_controls_test {
namespace {

// The new style's slices, shared by the face and the strip descriptions.
const char* const kSliceKeys = "pictureindex=6\nlefttoppoint=2,2\nrighttoppoint=8,2\nleftbottompoint=2,4\n"
                               "rightbottompoint=8,4\nclientrect=2,2,8,4\n";

class SkinMenuSpeedButtonTest : public MenuButtonTest {
protected:
    std::vector<TExtraControl> ExtraControls() const override {
        auto Controls = MenuButtonTest::ExtraControls();
        const std::string Slices = kSliceKeys;
        Controls.push_back({"resizetoolbutton:button", Slices +
                                                           "skinrect=0,0,10,6\nactiveskinrect=10,0,20,6\n"
                                                           "downskinrect=20,0,30,6\n"});
        Controls.push_back({"htracktoolbutton:button", Slices +
                                                           "skinrect=0,12,10,18\nactiveskinrect=10,12,20,18\n"
                                                           "downskinrect=20,12,30,18\n"});
        // A description of another kind under the face's name gives the new style no face.
        Controls.push_back({"noface:panel", "pictureindex=6\nskinrect=0,0,10,6\n"});
        return Controls;
    }
    // A 60 x 40 button at (10, 10) of the host with a popup menu, logging its events.
    TspSkinMenuSpeedButton* Button(const std::string& Skin = "") {
        return Wired(Make<TspSkinMenuSpeedButton>(Skin, Bounds(10, 10, 60, 40)));
    }
};

TEST_F(SkinMenuSpeedButtonTest, NewStyleBottomStripShowsItsOwnDescriptionUnderThePointerAndOpensTheMenu) {
    auto* B = Button("resizetoolbutton");
    B->SetNewStyle(true);
    EXPECT_EQ(B->SkinDataName, "resizetoolbutton");
    B->SetTrackButtonMode(true);
    B->SetTrackPosition(sptpBottom);
    B->SetBounds(10, 10, 60, 40);
    // At rest the face covers the button: its bottom-left corner is the face's.
    auto Rest = Render(B);
    EXPECT_EQ(At(*Rest, 0, 0), ButtonCoded(0, 0));
    EXPECT_EQ(At(*Rest, 0, 39), ButtonCoded(0, 5));
    // Under the pointer the face still covers the whole button and the strip's picture lies over
    // the bottom 15 pixels.
    PointAt(B, 5, 5);
    auto Hot = Render(B);
    EXPECT_EQ(At(*Hot, 0, 0), ButtonCoded(10, 0));
    EXPECT_EQ(At(*Hot, 0, 25), ButtonCoded(10, 12));
    EXPECT_EQ(At(*Hot, 0, 39), ButtonCoded(10, 17));
    EXPECT_EQ(At(*Hot, 0, 24), At(*Hot, 0, 20)); // the face's edge runs on above the strip

    // A press above the strip clicks; a press in it opens the menu.
    Press();
    Release();
    EXPECT_EQ(FLog.Events, std::vector<std::string>{"click"});
    FLog.Clear();
    PointAt(B, 5, 30);
    Press();
    EXPECT_TRUE(B->Tracking());
    Release();
    EXPECT_EQ(FLog.Events, (std::vector<std::string>{"show track menu", "popup shows"}));
    // The open menu shows the strip's down picture.
    EXPECT_EQ(At(*Render(B), 0, 39), ButtonCoded(20, 17));
    CloseMenu();
}

// A skin whose "resizetoolbutton" is not a button description: the new style has no face to draw
// from, and the button keeps to its own default look instead of leaving its place unpainted.
class SkinMenuSpeedButtonNoFaceTest : public MenuButtonTest {
protected:
    std::vector<TExtraControl> ExtraControls() const override {
        return {{"resizetoolbutton:panel", "pictureindex=6\nskinrect=0,0,10,6\n"}};
    }
};

TEST_F(SkinMenuSpeedButtonNoFaceTest, ANewStyleButtonWithoutAFaceDescriptionShowsTheNewStyleDefaultLook) {
    auto* B = Wired(Make<TspSkinMenuSpeedButton>("resizetoolbutton", Bounds(10, 10, 60, 40)));
    B->SetNewStyle(true);
    B->SetTrackButtonMode(true);
    B->SetTrackPosition(sptpBottom);
    auto Rest = Render(B);
    EXPECT_EQ(At(*Rest, 0, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(At(*Rest, 30, 10), ButtonFace());
    // Under the pointer the face and the bottom strip are framed apart, both hot.
    PointAt(B, 5, 5);
    auto Hot = Render(B);
    EXPECT_EQ(At(*Hot, 0, 0), ColorToRGB(TColor(kMenuFaceFrame)));
    EXPECT_EQ(At(*Hot, 30, 10), ColorToRGB(TColor(kMenuFaceHot)));
    EXPECT_EQ(At(*Hot, 30, 24), ColorToRGB(TColor(kMenuFaceFrame))); // the face's bottom edge
    EXPECT_EQ(At(*Hot, 30, 25), ColorToRGB(TColor(kMenuFaceFrame))); // the strip's top edge
    EXPECT_EQ(At(*Hot, 5, 27), ColorToRGB(TColor(kMenuFaceHot)));
}

TEST_F(SkinMenuSpeedButtonTest, AFlatButtonAtRestShowsOnlyItsContentAndMarkerAndHoverBringsTheFace) {
    auto* B = Button();
    B->SetFlat(true);
    B->SetCaption("");
    auto Rest = Render(B);
    EXPECT_EQ(At(*Rest, 0, 0), kMarker);
    EXPECT_EQ(At(*Rest, 10, 20), kMarker);
    // The arrow: clBtnText somewhere in the strip.
    bool Arrow = false;
    for (int Y = 0; Y < 40; ++Y)
        for (int X = 45; X < 60; ++X)
            Arrow |= At(*Rest, X, Y) == ColorToRGB(clBtnText);
    EXPECT_TRUE(Arrow);
    PointAt(B, 5, 5);
    auto Hot = Render(B);
    EXPECT_EQ(At(*Hot, 0, 0), ColorToRGB(TColor(kMenuFaceFrame)));
    EXPECT_EQ(At(*Hot, 10, 20), ColorToRGB(TColor(kMenuFaceHot)));
}

TEST_F(SkinMenuSpeedButtonTest, AfterItsMenuClosedTheButtonIsNotHotUntilThePointerLeavesAndComesBack) {
    auto* B = Button();
    PointAt(B, 5, 5);
    Press();
    Release();
    EXPECT_TRUE(B->Down());
    FLog.Clear();
    CloseMenu();
    EXPECT_EQ(FLog.Events, std::vector<std::string>{"hide track menu"});
    EXPECT_FALSE(B->Down());
    EXPECT_FALSE(B->MouseIn());
    PointAt(B, 6, 6);
    EXPECT_FALSE(B->MouseIn());
    PointAway();
    PointAt(B, 5, 5);
    EXPECT_TRUE(B->MouseIn());
}

// The list button of a tab bar: a "resizetoolbutton" description with an arrow for its marker.
TEST_F(SkinMenuSpeedButtonTest, AnArrowKindReplacesTheMarker) {
    auto* B = Button("resizetoolbutton");
    B->SetBounds(10, 10, 15, 20);
    auto Marker = Render(B);
    B->DrawArrow = true;
    B->ArrowKind = 4;
    auto Down = Render(B);
    B->ArrowKind = 2;
    auto Right = Render(B);
    auto Differ = [](TBitmap& L, TBitmap& R) {
        for (int Y = 0; Y < 20; ++Y)
            for (int X = 0; X < 15; ++X)
                if (At(L, X, Y) != At(R, X, Y)) return true;
        return false;
    };
    EXPECT_TRUE(Differ(*Marker, *Down));
    EXPECT_TRUE(Differ(*Down, *Right));
    EXPECT_EQ(At(*Down, 0, 0), ButtonCoded(0, 0)); // the face stays
}

} // namespace
} // namespace skin_controls_test
