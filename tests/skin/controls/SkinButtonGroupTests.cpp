// The skinned radio and check groups: columns and the grid, the selection and its events, rebuilds,
// check-group clicks, and a stored selection past the stored lines.
#include "platform/gdi/Surface.h"
#include "skin/controls/SkinButtonGroup.h"
#include "tests/skin/controls/ButtonTestFixture.h"
#include "tests/support/TestPaths.h"

#include <filesystem>

namespace skin_controls_test {
namespace {

class SkinButtonGroupTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        FHost->SetBounds(0, 0, 300, 200);
    }
    template <class T> T* Group(std::initializer_list<const char*> Lines) {
        auto* G = new T(FOwner.get());
        G->SetParent(FHost);
        G->SetBounds(10, 10, 200, 120);
        for (const char* L : Lines)
            G->Items()->Add(L);
        G->OnClick = FLog.Notify("click");
        return G;
    }
    control_test::TEventLog FLog;
};

TEST_F(SkinButtonGroupTest, ColumnsStayWithinOneToSixteen) {
    auto* G = Group<TspSkinRadioGroup>({"a", "b"});
    const std::pair<int, int> Cases[] = {{0, 1}, {-3, 1}, {17, 16}, {40, 16}, {5, 5}};
    for (auto [Set, Kept] : Cases) {
        G->SetColumns(Set);
        EXPECT_EQ(G->Columns(), Kept) << Set;
    }
}

TEST_F(SkinButtonGroupTest, FiveLinesInTwoColumnsFillThreeRowsTopToBottom) {
    auto* G = Group<TspSkinRadioGroup>({"a", "b", "c", "d", "e"});
    G->SetColumns(2);
    ASSERT_EQ(G->ButtonCount(), 5);
    for (int I = 0; I < 5; ++I)
        EXPECT_EQ(G->Button(I)->Caption(), std::string(1, static_cast<char>('a' + I)));
    for (int I : {1, 2})
        EXPECT_EQ(G->Button(I)->Left(), G->Button(0)->Left());
    EXPECT_EQ(G->Button(4)->Left(), G->Button(3)->Left());
    EXPECT_GT(G->Button(3)->Left(), G->Button(0)->Left());
    EXPECT_EQ(G->Button(3)->Top(), G->Button(0)->Top());
    EXPECT_EQ(G->Button(4)->Top(), G->Button(1)->Top());
    EXPECT_GT(G->Button(2)->Top(), G->Button(1)->Top());
    EXPECT_TRUE(G->Button(4)->Visible());
    // The grid itself, and the right-to-left mirror that puts column 0 at the right.
    const TRect R{1, 20, 199, 119};
    const int Width = 198 / 2 - 2, Height = 99 / 3;
    EXPECT_EQ(GroupButtonPlace(0, 5, 2, R, false), Bounds(2, 20, Width, Height));
    EXPECT_EQ(GroupButtonPlace(4, 5, 2, R, false), Bounds(2 + Width, 20 + Height, Width, Height));
    EXPECT_EQ(GroupButtonPlace(0, 5, 2, R, true), Bounds(198 - 2 - Width, 20, Width, Height));
    EXPECT_LT(GroupButtonPlace(3, 5, 2, R, true).Left, GroupButtonPlace(0, 5, 2, R, true).Left);
}

TEST_F(SkinButtonGroupTest, TheRadioGroupsSelectionChecksOneButtonAndReportsOnlyRealChanges) {
    auto* G = Group<TspSkinRadioGroup>({"a", "b", "c"});
    EXPECT_TRUE(FLog.Events.empty()); // building the buttons fires nothing
    struct Case {
        int Set;
        int Index;  // afterwards
        int Clicks; // OnClick fired by this step
    } Cases[] = {{1, 1, 1}, {1, 1, 0}, {2, 2, 1}, {9, 2, 0}, {-1, -1, 0}, {0, 0, 1}, {-5, -1, 0}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Set);
        FLog.Clear();
        G->SetItemIndex(C.Set);
        EXPECT_EQ(G->ItemIndex(), C.Index);
        EXPECT_EQ(FLog.Count("click"), C.Clicks);
        for (int I = 0; I < 3; ++I)
            EXPECT_EQ(G->Button(I)->Checked(), I == C.Index) << I;
    }
    // A rebuild keeps the selection checked and fires nothing.
    G->SetItemIndex(2);
    FLog.Clear();
    G->Items()->Add("d");
    EXPECT_TRUE(FLog.Events.empty());
    EXPECT_TRUE(G->Button(2)->Checked());
    // Lines removed past the selection move it to the last line, or to none.
    G->Items()->Delete(3);
    G->Items()->Delete(2);
    EXPECT_EQ(G->ItemIndex(), 1);
    G->Items()->Clear();
    EXPECT_EQ(G->ItemIndex(), -1);
    EXPECT_EQ(G->ButtonCount(), 0);
}

