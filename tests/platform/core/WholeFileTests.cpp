// The whole-file writer's names and its sweep: a name too long for a folder entry is shortened by
// whole characters, keeping its extension and the part that counts (a piece's counter, " (n)"); a
// sweep takes only what a temporary's name proves unfinished, and no sweep of this release or an
// earlier one takes a complete result; a result whose folder refused every name keeps the sticky bit.
#include "platform/core/Files.h"
#include "platform/core/WholeFile.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/file.h>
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

// What the sweeps of earlier releases took, as they stood: a temporary named ".NAME.~vantlor-PID-N.part"
// (with one extension after), or, of the file being written, ".NAME.PID-N.new". A complete result of
// this release must never be one, or running an earlier release after this one would remove it.
bool EarlierReleaseSweeps(const std::string& Entry, const std::string& File) {
    const auto Serial = [](std::string_view Text) {
        const std::size_t Dash = Text.find('-');
        const auto Digits = [](std::string_view Part) {
            return !Part.empty() && Part.find_first_not_of("0123456789") == std::string_view::npos;
        };
        return Dash != std::string_view::npos && Dash <= 9 && Digits(Text.substr(0, Dash)) &&
               Digits(Text.substr(Dash + 1));
    };
    if (Entry.size() < 2 || Entry[0] != '.') return false;
    if (const std::size_t Mark = Entry.rfind(".~vantlor-"); Mark != std::string::npos) {
        const std::string_view Rest = std::string_view(Entry).substr(Mark + 10);
        const std::size_t End = Rest.find(".part");
        if (End != std::string_view::npos) {
            const std::string_view Ext = Rest.substr(End + 5);
            const bool OneExtension = Ext.empty() || (Ext[0] == '.' && Ext.size() >= 2 &&
                                                      Ext.find('.', 1) == std::string_view::npos);
            if (OneExtension && Serial(Rest.substr(0, End))) return true;
        }
    }
    const std::string Start = "." + File + ".";
    return Entry.size() > Start.size() + 4 && Entry.rfind(Start, 0) == 0 && Entry.ends_with(".new") &&
           Serial(std::string_view(Entry).substr(Start.size(), Entry.size() - Start.size() - 4));
}

// The names a file takes while written and once complete, for names of every shape (an extension
// kept or not, one that looks like an earlier temporary's end, a name cut to fit): this release sweeps
// the first and never the second, and no earlier release sweeps the second; both fit a folder entry.
TEST(WholeFileNames, ACompleteResultIsNoTemporaryOfAnyRelease) {
    const std::string Long = Repeated("\xC3\xA9", 300);
    const std::string Names[] = {"Title.mp3",    "Title",      "Song.part",
                                 "Song.new",     "a.part.mp3", "x.~vantlor-1-2.part",
                                 Long + ".flac", ".hidden",    "Vantlor.ini"};
    for (const std::string& Name : Names)
        for (const bool KeepExtension : {false, true})
            for (const unsigned Serial : {1u, 4294967295u}) {
                SCOPED_TRACE(Name.substr(0, 20) + (KeepExtension ? " keeping its extension" : ""));
                const std::string Writing =
                    ExtractFileName(TemporaryFileName("/out/" + Name, Serial, KeepExtension));
                const std::string Complete = ExtractFileName(CompleteFileName("/out/" + Writing));
                pid_t Pid = 0;
                EXPECT_TRUE(IsTemporaryFileName(Writing, Pid)) << Writing;
                EXPECT_EQ(Pid, ::getpid());
                EXPECT_FALSE(IsTemporaryFileName(Complete, Pid)) << Complete;
                EXPECT_NE(Complete, Writing);
                EXPECT_FALSE(EarlierReleaseSweeps(Complete, Name)) << Complete;
                EXPECT_LE(Complete.size(), kMaxFileNameBytes);
            }
}

