// Control bars, cool bars and the dock tree: band layout, caption room, frames and grabbers.
#include "platform/gui/ControlBar.h"
#include "platform/gui/DockTree.h"
#include "platform/gui/ExtCtrls.h"
#include "tests/support/TabTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace win;

// Lays out panels in control bars, cool bars and a dock tree, and compares their bounds with sums
// of grip, border and row sizes. The two logging subclasses note each frame's rectangle and then
// call the inherited painter, so a test can count and measure frames after a repaint. The caption
// cases run a table of settings through one cool band, while the placement test hands controls to
// bands and reads where they land. A log grows from paint to paint, so it has to be cleared before
// a second count.
class BandBarTest : public TabFormTest {};

class FrameLog : public TControlBar {
public:
    using TControlBar::TControlBar;
    std::vector<std::pair<TControl*, TRect>> Frames;

protected:
    void PaintControlFrame(TCanvas* Canvas, TControl* AControl, const TRect& ARect) override {
        Frames.emplace_back(AControl, ARect);
        TControlBar::PaintControlFrame(Canvas, AControl, ARect);
    }
};

TEST_F(BandBarTest, ControlBarPutsBandsInRowsWithRoomForGripsAndFrames) {
    auto* Bar = Child<FrameLog>(Form, "Bar", Bounds(0, 0, 300, 80));
    auto* A = Child<TPanel>(Bar, "A", Bounds(0, 3, 60, 20));
    auto* B = Child<TPanel>(Bar, "B", Bounds(40, 0, 50, 20));
    auto* C = Child<TPanel>(Bar, "C", Bounds(5, 30, 40, 20));
    Bar->Realign();
    // Row 0 holds A then B; B may not overlap A's band; C snaps to row 1.
    EXPECT_EQ(A->BoundsRect(), Bounds(11, 2, 60, 20));
    // A's band ends at 11 + 60 + 2 = 73, so B, which asked for left 40, is pushed to 73 + 11 = 84.
    EXPECT_EQ(B->BoundsRect(), Bounds(11 + 60 + 2 + 11, 2, 50, 20));
    EXPECT_EQ(C->BoundsRect(), Bounds(11, 26 + 2, 40, 20));
    Bar->SetRowSize(30);
    EXPECT_EQ(C->Top(), 32);
    Bar->Repaint();
    ASSERT_EQ(Bar->Frames.size(), 3u);
    EXPECT_EQ(Bar->Frames[0].first, A);
    // The frame takes in the grip and the border: 11 + 60 + 2 = 73 wide and 2 + 20 + 2 = 24 high.
    EXPECT_EQ(Bar->Frames[0].second, TRect(0, 0, 73, 24));
    // A hidden control has no band.
    Bar->Frames.clear();
    B->Hide();
    Bar->Repaint();
    EXPECT_EQ(Bar->Frames.size(), 2u);
}

struct CaptionCase {
    const char* Name;
    const char* Text;
    bool ShowText;
    int ImageIndex;
    bool WithImages;
    bool FixedSize;
    bool FixedOrder;
    int ExtraBefore; // bands before this one (their ids come first)
    int Expected;    // -1: the text width plus the given constant
    int PlusText;
};

