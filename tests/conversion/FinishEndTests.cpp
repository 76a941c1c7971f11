// The end of a conversion tool's run, where users meet it: real tools, real signals, a real view of a
// folder (bindfs) and a second process namespace, real limits on processes.
// - A signal or a kill stepped across the end of the run (the last bytes, the proof that the file is
//   complete, its flush, its name), on an output larger than what starts a background flush, and with a
//   slow flush: once the file had its complete name it is never lost, the next run's sweep keeps it, and
//   every place the tool told holds it.
// - Runs in two process namespaces writing into one folder, one of them through a FUSE view of it: a
//   run sweeps only what its own place left, never the other's live file.
// - A tool whose finisher cannot be started (a limit on the user's processes, a pids cgroup at its limit)
//   finishes the file itself: completed, the file named, no broken pipe.
#include "platform/core/WholeFile.h"
#include "tests/conversion/EndSteps.h"
#include "tests/conversion/ToolProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace finish_end {

namespace fs = std::filesystem;
using testing_support::ReadLog;
using testing_support::StartTool;
using testing_support::TempFolder;

const std::string Tool = "dvdconvert";
// The cells DVD's title 2 (six seconds) at 192000 Hz: 4.6 MB, past the 4 MiB that start a background
// flush.
std::vector<std::string> LargeWaveInto(const std::string& Output) {
    return {testing_support::DvdDir() + "/tests/cells", "2", "1", "Encoder_WAVE.dll", Output, "1=192000"};
}
// The steps across the end of each way a run is ended (VANTLOR_END_STEPS takes more).
constexpr int kSteps = 3;
using testing_support::BytesOf;

TEST(FinishEnd, NoCompleteResultIsLostWhereverASignalOrAKillFallsAcrossTheEnd) {
    TempFolder Root;
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const std::string Reference = Root / "reference.wav";
    const auto [Status, Told] = testing_support::RunTool(Tool, LargeWaveInto(Reference), Root / "log");
    ASSERT_EQ(Status, 0) << Told;
    const std::string Whole = testing_support::BytesOf(Reference);
    ASSERT_GT(Whole.size(), std::size_t{4} << 20) << "the output must pass the background flush's threshold";
    const int Runs = testing_support::StepAcrossTheEnd(
        [](const std::string& Final, const std::string& Log, const std::function<std::string()>& Prepare) {
            return StartTool(Tool, LargeWaveInto(Final), Log, [&] {
                if (const std::string Why = Prepare(); !Why.empty()) {
                    std::fprintf(stderr, "%s\n", Why.c_str());
                    ::_exit(126);
                }
            });
        },
        Root.Path(), "title.wav", Whole, kSteps);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    std::cout << Runs << " runs ended across the end\n";
}

