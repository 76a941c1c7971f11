/*
 * Checks that the user's locale can be given its own week start and month names while US English
 * keeps fixed ones, and that characters are classed and upper-cased by a single-byte code page.
 * The user settings are shared by the whole process, so the test that changes them holds a guard.
 */
#include "platform/core/DateTime.h"
#include "platform/sys/Locale.h"

#include <gtest/gtest.h>

namespace {

struct UserLocaleGuard {
    // Starts the test from a known value, 6 for Sunday, and keeps the previous one for the
    // destructor, which runs even if the test leaves early.
    int OldDay = win::SetUserFirstDayOfWeek(6);
    win::TMonthNames OldMonths = win::SetUserLongMonthNames(win::SetUserLongMonthNames({}));
    ~UserLocaleGuard() {
        win::SetUserFirstDayOfWeek(OldDay);
        win::SetUserLongMonthNames(OldMonths);
    }
};

} // namespace

TEST(LocaleSettings, FirstDayOfWeekAndMonthNamesByLocale) {
    UserLocaleGuard guard;
    const double march7 = EncodeDate(2005, 3, 7);
    EXPECT_EQ(win::GetLocaleInfo(win::LOCALE_EN_US, win::LOCALE_IFIRSTDAYOFWEEK), "6");
    EXPECT_EQ(win::GetLocaleInfo(win::LOCALE_USER_DEFAULT, win::LOCALE_IFIRSTDAYOFWEEK), "6");
    EXPECT_EQ(win::GetDateFormat(win::LOCALE_EN_US, march7, "dd MMMM"), "07 March");
    EXPECT_EQ(win::GetDateFormat(win::LOCALE_USER_DEFAULT, march7, "dd MMMM"), "07 March");

    win::SetUserFirstDayOfWeek(0);
    win::SetUserLongMonthNames({"januari", "februari", "maart", "april", "mei", "juni", "juli", "augustus",
                                "september", "oktober", "november", "december"});
    EXPECT_EQ(win::GetLocaleInfo(win::LOCALE_USER_DEFAULT, win::LOCALE_IFIRSTDAYOFWEEK), "0");
    EXPECT_EQ(win::GetLocaleInfo(win::LOCALE_EN_US, win::LOCALE_IFIRSTDAYOFWEEK), "6")
        << "US English keeps Sunday";
    EXPECT_EQ(win::GetDateFormat(win::LOCALE_USER_DEFAULT, march7, "dd MMMM"), "07 maart");
    EXPECT_EQ(win::GetDateFormat(win::LOCALE_EN_US, march7, "dd MMMM"), "07 March");
    // The short month is cut from the long name that was set, "maart" to "maa", and quoted text is
    // copied without its quotes.
    EXPECT_EQ(win::GetDateFormat(win::LOCALE_USER_DEFAULT, march7, "d MMM yy 'x'"), "7 maa 05 x");
    EXPECT_EQ(win::GetDateFormat(1031, march7, "dd MMMM"), "") << "an unknown locale";
}

TEST(LocaleSettings, CharacterClassesOfTheSingleBytePage) {
    // Subtracting 0x20 works for 0xE4 but not throughout: 0xFF goes to 0x9F, 0x9A to 0x8A, and
    // 0xDF has no capital in the page and stays. 0xD7 and 0xF7 are the times and division signs,
    // which lie among the letters without being any.
    struct Case {
        unsigned char ch;
        bool alpha, alnum;
        unsigned char upper;
    } cases[] = {
        {'a', true, true, 'A'},   {'Z', true, true, 'Z'},     {'5', false, true, '5'},
        {'/', false, false, '/'}, {' ', false, false, ' '},   {0xE4, true, true, 0xC4}, // a umlaut
        {0xDF, true, true, 0xDF}, {0xD7, false, false, 0xD7}, {0xF7, false, false, 0xF7},
        {0x9A, true, true, 0x8A}, {0xFF, true, true, 0x9F},   {0xA4, false, false, 0xA4},
    };
    for (const Case& c : cases) {
        // Where char is signed, 0xE4 becomes negative, so results are cast back to unsigned before
        // they are compared.
        const char ch = static_cast<char>(c.ch);
        SCOPED_TRACE(static_cast<int>(c.ch));
        EXPECT_EQ(win::IsCharAlpha(ch), c.alpha);
        EXPECT_EQ(win::IsCharAlphaNumeric(ch), c.alnum);
        EXPECT_EQ(static_cast<unsigned char>(win::CharUpper(ch)), c.upper);
    }
    EXPECT_EQ(win::CharUpper(std::string("3 m\xE4rz")), "3 M\xC4RZ");
}
