// Runs of the program keeping results at once, in real processes, over schedules generated from seeds:
// each run finishes files in two shared folders on a medium without the mark of a kept result (some
// take their names, some are left under their temporary names), and stops at every step of a record's
// making and removal and at every flush, where the test chooses which run goes on next, or signals a
// run twice (the second ends it, as a run ends under a hold that has lasted), or kills it. Whatever
// the schedule, a result a run said it kept (in its own words, or in its handler's) is there after the
// next run's sweep of each folder, whatever the list earlier releases left says (cut inside a line)
// and whether or not the system numbers mounts for good; each record is whole, and no file has two.
// VANTLOR_KEPT_SEED=N runs the schedule of seed N alone.
#include "platform/core/EndingSignals.h"
#include "platform/core/FinishingFile.h"
#include "platform/core/KeptResults.h"
#include "platform/core/KeptResultsList.h"
#include "platform/core/WholeFile.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/KeptRecordFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <poll.h>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kSchedules = 60;
constexpr int kFilesPerRun = 4;
constexpr const char* kFolders[] = {"A", "B"};
// Out of a hundred choices: a run signalled twice, a run killed.
constexpr unsigned kSignalledIn100 = 6;
constexpr unsigned kKilledIn100 = 2;
constexpr int kLookMs = 5;

// The child's ends of its pipes: it says it stopped at a step, and waits for the test's word.
int ToTest = -1;
int FromTest = -1;

void Stop() {
    const char Step = 's';
    while (::write(ToTest, &Step, 1) < 0 && errno == EINTR) {
    }
    char Go = 0;
    while (::read(FromTest, &Go, 1) < 0 && errno == EINTR) {
    }
}

int StoppedFlush(int) {
    Stop();
    return 0; // taken as done: the disk's time is no part of what is looked at
}

void StoppedStep(TRecordStep, const char*) {
    Stop();
}

// As a tool answers: the first signal outside a hold only notes itself, the second ends the run.
void OnEndingSignal(int Signal) {
    const int Error = errno;
    const TSignalAnswer Answer = NoteEndingSignal(Signal);
    if (Answer == TSignalAnswer::Ends || Answer == TSignalAnswer::Again) ::_exit(128 + Signal);
    errno = Error;
}

// A run of the program: Runner's files, told to stderr and, for those it said it kept or named
// itself, to Report.
[[noreturn]] void Run(const std::string& Root, int Runner, const std::string& Report, bool HideMounts) {
    struct sigaction Catch {};
    Catch.sa_handler = OnEndingSignal;
    Catch.sa_flags = SA_RESTART;
    Catch.sa_mask = EndingSignalsMask();
    for (const int Each : kEndingSignals)
        ::sigaction(Each, &Catch, nullptr);
    // A hold that has lasted: its second signal ends the run.
    SetFinishingHoldLimit(0);
    FailKeptMarksForTesting(true);
    HideUniqueMountsForTesting(HideMounts);
    SetFileFlushForTesting(StoppedFlush);
    SetRecordStepHookForTesting(StoppedStep);
    for (int I = 0; I < kFilesPerRun && FirstEndingSignal() == 0; ++I) {
        const std::string Folder = Root + "/" + kFolders[(Runner + I) % std::size(kFolders)];
        const std::string Final =
            Folder + "/Song " + std::to_string(Runner) + "-" + std::to_string(I) + ".mp3";
        TWholeFileWriter Writer(Final, TWholeFileOptions{.KeepExtension = true, .SweepFolder = false});
        if (Writer.Failed() || !Writer.Write("the whole of " + Final)) ::_exit(2);
        std::string Said;
        {
            const TFinishing Finishing(Final, Writer);
            FinishUnderHold([&] {
                // Left as where its folder takes no name; else it takes its name.
                if (I % 2 == 1) {
                    if (Writer.KeepUntilNamed() && Writer.Leave()) Said = "kept " + Writer.Path();
                } else if (KeepFinishedFile(Writer, Final).Place == TKeptFile::Named) {
                    Said = "named " + Final;
                }
            });
        }
        std::ofstream(Report, std::ios::app) << Said << "\n";
    }
    ::_exit(0);
}

