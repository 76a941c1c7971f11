#include "tests/support/TestPaths.h"
#include "app/Multilang.h"
#include "app/VantlorSettings.h"
#include "platform/core/IniFiles.h"
#include "tests/app/AppFolder.h"

#include <gtest/gtest.h>

using testing_support::AppFolder;

namespace {

class MultilangTest : public ::testing::Test {
protected:
    void TearDown() override { FreeLangManager(); }

    void Language(const std::string& File, const std::string& Content) {
        FApp.Write("Lang/" + File, Content);
    }
    void SetLangIndex(const std::string& Value) {
        FApp.Write("Vantlor.ini", "[Settings]\nLangIndex=" + Value + "\n");
    }
    std::string SavedLangIndex() {
        return TIniFile(GetSettingsFilePath()).ReadString("Settings", "LangIndex", "(missing)");
    }
    std::vector<std::string> Names(const MultiLangManager& M) {
        std::vector<std::string> names;
        for (const LangFileInfo& info : M.Languages())
            names.push_back(info.Name);
        return names;
    }

    AppFolder FApp;
};

} // namespace

TEST_F(MultilangTest, ListsLanguageFilesSortedByteWise) {
    Language("z.ini", "[GENERAL]\nname=alpha\nauthor=A\n");
    Language("a.ini", "[GENERAL]\nname=Zulu\n");
    Language("b.ini", "[GENERAL]\nname=Unknow\n");
    Language("c.ini", "[GENERAL]\nname=unknow\n");
    Language("d.ini", "[GENERAL]\nauthor=nobody\n");
    Language("e.txt", "[GENERAL]\nname=Text\n");
    Language("f.ini/g.ini", "[GENERAL]\nname=Folder\n");
    MultiLangManager m;
    EXPECT_EQ(Names(m), (std::vector<std::string>{"Zulu", "alpha", "unknow"}));
    EXPECT_EQ(m.Languages()[0].Author, "Unknow");
    EXPECT_EQ(m.Languages()[0].FileName, FApp.Bin() + "Lang/a.ini");
    EXPECT_EQ(m.Languages()[1].Author, "A");
}

TEST_F(MultilangTest, LangIndexIsCheckedAndWrittenBack) {
    Language("one.ini", "[GENERAL]\nname=One\n[S]\n00=first language\n");
    Language("two.ini", "[GENERAL]\nname=Two\n[S]\n00=second language\n");
    Language("three.ini", "[GENERAL]\nname=Three\n[S]\n00=third language\n");
    struct Case {
        const char* stored;
        int index;
        const char* text;
    } cases[] = {
        {"1", 1, "third language"}, // sorted: One, Three, Two
        {"0", 0, "first language"}, {"-5", -1, "default"},   {"3", -1, "default"},
        {"-1", -1, "default"},      {"many", -1, "default"}, {nullptr, -1, "default"},
    };
    for (const Case& c : cases) {
        if (c.stored)
            SetLangIndex(c.stored);
        else
            DeleteFile(GetSettingsFilePath());
        {
            MultiLangManager m;
            EXPECT_EQ(m.LangIndex(), c.index) << (c.stored ? c.stored : "(no file)");
            EXPECT_EQ(m.GetString("S", "00", "default"), c.text) << (c.stored ? c.stored : "(no file)");
        }
        EXPECT_EQ(SavedLangIndex(), std::to_string(c.index)) << (c.stored ? c.stored : "(no file)");
    }
}

