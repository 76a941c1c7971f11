/*
 * Checks how BuildOutputFileName expands a name pattern with the values of an OutputNameInfo, then
 * the helpers for text, times and folders that go with it. Most cases are rows of NameCase:
 * MakeInfo packs a row into the info structure, and one parameterized test compares the expanded
 * name with the expected one. Three instantiations feed that test, for the default patterns, for
 * the rules of single tokens, and for disc texts that hold separators or tokens. Plain tests cover
 * what a row cannot express: the reported counter position, the subtitle kind table and the bounds
 * of the fixed-size language fields.
 */
#include "app/Myshelllib.h"
#include "engine/dvd/DVDEngine.h"
#include "tests/app/AppFolder.h"
#include "tests/support/TestNames.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// The bracketed tokens bring their own underscore and give text only from the second angle or the
// second clip on, so no separator stands before them: 1 clip gives "DISC_T01", 3 clips give
// "DISC_T01_Clips03".
const char* const kSingleFile = "<volumelabel>_T<title_index>[angle_index][clips_number]";
// The angle-bracket form of the clips token gives its number even for 0 or 1, so the underscore
// before it is part of the pattern.
const char* const kMultiFiles = "<volumelabel>_T<title_index>[angle_index]_<clips_number>";
const char* const kByChapter = "<volumelabel>_T<title_index>[angle_index]_C<chapter_index>";

// Title, angle and chapter count from zero and appear in the name one higher, while clips is a
// plain count that appears as it is: title 2 with clips 4 gives "DISC_T03_04". The text in what
// also feeds the name generator of the instantiations, and GoogleTest needs distinct names within
// one of them.
struct NameCase {
    const char* what;
    std::string pattern;
    std::string label;
    int title, angle, chapter, clips;
    std::string audioLang;
    int audioKind;
    std::string subtitleLang;
    int subtitleKind;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NameCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.what;
}

OutputNameInfo MakeInfo(const NameCase& c) {
    // The braces zero the whole structure, so a field not set below reads as zero or as an empty
    // text.
    OutputNameInfo info{};
    info.TitleIndex = c.title;
    info.AngleIndex = c.angle;
    info.ChapterIndex = c.chapter;
    info.ClipsNumber = c.clips;
    // The language fields are character arrays of fixed size. The setter gets that size because it
    // cuts a longer text to leave room for the closing zero.
    SetOutputNameLangText(info.AudioLanguage, sizeof info.AudioLanguage, c.audioLang);
    info.AudioKind = static_cast<std::uint8_t>(c.audioKind);
    SetOutputNameLangText(info.SubtitleLanguage, sizeof info.SubtitleLanguage, c.subtitleLang);
    info.SubtitleKind = static_cast<std::uint8_t>(c.subtitleKind);
    return info;
}

class OutputNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(OutputNameTest, Expands) {
    const NameCase& c = GetParam();
    EXPECT_EQ(BuildOutputFileName(c.pattern, c.label, MakeInfo(c)), c.expected);
}

const std::string kAllLang = "<audio_lang>-<audio_ext>-<subtitle_lang>-<subtitle_ext>";

// Two digits are the least width, not a limit: title 122 and chapter 998 come out as T123 and
// C999.
INSTANTIATE_TEST_SUITE_P(
    DefaultPatterns, OutputNameTest,
    ::testing::Values(
        NameCase{"single file", kSingleFile, "DISC", 0, 0, 0, 1, "", 0, "", 0, "DISC_T01"},
        NameCase{"second angle", kSingleFile, "DISC", 0, 1, 0, 1, "", 0, "", 0, "DISC_T01_Angle02"},
        NameCase{"three clips", kSingleFile, "DISC", 0, 0, 0, 3, "", 0, "", 0, "DISC_T01_Clips03"},
        NameCase{"several files", kMultiFiles, "DISC", 2, 0, 0, 4, "", 0, "", 0, "DISC_T03_04"},
        NameCase{"by chapter", kByChapter, "DISC", 0, 0, 4, 1, "", 0, "", 0, "DISC_T01_C05"},
        NameCase{"three-digit numbers", kByChapter, "DISC", 122, 0, 998, 1, "", 0, "", 0, "DISC_T123_C999"}),
    testing_support::NamedBy<&NameCase::what>());