struct TRun {
    pid_t Pid = -1;
    int ToTest = -1;   // the test's end of the child's word
    int FromTest = -1; // the test's end of its own
    bool Stopped = false;
    bool Ended = false;
    std::string Report, Told;
};

// Waits until every run has stopped at a step or ended; false when one neither did in time.
bool SettleRuns(std::vector<TRun>& Runs) {
    std::vector<pollfd> Moving;
    return testing_support::RunUntil(
        [&] {
            Moving.clear();
            for (TRun& R : Runs) {
                if (R.Ended || R.Stopped) continue;
                char Step = 0;
                pollfd Word{R.ToTest, POLLIN, 0};
                if (::poll(&Word, 1, 0) == 1 && ::read(R.ToTest, &Step, 1) == 1)
                    R.Stopped = true;
                else if (::waitpid(R.Pid, nullptr, WNOHANG) == R.Pid)
                    R.Ended = true;
                else
                    Moving.push_back(Word);
            }
            return Moving.empty();
        },
        // The next word of a run, or a while for one that ends.
        [&] { ::poll(Moving.data(), Moving.size(), kLookMs); });
}

bool EndRun(TRun& R, int Signal) {
    ::kill(R.Pid, Signal);
    if (Signal == SIGTERM) ::kill(R.Pid, SIGINT);
    R.Ended = ::waitpid(R.Pid, nullptr, 0) == R.Pid;
    return R.Ended;
}

