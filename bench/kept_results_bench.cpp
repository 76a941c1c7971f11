// Keeping a finished file on a medium that holds no mark of a kept result (a FAT stick, a network
// share): the file is put on the program's list before its flush and taken back once it has its name.
// The list holds Arg entries of other folders, as after years of runs on other media; the cost of one
// keep should not grow with them. Measured with the flushes taken as done (the list's work alone; the
// disk's time is the same whatever the list holds), and with real ones (the second argument 1).
#include "platform/core/KeptResults.h"
#include "platform/core/KeptResultsList.h"
#include "platform/core/WholeFile.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Entries as this release writes them, each of a folder of its own on another medium.
std::string OtherFoldersEntries(int Count) {
    std::string Text;
    for (int I = 0; I < Count; ++I) {
        TKeptEntry Entry;
        Entry.Device = 2049;
        Entry.Inode = 100000 + I;
        Entry.Size = 48'000'000;
        Entry.Fingerprint = "0123456789abcdef";
        Entry.Folder = {"5f1e2d3c4b5a6978-" + std::to_string(1000 + I), 2049, 200000ull + I};
        Entry.Path = "/media/elsewhere/Album " + std::to_string(I) + "/.Track 01.~vantlor-4242-1.part.mp3";
        Text += KeptEntryLines(Entry);
    }
    return Text;
}

int FlushTakenAsDone(int) {
    return 0;
}

void BM_KeepAndName(benchmark::State& State) {
    testing_support::TempFolder Stick, Home;
    const testing_support::ScopedEnv StateHome("XDG_STATE_HOME", Home.Path());
    const std::string List = KeptResultsFileName();
    std::filesystem::create_directories(std::filesystem::path(List).parent_path());
    std::ofstream(List, std::ios::binary) << OtherFoldersEntries(static_cast<int>(State.range(0)));
    FailKeptMarksForTesting(true);
    const bool RealFlushes = State.range(1) != 0;
    if (!RealFlushes) SetFileFlushForTesting(FlushTakenAsDone);
    for (auto _ : State) {
        TWholeFileWriter Writer(Stick / "Song.mp3", TWholeFileOptions{.KeepExtension = true});
        if (!Writer.Write("the whole result") || !Writer.KeepUntilNamed() || !Writer.Commit(true))
            State.SkipWithError("the file was not kept");
    }
    SetFileFlushForTesting(nullptr);
    FailKeptMarksForTesting(false);
    State.counters["list bytes"] = static_cast<double>(std::filesystem::file_size(List));
}
BENCHMARK(BM_KeepAndName)
    ->ArgsProduct({{10, 1000, 10000}, {0, 1}})
    ->ArgNames({"entries", "flushed"})
    ->Unit(benchmark::kMillisecond);

} // namespace
