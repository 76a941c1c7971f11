/*
 * Drives a month calendar through simulated mouse input and a hand-advanced clock, then checks its
 * date, its events and the pixels it painted. Each test starts from a calendar that the fixture
 * has placed and painted once. Day cells are located by asking the calendar's own hit test, which
 * answers from the last paint, so a test that changes the month has to pump before it looks up a
 * cell. Held buttons are tested by pressing without releasing and then advancing the clock in
 * small steps.
 */
#include "skin/controls/SkinSpeedButton.h"
#include "skin/extra/SkinMonthCalendar.h"
#include "tests/skin/extra/PickerTestSupport.h"
#include "tests/support/LocaleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace skin_pickers_test;

class MonthCalendarTest : public PickerTest {
protected:
    // The base set-up runs first because it provides the session whose clock is configured here.
    // With a read step of zero, the tests' own Advance calls are what make time pass. The final
    // Pump paints the grid that CellOf depends on.
    void SetUp() override {
        PickerTest::SetUp();
        FSession->Clock().SetReadStep(0);
        Cal = Place<TspSkinMonthCalendar>(TRect(10, 10, 210, 160));
        Pump();
    }
    static TDateTime D(int Y, int M, int Dd) { return EncodeDate(Y, M, Dd); }
    static std::string Text(TDateTime T) { return FormatDateTime("yyyy-mm-dd", T); }
    // The centre of the cell of Day in the last paint's grid, found through the hit test.
    TPoint CellOf(int Day) {
        // The scan goes row by row, so the first hit is the top-left pixel of the cell.
        for (int Y = 0; Y < Cal->Height(); ++Y)
            for (int X = 0; X < Cal->Width(); ++X)
                if (Cal->DayNumFromPoint(X, Y) == Day) {
                    // From that corner the loops grow right and down while the hit test still
                    // names the same day, giving the inclusive far edges for the midpoint.
                    int R = X, B = Y;
                    while (Cal->DayNumFromPoint(R + 1, Y) == Day)
                        ++R;
                    while (Cal->DayNumFromPoint(X, B + 1) == Day)
                        ++B;
                    return TPoint((X + R) / 2, (Y + B) / 2);
                }
        // A day that is not on the grid gives (-1, -1), which callers can catch by asserting a
        // positive coordinate.
        return TPoint(-1, -1);
    }
    // Advances in 10 ms steps with a pump after each, so timers are served close to their due
    // time. A length that is not a multiple of 10 is rounded up: 25 runs 30 ms.
    void RunClock(unsigned Ms) {
        for (unsigned Done = 0; Done < Ms; Done += 10) {
            FSession->Clock().Advance(10);
            Pump();
        }
    }
    // Leaves the mouse button down so that auto-repeat can run; the caller has to send the
    // MouseUp.
    void Press(TControl* B) {
        const TPoint P = B->ClientToScreen(TPoint(B->Width() / 2, B->Height() / 2));
        Display().MouseMove(P.X, P.Y);
        Display().MouseDown();
        Pump();
    }

    // Keeps month names independent of the machine's settings, which the "December, 1899" check
    // needs.
    testing_support::TPinnedLocale Locale;
    TspSkinMonthCalendar* Cal = nullptr;
};

TEST_F(MonthCalendarTest, FirstDayOfWeekPlacesTheFirst) {
    // February 2009 starts on a Sunday, August 2009 on a Saturday.
    const struct {
        TDateTime Month;
        TspDaysOfWeek First;
        int Column;
    } Cases[] = {{D(2009, 2, 10), Sun, 0}, {D(2009, 2, 10), Mon, 6}, {D(2009, 2, 10), Sat, 1},
                 {D(2009, 8, 10), Sun, 6}, {D(2009, 8, 10), Sat, 0}, {D(2009, 8, 10), Wed, 3}};
    for (const auto& C : Cases) {
        Cal->SetDate(C.Month);
        Cal->SetFirstDayOfWeek(C.First);
        // The month offset is one minus the column of the 1st: column 0 gives 1, column 6 gives
        // -5. A Sunday 1st in a week starting on Monday is six days in, hence column 6 for
        // February 2009.
        EXPECT_EQ(1 - Cal->GetMonthOffset(), C.Column) << Text(C.Month) << " first " << C.First;
    }
    Cal->SetFirstDayOfWeek(Sun);
    Cal->SetDate(D(2009, 8, 10));
    Pump();
    // Thirty-one days from the last column fill six rows; the cells after the 31st are empty.
    const TPoint Last = CellOf(31);
    const TPoint First = CellOf(1);
    ASSERT_GT(Last.Y, 0);
    // The calendar is 150 pixels high, so the bound is 60 pixels between the two centres.
    EXPECT_GT(Last.Y - First.Y, 4 * (Cal->Height() / 10)) << "the 31st sits five rows below the 1st";
    EXPECT_EQ(Cal->DayNumFromPoint(Last.X + (CellOf(30).X - CellOf(29).X), Last.Y), 0);
}