// GoogleTest finds this by argument lookup and shows the case's name in a failure instead of the
// struct's bytes.
void PrintTo(const CaptionCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class CoolCaptionTest : public BandBarTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(CoolCaptionTest, CaptionRoomCountsGripImageAndText) {
    const CaptionCase& C = GetParam();
    auto* Bar = Child<TCoolBar>(Form, "Cool", Bounds(0, 0, 300, 60));
    TCustomImageList Images(nullptr, 16, 16);
    if (C.WithImages) Bar->SetImages(&Images);
    Bar->SetShowText(C.ShowText);
    Bar->SetFixedOrder(C.FixedOrder);
    // These push the tested band off first place: with a fixed order the first band gets no
    // caption room, a later one gets 9.
    for (int I = 0; I < C.ExtraBefore; ++I)
        Bar->Bands()->Add();
    TCoolBand* Band = Bar->Bands()->Add();
    Band->SetText(C.Text);
    Band->SetImageIndex(C.ImageIndex);
    Band->SetFixedSize(C.FixedSize);
    int Expected = C.Expected;
    // The width of the text depends on the font, so it is measured with the bar's own;
    // "TextAndImage" then adds 2 + 16 + 4 + 9 = 31.
    if (Expected < 0) {
        TControlCanvas Canvas(Bar);
        Canvas.SetFont(Bar->Font());
        Expected = Canvas.TextWidth(C.Text) + C.PlusText;
    }
    EXPECT_EQ(Bar->CaptionSize(Band), Expected);
}

const CaptionCase kCaptions[] = {
    {"GripOnly", "", true, -1, false, false, false, 0, 9, 0},
    {"TextHidden", "Tools", false, -1, false, false, false, 0, 9, 0},
    {"Text", "Tools", true, -1, false, false, false, 0, -1, 4 + 9},
    {"ImageWithoutList", "", true, 0, false, false, false, 0, 4 + 9, 0},
    {"Image", "", true, 0, true, false, false, 0, 16 + 4 + 9, 0},
    {"TextAndImage", "Tools", true, 0, true, false, false, 0, -1, 2 + 16 + 4 + 9},
    {"FixedSize", "", true, -1, false, true, false, 0, 0, 0},
    {"FixedOrderFirstBand", "", true, -1, false, false, true, 0, 0, 0},
    {"FixedOrderLaterBand", "", true, -1, false, false, true, 1, 9, 0},
};

INSTANTIATE_TEST_SUITE_P(Bands, CoolCaptionTest, ::testing::ValuesIn(kCaptions),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(BandBarTest, CoolBarPlacesEachControlAfterItsCaptionRoom) {
    auto* Bar = Child<TCoolBar>(Form, "Cool", Bounds(0, 0, 300, 80));
    auto* A = Child<TPanel>(Form, "A", Bounds(0, 0, 50, 20));
    auto* B = Child<TPanel>(Form, "B", Bounds(0, 0, 40, 24));
    auto* C = Child<TPanel>(Form, "C", Bounds(0, 0, 30, 20));
    TCoolBand* Ba = Bar->Bands()->Add();
    Ba->SetControl(A);
    TCoolBand* Bb = Bar->Bands()->Add();
    // Without a break B stays in A's row; Bc keeps the default and starts a new one.
    Bb->SetBreak(false);
    Bb->SetControl(B);
    TCoolBand* Bc = Bar->Bands()->Add();
    Bc->SetControl(C);
    EXPECT_EQ(A->Parent(), Bar);
    EXPECT_EQ(A->BoundsRect(), Bounds(9, 2, 50, 20));
    EXPECT_EQ(B->BoundsRect(), Bounds(9 + 50 + 9, 2, 40, 24));
    // The second row starts below the thickest control of the first.
    EXPECT_EQ(C->BoundsRect(), Bounds(9, 24 + 4 + 2, 30, 20));
    // A freed control leaves its band empty.
    delete B;
    EXPECT_EQ(Bb->Control(), nullptr);
    // Painting has to cope with the band whose control is gone; no value is checked, the call just
    // has to return.
    Bar->Repaint();
}

class GrabberLog : public TDockTree {
public:
    using TDockTree::TDockTree;
    std::vector<TRect> Frames;
    void PaintDockFrame(TCanvas* Canvas, TControl* Control, const TRect& ARect) override {
        Frames.push_back(ARect);
        TDockTree::PaintDockFrame(Canvas, Control, ARect);
    }
};

TEST_F(BandBarTest, DockTreeLeavesRoomForGrabbersAndPaintsThemAboveDockedControls) {
    auto* Site = Child<TPanel>(Form, "Site", Bounds(0, 0, 200, 150));
    // With no bevel the docking area is the panel's whole 200 x 150, which the last expectation
    // relies on.
    Site->SetBevelOuter(bvNone);
    Site->DockSite = true;
    Site->UseDockManager = true;
    Site->CreateDockManager();
    auto* Docked = Child<TPanel>(Form, "Docked", Bounds(10, 30, 100, 50));
    auto* Hidden = Child<TPanel>(Form, "Hidden", Bounds(10, 90, 100, 50));
    ASSERT_TRUE(Docked->ManualDock(Site));
    ASSERT_TRUE(Hidden->ManualDock(Site, Docked, alBottom));
    Hidden->Hide();
    // A second tree on the same site, apart from the one made by CreateDockManager, so that its
    // frames can be logged.
    GrabberLog Tree(Site);
    TRect R(0, 0, 100, 100);
    Tree.AdjustDockRect(Docked, R);
    EXPECT_EQ(R, TRect(0, TDockTree::kDefaultGrabberSize, 100, 100));
    // Hiding the lower control gives its share back: Docked fills the site except for the grabber
    // strip at the top.
    EXPECT_EQ(Docked->BoundsRect(), TRect(0, TDockTree::kDefaultGrabberSize, 200, 150));
    Tree.InsertControl(Docked, alNone, nullptr);
    HDC DC = GetDC(Site->Handle());
    Tree.PaintSite(DC);
    ReleaseDC(Site->Handle(), DC);
    ASSERT_EQ(Tree.Frames.size(), 1u);
    // The frame covers the strip as well, so it starts at 0 while the control starts at
    // kDefaultGrabberSize.
    EXPECT_EQ(Tree.Frames[0], TRect(0, 0, 200, 150));
}

} // namespace
