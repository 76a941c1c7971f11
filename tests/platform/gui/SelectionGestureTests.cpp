// Every list with a selection selects by the one rule the lists share: the list box, the list view and
// the dialogs' list (the rows of the open dialog's VOB files) take the same table of gestures, and
// generated sequences of gestures leave each of them where the rule leaves its own account; a
// handler that deletes rows while a range is being selected leaves no row selected that is not there.
#include "platform/gui/DialogList.h"
#include "platform/gui/ListCtrls.h"
#include "platform/gui/ListViews.h"
#include "platform/gui/NativeListView.h"
#include "tests/support/EditTestSupport.h"
#include "tests/support/SelectionGestures.h"

#include "platform/win/Keys.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace win;
using testing_support::Gesture;
using testing_support::GestureList;
using testing_support::GestureStep;
using testing_support::kGestureRows;
using Kind = win::detail::SelectionKind;

// Plays mouse and key gestures on seven set-ups of three list controls and compares the selected
// rows and the focused row with those of the shared selection rule. Lists() pairs each set-up with
// its rule; Make builds the control on the form and wraps it in a GestureList adapter, through
// which the support code finds where to click and what is selected. Free must delete the control
// before the next Make, since the fixture keeps only one. The last test works on the list view
// alone and deletes rows from inside its selection handler.
std::string RowText(int I) {
    return "VTS_01_" + std::to_string(I) + ".VOB";
}

// Adapts a list view to the gesture player. It does not own the control, which is deleted while
// the adapter still exists, so a destructor added here must not touch it.
class ListViewUnderTest : public GestureList {
public:
    explicit ListViewUnderTest(TListView* L) : FList(L) {}
    std::string Name() const override {
        return FList->MultiSelect() ? "list view" : "single-selection list view";
    }
    // The display takes screen coordinates, so the point is converted from the list's client area.
    // It lies 20 pixels in, within the 200-pixel column, and halfway down the row.
    POINT RowPoint(int Row) override {
        const TRect R = FList->Items()->Item(Row)->DisplayRect(drBounds);
        const TPoint P = FList->ClientToScreen(TPoint{R.Left + 20, (R.Top + R.Bottom) / 2});
        return {P.X, P.Y};
    }
    std::set<int> Selected() override {
        // Follows the chain of selected items until it returns null; with nothing selected the
        // loop does not run and the set is empty.
        std::set<int> Out;
        for (TListItem* It = FList->Selected(); It; It = FList->GetNextSelected(It))
            Out.insert(It->Index());
        return Out;
    }
    // No focused item is reported as -1, which cannot be a row's index.
    int Focus() override { return FList->ItemFocused() ? FList->ItemFocused()->Index() : -1; }

private:
    TListView* FList;
};

// The same adapter for the dialogs' list, with the same rule on ownership: the control may be gone
// before the adapter is.
class DialogListUnderTest : public GestureList {
public:
    explicit DialogListUnderTest(TDialogList* L) : FList(L) {}
    std::string Name() const override {
        return FList->MultiSelect ? "open dialog's file list" : "single-selection dialog list";
    }
    POINT RowPoint(int Row) override {
        const TRect R = FList->ItemRect(Row);
        const TPoint P = FList->ClientToScreen(TPoint{R.Left + 40, (R.Top + R.Bottom) / 2});
        return {P.X, P.Y};
    }
    // Goes through a set, so only which rows are selected counts, not the order in which the list
    // keeps them.
    std::set<int> Selected() override { return {FList->Selection().begin(), FList->Selection().end()}; }
    int Focus() override { return FList->ItemIndex(); }

private:
    TDialogList* FList;
};

// Builds the lists one at a time on the form of the base fixture. The form is 320 pixels each way
// and the lists 300, so a list fits inside it whole.
class SelectionGestureTest : public EditFormTest {
protected:
    void SetUp() override {
        EditFormTest::SetUp();
        Form->SetBounds(0, 0, 320, 320);
    }
    // Each list fills the form and shows every row at once.
    TListBox* MakeListBox(bool Multi, bool Extended) {
        auto* L = Child<TListBox>(Form, "Box", Bounds(0, 0, 300, 300));
        for (int I = 0; I < kGestureRows; ++I)
            L->Items()->Add(RowText(I));
        L->SetMultiSelect(Multi);
        L->SetExtendedSelect(Extended);
        Pump();
        return L;
    }
    TListView* MakeListView(bool Multi) {
        auto* L = Child<TListView>(Form, "View", Bounds(0, 0, 300, 300));
        // The rows are laid out as a report, which needs a column to show them in; the column is
        // added below before the items.
        L->SetViewStyle(vsReport);
        L->SetRowSelect(true);
        L->SetMultiSelect(Multi);
        TListColumn* Col = L->Columns()->Add();
        Col->SetCaption("File");
        Col->SetWidth(200);
        for (int I = 0; I < kGestureRows; ++I)
            L->Items()->Add()->SetCaption(RowText(I));
        Pump();
        return L;
    }
    // The list the open dialog shows its files in, set up as the dialog sets it.
    TDialogList* MakeDialogList(bool Multi) {
        auto* L = Child<TDialogList>(Form, "FileList", Bounds(0, 0, 300, 300));
        L->MultiSelect = Multi;
        std::vector<TDialogListItem> Rows;
        for (int I = 0; I < kGestureRows; ++I)
            Rows.push_back({RowText(I), "/dvd/" + RowText(I), TDialogGlyph::File});
        L->SetItems(std::move(Rows));
        Pump();
        return L;
    }

