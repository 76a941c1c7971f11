// The library's interface texts: the built-in list and the look-up by name.

#include "platform/core/Strings.h"
#include "skin/model/ResourceStrData.h"

#include <gtest/gtest.h>

namespace {

// Checks the look-up of texts in a list of NAME=text lines. One test reads the built-in texts,
// where case does not matter and an unknown or empty name gives an empty text. The other puts in
// lines of its own to show how repeated names and odd lines are read.
TEST(ResourceStrData, BuiltInTextsAreFoundWithoutRegardToCase) {
    TspResourceStrData Data(nullptr);
    EXPECT_EQ(Data.ResStrings()->Count(), 121);
    EXPECT_EQ(Data.CharSet, 1); // the default character set
    const std::pair<const char*, const char*> Cases[] = {
        {"MI_MINCAPTION", "Mi&nimize"},
        {"mi_mincaption", "Mi&nimize"},
        {"FLV_LOOKIN", "Look in: "},
        {"RESTORE_HINT", "Restore"},
        {"FIND_REPLACE_ALL", "Replace All"},
        {"CUSTOMCOLOR", "Custom..."},
        {"NO_SUCH_TEXT", ""},
        {"", ""},
    };
    for (const auto& [Name, Text] : Cases)
        EXPECT_EQ(Data.GetResStr(Name), Text) << Name;
}

TEST(ResourceStrData, TheFirstLineOfANameWinsAndItsTextRunsFromTheFirstEquals) {
    TspResourceStrData Data(nullptr);
    TStringList Lines;
    for (const char* L : {"NOEQUALS", "A=first=with=equals", "a=second", "EMPTY=", "B=x"})
        Lines.Add(L);
    // The lines given replace the built-in ones, so the count is 5 and MI_MINCAPTION gives an
    // empty text. Init then adds the built-in lines behind them, which makes MI_CLOSECAPTION
    // known.
    Data.SetResStrs(&Lines);
    EXPECT_EQ(Data.ResStrings()->Count(), 5);
    EXPECT_EQ(Data.GetResStr("a"), "first=with=equals");
    EXPECT_EQ(Data.GetResStr("EMPTY"), "");
    EXPECT_EQ(Data.GetResStr("NOEQUALS"), "");
    EXPECT_EQ(Data.GetResStr("MI_MINCAPTION"), "");
    Data.Init(); // appends; the earlier lines still win
    EXPECT_EQ(Data.ResStrings()->Count(), 5 + 121);
    EXPECT_EQ(Data.GetResStr("MI_CLOSECAPTION"), "&Close");
}

} // namespace
