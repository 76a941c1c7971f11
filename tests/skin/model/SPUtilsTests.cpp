// Rectangle arithmetic, the text forms of skin values, tokens, stream strings and platform answers.

#include "platform/core/Exception.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Stream.h"
#include "platform/core/Strings.h"
#include "skin/model/SPUtils.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Forwards to EqRects, so the tests can compare rectangles inside EXPECT_TRUE. A failed check
// reports only true or false and no coordinates, which is why the table loops add the text of the
// case to the message.
bool Same(const TRect& A, const TRect& B) {
    return EqRects(A, B);
}

TEST(SkinGeometry, PointAndRectangleTests) {
    // One zero coordinate is enough to make a point null: {0, 5} and {5, 0} both count, so a point
    // on an axis cannot be told from an unset one.
    EXPECT_TRUE(IsNullPoint(TPoint{0, 5}));
    EXPECT_TRUE(IsNullPoint(TPoint{5, 0}));
    EXPECT_FALSE(IsNullPoint(TPoint{3, 5}));
    // A rectangle is null without width, as from 5 to 5, and also when its right edge lies before
    // its left one, as from 10 to 5.
    EXPECT_TRUE(IsNullRect(TRect{5, 5, 5, 10}));
    EXPECT_TRUE(IsNullRect(TRect{10, 0, 5, 10}));
    EXPECT_FALSE(IsNullRect(TRect{0, 0, 1, 1}));

    const TRect Box{0, 0, 10, 10};
    // For points the right and bottom edges still belong to the rectangle: 10 is inside a box that
    // ends at 10, and 11 is outside.
    EXPECT_TRUE(PointInRect(Box, TPoint{10, 10}));
    EXPECT_TRUE(PointInRect(Box, TPoint{0, 0}));
    EXPECT_FALSE(PointInRect(Box, TPoint{11, 5}));
    // Shared edges do not count as inside here, so a rectangle does not contain itself, unlike the
    // corner points above.
    EXPECT_FALSE(RectInRect(Box, Box));
    EXPECT_TRUE(RectInRect(TRect{1, 1, 9, 9}, Box));
    // The first rectangle is far to the right of the box, 500 against 10, and still passes, with
    // its rows 5 to 8 within 0 to 10. The second shares the columns but only touches at row 10,
    // which is not enough.
    EXPECT_TRUE(RectToRect(TRect{500, 5, 600, 8}, Box));
    EXPECT_FALSE(RectToRect(TRect{0, 10, 10, 20}, Box));

    TRect R{0, 0, 4, 4};
    // The target is 11 wide and the rectangle 4, which leaves 7; half of that, rounded down, is 3,
    // so the left edge lands on 10 + 3 = 13. The same sum gives the top.
    EXPECT_TRUE(Same(RectToCenter(R, TRect{10, 10, 21, 21}), TRect{13, 13, 17, 17}));
    // The argument itself is moved, not only the returned value, so callers must not expect R to
    // keep its old place.
    EXPECT_TRUE(Same(R, TRect{13, 13, 17, 17}));
}

// ---- rectangle and point text ----------------------------------------------------------------------

TEST(SkinValues, RectanglesReadTheirDigitsAndKeepTheirSign) {
    struct Case {
        const char* Text;
        std::optional<TRect> Expected; // none: a conversion error
    };
    // Blanks and brackets around the numbers are skipped and a fifth number is ignored. Too few
    // numbers, an empty place, letters, a sign without digits and a number too large for a 32-bit
    // int are conversion errors, not zeros.
    const Case Cases[] = {
        {"4,20,96,80", TRect{4, 20, 96, 80}},
        {" 4, 20, 96, 80 ", TRect{4, 20, 96, 80}},
        {"-5,10,20,30", TRect{-5, 10, 20, 30}},
        {"-1,0,10,-10", TRect{-1, 0, 10, -10}},
        {"(1,2,3,4)", TRect{1, 2, 3, 4}},
        {"1,2,3,4,5", TRect{1, 2, 3, 4}},
        {"1,2,3", std::nullopt},
        {"", std::nullopt},
        {"1,,3,4", std::nullopt},
        {"a,b,c,d", std::nullopt},
        {"-,1,2,3", std::nullopt},
        {"1,2,3,99999999999", std::nullopt},
    };
    for (const auto& C : Cases) {
        if (C.Expected)
            EXPECT_TRUE(Same(GetRect(C.Text), *C.Expected)) << C.Text;
        else
            EXPECT_THROW(GetRect(C.Text), EConvertError) << C.Text;
    }
    EXPECT_EQ(GetPoint("-3,7").X, -3);
    EXPECT_EQ(GetPoint("-3,7").Y, 7);
    EXPECT_THROW(GetPoint("3"), EConvertError);
}

