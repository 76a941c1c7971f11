// The colour combo box: its items and the selected colour, renamed items across a new window, the
// swatches' outlines, the custom entry's colour dialog, and the custom colours' stored form.
#include "rz/controls/RzColorCombo.h"
#include "tests/rz/controls/RzEditFixture.h"
#include "tests/support/DialogTestSupport.h"
#include "tests/support/TempFolder.h"

#include "platform/core/Exception.h"
#include "platform/gui/Messages.h"
#include "platform/gui/NativeListBox.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

using namespace win;

// Drives a TRzColorComboBox on a simulated display and checks its item list and selected colour,
// the pixels it paints and the text form of its custom colours. Combo() puts a focused control on
// the fixture's form; input then comes from setters, keys or the mouse, and messages are pumped
// before painted pixels are read. The item order is fixed: the default entry, the plain colours,
// the system colours, the custom entry. Leaving a group out therefore moves the entries behind it,
// which the expected indexes reflect.
class RzColorComboTest : public RzEditFormTest {
protected:
    TRzColorComboBox* Combo() {
        auto* C = Child<TRzColorComboBox>(Form, "Colors", Rect(10, 10, 160, 32));
        C->HandleNeeded();
        C->SetFocus();
        Pump();
        return C;
    }
    // The screen position of the first pixel of colour Swatch inside the control, scanning rows.
    bool FindPixel(TControl* C, TColor Swatch, TPoint& Found) {
        const TRect B = C->BoundsRect();
        // Going row by row, the first hit is the swatch's top-left pixel; the outline test relies
        // on this when it looks one pixel to the left and one above.
        for (int Y = B.Top; Y < B.Bottom; ++Y)
            for (int X = B.Left; X < B.Right; ++X)
                if (Pixel(X, Y) == Swatch) {
                    Found = TPoint(X, Y);
                    return true;
                }
        return false;
    }
};

TEST_F(RzColorComboTest, TheItemsAndTheSelectedColour) {
    auto* C = Combo();
    EXPECT_EQ(C->Items()->Count(), 43);
    EXPECT_EQ(C->Items()->Get(0), "Default");
    EXPECT_EQ(C->Items()->Get(42), "Custom");
    struct TCase {
        const char* Name;
        bool ShowCustom;
        TColor Set;
        // For clBtnFace the default entry, 16 plain colours and 15 system colours come first,
        // which gives 32; -1 means no selection.
        int Index;
        TColor Selected;
    } Cases[] = {
        {"red", true, clRed, 10, clRed},
        {"a system colour", true, clBtnFace, 1 + 16 + 15, clBtnFace},
        {"unknown: the custom entry", true, static_cast<TColor>(0x123456), 42, static_cast<TColor>(0x123456)},
        // No entry can show it: nothing is selected, and the colour read is the default's.
        {"unknown without the custom entry", false, static_cast<TColor>(0x123456), -1, clBlack},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        C->SetShowCustomColor(Case.ShowCustom);
        int Changes = 0;
        C->OnChange = [&](TObject*) { ++Changes; };
        C->SetSelectedColor(Case.Set);
        EXPECT_EQ(C->ItemIndex(), Case.Index);
        EXPECT_EQ(C->GetSelectedColor(), Case.Selected);
        // One change per set colour, even in the last case, where the set colour leaves nothing
        // selected.
        EXPECT_EQ(Changes, 1);
    }
}

TEST_F(RzColorComboTest, ARenamedItemKeepsItsNameAndSelectionInANewWindow) {
    auto* C = Combo();
    C->SetSelectedColor(clRed);
    ASSERT_TRUE(C->ColorNames()->SetByName("Red", "Rot"));
    EXPECT_EQ(C->Items()->Get(10), "Rot");
    EXPECT_EQ(C->ItemIndex(), 10);
    C->SetFrameVisible(true);
    // The system colours come after red, so leaving them out does not move it from index 10.
    C->SetShowSysColors(false);
    EXPECT_EQ(C->Items()->Get(10), "Rot");
    EXPECT_EQ(C->GetSelectedColor(), clRed);
    C->SetShowDefaultColor(false);
    // Without the default entry everything moves up by one: red goes from 10 to 9 and keeps its
    // new name.
    EXPECT_EQ(C->Items()->Get(9), "Rot");
}

TEST_F(RzColorComboTest, DarkSwatchesAreOutlinedInBlackAndBrightOnesInGrey) {
    struct TCase {
        TColor Swatch, Outline;
    } Cases[] = {{clNavy, clBlack}, {clYellow, clGray}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Swatch);
        auto* C = Combo();
        C->SetSelectedColor(Case.Swatch);
        C->Invalidate();
        Pump();
        TPoint P;
        ASSERT_TRUE(FindPixel(C, Case.Swatch, P));
        EXPECT_EQ(Pixel(P.X - 1, P.Y), Case.Outline);
        EXPECT_EQ(Pixel(P.X, P.Y - 1), Case.Outline);
        if (Case.Swatch == clYellow) SavePng("rz_colorcombo.png");
        // The next case puts its combo in the same rectangle, so this one has to go first.
        delete C;
    }
}

