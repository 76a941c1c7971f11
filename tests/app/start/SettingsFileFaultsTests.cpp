// The settings file through a whole run of the program (start-up, main window, exit) when it cannot be
// read or written: a file the user may not read starts the program on its defaults, the main window's
// status bar names the file and why, and the exit leaves the file as it was; a write at exit that
// fails (a file-size limit, a full disk) leaves the earlier file byte for byte; a settings file that is
// a symbolic link is written at the file it points at and stays a link. A write that fails while the
// program runs (Output Format -> OK) is told, naming the file and why, and the program goes on; in a
// folder the user may not write, the user's own writable settings file is written in place and a
// read-only one is left as it was. Each case runs in a process of its own, the test program started
// afresh, whose threads are all its own: as an ordinary user, with a disk of its own, or with a
// file-size limit.
#include "app/VantlorSettings.h"
#include "app/start/Version.h"
#include "conversion/main/MainFrm.h"
#include "output/settings/OutputSettingsFrm.h"
#include "platform/core/Files.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinStatusBar.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestNames.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::AppHarness;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t SmallDiskBytes = 64 * 1024;
constexpr std::size_t kDiskBlock = 4096; // what the small disk gives a file at a time
constexpr rlim_t FileSizeLimit = 8192;

// A settings file a user has kept for a while: larger than the limit, with keys of another section.
std::string EarlierSettings() {
    std::string Text = "; kept by hand\n[Settings]\nDefaultDVDRom=e:\nLangIndex=0\n\n[Notes]\n";
    for (int I = 0; Text.size() < 59791; ++I)
        Text += "Note" + std::to_string(I) + "=a line the user wrote\n";
    return Text;
}

std::string ReadFile(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

std::string StatusBar() {
    auto* Main = dynamic_cast<TMainForm*>(Application->MainForm());
    return Main ? Main->StatusPanel->Caption() : "<no main window>";
}

// A folder of the test's own, outside the program's runtime folder, gone with the test.
std::string Scratch;

// The disk of the full-disk case, mounted in the child's own view of the file system.
std::string DiskFolder() {
    return Scratch + "/disk";
}

struct TSettingsCase {
    const char* Name;
    // In the child, before the harness: who runs and on which disk; then the settings file, made in the
    // harness's runtime folder; then the fault, just before the run.
    std::function<void()> Enter;
    std::function<void(AppHarness& H)> Make;
    std::function<void()> Strike;
    // In the running program, and after its exit.
    std::function<void()> During;
    std::function<void(AppHarness& H)> After;
    // The system's reason the exit's write failed, which the exit tells on stderr; nullptr: none.
    const char* ToldAtExit = nullptr;
};

class SettingsFileFaults : public testing::TestWithParam<TSettingsCase> {};

// Names the test's folder to the test program started afresh, which runs the case (RunsAfresh).
constexpr const char* kScratchVariable = "VANTLOR_SETTINGS_SCRATCH";

// Whether this process is the test program started afresh for the running case, which then runs it
// with Scratch its starter's folder; where it is not, it starts that program and waits for it.
bool RunsAfresh() {
    if (const char* Given = std::getenv(kScratchVariable)) {
        Scratch = Given;
        return true;
    }
    testing_support::TempFolder Folder;
    testing_support::ExpectTestAgain(testing_support::CurrentTestName(),
                                     {std::string(kScratchVariable) + "=" + Folder.Path()});
    return false;
}

TEST_P(SettingsFileFaults, TheEarlierFileIsNeverLost) {
    const TSettingsCase& C = GetParam();
    if (!RunsAfresh()) return;
    if (C.Enter) C.Enter();
    AppHarness H;
    C.Make(H);
    if (C.Strike) C.Strike();
    bool Ran = false;
    // What the exit says on stderr.
    testing::internal::CaptureStderr();
    const int Status = H.Run([&] {
        Ran = true;
        if (C.During) C.During();
    });
    const std::string Told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Status, 0);
    EXPECT_TRUE(Ran);
    EXPECT_TRUE(H.Messages.empty()) << H.Messages.front().Text;
    if (C.ToldAtExit)
        EXPECT_NE(
            Told.find("vantlor: Unable to write to " + GetSettingsFilePath() + " (" + C.ToldAtExit + ")\n"),
            std::string::npos)
            << Told;
    else
        EXPECT_EQ(Told.find("Unable to write"), std::string::npos) << Told;
    C.After(H);
}

