// A demonstration form of the library's bars, painted with the fixture skin and without a skin and
// saved as pictures under pngs/ to be looked at: a scrolled tool bar, a cool bar, a control bar, a
// header control, a buttons bar with a splitter beside it, and a live splitter.
#include "tests/skin/bases/SkinControlFixture.h"
#include "tests/support/TestPaths.h"

#include "platform/gui/Forms.h"
#include "skin/controls/InstallSkinControls.h"
#include "skin/controls/SkinButtonsBar.h"
#include "skin/controls/SkinControlBar.h"
#include "skin/controls/SkinCoolBar.h"
#include "skin/controls/SkinHeaderControl.h"
#include "skin/controls/SkinSplitter.h"
#include "skin/controls/SkinToolBar.h"

#include <filesystem>

using namespace skin_controls_test;

namespace {

// Paints a 40 by 40 sheet that holds all the parts the descriptions cut out. The upper left 20 by
// 20 square has a 2-pixel border, so (1,5) is dark and (5,5) light; the strip at columns 20 to 23
// is the grip, and rows from 20 down are striped. The tests run from the bottom half upwards, so
// their order matters.
TColor DemoPicture(int X, int Y) {
    if (Y >= 20) return (X + Y) % 4 < 2 ? 0xB08040 : 0xD0A060; // band frames
    if (X >= 20) return X < 24 ? 0x404040 : 0x30A0E0;          // grip strip and a splitter
    return X < 2 || X >= 18 || Y < 2 || Y >= 18 ? 0x603000 : 0xF0E0D0;
}

class SkinLibraryBarsLooksTest : public SkinControlTest {
protected:
    std::vector<TExtraPicture> ExtraPictures() const override { return {{"demo.bmp", 40, 40, DemoPicture}}; }
    std::vector<TExtraControl> ExtraControls() const override {
        // Pictures are counted from 0 and the extra one follows the fixture's own, so their number
        // is its index.
        const std::string P = "pictureindex=" + std::to_string(kFixturePictures) + "\n";
        // These rectangles must agree with DemoPicture: 0,20,40,40 is the striped half, 20,0,24,20
        // the grip strip, and both splitters start at column 24.
        return {
            {"controlbar:controlbar", P + "skinrect=0,0,20,20\nclientrect=2,2,18,18\nlefttoppoint=2,2\n"
                                          "righttoppoint=18,2\nleftbottompoint=2,18\nrightbottompoint=18,18\n"
                                          "itemrect=0,20,40,40\nhgriprect=20,0,24,4\nvgriprect=20,0,24,20\n"},
            {"vsplitter:splitter", P + "skinrect=24,0,30,20\nlefttoppoint=0,2\nleftbottompoint=0,18\n"},
            {"hsplitter:splitter", P + "skinrect=24,0,40,6\nlefttoppoint=2,0\nrighttoppoint=14,0\n"}};
    }

