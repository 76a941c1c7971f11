#pragma once
// Free-form date and time text as users type it: numbers with or without separators, month names
// (of the program's settings, the user's locale and US English) and AM/PM indicators, with the parts
// left out taken from today. Both answer 0 for text they cannot use; a digit run too long for an
// integer raises the platform's conversion error.
#include "platform/core/DateTime.h"

#include <string>

TDateTime StrToDateEx(const std::string& Text);
TDateTime StrToTimeEx(const std::string& Text);

// The date Months months on (back when negative), the day kept or moved to the month's last.
TDateTime IncMonth(TDateTime Value, int Months);
// The ISO 8601 week (weeks start on Monday; week 1 holds the year's first Thursday).
int IsoWeekNumber(TDateTime Value);
