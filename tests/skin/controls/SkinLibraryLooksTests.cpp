// A demo surface of the library's menu buttons, pickers, labels, gauge, collapsible panels, scroll
// box and scroll panel, radio and check groups and slider, in their default looks and over the fixture skin,
// saved as pictures (library-looks-*.png under pngs/ next to the test program) to be looked at.
#include "skin/controls/SkinButtonGroup.h"
#include "skin/controls/SkinButtonLabel.h"
#include "skin/controls/SkinExPanel.h"
#include "skin/controls/SkinGauge.h"
#include "skin/controls/SkinGraphicButton.h"
#include "skin/controls/SkinMenuButton.h"
#include "skin/controls/SkinScrollBar.h"
#include "skin/controls/SkinScrollBox.h"
#include "skin/controls/SkinScrollPanel.h"
#include "skin/controls/SkinSlider.h"
#include "skin/controls/SkinTextLabel.h"
#include "tests/skin/controls/MenuButtonTestFixture.h"

#include "tests/support/HeadlessGuiTest.h"
#include "tests/support/TestPaths.h"

#include <filesystem>

namespace skin_controls_test {
namespace {

// Fills a 560 x 300 host with one of each kind of control, saves the screen as a picture and
// checks a few of its pixels. SetUp sizes the host, Build places the controls, hands some of them
// the fixture skin on request and ends with the gradient picker's menu open, Save writes the
// picture, and ExpectTheSharedParts probes what looks the same in both tests. Save and the probes
// come after Build because they need that open menu. The probe positions follow from the bounds
// given in Build, so moving a control there means moving its probes too.
class SkinLibraryLooksTest : public MenuButtonTest {
protected:
    std::vector<TExtraControl> ExtraControls() const override {
        auto Controls = MenuButtonTest::ExtraControls();
        // Rectangles are left, top, right, bottom with the last two left out, so the frame picture
        // takes rows 0 to 9 and the progress picture rows 20 to 25. The ranges do not overlap,
        // which lets the skinned test tell from a pixel's row which picture it came from.
        Controls.push_back({"gauge:gauge",
                            "pictureindex=6\nskinrect=0,0,40,10\nprogressarea=2,2,38,8\n"
                            "progressrect=0,20,20,26\nbeginoffset=2\nendoffset=2\nfontcolor=16777215\n"});
        Controls.push_back(
            {"lab:stdlabel", "fontname=Arial\nfontheight=14\nfontcolor=8388608\nactivefontcolor=255\n"});
        Controls.push_back({"sl:slider", "pictureindex=6\nhrulerrect=0,30,20,34\nhthumbrect=0,20,10,30\n"
                                         "edgesize=2\nbgcolor=13160660\npointscolor=8388608\n"});
        return Controls;
    }
    void SetUp() override {
        MenuButtonTest::SetUp();
        FHost->SetBounds(0, 0, 560, 300);
        FHost->SetColor(clBtnFace);
    }
    // Builds the surface; Skinned hands the fixture skin to the controls that have a description in it.
    void Build(bool Skinned) {
        // The parent set here is the host the control appears in; FOwner, given to each
        // constructor, is its owner and a separate relation.
        auto Place = [&](TControl* C, TRect R) {
            C->SetParent(FHost);
            C->SetBoundsRect(R);
        };
        auto* Menu = new TspSkinMenuButton(FOwner.get());
        Menu->SetCaption("Menu");
        // In this mode only a press on the arrow strip opens the menu. Nothing presses this
        // button, so the pictures show it at rest.
        Menu->SetTrackButtonMode(true);
        Place(Menu, Bounds(10, 10, 90, 25));
        Menu->SetSkinPopupMenu(PopupMenu());
        auto* Tool = new TspSkinMenuButton(FOwner.get());
        Tool->SetCaption("Tool");
        Tool->SkinDataName = "toolbutton";
        Place(Tool, Bounds(110, 10, 90, 25));
        auto* Grad = new TspSkinGradientStyleButton(FOwner.get());
        Place(Grad, Bounds(210, 10, kGraphicButtonWidth, 25));
        auto* Pen = new TspSkinPenWidthButton(FOwner.get());
        Place(Pen, Bounds(285, 10, kGraphicButtonWidth, 25));
        auto* Shadow = new TspSkinShadowStyleButton(FOwner.get());
        Place(Shadow, Bounds(355, 10, 55, 25));

        auto* BLabel = new TspSkinButtonLabel(FOwner.get());
        BLabel->SetCaption("Button label");
        BLabel->WebStyle = true;
        Place(BLabel, Bounds(10, 45, 110, 20));
        auto* TLabel = new TspSkinTextLabel(FOwner.get());
        TLabel->Lines()->Add("Text label,");
        TLabel->Lines()->Add("two lines");
        Place(TLabel, Bounds(130, 45, 80, 40));
        auto* Gauge = new TspSkinGauge(FOwner.get());
        Gauge->SetShowPercent(true);
        Gauge->SetValue(60);
        // Right of where the picker's menu opens, so that the picture shows both.
        Place(Gauge, Bounds(325, 45, 85, 20));

        auto* Open = new TspSkinExPanel(FOwner.get());
        Open->SetCaption("Panel");
        Place(Open, Bounds(10, 95, 130, 90));
        auto* Rolled = new TspSkinExPanel(FOwner.get());
        Rolled->SetCaption("Rolled");
        Place(Rolled, Bounds(150, 95, 130, 90));
        // Rolled up only after Place has given the panel its full 130 x 90 bounds, so that it
        // rolls from that size.
        Rolled->SetRollState(true);
        auto* Side = new TspSkinExPanel(FOwner.get());
        Side->SetCaption("Side");
        // The direction is chosen before SetRollState below, so that this panel rolls sideways
        // from the start.
        Side->SetRollKind(rkRollHorizontal);
        Place(Side, Bounds(290, 95, 120, 90));
        Side->SetRollState(true);

        auto* Box = new TspSkinScrollBox(FOwner.get());
        Place(Box, Bounds(10, 195, 150, 80));
        // The rows start at 4, 34, 64 and 94, and the last ends at 118 in a box 80 high. Each also
        // reaches x 204 in a box 150 wide, so there is something to scroll both ways.
        for (int I = 0; I < 4; ++I) {
            auto* Item = new TspSkinButtonLabel(FOwner.get());
            Item->SetCaption("Row " + std::to_string(I + 1));
            Item->SetParent(Box);
            Item->SetBounds(4, 4 + I * 30, 200, 24);
        }
        auto* V = new TspSkinScrollBar(FOwner.get());
        V->SetKind(sbVertical);
        Place(V, Bounds(162, 195, 16, 80));
        auto* H = new TspSkinScrollBar(FOwner.get());
        Place(H, Bounds(10, 277, 150, 16));
        Box->SetVScrollBar(V);
        Box->SetHScrollBar(H);
        // 30 is the distance between two rows, so the picture shows the box moved down from its
        // start.
        Box->VScroll(30);

        auto* Slider = new TspSkinSlider(FOwner.get());
        Place(Slider, Bounds(200, 195, 150, 40));
        Slider->SetValue(40);
        auto* Strip = new TspSkinScrollPanel(FOwner.get());
        Place(Strip, Bounds(200, 245, 200, 30));
        // The items start at 4, 64 and so on up to 304, and the last ends at 360, well past the
        // strip's width of 200.
        for (int I = 0; I < 6; ++I) {
            auto* Item = new TspSkinButtonLabel(FOwner.get());
            Item->SetCaption("Item " + std::to_string(I + 1));
            Item->SetParent(Strip);
            Item->SetBounds(4 + I * 60, 4, 56, 22);
        }
        // Comes after the last item and before the click, so that all six items are in the strip
        // by the time it is scrolled.
        Strip->GetScrollInfo();
        Strip->ButtonClick(1);

        auto* Radio = new TspSkinRadioGroup(FOwner.get());
        Place(Radio, Bounds(420, 10, 130, 95));
        Radio->SetCaption("Radio group");
        Radio->Items()->SetText("One\nTwo\nThree\nFour\nFive");
        Radio->SetColumns(2);
        // Indexes count from 0, so this picks "Three". Five items in two columns make three rows,
        // which puts it at the bottom of the first column, where the probe at (432, 90) looks.
        Radio->SetItemIndex(2);
        auto* Check = new TspSkinCheckGroup(FOwner.get());
        Place(Check, Bounds(420, 115, 130, 95));
        Check->SetCaption("Check group");
        Check->Items()->SetText("Red\nGreen\nBlue");
        // The first and third choices are checked and the second is not, so that the probes cover
        // both states.
        Check->SetCheckedStatus(0, true);
        Check->SetCheckedStatus(2, true);

        // Only these controls get the skin. The pickers, panels, scroll box and both groups keep
        // their default look, and ExpectTheSharedParts relies on that for the groups and the open
        // menu.
        if (Skinned) {
            Tool->SetSkinData(FSkin);
            // The name goes first, because it says which of the skin's descriptions the control
            // takes.
            Gauge->SkinDataName = "gauge";
            Gauge->SetSkinData(FSkin);
            BLabel->SkinDataName = TLabel->SkinDataName = "lab";
            BLabel->SetSkinData(FSkin);
            TLabel->SetSkinData(FSkin);
            Slider->SkinDataName = "sl";
            Slider->SetSkinData(FSkin);
            Strip->SetSkinData(FSkin);
            Strip->SetBounds(Strip->Left(), Strip->Top(), Strip->Width(), Strip->Height());
        }
        Pump();
        // The picker's menu open below it.
        PointAt(Grad, 5, 5);
        // The menu stays open after the release, so the picture and the probes still find it.
        Press();
        Release();
    }
    void Save(const std::string& Name) {
        std::filesystem::create_directories(testing_support::BinaryDir() + "/pngs");
        // A failed save is reported without ending the test, so the pixel checks still run.
        EXPECT_TRUE(Display().SaveScreenPng(testing_support::BinaryDir() + "/pngs/" + Name));
    }
    // What both looks show alike: the picker's menu open with its first swatch, the groups' choices.
    void ExpectTheSharedParts() {
        // Both groups start at x 420, so x 432 lies 12 pixels inside them. The three check probes
        // are 23 pixels apart, one for each choice.
        ExpectScreen({
            {"the open menu's first swatch", 240, 52, TColor(0xEAA883)},
            {"the radio group's third choice", 432, 90, clBlack},
            {"the check group's first choice", 432, 149, clBlack},
            {"the check group's unchecked second", 432, 172, ButtonFace()},
            {"the check group's third choice", 432, 195, clBlack},
        });
    }
};

TEST_F(SkinLibraryLooksTest, DefaultLooks) {
    Build(false);
    Save("library-looks-default.png");
    ExpectTheSharedParts();
    // The gauge at 60 fills that share of its inside (83 pixels within its line): 49 pixels.
    EXPECT_EQ(ScreenAt(326 + 48, 60), TColor(0xD2BDB6)) << "the gauge's last filled column";
    // The fill starts at x 326, one pixel inside the gauge's left edge. 60 percent of 83 is 49.8,
    // cut to 49, so columns 326 to 374 are filled and 375 is the first empty one.
    EXPECT_EQ(ScreenAt(326 + 49, 60), clWhite) << "the gauge's first empty column";
}

TEST_F(SkinLibraryLooksTest, FixtureSkinLooks) {
    Build(true);
    Save("library-looks-skin.png");
    ExpectTheSharedParts();
    // The fixture's picture holds its own place in each pixel (red: column, green: row): the gauge
    // shows its frame picture (rows 0 to 9) with the progress picture (rows 20 to 25) inside.
    const auto Row = [&](int X, int Y) { return (ScreenAt(X, Y) >> 8) & 0xFF; };
    EXPECT_LT(Row(362, 50), 10) << "the gauge's frame";
    EXPECT_GE(Row(328, 50), 20) << "the gauge's progress";
    EXPECT_LT(Row(328, 50), 26) << "the gauge's progress";
}

} // namespace
} // namespace skin_controls_test
