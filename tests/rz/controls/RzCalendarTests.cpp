// The calendar: the first cell of a month for each first day of the week, the locale's first day
// taken when the window is made, selecting by pointing (grey days of the next month included),
// silent same-day changes, ISO week numbers, and the accelerating arrow repeat.
#include "rz/controls/RzCalendar.h"
#include "rz/controls/RzDateTimeText.h"
#include "tests/rz/controls/RzEditFixture.h"

#include "platform/sys/Locale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace win;

// ReadToday is installed as the clock without any object to go with it, so the date it returns has
// to live at file level.
TDateTime GToday = 0;
TDateTime ReadToday() {
    return GToday;
}

// Pins today to 17 June 2009 and the locale's first day of the week to 6, which is Sunday when
// Monday counts as 0. The expected dates below rest on both. Both settings reach beyond the form,
// so TearDown takes them back.
class RzCalendarTest : public RzEditFormTest {
protected:
    void SetUp() override {
        RzEditFormTest::SetUp();
        GToday = EncodeDate(2009, 6, 17);
        SetWallClock(ReadToday);
        FOldFirstDay = SetUserFirstDayOfWeek(6);
    }
    void TearDown() override {
        SetUserFirstDayOfWeek(FOldFirstDay);
        SetWallClock(nullptr);
        RzEditFormTest::TearDown();
    }
    // Pumps before returning, so that pending messages are handled before a test asks for cell and
    // area rectangles.
    TRzCalendar* Make() {
        auto* C = Child<TRzCalendar>(Form, "Cal", Rect(10, 10, 200, 200));
        Pump();
        return C;
    }
    TPoint Centre(TRzCalendar* C, TRect R) { return At(C, (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }
    int FOldFirstDay = 6;
};

// The first cell is the last chosen weekday strictly before the 1st. With Monday first, July 2009
// starts on a Wednesday and goes back two days to 29 June. With Wednesday first, the 1st is itself
// the chosen weekday, so the view goes back a full seven days to 24 June.
TEST_F(RzCalendarTest, TheFirstRowAlwaysShowsThePreviousMonth) {
    struct Case {
        TRzFirstDayOfWeek first;
        int year, month;
        int cellYear, cellMonth, cellDay;
    } cases[] = {
        {fdowMonday, 2009, 6, 2009, 5, 25}, // June 2009 starts on a Monday: a whole week of May
        {fdowMonday, 2009, 7, 2009, 6, 29}, // July starts on a Wednesday
        {fdowSunday, 2009, 3, 2009, 2, 22}, // March starts on a Sunday
        {fdowSunday, 2009, 6, 2009, 5, 31}, {fdowWednesday, 2009, 7, 2009, 6, 24},
    };
    TRzCalendar* C = Make();
    for (const Case& c : cases) {
        C->SetFirstDayOfWeek(c.first);
        C->SetDate(EncodeDate(c.year, c.month, 10));
        EXPECT_EQ(C->FirstCellDate(), EncodeDate(c.cellYear, c.cellMonth, c.cellDay))
            << c.first << " " << c.year << "-" << c.month;
    }
}

TEST_F(RzCalendarTest, TheLocalesFirstDayIsTakenWhenTheWindowIsMade) {
    // Built by hand instead of through Make, because the locale must change between construction
    // and the making of the window.
    auto* C = new TRzCalendar(FOwner.get());
    C->SetDate(EncodeDate(2009, 7, 10));
    SetUserFirstDayOfWeek(0); // Monday, after the calendar was made
    C->SetParent(Form);
    C->HandleNeeded();
    EXPECT_EQ(C->FirstCellDate(), EncodeDate(2009, 6, 29));
    SetUserFirstDayOfWeek(6);
    // Choosing the locale's day again takes its present value: with Sunday first, July 2009 begins
    // at 28 June instead of 29 June.
    C->SetFirstDayOfWeek(fdowLocale);
    EXPECT_EQ(C->FirstCellDate(), EncodeDate(2009, 6, 28));
}

TEST_F(RzCalendarTest, PointingSelectsAndAGreyDaySwitchesTheMonth) {
    TRzCalendar* C = Make();
    C->SetFirstDayOfWeek(fdowSunday);
    int changes = 0;
    C->OnChange = [&](TObject*) { ++changes; };
    // The fraction is the time of day, so 0.5 is noon and the 0.25 below is six in the morning.
    C->SetDate(EncodeDate(2009, 6, 10) + 0.5);
    EXPECT_EQ(changes, 1);
    C->SetDate(EncodeDate(2009, 6, 10) + 0.25);
    EXPECT_EQ(changes, 1) << "the same day at another time is no change";
    // The second call is dropped as a whole: the stored time stays at noon as well.
    EXPECT_EQ(C->Date(), EncodeDate(2009, 6, 10) + 0.5);

    // Row 5, column 3 of June 2009 (Sunday first) is 8 July, grey.
    const TPoint grey = Centre(C, C->CellRect(5, 3));
    // Rows and columns count from 0 and the first cell is 31 May, so row 5, column 3 is 5 * 7 + 3
    // = 38 days later, 8 July.
    Display().Click(grey.X, grey.Y);
    Pump();
    EXPECT_EQ(C->Date(), EncodeDate(2009, 7, 8) + 0.5) << "the time part stays";
    EXPECT_EQ(C->ViewDate(), EncodeDate(2009, 7, 8));
    EXPECT_EQ(C->FirstCellDate(), EncodeDate(2009, 6, 28));

    const TPoint clear = Centre(C, C->AreaRect(caClearButton));
    Display().Click(clear.X, clear.Y);
    Pump();
    EXPECT_TRUE(C->IsClear());
    EXPECT_EQ(C->ViewDate(), EncodeDate(2009, 6, 17)) << "no date shows today's month";
    const TPoint today = Centre(C, C->AreaRect(caTodayButton));
    Display().Click(today.X, today.Y);
    Pump();
    // Exactly midnight: the noon kept through the earlier click went away with the clearing.
    EXPECT_EQ(C->Date(), EncodeDate(2009, 6, 17));
}

// With Sunday first, a row's second date is its Monday, where an ISO week begins. January 2010
// starts its view at 27 December, so the first row is asked about 28 December. That week's
// Thursday is 31 December 2009, which makes it week 53 of the old year.
TEST_F(RzCalendarTest, WeekNumbersAreTheIsoWeeksOfEachRowsSecondDate) {
    TRzCalendar* C = Make();
    C->SetFirstDayOfWeek(fdowSunday);
    C->SetElements(C->Elements() + ceWeekNumbers);
    C->SetDate(EncodeDate(2010, 1, 5));
    std::vector<std::string> rows;
    // The handler only records the week it is offered and leaves it unchanged.
    C->OnGetWeekNumber = [&](TObject*, TDateTime date, int& week) {
        rows.push_back(DateToStr(date) + " " + std::to_string(week));
    };
    C->Repaint();
    Pump();
    ASSERT_GE(rows.size(), 6u);
    // More than one painting may have reported its rows, so only the first six, one full view, are
    // compared.
    rows.resize(6);
    EXPECT_EQ(rows, (std::vector<std::string>{"12/28/2009 53", "1/4/2010 1", "1/11/2010 2", "1/18/2010 3",
                                              "1/25/2010 4", "2/1/2010 5"}));
    SavePng("rz_calendar_weeks.png");
}

// The press itself makes one step. Ticks 1 to 20 add 20 / 5 = 4, giving 5; ticks 21 to 40 add 20 /
// 2 = 10, giving 15; the next 160 add 80, giving 95; and the last 10 add one each, giving 105.
TEST_F(RzCalendarTest, AHeldArrowRepeatsFasterAndFaster) {
    TRzCalendar* C = Make();
    C->SetDate(EncodeDate(2009, 6, 10));
    int steps = 0;
    C->OnViewDateChange = [&](TObject*, TDateTime) { ++steps; };
    const TPoint arrow = Centre(C, C->AreaRect(caRightArrow));
    Display().MouseMove(arrow.X, arrow.Y);
    Display().MouseDown();
    Pump();
    EXPECT_EQ(steps, 1) << "one step on the press";
    // Waits one interval at a time, so that n is a number of ticks.
    auto ticks = [&](int n) {
        for (int i = 0; i < n; ++i)
            Wait(TRzCalendar::kRepeatInterval);
    };
    ticks(20);
    EXPECT_EQ(steps, 5) << "every fifth tick at first";
    ticks(20);
    EXPECT_EQ(steps, 15) << "then every second";
    ticks(160);
    ticks(10);
    EXPECT_EQ(steps, 15 + 80 + 10) << "from the 200th tick on each one";
    const TPoint off = Centre(C, C->AreaRect(caDays));
    // The button stays down here, so it is the pointer's place alone that holds the repeat back.
    Display().MouseMove(off.X, off.Y);
    ticks(10);
    EXPECT_EQ(steps, 105) << "nothing while the pointer is off the arrow";
    Display().MouseUp();
    Pump();
    // 105 months are 8 years and 9 months, which leads to 10 March 2018.
    EXPECT_EQ(C->ViewDate(), IncMonth(EncodeDate(2009, 6, 10), 105));
}

TEST_F(RzCalendarTest, TheHeadersMonthListScrollsAndPicks) {
    TRzCalendar* C = Make();
    C->SetDate(EncodeDate(2009, 6, 10));
    const TRect header = C->AreaRect(caYear);
    const TPoint press = At(C, (header.Left + header.Right) / 2, (header.Top + header.Bottom) / 2);
    Display().MouseMove(press.X, press.Y);
    Display().MouseDown();
    Pump();
    // The list exists only while the button is held, so this pointer must not be used after the
    // release below.
    TRzMonthList* list = C->MonthList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->CentreMonth(), EncodeDate(2009, 6, 10));
    // The pointer on the list's first row lights the month three before the centre.
    const TPoint first = list->ClientToScreen(TPoint(10, list->ItemHeight() / 2));
    Display().MouseMove(first.X, first.Y);
    Pump();
    EXPECT_EQ(list->Highlighted(), EncodeDate(2009, 3, 10));
    // Far below the list it scrolls one month on at every tick.
    const TPoint below = list->ClientToScreen(TPoint(10, list->ClientHeight() + 80));
    // Each of the four ticks moves the centre on by one month, from June to October.
    Display().MouseMove(below.X, below.Y);
    for (int i = 0; i < 4; ++i)
        Wait(TRzCalendar::kRepeatInterval);
    EXPECT_EQ(list->CentreMonth(), EncodeDate(2009, 10, 10));
    // The middle of the last row, back inside the list so that the scrolling ends. It shows the
    // month three after the centre: October gives January 2010.
    const TPoint last = list->ClientToScreen(TPoint(10, list->ClientHeight() - list->ItemHeight() / 2 - 1));
    Display().MouseMove(last.X, last.Y);
    Pump();
    Display().MouseUp();
    Pump();
    EXPECT_EQ(C->MonthList(), nullptr) << "the release closes the list";
    EXPECT_EQ(C->ViewDate(), EncodeDate(2010, 1, 10)) << "and shows the month picked";
    EXPECT_EQ(C->Date(), EncodeDate(2009, 6, 10)) << "the selection stays";
}

// Each key starts from the date the one before it left, so the order of the cases matters. Page
// down takes 30 June to 30 July with the day kept, Home goes to 1 July, and Left crosses back into
// June.
TEST_F(RzCalendarTest, KeysMoveTheSelection) {
    TRzCalendar* C = Make();
    C->SetDate(EncodeDate(2009, 6, 10));
    C->SetFocus();
    Pump();
    struct Case {
        unsigned key;
        int year, month, day;
    } cases[] = {{VK_RIGHT, 2009, 6, 11}, {VK_DOWN, 2009, 6, 18}, {VK_END, 2009, 6, 30},
                 {VK_NEXT, 2009, 7, 30},  {VK_HOME, 2009, 7, 1},  {VK_LEFT, 2009, 6, 30},
                 {VK_UP, 2009, 6, 23},    {VK_PRIOR, 2009, 5, 23}};
    for (const Case& c : cases) {
        Press(c.key);
        EXPECT_EQ(C->Date(), EncodeDate(c.year, c.month, c.day)) << c.key;
    }
    C->Clear();
    Press(VK_RIGHT);
    EXPECT_EQ(C->Date(), EncodeDate(2009, 6, 18)) << "from today when cleared";
}

TEST_F(RzCalendarTest, DrawsTheSelectionAndTodaysFrame) {
    TRzCalendar* C = Make();
    C->SetFirstDayOfWeek(fdowSunday);
    C->SetDate(EncodeDate(2009, 6, 10));
    Pump();
    // 10 June 2009 is row 1, column 3; today (17 June) is row 2, column 3.
    const TRect sel = C->CellRect(1, 3);
    // One pixel in from the cell's corner, where the highlight shows and the digits do not reach.
    EXPECT_EQ(Pixel(At(C, sel.Left + 1, sel.Top + 1).X, At(C, sel.Left + 1, sel.Top + 1).Y),
              ColorToRGB(clHighlight));
    const TRect today = C->CellRect(2, 3);
    // Today is not the selected day here, so its left edge shows the frame's colour and not the
    // highlight.
    EXPECT_EQ(Pixel(At(C, today.Left, today.Top + 3).X, At(C, today.Left, today.Top + 3).Y),
              ColorToRGB(C->CalendarColors()->TodaysDateFrame()));
    SavePng("rz_calendar.png");
}

} // namespace
