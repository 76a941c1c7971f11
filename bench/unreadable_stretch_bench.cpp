// Passing damage in a title whose every failed read costs a drive's retries (kFailedReadMs of real
// time here): the failed reads and the wall time of reading the title through it, against the search
// that tried the blocks after the damage one at a time; and, on a title shaped as the conversion
// benchmark's (ten minutes, about 49 blocks a second, cells of two minutes), the damage a drive meets:
// 8 MB across a cell's start, one spot of an error-correction block, a radial scratch, two stretches
// with readable data between them, the title's last fifth. Reading goes through the demuxer and the
// title's timeline as a run's does; what was passed over is counted in blocks and in the seconds of
// the benchmark title it stands for. Then the searches that start inside damage (a clip, a chapter, the
// preview's seek, 8 MB across a cell's start of a minute's title the runs decode), against reading that
// title through, and clips and seeks starting anywhere from before that stretch to after it, with and
// without a map that names units by time; and damage on a disc whose title starts 12 sectors past its
// grid of error-correction blocks, with the disc's sectors known and not; batches of tasks over the 8
// MB, each opening the disc anew, the disc still damaged or healed but for the stretch's first unit;
// and a drive that fails every read from the title's first block.
#include "engine/dvd/ConvertRun.h"
#include "engine/dvd/NavPack.h"
#include "engine/dvd/PreviewPlayer.h"
#include "engine/dvd/VideoRun.h"
#include "tests/engine/dvd/AcceptingOutput.h"
#include "tests/engine/dvd/DamagedStream.h"
#include "tests/engine/dvd/DamagedTitle.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>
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

void SleepOnFailedReads(testdvd::DamagedTitle& Title) {
    Title.OnFailedRead = [] { std::this_thread::sleep_for(std::chrono::milliseconds(kFailedReadMs)); };
}

