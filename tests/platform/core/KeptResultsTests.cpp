// The program's list of kept results: a result on it stays kept whatever happens to its medium until
// the user moves or deletes it (a remount on another device node, a touched or retagged file, a
// renamed folder, a medium away while another result is kept); keeping a result looks at no other
// folder's files; and whatever stands at the list's path, no run hangs or fails for it: the sweep
// then leaves what the list may hold, and the user is told the list's path and the cause.
#include "platform/core/KeptResults.h"
#include "platform/core/WholeFile.h"

#include "tests/support/ChildProcess.h"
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

// Writes Path and puts it on the list; false when the list refused it.
bool KeepListed(const std::string& Path, const std::string& Bytes) {
    std::ofstream(Path, std::ios::binary) << Bytes;
    const int Fd = ::open(Path.c_str(), O_WRONLY | O_CLOEXEC);
    const bool Listed = Fd >= 0 && RememberKeptResult(Fd, Path);
    if (Fd >= 0) ::close(Fd);
    return Listed;
}

std::vector<std::string> Names(const std::string& Folder) {
    return testing_support::EntriesOf(Folder);
}

std::string ListText() {
    std::ifstream In(KeptResultsFileName(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

// The list's lines that still count: an entry taken back is blanked where it stands ("#" first).
std::string LiveListText() {
    std::istringstream In(ListText());
    std::string Live;
    for (std::string Line; std::getline(In, Line);)
        if (!Line.starts_with('#')) Live += Line + "\n";
    return Live;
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
             EXPECT_TRUE(KeepListed(fs::path(F).parent_path() / KeptName(::getpid(), 1), "another result"));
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
        ASSERT_TRUE(KeepListed(Folder + "/" + KeptName(Ended, 1), Content('a')));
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
    ASSERT_TRUE(KeepListed(Dir / KeptName(Ended, 1), Content('a')));
    ASSERT_TRUE(KeepListed(Other / KeptName(Ended, 1), Content('a')));
    fs::remove(Dir / KeptName(Ended, 1));
    fs::remove(Other / KeptName(Ended, 1));
    ASSERT_TRUE(KeepListed(Dir / KeptName(Ended, 3), Content('b')));
    const std::string List = LiveListText();
    // Only a folder the system tells apart from any other at its path is known to have lost a file.
    EXPECT_EQ(List.find(Dir / KeptName(Ended, 1)) == std::string::npos, MountsNumberedForGood()) << List;
    EXPECT_NE(List.find(Dir / KeptName(Ended, 3)), std::string::npos) << List;
    // Another folder's entry is not looked at when a result is kept: it goes with a result kept there.
    EXPECT_NE(List.find(Other / KeptName(Ended, 1)), std::string::npos) << List;
}

// Lists earlier releases wrote, which named no entry's folder: their entries still keep their files,
// and stay on the list as they were when a result is added in their folder, also one whose file is
// gone from there (whether that is the folder that held it, they do not tell).
TEST(KeptResults, AnEarlierReleasesListStillKeepsItsFiles) {
    const pid_t Ended = testing_support::EndedProcess();
    ASSERT_GT(Ended, 0);
    struct Case {
        const char* Name;
        std::function<std::string(const struct stat& Info)> Numbers;
    };
    const Case Cases[] = {
        {"the first release: device, inode, size and time",
         [](const struct stat& Info) {
             return std::to_string(Info.st_dev) + " " + std::to_string(Info.st_ino) + " " +
                    std::to_string(Info.st_size) + " " + std::to_string(Info.st_mtim.tv_sec) + " " +
                    std::to_string(Info.st_mtim.tv_nsec) + " ";
         }},
        {"the release before: device, inode, size and fingerprint",
         [](const struct stat& Info) {
             return "v2 " + std::to_string(Info.st_dev) + " " + std::to_string(Info.st_ino) + " " +
                    std::to_string(Info.st_size) + " - ";
         }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        testing_support::TempFolder Dir, State;
        const testing_support::ScopedEnv StateHome("XDG_STATE_HOME", State.Path());
        std::string Earlier;
        for (const int Serial : {1, 4}) {
            const std::string Kept = Dir.Write(KeptName(Ended, Serial), "kept by an earlier release");
            struct stat Info {};
            ASSERT_EQ(::stat(Kept.c_str(), &Info), 0);
            Earlier += C.Numbers(Info) + Kept + "\n";
        }
        fs::remove(Dir / KeptName(Ended, 4));
        fs::create_directories(fs::path(KeptResultsFileName()).parent_path());
        std::ofstream(KeptResultsFileName()) << Earlier;
        ASSERT_TRUE(KeepListed(Dir / KeptName(Ended, 2), "kept now"));
        std::ofstream(Dir / KeptName(Ended, 3)) << "left by a killed writer";
        EXPECT_EQ(RemoveDeadTemporaries(Dir.Path()), "");
        EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{KeptName(Ended, 1), KeptName(Ended, 2)}));
        EXPECT_EQ(ListText().substr(0, Earlier.size()), Earlier);
    }
}

// A result kept in a folder stays kept when another folder stands at that folder's path for a while
// and a result is kept there: the first folder is not the one that lost the file. Swap puts another
// folder at Folder's path; Back brings the first folder back and says where it is then. A killed
// writer's temporary beside the first result goes, so the sweep there did run.
void ExpectKeptThroughAnotherFolder(pid_t Ended, const std::string& Folder, const std::function<void()>& Swap,
                                    const std::function<std::string()>& Back) {
    ASSERT_TRUE(KeepListed(Folder + "/" + KeptName(Ended, 1), Content('a')));
    Swap();
    ASSERT_TRUE(KeepListed(Folder + "/" + KeptName(Ended, 3), Content('b')));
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
    ASSERT_TRUE(KeepListed(Stalled / KeptName(Ended, 1), "on the stalled medium"));
    StalledFolder = Stalled.Path();
    StallEnded = false;
    SetKeptResultsLookForTesting(LookStalling);
    auto Keeping =
        std::async(std::launch::async, [&] { return KeepListed(Dir / KeptName(Ended, 2), "new"); });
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
    std::ifstream In(KeptResultsFileName());
    const std::string List((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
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

// Whatever stands at the list's path, a run neither hangs nor fails for it, and leaks nothing. A
// list that cannot be read is not written over, and the sweep leaves every temporary it may hold; a
// list that cannot be written leaves a result unmarked. Either way the user is told the list's path
// and the cause. Run as an ordinary user, whom permission bits stop.
TEST(KeptResults, WhateverStandsAtTheListsPathNoRunFailsForIt) {
    const pid_t Ended = testing_support::EndedProcess();
    ASSERT_GT(Ended, 0);
    struct Case {
        const char* Name;
        std::function<void(const std::string& List)> Make;
        const char* Cause;
        bool Readable; // the sweep can tell the list holds nothing
    };
    const Case Cases[] = {
        {"a folder", [](const std::string& List) { fs::create_directory(List); }, "Is a directory", false},
        {"a pipe", [](const std::string& List) { ASSERT_EQ(::mkfifo(List.c_str(), 0600), 0); },
         "not a regular file", false},
        {"a link to an endless device",
         [](const std::string& List) { fs::create_symlink("/dev/zero", List); }, "symbolic link", false},
        {"a link to nowhere", [](const std::string& List) { fs::create_symlink(List + ".gone", List); },
         "symbolic link", false},
        {"unreadable",
         [](const std::string& List) {
             std::ofstream(List) << "";
             ASSERT_EQ(::chmod(List.c_str(), 0), 0);
         },
         "Permission denied", false},
        {"a file far larger than any list",
         [](const std::string& List) {
             std::ofstream(List) << "";
             fs::resize_file(List, std::uintmax_t{1} << 30);
         },
         "larger", false},
        {"in a folder the user may not write",
         [](const std::string& List) { ASSERT_EQ(::chmod(fs::path(List).parent_path().c_str(), 0555), 0); },
         "Permission denied", true},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        testing_support::TempFolder Dir, State;
        const testing_support::ScopedEnv StateHome("XDG_STATE_HOME", State.Path());
        const std::string List = KeptResultsFileName();
        fs::create_directories(fs::path(List).parent_path());
        const std::string Dead = KeptName(Ended, 1);
        Dir.Write(Dead, "a result the list may hold");
        testing_support::ExpectInChild([&] {
            testing_support::BecomeOrdinaryUser({Dir.Path(), State.Path()});
            C.Make(List);
            const std::string Before = Standing(List);
            const int Descriptors = OpenDescriptors();

            const std::string Told = RemoveDeadTemporaries(Dir.Path());
            if (C.Readable) {
                EXPECT_EQ(Told, "");
                EXPECT_EQ(Dir.Entries(), std::vector<std::string>{});
            } else {
                EXPECT_NE(Told.find(List), std::string::npos) << Told;
                EXPECT_NE(Told.find(C.Cause), std::string::npos) << Told;
                EXPECT_EQ(Dir.Entries(), std::vector<std::string>{Dead});
            }

            // A result whose folder takes no name, on a file system that cannot mark it.
            FailKeptMarksForTesting(true);
            TWholeFileWriter Writer(Dir / "Title.mp3", TWholeFileOptions{.KeepExtension = true});
            ASSERT_TRUE(!Writer.Failed() && Writer.Write("the whole result"));
            ASSERT_EQ(::chmod(Dir.Path().c_str(), 0555), 0);
            const TKeptFile Kept = KeepFinishedFile(Writer, Dir / "Title.mp3");
            FailKeptMarksForTesting(false);
            EXPECT_EQ(Kept.Place, TKeptFile::Left);
            EXPECT_FALSE(Kept.Marked);
            const std::string Note = Kept.Note(Dir / "Title.mp3");
            EXPECT_NE(Note.find(List), std::string::npos) << Note;
            EXPECT_NE(Note.find(C.Cause), std::string::npos) << Note;
            EXPECT_NE(Note.find(Kept.Path), std::string::npos) << Note;

            EXPECT_EQ(Standing(List), Before) << "the list's path was written over";
            EXPECT_EQ(OpenDescriptors(), Descriptors + 1) << "only the writer's own file is open";
        });
        ::chmod(Dir.Path().c_str(), 0755);
        ::chmod(fs::path(List).parent_path().c_str(), 0755);
    }
}

// Where the list cannot be written, the user is told the system's own cause, as the call that failed
// met it, and errno holds it. Run as an ordinary user, whom permission bits stop.
TEST(KeptResults, AListThatCannotBeWrittenTellsTheSystemsCause) {
    const pid_t Ended = testing_support::EndedProcess();
    ASSERT_GT(Ended, 0);
    struct Case {
        const char* Name;
        // In the child, as the superuser: makes the folder State refuse the list; the state folder.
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
            EXPECT_NE(Trouble.find(KeptResultsFileName()), std::string::npos) << Trouble;
            EXPECT_NE(Trouble.find(std::strerror(C.Error)), std::string::npos) << Trouble;
            ::close(Fd);
        });
        ::chmod(State.Path().c_str(), 0755);
    }
}

} // namespace

namespace {

// The list's lines of FolderCount other folders, one entry each, as the release before wrote them.
std::string OtherFoldersEntries(int FolderCount) {
    std::string Text;
    for (int I = 0; I < FolderCount; ++I)
        Text += "v2 1 " + std::to_string(I) + " 10 - /media/elsewhere/folder-" + std::to_string(I) +
                "/.Song.~vantlor-1-1.part.mp3\n";
    return Text;
}

void WriteList(const std::string& Text) {
    fs::create_directories(fs::path(KeptResultsFileName()).parent_path());
    std::ofstream(KeptResultsFileName(), std::ios::binary) << Text;
}

// The temporary a flush was of, and whether the list named it in a live entry then.
std::atomic<int> FlushesListed{0};
std::atomic<int> FlushesOfTemporaries{0};

int FlushSeeingTheList(int Fd) {
    char Name[PATH_MAX] = {};
    const std::string Self = "/proc/self/fd/" + std::to_string(Fd);
    if (::readlink(Self.c_str(), Name, sizeof Name - 1) <= 0 || !std::strstr(Name, ".~vantlor-")) return 0;
    ++FlushesOfTemporaries;
    // A new entry stands at the list's end.
    const int List = ::open(KeptResultsFileName().c_str(), O_RDONLY | O_CLOEXEC);
    struct stat Info {};
    std::string Tail(4096, '\0');
    if (List < 0 || ::fstat(List, &Info) != 0) return 0;
    const off_t From = std::max<off_t>(Info.st_size - off_t(Tail.size()), 0);
    Tail.resize(std::max<ssize_t>(::pread(List, Tail.data(), Tail.size(), From), 0));
    ::close(List);
    const std::size_t At = Tail.find(std::string(Name) + "\n");
    const std::size_t Line = At == std::string::npos ? At : Tail.rfind('\n', At);
    if (At != std::string::npos && Tail[Line == std::string::npos ? 0 : Line + 1] == 'v') ++FlushesListed;
    return 0;
}

} // namespace

// On a medium that holds no mark, a finished file is on the list from before its flush until it has
// its name, and its entry goes then: a thousand files later the list is as it was, byte for byte and
// never written anew, though it names two thousand results of other folders; every other file is kept
// where the system numbers no mount for good. Under its name the file carries no mark.
TEST(KeptResults, AFileThatTakesItsNameLeavesTheListAsItWas) {
    constexpr int kFiles = 1000;
    testing_support::TempFolder Stick, State;
    const testing_support::ScopedEnv StateHome("XDG_STATE_HOME", State.Path());
    WriteList(OtherFoldersEntries(2000));
    const std::string Before = ListText();
    struct stat Listed {};
    ASSERT_EQ(::stat(KeptResultsFileName().c_str(), &Listed), 0);
    FailKeptMarksForTesting(true);
    SetFileFlushForTesting(FlushSeeingTheList);
    FlushesListed = 0;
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
    EXPECT_EQ(FlushesListed.load(), FlushesOfTemporaries.load()) << "a file was flushed unlisted";
    EXPECT_GE(FlushesOfTemporaries.load(), kFiles);
    EXPECT_TRUE(ListText() == Before) << "the list changed";
    struct stat After {};
    ASSERT_EQ(::stat(KeptResultsFileName().c_str(), &After), 0);
    EXPECT_EQ(After.st_ino, Listed.st_ino) << "the list was written anew";
    EXPECT_EQ(Stick.Read("Song.mp3"), "take " + std::to_string(kFiles - 1));
    ASSERT_EQ(::stat((Stick / "Song.mp3").c_str(), &After), 0);
    EXPECT_FALSE(After.st_mode & S_ISVTX);
}

// An entry taken back while others follow it is blanked where it stands, so that no release reads it
// any more, and the others stay as they were; once blanked lines make up half of a list of some size,
// the next keep writes it anew without them.
TEST(KeptResults, EntriesTakenBackAreBlankedUntilHalfTheListIs) {
    const pid_t Ended = testing_support::EndedProcess();
    ASSERT_GT(Ended, 0);
    testing_support::TempFolder Dir, Other, State;
    const testing_support::ScopedEnv StateHome("XDG_STATE_HOME", State.Path());
    FailKeptMarksForTesting(true);
    {
        TWholeFileWriter Writer(Dir / "Song.mp3", TWholeFileOptions{.KeepExtension = true});
        ASSERT_TRUE(Writer.Write("the whole result"));
        ASSERT_TRUE(Writer.KeepUntilNamed());
        ASSERT_TRUE(KeepListed(Other / KeptName(Ended, 1), "kept after it"));
        ASSERT_TRUE(Writer.Commit(true));
    }
    FailKeptMarksForTesting(false);
    const std::string List = ListText();
    EXPECT_EQ(LiveListText().find(Dir.Path()), std::string::npos) << List;
    EXPECT_NE(List.find("#3 "), std::string::npos) << List;
    EXPECT_NE(List.find("#2 "), std::string::npos) << List;
    EXPECT_NE(LiveListText().find(Other / KeptName(Ended, 1)), std::string::npos) << List;
    // An earlier release's reading: only lines of its formats count, and the blanked ones are none.
    std::ofstream(Other / KeptName(Ended, 2)) << "left by a killed writer";
    EXPECT_EQ(RemoveDeadTemporaries(Other.Path()), "");
    EXPECT_EQ(Other.Entries(), std::vector<std::string>{KeptName(Ended, 1)});

    std::string Blanked = OtherFoldersEntries(1000);
    for (std::size_t At = 0; At < Blanked.size(); At = Blanked.find('\n', At) + 1)
        Blanked[At] = '#';
    const std::string Live = OtherFoldersEntries(10);
    WriteList(Blanked + Live);
    ASSERT_TRUE(KeepListed(Dir / KeptName(Ended, 3), "kept now"));
    const std::string Anew = ListText();
    EXPECT_EQ(Anew.find('#'), std::string::npos) << "blanked lines stayed";
    EXPECT_EQ(Anew.substr(0, Live.size()), Live);
    EXPECT_NE(Anew.find(Dir / KeptName(Ended, 3)), std::string::npos) << Anew;
}
