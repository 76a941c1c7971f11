// Pictures of the rich lists, the office combo, the link bar, the extended toolbar and the extended
// menu, written to build/pngs for a person to look at: with the fixture skin and without a skin.
#include "ItemListTestSupport.h"

#include "skin/extra/SkinHorzListBox.h"
#include "skin/extra/SkinLinkBar.h"
#include "skin/extra/SkinMenuEx.h"
#include "skin/extra/SkinOfficeComboBox.h"
#include "skin/extra/SkinOfficeListBox.h"
#include "skin/extra/SkinToolBarEx.h"

#include <gtest/gtest.h>

using namespace skin_item_list_test;

namespace {

// Builds one form full of item controls, saves the screen as a PNG and then checks a few pixels,
// so a person can judge the look while the test still catches a lost selection. Each test calls
// Build once, with or without the fixture skin, then takes the picture, then calls
// ExpectTheChoicesShown. That last step reads the combo and menu pointers which Build stores at
// its end, so it cannot run first. The probe points are fixed screen positions tied to the
// rectangles in Build.
class ExtraListsPictureTest : public ItemListTest {
protected:
    void Build(bool Skinned) {
        const std::string Skin = Skinned ? "listbox" : "";
        TspPngImageList* Small = MakeIcons(FOwner.get(), 8, 16);
        TspPngImageList* Large = MakeIcons(FOwner.get(), 6, 40);

        auto* List = Place<TspSkinOfficeListBox>(TRect{10, 10, 170, 200}, Skin);
        List->SetImages(Small);
        // The first column is a flag: H makes a header, D a disabled entry, and an empty string
        // leaves an ordinary row, since its first character is the terminating zero.
        const char* Rows[][3] = {{"H", "", "Recent discs"},       {"", "Disc one", "Chapters"},
                                 {"", "Disc two", "Four titles"}, {"D", "", "Disabled entry"},
                                 {"H", "", "Profiles"},           {"", "", "Lossless"},
                                 {"", "", "Compressed"},          {"", "", "Portable player"}};
        int Image = 0;
        for (auto& R : Rows) {
            TspSkinOfficeItem* It = List->Items()->Add();
            It->SetHeader(R[0][0] == 'H');
            It->SetEnabled(R[0][0] != 'D');
            It->SetTitle(R[1]);
            It->SetCaption(R[2]);
            // The condition increments Image before the index is taken, and headers do not count.
            // Disc one therefore gets icon 1, Lossless (the fourth non-header row) gets icon 4,
            // and the others get -1.
            if (!It->Header()) It->SetImageIndex(Image++ % 3 == 0 ? Image % 8 : -1);
        }
        List->SetItemIndex(2);

        auto* Horz = Place<TspSkinHorzListBox>(TRect{180, 10, 470, 100}, Skin);
        Horz->SetImages(Large);
        for (int I = 0; I < 5; ++I) {
            TspSkinHorzItem* It = Horz->Items()->Add();
            It->SetCaption("Cell " + std::to_string(I));
            It->SetImageIndex(I);
        }
        Horz->SetItemIndex(1);

        auto* Links = Place<TspSkinLinkBar>(TRect{180, 110, 330, 262}, Skin);
        Links->SetImages(Small);
        Links->SetGlowEffect(true);
        for (const char* C : {"H:Tasks", "Open a disc", "Convert", "Settings", "H:Help", "About"}) {
            TspSkinLinkBarItem* It = Links->Items()->Add();
            const std::string S = C;
            // The H: prefix marks a header and is cut off before the caption is set.
            It->SetHeader(S.rfind("H:", 0) == 0);
            It->SetCaption(It->Header() ? S.substr(2) : S);
            // Count already includes the new item, so "Open a disc", the second one added, gets
            // icon 2.
            if (!It->Header()) It->SetImageIndex(Links->Items()->Count() % 8);
        }
        const TRect Hot = Links->Items()->Item(2)->ItemRect;
        // Rests the pointer on "Convert", halfway down its rectangle, so that the picture includes
        // a link under the mouse.
        MoveTo(Links, Hot.Left + 20, (Hot.Top + Hot.Bottom) / 2);

        auto* Bar = Place<TspSkinToolBarEx>(TRect{10, 270, 470, 354}, Skinned ? "resizetoolpanel" : "");
        Bar->SetImages(Large);
        for (int I = 0; I < 6; ++I)
            Bar->Items()->Add()->SetImageIndex(I);
        Bar->Items()->Item(4)->SetEnabled(false);
        Bar->SetAutoSize(true);
        Bar->MenuExPosition = spmpTop;
        Pump();
        Render(Bar);
        // The item's rectangle is read only after the bar has its images, its automatic size and a
        // first painting.
        const TRect Icon = Bar->Items()->Item(1)->ItemRect;
        Bar->TestActive(Icon.Left + 5, Icon.Top + 5);

        auto* Combo = Place<TspSkinOfficeComboBox>(TRect{340, 110, 470, 151}, Skinned ? "combobox" : "");
        Combo->SetImages(Small);
        for (int I = 0; I < 6; ++I) {
            TspSkinOfficeItem* It = Combo->Items()->Add();
            It->SetHeader(I == 0);
            It->SetTitle(I ? "Profile " + std::to_string(I) : "");
            It->SetCaption(I ? "44.1 kHz stereo" : "Profiles");
            It->SetImageIndex(I);
        }
        Combo->SetItemIndex(2);
        // Fewer than the six items, so the open list cannot show them all at once.
        Combo->SetDropDownCount(4);
        Combo->DropDown();

        auto* Menu = new TspSkinMenuEx(FOwner.get());
        if (Skinned) Menu->SetSkinData(FSkin);
        Menu->SetImages(Small);
        // Seven items in four columns leave the second row one short.
        Menu->SetColumnsCount(4);
        for (int I = 0; I < 7; ++I)
            Menu->Items()->Add()->ImageIndex = I;
        Menu->Popup(Bar);
        Menu->PopupWindow()->FindRight();
        Menu->PopupWindow()->FindRight();
        Pump();
        FCombo = Combo;
        FMenu = Menu;
    }
    // The chosen rows of the list, the cell strip and the dropped combo list show the selection
    // colour; the combo's list and the menu stay open.
    void ExpectTheChoicesShown(TColor Selection) {
        EXPECT_TRUE(FCombo->DroppedDown());
        // The assertion leaves this helper before the next line would use a null window.
        ASSERT_NE(FMenu->PopupWindow(), nullptr);
        EXPECT_TRUE(FMenu->PopupWindow()->Visible());
        // Screen coordinates: moving a control in Build, or changing its rows, means moving its
        // point here too.
        const struct {
            const char* What;
            int X, Y;
        } Spots[] = {
            {"the list's third row", 80, 80},
            {"the strip's second cell", 265, 70},
            {"the dropped list's chosen row", 400, 217},
        };
        for (const auto& S : Spots)
            EXPECT_EQ(ScreenAt(S.X, S.Y), Selection) << S.What;
        // Guards against a strip painted entirely in the selection colour, which would pass the
        // check of the second cell.
        EXPECT_NE(ScreenAt(200, 70), Selection) << "the strip's first cell is not chosen";
    }
    TspSkinOfficeComboBox* FCombo = nullptr;
    TspSkinMenuEx* FMenu = nullptr;
};

TEST_F(ExtraListsPictureTest, WithoutASkin) {
    Build(false);
    // Saved before the colour checks, so a failing check still leaves a picture to look at.
    ASSERT_TRUE(Display().SaveScreenPng(PngPath("skin-extra-lists.png")));
    // clHighlight names a system colour, so it is resolved to real RGB before being compared with
    // a screen pixel.
    ExpectTheChoicesShown(ColorToRGB(clHighlight));
}

TEST_F(ExtraListsPictureTest, WithTheFixtureSkin) {
    Build(true);
    ASSERT_TRUE(Display().SaveScreenPng(PngPath("skin-extra-lists-fixture.png")));
    ExpectTheChoicesShown(TColor(0x00C000)); // the fixture skin's selection colour
}

} // namespace
