// Tab controls: tab geometry per position and style, rows, scrolling, the display area, user picks
// against picks by code, owner drawing.
#include "platform/gui/Tabs.h"
#include "tests/support/TabTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace win;

class TabControlTest : public TabFormTest {};

// ---- geometry ----------------------------------------------------------------------------------------

struct GeometryCase {
    const char* Name;
    TTabPosition Position;
    bool MultiLine;
    bool RaggedRight;
    bool ScrollOpposite;
    int Count;
    int Selected;
    std::vector<std::pair<int, TRect>> Tabs; // tab index and its rect
    TRect Display;
    int Rows;
};

void PrintTo(const GeometryCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class TabGeometryTest : public TabControlTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(TabGeometryTest, TabsAndDisplayAreaSitWhereTheLayoutPutsThem) {
    const GeometryCase& C = GetParam();
    TTabControl* T = MakeTabs(C.Count);
    T->SetTabPosition(C.Position);
    T->SetMultiLine(C.MultiLine);
    T->SetRaggedRight(C.RaggedRight);
    T->SetScrollOpposite(C.ScrollOpposite);
    T->SetTabIndex(C.Selected);
    Pump();
    for (const auto& [Index, R] : C.Tabs)
        EXPECT_EQ(T->TabRect(Index), R) << "tab " << Index;
    EXPECT_EQ(T->DisplayRect(), C.Display);
    EXPECT_EQ(T->RowCount(), C.Rows);
    // The display area and the control's rect convert into each other.
    RECT Back = C.Display;
    SendMessage(T->Handle(), TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&Back));
    EXPECT_EQ(TRect(Back), TRect(0, 0, 300, 200));
}

// Tabs of 60 x 20 on a 300 x 200 control: the row starts 2 from the edge and 2 from the outer side;
// the display area lies 4 inside what the rows leave.
const GeometryCase kGeometry[] = {
    {"Top",
     tpTop,
     false,
     false,
     false,
     4,
     0,
     {{0, {2, 2, 62, 22}}, {3, {182, 2, 242, 22}}},
     {4, 26, 296, 196},
     1},
    {"Bottom", tpBottom, false, false, false, 4, 0, {{1, {62, 178, 122, 198}}}, {4, 4, 296, 174}, 1},
    {"Left", tpLeft, false, false, false, 3, 0, {{2, {2, 122, 22, 182}}}, {26, 4, 296, 196}, 1},
    {"Right", tpRight, false, false, false, 3, 0, {{0, {278, 2, 298, 62}}}, {4, 4, 274, 196}, 1},
    // 296 pixels of row hold four tabs; both rows are stretched to the full length, the spare
    // pixels of the second row (116 for three tabs) going one each to its first tabs.
    {"MultiLineStretched",
     tpTop,
     true,
     false,
     false,
     7,
     0,
     {{0, {2, 22, 76, 42}}, {3, {224, 22, 298, 42}}, {4, {2, 2, 101, 22}}, {6, {200, 2, 298, 22}}},
     {4, 46, 296, 196},
     2},
    {"MultiLineRagged",
     tpTop,
     true,
     true,
     false,
     7,
     0,
     {{3, {182, 22, 242, 42}}, {6, {122, 2, 182, 22}}},
     {4, 46, 296, 196},
     2},
    // The selected tab's row comes next to the display area.
    {"MultiLineSecondRowSelected",
     tpTop,
     true,
     true,
     false,
     7,
     5,
     {{0, {2, 2, 62, 22}}, {5, {62, 22, 122, 42}}},
     {4, 46, 296, 196},
     2},
    // ... and the rows before it go to the other side of the display area.
    {"ScrollOpposite",
     tpTop,
     true,
     true,
     true,
     7,
     5,
     {{0, {2, 178, 62, 198}}, {5, {62, 2, 122, 22}}},
     {4, 26, 296, 174},
     2},
    {"BottomMultiLine",
     tpBottom,
     true,
     true,
     false,
     7,
     0,
     {{0, {2, 158, 62, 178}}, {4, {2, 178, 62, 198}}},
     {4, 4, 296, 154},
     2},
    // Side tabs always make rows: the fourth tab starts a second column.
    {"LeftRows",
     tpLeft,
     false,
     true,
     false,
     4,
     0,
     {{0, {22, 2, 42, 62}}, {3, {2, 2, 22, 62}}},
     {46, 4, 296, 196},
     2},
};