const TSettingsCase kSettingsCases[] = {
    {"the user may not read it",
     [] { testing_support::BecomeOrdinaryUser(); },
     [](AppHarness& H) {
         H.Folder().Write("Vantlor.ini", EarlierSettings());
         ASSERT_EQ(::chmod(GetSettingsFilePath().c_str(), 0200), 0);
     },
     {},
     [] {
         EXPECT_EQ(GetVantlorSettings()->DefaultDVDRom, "");
         EXPECT_EQ(StatusBar(),
                   "Cannot read " + GetSettingsFilePath() +
                       " (Permission denied): the defaults are used and the file is left as it is");
     },
     [](AppHarness& H) {
         ASSERT_EQ(::chmod(GetSettingsFilePath().c_str(), 0600), 0);
         EXPECT_TRUE(H.Folder().Read("Vantlor.ini") == EarlierSettings()) << "the settings file was changed";
     }},
    {"a file-size limit at exit",
     {},
     [](AppHarness& H) { H.Folder().Write("Vantlor.ini", EarlierSettings()); },
     [] { testing_support::LimitFileSize(FileSizeLimit); },
     [] {
         EXPECT_EQ(GetVantlorSettings()->DefaultDVDRom, "e:");
         GetVantlorSettings()->DefaultDVDRom = "f:"; // something for the exit to write
     },
     [](AppHarness& H) {
         EXPECT_TRUE(H.Folder().Read("Vantlor.ini") == EarlierSettings()) << "the settings file was changed";
     },
     "File too large"},
    {"a full disk at exit",
     [] {
         fs::create_directories(DiskFolder());
         const std::string Why = testing_support::MountSmallDisk(DiskFolder(), SmallDiskBytes);
         if (!Why.empty()) FAIL() << "the full-disk case cannot run here: " << Why;
     },
     [](AppHarness& H) {
         std::ofstream(DiskFolder() + "/Vantlor.ini", std::ios::binary) << EarlierSettings();
         testing_support::FillDisk(DiskFolder());
         fs::create_symlink(DiskFolder() + "/Vantlor.ini", GetSettingsFilePath());
     },
     {},
     [] { GetVantlorSettings()->DefaultDVDRom = "f:"; },
     [](AppHarness&) {
         EXPECT_TRUE(ReadFile(DiskFolder() + "/Vantlor.ini") == EarlierSettings())
             << "the settings file was changed";
         EXPECT_TRUE(fs::is_symlink(GetSettingsFilePath()));
     },
     "No space left on device"},
    {"a symbolic link",
     {},
     [](AppHarness&) {
         fs::create_directories(Scratch + "/shared");
         std::ofstream(Scratch + "/shared/settings.ini", std::ios::binary) << EarlierSettings();
         fs::create_symlink(fs::relative(Scratch + "/shared/settings.ini", ExecutableFolder()),
                            GetSettingsFilePath());
     },
     {},
     [] { GetVantlorSettings()->DefaultDVDRom = "f:"; },
     [](AppHarness&) {
         EXPECT_TRUE(fs::is_symlink(GetSettingsFilePath()));
         const std::string Written = ReadFile(Scratch + "/shared/settings.ini");
         EXPECT_NE(Written.find("DefaultDVDRom=f:\n"), std::string::npos) << Written.substr(0, 200);
         EXPECT_NE(Written.find("ClearExistsTasks=1\n"), std::string::npos) << "every setting is written";
         EXPECT_NE(Written.find("Note99=a line the user wrote\n"), std::string::npos)
             << "the other keys stay";
         EXPECT_EQ(std::distance(fs::directory_iterator(Scratch + "/shared"), {}), 1) << "no temporary file";
     }},
};

INSTANTIATE_TEST_SUITE_P(Run, SettingsFileFaults, testing::ValuesIn(kSettingsCases),
                         testing_support::NamedBy<&TSettingsCase::Name>());

// Output Format -> OK writes the dialog's choice to the settings file at once. When that write fails,
// the user is told once which file and why, the program goes on with the choice in memory, and the file
// stays byte for byte; in a folder the user may not write, the user's own writable file is written in
// place.
struct TChoiceCase {
    const char* Name;
    // In the child, before the harness; then, with the settings file made, the fault.
    std::function<void()> Enter;
    std::function<void()> Strike;
    const char* Cause;    // the system's reason told; "": the write succeeds
    bool InPlace = false; // the file is written in place: the text says it was not changed
};

class SettingsWriteFaults : public testing::TestWithParam<TChoiceCase> {};

