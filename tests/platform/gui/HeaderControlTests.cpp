// The header control on the headless display: hit tests and rectangles by display order, sections
// resized by dragging their dividers within their limits, clicks, owner-drawn sections, and the
// older drawn header with its section widths.
#include "platform/gui/ListViews.h"
#include "platform/gui/NativeHeader.h"
#include "tests/support/EditTestSupport.h"

#include "platform/gdi/Surface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace win;

// A header control that can refuse the start of a divider drag, as a parent may.
class TVetoHeader : public THeaderControl {
public:
    using THeaderControl::THeaderControl;
    bool RefuseTracking = false;
    // CN_NOTIFY is the parent's WM_NOTIFY handed back to the control, so a parent's veto can be
    // given here: TRUE in answer to HDN_BEGINTRACK forbids the drag. The early return keeps the
    // base handler from putting its own result over it.
    void Dispatch(TMessage& M) override {
        if (M.Msg == CN_NOTIFY && RefuseTracking &&
            reinterpret_cast<NMHDR*>(M.LParam)->code == HDN_BEGINTRACK) {
            M.Result = TRUE;
            return;
        }
        THeaderControl::Dispatch(M);
    }
};

class HeaderControlTest : public EditFormTest {
protected:
    // The sections go in before the window exists, so HandleNeeded has to carry them into the new
    // control. With widths 60, 80 and 40 the dividers stand at 60, 140 and 180, and the last 120
    // of the 300 pixels stay empty; the coordinates in the tests follow from these edges.
    void SetUp() override {
        EditFormTest::SetUp();
        Header = Child<TVetoHeader>(Form, "Header", Bounds(0, 0, 300, 20), alNone);
        const int Widths[] = {60, 80, 40};
        for (int W : Widths) {
            THeaderSection* S = Header->Sections()->Add();
            S->SetText("Section " + std::to_string(W));
            S->SetWidth(W);
        }
        Header->OnSectionClick = [this](THeaderControl*, THeaderSection* S) { Clicks.push_back(S->Index()); };
        Header->OnSectionResize = [this](THeaderControl*, THeaderSection* S) {
            Resized.push_back(S->Index());
        };
        Header->HandleNeeded();
        Pump();
    }
    LRESULT Send(UINT Msg, WPARAM W = 0, LPARAM L = 0) { return SendMessage(Header->Handle(), Msg, W, L); }
    HDHITTESTINFO Hit(int X, int Y) {
        HDHITTESTINFO Info;
        Info.pt = POINT{X, Y};
        Send(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&Info));
        return Info;
    }
    RECT ItemRect(int I) {
        RECT R{};
        Send(HDM_GETITEMRECT, static_cast<WPARAM>(I), reinterpret_cast<LPARAM>(&R));
        return R;
    }
    // Takes header coordinates, turns the start into a screen point and moves on by the
    // difference, at half the header's height. With FromX equal to ToX the press and release fall
    // on one point, which makes a plain click; several tests use it that way.
    void Drag(int FromX, int ToX) {
        TPoint A = At(Header, FromX, 10);
        Display().MouseMove(A.X, A.Y);
        Display().MouseDown();
        Display().MouseMove(A.X + (ToX - FromX), A.Y);
        Display().MouseUp();
        Pump();
    }
    TVetoHeader* Header = nullptr;
    std::vector<int> Clicks;
    std::vector<int> Resized;
};

