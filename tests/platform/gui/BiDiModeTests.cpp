// The reading order of controls: BiDiMode taken from the parent and its change notifications, what
// each mode makes of alignment, text flags and window styles, the stored properties, mirrored
// children, and the windows that honour the styles (an edit's text and a list's items from the
// right, the list's scroll bar on the left).
#include "platform/core/Filer.h"
#include "platform/core/Stream.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Edits.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/ListCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "tests/support/HeadlessGuiTest.h"
#include "tests/support/TestPaths.h"

#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace win;

// A container that paints its colour and counts the reading-order changes that reach it.
class TCounting : public TCustomControl {
public:
    explicit TCounting(TComponent* AOwner) : TCustomControl(AOwner) {
        ControlStyle.Include(csAcceptsControls);
    }
    int Changes = 0;
    void Dispatch(TMessage& M) override {
        if (M.Msg == CM_BIDIMODECHANGED) ++Changes;
        TCustomControl::Dispatch(M);
    }

protected:
    void Paint() override {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }
};

class TCountingSpot : public TGraphicControl {
public:
    explicit TCountingSpot(TComponent* AOwner) : TGraphicControl(AOwner) {}
    int Changes = 0;
    void Dispatch(TMessage& M) override {
        if (M.Msg == CM_BIDIMODECHANGED) ++Changes;
        TGraphicControl::Dispatch(M);
    }
};

class BiDiModeTest : public HeadlessGuiTest {
protected:
    TCounting* Form(int W, int H) {
        auto* F = new TCounting(FOwner.get());
        F->SetBounds(0, 0, W, H);
        F->HandleNeeded();
        ShowWindow(F->Handle(), SW_SHOW);
        return F;
    }
    static DWORD ExStyle(TWinControl* C) {
        return static_cast<DWORD>(GetWindowLong(C->Handle(), GWL_EXSTYLE));
    }
    // The columns of R on the screen that show anything but Back.
    std::pair<int, int> InkColumns(const TRect& R, TColor Back) {
        int First = R.Right, Last = R.Left - 1;
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X)
                if (ScreenAt(X, Y) != Back) {
                    First = std::min(First, X);
                    Last = std::max(Last, X);
                }
        return {First, Last};
    }
    void SavePng(const std::string& Name) {
        Pump();
        const std::string Folder = testing_support::BinaryDir() + "/pngs";
        std::filesystem::create_directories(Folder);
        EXPECT_TRUE(Display().SaveScreenPng(Folder + "/" + Name));
    }
};

