// The files of a conversion task: written under temporary names, given their final names only when
// the task completes, and never replacing an earlier file for a task that did not.
#include "conversion/main/TaskOutputs.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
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
        bool Earlier;   // a file stood under the final name before the task began
        bool Completed; // the task completed
        std::string Want;
    };
    const Case Cases[] = {
        {"completed, nothing before", false, true, "new whole"},
        {"completed over an earlier file", true, true, "new whole"},
        {"stopped, nothing before: the partial file stays", false, false, "new"},
        {"stopped over an earlier file: it stays as it was", true, false, "earlier file"},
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
        if (C.Completed) Append(Temporary, " whole");
        EXPECT_EQ(Outputs.Finish(C.Completed, Cause), C.Completed);
        EXPECT_EQ(Dir.Read("Title.mp3"), C.Want);
        EXPECT_EQ(Entries(Dir.Path()), std::vector<std::string>{"Title.mp3"}) << "no temporary file is left";
    }
}

// Its folder or its file gone before the end: the task has not completed, and says why.
TEST(TaskOutputs, AVanishedFolderOrFileFailsTheTaskWithItsCause) {
    for (const bool WholeFolder : {true, false}) {
        SCOPED_TRACE(WholeFolder ? "folder removed" : "file removed");
        TempFolder Dir;
        const std::string Folder = Dir / "out";
        std::filesystem::create_directories(Folder);
        TTaskOutputs Outputs;
        std::string Cause;
        const std::string First = Outputs.Begin(Folder + "/Title_1.flac", Cause);
        const std::string Second = Outputs.Begin(Folder + "/Title_2.flac", Cause);
        Append(First, "one");
        Append(Second, "two");
        if (WholeFolder)
            std::filesystem::remove_all(Folder);
        else
            std::filesystem::remove(Second);
        EXPECT_FALSE(Outputs.Finish(true, Cause));
        EXPECT_EQ(Cause, "No such file or directory");
        EXPECT_FALSE(std::filesystem::exists(Folder + "/Title_2.flac"));
        EXPECT_TRUE(Outputs.Empty());
    }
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
        EXPECT_TRUE(Earlier.Finish(true, Cause));
        EXPECT_TRUE(Later.Finish(true, Cause));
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
