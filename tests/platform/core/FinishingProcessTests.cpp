// A complete file is finished by the finisher program (vantlor-finish), started as the temporary is made:
// never by a fork of the program, so the program's size costs nothing and nothing constrains what the
// finishing may do. Each way a finishing can end is taken there and told back; a program killed once it
// said the file is complete loses nothing (the finisher names it alone), and a program killed before it
// said so leaves no result and no finisher holding the file (the next sweep takes it).
#include "platform/core/EndingSignals.h"
#include "platform/core/FinishingFile.h"
#include "platform/core/WholeFile.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kWhole = "the whole result";

// How a finishing is led to end, and where it must end.
struct TWay {
    const char* Name;
    std::string Asked;                      // the name asked for, in the test's folder
    void (*Before)(const std::string& Dir); // what happens to the folder once the file is written
    TKeptFile::TPlace Place;
    std::string EndsAs;       // the result's name ("": none)
    bool Ordinary = false;    // run as an ordinary user (a read-only folder holds for it)
    bool FlushesFail = false; // every flush of the program and its finisher fails
};

// Every way a finishing can end.
std::vector<TWay> FinishingWays() {
    const std::string Long = std::string(300, 'a') + ".mp3";
    return {
        {"named", "Title.mp3", nullptr, TKeptFile::Named, "Title.mp3"},
        {"too long a name: shortened", Long, nullptr, TKeptFile::Renamed, std::string(251, 'a') + ".mp3"},
        {"a folder took the name, and the first number: numbered", "Title.mp3",
         [](const std::string& Dir) {
             ::mkdir((Dir + "/Title.mp3").c_str(), 0755);
             std::ofstream(Dir + "/Title (2).mp3") << "another";
         },
         TKeptFile::Renamed, "Title (3).mp3"},
        {"the disk refused it", "Title.mp3", nullptr, TKeptFile::Unwritten, "", false, true},
        {"the folder refused every name: left where written", "Title.mp3",
         [](const std::string& Dir) { ::chmod(Dir.c_str(), 0555); }, TKeptFile::Left, "", true},
    };
}

// What the cases below hand the program they start afresh: its folder, and which way, or which moment.
constexpr const char* kFinishingFolderVariable = "VANTLOR_FINISHING_FOLDER";
constexpr const char* kFinishingWayVariable = "VANTLOR_FINISHING_WAY";
constexpr const char* kFinishingWordVariable = "VANTLOR_FINISHING_WORD";

// The program of the case below, started afresh by it: it finishes the file of one way in the folder it
// is handed, as the programs do, and checks where it ended.
TEST(FinishingProcess, DISABLED_FinishesOneWay) {
    const char* Folder = std::getenv(kFinishingFolderVariable);
    const char* Index = std::getenv(kFinishingWayVariable);
    ASSERT_TRUE(Folder && Index) << "run by the case below alone";
    const std::vector<TWay> Ways = FinishingWays();
    const TWay& Way = Ways.at(std::stoul(Index));
    const std::string Dir = Folder;
    if (Way.Ordinary) testing_support::BecomeOrdinaryUser({Dir});
    if (Way.FlushesFail) ASSERT_EQ(testing_support::FailFileFlushes(EIO), "");
    const std::string Final = Dir + "/" + Way.Asked;
    TWholeFileWriter Writer(Final, TWholeFileOptions{.KeepExtension = true, .FinishApart = true});
    ASSERT_TRUE(!Writer.Failed() && Writer.Write(kWhole));
    ASSERT_TRUE(Writer.FinishedApart()) << "no finisher started";
    // The finisher program itself, not a copy of this one.
    const std::string Exe = "/proc/" + std::to_string(Writer.Finisher().Pid) + "/exe";
    EXPECT_EQ(std::filesystem::read_symlink(Exe).string(), FinisherProgram());
    if (Way.Before) Way.Before(Dir);
    const TKeptFile Kept = FinishCompleteFile(Writer, Final, std::string::npos);
    EXPECT_EQ(Kept.Place, Way.Place) << Kept.Note(Final);
    if (!Way.EndsAs.empty()) EXPECT_EQ(Kept.Path, Dir + "/" + Way.EndsAs);
    // Refused even its complete name, it is kept without the mark of a file being written.
    if (Way.Place == TKeptFile::Left) {
        EXPECT_TRUE(Kept.Marked);
        struct stat Info {};
        ASSERT_EQ(::stat(Kept.Path.c_str(), &Info), 0) << Kept.Path;
        EXPECT_FALSE(Info.st_mode & S_ISVTX);
    }
}

TEST(FinishingProcess, EveryWayEndsInTheFinisherProgram) {
    if (FinisherProgram().empty()) GTEST_SKIP() << "no finisher program beside the tests";
    const std::vector<TWay> Ways = FinishingWays();
    for (std::size_t I = 0; I < Ways.size(); ++I) {
        const TWay& Way = Ways[I];
        SCOPED_TRACE(Way.Name);
        testing_support::TempFolder Dir;
        // Each in a process of its own (the test program started afresh): an ordinary user's, or one
        // whose flushes fail, as the way asks.
        testing_support::ExpectTestAgain("FinishingProcess.DISABLED_FinishesOneWay",
                                         {std::string(kFinishingFolderVariable) + "=" + Dir.Path(),
                                          std::string(kFinishingWayVariable) + "=" + std::to_string(I)});
        ::chmod(Dir.Path().c_str(), 0755);
        if (!Way.EndsAs.empty()) EXPECT_EQ(Dir.Read(Way.EndsAs), kWhole);
        if (Way.Place == TKeptFile::Unwritten)
            EXPECT_EQ(Dir.Entries(), std::vector<std::string>{}) << "the refused file stays";
    }
}