TEST_F(MonthCalendarTest, StepsClampTheDayAndStopAtTheEndsOfTheYears) {
    // The table covers three rules: a day missing from the target month drops to its last day (31
    // January to 28 or 29 February), December and January carry into the neighbouring year, and a
    // step past 1761 or 9999 leaves the date as it was.
    const struct {
        TDateTime From;
        int Button; // 0 prior month, 1 next month, 2 prior year, 3 next year
        TDateTime To;
    } Cases[] = {
        {D(2009, 1, 31), 1, D(2009, 2, 28)},  {D(2008, 1, 31), 1, D(2008, 2, 29)},
        {D(2008, 2, 29), 3, D(2009, 2, 28)},  {D(2008, 2, 29), 2, D(2007, 2, 28)},
        {D(2009, 12, 15), 1, D(2010, 1, 15)}, {D(2009, 1, 15), 0, D(2008, 12, 15)},
        {D(1761, 6, 1), 2, D(1761, 6, 1)},    {D(1761, 1, 10), 0, D(1761, 1, 10)},
        {D(9999, 6, 1), 3, D(9999, 6, 1)},    {D(9999, 12, 10), 1, D(9999, 12, 10)},
        {D(1761, 2, 10), 0, D(1761, 1, 10)},  {D(9999, 11, 10), 1, D(9999, 12, 10)},
    };
    // The order must match the numbers in the Button column.
    TspSkinSpeedButton* Buttons[4] = {Cal->PriorMonthButton(), Cal->NextMonthButton(), Cal->PriorYearButton(),
                                      Cal->NextYearButton()};
    int Clicks = 0;
    Cal->OnClick = [&](TObject*) { ++Clicks; };
    for (const auto& C : Cases) {
        // Noon; before 30 December 1899 the day count is negative and the time still adds to the day.
        Cal->SetDate(C.From >= 0 ? C.From + 0.5 : C.From - 0.5);
        Buttons[C.Button]->ButtonClick();
        EXPECT_EQ(Text(Cal->Date()), Text(C.To)) << Text(C.From) << " button " << C.Button;
        EXPECT_DOUBLE_EQ(std::fabs(Cal->Date() - std::trunc(Cal->Date())), 0.5) << "the time of day stays";
    }
    // One click per case: the four steps refused at the limits still report a click, and SetDate
    // adds none.
    EXPECT_EQ(Clicks, 12);
}

TEST_F(MonthCalendarTest, AClickSetsTheDateBeforeTellingAndEmptyCellsAreSilent) {
    Cal->SetDate(D(2009, 8, 10));
    Pump();
    std::vector<std::string> Told;
    // The handler records the date at the moment it is called, so a date set after the event would
    // show up as the old 10th.
    Cal->OnNumberClick = [&](TObject*) { Told.push_back(Text(Cal->Date())); };
    const TPoint P = CellOf(21);
    ClickAt(Cal, P.X, P.Y);
    EXPECT_EQ(Told, std::vector<std::string>{"2009-08-21"});
    // Before the 1st (first row), after the 31st, on the caption and the header, off the grid.
    const TPoint First = CellOf(1), Last = CellOf(31);
    for (TPoint Q : {TPoint(First.X - 30, First.Y), TPoint(Last.X + 30, Last.Y), TPoint(100, 8),
                     TPoint(100, 40), TPoint(1, 1)})
        ClickAt(Cal, Q.X, Q.Y);
    EXPECT_EQ(Told.size(), 1u);
    EXPECT_EQ(Text(Cal->Date()), "2009-08-21");
}