// A token is replaced at its first occurrence only, and a kind without a name still uses that
// occurrence up, so "<subtitle_ext>|<subtitle_ext>" with kind 4 leaves "|<subtitle_ext>". Clips -3
// prints as "-3" and, not being above 1, adds nothing for the bracketed form. Trimming comes after
// the expansion: a label of two blanks ends up at the start of the name and vanishes, leaving
// "_T01". Characters such as a colon or an asterisk in the pattern itself pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Tokens, OutputNameTest,
    ::testing::Values(
        NameCase{"only the first occurrence", "<title_index>-<title_index>", "", 4, 0, 0, 0, "", 0, "", 0,
                 "05-<title_index>"},
        NameCase{"both angle forms, first angle", "<angle_index>[angle_index]", "", 0, 0, 0, 0, "", 0, "", 0,
                 "01"},
        NameCase{"both angle forms, third angle", "<angle_index>[angle_index]", "", 0, 2, 0, 0, "", 0, "", 0,
                 "03_Angle03"},
        NameCase{"clips 0", "<clips_number>[clips_number]", "", 0, 0, 0, 0, "", 0, "", 0, "00"},
        NameCase{"clips 1", "<clips_number>[clips_number]", "", 0, 0, 0, 1, "", 0, "", 0, "01"},
        NameCase{"clips 2", "<clips_number>[clips_number]", "", 0, 0, 0, 2, "", 0, "", 0, "02_Clips02"},
        NameCase{"negative clips", "<clips_number>[clips_number]", "", 0, 0, 0, -3, "", 0, "", 0, "-3"},
        NameCase{"languages and kinds", kAllLang, "", 0, 0, 0, 0, "English", 2, "French", 1,
                 "English-Visually "
                 "Impaired-French-Normal Captions"},
        NameCase{"director's comments 3", "<audio_ext>|<subtitle_ext>", "", 0, 0, 0, 0, "", 3, "", 13,
                 "Director's Comments|Director's Comments"},
        NameCase{"director's comments 4", "<audio_ext>|<subtitle_ext>", "", 0, 0, 0, 0, "", 4, "", 14,
                 "Director's Comments|Large-Sized Director's Comments"},
        NameCase{"unnamed audio kind", "A<audio_ext>B", "", 0, 0, 0, 0, "", 1, "", 0, "AB"},
        NameCase{"unnamed subtitle kinds", "<subtitle_ext>|<subtitle_ext>", "", 0, 0, 0, 0, "", 0, "", 4,
                 "|<subtitle_ext>"},
        NameCase{"blanks trimmed", "  <volumelabel> ", "DISC", 0, 0, 0, 0, "", 0, "", 0, "DISC"},
        NameCase{"blank label trimmed away", "<volumelabel>_T<title_index>", "  ", 0, 0, 0, 0, "", 0, "", 0,
                 "_T01"},
        NameCase{"other text kept", "My:Disc*<title_index>?", "", 0, 0, 0, 0, "", 0, "", 0, "My:Disc*01?"}),
    testing_support::NamedBy<&NameCase::what>());

