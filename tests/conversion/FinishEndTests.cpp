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
#include "tests/support/FolderViews.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"

#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <utility>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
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
// The cells DVD's title 2 as it comes: six seconds, 1.1 MB.
std::vector<std::string> WaveInto(const std::string& Output) {
    return {testing_support::DvdDir() + "/tests/cells", "2", "1", "Encoder_WAVE.dll", Output};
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
std::vector<std::string> InAnotherNamespace(const std::vector<std::string>& ToolArgs, bool Spread = true) {
    std::string Command =
        std::string(Spread ? "i=0; while [ $i -lt 300 ]; do /bin/true; i=$((i+1)); done; " : "") + "'" +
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

// Runs Argv to its end, its output going to Log; its exit status (-1: it did not exit) and what it told.
std::pair<int, std::string> RunProgram(const std::vector<std::string>& Argv, const std::string& Log) {
    const pid_t Child = StartProgram(Argv, Log);
    int Status = 0;
    if (Child <= 0 || ::waitpid(Child, &Status, 0) != Child) return {-1, ReadLog(Log)};
    return {WIFEXITED(Status) ? WEXITSTATUS(Status) : -1, ReadLog(Log)};
}

// The arguments that run the tool with Args, as the test's process runs it.
std::vector<std::string> ToolHere(const std::vector<std::string>& Args) {
    std::vector<std::string> Argv = {testing_support::BinDir() + "/" + Tool};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    return Argv;
}

// A run's end through a view of its folder (bindfs, the FUSE mount users make to show a folder at another
// path; sshfs, a folder of a host reached over SSH, here this one's), whose daemon stops answering as the
// run's finisher takes the complete name: the tool, ended by its three signals or killed, ends while the
// daemon holds its finisher; runs that reach the folder other ways meanwhile (directly, through a second
// view, in a process namespace of their own) complete and take nothing of the file (the one that cannot
// judge it tells of it, once); once the daemon goes on, the result is whole under a name that says it is
// complete: its own where the tool was killed, the complete name told where its signals ended it.
TEST(FinishEnd, AResultFinishedThroughAStoppedViewSurvivesRunsThatReachItOtherWays) {
    if (!fs::exists("/usr/bin/bindfs")) GTEST_SKIP() << "no bindfs (scripts/setup --test installs it)";
    if (!fs::exists("/usr/bin/unshare")) GTEST_SKIP() << "no unshare";
    TempFolder Root;
    const std::string Folder = Root / "folder", Viewed = Root / "view", Other = Root / "other",
                      BySsh = Root / "sshfs", Keys = Root / "ssh";
    for (const std::string& Made : {Folder, Viewed, Other, BySsh, Keys})
        fs::create_directories(Made);
    const auto [Made, Said] = testing_support::RunTool(Tool, WaveInto(Root / "reference.wav"), Root / "log");
    ASSERT_EQ(Made, 0) << Said;
    const std::string Whole = BytesOf(Root / "reference.wav");
    if (const std::string Why = testing_support::WhyNotInChild([&] {
            const std::string Private = testing_support::MakeMountsPrivate();
            return Private.empty() ? testing_support::TBindFsView(Folder, Viewed).Why() : Private;
        });
        !Why.empty())
        GTEST_SKIP() << Why;
    testing_support::ExpectInChild([&] {
        ASSERT_EQ(testing_support::MakeMountsPrivate(), "");
        // The finisher a tool leaves behind comes to this process, which waits for it.
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        const testing_support::TBindFsView View(Folder, Viewed), Second(Folder, Other);
        ASSERT_EQ(View.Why() + Second.Why(), "");
        std::optional<testing_support::TSshfsView> Ssh;
        Ssh.emplace(Folder, BySsh, Keys);
        if (!Ssh->Why().empty()) {
            std::cout << "no sshfs view: " << Ssh->Why() << "\n";
            Ssh.reset();
        }
        const auto Pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); };
        struct TEnding {
            const char* Name;
            std::string Through; // the view the tool writes through
            pid_t Daemon;        // the view's daemon
            std::vector<int> Signals;
        };
        std::vector<TEnding> Endings = {
            {"bindfs, three signals", Viewed, View.Daemon(), {SIGTERM, SIGINT, SIGHUP}},
            {"bindfs, kill -9", Viewed, View.Daemon(), {SIGKILL}}};
        if (Ssh) Endings.push_back({"sshfs, kill -9", BySsh, Ssh->Daemon(), {SIGKILL}});
        for (const TEnding& E : Endings) {
            SCOPED_TRACE(E.Name);
            const std::string Final = E.Through + "/a.wav", Log = Root / "a.log";
            testing_support::HeldRenames Held;
            const pid_t A = StartTool(Tool, WaveInto(Final), Log, [&] {
                if (!Held.HoldInChild().empty()) ::_exit(126);
            });
            ASSERT_TRUE(A > 0 && Held.Take(A));
            // Its finisher takes the complete name (the tool takes none on a view): the daemon stops there.
            ASSERT_TRUE(Held.Next()) << ReadLog(Log);
            ::kill(E.Daemon, SIGSTOP);
            Held.Answer(0);
            if (E.Signals.size() > 1)
                ASSERT_TRUE(
                    testing_support::SignalInTurn(A, E.Signals, Log, testing_support::Finishing(Tool, Final)))
                    << ReadLog(Log);
            else
                ::kill(A, SIGKILL);
            int Status = 0;
            ASSERT_TRUE(testing_support::RunUntil([&] { return ::waitpid(A, &Status, WNOHANG) == A; }, Pause))
                << "the tool did not end:\n"
                << ReadLog(Log);
            const std::string Told = ReadLog(Log);
            const std::string Left = testing_support::FileBeingWrittenFor(Folder, "a.wav");
            ASSERT_NE(Left, "") << Told;
            // The file is left as it is whichever way the tool ended: every way of reaching the folder is
            // tried once, the first of them (directly) each time.
            std::vector<std::pair<std::string, std::vector<std::string>>> Later = {
                {"directly", ToolHere(WaveInto(Folder + "/b.wav"))}};
            if (&E == &Endings.front()) {
                Later.push_back({"through another view", ToolHere(WaveInto(Other + "/c.wav"))});
                Later.push_back({"in a process namespace of its own",
                                 InAnotherNamespace(WaveInto(Folder + "/d.wav"), false)});
            }
            for (const auto& [Way, Argv] : Later) {
                const auto [Ended, Heard] = RunProgram(Argv, Root / "later.log");
                EXPECT_EQ(Ended, 0) << Way << ":\n" << Heard;
                EXPECT_TRUE(fs::exists(Left)) << "a run " << Way << " took the file being finished:\n"
                                              << Heard;
                // Where it cannot judge the file, the run tells of it.
                if (Argv.front() == "/usr/bin/unshare")
                    EXPECT_NE(Heard.find(Left), std::string::npos) << Heard;
            }
            ::kill(E.Daemon, SIGCONT);
            EXPECT_TRUE(Held.LetEveryOtherGo()) << "the finisher did not end";
            RemoveDeadTemporaries(Folder);
            if (E.Signals.size() > 1) {
                const std::vector<std::string> Places = testing_support::ToldPlaces(Told);
                EXPECT_TRUE(std::any_of(Places.begin(), Places.end(),
                                        [&](const std::string& Place) {
                                            return Place.find(".written") != std::string::npos &&
                                                   BytesOf(Place) == Whole;
                                        }))
                    << "no complete name told holds the result:\n"
                    << Told;
            } else {
                EXPECT_TRUE(BytesOf(Folder + "/a.wav") == Whole)
                    << Told << ::testing::PrintToString(testing_support::EntriesOf(Folder));
            }
            for (const std::string& Name : testing_support::EntriesOf(Folder))
                fs::remove(Folder + "/" + Name);
        }
    });
}

