// Runs of the program finishing files at once, in real processes, over schedules generated from seeds:
// each run sweeps two shared folders and finishes files in them, and every call it (or the process
// that finishes its file) makes on them that changes or flushes a name (a renaming, a removal, a flush,
// a change of mode) is held until the test lets it go; at each such step the test chooses which run
// goes on next, or signals a run twice (the second ends it, as under a hold that has lasted), or kills
// it. Whatever the schedule, every complete result any run made (every file that ever had its complete
// name) is there after the next run's sweep, under its complete name or under the name asked for, and
// every place a run told (in its own words or its handler's) holds it.
// VANTLOR_FINISHING_SEED=N runs the schedule of seed N alone.
#include "platform/core/EndingSignals.h"
#include "platform/core/FinishingFile.h"
#include "platform/core/WholeFile.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/PlacesTold.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <poll.h>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kSchedules = 12;
constexpr int kFilesPerRun = 3;
constexpr const char* kFolders[] = {"A", "B"};
// Out of a hundred choices: a run signalled twice, a run killed.
constexpr unsigned kSignalledIn100 = 5;
constexpr unsigned kKilledIn100 = 3;
constexpr int kLookMs = 1;
constexpr int kHandOver = 100; // the descriptor a run hands its listener over on
constexpr const char* kRunTest = "FinishingRaces.DISABLED_Run";

// As a tool answers: the first signal outside a hold only notes itself, the second ends the run.
void OnEndingSignal(int Signal) {
    const int Error = errno;
    const TSignalAnswer Answer = NoteEndingSignal(Signal);
    if (Answer == TSignalAnswer::Ends || Answer == TSignalAnswer::Again) ::_exit(128 + Signal);
    errno = Error;
}

// The content each file is finished with: what shows it whole wherever it lies.
std::string WholeOf(const std::string& Name) {
    return "the whole of " + Name;
}

// The name asked for that a complete temporary's name stands for: ".NAME.~vantlor-PID-N.written.EXT".
std::string AskedOf(const std::string& Complete) {
    const std::size_t Mark = Complete.rfind(".~vantlor-");
    const std::size_t Ext = Complete.rfind('.');
    return Complete.substr(1, Mark - 1) + Complete.substr(Ext);
}

// A run of the program, in a process of its own (the test program run again): it holds every call that
// changes or flushes a name, hands the test the listener, and finishes its files, telling stderr and,
// for those it said it kept or named itself, Report.
TEST(FinishingRaces, DISABLED_Run) {
    const char* Root = std::getenv("VANTLOR_RACE_ROOT");
    const char* Runner = std::getenv("VANTLOR_RACE_RUNNER");
    const char* Report = std::getenv("VANTLOR_RACE_REPORT");
    if (!Root || !Runner || !Report) GTEST_SKIP() << "run by FinishingRaces alone";
    struct sigaction Catch {};
    Catch.sa_handler = OnEndingSignal;
    Catch.sa_flags = SA_RESTART;
    Catch.sa_mask = EndingSignalsMask();
    for (const int Each : kEndingSignals)
        ::sigaction(Each, &Catch, nullptr);
    // A hold that has lasted: its second signal ends the run.
    SetFinishingHoldLimit(0);
    int Listener = -1;
    const std::string Why = testing_support::InstallSystemCallFilter(
        testing_support::CallFilter(
            {__NR_rename, __NR_renameat, __NR_renameat2, __NR_unlink, __NR_unlinkat, __NR_fsync, __NR_fchmod},
            {BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF)}),
        &Listener);
    if (!Why.empty() || !testing_support::SendDescriptor(kHandOver, Listener)) ::_exit(3);
    ::close(Listener);
    ::close(kHandOver);
    for (int I = 0; I < kFilesPerRun && FirstEndingSignal() == 0; ++I) {
        const std::string Folder =
            std::string(Root) + "/" + kFolders[(std::atoi(Runner) + I) % std::size(kFolders)];
        const std::string Final = Folder + "/Song " + Runner + "-" + std::to_string(I) + ".mp3";
        RemoveDeadTemporaries(Folder);
        TWholeFileWriter Writer(
            Final, TWholeFileOptions{.KeepExtension = true, .SweepFolder = false, .FinishApart = true});
        if (Writer.Failed() || !Writer.Write(WholeOf(fs::path(Final).filename().string()))) ::_exit(2);
        const TKeptFile Kept = FinishCompleteFile(Writer, Final, std::string::npos);
        if (Kept.Place == TKeptFile::Named || Kept.Place == TKeptFile::Left)
            std::ofstream(Report, std::ios::app) << Kept.Path << "\n";
    }
    ::_exit(0);
}

