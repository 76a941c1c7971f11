// Check boxes and radio buttons drawn from a custom strip of cells, and their framing settings taken
// from a frame controller.

#include "rz/base/RzGlyphButton.h"
#include "tests/rz/base/RzButtonFixture.h"

#include "platform/core/Filer.h"
#include "platform/core/Stream.h"

namespace {

// Cell I of a strip is a solid colour of its own.
TColor CellColor(int I) {
    return static_cast<TColor>(win::RGB(20 + 20 * I, 30, 90));
}

TBitmap* Strip(TBitmap& B, int Cells) {
    B.SetPixelFormat(pf24bit);
    B.SetSize(13 * Cells, 13);
    for (int I = 0; I < Cells; ++I) {
        B.Canvas()->Brush()->SetColor(CellColor(I));
        B.Canvas()->FillRect(Bounds(13 * I, 0, 13, 13));
    }
    return &B;
}

class RzGlyphStripTest : public RzButtonTest {
protected:
    // The colour in the middle of the glyph, with the pointer away, pressing, or the control disabled.
    TColor Middle(TRzCustomGlyphButton* B, int Look) {
        B->SetEnabled(Look != 2);
        MoveTo(FForm, 300, 200);
        if (Look == 1) {
            MoveTo(B, 60, 8);
            Down();
        }
        const TRect G = B->GlyphRect();
        const TColor C = At(B, G.Left + 6, G.Top + 6);
        if (Look == 1) {
            MoveTo(FForm, 300, 200);
            Up();
        }
        return C;
    }
};

TEST_F(RzGlyphStripTest, TheCellFollowsStateAndLook) {
    TBitmap Nine, Six;
    auto* C = Make<TRzCheckBox>(Rect(10, 10, 125, 27));
    C->SetCustomGlyphs(Strip(Nine, 9));
    EXPECT_TRUE(C->UseCustomGlyphs());
    // Rows: unchecked, checked, grayed; columns: normal, pressed, disabled.
    const int BoxCells[3][3] = {{0, 3, 6}, {1, 4, 7}, {2, 5, 8}};
    for (int S = 0; S < 3; ++S)
        for (int L = 0; L < 3; ++L) {
            C->InitState(static_cast<TCheckBoxState>(S));
            EXPECT_EQ(Middle(C, L), CellColor(BoxCells[S][L])) << S << " " << L;
        }
    auto* R = Make<TRzRadioButton>(Rect(10, 40, 125, 57));
    R->SetCustomGlyphs(Strip(Six, 6));
    const int RadioCells[2][3] = {{0, 2, 4}, {1, 3, 5}};
    for (int S = 0; S < 2; ++S)
        for (int L = 0; L < 3; ++L) {
            R->SetEnabled(true);
            R->SetChecked(S == 1);
            EXPECT_EQ(Middle(R, L), CellColor(RadioCells[S][L])) << S << " " << L;
        }
    // An empty strip returns to the drawn glyphs.
    TBitmap Empty;
    C->SetCustomGlyphs(&Empty);
    EXPECT_FALSE(C->UseCustomGlyphs());
}

TEST_F(RzGlyphStripTest, AVisibleFrameControllerSetsTheFrameAndDisabledColours) {
    auto* Controller = new TRzFrameController(FForm);
    auto* C = Make<TRzCheckBox>(Rect(10, 10, 125, 27));
    C->SetFrameController(Controller);
    Controller->SetFrameColor(clRed);
    Controller->SetDisabledColor(clYellow);
    EXPECT_EQ(C->FrameColor(), clBtnShadow) << "not while the controller shows no frames";
    Controller->SetFrameVisible(true);
    EXPECT_EQ(C->FrameColor(), clRed);
    EXPECT_EQ(C->DisabledColor(), clYellow);
    delete Controller;
    EXPECT_EQ(C->FrameController(), nullptr);
}

TEST_F(RzGlyphStripTest, TheClassicGlyphs) {
    FForm->SetColor(clWhite);
    auto* C = Make<TRzCheckBox>(Rect(10, 10, 125, 27));
    C->SetCaption("Classic check box");
    C->SetChecked(true);
    auto* R = Make<TRzRadioButton>(Rect(10, 40, 125, 57));
    R->SetCaption("Classic radio");
    R->SetChecked(true);
    Pump();
    // A checked classic box shows its dark tick somewhere in the glyph; the radio's corners are clear.
    const TRect G = C->GlyphRect();
    int Dark = 0;
    for (int Y = G.Top + 3; Y < G.Bottom - 3; ++Y)
        for (int X = G.Left + 3; X < G.Right - 3; ++X)
            if (At(C, X, Y) == clBlack) ++Dark;
    EXPECT_GT(Dark, 0);
    EXPECT_EQ(At(R, R->GlyphRect().Left, R->GlyphRect().Top), clWhite);
    SavePng("rz-classic-glyphs.png");
}

} // namespace

namespace {

TEST_F(RzGlyphStripTest, AnActionsCheckedStateReachesTheBoxWithoutAClick) {
    auto* A = new TAction(FForm);
    int Executed = 0;
    A->OnExecute = [&](TObject*) { ++Executed; };
    auto* C = Make<TRzCheckBox>(Rect(10, 10, 125, 27));
    auto* R = Make<TRzRadioButton>(Rect(10, 40, 125, 57));
    int Clicks = 0;
    C->OnClick = [&](TObject*) { ++Clicks; };
    R->OnClick = [&](TObject*) { ++Clicks; };
    C->SetAction(A);
    R->SetAction(A);
    A->SetChecked(true);
    EXPECT_TRUE(C->GetChecked());
    EXPECT_TRUE(R->GetChecked());
    A->SetChecked(false);
    EXPECT_FALSE(C->GetChecked());
    EXPECT_EQ(Clicks, 0);
    EXPECT_EQ(Executed, 0);
}

} // namespace

namespace {

TEST_F(RzGlyphStripTest, EarlierVersionsFlatFlagsTurnOnHotTracking) {
    auto* B = Make<TRzButton>(Rect(10, 10, 85, 35));
    auto* C = Make<TRzCheckBox>(Rect(10, 40, 125, 57));
    TReader("FrameFlat = True").ReadProperties(B);
    TReader("Flat = True").ReadProperties(C);
    EXPECT_TRUE(B->HotTrack());
    EXPECT_TRUE(B->Transparent());
    EXPECT_TRUE(C->HotTrack());
    // Read only: never written back.
    TStringStream Out;
    TWriter(&Out).WriteProperties(B);
    TWriter(&Out).WriteProperties(C);
    EXPECT_EQ(Out.DataString().find("Flat"), std::string::npos);
}

} // namespace
