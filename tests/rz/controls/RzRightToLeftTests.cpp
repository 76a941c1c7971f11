// The component library on a right-to-left form: every place its controls mirror, checked in pixels
// (the group box's caption 8 pixels from the right edge, the radio group's column 0 at the right,
// the drop-down arrows at the left edge, the spin buttons at the left, text at the right, the label
// that keeps its right edge), and captions read right to left.

#include "rz/base/RzButton.h"
#include "rz/base/RzLabel.h"
#include "rz/base/RzToolButton.h"
#include "rz/base/RzToolbarButton.h"
#include "rz/controls/RzGroupBox.h"
#include "rz/controls/RzLstBox.h"
#include "rz/controls/RzRadioGroup.h"
#include "rz/controls/RzSpinEdit.h"
#include "tests/rz/base/RzButtonFixture.h"
#include "tests/rz/base/RzRecordingMenu.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class RzRightToLeftTest : public RzButtonTest {
protected:
    void SetUp() override {
        RzButtonTest::SetUp();
        FForm->SetBounds(0, 0, 420, 300);
        FForm->SetBiDiMode(bdRightToLeft);
    }
    static int TextWidthIn(TFont* Font, const std::string& S) {
        TBitmap B;
        B.SetSize(1, 1);
        B.Canvas()->Font()->Assign(Font);
        return B.Canvas()->TextWidth(S);
    }
    // The columns of a client row of Control that show anything but Back.
    std::pair<int, int> Ink(TControl* Control, int Y, int From, int To, TColor Back) {
        int First = To, Last = From - 1;
        for (int X = From; X < To; ++X)
            if (At(Control, X, Y) != Back) {
                First = std::min(First, X);
                Last = std::max(Last, X);
            }
        return {First, Last};
    }
};

