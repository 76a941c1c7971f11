// Tree views: nodes and rows, expansion and selection by the user and by code, and the scroll state
// that a subclass without bars reads.
#include "platform/gui/TreeView.h"
#include "tests/support/TabTestSupport.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using namespace win;

// A tree view without native bars, as a subclass that draws its own bars makes it.
class BarlessTree : public TTreeView {
public:
    using TTreeView::TTreeView;

protected:
    void CreateParams(TCreateParams& Params) override {
        TTreeView::CreateParams(Params);
        Params.Style &= ~(WS_HSCROLL | WS_VSCROLL);
    }
};

class TreeViewTest : public TabFormTest {
protected:
    // Roots "R0".."R<Roots-1>", each with Children children "Rn.m".
    template <class T = TTreeView> T* MakeTree(int Roots, int Children, TRect R = Bounds(0, 0, 200, 100)) {
        auto* Tree = Child<T>(Form, "Tree", R);
        for (int I = 0; I < Roots; ++I) {
            TTreeNode* Root = Tree->Items()->Add(nullptr, "R" + std::to_string(I));
            for (int J = 0; J < Children; ++J)
                Tree->Items()->AddChild(Root, "R" + std::to_string(I) + "." + std::to_string(J));
        }
        Pump();
        return Tree;
    }
    static int RowHeight(TCustomTreeView* T) {
        return static_cast<int>(SendMessage(T->Handle(), TVM_GETITEMHEIGHT, 0, 0));
    }
    // A click on the middle of a node's text.
    void ClickNode(TTreeNode* N) {
        TRect R = N->DisplayRect(true);
        ClickAt(N->TreeView(), (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    }
};

TEST_F(TreeViewTest, NodesFormRowsThatExpandAndCollapse) {
    TTreeView* T = MakeTree(3, 2);
    EXPECT_EQ(T->Items()->Count(), 9);
    EXPECT_EQ(SendMessage(T->Handle(), TVM_GETCOUNT, 0, 0), 9);
    TTreeNode* R1 = T->Items()->Item(3);
    EXPECT_EQ(R1->Text(), "R1");
    EXPECT_EQ(R1->Item(1)->Text(), "R1.1");
    EXPECT_EQ(R1->Item(1)->Level(), 1);
    EXPECT_EQ(R1->Item(1)->AbsoluteIndex(), 5);
    int H = RowHeight(T);
    // Collapsed children are in no row.
    EXPECT_EQ(R1->DisplayRect(false).Top, H);
    EXPECT_EQ(R1->Item(0)->DisplayRect(false), TRect());
    R1->Expand(false);
    EXPECT_TRUE(R1->Expanded());
    EXPECT_EQ(R1->Item(0)->DisplayRect(false).Top, 2 * H);
    EXPECT_EQ(T->Items()->Item(6)->DisplayRect(false).Top, 4 * H);
    EXPECT_EQ(T->GetNodeAt(30, 2 * H + 1), R1->Item(0));
    // Texts and deletions reach the window.
    R1->Item(0)->SetText("Renamed");
    char Text[32] = {};
    TVITEM It;
    It.mask = TVIF_TEXT;
    It.hItem = R1->Item(0)->ItemId();
    It.pszText = Text;
    It.cchTextMax = sizeof(Text);
    SendMessage(T->Handle(), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&It));
    EXPECT_STREQ(Text, "Renamed");
    R1->Delete();
    EXPECT_EQ(SendMessage(T->Handle(), TVM_GETCOUNT, 0, 0), 6);
    EXPECT_EQ(T->Items()->Item(3)->Text(), "R2");
    EXPECT_THROW(T->Items()->Item(6), EListError);
}

TEST_F(TreeViewTest, UserPicksAreAskedCodePicksAreOnlyReported) {
    TTreeView* T = MakeTree(3, 2);
    std::vector<std::string> Log;
    bool Allow = true;
    T->OnChanging = [&](TObject*, TTreeNode* N, bool& A) {
        Log.push_back("changing " + N->Text());
        A = Allow;
    };
    T->OnChange = [&](TObject*, TTreeNode* N) { Log.push_back("change " + (N ? N->Text() : "none")); };
    ClickNode(T->Items()->Item(3));
    EXPECT_EQ(Log, (std::vector<std::string>{"changing R1", "change R1"}));
    EXPECT_EQ(T->Selected(), T->Items()->Item(3));
    Log.clear();
    Allow = false;
    ClickNode(T->Items()->Item(0));
    EXPECT_EQ(Log, (std::vector<std::string>{"changing R0"}));
    EXPECT_EQ(T->Selected(), T->Items()->Item(3));
    Log.clear();
    T->Items()->Item(6)->SetSelected(true);
    EXPECT_EQ(Log, (std::vector<std::string>{"change R2"}));
    // Keys pick as the user: Up goes to the row above.
    Allow = true;
    Log.clear();
    T->SetFocus();
    Display().KeyPress(VK_UP);
    Pump();
    EXPECT_EQ(Log, (std::vector<std::string>{"changing R1", "change R1"}));
    // Right expands, a second Right goes to the first child.
    Display().KeyPress(VK_RIGHT);
    Display().KeyPress(VK_RIGHT);
    Pump();
    EXPECT_EQ(T->Selected()->Text(), "R1.0");
    // Collapsing the parent of the selection selects the parent.
    T->Items()->Item(3)->Collapse(false);
    EXPECT_EQ(T->Selected()->Text(), "R1");
    // Deleting the selected node leaves no selection.
    T->Selected()->Delete();
    EXPECT_EQ(T->Selected(), nullptr);
}

TEST_F(TreeViewTest, TreeFreedByItsOwnEventsTakesNoFurtherSteps) {
    for (int Event = 0; Event < 3; ++Event) {
        TTreeView* T = MakeTree(2, 2);
        TTreeNode* Target = T->Items()->Item(3);
        auto Free = [&T] {
            delete T;
            T = nullptr;
        };
        if (Event == 0) T->OnChanging = [&](TObject*, TTreeNode*, bool&) { Free(); };
        if (Event == 1) T->OnChange = [&](TObject*, TTreeNode*) { Free(); };
        if (Event == 2) T->OnExpanding = [&](TObject*, TTreeNode*, bool&) { Free(); };
        if (Event < 2) {
            ClickNode(Target);
        } else {
            TRect R = Target->DisplayRect(true);
            ClickAt(T, R.Left - T->Indent() / 2 - 8, (R.Top + R.Bottom) / 2);
        }
        EXPECT_EQ(T, nullptr) << Event;
    }
}

TEST_F(TreeViewTest, ExpansionCanBeRefusedAndIsReported) {
    TTreeView* T = MakeTree(2, 2);
    std::vector<std::string> Log;
    bool Allow = true;
    T->OnExpanding = [&](TObject*, TTreeNode* N, bool& A) {
        Log.push_back("expanding " + N->Text());
        A = Allow;
    };
    T->OnExpanded = [&](TObject*, TTreeNode* N) { Log.push_back("expanded " + N->Text()); };
    T->OnCollapsed = [&](TObject*, TTreeNode* N) { Log.push_back("collapsed " + N->Text()); };
    TTreeNode* R0 = T->Items()->GetFirstNode();
    // The expand button sits in the indent left of the node.
    TRect R = R0->DisplayRect(true);
    ClickAt(T, R.Left - T->Indent() / 2 - 8, (R.Top + R.Bottom) / 2);
    EXPECT_EQ(Log, (std::vector<std::string>{"expanding R0", "expanded R0"}));
    EXPECT_TRUE(R0->Expanded());
    Log.clear();
    R0->Collapse(false);
    EXPECT_EQ(Log, (std::vector<std::string>{"collapsed R0"}));
    Log.clear();
    Allow = false;
    R0->Expand(false);
    EXPECT_EQ(Log, (std::vector<std::string>{"expanding R0"}));
    EXPECT_FALSE(R0->Expanded());
}

TEST_F(TreeViewTest, ScrollStateAnswersInRowsWithoutBarsAndThumbPositionsMoveTheTopItem) {
    auto* T = MakeTree<BarlessTree>(2, 20);
    T->FullExpand();
    int Page = T->VisibleCount();
    EXPECT_EQ(Page, T->ClientHeight() / RowHeight(T));
    int Min = -1, Max = -1;
    GetScrollRange(T->Handle(), SB_VERT, &Min, &Max);
    EXPECT_EQ(Min, 0);
    EXPECT_EQ(Max, 41); // rows - 1
    EXPECT_EQ(SendMessage(T->Handle(), TVM_GETCOUNT, 0, 0), 42);
    SCROLLINFO Si;
    Si.fMask = SIF_ALL;
    GetScrollInfo(T->Handle(), SB_VERT, &Si);
    EXPECT_EQ(static_cast<int>(Si.nPage), Page);
    T->Perform(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 5), 0);
    EXPECT_EQ(T->TopItem(), T->Items()->Item(5));
    EXPECT_EQ(GetScrollPos(T->Handle(), SB_VERT), 5);
    // Past the end: the last page.
    T->Perform(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40), 0);
    EXPECT_EQ(GetScrollPos(T->Handle(), SB_VERT), 42 - Page);
    // Selecting a node out of view scrolls it in.
    T->Items()->Item(0)->SetSelected(true);
    EXPECT_EQ(T->TopItem(), T->Items()->Item(0));
    // A tree whose rows fit has nothing to scroll.
    T->FullCollapse();
    GetScrollInfo(T->Handle(), SB_VERT, &Si);
    EXPECT_EQ(Si.nMax, 1);
    EXPECT_GT(static_cast<int>(Si.nPage), Si.nMax);
}