    // Builds the same form for both tests; only the skin passed to each control differs, and a
    // null one gives the plain look. Controls aligned to the same side are placed by their
    // position, so creation order and the Left values set here shape the layout.
    void Demo(bool Skinned, const char* File) {
        InstallSkinControls();
        TspSkinData* Skin = Skinned ? FSkin : nullptr;
        auto* F = new TForm(FOwner.get());
        F->SetBounds(0, 0, 420, 300);
        auto* Tool = new TspSkinToolBar(F);
        Tool->CanScroll = true;
        Tool->SetAlign(alTop);
        Tool->SetParent(F);
        // Twelve buttons 40 pixels apart end at 11 * 40 + 38 = 478, beyond the form's width of
        // 420, so the bar has something to scroll.
        for (int I = 0; I < 12; ++I) {
            auto* B = new TspSkinSpeedButton(F);
            B->SetCaption("T" + std::to_string(I));
            B->SetBounds(I * 40, 0, 38, 22);
            B->SetParent(Tool);
        }
        Tool->SetSkinData(Skin);
        auto* Cool = new TspSkinCoolBar(F);
        Cool->SetAlign(alTop);
        Cool->SetBounds(0, 0, 420, 28);
        Cool->SetParent(F);
        for (const char* Text : {"Find", "Go"}) {
            auto* C = new THost(F);
            C->SetBounds(0, 0, 90, 20);
            C->SetColor(clWindow);
            TCoolBand* Band = Cool->Bands()->Add();
            Band->SetText(Text);
            // Keeps the second band on the first one's row instead of starting a new one.
            Band->SetBreak(false);
            Band->SetControl(C);
        }
        Cool->SetSkinData(Skin);
        auto* Bar = new TspSkinControlBar(F);
        Bar->SetAlign(alTop);
        Bar->SetHeight(30);
        Bar->SetParent(F);
        for (int I = 0; I < 2; ++I) {
            auto* C = new THost(F);
            // The two hosts stand at 20 and 140 and are 90 wide, which leaves 30 pixels between
            // them.
            C->SetBounds(20 + I * 120, 2, 90, 22);
            C->SetColor(clWindow);
            C->SetParent(Bar);
        }
        Bar->SetSkinData(Skin);
        auto* Header = new TspSkinHeaderControl(F);
        Header->SetParent(F);
        Header->SetAlign(alTop);
        for (const char* Text : {"Name", "Size", "A caption far wider than its section"}) {
            THeaderSection* S = Header->Sections()->Add();
            S->SetText(Text);
            // The last caption is far too long for 90 pixels, so the picture also shows how a
            // header treats text that does not fit.
            S->SetWidth(90);
        }
        Header->SetSkinData(Skin);
        auto* Buttons = new TspSkinButtonsBar(F);
        Buttons->SetParent(F);
        for (int S = 0; S < 3; ++S) {
            TspButtonBarSection* Sec = Buttons->Sections()->Add();
            Sec->SetText("Section " + std::to_string(S));
            for (int I = 0; I < 4; ++I)
                Sec->Items()->Add()->SetText("Item " + std::to_string(I));
        }
        // Opens the middle section, so that headers of closed sections are there both before and
        // after it.
        Buttons->SetSectionIndex(1);
        Buttons->SetSkinData(Skin);
        auto* Split = new TspSkinSplitter(F);
        // Set before the parent, so that the splitter takes its place to the right of the buttons
        // bar.
        Split->SetLeft(200);
        Split->SetParent(F);
        Split->SetSkinData(Skin);
        auto* Right = new THost(F);
        Right->SetAlign(alRight);
        Right->SetWidth(100);
        Right->SetColor(clWindow);
        Right->SetParent(F);
        auto* Live = new TspSkinSplitterEx(F);
        Live->SetAlign(alRight);
        // A position left of the 100-pixel panel puts this splitter on the panel's inner side,
        // where it can resize it.
        Live->SetLeft(200);
        Live->SetParent(F);
        Live->SetSkinData(Skin);
        F->Show();
        // Done after the form is shown, when the tool bar has its real width to compare with its
        // buttons. The click then scrolls the bar, which the last expectation confirms.
        Tool->GetScrollInfo();
        Tool->ButtonClick(2);
        // Lets waiting messages run, so that painting is done before the screen is saved.
        Pump();
        std::filesystem::create_directories(testing_support::BinaryDir() + "/pngs");
        EXPECT_TRUE(Display().SaveScreenPng(testing_support::BinaryDir() + "/pngs/" + File));
        EXPECT_TRUE(Tool->ScrollButtonsVisible());
        EXPECT_GT(Tool->ScrollPosition(), 0);
    }
};

TEST_F(SkinLibraryBarsLooksTest, WithTheFixtureSkin) {
    Demo(true, "library-bars-skinned.png");
}

TEST_F(SkinLibraryBarsLooksTest, WithoutASkin) {
    Demo(false, "library-bars-plain.png");
}

} // namespace
