// The stores' lifetime: made when the process starts, the settings and LangIndex written back to
// the settings file when the process ends, whatever the way it ends, and an exit that cannot write
// the file goes on quietly.
#include "app/AppStores.h"
#include "app/Multilang.h"
#include "app/VantlorSettings.h"
#include "platform/core/Files.h"
#include "platform/core/IniFiles.h"
#include "tests/app/AppFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

using testing_support::AppFolder;

namespace {

constexpr int kEarlyExitCode = 255; // the process's -1 when the environment file is missing

class AppStoresTest : public ::testing::Test {
protected:
    ~AppStoresTest() override {
        FreeLangManager();
        FreeVantlorSettings();
    }

    AppFolder app;
};

// A process that makes the stores as its start-up does, changes a setting and ends through exit
// (as the start-up routine's early return does); the exit writes both stores' keys.
TEST_F(AppStoresTest, TheSettingsFileIsWrittenWhenTheProcessEnds) {
    app.Write("Lang/a.ini", "[GENERAL]\nname=Alpha\n");
    app.Write("Lang/b.ini", "[GENERAL]\nname=Beta\n");
    app.Write("Vantlor.ini", "[Settings]\nLangIndex=1\n");
    pid_t child = fork();
    if (child == 0) {
        static AppStores stores; // owned for the run of the process, gone with its exit
        GetVantlorSettings()->DefaultDVDRom = "e:";
        LangManager().LoadLanguage(0);
        std::exit(kEarlyExitCode);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kEarlyExitCode);

    TIniFile ini(GetSettingsFilePath());
    EXPECT_EQ(ini.ReadString(kSettingsSection, "DefaultDVDRom", "(missing)"), "e:");
    EXPECT_EQ(ini.ReadString(kSettingsSection, kLangIndexKey, "(missing)"), "0");
    // Every setting is written, not only the changed one.
    EXPECT_EQ(ini.ReadString(kSettingsSection, "ClearExistsTasks", "(missing)"), "1");
}

TEST_F(AppStoresTest, ChangesStayInMemoryUntilTheStoresGo) {
    {
        AppStores stores;
        GetVantlorSettings()->DefaultDVDRom = "d:";
        EXPECT_FALSE(FileExists(GetSettingsFilePath()));
    }
    TIniFile ini(GetSettingsFilePath());
    EXPECT_EQ(ini.ReadString(kSettingsSection, "DefaultDVDRom", "?"), "d:");
    EXPECT_EQ(ini.ReadString(kSettingsSection, kLangIndexKey, "?"), "-1");
}

TEST_F(AppStoresTest, AnUnwritableSettingsFileEndsTheStoresQuietly) {
    // An executable folder that has gone: writing fails, and the exit goes on quietly.
    SetExecutableFolderForTesting(app.Bin() + "gone/");
    { AppStores stores; }
    SetExecutableFolderForTesting(app.Bin());
    GetVantlorSettings(); // a new object: the old one went with the failed save
    FreeVantlorSettings();
    EXPECT_TRUE(FileExists(GetSettingsFilePath()));
}

} // namespace