// Texts from the disc stay inside one file name; the pattern's own separators still make folders.
INSTANTIATE_TEST_SUITE_P(
    UnsafeValues, OutputNameTest,
    ::testing::Values(
        NameCase{"slashes in the label", "<volumelabel>\\T<title_index>", "A/B\\C", 0, 0, 0, 0, "", 0, "", 0,
                 "A_B_C\\T01"},
        NameCase{"slashes in the languages", "<audio_lang>/<subtitle_lang>", "", 0, 0, 0, 0, "Eng/lish", 0,
                 "..\\x", 0, "Eng_lish/.._x"},
        NameCase{"a label of dots", "<volumelabel>/T<title_index>", "..", 0, 0, 0, 0, "", 0, "", 0, "__/T01"},
        NameCase{"control characters", "<volumelabel>", "A\tB\x7F", 0, 0, 0, 0, "", 0, "", 0, "A_B_"},
        NameCase{"a label holding a token", kSingleFile, "<title_index>[clips_number]", 1, 0, 0, 5, "", 0, "",
                 0, "<title_index>[clips_number]_T02_Clips05"},
        NameCase{"a language holding a token", "<audio_lang><subtitle_lang>", "", 0, 0, 0, 0,
                 "<subtitle_lang>", 0, "German", 0, "<subtitle_lang>German"},
        NameCase{"a token made up around an empty label", "<title_<volumelabel>index>", "", 6, 0, 0, 0, "", 0,
                 "", 0, "07"}),
    testing_support::NamedBy<&NameCase::what>());

// Where the piece's counter stands in a name, which a name too long for a file keeps: the first of the
// counting tokens that gave any text, after the blanks at the start are trimmed.
TEST(OutputNameTest, TheCounterIsFoundWhereItStands) {
    struct Case {
        const char* What;
        std::string Pattern;
        int Chapter, Clips;
        std::string Name;
        // A zero-based offset into the finished name, or npos when no counting token gave text. It
        // marks the start of the inserted text: in "DISC_T01_C05" that is the digit at 10, as "_C"
        // belongs to the pattern, but in "DISC_T01_Clips03" it is the underscore at 8, which the
        // token brought along. In "  x<chapter_index> " the token stands at 3, and trimming two
        // blanks moves it to 1.
        std::size_t CounterAt;
    };
    const Case Cases[] = {
        {"by chapter", kByChapter, 4, 1, "DISC_T01_C05", 10},
        {"several files", kMultiFiles, 0, 4, "DISC_T01_04", 9},
        {"three clips", kSingleFile, 0, 3, "DISC_T01_Clips03", 8},
        {"one clip: no counter", kSingleFile, 0, 1, "DISC_T01", std::string::npos},
        {"the first counter", "<clips_number>-<chapter_index>", 2, 7, "07-03", 0},
        {"after trimmed blanks", "  x<chapter_index> ", 0, 0, "x01", 1},
        {"no counting token", "<volumelabel>_T<title_index>", 0, 0, "DISC_T01", std::string::npos},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        OutputNameInfo Info{};
        Info.ChapterIndex = C.Chapter;
        Info.ClipsNumber = C.Clips;
        // Starts at a value other than npos, so the rows without a counter pass only if the call
        // stores npos itself.
        std::size_t At = 0;
        EXPECT_EQ(BuildOutputFileName(C.Pattern, "DISC", Info, &At), C.Name);
        EXPECT_EQ(At, C.CounterAt);
    }
}

TEST(OutputNameTest, SubtitleKindTable) {
    // Holds the named kinds together with the gaps between them and the largest value of the byte,
    // 255. A kind outside the named ones gives an empty text rather than a number or a
    // placeholder.
    const std::pair<int, const char*> kinds[] = {{0, ""},
                                                 {1, "Normal Captions"},
                                                 {2, "Big Captions"},
                                                 {3, "Captions For Children"},
                                                 {4, ""},
                                                 {5, "Normal Closed Captions"},
                                                 {6, "Big Closed Captions"},
                                                 {7, "Closed Captions For Children"},
                                                 {8, ""},
                                                 {9, "Forcedly Activated"},
                                                 {10, ""},
                                                 {11, ""},
                                                 {12, ""},
                                                 {13, "Director's Comments"},
                                                 {14, "Large-Sized Director's Comments"},
                                                 {15, "Director's Comments for Children"},
                                                 {16, ""},
                                                 {255, ""}};
    for (auto [kind, text] : kinds) {
        OutputNameInfo info{};
        info.SubtitleKind = static_cast<std::uint8_t>(kind);
        // The square brackets keep the ends of the text away from the trimming of the name, so a
        // stray blank in a kind's text would show.
        EXPECT_EQ(BuildOutputFileName("[<subtitle_ext>]", "", info), std::string("[") + text + "]") << kind;
    }
}