TEST_F(SkinButtonGroupTest, ACheckGroupClickSetsItemIndexWhicheverWayTheBoxTurns) {
    auto* G = Group<TspSkinCheckGroup>({"a", "b", "c"});
    EXPECT_EQ(G->ItemIndex(), -1);
    for (bool Checked : {true, false}) {
        SCOPED_TRACE(Checked);
        FLog.Clear();
        PointAt(G->Button(1), 5, 5);
        Press();
        Release();
        Run(1000);
        EXPECT_EQ(G->ItemIndex(), 1);
        EXPECT_EQ(G->GetCheckedStatus(1), Checked);
        EXPECT_EQ(FLog.Events, std::vector<std::string>{"click"});
    }
    G->SetCheckedStatus(2, true);
    EXPECT_EQ(G->ItemIndex(), 2);
    EXPECT_TRUE(G->GetCheckedStatus(2));
    // Indexes outside the buttons are ignored.
    G->SetCheckedStatus(7, true);
    EXPECT_FALSE(G->GetCheckedStatus(7));
    EXPECT_FALSE(G->GetCheckedStatus(-1));
}

TEST_F(SkinButtonGroupTest, TheGroupPaintsAroundItsButtonsNotOverThem) {
    // Every button, checked or not, shows on the screen as it paints itself.
    auto* G = Group<TspSkinCheckGroup>({"Red", "Green", "Blue"});
    G->SetCheckedStatus(0, true);
    G->SetCheckedStatus(2, true);
    Pump();
    for (int I = 0; I < G->ButtonCount(); ++I) {
        SCOPED_TRACE(I);
        TspGroupButton* B = G->Button(I);
        auto Own = Render(B);
        int Differ = 0;
        for (int Y = 0; Y < B->Height(); ++Y)
            for (int X = 0; X < B->Width(); ++X) {
                const TPoint S = B->ClientToScreen(TPoint(X, Y));
                Differ += gdi::PixelRGB(Display().PixelAt(S.X, S.Y)) !=
                          (gdi::PixelFromColorRef(static_cast<win::COLORREF>(At(*Own, X, Y))) & 0xFFFFFF);
            }
        EXPECT_EQ(Differ, 0);
    }
}

// On a right-to-left host the buttons take the group's mode and column 0 lies at the right edge:
// the screen shows the first button's picture in the right column, the third's in the left one.
// Back to left to right, they follow.
TEST_F(SkinButtonGroupTest, ARightToLeftGroupPutsColumnZeroAtTheRight) {
    FHost->SetBiDiMode(bdRightToLeft);
    auto* G = Group<TspSkinRadioGroup>({"One", "Two", "Three", "Four"});
    G->SetColumns(2);
    Pump();
    auto Shows = [&](TspGroupButton* B, const TRect& Where) {
        auto Own = Render(B);
        for (int Y = 0; Y < B->Height(); ++Y)
            for (int X = 0; X < B->Width(); ++X) {
                const TPoint S = G->ClientToScreen(TPoint(Where.Left + X, Where.Top + Y));
                if (gdi::PixelRGB(Display().PixelAt(S.X, S.Y)) !=
                    (gdi::PixelFromColorRef(static_cast<win::COLORREF>(At(*Own, X, Y))) & 0xFFFFFF))
                    return false;
            }
        return true;
    };
    TRect R{0, 0, G->Width(), G->Height()};
    G->AdjustClientRect(R);
    const TRect Right = GroupButtonPlace(0, 4, 2, R, true), Left = GroupButtonPlace(2, 4, 2, R, true);
    EXPECT_EQ(G->Button(0)->BiDiMode(), bdRightToLeft);
    EXPECT_GT(Right.Left, Left.Left);
    EXPECT_TRUE(Shows(G->Button(0), Right));
    EXPECT_TRUE(Shows(G->Button(2), Left));
    std::filesystem::create_directories(testing_support::BinaryDir() + "/pngs");
    EXPECT_TRUE(
        Display().SaveScreenPng(testing_support::BinaryDir() + "/pngs/skin-button-group-right-to-left.png"));
    FHost->SetBiDiMode(bdLeftToRight);
    Pump();
    EXPECT_LT(G->Button(0)->Left(), G->Button(2)->Left());
}

TEST_F(SkinButtonGroupTest, AStoredSelectionPastTheStoredLinesLoadsAsTheLastLine) {
    auto* G = new TspSkinRadioGroup(FOwner.get());
    G->SetParent(FHost);
    G->BeginLoading();
    for (const char* L : {"a", "b", "c"})
        G->Items()->Add(L);
    G->SetItemIndex(7);
    EXPECT_EQ(G->ButtonCount(), 0); // nothing is built while loading
    G->EndLoading();
    EXPECT_EQ(G->ButtonCount(), 3);
    EXPECT_EQ(G->ItemIndex(), 2);
    EXPECT_TRUE(G->Button(2)->Checked());
}

} // namespace
} // namespace skin_controls_test
