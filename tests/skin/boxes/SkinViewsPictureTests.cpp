// Pictures of the skinned tree view, rich edit, plain memo and URL edit with their attached bars, on
// the fixture skin, written to build/pngs for a person to look at.

#include "skin/boxes/SkinMemo2.h"
#include "skin/boxes/SkinURLEdit.h"
#include "skin/controls/SkinRichEdit.h"
#include "skin/controls/SkinScrollBar.h"
#include "skin/controls/SkinTreeView.h"
#include "tests/skin/boxes/BoxTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace skin_boxes_test {
namespace {

constexpr int kW = 150, kH = 90, kBar = 16;

class ViewsPictureTest : public BoxTest {
protected:
    void SetUp() override {
        BoxTest::SetUp();
        FHost->SetBounds(0, 0, 2 * (kW + kBar) + 30, 2 * (kH + kBar) + 60);
        FHost->SetVisible(true);
    }
    // Two bars beside a view whose top-left corner is (X, Y).
    std::pair<TspSkinScrollBar*, TspSkinScrollBar*> Bars(int X, int Y) {
        auto* V = Make<TspSkinScrollBar>("", Bounds(X + kW, Y, kBar, kH));
        V->SetKind(sbVertical);
        auto* H = Make<TspSkinScrollBar>("", Bounds(X, Y + kH, kW, kBar));
        return {V, H};
    }
    static std::string Lines(int N) {
        std::string T;
        for (int I = 0; I < N; ++I)
            T += "line " + std::to_string(I) + "\r\n";
        return T;
    }
};

// Each view draws its content and its bars track the content: the pictures show a tree scrolled to
// its middle, a rich edit and a plain memo scrolled a few lines, and a URL edit under the pointer.
TEST_F(ViewsPictureTest, Pictures) {
    auto* Tree = new TspSkinTreeView(FOwner.get());
    Tree->SetParent(FHost);
    Tree->SetBounds(0, 0, kW, kH);
    auto [TV, TH] = Bars(0, 0);
    Tree->SetVScrollBar(TV);
    Tree->SetHScrollBar(TH);
    TTreeNode* Root = Tree->Items()->Add(nullptr, "root");
    for (int I = 0; I < 30; ++I)
        Tree->Items()->AddChild(Root, "node " + std::to_string(I));
    Root->Expand(false);
    Pump();
    TV->SetPosition(10);

    auto* Rich = new TspSkinRichEdit(FOwner.get());
    Rich->SetParent(FHost);
    Rich->SetBounds(kW + kBar + 20, 0, kW, kH);
    auto [RV, RH] = Bars(kW + kBar + 20, 0);
    Rich->SetVScrollBar(RV);
    Rich->SetHScrollBar(RH);
    Rich->SetText(Lines(40));
    Pump();
    RV->SetPosition(5);

    auto* Memo = Make<TspSkinMemo2>("", Bounds(0, kH + kBar + 10, kW, kH));
    auto [MV, MH] = Bars(0, kH + kBar + 10);
    Memo->SetVScrollBar(MV);
    Memo->SetHScrollBar(MH);
    Memo->SetText(Lines(40));
    Pump();
    MV->SetPosition(3);

    auto* Url = Make<TspSkinURLEdit>("", Bounds(kW + kBar + 20, kH + kBar + 10, kW, 22));
    Url->SetText("www.example.org");
    Pump();
    const TPoint P = Url->ClientToScreen(Point(5, Url->ClientHeight() / 2));
    Display().MouseMove(P.X, P.Y);
    Pump();

    EXPECT_EQ(Tree->TopItem()->AbsoluteIndex(), 10);
    EXPECT_EQ(Rich->Perform(win::EM_GETFIRSTVISIBLELINE, 0, 0), 5);
    EXPECT_EQ(Memo->Perform(win::EM_GETFIRSTVISIBLELINE, 0, 0), 3);
    EXPECT_TRUE(Url->Font()->Style().Contains(fsUnderline));
    boxes_test::SaveScreenPng(Display(), Bounds(0, 0, FHost->Width(), FHost->Height()), "skin-views");
}

} // namespace
} // namespace skin_boxes_test
