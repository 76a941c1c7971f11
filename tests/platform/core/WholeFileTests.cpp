// The whole-file writer's names and its sweep: a name too long for a folder entry is shortened by
// whole characters, keeping its extension and the part that counts (a piece's counter, " (n)"); a
// result left where it was written carries a mark that holds, or is on the program's list, and no sweep
// takes it; the temporaries of a file written by an earlier release go when the file is next written.
#include "platform/core/IniFiles.h"
#include "platform/core/WholeFile.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/KeptRecordFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kNoCounter = std::string::npos;

std::string Repeated(const std::string& Piece, std::size_t Bytes) {
    std::string Text;
    while (Text.size() + Piece.size() <= Bytes)
        Text += Piece;
    return Text;
}

TEST(WholeFileNames, ANameTooLongIsShortenedKeepingWhatCounts) {
    const std::string A250 = std::string(250, 'a');
    const std::string E125 = Repeated("\xC3\xA9", 250); // 125 two-byte letters
    struct Case {
        const char* Name;
        std::string Path;
        std::size_t KeepFrom;
        std::string Want;
    };
    const Case Cases[] = {
        {"fits: as it is", "/out/" + A250 + ".mp3", kNoCounter, "/out/" + A250 + ".mp3"},
        {"cut at the stem's end", "/out/" + A250 + "_tail.mp3", kNoCounter, "/out/" + A250 + "_.mp3"},
        {"the counter stays", "/out/" + A250 + "_C10.mp3", 252, "/out/" + std::string(249, 'a') + "10.mp3"},
        {"by whole characters", "/out/" + E125 + "_C10.mp3", 252, "/out/" + E125.substr(0, 248) + "10.mp3"},
        {"what follows the counter stays too", "/out/" + A250 + "_07_English.ogg", 251,
         "/out/" + std::string(241, 'a') + "07_English.ogg"},
        {"a kept part too long itself is cut at its end", "/out/x" + A250 + "yyyyyy.mp3", 1,
         "/out/" + A250 + "y.mp3"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string Got = ShortenFileName(C.Path, kMaxFileNameBytes, C.KeepFrom);
        EXPECT_EQ(Got, C.Want);
        EXPECT_LE(Got.size() - 5, kMaxFileNameBytes);
    }
    // " (n)": the number stays, and so does a counter before it.
    std::size_t KeepFrom = kNoCounter;
    const std::string Numbered = NumberedFileName("/out/" + A250 + ".mp3", 10, KeepFrom);
    EXPECT_EQ(Numbered, "/out/" + A250 + " (10).mp3");
    EXPECT_EQ(KeepFrom, 250u);
    EXPECT_EQ(ShortenFileName(Numbered, kMaxFileNameBytes, KeepFrom),
              "/out/" + std::string(246, 'a') + " (10).mp3");
    KeepFrom = 247;
    EXPECT_EQ(
        ShortenFileName(NumberedFileName("/out/" + A250 + ".mp3", 2, KeepFrom), kMaxFileNameBytes, KeepFrom),
        "/out/" + std::string(244, 'a') + "aaa (2).mp3");
}

// A result left where it was written by a process that has ended: the sweep that a later write in the
// folder makes leaves it, whether it carries the mark or, on a file system that cannot hold the mark,
// in a folder that took no name (made read-only while it was written), it is on the program's list.
// The temporary of a writer killed while it wrote goes, also where it replaced a kept result that the
// user had moved to its name (the mark is the earlier file's, not the temporary's).
TEST(WholeFileSweep, AResultLeftWhereItWasWrittenIsNeverSwept) {
    struct Case {
        const char* Name;
        bool MarkHolds;
        bool Left;          // false: the writer was killed before it ended
        bool KeptUnderName; // a marked earlier result stands under the name
        bool Stays;
    };
    const Case Cases[] = {
        {"marked", true, true, false, true},
        {"the mark does not hold in a folder that takes no name: remembered", false, true, false, true},
        {"killed while it wrote", true, false, false, false},
        {"killed while it wrote over a kept result", true, false, true, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        testing_support::TempFolder Dir, State;
        const testing_support::ScopedEnv StateHome("XDG_STATE_HOME", State.Path());
        const std::string Earlier = "the result kept before";
        if (C.KeptUnderName) {
            Dir.Write("Title.mp3", Earlier);
            ASSERT_EQ(::chmod((Dir / "Title.mp3").c_str(), 0644 | S_ISVTX), 0);
        }
        const pid_t Child = ::fork();
        ASSERT_GE(Child, 0);
        if (Child == 0) {
            // Permission bits do not stop the superuser: the folder is closed to an ordinary user.
            testing_support::BecomeOrdinaryUser({Dir.Path(), State.Path()});
            FailKeptMarksForTesting(!C.MarkHolds);
            TWholeFileWriter Writer(Dir / "Title.mp3", TWholeFileOptions{.KeepExtension = true});
            if (Writer.Failed() || !Writer.Write("the whole result")) ::_exit(2);
            if (!C.Left) ::_exit(0); // killed: the writer removes nothing
            if (!C.MarkHolds && ::chmod(Dir.Path().c_str(), 0555) != 0) ::_exit(4);
            ::_exit(Writer.Leave() ? 0 : 3);
        }
        int Status = 0;
        ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
        ASSERT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
        ASSERT_EQ(::chmod(Dir.Path().c_str(), 0755), 0);
        std::vector<std::string> Left = Dir.Entries();
        if (C.KeptUnderName) Left.erase(std::find(Left.begin(), Left.end(), "Title.mp3"));
        ASSERT_EQ(Left.size(), 1u);
        EXPECT_EQ(Left[0].find(".Title.~vantlor-" + std::to_string(Child) + "-"), 0u) << Left[0];
        struct stat Info {};
        ASSERT_EQ(::stat((Dir / Left[0]).c_str(), &Info), 0);
        EXPECT_EQ(bool(Info.st_mode & S_ISVTX), C.Left && C.MarkHolds) << "the mark is a kept result's alone";

        TWholeFileWriter Later(Dir / "Other.mp3");
        ASSERT_FALSE(Later.Failed());
        Later.Abandon();
        std::vector<std::string> Want = C.Stays ? Left : std::vector<std::string>{};
        if (C.KeptUnderName) Want.push_back("Title.mp3");
        EXPECT_EQ(Dir.Entries(), Want);
        if (C.Stays) EXPECT_EQ(Dir.Read(Left[0]), "the whole result");
        if (C.KeptUnderName) EXPECT_EQ(Dir.Read("Title.mp3"), Earlier);
    }
}

// A program killed between giving a kept temporary its name and taking the mark off leaves the mark
// on the file under its name; the next write in that folder takes it off, as the program recorded that
// it might leave it there. A mark the program did not leave stays, and so does its file's change time:
// the user's own on a file of the folder, a result left under its temporary's name, a link's target.
TEST(WholeFileSweep, OnlyAMarkTheProgramLeftGoesWithTheNextWriteThere) {
    const pid_t Ended = testing_support::EndedProcess();
    ASSERT_GT(Ended, 0);
    testing_support::TempFolder Dir, Elsewhere, State;
    const testing_support::ScopedEnv StateHome("XDG_STATE_HOME", State.Path());
    const std::string Left = ".Title.~vantlor-" + std::to_string(Ended) + "-1.part.mp3";
    const std::string Target = Elsewhere.Write("Target.mp3", "a file elsewhere");
    for (const std::string& Name : {std::string("Mine.mp3"), Left}) {
        Dir.Write(Name, "a whole result");
        ASSERT_EQ(::chmod((Dir / Name).c_str(), 0644 | S_ISVTX), 0);
    }
    ASSERT_EQ(::chmod(Target.c_str(), 0644 | S_ISVTX), 0);
    std::filesystem::create_symlink(Target, Dir / "Link.mp3");
    const auto Looked = [](const std::string& Path) {
        struct stat Info {};
        EXPECT_EQ(::stat(Path.c_str(), &Info), 0) << Path;
        return std::to_string(Info.st_mode) + " " + std::to_string(Info.st_ctim.tv_sec) + "." +
               std::to_string(Info.st_ctim.tv_nsec);
    };
    const std::string Mine = Looked(Dir / "Mine.mp3");
    const std::string LeftBefore = Looked(Dir / Left);
    const std::string TargetBefore = Looked(Target);

    // Killed as it takes the mark off the finished file under its name: the first change of mode
    // without the mark ends it.
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        const std::string Why = testing_support::InstallSystemCallFilter(
            testing_support::CallFilter(
                {__NR_fchmod},
                {
                    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])),
                    BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, S_ISVTX, 0, 1),
                    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
                    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
                }),
            nullptr);
        if (!Why.empty()) ::_exit(2);
        TWholeFileWriter Writer(Dir / "Song.mp3", TWholeFileOptions{.KeepExtension = true});
        if (Writer.Failed() || !Writer.Write("a whole result")) ::_exit(3);
        (void)KeepFinishedFile(Writer, Dir / "Song.mp3");
        ::_exit(4);
    }
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    ASSERT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGSYS) << Status;
    const auto Marked = [](const std::string& Path) {
        struct stat Info {};
        return ::stat(Path.c_str(), &Info) == 0 && (Info.st_mode & S_ISVTX);
    };
    ASSERT_TRUE(Marked(Dir / "Song.mp3")) << "killed elsewhere than after the renaming";

    TWholeFileWriter Later(Dir / "Other.mp3");
    ASSERT_FALSE(Later.Failed());
    Later.Abandon();
    EXPECT_FALSE(Marked(Dir / "Song.mp3"));
    EXPECT_EQ(Dir.Read("Song.mp3"), "a whole result");
    EXPECT_EQ(Looked(Dir / "Mine.mp3"), Mine) << "the user's own mark was touched";
    EXPECT_EQ(Looked(Dir / Left), LeftBefore);
    EXPECT_EQ(Looked(Target), TargetBefore);
    EXPECT_EQ(testing_support::KeptRecordFiles(""), std::vector<std::string>{})
        << "the record of the mark stayed";
}