std::unique_ptr<testdvd::DamagedTitle> MakeTitle(std::int64_t Stretch, bool WithMap) {
    auto title = std::make_unique<testdvd::DamagedTitle>(
        TitleBlocks(Stretch), kUnit, WithMap, testdvd::BadStretch{kStretchStart, kStretchStart + Stretch});
    SleepOnFailedReads(*title);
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

// ---- The damage a drive meets, on a title shaped as the benchmark title ----------------------

constexpr std::int64_t kBenchBlocks = 29500;
constexpr double kBenchBlocksPerSecond = 49.3;
constexpr std::int64_t kBenchUnit = 25;
constexpr std::int64_t kBenchCell = 6000;
constexpr std::int64_t kSpotBlocks = 16;
constexpr std::int64_t kScratchEvery = 64;
constexpr std::int64_t kScratchBlocks = 1024;
constexpr std::int64_t kEightMegabytes = 4096;

std::vector<testdvd::BadStretch> Scenario(int Which) {
    switch (Which) {
    case 0: // 8 MB across the second cell's start
        return {{kBenchCell - kEightMegabytes / 2, kBenchCell + kEightMegabytes / 2}};
    case 1: // one spot: an error-correction block
        return {{13008, 13008 + kSpotBlocks}};
    case 2: // a radial scratch: a spot every 64 blocks over 1,024 blocks
        return testdvd::Spots(13008, 13008 + kScratchBlocks, kScratchEvery, kSpotBlocks);
    case 3: // two stretches with 600 readable blocks between them
        return {{13000, 13700}, {14300, 15600}};
    default: // the title's last fifth
        return {{kBenchBlocks * 4 / 5, kBenchBlocks}};
    }
}

// Reads the bench title, Bad unreadable, as a run does (once per iteration), and counts what that cost
// and what was passed over.
void ReadBenchTitle(benchmark::State& State, const std::vector<testdvd::BadStretch>& Bad, bool WithMap,
                    const dvd::TitlePlaces& Places) {
    std::vector<std::int64_t> cells;
    for (std::int64_t at = 0; at < kBenchBlocks; at += kBenchCell)
        cells.push_back(at);
    testdvd::ReadThrough r;
    std::int64_t unreadable = 0;
    for (auto _ : State) {
        testdvd::DamagedTitle title(kBenchBlocks, kBenchUnit, WithMap, Bad, cells, Places);
        SleepOnFailedReads(title);
        r = testdvd::ReadAsARunDoes(title, kReadBlocks);
        unreadable = title.UnreadableBlocks();
    }
    const std::int64_t passed = kBenchBlocks - r.Delivered;
    State.counters["failed_reads"] = double(r.FailedReads);
    State.counters["passed_blocks"] = double(passed);
    State.counters["unreadable_blocks"] = double(unreadable);
    State.counters["passed_s"] = double(passed) / kBenchBlocksPerSecond;
    State.counters["unreadable_s"] = double(unreadable) / kBenchBlocksPerSecond;
    State.counters["run_failed"] = r.Failed ? 1 : 0;
}

void BM_DamagePassed(benchmark::State& State) {
    ReadBenchTitle(State, Scenario(int(State.range(0))), State.range(1) != 0, {});
}

// ---- Searches that start inside damage ---------------------------------------------------------

constexpr int kStreamSeconds = 60;
constexpr int kStreamCellSeconds = 20;
constexpr double kInsideDamage = 22.0;
// 8 MB across the second cell's start: from 6.4 s to 33.6 s of the title.
const testdvd::BadStretch kAcrossACell{kStreamCellSeconds * testdvd::kStreamUnit - kEightMegabytes / 2,
                                       kStreamCellSeconds* testdvd::kStreamUnit + kEightMegabytes / 2};
// The stand-in's map names a unit every two seconds, as a disc's time map does, or none.
constexpr std::int64_t kTimePointSeconds = 2;

std::unique_ptr<testdvd::DamagedSource> StreamSource(bool TimeMap,
                                                     std::vector<testdvd::BadStretch> Bad = {kAcrossACell}) {
    auto source =
        std::make_unique<testdvd::DamagedSource>(kStreamSeconds, kStreamCellSeconds, std::move(Bad));
    source->OnFailedRead = [] { std::this_thread::sleep_for(std::chrono::milliseconds(kFailedReadMs)); };
    source->TimePointSeconds = TimeMap ? kTimePointSeconds : 0;
    return source;
}

// What Search(Source) costs in failed reads on a fresh source.
enum class Search { ReadThrough, Clip, Chapter, Seek };
std::int64_t FailedReads(Search What, double Seconds, bool TimeMap) {
    auto source = StreamSource(TimeMap);
    dvd::RunSettings settings;
    settings.Callbacks = testdvd::AcceptingCallbacks();
    switch (What) {
    case Search::ReadThrough:
        dvd::ConvertRun(*source, settings).Execute();
        break;
    case Search::Clip:
        settings.Clips = {{Seconds, kStreamSeconds}};
        dvd::ConvertRun(*source, settings).Execute();
        break;
    case Search::Chapter:
        settings.OutputKind = kOutputKindVideo;
        settings.SplitMode = 2;
        settings.SplitChapters[1] = 1;
        dvd::VideoRun(*source, settings).Execute();
        break;
    case Search::Seek: {
        dvd::PreviewPlayer player(*source, 0, 0);
        player.MoveTo(Seconds);
    }
    }
    return source->FailedReads();
}

// 0 the whole title read through (one file), 1 a clip from inside the damage, 2 the chapter whose start
// lies in it (a video run), 3 the preview's seek into it; range(1): the map names units by time.
void BM_SearchIntoDamage(benchmark::State& State) {
    std::int64_t failed = 0;
    for (auto _ : State)
        failed = FailedReads(Search(State.range(0)), kInsideDamage, State.range(1) != 0);
    State.counters["failed_reads"] = double(failed);
}

// A clip (range(1) 0) or a preview's seek (1) starting at range(0) tenths of a second, across the 8 MB
// from before it to after it, against reading the title through (read_through); range(2): the map
// names units by time.
void BM_StartsAcrossTheStretch(benchmark::State& State) {
    const double seconds = double(State.range(0)) / 10;
    const bool timeMap = State.range(2) != 0;
    std::int64_t failed = 0;
    for (auto _ : State)
        failed = FailedReads(State.range(1) == 0 ? Search::Clip : Search::Seek, seconds, timeMap);
    static const std::int64_t readThrough[] = {FailedReads(Search::ReadThrough, 0, false),
                                               FailedReads(Search::ReadThrough, 0, true)};
    State.counters["failed_reads"] = double(failed);
    State.counters["read_through"] = double(readThrough[timeMap]);
}

// ---- A batch of tasks over one disc -------------------------------------------------------------

// Callbacks that keep only the longest run of silent sound a run wrote, in seconds: where nothing could
// be read (the stand-in's sound is never silent otherwise).
struct Silence {
    std::int64_t Run = 0, Longest = 0; // stereo frames
    double Seconds() const { return double(Longest) / testdvd::kStreamRate; }
    DVDEngineCallbacks Callbacks() {
        DVDEngineCallbacks cb = testdvd::AcceptingCallbacks();
        cb.User = this;
        cb.AudioSamples = [](void* User, const std::int16_t* Samples, std::uint32_t Bytes, std::int32_t,
                             std::int32_t, std::int32_t, std::int32_t) {
            auto& silence = *static_cast<Silence*>(User);
            for (std::uint32_t i = 0; i + 1 < Bytes / sizeof(std::int16_t); i += 2) {
                silence.Run = Samples[i] == 0 && Samples[i + 1] == 0 ? silence.Run + 1 : 0;
                silence.Longest = std::max(silence.Longest, silence.Run);
            }
            return true;
        };
        return cb;
    }
};

// What a task that converts the title of Source opened anew on Media cost and wrote.
struct Task {
    std::int64_t FailedReads = 0;
    double Seconds = 0; // wall time, each failed read costing kFailedReadMs
    double Silence = 0;
};

Task Convert(std::unique_ptr<testdvd::DamagedSource> Source, const std::string& Media) {
    if (!Media.empty()) Source->OpenedOn(Media);
    Silence silence;
    dvd::RunSettings settings;
    settings.Callbacks = silence.Callbacks();
    const auto start = std::chrono::steady_clock::now();
    dvd::ConvertRun(*Source, settings).Execute();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {Source->FailedReads(), took.count(), silence.Seconds()};
}

// The first unit of the 8 MB across a cell's start: what still fails where the rest healed.
const testdvd::BadStretch kFirstUnitOfTheStretch{kAcrossACell.First, kAcrossACell.First + dvd::kEccBlocks};

// range(0) tasks, each converting the title of the disc opened anew: the first over the 8 MB across a
// cell's start, every later one over the same 8 MB (range(1) 0) or over its first unit alone, the rest
// healed (range(1) 1). The failed reads of the first task, the most of a task after it and of the whole
// batch; the time and the longest silence of the last task, and what a fresh open of its disc costs
// and writes.
void BM_BatchOverTheStretch(benchmark::State& State) {
    const int tasks = int(State.range(0));
    const bool healed = State.range(1) != 0;
    const std::vector<testdvd::BadStretch> later{healed ? kFirstUnitOfTheStretch : kAcrossACell};
    static int batches = 0;
    std::int64_t first = 0, most = 0;
    Task last;
    for (auto _ : State) {
        const std::string media = "batch " + std::to_string(++batches);
        for (int task = 0; task < tasks; ++task) {
            last = Convert(StreamSource(false, task == 0 ? std::vector{kAcrossACell} : later), media);
            if (task == 0)
                first = last.FailedReads;
            else
                most = std::max(most, last.FailedReads);
        }
    }
    const Task fresh = Convert(StreamSource(false, later), "");
    State.counters["first_task_failed_reads"] = double(first);
    State.counters["later_task_failed_reads"] = double(most);
    State.counters["batch_failed_reads"] = double(first + most * (tasks - 1)); // at most
    State.counters["last_task_s"] = last.Seconds;
    State.counters["last_task_silence_s"] = last.Silence;
    State.counters["fresh_failed_reads"] = double(fresh.FailedReads);
    State.counters["fresh_silence_s"] = fresh.Silence;
}

// ---- A drive that fails every read --------------------------------------------------------------

// The title of a source whose every read fails from the first, as a drive's failed retries fail them:
// the failed reads and the time until the run is told it cannot be read.
void BM_EveryReadFails(benchmark::State& State) {
    Task task;
    for (auto _ : State) {
        auto source = StreamSource(false, {});
        source->Watch = [](std::int64_t, int) { return 0; };
        task = Convert(std::move(source), "");
    }
    State.counters["failed_reads"] = double(task.FailedReads);
    State.counters["run_s"] = task.Seconds;
}

// ---- The disc's grid -------------------------------------------------------------------------------

constexpr std::int64_t kOffGrid = 12;
constexpr std::int64_t kDiscSectorOfTitle = 19 * dvd::kEccBlocks + kOffGrid;
constexpr std::int64_t kDiscBlockAt = 13008 + dvd::kEccBlocks - kOffGrid;

// 0 one disc block, 1 a radial scratch of disc blocks; range(1): the disc's sectors known.
void BM_DiscGrid(benchmark::State& State) {
    dvd::TitlePlaces places;
    places.DiscSector = State.range(1) != 0 ? kDiscSectorOfTitle : -1;
    ReadBenchTitle(
        State,
        State.range(0) == 0
            ? std::vector<testdvd::BadStretch>{{kDiscBlockAt, kDiscBlockAt + kSpotBlocks}}
            : testdvd::Spots(kDiscBlockAt, kDiscBlockAt + kScratchBlocks, kScratchEvery, kSpotBlocks),
        true, places);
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
// The scenarios above (0 cell's start, 1 spot, 2 radial scratch, 3 two stretches, 4 last fifth), with
// and without the address map.
BENCHMARK(BM_DamagePassed)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The searches inside damage: 0 read through, 1 clip, 2 chapter, 3 the preview's seek; without and with
// the map's times.
BENCHMARK(BM_SearchIntoDamage)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Clips and seeks from 5 s (before the 8 MB) to 34 s (after it), without and with the map's times.
BENCHMARK(BM_StartsAcrossTheStretch)
    ->ArgsProduct({{50, 70, 100, 130, 160, 190, 200, 210, 240, 270, 300, 330, 340}, {0, 1}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Batches of one to four tasks over the 8 MB, and of two whose second finds the 8 MB healed but for its
// first unit.
BENCHMARK(BM_BatchOverTheStretch)
    ->ArgsProduct({{1, 2, 3, 4}, {0}})
    ->Args({2, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// A drive that fails every read from the title's first block.
BENCHMARK(BM_EveryReadFails)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// One disc block and a radial scratch off the title's grid, the disc's sectors not known and known.
BENCHMARK(BM_DiscGrid)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
