// Scrolling containers on the headless display: automatic ranges on the window's own scroll bars,
// scrolling by position and by the bars' requests, scroll boxes and self-sizing frames.
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "tests/support/HeadlessGuiTest.h"

#include "platform/gdi/Draw.h"
#include "platform/win/ScrollBar.h"
#include "platform/win/Styles.h"
#include "platform/win/System.h"

#include <gtest/gtest.h>

namespace {

using namespace win;

class ScrollingTest : public HeadlessGuiTest {
protected:
    // A borderless scroll box at a screen position, shown.
    TScrollBox* Box(int W, int H) {
        auto* B = new TScrollBox(FOwner.get());
        B->SetBorderStyle(bsNone);
        B->SetBounds(0, 0, W, H);
        B->SetColor(clWhite);
        B->HandleNeeded();
        ShowWindow(B->Handle(), SW_SHOWNA);
        return B;
    }
    TPanel* Block(TWinControl* Parent, TRect R, TColor C, TAlign A = alNone) {
        auto* P = Child<TPanel>(Parent, "", R, A);
        P->SetBevelOuter(bvNone);
        P->SetColor(C);
        return P;
    }
    static bool BarShown(TWinControl* C, DWORD Bit) {
        return (GetWindowLong(C->Handle(), GWL_STYLE) & Bit) != 0;
    }
    static int Bar() { return GetSystemMetrics(SM_CXVSCROLL); }
};

TEST_F(ScrollingTest, AChildBeyondTheClientAreaBringsTheBarAndScrollingMovesTheChildren) {
    TScrollBox* B = Box(100, 80);
    TPanel* Low = Block(B, Bounds(10, 150, 50, 20), clRed);
    Pump();
    EXPECT_TRUE(BarShown(B, WS_VSCROLL));
    EXPECT_FALSE(BarShown(B, WS_HSCROLL));
    EXPECT_EQ(B->VertScrollBar()->Range(), 170);
    EXPECT_EQ(B->ClientWidth(), 100 - Bar());

    B->VertScrollBar()->SetPosition(80);
    EXPECT_EQ(Low->Top(), 70);
    EXPECT_EQ(GetScrollPos(B->Handle(), SB_VERT), 80);
    Pump();
    EXPECT_EQ(gdi::PixelRGB(Display().PixelAt(20, 75)), 0xFF0000u);
    EXPECT_EQ(gdi::PixelRGB(Display().PixelAt(20, 65)), 0xFFFFFFu);
    // Scrolling keeps the range: it counts what is scrolled away.
    EXPECT_EQ(B->VertScrollBar()->Range(), 170);
    // No further than the end.
    B->VertScrollBar()->SetPosition(1000);
    EXPECT_EQ(B->VertScrollBar()->Position(), 90);
    EXPECT_EQ(Low->Top(), 60);

    // The bar's own requests, as its arrows, pages and thumb send them.
    struct Case {
        WORD Code;
        int Thumb;
        int Expected;
    } Cases[] = {{SB_LINEUP, 0, 82},   {SB_PAGEUP, 0, 2},       {SB_LINEUP, 0, 0},
                 {SB_LINEDOWN, 0, 8},  {SB_BOTTOM, 0, 90},      {SB_TOP, 0, 0},
                 {SB_PAGEDOWN, 0, 80}, {SB_THUMBTRACK, 33, 80}, {SB_THUMBPOSITION, 33, 33}};
    for (const Case& C : Cases) {
        SendMessage(B->Handle(), WM_VSCROLL, MAKEWPARAM(C.Code, C.Thumb), 0);
        EXPECT_EQ(B->VertScrollBar()->Position(), C.Expected) << C.Code;
        EXPECT_EQ(Low->Top(), 150 - C.Expected) << C.Code;
    }
    // While tracking, the children follow the thumb.
    B->VertScrollBar()->Tracking = true;
    SendMessage(B->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 12), 0);
    EXPECT_EQ(Low->Top(), 138);
    // The user's click on the bar's lower arrow goes the same way.
    B->VertScrollBar()->SetPosition(0);
    Display().Click(100 - Bar() / 2, 80 - Bar() / 2);
    Pump();
    EXPECT_EQ(B->VertScrollBar()->Position(), B->VertScrollBar()->Increment);
}

