/*
 * Converts between a TDateTime, a double counting days from 30 December 1899 with the time of day
 * as its fraction, and calendar fields, text and Unix seconds. Decoding goes through Split,
 * encoding through the Try functions, whose throwing counterparts turn a false result into
 * EConvertError. The pictures and separators are shared globals that steer both formatting and
 * parsing; they are read without a lock, so set them while no other thread formats or parses.
 * Parsing a date takes the current year from Now and so follows a clock installed with
 * SetWallClock.
 */
#include "platform/core/DateTime.h"

#include "platform/core/Exception.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

// Index 0 is filler, so a month number from 1 to 12 selects its name directly.
std::string ShortMonthNames[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
std::string LongMonthNames[13] = {"",     "January", "February",  "March",   "April",    "May",     "June",
                                  "July", "August",  "September", "October", "November", "December"};
// Indexed by the result of DayOfWeek, so Sunday must stay at 1.
std::string ShortDayNames[8] = {"", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
std::string LongDayNames[8] = {"",          "Sunday",   "Monday", "Tuesday",
                               "Wednesday", "Thursday", "Friday", "Saturday"};
char DateSeparator = '/';
char DecimalSeparator = '.';
char ThousandSeparator = ',';
char TimeSeparator = ':';
// Besides formatting, this sets the order in which TryStrToDate reads its numbers: with
// "d/m/yyyy", "3/4" is 3 April.
std::string ShortDateFormat = "m/d/yyyy";
// How many years before the current one the window for short years starts; 0 keeps them in the
// current century.
int TwoDigitYearCenturyWindow = 50;
std::string LongTimeFormat = "h:nn:ss AMPM";
std::string ShortTimeFormat = "h:nn AMPM";
std::string TimeAMString = "AM";
std::string TimePMString = "PM";

namespace {

constexpr int kMinYear = 1;
constexpr int kMaxYear = 9999;
// Day number of 1 January of year 1 (proleptic Gregorian calendar).
constexpr std::int64_t kDaysBeforeYear1 = -693593;
constexpr char kDateEncodeError[] = "Invalid argument to date encode";
constexpr char kTimeEncodeError[] = "Invalid argument to time encode";
constexpr char kInvalidDate[] = "'%s' is not a valid date";
constexpr char kInvalidTime[] = "'%s' is not a valid time";
constexpr char kInvalidDateTime[] = "'%s' is not a valid date and time";

// Days from 1 January of year 1 to 1 January of Year: 365 for each year before it, plus one for
// each leap year among them. For 1900 that is 693135 + 474 - 18 + 4 = 693595, and adding
// kDaysBeforeYear1 makes it day 2.
std::int64_t DaysBefore(int Year) {
    std::int64_t y = Year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

// Splits a day number (days from 30 December 1899) into its date.
void DateFromDays(std::int64_t Days, int& Year, int& Month, int& Day) {
    std::int64_t n = Days - kDaysBeforeYear1; // days since 1 January of year 1
    // Values before year 1 come out as 1 January of year 1.
    if (n < 0) n = 0;
    // Find the year by estimating and correcting.
    int year = static_cast<int>(n / 366) + 1;
    // Dividing by the longest year length never estimates too high, so stepping upwards is enough.
    // The year is found once the following one starts after day n.
    while (DaysBefore(year + 1) <= n)
        ++year;
    std::int64_t dayOfYear = n - DaysBefore(year);
    int month = 1;
    // dayOfYear counts from 0, hence >=: a remainder of 31 in January is already 1 February.
    while (dayOfYear >= DaysInAMonth(year, month)) {
        dayOfYear -= DaysInAMonth(year, month);
        ++month;
    }
    Year = year;
    Month = month;
    Day = static_cast<int>(dayOfYear) + 1;
}

// Whole days and milliseconds of the day; negative values count days backwards but times forwards.
void Split(TDateTime Value, std::int64_t& Days, std::int64_t& MSecs) {
    // Truncation goes towards zero and the fraction loses its sign, so -1.25 is day -1 (29
    // December 1899) at 06:00.
    double whole = std::trunc(Value);
    double fraction = std::fabs(Value - whole);
    Days = static_cast<std::int64_t>(whole);
    MSecs = static_cast<std::int64_t>(std::llround(fraction * MSecsPerDay));
    if (MSecs >= static_cast<std::int64_t>(MSecsPerDay)) {
        // A fraction that rounds up to a whole day belongs to the next day.
        MSecs = 0;
        Days += Value < 0 ? -1 : 1;
    }
}

} // namespace

bool IsLeapYear(int Year) {
    return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

int DaysInAMonth(int Year, int Month) {
    static const int days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The 0 for a bad month makes the day test in TryEncodeDate fail for every day, so that
    // function needs no month check of its own.
    if (Month < 1 || Month > 12) return 0;
    return Month == 2 && IsLeapYear(Year) ? 29 : days[Month];
}

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Result) {
    if (Year < kMinYear || Year > kMaxYear || Day < 1 || Day > DaysInAMonth(Year, Month)) return false;
    std::int64_t days = DaysBefore(Year);
    // Adds the full months before Month. For 1 March 1900: 693595 + 31 + 28 + 0 - 693593 = 61.
    // Result is written only on success.
    for (int m = 1; m < Month; ++m)
        days += DaysInAMonth(Year, m);
    days += Day - 1;
    Result = static_cast<double>(days + kDaysBeforeYear1);
    return true;
}

bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Result) {
    // 24:00 and second 60 are refused, so the result stays at or above 0 and below 1 and can be
    // added to a date without reaching the next day. 18:00 gives 0.75.
    if (Hour < 0 || Hour > 23 || Min < 0 || Min > 59 || Sec < 0 || Sec > 59 || MSec < 0 || MSec > 999)
        return false;
    Result = (((Hour * 60.0 + Min) * 60.0 + Sec) * 1000.0 + MSec) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(int Year, int Month, int Day) {
    TDateTime result;
    if (!TryEncodeDate(Year, Month, Day, result)) throw EConvertError(kDateEncodeError);
    return result;
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec) {
    TDateTime result;
    if (!TryEncodeTime(Hour, Min, Sec, MSec, result)) throw EConvertError(kTimeEncodeError);
    return result;
}

void DecodeDate(TDateTime Value, int& Year, int& Month, int& Day) {
    std::int64_t days, msecs;
    // Split is used instead of plain truncation so that date and time agree: when a positive value
    // lies less than half a millisecond before midnight, DecodeTime reads 0:00 and the date here
    // is the following day.
    Split(Value, days, msecs);
    DateFromDays(days, Year, Month, Day);
}

void DecodeDate(TDateTime Value, std::uint16_t& Year, std::uint16_t& Month, std::uint16_t& Day) {
    int y, m, d;
    DecodeDate(Value, y, m, d);
    Year = static_cast<std::uint16_t>(y);
    Month = static_cast<std::uint16_t>(m);
    Day = static_cast<std::uint16_t>(d);
}

void DecodeTime(TDateTime Value, int& Hour, int& Min, int& Sec, int& MSec) {
    std::int64_t days, msecs;
    Split(Value, days, msecs);
    // Each unit is the total count of that unit, less what the larger ones hold: 45296789 gives 12
    // hours, 754 % 60 = 34 minutes, 45296 % 60 = 56 seconds and 789 milliseconds.
    Hour = static_cast<int>(msecs / 3600000);
    Min = static_cast<int>(msecs / 60000 % 60);
    Sec = static_cast<int>(msecs / 1000 % 60);
    MSec = static_cast<int>(msecs % 1000);
}

void DecodeTime(TDateTime Value, std::uint16_t& Hour, std::uint16_t& Min, std::uint16_t& Sec,
                std::uint16_t& MSec) {
    int h, m, s, ms;
    DecodeTime(Value, h, m, s, ms);
    Hour = static_cast<std::uint16_t>(h);
    Min = static_cast<std::uint16_t>(m);
    Sec = static_cast<std::uint16_t>(s);
    MSec = static_cast<std::uint16_t>(ms);
}

int DayOfWeek(TDateTime Value) {
    std::int64_t days, msecs;
    Split(Value, days, msecs);
    // Day 0 (30 December 1899) was a Saturday.
    std::int64_t index = ((days - 1) % 7 + 7) % 7; // 0 = Sunday
    // Day 0 has index 6 and returns 7, Saturday. The extra + 7 before the second remainder keeps
    // the index from going negative for earlier days.
    return static_cast<int>(index) + 1;
}

namespace {
std::atomic<TWallClock> WallClock{nullptr};
} // namespace

// Returns the function it replaces, so that the caller can put it back; null returns Now to the
// system time.
TWallClock SetWallClock(TWallClock Clock) {
    return WallClock.exchange(Clock);
}

TDateTime Now() {
    if (TWallClock Clock = WallClock.load()) return Clock();
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The remainder can be negative for a time before 1970; it is raised to 0 below because
    // EncodeTime throws on negative milliseconds. A leap second reported as tm_sec 60 is held at
    // 59 for the same reason.
    int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec, ms < 0 ? 0 : ms);
}

TDateTime Date() {
    return std::trunc(Now());
}

TDateTime Time() {
    // Now is read once, since two reads around midnight could mix the values of two days.
    TDateTime now = Now();
    return now - std::trunc(now);
}

std::int64_t DateTimeToUnix(TDateTime Value) {
    // Rounds because a day fraction held in a double may fall just short of a whole second. No
    // time zone shift is applied in either direction.
    return static_cast<std::int64_t>(std::llround((Value - UnixDateDelta) * SecsPerDay));
}

TDateTime UnixToDateTime(std::int64_t Seconds) {
    return Seconds / SecsPerDay + UnixDateDelta;
}

namespace {

std::string TwoDigits(int Value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", Value);
    return buffer;
}

// Only Text is lowered for the comparison, so Word must be given in lower case.
bool StartsWithNoCase(const std::string& Text, std::size_t At, const char* Word) {
    for (std::size_t i = 0; Word[i]; ++i) {
        if (At + i >= Text.size()) return false;
        if (std::tolower(static_cast<unsigned char>(Text[At + i])) != Word[i]) return false;
    }
    return true;
}

// True when the picture holds an am/pm marker, which turns the hours into a 12-hour clock.
bool HasAmPm(const std::string& Format) {
    for (std::size_t i = 0; i < Format.size(); ++i)
        if (StartsWithNoCase(Format, i, "am/pm") || StartsWithNoCase(Format, i, "a/p") ||
            StartsWithNoCase(Format, i, "ampm"))
            return true;
    return false;
}

// Walks the picture token by token, a token being a run of one letter in either case. Tokens that
// insert another picture (c, t, ddddd) do so only at Depth 0, so a ShortDateFormat that itself
// holds "c" cannot recurse endlessly.
void AppendFormatted(std::string& Out, const std::string& Format, TDateTime Value, int Depth) {
    int year, month, day, hour, min, sec, msec;
    DecodeDate(Value, year, month, day);
    DecodeTime(Value, hour, min, sec, msec);
    // Settled before the loop because the hour usually stands ahead of the marker that changes how
    // it is shown.
    const bool twelveHour = HasAmPm(Format);
    bool lastWasHour = false;
    std::size_t i = 0;
    while (i < Format.size()) {
        char c = Format[i];
        char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::size_t run = 1;
        while (i + run < Format.size() && std::tolower(static_cast<unsigned char>(Format[i + run])) == lower)
            ++run;
        bool hourToken = false;
        if (c == '\'' || c == '"') {
            // Quoted text is copied without its quotes, and an unclosed quote takes the rest of
            // the picture. The continue skips the lastWasHour update, so in "h'h'mm" the mm still
            // means minutes.
            std::size_t end = Format.find(c, i + 1);
            if (end == std::string::npos) end = Format.size();
            Out += Format.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (lower == 'a' && StartsWithNoCase(Format, i, "am/pm")) {
            // The output is cut from the picture itself, which keeps its case: at 15:00 "AM/PM"
            // gives "PM" and "am/pm" gives "pm". The "ampm" marker takes the global strings
            // instead.
            Out += hour < 12 ? Format.substr(i, 2) : Format.substr(i + 3, 2);
            i += 5;
            continue;
        }
        if (lower == 'a' && StartsWithNoCase(Format, i, "a/p")) {
            Out += hour < 12 ? Format.substr(i, 1) : Format.substr(i + 2, 1);
            i += 3;
            continue;
        }
        if (lower == 'a' && StartsWithNoCase(Format, i, "ampm")) {
            Out += hour < 12 ? TimeAMString : TimePMString;
            i += 4;
            continue;
        }
        switch (lower) {
        case 'y':
            Out += run <= 2 ? TwoDigits(year % 100) : std::to_string(year);
            break;
        case 'm':
            // Only one or two m can mean minutes; "mmm" stays a month name even after an hour. In
            // "h:nn m" the n has cleared the flag, so m is the month.
            if (lastWasHour && run <= 2) {
                Out += run == 1 ? std::to_string(min) : TwoDigits(min);
            } else if (run == 1) {
                Out += std::to_string(month);
            } else if (run == 2) {
                Out += TwoDigits(month);
            } else if (run == 3) {
                Out += ShortMonthNames[month];
            } else {
                Out += LongMonthNames[month];
            }
            break;
        case 'd':
            if (run == 1)
                Out += std::to_string(day);
            else if (run == 2)
                Out += TwoDigits(day);
            else if (run == 3)
                Out += ShortDayNames[DayOfWeek(Value)];
            else if (run == 4)
                Out += LongDayNames[DayOfWeek(Value)];
            else if (Depth == 0)
                AppendFormatted(Out, ShortDateFormat, Value, Depth + 1);
            break;
        case 'h': {
            int shown = hour;
            if (twelveHour) {
                // On the 12-hour clock, hour 0 shows as 12 and hour 13 as 1.
                shown = hour % 12;
                if (shown == 0) shown = 12;
            }
            Out += run == 1 ? std::to_string(shown) : TwoDigits(shown);
            hourToken = true;
            break;
        }
        case 'n':
            Out += run == 1 ? std::to_string(min) : TwoDigits(min);
            break;
        case 's':
            Out += run == 1 ? std::to_string(sec) : TwoDigits(sec);
            break;
        case 'z': {
            char buffer[8];
            // Three or more z pad with zeros: 7 milliseconds give "007", while a single z gives
            // "7".
            std::snprintf(buffer, sizeof buffer, run >= 3 ? "%03d" : "%d", msec);
            Out += buffer;
            break;
        }
        case 't':
            // t: the short time, tt: the long time.
            if (Depth == 0)
                AppendFormatted(Out, run == 1 ? ShortTimeFormat : LongTimeFormat, Value, Depth + 1);
            break;
        case 'c':
            if (Depth == 0) {
                AppendFormatted(Out, ShortDateFormat, Value, Depth + 1);
                // A value at exactly midnight prints as the date alone, without a trailing time.
                if (hour || min || sec || msec) {
                    Out += ' ';
                    AppendFormatted(Out, LongTimeFormat, Value, Depth + 1);
                }
            }
            break;
        case '/':
            Out.append(run, DateSeparator);
            break;
        case ':':
            Out.append(run, TimeSeparator);
            break;
        default:
            // Whatever has no meaning in a picture is copied unchanged, including an "a" that
            // starts no marker.
            Out.append(Format, i, run);
            break;
        }
        // A run of "m" right after an hour (blanks and separators between do not matter) means minutes.
        if (hourToken)
            lastWasHour = true;
        else if (std::isalpha(static_cast<unsigned char>(c)))
            lastWasHour = false;
        i += run;
    }
}

} // namespace

std::string FormatDateTime(const std::string& Format, TDateTime Value) {
    std::string out;
    AppendFormatted(out, Format.empty() ? "c" : Format, Value, 0);
    return out;
}

std::string DateToStr(TDateTime Value) {
    return FormatDateTime(ShortDateFormat, Value);
}
std::string TimeToStr(TDateTime Value) {
    return FormatDateTime(LongTimeFormat, Value);
}
std::string DateTimeToStr(TDateTime Value) {
    return FormatDateTime("c", Value);
}

bool TryStrToDate(const std::string& Text, TDateTime& Result) {
    // Up to three numbers in the order of the short date picture.
    int numbers[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int count = 0;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < Text.size() && Text[i] == ' ')
            ++i;
    };
    skipBlanks();
    while (count < 3) {
        if (i >= Text.size() || !std::isdigit(static_cast<unsigned char>(Text[i]))) return false;
        while (i < Text.size() && std::isdigit(static_cast<unsigned char>(Text[i]))) {
            // The limit of four digits refuses longer numbers and keeps the sum from overflowing.
            if (digits[count] >= 4) return false;
            numbers[count] = numbers[count] * 10 + (Text[i] - '0');
            ++digits[count];
            ++i;
        }
        ++count;
        skipBlanks();
        // A separator after the first or second number demands another one: "3/4/" fails at the
        // digit test of the next round.
        if (i < Text.size() && Text[i] == DateSeparator) {
            ++i;
            skipBlanks();
        } else {
            break;
        }
    }
    skipBlanks();
    if (i != Text.size() || count < 2) return false;

    // Which number is which comes from the order of the letters in ShortDateFormat.
    std::string order;
    for (char c : ShortDateFormat) {
        char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if ((lower == 'm' || lower == 'd' || lower == 'y') && order.find(lower) == std::string::npos)
            order += lower;
    }
    // A picture that lacks one of the three letters cannot order the numbers, so month, day, year
    // is assumed.
    if (order.size() != 3) order = "mdy";
    int thisYear, unusedMonth, unusedDay;
    DecodeDate(Date(), thisYear, unusedMonth, unusedDay);
    int year = thisYear, month = 0, day = 0;
    bool yearGiven = false;
    int slot = 0;
    for (char field : order) {
        if (field == 'y' && count == 2) continue; // "m/d" means this year
        if (slot >= count) break;
        int value = numbers[slot];
        if (field == 'y') {
            year = value;
            // True only for a year typed with one or two digits; "0080" is taken as the year 80
            // and bypasses the century window.
            yearGiven = digits[slot] <= 2;
        } else if (field == 'm') {
            month = value;
        } else {
            day = value;
        }
        ++slot;
    }
    if (yearGiven) year = WindowedYear(year);
    // The calendar check is left to this call: "2/30" parses as two numbers and fails here.
    return TryEncodeDate(year, month, day, Result);
}

int WindowedYear(int ShortYear) {
    // A one- or two-digit year falls within the window that starts TwoDigitYearCenturyWindow years
    // before this one, so that "80" typed in 2026 is 1980 and "05" is 2005.
    int thisYear, unusedMonth, unusedDay;
    DecodeDate(Date(), thisYear, unusedMonth, unusedDay);
    const int windowStart = thisYear - TwoDigitYearCenturyWindow;
    // Places the short year in the century of the window's start, then moves it on if it falls
    // before that start. In 2026 with a window of 50 the start is 1976: 76 stays 1976, while 75
    // gives 1975 and becomes 2075.
    int year = ShortYear + windowStart / 100 * 100;
    if (TwoDigitYearCenturyWindow > 0 && year < windowStart) year += 100;
    return year;
}

TDateTime StrToDate(const std::string& Text) {
    TDateTime result;
    if (!TryStrToDate(Text, result)) throw EConvertError(kInvalidDate, {Text});
    return result;
}

namespace {

// Reads one to MaxDigits digits and fails if another digit follows, so "123" with a limit of 2 is
// refused, not split. At has moved past the digits read even on failure.
bool ReadNumber(const std::string& Text, std::size_t& At, int MaxDigits, int& Value) {
    std::size_t start = At;
    Value = 0;
    while (At < Text.size() && std::isdigit(static_cast<unsigned char>(Text[At])) &&
           At - start < std::size_t(MaxDigits))
        Value = Value * 10 + (Text[At++] - '0');
    return At > start && (At >= Text.size() || !std::isdigit(static_cast<unsigned char>(Text[At])));
}

} // namespace

bool TryStrToTime(const std::string& Text, TDateTime& Result) {
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < Text.size() && Text[i] == ' ')
            ++i;
    };
    int fields[4] = {0, 0, 0, 0};
    int count = 0;
    skipBlanks();
    while (count < 3) {
        if (!ReadNumber(Text, i, 2, fields[count])) return false;
        ++count;
        if (i >= Text.size() || Text[i] != TimeSeparator) break;
        ++i;
    }
    // A fraction is accepted only after seconds; in "9:05.250" it stays in the rest and fails the
    // am/pm test.
    if (count == 3 && i < Text.size() && Text[i] == '.') {
        ++i;
        if (!ReadNumber(Text, i, 3, fields[3])) return false;
    }
    // Hours alone are not a time: both "9" and "9 pm" are refused.
    if (count < 2) return false;
    skipBlanks();
    std::string rest = Text.substr(i);
    while (!rest.empty() && rest.back() == ' ')
        rest.pop_back();
    int hour = fields[0];
    if (!rest.empty()) {
        bool pm = StartsWithNoCase(rest, 0, "pm");
        if (rest.size() != 2 || (!pm && !StartsWithNoCase(rest, 0, "am"))) return false;
        if (hour < 1 || hour > 12) return false;
        // The remainder turns 12 into 0 before the half day is added: 12 am is 0, 12 pm is 12 and
        // 3 pm is 15. The range test above has already refused "13:00 pm" and "0:30 am".
        hour = hour % 12 + (pm ? 12 : 0);
    }
    return TryEncodeTime(hour, fields[1], fields[2], fields[3], Result);
}

