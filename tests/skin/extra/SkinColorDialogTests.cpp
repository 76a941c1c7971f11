/*
 * Checks that the colour dialog's preview, edits, palette and grids stay in step whichever of them
 * takes the entry, that the palette's hit test fits its drawing, and what OK and Cancel leave
 * behind. Most tests build the dialog's window themselves and show it without a modal loop, so
 * they can click and read it directly. The OK and Cancel test runs Execute instead and scripts its
 * clicks beforehand. The start colour and the skin go to the dialog object before a window is
 * built from it.
 */
#include "skin/boxes/SkinTrackEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/extra/SkinColorDialog.h"
#include "skin/model/ResourceStrData.h"
#include "tests/skin/extra/PickerTestSupport.h"

#include "platform/gui/Image.h"
#include "platform/gui/StdCtrls.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace skin_pickers_test;

class ColorDialogTest : public PickerTest {
protected:
    void SetUp() override {
        PickerTest::SetUp();
        // FOwner owns the dialog, so no test deletes it. It keeps the colour and the custom
        // colours from one window to the next.
        Dialog = new TspSkinColorDialog(FOwner.get());
    }
    // The window of one Execute, shown without a modal loop.
    std::unique_ptr<TspColorDialogWindow> Open(TColor Start) {
        Dialog->Color = Start;
        auto W = std::make_unique<TspColorDialogWindow>(Dialog);
        W->Form()->Show();
        Pump();
        return W;
    }
    // Edits 0 to 2 hold red, green and blue, edits 3 to 5 hue, saturation and brightness. The
    // casts need values of 0 to 255; a larger one would wrap.
    static TRGB EditsRGB(TspColorDialogWindow& W) {
        return {std::uint8_t(W.Edit(0)->Value()), std::uint8_t(W.Edit(1)->Value()),
                std::uint8_t(W.Edit(2)->Value())};
    }
    static THSB EditsHSB(TspColorDialogWindow& W) {
        return {W.Edit(3)->Value(), W.Edit(4)->Value(), W.Edit(5)->Value()};
    }
    // Preview, edits, palette and basic grid show one colour; the hue edits either follow the colour or,
    // when they were the entry, give it.
    static void ExpectAgreement(TspColorDialogWindow& W, const char* After) {
        SCOPED_TRACE(After);
        const TRGB C = ColorToRGBBytes(W.Preview()->ColorValue());
        EXPECT_EQ(EditsRGB(W), C);
        // Whole numbers lose precision, so one direction is enough. Grey 100 gives brightness 39
        // (100 / 255 = 39.2 %), but 39 % of 255 is about 99, so only the first comparison holds
        // there.
        EXPECT_TRUE(EditsHSB(W) == RGBToHSB(C) || HSBToRGB(EditsHSB(W)) == C);
        EXPECT_EQ(W.PaletteColor().RGB(), C);
        EXPECT_EQ(W.ColorGrid()->ColorValue(), W.Preview()->ColorValue());
        // An edit could hold the right number and still show an old text, so both are compared.
        for (int I = 0; I < 6; ++I)
            EXPECT_EQ(W.Edit(I)->Text(), std::to_string(W.Edit(I)->Value())) << I;
    }
    void PaletteClick(TspColorDialogWindow& W, int X, int Y) { ClickAt(W.Palette(), X, Y); }

    TspSkinColorDialog* Dialog = nullptr;
};

TEST_F(ColorDialogTest, EveryEntryPointLeavesThePartsInAgreement) {
    auto W = Open(static_cast<TColor>(0x336699));
    ExpectAgreement(*W, "opening with a colour outside the grid");
    // Agreement alone would also pass if the parts shared a wrong colour; this pins the start
    // colour itself.
    EXPECT_EQ(W->ColorGrid()->ColorValue(), static_cast<TColor>(0x336699));

    // Cells count from 1 and the colour table from 0, so cell 17 shows kBasicColors[16].
    const TRect Cell = W->ColorGrid()->CellRect(17);
    ClickAt(W->ColorGrid(), Cell.Left + 5, Cell.Top + 5);
    EXPECT_EQ(W->Preview()->ColorValue(), kBasicColors[16]);
    ExpectAgreement(*W, "a basic cell");

    W->Edit(1)->SetValue(17);
    ExpectAgreement(*W, "the green edit");

    W->Edit(3)->SetValue(200);
    ExpectAgreement(*W, "the hue edit");
    // The hue may come back different after rounding to 8-bit RGB, so the edits must not be
    // refilled from the colour they have just given.
    EXPECT_EQ(W->Edit(3)->Value(), 200) << "the typed hue stays";

    PaletteClick(*W, 60, 120);
    ExpectAgreement(*W, "the square");
    PaletteClick(*W, 97, 5);
    ExpectAgreement(*W, "the ring");

    W->CustomColorGrid()->AddColor(kBasicColors[30]);
    const TRect Custom = W->CustomColorGrid()->CellRect(1);
    ClickAt(W->CustomColorGrid(), Custom.Left + 4, Custom.Top + 4);
    EXPECT_EQ(W->Preview()->ColorValue(), kBasicColors[30]);
    ExpectAgreement(*W, "a custom cell");
}

