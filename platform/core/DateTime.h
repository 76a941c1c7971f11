#pragma once
// Dates and times as a day count: the integer part counts days from 30 December 1899 (day 0), the
// fraction is the time of day. Dates before day 0 are negative with a positive time fraction
// (-1.25 is 29 December 1899, 06:00).
#include <cstdint>
#include <string>

using TDateTime = double;

constexpr double HoursPerDay = 24;
constexpr double MinsPerDay = 24 * 60;
constexpr double SecsPerDay = 24 * 60 * 60;
constexpr double MSecsPerDay = SecsPerDay * 1000;
// Day number of 1 January 1970 (the Unix epoch).
constexpr double UnixDateDelta = 25569;

bool IsLeapYear(int Year);
// Days in the month (1..12) of the year; 0 for a month out of range.
int DaysInAMonth(int Year, int Month);

// EncodeDate/EncodeTime raise EConvertError ("Invalid argument to date encode" / "... time encode")
// for a date outside 1..9999 or a field out of range; the Try forms return false instead.
bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Result);
bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Result);
TDateTime EncodeDate(int Year, int Month, int Day);
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);

void DecodeDate(TDateTime Value, std::uint16_t& Year, std::uint16_t& Month, std::uint16_t& Day);
void DecodeDate(TDateTime Value, int& Year, int& Month, int& Day);
void DecodeTime(TDateTime Value, std::uint16_t& Hour, std::uint16_t& Min, std::uint16_t& Sec,
                std::uint16_t& MSec);
void DecodeTime(TDateTime Value, int& Hour, int& Min, int& Sec, int& MSec);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime Value);

// Local date and time.
TDateTime Now();
TDateTime Date();
TDateTime Time();
// Where Now (and so Date, Time and the two-digit year window) takes the time from: the machine's
// local clock unless replaced, so that tests can fix the date. Null restores the machine's clock;
// returns the clock that was in use (null for the machine's).
using TWallClock = TDateTime (*)();
TWallClock SetWallClock(TWallClock Clock);

std::int64_t DateTimeToUnix(TDateTime Value);
TDateTime UnixToDateTime(std::int64_t Seconds);

// The locale the program runs with, English (United States) unless changed; every setting is read at
// each use. Month and day names are indexed from 1 (index 0 is unused) so that [Month] and
// [DayOfWeek] read as they do in the class library.
extern std::string ShortMonthNames[13];
extern std::string LongMonthNames[13];
extern std::string ShortDayNames[8];
extern std::string LongDayNames[8];
extern char DateSeparator;
// Separates a number's whole part from its fraction when numbers are written and read; read at each
// use.
extern char DecimalSeparator;
// Groups the whole part's digits in threes where a format asks for it; read at each use.
extern char ThousandSeparator;
extern char TimeSeparator;
extern std::string ShortDateFormat;
extern std::string LongTimeFormat;
// The time without seconds, written for "t" ("tt" writes LongTimeFormat).
extern std::string ShortTimeFormat;
// The indicators written for "ampm" in a format and read after a time; "AM" and "PM" unless changed.
extern std::string TimeAMString;
extern std::string TimePMString;

// Formats with the class library's picture letters (case-insensitive): d dd ddd dddd, m mm mmm mmmm
// (minutes right after an hour), yy yyyy, h hh, n nn, s ss, z zzz, am/pm and a/p, t and tt (short and long
// time), "/" and ":" for the locale separators, 'text' and "text" literals, c (short date and long time).
std::string FormatDateTime(const std::string& Format, TDateTime Value);
std::string DateToStr(TDateTime Value);
std::string TimeToStr(TDateTime Value);
std::string DateTimeToStr(TDateTime Value);
// How many years before the current one the window for one- or two-digit years starts (0: the
// current century).
extern int TwoDigitYearCenturyWindow;
// Reads a date in the order of ShortDateFormat (month, day, year) separated by DateSeparator; a
// one- or two-digit year is placed in the hundred years from TwoDigitYearCenturyWindow years ago. StrToDate
// raises EConvertError
// ("'%s' is not a valid date").
bool TryStrToDate(const std::string& Text, TDateTime& Result);
// A year written with one or two digits, placed by the same window.
int WindowedYear(int ShortYear);
TDateTime StrToDate(const std::string& Text);
// Reads "h:n[:s[.z]]" with TimeSeparator and an optional "AM"/"PM" (any case); StrToTime raises
// EConvertError ("'%s' is not a valid time").
bool TryStrToTime(const std::string& Text, TDateTime& Result);
TDateTime StrToTime(const std::string& Text);
// A date, optionally followed by a blank and a time (the form DateTimeToStr writes); StrToDateTime
// raises EConvertError ("'%s' is not a valid date and time").
bool TryStrToDateTime(const std::string& Text, TDateTime& Result);
TDateTime StrToDateTime(const std::string& Text);
