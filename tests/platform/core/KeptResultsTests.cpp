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

#include <atomic>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A remount on another device node: every device and inode number differs.
constexpr std::uintmax_t kRemounted = std::uintmax_t{1} << 40;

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
    std::ifstream In(KeptResultsFileName());
    const std::string List((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    EXPECT_EQ(List.find(Dir / KeptName(Ended, 1)), std::string::npos) << List;
    EXPECT_NE(List.find(Dir / KeptName(Ended, 3)), std::string::npos) << List;
    // Another folder's entry is not looked at when a result is kept: it goes with a result kept there.
    EXPECT_NE(List.find(Other / KeptName(Ended, 1)), std::string::npos) << List;
}

// A list an earlier release wrote, which knew a file by its device, inode, size and time: its entries
// still keep their files, and stay on the list when a result is added.
TEST(KeptResults, AnEarlierReleasesListStillKeepsItsFiles) {
    const pid_t Ended = testing_support::EndedProcess();
    ASSERT_GT(Ended, 0);
    testing_support::TempFolder Dir, State;
    const testing_support::ScopedEnv StateHome("XDG_STATE_HOME", State.Path());
    const std::string Kept = Dir / KeptName(Ended, 1);
    std::ofstream(Kept) << "kept by an earlier release";
    struct stat Info {};
    ASSERT_EQ(::stat(Kept.c_str(), &Info), 0);
    const std::string Earlier = std::to_string(Info.st_dev) + " " + std::to_string(Info.st_ino) + " " +
                                std::to_string(Info.st_size) + " " + std::to_string(Info.st_mtim.tv_sec) +
                                " " + std::to_string(Info.st_mtim.tv_nsec) + " " + Kept + "\n";
    fs::create_directories(fs::path(KeptResultsFileName()).parent_path());
    std::ofstream(KeptResultsFileName()) << Earlier;
    ASSERT_TRUE(KeepListed(Dir / KeptName(Ended, 2), "kept now"));
    std::ofstream(Dir / KeptName(Ended, 3)) << "left by a killed writer";
    EXPECT_EQ(RemoveDeadTemporaries(Dir.Path()), "");
    EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{KeptName(Ended, 1), KeptName(Ended, 2)}));
    std::ifstream In(KeptResultsFileName());
    std::string Line;
    std::getline(In, Line);
    EXPECT_EQ(Line + "\n", Earlier);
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

} // namespace