// The settings file's temporaries of both namings go when it is next written, once their process has
// ended; those of a process that lives, and the earlier naming's of another file, stay.
TEST(WholeFileSweep, TheSettingsFilesTemporariesOfBothNamingsGo) {
    const pid_t Ended = testing_support::EndedProcess();
    ASSERT_GT(Ended, 0);
    const std::string Dead = std::to_string(Ended);
    const std::string Alive = std::to_string(::getppid());
    testing_support::TempFolder Dir;
    const std::vector<std::string> Gone = {".Vantlor.ini." + Dead + "-1.new",
                                           ".Vantlor.ini.~vantlor-" + Dead + "-2.part"};
    const std::vector<std::string> Kept = {".Vantlor.ini." + Alive + "-1.new",
                                           ".Profiles.ini." + Dead + "-1.new",
                                           ".Vantlor.ini." + Dead + "-x.new", ".Vantlor.ini.new"};
    for (const std::string& Name : Gone)
        Dir.Write(Name, "left by a killed run");
    for (const std::string& Name : Kept)
        Dir.Write(Name, "kept");
    TIniFile(Dir / "Vantlor.ini").WriteString("Settings", "Shutdown", "0");
    std::vector<std::string> Want = Kept;
    Want.push_back("Vantlor.ini");
    std::sort(Want.begin(), Want.end());
    EXPECT_EQ(Dir.Entries(), Want);
}

} // namespace
