// The colour dialog driven by the user on the headless display: swatches, the spectrum, typed
// channels and the custom colour slots it hands back.
#include "platform/gui/Dialogs.h"
#include "platform/gui/Edits.h"
#include "platform/gui/StdCtrls.h"
#include "tests/support/DialogTestSupport.h"

#include "platform/gdi/Color.h"
#include "platform/win/Keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace win;
using Strings = std::vector<std::string>;

// Runs the colour dialog with scripted user steps and checks the colour and the custom colour
// strings it leaves behind. The steps are handed to Script before Execute, because they act on
// controls that are looked up by name in the open dialog. What a step reads from those controls
// goes into locals of the test and is compared after Execute returns. One dialog object serves a
// whole test, so options and colours carry over from one run to the next.
class ColorDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        Dlg = new TColorDialog(FOwner.get());
    }
    // Clicks swatch Index of a swatch grid (cells of 26 x 22, eight to a row).
    void ClickSwatch(const char* Grid, int Index, bool Double = false) {
        // Aims at the middle of the cell: index 9 is column 1, row 1, so x = 26 + 13 = 39 and y =
        // 22 + 11 = 33.
        ClickAt(Part<TControl>(Grid), Index % 8 * 26 + 13, Index / 8 * 22 + 11, Double);
    }
    Strings Custom() {
        Strings S;
        for (int I = 0; I < Dlg->CustomColors()->Count(); ++I)
            S.push_back(Dlg->CustomColors()->Get(I));
        return S;
    }
    TColorDialog* Dlg = nullptr;
};

TEST_F(ColorDialogTest, TheUserPicksAColourBySwatchOrSpectrum) {
    struct Case {
        const char* Name;
        std::function<void()> Pick;
        TColor Expected;
    } Cases[] = {
        // Row 2, column 1 of the basic colours; the double click confirms at once.
        {"basic", [this] { ClickSwatch("BasicColors", 9, true); }, TColor(RGB(255, 255, 0))},
        {"custom", [this] { ClickSwatch("CustomColors", 1, true); }, TColor(0x123456)},
        // Hue 0 at full saturation: the spectrum's top left corner is pure red.
        {"spectrum",
         [this] {
             ClickAt(Part<TControl>("Spectrum"), 0, 0);
             Display().KeyPress(VK_RETURN);
         },
         TColor(RGB(255, 0, 0))},
    };
    Dlg->Options = {cdFullOpen};
    // The digits are the TColor value in hexadecimal, blue first and red last; slot B is swatch
    // index 1.
    Dlg->CustomColors()->Add("ColorB=123456");
    for (const Case& C : Cases) {
        Script({C.Pick});
        EXPECT_TRUE(Dlg->Execute()) << C.Name;
        EXPECT_EQ(Dlg->Color, C.Expected) << C.Name;
    }
}

TEST_F(ColorDialogTest, TypedChannelsGoIntoACustomSlotAndBackToTheCaller) {
    Dlg->Options = {cdFullOpen};
    Dlg->Color = clRed;
    Dlg->CustomColors()->Add("ColorA=00FF00");
    Dlg->CustomColors()->Add("ColorC=nonsense");
    Strings Shown;
    auto SetChannel = [this](const char* Edit, const char* Text) {
        TEdit* E = Part<TEdit>(Edit);
        E->SetFocus();
        // Selecting the old number first makes the typed one replace it instead of joining it.
        E->SelectAll();
        Type(Text);
    };
    Script({
        [&] {
            for (const char* E : {"RedEdit", "GreenEdit", "BlueEdit"})
                Shown.push_back(Part<TEdit>(E)->Text());
            // Into the slot the user picked: the third.
            ClickSwatch("CustomColors", 2);
        },
        [&] { SetChannel("RedEdit", "18"); },
        [&] { SetChannel("GreenEdit", "52"); },
        [&] { SetChannel("BlueEdit", "86"); },
        [&] { ClickCentre(Part<TButton>("AddButton")); },
        [&] { ClickCentre(Part<TButton>("OkButton")); },
    });
    // Stops here on failure, since the values below mean nothing unless the dialog was confirmed.
    ASSERT_TRUE(Dlg->Execute());
    EXPECT_EQ(Shown, (Strings{"255", "0", "0"}));
    EXPECT_EQ(Dlg->Color, TColor(RGB(18, 52, 86)));
    // Typed 18, 52, 86 are hex 12, 34, 56; red is the low byte of a TColor, so the string reads
    // 563412. Slot B had no entry and comes back white.
    Strings Expected{"ColorA=00FF00", "ColorB=FFFFFF", "ColorC=563412"};
    // Slots D to P complete the sixteen; the unused ones are written as white.
    for (char Slot = 'D'; Slot <= 'P'; ++Slot)
        Expected.push_back(std::string("Color") + Slot + "=FFFFFF");
    EXPECT_EQ(Custom(), Expected);
}

TEST_F(ColorDialogTest, TheDefiningPartOpensByOptionOrButtonAndCancelChangesNothing) {
    struct Case {
        TColorDialogOptions Options;
        bool ClickDefine;
        bool Wide;
    } Cases[] = {{{cdFullOpen}, false, true},
                 {{}, false, false},
                 {{}, true, true},
                 {{cdPreventFullOpen}, true, false},
                 {{cdFullOpen, cdPreventFullOpen}, false, false}};
    Dlg->Color = clBlue;
    Dlg->CustomColors()->Add("ColorA=00FF00");
    for (const Case& C : Cases) {
        Dlg->Options = C.Options;
        int Width = 0;
        Script({[&] {
                    // The step stays in the script even when it clicks nothing, so the next step
                    // measures the width in both kinds of case.
                    if (C.ClickDefine) ClickCentre(Part<TButton>("DefineButton"));
                },
                [&] {
                    Width = Dialog()->ClientWidth();
                    // Picks another colour before Escape, so that cancelling has a change to throw
                    // away.
                    ClickSwatch("BasicColors", 0);
                },
                [&] { Display().KeyPress(VK_ESCAPE); }});
        EXPECT_FALSE(Dlg->Execute());
        // More than 300 pixels means the defining part is open; cdPreventFullOpen keeps it shut
        // against both the button and cdFullOpen.
        EXPECT_EQ(Width > 300, C.Wide) << Width;
        EXPECT_EQ(Dlg->Color, clBlue);
        // The list is not even filled up to sixteen entries, as it is after a confirmed run.
        EXPECT_EQ(Custom(), (Strings{"ColorA=00FF00"}));
    }
}

} // namespace
