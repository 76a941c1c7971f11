/*
 * Temporary, documents, desktop and home folders are resolved against a made-up HOME, with the
 * environment overridden for the length of each test. The parameterised test walks the order of
 * sources for the documents folder: the user-dirs.dirs file, then the environment variable, then
 * HOME/Documents, and finally HOME. A few answers of the locale call are checked at the end.
 */
#include "platform/sys/Folders.h"
#include "platform/sys/Locale.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestNames.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using testing_support::ScopedEnv;
using testing_support::TempFolder;
namespace fs = std::filesystem;

TEST(TempFolderTest, TempPathFollowsTmpdirWhenItExists) {
    TempFolder tmp;
    {
        // The block ends this override before the next one for the same variable begins.
        ScopedEnv env("TMPDIR", tmp.Path());
        EXPECT_EQ(win::GetTempPath(), tmp.Path() + "/");
        EXPECT_EQ(win::GetLongPathName(win::GetTempPath()), tmp.Path() + "/");
    }
    // A TMPDIR that names no existing folder is passed over in favour of /tmp/. The result ends in
    // a slash either way.
    ScopedEnv gone("TMPDIR", tmp / "missing");
    EXPECT_EQ(win::GetTempPath(), "/tmp/");
}

// One arrangement of the sources and the folder expected from it. The test turns each field into
// files, folders or variables before asking.
struct DocumentsCase {
    const char* what;
    const char* userDirsLine; // nullptr: no user-dirs.dirs file
    const char* envDocuments; // nullptr: variable unset
    bool makeHomeDocuments;
    bool create;
    const char* expected; // relative to HOME; "" is HOME itself
};

// GoogleTest finds this by argument-dependent lookup and prints the case's text instead of its raw
// bytes, so it must stay in the same namespace as DocumentsCase.
void PrintTo(const DocumentsCase& c, std::ostream* os) {
    *os << c.what;
}

class DocumentsFolderTest : public ::testing::TestWithParam<DocumentsCase> {};

