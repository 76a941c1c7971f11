// The whole-file writer's names and its sweep: a name too long for a folder entry is shortened by
// whole characters, keeping its extension and the part that counts (a piece's counter, " (n)"); a name
// is read by the program's own suffix alone; a sweep takes only what it can tell is a dead writer's file
// being written, and no sweep of this release or an earlier one takes a complete result; a result
// whose folder refused every name is kept, and where its medium would not let that be told, the user
// hears what keeps it.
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
#include <iterator>
#include <random>
#include <stddef.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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

// A name is read only from its end, by the program's own suffix: user names made of every piece of the
// program's forms (".writing", ".written", "~vantlor-", serials, places, extensions, dots), written with
// and without their extension kept, give a temporary that reads as being written by this process of
// this place, and a complete name that reads as complete, whatever the user's part holds; the name the
// user gave reads as neither, and a hidden one only where it is in the program's form itself.
TEST(WholeFileNames, ANameIsReadByTheProgramsOwnSuffixOnly) {
    const std::string Pieces[] = {
        "t",    ".writing", ".written", ".~vantlor-", "~vantlor-", "12",  "-", "3", "-" + WriterPlace(),
        ".mp3", ".",        "x",        ".part",      ".new",      " (2)"};
    std::mt19937 Random(107);
    std::vector<std::string> Names = {"t.writing", "a.written", "x.~vantlor-1-1.writing.mp3",
                                      "x.~vantlor-1-1-" + WriterPlace() + ".writing.mp3",
                                      "t.writing.writing"};
    for (int I = 0; I < 400; ++I) {
        std::string Name;
        const int Count = 1 + static_cast<int>(Random() % 6);
        for (int J = 0; J < Count; ++J)
            Name += Pieces[Random() % std::size(Pieces)];
        if (Name.find('/') == std::string::npos && Name != "." && Name != "..") Names.push_back(Name);
    }
    for (const std::string& Name : Names)
        for (const bool KeepExtension : {false, true}) {
            SCOPED_TRACE(Name + (KeepExtension ? " keeping its extension" : ""));
            const unsigned Serial = 1 + static_cast<unsigned>(Random() % 1000);
            const std::string Writing =
                ExtractFileName(TemporaryFileName("/out/" + Name, Serial, KeepExtension));
            const std::string Complete = ExtractFileName(CompleteFileName("/out/" + Writing));
            TTemporaryName Read;
            ASSERT_TRUE(ReadTemporaryFileName(Writing, Read)) << Writing;
            EXPECT_FALSE(Read.Complete) << Writing;
            EXPECT_EQ(Read.Pid, ::getpid()) << Writing;
            EXPECT_EQ(Read.Place, WriterPlace()) << Writing;
            ASSERT_TRUE(ReadTemporaryFileName(Complete, Read)) << Complete;
            EXPECT_TRUE(Read.Complete) << Complete;
            EXPECT_EQ(Read.Pid, ::getpid()) << Complete;
            EXPECT_EQ(Complete.size(), Writing.size());
            // Only the mark changed, the one after the serial.
            std::size_t Differ = 0;
            for (std::size_t C = 0; C < Complete.size(); ++C)
                Differ += Complete[C] != Writing[C];
            EXPECT_LE(Differ, 3u) << Writing << " became " << Complete;
            pid_t Pid = 0;
            EXPECT_FALSE(IsTemporaryFileName(Complete, Pid)) << Complete;
            EXPECT_FALSE(ReadTemporaryFileName(Name, Read)) << "a visible name read as a temporary";
        }
}

