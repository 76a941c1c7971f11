#pragma once
// Pins the date settings of the locale for one test and gives the previous ones back afterwards:
// the program's own month/day/year locale, or a day-first one with named months.
#include "platform/core/DateTime.h"

#include <array>
#include <string>

namespace testing_support {

// A day-first locale with named months: "dd-mmm-yyyy", the months in another language.
inline const std::array<std::string, 13> kDayFirstShortMonths = {
    "", "jan", "feb", "mrt", "apr", "mei", "jun", "jul", "aug", "sep", "okt", "nov", "dec"};

class TPinnedLocale {
public:
    TPinnedLocale() {
        for (int I = 0; I < 13; ++I) {
            FShortMonths[I] = ShortMonthNames[I];
            FLongMonths[I] = LongMonthNames[I];
        }
        for (int I = 0; I < 8; ++I) {
            FShortDays[I] = ShortDayNames[I];
            FLongDays[I] = LongDayNames[I];
        }
        UseMonthDayYear();
    }
    ~TPinnedLocale() {
        for (int I = 0; I < 13; ++I) {
            ShortMonthNames[I] = FShortMonths[I];
            LongMonthNames[I] = FLongMonths[I];
        }
        for (int I = 0; I < 8; ++I) {
            ShortDayNames[I] = FShortDays[I];
            LongDayNames[I] = FLongDays[I];
        }
        ShortDateFormat = FFormat;
        DateSeparator = FDateSep;
        TimeSeparator = FTimeSep;
        TwoDigitYearCenturyWindow = FWindow;
    }
    TPinnedLocale(const TPinnedLocale&) = delete;
    TPinnedLocale& operator=(const TPinnedLocale&) = delete;

    // M/D/Y with "/" and four-digit years, English names.
    void UseMonthDayYear() {
        for (int I = 0; I < 13; ++I) {
            ShortMonthNames[I] = FShortMonths[I];
            LongMonthNames[I] = FLongMonths[I];
        }
        ShortDateFormat = "MM/dd/yyyy";
        DateSeparator = '/';
        TimeSeparator = ':';
        TwoDigitYearCenturyWindow = 50;
    }
    // D-named month-Y with "-"; the year has FourDigits or two.
    void UseDayNamedMonth(bool FourDigits = true) {
        for (int I = 0; I < 13; ++I)
            ShortMonthNames[I] = kDayFirstShortMonths[static_cast<std::size_t>(I)];
        ShortDateFormat = FourDigits ? "dd-mmm-yyyy" : "dd-mmm-yy";
        DateSeparator = '-';
    }

private:
    std::string FShortMonths[13], FLongMonths[13], FShortDays[8], FLongDays[8];
    std::string FFormat = ShortDateFormat;
    char FDateSep = DateSeparator, FTimeSep = TimeSeparator;
    int FWindow = TwoDigitYearCenturyWindow;
};

} // namespace testing_support