TEST_F(ColorDialogTest, RedAndGreyInTheHueEditsAndAHueOf120) {
    auto W = Open(static_cast<TColor>(0x0000FF));
    EXPECT_EQ(EditsHSB(*W), (THSB{0, 100, 100}));
    W->Edit(3)->SetValue(120);
    EXPECT_EQ(EditsRGB(*W), (TRGB{0, 255, 0}));
    // The colour goes from (0, 255, 0) through (100, 255, 0) and (100, 100, 0), whose hue is 60,
    // to grey. Grey has no hue, and the edit must fall back to 0 rather than keep the 60.
    W->Edit(0)->SetValue(100);
    W->Edit(1)->SetValue(100);
    W->Edit(2)->SetValue(100);
    EXPECT_EQ(EditsHSB(*W), (THSB{0, 0, 39}));
}

TEST_F(ColorDialogTest, TheRingsHitTestMatchesTheDrawnRing) {
    auto W = Open(clWhite);
    TBitmap* B = W->Palette()->Picture()->Bitmap();
    // Along every spoke, a pixel shows a ring hue exactly where a click counts as the ring.
    for (int Deg = 0; Deg < 360; Deg += 15) {
        const double Rad = Deg * 3.14159265358979 / 180;
        // The radii start inside the ring's inner edge and run past its outer one, so both borders
        // are crossed on a spoke.
        for (int R = 70; R <= 100; ++R) {
            // Angles run clockwise from the top, hence sine for X and minus cosine for Y: 90
            // degrees lies straight to the right of the centre.
            const int X = kPaletteCentre + int(std::lround(R * std::sin(Rad)));
            const int Y = kPaletteCentre - int(std::lround(R * std::cos(Rad)));
            if (X < 0 || Y < 0 || X >= kPaletteSize || Y >= kPaletteSize) continue;
            // Not under the cursors (white: the square's is at its bottom-left corner).
            const TPoint Cursor = RingPointOf(W->PaletteColor().HSL().H);
            if (std::hypot(X - Cursor.X, Y - Cursor.Y) <= kPaletteCursorRadius + 1) continue;
            if (std::hypot(X - kSquareLeft, Y - kSquareRight) <= kPaletteCursorRadius + 1) continue;
            const bool Ring = PaletteZoneAt(X, Y) == TspPaletteZone::Ring;
            const TRGB Drawn = ColorToRGBBytes(B->Canvas()->Pixels(X, Y));
            // Comparing the two truth values catches both faults: a ring pixel that takes no click
            // and a click zone without ring colour.
            EXPECT_EQ(Drawn == HSLToRGB({RingHueAt(X, Y), 1.0, kRingLightness}), Ring) << X << "," << Y;
        }
    }
    // A click on the ring puts its cursor on the spoke that was clicked.
    for (TPoint P : {TPoint(97, 3), TPoint(185, 97), TPoint(30, 160), TPoint(150, 30)}) {
        PaletteClick(*W, P.X, P.Y);
        const TPoint Cursor = RingPointOf(W->PaletteColor().HSL().H);
        const double Clicked = std::atan2(P.X - kPaletteCentre, kPaletteCentre - P.Y);
        const double Shown = std::atan2(Cursor.X - kPaletteCentre, kPaletteCentre - Cursor.Y);
        // The remainder folds the difference into half a turn either way, so angles just left and
        // right of the wrap count as close. The tolerance of 0.03 radians is about 1.7 degrees and
        // allows for rounding to whole pixels.
        EXPECT_NEAR(std::remainder(Clicked - Shown, 2 * 3.14159265358979), 0, 0.03) << P.X << "," << P.Y;
    }
}

TEST_F(ColorDialogTest, CornerClicksAreIgnoredAndASquareDragClampsToTheSquare) {
    auto W = Open(kBasicColors[4]);
    const TColor Before = W->Preview()->ColorValue();
    // These points lie within the square picture but outside the round ring, so they belong to no
    // zone.
    for (TPoint P : {TPoint(2, 2), TPoint(192, 3), TPoint(3, 192), TPoint(193, 193)}) {
        PaletteClick(*W, P.X, P.Y);
        EXPECT_EQ(W->Preview()->ColorValue(), Before) << P.X << "," << P.Y;
    }
    const TPoint Start = W->Palette()->ClientToScreen(TPoint(100, 100));
    Display().MouseMove(Start.X, Start.Y);
    Display().MouseDown();
    Pump();
    // This point is right of and above the palette. The drag began in the square, so the move must
    // still count and stop at the square's top right corner.
    const TPoint Out = W->Palette()->ClientToScreen(TPoint(300, -40));
    Display().MouseMove(Out.X, Out.Y);
    Pump();
    // Read from the palette's own colour: lightness 0 is black, and black as RGB could not show
    // that the saturation is 255.
    EXPECT_EQ(W->PaletteColor().Bytes().S, 255);
    EXPECT_EQ(W->PaletteColor().Bytes().L, 0);
    Display().MouseUp();
    Pump();
    ExpectAgreement(*W, "after the drag");
}