std::string ReadAll(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

// The paths a run's notes and report tell it kept or named: each must hold the result. A result told
// as unmarked was not said to be kept. The renaming note names two places; either holds it.
std::vector<std::vector<std::string>> ToldPaths(const std::string& Told, const std::string& Report) {
    std::vector<std::vector<std::string>> Paths;
    std::istringstream Notes(Told);
    const std::string In = ": the complete result is in ";
    for (std::string Line; std::getline(Notes, Line);) {
        const std::size_t At = Line.find(In);
        if (At == std::string::npos || Line.find("could not be marked") != std::string::npos) continue;
        std::string Where = Line.substr(At + In.size());
        const std::size_t Or = Where.find(", or in ");
        if (Or == std::string::npos) {
            Paths.push_back({Where});
            continue;
        }
        const std::string Other = Where.substr(Or + 8, Where.rfind(" where") - Or - 8);
        Paths.push_back({Where.substr(0, Or), Other});
    }
    std::istringstream Said(Report);
    for (std::string Line; std::getline(Said, Line);)
        if (const std::size_t Space = Line.find(' '); Space != std::string::npos)
            Paths.push_back({Line.substr(Space + 1)});
    return Paths;
}

void RunSchedule(unsigned Seed) {
    SCOPED_TRACE("seed " + std::to_string(Seed));
    std::mt19937 Random(Seed);
    const int RunCount = 2 + static_cast<int>(Seed % 2);
    const bool HideMounts = Seed % 4 >= 2;
    testing_support::TempFolder Root, State, Logs;
    const testing_support::ScopedEnv StateHome("XDG_STATE_HOME", State.Path());
    for (const char* Folder : kFolders)
        fs::create_directory(Root / Folder);
    // The list an earlier release left, cut inside its last line by a full disk: what it holds keeps
    // its file, and nothing is glued to it.
    const pid_t Ended = testing_support::EndedProcess();
    const std::string Earlier = Root / ("A/.Song.~vantlor-" + std::to_string(Ended) + "-1.part.mp3");
    std::ofstream(Earlier) << "kept by an earlier release";
    fs::create_directories(fs::path(KeptResultsFileName()).parent_path());
    std::ofstream(KeptResultsFileName())
        << "v2 1 2 3 - " << Earlier << "\nv2 4 5 6 - " << Root.Path() << "/A/.Cut.~vantlor-1";

    std::vector<TRun> Runs(static_cast<std::size_t>(RunCount));
    for (int I = 0; I < RunCount; ++I) {
        TRun& R = Runs[static_cast<std::size_t>(I)];
        int Word[2], Go[2];
        ASSERT_EQ(::pipe2(Word, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(Go, O_CLOEXEC), 0);
        R.Report = Logs / ("report-" + std::to_string(I));
        R.Told = Logs / ("told-" + std::to_string(I));
        std::cout.flush();
        R.Pid = ::fork();
        ASSERT_GE(R.Pid, 0);
        if (R.Pid == 0) {
            const int Log = ::open(R.Told.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (Log < 0 || ::dup2(Log, STDERR_FILENO) < 0) ::_exit(3);
            ToTest = Word[1];
            FromTest = Go[0];
            Run(Root.Path(), I, R.Report, HideMounts);
        }
        ::close(Word[1]);
        ::close(Go[0]);
        R.ToTest = Word[0];
        R.FromTest = Go[1];
    }
    for (;;) {
        ASSERT_TRUE(SettleRuns(Runs)) << "a run neither stopped nor ended";
        std::vector<TRun*> Stopped;
        for (TRun& R : Runs)
            if (!R.Ended) Stopped.push_back(&R);
        if (Stopped.empty()) break;
        TRun& Next = *Stopped[Random() % Stopped.size()];
        const unsigned Choice = Random() % 100;
        if (Choice < kSignalledIn100 || Choice >= 100 - kKilledIn100) {
            ASSERT_TRUE(EndRun(Next, Choice < kSignalledIn100 ? SIGTERM : SIGKILL));
            continue;
        }
        Next.Stopped = false;
        const char Go = 'g';
        ASSERT_EQ(::write(Next.FromTest, &Go, 1), 1);
    }
    for (TRun& R : Runs) {
        ::close(R.ToTest);
        ::close(R.FromTest);
    }

    // The next run: its sweep of each folder.
    for (const char* Folder : kFolders)
        RemoveDeadTemporaries(Root / Folder);
    EXPECT_TRUE(fs::exists(Earlier)) << "the earlier release's result was swept";
    for (const TRun& R : Runs) {
        const std::string Told = ReadAll(R.Told);
        for (const std::vector<std::string>& Places : ToldPaths(Told, ReadAll(R.Report))) {
            bool Held = false;
            for (const std::string& Place : Places)
                Held = Held || fs::exists(Place);
            EXPECT_TRUE(Held) << Places.front() << " is gone; the run said:\n" << Told;
        }
    }
    // Every record whole, and one for each file at most (under the name the sweep reads); no part of a
    // record left behind where the sweep looked.
    std::map<std::string, int> Recorded;
    for (const std::string& Name : testing_support::KeptRecordFiles("")) {
        const bool Main = fs::path(Name).parent_path() == KeptRecordsFolder();
        EXPECT_TRUE(Name.find(".~vantlor-") == std::string::npos || !Main)
            << "a record's temporary is left: " << Name;
        if (!Name.ends_with(".kept") || !Main) continue;
        TKeptEntry Entry;
        std::string Line = ReadAll(Name);
        ASSERT_TRUE(!Line.empty() && Line.back() == '\n') << Name << ": " << Line;
        Line.pop_back();
        ASSERT_TRUE(ParseKeptEntry(Line, Entry)) << Name << ": " << Line;
        EXPECT_EQ(++Recorded[Entry.Path], 1) << Entry.Path << " is recorded twice";
    }
}

TEST(KeptRecordRaces, NoRunTakesAwayAResultAnotherSaidItKept) {
    if (const char* One = std::getenv("VANTLOR_KEPT_SEED")) {
        RunSchedule(static_cast<unsigned>(std::strtoul(One, nullptr, 10)));
        return;
    }
    std::cout << "schedules of seeds 1 to " << kSchedules << " (VANTLOR_KEPT_SEED=N runs one)\n";
    for (unsigned Seed = 1; Seed <= kSchedules && !HasFatalFailure(); ++Seed)
        RunSchedule(Seed);
}

} // namespace
