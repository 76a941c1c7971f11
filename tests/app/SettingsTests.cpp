/*
 * Follows the settings object through its life: GetVantlorSettings creates it from the ini file or
 * the defaults, the tests read or change its fields, and FreeVantlorSettings writes it back and
 * lets it go. The object is shared by the whole process, so each test has to end with it freed.
 * What was saved is judged by reading the file again, not by looking at the object.
 */
#include "app/Myshelllib.h"
#include "app/VantlorSettings.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Strings.h"
#include "tests/app/AppFolder.h"

#include <gtest/gtest.h>

using testing_support::AppFolder;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    // GoogleTest calls this before it destroys the fixture, so the last save still goes into this
    // test's folder. Without it the next test would be handed the object loaded here. A test that
    // has already freed the settings loses nothing, as a second call writes nothing.
    void TearDown() override { FreeVantlorSettings(); }

    // Opens the file anew, so it sees what is on disk, and returns the keys in the order the ini
    // reader lists them.
    std::vector<std::string> KeysOf(const std::string& Section) {
        TIniFile ini(GetSettingsFilePath());
        TStringList keys;
        ini.ReadSection(Section, &keys);
        std::vector<std::string> names;
        for (int i = 0; i < keys.Count(); ++i)
            names.push_back(keys.Get(i));
        return names;
    }

    AppFolder FApp;
};

} // namespace

TEST_F(SettingsTest, DefaultsWithoutAFile) {
    VantlorSettings* s = GetVantlorSettings();
    EXPECT_EQ(s->DefaultDVDRom, "");
    // Derived from the test's home folder, with a slash at the end.
    EXPECT_EQ(s->DefaultOutputFolder, FApp.Home() + "/Documents/Vantlor Output/");
    EXPECT_EQ(s->DefaultAudioLang, "English");
    EXPECT_EQ(s->DefaultSubtitleLang, "English");
    EXPECT_EQ(s->SingleFileSymbols, "<volumelabel>_T<title_index>[angle_index][clips_number]");
    EXPECT_EQ(s->MultiFilesSymbols, "<volumelabel>_T<title_index>[angle_index]_<clips_number>");
    EXPECT_EQ(s->ByChapterMultiFilesSymbols, "<volumelabel>_T<title_index>[angle_index]_C<chapter_index>");
    EXPECT_FALSE(s->Shutdown);
    EXPECT_TRUE(s->PreviewMovie);
    EXPECT_TRUE(s->OnlySelectMainMovie);
    EXPECT_FALSE(s->DontShowNotAvailableTitles);
    EXPECT_TRUE(s->ClearExistsTasks);
    EXPECT_EQ(GetVantlorSettings(), s) << "later calls return the same object";
    EXPECT_FALSE(FileExists(GetSettingsFilePath())) << "loading writes nothing";
}

TEST_F(SettingsTest, PresentValuesAndFaultyFlags) {
    // Texts and flags treat an empty value differently: an empty text is taken as it stands, while
    // a flag that is empty or no number falls back to its default.
    FApp.Write("Vantlor.ini", "[Settings]\n"
                              "SingleFileSymbols=\n"
                              "MultiFilesSymbols=<volumelabel>\\<title_index>\n"
                              "DefaultDVDRom=e:\n"
                              "Shutdown=yes\n"
                              "PreviewMovie=\n"
                              "OnlySelectMainMovie=0\n"
                              "DontShowNotAvailableTitles=-3\n"
                              "DefaultAudioLang=Deutsch\n");
    VantlorSettings* s = GetVantlorSettings();
    EXPECT_EQ(s->SingleFileSymbols, "") << "a present empty pattern stays empty";
    EXPECT_EQ(s->MultiFilesSymbols, "<volumelabel>\\<title_index>");
    EXPECT_EQ(s->DefaultDVDRom, "e:");
    EXPECT_FALSE(s->Shutdown) << "a flag that is no number keeps its default";
    // The default here is true, so this also shows that an empty flag is not simply read as 0.
    EXPECT_TRUE(s->PreviewMovie) << "an empty flag keeps its default";
    EXPECT_FALSE(s->OnlySelectMainMovie);
    EXPECT_TRUE(s->DontShowNotAvailableTitles) << "any non-zero number is true";
    EXPECT_EQ(s->DefaultAudioLang, "Deutsch");
    // The key is absent from the file, so the default stands beside the values that were read.
    EXPECT_EQ(s->DefaultSubtitleLang, "English");
}