// A folder after processes that ended: the sweep a later write there makes takes a file being written
// whose process ended and that no one holds, and nothing else: not a complete result, not one whose
// folder refused every name (it carries the sticky bit), not one a live process or a lock holds, not a
// link, not a user's file that looks like one, and none of an earlier release's temporaries, which
// only their lost records could tell from results.
TEST(WholeFileSweep, OnlyWhatItsNameProvesUnfinishedGoes) {
    const std::string Dead = std::to_string(testing_support::EndedProcess());
    const std::string Alive = std::to_string(::getppid());
    testing_support::TempFolder Dir;
    struct Case {
        std::string Name;
        bool Goes;
        mode_t Mode = 0644;
    };
    const Case Cases[] = {
        {".Title.~vantlor-" + Dead + "-1.writing.mp3", true},
        {".Vantlor.ini.~vantlor-" + Dead + "-2.writing", true},
        {".Title.~vantlor-" + Dead + "-3.written.mp3", false},
        {".Title.~vantlor-" + Dead + "-4.writing.mp3", false, 0644 | S_ISVTX},
        {".Title.~vantlor-" + Alive + "-1.writing.mp3", false},
        {".Held.~vantlor-" + Dead + "-5.writing.mp3", false},
        {".Title.~vantlor-" + Dead + "-1.part.mp3", false},
        {".Title.~vantlor-" + Dead + "-2.part.mp3", false, 0644 | S_ISVTX},
        {".Vantlor.ini." + Dead + "-1.new", false},
        {".notes.~vantlor-x-1.writing", false},
        {"Title.mp3", false},
    };
    for (const Case& C : Cases) {
        Dir.Write(C.Name, "a whole result");
        ASSERT_EQ(::chmod((Dir / C.Name).c_str(), C.Mode), 0);
    }
    std::filesystem::create_symlink(Dir / "Title.mp3", Dir / (".Link.~vantlor-" + Dead + "-6.writing.mp3"));
    const int Held = ::open((Dir / Cases[5].Name).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(Held, 0);
    ASSERT_EQ(::flock(Held, LOCK_EX), 0);
    std::vector<std::string> Want = {".Link.~vantlor-" + Dead + "-6.writing.mp3", "Other.mp3"};
    for (const Case& C : Cases)
        if (!C.Goes) Want.push_back(C.Name);
    std::sort(Want.begin(), Want.end());

    TWholeFileWriter Later(Dir / "Other.mp3");
    ASSERT_TRUE(Later.Write("another") && Later.Commit());
    ::close(Held);
    EXPECT_EQ(Dir.Entries(), Want);
    for (const Case& C : Cases)
        if (!C.Goes) EXPECT_EQ(Dir.Read(C.Name), "a whole result") << C.Name;
}

// What the case below hands the writer it runs in the test program started afresh: its folder, and
// whether the medium holds the sticky bit.
constexpr const char* kSweepFolderVariable = "VANTLOR_SWEEP_FOLDER";
constexpr const char* kBitHoldsVariable = "VANTLOR_SWEEP_BIT_HOLDS";

// The writer of the case below, in the test program started afresh by it, as an ordinary user: it writes
// Title.mp3 in the folder it is handed and finishes it once the folder is made read-only, on a medium
// that drops the sticky bit where it is told so; what became of the file it tells in "told" there.
TEST(WholeFileSweep, DISABLED_FinishesInAFolderMadeReadOnly) {
    const char* Folder = std::getenv(kSweepFolderVariable);
    const char* Holds = std::getenv(kBitHoldsVariable);
    ASSERT_TRUE(Folder && Holds) << "run by the case below alone";
    const std::string Dir = Folder;
    const bool BitHolds = std::string(Holds) == "1";
    testing_support::BecomeOrdinaryUser({Dir});
    if (!BitHolds) ASSERT_EQ(testing_support::DropStickyBits(), "");
    TWholeFileWriter Writer(Dir + "/Title.mp3", TWholeFileOptions{.KeepExtension = true});
    ASSERT_TRUE(!Writer.Failed() && Writer.Write("the whole result"));
    struct stat Info {};
    ASSERT_EQ(::fstat(Writer.Handle(), &Info), 0);
    EXPECT_EQ(Info.st_mode & S_ISVTX, 0u) << "the writer's temporary carries the sticky bit";
    ASSERT_EQ(::chmod(Dir.c_str(), 0555), 0);
    const TKeptFile Kept = KeepFinishedFile(Writer, Dir + "/Title.mp3");
    std::ofstream(Dir + "/told") << Kept.Note(Dir + "/Title.mp3");
    EXPECT_EQ(Kept.Place, TKeptFile::Left);
    EXPECT_EQ(Kept.Marked, BitHolds);
}

// A finished file whose folder takes no name at all (made read-only while it was written) stays where
// it was written, under the name of a file being written: it carries the sticky bit, and no later sweep
// takes it once the folder is writable again. On a medium that holds no such bit, the user is told to
// move it. The writer's temporary never carries the sticky bit of the file it replaces. Permission bits
// do not stop the superuser: the writer is an ordinary user's, in a process of its own (the test program
// started afresh, whose threads, those that sync its files among them, are all its own).
TEST(WholeFileSweep, AResultWhoseFolderRefusedEveryNameKeepsTheStickyBit) {
    for (const bool BitHolds : {true, false}) {
        SCOPED_TRACE(BitHolds ? "the medium holds the bit" : "the medium drops the bit");
        testing_support::TempFolder Dir;
        Dir.Write("Title.mp3", "an earlier result");
        ASSERT_EQ(::chmod((Dir / "Title.mp3").c_str(), 0644 | S_ISVTX), 0);
        Dir.Write("told", "");
        const pid_t Child =
            testing_support::StartTestAgain("WholeFileSweep.DISABLED_FinishesInAFolderMadeReadOnly",
                                            {std::string(kSweepFolderVariable) + "=" + Dir.Path(),
                                             std::string(kBitHoldsVariable) + "=" + (BitHolds ? "1" : "0")});
        ASSERT_GE(Child, 0) << std::strerror(errno);
        int Status = 0;
        ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
        ASSERT_EQ(::chmod(Dir.Path().c_str(), 0755), 0);
        const std::string Note = Dir.Read("told");
        ASSERT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status << " " << Note;
        std::vector<std::string> Left = Dir.Entries();
        std::erase(Left, "told");
        std::erase(Left, "Title.mp3");
        ASSERT_EQ(Left.size(), 1u);
        EXPECT_EQ(Left[0].find(".Title.~vantlor-" + std::to_string(Child) + "-"), 0u) << Left[0];
        EXPECT_NE(Note.find("the result is in " + (Dir / Left[0])), std::string::npos) << Note;
        EXPECT_EQ(Note.find("move it before the next run there") != std::string::npos, !BitHolds) << Note;
        if (!BitHolds) continue;
        TWholeFileWriter Later(Dir / "Other.mp3");
        ASSERT_FALSE(Later.Failed());
        Later.Abandon();
        EXPECT_EQ(Dir.Read(Left[0]), "the whole result");
        EXPECT_EQ(Dir.Read("Title.mp3"), "an earlier result");
    }
}

} // namespace