// A folder after processes that ended: the sweep a later write there makes takes a file being written
// by a process of this place that ended, that no one holds and that carries the mark of a file being
// written, and nothing else: not a complete result, not one without the mark (a result nothing could
// name, a medium that holds no mark, a file a tag editor rewrote), not one of another host, boot or
// process namespace (its process number says nothing here), not one of the form without a place, not
// one a live process or a lock holds, not a link, not a user's file that looks like one, and none of an
// earlier release's temporaries, which only their lost records could tell from results.
TEST(WholeFileSweep, OnlyWhatItCanTellIsADeadWritersGoes) {
    const std::string Dead = std::to_string(testing_support::EndedProcess());
    const std::string Alive = std::to_string(::getppid());
    const std::string Here = "-" + WriterPlace();
    testing_support::TempFolder Dir;
    struct Case {
        std::string Name;
        bool Goes;
        mode_t Mode = 0644 | S_ISVTX; // the mark of a file being written
    };
    const Case Cases[] = {
        {".Title.~vantlor-" + Dead + "-1" + Here + ".writing.mp3", true},
        {".Vantlor.ini.~vantlor-" + Dead + "-2" + Here + ".writing", true},
        {".t.writing.~vantlor-" + Dead + "-9" + Here + ".writing.writing", true},
        {".Title.~vantlor-" + Dead + "-3" + Here + ".written.mp3", false},
        {".Title.~vantlor-" + Dead + "-4" + Here + ".writing.mp3", false, 0644},
        {".Title.~vantlor-" + Dead + "-5-elsewhere2345.writing.mp3", false},
        {".Title.~vantlor-" + Dead + "-6.writing.mp3", false},
        {".Title.~vantlor-" + Alive + "-1" + Here + ".writing.mp3", false},
        {".Held.~vantlor-" + Dead + "-5" + Here + ".writing.mp3", false},
        {".Title.~vantlor-" + Dead + "-1.part.mp3", false},
        {".Title.~vantlor-" + Dead + "-2.part.mp3", false, 0644},
        {".Vantlor.ini." + Dead + "-1.new", false},
        {".notes.~vantlor-x-1" + Here + ".writing", false},
        {".t.~vantlor-" + Dead + "-7" + Here + ".written.writing", false},
        {"Title.mp3", false},
    };
    for (const Case& C : Cases) {
        Dir.Write(C.Name, "a whole result");
        ASSERT_EQ(::chmod((Dir / C.Name).c_str(), C.Mode), 0);
    }
    const std::string Link = ".Link.~vantlor-" + Dead + "-6" + Here + ".writing.mp3";
    std::filesystem::create_symlink(Dir / "Title.mp3", Dir / Link);
    const int Held = ::open((Dir / Cases[8].Name).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(Held, 0);
    ASSERT_EQ(::flock(Held, LOCK_EX), 0);
    std::vector<std::string> Want = {Link, "Other.mp3"};
    for (const Case& C : Cases)
        if (!C.Goes) Want.push_back(C.Name);
    std::sort(Want.begin(), Want.end());

    TWholeFileWriter Later(Dir / "Other.mp3");
    ASSERT_TRUE(Later.Write("another") && Later.Commit());
    ::close(Held);
    EXPECT_EQ(Dir.Entries(), Want);
    for (const Case& C : Cases)
        if (!C.Goes) EXPECT_EQ(Dir.Read(C.Name), "a whole result") << C.Name;
    struct stat Named {};
    ASSERT_EQ(::stat((Dir / "Other.mp3").c_str(), &Named), 0);
    EXPECT_FALSE(Named.st_mode & S_ISVTX) << "a file under the user's name carries the mark";
}

// What the case below hands the writer it runs in the test program started afresh: its folder, and
// what the medium does with the mark of a file being written.
constexpr const char* kSweepFolderVariable = "VANTLOR_SWEEP_FOLDER";
constexpr const char* kMediumVariable = "VANTLOR_SWEEP_MEDIUM";
enum class TMedium { HoldsTheMark, HoldsNoMark, KeepsTheMarkOn };

// In a child: a mode without the sticky bit is refused, as on a medium that keeps what it took (a share
// whose server refuses the change): the mark of a file being written, once on, stays. "" when done.
std::string KeepMarksOn() {
    return testing_support::InstallSystemCallFilter(
        testing_support::CallFilter({__NR_fchmod},
                                    {
                                        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])),
                                        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, S_ISVTX, 1, 0),
                                        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
                                        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
                                    }),
        nullptr);
}

