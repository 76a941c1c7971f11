// From a conversion's last byte to the proof that the file is complete (its complete name, which no
// sweep takes): the file written as a tool writes its output (at an encoder's pace, taken to the disk as
// it grows, larger than what starts a background flush, finished by its finisher program), then
// finished as the tools and the window finish it (FinishCompleteFile). The proof is seen as the folder's
// event of the complete name; the time counts from the return of the last write. Four conditions: an idle
// machine; busy loops on every core; a slow last flush (every flush of the program and its finisher answered
// only after kSlowFlush, as a slow stick answers); both. Each reports the median, the 99th percentile and the
// worst of its samples (counters p50_ms, p99_ms, max_ms), how many took over 5 ms, and the whole end (the
// finisher's report that the file has its name) as end_p50_ms. The files lie in the temporary folder, or in
// the folder VANTLOR_PROOF_FOLDER names (a tmpfs shows the mechanism alone, a disk adds its journal's
// stalls). BM_FinisherStart: what starting a finisher costs a program of 20 MB and of 512 MB (a fork of the
// program cost it its size).
#include "platform/core/FinishingFile.h"
#include "platform/core/WholeFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr std::size_t kFileBytes = std::size_t{8} << 20;   // past the 4 MiB that start a background flush
constexpr std::size_t kChunkBytes = std::size_t{64} << 10; // as an encoder writes
// At an encoder's pace: a WAV file of a DVD's sound grows by 64 KiB every few milliseconds (the file is
// begun, and its finisher started, well before its last byte).
constexpr auto kChunkEvery = std::chrono::microseconds(1500);
constexpr int kSamples = 100;
constexpr auto kSlowFlush = std::chrono::milliseconds(250);
constexpr double kPercentile = 0.99;
constexpr double kTargetMs = 5.0; // the samples past it are counted (over_5ms)

// Busy loops on every core while it lives.
class TBusyCores {
public:
    TBusyCores() {
        const unsigned Cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned I = 0; I < Cores; ++I)
            FLoops.emplace_back([this] {
                volatile std::uint64_t Spin = 0;
                while (!FStop.load(std::memory_order_relaxed))
                    Spin = Spin + 1;
            });
    }
    ~TBusyCores() {
        FStop = true;
        for (std::thread& Loop : FLoops)
            Loop.join();
    }

private:
    std::atomic<bool> FStop{false};
    std::vector<std::thread> FLoops;
};

// Every flush (fsync, fdatasync) of this process and the finishers it starts is held by the system and
// answered after the delay the benchmark sets (0: at once): a slow medium. Made once a process; the
// system cannot take a filter back.
class TSlowFlushes {
public:
    static TSlowFlushes& Get() {
        static TSlowFlushes Flushes;
        return Flushes;
    }
    bool Works() const { return FListener >= 0; }
    void Delay(std::chrono::milliseconds Delay) { FDelayMs = Delay.count(); }

private:
    TSlowFlushes() {
#if defined(__x86_64__)
        constexpr std::uint32_t Arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
        constexpr std::uint32_t Arch = AUDIT_ARCH_AARCH64;
#else
        return;
#endif
        sock_filter Filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Arch, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsync, 1, 0),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fdatasync, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog Program{static_cast<unsigned short>(std::size(Filter)), Filter};
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return;
        FListener = static_cast<int>(
            ::syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &Program));
        if (FListener < 0) return;
        std::thread([this] { Answer(); }).detach();
    }
    void Answer() {
        for (;;) {
            seccomp_notif Call{};
            if (::ioctl(FListener, SECCOMP_IOCTL_NOTIF_RECV, &Call) != 0) continue;
            const long long Ms = FDelayMs.load();
            std::thread([this, Call, Ms] {
                std::this_thread::sleep_for(std::chrono::milliseconds(Ms));
                seccomp_notif_resp Reply{};
                Reply.id = Call.id;
                Reply.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
                (void)::ioctl(FListener, SECCOMP_IOCTL_NOTIF_SEND, &Reply);
            }).detach();
        }
    }
    int FListener = -1;
    std::atomic<long long> FDelayMs{0};
};

// Waits for the folder's event of a complete name; when it came.
Clock::time_point WaitForCompleteName(int Events) {
    alignas(inotify_event) char Buffer[4096];
    for (;;) {
        const ssize_t N = ::read(Events, Buffer, sizeof Buffer);
        if (N <= 0) return Clock::now();
        const Clock::time_point At = Clock::now();
        for (char* P = Buffer; P < Buffer + N;) {
            const auto* Event = reinterpret_cast<const inotify_event*>(P);
            if (Event->len > 0 && std::string_view(Event->name).find(".written") != std::string_view::npos)
                return At;
            P += sizeof(inotify_event) + Event->len;
        }
    }
}