TEST_P(DocumentsFolderTest, ResolvesLikeTheDesktop) {
    const DocumentsCase& c = GetParam();
    TempFolder home;
    // These two folders exist in every case. "New Docs" is never made here, so finding it proves
    // that the call created it.
    fs::create_directories(home / "config");
    fs::create_directories(home / "Papers");
    if (c.userDirsLine) {
        // The comment and the desktop line come first, so the reader has to skip lines that are
        // not about the documents folder.
        std::ofstream(home / "config/user-dirs.dirs") << "# written by the desktop\n"
                                                      << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                      << c.userDirsLine << "\n";
    }
    if (c.makeHomeDocuments) fs::create_directories(home / "Documents");
    ScopedEnv h("HOME", home.Path());
    ScopedEnv cfg("XDG_CONFIG_HOME", home / "config");
    // Without a value the variable is unset, which keeps the setting of the machine running the
    // tests out of the result. A null pointer must not reach the std::string constructor, hence
    // the choice.
    ScopedEnv docs("XDG_DOCUMENTS_DIR",
                   c.envDocuments ? std::optional<std::string>(std::string(c.envDocuments)) : std::nullopt);

    // An empty expectation means HOME itself, without the trailing slash that joining an empty
    // name could add.
    std::string expected = *c.expected ? home / c.expected : home.Path();
    EXPECT_EQ(win::SHGetSpecialFolderPath(nullptr, win::CSIDL_PERSONAL, c.create), expected) << c.what;
    // The answer has to be an existing folder even when creating is not allowed. That is why a
    // missing "New Docs" falls back to Documents in one case, and a missing Documents to HOME in
    // another.
    EXPECT_TRUE(fs::is_directory(expected)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentsFolderTest,
    ::testing::Values(DocumentsCase{"user dirs with $HOME", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"", nullptr,
                                    true, false, "Papers"},
                      DocumentsCase{"user dirs beat the environment", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"",
                                    "/nowhere", false, false, "Papers"},
                      DocumentsCase{"user dirs with a missing folder, created",
                                    "XDG_DOCUMENTS_DIR=\"${HOME}/New Docs/\"", nullptr, false, true,
                                    "New Docs"},
                      DocumentsCase{"user dirs with a missing folder, not created",
                                    "XDG_DOCUMENTS_DIR=\"$HOME/New Docs\"", nullptr, true, false,
                                    "Documents"},
                      DocumentsCase{"no file: the environment", nullptr, "", true, false, "Documents"},
                      DocumentsCase{"file without the line: HOME/Documents", "XDG_MUSIC_DIR=\"$HOME/Music\"",
                                    nullptr, true, false, "Documents"},
                      DocumentsCase{"no Documents, created", nullptr, nullptr, false, true, "Documents"},
                      DocumentsCase{"no Documents, not created: HOME", nullptr, nullptr, false, false, ""}),
    testing_support::NamedBy<&DocumentsCase::what>());

TEST(DocumentsFolderTest, EnvironmentVariableIsUsedWithoutAFile) {
    TempFolder home;
    fs::create_directories(home / "Elsewhere");
    ScopedEnv h("HOME", home.Path());
    // The config folder is never made in this test, so there is no user-dirs.dirs and the variable
    // decides.
    ScopedEnv cfg("XDG_CONFIG_HOME", home / "config");
    ScopedEnv docs("XDG_DOCUMENTS_DIR", home / "Elsewhere");
    EXPECT_EQ(win::SHGetSpecialFolderPath(nullptr, win::CSIDL_PERSONAL, true), home / "Elsewhere");
}

TEST(DocumentsFolderTest, UnknownFolderKindIsEmpty) {
    EXPECT_EQ(win::SHGetSpecialFolderPath(nullptr, 0x0026, true), "");
}

// The desktop and home folders beside the documents folder; the desktop resolves like the documents.
TEST(DocumentsFolderTest, DesktopAndHomeFolders) {
    TempFolder home;
    fs::create_directories(home / "config");
    fs::create_directories(home / "On Top");
    std::ofstream(home / "config/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/On Top\"\n";
    // HOME is given with a trailing slash here, and the expected paths show that it is neither
    // doubled nor kept.
    ScopedEnv h("HOME", home.Path() + "/");
    ScopedEnv cfg("XDG_CONFIG_HOME", home / "config");
    ScopedEnv desk("XDG_DESKTOP_DIR", std::nullopt);
    EXPECT_EQ(win::SHGetSpecialFolderPath(nullptr, win::CSIDL_DESKTOP, false), home / "On Top");
    EXPECT_EQ(win::SHGetSpecialFolderPath(nullptr, win::CSIDL_PROFILE, false), home.Path());
    // Removing the file changes the next answer, so the file has to be read again on each call.
    // With no Desktop folder the answer is HOME, until creating is allowed and HOME/Desktop is
    // made.
    fs::remove(home / "config/user-dirs.dirs");
    EXPECT_EQ(win::SHGetSpecialFolderPath(nullptr, win::CSIDL_DESKTOP, false), home.Path());
    EXPECT_EQ(win::SHGetSpecialFolderPath(nullptr, win::CSIDL_DESKTOP, true), home / "Desktop");
    EXPECT_TRUE(fs::is_directory(home / "Desktop"));
}

TEST(LocaleTest, UsEnglishLanguageName) {
    EXPECT_EQ(win::GetLocaleInfo(win::LOCALE_EN_US, win::LOCALE_SLANGUAGE), "English");
    // A locale or an information type that is not supported gives an empty string.
    EXPECT_EQ(win::GetLocaleInfo(1031, win::LOCALE_SLANGUAGE), "");
    EXPECT_EQ(win::GetLocaleInfo(win::LOCALE_EN_US, 0x1001), "");
}
