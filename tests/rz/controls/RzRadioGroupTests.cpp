// Radio and check groups: the column layout, the selection from code and by the mouse with and
// without OnChanging, item states through the property stream, and the item look and enabling.

#include "rz/controls/RzRadioGroup.h"
#include "tests/rz/base/RzButtonFixture.h"

#include "platform/core/Stream.h"
#include "platform/gui/Edits.h"

#include <string>
#include <vector>

namespace {

// Drives radio and check groups from code and with the mouse, and compares the group's own answers
// with the state of the item buttons inside it. Group builds a filled group, and Checked turns the
// buttons into a string of ones and zeros, so a group whose ItemIndex and buttons disagree is
// caught. Handlers are attached after the starting selection is made, so that the selection is
// neither logged nor refused. Mouse tests move to a button and then send the press and the
// release.
class RzRadioGroupTest : public RzButtonTest {
protected:
    // The group is 169 by 105 pixels; the final Pump lets pending messages run before a test looks
    // at the items.
    template <class G> G* Group(std::vector<const char*> Lines, int Columns = 1) {
        auto* R = Make<G>(Rect(10, 10, 179, 115));
        R->SetColumns(Columns);
        for (const char* L : Lines)
            R->Items()->Add(L);
        Pump();
        return R;
    }
    // Reads the buttons and not ItemIndex: with the second of three items chosen it gives "010".
    static std::string Checked(TRzCustomRadioGroup* G) {
        std::string S;
        for (int I = 0; I < G->ItemCount(); ++I)
            S += G->Buttons(I)->GetChecked() ? '1' : '0';
        return S;
    }
};

TEST_F(RzRadioGroupTest, TheApplicationsGroupAsTheEncoderDialogSetsItUp) {
    auto* G = Make<TRzRadioGroup>(Rect(10, 10, 179, 60));
    G->SetColumns(2);
    G->SetSpaceEvenly(true);
    G->SetStartPos(1, 10);
    G->SetItemHotTrack(true);
    EXPECT_EQ(G->GroupStyle(), gsFlat);
    EXPECT_EQ(G->ItemIndex(), -1);
    G->SetCaption("VBR Method");
    G->Items()->Clear();
    G->Items()->Add("Old");
    G->Items()->Add("New");
    // Has to follow the adding of the lines, since an index past the last item is clamped.
    G->SetItemIndex(1);
    Pump();
    const int FH = GetMinFontHeight(G->Font());
    // The column width of 74 is (169 - 2 * 10) / 2 rounded down, and the second column starts at
    // 10 + 74 = 84. The items start below the caption, hence the font height in the top.
    const TRect Expected[] = {Bounds(10, 1 + FH + 2, 74, 17), Bounds(84, 1 + FH + 2, 74, 17)};
    for (int I = 0; I < 2; ++I)
        EXPECT_EQ(G->Buttons(I)->BoundsRect(), Expected[I]) << I;
    EXPECT_EQ(Checked(G), "01");
    EXPECT_EQ(G->Buttons(1)->Caption(), "New");
    EXPECT_EQ(G->GetCaption(), "VBR Method");
    SavePng("rz-radio-group.png");
}

// Five items in two columns need three rows, so the first column takes items 0 to 2 and the second
// items 3 and 4. In Cells, X is the column and Y the row.
TEST_F(RzRadioGroupTest, ItemsFillTheColumnsOneAfterTheOther) {
    auto* G = Group<TRzRadioGroup>({"a", "b", "c", "d", "e"}, 2);
    G->SetSpaceEvenly(true);
    const int Top = G->Buttons(0)->Top();
    const int Step = G->ItemHeight() + G->VerticalSpacing();
    const TPoint Cells[] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}};
    const int ColumnWidth = G->Buttons(0)->Width();
    for (int I = 0; I < 5; ++I)
        EXPECT_EQ(G->Buttons(I)->BoundsRect().TopLeft(),
                  TPoint(G->StartXPos() + Cells[I].X * ColumnWidth, Top + Cells[I].Y * Step))
            << I;
    // Fitted columns: the widest text of the column decides.
    G->SetSpaceEvenly(false);
    // Index 3 is the first item of the second column, so the long line widens that column and
    // leaves the first as it was.
    G->Items()->Delete(3);
    G->Items()->Insert(3, "a much longer line");
    EXPECT_GT(G->Buttons(3)->Width(), G->Buttons(0)->Width());
}

