// The time picker: stepping across midnight, hours and minutes set by pointing (sectors, AM and PM,
// the five-minute restriction), the AM/PM items, the Set button shown and hidden, and its look.
#include "rz/controls/RzTimePicker.h"
#include "tests/rz/controls/RzEditFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace win;
using win::backend::MouseButton;

// Drives a time picker on a form through simulated keys and mouse clicks and reads the result back
// from its time. OnFace turns an angle and a share of the radius into a screen point, and
// ClickFace clicks there, so the tests speak in clock angles: 30 degrees to an hour, 6 to a
// minute. The left button sets the hour and the right one the minute.
class RzTimePickerTest : public RzEditFormTest {
protected:
    void SetUp() override {
        RzEditFormTest::SetUp();
        Picker = Child<TRzTimePicker>(Form, "Clock", Rect(10, 10, 170, 200));
        Pump();
    }
    // The screen point at Degrees clockwise from twelve o'clock, Fraction of the radius out.
    TPoint OnFace(double Degrees, double Fraction = 0.6) {
        // The maths angle starts at three o'clock, and Y grows downwards, so larger angles already
        // run clockwise. Taking off 90 moves the start to twelve: 0 degrees becomes -90, with
        // cosine 0 and sine -1, a point straight above the centre.
        const double a = (Degrees - 90) * 3.14159265358979323846 / 180;
        const TPoint c = Picker->ClockCentre();
        const double d = Picker->ClockRadius() * Fraction;
        return At(Picker, c.X + static_cast<int>(std::lround(std::cos(a) * d)),
                  c.Y + static_cast<int>(std::lround(std::sin(a) * d)));
    }
    void ClickFace(double Degrees, MouseButton Button = MouseButton::Left) {
        const TPoint p = OnFace(Degrees);
        Display().Click(p.X, p.Y, Button);
        Pump();
    }
    TRzTimePicker* Picker = nullptr;
};

int HourOf(TDateTime t) {
    int h, m, s, ms;
    DecodeTime(t, h, m, s, ms);
    return h;
}
int MinuteOf(TDateTime t) {
    int h, m, s, ms;
    DecodeTime(t, h, m, s, ms);
    return m;
}

TEST_F(RzTimePickerTest, KeysStepAcrossMidnight) {
    Picker->SetTime(EncodeTime(23, 59, 30, 0));
    EXPECT_EQ(Picker->Time(), EncodeTime(23, 59, 0, 0)) << "seconds are dropped";
    EXPECT_TRUE(Picker->IsPM());
    Picker->SetFocus();
    Pump();
    // Up adds a minute, and 23:59 wraps to exactly 0: no whole day is carried into the value.
    Press(VK_UP);
    EXPECT_EQ(Picker->Time(), 0);
    EXPECT_FALSE(Picker->IsPM()) << "AM is checked";
    // Page Down takes an hour off, so 0:00 wraps back to 23:00; the two Page Ups then go through
    // 0:00 to 1:00.
    Press(VK_NEXT);
    EXPECT_EQ(Picker->Time(), EncodeTime(23, 0, 0, 0));
    Press(VK_PRIOR);
    Press(VK_PRIOR);
    EXPECT_EQ(Picker->Time(), EncodeTime(1, 0, 0, 0));
}

TEST_F(RzTimePickerTest, HoursTakeFifteenDegreesEitherSide) {
    struct Case {
        double degrees;
        // Each hour owns the 30 degrees centred on its mark. One o'clock sits at 30, so 44 still
        // gives 1 and 46 gives 2; 346 is past 345 and belongs to twelve again.
        int hour;
    } cases[] = {{0, 12}, {16, 1}, {44, 1}, {46, 2}, {89, 3}, {180, 6}, {195, 7}, {330, 11}, {346, 12}};
    for (const Case& c : cases) {
        Picker->SetTime(EncodeTime(3, 20, 0, 0));
        const TPoint p = OnFace(c.degrees);
        // GetHourFromXY takes offsets from the clock's centre, so the centre is mapped to the
        // screen the same way as the point before subtracting.
        const TPoint centre = At(Picker, Picker->ClockCentre().X, Picker->ClockCentre().Y);
        EXPECT_EQ(Picker->GetHourFromXY(p.X - centre.X, p.Y - centre.Y), c.hour) << c.degrees;
    }
    // Twelve is noon in PM and midnight in AM; the minute stays.
    Picker->SetTime(EncodeTime(15, 20, 0, 0));
    ClickFace(0);
    EXPECT_EQ(Picker->Time(), EncodeTime(12, 20, 0, 0));
    Picker->SetTime(EncodeTime(3, 20, 0, 0));
    ClickFace(0);
    EXPECT_EQ(Picker->Time(), EncodeTime(0, 20, 0, 0));
    ClickFace(125);
    EXPECT_EQ(HourOf(Picker->Time()), 4);
}