TEST_F(HeaderControlTest, HitTestsFindSectionsAndDividersInDisplayOrder) {
    struct Case {
        int X, Y;
        UINT Flags;
        int Item;
    } Cases[] = {
        {10, 5, HHT_ONHEADER, 0},   {55, 5, HHT_ONHEADER, 0},
        {56, 5, HHT_ONDIVIDER, 0}, // within the grip left of the edge
        {63, 5, HHT_ONDIVIDER, 0}, // and right of it
        {64, 5, HHT_ONHEADER, 1},   {139, 5, HHT_ONDIVIDER, 1},
        {183, 5, HHT_ONDIVIDER, 2}, {184, 5, HHT_NOWHERE, -1}, // the empty rest
        {-1, 5, HHT_TOLEFT, -1},    {300, 5, HHT_TORIGHT, -1},
        {10, -1, HHT_ABOVE, -1},    {10, 20, HHT_BELOW, -1},
    };
    // The grip covers four pixels left of an edge and four from the edge on: 56 to 63 for the edge
    // at 60, so 55 and 64 are plain header. The last edge, at 180, ends its grip at 183.
    for (const Case& C : Cases) {
        HDHITTESTINFO Info = Hit(C.X, C.Y);
        EXPECT_EQ(Info.flags, C.Flags) << C.X << "," << C.Y;
        EXPECT_EQ(Info.iItem, C.Item) << C.X << "," << C.Y;
    }
    EXPECT_EQ(ItemRect(1).left, 60);
    EXPECT_EQ(ItemRect(1).right, 140);
    EXPECT_EQ(ItemRect(2).bottom, 20);
    EXPECT_EQ(Header->Sections()->Items(2)->Left(), 140);

    // A new order moves rectangles and hits; a list that is no permutation is refused.
    int Order[3] = {2, 0, 1};
    EXPECT_TRUE(Send(HDM_SETORDERARRAY, 3, reinterpret_cast<LPARAM>(Order)));
    int Back[3] = {};
    EXPECT_TRUE(Send(HDM_GETORDERARRAY, 3, reinterpret_cast<LPARAM>(Back)));
    EXPECT_EQ(std::vector<int>(Back, Back + 3), std::vector<int>({2, 0, 1}));
    // The widths now line up as 40, 60, 80: section 2 takes 0 to 40, section 0 takes 40 to 100 and
    // section 1 takes 100 to 180. The grip of the edge at 40 ends at 43, so x 45 is on section 0.
    EXPECT_EQ(ItemRect(2).left, 0);
    EXPECT_EQ(ItemRect(0).left, 40);
    EXPECT_EQ(Hit(45, 5).iItem, 0);
    EXPECT_EQ(Send(HDM_ORDERTOINDEX, 2), 1);
    int Bad[3] = {0, 0, 1};
    EXPECT_FALSE(Send(HDM_SETORDERARRAY, 3, reinterpret_cast<LPARAM>(Bad)));
    EXPECT_FALSE(Send(HDM_GETORDERARRAY, 2, reinterpret_cast<LPARAM>(Back))); // wrong count
    // A squeezed section leaves its divider to be pulled open: the last divider at a place wins.
    Header->Sections()->Items(1)->SetWidth(0);
    EXPECT_EQ(Hit(100, 5).iItem, 1);
    EXPECT_EQ(Hit(100, 5).flags, HHT_ONDIVIDER);
}