TEST_F(RzRadioGroupTest, ColumnsAndItemIndexAreClamped) {
    auto* G = Group<TRzRadioGroup>({"a", "b", "c"});
    struct Case {
        int Columns, Kept;
    };
    // Column counts are kept within 1 to 16.
    for (const Case C : {Case{0, 1}, Case{20, 16}, Case{3, 3}}) {
        G->SetColumns(C.Columns);
        EXPECT_EQ(G->Columns(), C.Kept);
    }
    struct Index {
        int Set, Kept;
        const char* Checked;
    };
    // Too large an index selects the last item, and a negative one means no selection.
    for (const Index I : {Index{99, 2, "001"}, Index{-5, -1, "000"}, Index{1, 1, "010"}}) {
        G->SetItemIndex(I.Set);
        EXPECT_EQ(G->ItemIndex(), I.Kept) << I.Set;
        EXPECT_EQ(Checked(G), I.Checked) << I.Set;
    }
    // Deleting the selected last line selects the new last line.
    G->SetItemIndex(2);
    G->Items()->Delete(2);
    EXPECT_EQ(G->ItemIndex(), 1);
    EXPECT_EQ(Checked(G), "01");
}

TEST_F(RzRadioGroupTest, SetItemIndexAsksOnChangingFirstAndARefusalChangesNothing) {
    // Holds the focus, to show that a selection made from code does not pull it into the group.
    auto* Edit = Make<TEdit>(Rect(10, 150, 110, 171));
    struct Case {
        const char* Name;
        bool Handler, Allow;
        int Index;
        const char* Checked;
        const char* Log;
    };
    // The log fixes the order: OnChanging is asked with the new index before OnClick runs, and a
    // refusal means that OnClick does not run.
    const Case Cases[] = {
        {"no handler", false, true, 1, "01", "click "},
        {"allowed", true, true, 1, "01", "asked 1 click "},
        {"refused", true, false, 0, "10", "asked 1 "},
    };
    for (const Case& C : Cases) {
        auto* G = Group<TRzRadioGroup>({"Old", "New"});
        G->SetItemIndex(0);
        Edit->SetFocus();
        Pump();
        std::string Log;
        if (C.Handler)
            G->OnChanging = [&](TObject*, int New, bool& Allow) {
                Log += "asked " + std::to_string(New) + " ";
                Allow = C.Allow;
            };
        G->OnClick = [&](TObject*) { Log += "click "; };
        G->SetItemIndex(1);
        Pump();
        EXPECT_EQ(G->ItemIndex(), C.Index) << C.Name;
        EXPECT_EQ(Checked(G), C.Checked) << C.Name;
        EXPECT_EQ(Log, C.Log) << C.Name;
        EXPECT_TRUE(Edit->Focused()) << C.Name;
        delete G;
    }
}

// Unlike a selection from code, the click has already reached the button when the refusal comes,
// so the group must put back both the checks and, where there was a previous choice, the focus.
// With -1 before, no button may stay checked.
TEST_F(RzRadioGroupTest, ARefusedClickReturnsToThePreviousChoiceOrToNone) {
    for (const int Before : {0, -1}) {
        auto* G = Group<TRzRadioGroup>({"Old", "New"});
        G->SetItemIndex(Before);
        G->OnChanging = [](TObject*, int, bool& Allow) { Allow = false; };
        int Clicks = 0;
        G->OnClick = [&](TObject*) { ++Clicks; };
        MoveTo(G->Buttons(1), 5, 5);
        Down();
        Up();
        EXPECT_EQ(G->ItemIndex(), Before);
        EXPECT_EQ(Checked(G), Before == 0 ? "10" : "00") << Before;
        EXPECT_EQ(Clicks, 0);
        if (Before == 0) EXPECT_TRUE(G->Buttons(0)->Focused());
        delete G;
    }
}

TEST_F(RzRadioGroupTest, AClickOnAnItemSelectsIt) {
    auto* G = Group<TRzRadioGroup>({"Old", "New"});
    std::string Log;
    // Logs ItemIndex from inside the handler, which proves that the new index is in place before
    // OnClick runs, and that it runs once.
    G->OnClick = [&](TObject*) { Log += std::to_string(G->ItemIndex()); };
    MoveTo(G->Buttons(1), 5, 5);
    Down();
    Up();
    EXPECT_EQ(G->ItemIndex(), 1);
    EXPECT_EQ(Log, "1");
}

// Enabling the group enables all its items: a state set for one item alone is not remembered, as
// TRzPanel does for its children.
TEST_F(RzRadioGroupTest, AnItemDisabledAloneComesBackWithTheGroup) {
    auto* G = Group<TRzCheckGroup>({"a", "b", "c"});
    G->SetItemEnabled(1, false);
    EXPECT_FALSE(G->ItemEnabled(1));
    G->SetEnabled(false);
    G->SetEnabled(true);
    for (int I = 0; I < 3; ++I)
        EXPECT_TRUE(G->ItemEnabled(I)) << I;
}

