// The files of a conversion task: written under temporary names, given their final names only when
// the task completes, never replacing an earlier file for a task that did not, never lost when the
// final name cannot be taken, and their temporary files never left behind by a process that ended.
#include "conversion/main/TaskOutputs.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using testing_support::TempFolder;

namespace {

void Append(const std::string& Path, const std::string& Bytes) {
    std::ofstream(Path, std::ios::binary | std::ios::app) << Bytes;
}

// The names in the folder, in order.
std::vector<std::string> Entries(const std::string& Folder) {
    std::vector<std::string> Names;
    for (const auto& E : std::filesystem::directory_iterator(Folder))
        Names.push_back(E.path().filename().string());
    std::sort(Names.begin(), Names.end());
    return Names;
}

TEST(TaskOutputs, AFileTakesItsFinalNameOnlyWhenTheTaskCompletes) {
    struct Case {
        const char* Name;
        bool Earlier; // a file stood under the final name before the task began
        TTaskEnd End;
        const char* Want; // under the final name afterwards; nullptr: nothing
    };
    const Case Cases[] = {
        {"completed, nothing before", false, TTaskEnd::Completed, "new whole"},
        {"completed over an earlier file", true, TTaskEnd::Completed, "new whole"},
        {"stopped, nothing before: the partial file stays", false, TTaskEnd::Stopped, "new"},
        {"stopped over an earlier file: it stays as it was", true, TTaskEnd::Stopped, "earlier file"},
        {"failed, nothing before: no half file under the name", false, TTaskEnd::Failed, nullptr},
        {"failed over an earlier file: it stays as it was", true, TTaskEnd::Failed, "earlier file"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TempFolder Dir;
        const std::string Final = Dir / "Title.mp3";
        if (C.Earlier) Append(Final, "earlier file");
        TTaskOutputs Outputs;
        std::string Cause;
        const std::string Temporary = Outputs.Begin(Final, Cause);
        ASSERT_FALSE(Temporary.empty()) << Cause;
        EXPECT_EQ(std::filesystem::path(Temporary).parent_path(), std::filesystem::path(Dir.Path()));
        EXPECT_EQ(std::filesystem::path(Temporary).extension(), ".mp3");
        Append(Temporary, "new");
        const bool Completed = C.End == TTaskEnd::Completed;
        if (Completed) Append(Temporary, " whole");
        std::string Note;
        EXPECT_EQ(Outputs.Finish(C.End, Note), Completed);
        EXPECT_EQ(Note, "");
        if (C.Want) {
            EXPECT_EQ(Dir.Read("Title.mp3"), C.Want);
            EXPECT_EQ(Entries(Dir.Path()), std::vector<std::string>{"Title.mp3"})
                << "no temporary file is left";
        } else {
            EXPECT_EQ(Entries(Dir.Path()), std::vector<std::string>{}) << "nothing is left";
        }
    }
}

// A finished file that cannot replace what stands under its final name (here a folder, which shows
// before anything is written) is never lost: it takes the first free "name (n).ext" beside it, and
// the note says which and why.
TEST(TaskOutputs, AFinishedFileThatCannotTakeItsNameKeepsAFreeOneBesideIt) {
    TempFolder Dir;
    const std::string Final = Dir / "Title.mp3";
    std::filesystem::create_directories(Final + "/inside");
    Append(Dir / "Title (2).mp3", "another file");
    EXPECT_EQ(ForeseenReplaceFailure(Final), "Is a directory");
    EXPECT_EQ(ForeseenReplaceFailure(Dir / "Title (2).mp3"), "");
    EXPECT_EQ(ForeseenReplaceFailure(Dir / "Missing.mp3"), "");
    TTaskOutputs Outputs;
    std::string Note;
    const std::string Temporary = Outputs.Begin(Final, Note);
    Append(Temporary, "new whole");
    EXPECT_TRUE(Outputs.Finish(TTaskEnd::Completed, Note));
    EXPECT_EQ(Note, "Title.mp3 could not be replaced (Is a directory): written as " + Dir / "Title (3).mp3");
    EXPECT_EQ(Dir.Read("Title (3).mp3"), "new whole");
    EXPECT_EQ(Dir.Read("Title (2).mp3"), "another file");
    EXPECT_TRUE(std::filesystem::is_directory(Final + "/inside"));
    EXPECT_EQ(Entries(Dir.Path()), (std::vector<std::string>{"Title (2).mp3", "Title (3).mp3", "Title.mp3"}));
}

// A task that begins writing in a folder removes the temporary files there whose process has ended
// (killed while it wrote) and no other file: not one whose process lives, not one a writer still
// holds (a process of that number elsewhere), not a name of another form.
TEST(TaskOutputs, TemporaryFilesOfEndedProcessesGoWhenATaskBegins) {
    const pid_t Ended = ::fork();
    if (Ended == 0) ::_exit(0);
    ASSERT_GT(Ended, 0);
    ASSERT_EQ(::waitpid(Ended, nullptr, 0), Ended);
    const std::string Dead = std::to_string(Ended);
    const std::string Alive = std::to_string(::getpid());
    TempFolder Dir;
    const std::vector<std::string> Gone = {
        "." + std::string("Title.") + Dead + "-1.part.mp3",
        ".Other name.with dots." + Dead + "-12.part.flac",
        ".NoExtension." + Dead + "-3.part",
    };
    const std::vector<std::string> Kept = {
        ".Title." + Alive + "-1.part.mp3", // its process lives
        ".Held." + Dead + "-2.part.mp3",   // a writer holds it
        "Title." + Dead + "-1.part.mp3",   // not hidden
        ".Title." + Dead + "-1.part.mp3.bak", ".Title." + Dead + "-x.part.mp3", ".Title.new",
    };
    for (const std::string& Name : Gone)
        Append(Dir / Name, "left by a killed run");
    for (const std::string& Name : Kept)
        Append(Dir / Name, "kept");
    const int Held = ::open((Dir / Kept[1]).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(Held, 0);
    ASSERT_EQ(::flock(Held, LOCK_EX), 0);
    // Held by another process, as a writer on another machine would hold it: the child keeps the
    // locked descriptor after this process lets go of its own.
    const pid_t Holder = ::fork();
    if (Holder == 0) {
        ::pause();
        ::_exit(0);
    }
    ::close(Held);

    TTaskOutputs Outputs;
    std::string Cause;
    const std::string Temporary = Outputs.Begin(Dir / "Title.mp3", Cause);
    ::kill(Holder, SIGKILL);
    ::waitpid(Holder, nullptr, 0);
    std::vector<std::string> Want = Kept;
    Want.push_back(std::filesystem::path(Temporary).filename().string());
    std::sort(Want.begin(), Want.end());
    EXPECT_EQ(Entries(Dir.Path()), Want);
}

// Two instances of the program writing one name: each writes a file of its own, and the later to
// complete replaces the earlier whole; the bytes of the two never mix.
TEST(TaskOutputs, TwoWritersOfOneNameNeverMixTheirBytes) {
    for (const bool FirstEndsFirst : {true, false}) {
        TempFolder Dir;
        const std::string Final = Dir / "Title.ogg";
        TTaskOutputs A, B;
        std::string Cause;
        const std::string PathA = A.Begin(Final, Cause);
        const std::string PathB = B.Begin(Final, Cause);
        ASSERT_NE(PathA, PathB);
        for (int Block = 0; Block < 3; ++Block) {
            Append(PathA, "AAAA");
            Append(PathB, "BB");
        }
        TTaskOutputs& Earlier = FirstEndsFirst ? A : B;
        TTaskOutputs& Later = FirstEndsFirst ? B : A;
        EXPECT_TRUE(Earlier.Finish(TTaskEnd::Completed, Cause));
        EXPECT_TRUE(Later.Finish(TTaskEnd::Completed, Cause));
        EXPECT_EQ(Dir.Read("Title.ogg"), FirstEndsFirst ? "BBBBBB" : "AAAAAAAAAAAA");
        EXPECT_EQ(Entries(Dir.Path()).size(), 1u);
    }
}

TEST(TaskOutputs, ATemporaryFileThatCannotBeMadeGivesTheSystemsReason) {
    TempFolder Dir;
    Append(Dir / "plain", "a file, not a folder");
    struct Case {
        std::string Final;
        std::string Cause;
    };
    const Case Cases[] = {
        {Dir / "missing/Title.mp3", "No such file or directory"},
        {Dir / "plain/Title.mp3", "Not a directory"},
        {Dir / (std::string(256, 'n') + ".mp3"), "File name too long"},
    };
    for (const Case& C : Cases) {
        TTaskOutputs Outputs;
        std::string Cause;
        EXPECT_EQ(Outputs.Begin(C.Final, Cause), "");
        EXPECT_EQ(Cause, C.Cause);
        EXPECT_TRUE(Outputs.Empty());
    }
}

// A final name as long as a name may be still gets a temporary name: its name part is shortened, by
// whole characters, and the extension kept.
TEST(TaskOutputs, TheTemporaryNameOfALongNameIsShortenedByWholeCharacters) {
    const std::string Accented = "\xC3\xA9"; // two bytes
    const std::string Stem = "T" + [&] {
        std::string S;
        while (S.size() + Accented.size() <= 250)
            S += Accented;
        return S;
    }();
    const std::string Name = TemporaryOutputPath("/out/" + Stem + ".mp3", "12-3");
    const std::string Part = Name.substr(5);
    EXPECT_LE(Part.size(), 255u);
    EXPECT_EQ(Part.front(), '.');
    EXPECT_EQ(Part.substr(Part.size() - 14), ".12-3.part.mp3");
    EXPECT_EQ(Part.compare(1, 1, "T"), 0);
    // Only whole two-byte characters follow the first letter.
    EXPECT_EQ((Part.size() - 14 - 2) % 2, 0u);

    TempFolder Dir;
    TTaskOutputs Outputs;
    std::string Cause;
    EXPECT_NE(Outputs.Begin(Dir / (Stem + ".mp3"), Cause), "") << Cause;
}

} // namespace
