#pragma once
// A child whose reads of a file stop being answered once the test says so, as a drive, a network share
// or a file system's daemon that stopped answering: the read is made, and the system holds it for good;
// no code of the program is replaced. Only reads of whole 2048-byte blocks (a disc's) are looked at;
// every other read goes on at once. Where the test asks, the child's writes (in every shape a writer
// makes them) and flushes are looked at too: a test holds a program at the very write or flush it
// means. Made before the fork; HoldInChild runs in the child, the rest in the test, whose own thread
// answers the child's calls from Take on. A signal that interrupts a held call lets the child's handler
// run; the call the system then restarts is held again. Where the system cannot hold a call
// (WhyCallsCannotBeHeld), the test skips.
#include "tests/support/ChildProcess.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

namespace testing_support {

// The calls of the child a HeldReads looks at, besides its reads of whole blocks.
enum THeldCalls : unsigned {
    hcBlockReads = 0,
    // Every write of data to a file: write, pwrite64, writev, pwritev, pwritev2.
    hcWrites = 1u << 0,
    // Every flush of a file to the disk: fsync, fdatasync.
    hcFlushes = 1u << 1,
};

enum class TCallKind { Read, Write, Flush };

// A call of the child, as the test is asked whether to hold it.
struct THeldCall {
    std::string File; // the name its descriptor stands for in the child ("" where it cannot be told)
    TCallKind Kind;
    long Number;             // the system call's own number (__NR_pwrite64, ...)
    std::uint64_t Bytes = 0; // of a read or a write of one buffer: how many it asks for
    pid_t Thread = 0;        // the thread that made it (its id, as gettid tells it)
};

// The system calls that write data to a file, in each of their shapes.
inline constexpr std::uint32_t kWriteCalls[] = {__NR_write, __NR_pwrite64, __NR_writev, __NR_pwritev,
                                                __NR_pwritev2};
inline constexpr std::uint32_t kFlushCalls[] = {__NR_fsync, __NR_fdatasync};

class HeldReads : public SupervisedChild {
public:
    // Hold is asked, on the test's answering thread, with the file each read is of (the name its
    // descriptor stands for); true holds that read for good.
    explicit HeldReads(std::function<bool(const std::string& File)> Hold)
        : FHold([Hold = std::move(Hold)](const THeldCall& Call) { return Hold(Call.File); }) {}
    // Hold is asked with each call, its file and its kind; true holds that call for good.
    explicit HeldReads(std::function<bool(const THeldCall& Call)> Hold) : FHold(std::move(Hold)) {}
    // The child must have ended (or be ended by the test) before: its held reads are never answered.
    ~HeldReads() {
        FStop = true;
        if (FAnswering.joinable()) FAnswering.join();
    }

    // In the child: its reads of blocks, and the calls Calls names, are asked of the test from now on.
    // "" or why not.
    std::string HoldCallsInChild(unsigned Calls) {
        int Listener = -1;
        const std::string Installed = InstallSystemCallFilter(HeldCallsFilter(Calls), &Listener);
        return HandOver(Installed, Listener);
    }
    // In the child: its reads of blocks are asked of the test from now on. "" or why not.
    std::string HoldInChild() { return HoldCallsInChild(hcBlockReads); }
    // In the child: its writes, and its reads of blocks, are asked of the test from now on. "" or why not.
    std::string HoldWritesInChild() { return HoldCallsInChild(hcWrites); }

    // In the test, once Child runs: takes the listener and answers the child's reads from now on; false
    // when the child sent none.
    bool Take(pid_t Child) {
        if (!SupervisedChild::Take(Child)) return false;
        FAnswering = std::thread([this] { Answer(); });
        return true;
    }

    // Waits until a read of the child is held; false when the child ended first (its wait status in
    // Status()) or never got there.
    bool WaitUntilHeld() {
        const bool Held = RunUntil(
            [this] {
                if (FHeldReads.load() > 0) return true;
                return FChild > 0 && ::waitpid(FChild, &FStatus, WNOHANG) == FChild && (FChild = -1, true);
            },
            [] { std::this_thread::sleep_for(std::chrono::milliseconds(kLook)); });
        return Held && FHeldReads.load() > 0;
    }
    int Status() const { return FStatus; }

private:
    static constexpr std::uint32_t kBlockBytes = 2048;

    static TCallKind KindOf(int Number) {
        for (const std::uint32_t Call : kFlushCalls)
            if (Number == static_cast<int>(Call)) return TCallKind::Flush;
        return Number == __NR_read ? TCallKind::Read : TCallKind::Write;
    }

    // Every call of Calls goes to the test; so does a read whose count is whole blocks; every other
    // call goes on.
    static std::vector<sock_filter> HeldCallsFilter(unsigned Calls) {
        std::vector<std::uint32_t> Held;
        if (Calls & hcWrites) Held.insert(Held.end(), std::begin(kWriteCalls), std::end(kWriteCalls));
        if (Calls & hcFlushes) Held.insert(Held.end(), std::begin(kFlushCalls), std::end(kFlushCalls));
        std::vector<sock_filter> Filter = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kFilterArch, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        };
        // After the held calls' tests: the read's (1), its count's (5), then the answer to hold.
        constexpr std::size_t kToHold = 6;
        for (std::size_t I = 0; I < Held.size(); ++I)
            Filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Held[I],
                                      static_cast<std::uint8_t>(Held.size() - 1 - I + kToHold), 0));
        const std::initializer_list<sock_filter> Rest = {
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_read, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            // The count's low word: whole blocks only.
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
            BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kBlockBytes - 1, 1, 0),
            BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, kBlockBytes, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
        };
        Filter.insert(Filter.end(), Rest);
        return Filter;
    }

    void Answer() {
        while (!FStop) {
            pollfd Ready{FListener, POLLIN, 0};
            if (::poll(&Ready, 1, kLook) != 1 || !(Ready.revents & POLLIN)) continue;
            seccomp_notif Read{};
            if (::ioctl(FListener, SECCOMP_IOCTL_NOTIF_RECV, &Read) != 0) continue;
            if (FHold(THeldCall{FileOf(Read), KindOf(Read.data.nr), Read.data.nr, Read.data.args[2],
                                pid_t(Read.pid)})) {
                ++FHeldReads;
                continue;
            }
            (void)LetHeldCallGo(FListener, Read.id); // gone when a signal cut it short
        }
    }

    // The name the descriptor of the read stands for in the child ("" where it cannot be told).
    static std::string FileOf(const seccomp_notif& Read) {
        const std::string Link = "/proc/" + std::to_string(Read.pid) + "/fd/" +
                                 std::to_string(static_cast<int>(Read.data.args[0]));
        char Name[PATH_MAX];
        const ssize_t Length = ::readlink(Link.c_str(), Name, sizeof Name);
        return Length > 0 ? std::string(Name, std::size_t(Length)) : std::string();
    }

    std::function<bool(const THeldCall&)> FHold;
    std::atomic<int> FHeldReads{0};
    std::atomic<bool> FStop{false};
    std::thread FAnswering;
};

} // namespace testing_support