TEST(SkinValues, WrittenRectanglesAndPointsReadBackUnchanged) {
    TMemIniFile Ini("");
    const TRect R{-1, 0, 10, 10};
    WriteRect(&Ini, "s", "r", R);
    // The stored text is checked before it is read back, as a mistake made alike by writer and
    // reader would cancel out in the round trip.
    EXPECT_EQ(Ini.ReadString("s", "r", ""), "-1,0,10,10");
    EXPECT_TRUE(Same(ReadRect(&Ini, "s", "r"), R));
    WritePoint(&Ini, "s", "p", TPoint{-4, 9});
    EXPECT_EQ(Ini.ReadString("s", "p", ""), "-4,9");
    EXPECT_EQ(ReadPoint(&Ini, "s", "p").X, -4);
    // A missing key gives a null rectangle without an exception, whereas GetRect throws on text it
    // cannot read.
    EXPECT_TRUE(Same(ReadRect(&Ini, "s", "missing"), NullRect()));
    EXPECT_EQ(ReadPoint(&Ini, "s", "missing").Y, 0);
    // This form has brackets, unlike the text WriteRect stores. GetRect accepts them and
    // StringToRect does not.
    EXPECT_EQ(RectToString(TRect{1, 2, 3, 4}), "(1,2,3,4)");
    // Distances no picture can have are held at the limit, so a hostile skin cannot ask for bitmaps of
    // millions of pixels.
    Ini.WriteString("s", "huge", "-30000000,0,30000000,8192");
    // The limit works in both directions and edge by edge: -30000000 becomes the negative limit,
    // 30000000 and 8192 the positive one, and 0 passes unchanged.
    EXPECT_TRUE(Same(ReadRect(&Ini, "s", "huge"),
                     (TRect{-kMaxSkinCoordinate, 0, kMaxSkinCoordinate, kMaxSkinCoordinate})));
    Ini.WriteString("s", "far", "30000000,-9000");
    EXPECT_EQ(ReadPoint(&Ini, "s", "far").X, kMaxSkinCoordinate);
    EXPECT_EQ(ReadPoint(&Ini, "s", "far").Y, -kMaxSkinCoordinate);
    // Font heights likewise; ordinary ones, negative ones (character heights) and defaults pass.
    const std::pair<const char*, int> Heights[] = {
        {"14", 14}, {"-11", -11}, {"30000000", kMaxSkinFontHeight}, {"-30000000", -kMaxSkinFontHeight}};
    for (const auto& [Text, Height] : Heights) {
        Ini.WriteString("s", "captionfontheight", Text);
        EXPECT_EQ(ReadFontHeight(&Ini, "s", "captionfontheight", 0), Height) << Text;
    }
    // The default, here 13, is what callers get when the key is absent; the loop above passes 0 so
    // that a default could not be taken for a value read.
    EXPECT_EQ(ReadFontHeight(&Ini, "s", "missing", 13), 13);
    // The word has to end the key name. A prefix such as "fixed" is allowed, a letter after it is
    // not, and "height" alone is too short.
    EXPECT_TRUE(IsFontHeightKey("fontheight"));
    EXPECT_TRUE(IsFontHeightKey("fixedfontheight"));
    EXPECT_FALSE(IsFontHeightKey("fontheightx"));
    EXPECT_FALSE(IsFontHeightKey("height"));
}

