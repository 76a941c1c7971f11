/*
 * Answers locale questions from built-in values and classifies and upper-cases characters of a
 * single-byte code page. The user's first weekday and month names live in file-wide variables that
 * the setters swap; GetLocaleInfo and GetDateFormat read them at each call, so a change shows in
 * the next result. A caller that changes one for a while restores it by passing the returned value
 * back. The character functions work byte by byte and keep no state.
 */
#include "platform/sys/Locale.h"

#include "platform/core/DateTime.h"

#include <cctype>

namespace win {

namespace {

constexpr int kSunday = 6;
constexpr unsigned char kFirstAccented = 0xC0;
constexpr unsigned char kMultiply = 0xD7;
constexpr unsigned char kDivide = 0xF7;
constexpr unsigned char kSharpS = 0xDF;
constexpr unsigned char kYDiaeresis = 0xFF;
constexpr unsigned char kCaseOffset = 0x20;

const TMonthNames kEnglishMonths = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};

int GUserFirstDay = kSunday;
TMonthNames GUserMonths = kEnglishMonths;

// Points at the live table, not a copy, so the user locale's names follow SetUserLongMonthNames;
// null marks an unknown locale.
const TMonthNames* MonthNamesOf(LCID Locale) {
    if (Locale == LOCALE_EN_US) return &kEnglishMonths;
    if (Locale == LOCALE_USER_DEFAULT) return &GUserMonths;
    return nullptr;
}

std::string Padded(int Value, std::size_t Width) {
    std::string S = std::to_string(Value);
    while (S.size() < Width)
        S.insert(S.begin(), '0');
    return S;
}

// The letters of the single-byte code page beyond ASCII: the accented block (without the multiply and
// divide signs) and the few letters placed lower in the page.
bool IsHighLetter(unsigned char C) {
    if (C >= kFirstAccented) return C != kMultiply && C != kDivide;
    switch (C) {
    case 0x83:
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
    case 0xAA:
    case 0xB5:
    case 0xBA:
        return true;
    default:
        return false;
    }
}

} // namespace

std::string GetLocaleInfo(LCID Locale, LCTYPE LCType) {
    if (Locale == LOCALE_EN_US && LCType == LOCALE_SLANGUAGE) return "English";
    if (LCType == LOCALE_IFIRSTDAYOFWEEK) {
        if (Locale == LOCALE_EN_US) return std::to_string(kSunday);
        if (Locale == LOCALE_USER_DEFAULT) return std::to_string(GUserFirstDay);
    }
    return {};
}

int SetUserFirstDayOfWeek(int Day) {
    int Old = GUserFirstDay;
    GUserFirstDay = Day;
    return Old;
}

TMonthNames SetUserLongMonthNames(const TMonthNames& Names) {
    TMonthNames Old = GUserMonths;
    GUserMonths = Names;
    return Old;
}

// Walks the picture one run of equal characters at a time, the run's length choosing the form: for
// 5 March 2024 with English names, "d MMM yy" gives "5 Mar 24" and "dd.MM.yyyy" gives
// "05.03.2024".
std::string GetDateFormat(LCID Locale, double Date, const std::string& Picture) {
    const TMonthNames* Months = MonthNamesOf(Locale);
    if (!Months) return {};
    int Year, Month, Day;
    DecodeDate(Date, Year, Month, Day);
    std::string Out;
    for (std::size_t I = 0; I < Picture.size();) {
        char C = Picture[I];
        if (C == '\'') {
            std::size_t End = Picture.find('\'', I + 1);
            if (End == std::string::npos) End = Picture.size();
            Out += Picture.substr(I + 1, End - I - 1);
            I = End + 1;
            continue;
        }
        std::size_t Run = 1;
        while (I + Run < Picture.size() && Picture[I + Run] == C)
            ++Run;
        if (C == 'd') {
            Out += Padded(Day, Run >= 2 ? 2 : 1);
        } else if (C == 'M') {
            if (Run >= 4)
                Out += (*Months)[Month - 1];
            else if (Run == 3)
                Out += (*Months)[Month - 1].substr(0, 3);
            else
                Out += Padded(Month, Run);
        } else if (C == 'y') {
            Out += Run <= 2 ? Padded(Year % 100, 2) : std::to_string(Year);
        } else {
            Out.append(Run, C);
        }
        I += Run;
    }
    return Out;
}

bool IsCharAlpha(char Ch) {
    // A plain char may be negative above 127; it would then pass the ASCII test and be no valid
    // argument for isalpha.
    unsigned char C = static_cast<unsigned char>(Ch);
    if (C < 0x80) return std::isalpha(C) != 0;
    return IsHighLetter(C);
}

bool IsCharAlphaNumeric(char Ch) {
    unsigned char C = static_cast<unsigned char>(Ch);
    return IsCharAlpha(Ch) || (C < 0x80 && std::isdigit(C));
}

// 0xE9 becomes 0xC9, while letters without a mapping here, such as 0xB5, come back unchanged. 0xF7
// and 0xFF stay out of the subtraction, which would turn them into 0xD7 and 0xDF.
char CharUpper(char Ch) {
    unsigned char C = static_cast<unsigned char>(Ch);
    if (C < 0x80) return static_cast<char>(std::toupper(C));
    // The lower-case accented block sits 32 places above its capitals; sharp s has no capital;
    // the others sit lower in the page.
    if (C > kSharpS && C != kDivide && C != kYDiaeresis) return static_cast<char>(C - kCaseOffset);
    if (C == 0x9A || C == 0x9C || C == 0x9E) return static_cast<char>(C - 0x10);
    if (C == kYDiaeresis) return static_cast<char>(0x9F);
    return Ch;
}

std::string CharUpper(std::string Text) {
    for (char& C : Text)
        C = CharUpper(C);
    return Text;
}

} // namespace win
