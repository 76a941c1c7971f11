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
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <sstream>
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

// The parts of this process's place: its boot's word (the file's lock is this system's, or a view's) and
// its namespace's.
std::string BootWord(bool ThroughAView = false) {
    return WriterPlace(ThroughAView).substr(0, WriterPlace().find('-'));
}
std::string SpaceWord() {
    return WriterPlace().substr(WriterPlace().find('-') + 1);
}

// The folder the cases below run in, on a disk of their own.
constexpr const char* kOwnMediumVariable = "VANTLOR_OWN_MEDIUM_FOLDER";
constexpr std::size_t kSmallDiskBytes = std::size_t{1} << 20;

// Runs the disabled case Case again with a folder on a disk of its own (a tmpfs the case alone sees,
// whatever medium the temporary folder lies on), where the lock a writer takes is this system's on the
// file itself; false (the test skipped) where no disk can be mounted here.
bool RunOnItsOwnMedium(const std::string& Case) {
    testing_support::TempFolder Dir;
    const std::string Folder = Dir.Path();
    const auto Mount = [&] { return testing_support::MountSmallDisk(Folder, kSmallDiskBytes); };
    if (const std::string Why = testing_support::WhyNotInChild(Mount); !Why.empty()) {
        std::cout << "skipped: " << Why << "\n";
        return false;
    }
    testing_support::ExpectTestAgain(Case, {std::string(kOwnMediumVariable) + "=" + Folder}, {}, Mount);
    return true;
}