TEST(SkinValues, BooleansAreExactlyOne) {
    TMemIniFile Ini("");
    // Only the number one is true. Other numbers and the word "true" read as false, so a skin
    // cannot switch a setting on with them.
    const std::pair<const char*, bool> Cases[] = {{"1", true}, {"2", false}, {"-1", false}, {"true", false}};
    for (const auto& [Text, Value] : Cases) {
        Ini.WriteString("s", "b", Text);
        EXPECT_EQ(ReadBoolean(&Ini, "s", "b"), Value) << Text;
    }
    EXPECT_FALSE(ReadBoolean(&Ini, "s", "missing"));
    WriteBoolean(&Ini, "s", "w", true);
    EXPECT_EQ(Ini.ReadString("s", "w", ""), "1");
    WriteBoolean(&Ini, "s", "w", false);
    EXPECT_EQ(Ini.ReadString("s", "w", ""), "0");
}

TEST(SkinValues, FontStylesAreWordsFoundAnywhereWithCase) {
    TMemIniFile Ini("");
    // The words are searched for within the text, so separators are optional and surrounding
    // letters do no harm. Case matters: "fsBold" gives no style.
    const std::pair<const char*, TFontStyles> Cases[] = {
        {"fsbold,fsitalic", TFontStyles{fsBold, fsItalic}}, {"fsboldfsitalic", TFontStyles{fsBold, fsItalic}},
        {"fsbold fsitalic", TFontStyles{fsBold, fsItalic}}, {"fsBold", TFontStyles{}},
        {"xxfsunderlinexx", TFontStyles{fsUnderline}},      {"", TFontStyles{}},
    };
    for (const auto& [Text, Styles] : Cases) {
        Ini.WriteString("s", "f", Text);
        EXPECT_EQ(ReadFontStyles(&Ini, "s", "f"), Styles) << Text;
    }
    WriteFontStyles(&Ini, "s", "w", TFontStyles{fsStrikeOut, fsItalic});
    // The writer sets the order of the words: strike-out was named first in the set, yet italic
    // comes first in the text. The default "?" would show up if the key had not been written.
    EXPECT_EQ(Ini.ReadString("s", "w", "?"), "fsitalic,fsstrikeout");
    WriteFontStyles(&Ini, "s", "w", TFontStyles{});
    EXPECT_EQ(Ini.ReadString("s", "w", "?"), "");
}

TEST(SkinValues, AlignmentAndStretchWordsAreCaseSensitive) {
    TMemIniFile Ini("");
    Ini.WriteString("s", "a", "TACENTER");
    // There are two different fallbacks: a word that is not recognised, here because of its case,
    // gives right alignment, while a missing key gives centre.
    EXPECT_EQ(ReadAlignment(&Ini, "s", "a"), taRightJustify);
    Ini.WriteString("s", "a", "tarightjustify");
    EXPECT_EQ(ReadAlignment(&Ini, "s", "a"), taRightJustify);
    EXPECT_EQ(ReadAlignment(&Ini, "s", "missing"), taCenter);
    Ini.WriteString("s", "t", "STFULL");
    EXPECT_EQ(ReadStretchType(&Ini, "s", "t"), spstHorz);
    // Key names, unlike words, are matched without regard to case.
    EXPECT_EQ(ReadStretchType(&Ini, "S", "T"), spstHorz);
    Ini.WriteString("s", "e", "iesepia");
    // "iesepia" is not matched and falls back to grey scale; a missing key gives brightness. The
    // skin folder in SkinDataTests.cpp uses the same word.
    EXPECT_EQ(ReadInActiveEffect(&Ini, "s", "e"), ieGrayScale);
    EXPECT_EQ(ReadInActiveEffect(&Ini, "s", "missing"), ieBrightness);
    WriteMorphKind(&Ini, "s", "m", mkRightSlide);
    EXPECT_EQ(Ini.ReadString("s", "m", ""), "mkrightslide");
}