TEST_F(SettingsTest, SaveWritesTheTwelveKeysAndKeepsTheRest) {
    // The comment, the other section and LangIndex are not the settings object's own, and a save
    // has to leave them in place.
    FApp.Write("Vantlor.ini", "; kept comment\n"
                              "[LastSettings]\n"
                              "LastOutputFormat=9\n"
                              "[Settings]\n"
                              "LangIndex=2\n"
                              "Shutdown=1\n");
    VantlorSettings* s = GetVantlorSettings();
    // The default is false, so true can only come from the file.
    EXPECT_TRUE(s->Shutdown);
    s->Shutdown = false;
    s->DefaultOutputFolder = "/music/out/";
    s->ClearExistsTasks = false;
    // This call is what saves. From here on the checks go through the file or a newly fetched
    // pointer, no longer through s.
    FreeVantlorSettings();

    // Thirteen entries: the twelve saved keys and LangIndex. Keys already in the file keep their
    // place, so LangIndex and Shutdown come first, and the missing ones are added after them.
    const std::vector<std::string> expectedKeys = {"LangIndex",
                                                   "Shutdown",
                                                   "DefaultDVDRom",
                                                   "DefaultOutputFolder",
                                                   "SingleFileSymbols",
                                                   "MultiFilesSymbols",
                                                   "ByChapterMultiFilesSymbols",
                                                   "PreviewMovie",
                                                   "OnlySelectMainMovie",
                                                   "DontShowNotAvailableTitles",
                                                   "DefaultAudioLang",
                                                   "DefaultSubtitleLang",
                                                   "ClearExistsTasks"};
    EXPECT_EQ(KeysOf("Settings"), expectedKeys);
    TIniFile ini(GetSettingsFilePath());
    EXPECT_EQ(ini.ReadString("Settings", "Shutdown", "?"), "0");
    EXPECT_EQ(ini.ReadString("Settings", "ClearExistsTasks", "?"), "0");
    EXPECT_EQ(ini.ReadString("Settings", "PreviewMovie", "?"), "1");
    EXPECT_EQ(ini.ReadString("Settings", "DefaultOutputFolder", "?"), "/music/out/");
    EXPECT_EQ(ini.ReadString("Settings", "LangIndex", "?"), "2");
    EXPECT_EQ(ini.ReadString("LastSettings", "LastOutputFormat", "?"), "9");
    // Searching backwards from position 0 can match only at the very start, so the comment must
    // still be the first line.
    EXPECT_EQ(FApp.Read("Vantlor.ini").rfind("; kept comment\n", 0), 0u);

    // A fresh start reads back what was saved.
    VantlorSettings* again = GetVantlorSettings();
    EXPECT_EQ(again->DefaultOutputFolder, "/music/out/");
    EXPECT_FALSE(again->ClearExistsTasks);
    EXPECT_FALSE(again->Shutdown);
}

TEST_F(SettingsTest, FreeingTwiceSavesOnce) {
    GetVantlorSettings();
    // Writes the file even though no field was changed.
    FreeVantlorSettings();
    ASSERT_TRUE(FileExists(GetSettingsFilePath()));
    // With the file gone, a second save would show itself by creating it again.
    DeleteFile(GetSettingsFilePath());
    FreeVantlorSettings();
    EXPECT_FALSE(FileExists(GetSettingsFilePath()));
}
