// A complete file is finished in a process forked from the program's threads (KeepFinishedFileApart).
// Nothing may be allocated there: another thread may have held an allocator's lock at the fork (a
// decoder's, the window's), and no one lets go of it in the forked process, whose first allocation
// then waits for ever, and the program with it. This test program's operator new tells the
// allocations of every process forked from the one a test watches from; each way a finishing can end
// is taken while another thread allocates all along, as the program's do. A program killed as its
// finishing process begins leaves that process to finish the file alone.
#include "platform/core/FinishingFile.h"
#include "platform/core/WholeFile.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/ReplacedNew.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <new>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The process a test watches from (0: none), and the allocations made in the processes forked from
// it, counted in memory they share.
std::atomic<pid_t> Watcher{0};
std::atomic<int>* AllocatedApart = nullptr;

void NoteAllocation() {
    const pid_t From = Watcher.load(std::memory_order_relaxed);
    if (From != 0 && AllocatedApart && ::getpid() != From) AllocatedApart->fetch_add(1);
}

} // namespace

void* TestNew(std::size_t Size) {
    NoteAllocation();
    if (void* P = std::malloc(Size ? Size : 1)) return P;
    throw std::bad_alloc();
}

void TestDelete(void* P) noexcept {
    std::free(P);
}

namespace {

constexpr const char* kWhole = "the whole result";

int RefusedFlush(int) {
    errno = EIO;
    return -1;
}

// How a finishing is led to end, and where it must end.
struct TWay {
    const char* Name;
    std::string Asked;                      // the name asked for, in the test's folder
    void (*Before)(const std::string& Dir); // what happens to the folder once the file is written
    TKeptFile::TPlace Place;
    std::string EndsAs;    // the result's name ("": none)
    bool Ordinary = false; // run as an ordinary user (a read-only folder holds for it)
};

// Finishes the file Asked in Dir from this process, while another thread allocates: where it ended,
// and how many allocations the finishing process made.
std::pair<TKeptFile, int> FinishWatched(const TWay& Way, const std::string& Dir) {
    const std::string Final = Dir + "/" + Way.Asked;
    TWholeFileWriter Writer(Final, TWholeFileOptions{.KeepExtension = true});
    EXPECT_TRUE(!Writer.Failed() && Writer.Write(kWhole)) << Way.Name;
    if (Way.Before) Way.Before(Dir);
    std::atomic<bool> Done{false};
    std::thread Busy([&] {
        while (!Done.load())
            delete new std::string(std::size_t{100}, 'x');
    });
    AllocatedApart->store(0);
    Watcher = ::getpid();
    TKeptFile Kept;
    {
        const TFinishing Finishing(Final, Writer);
        Kept = KeepFinishedFileApart(Writer, Final);
    }
    Watcher = 0;
    Done = true;
    Busy.join();
    return {Kept, AllocatedApart->load()};
}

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
        {"the disk refused it", "Title.mp3", [](const std::string&) { SetFileFlushForTesting(RefusedFlush); },
         TKeptFile::Unwritten, ""},
        {"the folder refused every name: left where written", "Title.mp3",
         [](const std::string& Dir) { ::chmod(Dir.c_str(), 0555); }, TKeptFile::Left, "", true},
    };
}

// Counts the allocations of the processes forked from the watching one from now on.
void CountAllocationsApart() {
    void* Shared =
        ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(Shared, MAP_FAILED);
    AllocatedApart = new (Shared) std::atomic<int>(0);
}

// What the case below hands the way it runs in the test program started afresh: its folder, and which
// of the ways it is.
constexpr const char* kFinishingFolderVariable = "VANTLOR_FINISHING_FOLDER";
constexpr const char* kFinishingWayVariable = "VANTLOR_FINISHING_WAY";

// A way of the case below that an ordinary user takes, in the test program started afresh by it, in the
// folder it is handed.
TEST(FinishingProcess, DISABLED_FinishesAsAnOrdinaryUser) {
    const char* Folder = std::getenv(kFinishingFolderVariable);
    const char* Index = std::getenv(kFinishingWayVariable);
    ASSERT_TRUE(Folder && Index) << "run by the case below alone";
    const std::vector<TWay> Ways = FinishingWays();
    const TWay& Way = Ways.at(std::stoul(Index));
    SCOPED_TRACE(Way.Name);
    CountAllocationsApart();
    testing_support::BecomeOrdinaryUser({Folder});
    const auto [Kept, Allocated] = FinishWatched(Way, Folder);
    EXPECT_EQ(Allocated, 0);
    EXPECT_EQ(Kept.Place, Way.Place);
}

