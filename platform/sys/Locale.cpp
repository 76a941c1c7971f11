#include "platform/sys/Locale.h"

namespace win {

std::string GetLocaleInfo(LCID Locale, LCTYPE LCType) {
    if (Locale == LOCALE_EN_US && LCType == LOCALE_SLANGUAGE) return "English";
    return {};
}

} // namespace win