TEST(SkinValues, StringListsAppendCountedLines) {
    TMemIniFile Ini("");
    TStringList L;
    L.Add("kept");
    // Without a count key nothing is added, and the line already in the list stays.
    ReadStrings(&Ini, "s", "items", &L);
    EXPECT_EQ(L.Count(), 1);
    // A missing line inside the count reads as empty, also after the last line present.
    Ini.WriteString("s", "itemslinecount", "4");
    Ini.WriteString("s", "itemsline0", "a");
    Ini.WriteString("s", "itemsline2", "c");
    ReadStrings(&Ini, "s", "items", &L);
    ASSERT_EQ(L.Count(), 4);
    EXPECT_EQ(L.Get(1), "a");
    EXPECT_EQ(L.Get(2), "");
    EXPECT_EQ(L.Get(3), "c");
    // A count of 3 with only line 0 in a description's section: three lines, the last two empty.
    Ini.WriteString("d", "caption", "x");
    Ini.WriteString("d", "textlinecount", "3");
    Ini.WriteString("d", "textline0", "first");
    TStringList D;
    ReadStrings(&Ini, "d", "text", &D);
    EXPECT_EQ(D.Text(), "first\n\n\n");
    // A hostile count adds no more lines than the section has keys.
    Ini.WriteString("h", "textlinecount", "2147483647");
    Ini.WriteString("h", "textline0", "only");
    TStringList H;
    ReadStrings(&Ini, "h", "text", &H);
    EXPECT_EQ(H.Count(), 2);
    Ini.WriteString("h", "picscount", "2147483647");
    TStringList H1;
    ReadStrings1(&Ini, "h", "pics", &H1);
    // The section now has three keys, the two for the text and picscount itself, so the huge count
    // is cut to 3.
    EXPECT_EQ(H1.Count(), 3);

    TStringList W;
    W.Add("x");
    W.Add("y");
    // This pair of functions names its lines by bare numbers, "0" and "1", with the count under
    // "picscount". Two such lists in one section would share those keys.
    WriteStrings1(&Ini, "t", "pics", &W);
    EXPECT_EQ(Ini.ReadString("t", "picscount", ""), "2");
    EXPECT_EQ(Ini.ReadString("t", "1", ""), "y");
    TStringList R;
    ReadStrings1(&Ini, "t", "pics", &R);
    EXPECT_EQ(R.Text(), W.Text());
}

// ---- tokens ----------------------------------------------------------------------------------------

TEST(SkinTokens, TokensAreCutAtSeparatorsAndTrimmed) {
    // GetToken returns the token and shortens its argument, so a case needs both the token and
    // what is left.
    struct Case {
        const char* Text;
        const char* Token;
        const char* Rest;
    };
    // One separator is removed with the token. A leading blank or bracket therefore yields an
    // empty token, and "x = y" leaves "= y", where the equals sign is ordinary text.
    const Case Cases[] = {
        {"abc,def", "abc", "def"}, {" abc", "", "abc"},   {"abc", "abc", ""},
        {"a b:c", "a", "b:c"},     {"(1,2)", "", "1,2)"}, {"x = y", "x", "= y"},
    };
    for (const auto& C : Cases) {
        std::string S = C.Text;
        EXPECT_EQ(GetToken(S), C.Token) << C.Text;
        EXPECT_EQ(S, C.Rest) << C.Text;
    }
    std::string S = "a|b";
    EXPECT_EQ(GetToken(S, std::string("|")), "a");
    EXPECT_EQ(S, "b");
    // Long texts are scanned to the end.
    std::string Long(300, 'x');
    Long += ",tail";
    EXPECT_EQ(GetToken(Long).size(), 300u);
    EXPECT_EQ(Long, "tail");
}