double Ms(Clock::duration D) {
    return std::chrono::duration<double, std::milli>(D).count();
}

double At(std::vector<double> Values, double Fraction) {
    std::sort(Values.begin(), Values.end());
    return Values[std::min(Values.size() - 1, static_cast<std::size_t>(Fraction * double(Values.size())))];
}

void BM_LastByteToProof(benchmark::State& State) {
    const bool Busy = State.range(0) != 0;
    const bool Slow = State.range(1) != 0;
    if (FinisherProgram().empty()) {
        State.SkipWithError("no finisher program beside the benchmark (build vantlor-finish)");
        return;
    }
    TSlowFlushes& Flushes = TSlowFlushes::Get();
    if (Slow && !Flushes.Works()) {
        State.SkipWithError("no flush can be held here");
        return;
    }
    Flushes.Delay(Slow ? kSlowFlush : std::chrono::milliseconds(0));
    const char* Medium = std::getenv("VANTLOR_PROOF_FOLDER");
    const fs::path Folder = (Medium ? fs::path(Medium) : fs::temp_directory_path()) /
                            ("vantlor-proof-" + std::to_string(::getpid()));
    fs::create_directories(Folder);
    const std::string Chunk(kChunkBytes, 'w');
    std::vector<double> Proof, End;
    for (auto _ : State) {
        const TBusyCores* Load = Busy ? new TBusyCores : nullptr;
        for (int I = 0; I < kSamples; ++I) {
            const int Events = ::inotify_init1(IN_CLOEXEC);
            ::inotify_add_watch(Events, Folder.c_str(), IN_MOVED_TO);
            const std::string Final = (Folder / ("title-" + std::to_string(I) + ".wav")).string();
            TWholeFileWriter Writer(
                Final, TWholeFileOptions{.KeepExtension = true, .SyncBehind = true, .FinishApart = true});
            for (std::size_t Written = 0; Written < kFileBytes; Written += kChunkBytes) {
                if (!Writer.Write(Chunk)) State.SkipWithError("a write failed");
                std::this_thread::sleep_for(kChunkEvery);
            }
            Clock::time_point Named;
            std::thread Watch([&] { Named = WaitForCompleteName(Events); });
            const Clock::time_point LastByte = Clock::now();
            const TKeptFile Kept = FinishCompleteFile(Writer, Final, std::string::npos);
            const Clock::time_point Ended = Clock::now();
            Watch.join();
            ::close(Events);
            if (Kept.Place != TKeptFile::Named) State.SkipWithError("the file did not take its name");
            Proof.push_back(Ms(Named - LastByte));
            End.push_back(Ms(Ended - LastByte));
            fs::remove(Final);
        }
        delete Load;
    }
    fs::remove_all(Folder);
    Flushes.Delay(std::chrono::milliseconds(0));
    State.counters["p50_ms"] = At(Proof, 0.5);
    State.counters["p99_ms"] = At(Proof, kPercentile);
    State.counters["max_ms"] = *std::max_element(Proof.begin(), Proof.end());
    State.counters["end_p50_ms"] = At(End, 0.5);
    State.counters["samples"] = double(Proof.size());
    State.counters["over_5ms"] =
        double(std::count_if(Proof.begin(), Proof.end(), [](double Ms) { return Ms > kTargetMs; }));
}

void BM_FinisherStart(benchmark::State& State) {
    if (FinisherProgram().empty()) {
        State.SkipWithError("no finisher program beside the benchmark (build vantlor-finish)");
        return;
    }
    // The program's size: touched, so that a copy of it would cost what it costs.
    std::vector<char> Held(static_cast<std::size_t>(State.range(0)) << 20, 'x');
    benchmark::DoNotOptimize(Held.data());
    const fs::path Folder = fs::temp_directory_path() / ("vantlor-start-" + std::to_string(::getpid()));
    fs::create_directories(Folder);
    for (auto _ : State) {
        TWholeFileWriter Writer((Folder / "title.wav").string(),
                                TWholeFileOptions{.KeepExtension = true, .FinishApart = true});
        if (!Writer.FinishedApart()) State.SkipWithError("no finisher started");
    }
    fs::remove_all(Folder);
}

} // namespace

// idle; busy loops on every core; a slow last flush; both.
BENCHMARK(BM_LastByteToProof)
    ->ArgNames({"busy", "slow_flush"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A program of 20 MB and of 512 MB.
BENCHMARK(BM_FinisherStart)->Arg(20)->Arg(512)->Unit(benchmark::kMillisecond)->UseRealTime();
