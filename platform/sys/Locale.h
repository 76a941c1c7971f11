#pragma once
// Locale texts the program asks for by locale number, the user's locale settings that tests can
// change, and the character classes of the single-byte code page (Western European).
#include <array>
#include <string>

namespace win {

using LCID = unsigned;
using LCTYPE = unsigned;

constexpr LCID LOCALE_USER_DEFAULT = 1024;
constexpr LCID LOCALE_EN_US = 1033;
constexpr LCTYPE LOCALE_SLANGUAGE = 0x00000002;
// "0" for Monday .. "6" for Sunday.
constexpr LCTYPE LOCALE_IFIRSTDAYOFWEEK = 0x0000100C;

// The text of the kind asked for, or "" when this system has none. The language name of US English is
// "English", the same name the DVD engine gives English streams. The first day of the week is Sunday
// for US English and the user's setting for the user default locale.
std::string GetLocaleInfo(LCID Locale, LCTYPE LCType);

// The user default locale: its first day of the week (0 = Monday .. 6 = Sunday, Sunday unless changed)
// and its month names (January first; English unless changed). Setting returns the previous value.
int SetUserFirstDayOfWeek(int Day);
using TMonthNames = std::array<std::string, 12>;
TMonthNames SetUserLongMonthNames(const TMonthNames& Names);

// A date (day count as in DateTime.h) written by a picture of the locale: d dd (day), M MM (month),
// MMM MMMM (short and long month name of that locale), yy yyyy, 'text' literals; other characters
// stand as they are. "" for a locale this system does not know.
std::string GetDateFormat(LCID Locale, double Date, const std::string& Picture);

// Character classes and upper case of the single-byte code page: letters are A–Z, a–z and the
// accented letters above 127; a digit is alphanumeric but not alphabetic.
bool IsCharAlpha(char Ch);
bool IsCharAlphaNumeric(char Ch);
char CharUpper(char Ch);
std::string CharUpper(std::string Text);

} // namespace win