TEST_F(ColorDialogTest, OKKeepsColourAndCustomColoursAndCancelChangesNothing) {
    Dialog->Color = kBasicColors[2];
    // Looked up anew on each call, because the window exists only while Execute runs.
    auto Window = [] { return dynamic_cast<TForm*>(Screen->ActiveForm()); };
    auto Find = [&](const std::string& Caption) -> TspSkinButton* {
        for (int I = 0; I < Window()->ComponentCount(); ++I)
            if (auto* B = dynamic_cast<TspSkinButton*>(Window()->Components(I)); B && B->Caption() == Caption)
                return B;
        return nullptr;
    };
    // ASSERT_NE needs a function without a result and leaves only this lambda, so a missing button
    // skips the click but not the rest of the test.
    auto ClickButton = [&](const std::string& Caption) {
        TspSkinButton* B = Find(Caption);
        ASSERT_NE(B, nullptr) << Caption;
        ClickAt(B, 5, 5);
    };
    Script({[&] { ClickButton("Add to Custom Colors"); }, [&] { ClickButton("OK"); }});
    EXPECT_TRUE(Dialog->Execute());
    EXPECT_EQ(Dialog->Color, kBasicColors[2]);
    EXPECT_EQ(Dialog->CustomColorCount, 1);
    EXPECT_EQ(Dialog->CustomColors[0], kBasicColors[2]);

    Dialog->Color = kBasicColors[7];
    // The window works on its own copy of the custom colours: two are added here, and Cancel must
    // drop both.
    Script({[&] { ClickButton("Add to Custom Colors"); }, [&] { ClickButton("Add to Custom Colors"); },
            [&] { ClickButton("Cancel"); }});
    EXPECT_FALSE(Dialog->Execute());
    EXPECT_EQ(Dialog->Color, kBasicColors[7]);
    EXPECT_EQ(Dialog->CustomColorCount, 1);
    // The count could stay at 1 while the slot behind it was overwritten, so the slot is checked
    // too.
    EXPECT_EQ(Dialog->CustomColors[1], clWhite);
}

TEST_F(ColorDialogTest, TextsComeFromTheSkinsStringsOrTheBuiltInOnes) {
    auto Texts = [](TspColorDialogWindow& W) {
        return std::vector<std::string>{W.ColorGrid()->Caption(), W.CustomColorGrid()->Caption(),
                                        W.OKButton()->Caption(), W.CancelButton()->Caption(),
                                        W.AddButton()->Caption()};
    };
    {
        auto W = Open(0);
        EXPECT_EQ(Texts(*W), (std::vector<std::string>{"Basic colors", "Custom colors", "OK", "Cancel",
                                                       "Add to Custom Colors"}));
    }
    auto* Strings = new TspResourceStrData(FOwner.get());
    TStringList L;
    for (const char* Line : {"COLORGRID_CAP=Grundfarben", "CUSTOMCOLORGRID_CAP=Eigene", "MSG_BTN_OK=Gut",
                             "MSG_BTN_CANCEL=Nein", "ADDCUSTOMCOLORBUTTON_CAP=Dazu"})
        L.Add(Line);
    Strings->SetResStrs(&L);
    FSkin->SetResourceStrData(Strings);
    // The strings reach the window through the controls' skin, which has to be set before the
    // window is built.
    Dialog->SetCtrlSkinData(FSkin);
    auto W = Open(0);
    EXPECT_EQ(Texts(*W), (std::vector<std::string>{"Grundfarben", "Eigene", "Gut", "Nein", "Dazu"}));
}

TEST_F(ColorDialogTest, ThePicturesOfTheDialogWithoutAndWithTheSkin) {
    const struct {
        bool Skinned;
        const char* File;
    } Cases[] = {{false, "color_dialog"}, {true, "color_dialog_fixture_skin"}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File);
        // Both skins are set again in either case, since the two cases share one dialog.
        Dialog->SetSkinData(C.Skinned ? FSkin : nullptr);
        Dialog->SetCtrlSkinData(C.Skinned ? FSkin : nullptr);
        auto W = Open(static_cast<TColor>(0x3080E0));
        W->CustomColorGrid()->AddColor(kBasicColors[20]);
        W->Form()->Repaint();
        Pump();
        // Adding a custom colour only stores it; the chosen colour must stay as it was.
        EXPECT_EQ(W->Preview()->ColorValue(), static_cast<TColor>(0x3080E0));
        const TPoint O = W->Form()->ClientToScreen(TPoint(0, 0));
        boxes_test::SaveScreenPng(
            Display(), TRect(O.X, O.Y, O.X + W->Form()->ClientWidth(), O.Y + W->Form()->ClientHeight()),
            C.File);
    }
}

} // namespace