TEST_P(SettingsWriteFaults, TheProgramGoesOnAndTellsWhichFileAndWhy) {
    const TChoiceCase& C = GetParam();
    if (!RunsAfresh()) return;
    if (C.Enter) C.Enter();
    if (testing::Test::IsSkipped() || testing::Test::HasFatalFailure()) return;
    AppHarness H;
    H.Folder().Write("Vantlor.ini", EarlierSettings());
    if (C.Strike) C.Strike();
    const std::string Before = ReadFile(GetSettingsFilePath());
    const std::string Caption = std::string(VantlorName) + " v" + VantlorVersion;
    const int Status = H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(Application->MainForm());
        ASSERT_NE(F, nullptr);
        if (*C.Cause) H.AnswerMessageBox(Caption, "OK");
        H.WhenForm("OutputSettingsForm",
                   [&](TCustomForm* D) { H.ClickCentre(dynamic_cast<TOutputSettingsForm*>(D)->btnOk); });
        H.ClickCentre(F->btnOutputFormat);
        H.Pump();
        EXPECT_EQ(Application->MainForm(), F) << "the program goes on";
        const std::string Now = ReadFile(GetSettingsFilePath());
        if (*C.Cause)
            EXPECT_TRUE(Now == Before) << "the settings file was changed";
        else
            EXPECT_NE(Now.find("LastOutputFormat="), std::string::npos) << "the choice was not written";
        EXPECT_NE(Now.find("Note99=a line the user wrote\n"), std::string::npos);
    });
    EXPECT_EQ(Status, 0);
    if (*C.Cause) {
        ASSERT_EQ(H.Messages.size(), 1u) << "told once";
        EXPECT_EQ(H.Messages[0].Text, "Unable to write to " + GetSettingsFilePath() + " (" + C.Cause + ")" +
                                          (C.InPlace ? ": the file was not changed." : "."));
    } else {
        EXPECT_TRUE(H.Messages.empty()) << H.Messages.front().Text;
    }
    ::chmod(ExecutableFolder().c_str(), 0755); // for the harness to clean up
}

// The program's folder made one the user may not write; the settings file stays the user's.
void CloseProgramFolder() {
    ASSERT_EQ(::chmod(ExecutableFolder().c_str(), 0555), 0);
}

const TChoiceCase kChoiceCases[] = {
    {"a file-size limit", {}, [] { testing_support::LimitFileSize(FileSizeLimit); }, "File too large"},
    {"a full disk",
     [] {
         fs::create_directories(DiskFolder());
         const std::string Why = testing_support::MountSmallDisk(DiskFolder(), SmallDiskBytes);
         if (!Why.empty()) FAIL() << "the full-disk case cannot run here: " << Why;
     },
     [] {
         std::ofstream(DiskFolder() + "/Vantlor.ini", std::ios::binary) << EarlierSettings();
         testing_support::FillDisk(DiskFolder());
         fs::remove(GetSettingsFilePath());
         fs::create_symlink(DiskFolder() + "/Vantlor.ini", GetSettingsFilePath());
     },
     "No space left on device"},
    {"a closed folder and a writable file", [] { testing_support::BecomeOrdinaryUser(); }, CloseProgramFolder,
     ""},
    {"a closed folder and a read-only file", [] { testing_support::BecomeOrdinaryUser(); },
     [] {
         ASSERT_EQ(::chmod(GetSettingsFilePath().c_str(), 0444), 0);
         CloseProgramFolder();
     },
     "Permission denied"},
    // Written in place, the file takes the space its longer content needs before a byte changes.
    {"a full disk, a closed folder and a writable file",
     [] {
         if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can hand its own disk to an ordinary user";
         fs::create_directories(DiskFolder());
         const std::string Why = testing_support::MountSmallDisk(DiskFolder(), SmallDiskBytes);
         if (!Why.empty()) FAIL() << "the full-disk case cannot run here: " << Why;
         testing_support::BecomeOrdinaryUser({Scratch});
     },
     [] {
         // To the end of a block of the disk: whatever the write adds needs another one.
         std::string Text = EarlierSettings();
         Text += ";" + std::string(kDiskBlock - 2 - Text.size() % kDiskBlock, '-') + "\n";
         std::ofstream(DiskFolder() + "/Vantlor.ini", std::ios::binary) << Text;
         testing_support::FillDisk(DiskFolder());
         ASSERT_EQ(::chmod(DiskFolder().c_str(), 0555), 0);
         fs::remove(GetSettingsFilePath());
         fs::create_symlink(DiskFolder() + "/Vantlor.ini", GetSettingsFilePath());
     },
     "No space left on device", true},
};

INSTANTIATE_TEST_SUITE_P(Run, SettingsWriteFaults, testing::ValuesIn(kChoiceCases),
                         testing_support::NamedBy<&TChoiceCase::Name>());

} // namespace
