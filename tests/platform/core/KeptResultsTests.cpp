// The program's records of kept results: a result recorded stays kept whatever happens to its medium
// until the user moves or deletes it (a remount on another device node, a touched or retagged file, a
// renamed folder, a medium away while another result is kept); keeping a result looks at no other
// folder's files; the list earlier releases kept is still read, whatever state it is in; and whatever
// stands at a record's or the list's path, no run hangs or fails for it: the sweep then leaves what it
// may keep, and the user is told the path and the cause.
#include "platform/core/Files.h"
#include "platform/core/KeptResults.h"
#include "platform/core/KeptResultsList.h"
#include "platform/core/WholeFile.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/KeptRecordFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <sched.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A remount on another device node: every device and inode number differs.
constexpr std::uintmax_t kRemounted = std::uintmax_t{1} << 40;
// A medium's image: as small as a file system takes.
constexpr std::uintmax_t kImageBytes = 1 << 20;

// The name a result kept under its temporary's name has, its writer having ended.
std::string KeptName(pid_t Ended, int Serial) {
    return ".Title.~vantlor-" + std::to_string(Ended) + "-" + std::to_string(Serial) + ".part.mp3";
}

// A file the size of a few fingerprint blocks, different at its start and its end.
std::string Content(char Fill) {
    return std::string(100 * 1024, Fill) + std::string(100 * 1024, char(Fill + 1));
}

// Writes Path and records it as kept; false when the record could not be made.
bool KeepRecorded(const std::string& Path, const std::string& Bytes) {
    std::ofstream(Path, std::ios::binary) << Bytes;
    const int Fd = ::open(Path.c_str(), O_WRONLY | O_CLOEXEC);
    const bool Listed = Fd >= 0 && RememberKeptResult(Fd, Path);
    if (Fd >= 0) ::close(Fd);
    return Listed;
}

std::vector<std::string> Names(const std::string& Folder) {
    return testing_support::EntriesOf(Folder);
}

