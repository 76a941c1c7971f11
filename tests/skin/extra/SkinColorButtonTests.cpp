/*
 * Checks that the two colour buttons build their swatch menus, find the current colour in them and
 * take a new one from a pick. Picks are made by setting the menu's index and calling the click
 * handler directly; only the picture test shows the menu on the screen. A pick ends in the
 * button's colour value and in OnChangeColor, which the fixture records in Told. The last menu
 * entry goes through the colour dialog instead, so its clicks are scripted before the pick.
 */
#include "skin/controls/SkinButton.h"
#include "skin/extra/SkinColorButton.h"
#include "skin/extra/SkinColorDialog.h"
#include "skin/menus/SkinImagesMenu.h"
#include "skin/model/ResourceStrData.h"
#include "tests/skin/extra/PickerTestSupport.h"

#include "platform/gui/ImgList.h"

#include <gtest/gtest.h>

namespace {

using namespace skin_pickers_test;

class ColorButtonTest : public PickerTest {
protected:
    // The hook appends the colour the button holds when the event comes, so Told shows both that
    // the event was raised and that the value was already set by then.
    template <class T> T* Button() {
        auto* B = Place<T>(TRect(10, 10, 70, 35));
        B->OnChangeColor = [this, B](TObject*) { Told.push_back(B->ColorValue()); };
        return B;
    }
    // Draws one picture of the list on a fresh bitmap and reads a pixel away from its edge.
    static TColor ImageColor(TCustomImageList* L, int Index) {
        TBitmap B;
        B.SetSize(kColorSwatchSize, kColorSwatchSize);
        L->Draw(B.Canvas(), 0, 0, Index, true);
        return B.Canvas()->Pixels(6, 6);
    }
    // ItemIndex goes first, because the handler is given only the menu and has to learn the entry
    // from it.
    static void Pick(TspColorButtonBase* B, int Index) {
        B->ColorMenu()->ItemIndex = Index;
        B->OnImagesMenuClick(B->ColorMenu());
    }
    std::vector<TColor> Told;
};

TEST_F(ColorButtonTest, TheMenuWithAndWithoutItsTwoExtraEntries) {
    auto* B = Button<TspSkinColorButton>();
    TspImagesMenuItems* Items = B->ColorMenu()->ImagesItems();
    // One automatic entry, 40 swatches and one dialog entry make 42. The dialog entry has no
    // picture, so the image list holds 41.
    ASSERT_EQ(Items->Count(), 42);
    EXPECT_EQ(Items->Items(0)->Caption(), "Automatic");
    EXPECT_TRUE(Items->Items(0)->Button);
    EXPECT_EQ(Items->Items(41)->Caption(), "More colors...");
    EXPECT_EQ(Items->Items(41)->ImageIndex(), -1);
    EXPECT_EQ(B->ColorImages()->Count(), 41);

    B->SetShowAutoColor(false);
    ASSERT_EQ(Items->Count(), 41);
    EXPECT_EQ(B->ColorImages()->Count(), 41) << "a black picture stands in for the automatic entry";
    EXPECT_EQ(ImageColor(B->ColorImages(), 0), clBlack);
    // Without the automatic entry the first swatch becomes entry 0 but keeps picture 1, and entry
    // 39 keeps picture 40.
    for (int I = 0; I < 40; ++I)
        EXPECT_EQ(Items->Items(I)->ImageIndex(), I + 1) << I;
    // TColor keeps red in the low byte, so 0x003399 is red 0x99, green 0x33 and blue 0.
    EXPECT_EQ(ImageColor(B->ColorImages(), 2), static_cast<TColor>(0x003399)) << "the second swatch";
    B->SetShowMoreColor(false);
    EXPECT_EQ(Items->Count(), 40);

    auto* T = Button<TspSkinTextColorButton>();
    // Here 16 swatches stand between the two extra entries: 1 + 16 + 1 = 18.
    EXPECT_EQ(T->ColorMenu()->ImagesItems()->Count(), 18);
    T->SetShowMoreColor(false);
    EXPECT_EQ(T->ColorMenu()->ImagesItems()->Count(), 18) << "the text button takes it at the next build";
    T->InitColors();
    EXPECT_EQ(T->ColorMenu()->ImagesItems()->Count(), 17);
}

TEST_F(ColorButtonTest, TheTwoExtraEntriesTakeTheirTextsFromTheSkinsStrings) {
    auto* Strings = new TspResourceStrData(FOwner.get());
    TStringList L;
    L.Add("AUTOCOLOR=Selbst");
    L.Add("MORECOLORS=Weitere Farben...");
    Strings->SetResStrs(&L);
    FSkin->SetResourceStrData(Strings);
    const std::pair<const char*, TspColorButtonBase*> Buttons[] = {
        {"colour button", Button<TspSkinColorButton>()},
        {"text colour button", Button<TspSkinTextColorButton>()}};
    for (const auto& [Name, B] : Buttons) {
        SCOPED_TRACE(Name);
        B->SetSkinData(FSkin);
        B->InitColors();
        TspImagesMenuItems* Items = B->ColorMenu()->ImagesItems();
        EXPECT_EQ(Items->Items(0)->Caption(), "Selbst");
        // The last entry is 41 on the colour button and 17 on the text one, so the index is taken
        // from the count.
        EXPECT_EQ(Items->Items(Items->Count() - 1)->Caption(), "Weitere Farben...");
    }
}

TEST_F(ColorButtonTest, PicksSetTheColourAndTheAutomaticEntryGivesAutoColor) {
    auto* B = Button<TspSkinColorButton>();
    B->AutoColor = static_cast<TColor>(0x123456);
    B->InitColors();
    Pick(B, 0);
    EXPECT_EQ(B->ColorValue(), static_cast<TColor>(0x123456));
    Pick(B, 14);
    EXPECT_EQ(B->ColorValue(), static_cast<TColor>(0xFF0000)) << "(0, 0, 255)";
    EXPECT_EQ(Told, (std::vector<TColor>{static_cast<TColor>(0x123456), static_cast<TColor>(0xFF0000)}));
}

TEST_F(ColorButtonTest, OpeningHighlightsTheCurrentColour) {
    auto* B = Button<TspSkinColorButton>();
    // Swatches take entries 1 to 40 and the dialog entry 41. White at 40 tests the end of the
    // search: stopping one short would give 41 or -1 instead.
    const struct {
        bool More;
        TColor Value;
        int Expected;
    } Cases[] = {
        {true, static_cast<TColor>(0x0000FF), 17},  // red, the 17th swatch after Automatic
        {true, static_cast<TColor>(0x010203), 41},  // no match: "More colors"
        {false, static_cast<TColor>(0x010203), -1}, // no match and no such entry
        {false, clWhite, 40},                       // the last swatch can be found
        {true, clWhite, 40},
    };
    for (const auto& C : Cases) {
        B->SetShowMoreColor(C.More);
        B->SetColorValue(C.Value);
        B->OnImagesMenuPopup(B->ColorMenu());
        EXPECT_EQ(B->ColorMenu()->ItemIndex, C.Expected) << std::hex << C.Value << " more " << C.More;
    }
}

TEST_F(ColorButtonTest, MoreColorsAsksTheDialogAndACancelIsSilent) {
    auto* B = Button<TspSkinColorButton>();
    auto* D = new TspSkinColorDialog(FOwner.get());
    B->SetColorDialog(D);
    B->SetColorValue(static_cast<TColor>(0x00FF00));
    // Emptied so that setting the start colour cannot be mistaken for a report from a pick.
    Told.clear();
    auto Press = [this](const char* Caption) {
        TCustomForm* F = Screen->ActiveForm();
        for (int I = 0; I < F->ComponentCount(); ++I)
            if (auto* Btn = dynamic_cast<TspSkinButton*>(F->Components(I)); Btn && Btn->Caption() == Caption)
                ClickAt(Btn, 5, 5);
    };
    // The script must be in place first, because picking entry 41 runs the dialog and returns only
    // after it is closed.
    Script({[&] { Press("Cancel"); }});
    Pick(B, 41);
    EXPECT_EQ(B->ColorValue(), static_cast<TColor>(0x00FF00));
    EXPECT_TRUE(Told.empty());
    Script({[&] {
                auto* F = Screen->ActiveForm();
                for (int I = 0; I < F->ComponentCount(); ++I)
                    if (auto* G = dynamic_cast<TspSkinColorGrid*>(F->Components(I)))
                        G->SetColorValue(kBasicColors[26]);
            },
            [&] { Press("OK"); }});
    Pick(B, 41);
    EXPECT_EQ(B->ColorValue(), kBasicColors[26]);
    EXPECT_EQ(Told, std::vector<TColor>{kBasicColors[26]});
    delete D;
    // The button has to let go of a dialog that is destroyed before it, or it would keep a
    // dangling pointer.
    EXPECT_EQ(B->ColorDialog(), nullptr);
}

TEST_F(ColorButtonTest, ThePictureOfTheOpenSwatches) {
    auto* B = Button<TspSkinColorButton>();
    B->SetCaption("Color");
    B->SetColorValue(static_cast<TColor>(0x0000FF));
    // P is the button's bottom left corner on the screen, and the checked points count from it:
    // P.Y - 6 lies on the button, P.Y + 84 in the menu.
    const TPoint P = B->ClientToScreen(TPoint(0, B->Height()));
    B->ColorMenu()->Popup(P.X, P.Y);
    Pump();
    boxes_test::SaveScreenPng(Display(), TRect(P.X - 10, P.Y - 40, P.X + 200, P.Y + 200),
                              "color_button_open");
    // The button's bar under its caption shows the colour; the open menu marks the red swatch (its
    // third row's first) with the selection frame.
    ExpectScreen({
        {"the button's colour bar", P.X + 15, P.Y - 6, clRed},
        {"the red swatch", P.X + 16, P.Y + 84, clRed},
        {"the selection's frame", P.X + 5, P.Y + 84, clNavy},
        {"the menu's face", P.X + 40, P.Y + 15, clWhite},
    });
    B->ColorMenu()->Hide();
    Pump();
}

} // namespace
