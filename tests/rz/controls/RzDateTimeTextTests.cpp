/*
 * Runs StrToDateEx and StrToTimeEx, which read dates and times from loosely typed text, over
 * tables of inputs. Both depend on program-wide settings: the date or time format, the month
 * names, the AM and PM strings and today's date. The fixture fixes today through the clock hook
 * before each test and takes the hook out afterwards. Each test sets the format it needs just
 * before the call, because the same text can give another result under another format.
 */
#include "rz/controls/RzDateTimeText.h"

#include "platform/core/Exception.h"
#include "platform/sys/Locale.h"
#include "tests/support/LocaleTestSupport.h"

#include <gtest/gtest.h>

namespace {

TDateTime GToday = 0;
TDateTime ReadToday() {
    return GToday;
}

// Today is 20 June 2008; the short date format and long time format are the test's.
class DateTimeTextTest : public testing::Test {
protected:
    DateTimeTextTest() {
        // The time of day is there on purpose: the dates expected below are whole days, so a
        // result that took 10:00 along with today's date would not compare equal.
        GToday = EncodeDate(2008, 6, 20) + EncodeTime(10, 0, 0, 0);
        SetWallClock(ReadToday);
    }
    ~DateTimeTextTest() override {
        SetWallClock(nullptr);
        LongTimeFormat = FTimeFormat;
    }
    testing_support::TPinnedLocale FLocale;
    // Initialised after FLocale, in order of declaration, so it holds the long time format in
    // force once the locale is pinned.
    std::string FTimeFormat = LongTimeFormat;
};

struct DateCase {
    const char* format;
    const char* text;
    int year, month, day; // 0 0 0: no date
};

TEST_F(DateTimeTextTest, DatesFromFreeText) {
    const int windowed99 = WindowedYear(99);
    // The format's order decides only where both numbers could be a month. "2001" under M/d/yyyy
    // splits into 20 and 01; 20 cannot be a month, so the result is 20 January of today's year.
    const DateCase cases[] = {
        {"d/M/yyyy", "3 march", 2008, 3, 3},
        {"d/M/yyyy", "MAR 3", 2008, 3, 3},
        {"d/M/yyyy", "0304", 2008, 4, 3},
        {"d/M/yyyy", "030499", windowed99, 4, 3},
        {"d/M/yyyy", "03042001", 2001, 4, 3},
        {"d/M/yyyy", "3/4/2001", 2001, 4, 3},
        {"d/M/yyyy", "31/4/2001", 0, 0, 0},  // April has 30 days
        {"d/M/yyyy", "13/14/2001", 0, 0, 0}, // no month in it
        {"d/M/yyyy", "15 16", 0, 0, 0},
        {"M/d/yyyy", "25/12", 2008, 12, 25}, // the day given first still counts as the day
        {"M/d/yyyy", "12/25/07", WindowedYear(7), 12, 25},
        {"M/d/yyyy", "2001", 2008, 1, 20},   // four digits without separators are day and month
        {"M/d/yyyy", "9/2001", 2001, 9, 20}, // the rest is today's
        {"d/M/yyyy", "", 0, 0, 0},
        {"d/M/yyyy", "   ", 0, 0, 0},
    };
    for (const DateCase& c : cases) {
        ShortDateFormat = c.format;
        // EncodeDate rejects a year of 0, so rows without a date compare with 0 directly.
        const TDateTime expected = c.year ? EncodeDate(c.year, c.month, c.day) : 0;
        EXPECT_EQ(StrToDateEx(c.text), expected) << c.format << " '" << c.text << "'";
    }
}

TEST_F(DateTimeTextTest, MonthNamesOfEveryLocaleAreKnown) {
    ShortDateFormat = "d/M/yyyy";
    LongMonthNames[5] = "mei";
    const win::TMonthNames old =
        win::SetUserLongMonthNames({"Januar", "Februar", "M\xE4rz", "April", "Mai", "Juni", "Juli", "August",
                                    "September", "Oktober", "November", "Dezember"});
    EXPECT_EQ(StrToDateEx("4 mei 2001"), EncodeDate(2001, 5, 4)) << "the program's own names";
    EXPECT_EQ(StrToDateEx("4 M\xC4RZ 2001"), EncodeDate(2001, 3, 4)) << "the user's locale, any case";
    EXPECT_EQ(StrToDateEx("4 may 2001"), EncodeDate(2001, 5, 4)) << "US English";
    // With the unknown word dropped, 4 and 2001 remain, and the month comes from today: June.
    EXPECT_EQ(StrToDateEx("4/smarch/2001"), EncodeDate(2001, 6, 4)) << "an unknown word is passed over";
    win::SetUserLongMonthNames(old);
}

TEST_F(DateTimeTextTest, TimesFromFreeText) {
    // An empty text gives midnight. In "25:61:75" the hour comes out as 1, while the minutes and
    // seconds beyond 59 come out as 0. Milliseconds count only when the format has them, and then
    // only their first three digits.
    struct Case {
        const char* format;
        const char* text;
        int hour, min, sec, msec;
    } cases[] = {
        {"h:nn:ss AMPM", "2:30 pm", 14, 30, 0, 0},
        {"h:nn:ss AMPM", "12 AM", 0, 0, 0, 0},
        {"h:nn:ss AMPM", "12 p", 12, 0, 0, 0},
        {"h:nn:ss AMPM", "1230", 12, 30, 0, 0},
        {"h:nn:ss AMPM", "930pm", 21, 30, 0, 0},
        {"h:nn:ss AMPM", "9 am pm", 9, 0, 0, 0}, // the first indicator stays
        {"hh:mm:ss", "7.5.3.12345", 7, 5, 3, 0},
        {"hh:mm:ss.zzz", "7.5.3.12345", 7, 5, 3, 123},
        {"hh:mm:ss", "25:61:75", 1, 0, 0, 0},
        {"hh:mm:ss", "", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        LongTimeFormat = c.format;
        EXPECT_EQ(StrToTimeEx(c.text), EncodeTime(c.hour, c.min, c.sec, c.msec))
            << c.format << " '" << c.text << "'";
    }
    LongTimeFormat = "h:nn AMPM";
    const std::string pm = TimePMString;
    TimePMString = "NM";
    EXPECT_EQ(StrToTimeEx("3 nm"), EncodeTime(15, 0, 0, 0)) << "the locale's own indicator";
    TimePMString = pm;
}

TEST_F(DateTimeTextTest, ADigitRunBeyondAnIntegerRaises) {
    ShortDateFormat = "d/M/yyyy";
    // The number is above 2147483647, the largest 32-bit integer. Text that merely holds no date
    // gives 0, but this raises.
    EXPECT_THROW(StrToDateEx("3/99999999999"), EConvertError);
}

} // namespace
