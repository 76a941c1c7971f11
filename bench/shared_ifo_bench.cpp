// Opening an image whose 99 title sets share one information file of 64 MiB (every set's entries point
// at one extent), made from the test DVD "multi": the file padded, or its address map grown to fill
// it (the disc library then keeps a 64 MiB table for each parse). Each open runs in a child process of
// its own, so that its CPU time and peak resident memory are its own: wall seconds, CPU seconds and
// peak MB are reported per open.
#include "engine/dvd/DvdSource.h"
#include "tests/engine/dvd/DvdFiles.h"
#include "tests/engine/dvd/TestDvds.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace testdvd;

constexpr int kTitleSets = 99;
constexpr std::size_t kIfoBytes = std::size_t(64) << 20;
constexpr int kOpens = 3;

// Fields of the manager: the last sector of its set and of its file, the title set count, the sectors
// of the title table and of the title set attributes; of a title set's information, the sector of its
// address map.
constexpr std::size_t kVmgLastSector = 0x0c;
constexpr std::size_t kIfoLastSector = 0x1c;
constexpr std::size_t kTitleSetCount = 0x3e;
constexpr std::size_t kTitleTable = 0xc4;
constexpr std::size_t kAttributeTable = 0xd0;
constexpr std::size_t kTableHeader = 8;
constexpr std::size_t kTitleEntrySize = 12;
constexpr std::size_t kEntryTitleSet = 6;
constexpr std::size_t kEntrySetTitle = 7;

void Pad(std::vector<std::uint8_t>& Bytes) {
    Bytes.resize((Bytes.size() + kSectorSize - 1) / kSectorSize * kSectorSize);
}

// The manager of "multi" with Sets title sets of one title each and the first set's attributes for
// each: its new tables appended.
std::vector<std::uint8_t> ManyTitleSets(std::vector<std::uint8_t> Vmg, int Sets) {
    const std::size_t titles = std::size_t(U32(Vmg, kTitleTable)) * kSectorSize;
    const std::vector<std::uint8_t> entry(Vmg.begin() + long(titles + kTableHeader),
                                          Vmg.begin() + long(titles + kTableHeader + kTitleEntrySize));
    const std::size_t attributes = std::size_t(U32(Vmg, kAttributeTable)) * kSectorSize;
    const std::size_t first = attributes + U32(Vmg, attributes + kTableHeader);
    const std::vector<std::uint8_t> record(Vmg.begin() + long(first),
                                           Vmg.begin() + long(first + U32(Vmg, first) + 1));
    Vmg.resize(std::size_t(U32(Vmg, kIfoLastSector) + 1) * kSectorSize);

    std::vector<std::uint8_t> table(kTableHeader);
    for (int set = 1; set <= Sets; ++set) {
        std::vector<std::uint8_t> title = entry;
        title[kEntryTitleSet] = std::uint8_t(set);
        title[kEntrySetTitle] = 1;
        table.insert(table.end(), title.begin(), title.end());
    }
    PutU16(table, 0, std::uint16_t(Sets));
    PutU32(table, 4, std::uint32_t(table.size() - 1));
    const std::size_t offsets = kTableHeader + 4 * std::size_t(Sets);
    std::vector<std::uint8_t> sets(offsets);
    for (int set = 0; set < Sets; ++set) {
        PutU32(sets, kTableHeader + 4 * std::size_t(set), std::uint32_t(offsets + set * record.size()));
        sets.insert(sets.end(), record.begin(), record.end());
    }
    PutU16(sets, 0, std::uint16_t(Sets));
    PutU32(sets, 4, std::uint32_t(sets.size() - 1));
    Pad(table);
    Pad(sets);
    PutU32(Vmg, kTitleTable, std::uint32_t(Vmg.size() / kSectorSize));
    Vmg.insert(Vmg.end(), table.begin(), table.end());
    PutU32(Vmg, kAttributeTable, std::uint32_t(Vmg.size() / kSectorSize));
    Vmg.insert(Vmg.end(), sets.begin(), sets.end());
    PutU32(Vmg, kIfoLastSector, std::uint32_t(Vmg.size() / kSectorSize - 1));
    PutU32(Vmg, kVmgLastSector, std::uint32_t(2 * Vmg.size() / kSectorSize - 1));
    PutU16(Vmg, kTitleSetCount, std::uint16_t(Sets));
    return Vmg;
}

// The first title set's information of "multi" as a file of kIfoBytes: padded, or with its address map
// moved to its end and running to the file's end.
std::vector<std::uint8_t> LargeSetInformation(std::vector<std::uint8_t> Vts, bool WholeAddressMap) {
    const std::size_t map = Vts.size();
    Vts.resize(kIfoBytes);
    if (WholeAddressMap) {
        PutU32(Vts, kAddressMapField, std::uint32_t(map / kSectorSize));
        PutU32(Vts, map, std::uint32_t(kIfoBytes - map - 1));
        PutU32(Vts, kIfoLastSector, std::uint32_t(kIfoBytes / kSectorSize - 1));
    }
    return Vts;
}

// The image of the DVD in Temp; empty where it cannot be made.
fs::path MakeImage(const TempDir& Temp, bool WholeAddressMap) {
    const fs::path multi = fs::path(Folder()) / "multi" / "VIDEO_TS";
    const fs::path dvd = fs::path(Temp.Path()) / "shared";
    const fs::path files = dvd / "VIDEO_TS";
    fs::create_directories(files);
    const auto vmg = ManyTitleSets(ReadBytes(multi / "VIDEO_TS.IFO"), kTitleSets);
    WriteBytes(files / "VIDEO_TS.IFO", vmg);
    WriteBytes(files / "VIDEO_TS.BUP", vmg);
    const fs::path shared = fs::path(Temp.Path()) / "shared.ifo";
    WriteBytes(shared, LargeSetInformation(ReadBytes(multi / "VTS_01_0.IFO"), WholeAddressMap));
    for (int set = 1; set <= kTitleSets; ++set) {
        char name[32];
        for (const char* extension : {"IFO", "BUP"}) {
            std::snprintf(name, sizeof name, "VTS_%02d_0.%s", set, extension);
            fs::create_hard_link(shared, files / name);
        }
        std::snprintf(name, sizeof name, "VTS_%02d_1.VOB", set);
        fs::create_symlink(multi / "VTS_01_1.VOB", files / name);
    }
    return ImageOfFolder(dvd);
}

void BM_OpenSharedInformationFile(benchmark::State& State) {
    const bool wholeMap = State.range(0) != 0;
    State.SetLabel(wholeMap ? "address map of 64 MiB" : "padded to 64 MiB");
    TempDir temp;
    const fs::path image = MakeImage(temp, wholeMap);
    if (image.empty()) {
        State.SkipWithError("the image cannot be made");
        return;
    }
    double cpu = 0, peak = 0;
    bool opened = true;
    for (auto _ : State) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = ::fork();
        if (child == 0) {
            std::string error;
            ::_exit(dvd::OpenDiscSource(image.string(), error) ? 0 : 1);
        }
        int status = 0;
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        State.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        opened = opened && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        cpu += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        peak = std::max(peak, double(usage.ru_maxrss) / 1024);
    }
    if (!opened) State.SkipWithError("the image was refused");
    State.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    State.counters["peak_MB"] = peak;
}
BENCHMARK(BM_OpenSharedInformationFile)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kOpens)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
