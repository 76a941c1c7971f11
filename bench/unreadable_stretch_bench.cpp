// Passing an unreadable stretch of N blocks of a title whose every failed read costs a drive's
// retries (kFailedReadMs of real time here): the failed reads and the wall time of reading the title
// through it, against the search that tried the blocks after the damage one at a time.
#include "engine/dvd/NavPack.h"
#include "tests/engine/dvd/DamagedTitle.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kFailedReadMs = 20;
constexpr std::int64_t kUnit = 200; // blocks of a navigation unit
constexpr std::int64_t kStretchStart = 1000;
constexpr int kReadBlocks = 256;

std::int64_t TitleBlocks(std::int64_t Stretch) {
    return kStretchStart + Stretch + 4 * kUnit;
}

std::unique_ptr<testdvd::DamagedTitle> MakeTitle(std::int64_t Stretch, bool WithMap) {
    auto title = std::make_unique<testdvd::DamagedTitle>(
        TitleBlocks(Stretch), kUnit, WithMap, testdvd::BadStretch{kStretchStart, kStretchStart + Stretch});
    title->OnFailedRead = [] { std::this_thread::sleep_for(std::chrono::milliseconds(kFailedReadMs)); };
    return title;
}

// The search as it was: every block after the damage read in turn until one is a navigation pack.
std::int64_t OneBlockAtATime(std::int64_t First, std::int64_t End, dvd::TitleReader& Title) {
    std::array<std::uint8_t, dvd::kBlockSize> block{};
    for (std::int64_t at = First; at < End; ++at)
        if (Title.ReadAt(at, block.data(), 1) == 1 && dvd::IsNavPack(block.data())) return at;
    return End;
}

void Report(benchmark::State& State, const testdvd::DamagedTitle& Title) {
    State.counters["failed_reads"] = double(Title.FailedReads()) / double(State.iterations());
}

void BM_StretchPassedNow(benchmark::State& State) {
    const std::int64_t stretch = State.range(0);
    const bool withMap = State.range(1) != 0;
    auto title = MakeTitle(stretch, withMap);
    std::vector<std::uint8_t> buffer(std::size_t(kReadBlocks) * dvd::kBlockSize);
    for (auto _ : State) {
        title->SeekTo(0);
        while (title->Read(buffer.data(), kReadBlocks) > 0) {
        }
    }
    Report(State, *title);
}

void BM_StretchPassedOneBlockAtATime(benchmark::State& State) {
    const std::int64_t stretch = State.range(0);
    auto title = MakeTitle(stretch, false);
    for (auto _ : State)
        benchmark::DoNotOptimize(OneBlockAtATime(kStretchStart + 1, TitleBlocks(stretch), *title));
    Report(State, *title);
}

} // namespace

// Stretches of 64 blocks, 512 blocks (1 MB) and 4,096 blocks (8 MB), with and without the title's
// address map; the old search only for the shorter two (the 8 MB stretch costs it 80 s).
BENCHMARK(BM_StretchPassedNow)
    ->ArgsProduct({{64, 512, 4096}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_StretchPassedOneBlockAtATime)
    ->Args({64})
    ->Args({512})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
