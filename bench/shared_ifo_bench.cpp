// Opening the crafted DVDs of the tests of what an open reads of a disc's information files
// (tests/engine/dvd/CraftedDvds.h), made from the test DVD "multi": 99 title sets each with a sparse
// 64 MiB file of its own or sharing one, images whose sets' files overlap, start at one sector or
// claim a gigabyte, title sets whose chains overlap, a folder that is its own VIDEO_TS folder. Each
// open runs in a child process of its own, so that its CPU time and peak resident memory are its own:
// wall seconds, CPU seconds, peak MB and whether the disc was opened are reported per layout.
#include "engine/dvd/DvdSource.h"
#include "tests/engine/dvd/CraftedDvds.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace testdvd;

constexpr int kOpens = 3;
constexpr int kOpenedStatus = 0;
constexpr int kRefusedStatus = 1;

void BM_OpenCraftedDvd(benchmark::State& State) {
    const CraftedLayout& layout = CraftedLayouts().at(std::size_t(State.range(0)));
    State.SetLabel(layout.Name);
    TempDir temp;
    const fs::path dvd = layout.Make(temp.Path());
    if (dvd.empty()) {
        State.SkipWithError("the DVD cannot be made");
        return;
    }
    double cpu = 0, peak = 0;
    int opened = 0;
    for (auto _ : State) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = ::fork();
        if (child == 0) {
            std::fclose(stderr);
            std::string error;
            ::_exit(dvd::OpenDiscSource(dvd.string(), error) ? kOpenedStatus : kRefusedStatus);
        }
        int status = 0;
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        State.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        opened += WIFEXITED(status) && WEXITSTATUS(status) == kOpenedStatus;
        cpu += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        peak = std::max(peak, double(usage.ru_maxrss) / 1024);
    }
    State.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    State.counters["peak_MB"] = peak;
    State.counters["opened"] = benchmark::Counter(opened, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenCraftedDvd)
    ->DenseRange(0, int(CraftedLayouts().size()) - 1)
    ->Iterations(kOpens)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