TEST_F(RzRightToLeftTest, EveryMirroredPlaceOfTheControls) {
    // Group box: the caption's gap in the top line ends 8 pixels from the right edge.
    auto* Box = Make<TRzGroupBox>(Rect(10, 10, 130, 70));
    Box->SetFlatColor(clRed);
    Box->SetFlatColorAdjustment(0);
    Box->SetCaption("אפשרויות"); // "options"
    // Radio group: column 0 at the right, each glyph at its item's right end.
    auto* Radio = Make<TRzRadioGroup>(Rect(140, 10, 300, 90));
    Radio->SetColumns(2);
    for (const char* S : {"واحد", "اثنان", "ثلاثة", "أربعة"}) // one to four
        Radio->Items()->Add(S);
    // Drop-down buttons: the arrow part at the left edge.
    auto* Tool = Make<TRzToolButton>(Rect(10, 80, 35, 105));
    Tool->SetFlat(false);
    Tool->SetToolStyle(tsDropDown);
    auto* Menu = new TRecordingMenu(FForm);
    Tool->SetDropDownMenu(Menu);
    int ToolClicks = 0;
    Tool->OnClick = [&](TObject*) { ++ToolClicks; };
    auto* MenuButton = Make<TRzMenuToolbarButton>(Rect(60, 80, 110, 105));
    MenuButton->SetFlat(false);
    MenuButton->SetShowArrow(true);
    MenuButton->SetDropDownMenu(Menu);
    // Spin edit: the buttons at the left, the text at the right.
    auto* Spin = Make<TRzSpinEdit>(Rect(10, 120, 90, 141));
    Spin->SetValue(42);
    // List box: the items at the right.
    auto* List = Make<TRzListBox>(Rect(140, 100, 300, 160));
    List->Items()->Add("Title 1");
    // Label: sized to its caption, keeping its right edge.
    auto* Label = Make<TRzLabel>(Rect(320, 20, 380, 36));
    Label->SetAutoSize(true);
    Label->SetCaption("Hi");
    const int LabelRight = Label->Left() + Label->Width();
    Label->SetCaption("A longer caption");
    Pump();
    SavePng("rz-right-to-left.png");

    const TColor Face = ColorToRGB(clBtnFace), Window = ColorToRGB(clWindow);
    EXPECT_EQ(Label->Left() + Label->Width(), LabelRight);

    // The frame line of the group box: red except under the caption.
    const int W = Box->Width(), Tw = TextWidthIn(Box->Font(), Box->Caption());
    TBitmap Probe;
    Probe.Canvas()->Font()->Assign(Box->Font());
    const int T = Probe.Canvas()->TextHeight("Pp") / 2 - 1;
    for (int X = 2; X < W - 2; ++X) {
        const bool UnderCaption = X >= W - 8 - Tw && X < W - 8;
        EXPECT_EQ(At(Box, X, T) == clRed, !UnderCaption) << X;
    }

    // The places, each where the right-to-left branch puts it.
    TControl* Item0 = Radio->Buttons(0);
    TControl* Item2 = Radio->Buttons(2);
    const int GlyphTop = (Item0->Height() - 13) / 2;
    const int ToolMiddle = Tool->Height() / 2 + 2, MenuMiddle = MenuButton->Height() / 2 + 2;
    const int SpinButtons = Spin->SpinButtons()->Width();
    const struct {
        const char* What;
        TControl* Control;
        int X, Y;
        std::function<bool(TColor)> Want;
    } Spots[] = {
        {"radio column 0 ends at the right", Item0, Item0->Width() - 7, GlyphTop + 6,
         [&](TColor C) { return C == Window; }},
        {"radio column 1 left of it", Item2, Item2->Width() - 7, GlyphTop + 6,
         [&](TColor C) { return C == Window; }},
        {"tool button arrow apex at x 6", Tool, 6, ToolMiddle - 1, [](TColor C) { return C == clBlack; }},
        {"no arrow at the right", Tool, Tool->Width() - 8, ToolMiddle - 1,
         [&](TColor C) { return C == Face; }},
        {"menu button separator at x 15", MenuButton, 15, MenuMiddle,
         [](TColor C) { return C == ColorToRGB(clBtnHighlight); }},
        {"menu button shadow line at x 14", MenuButton, 14, MenuMiddle,
         [](TColor C) { return C == ColorToRGB(clBtnShadow); }},
        {"menu button arrow apex at x 8", MenuButton, 8, MenuMiddle - 1,
         [](TColor C) { return C == clBlack; }},
        {"spin buttons at the left", Spin, SpinButtons / 2, 3, [&](TColor C) { return C != Window; }},
        {"no spin buttons at the right", Spin, Spin->ClientWidth() - SpinButtons / 2, 3,
         [&](TColor C) { return C == Window; }},
    };
    for (const auto& S : Spots)
        EXPECT_TRUE(S.Want(At(S.Control, S.X, S.Y))) << S.What;
    EXPECT_GT(Item0->Left(), Item2->Left());
    EXPECT_EQ(Item0->Left() + Item0->Width(), Radio->ClientWidth() - Radio->StartXPos());

    // The spin edit's right-aligned value turns round to lie beside the buttons; the list's item
    // ends near the right edge.
    const auto Value = Ink(Spin, Spin->ClientHeight() / 2, SpinButtons + 1, Spin->ClientWidth(), Window);
    EXPECT_GT(Value.first, SpinButtons);
    EXPECT_LE(Value.first, SpinButtons + 6);
    const auto Item = Ink(List, List->ItemHeight() / 2, 0, List->ClientWidth(), Window);
    EXPECT_GE(Item.second, List->ClientWidth() - 5);
    EXPECT_GT(Item.first, List->ClientWidth() / 2);

    // A press on the body clicks; one on the arrow part at the left opens the menu.
    MoveTo(Tool, Tool->Width() - 5, 10);
    Down();
    Up();
    EXPECT_EQ(ToolClicks, 1);
    EXPECT_TRUE(Menu->Drops.empty());
    MoveTo(Tool, 5, 10);
    Down();
    Up();
    EXPECT_EQ(Menu->Drops.size(), 1u);
    EXPECT_EQ(ToolClicks, 1);
    MoveTo(MenuButton, 5, 10);
    Down();
    Up();
    EXPECT_EQ(Menu->Drops.size(), 2u);

    // Back to left to right, the radio group's items follow the group.
    FForm->SetBiDiMode(bdLeftToRight);
    EXPECT_LT(Item0->Left(), Item2->Left());
}

// Captions read right to left: a neutral character at the end of a caption goes to its left, as the
// left-to-right drawing of the turned caption shows it.
TEST_F(RzRightToLeftTest, CaptionsReadRightToLeft) {
    auto* Turned = Make<TRzButton>(Rect(10, 10, 110, 35));
    Turned->SetCaption("Open!");
    auto* Plain = Make<TRzButton>(Rect(10, 50, 110, 75));
    Plain->SetBiDiMode(bdLeftToRight);
    Plain->SetCaption("!Open");
    auto* TurnedLabel = Make<TRzLabel>(Rect(150, 10, 250, 30));
    TurnedLabel->SetCaption("Convert 3 titles.");
    auto* PlainLabel = Make<TRzLabel>(Rect(150, 50, 250, 70));
    PlainLabel->SetBiDiMode(bdLeftToRight);
    PlainLabel->SetAlignment(taRightJustify);
    PlainLabel->SetCaption(".Convert 3 titles");
    Pump();
    SavePng("rz-right-to-left-captions.png");
    for (auto [A, B] : {std::pair<TControl*, TControl*>{Turned, Plain}, {TurnedLabel, PlainLabel}})
        for (int Y = 0; Y < A->Height(); ++Y)
            for (int X = 0; X < A->Width(); ++X)
                ASSERT_EQ(At(A, X, Y), At(B, X, Y)) << A->ClassName() << " " << X << "," << Y;
}

} // namespace