TEST_F(RzTimePickerTest, TheRightButtonSetsTheMinute) {
    int setTimes = 0;
    Picker->OnSetTime = [&](TObject*) { ++setTimes; };
    Picker->SetTime(EncodeTime(9, 0, 0, 0));
    ClickFace(60, MouseButton::Right); // two o'clock
    EXPECT_EQ(Picker->Time(), EncodeTime(9, 10, 0, 0));
    // This is 347 degrees, one short of minute 58 at 348. Dividing by 6 gives 57.8, so the minute
    // must be rounded, not cut off.
    ClickFace(58 * 6 - 1, MouseButton::Right);
    EXPECT_EQ(MinuteOf(Picker->Time()), 58);
    Display().KeyDown(VK_CONTROL);
    ClickFace(58 * 6 - 1, MouseButton::Right);
    Display().KeyUp(VK_CONTROL);
    EXPECT_EQ(Picker->Time(), EncodeTime(9, 0, 0, 0)) << "Ctrl rounds 58 to the next hour's 0";
    Picker->RestrictMinutes = true;
    ClickFace(13 * 6, MouseButton::Right);
    EXPECT_EQ(MinuteOf(Picker->Time()), 15);
    // One event for each of the four right clicks; the SetTime call made after the handler was
    // attached adds none.
    EXPECT_EQ(setTimes, 4);
}

TEST_F(RzTimePickerTest, AmPmItemsAndTheSetButton) {
    Picker->SetTime(EncodeTime(9, 30, 0, 0));
    auto clickIn = [&](TRect r) {
        const TPoint p = At(Picker, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        Display().Click(p.X, p.Y);
        Pump();
    };
    clickIn(Picker->PMRect());
    EXPECT_EQ(Picker->Time(), EncodeTime(21, 30, 0, 0));
    clickIn(Picker->AMRect());
    EXPECT_EQ(Picker->Time(), EncodeTime(9, 30, 0, 0));

    int setClicks = 0;
    Picker->OnSetBtnClick = [&](TObject*) { ++setClicks; };
    clickIn(Picker->SetRect());
    Picker->SetFocus();
    Press(VK_RETURN);
    EXPECT_EQ(setClicks, 0) << "a hidden Set button takes neither clicks nor Enter";
    Picker->SetShowSetButton(true);
    clickIn(Picker->SetRect());
    Press(VK_RETURN);
    EXPECT_EQ(setClicks, 2);
}

TEST_F(RzTimePickerTest, TheUsageHintShowsOverTheClockOnly) {
    Picker->SetTime(EncodeTime(10, 10, 0, 0));
    // Three tenths of the radius towards three o'clock is well inside the face, while the later
    // point, 3 pixels from the left and bottom edges, is in the corner outside it.
    const TPoint in = OnFace(90, 0.3);
    Display().MouseMove(in.X, in.Y);
    Pump();
    ASSERT_NE(Picker->HintWindow(), nullptr);
    EXPECT_TRUE(IsWindowVisible(Picker->HintWindow()->Handle()));
    const TPoint out = At(Picker, 3, Picker->Height() - 3);
    Display().MouseMove(out.X, out.Y);
    Pump();
    EXPECT_EQ(Picker->HintWindow(), nullptr);
    Picker->SetShowSetButton(true);
    Pump();
    SavePng("rz_time_picker.png");
}

} // namespace
