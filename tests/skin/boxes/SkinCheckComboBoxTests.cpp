/*
 * Drives a check combo box on the headless display with pointer, keys, clock and direct calls, and
 * compares its joined text, open state, current row and logged events. The fixture's Combo builds
 * the control in its built-in look and hooks its events to the shared Log, so a test that checks
 * several steps clears Log between them. Toggles through the control are set against changes made
 * on the list inside it, which leave the text as it was. The later tests cover placement on the
 * screen, the cancel-mode hook the form menus use, and the skin description names the list takes.
 */
#include "skin/boxes/SkinCheckComboBox.h"
#include "skin/controls/SkinScrollBar.h"
#include "tests/skin/boxes/BoxTestSupport.h"

#include "skin/boxes/InstallSkinBoxes.h"
#include "skin/form/SkinForm.h"
#include "skin/menus/SkinFormMenus.h"

#include "platform/gui/Forms.h"

#include <memory>

using namespace skin_boxes_test;
using Strings = std::vector<std::string>;

namespace {

class CheckComboTest : public DropDownTest {
protected:
    // A built-in-look check combo at (10, 10), 120 x 20, with N items "item 0".. and its events logged.
    TspSkinCheckComboBox* Combo(int N = 3) {
        return LoggedCombo<TspSkinCheckComboBox>(N, TRect{10, 10, 130, 30});
    }
};

TEST_F(CheckComboTest, TheTextJoinsTheCheckedItemsAndGoesStaleUntilTheNextToggle) {
    TspSkinCheckComboBox* C = Combo(0);
    for (const char* S : {"a", "b", "c"})
        C->Items()->Add(S);
    C->SetChecked(0, true);
    C->SetChecked(2, true);
    EXPECT_EQ(C->Text(), "a,c");
    C->CheckListBox()->CheckList()->SetState(1, cbGrayed);
    C->SetChecked(0, true);
    EXPECT_EQ(C->Text(), "a,c") << "a grayed item is not listed";
    // The insertion moves a, b and c to 1, 2 and 3, and z is then checked on the inner list, past
    // the control. Unchecking index 1 therefore clears a, and the text is rebuilt as "z,c", with b
    // still grayed.
    C->Items()->Insert(0, "z");
    C->CheckListBox()->SetChecked(0, true);
    EXPECT_EQ(C->Text(), "a,c") << "stale until a toggle through the control";
    C->SetChecked(1, false);
    EXPECT_EQ(C->Text(), "z,c");
    for (int I = 0; I < C->Items()->Count(); ++I)
        C->SetChecked(I, false);
    EXPECT_EQ(C->Text(), "");
    EXPECT_TRUE(Log.Events.empty()) << "code changes fire nothing";
}

TEST_F(CheckComboTest, AClickTogglesAndStaysOpenEnterClosesWithCloseUpThenClick) {
    TspSkinCheckComboBox* C = Combo(3);
    Focus(C);
    ClickAt(50, 20);
    ASSERT_TRUE(C->IsPopupVisible());
    // Row measures the open list, so it can only be asked once the list is showing.
    const TPoint P = Row(C, 1);
    ClickAt(P.X, P.Y);
    EXPECT_TRUE(C->IsPopupVisible());
    EXPECT_TRUE(C->Checked(1));
    EXPECT_EQ(C->Text(), "item 1");
    EXPECT_EQ(Log.Events, (Strings{"OnChange", "OnClick"}));
    boxes_test::SaveScreenPng(Display(), TRect{0, 0, 150, 110}, "check_combo_open");
    Log.Clear();
    // The click left row 1 current, so Space undoes that same check.
    Key(win::VK_SPACE);
    EXPECT_FALSE(C->Checked(1)) << "Space toggles the current item";
    EXPECT_EQ(Log.Events, (Strings{"OnChange", "OnClick"}));
    Log.Clear();
    Key(win::VK_ESCAPE);
    EXPECT_FALSE(C->IsPopupVisible());
    EXPECT_TRUE(Log.Events.empty()) << "Escape is silent";
    C->DropDown();
    Key(win::VK_RETURN);
    EXPECT_FALSE(C->IsPopupVisible());
    EXPECT_EQ(Log.Events, (Strings{"OnCloseUp", "OnClick"}));
}

TEST_F(CheckComboTest, KeysMoveOnlyTheCurrentItemAndBothPageKeysMoveOneShortOfAPage) {
    TspSkinCheckComboBox* C = Combo(20);
    Focus(C);
    C->DropDown();
    C->ListBox()->SetItemIndex(10);
    struct TCase {
        unsigned Key;
        int Expected;
    };
    // Each case starts where the one before ended: 10, 17, 10, 9, 10, 17, 19. A page key moves 7
    // rows, and the last step stops at 19, the end of twenty items, instead of 24.
    const TCase Cases[] = {{win::VK_NEXT, 17}, {win::VK_PRIOR, 10}, {win::VK_UP, 9},
                           {win::VK_DOWN, 10}, {win::VK_NEXT, 17},  {win::VK_NEXT, 19}};
    for (const TCase& T : Cases) {
        Key(T.Key);
        EXPECT_EQ(C->ListBox()->ItemIndex(), T.Expected) << "key " << T.Key;
    }
    EXPECT_EQ(C->Text(), "");
    EXPECT_TRUE(Log.Events.empty());
}

TEST_F(CheckComboTest, TwentyItemsShowEightRowsWithABarAndEdgeScrollEvery25Ms) {
    FSession->Clock().SetReadStep(0);
    TspSkinCheckComboBox* C = Combo(20);
    C->SetDropDownCount(8);
    // The button stays down until Release, so the moves below are a drag that carries the current
    // row along.
    Press(50, 20);
    ASSERT_TRUE(C->IsPopupVisible());
    EXPECT_EQ(C->ListBox()->Height(), C->ListBox()->CalcHeight(8));
    EXPECT_NE(C->ListBox()->VScrollBar(), nullptr);
    const TPoint P = Row(C, 2);
    Display().MouseMove(P.X, P.Y);
    Pump();
    ASSERT_EQ(C->ListBox()->ItemIndex(), 2);
    Display().MouseMove(P.X, C->ListBox()->BoundsRect().Bottom + 20);
    Pump();
    // At one row per 25 ms, 100 ms below the list gives four steps, from row 2 to row 6.
    Run(100, 5);
    EXPECT_EQ(C->ListBox()->ItemIndex(), 6);
    Release();
    EXPECT_TRUE(C->IsPopupVisible());
    EXPECT_EQ(C->Text(), "") << "a release outside the items toggles nothing";
}

TEST_F(CheckComboTest, ItOpensAboveNearTheBottom) {
    // The combo's top lands at 500 + 10 = 510 and its bottom at 530, leaving 30 pixels above the
    // work area's end at 560, too few for five rows. The list's bottom edge therefore meets 510.
    FHost->SetBoundsRect(TRect{100, 500, 500, 800});
    TspSkinCheckComboBox* C = Combo(5);
    C->DropDown();
    ASSERT_TRUE(C->IsPopupVisible());
    EXPECT_EQ(C->ListBox()->Top(), 510 - C->ListBox()->Height());
}

TEST_F(CheckComboTest, DisablingFiresOnChangeAndTheFormMenusReachIt) {
    TspSkinCheckComboBox* C = Combo(3);
    C->SetEnabled(false);
    EXPECT_EQ(Log.Events, (Strings{"OnChange"}));
    InstallSkinBoxes();
    const auto& Target = TspSkinFormMenus::CancelModeTarget();
    ASSERT_TRUE(Target);
    EXPECT_TRUE(Target(C));
}

// The whole way: a skinned MDI parent cancels the modes of the controls it owns as its menus close,
// and the open check list goes with them.
TEST_F(CheckComboTest, AnMdiParentsSkinnedFormClosesTheOpenList) {
    InstallSkinBoxes();
    auto App = std::make_unique<TApplication>(nullptr);
    // Declared after App, so the form is destroyed first, taking the skin form and the combo it
    // owns with it.
    auto Parent = std::make_unique<TForm>(nullptr);
    Parent->SetFormStyle(fsMDIForm);
    Parent->SetBounds(0, 0, 400, 300);
    new TspSkinForm(Parent.get());
    Parent->Show();
    Pump();
    auto* C = new TspSkinCheckComboBox(Parent.get());
    C->SetParent(Parent.get());
    C->SetBounds(10, 10, 120, 20);
    Fill(C->Items(), 3);
    Pump();
    C->DropDown();
    ASSERT_TRUE(C->IsPopupVisible());
    win::SendMessage(Parent->Handle(), win::WM_CANCELMODE, 0, 0);
    EXPECT_FALSE(C->IsPopupVisible());
}

TEST_F(CheckComboTest, TheDropDownTakesTheCheckListDescriptions) {
    // The "cb" description names "lb" as its list box, yet the check combo gives its list
    // "checklistbox".
    auto* C = Make<TspSkinCheckComboBox>("cb", TRect{10, 10, 130, 30});
    EXPECT_EQ(C->ListBox()->SkinDataName, "checklistbox");
    C->SetListBoxCaptionMode(true);
    C->ChangeSkinData();
    EXPECT_EQ(C->ListBox()->SkinDataName, "captionchecklistbox");
}

} // namespace