INSTANTIATE_TEST_SUITE_P(Layouts, TabGeometryTest, ::testing::ValuesIn(kGeometry),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(TabControlTest, AutomaticTabSizeComesFromTextAndImageList) {
    TTabControl* T = MakeTabs(0, 0, 0);
    T->Tabs()->Add("Short");
    T->Tabs()->Add("A longer caption");
    Pump();
    T->Canvas()->SetFont(T->Font());
    int Height = T->Canvas()->TextHeight("Ag");
    for (int I = 0; I < 2; ++I) {
        TRect R = T->TabRect(I);
        EXPECT_EQ(R.Width(), T->Canvas()->TextWidth(T->Tabs()->Strings(I)) + 12) << I;
        EXPECT_EQ(R.Height(), Height + 6) << I;
    }
    // An image list reserves its width and a gap in every tab, and its height when taller than the text.
    TCustomImageList Images(nullptr, 25, 40);
    int Before = T->TabRect(0).Width();
    T->SetImages(&Images);
    EXPECT_EQ(T->TabRect(0).Width(), Before + 25 + 3);
    EXPECT_EQ(T->TabRect(0).Height(), 40 + 6);
    // Growing the list grows the tabs at once.
    Images.SetWidth(30);
    EXPECT_EQ(T->TabRect(0).Width(), Before + 30 + 3);
    T->SetImages(nullptr);
    EXPECT_EQ(T->TabRect(0).Width(), Before);
    // A list freed while in use is forgotten by the control and the window.
    {
        TCustomImageList Gone(nullptr, 25, 40);
        T->SetImages(&Gone);
    }
    EXPECT_EQ(T->Images(), nullptr);
    EXPECT_EQ(SendMessage(T->Handle(), TCM_GETIMAGELIST, 0, 0), 0);
    EXPECT_EQ(T->TabRect(0).Width(), Before);
}

TEST_F(TabControlTest, ChildrenOfATabControlFillItsDisplayArea) {
    TTabControl* T = MakeTabs(9);
    auto* Inside = Child<TTabControl>(T, "Inside", Bounds(0, 0, 10, 10), alClient);
    EXPECT_EQ(Inside->BoundsRect(), TRect(4, 26, 296, 196));
    // A second row of tabs shrinks the area.
    T->SetMultiLine(true);
    EXPECT_EQ(Inside->BoundsRect(), TRect(4, 66, 296, 196));
}

TEST_F(TabControlTest, HitTestFindsTheTabUnderAPoint) {
    TTabControl* T = MakeTabs(3);
    EXPECT_EQ(T->IndexOfTabAt(2, 2), 0);
    EXPECT_EQ(T->IndexOfTabAt(61, 21), 0);
    EXPECT_EQ(T->IndexOfTabAt(62, 10), 1);
    EXPECT_EQ(T->IndexOfTabAt(181, 10), 2);
    EXPECT_EQ(T->IndexOfTabAt(182, 10), -1);
    EXPECT_EQ(T->IndexOfTabAt(100, 100), -1);
    TCHITTESTINFO Info;
    Info.pt = POINT{70, 5};
    EXPECT_EQ(SendMessage(T->Handle(), TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&Info)), 1);
    EXPECT_EQ(Info.flags, TCHT_ONITEM);
}

// ---- scrolling ---------------------------------------------------------------------------------------

TEST_F(TabControlTest, SingleRowThatDoesNotFitScrollsByTheSpinnerAndByThumbPositions) {
    TTabControl* T = MakeTabs(10);
    HWND Spin = Spinner(T->Handle());
    ASSERT_NE(Spin, nullptr);
    RECT S;
    GetWindowRect(Spin, &S);
    EXPECT_EQ(S.right, 300);
    // Tab 3 first: it starts at the edge, the tabs before it end at or before 0.
    T->Perform(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3), 0);
    EXPECT_EQ(T->TabRect(3), TRect(0, 2, 60, 22));
    EXPECT_EQ(T->TabRect(2).Right, 0);
    EXPECT_LE(T->TabRect(0).Right, 0);
    EXPECT_EQ(T->IndexOfTabAt(5, 10), 3);
    EXPECT_EQ(SendMessage(Spin, UDM_GETPOS32, 0, 0), 3);
    // The spinner's left button moves back by one.
    ClickAt(T, 300 - 30, 10);
    EXPECT_EQ(T->TabRect(2).Left, 0);
    // Destroyed by an owner, the spinner stays away, and thumb positions keep scrolling.
    DestroyWindow(Spin);
    T->Perform(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 5), 0);
    EXPECT_EQ(T->TabRect(5).Left, 0);
    EXPECT_EQ(T->TabRect(4).Right, 0);
    T->SetWidth(280);
    T->Tabs()->Add("More");
    Pump();
    EXPECT_EQ(Spinner(T->Handle()), nullptr);
    T->Perform(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    EXPECT_EQ(T->TabRect(0).Left, 2);
}

TEST_F(TabControlTest, RowThatFitsAgainLosesItsSpinnerAndScrolling) {
    TTabControl* T = MakeTabs(6);
    ASSERT_NE(Spinner(T->Handle()), nullptr);
    T->Perform(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 2), 0);
    T->SetWidth(400);
    Pump();
    EXPECT_EQ(Spinner(T->Handle()), nullptr);
    EXPECT_EQ(T->TabRect(0).Left, 2);
    // Multi-line rows never scroll.
    T->SetWidth(300);
    T->SetMultiLine(true);
    Pump();
    EXPECT_EQ(Spinner(T->Handle()), nullptr);
}

