// Where tiling and cascading put MDI children, and the free area they are placed in.
#include "SkinFormFixture.h"

#include "platform/gui/ExtCtrls.h"
#include "skin/form/SkinMDIArrange.h"

#include <gtest/gtest.h>

using namespace skin_form_test;

namespace {

struct TileCase {
    int N;
    std::vector<TRect> Expected;
};

TEST(MDITileBoundsTest, ColumnsFillFromTheRightAndBottomUp) {
    // A 600 x 600 area: 1 child fills it, 2 and 3 are full-width rows, 4 make 2 x 2, and 5 give a
    // right column of three rows beside a left column of two.
    const TileCase Cases[] = {
        {1, {Bounds(0, 0, 600, 600)}},
        {2, {Bounds(0, 0, 600, 300), Bounds(0, 300, 600, 300)}},
        {3, {Bounds(0, 0, 600, 200), Bounds(0, 200, 600, 200), Bounds(0, 400, 600, 200)}},
        {4,
         {Bounds(0, 0, 300, 300), Bounds(0, 300, 300, 300), Bounds(300, 0, 300, 300),
          Bounds(300, 300, 300, 300)}},
        {5,
         {Bounds(0, 0, 300, 300), Bounds(0, 300, 300, 300), Bounds(300, 0, 300, 200),
          Bounds(300, 200, 300, 200), Bounds(300, 400, 300, 200)}},
    };
    for (const TileCase& C : Cases) {
        SCOPED_TRACE(C.N);
        EXPECT_EQ(MDITileBounds(C.N, 600, 600), C.Expected);
    }
    EXPECT_TRUE(MDITileBounds(0, 600, 600).empty());
}

TEST(MDITileBoundsTest, NoChildStartsAboveOrLeftOfTheArea) {
    // Seven children in an area whose height does not divide evenly.
    for (const TRect& R : MDITileBounds(7, 301, 203)) {
        EXPECT_GE(R.Left, 0);
        EXPECT_GE(R.Top, 0);
        EXPECT_LE(R.Right, 301);
        EXPECT_LE(R.Bottom, 203);
    }
}

TEST(MDICascadeBoundsTest, StepsFromTheLastChildAtTheOrigin) {
    // 200 pixels (a fifth of 1000) hold 8 steps of 25, more than the 3 children: 2 steps are taken.
    const std::vector<TspMDICascadeChild> Three(3);
    EXPECT_EQ(
        MDICascadeBounds(Three, 1000, 700, 25, 0, 0),
        (std::vector<TRect>{Bounds(50, 50, 950, 650), Bounds(25, 25, 950, 650), Bounds(0, 0, 950, 650)}));
}

TEST(MDICascadeBoundsTest, AFixedSizeChildKeepsItsSize) {
    std::vector<TspMDICascadeChild> Children(3);
    Children[1] = {200, 100, false};
    const auto R = MDICascadeBounds(Children, 1000, 700, 25, 0, 0);
    EXPECT_EQ(R[1], Bounds(25, 25, 200, 100));
    EXPECT_EQ(R[0], Bounds(50, 50, 950, 650));
}

TEST(MDICascadeBoundsTest, ManyChildrenShareTheFifthAndWrapToTheOrigin) {
    // 10 children: only 8 steps fit, so each is 800 x 500; the tenth step would leave the area.
    const auto R = MDICascadeBounds(std::vector<TspMDICascadeChild>(10), 1000, 700, 25, 0, 0);
    EXPECT_EQ(R[9], Bounds(0, 0, 800, 500));
    EXPECT_EQ(R[1], Bounds(200, 200, 800, 500));
    EXPECT_EQ(R[0], Bounds(0, 0, 800, 500));
}

TEST(MDICascadeBoundsTest, TheMinimumSizeWinsAndAnOverflowRestartsAtTheOrigin) {
    const auto R = MDICascadeBounds(std::vector<TspMDICascadeChild>(3), 1000, 700, 25, 980, 680);
    for (const TRect& B : R)
        EXPECT_EQ(B, Bounds(0, 0, 980, 680));
}

TEST(MDICascadeBoundsTest, AZeroStepStillCascades) {
    // A skin whose client starts at the window's top: one-pixel steps rather than a division by zero.
    const auto R = MDICascadeBounds(std::vector<TspMDICascadeChild>(3), 1000, 700, 0, 0, 0);
    EXPECT_EQ(R,
              (std::vector<TRect>{Bounds(2, 2, 998, 698), Bounds(1, 1, 998, 698), Bounds(0, 0, 998, 698)}));
    EXPECT_TRUE(MDICascadeBounds({}, 1000, 700, 25, 0, 0).empty());
}

TEST(MDIWorkAreaTest, AlignedControlsCutTheirSides) {
    // An 800 x 600 client with a 30-pixel tool bar and a 20-pixel status bar.
    std::vector<TspMDIAlignedControl> C{{alTop, Bounds(0, 0, 800, 30)}, {alBottom, Bounds(0, 580, 800, 20)}};
    EXPECT_EQ(MDIWorkArea(C, 800, 600), Rect(0, 30, 800, 580));
    // The outermost edge of each side counts; client- and un-aligned controls do not.
    C.push_back({alTop, Bounds(0, 30, 800, 25)});
    C.push_back({alLeft, Bounds(0, 55, 100, 525)});
    C.push_back({alRight, Bounds(720, 55, 80, 525)});
    C.push_back({alRight, Bounds(650, 55, 70, 525)});
    C.push_back({alClient, Bounds(300, 300, 10, 10)});
    C.push_back({alNone, Bounds(500, 500, 10, 10)});
    EXPECT_EQ(MDIWorkArea(C, 800, 600), Rect(100, 55, 650, 580));
    EXPECT_EQ(MDIWorkArea({}, 800, 600), Rect(0, 0, 800, 600));
}

class MDIWorkAreaFormTest : public SkinFormTest {};

TEST_F(MDIWorkAreaFormTest, HiddenControlsLeaveTheirSideFree) {
    FForm = new TForm(FApp.get());
    FForm->SetBorderStyle(bsNone);
    FForm->SetBounds(0, 0, 800, 600);
    auto Add = [this](TAlign A, int Size) {
        auto* P = new TPanel(FForm);
        P->SetHeight(Size);
        P->SetWidth(Size);
        P->SetAlign(A);
        P->SetParent(FForm);
        return P;
    };
    Add(alTop, 30);
    Add(alBottom, 20);
    TPanel* Left = Add(alLeft, 100);
    EXPECT_EQ(MDIWorkArea(*FForm), Rect(100, 30, 800, 580));
    Left->SetVisible(false);
    EXPECT_EQ(MDIWorkArea(*FForm), Rect(0, 30, 800, 580));
    delete FForm;
}

} // namespace
