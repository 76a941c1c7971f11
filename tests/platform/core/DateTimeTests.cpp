/*
 * Pins down dates held as a floating count of days: the whole part is the day since 30 December
 * 1899, the fraction the time of day. Encoding, decoding, formatting and parsing are checked
 * against one another and against fixed values. Tests that hang on the present year hold the wall
 * clock still through a global value and a reader function. The locale strings are globals as
 * well, so a test that changes them has to put them back for the tests after it.
 */
#include "platform/core/DateTime.h"

#include "platform/core/Exception.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Dates, DayNumbersFromTheEpoch) {
    struct Case {
        int year, month, day;
        double serial;
        int dayOfWeek;
    };
    // Weekdays count from Sunday as 1, so day 0, a Saturday, is 7. 1900 had no 29 February: 1
    // January is 2, and 59 days later 1 March is 61. The rows below zero make sure that the
    // weekday's remainder does not turn negative.
    const Case cases[] = {
        {1899, 12, 30, 0, 7},       {1899, 12, 31, 1, 1},    {1900, 1, 1, 2, 2},      {1900, 3, 1, 61, 5},
        {1970, 1, 1, 25569, 5},     {2000, 2, 29, 36585, 3}, {2009, 2, 24, 39868, 3}, {1, 1, 1, -693593, 2},
        {9999, 12, 31, 2958465, 6}, {1899, 12, 29, -1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.serial);
        int y, m, d;
        DecodeDate(c.serial, y, m, d);
        EXPECT_EQ(y, c.year);
        EXPECT_EQ(m, c.month);
        EXPECT_EQ(d, c.day);
        EXPECT_EQ(DayOfWeek(c.serial), c.dayOfWeek);
    }
}

TEST(Dates, InvalidFieldsAreRejected) {
    // Besides days the month lacks, the years 0 and 10000 fail: the range is 1 to 9999. 1900 is
    // divisible by 100 but not by 400, so it has no leap day.
    const int bad[][3] = {{2001, 2, 29}, {1900, 2, 29}, {2000, 13, 1}, {2000, 0, 1},
                          {2000, 4, 31}, {0, 1, 1},     {10000, 1, 1}, {2000, 1, 0}};
    for (const auto& b : bad) {
        TDateTime unused;
        EXPECT_FALSE(TryEncodeDate(b[0], b[1], b[2], unused)) << b[0] << "-" << b[1] << "-" << b[2];
        try {
            EncodeDate(b[0], b[1], b[2]);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), "Invalid argument to date encode");
        }
    }
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
}

TEST(Dates, CalendarRules) {
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_EQ(DaysInAMonth(2024, 2), 29);
    EXPECT_EQ(DaysInAMonth(2100, 2), 28);
    EXPECT_EQ(DaysInAMonth(2023, 12), 31);
    // A month that does not exist has zero days; it raises nothing, unlike encoding such a date.
    EXPECT_EQ(DaysInAMonth(2023, 13), 0);
}

TEST(Times, FractionOfTheDayRoundTrips) {
    TDateTime t = EncodeTime(13, 45, 30, 250);
    EXPECT_NEAR(t, (13 * 3600 + 45 * 60 + 30.25) / SecsPerDay, 1e-12);
    int h, m, s, ms;
    // Adding a day number near 40000 costs the fraction its lowest bits, so the decoder has to
    // round to the nearest millisecond; cutting off could give 249.
    DecodeTime(EncodeDate(2009, 2, 24) + t, h, m, s, ms);
    EXPECT_EQ(h, 13);
    EXPECT_EQ(m, 45);
    EXPECT_EQ(s, 30);
    EXPECT_EQ(ms, 250);

    // Before day 0 the time still counts forwards: -1.25 is 29 December 1899, 06:00.
    int y, mo, d;
    DecodeDate(-1.25, y, mo, d);
    DecodeTime(-1.25, h, m, s, ms);
    EXPECT_EQ(d, 29);
    EXPECT_EQ(h, 6);

    // A value a hair below midnight is midnight of the next day, not 24:00 of this one.
    DecodeDate(1.0 - 1e-12, y, mo, d);
    // 1e-12 of a day is less than a tenth of a microsecond, far below the millisecond that times
    // are rounded to. Both decoders have to carry alike: if only the time did, the result would be
    // 00:00 on the 30th, a day early.
    DecodeTime(1.0 - 1e-12, h, m, s, ms);
    EXPECT_EQ(d, 31);
    EXPECT_EQ(h, 0);
}