    // One set-up to test: the rule it must follow, how to build it and how to remove it. The
    // functions use the fixture, so a Maker must not outlive it.
    struct Maker {
        Kind Rule;
        std::function<std::unique_ptr<GestureList>()> Make;
        std::function<void()> Free;
    };
    // Every list control, each with the kind of selection it is set up for; each makes a fresh list.
    std::vector<Maker> Lists() {
        // Box, View and Dialog do not build anything yet; they return a function that does. Its
        // captures are copies because the parameters here are gone by the time Make is called.
        auto Box = [this](bool Multi, bool Extended, const char* Name) {
            return [=, this]() -> std::unique_ptr<GestureList> {
                // Make overwrites the pointer without deleting the earlier control, so Free has to
                // be called between two calls of Make.
                FControl = MakeListBox(Multi, Extended);
                return std::make_unique<testing_support::ListBoxGestures>(static_cast<TListBox*>(FControl),
                                                                          Name);
            };
        };
        auto View = [this](bool Multi) {
            return [=, this]() -> std::unique_ptr<GestureList> {
                auto* L = MakeListView(Multi);
                FControl = L;
                return std::make_unique<ListViewUnderTest>(L);
            };
        };
        auto Dialog = [this](bool Multi) {
            return [=, this]() -> std::unique_ptr<GestureList> {
                auto* L = MakeDialogList(Multi);
                FControl = L;
                return std::make_unique<DialogListUnderTest>(L);
            };
        };
        // Deleting the control clears the form for the next list; with the pointer reset, a second
        // call deletes null and does nothing.
        auto Free = [this] {
            delete FControl;
            FControl = nullptr;
        };
        // The list box's two flags choose its rule: multiple with extended selection is Extended,
        // multiple alone is Toggle and neither is Single. The other two controls have one flag, so
        // they appear as Extended and Single only.
        return {{Kind::Extended, Box(true, true, "list box"), Free},
                {Kind::Extended, View(true), Free},
                {Kind::Extended, Dialog(true), Free},
                {Kind::Toggle, Box(true, false, "list box of toggled rows"), Free},
                {Kind::Single, Box(false, false, "single-selection list box"), Free},
                {Kind::Single, View(false), Free},
                {Kind::Single, Dialog(false), Free}};
    }

    // The control made last, null when there is none; the adapters point to it as well, but it is
    // deleted through here.
    TWinControl* FControl = nullptr;
};

TEST_F(SelectionGestureTest, TheRuleAndEveryListTakeTheTableOfGesturesAlike) {
    {
        // The table is first played on the rule by itself, so a wrong table shows up here and is
        // not taken for a fault of a control.
        SCOPED_TRACE("the rule");
        testing_support::RuleModel Rule(Kind::Extended, kGestureRows);
        testing_support::ExpectTable(
            testing_support::ExtendedSelectionTable(), [&](const GestureStep& S) { Rule.Play(S); },
            [&] { return Rule.Selected(); }, [&] { return Rule.Focus(); });
    }
    for (const Maker& M : Lists()) {
        // The table describes extended selection only; the toggled and single lists are covered by
        // the generated gestures.
        if (M.Rule != Kind::Extended) continue;
        std::unique_ptr<GestureList> L = M.Make();
        testing_support::ExpectExtendedTable(*FSession, *L);
        M.Free();
    }
}

TEST_F(SelectionGestureTest, GeneratedGesturesLeaveEveryListWhereTheRuleLeavesIt) {
    constexpr unsigned kSeeds = 4;
    constexpr int kGestures = 80;
    for (const Maker& M : Lists()) {
        // Each seed starts on a fresh list, so no selection or anchor is carried over: seven
        // set-ups with 4 seeds make 28 lists, each given 80 gestures.
        for (unsigned Seed = 1; Seed <= kSeeds; ++Seed) {
            std::unique_ptr<GestureList> L = M.Make();
            testing_support::ExpectFollowsTheRule(*FSession, *L, M.Rule, Seed, kGestures);
            M.Free();
        }
    }
}