TEST_F(TreeViewTest, NodesExpansionAndSelectionSurviveANewWindow) {
    TTreeView* T = MakeTree(2, 2);
    T->Items()->Item(0)->Expand(false);
    T->Items()->Item(2)->SetSelected(true);
    T->SetShowButtons(false); // a new window
    EXPECT_EQ(SendMessage(T->Handle(), TVM_GETCOUNT, 0, 0), 6);
    EXPECT_EQ(T->Items()->Item(2)->DisplayRect(false).Top, 2 * RowHeight(T));
    HTREEITEM Caret = reinterpret_cast<HTREEITEM>(SendMessage(T->Handle(), TVM_GETNEXTITEM, TVGN_CARET, 0));
    EXPECT_EQ(Caret, T->Items()->Item(2)->ItemId());
    EXPECT_EQ(T->Selected(), T->Items()->Item(2));
    // An image list freed while in use is forgotten by the control and the window.
    {
        TCustomImageList Gone(nullptr, 16, 16);
        T->SetImages(&Gone);
        EXPECT_EQ(SendMessage(T->Handle(), TVM_GETIMAGELIST, TVSIL_NORMAL, 0),
                  reinterpret_cast<LRESULT>(&Gone));
    }
    EXPECT_EQ(T->Images(), nullptr);
    EXPECT_EQ(SendMessage(T->Handle(), TVM_GETIMAGELIST, TVSIL_NORMAL, 0), 0);
    T->Repaint();
}