// The program of the case below, started afresh by it: it writes a file larger than the finisher
// takes to the disk at once, says it is complete where told to (or not), makes "said" in its folder
// and waits to be killed.
TEST(FinishingProcess, DISABLED_WritesAndWaitsToBeKilled) {
    const char* Folder = std::getenv(kFinishingFolderVariable);
    const char* Word = std::getenv(kFinishingWordVariable);
    ASSERT_TRUE(Folder && Word) << "run by the case below alone";
    const std::string Dir = Folder;
    TWholeFileWriter Writer(
        Dir + "/Title.mp3",
        TWholeFileOptions{.KeepExtension = true, .SyncBehind = true, .FinishApart = true});
    ASSERT_TRUE(Writer.FinishedApart());
    ASSERT_TRUE(Writer.Write(std::string(std::size_t{6} << 20, 'w')));
    if (std::string(Word) == "1") ASSERT_TRUE(Writer.Complete());
    std::ofstream(Dir + "/said") << "";
    for (;;)
        ::pause();
}

// A program killed (SIGKILL, a crash) right after it said the file is complete: the finisher, which
// holds the file and its lock, gives it its complete name and its name alone, and ends. Killed before it
// said so: the file is not known complete, the finisher lets go of it and ends at once, and the next
// sweep there takes it; nothing stands under the name.
TEST(FinishingProcess, AProgramKilledAfterItsWordLosesNothingAndBeforeItLeavesNoResult) {
    if (FinisherProgram().empty()) GTEST_SKIP() << "no finisher program beside the tests";
    // The finisher comes to this process once the program is gone.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    for (const bool Said : {true, false}) {
        SCOPED_TRACE(Said ? "killed after its word" : "killed before its word");
        testing_support::TempFolder Dir;
        const pid_t Program =
            testing_support::StartTestAgain("FinishingProcess.DISABLED_WritesAndWaitsToBeKilled",
                                            {std::string(kFinishingFolderVariable) + "=" + Dir.Path(),
                                             std::string(kFinishingWordVariable) + "=" + (Said ? "1" : "0")});
        ASSERT_GT(Program, 0);
        ASSERT_TRUE(testing_support::RunUntilChildGetsThere(
            Program, [&] { return std::filesystem::exists(Dir / "said"); },
            [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }, "its word"));
        ::kill(Program, SIGKILL);
        ASSERT_EQ(::waitpid(Program, nullptr, 0), Program);
        const bool Ended = testing_support::RunUntil(
            [] {
                while (::waitpid(-1, nullptr, WNOHANG) > 0) {
                }
                return testing_support::ChildrenOf(::getpid()).empty();
            },
            [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
        EXPECT_TRUE(Ended) << "the finisher still holds the file";
        for (const pid_t Left : testing_support::ChildrenOf(::getpid()))
            ::kill(Left, SIGKILL);
        std::filesystem::remove(Dir / "said");
        RemoveDeadTemporaries(Dir.Path());
        if (Said) {
            EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"Title.mp3"});
            EXPECT_EQ(std::filesystem::file_size(Dir / "Title.mp3"), std::size_t{6} << 20);
        } else {
            EXPECT_EQ(Dir.Entries(), std::vector<std::string>{}) << "a file not known complete was kept";
        }
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// A finisher that ended before it heard the word (killed): the program finishes the file itself, in the
// same order, and tells truly where it is; a broken pipe ends nothing. One killed once told, before it
// said where the file ended: the program tells the place that holds the file (given its complete name
// first where it had not taken it yet), which no sweep takes.
TEST(FinishingProcess, AProgramWhoseFinisherEndedFinishesTheFileItself) {
    if (FinisherProgram().empty()) GTEST_SKIP() << "no finisher program beside the tests";
    testing_support::TempFolder Dir;
    const std::string Final = Dir / "Title.mp3";
    TWholeFileWriter Writer(Final, TWholeFileOptions{.KeepExtension = true, .FinishApart = true});
    ASSERT_TRUE(Writer.FinishedApart() && Writer.Write(kWhole));
    const pid_t Finisher = Writer.Finisher().Pid;
    ASSERT_EQ(::kill(Finisher, SIGKILL), 0);
    ASSERT_TRUE(testing_support::RunUntil([&] { return ::waitpid(Finisher, nullptr, WNOHANG) == Finisher; },
                                          [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }));
    const TKeptFile Kept = FinishCompleteFile(Writer, Final, std::string::npos);
    EXPECT_EQ(Kept.Place, TKeptFile::Named) << Kept.Note(Final);
    EXPECT_EQ(Dir.Read("Title.mp3"), kWhole);
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"Title.mp3"});

    // Killed once told: wherever it left the file, the program tells that place, and it is kept.
    const std::string Other = Dir / "Other.mp3";
    TWholeFileWriter Told(Other, TWholeFileOptions{.KeepExtension = true, .FinishApart = true});
    ASSERT_TRUE(Told.FinishedApart() && Told.Write(kWhole));
    const pid_t Second = Told.Finisher().Pid;
    ASSERT_TRUE(Told.Complete());
    ::kill(Second, SIGKILL);
    const TKeptFile Left = KeepFinishedFileApart(Told, Other);
    ASSERT_NE(Left.Path, "") << "the file is not told";
    EXPECT_TRUE(Left.Marked);
    RemoveDeadTemporaries(Dir.Path());
    EXPECT_EQ(Dir.Read(std::filesystem::path(Left.Path).filename().string()), kWhole) << Left.Path;
}

} // namespace