TEST(Dates, UnixSecondsAndNow) {
    // One whole day of 86400 seconds and one second more. The fraction for a second is not exact
    // in binary, so the conversion has to round rather than cut off.
    EXPECT_EQ(DateTimeToUnix(EncodeDate(1970, 1, 2) + EncodeTime(0, 0, 1, 0)), 86401);
    EXPECT_EQ(UnixToDateTime(0), UnixDateDelta);
    TDateTime now = Now();
    EXPECT_GT(now, EncodeDate(2020, 1, 1));
    EXPECT_EQ(Date(), std::trunc(Date()));
    EXPECT_GE(Time(), 0.0);
    EXPECT_LT(Time(), 1.0);
}

TEST(FormatDateTime, PictureLetters) {
    TDateTime when = EncodeDate(2009, 2, 4) + EncodeTime(15, 7, 9, 45);
    struct Case {
        const char* format;
        const char* expected;
    };
    // The same letters can mean two things: mm is the month in dd.mm.yyyy but the minutes after an
    // hour, as in hh:mm:ss. An am/pm mark turns the hour to the twelve-hour count although it
    // stands after the h, so the whole picture must be looked through first. Quoted text is copied
    // as it is, so the d and the k in 'Week' are not read as letters of the picture.
    const Case cases[] = {
        {"MMMM, YYYY", "February, 2009"},
        {"d/m/yy", "4/2/09"},
        {"dd.mm.yyyy", "04.02.2009"},
        {"ddd dddd mmm", "Wed Wednesday Feb"},
        {"hh:mm:ss.zzz", "15:07:09.045"},
        {"h:n:s z", "15:7:9 45"},
        {"h:nn am/pm", "3:07 pm"},
        {"hh AMPM", "03 PM"},
        {"h a/p", "3 p"},
        {"'Week' d \"of\" mmmm", "Week 4 of February"},
        {"c", "2/4/2009 3:07:09 PM"},
        {"ddddd", "2/4/2009"},
        {"t", "3:07 PM"},
        {"tt", "3:07:09 PM"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateTime(c.format, when), c.expected) << c.format;
    EXPECT_EQ(FormatDateTime("c", EncodeDate(2009, 2, 4)), "2/4/2009") << "no time part at midnight";
    EXPECT_EQ(DateToStr(EncodeDate(9999, 12, 31)), "12/31/9999");
}

TEST(FormatDateTime, AmPmFollowsTheLocaleStrings) {
    // Kept for the last two lines to put back. A failed EXPECT does not leave the test, so those
    // lines are still reached; an ASSERT in between would skip them.
    const std::string am = TimeAMString, pm = TimePMString;
    TimeAMString = "vm";
    TimePMString = "nm";
    EXPECT_EQ(FormatDateTime("h AMPM", EncodeTime(9, 0, 0, 0)), "9 vm");
    EXPECT_EQ(FormatDateTime("h AMPM", EncodeTime(21, 0, 0, 0)), "9 nm");
    EXPECT_EQ(FormatDateTime("h am/pm", EncodeTime(21, 0, 0, 0)), "9 pm") << "a literal pair stays";
    TimeAMString = am;
    TimePMString = pm;
}

// The wall clock stands still at a date the test picks.
TDateTime FixedNow = 0;
TDateTime ReadFixedNow() {
    return FixedNow;
}
// Holds the wall clock at one date for a scope. The date is stored before the reader is installed,
// so the reader finds it at its first call. The destructor passes null and not the reader that was
// there before, so two of these must not be nested.
struct FixedWallClock {
    explicit FixedWallClock(TDateTime When) {
        FixedNow = When;
        SetWallClock(ReadFixedNow);
    }
    ~FixedWallClock() { SetWallClock(nullptr); }
};

TEST(StrToDate, ReadsTheShortDateOrder) {
    struct Case {
        std::string text;
        int year, month, day;
    };
    // "2/4/" and the year's last two digits.
    auto Short = [](int Year) {
        // Taken digit by digit to keep a leading zero: 2036 gives "2/4/36", and 2005 would give
        // "2/4/05".
        return "2/4/" + std::to_string(Year % 100 / 10) + std::to_string(Year % 10);
    };
    // Short years fall within the fifty years around the present one, whenever the test runs: in
    // the middle of a year and on both sides of a New Year.
    for (TDateTime today : {EncodeDate(2026, 6, 15), EncodeDate(2026, 12, 31) + EncodeTime(23, 59, 59, 999),
                            EncodeDate(2027, 1, 1)}) {
        FixedWallClock clock(today);
        int thisYear, unusedMonth, unusedDay;
        DecodeDate(today, thisYear, unusedMonth, unusedDay);
        // The window runs from 50 years back to 49 years ahead. In 2026 that is 1976 to 2075: "76"
        // is 1976, while "75", taken from 1975, is read as 2075, which is thisYear + 49. A date
        // without a year takes the present one.
        const Case good[] = {{"12/31/9999", 9999, 12, 31},
                             {" 2/4/2009 ", 2009, 2, 4},
                             {Short(thisYear + 10), thisYear + 10, 2, 4},
                             {Short(thisYear - 40), thisYear - 40, 2, 4},
                             {Short(thisYear - 50), thisYear - 50, 2, 4},
                             {Short(thisYear - 51), thisYear + 49, 2, 4},
                             {Short(thisYear - 60), thisYear + 40, 2, 4},
                             {"2/4", thisYear, 2, 4}};
        for (const Case& c : good) {
            TDateTime value = 0;
            ASSERT_TRUE(TryStrToDate(c.text, value)) << c.text;
            EXPECT_EQ(value, EncodeDate(c.year, c.month, c.day)) << c.text << " in " << thisYear;
        }
    }
    // The order is month, day, year with slashes, so 13 in front is a bad month. Text left over
    // after the year and a year of five digits fail too, rather than being cut short.
    for (const char* bad :
         {"", "2", "13/1/2009", "2/30/2009", "2-4-2009", "a/b/c", "2/4/2009x", "1/1/12345"}) {
        TDateTime unused;
        EXPECT_FALSE(TryStrToDate(bad, unused)) << bad;
    }
    try {
        StrToDate("31/12/2009");
        ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'31/12/2009' is not a valid date");
    }
}

} // namespace

