// The embedded control button: auto-repeat on the virtual clock, the flat look, the glyph strip.

#include "rz/base/RzControlButton.h"
#include "tests/rz/controls/GlyphStripSupport.h"
#include "tests/rz/controls/RzControlsFixture.h"

namespace {

// Presses, holds, hovers over and repaints a TRzControlButton on a simulated display and clock,
// counting its clicks in Clicks. Button() places it at (20, 20) with a size of 17 by 21, so the
// tests can use fixed points: (25, 25) is inside, (200, 150) outside. Wait() advances the clock
// and then pumps messages, which is when a timer that has come due delivers its click. Pixels are
// likewise read only after a pump has let the button repaint.
class RzControlButtonTest : public RzControlsTest {
protected:
    TRzControlButton* Button(bool Repeat) {
        auto* B = new TRzControlButton(FOwner.get());
        B->SetBounds(20, 20, 17, 21);
        B->SetRepeatClicks(Repeat);
        B->SetParent(FHost);
        B->OnClick = [this](TObject*) { ++Clicks; };
        Pump();
        return B;
    }
    void Wait(unsigned Ms) {
        FSession->Clock().Advance(Ms);
        Pump();
    }
    int Clicks = 0;
};

TEST_F(RzControlButtonTest, HeldDownItClicksAfterTheInitialDelayThenEveryDelayAndOnceMoreOnRelease) {
    struct Case {
        int ReleaseX;
        int Expected;
    };
    // 400 ms, then 500 and 600: three repeat clicks; the release inside adds one, outside none.
    for (const Case C : {Case{25, 4}, Case{100, 3}}) {
        // The counter belongs to the fixture and would otherwise carry the first case's clicks
        // into the second.
        Clicks = 0;
        auto* B = Button(true);
        Display().MouseMove(25, 25);
        Display().MouseDown();
        Pump();
        Wait(380); // every clock read moves the virtual time a little
        EXPECT_EQ(Clicks, 0);
        Wait(20);
        EXPECT_EQ(Clicks, 1);
        // Two short waits, each with its own pump, so that the ticks at 500 and 600 ms are
        // delivered one by one.
        Wait(100);
        Wait(100);
        EXPECT_EQ(Clicks, 3);
        // The button covers x from 20 to 36, so 25 releases inside and 100 outside.
        Display().MouseMove(C.ReleaseX, 25);
        Display().MouseUp();
        Pump();
        EXPECT_EQ(Clicks, C.Expected) << C.ReleaseX;
        Wait(500); // the timer stopped with the release
        EXPECT_EQ(Clicks, C.Expected);
        delete B;
    }
}

TEST_F(RzControlButtonTest, ARightPressStartsTheTimerButClicksNothing) {
    auto* B = Button(true);
    Display().MouseMove(25, 25);
    Display().MouseDown(win::backend::MouseButton::Right);
    Pump();
    Wait(400);
    // Together 500 ms, past the initial delay and one repeat, so a repeat click would have shown
    // by now.
    Wait(100);
    EXPECT_FALSE(B->IsDown());
    Display().MouseUp(win::backend::MouseButton::Right);
    Pump();
    EXPECT_EQ(Clicks, 0);
}

TEST_F(RzControlButtonTest, AnOrdinaryButtonClicksOnceOnAReleaseInside) {
    Button(false);
    Display().Click(25, 25);
    Pump();
    // Long enough for several repeats, had the button been repeating.
    Wait(1000);
    EXPECT_EQ(Clicks, 1);
}

TEST_F(RzControlButtonTest, AFlatButtonShowsNoBorderUntilHovered) {
    auto* B = Button(false);
    B->SetFlat(true);
    B->SetColor(clRed);
    // The pointer has to start outside, since hovering is what brings out the border.
    Display().MouseMove(200, 150);
    Pump();
    const std::map<TColor, char> L = {
        {clRed, 'r'}, {ColorToRGB(clBtnHighlight), 'H'}, {ColorToRGB(clBtnShadow), 'S'}};
    // Top-left and bottom-right corners of the button.
    auto Corners = [&] {
        // Two one-pixel areas; (36, 40) is the last pixel of the button, 20 + 17 - 1 across and 20
        // + 21 - 1 down.
        return std::string{Rows(Rect(20, 20, 21, 21), L)[0][0], Rows(Rect(36, 40, 37, 41), L)[0][0]};
    };
    EXPECT_EQ(Corners(), "rr");
    Display().MouseMove(25, 25);
    Pump();
    EXPECT_TRUE(B->MouseOver());
    EXPECT_EQ(Corners(), "HS");
    SavePng("rz-control-button-flat-hot.png");
    Display().MouseMove(200, 150);
    Pump();
    EXPECT_EQ(Corners(), "rr");
}

TEST_F(RzControlButtonTest, AGlyphStripSetsItsCellCount) {
    auto* B = Button(false);
    struct Case {
        int W, H, Cells;
    };
    // The cells are squares of the strip's height: 64 by 16 gives four. At 80 by 16 there would be
    // five, which counts as a single image, as does 20 by 16, which does not divide evenly.
    for (const Case C :
         {Case{16, 16, 1}, Case{32, 16, 2}, Case{64, 16, 4}, Case{80, 16, 1}, Case{20, 16, 1}}) {
        TBitmap G;
        G.SetSize(C.W, C.H);
        B->SetGlyph(&G);
        EXPECT_EQ(B->NumGlyphs(), C.Cells) << C.W;
        EXPECT_EQ(B->GetImageSize().X, C.W / C.Cells);
    }
}

} // namespace

