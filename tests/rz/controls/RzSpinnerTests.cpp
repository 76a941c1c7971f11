// The spinner: steps of its buttons (one per click, repeating while held, following the cursor), the
// range, the changing event, the hexadecimal text, and its drawn look.
#include "rz/controls/RzSpinner.h"
#include "tests/rz/controls/RzEditFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace win;

// Puts one spinner on the form for every test: 80 by 18 pixels, starting at 50 so that it can step
// either way.
class RzSpinnerTest : public RzEditFormTest {
protected:
    void SetUp() override {
        RzEditFormTest::SetUp();
        Spin = Child<TRzSpinner>(Form, "Spin", Rect(10, 10, 90, 28));
        Spin->SetValue(50);
        Pump();
    }
    // The buttons are 18-pixel squares at the two ends, so their centres lie 9 pixels in: x = 9
    // for minus and 80 - 9 = 71 for plus.
    TPoint Minus() { return At(Spin, 9, 9); }
    TPoint Plus() { return At(Spin, 71, 9); }
    TRzSpinner* Spin = nullptr;
};

TEST_F(RzSpinnerTest, AClickStepsOnceAndAHeldButtonRepeatsTowardTheCursor) {
    Display().Click(Plus().X, Plus().Y);
    Pump();
    EXPECT_EQ(Spin->Value(), 51);
    Display().Click(Minus().X, Minus().Y);
    Pump();
    EXPECT_EQ(Spin->Value(), 50);

    // Press minus, then drag onto plus: the repeats follow the cursor, the release steps once more.
    Display().MouseMove(Minus().X, Minus().Y);
    // From here the button stays down until MouseUp. The value goes 50, 49 after the initial
    // delay, 51 after two repeats over plus, and 52 on the release.
    Display().MouseDown();
    Pump();
    EXPECT_EQ(Spin->Value(), 50) << "no step on the press";
    Wait(TRzSpinner::kInitialRepeatDelay);
    EXPECT_EQ(Spin->Value(), 49);
    Display().MouseMove(Plus().X, Plus().Y);
    Wait(TRzSpinner::kRepeatInterval);
    Wait(TRzSpinner::kRepeatInterval);
    EXPECT_EQ(Spin->Value(), 51);
    Display().MouseMove(At(Spin, 40, 9).X, At(Spin, 40, 9).Y);
    Wait(TRzSpinner::kRepeatInterval);
    EXPECT_EQ(Spin->Value(), 51) << "the value box steps nothing";
    Display().MouseMove(Plus().X, Plus().Y);
    Display().MouseUp();
    Pump();
    EXPECT_EQ(Spin->Value(), 52);
    Wait(1000);
    EXPECT_EQ(Spin->Value(), 52) << "the repeat stopped";
}

TEST_F(RzSpinnerTest, RangeAndChangingEvent) {
    Spin->SetValue(500);
    EXPECT_EQ(Spin->Value(), 100);
    Spin->SetMax(0); // Min = Max = 0 without CheckRange: no limits
    EXPECT_EQ(Spin->Value(), 100) << "with Min = Max the range is off";
    Spin->SetValue(-7000);
    EXPECT_EQ(Spin->Value(), -7000);
    // Turning the check on clamps the present value at once: -7000 goes to 0, the only value in
    // 0..0.
    Spin->SetCheckRange(true);
    EXPECT_EQ(Spin->Value(), 0);

    // The check must be off again, since a range of 0..0 would pin the value and the keys below
    // could not step it.
    Spin->SetCheckRange(false);
    std::string log;
    // The handler gets the proposed value before it is stored, and refuses only 3. From 0 the keys
    // propose 0 + 1, 1 + 10 and 11 - 1.
    Spin->OnChanging = [&](TObject*, int v, bool& allow) {
        log += "ask " + std::to_string(v) + " ";
        allow = v != 3;
    };
    Spin->OnChange = [&](TObject*) { log += "changed "; };
    Spin->SetFocus();
    Pump();
    Press(VK_UP);
    Press(VK_PRIOR);
    Press(VK_DOWN);
    EXPECT_EQ(log, "ask 1 changed ask 11 changed ask 10 changed ");
    log.clear();
    Spin->SetValue(3);
    EXPECT_EQ(Spin->Value(), 10);
    EXPECT_EQ(log, "ask 3 ") << "a refusal fires no change";
    // With Ctrl the wheel steps by ten and without it by one: 10 + 10 - 1 = 19.
    Display().MouseMove(At(Spin, 40, 9).X, At(Spin, 40, 9).Y);
    Display().KeyDown(VK_CONTROL);
    Display().Wheel(120);
    Display().KeyUp(VK_CONTROL);
    Display().Wheel(-120);
    Pump();
    EXPECT_EQ(Spin->Value(), 19);
}

TEST_F(RzSpinnerTest, HexadecimalText) {
    // Negative values show as 32-bit two's complement, so -1 gives eight f digits. The last case
    // leaves 26 behind for the decimal check after the loop.
    struct Case {
        int value;
        const char* prefix;
        const char* text;
    } cases[] = {{255, "$", "$ff"}, {-1, "$", "$ffffffff"}, {26, "0x", "0x1a"}};
    // The limits are widened first, because the starting range would clamp both -1 and 255.
    Spin->SetMin(-10);
    Spin->SetMax(1000);
    Spin->SetShowHexValue(true);
    for (const Case& c : cases) {
        Spin->SetHexValuePrefix(c.prefix);
        Spin->SetValue(c.value);
        EXPECT_EQ(Spin->ValueText(), c.text);
    }
    Spin->SetShowHexValue(false);
    EXPECT_EQ(Spin->ValueText(), "26");
}

TEST_F(RzSpinnerTest, ButtonsAndBoxAreDrawn) {
    Pump();
    const TPoint o = At(Spin, 0, 0);
    // Reads a pixel by its offset from the spinner's top left corner.
    auto px = [&](int x, int y) { return Pixel(o.X + x, o.Y + y); };
    EXPECT_EQ(px(0, 0), ColorToRGB(clBtnShadow)) << "frame";
    EXPECT_EQ(px(2, 2), ColorToRGB(clBtnFace)) << "button face";
    EXPECT_EQ(px(6, 8), ColorToRGB(clActiveCaption)) << "minus bar";
    EXPECT_EQ(px(70, 5), ColorToRGB(clActiveCaption)) << "plus upright";
    EXPECT_EQ(px(70, 3), ColorToRGB(clBtnFace)) << "above the upright";
    EXPECT_EQ(px(20, 2), ColorToRGB(clWindow)) << "value box";
    SavePng("rz_spinner.png");
}

} // namespace