TEST_F(TreeViewTest, DemoTreeIsSavedAsAPictureWithButtonsLinesAndSelection) {
    Form->SetColor(clBtnFace);
    TTreeView* T = MakeTree(3, 3, Bounds(8, 8, 180, 160));
    T->Items()->Item(0)->Expand(false);
    T->Items()->Item(0)->Item(1)->SetSelected(true);
    T->SetFocus();
    Pump();
    ASSERT_TRUE(Display().SaveScreenPng(testing_support::BinaryDir() + "/tree_view_demo.png"));
    auto At = [&](int X, int Y) {
        TPoint P = T->ClientToScreen(TPoint(X, Y));
        gdi::Pixel Px = Display().PixelAt(P.X, P.Y);
        return RGB((Px >> 16) & 0xFF, (Px >> 8) & 0xFF, Px & 0xFF);
    };
    auto Sys = [](TColor C) { return static_cast<COLORREF>(ColorToRGB(C)); };
    int H = RowHeight(T);
    int Indent = T->Indent();
    // The first root's button, in the column left of its text: a grey box with the minus of an
    // expanded item.
    int Column = Indent - Indent / 2;
    int BoxTop = (H - 9) / 2;
    EXPECT_EQ(At(Column - 4, BoxTop), Sys(clGrayText));
    EXPECT_EQ(At(Column, BoxTop + 4), Sys(clWindowText));
    EXPECT_EQ(At(Column, BoxTop + 2), Sys(clWindow));
    // The dotted line of the children's column runs through the rows between them.
    int ChildColumn = 2 * Indent - Indent / 2;
    int Dots = 0;
    for (int Y = 2 * H; Y < 3 * H; ++Y)
        Dots += At(ChildColumn, Y) == Sys(clGrayText);
    EXPECT_NEAR(Dots, H / 2, 1);
    // The selected child's text sits on the highlight.
    TRect Sel = T->Selected()->DisplayRect(true);
    EXPECT_EQ(At(Sel.Left + 1, Sel.Top + 1), Sys(clHighlight));
}

} // namespace

namespace {

// The control's colour fills the window and its font colour writes the items, also when either
// changes after the window exists and when the window is made again.
TEST_F(TreeViewTest, ColourAndFontColourReachTheWindow) {
    TTreeView* T = MakeTree(2, 0, Bounds(8, 8, 120, 80));
    auto At = [&](int X, int Y) {
        TPoint P = T->ClientToScreen(TPoint(X, Y));
        gdi::Pixel Px = Display().PixelAt(P.X, P.Y);
        return RGB((Px >> 16) & 0xFF, (Px >> 8) & 0xFF, Px & 0xFF);
    };
    // Text is smoothed: a pixel within a few steps of Ink in each channel counts.
    auto Near = [](COLORREF A, COLORREF B) {
        for (int Shift : {0, 8, 16})
            if (std::abs(static_cast<int>((A >> Shift) & 0xFF) - static_cast<int>((B >> Shift) & 0xFF)) > 8)
                return false;
        return true;
    };
    // Whether the text of node N shows Ink.
    auto Inked = [&](TTreeNode* N, COLORREF Ink) {
        const TRect R = N->DisplayRect(true);
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X)
                if (Near(At(X, Y), Ink)) return true;
        return false;
    };
    EXPECT_EQ(At(100, 70), static_cast<COLORREF>(ColorToRGB(clWindow)));
    T->SetColor(0x00E0FF);
    T->Font()->SetColor(0x800000);
    Pump();
    EXPECT_EQ(At(100, 70), RGB(0xFF, 0xE0, 0x00));
    EXPECT_TRUE(Inked(T->Items()->Item(1), RGB(0x00, 0x00, 0x80)));
    T->RecreateWnd();
    Pump();
    EXPECT_EQ(At(100, 70), RGB(0xFF, 0xE0, 0x00)) << "a new window takes the colours too";
    EXPECT_TRUE(Inked(T->Items()->Item(1), RGB(0x00, 0x00, 0x80)));
}

} // namespace
