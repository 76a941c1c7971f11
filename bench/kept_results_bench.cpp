// Keeping a finished file. On a medium that holds no mark of a kept result (a FAT stick, a network
// share) the file is recorded before its flush and its record removed once it has its name; the
// records folder holds Arg records of other folders, as after years of runs on other media, and the
// cost of one keep should not grow with them. On a medium that holds the mark, the file is marked, and
// a record that the mark may be left on its name is made before its renaming and removed after. Each is
// measured with the flushes taken as done (the program's own work alone; the disk's time is the same
// whatever the records hold), and with real ones (the second argument 1). Last, the sweep a write makes
// of a folder of Arg files of the user's, none of them a temporary: its cost should not grow with them.
#include "platform/core/KeptResults.h"
#include "platform/core/KeptResultsList.h"
#include "platform/core/WholeFile.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Records as this release writes them, each of a folder of its own on another medium.
void RecordOtherFolders(int Count) {
    for (int I = 0; I < Count; ++I) {
        TKeptEntry Entry;
        Entry.Device = 2049;
        Entry.Inode = 100000 + I;
        Entry.Size = 48'000'000;
        Entry.Fingerprint = "0123456789abcdef";
        Entry.Folder = {"5f1e2d3c4b5a6978-" + std::to_string(1000 + I), 2049, 200000ull + I};
        Entry.Path = "/media/elsewhere/Album " + std::to_string(I) + "/.Track 01.~vantlor-4242-1.part.mp3";
        if (!RecordKeptEntry(Entry)) return;
    }
}

int FlushTakenAsDone(int) {
    return 0;
}

// Keeps and names one file after another in a folder of its own, the mark holding or not.
void KeepAndName(benchmark::State& State, bool MarkHolds, bool RealFlushes) {
    testing_support::TempFolder Stick;
    FailKeptMarksForTesting(!MarkHolds);
    if (!RealFlushes) SetFileFlushForTesting(FlushTakenAsDone);
    for (auto _ : State) {
        TWholeFileWriter Writer(Stick / "Song.mp3", TWholeFileOptions{.KeepExtension = true});
        if (!Writer.Write("the whole result") || !Writer.KeepUntilNamed() || !Writer.Commit(true))
            State.SkipWithError("the file was not kept");
    }
    SetFileFlushForTesting(nullptr);
    FailKeptMarksForTesting(false);
}

void BM_KeepAndName(benchmark::State& State) {
    testing_support::TempFolder Home;
    const testing_support::ScopedEnv StateHome("XDG_STATE_HOME", Home.Path());
    RecordOtherFolders(static_cast<int>(State.range(0)));
    KeepAndName(State, false, State.range(1) != 0);
}
BENCHMARK(BM_KeepAndName)
    ->ArgsProduct({{10, 1000, 10000}, {0, 1}})
    ->ArgNames({"entries", "flushed"})
    ->Unit(benchmark::kMillisecond);

void BM_KeepMarkedAndName(benchmark::State& State) {
    testing_support::TempFolder Home;
    const testing_support::ScopedEnv StateHome("XDG_STATE_HOME", Home.Path());
    KeepAndName(State, true, State.range(0) != 0);
}
BENCHMARK(BM_KeepMarkedAndName)->Arg(0)->Arg(1)->ArgName("flushed")->Unit(benchmark::kMillisecond);

void BM_SweepFolder(benchmark::State& State) {
    testing_support::TempFolder Home, Folder;
    const testing_support::ScopedEnv StateHome("XDG_STATE_HOME", Home.Path());
    for (int I = 0; I < State.range(0); ++I)
        std::ofstream(Folder / ("Track " + std::to_string(I) + ".mp3")) << "music";
    for (auto _ : State)
        benchmark::DoNotOptimize(RemoveDeadTemporaries(Folder.Path()));
}
BENCHMARK(BM_SweepFolder)->Arg(1000)->Arg(50000)->ArgName("files")->Unit(benchmark::kMillisecond);

} // namespace
