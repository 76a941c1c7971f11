// The skinned text label: its size fitted to the lines, the bottom layout, the right edge kept, the
// disabled text, and the skin walk reaching both skinned label classes.
#include "skin/controls/SkinTextLabel.h"
#include "tests/skin/controls/ButtonTestFixture.h"

#include "skin/controls/InstallSkinControls.h"
#include "skin/controls/SkinButtonLabel.h"
#include "skin/form/SkinForm.h"

#include "platform/gui/Forms.h"

namespace skin_controls_test {
namespace {

// These tests check the label through its measured bounds, the pixels of a rendered bitmap and the
// control index it holds. The fixture adds one skin description, "lab", and builds labels on the
// shared host, filling them line by line so that each addition can refit the size. The drawing
// tests render the label and scan the bitmap, treating any pixel that is not the marker colour as
// ink. The last test builds its own application and form instead, because the skin walk starts
// from a form.
class SkinTextLabelTest : public ButtonTest {
protected:
    std::vector<TExtraControl> ExtraControls() const override {
        return {{"lab:stdlabel", "fontname=Arial\nfontheight=14\nfontcolor=1\nactivefontcolor=2\n"}};
    }
    TspSkinTextLabel* Label(std::initializer_list<const char*> Lines) {
        auto* L = new TspSkinTextLabel(FOwner.get());
        L->SetParent(FHost);
        L->SetBounds(10, 10, 60, 60);
        for (const char* Line : Lines)
            L->Lines()->Add(Line);
        return L;
    }
    // The height of one line of L's default font.
    static int LineHeight(TspSkinTextLabel* L) {
        // Only the font's metrics are wanted, so a one-pixel bitmap is enough to get a canvas to
        // measure on.
        TBitmap B;
        B.SetSize(1, 1);
        B.Canvas()->Font()->Assign(L->DefaultFont());
        return B.Canvas()->TextHeight("A");
    }
    // The first row (from the top) that holds anything but the marker; -1 for none.
    static int FirstInkedRow(TBitmap& B) {
        // Rows are the outer loop, so the first hit is the topmost inked row, whatever its column.
        for (int Y = 0; Y < B.Height(); ++Y)
            for (int X = 0; X < B.Width(); ++X)
                if (At(B, X, Y) != kMarker) return Y;
        return -1;
    }
};

TEST_F(SkinTextLabelTest, AnAutoSizedLabelIsAsHighAsItsLinesAndAsWideAsTheLongest) {
    auto* L = Label({"a", "b"});
    EXPECT_TRUE(L->AutoSize());
    // Every line ends in a line break, the last one included.
    EXPECT_EQ(L->GetLabelText(), "a\r\nb\r\n");
    EXPECT_EQ(L->Height(), 2 * LineHeight(L));
    const int Narrow = L->Width();
    L->Lines()->Add("a much longer line");
    EXPECT_EQ(L->Height(), 3 * LineHeight(L));
    EXPECT_GT(L->Width(), Narrow);
    // A right-aligned label keeps its right edge as it grows.
    L->SetAlignment(taRightJustify);
    // Taken after the alignment is set and before the text grows, so only the growth can move the
    // edge.
    const int Right = L->Left() + L->Width();
    L->Lines()->Add("and a line longer than every other one");
    EXPECT_EQ(L->Left() + L->Width(), Right);
    EXPECT_GT(L->Width(), Narrow);
    // A left-aligned one keeps its left edge.
    L->SetAlignment(taLeftJustify);
    const int Left = L->Left();
    L->Lines()->Add("the longest line of all of them by far");
    EXPECT_EQ(L->Left(), Left);
}

TEST_F(SkinTextLabelTest, TheBottomLayoutPutsTheLastLineAtTheBottom) {
    auto* L = Label({"a", "b"});
    // Auto-sizing goes off first and the bounds are set again, since a label fitted to its two
    // lines has no spare height for a layout to distribute.
    L->SetAutoSize(false);
    L->SetBounds(10, 10, 60, 60);
    // The default layout is the reference. Top includes the blank rows above the glyphs, so the
    // comparisons below need only the shift of the whole text block.
    const int Top = FirstInkedRow(*Render(L));
    ASSERT_GE(Top, 0);
    struct Case {
        TTextLayout Layout;
        int Shift;
    } Cases[] = {{tlBottom, 60 - 2 * LineHeight(L)}, {tlCenter, (60 - 2 * LineHeight(L)) / 2}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Layout);
        L->SetLayout(C.Layout);
        EXPECT_EQ(FirstInkedRow(*Render(L)), Top + C.Shift);
    }
}

TEST_F(SkinTextLabelTest, DisabledTextIsDrawnTwiceInHighlightAndShadow) {
    auto* L = Label({"Wg", "Wg"});
    auto Shown = Render(L);
    int Highlight = 0, Shadow = 0;
    for (int Y = 0; Y < Shown->Height(); ++Y)
        for (int X = 0; X < Shown->Width(); ++X) {
            Highlight += At(*Shown, X, Y) == ColorToRGB(clBtnHighlight);
            Shadow += At(*Shown, X, Y) == ColorToRGB(clBtnShadow);
        }
    // Neither colour occurs in the enabled label, so the counts continued below come from the
    // disabled drawing alone.
    EXPECT_EQ(Highlight + Shadow, 0);
    L->SetEnabled(false);
    Shown = Render(L);
    bool Offset = false;
    // Both loops stop one pixel short because the diagonal neighbour is read too.
    for (int Y = 0; Y + 1 < Shown->Height(); ++Y)
        for (int X = 0; X + 1 < Shown->Width(); ++X) {
            Highlight += At(*Shown, X, Y) == ColorToRGB(clBtnHighlight);
            Shadow += At(*Shown, X, Y) == ColorToRGB(clBtnShadow);
            // Somewhere a shadow pixel has the highlight copy one pixel down and to the right.
            Offset |= At(*Shown, X, Y) == ColorToRGB(clBtnShadow) &&
                      At(*Shown, X + 1, Y + 1) == ColorToRGB(clBtnHighlight);
        }
    EXPECT_GT(Highlight, 0);
    EXPECT_GT(Shadow, 0);
    EXPECT_TRUE(Offset);
}

TEST_F(SkinTextLabelTest, SetSkinDataReadsAtOnceAndTheSkinWalkReachesBothLabelsByClass) {
    TApplication App(nullptr);
    App.Initialize();
    InstallSkinControls();
    auto* F = new TForm(&App);
    auto* SF = new TspSkinForm(F);
    auto* Text = new TspSkinTextLabel(F);
    auto* Button = new TspSkinButtonLabel(F);
    Text->SkinDataName = Button->SkinDataName = "lab";
    Text->SetParent(F);
    Button->SetParent(F);
    Text->SetSkinData(FSkin);
    Button->SetSkinData(FSkin);
    EXPECT_EQ(Text->ControlIndex(), FSkin->GetControlIndex("lab"));
    EXPECT_EQ(Button->ControlIndex(), FSkin->GetControlIndex("lab"));
    auto& Descriptions = FSkin->CtrlList;
    // Moving the first description to the end changes the index of "lab": from {x, lab, y} to
    // {lab, y, x} it goes from 1 to 0.
    std::rotate(Descriptions.begin(), Descriptions.begin() + 1, Descriptions.end());
    const int Moved = FSkin->GetControlIndex("lab");
    // The label must still hold the old index here, or the checks after the walk would prove
    // nothing.
    ASSERT_NE(Button->ControlIndex(), Moved);
    SF->BeforeUpDateSkinControls(FSkin, F);
    SF->UpDateSkinControls(FSkin, F);
    EXPECT_EQ(Text->ControlIndex(), Moved);
    EXPECT_EQ(Button->ControlIndex(), Moved);
    // The form owns the skin form and both labels, so they go with it while the application still
    // exists.
    delete F;
}

} // namespace
} // namespace skin_controls_test