TEST(FinishingProcess, AllocatesNothingWhicheverWayTheFinishingEnds) {
    CountAllocationsApart();
    const std::vector<TWay> Ways = FinishingWays();
    for (std::size_t I = 0; I < Ways.size(); ++I) {
        const TWay& Way = Ways[I];
        SCOPED_TRACE(Way.Name);
        testing_support::TempFolder Dir;
        if (!Way.Ordinary) {
            const auto [Kept, Allocated] = FinishWatched(Way, Dir.Path());
            SetFileFlushForTesting(nullptr);
            EXPECT_EQ(Allocated, 0);
            EXPECT_EQ(Kept.Place, Way.Place);
            if (!Way.EndsAs.empty()) {
                EXPECT_EQ(Kept.Path, Dir / Way.EndsAs);
                EXPECT_EQ(Dir.Read(Way.EndsAs), kWhole);
            }
            continue;
        }
        // Permission bits do not stop the superuser: the writer is an ordinary user's, in a process of
        // its own (the test program started afresh, whose threads, those that sync the files of the
        // ways before among them, are all its own).
        testing_support::ExpectTestAgain("FinishingProcess.DISABLED_FinishesAsAnOrdinaryUser",
                                         {std::string(kFinishingFolderVariable) + "=" + Dir.Path(),
                                          std::string(kFinishingWayVariable) + "=" + std::to_string(I)});
        ::chmod(Dir.Path().c_str(), 0755);
    }
}

// A program whose wait for the process that makes its finishing process is held until the test has
// seen it there: the finishing process is made, and the program has not let go of the file yet.
class THeldAtTheFork : public testing_support::SupervisedChild {
public:
    // In the program.
    std::string HoldInChild() {
        int Listener = -1;
        const std::string Installed = testing_support::InstallSystemCallFilter(
            testing_support::CallFilter({__NR_wait4}, {BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF)}),
            &Listener);
        return HandOver(Installed, Listener);
    }
    // In the test: whether the program is held there; false where it ended first.
    bool Arrived() {
        return testing_support::RunUntilChildGetsThere(
            FChild,
            [&] {
                pollfd Ready{FListener, POLLIN, 0};
                return ::poll(&Ready, 1, 0) == 1 || ::waitpid(FChild, nullptr, WNOHANG) == FChild;
            },
            [] { std::this_thread::sleep_for(std::chrono::milliseconds(kLook)); }, "its wait at the fork");
    }
};

// The case below, in the test program started afresh by it (the finishing processes that come to it
// are none of an earlier case's), in the folder it is handed.
TEST(FinishingProcess, DISABLED_KillsAProgramAsItsFinishingBegins) {
    const char* Folder = std::getenv(kFinishingFolderVariable);
    ASSERT_TRUE(Folder) << "run by the case below alone";
    const testing_support::TFolderNames Dir(Folder);
    const std::string Final = Dir / "Title.mp3";
    // The finishing process comes to this process once the program is gone.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    THeldAtTheFork Held;
    const pid_t Program = ::fork();
    ASSERT_GE(Program, 0);
    if (Program == 0) {
        if (!Held.HoldInChild().empty()) ::_exit(3);
        TWholeFileWriter Writer(Final, TWholeFileOptions{.KeepExtension = true});
        if (Writer.Failed() || !Writer.Write(kWhole)) ::_exit(2);
        const TFinishing Finishing(Final, Writer);
        KeepFinishedFileApart(Writer, Final);
        ::_exit(0);
    }
    ASSERT_TRUE(Held.Take(Program));
    ASSERT_TRUE(Held.Arrived());
    ::kill(Program, SIGKILL);
    int Status = 0;
    ASSERT_EQ(::waitpid(Program, &Status, 0), Program);
    ASSERT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL) << "the program was not held: " << Status;
    const bool Ended = testing_support::RunUntil(
        [] {
            while (::waitpid(-1, nullptr, WNOHANG) > 0) {
            }
            return testing_support::ChildrenOf(::getpid()).empty();
        },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
    EXPECT_TRUE(Ended) << "the finishing process still waits for the program";
    // Nor does it outlive the test (holding its output open).
    for (const pid_t Left : testing_support::ChildrenOf(::getpid()))
        ::kill(Left, SIGKILL);
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"Title.mp3"});
    EXPECT_EQ(Dir.Read("Title.mp3"), kWhole);
}

// A program killed (SIGKILL, a crash) once its finishing process is made, before it has let go of the
// complete file: the finishing process, which holds the file and its lock, goes on alone, gives the
// file its name and ends, rather than waiting for ever for a word from a program that is gone with the
// file under the name of a file being written, which the next sweep after it would remove.
TEST(FinishingProcess, AProgramKilledAsItsFinishingBeginsLeavesTheFileNamed) {
    if (const std::string Why = testing_support::WhyCallsCannotBeHeld(); !Why.empty()) GTEST_SKIP() << Why;
    testing_support::TempFolder Dir;
    testing_support::ExpectTestAgain("FinishingProcess.DISABLED_KillsAProgramAsItsFinishingBegins",
                                     {std::string(kFinishingFolderVariable) + "=" + Dir.Path()});
}

} // namespace