TEST(OutputNameTest, LanguageFieldsAreReadOnlyToTheirEnd) {
    OutputNameInfo info{};
    const size_t size = sizeof info.AudioLanguage;
    std::memset(info.AudioLanguage, 'a', size); // no zero byte at all
    // Not zero, so a reader that ran on from the full array into this byte would find no
    // terminator here. It is also compared again after the oversized write below.
    info.AudioKind = 'K';
    std::memset(info.SubtitleLanguage, 's', sizeof info.SubtitleLanguage);
    info.SubtitleKind = 'L';
    EXPECT_EQ(OutputNameLangText(info.AudioLanguage, size), std::string(size, 'a'));
    EXPECT_EQ(BuildOutputFileName("<subtitle_lang>", "", info),
              std::string(sizeof info.SubtitleLanguage, 's'));

    // The text is longer than the field, so the setter keeps size - 1 characters and uses the last
    // byte for the closing zero. The kind must come through unchanged.
    SetOutputNameLangText(info.AudioLanguage, size, std::string(300, 'x'));
    EXPECT_EQ(OutputNameLangText(info.AudioLanguage, size), std::string(size - 1, 'x'));
    EXPECT_EQ(info.AudioKind, 'K');
}

// The search is case-sensitive, and an empty search text leaves the source as it is. The inserted
// text is not searched again, so replacing "<t>" by "<t><t>" ends after one step. Blanks around a
// removed part stay, which leaves two in "Real  codec".
TEST(ReplaceFirstTest, Cases) {
    struct Case {
        const char *source, *find, *replacement, *expected;
    } cases[] = {
        {"a-b-a", "a", "X", "X-b-a"}, {"Real (music) codec", "(music)", "", "Real  codec"},
        {"abc", "", "X", "abc"},      {"abc", "d", "X", "abc"},
        {"ABC", "b", "X", "ABC"},     {"abcabc", "abc", "", "abc"},
        {"", "a", "X", ""},           {"xx<t>", "<t>", "<t><t>", "xx<t><t>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceFirst(c.source, c.find, c.replacement), c.expected) << c.source << " / " << c.find;
}

TEST(FormatSecondsHMSTest, Cases) {
    // The blank at the end belongs to the result. Hours have at least two digits and grow as
    // needed without wrapping into days: 4294967295 is 1193046 * 3600 + 1695, and 1695 seconds are
    // 28:15.
    const std::pair<unsigned, const char*> cases[] = {
        {0, "00:00:00 "},         {59, "00:00:59 "},
        {61, "00:01:01 "},        {3599, "00:59:59 "},
        {3600, "01:00:00 "},      {360000, "100:00:00 "},
        {3600000, "1000:00:00 "}, {4294967295u, "1193046:28:15 "}};
    for (auto [seconds, text] : cases)
        EXPECT_EQ(FormatSecondsHMS(seconds), text) << seconds;
}

TEST(ShellFoldersTest, HelpFileAndFoldersFollowTheInstallation) {
    // Has to exist before the folder functions are called, since the expected paths lie inside its
    // folders.
    testing_support::AppFolder app;
    EXPECT_EQ(GetHelpFilePath(), app.Bin() + "VantlorHelp.chm");
    // The temporary folder ends in a slash and the documents folder does not, which matters to
    // code that appends a file name.
    EXPECT_EQ(GetTempFolder(), app.Tmp() + "/");
    // The documents folder is made when the user has none yet.
    EXPECT_EQ(GetMyDocumentsFolder(), app.Home() + "/Documents");
    EXPECT_TRUE(DirectoryExists(app.Home() + "/Documents"));
}

} // namespace