// A tool started as a shell's pipeline starts it, with descriptors of its caller's to spare (a pipe the
// caller reads to its end, on its standard streams and beside them) and from inside the DVD's folder on
// a stick, its output elsewhere: killed while its finisher is held in the flush of its file, it leaves the
// caller's pipe at its end and the stick free to be taken out (nothing holds a descriptor or a working
// folder there), and the finisher, let go on, names the whole file.
TEST(FinishEnd, AToolsFinisherHoldsNothingOfItsCaller) {
    if (const std::string Why = testing_support::WhyCallsCannotBeHeld(); !Why.empty()) GTEST_SKIP() << Why;
    TempFolder Root;
    const std::string Stick = Root / "stick", Out = Root / "out";
    fs::create_directories(Stick);
    fs::create_directories(Out);
    if (const std::string Why = testing_support::WhyNotInChild(
            [&] { return testing_support::MountSmallDisk(Stick, std::size_t{64} << 20); });
        !Why.empty())
        GTEST_SKIP() << Why;
    const auto [Made, Said] = testing_support::RunTool(Tool, WaveInto(Root / "reference.wav"), Root / "log");
    ASSERT_EQ(Made, 0) << Said;
    const std::string Whole = BytesOf(Root / "reference.wav");
    testing_support::ExpectInChild([&] {
        ASSERT_EQ(testing_support::MountSmallDisk(Stick, std::size_t{64} << 20), "");
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        const std::string Dvd = Stick + "/cells";
        fs::copy(testing_support::DvdDir() + "/tests/cells", Dvd, fs::copy_options::recursive);
        const std::string Ifo = Dvd + "/VIDEO_TS/VIDEO_TS.IFO";
        ASSERT_TRUE(fs::exists(Ifo));
        int Caller[2];
        ASSERT_EQ(::pipe2(Caller, O_CLOEXEC), 0);
        testing_support::HeldFlushes Flushes;
        std::vector<std::string> Args = ToolHere(WaveInto(Out + "/title.wav"));
        Args[1] = "."; // the DVD, from inside its folder
        std::vector<char*> Argv;
        for (std::string& Arg : Args)
            Argv.push_back(Arg.data());
        Argv.push_back(nullptr);
        std::cout.flush();
        const pid_t Child = ::fork();
        if (Child == 0) {
            // The caller's pipe on the standard streams and at 7, a file of the DVD's open at 8 (each
            // put there from above, so that none overwrites another).
            if (!Flushes.HoldInChild().empty()) ::_exit(126);
            constexpr int kAbove = 64;
            const int Pipe = ::fcntl(Caller[1], F_DUPFD, kAbove);
            const int Source = ::fcntl(::open(Ifo.c_str(), O_RDONLY | O_CLOEXEC), F_DUPFD, kAbove);
            if (Pipe < 0 || Source < 0 || ::dup2(Pipe, 1) < 0 || ::dup2(Pipe, 2) < 0 || ::dup2(Pipe, 7) < 0 ||
                ::dup2(Source, 8) < 0 || ::chdir(Dvd.c_str()) != 0)
                ::_exit(126);
            ::execv(Argv[0], Argv.data());
            ::_exit(127);
        }
        ::close(Caller[1]);
        ASSERT_TRUE(Child > 0 && Flushes.Take(Child));
        // Held in the flush of its file: the finisher's, the tool waiting for it.
        ASSERT_TRUE(Flushes.NextFlush());
        ::kill(Child, SIGKILL);
        ASSERT_EQ(::waitpid(Child, nullptr, 0), Child);
        // The caller's pipe is at its end.
        bool End = false;
        EXPECT_TRUE(testing_support::RunUntil([&] { return End; },
                                              [&] {
                                                  char Bytes[4096];
                                                  pollfd Ready{Caller[0], POLLIN, 0};
                                                  if (::poll(&Ready, 1, 2) == 1)
                                                      End = ::read(Caller[0], Bytes, sizeof Bytes) == 0;
                                              }))
            << "the caller's pipe is held";
        ::close(Caller[0]);
        // The stick is free: taken out at once, not lazily.
        EXPECT_EQ(::umount2(Stick.c_str(), 0), 0) << std::strerror(errno);
        Flushes.Release();
        EXPECT_EQ(Flushes.LetEveryOtherGo(), true) << "the finisher did not end";
        EXPECT_TRUE(BytesOf(Out + "/title.wav") == Whole);
        EXPECT_EQ(testing_support::EntriesOf(Out), std::vector<std::string>{"title.wav"});
    });
}