// The writer of the case below, in the test program started afresh by it, as an ordinary user: it writes
// Title.mp3 in the folder it is handed and finishes it once the folder is made read-only, on a medium
// that does with the mark what it is told; what became of the file it tells in "told" there.
TEST(WholeFileSweep, DISABLED_FinishesInAFolderMadeReadOnly) {
    const char* Folder = std::getenv(kSweepFolderVariable);
    const char* Medium = std::getenv(kMediumVariable);
    ASSERT_TRUE(Folder && Medium) << "run by the case below alone";
    const std::string Dir = Folder;
    const auto Kind = static_cast<TMedium>(std::atoi(Medium));
    testing_support::BecomeOrdinaryUser({Dir});
    if (Kind == TMedium::HoldsNoMark) ASSERT_EQ(testing_support::DropStickyBits(), "");
    if (Kind == TMedium::KeepsTheMarkOn) ASSERT_EQ(KeepMarksOn(), "");
    TWholeFileWriter Writer(Dir + "/Title.mp3", TWholeFileOptions{.KeepExtension = true});
    ASSERT_TRUE(!Writer.Failed() && Writer.Write("the whole result"));
    struct stat Info {};
    ASSERT_EQ(::fstat(Writer.Handle(), &Info), 0);
    EXPECT_EQ((Info.st_mode & S_ISVTX) != 0, Kind != TMedium::HoldsNoMark)
        << "the mark of a file being written";
    ASSERT_EQ(::chmod(Dir.c_str(), 0555), 0);
    const TKeptFile Kept = KeepFinishedFile(Writer, Dir + "/Title.mp3");
    std::ofstream(Dir + "/told") << Kept.Note(Dir + "/Title.mp3");
    EXPECT_EQ(Kept.Place, TKeptFile::Left);
    EXPECT_EQ(Kept.Marked, Kind != TMedium::KeepsTheMarkOn);
}

// A finished file whose folder takes no name at all (made read-only while it was written) stays where
// it was written, under the name of a file being written; it no longer carries the mark of one, so no
// later sweep takes it once the folder is writable again, also after the user rewrote it (a tag editor
// writes a new file under its name); on a medium that holds no mark it never carried one. Where the
// medium keeps the mark on, the user is told what keeps it: another name, not another folder (the next
// sweep where it lies takes it). The earlier file under the name stays as it was, its sticky bit too.
// Permission bits do not stop the superuser: the writer is an ordinary user's, in a process of its own
// (the test program started afresh, whose threads, those that sync its files among them, are all its
// own).
TEST(WholeFileSweep, AResultWhoseFolderRefusedEveryNameIsKept) {
    for (const TMedium Kind : {TMedium::HoldsTheMark, TMedium::HoldsNoMark, TMedium::KeepsTheMarkOn}) {
        SCOPED_TRACE(Kind == TMedium::HoldsTheMark  ? "the medium holds the mark"
                     : Kind == TMedium::HoldsNoMark ? "the medium holds no mark"
                                                    : "the medium keeps the mark on");
        testing_support::TempFolder Dir;
        Dir.Write("Title.mp3", "an earlier result");
        ASSERT_EQ(::chmod((Dir / "Title.mp3").c_str(), 0644 | S_ISVTX), 0);
        Dir.Write("told", "");
        const pid_t Child = testing_support::StartTestAgain(
            "WholeFileSweep.DISABLED_FinishesInAFolderMadeReadOnly",
            {std::string(kSweepFolderVariable) + "=" + Dir.Path(),
             std::string(kMediumVariable) + "=" + std::to_string(static_cast<int>(Kind))});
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
        const bool Unmarked = Kind == TMedium::KeepsTheMarkOn;
        EXPECT_EQ(Note.find("rename it to keep it") != std::string::npos, Unmarked) << Note;
        EXPECT_EQ(Dir.Read("Title.mp3"), "an earlier result");
        if (Unmarked) continue;
        // The user's tag editor rewrites it: a new file under the same name.
        if (Kind == TMedium::HoldsTheMark) {
            Dir.Write(Left[0] + ".tmp", "the whole result, tagged");
            std::filesystem::rename(Dir / (Left[0] + ".tmp"), Dir / Left[0]);
        }
        TWholeFileWriter Later(Dir / "Other.mp3");
        ASSERT_FALSE(Later.Failed());
        Later.Abandon();
        EXPECT_EQ(Dir.Read(Left[0]).rfind("the whole result", 0), 0u);
    }
}

} // namespace