TEST_F(TabControlTest, PickingAHalfHiddenTabScrollsItIntoView) {
    TTabControl* T = MakeTabs(10);
    T->SetTabIndex(7);
    TRect R = T->TabRect(7);
    EXPECT_GT(R.Left, 0);
    EXPECT_LE(R.Right, 300 - 32);
    T->SetTabIndex(1);
    EXPECT_EQ(T->TabRect(1).Left, 0);
}

// ---- changes -----------------------------------------------------------------------------------------

TEST_F(TabControlTest, OnlyAPickOfTheUserAsksAndReports) {
    TTabControl* T = MakeTabs(4);
    std::vector<std::string> Log;
    bool Allow = true;
    T->OnChanging = [&](TObject*, bool& AllowChange) {
        Log.push_back("changing " + std::to_string(T->TabIndex()));
        AllowChange = Allow;
    };
    T->OnChange = [&](TObject*) { Log.push_back("change " + std::to_string(T->TabIndex())); };

    T->SetTabIndex(1);
    EXPECT_TRUE(Log.empty());
    ClickAt(T, 130, 10); // tab 2
    EXPECT_EQ(Log, (std::vector<std::string>{"changing 1", "change 2"}));
    Log.clear();
    // A click on the selected tab is no change.
    ClickAt(T, 130, 10);
    EXPECT_TRUE(Log.empty());
    // Arrow keys pick as the user.
    T->SetFocus();
    Display().KeyPress(VK_RIGHT);
    Pump();
    EXPECT_EQ(Log, (std::vector<std::string>{"changing 2", "change 3"}));
    Log.clear();
    // A refusal keeps the tab.
    Allow = false;
    ClickAt(T, 10, 10);
    EXPECT_EQ(Log, (std::vector<std::string>{"changing 3"}));
    EXPECT_EQ(T->TabIndex(), 3);
}

TEST_F(TabControlTest, ControlFreedByItsOwnChangeEventsTakesNoFurtherSteps) {
    for (bool InChanging : {true, false}) {
        TTabControl* T = MakeTabs(3);
        auto Free = [&T](TObject*) {
            delete T;
            T = nullptr;
        };
        if (InChanging)
            T->OnChanging = [&](TObject* S, bool&) { Free(S); };
        else
            T->OnChange = [&](TObject* S) { Free(S); };
        ClickAt(T, 70, 10);
        EXPECT_EQ(T, nullptr);
    }
}

TEST_F(TabControlTest, TabIndexAndTabsLiveOnAcrossWindowRecreation) {
    TTabControl* T = MakeTabs(3);
    T->SetTabIndex(2);
    T->SetStyle(tsButtons); // a new window
    EXPECT_EQ(T->TabIndex(), 2);
    EXPECT_EQ(SendMessage(T->Handle(), TCM_GETITEMCOUNT, 0, 0), 3);
    // Deleting the selected tab leaves none selected; deleting one before it moves the index.
    T->SetTabIndex(1);
    T->Tabs()->Delete(0);
    EXPECT_EQ(T->TabIndex(), 0);
    T->Tabs()->Delete(0);
    EXPECT_EQ(T->TabIndex(), -1);
    EXPECT_THROW(T->Tabs()->Delete(5), EStringListError);
}

TEST_F(TabControlTest, OwnerDrawnTabsAreDrawnByOnDrawTab) {
    TTabControl* T = MakeTabs(3);
    T->SetOwnerDraw(true);
    T->SetTabIndex(1);
    std::vector<std::pair<int, bool>> Drawn;
    std::vector<TRect> Rects;
    T->OnDrawTab = [&](TCustomTabControl*, int Index, const TRect& R, bool Active) {
        Drawn.emplace_back(Index, Active);
        Rects.push_back(R);
    };
    T->Repaint();
    std::vector<std::pair<int, bool>> Expected{{0, false}, {2, false}, {1, true}};
    EXPECT_EQ(Drawn, Expected);
    EXPECT_EQ(Rects[0], T->TabRect(0));
}

TEST_F(TabControlTest, OnGetImageIndexChoosesEachTabsImage) {
    TTabControl* T = MakeTabs(3);
    TCustomImageList Images(nullptr, 8, 8);
    T->OnGetImageIndex = [](TObject*, int TabIndex, int& ImageIndex) { ImageIndex = 10 + TabIndex; };
    T->SetImages(&Images);
    TCITEM Item;
    Item.mask = TCIF_IMAGE;
    SendMessage(T->Handle(), TCM_GETITEM, 2, reinterpret_cast<LPARAM>(&Item));
    EXPECT_EQ(Item.iImage, 12);
}

} // namespace