// The digits stand for the states in item order: 1 is checked, 0 unchecked, 2 grayed. Each text is
// read into a group and must be written out again unchanged.
TEST_F(RzRadioGroupTest, CheckStatesComeBackAfterLoading) {
    struct Case {
        const char* Stream;
        std::vector<TCheckBoxState> States;
    };
    // Equal states are kept one per item.
    const Case Cases[] = {{"CheckStates = (1 0 2)", {cbChecked, cbUnchecked, cbGrayed}},
                          {"CheckStates = (1 1 0)", {cbChecked, cbChecked, cbUnchecked}}};
    for (const Case& C : Cases) {
        auto* G = Group<TRzCheckGroup>({"a", "b", "c"});
        G->BeginLoading();
        TReader(C.Stream).ReadProperties(G);
        // The states are compared only after loading has ended.
        G->EndLoading();
        for (int I = 0; I < 3; ++I)
            EXPECT_EQ(G->ItemState(I), C.States[I]) << C.Stream << " " << I;
        TStringStream Out;
        TWriter(&Out).WriteProperties(G);
        EXPECT_NE(Out.DataString().find(C.Stream), std::string::npos) << Out.DataString();
        delete G;
    }
}

// With grayed allowed, a click takes an unchecked item to grayed and the next one to checked. The
// handler gets the item's index and the state it has just taken.
TEST_F(RzRadioGroupTest, ACheckGroupReportsEachItemsNewState) {
    auto* G = Group<TRzCheckGroup>({"a", "b"});
    G->SetAllowGrayed(true);
    std::vector<std::pair<int, TCheckBoxState>> Log;
    G->OnChange = [&](TObject*, int I, TCheckBoxState S) { Log.emplace_back(I, S); };
    for (int Round = 0; Round < 2; ++Round) {
        MoveTo(G->Checks(1), 5, 5);
        Down();
        Up();
    }
    EXPECT_EQ(Log, (std::vector<std::pair<int, TCheckBoxState>>{{1, cbGrayed}, {1, cbChecked}}));
}

TEST_F(RzRadioGroupTest, TheItemFontFollowsTheGroupFontUntilSetOnItsOwn) {
    auto* G = Group<TRzRadioGroup>({"a"});
    G->Font()->SetSize(12);
    EXPECT_EQ(G->ItemFont()->Size(), 12);
    EXPECT_EQ(G->Buttons(0)->Font()->Size(), 12);
    // Setting the item font cuts its tie to the group's font, so the later size of 14 must not
    // reach the buttons, which still follow the item font.
    G->ItemFont()->SetSize(9);
    G->Font()->SetSize(14);
    EXPECT_EQ(G->ItemFont()->Size(), 9);
    EXPECT_EQ(G->Buttons(0)->Font()->Size(), 9);
}

} // namespace

namespace {

// The handler throws after the item has changed, so the new check stays. The release must still
// finish its work, or the button would go on looking pressed.
TEST_F(RzRadioGroupTest, AnErrorInAHandlerIsReportedAndTheItemIsLeftSound) {
    auto* G = Group<TRzCheckGroup>({"a", "b"});
    G->OnChange = [](TObject*, int, TCheckBoxState) { throw Exception("disk full"); };
    std::string Reported;
    FApp->OnException = [&](TObject*, const std::exception& E) { Reported = E.what(); };
    MoveTo(G->Checks(0), 5, 5);
    Down();
    Up();
    EXPECT_EQ(Reported, "disk full");
    EXPECT_TRUE(G->ItemChecked(0));
    EXPECT_FALSE(G->Checks(0)->PressedLook());
}

} // namespace

namespace {

TEST_F(RzRadioGroupTest, TabOnEnterLeavesTheGroup) {
    auto* G = Group<TRzRadioGroup>({"Old", "New"});
    // Made after the group, so it is next in the tab order.
    auto* After = Make<TEdit>(Rect(10, 150, 110, 171));
    G->SetTabOnEnter(true);
    G->SetItemIndex(0);
    G->Buttons(0)->SetFocus();
    Pump();
    // Enter acts as Tab here: the focus moves on and the selection stays as it was.
    Key(win::VK_RETURN, "\r");
    EXPECT_TRUE(After->Focused());
    EXPECT_EQ(G->ItemIndex(), 0);
}

} // namespace