TEST_F(RzColorComboTest, TheCustomEntryChosenOpensTheDialogButCancelledDoesNot) {
    auto* C = Combo();
    C->SetSelectedColor(clRed);
    struct TCase {
        const char* Name;
        bool Mouse;
        bool Opens;
    } Cases[] = {{"chosen with the mouse", true, true}, {"cancelled with Esc", false, false}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // The first case leaves yellow here; back at black, the Esc case can show that nothing was
        // chosen.
        C->SetCustomColor(clBlack);
        bool Opened = false;
        // Prepared before the click, because the step has to act while the dialog is on screen.
        std::deque<std::function<void()>> Steps{[&] {
            Opened = true;
            auto* Basic = dynamic_cast<TControl*>(Screen->ActiveForm()->FindComponent("BasicColors"));
            ASSERT_NE(Basic, nullptr);
            // The yellow swatch, row 2 column 2; the double click confirms.
            const TPoint P = Basic->ClientToScreen(TPoint(9 % 8 * 26 + 13, 9 / 8 * 22 + 11));
            // Counting from 0, the cell is number 9 with eight to a row: column 1, row 1. P is
            // thus (39, 33) in the grid, the middle of a 26 by 22 cell.
            Display().DoubleClick(P.X, P.Y);
        }};
        C->SetDroppedDown(true);
        Pump();
        if (Case.Opens) SavePng("rz_colorcombo_dropped.png");
        // The last row, the custom entry, scrolled into the open list.
        Press(VK_END);
        if (Case.Mouse) {
            RECT W, Row{};
            GetWindowRect(C->ListHandle(), &W);
            const int Last = C->Items()->Count() - 1;
            // The rectangle comes back in the list's client coordinates, so the click below adds
            // the list window's screen corner to it.
            SendMessage(C->ListHandle(), LB_GETITEMRECT, static_cast<WPARAM>(Last),
                        reinterpret_cast<LPARAM>(&Row));
            PlaySteps(FOwner.get(), Steps, 600);
            Display().Click(W.left + Row.left + 40, W.top + Row.top + 4);
            Pump();
        } else {
            // End has already moved to the custom entry, so this shows that reaching the entry is
            // not enough to open the dialog.
            Press(VK_ESCAPE);
        }
        EXPECT_EQ(Opened, Case.Opens);
        EXPECT_EQ(C->CustomColor(), Case.Opens ? TColor(RGB(255, 255, 0)) : clBlack);
        Steps.clear();
    }
}

TEST_F(RzColorComboTest, CustomColoursAreSixHexDigitsAndGoThroughTheStore) {
    auto* C = Combo();
    TStringList Lines;
    Lines.Add("ColorA=ff");
    Lines.Add("ColorB=1ABCDEF");
    C->SetCustomColors(&Lines);
    // Short values are padded with zeros on the left; of the seven digits in 1ABCDEF the last six
    // are kept.
    EXPECT_EQ(C->CustomColors()->Get(0), "ColorA=0000FF");
    EXPECT_EQ(C->CustomColors()->Get(1), "ColorB=ABCDEF");
    // No store is attached yet, and saving without one raises.
    EXPECT_THROW(C->SaveCustomColors("Colors"), Exception);

    testing_support::TempFolder Folder;
    auto* Store = new TRzRegIniFile(FOwner.get());
    Store->SetPath(Folder.Path() + "/colors.ini");
    C->SetRegIniFile(Store);
    C->SaveCustomColors("Colors");
    // A second control with its own list, so the colours it shows can only have come through the
    // store.
    auto* Back = Child<TRzColorComboBox>(Form, "Back", Rect(10, 40, 160, 62));
    Back->SetRegIniFile(Store);
    Back->LoadCustomColors("Colors");
    EXPECT_EQ(Back->CustomColors()->Get(0), "ColorA=0000FF");
    EXPECT_EQ(Back->CustomColors()->Get(1), "ColorB=ABCDEF");
    // A damaged stored value loads as white and the others still load; from code it still raises.
    Store->WriteString("Colors", "ColorA", "zz");
    Back->LoadCustomColors("Colors");
    EXPECT_EQ(Back->CustomColors()->Get(0), "ColorA=FFFFFF");
    EXPECT_EQ(Back->CustomColors()->Get(1), "ColorB=ABCDEF");
    Lines.Clear();
    Lines.Add("ColorA=zz");
    EXPECT_THROW(Back->SetCustomColors(&Lines), EConvertError);
    delete Store;
    // The combo must drop its pointer when the store is destroyed, or it would be left pointing at
    // a deleted object.
    EXPECT_EQ(Back->RegIniFile(), nullptr);
}

} // namespace