TEST_F(ScrollingTest, RangesFollowTheChildrenAndTheClientArea) {
    TScrollBox* B = Box(100, 80);
    TPanel* Wide = Block(B, Bounds(0, 0, 250, 20), clRed);
    auto* Top = Block(B, Bounds(0, 0, 10, 10), clBlue, alTop);
    Pump();
    EXPECT_TRUE(BarShown(B, WS_HSCROLL));
    EXPECT_EQ(B->HorzScrollBar()->Range(), 250);
    // An aligned child spans the whole scrolled width and scrolls with the rest.
    EXPECT_EQ(Top->Width(), 250);
    B->HorzScrollBar()->SetPosition(40);
    EXPECT_EQ(Top->Left(), -40);
    EXPECT_EQ(Wide->Left(), -40);

    // Room enough for everything: the bar goes and the children come back to their places.
    B->SetBounds(0, 0, 300, 80);
    Pump();
    EXPECT_FALSE(BarShown(B, WS_HSCROLL));
    EXPECT_EQ(B->HorzScrollBar()->Position(), 0);
    EXPECT_EQ(Wide->Left(), 0);
    EXPECT_EQ(Top->Width(), 300);

    // A hidden bar scrolls nothing; without AutoScroll the range is the caller's.
    B->SetBounds(0, 0, 100, 80);
    B->HorzScrollBar()->SetVisible(false);
    EXPECT_FALSE(BarShown(B, WS_HSCROLL));
    B->HorzScrollBar()->SetVisible(true);
    B->HorzScrollBar()->SetPosition(30);
    B->SetAutoScroll(false);
    EXPECT_EQ(Wide->Left(), 0);
    EXPECT_FALSE(BarShown(B, WS_HSCROLL));
    B->VertScrollBar()->SetRange(500);
    EXPECT_TRUE(BarShown(B, WS_VSCROLL));
    EXPECT_EQ(B->VertScrollBar()->Range(), 500);
    Wide->SetTop(900);
    EXPECT_EQ(B->VertScrollBar()->Range(), 500);
}

TEST_F(ScrollingTest, FramesTakeTheSizeOfTheirChildrenWhenAutoSized) {
    auto* F = new TFrame(FOwner.get());
    EXPECT_EQ(F->Width(), 320);
    EXPECT_EQ(F->Height(), 240);
    EXPECT_TRUE(F->AutoScroll());
    EXPECT_TRUE(F->ControlStyle.Contains(csAcceptsControls));
    auto* Host = Box(400, 300);
    F->SetParent(Host);
    F->SetBounds(0, 0, 60, 40);
    TPanel* P = Block(F, Bounds(10, 10, 100, 70), clRed);
    Pump();
    EXPECT_TRUE(BarShown(F, WS_VSCROLL));
    F->SetAutoSize(true);
    Pump();
    EXPECT_EQ(F->BoundsRect(), Bounds(0, 0, 110, 80));
    EXPECT_FALSE(BarShown(F, WS_VSCROLL));
    EXPECT_FALSE(BarShown(F, WS_HSCROLL));
    // A moved child takes the frame with it; a hidden one gives its room back.
    P->SetLeft(50);
    EXPECT_EQ(F->Width(), 150);
    Block(F, Bounds(0, 0, 20, 20), clBlue);
    P->SetVisible(false);
    EXPECT_EQ(F->BoundsRect(), Bounds(0, 0, 20, 20));
    // Turned off, AutoScroll leaves children beyond the edge without bars.
    F->SetAutoSize(false);
    F->SetAutoScroll(false);
    P->SetVisible(true);
    Pump();
    EXPECT_FALSE(BarShown(F, WS_VSCROLL));
    EXPECT_EQ(F->BoundsRect(), Bounds(0, 0, 20, 20));
}

} // namespace