namespace {

TEST_F(RzControlButtonTest, TheGlyphIsCentredAndItsSecondCellShowsWhenDisabled) {
    auto* B = Button(false);
    B->SetBounds(20, 20, 21, 21);
    TBitmap G;
    FillTwoCellStrip(G);
    B->SetGlyph(&G);
    EXPECT_EQ(B->NumGlyphs(), 2);
    Pump();
    // The face inside the 2-pixel border is 17 x 17; the glyph's 5 x 5 sits at 8..12.
    EXPECT_EQ(At(20 + 10, 20 + 10), clRed);
    EXPECT_EQ(At(20 + 8, 20 + 12), ColorToRGB(clBtnFace)) << "the key colour shows the face";
    EXPECT_EQ(At(20 + 7, 20 + 10), ColorToRGB(clBtnFace));
    B->SetEnabled(false);
    Pump();
    // The same point as before, now painted from the strip's second cell.
    EXPECT_EQ(At(20 + 10, 20 + 10), clYellow);
}

} // namespace

namespace {

TEST_F(RzControlButtonTest, AClassicButtonSinksIntoAShadowFrameWhilePressed) {
    auto* B = Button(false);
    B->SetStyle(cbsUp);
    Pump();
    const TColor Shadow = ColorToRGB(clBtnShadow);
    EXPECT_NE(At(20, 20), Shadow);
    Display().MouseMove(25, 25);
    Display().MouseDown();
    Pump();
    EXPECT_TRUE(B->IsDown());
    EXPECT_EQ(At(20, 20), Shadow);
    // Both opposite corners are in the shadow colour: the pressed frame is the same all round,
    // unlike the flat button's light and dark edges.
    EXPECT_EQ(At(36, 40), Shadow);
    Display().MouseUp();
    Pump();
    EXPECT_NE(At(20, 20), Shadow);
}

} // namespace

namespace {

TEST_F(RzControlButtonTest, AClickThatRaisesStopsTheRepeat) {
    auto* B = Button(true);
    B->OnClick = [this](TObject*) {
        ++Clicks;
        throw Exception("stop");
    };
    Display().MouseMove(25, 25);
    Display().MouseDown();
    Pump();
    // Advances the clock without Wait(), because the pump that delivers the click has to run
    // inside the check for the exception.
    FSession->Clock().Advance(420);
    EXPECT_THROW(Pump(), Exception);
    EXPECT_EQ(Clicks, 1);
    Wait(500);
    EXPECT_EQ(Clicks, 1) << "the timer stopped";
    // The mouse button is still held, so the raising handler is removed and the pointer moved away
    // before the release.
    B->OnClick = nullptr;
    Display().MouseMove(200, 150);
    Display().MouseUp();
    Pump();
}

} // namespace