// A handler that deletes rows while the list view selects a range: the range stops at the rows that
// are left, every row reported and every row selected is there, the count of selected rows is true,
// and the anchor either moved with its row or is gone; the next Shift+click ranges from it.
TEST_F(SelectionGestureTest, AHandlerDeletingRowsDuringARangeSelectionLeavesNoRowThatIsNotThere) {
    // The range runs from row 2 to row 8, so row 4 is selected on the way, when part of the range
    // is done and part is still to come.
    constexpr int kAnchor = 2, kTarget = 8, kTrigger = 4;
    struct Deletion {
        const char* What;
        std::function<void(TListItems*)> Delete;
    } const Deletions[] = {
        {"the rows after the one selected",
         [](TListItems* Items) {
             // Deletes from the end until rows 0 to 4 are left, which takes the target row 8 away.
             while (Items->Count() > kTrigger + 1)
                 Items->Delete(Items->Count() - 1);
         }},
        {"every row", [](TListItems* Items) { Items->Clear(); }},
        {"the anchor's row", [](TListItems* Items) { Items->Delete(kAnchor); }},
        {"rows before the anchor",
         [](TListItems* Items) {
             // Row 0 is deleted twice because the rows move up: this removes the first two rows,
             // and the anchor's row goes from index 2 to 0.
             Items->Delete(0);
             Items->Delete(0);
         }},
    };
    // Three ways to extend from the anchor, all with Shift; End is a key and has no row of its
    // own, hence -1.
    const GestureStep Ranges[] = {{Gesture::Click, kTarget, true, true},
                                  {Gesture::Click, kTarget, true, false},
                                  {Gesture::End, -1, true, false}};
    for (const Deletion& D : Deletions) {
        for (const GestureStep& Range : Ranges) {
            SCOPED_TRACE(std::string(D.What) + ", " + testing_support::Describe(Range));
            TListView* L = MakeListView(true);
            ListViewUnderTest Driver(L);
            // This click sets the anchor at row 2. It comes before the handler is attached, so its
            // own report is not counted.
            Driver.Play(*FSession, {Gesture::Click, kAnchor});
            bool Deleted = false, ReportedGoneRow = false;
            L->OnSelectItem = [&](TObject*, TListItem* It, bool Selected) {
                if (!It || It->Index() >= L->Items()->Count()) ReportedGoneRow = true;
                // The row is known by its caption, as indexes shift when rows go. Deleted is set
                // before the deletion, so a report that arrives during it cannot start a second
                // one.
                if (Selected && !Deleted && It && It->Caption() == RowText(kTrigger)) {
                    Deleted = true;
                    D.Delete(L->Items());
                }
            };
            Driver.Play(*FSession, Range);
            EXPECT_TRUE(Deleted);
            EXPECT_FALSE(ReportedGoneRow);
            const int Count = L->Items()->Count();
            const std::set<int> Selected = Driver.Selected();
            // The set is ordered, so its last element is the highest selected row and checking
            // that one covers them all.
            EXPECT_TRUE(Selected.empty() || *Selected.rbegin() < Count);
            EXPECT_EQ(L->SelCount(), static_cast<int>(Selected.size()));
            EXPECT_LT(Driver.Focus(), Count);
            // The list view's selection mark is its anchor, and -1 means that it has none.
            const int Anchor = static_cast<int>(L->Send(LVM_GETSELECTIONMARK, 0, 0));
            EXPECT_LT(Anchor, Count);
            // Compares captions because the index may have changed: with two rows gone before it,
            // the anchor is at 0 but must still read as row 2.
            if (Anchor >= 0) EXPECT_EQ(L->Items()->Item(Anchor)->Caption(), RowText(kAnchor));
            // Nothing can be clicked once every row has been deleted.
            if (Count > 0) {
                L->OnSelectItem = nullptr;
                const int Last = Count - 1;
                Driver.Play(*FSession, {Gesture::Click, Last, true});
                std::set<int> Expected;
                // With rows 0 to 4 left and the anchor at 2, Last is 4 and the range is 2, 3 and
                // 4. Without an anchor only the clicked row is expected.
                for (int I = Anchor >= 0 ? std::min(Anchor, Last) : Last; I <= Last; ++I)
                    Expected.insert(I);
                EXPECT_EQ(Driver.Selected(), Expected);
            }
            // The list goes before the locals its handler refers to, and leaves the form free for
            // the next of the 12 combinations.
            delete L;
        }
    }
}

} // namespace
