#pragma once
// Locale texts the program asks for by locale number.
#include <string>

namespace win {

using LCID = unsigned;
using LCTYPE = unsigned;

constexpr LCID LOCALE_EN_US = 1033;
constexpr LCTYPE LOCALE_SLANGUAGE = 0x00000002;

// The text of the kind asked for, or "" when this system has none. The language name of US English is
// "English", the same name the DVD engine gives English streams.
std::string GetLocaleInfo(LCID Locale, LCTYPE LCType);

} // namespace win
