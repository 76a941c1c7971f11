// The skinned tree view against the platform tree view: when its attached bars show, how the vertical
// bar and the keyboard stay in step, that a very long tree is reached through the bar, and the look.

#include "skin/controls/InstallSkinControls.h"
#include "skin/controls/SkinTreeView.h"
#include "skin/form/SkinForm.h"
#include "skin/form/SkinnedClasses.h"
#include "tests/skin/controls/ScrollBarTestSupport.h"

#include "platform/gui/NativeTree.h"

#include <gtest/gtest.h>

#include <string>

namespace skin_controls_test {
namespace {

using namespace win;

constexpr TColor kTreeFont = 0x0000FF;
constexpr TColor kTreeBack = 0x00FF00;

class TreeViewTest : public ScrollBarTest {
protected:
    std::vector<TExtraControl> ExtraControls() const override {
        auto Controls = ScrollBarControls();
        Controls.push_back(
            {"tv:treeview", "fontname=Courier New\nfontheight=17\nfontcolor=255\nbgcolor=65280\n"});
        return Controls;
    }

    void SetUp() override {
        ScrollBarTest::SetUp();
        Parent = new TAligningParent(FOwner.get());
        Parent->SetParent(FHost);
        Parent->SetBounds(0, 0, 200, 200);
        V = new TspSkinScrollBar(FOwner.get());
        V->SetKind(sbVertical);
        V->SetParent(Parent);
        V->SetWidth(kBarSize);
        V->SetAlign(alRight);
        H = new TspSkinScrollBar(FOwner.get());
        H->SetParent(Parent);
        H->SetHeight(kBarSize);
        H->SetAlign(alBottom);
        Tv = new TspSkinTreeView(FOwner.get());
        Tv->SetParent(Parent);
        Tv->SetAlign(alClient);
        Tv->HandleNeeded();
        Tv->SetVScrollBar(V);
        Tv->SetHScrollBar(H);
        Pump();
    }

    // N top-level items under one expanded parent, so rows = N + 1.
    void AddItems(int N) {
        Tv->Items()->BeginUpdate();
        TTreeNode* Root = Tv->Items()->Add(nullptr, "root");
        for (int I = 0; I < N; ++I)
            Tv->Items()->AddChild(Root, "item " + std::to_string(I));
        Tv->Items()->EndUpdate();
        Root->Expand(false);
        Pump();
    }
    int NativePos() const { return GetScrollPos(Tv->Handle(), SB_VERT); }
    void Key(WORD K) {
        Tv->Perform(WM_KEYDOWN, K, 0);
        Pump();
    }