TEST_F(MultilangTest, LookUps) {
    Language("en.ini", "[GENERAL]\nname=English\n"
                       "[AUDIO_PRESET]\n00=Same\n100=Near CD\n05=\n01=first\n01=second\n"
                       "[audio_preset]\n00=lower-case copy\n"
                       "[OTHER]\nKey=Value\n");
    SetLangIndex("0");
    MultiLangManager m;
    struct Case {
        const char *section, *key, *expected;
    } cases[] = {
        {"AUDIO_PRESET", "00", "Same"},    {"AUDIO_PRESET", "100", "Near CD"},
        {"AUDIO_PRESET", "05", ""},        // a present empty text is not replaced by the default
        {"AUDIO_PRESET", "01", "first"},   // the first of two equal keys wins
        {"audio_preset", "00", "default"}, // sections are matched exactly
        {"OTHER", "key", "default"},       // and keys too
        {"OTHER", "Key", "Value"},         {"MISSING", "00", "default"},
        {"GENERAL", "name", "English"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.GetString(c.section, c.key, "default"), c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(m.GetString("MISSING", "00"), "");
}

TEST_F(MultilangTest, NoLanguageAndVanishedFiles) {
    MultiLangManager none;
    EXPECT_EQ(none.LangIndex(), -1);
    EXPECT_EQ(none.GetString("AUDIOSETTING_FORM", "00", "Encoder Settings"), "Encoder Settings");

    Language("x.ini", "[GENERAL]\nname=X\n[S]\n00=x\n");
    SetLangIndex("0");
    MultiLangManager vanished;
    EXPECT_EQ(vanished.GetString("S", "00", "d"), "x");
    none.LoadLanguage(7); // outside the list: no language, no harm
    EXPECT_EQ(none.LangIndex(), -1);

    // A file that went away between the listing and the load leaves every text at its default.
    Language("y.ini", "[GENERAL]\nname=Y\n[S]\n00=y\n");
    MultiLangManager listed;
    DeleteFile(FApp.Bin() + "Lang/y.ini");
    listed.LoadLanguage(1);
    EXPECT_EQ(listed.LangIndex(), 1);
    EXPECT_EQ(listed.GetString("S", "00", "d"), "d");
}

TEST_F(MultilangTest, ProcessWideManagerWritesItsIndexWhenFreed) {
    Language("x.ini", "[GENERAL]\nname=X\n[S]\n00=x\n");
    FApp.Write("Vantlor.ini", "[Settings]\nLangIndex=4\nShutdown=1\n");
    EXPECT_EQ(LangManager().GetString("S", "00", "d"), "d");
    EXPECT_EQ(&LangManager(), &LangManager());
    FreeLangManager();
    EXPECT_EQ(SavedLangIndex(), "-1");
    EXPECT_EQ(TIniFile(GetSettingsFilePath()).ReadString("Settings", "Shutdown", "?"), "1");
    FreeLangManager();
}

TEST_F(MultilangTest, UnwritableSettingsFileAtExitIsQuiet) {
    // An executable folder that has gone: writing LangIndex fails, and the exit goes on.
    SetExecutableFolderForTesting(FApp.Bin() + "gone/");
    CreateLangManager();
    EXPECT_NO_THROW(FreeLangManager());
    EXPECT_FALSE(DirectoryExists(FApp.Bin() + "gone"));
}

// A process that ends without FreeLangManager (a tool, a test) must not have the runtime destroy the
// manager at exit: by then the folder its index is written to may already be gone, and the write would
// land under a garbled name in whatever the current folder is.
TEST_F(MultilangTest, EndingWithoutFreeWritesNothing) {
    Language("x.ini", "[GENERAL]\nname=X\n");
    EXPECT_EXIT(
        {
            std::filesystem::current_path(FApp.Tmp());
            LangManager();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(std::filesystem::is_empty(FApp.Tmp()));
    EXPECT_FALSE(FileExists(GetSettingsFilePath()));
}

// The shipped English file: listed under its name, and every text in it reads back exactly as written.
TEST(ShippedLanguageTest, EnglishTextsReadBackAsWritten) {
    const std::string shipped = testing_support::BinDir() + "/Lang/English.ini";
    std::ifstream in(shipped);
    ASSERT_TRUE(in.good());

    AppFolder app;
    std::filesystem::create_directories(app.Bin() + "Lang");
    std::filesystem::copy_file(shipped, app.Bin() + "Lang/English.ini");
    app.Write("Vantlor.ini", "[Settings]\nLangIndex=0\n");
    MultiLangManager m;
    ASSERT_EQ(m.Languages().size(), 1u);
    EXPECT_EQ(m.Languages()[0].Name, "English");

    std::string line, section;
    int texts = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            section = line.substr(1, line.find(']') - 1);
            continue;
        }
        size_t eq = line.find('=');
        ASSERT_NE(eq, std::string::npos) << line;
        EXPECT_EQ(m.GetString(section, line.substr(0, eq), "(missing)"), line.substr(eq + 1))
            << section << " " << line;
        ++texts;
    }
    EXPECT_GT(texts, 0);
}