namespace {

TEST(StrToTime, ClockTextsRoundTrip) {
    struct Case {
        const char* text;
        int hour, min, sec, msec;
    };
    const Case good[] = {{"15:07:09", 15, 7, 9, 0}, {"3:07:09 PM", 15, 7, 9, 0},
                         {"12:00 am", 0, 0, 0, 0},  {"12:30 PM", 12, 30, 0, 0},
                         {" 9:05 ", 9, 5, 0, 0},    {"1:02:03.456", 1, 2, 3, 456}};
    for (const Case& c : good) {
        // Starts at a value no time of day has, so "12:00 am", which is 0, cannot pass on a
        // variable left untouched.
        TDateTime value = -1;
        ASSERT_TRUE(TryStrToTime(c.text, value)) << c.text;
        EXPECT_EQ(value, EncodeTime(c.hour, c.min, c.sec, c.msec)) << c.text;
    }
    // An hour alone is no time. With an AM or PM mark the hour has to be 1 to 12, which rules out
    // 13:00 PM and 0:10 AM.
    for (const char* bad :
         {"", "15", "24:00", "13:00 PM", "0:10 AM", "1:60", "1:02 XM", "123:00", "1:2:3:4"}) {
        TDateTime unused;
        EXPECT_FALSE(TryStrToTime(bad, unused)) << bad;
    }
    EXPECT_THROW(StrToTime("noon"), EConvertError);

    TDateTime when = EncodeDate(2009, 2, 24) + EncodeTime(15, 7, 9, 0);
    // The comparison is exact, so the parsed day and time must add up to the very same floating
    // value.
    EXPECT_EQ(StrToDateTime(DateTimeToStr(when)), when);
    EXPECT_EQ(StrToDateTime("2/24/2009"), EncodeDate(2009, 2, 24));
    EXPECT_THROW(StrToDateTime("2/24/2009 25:00"), EConvertError);
}

} // namespace

#include "tests/support/LocaleTestSupport.h"

namespace {

TEST(Locale, NamesAndSeparatorsAreReadAtEachUse) {
    testing_support::TPinnedLocale locale;
    const TDateTime when = EncodeDate(2005, 3, 7);
    EXPECT_EQ(DateToStr(when), "03/07/2005");
    locale.UseDayNamedMonth();
    // The name tables are used from index 1: month 3 is March, and weekday 2 is Monday, which 7
    // March 2005 was.
    LongMonthNames[3] = "maart";
    LongDayNames[2] = "maandag";
    ShortDayNames[2] = "ma";
    EXPECT_EQ(DateToStr(when), "07-mrt-2005");
    EXPECT_EQ(FormatDateTime("dddd d mmmm yyyy, ddd", when), "maandag 7 maart 2005, ma");
    locale.UseMonthDayYear();
    EXPECT_EQ(DateToStr(when), "03/07/2005") << "the names and the order come back";
}

TEST(Locale, ShortYearsShareOneWindow) {
    FixedWallClock clock(EncodeDate(2026, 6, 15));
    // With 2026 as the present year the edge lies between 75 and 76, the same as for the dates
    // parsed above.
    for (auto [shortYear, year] : {std::pair{5, 2005}, {75, 2075}, {76, 1976}, {99, 1999}, {0, 2000}})
        EXPECT_EQ(WindowedYear(shortYear), year) << shortYear;
}

} // namespace
