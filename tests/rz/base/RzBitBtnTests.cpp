// The bitmap button's stock kinds, glyph strips, picture placement and margin, and the menu button's
// drop-down by press and by key.

#include "rz/base/RzBitBtn.h"
#include "tests/rz/base/RzButtonFixture.h"
#include "tests/rz/base/RzRecordingMenu.h"

#include "rz/base/RzCommon.h"
#include "rz/base/RzMenuDrop.h"

namespace {

using namespace win;

class RzBitBtnTest : public RzButtonTest {};

TEST_F(RzBitBtnTest, AStockKindFillsCaptionRolesResultAndPicture) {
    struct Case {
        TBitBtnKind Kind;
        const char* Caption;
        TModalResult Result;
        bool Default, Cancel;
    };
    const Case Cases[] = {
        {bkOK, "OK", mrOk, true, false},
        {bkCancel, "Cancel", mrCancel, false, true},
        {bkHelp, "&Help", mrNone, false, false},
        {bkYes, "&Yes", mrYes, true, false},
        {bkNo, "&No", mrNo, false, true},
        {bkClose, "&Close", mrNone, false, false},
        {bkAbort, "Abort", mrAbort, false, false},
        {bkRetry, "&Retry", mrRetry, false, false},
        {bkIgnore, "&Ignore", mrIgnore, false, false},
        {bkAll, "&All", 8, false, false},
    };
    for (const Case& C : Cases) {
        auto* B = Make<TRzBitBtn>(Rect(10, 10, 100, 35));
        B->SetKind(C.Kind);
        EXPECT_EQ(B->GetKind(), C.Kind) << C.Caption;
        EXPECT_EQ(B->Caption(), C.Caption);
        EXPECT_EQ(B->ModalResult(), C.Result) << C.Caption;
        EXPECT_EQ(B->Default(), C.Default) << C.Caption;
        EXPECT_EQ(B->Cancel(), C.Cancel) << C.Caption;
        // The stock picture is a strip of two 16 x 16 cells, which makes the 32 x 16 size checked
        // next.
        EXPECT_EQ(B->NumGlyphs(), 2) << C.Caption;
        EXPECT_EQ(B->Glyph()->Width(), 32) << C.Caption;
        EXPECT_EQ(B->Glyph()->Height(), 16) << C.Caption;
        // A picture that follows from the kind is not reported as stored; the next test sees it
        // reported once the kind is custom.
        EXPECT_FALSE(B->GlyphStored()) << C.Caption;
        delete B;
    }
}

// Takes two ways out of a stock kind, changing the modal result and assigning a glyph, and checks
// that the first keeps what the kind had filled in.
TEST_F(RzBitBtnTest, AStockButtonChangedByHandBecomesCustom) {
    auto* B = Make<TRzBitBtn>(Rect(10, 10, 100, 35));
    B->SetKind(bkOK);
    B->SetModalResult(mrCancel);
    EXPECT_EQ(B->GetKind(), bkCustom);
    EXPECT_TRUE(B->GlyphStored());
    EXPECT_EQ(B->Caption(), "OK") << "caption and picture stay";
    EXPECT_FALSE(B->Glyph()->Empty());

    // The button is custom by now, so it has to be made stock again; otherwise the last check
    // would hold even if SetGlyph left the kind alone.
    B->SetKind(bkYes);
    TBitmap Own;
    Own.SetSize(16, 16);
    B->SetGlyph(&Own);
    EXPECT_EQ(B->GetKind(), bkCustom);
}

TEST_F(RzBitBtnTest, AGlyphStripSetsItsCellCountFromItsShape) {
    struct Case {
        int Width, Height, Cells;
    };
    // 64 / 16 gives 4 cells and 48 / 16 gives 3, but 80 / 16 = 5 counts as a single picture. The
    // Cells of the 30 x 16 case is not used: the remainder of 14 makes the check expect the
    // earlier count.
    const Case Cases[] = {{64, 16, 4}, {80, 16, 1}, {48, 16, 3}, {16, 16, 1}, {30, 16, 1}};
    auto* B = Make<TRzBitBtn>(Rect(10, 10, 100, 35));
    for (const Case& C : Cases) {
        // All cases share one button, so the count is put back to 2 before each glyph. No case has
        // 2 in Cells, so a kept count cannot be mistaken for one taken from the shape.
        B->SetNumGlyphs(2);
        TBitmap G;
        G.SetSize(C.Width, C.Height);
        B->SetGlyph(&G);
        // A strip whose width is no multiple of its height keeps the count it had.
        EXPECT_EQ(B->NumGlyphs(), C.Width % C.Height ? 2 : C.Cells) << C.Width << "x" << C.Height;
    }
}

TEST_F(RzBitBtnTest, MarginsBelowMinusOneAreRefused) {
    auto* B = Make<TRzBitBtn>(Rect(10, 10, 100, 35));
    B->SetMargin(-2);
    // The refused value leaves the 2 a new button starts with, the same margin the placement test
    // below counts on without setting it.
    EXPECT_EQ(B->Margin(), 2);
    B->SetMargin(-1);
    EXPECT_EQ(B->Margin(), -1);
}

// A 16 x 16 glyph: olive background (transparent) with a red 8 x 8 square in the middle.
void RedSquare(TBitmap& G) {
    G.SetSize(16, 16);
    G.Canvas()->Brush()->SetColor(clOlive);
    G.Canvas()->FillRect(TRect(0, 0, 16, 16));
    G.Canvas()->Brush()->SetColor(clRed);
    // Right and bottom are exclusive, so red covers pixels 4 to 11 on both axes, with 4 olive
    // pixels on every side.
    G.Canvas()->FillRect(TRect(4, 4, 12, 12));
}

TEST_F(RzBitBtnTest, ThePictureSitsAtTheMarginOnItsSideWithItsBackgroundLeftOut) {
    struct Case {
        TButtonLayout Layout;
        // For a 16 x 16 glyph, left is 5 + 2 = 7 and right is 100 - 5 - 2 - 16 = 77; top is 7 and
        // bottom is 40 - 5 - 2 - 16 = 17. Centred, it is (100 - 16) / 2 = 42 across and (40 - 16)
        // / 2 = 12 down.
        TPoint Corner; // the glyph's top-left corner in a 100 x 40 button
    };
    // The caption area is the client less 5 pixels; the margin is 2; the other axis is centred.
    const Case Cases[] = {
        {blGlyphLeft, {7, 12}},
        {blGlyphRight, {77, 12}},
        {blGlyphTop, {42, 7}},
        {blGlyphBottom, {42, 17}},
    };
    TBitmap G;
    RedSquare(G);
    for (const Case& C : Cases) {
        auto* B = Make<TRzBitBtn>(Rect(10, 10, 110, 50));
        B->SetCaption("");
        B->SetGlyph(&G);
        B->SetLayout(C.Layout);
        // Row 3 lies above the glyph in all four layouts, whose highest row is 7, so this samples
        // the bare button.
        const TColor Face = At(B, 50, 3);
        // Offsets 4 and 11 are the first and last red pixels, 3 and 12 the olive ones just
        // outside, which must show the face. For the left layout that means red at (11, 16) and
        // (18, 23), face at (10, 16) and (19, 23). A glyph one pixel off fails.
        EXPECT_EQ(At(B, C.Corner.X + 4, C.Corner.Y + 4), clRed) << C.Layout;
        EXPECT_EQ(At(B, C.Corner.X + 11, C.Corner.Y + 11), clRed) << C.Layout;
        EXPECT_EQ(At(B, C.Corner.X + 3, C.Corner.Y + 4), Face) << C.Layout;
        EXPECT_EQ(At(B, C.Corner.X + 12, C.Corner.Y + 11), Face) << C.Layout;
        delete B;
    }
    // Nothing is asserted from here on: these buttons only fill the saved picture. The ones tested
    // above are already deleted and do not appear in it.
    auto* Stock = Make<TRzBitBtn>(Rect(10, 60, 110, 90));
    Stock->SetKind(bkOK);
    auto* Disabled = Make<TRzBitBtn>(Rect(120, 60, 220, 90));
    Disabled->SetKind(bkCancel);
    Disabled->SetEnabled(false);
    auto* Menu = Make<TRzMenuButton>(Rect(10, 100, 120, 130));
    Menu->SetCaption("Options");
    SavePng("rz_bitbtn.png");
}

TEST_F(RzBitBtnTest, AnImageListPictureReplacesTheGlyphAndHasItsOwnDisabledImage) {
    TImageList Images(nullptr);
    Images.SetSize(16, 16);
    // The order sets the indexes used below: 0 is red, 1 is lime.
    for (TColor C : {clRed, clLime}) {
        TBitmap B;
        B.SetSize(16, 16);
        B.Canvas()->Brush()->SetColor(C);
        B.Canvas()->FillRect(TRect(0, 0, 16, 16));
        // Fuchsia occurs in neither image, so masking it leaves every pixel opaque and the corners
        // can be sampled.
        Images.AddMasked(&B, clFuchsia);
    }
    TBitmap G;
    RedSquare(G);
    auto* B = Make<TRzBitBtn>(Rect(10, 10, 110, 50));
    B->SetCaption("");
    B->SetGlyph(&G);
    B->SetImages(&Images);
    B->SetImageIndex(1);
    // At the glyph's place (7, 12), a whole 16 x 16 image.
    EXPECT_EQ(At(B, 7, 12), clLime);
    // The opposite corner, (7 + 15, 12 + 15).
    EXPECT_EQ(At(B, 22, 27), clLime);
    B->SetDisabledIndex(0);
    B->SetEnabled(false);
    EXPECT_EQ(At(B, 7, 12), clRed);
    // Without an image index the glyph shows again.
    B->SetImageIndex(-1);
    // The first red pixel of the glyph's square, (7 + 4, 12 + 4). The button is still disabled
    // with a disabled index of 0, yet the glyph must win.
    EXPECT_EQ(At(B, 11, 16), clRed);
    // Tells the glyph from the red disabled image, which would also pass the check before: the
    // glyph's corner is transparent, the image's is red.
    EXPECT_NE(At(B, 7, 12), clRed);
    // The list is a local that ends with this test, while the button is not deleted here, so it is
    // detached first.
    B->SetImages(nullptr);
}

class RzMenuButtonTest : public RzButtonTest {
protected:
    // Makes a button wired to a new recording menu and to the counters. Menu points to the latest
    // one, so its drops start from none, while Clicks and DropSender carry over between calls.
    TRzMenuButton* Button(TRect R, const std::string& MenuCaption = "Open") {
        auto* B = Make<TRzMenuButton>(R);
        B->SetCaption("Menu");
        Menu = new TRecordingMenu(FForm, MenuCaption);
        B->SetDropDownMenu(Menu);
        B->OnClick = [this](TObject*) { ++Clicks; };
        // Keeps the sender because it is the menu, not the button, that the handler is given.
        B->OnDropDown = [this](TObject* S) { DropSender = S; };
        return B;
    }
    TRecordingMenu* Menu = nullptr;
    TObject* DropSender = nullptr;
    int Clicks = 0;
};

TEST_F(RzMenuButtonTest, APressDropsTheMenuBelowInsteadOfClicking) {
    TRzMenuButton* B = Button(Rect(10, 10, 120, 35));
    MoveTo(B, 20, 10);
    Down();
    Up();
    ASSERT_EQ(Menu->Drops.size(), 1u);
    // The drop point is in screen coordinates, at the button's bottom left corner: (0, 25) in the
    // button.
    EXPECT_EQ(Menu->Drops[0], B->ClientToScreen(TPoint(0, B->Height())));
    EXPECT_EQ(Menu->PopupComponent(), B);
    EXPECT_EQ(DropSender, Menu);
    EXPECT_EQ(Clicks, 0);
    EXPECT_FALSE(B->PressedLook());
    // The press that closes the menu at once does not open it again.
    FSession->Clock().Advance(40);
    Down();
    Up();
    EXPECT_EQ(Menu->Drops.size(), 1u);
    // The clock now stands 340 ms past the drop and 300 ms past the ignored press, and a press
    // counts again. The test fixes the limit no closer than between these and 40 ms.
    FSession->Clock().Advance(300);
    Down();
    Up();
    EXPECT_EQ(Menu->Drops.size(), 2u);
    EXPECT_EQ(Clicks, 0);
}

TEST_F(RzMenuButtonTest, EnterClicksOrDropsAsDropDownOnEnterSays) {
    for (const bool DropOnEnter : {false, true}) {
        // The counter belongs to the fixture and would carry the first round's click into the
        // second.
        Clicks = 0;
        TRzMenuButton* B = Button(Rect(10, 10, 120, 35));
        B->SetDropDownOnEnter(DropOnEnter);
        B->SetFocus();
        Pump();
        Key(VK_RETURN);
        // Enter does exactly one of the two: a click and no drop, or a drop and no click.
        EXPECT_EQ(Clicks, DropOnEnter ? 0 : 1) << DropOnEnter;
        EXPECT_EQ(Menu->Drops.size(), DropOnEnter ? 1u : 0u) << DropOnEnter;
        delete B;
    }
}

TEST_F(RzMenuButtonTest, F4DropsTheMenuWithoutAClick) {
    TRzMenuButton* B = Button(Rect(10, 10, 120, 35));
    B->SetFocus();
    Pump();
    Key(VK_F4);
    EXPECT_EQ(Menu->Drops.size(), 1u);
    EXPECT_EQ(Clicks, 0);
}

TEST_F(RzMenuButtonTest, AMenuThatWouldPassTheWorkAreaEndsAtTheButtonsRightEdge) {
    const TRect Work = GetActiveWorkArea(FForm);
    // Puts the form against the work area's right edge. A button 80 pixels into it leaves about
    // 120 pixels for a menu that starts at its left edge.
    FForm->SetBounds(Work.Right - 200, 100, 200, 100);
    Pump();
    TRzMenuButton* B = Button(Rect(80, 10, 190, 35), "A very long menu item caption indeed");
    MoveTo(B, 20, 10);
    Down();
    Up();
    ASSERT_EQ(Menu->Drops.size(), 1u);
    const TPoint Below = B->ClientToScreen(TPoint(0, B->Height()));
    const int Estimate = EstimateMenuWidth(Menu);
    // Guards the case itself: if the menu fitted, it would drop at the button's left edge and the
    // last check would not apply.
    ASSERT_GT(Below.X + Estimate, Work.Right);
    // The menu's right edge meets the button's. With the button 110 wide, an estimate of 250 would
    // start the menu 140 pixels left of the button.
    EXPECT_EQ(Menu->Drops[0], TPoint(Below.X + B->Width() - Estimate, Below.Y));
}

} // namespace