TEST_F(MonthCalendarTest, DateZeroShowsDecember1899WithThe30thFramed) {
    Cal->SetDate(0);
    Pump();
    EXPECT_EQ(FormatDateTime("mmmm, yyyy", Cal->Date()), "December, 1899");
    const TPoint P = CellOf(30);
    ASSERT_GT(P.X, 0);
    // The frame without a skin: an outline in the font colour around the cell.
    int Left = P.X;
    while (Cal->DayNumFromPoint(Left - 1, P.Y) == 30)
        --Left;
    EXPECT_EQ(ScreenAt(Cal, Left, P.Y), ColorToRGB(Cal->DefaultFont()->Color()));
    const TPoint Other = CellOf(29);
    int OtherLeft = Other.X;
    while (Cal->DayNumFromPoint(OtherLeft - 1, Other.Y) == 29)
        --OtherLeft;
    // The same spot in the neighbouring cell must lack the font colour, which shows that the frame
    // belongs to the 30th alone.
    EXPECT_NE(ScreenAt(Cal, OtherLeft, Other.Y), ColorToRGB(Cal->DefaultFont()->Color()));
}

TEST_F(MonthCalendarTest, HeldButtonsRepeatAtTheirOwnPace) {
    const struct {
        TspSkinSpeedButton* Button;
        int Interval;
    } Cases[] = {{Cal->NextMonthButton(), kCalendarMonthRepeatMs},
                 {Cal->NextYearButton(), kCalendarYearRepeatMs}};
    for (const auto& C : Cases) {
        Cal->SetDate(D(2000, 1, 1));
        int Steps = 0;
        Cal->OnClick = [&](TObject*) { ++Steps; };
        Press(C.Button);
        // Going 10 ms past the first delay puts the start of the count inside the repeating phase,
        // so the next 1000 ms hold exactly 1000 / Interval steps.
        RunClock(kRepeatFirstDelayMs + 10);
        const int AfterDelay = Steps;
        RunClock(1000);
        EXPECT_EQ(Steps - AfterDelay, 1000 / C.Interval) << C.Interval;
        // The release has to come before the next case and while Steps is still alive, since the
        // click handler refers to it.
        Display().MouseUp();
        Pump();
    }
}

TEST_F(MonthCalendarTest, SkinnedLooksAndThePictures) {
    Cal->SetDate(D(2009, 8, 10));
    Cal->SkinDataName = "nine";
    Cal->SetSkinData(FSkin);
    Pump();
    // The selected day sits on the face's down picture, its number in the face's text colour.
    const TPoint P = CellOf(10);
    // The centre is covered by the number, so the background is sampled at the cell's top-left
    // corner.
    int Left = P.X, Top = P.Y;
    while (Cal->DayNumFromPoint(Left - 1, P.Y) == 10)
        --Left;
    while (Cal->DayNumFromPoint(P.X, Top - 1) == 10)
        --Top;
    EXPECT_EQ(ScreenAt(Cal, Left, Top), kFaceDown);
    EXPECT_EQ(Cal->NextYearButton()->SkinData(), FSkin);
    // The buttons: the year buttons at the ends, the month buttons inside them, 1 pixel apart.
    EXPECT_EQ(Cal->PriorMonthButton()->Left(), Cal->PriorYearButton()->Left() + kCalendarButtonSize + 1);
    EXPECT_EQ(Cal->NextMonthButton()->Left(), Cal->NextYearButton()->Left() - kCalendarButtonSize - 1);
    const TPoint O = Cal->ClientToScreen(TPoint(0, 0));
    // The picture is saved for viewing; no expectation reads it back.
    boxes_test::SaveScreenPng(Display(), TRect(O.X, O.Y, O.X + Cal->Width(), O.Y + Cal->Height()),
                              "month_calendar_skinned");
    Cal->SetSkinData(nullptr);
    Cal->SetBoldDays(true);
    Pump();
    boxes_test::SaveScreenPng(Display(), TRect(O.X, O.Y, O.X + Cal->Width(), O.Y + Cal->Height()),
                              "month_calendar");
}

} // namespace
