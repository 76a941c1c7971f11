// A demo form of the library's edits and lists on the fixture skin, for a person to look at: a memo
// with its bars, a check list box, the check combo open, the font and colour combos open, a date edit
// with its calendar, time, track (its bar open), password and URL edits, and a tree view.

#include "skin/boxes/SkinCheckComboBox.h"
#include "skin/boxes/SkinCheckListBox.h"
#include "skin/boxes/SkinMemo.h"
#include "skin/boxes/SkinPasswordEdit.h"
#include "skin/boxes/SkinPickerComboBoxes.h"
#include "skin/boxes/SkinTimeEdit.h"
#include "skin/boxes/SkinTrackEdit.h"
#include "skin/boxes/SkinURLEdit.h"
#include "skin/controls/SkinScrollBar.h"
#include "skin/controls/SkinTreeView.h"
#include "skin/extra/SkinDateEdit.h"
#include "tests/skin/extra/PickerTestSupport.h"

#include "platform/core/DateTime.h"

#include <gtest/gtest.h>

namespace {

using namespace skin_pickers_test;

class BoxesDemoTest : public PickerTest {};

TEST_F(BoxesDemoTest, TheDemoForm) {
    Form->SetBounds(0, 0, 650, 480);
    Pump();
    // Left column: a memo with its bars, a check list box, a tree view.
    auto* Memo = Place<TspSkinMemo>(TRect{10, 10, 190, 110});
    auto* V = Place<TspSkinScrollBar>(TRect{190, 10, 206, 110});
    V->SetKind(sbVertical);
    auto* H = Place<TspSkinScrollBar>(TRect{10, 110, 190, 126});
    Memo->SetVScrollBar(V);
    Memo->SetHScrollBar(H);
    std::string Text;
    for (int I = 1; I <= 40; ++I)
        Text += "Line " + std::to_string(I) + " of the memo, long enough to scroll sideways\r\n";
    Memo->SetText(Text);
    auto* Checks = Place<TspSkinCheckListBox>(TRect{10, 135, 206, 235});
    for (const char* S : {"Audio", "Subtitles", "Chapters", "Angles", "Menus", "Extras"})
        Checks->Items()->Add(S);
    Checks->SetChecked(0, true);
    Checks->SetChecked(2, true);
    auto* Tree = Place<TspSkinTreeView>(TRect{10, 245, 206, 360});
    Tree->HandleNeeded();
    TTreeNode* Root = Tree->Items()->Add(nullptr, "Disc");
    for (const char* S : {"Title 1", "Title 2", "Title 3"})
        Tree->Items()->AddChild(Root, S);
    Root->Expand(false);

    // Middle column: the edits.
    auto* Date = Place<TspSkinDateEdit>(TRect{220, 10, 360, 30});
    Date->SetDate(EncodeDate(2026, 12, 12));
    auto* Time = Place<TspSkinTimeEdit>(TRect{220, 200, 360, 220});
    Time->SetTime("12:34:56");
    auto* Track = Place<TspSkinTrackEdit>(TRect{220, 230, 360, 250});
    Track->SetValue(40);
    auto* Pass = Place<TspSkinPasswordEdit>(TRect{220, 300, 360, 321});
    Pass->SetText("secret");
    auto* Url = Place<TspSkinURLEdit>(TRect{220, 330, 360, 350});
    Url->SetText("www.example.org");

    // Right column: the pickers and the check combo.
    auto* Fonts = Place<TspSkinFontComboBox>(TRect{440, 10, 640, 30});
    Fonts->HandleNeeded();
    if (Fonts->Items()->Count() > 0) Fonts->SetFontName(Fonts->Items()->Get(0));
    auto* Colours = Place<TspSkinColorComboBox>(TRect{440, 200, 640, 220});
    Colours->HandleNeeded();
    Colours->SetExStyle(kDefaultColorBoxStyle + spcbCustomColor + spcbPrettyNames);
    Colours->SetSelected(clTeal);
    Colours->SetDropDownCount(6);
    auto* Combo = Place<TspSkinCheckComboBox>(TRect{440, 350, 640, 370});
    for (const char* S : {"English", "French", "German", "Spanish"})
        Combo->Items()->Add(S);
    Combo->SetChecked(0, true);
    Combo->SetChecked(2, true);
    Pump();

    Date->DropDown();
    Track->DropDown();
    Fonts->DropDown();
    Colours->DropDown();
    Combo->DropDown();
    Pump();
    EXPECT_TRUE(Date->Calendar()->Visible());
    EXPECT_TRUE(Track->TrackBar()->Visible());
    EXPECT_TRUE(Fonts->IsPopupVisible());
    EXPECT_TRUE(Colours->IsPopupVisible());
    EXPECT_TRUE(Combo->IsPopupVisible());
    boxes_test::SaveScreenPng(Display(), TRect{0, 0, 650, 480}, "boxes_demo_form");
}

} // namespace
