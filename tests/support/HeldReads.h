#pragma once
// A child whose reads of a file stop being answered once the test says so, as a drive, a network share
// or a file system's daemon that stopped answering: the read is made, and the system holds it for good;
// no code of the program is replaced. Only reads of whole 2048-byte blocks (a disc's) are looked at;
// every other read goes on at once. Where the test asks, the child's writes are looked at too: a test
// holds a program at the very write it means. Made before the fork; HoldInChild runs in the child, the rest
// in the test, whose own thread answers the child's reads from Take on. A signal that interrupts a held read
// lets the child's handler run; the read the system then restarts is held again.
#include "tests/support/ChildProcess.h"

#include <atomic>
#include <climits>
#include <functional>
#include <thread>

namespace testing_support {

class HeldReads : public SupervisedChild {
public:
    // Hold is asked, on the test's answering thread, with the file each read is of (the name its
    // descriptor stands for); true holds that read for good.
    explicit HeldReads(std::function<bool(const std::string& File)> Hold) : FHold(std::move(Hold)) {}
    // The child must have ended (or be ended by the test) before: its held reads are never answered.
    ~HeldReads() {
        FStop = true;
        if (FAnswering.joinable()) FAnswering.join();
    }

    // In the child: its reads of blocks are asked of the test from now on. "" or why not.
    std::string HoldInChild() {
        int Listener = -1;
        const std::string Installed = InstallSystemCallFilter(
            CallFilter({__NR_read},
                       {
                           // The count's low word: whole blocks only.
                           BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
                           BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kBlockBytes - 1, 0, 1),
                           BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
                           BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, kBlockBytes, 1, 0),
                           BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
                           BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
                       }),
            &Listener);
        return HandOver(Installed, Listener);
    }

    // In the child: its writes, and its reads of blocks, are asked of the test from now on. "" or why not.
    std::string HoldWritesInChild() {
        int Listener = -1;
        const std::string Installed = InstallSystemCallFilter(
            {
                BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kFilterArch, 1, 0),
                BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
                BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_write, 6, 0),
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_read, 1, 0),
                BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
                BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
                BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kBlockBytes - 1, 1, 0),
                BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, kBlockBytes, 1, 0),
                BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
                BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
            },
            &Listener);
        return HandOver(Installed, Listener);
    }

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

    void Answer() {
        while (!FStop) {
            pollfd Ready{FListener, POLLIN, 0};
            if (::poll(&Ready, 1, kLook) != 1 || !(Ready.revents & POLLIN)) continue;
            seccomp_notif Read{};
            if (::ioctl(FListener, SECCOMP_IOCTL_NOTIF_RECV, &Read) != 0) continue;
            if (FHold(FileOf(Read))) {
                ++FHeldReads;
                continue;
            }
            seccomp_notif_resp Go{};
            Go.id = Read.id;
            Go.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
            (void)::ioctl(FListener, SECCOMP_IOCTL_NOTIF_SEND, &Go); // gone when a signal cut it short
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

    std::function<bool(const std::string&)> FHold;
    std::atomic<int> FHeldReads{0};
    std::atomic<bool> FStop{false};
    std::thread FAnswering;
};

} // namespace testing_support