// The places a run's handler and its report tell: each a list of which one holds the result.
std::vector<std::vector<std::string>> ToldPlaces(const std::string& Told, const std::string& Report) {
    std::vector<std::vector<std::string>> Places = testing_support::EveryPlaceTold(Told);
    std::istringstream Said(Report);
    for (std::string Line; std::getline(Said, Line);)
        Places.push_back({Line});
    return Places;
}

std::string ReadAll(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

// A run: its process, the listener of its calls (and its finishing processes'), the call it holds.
struct TRun : testing_support::SupervisedChild {
    std::string Report, Told;
    seccomp_notif Held{};
    bool Holds = false;  // a call waits for the test
    bool Ended = false;  // no process of it is left
    bool Reaped = false; // its first process has ended
    pid_t Pid() const { return FChild; }
    int Listener() const { return FListener; }
    // Looks whether a call of it came, or its last process ended.
    void Look() {
        if (Holds || Ended) return;
        pollfd Ready{FListener, POLLIN, 0};
        if (::poll(&Ready, 1, 0) != 1) return;
        if (Ready.revents & POLLIN) {
            Held = {};
            Holds = ::ioctl(FListener, SECCOMP_IOCTL_NOTIF_RECV, &Held) == 0;
        } else if (Ready.revents & POLLHUP) {
            Ended = true;
        }
    }
    void LetGo() {
        Holds = false;
        (void)testing_support::LetHeldCallGo(FListener, Held.id); // gone where a signal ended it
    }
    bool Start(int Runner, const std::string& Root) {
        const testing_support::TTestAgain Again(kRunTest, {"VANTLOR_RACE_ROOT=" + Root,
                                                           "VANTLOR_RACE_RUNNER=" + std::to_string(Runner),
                                                           "VANTLOR_RACE_REPORT=" + Report});
        std::cout.flush();
        const pid_t Child = ::fork();
        if (Child < 0) return false;
        if (Child == 0) {
            const int Log = ::open(Told.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (Log < 0 || ::dup2(Log, STDERR_FILENO) < 0 || ::dup2(Log, STDOUT_FILENO) < 0 ||
                ::dup2(FSockets[1], kHandOver) < 0)
                ::_exit(4);
            Again.Run();
            ::_exit(5);
        }
        return Take(Child);
    }
};

// The complete results in the folders now, each with the name asked for.
std::map<std::string, std::string> CompleteResults(const std::string& Root) {
    std::map<std::string, std::string> Found;
    for (const char* Folder : kFolders)
        for (const std::string& Name : testing_support::EntriesOf(Root + "/" + Folder))
            if (Name.find(".written.") != std::string::npos)
                Found[Root + "/" + Folder + "/" + Name] = Root + "/" + Folder + "/" + AskedOf(Name);
    return Found;
}

void RunSchedule(unsigned Seed) {
    SCOPED_TRACE("seed " + std::to_string(Seed));
    std::mt19937 Random(Seed);
    const int RunCount = 2 + static_cast<int>(Seed % 2);
    testing_support::TempFolder Root, Logs;
    for (const char* Folder : kFolders)
        fs::create_directory(Root / Folder);
    // What an earlier release left, which only its lost records could tell from a result: it stays.
    const std::string Earlier =
        Root / ("A/.Song.~vantlor-" + std::to_string(testing_support::EndedProcess()) + "-1.part.mp3");
    std::ofstream(Earlier) << "kept by an earlier release";

    std::vector<TRun> Runs(static_cast<std::size_t>(RunCount));
    for (int I = 0; I < RunCount; ++I) {
        TRun& R = Runs[static_cast<std::size_t>(I)];
        R.Report = Logs / ("report-" + std::to_string(I));
        R.Told = Logs / ("told-" + std::to_string(I));
        ASSERT_TRUE(R.Start(I, Root.Path())) << "a run could not start";
    }
    std::map<std::string, std::string> Completed; // every complete result seen, and its name asked for
    // The processes that finish the runs' files come to the test when their run has ended; a process's
    // listener tells it ended only once the process is waited for.
    const auto Reap = [&] {
        for (pid_t Ended; (Ended = ::waitpid(-1, nullptr, WNOHANG)) > 0;)
            for (TRun& R : Runs)
                if (R.Pid() == Ended) R.Reaped = true;
    };
    for (;;) {
        // Every run holds a call, or has ended.
        ASSERT_TRUE(testing_support::RunUntil(
            [&] {
                Reap();
                bool Settled = true;
                for (TRun& R : Runs) {
                    R.Look();
                    Settled = Settled && (R.Holds || R.Ended);
                }
                return Settled;
            },
            [] { std::this_thread::sleep_for(std::chrono::milliseconds(kLookMs)); }))
            << "a run neither made a call nor ended";
        for (const auto& [Complete, Asked] : CompleteResults(Root.Path()))
            Completed[Complete] = Asked;
        std::vector<TRun*> Holding;
        for (TRun& R : Runs)
            if (R.Holds) Holding.push_back(&R);
        if (Holding.empty()) break;
        TRun& Next = *Holding[Random() % Holding.size()];
        const unsigned Choice = Random() % 100;
        if (Choice < kSignalledIn100 && !Next.Reaped) {
            ::kill(Next.Pid(), SIGTERM);
            ::kill(Next.Pid(), SIGINT);
        } else if (Choice >= 100 - kKilledIn100 && !Next.Reaped) {
            ::kill(Next.Pid(), SIGKILL);
        }
        Next.LetGo();
    }

    // The next run: its sweep of each folder.
    for (const char* Folder : kFolders)
        RemoveDeadTemporaries(Root / Folder);
    EXPECT_EQ(ReadAll(Earlier), "kept by an earlier release");
    for (const auto& [Complete, Asked] : Completed) {
        const std::string Whole = WholeOf(fs::path(Asked).filename().string());
        EXPECT_TRUE(ReadAll(Complete) == Whole || ReadAll(Asked) == Whole)
            << Complete << " was complete, and is gone";
    }
    for (const TRun& R : Runs) {
        const std::string Told = ReadAll(R.Told);
        for (const std::vector<std::string>& Places : ToldPlaces(Told, ReadAll(R.Report))) {
            bool Held = false;
            for (const std::string& Place : Places)
                Held = Held || ReadAll(Place).rfind("the whole of ", 0) == 0;
            EXPECT_TRUE(Held) << Places.front() << " holds no result; the run said:\n" << Told;
        }
    }
}

TEST(FinishingRaces, NoRunTakesAwayACompleteResult) {
    if (const std::string Why = testing_support::WhyCallsCannotBeHeld(); !Why.empty()) GTEST_SKIP() << Why;
    if (const char* One = std::getenv("VANTLOR_FINISHING_SEED")) {
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        RunSchedule(static_cast<unsigned>(std::strtoul(One, nullptr, 10)));
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
        return;
    }
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    std::cout << "schedules of seeds 1 to " << kSchedules << " (VANTLOR_FINISHING_SEED=N runs one)\n";
    for (unsigned Seed = 1; Seed <= kSchedules && !HasFatalFailure(); ++Seed)
        RunSchedule(Seed);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

} // namespace
