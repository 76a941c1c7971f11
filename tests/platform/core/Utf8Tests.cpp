// The one UTF-8 codec: code points and UTF-16 text (surrogate pairs, lone surrogates) encoded, and
// decoded again with invalid bytes standing for themselves.
#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

TEST(Utf8, EncodesCodePointsAndUtf16Text) {
    struct Case {
        const char* Name;
        std::u16string Utf16;
        std::string Utf8;
    } cases[] = {
        {"ASCII", u"DVD_1", "DVD_1"},
        {"two bytes", u"\u00E9\u017E", "\xC3\xA9\xC5\xBE"},
        {"three bytes", u"\u20AC\uFFFD", "\xE2\x82\xAC\xEF\xBF\xBD"},
        {"surrogate pair", u"A\U0001F600B",
         "A\xF0\x9F\x98\x80"
         "B"},
        {"last code point", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        {"high surrogate at the end", std::u16string(u"A") + char16_t(0xD83D), "A\xEF\xBF\xBD"},
        {"high surrogate before a letter", std::u16string{char16_t(0xD83D), u'x'},
         "\xEF\xBF\xBD"
         "x"},
        {"low surrogate alone", std::u16string{char16_t(0xDE00), u'x'},
         "\xEF\xBF\xBD"
         "x"},
        {"two high surrogates", std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)},
         "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf16ToUtf8(c.Utf16), c.Utf8) << c.Name;
        // Whatever was encoded decodes again, to the code points of the valid text.
        std::string again;
        for (char32_t code : DecodeUtf8(c.Utf8))
            AppendUtf8(again, code);
        EXPECT_EQ(again, c.Utf8) << c.Name;
    }
    std::string out;
    AppendUtf8(out, 0xD800);
    AppendUtf8(out, 0x110000);
    EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8, InvalidBytesDecodeAsLatin1) {
    EXPECT_EQ(DecodeUtf8("a\xE9z"), (std::u32string{U'a', 0xE9, U'z'}));       // a lone 8-bit letter
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::u32string{0xC0, 0xAF}));           // overlong slash
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), (std::u32string{0xED, 0xA0, 0x80})); // an encoded surrogate
    EXPECT_EQ(DecodeUtf8("\xF0\x9F\x98"), (std::u32string{0xF0, 0x9F, 0x98})); // cut short
    EXPECT_EQ(DecodeUtf8("\xF0\x9F\x98\x80"), std::u32string(1, 0x1F600));
}