TEST_F(HeaderControlTest, DividerDragsResizeWithinLimitsAndClicksReachTheSection) {
    Header->Sections()->Items(1)->SetMinWidth(30);
    Header->Sections()->Items(1)->SetMaxWidth(120);
    struct Case {
        const char* Name;
        int From, To;
        int Width0, Width1;
        std::vector<int> Clicks;
    } Cases[] = {
        {"widen the first", 60, 90, 90, 80, {}},
        {"narrow the second to its minimum", 170, 100, 90, 30, {}},
        {"widen the second to its maximum", 120, 400, 90, 120, {}},
        {"a click on the second", 150, 150, 90, 120, {1}},
        {"a press that leaves the section clicks nothing", 150, 250, 90, 120, {1}},
        {"a drag can squeeze a section to nothing", 90, 0, 0, 120, {1}},
    };
    // The cases share one header, each starting from the state the one before left, and Clicks
    // adds up. Widening the first by 30 moves the second's edge to 170; dragging that to 100 would
    // leave 10, so the minimum of 30 holds and the edge lands at 120. Pulling it to 400 asks for
    // 310 and stops at the maximum.
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Drag(C.From, C.To);
        EXPECT_EQ(Header->Sections()->Items(0)->Width(), C.Width0);
        EXPECT_EQ(Header->Sections()->Items(1)->Width(), C.Width1);
        EXPECT_EQ(Clicks, C.Clicks);
    }
    EXPECT_FALSE(Resized.empty());

    // Sections that do not allow clicks, flat headers and refused drags.
    Header->Sections()->Items(1)->SetAllowClick(false);
    Drag(20, 20);
    EXPECT_EQ(Clicks, (std::vector<int>{1}));
    Header->RefuseTracking = true;
    Resized.clear();
    // Section 0 has width 0 by now, so section 1 runs from 0 to 120 and this press is on its
    // divider. With the veto on, neither the width nor the resize log may change.
    Drag(120, 160);
    EXPECT_EQ(Header->Sections()->Items(1)->Width(), 120);
    EXPECT_TRUE(Resized.empty());
    Header->SetStyle(hsFlat);
    Header->Sections()->Items(2)->SetAllowClick(true);
    // x 130 lies on section 2, between 120 and 160 and clear of both grips. It allows clicks, so
    // the missing click comes from the flat style.
    Drag(130, 130);
    EXPECT_EQ(Clicks, (std::vector<int>{1}));
}

TEST_F(HeaderControlTest, WithoutFullDragTheWidthWaitsForTheRelease) {
    Header->SetFullDrag(false);
    TPoint A = At(Header, 60, 10);
    Display().MouseMove(A.X, A.Y);
    Display().MouseDown();
    // The pointer is 25 pixels on with the button still down, and the pump shows that the width is
    // still 60. The release then makes it 60 + 25 = 85 and reports one resize.
    Display().MouseMove(A.X + 25, A.Y);
    Pump();
    EXPECT_EQ(Header->Sections()->Items(0)->Width(), 60);
    Display().MouseUp();
    Pump();
    EXPECT_EQ(Header->Sections()->Items(0)->Width(), 85);
    EXPECT_EQ(Resized, (std::vector<int>{0}));
}

TEST_F(HeaderControlTest, OwnerDrawnSectionsAreDrawnByTheHandlerPressedWhileHeld) {
    std::vector<std::pair<int, bool>> Calls;
    Header->OnDrawSection = [&](THeaderControl* H, THeaderSection* S, const TRect& R, bool Pressed) {
        Calls.emplace_back(S->Index(), Pressed);
        H->Canvas()->Brush()->SetColor(Pressed ? clRed : clBlue);
        H->Canvas()->FillRect(R);
    };
    Header->Sections()->Items(1)->SetStyle(hsOwnerDraw);
    Pump();
    // Reads the screen at mid height. A TColor has red in its low byte and the pixel has blue
    // there, so clBlue comes back as 0x0000FF and clRed as 0xFF0000.
    auto Colour = [&](int X) {
        return gdi::PixelRGB(Display().PixelAt(At(Header, X, 10).X, At(Header, X, 10).Y));
    };
    EXPECT_EQ(Colour(100), 0x0000FFu);
    EXPECT_NE(Colour(30), 0x0000FFu); // the others keep the native look
    TPoint P = At(Header, 100, 10);
    Display().MouseMove(P.X, P.Y);
    Display().MouseDown();
    Pump();
    EXPECT_EQ(Colour(100), 0xFF0000u);
    Display().MouseUp();
    Pump();
    EXPECT_EQ(Colour(100), 0x0000FFu);
    for (const auto& C : Calls)
        EXPECT_EQ(C.first, 1);
    EXPECT_EQ(Clicks, (std::vector<int>{1}));
}