TEST_F(BiDiModeTest, TheReadingOrderComesFromTheParentUntilAControlHasItsOwn) {
    TCounting* F = Form(200, 100);
    auto* Panel = Child<TCounting>(F, "Panel", Bounds(0, 0, 100, 100));
    auto* Inner = Child<TCounting>(Panel, "Inner", Bounds(0, 0, 50, 50));
    auto* Spot = Child<TCountingSpot>(Panel, "Spot", Bounds(60, 0, 10, 10));
    auto Modes = [&] {
        return std::vector<TBiDiMode>{F->BiDiMode(), Panel->BiDiMode(), Inner->BiDiMode(), Spot->BiDiMode()};
    };
    auto Changes = [&] {
        return std::vector<int>{F->Changes, Panel->Changes, Inner->Changes, Spot->Changes};
    };

    F->SetBiDiMode(bdRightToLeft);
    EXPECT_EQ(Modes(), (std::vector<TBiDiMode>(4, bdRightToLeft)));
    EXPECT_EQ(Changes(), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_FALSE(F->ParentBiDiMode());
    EXPECT_TRUE(Panel->ParentBiDiMode());
    // The windows were made again with the right-to-left styles.
    EXPECT_TRUE(ExStyle(Inner) & WS_EX_RTLREADING);

    // A control with a mode of its own keeps it, and passes it on.
    Panel->SetBiDiMode(bdLeftToRight);
    EXPECT_FALSE(Panel->ParentBiDiMode());
    EXPECT_EQ(Modes(), (std::vector<TBiDiMode>{bdRightToLeft, bdLeftToRight, bdLeftToRight, bdLeftToRight}));
    F->SetBiDiMode(bdRightToLeftReadingOnly);
    EXPECT_EQ(Panel->BiDiMode(), bdLeftToRight);
    EXPECT_EQ(Changes(), (std::vector<int>{2, 2, 2, 2}));

    // Taking the parent's again, and a control placed later, follow the parent.
    Panel->SetParentBiDiMode(true);
    EXPECT_EQ(Modes(), (std::vector<TBiDiMode>(4, bdRightToLeftReadingOnly)));
    auto* Late = Child<TCounting>(F, "Late", Bounds(120, 0, 20, 20));
    EXPECT_EQ(Late->BiDiMode(), bdRightToLeftReadingOnly);
    EXPECT_TRUE(ExStyle(Late) & WS_EX_RTLREADING);
    EXPECT_EQ(Late->Changes, 1);
    // Setting the mode a control already has changes nothing.
    const std::vector<int> Before = Changes();
    F->SetBiDiMode(bdRightToLeftReadingOnly);
    EXPECT_EQ(Changes(), Before);
}

TEST_F(BiDiModeTest, EachModeMirrorsAlignmentReadingAndScrollBarAsItSays) {
    TCounting* F = Form(100, 100);
    auto* Edit = Child<TEdit>(F, "Edit", Bounds(0, 0, 80, 20));
    auto* Right = Child<TEdit>(F, "Right", Bounds(0, 30, 80, 20));
    Right->SetAlignment(taRightJustify);
    const struct {
        TBiDiMode Mode;
        bool Alignment, Reading, ScrollBar;
        UINT Left, RightFlags, Centre; // DrawTextBiDiModeFlags of DT_LEFT, DT_RIGHT, DT_CENTER
        DWORD Styles;                  // of a left-aligned edit
        DWORD RightStyles;             // of a right-aligned edit
    } Cases[] = {
        {bdLeftToRight, false, false, false, DT_LEFT, DT_RIGHT, DT_CENTER, 0, 0},
        {bdRightToLeft, true, true, true, DT_RIGHT | DT_RTLREADING, DT_LEFT | DT_RTLREADING,
         DT_CENTER | DT_RTLREADING, WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR | WS_EX_RIGHT,
         WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR},
        {bdRightToLeftNoAlign, false, true, true, DT_LEFT | DT_RTLREADING, DT_RIGHT | DT_RTLREADING,
         DT_CENTER | DT_RTLREADING, WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR,
         WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR},
        {bdRightToLeftReadingOnly, false, true, false, DT_LEFT | DT_RTLREADING, DT_RIGHT | DT_RTLREADING,
         DT_CENTER | DT_RTLREADING, WS_EX_RTLREADING, WS_EX_RTLREADING},
    };
    constexpr DWORD kBiDiStyles = WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR | WS_EX_RIGHT;
    for (const auto& C : Cases) {
        F->SetBiDiMode(C.Mode);
        EXPECT_EQ(Edit->UseRightToLeftAlignment(), C.Alignment) << C.Mode;
        EXPECT_EQ(Edit->UseRightToLeftReading(), C.Reading) << C.Mode;
        EXPECT_EQ(Edit->UseRightToLeftScrollBar(), C.ScrollBar) << C.Mode;
        EXPECT_EQ(Edit->DrawTextBiDiModeFlags(DT_LEFT), C.Left) << C.Mode;
        EXPECT_EQ(Edit->DrawTextBiDiModeFlags(DT_RIGHT), C.RightFlags) << C.Mode;
        EXPECT_EQ(Edit->DrawTextBiDiModeFlags(DT_CENTER), C.Centre) << C.Mode;
        EXPECT_EQ(ExStyle(Edit) & kBiDiStyles, C.Styles) << C.Mode;
        EXPECT_EQ(ExStyle(Right) & kBiDiStyles, C.RightStyles) << C.Mode;
        // A right-aligned edit turned round shows its text from the left.
        EXPECT_EQ((GetWindowLong(Right->Handle(), GWL_STYLE) & ES_RIGHT) != 0, !C.Alignment) << C.Mode;
    }
}

TEST_F(BiDiModeTest, TheModeIsStoredWhenAControlHasItsOwn) {
    TCounting* F = Form(100, 100);
    auto Write = [](TControl* C) {
        TStringStream S;
        TWriter W(&S);
        W.WriteProperties(C);
        return S.DataString();
    };
    auto* Source = Child<TCounting>(F, "Source", Bounds(0, 0, 10, 10));
    F->SetBiDiMode(bdRightToLeft);
    EXPECT_EQ(Write(Source), ""); // taken from the parent: nothing of its own to keep
    Source->SetBiDiMode(bdRightToLeftNoAlign);
    const std::string Text = Write(Source);
    F->SetBiDiMode(bdLeftToRight);
    auto* Copy = Child<TCounting>(F, "Copy", Bounds(0, 20, 10, 10));
    TReader(Text).ReadProperties(Copy);
    EXPECT_EQ(Copy->BiDiMode(), bdRightToLeftNoAlign);
    EXPECT_FALSE(Copy->ParentBiDiMode());
    EXPECT_THROW(TReader("BiDiMode = bdUpsideDown").ReadProperties(Copy), EReadError);
}

TEST_F(BiDiModeTest, FlipChildrenMirrorsPlacesSidesAndAnchors) {
    TCounting* F = Form(200, 100);
    auto* Placed = Child<TCounting>(F, "Placed", Bounds(10, 10, 30, 20));
    auto* Anchored = Child<TCounting>(F, "Anchored", Bounds(150, 40, 40, 20));
    Anchored->SetAnchors(TAnchors{akRight, akTop});
    auto* Stretched = Child<TCounting>(F, "Stretched", Bounds(20, 70, 100, 20));
    Stretched->SetAnchors(TAnchors{akLeft, akRight, akTop});
    auto* Side = Child<TCounting>(F, "Side", Bounds(0, 0, 25, 10), alLeft);
    auto* Inside = Child<TCounting>(Placed, "Inside", Bounds(0, 0, 10, 10));
    F->FlipChildren(false);
    EXPECT_EQ(Placed->BoundsRect(), Bounds(160, 10, 30, 20));
    EXPECT_EQ(Anchored->BoundsRect(), Bounds(10, 40, 40, 20));
    EXPECT_EQ(Anchored->Anchors(), (TAnchors{akLeft, akTop}));
    EXPECT_EQ(Stretched->BoundsRect(), Bounds(80, 70, 100, 20));
    EXPECT_EQ(Stretched->Anchors(), (TAnchors{akLeft, akRight, akTop}));
    EXPECT_EQ(Side->Align(), alRight);
    EXPECT_EQ(Side->BoundsRect(), Bounds(175, 0, 25, 100));
    EXPECT_EQ(Inside->Left(), 0); // one level only
    F->FlipChildren(true);
    EXPECT_EQ(Placed->BoundsRect(), Bounds(10, 10, 30, 20));
    EXPECT_EQ(Side->Align(), alLeft);
    EXPECT_EQ(Inside->Left(), 20);
}

// The windows honour the right-to-left styles: an edit's text and a list's items start at the right
// and read right to left, the list's scroll bar is on its left; a label that sizes itself keeps its
// right edge.
TEST_F(BiDiModeTest, WindowsShowRightToLeftTextFromTheRightAndTheScrollBarOnTheLeft) {
    TCounting* F = Form(240, 160);
    F->SetColor(clWhite);
    auto* Edit = Child<TEdit>(F, "Edit", Bounds(10, 10, 100, 22));
    Edit->SetText("Open");
    auto* Mirrored = Child<TEdit>(F, "Mirrored", Bounds(120, 10, 100, 22));
    Mirrored->SetText("Open");
    Mirrored->SetBiDiMode(bdRightToLeft);
    auto* List = Child<TListBox>(F, "List", Bounds(10, 40, 100, 60));
    auto* RtlList = Child<TListBox>(F, "RtlList", Bounds(120, 40, 100, 60));
    RtlList->SetBiDiMode(bdRightToLeft);
    for (TListBox* L : {List, RtlList})
        for (const char* S : {"שלום", "Title 1", "Title 2", "Title 3", "Title 4", "Title 5", "Title 6"})
            L->Items()->Add(S);
    auto* Label = Child<TLabel>(F, "Label", Bounds(120, 120, 100, 16));
    Label->SetBiDiMode(bdRightToLeft);
    Label->SetAutoSize(true);
    Label->SetCaption("Hi");
    const int RightEdge = Label->Left() + Label->Width();
    Label->SetCaption("A longer caption");
    EXPECT_EQ(Label->Left() + Label->Width(), RightEdge);
    List->SetFocus(); // no caret in the edits
    Pump();
    SavePng("bidi-windows.png");

    // The edit's text: at its left edge, or at its right edge in the mirrored one.
    const TColor Back = ColorToRGB(clWindow);
    const auto Plain = InkColumns(Bounds(12, 12, 96, 18), Back);
    const auto Turned = InkColumns(Bounds(122, 12, 96, 18), Back);
    EXPECT_LT(Plain.first - 12, 4);
    EXPECT_LT(122 + 96 - 1 - Turned.second, 4);
    EXPECT_EQ(Turned.second - Turned.first, Plain.second - Plain.first);

    // The scroll bar: at the list's right, or at its left; the items' text beside it.
    SCROLLBARINFO Bar, RtlBar;
    GetScrollBarInfo(List->Handle(), OBJID_VSCROLL, &Bar);
    GetScrollBarInfo(RtlList->Handle(), OBJID_VSCROLL, &RtlBar);
    const int Thickness = GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(Bar.rcScrollBar.right, List->ClientOrigin().X + List->ClientWidth() + Thickness);
    EXPECT_EQ(RtlBar.rcScrollBar.right, RtlList->ClientOrigin().X);
    EXPECT_EQ(RtlList->ClientOrigin().X - RtlBar.rcScrollBar.left, Thickness);
    EXPECT_EQ(ScreenAt(RtlBar.rcScrollBar.left + Thickness / 2, RtlBar.rcScrollBar.top + 2),
              ColorToRGB(clBtnFace));
    const int Row = 1; // "Title 1"
    const int ItemTop = RtlList->ClientOrigin().Y + Row * RtlList->ItemHeight();
    const auto Item = InkColumns(
        Bounds(RtlList->ClientOrigin().X, ItemTop, RtlList->ClientWidth(), RtlList->ItemHeight()), Back);
    const auto PlainItem =
        InkColumns(Bounds(List->ClientOrigin().X, ItemTop, List->ClientWidth(), List->ItemHeight()), Back);
    EXPECT_LT(RtlList->ClientOrigin().X + RtlList->ClientWidth() - 1 - Item.second, 5);
    EXPECT_EQ(Item.second - Item.first, PlainItem.second - PlainItem.first);
}

// An edit shows its lines in their reading order: a right-to-left edit's "Open!" is what a
// left-to-right edit shows of "!Open"; in Hebrew the caret moves leftwards as the text goes on, a
// click finds the letter under it, and a selection covers its letters where they are drawn.
TEST_F(BiDiModeTest, AnEditShowsItsLineInReadingOrderWithCaretAndSelectionWhereTheLettersAre) {
    TCounting* F = Form(240, 100);
    auto* Turned = Child<TEdit>(F, "Turned", Bounds(10, 10, 100, 22));
    Turned->SetBiDiMode(bdRightToLeft);
    Turned->SetText("Open!");
    auto* Plain = Child<TEdit>(F, "Plain", Bounds(120, 10, 100, 22));
    Plain->SetAlignment(taRightJustify);
    Plain->SetText("!Open");
    auto* Hebrew = Child<TEdit>(F, "Hebrew", Bounds(10, 50, 100, 22));
    Hebrew->SetBiDiMode(bdRightToLeft);
    Hebrew->SetText("שלום abc");
    Pump();
    for (int Y = 0; Y < 22; ++Y)
        for (int X = 0; X < 100; ++X)
            ASSERT_EQ(ScreenAt(10 + X, 10 + Y), ScreenAt(120 + X, 10 + Y)) << X << "," << Y;

    // Byte offsets: the four Hebrew letters take two bytes each; " abc" follows.
    auto CaretX = [&](int Pos) {
        return static_cast<int>(
            LOWORD(SendMessage(Hebrew->Handle(), EM_POSFROMCHAR, static_cast<WPARAM>(Pos), 0)));
    };
    EXPECT_GT(CaretX(0), CaretX(2));
    EXPECT_GT(CaretX(2), CaretX(4));
    EXPECT_GT(CaretX(6), CaretX(8)); // past the last letter: at its left edge
    // The Latin word reads left to right at the line's left.
    EXPECT_LT(CaretX(9), CaretX(10));
    EXPECT_LT(CaretX(11), CaretX(0));
    // A click on the right half of the first letter puts the caret before it.
    const int Right = CaretX(0);
    const LRESULT Hit = SendMessage(Hebrew->Handle(), EM_CHARFROMPOS, 0, MAKELPARAM(Right - 1, 5));
    EXPECT_EQ(LOWORD(Hit), 0);
    // The selected first letter is highlighted at the right end of the line.
    Hebrew->SetFocus(); // (which selects everything)
    SendMessage(Hebrew->Handle(), EM_SETSEL, 0, 2);
    Pump();
    SavePng("bidi-edit.png");
    const TPoint Origin = Hebrew->ClientOrigin();
    const TColor Highlight = ColorToRGB(clHighlight);
    EXPECT_EQ(ScreenAt(Origin.X + Right - 1, Origin.Y + 2), Highlight);
    EXPECT_NE(ScreenAt(Origin.X + CaretX(2) - 1, Origin.Y + 2), Highlight);
}

} // namespace
