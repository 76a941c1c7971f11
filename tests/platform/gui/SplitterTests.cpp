// Splitters on the headless display: dragging resizes the control beside the bar within MinSize and
// the room left, snaps, asks OnCanResize, and the inverted drag line leaves nothing on the screen.
#include "platform/gui/ExtCtrls.h"
#include "tests/support/HeadlessGuiTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace win;

// Lays out a 300 by 100 form as a coloured side panel, a splitter and a remainder, moves the
// splitter with synthetic mouse input, and reads the outcome from control sizes and from one row
// of screen pixels. SetUp builds the layout afresh for each test, Drag plays a whole press, move
// and release, and Row turns the composed screen into letters. Tests that look at the middle of a
// drag send the mouse steps themselves.
constexpr TColor kSide = 0x0000C0;
constexpr TColor kBar = 0xC00000;
constexpr TColor kRest = 0xFFFFFF;

// A TColor keeps red in its lowest byte, so 0x0000C0 becomes the pixel 0xC00000. PixelRGB drops
// the alpha, so screen pixels compare equal.
gdi::Pixel Rgb(TColor C) {
    return gdi::PixelRGB(gdi::PixelFromColorRef(static_cast<COLORREF>(C)));
}

class SplitterTest : public HeadlessGuiTest {
protected:
    void SetUp() override {
        HeadlessGuiTest::SetUp();
        FPanel = Plain(nullptr, "Form", Bounds(0, 0, 300, 100), alNone, kRest);
        FPanel->HandleNeeded();
        Side = Plain(FPanel, "Side", Bounds(0, 0, 100, 10), alLeft, kSide);
        // Left-aligned controls dock in the order of their starting positions: Side begins at 0
        // and the bar at 100, so the bar covers 100 to 104. Alignment also stretches both to the
        // form's height, so row 50 crosses them.
        Bar = Child<TSplitter>(FPanel, "Bar", Bounds(100, 0, 5, 10), alLeft);
        Bar->SetColor(kBar);
        Plain(FPanel, "Rest", Bounds(0, 0, 10, 10), alClient, kRest);
        Bar->OnMoved = [this](TObject*) { ++Moves; };
        Pump();
    }
    TPanel* Plain(TWinControl* Parent, const char* Name, TRect R, TAlign A, TColor C) {
        auto* P = Parent ? Child<TPanel>(Parent, Name, R, A) : new TPanel(FOwner.get());
        if (!Parent) P->SetBoundsRect(R);
        P->SetBevelOuter(bvNone);
        P->SetColor(C);
        return P;
    }
    void Drag(int FromX, std::initializer_list<int> Path) {
        // MouseDown takes no position, so the pointer must be on the bar first. The size follows
        // the distance from here: 102 to 62 is -40.
        Display().MouseMove(FromX, 50);
        Display().MouseDown();
        for (int X : Path)
            Display().MouseMove(X, 50);
        Display().MouseUp();
        Pump();
    }
    // Row 50 of the screen as a string of S (side), B (bar), R (rest) and ? (anything else).
    std::string Row(int Width = 300) {
        Pump();
        std::string Out;
        const auto Screen = Display().Compose();
        for (int X = 0; X < Width; ++X) {
            const gdi::Pixel P = gdi::PixelRGB(Screen->GetPixel(X, 50));
            Out += P == Rgb(kSide) ? 'S' : P == Rgb(kBar) ? 'B' : P == Rgb(kRest) ? 'R' : '?';
        }
        return Out;
    }
    TPanel* FPanel = nullptr;
    TPanel* Side = nullptr;
    TSplitter* Bar = nullptr;
    int Moves = 0;
};