// In a case run by RunOnItsOwnMedium: its folder.
std::optional<testing_support::TFolderNames> OwnMedium() {
    return testing_support::HandedFolder(kOwnMediumVariable);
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
    const std::string Names[] = {
        "Title.mp3",           "Title",        "Song.part", "Song.new",    "a.part.mp3",
        "x.~vantlor-1-2.part", Long + ".flac", ".hidden",   "Vantlor.ini", "a." + std::string(253, 'e')};
    for (const std::string& Name : Names)
        for (const bool KeepExtension : {false, true})
            for (const unsigned Serial : {1u, 4294967295u}) {
                SCOPED_TRACE(Name.substr(0, 20) + (KeepExtension ? " keeping its extension" : ""));
                // With the largest process numbers, of the program and its finisher, through a view.
                const std::string Writing = ExtractFileName(
                    TemporaryFileName("/out/" + Name, Serial, KeepExtension, 999999999, Serial > 1));
                EXPECT_LE(Writing.size(), kMaxFileNameBytes);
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

constexpr const char* kPlaceFileVariable = "VANTLOR_PLACE_FILE";

// The program of the case below, run in a process namespace of its own: it writes where it runs, and its
// namespace's number.
TEST(WholeFileNames, DISABLED_TellsItsPlace) {
    const char* File = std::getenv(kPlaceFileVariable);
    ASSERT_TRUE(File) << "run by the case below alone";
    struct stat Space {};
    ASSERT_EQ(::stat("/proc/self/ns/pid", &Space), 0);
    std::ofstream(File) << WriterPlace() << " " << Space.st_ino;
}

// Process namespaces made one after another, as a sandbox or a container per call makes them: each has a
// place of its own, of this boot, also where the system gave a later one the number of an earlier one
// that ended, so that no process number of one is ever read in another.
TEST(WholeFileNames, EachProcessNamespaceHasAPlaceOfItsOwn) {
    if (::access("/usr/bin/unshare", X_OK) != 0) GTEST_SKIP() << "no unshare";
    testing_support::TempFolder Dir;
    const std::string Self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::set<std::string> Places;
    std::set<std::string> Numbers;
    constexpr int kSpaces = 3;
    for (int I = 0; I < kSpaces; ++I) {
        const std::string File = Dir / ("place-" + std::to_string(I));
        const pid_t Child = ::fork();
        if (Child == 0) {
            ::setenv(kPlaceFileVariable, File.c_str(), 1);
            ::execl("/usr/bin/unshare", "unshare", "--pid", "--fork", "--mount-proc", Self.c_str(),
                    "--gtest_also_run_disabled_tests", "--gtest_filter=WholeFileNames.DISABLED_TellsItsPlace",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int Status = 0;
        ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
        if (WIFEXITED(Status) && WEXITSTATUS(Status) == 1 && !std::filesystem::exists(File))
            GTEST_SKIP() << "no process namespace can be made here";
        ASSERT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
        std::istringstream Told(testing_support::FileBytes(File));
        std::string Place, Number;
        Told >> Place >> Number;
        EXPECT_EQ(Place.substr(0, Place.find('-')), BootWord()) << "of another boot: " << Place;
        Places.insert(Place);
        Numbers.insert(Number);
    }
    EXPECT_EQ(Places.size(), std::size_t(kSpaces)) << Numbers.size() << " namespace numbers among them";
    EXPECT_EQ(Places.count(WriterPlace()), 0u);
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
            const pid_t Finisher = Serial % 2 ? 0 : pid_t(1 + Random() % 999999999);
            const std::string Writing = ExtractFileName(
                TemporaryFileName("/out/" + Name, Serial, KeepExtension, Finisher, Serial % 3 == 0));
            const std::string Complete = ExtractFileName(CompleteFileName("/out/" + Writing));
            TTemporaryName Read;
            ASSERT_TRUE(ReadTemporaryFileName(Writing, Read)) << Writing;
            EXPECT_FALSE(Read.Complete) << Writing;
            EXPECT_EQ(Read.Pid, ::getpid()) << Writing;
            EXPECT_EQ(Read.Finisher, Finisher) << Writing;
            EXPECT_EQ(Read.Place, WriterPlace(Serial % 3 == 0)) << Writing;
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

void Write(const testing_support::TFolderNames& Dir, const std::string& Name, const std::string& Bytes) {
    std::ofstream(Dir / Name, std::ios::binary) << Bytes;
}

// A folder after processes that ended: the sweep a later write there makes takes a file being written
// that carries the mark of a file being written, no one holds, and whose writers it can tell have ended:
// of this boot and process namespace, whose process and finisher have ended; of this boot and another
// namespace (a sandbox, a container), written on this very file system, whose lock is free, whatever
// process of its number lives here. Nothing else: not a complete result, not one without the mark (a
// result nothing could name, a medium that holds no mark, a file a tag editor rewrote), not one of
// another host or boot (its process number says nothing here), not one of another namespace written
// through a view of the folder (its lock lived in the view), not one of the earlier forms, not one a live
// process, its finisher or a lock holds, not a link, not a user's file that looks like one, and none of
// an earlier release's temporaries, which only their lost records could tell from results.
TEST(WholeFileSweep, DISABLED_TakesOnlyWhatItCanTellIsADeadWriters) {
    const std::optional<testing_support::TFolderNames> Dir = OwnMedium();
    ASSERT_TRUE(Dir) << "run by the case below alone";
    const std::string Dead = std::to_string(testing_support::EndedProcess());
    const std::string Alive = std::to_string(::getppid());
    const std::string Here = "-" + WriterPlace();
    const std::string Viewed = "-" + WriterPlace(true);
    const std::string Elsewhere = "-" + BootWord() + "-zzzzzzzzzz";           // another namespace
    const std::string ViewedElsewhere = "-" + BootWord(true) + "-zzzzzzzzzz"; // ... through a view
    const std::string EarlierBoot = "-yyyyyyyyyy-" + SpaceWord();
    struct Case {
        std::string Name;
        bool Goes;
        mode_t Mode = 0644 | S_ISVTX; // the mark of a file being written
        bool Locked = false;          // a writer holds its lock
    };
    const Case Cases[] = {
        {".Title.~vantlor-" + Dead + "-1" + Here + ".writing.mp3", true},
        {".Vantlor.ini.~vantlor-" + Dead + "-2" + Here + ".writing", true},
        {".t.writing.~vantlor-" + Dead + "-9" + Here + ".writing.writing", true},
        {".Title.~vantlor-" + Dead + "-8" + Here + "-" + Dead + ".writing.mp3", true},
        {".Title.~vantlor-" + Dead + "-10" + Viewed + "-" + Dead + ".writing.mp3", true},
        {".Title.~vantlor-" + Alive + "-11" + Elsewhere + ".writing.mp3", true},
        {".Title.~vantlor-" + Dead + "-12" + Elsewhere + "-" + Alive + ".writing.mp3", true},
        {".Title.~vantlor-" + Dead + "-3" + Here + ".written.mp3", false},
        {".Title.~vantlor-" + Dead + "-4" + Here + ".writing.mp3", false, 0644},
        {".Title.~vantlor-" + Dead + "-5-elsewhere2345.writing.mp3", false},
        {".Title.~vantlor-" + Dead + "-6.writing.mp3", false},
        {".Title.~vantlor-" + Alive + "-1" + Here + ".writing.mp3", false},
        {".Title.~vantlor-" + Dead + "-13" + Here + "-" + Alive + ".writing.mp3", false},
        {".Title.~vantlor-" + Dead + "-14" + EarlierBoot + ".writing.mp3", false},
        {".Title.~vantlor-" + Dead + "-15" + ViewedElsewhere + ".writing.mp3", false},
        {".Held.~vantlor-" + Dead + "-5" + Here + ".writing.mp3", false, 0644 | S_ISVTX, true},
        {".Held.~vantlor-" + Dead + "-6" + Elsewhere + ".writing.mp3", false, 0644 | S_ISVTX, true},
        {".Title.~vantlor-" + Dead + "-1.part.mp3", false},
        {".Title.~vantlor-" + Dead + "-2.part.mp3", false, 0644},
        {".Vantlor.ini." + Dead + "-1.new", false},
        {".notes.~vantlor-x-1" + Here + ".writing", false},
        {".t.~vantlor-" + Dead + "-7" + Here + ".written.writing", false},
        {"Title.mp3", false},
    };
    std::vector<int> Held;
    for (const Case& C : Cases) {
        Write(*Dir, C.Name, "a whole result");
        ASSERT_EQ(::chmod((*Dir / C.Name).c_str(), C.Mode), 0);
        if (!C.Locked) continue;
        Held.push_back(::open((*Dir / C.Name).c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_EQ(::flock(Held.back(), LOCK_EX), 0);
    }
    const std::string Link = ".Link.~vantlor-" + Dead + "-6" + Here + ".writing.mp3";
    std::filesystem::create_symlink(*Dir / "Title.mp3", *Dir / Link);
    std::vector<std::string> Want = {Link, "Other.mp3"};
    for (const Case& C : Cases)
        if (!C.Goes) Want.push_back(C.Name);
    std::sort(Want.begin(), Want.end());

    TWholeFileWriter Later(*Dir / "Other.mp3");
    ASSERT_TRUE(Later.Write("another") && Later.Commit());
    for (const int Fd : Held)
        ::close(Fd);
    EXPECT_EQ(testing_support::EntriesOf(Dir->Path()), Want);
    for (const Case& C : Cases)
        if (!C.Goes) EXPECT_EQ(testing_support::FileBytes(*Dir / C.Name), "a whole result") << C.Name;
    struct stat Named {};
    ASSERT_EQ(::stat((*Dir / "Other.mp3").c_str(), &Named), 0);
    EXPECT_FALSE(Named.st_mode & S_ISVTX) << "a file under the user's name carries the mark";
}

TEST(WholeFileSweep, OnlyWhatItCanTellIsADeadWritersGoes) {
    RunOnItsOwnMedium("WholeFileSweep.DISABLED_TakesOnlyWhatItCanTellIsADeadWriters");
}

// What a later run tells of a folder, read only: the complete results whose writers have ended (told as
// earlier results, written whole, perhaps not all on the disk), and the files whose writers it cannot
// judge (another boot's or host's, the earlier forms', one without the mark whose writers ended: complete
// or not); nothing a writer holds (a run in parallel finishing its file: its process, its finisher or
// its lock), nothing the sweep takes, nothing else.
TEST(WholeFileSweep, DISABLED_TellsOnlyWhatNoWriterHolds) {
    const std::optional<testing_support::TFolderNames> Dir = OwnMedium();
    ASSERT_TRUE(Dir) << "run by the case below alone";
    const std::string Dead = std::to_string(testing_support::EndedProcess());
    const std::string Alive = std::to_string(::getppid());
    const std::string Here = "-" + WriterPlace();
    const std::string EarlierBoot = "-yyyyyyyyyy-" + SpaceWord();
    enum TTold { None, Result, Unjudged };
    struct Case {
        std::string Name;
        TTold Told;
        mode_t Mode = 0644;
        bool Locked = false;
    };
    const Case Cases[] = {
        {".A.~vantlor-" + Dead + "-1" + Here + ".written.mp3", Result},
        {".B.~vantlor-" + Alive + "-1" + Here + ".written.mp3", None},
        {".C.~vantlor-" + Dead + "-2" + Here + "-" + Alive + ".written.mp3", None},
        {".D.~vantlor-" + Dead + "-3" + Here + ".written.mp3", None, 0644, true},
        {".E.~vantlor-" + Dead + "-4" + EarlierBoot + ".written.mp3", Unjudged},
        {".F.~vantlor-" + Dead + "-5" + EarlierBoot + ".writing.mp3", Unjudged, 0644 | S_ISVTX},
        {".G.~vantlor-" + Dead + "-6" + Here + ".writing.mp3", Unjudged},
        {".H.~vantlor-" + Dead + "-7-elsewhere2345.writing.mp3", Unjudged, 0644 | S_ISVTX},
        {".I.~vantlor-" + Dead + "-8" + Here + ".writing.mp3", None, 0644 | S_ISVTX},
        {".J.~vantlor-" + Alive + "-9" + Here + ".writing.mp3", None, 0644 | S_ISVTX},
        {".K.~vantlor-" + Dead + "-1.part.mp3", None},
        {"L.mp3", None},
    };
    TFolderLeftovers Want;
    std::vector<int> Held;
    for (const Case& C : Cases) {
        Write(*Dir, C.Name, "written");
        ASSERT_EQ(::chmod((*Dir / C.Name).c_str(), C.Mode), 0);
        if (C.Told != None) (C.Told == Result ? Want.Results : Want.Unjudged).push_back(*Dir / C.Name);
        if (!C.Locked) continue;
        Held.push_back(::open((*Dir / C.Name).c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_EQ(::flock(Held.back(), LOCK_EX), 0);
    }
    const TFolderLeftovers Got = LeftoversIn(Dir->Path());
    for (const int Fd : Held)
        ::close(Fd);
    EXPECT_EQ(Got.Results, Want.Results);
    EXPECT_EQ(Got.Unjudged, Want.Unjudged);
    // Each kind told in one note, naming each file; nothing where nothing is left.
    const std::vector<std::string> Notes = LeftoversNotes(Got);
    ASSERT_EQ(Notes.size(), 2u);
    EXPECT_EQ(
        Notes[0].find("an earlier result lies here under a hidden name, kept: " + Want.Results[0] + " ("), 0u)
        << Notes[0];
    EXPECT_NE(Notes[0].find("may have ended before it was all on the disk"), std::string::npos) << Notes[0];
    for (const std::string& Path : Want.Unjudged)
        EXPECT_NE(Notes[1].find(Path), std::string::npos) << Notes[1];
    EXPECT_EQ(LeftoversNotes({}), std::vector<std::string>{});
    EXPECT_EQ(testing_support::FileBytes(*Dir / Cases[0].Name), "written");
}

TEST(WholeFileSweep, ALaterRunTellsOnlyWhatNoWriterHolds) {
    RunOnItsOwnMedium("WholeFileSweep.DISABLED_TellsOnlyWhatNoWriterHolds");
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