TEST(SkinTokens, StringToRectNeverFails) {
    EXPECT_TRUE(Same(StringToRect("1,2,3,4"), TRect{1, 2, 3, 4}));
    EXPECT_TRUE(Same(StringToRect("1 2 3 4"), TRect{1, 2, 3, 4}));
    // Too few numbers give a null rectangle here, where GetRect would throw. Callers cannot tell
    // that from a real null rectangle.
    EXPECT_TRUE(Same(StringToRect("1,2,3"), NullRect()));
    EXPECT_TRUE(Same(StringToRect(RectToString(TRect{1, 2, 3, 4})), NullRect()));
}

// ---- stream strings --------------------------------------------------------------------------------

TEST(SkinStreams, StringsRoundTripAndDamagedLengthsAreRefused) {
    TMemoryStream M;
    WriteString(&M, "hello");
    WriteStringToStream("", &M);
    M.SetPosition(0);
    EXPECT_EQ(ReadString(&M), "hello");
    std::string S = "x";
    ReadStringFromStream(S, &M);
    EXPECT_EQ(S, "");

    // A string starts with a four-byte length, lowest byte first. The first sample reads as -1,
    // the second as 10, more than the stream has left.
    const unsigned char Negative[] = {0xFF, 0xFF, 0xFF, 0xFF, 'a'};
    const unsigned char TooLong[] = {10, 0, 0, 0, 'a', 'b'};
    for (const auto* Bytes : {Negative, TooLong}) {
        TMemoryStream Bad;
        // Both arrays have become plain pointers in the loop, so the size is given by hand. Five
        // bytes leave one character after the length, and the last one of TooLong stays out.
        Bad.WriteBuffer(Bytes, 5);
        Bad.SetPosition(0);
        EXPECT_THROW(ReadString(&Bad), EReadError);
    }
}

// ---- platform answers and colours ------------------------------------------------------------------

TEST(SkinPlatform, VersionTests) {
    // This is not a plain "at least 5.1" test: 5.2 is refused while 6.0 passes.
    EXPECT_FALSE(CheckWXP(TspOsVersion{5, 2}));
    EXPECT_TRUE(CheckWXP(TspOsVersion{5, 1}));
    EXPECT_TRUE(CheckWXP(TspOsVersion{6, 0}));
    EXPECT_TRUE(CheckW2KWXP(TspOsVersion{5, 0}));
    EXPECT_FALSE(CheckW2KWXP(TspOsVersion{4, 10}));
    EXPECT_TRUE(Is9XOS(TspOsVersion{4, 10}));
    EXPECT_FALSE(IsVistaOs(TspOsVersion{5, 1}));
    // This platform has layered windows and window alpha.
    EXPECT_TRUE(CheckW2KWXP());
    EXPECT_TRUE(IsVistaOs());
    EXPECT_FALSE(Is9XOS());
}

TEST(SkinPlatform, DarkerLowersEachChannel) {
    // The second argument is a percentage taken off each channel: half of 200, 100 and 50 gives
    // 100, 50 and 25. Above 100 the channels stop at 0 and do not wrap round.
    EXPECT_EQ(Darker(win::RGB(200, 100, 50), 50), static_cast<TColor>(win::RGB(100, 50, 25)));
    EXPECT_EQ(Darker(win::RGB(200, 100, 50), 0), static_cast<TColor>(win::RGB(200, 100, 50)));
    EXPECT_EQ(Darker(win::RGB(200, 100, 50), 200), static_cast<TColor>(win::RGB(0, 0, 0)));
    // A system colour is turned into its RGB value first, so even a change of 0 does not give back
    // the system constant.
    EXPECT_EQ(Darker(clBtnFace, 0), ColorToRGB(clBtnFace));
}

TEST(SkinPlatform, JpegNamesAreRecognisedWithCase) {
    // The extension may stand anywhere in the name, so "x.jpg.bmp" counts as JPEG, but upper case
    // does not. Passing a whole path would let a folder name decide.
    for (const char* Name : {"skin.jpg", "a.jpeg", "x.jpg.bmp"})
        EXPECT_TRUE(IsJpegFile(Name)) << Name;
    for (const char* Name : {"SKIN.JPG", "A.JPEG", "frame.bmp"})
        EXPECT_FALSE(IsJpegFile(Name)) << Name;
}

} // namespace