// A tool whose finisher is killed in the flush of the complete file (the system's memory killer, a crash):
// the tool, which holds the proof and the file, finishes it in its stead, ends as a run that named its
// file, and says how the finisher ended, never "No child processes".
TEST(FinishEnd, AToolWhoseFinisherIsKilledFinishesTheFileAndSaysSo) {
    if (const std::string Why = testing_support::WhyCallsCannotBeHeld(); !Why.empty()) GTEST_SKIP() << Why;
    TempFolder Root;
    const std::string Out = Root / "out", Log = Root / "log";
    fs::create_directories(Out);
    const auto [Made, Said] = testing_support::RunTool(Tool, WaveInto(Root / "reference.wav"), Log);
    ASSERT_EQ(Made, 0) << Said;
    const std::string Whole = BytesOf(Root / "reference.wav");
    testing_support::HeldFlushes Flushes;
    const pid_t A = StartTool(Tool, WaveInto(Out + "/title.wav"), Log, [&] {
        if (!Flushes.HoldInChild().empty()) ::_exit(126);
    });
    ASSERT_TRUE(A > 0 && Flushes.Take(A));
    ASSERT_TRUE(Flushes.NextFlush()) << ReadLog(Log);
    const std::vector<pid_t> Finishers = testing_support::ChildrenOf(A);
    ASSERT_EQ(Finishers.size(), 1u) << "no finisher holds the flush";
    ::kill(Finishers[0], SIGKILL);
    EXPECT_TRUE(Flushes.LetEveryOtherGo()) << ReadLog(Log);
    int Status = 0;
    ASSERT_EQ(::waitpid(A, &Status, 0), A);
    const std::string Told = ReadLog(Log);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status << "\n" << Told;
    EXPECT_NE(
        Told.find("the process that finished title.wav ended by SIGKILL before it was done: the program "
                  "finished it"),
        std::string::npos)
        << Told;
    EXPECT_EQ(Told.find(std::strerror(ECHILD)), std::string::npos) << Told;
    EXPECT_TRUE(BytesOf(Out + "/title.wav") == Whole);
    EXPECT_EQ(testing_support::EntriesOf(Out), std::vector<std::string>{"title.wav"});
}