TEST_F(SplitterTest, DragLineShowsWhileDraggingAndLeavesNoTrace) {
    Display().MouseMove(102, 50);
    Display().MouseDown();
    Display().MouseMove(152, 50);
    Pump();
    // The pattern inverts every other pixel of the line's place; the control has not moved yet.
    EXPECT_EQ(Side->Width(), 100);
    // The pointer went 50 to the right, so the line stands where the bar would land, at 150 to
    // 154.
    const std::string Line = Row().substr(150, 5);
    EXPECT_NE(Line.find('?'), std::string::npos) << Line;
    EXPECT_NE(Line.find('R'), std::string::npos) << Line;
    Display().MouseMove(182, 50);
    Pump();
    EXPECT_EQ(Row().substr(150, 5), "RRRRR") << "the first line was erased";
    Display().MouseUp();
    Pump();
    EXPECT_EQ(Side->Width(), 180);
    EXPECT_EQ(Row(), std::string(180, 'S') + std::string(5, 'B') + std::string(115, 'R'));
    EXPECT_EQ(Moves, 2) << "once for the resize, once at the end of the drag";

    // The solid line inverts every pixel; the update style moves the control at once, with no line.
    Bar->ResizeStyle = rsLine;
    Display().MouseMove(182, 50);
    Display().MouseDown();
    Display().MouseMove(142, 50);
    EXPECT_EQ(Row().substr(140, 5), "?????");
    Display().MouseUp();
    Bar->ResizeStyle = rsUpdate;
    Display().MouseMove(142, 50);
    Display().MouseDown();
    Display().MouseMove(122, 50);
    Pump();
    EXPECT_EQ(Side->Width(), 120);
    Display().MouseUp();
    EXPECT_EQ(Row(), std::string(120, 'S') + std::string(5, 'B') + std::string(175, 'R'));
}

TEST_F(SplitterTest, SizeStaysWithinMinSizeAndTheRoomLeftAndSnaps) {
    struct Case {
        const char* Name;
        int ToX;
        bool AutoSnap;
        int Width;
    };
    // From 102, a drag to 10 asks for 100 - 92 = 8, under MinSize, and one to 295 asks for 293,
    // over the upper limit.
    const Case Cases[] = {
        {"below MinSize snaps shut", 10, true, 0},
        {"without AutoSnap stops at MinSize", 10, false, 30},
        // 300 - MinSize 30 - the left-aligned bar of 5.
        {"the rest keeps MinSize", 295, true, 265},
        {"inside the limits", 62, true, 60},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The previous case moved the bar; without this reset the press at 102 would miss it.
        Side->SetWidth(100);
        Pump();
        Bar->AutoSnap = C.AutoSnap;
        Drag(102, {C.ToX});
        EXPECT_EQ(Side->Width(), C.Width);
    }
}

TEST_F(SplitterTest, OnCanResizeRefusesOrChangesTheSize) {
    Bar->OnCanResize = [](TObject*, int& NewSize, bool& Accept) {
        if (NewSize > 150)
            Accept = false;
        else
            NewSize = NewSize / 10 * 10;
    };
    // This asks for 198, over 150, so the bar stays at 100 and the next press at 102 still hits
    // it. That drag asks for 125, cut to 120.
    Drag(102, {200});
    EXPECT_EQ(Side->Width(), 100) << "refused";
    Drag(102, {127});
    EXPECT_EQ(Side->Width(), 120) << "changed by the handler";
}

TEST_F(SplitterTest, RightAlignedBarKeepsTheControlsFarEdge) {
    auto* Right = Plain(FPanel, "Right", Bounds(240, 0, 60, 10), alRight, kSide);
    auto* RBar = Child<TSplitter>(FPanel, "RBar", Bounds(235, 0, 5, 10), alRight);
    RBar->SetColor(kBar);
    Pump();
    ASSERT_EQ(RBar->Left(), 235);
    // The pointer goes 40 to the left: the panel grows from 60 to 100 with its right edge still at
    // 300, and the bar stays against its left edge.
    Drag(237, {197});
    EXPECT_EQ(Right->Width(), 100);
    EXPECT_EQ(Right->Left(), 200);
    EXPECT_EQ(RBar->Left(), 195);
}

} // namespace