TDateTime StrToTime(const std::string& Text) {
    TDateTime result;
    if (!TryStrToTime(Text, result)) throw EConvertError(kInvalidTime, {Text});
    return result;
}

bool TryStrToDateTime(const std::string& Text, TDateTime& Result) {
    std::size_t start = Text.find_first_not_of(' ');
    // The first blank after the text begins ends the date, so in "3/4/2026 9:05 pm" the later
    // blank stays with the time.
    std::size_t blank = start == std::string::npos ? std::string::npos : Text.find(' ', start);
    TDateTime date, time = 0;
    if (blank == std::string::npos) return TryStrToDate(Text, Result);
    if (!TryStrToDate(Text.substr(0, blank), date)) return false;
    // When only blanks follow the date, the time keeps its 0 and the result is midnight.
    if (Text.find_first_not_of(' ', blank) != std::string::npos && !TryStrToTime(Text.substr(blank), time))
        return false;
    // Split ignores the sign of the fraction, so before day 0 the time must be subtracted: day -1
    // at 06:00 is -1.25, whereas adding would give -0.75, which decodes as day 0 at 18:00.
    Result = date < 0 ? date - time : date + time;
    return true;
}

TDateTime StrToDateTime(const std::string& Text) {
    TDateTime result;
    if (!TryStrToDateTime(Text, result)) throw EConvertError(kInvalidDateTime, {Text});
    return result;
}