// A run in a process namespace of its own (a sandbox, a container per call) killed while it wrote, on a
// file system this machine answers itself: the file it left is taken by the next run there, in this
// namespace or in another fresh one (its lock is this system's, free once its writers ended, whatever
// their namespace), and nobody is told of it.
TEST(FinishEnd, ALeftoverOfAnotherNamespaceGoesWhereItsLockTells) {
    if (!fs::exists("/usr/bin/unshare")) GTEST_SKIP() << "no unshare";
    TempFolder Root;
    const std::string Folder = Root / "folder";
    fs::create_directories(Folder);
    // On a disk of its own (a tmpfs), whatever medium the temporary folder lies on.
    const auto Disk = [&] { return testing_support::MountSmallDisk(Folder, std::size_t{64} << 20); };
    if (const std::string Why = testing_support::WhyNotInChild(Disk); !Why.empty()) GTEST_SKIP() << Why;
    testing_support::ExpectInChild([&] {
        ASSERT_EQ(Disk(), "");
        // What the killed run leaves comes to this process, which waits for all of it to end.
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        for (const bool Here : {true, false}) {
            SCOPED_TRACE(Here ? "the next run in this namespace" : "the next run in another fresh one");
            const pid_t Killed =
                StartProgram(InAnotherNamespace(LargeWaveInto(Folder + "/a.wav"), false), Root / "a.log");
            ASSERT_GT(Killed, 0);
            std::string Left;
            ASSERT_TRUE(testing_support::RunUntilChildGetsThere(
                Killed,
                [&] {
                    Left = testing_support::FileBeingWrittenFor(Folder, "a.wav");
                    std::error_code Gone;
                    return !Left.empty() && fs::file_size(Left, Gone) > 0 && !Gone;
                },
                [] { std::this_thread::sleep_for(std::chrono::microseconds(200)); }, "its file"));
            ::kill(-Killed, SIGKILL);
            ASSERT_TRUE(testing_support::AllChildrenEnded());
            const auto [Ended, Heard] =
                RunProgram(Here ? ToolHere(WaveInto(Folder + "/b.wav"))
                                : InAnotherNamespace(WaveInto(Folder + "/b.wav"), false),
                           Root / "b.log");
            EXPECT_EQ(Ended, 0) << Heard;
            EXPECT_EQ(Heard, "") << "a run told of a file it could judge";
            EXPECT_EQ(testing_support::EntriesOf(Folder), std::vector<std::string>{"b.wav"});
            fs::remove(Folder + "/b.wav");
        }
    });
}

} // namespace finish_end