TEST_F(HeaderControlTest, TheOldHeaderKeepsSectionWidthsAndDragsAllButTheLast) {
    auto* Old = Child<THeader>(Form, "Old", Bounds(0, 40, 300, 20));
    Old->Sections()->Add("Name");
    Old->Sections()->Add("Size");
    Old->Sections()->Add("Rest");
    std::vector<std::pair<int, int>> Sized;
    Old->OnSized = [&](TObject*, int S, int W) { Sized.emplace_back(S, W); };
    EXPECT_EQ(Old->SectionWidth(1), kHeaderDefaultSectionWidth);
    Old->SetSectionWidth(0, 100);
    EXPECT_EQ(Old->SectionWidth(0), 100);
    EXPECT_EQ(Old->SectionWidth(5), 0);
    Pump();
    auto DragOld = [&](int From, int To) {
        TPoint A = At(Old, From, 10);
        Display().MouseMove(A.X, A.Y);
        Display().MouseDown();
        Display().MouseMove(A.X + To - From, A.Y);
        Display().MouseUp();
        Pump();
    };
    DragOld(100, 130);
    EXPECT_EQ(Old->SectionWidth(0), 130);
    // Section 1 starts at 130 with its default width, taken as 64 here, so its divider is at 194;
    // moving it to 150 leaves 20 pixels.
    DragOld(130 + 64, 130 + 20);
    EXPECT_EQ(Old->SectionWidth(1), 20);
    DragOld(150 + 64, 250); // the last section runs to the edge: nothing to drag
    EXPECT_EQ(Old->SectionWidth(2), kHeaderDefaultSectionWidth);
    // The width of 100 set from code is missing from the log: OnSized tells of the drags.
    EXPECT_EQ(Sized, (std::vector<std::pair<int, int>>{{0, 130}, {1, 20}}));
}

TEST_F(HeaderControlTest, HotTrackingMarksTheSectionUnderThePointerUntilItLeaves) {
    Header->SetHotTrack(true);
    // Collects the pixels of a whole section after pumping, so a repaint caused by the last mouse
    // move is in the picture. Comparing snapshots needs no knowledge of how the hot look is drawn.
    auto Pixels = [&](int Section) {
        Pump();
        RECT R = ItemRect(Section);
        auto Screen = Display().Compose();
        std::vector<gdi::Pixel> Out;
        for (int Y = R.top; Y < R.bottom; ++Y)
            for (int X = R.left; X < R.right; ++X) {
                TPoint P = At(Header, X, Y);
                Out.push_back(Screen->GetPixel(P.X, P.Y));
            }
        return Out;
    };
    auto Plain0 = Pixels(0);
    auto Plain1 = Pixels(1);
    TPoint Over = At(Header, 100, 10);
    Display().MouseMove(Over.X, Over.Y);
    EXPECT_NE(Pixels(1), Plain1);
    EXPECT_EQ(Pixels(0), Plain0);
    TPoint Away = At(Header, 100, 60);
    Display().MouseMove(Away.X, Away.Y);
    EXPECT_EQ(Pixels(1), Plain1);
}

TEST_F(HeaderControlTest, DragReorderMovesASectionToWhereItIsDropped) {
    Header->SetDragReorder(true);
    auto Order = [&] {
        int O[3] = {};
        Send(HDM_GETORDERARRAY, 3, reinterpret_cast<LPARAM>(O));
        return std::vector<int>(O, O + 3);
    };
    // The drop at 160 is on section 2 (140 to 180), so section 0 goes behind it and starts at 80 +
    // 40 = 120. The press at 150 below is therefore on section 0, and the one at 100 takes section
    // 2, now at 80 to 120.
    Drag(30, 160); // the first section onto the third
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(ItemRect(0).left, 120);
    EXPECT_TRUE(Clicks.empty()); // a drop is no click
    Drag(150, 152);              // a small move stays a click
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(Clicks, (std::vector<int>{0}));
    Drag(100, -50); // beyond the left end: first place
    EXPECT_EQ(Order(), (std::vector<int>{2, 1, 0}));
}

} // namespace