std::string TextOf(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

// The records' lines, one record after another in the order of their names (each record once,
// under the name the sweep reads).
std::string RecordsText() {
    std::string Text;
    for (const std::string& Record : testing_support::KeptRecordFiles())
        if (fs::path(Record).parent_path() == KeptRecordsFolder()) Text += TextOf(Record);
    return Text;
}

// Whether the system gives each mount a number no later mount gets while it runs: only there does the
// list tell a folder from another at its path.
bool MountsNumberedForGood() {
    constexpr unsigned kUniqueMount = 0x4000; // STATX_MNT_ID_UNIQUE, which older headers lack
    struct statx Seen {};
    return ::statx(AT_FDCWD, "/", 0, kUniqueMount, &Seen) == 0 && (Seen.stx_mask & kUniqueMount);
}

// Each case keeps a result in a folder of its own, changes what a medium, a player or the user may
// change, and then writes in the folder again (the sweep a later run makes): the result stays, and a
// killed writer's temporary beside it goes, so the sweep did run. A file the user deleted leaves the
// list when the next result is kept in its folder.
TEST(KeptResults, AResultStaysKeptWhateverHappensToItsMedium) {
    const pid_t Ended = testing_support::EndedProcess();
    ASSERT_GT(Ended, 0);
    struct Case {
        const char* Name;
        // Changes what it changes; the folder to sweep afterwards (the result's, as it is now).
        std::function<std::string(const std::string& Folder, const std::string& Kept)> Change;
        bool Shifted = false; // swept as after a remount on another device node
    };
    const Case Cases[] = {
        {"mounted again on another device node", [](const std::string& F, const std::string&) { return F; },
         true},
        {"touched by a player",
         [](const std::string& F, const std::string& Kept) {
             const timespec Times[2] = {{1000, 0}, {1000, 0}};
             EXPECT_EQ(::utimensat(AT_FDCWD, Kept.c_str(), Times, 0), 0);
             return F;
         },
         true},
        {"retagged: its start and size changed",
         [](const std::string& F, const std::string& Kept) {
             std::ofstream(Kept, std::ios::binary | std::ios::app) << "TAG";
             std::fstream(Kept, std::ios::binary | std::ios::in | std::ios::out) << "ID3";
             return F;
         },
         true},
        {"its folder renamed",
         [](const std::string& F, const std::string&) {
             fs::rename(F, F + "-renamed");
             return F + "-renamed";
         }},
        {"its folder renamed and mounted again, the file touched",
         [](const std::string& F, const std::string& Kept) {
             const timespec Times[2] = {{1000, 0}, {1000, 0}};
             EXPECT_EQ(::utimensat(AT_FDCWD, Kept.c_str(), Times, 0), 0);
             fs::rename(F, F + "-renamed");
             return F + "-renamed";
         },
         true},
        {"its medium away while a result was kept elsewhere",
         [](const std::string& F, const std::string&) {
             fs::rename(F, F + "-away");
             EXPECT_TRUE(KeepRecorded(fs::path(F).parent_path() / KeptName(::getpid(), 1), "another result"));
             fs::rename(F + "-away", F);
             return F;
         }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        testing_support::TempFolder Root, State;
        const testing_support::ScopedEnv StateHome("XDG_STATE_HOME", State.Path());
        const std::string Folder = Root / "stick";
        fs::create_directory(Folder);
        ASSERT_TRUE(KeepRecorded(Folder + "/" + KeptName(Ended, 1), Content('a')));
        const std::string Now = C.Change(Folder, Folder + "/" + KeptName(Ended, 1));
        const std::string Killed = KeptName(Ended, 2);
        std::ofstream(Now + "/" + Killed) << "left by a killed writer";
        ShiftFileIdentitiesForTesting(C.Shifted ? kRemounted : 0);
        EXPECT_EQ(RemoveDeadTemporaries(Now), "");
        ShiftFileIdentitiesForTesting(0);
        EXPECT_EQ(Names(Now), std::vector<std::string>{KeptName(Ended, 1)});
    }

    SCOPED_TRACE("deleted by the user");
    testing_support::TempFolder Dir, Other, State;
    const testing_support::ScopedEnv StateHome("XDG_STATE_HOME", State.Path());
    ASSERT_TRUE(KeepRecorded(Dir / KeptName(Ended, 1), Content('a')));
    ASSERT_TRUE(KeepRecorded(Other / KeptName(Ended, 1), Content('a')));
    fs::remove(Dir / KeptName(Ended, 1));
    fs::remove(Other / KeptName(Ended, 1));
    ASSERT_TRUE(KeepRecorded(Dir / KeptName(Ended, 3), Content('b')));
    const std::string List = RecordsText();
    // Only a folder the system tells apart from any other at its path is known to have lost a file.
    EXPECT_EQ(List.find(Dir / KeptName(Ended, 1)) == std::string::npos, MountsNumberedForGood()) << List;
    EXPECT_NE(List.find(Dir / KeptName(Ended, 3)), std::string::npos) << List;
    // Another folder's entry is not looked at when a result is kept: it goes with a result kept there.
    EXPECT_NE(List.find(Other / KeptName(Ended, 1)), std::string::npos) << List;
}

// Lists earlier releases wrote: their entries still keep their files, read in every format those
// releases wrote (with a folder, without, with a time instead of a fingerprint), and also where the
// list ends inside a line (a full disk cut its last write): the line cut keeps what it names, and the
// result kept next is kept, whether or not the system numbers mounts for good. The list is never
// written again: at the first keep it moves among the records, byte for byte the same file, and its
// path becomes a link to them, which the release before does not follow (so that release leaves
// every temporary rather than sweep a result it does not see).
TEST(KeptResults, AnEarlierReleasesListStillKeepsItsFiles) {
    const pid_t Ended = testing_support::EndedProcess();
    ASSERT_GT(Ended, 0);
    struct Case {
        const char* Name;
        std::function<std::string(const struct stat& Info)> Numbers;
        bool Cut;          // the list's last line has no line break
        bool HiddenMounts; // the system numbers no mount for good
    };
    const auto FirstRelease = [](const struct stat& Info) {
        return std::to_string(Info.st_dev) + " " + std::to_string(Info.st_ino) + " " +
               std::to_string(Info.st_size) + " " + std::to_string(Info.st_mtim.tv_sec) + " " +
               std::to_string(Info.st_mtim.tv_nsec) + " ";
    };
    const auto ReleaseBefore = [](const struct stat& Info) {
        return "v2 " + std::to_string(Info.st_dev) + " " + std::to_string(Info.st_ino) + " " +
               std::to_string(Info.st_size) + " - ";
    };
    const auto WithFolder = [](const struct stat& Info) {
        return "v3 " + std::to_string(Info.st_dev) + " " + std::to_string(Info.st_ino) + " " +
               std::to_string(Info.st_size) + " - 5eed-1 1 2 ";
    };
    const Case Cases[] = {
        {"the first release: device, inode, size and time", FirstRelease, false, false},
        {"the release before: device, inode, size and fingerprint", ReleaseBefore, false, false},
        {"the release before, with the folder", WithFolder, false, false},
        {"cut inside its last line", ReleaseBefore, true, false},
        {"cut inside its last line, no mount numbered for good", ReleaseBefore, true, true},
        {"cut inside its last line, with the folder", WithFolder, true, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        testing_support::TempFolder Dir, State;
        const testing_support::ScopedEnv StateHome("XDG_STATE_HOME", State.Path());
        HideUniqueMountsForTesting(C.HiddenMounts);
        std::string Earlier;
        // The last line the one cut: its file is there.
        for (const int Serial : {4, 1}) {
            const std::string Kept = Dir.Write(KeptName(Ended, Serial), "kept by an earlier release");
            struct stat Info {};
            ASSERT_EQ(::stat(Kept.c_str(), &Info), 0);
            Earlier += C.Numbers(Info) + Kept + "\n";
        }
        if (C.Cut) Earlier.pop_back();
        fs::remove(Dir / KeptName(Ended, 4));
        fs::create_directories(fs::path(KeptResultsFileName()).parent_path());
        std::ofstream(KeptResultsFileName()) << Earlier;
        struct stat Listed {};
        ASSERT_EQ(::stat(KeptResultsFileName().c_str(), &Listed), 0);
        // A result kept by a run that ends in its handler, then one kept by a run that ends as usual.
        const std::string ByHandler = Dir.Write(KeptName(Ended, 5), "kept as a signal came");
        TKeptRecord Record;
        const int Fd = ::open(ByHandler.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_TRUE(PrepareKeptRecord(Fd, ByHandler, Record));
        ::close(Fd);
        ASSERT_TRUE(WriteRecordWhole(AT_FDCWD, Record.Temporary.c_str(), Record.Path.c_str(),
                                     Record.Also.c_str(), Record.Text, false));
        ASSERT_TRUE(KeepRecorded(Dir / KeptName(Ended, 2), "kept now"));
        std::ofstream(Dir / KeptName(Ended, 3)) << "left by a killed writer";
        EXPECT_EQ(RemoveDeadTemporaries(Dir.Path()), "");
        HideUniqueMountsForTesting(false);
        EXPECT_EQ(Dir.Entries(),
                  (std::vector<std::string>{KeptName(Ended, 1), KeptName(Ended, 2), KeptName(Ended, 5)}));
        const std::string Moved = KeptRecordsFolder() + "/earlier/earlier-" + std::to_string(Listed.st_dev) +
                                  "-" + std::to_string(Listed.st_ino) + ".list";
        EXPECT_EQ(TextOf(Moved), Earlier);
        EXPECT_EQ(fs::read_symlink(KeptResultsFileName()), "kept");
    }
}

// A result kept in a folder stays kept when another folder stands at that folder's path for a while
// and a result is kept there: the first folder is not the one that lost the file. Swap puts another
// folder at Folder's path; Back brings the first folder back and says where it is then. A killed
// writer's temporary beside the first result goes, so the sweep there did run.
void ExpectKeptThroughAnotherFolder(pid_t Ended, const std::string& Folder, const std::function<void()>& Swap,
                                    const std::function<std::string()>& Back) {
    ASSERT_TRUE(KeepRecorded(Folder + "/" + KeptName(Ended, 1), Content('a')));
    Swap();
    ASSERT_TRUE(KeepRecorded(Folder + "/" + KeptName(Ended, 3), Content('b')));
    const std::string First = Back();
    std::ofstream(First + "/" + KeptName(Ended, 2)) << "left by a killed writer";
    EXPECT_EQ(RemoveDeadTemporaries(First), "");
    EXPECT_TRUE(fs::exists(First + "/" + KeptName(Ended, 1)));
    EXPECT_FALSE(fs::exists(First + "/" + KeptName(Ended, 2)));
}

TEST(KeptResults, AFolderRenamedAndAnotherMadeUnderItsNameKeepsItsResult) {
    const pid_t Ended = testing_support::EndedProcess();
    ASSERT_GT(Ended, 0);
    testing_support::TempFolder Root, State;
    const testing_support::ScopedEnv StateHome("XDG_STATE_HOME", State.Path());
    const std::string Folder = Root / "Music";
    fs::create_directory(Folder);
    ExpectKeptThroughAnotherFolder(
        Ended, Folder,
        [&] {
            fs::rename(Folder, Folder + " (old)");
            fs::create_directory(Folder);
        },
        [&] { return Folder + " (old)"; });
}

// Two media mounted in turn at one mount point, as sticks without a label are: two file-system images
// on a loop device, which the second one gets as the first let it go, so that its root has the first's
// device and inode numbers too. Needs the superuser, loop devices and mkfs.ext4; skipped without.
TEST(KeptResults, AnotherMediumAtItsMountPointLeavesItsResultKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a medium needs the superuser";
    const pid_t Ended = testing_support::EndedProcess();
    ASSERT_GT(Ended, 0);
    testing_support::TempFolder Root, State;
    const testing_support::ScopedEnv StateHome("XDG_STATE_HOME", State.Path());
    const std::string Stick = Root / "NO NAME";
    fs::create_directory(Stick);
    for (const char* Image : {"a.img", "b.img"}) {
        std::ofstream(Root / Image) << "";
        fs::resize_file(Root / Image, kImageBytes);
        const std::string Make = "mkfs.ext4 -q -F '" + (Root / Image) + "' >/dev/null 2>&1";
        if (std::system(Make.c_str()) != 0) GTEST_SKIP() << "no mkfs.ext4 to make a medium";
    }
    const std::string Skipped = Root / "skipped";
    testing_support::ExpectInChild([&] {
        // Mounts Image at the mount point; false where the system does not let this process.
        const auto Plug = [&](const char* Image) {
            const std::string Mount =
                "mount -o loop '" + (Root / Image) + "' '" + Stick + "' >/dev/null 2>&1";
            return std::system(Mount.c_str()) == 0;
        };
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || !Plug("a.img")) {
            std::ofstream(Skipped) << "";
            return;
        }
        ExpectKeptThroughAnotherFolder(
            Ended, Stick,
            [&] {
                ASSERT_EQ(::umount(Stick.c_str()), 0) << std::strerror(errno);
                ASSERT_TRUE(Plug("b.img"));
            },
            [&] {
                EXPECT_EQ(::umount(Stick.c_str()), 0) << std::strerror(errno);
                EXPECT_TRUE(Plug("a.img"));
                return Stick;
            });
        (void)::umount(Stick.c_str());
    });
    if (fs::exists(Skipped)) GTEST_SKIP() << "this process may not mount a medium";
}

// A listed file on a medium that hangs (a stalled network mount) is not looked at when a result is
// kept in another folder: the keeping does not wait for it, and its entry stays.
std::mutex StallLock;
std::condition_variable StallEnds;
bool StallEnded = false;
std::atomic<bool> StalledLookedAt{false};
std::string StalledFolder;

int LookStalling(const char* Path, struct stat* Info) {
    if (std::string(Path).starts_with(StalledFolder)) {
        StalledLookedAt = true;
        std::unique_lock Lock(StallLock);
        StallEnds.wait(Lock, [] { return StallEnded; });
    }
    return ::lstat(Path, Info);
}

TEST(KeptResults, KeepingAResultWaitsForNoOtherMedium) {
    const pid_t Ended = testing_support::EndedProcess();
    ASSERT_GT(Ended, 0);
    testing_support::TempFolder Stalled, Dir, State;
    const testing_support::ScopedEnv StateHome("XDG_STATE_HOME", State.Path());
    ASSERT_TRUE(KeepRecorded(Stalled / KeptName(Ended, 1), "on the stalled medium"));
    StalledFolder = Stalled.Path();
    StallEnded = false;
    SetKeptResultsLookForTesting(LookStalling);
    auto Keeping =
        std::async(std::launch::async, [&] { return KeepRecorded(Dir / KeptName(Ended, 2), "new"); });
    const bool Done = testing_support::RunUntil(
        [&] { return Keeping.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready; }, [] {});
    {
        std::lock_guard Lock(StallLock);
        StallEnded = true;
    }
    StallEnds.notify_all();
    EXPECT_TRUE(Keeping.get());
    SetKeptResultsLookForTesting(nullptr);
    EXPECT_TRUE(Done) << "keeping a result waited for a stalled medium";
    EXPECT_FALSE(StalledLookedAt);
    const std::string List = RecordsText();
    EXPECT_NE(List.find(Stalled / KeptName(Ended, 1)), std::string::npos) << List;
    EXPECT_NE(List.find(Dir / KeptName(Ended, 2)), std::string::npos) << List;
}

// What stands at Path: its inode, type and size, or nothing.
std::string Standing(const std::string& Path) {
    struct stat Info {};
    if (::lstat(Path.c_str(), &Info) != 0) return "nothing";
    return std::to_string(Info.st_ino) + " " + std::to_string(Info.st_mode) + " " +
           std::to_string(Info.st_size);
}

int OpenDescriptors() {
    int Count = 0;
    for ([[maybe_unused]] const auto& Entry : fs::directory_iterator("/proc/self/fd"))
        ++Count;
    return Count;
}

// The record the sweep would read for a temporary named Name: a record's name for that name, its
// folder made.
std::string RecordPathFor(const std::string& Dir, const std::string& Name) {
    const std::string Record =
        KeptRecordsFolder() + "/" + NewRecordNames(Dir + "/" + Name, TRecordKind::Kept).Main;
    fs::create_directories(fs::path(Record).parent_path());
    return Record;
}

// Whatever stands at the earlier list's path, at the records' folder's path, or at a record's path, a
// run neither hangs nor fails for it, and leaks nothing. What cannot be read is not written over, and
// the sweep leaves every temporary it may keep (a record: the temporaries of its name; the list or the
// folder: all); a records' folder that cannot be written leaves a result unmarked, whatever stands at
// the list's path does not. Either way the user is told the path and the cause. Run as an ordinary
// user, whom permission bits stop.
TEST(KeptResults, WhateverStandsAtTheRecordsPathsNoRunFailsForIt) {
    const pid_t Ended = testing_support::EndedProcess();
    ASSERT_GT(Ended, 0);
    enum TWhere { AtList, AtRecords, AtRecord };
    struct Case {
        const char* Name;
        TWhere Where;
        std::function<void(const std::string& Path)> Make;
        const char* Cause;  // "": nothing to tell
        bool Marked = true; // a result kept now is recorded
    };
    const auto Folder = [](const std::string& Path) { fs::create_directory(Path); };
    const auto Pipe = [](const std::string& Path) { ASSERT_EQ(::mkfifo(Path.c_str(), 0600), 0); };
    const auto Endless = [](const std::string& Path) { fs::create_symlink("/dev/zero", Path); };
    const auto Nowhere = [](const std::string& Path) { fs::create_symlink(Path + ".gone", Path); };
    const auto Unreadable = [](const std::string& Path) {
        std::ofstream(Path) << "";
        ASSERT_EQ(::chmod(Path.c_str(), 0), 0);
    };
    const auto Huge = [](const std::string& Path) {
        std::ofstream(Path) << "";
        fs::resize_file(Path, std::uintmax_t{1} << 30);
    };
    const Case Cases[] = {
        {"the list's path: a folder", AtList, Folder, "Is a directory"},
        {"the list's path: a pipe", AtList, Pipe, "not a regular file"},
        {"the list's path: a link to an endless device", AtList, Endless, "symbolic link"},
        {"the list's path: a link to nowhere", AtList, Nowhere, "symbolic link"},
        {"the list's path: unreadable", AtList, Unreadable, "Permission denied"},
        {"the list's path: a file far larger than any list", AtList, Huge, "larger"},
        {"the list's path: in a folder the user may not write", AtList,
         [](const std::string& List) { ASSERT_EQ(::chmod(fs::path(List).parent_path().c_str(), 0555), 0); },
         "", false},
        {"the records' path: a file", AtRecords, [](const std::string& Path) { std::ofstream(Path) << ""; },
         "Not a directory", false},
        {"the records' path: a pipe", AtRecords, Pipe, "Not a directory", false},
        {"the records' path: a link to a folder", AtRecords,
         [](const std::string& Path) { fs::create_symlink(fs::path(Path).parent_path(), Path); },
         "symbolic link", false},
        {"the records' path: an unreadable folder", AtRecords,
         [](const std::string& Path) {
             fs::create_directory(Path);
             ASSERT_EQ(::chmod(Path.c_str(), 0), 0);
         },
         "Permission denied", false},
        {"a record: a folder", AtRecord, Folder, "Is a directory"},
        {"a record: a pipe", AtRecord, Pipe, "not a regular file"},
        {"a record: a link to an endless device", AtRecord, Endless, "symbolic link"},
        {"a record: unreadable", AtRecord, Unreadable, "Permission denied"},
        {"a record: far larger than any", AtRecord, Huge, "larger"},
        {"a record: no entry", AtRecord, [](const std::string& Path) { std::ofstream(Path) << "no entry\n"; },
         "holds no entry"},
        {"a record: cut short", AtRecord, [](const std::string& Path) { std::ofstream(Path) << ""; },
         "holds no entry"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        testing_support::TempFolder Dir, State;
        const testing_support::ScopedEnv StateHome("XDG_STATE_HOME", State.Path());
        const std::string List = KeptResultsFileName();
        fs::create_directories(C.Where == AtRecord ? KeptRecordsFolder()
                                                   : fs::path(List).parent_path().string());
        // Two results of ended runs that a record may keep, each of a name of its own.
        const std::string Dead = KeptName(Ended, 1);
        const std::string Other = KeptName(Ended, 2);
        Dir.Write(Dead, "a result a record may keep");
        Dir.Write(Other, "a result no record keeps");
        const std::string Path = C.Where == AtList      ? List
                                 : C.Where == AtRecords ? KeptRecordsFolder()
                                                        : RecordPathFor(Dir.Path(), Dead);
        if (C.Where == AtRecords) fs::remove(Path);
        testing_support::ExpectInChild([&] {
            testing_support::BecomeOrdinaryUser({Dir.Path(), State.Path()});
            C.Make(Path);
            const std::string Before = Standing(Path);
            const int Descriptors = OpenDescriptors();

            const std::string Told = RemoveDeadTemporaries(Dir.Path());
            const std::string Shown = C.Where == AtRecord ? KeptRecordsFolder() : Path;
            if (*C.Cause) EXPECT_NE(Told.find(Shown), std::string::npos) << Told;
            if (*C.Cause) EXPECT_NE(Told.find(C.Cause), std::string::npos) << Told;
            const bool AllStay = *C.Cause && C.Where != AtRecord;
            EXPECT_EQ(Dir.Entries(), AllStay    ? (std::vector<std::string>{Dead, Other})
                                     : *C.Cause ? std::vector<std::string>{Dead}
                                                : std::vector<std::string>{});

            // A result whose folder takes no name, on a file system that cannot mark it.
            FailKeptMarksForTesting(true);
            TWholeFileWriter Writer(Dir / "Title.mp3", TWholeFileOptions{.KeepExtension = true});
            ASSERT_TRUE(!Writer.Failed() && Writer.Write("the whole result"));
            ASSERT_EQ(::chmod(Dir.Path().c_str(), 0555), 0);
            const TKeptFile Kept = KeepFinishedFile(Writer, Dir / "Title.mp3");
            FailKeptMarksForTesting(false);
            EXPECT_EQ(Kept.Place, TKeptFile::Left);
            EXPECT_EQ(Kept.Marked, C.Marked);
            if (!C.Marked) {
                const std::string Note = Kept.Note(Dir / "Title.mp3");
                EXPECT_NE(Note.find(KeptRecordsFolder()), std::string::npos) << Note;
                EXPECT_NE(Note.find(Kept.Path), std::string::npos) << Note;
            }

            // Moved among the records the list may be, but never written over.
            const bool ListMoved =
                C.Where == AtList && fs::is_symlink(List) && fs::read_symlink(List) == "kept";
            if (!ListMoved) EXPECT_EQ(Standing(Path), Before) << "the path was written over";
            EXPECT_EQ(OpenDescriptors(), Descriptors + 1) << "only the writer's own file is open";
        });
        ::chmod(Dir.Path().c_str(), 0755);
        ::chmod(fs::path(List).parent_path().c_str(), 0755);
        ::chmod(KeptRecordsFolder().c_str(), 0755);
    }
}

// A state folder on a file system that links no files (a network home, a FAT partition): a record is
// made all the same, by renaming, once, and keeps its result from the sweep; it goes when its result
// takes a name.
TEST(KeptResults, ARecordIsMadeWhereTheStateFolderLinksNoFiles) {
    const pid_t Ended = testing_support::EndedProcess();
    ASSERT_GT(Ended, 0);
    testing_support::TempFolder Dir, State;
    const testing_support::ScopedEnv StateHome("XDG_STATE_HOME", State.Path());
    testing_support::ExpectInChild([&] {
        const std::uint32_t Refused =
            SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(EPERM) & SECCOMP_RET_DATA);
        ASSERT_EQ(
            testing_support::InstallSystemCallFilter(
                testing_support::CallFilter({__NR_link, __NR_linkat}, {BPF_STMT(BPF_RET | BPF_K, Refused)}),
                nullptr),
            "");
        ASSERT_TRUE(KeepRecorded(Dir / KeptName(Ended, 1), "kept"));
        FailKeptMarksForTesting(true);
        TWholeFileWriter Writer(Dir / "Song.mp3", TWholeFileOptions{.KeepExtension = true});
        ASSERT_TRUE(Writer.Write("named") && Writer.KeepUntilNamed());
        EXPECT_EQ(testing_support::KeptRecordFiles().size(), 2u);
        ASSERT_TRUE(Writer.Commit(true));
        FailKeptMarksForTesting(false);
    });
    std::ofstream(Dir / KeptName(Ended, 2)) << "left by a killed writer";
    EXPECT_EQ(RemoveDeadTemporaries(Dir.Path()), "");
    EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{KeptName(Ended, 1), "Song.mp3"}));
    EXPECT_EQ(RecordsText().find("Song"), std::string::npos) << RecordsText();
}

// Where a record cannot be written, the user is told the system's own cause, as the call that failed
// met it, and errno holds it; no part of the record is left. Run as an ordinary user, whom permission
// bits stop.
TEST(KeptResults, ARecordThatCannotBeWrittenTellsTheSystemsCause) {
    const pid_t Ended = testing_support::EndedProcess();
    ASSERT_GT(Ended, 0);
    struct Case {
        const char* Name;
        // In the child, as the superuser: makes the folder State refuse the records; the state folder.
        std::function<std::string(const std::string& State)> Make;
        int Error;
    };
    const auto ReadOnly = [](const std::string& Folder) { EXPECT_EQ(::chmod(Folder.c_str(), 0555), 0); };
    const Case Cases[] = {
        {"a read-only state folder",
         [&](const std::string& State) {
             ReadOnly(State);
             return State;
         },
         EACCES},
        {"a read-only folder of the program's",
         [&](const std::string& State) {
             fs::create_directory(State + "/vantlor");
             ReadOnly(State + "/vantlor");
             return State;
         },
         EACCES},
        {"a missing state folder in a read-only one",
         [&](const std::string& State) {
             ReadOnly(State);
             return State + "/state";
         },
         EACCES},
        {"a file where the state folder's parent should be",
         [](const std::string& State) {
             std::ofstream(State + "/state") << "";
             return State + "/state/below";
         },
         ENOTDIR},
        {"a full disk",
         [](const std::string& State) {
             const std::string Why = testing_support::MountSmallDisk(State, 64 * 1024);
             EXPECT_EQ(Why, "") << "the full-disk case cannot run here";
             testing_support::FillDisk(State);
             return State;
         },
         ENOSPC},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        testing_support::TempFolder Dir, State;
        testing_support::ExpectInChild([&] {
            const testing_support::ScopedEnv StateHome("XDG_STATE_HOME", C.Make(State.Path()));
            testing_support::BecomeOrdinaryUser({Dir.Path(), State.Path()});
            const std::string Result = Dir.Write(KeptName(Ended, 1), "the whole result");
            const int Fd = ::open(Result.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(Fd, 0);
            errno = 0;
            EXPECT_FALSE(RememberKeptResult(Fd, Result));
            EXPECT_EQ(errno, C.Error) << std::strerror(errno);
            const std::string Trouble = KeptResultsTrouble();
            EXPECT_NE(Trouble.find(KeptRecordsFolder()), std::string::npos) << Trouble;
            EXPECT_NE(Trouble.find(std::strerror(C.Error)), std::string::npos) << Trouble;
            EXPECT_EQ(testing_support::KeptRecordFiles(""), std::vector<std::string>{})
                << "a part of a record is left";
            ::close(Fd);
        });
        ::chmod(State.Path().c_str(), 0755);
    }
}

} // namespace

namespace {

// The records of FolderCount other folders' results, one each, as a keep there makes them; their files.
std::vector<std::string> RecordOtherFolders(int FolderCount) {
    for (int I = 0; I < FolderCount; ++I) {
        TKeptEntry Entry;
        Entry.Device = 1;
        Entry.Inode = static_cast<std::uintmax_t>(I);
        Entry.Size = 10;
        Entry.Folder = {"5eed-1", 1, 100000ull + static_cast<std::uintmax_t>(I)};
        Entry.Path = "/media/elsewhere/folder-" + std::to_string(I) + "/.Song.~vantlor-1-1.part.mp3";
        EXPECT_TRUE(RecordKeptEntry(Entry)) << std::strerror(errno);
    }
    return testing_support::KeptRecordFiles("");
}

// The temporaries flushed, and those of them a record kept then.
std::atomic<int> FlushesRecorded{0};
std::atomic<int> FlushesOfTemporaries{0};

int FlushSeeingTheRecord(int Fd) {
    char Name[PATH_MAX] = {};
    const std::string Self = "/proc/self/fd/" + std::to_string(Fd);
    if (::readlink(Self.c_str(), Name, sizeof Name - 1) <= 0 || !std::strstr(Name, ".~vantlor-") ||
        std::string_view(Name).starts_with(KeptRecordsFolder()))
        return 0;
    ++FlushesOfTemporaries;
    // Found among its folder's records, read where the sweep reads it.
    const std::uint64_t Folder = RecordKey(ExtractFilePath(Name));
    const std::string Records = KeptRecordsFolder() + "/";
    for (const std::string& Record : Names(Records + FolderRecords(Folder))) {
        TRecordName Told;
        TKeptEntry Entry;
        if (!ParseRecordName(Record, true, Told) || Told.Name != RecordKey(ExtractFileName(Name))) continue;
        std::string Line = TextOf(Records + MainRecordName(Folder, Told));
        if (Line.empty()) continue;
        Line.pop_back();
        if (ParseKeptEntry(Line, Entry) && Entry.Path == Name) {
            ++FlushesRecorded;
            break;
        }
    }
    return 0;
}

} // namespace

// On a medium that holds no mark, a finished file is recorded from before its flush until it has its
// name, and its record goes then: a thousand files later the records are as they were, byte for byte,
// though they keep two thousand results of other folders; every other file is kept where the system
// numbers no mount for good. Under its name the file carries no mark.
TEST(KeptResults, AFileThatTakesItsNameLeavesTheRecordsAsTheyWere) {
    constexpr int kFiles = 1000;
    testing_support::TempFolder Stick, State;
    const testing_support::ScopedEnv StateHome("XDG_STATE_HOME", State.Path());
    const std::vector<std::string> Before = RecordOtherFolders(2000);
    const std::string BeforeText = RecordsText();
    FailKeptMarksForTesting(true);
    SetFileFlushForTesting(FlushSeeingTheRecord);
    FlushesRecorded = 0;
    FlushesOfTemporaries = 0;
    for (int I = 0; I < kFiles; ++I) {
        HideUniqueMountsForTesting(I % 2 == 1);
        TWholeFileWriter Writer(Stick / "Song.mp3", TWholeFileOptions{.KeepExtension = true});
        ASSERT_TRUE(Writer.Write("take " + std::to_string(I)));
        ASSERT_EQ(KeepFinishedFile(Writer, Stick / "Song.mp3").Place, TKeptFile::Named) << I;
    }
    SetFileFlushForTesting(nullptr);
    HideUniqueMountsForTesting(false);
    FailKeptMarksForTesting(false);
    EXPECT_EQ(FlushesRecorded.load(), FlushesOfTemporaries.load()) << "a file was flushed unrecorded";
    EXPECT_GE(FlushesOfTemporaries.load(), kFiles);
    EXPECT_TRUE(testing_support::KeptRecordFiles("") == Before) << "the records changed";
    EXPECT_TRUE(RecordsText() == BeforeText) << "a record changed";
    EXPECT_EQ(Stick.Read("Song.mp3"), "take " + std::to_string(kFiles - 1));
    struct stat Named {};
    ASSERT_EQ(::stat((Stick / "Song.mp3").c_str(), &Named), 0);
    EXPECT_FALSE(Named.st_mode & S_ISVTX);
}
