/*
 * Checks the list of named custom colours: its default entries, the form its hexadecimal values
 * are brought into, and its round trip through an ini file. Colours are set as Name=Value lines,
 * saved to a section through a linked storage component, and loaded into a second object. That
 * link must be set before Load or Save is called, as both raise an error without it.
 */
#include "rz/base/RzCustomColors.h"
#include "rz/base/RzRegIniFile.h"
#include "tests/rz/base/RzStorageFixture.h"

#include <gtest/gtest.h>

using RzCustomColorsTest = RzStorageTest;

TEST_F(RzCustomColorsTest, SixteenWhiteEntriesAndSixDigitValues) {
    TRzCustomColors colors(nullptr);
    ASSERT_EQ(colors.Colors()->Count(), TRzCustomColors::kColorCount);
    for (int i = 0; i < TRzCustomColors::kColorCount; ++i) {
        EXPECT_EQ(colors.GetColorName(i), std::string("Color") + static_cast<char>('A' + i));
        EXPECT_EQ(colors.Colors()->ValueFromIndex(i), "FFFFFF");
    }

    TStringList lines;
    lines.Add("ColorA=1234");
    lines.Add("ColorB=abcdef");
    lines.Add("ColorC=1ff00ff"); // wider than a colour: the low 24 bits
    // The given lines replace the whole list, so three entries remain. Values are padded to six
    // digits and put in upper case.
    colors.SetColors(&lines);
    EXPECT_EQ(Lines(*colors.Colors()),
              (std::vector<std::string>{"ColorA=001234", "ColorB=ABCDEF", "ColorC=FF00FF"}));
    lines.Clear();
    lines.Add("ColorA=xyz");
    // A value that is not hexadecimal is refused here with an exception, whereas Load puts white
    // in its place.
    EXPECT_THROW(colors.SetColors(&lines), EConvertError);
}

TEST_F(RzCustomColorsTest, LoadAndSaveThroughStorage) {
    TRzCustomColors colors(nullptr);
    ExpectRaises([&] { colors.Load("Custom"); },
                 "Cannot load Custom Colors--No TRzRegIniFile component specified");
    ExpectRaises([&] { colors.Save("Custom"); },
                 "Cannot save Custom Colors--No TRzRegIniFile component specified");
    EXPECT_EQ(colors.Colors()->Count(), TRzCustomColors::kColorCount);

    // Created without an owner, so the test frees it itself at the end.
    auto* storage = new TRzRegIniFile(nullptr);
    storage->SetPath(FTmp / "colors.ini");
    colors.SetRegIniFile(storage);
    TStringList lines;
    lines.Add("ColorA=00FF00");
    lines.Add("ColorB=123");
    colors.SetColors(&lines);
    colors.Save("Custom");
    // A second reader on the same file shows what Save really wrote, and lets the test damage one
    // value behind the storage component.
    TIniFile ini(FTmp / "colors.ini");
    EXPECT_EQ(ini.ReadString("Custom", "ColorB", ""), "000123");

    // A damaged value becomes white; the others still load.
    ini.WriteString("Custom", "ColorA", "not a colour");
    TRzCustomColors loaded(nullptr);
    loaded.SetRegIniFile(storage);
    loaded.Load("Custom");
    // Only the two saved entries come back; the default ones are not kept beside them.
    EXPECT_EQ(Lines(*loaded.Colors()), (std::vector<std::string>{"ColorA=FFFFFF", "ColorB=000123"}));

    // The link goes with the storage component.
    storage->Free();
    EXPECT_EQ(colors.RegIniFile(), nullptr);
    EXPECT_EQ(loaded.RegIniFile(), nullptr);
}