    TAligningParent* Parent = nullptr;
    TspSkinScrollBar* V = nullptr;
    TspSkinScrollBar* H = nullptr;
    TspSkinTreeView* Tv = nullptr;
};

// A tree that fits shows no vertical bar and leaves the horizontal bar's corner free; a taller one
// shows the bar with the native range and a page of the visible rows, and reserves the corner.
TEST_F(TreeViewTest, VerticalBarOnlyWhenRowsOverflow) {
    AddItems(3);
    Tv->UpDateScrollBars();
    EXPECT_FALSE(V->Visible());
    EXPECT_FALSE(H->Both());

    Tv->Items()->Clear();
    AddItems(60);
    Tv->UpDateScrollBars();
    ASSERT_TRUE(V->Visible());
    EXPECT_TRUE(H->Both());
    int Min = 0, Max = 0;
    GetScrollRange(Tv->Handle(), SB_VERT, &Min, &Max);
    EXPECT_EQ(V->Max(), Max);
    EXPECT_EQ(V->Max(), 60);
    EXPECT_EQ(V->PageSize(), Tv->VisibleCount());
    // The native bars take no room.
    EXPECT_EQ(Tv->ClientWidth(), Tv->Width());
    EXPECT_EQ(Tv->Perform(CM_SENCPAINT, 0, 0), kSENCPaintReply);
}

// Moving the selection with the keyboard scrolls the tree, and the bar follows; moving the bar sets
// the top row, and the selection stays where it was.
TEST_F(TreeViewTest, BarAndKeyboardStayInStep) {
    AddItems(60);
    Tv->SetFocus();
    Key(VK_HOME);
    for (int I = 0; I < 30; ++I)
        Key(VK_DOWN);
    EXPECT_EQ(Tv->Selected()->AbsoluteIndex(), 30);
    EXPECT_GT(NativePos(), 0);
    EXPECT_EQ(V->Position(), NativePos());
    Key(VK_END);
    EXPECT_EQ(V->Position(), NativePos());
    EXPECT_EQ(V->Position(), V->Max() - V->PageSize() + 1);

    V->SetPosition(5);
    Pump();
    EXPECT_EQ(NativePos(), 5);
    EXPECT_EQ(Tv->TopItem()->AbsoluteIndex(), 5);
    EXPECT_EQ(Tv->Selected()->AbsoluteIndex(), 60);
    Key(VK_HOME);
    EXPECT_EQ(V->Position(), 0);
}

// Rows past 65,535 are reached through the bar: the position is never cut to 16 bits.
TEST_F(TreeViewTest, LongTreeReachesItsLastItemThroughTheBar) {
    constexpr int kItems = 70000;
    AddItems(kItems);
    ASSERT_TRUE(V->Visible());
    EXPECT_EQ(V->Max(), kItems);
    for (int To : {40000, 66000, V->Max()}) {
        V->SetPosition(To);
        Pump();
        const int Top = std::min(To, V->Max() - V->PageSize() + 1);
        EXPECT_EQ(Tv->TopItem()->AbsoluteIndex(), Top) << To;
        EXPECT_EQ(NativePos(), Top) << To;
    }
    TTreeNode* Last = Tv->Items()->Item(kItems);
    EXPECT_GT(Last->DisplayRect(false).Height(), 0);
}

// The look comes from the "treeview" description, the default font and colour without one.
TEST_F(TreeViewTest, SkinLook) {
    TFont Default;
    Default.SetName("Verdana");
    Default.SetHeight(11);
    Tv->SetDefaultFont(&Default);
    Tv->SetDefaultColor(0x123456);
    EXPECT_EQ(Tv->Color(), TColor{0x123456});
    EXPECT_EQ(Tv->Font()->Name(), "Verdana");

    Tv->SkinDataName = "tv";
    Tv->SetSkinData(FSkin);
    EXPECT_EQ(Tv->Color(), kTreeBack);
    EXPECT_EQ(Tv->Font()->Color(), kTreeFont);
    EXPECT_EQ(Tv->Font()->Name(), "Courier New");
    EXPECT_EQ(Tv->Font()->Height(), 17);

    Tv->UseSkinFont = false;
    Tv->ChangeSkinData();
    EXPECT_EQ(Tv->Font()->Name(), "Verdana");
    EXPECT_EQ(Tv->Font()->Color(), kTreeFont);

    delete FSkin;
    FSkin = nullptr;
    EXPECT_EQ(Tv->SkinData(), nullptr);
    Tv->ChangeSkinData();
    EXPECT_EQ(Tv->Color(), TColor{0x123456});
}

// Freed bars are let go, and the skin walk finds the tree view by its class once installed.
TEST_F(TreeViewTest, FreedBarsAndSkinWalk) {
    delete V;
    EXPECT_EQ(Tv->VScrollBar(), nullptr);
    AddItems(60);
    EXPECT_FALSE(H->Both());

    InstallSkinControls();
    const TspSkinnedClassOps* Ops = TspSkinnedClasses::Find(Tv, kSkinChangeOrder);
    ASSERT_NE(Ops, nullptr);
    Tv->SkinDataName = "tv";
    Ops->SetSkinData(Tv, FSkin);
    EXPECT_EQ(Tv->Color(), kTreeBack);
    TspSkinnedClasses::Unregister(TspSkinnedClass::CustomTreeView);
}

} // namespace
} // namespace skin_controls_test
