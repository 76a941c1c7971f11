// The application's start-up and exit through the test harness with large settings files, each run
// in a child process of its own so that its memory peak is its own, and each measured against a plain
// start-up run in turn with it (the machine may be busy: the medians are compared):
// - a video profile with 8,000 extra codec settings: "vs_plain" is its time over the plain one's;
// - a 65 MB value in a profile and in the settings file: "seconds" is its time, "peak_per_file" the
//   memory its run held at its peak beyond the plain run's, over the file's size (for a first run). The
//   settings file's first exit adds the settings the file lacks, each write rewriting the whole file as the
//   settings file's writes do: that one is bound by the disk.
#include "tests/support/app/AppHarness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using testing_support::AppHarness;

namespace {

constexpr int ManyKeys = 8000;
constexpr std::size_t LargeValueBytes = 65u << 20;
constexpr std::size_t WriteChunk = 1u << 20;
constexpr double BytesPerMegabyte = 1 << 20;

struct TRun {
    double Seconds = 0;
    double PeakBytes = 0;     // the highest memory of the run above what the process held before it
    double StoresSeconds = 0; // the stores writing the settings file at exit
};

// The process's resident memory now, and its peak since the peak was last cleared, in bytes.
std::pair<double, double> Resident() {
    std::ifstream Status("/proc/self/status");
    double Now = 0, Peak = 0;
    for (std::string Line; std::getline(Status, Line);) {
        if (Line.rfind("VmRSS:", 0) == 0) Now = std::stod(Line.substr(6)) * 1024;
        if (Line.rfind("VmHWM:", 0) == 0) Peak = std::stod(Line.substr(6)) * 1024;
    }
    return {Now, Peak};
}

void ClearPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

using TPrepare = std::function<void(const std::string& Bin)>;

// Start-up, event loop (closing the main window at once) and exit, in a child; Prepare readies the
// runtime folder first. With AfterWarmUp a run goes before, not measured, and AfterWarmUp then
// changes the files so that the measured run reads them anew, as a new process would.
TRun RunInChild(const TPrepare& Prepare, const TPrepare& AfterWarmUp = {}) {
    int Pipe[2];
    if (::pipe(Pipe) != 0) return {};
    const pid_t Child = ::fork();
    if (Child == 0) {
        ::close(Pipe[0]);
        TRun Run;
        {
            AppHarness H;
            if (Prepare) Prepare(H.Folder().Bin());
            if (AfterWarmUp) {
                H.Run();
                AfterWarmUp(H.Folder().Bin());
            }
            ClearPeak();
            const double Before = Resident().first;
            const auto Start = std::chrono::steady_clock::now();
            auto StoresStart = Start;
            H.OnStep = [&](const std::string& Step) {
                const auto Now = std::chrono::steady_clock::now();
                if (Step == "shadow map freed") StoresStart = Now;
                if (Step == "stores written")
                    Run.StoresSeconds = std::chrono::duration<double>(Now - StoresStart).count();
            };
            H.Run();
            Run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
            Run.PeakBytes = Resident().second - Before;
        }
        const bool Sent = ::write(Pipe[1], &Run, sizeof Run) == static_cast<ssize_t>(sizeof Run);
        ::_exit(Sent ? 0 : 1);
    }
    ::close(Pipe[1]);
    TRun Run;
    if (Child < 0 || ::read(Pipe[0], &Run, sizeof Run) != static_cast<ssize_t>(sizeof Run)) Run = {};
    ::close(Pipe[0]);
    if (Child > 0) ::waitpid(Child, nullptr, 0);
    return Run;
}

double Median(std::vector<double> Values) {
    std::sort(Values.begin(), Values.end());
    return Values.empty() ? 0 : Values[Values.size() / 2];
}

// A shipped profile under another name, followed by Extra.
void WriteProfile(const std::string& Bin, const std::function<void(std::ofstream&)>& Extra) {
    std::ifstream In(Bin + "profiles/MP4_H264.pf", std::ios::binary);
    std::ofstream Out(Bin + "profiles/Large.pf", std::ios::binary);
    for (std::string Line; std::getline(In, Line);)
        Out << (Line.rfind("ProfileName=", 0) == 0 ? "ProfileName=\"Large\"" : Line) << "\n";
    Out << "\n[AdditionalParam]\n";
    Extra(Out);
}

// Key=Value with a value of LargeValueBytes, written a piece at a time so that the writer holds
// little of it.
void WriteLargeValue(std::ofstream& Out, const std::string& Key) {
    Out << Key << "=";
    const std::string Chunk(WriteChunk, 'v');
    for (std::size_t Done = 0; Done < LargeValueBytes; Done += WriteChunk)
        Out << Chunk;
    Out << "\n";
}

// A comment line at the end of the settings file: another file to read, with the same settings.
void AddComment(const std::string& Bin) {
    std::ofstream(Bin + "Vantlor.ini", std::ios::binary | std::ios::app) << "; kept\n";
}

// A first start in a fresh runtime folder: no settings file, so the exit writes every default, key by
// key, each write replacing the whole file. "exit_writes_ms" is the stores' part of the exit.
void BM_StartupWritingDefaultSettings(benchmark::State& State) {
    std::vector<double> Seconds, Stores;
    for (auto _ : State) {
        const TRun Run = RunInChild({});
        Seconds.push_back(Run.Seconds);
        Stores.push_back(Run.StoresSeconds * 1000);
        State.SetIterationTime(Run.Seconds);
    }
    State.counters["seconds"] = Median(Seconds);
    State.counters["exit_writes_ms"] = Median(Stores);
}
BENCHMARK(BM_StartupWritingDefaultSettings)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_StartupWithEightThousandKeyProfile(benchmark::State& State) {
    std::vector<double> Plain, Keyed;
    for (auto _ : State) {
        Plain.push_back(RunInChild({}).Seconds);
        Keyed.push_back(RunInChild([](const std::string& Bin) {
                            WriteProfile(Bin, [](std::ofstream& Out) {
                                for (int I = 0; I < ManyKeys; ++I)
                                    Out << "key" << I << "=value " << I << "\n";
                            });
                        }).Seconds);
        State.SetIterationTime(Keyed.back());
    }
    State.counters["plain_s"] = Median(Plain);
    State.counters["keyed_s"] = Median(Keyed);
    State.counters["vs_plain"] = Median(Keyed) / Median(Plain);
}
BENCHMARK(BM_StartupWithEightThousandKeyProfile)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

// The value in: 0, a profile's extra settings; 1, the settings file as the drive setting, alone, so
// that the exit adds the other settings, each write rewriting the whole file; 2, the settings file as
// the program keeps it (a run went before), whose exit has nothing to write.
void BM_StartupWithLargeValue(benchmark::State& State) {
    const int Where = static_cast<int>(State.range(0));
    const bool InSettings = Where > 0;
    std::vector<double> Seconds, PeakPerFile;
    for (auto _ : State) {
        const TRun Plain = RunInChild({});
        const TRun Large = RunInChild(
            [InSettings](const std::string& Bin) {
                if (!InSettings)
                    return WriteProfile(Bin, [](std::ofstream& Out) { WriteLargeValue(Out, "large"); });
                std::ofstream Out(Bin + "Vantlor.ini", std::ios::binary);
                Out << "[Settings]\n";
                WriteLargeValue(Out, "DefaultDVDRom");
            },
            Where == 2 ? TPrepare(AddComment) : TPrepare());
        Seconds.push_back(Large.Seconds);
        PeakPerFile.push_back((Large.PeakBytes - Plain.PeakBytes) / LargeValueBytes);
        State.SetIterationTime(Large.Seconds);
    }
    const char* const Labels[] = {"profile", "settings file, first exit", "settings file"};
    State.SetLabel(Labels[Where]);
    State.counters["seconds"] = Median(Seconds);
    // The run after a warm-up starts with what the warm-up left in memory: its peak says nothing.
    if (Where != 2) State.counters["peak_per_file"] = Median(PeakPerFile);
    State.counters["file_MB"] = LargeValueBytes / BytesPerMegabyte;
}
BENCHMARK(BM_StartupWithLargeValue)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