// Starts Argv (a program and its arguments) with its output going to Log; Prepare runs in the child
// first. Its number, or -1.
pid_t StartProgram(const std::vector<std::string>& Argv, const std::string& Log,
                   const std::function<void()>& Prepare = {}) {
    std::vector<char*> Args;
    for (const std::string& Arg : Argv)
        Args.push_back(const_cast<char*>(Arg.c_str()));
    Args.push_back(nullptr);
    const int Out = ::open(Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::cout.flush();
    const pid_t Child = ::fork();
    if (Child == 0) {
        ::dup2(Out, STDOUT_FILENO);
        ::dup2(Out, STDERR_FILENO);
        ::setpgid(0, 0);
        if (Prepare) Prepare();
        ::execv(Args[0], Args.data());
        ::_exit(127);
    }
    ::close(Out);
    return Child;
}

// The arguments that run the tool into Output in a process namespace of its own, after a few hundred
// processes there, so that its number there is one no process of the test's namespace is likely to have.
std::vector<std::string> InAnotherNamespace(const std::vector<std::string>& ToolArgs) {
    std::string Command = "i=0; while [ $i -lt 300 ]; do /bin/true; i=$((i+1)); done; '" +
                          testing_support::BinDir() + "/" + Tool + "'";
    for (const std::string& Arg : ToolArgs)
        Command += " '" + Arg + "'";
    Command += " & wait $!";
    return {"/usr/bin/unshare", "--pid", "--fork", "/bin/sh", "-c", Command};
}

// Two runs write into one folder: one in a process namespace of its own, the other in the test's, one
// writing into the folder, the other through a FUSE view of it (bindfs, which keeps locks to itself).
// The first is stopped while it writes; the second runs whole and sweeps the folder: the first's file
// stays, and once let go on the first completes. Both ways round.
TEST(FinishEnd, RunsInTwoPlacesSweepOnlyTheirOwn) {
    if (!fs::exists("/usr/bin/bindfs")) GTEST_SKIP() << "no bindfs (scripts/setup --test installs it)";
    if (!fs::exists("/usr/bin/unshare")) GTEST_SKIP() << "no unshare";
    TempFolder Root;
    const std::string Folder = Root / "folder";
    const std::string View = Root / "view";
    fs::create_directories(Folder);
    fs::create_directories(View);
    if (const std::string Why = testing_support::WhyNotInChild([&] {
            const std::string Private = testing_support::MakeMountsPrivate();
            if (!Private.empty()) return Private;
            const std::string Mount = "bindfs '" + Folder + "' '" + View + "' >/dev/null 2>&1";
            return std::system(Mount.c_str()) == 0 ? std::string() : std::string("bindfs cannot mount here");
        });
        !Why.empty())
        GTEST_SKIP() << Why;
    testing_support::ExpectInChild([&] {
        ASSERT_EQ(testing_support::MakeMountsPrivate(), "");
        const std::string Mount = "bindfs '" + Folder + "' '" + View + "'";
        ASSERT_EQ(std::system(Mount.c_str()), 0);
        // The view goes with the case, and its daemon with it, however the case ends.
        struct TUnmount {
            std::string At;
            ~TUnmount() { ::umount2(At.c_str(), MNT_DETACH); }
        } Unmount{View};
        const std::string Sample = testing_support::DvdDir() + "/sample/sample";
        struct Way {
            const char* Name;
            std::string First;  // the folder the stopped run writes into, in a namespace of its own
            std::string Second; // the folder the whole run writes into, in the test's
            bool FirstApart;    // the first run is the one in a namespace of its own
        };
        const Way Ways[] = {
            {"the stopped run in another namespace writes into the folder, the other through the view",
             Folder, View, true},
            {"the stopped run writes through the view, the other in another namespace into the folder", View,
             Folder, false},
        };
        for (const Way& W : Ways) {
            SCOPED_TRACE(W.Name);
            const std::vector<std::string> FirstArgs = {Sample, "1", "1", "Encoder_WAVE.dll",
                                                        W.First + "/a.wav"};
            const std::vector<std::string> SecondArgs = {testing_support::DvdDir() + "/tests/cells", "2", "1",
                                                         "Encoder_WAVE.dll", W.Second + "/b.wav"};
            const std::vector<std::string> First = W.FirstApart ? InAnotherNamespace(FirstArgs) : [&] {
                std::vector<std::string> Args = {testing_support::BinDir() + "/" + Tool};
                Args.insert(Args.end(), FirstArgs.begin(), FirstArgs.end());
                return Args;
            }();
            const pid_t A = StartProgram(First, Root / "a.log");
            ASSERT_GT(A, 0);
            // Stopped while it writes: its file being written is there.
            std::string Writing;
            ASSERT_TRUE(testing_support::RunUntilChildGetsThere(
                A,
                [&] {
                    Writing = testing_support::FileBeingWrittenFor(Folder, "a.wav");
                    return !Writing.empty() && fs::file_size(Writing) > 0;
                },
                [] { std::this_thread::sleep_for(std::chrono::microseconds(200)); }, "its file"));
            ::kill(-A, SIGSTOP);
            // The whole run, where the other is not.
            const std::vector<std::string> Second =
                W.FirstApart ? [&] {
                    std::vector<std::string> Args = {testing_support::BinDir() + "/" + Tool};
                    Args.insert(Args.end(), SecondArgs.begin(), SecondArgs.end());
                    return Args;
                }()
                             : InAnotherNamespace(SecondArgs);
            const pid_t B = StartProgram(Second, Root / "b.log");
            int Status = 0;
            ASSERT_EQ(::waitpid(B, &Status, 0), B);
            EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status << ReadLog(Root / "b.log");
            EXPECT_TRUE(fs::exists(Writing)) << "the other run swept a live file away";
            ::kill(-A, SIGCONT);
            ASSERT_EQ(::waitpid(A, &Status, 0), A);
            EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status << ReadLog(Root / "a.log");
            EXPECT_TRUE(fs::exists(Folder + "/a.wav")) << ReadLog(Root / "a.log");
            for (const std::string& Name : testing_support::EntriesOf(Folder))
                fs::remove(Folder + "/" + Name);
        }
    });
}

// A tool whose finisher cannot be started: an ordinary user limited to a few processes (as `prlimit
// --nproc`), and a tool in a pids cgroup at its limit. It finishes the file itself: it completes, the
// file is whole under its name, nothing is left beside it, and no broken pipe ends it.
TEST(FinishEnd, AToolWhoseFinisherCannotStartFinishesTheFileItself) {
    TempFolder Root;
    // A run with no limit: its file, and how many threads the tool has when it begins its file (the
    // engine's, a sanitizer's), which a pids cgroup then allows it, and no process more.
    const std::string Reference = Root / "reference.wav";
    const pid_t First = StartTool(Tool, LargeWaveInto(Reference), Root / "log");
    ASSERT_GT(First, 0);
    std::size_t Threads = 0;
    testing_support::RunUntil(
        [&] {
            Threads = std::max(Threads,
                               testing_support::EntriesOf("/proc/" + std::to_string(First) + "/task").size());
            return !testing_support::FileBeingWrittenFor(Root.Path(), "reference.wav").empty() ||
                   ::waitpid(First, nullptr, WNOHANG) == First;
        },
        [] { std::this_thread::sleep_for(std::chrono::microseconds(200)); });
    int FirstStatus = 0;
    ::waitpid(First, &FirstStatus, 0);
    ASSERT_TRUE(WIFEXITED(FirstStatus) && WEXITSTATUS(FirstStatus) == 0) << ReadLog(Root / "log");
    const std::string Whole = BytesOf(Reference);
    struct Limit {
        const char* Name;
        std::function<std::string(const std::string& Out)> Set; // in the tool's child: "" or why not
    };
    const std::string Group = "/sys/fs/cgroup/pids/vantlor-test-" + std::to_string(::getpid());
    const Limit Limits[] = {
        {"an ordinary user limited to a few processes",
         [](const std::string& Out) {
             testing_support::BecomeOrdinaryUser({Out});
             // The user's own processes and the tool's threads, and no more.
             constexpr rlim_t kFew = 5;
             const rlimit Few{kFew, kFew};
             return ::setrlimit(RLIMIT_NPROC, &Few) == 0 ? std::string() : std::string("no limit here");
         }},
        {"a pids cgroup at its limit",
         [&](const std::string&) {
             std::ofstream(Group + "/cgroup.procs") << ::getpid() << std::flush;
             return std::string();
         }},
    };
    const bool Cgroups = ::mkdir(Group.c_str(), 0755) == 0;
    ASSERT_EQ(::chmod(Root.Path().c_str(), 0755), 0); // the ordinary user reaches its folder
    for (const Limit& L : Limits) {
        SCOPED_TRACE(L.Name);
        if (&L == &Limits[1]) {
            if (!Cgroups) {
                std::cout << "skipped \"" << L.Name << "\": no pids cgroup can be made here\n";
                continue;
            }
            // The tool's own threads and none more: what it had when it began its file, without a
            // process of its own.
            std::ofstream(Group + "/pids.max") << Threads << std::flush;
        }
        const std::string Out = Root / ("out-" + std::to_string(&L - Limits));
        fs::create_directories(Out);
        const std::string Log = Root / "limited.log";
        const pid_t Child = StartTool(Tool, LargeWaveInto(Out + "/title.wav"), Log, [&] {
            if (!L.Set(Out).empty()) ::_exit(126);
        });
        int Status = 0;
        ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
        const std::string Told = ReadLog(Log);
        EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status << "\n" << Told;
        EXPECT_EQ(testing_support::EntriesOf(Out), std::vector<std::string>{"title.wav"}) << Told;
        EXPECT_TRUE(BytesOf(Out + "/title.wav") == Whole) << Told;
    }
    if (Cgroups) ::rmdir(Group.c_str());
}

} // namespace finish_end
