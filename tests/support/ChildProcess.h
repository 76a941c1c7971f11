#pragma once
// Cases that need a process of their own: one that runs as an ordinary user (permission bits do not
// stop the superuser, and the tests run as root in CI), one with a disk that is full, one with a
// file-size limit, one whose flushes to the disk fail or wait for the test. The child's expectations are
// the test's: each prints as it fails, and a child that failed, or ended otherwise than by returning,
// fails the test.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <source_location>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

namespace testing_support {

// The ordinary user the superuser becomes, and another one whose files that user may not rename.
constexpr uid_t kOrdinaryUser = 65534;
constexpr uid_t kOtherUser = 65533;

// The failures the running test has recorded so far.
inline int FailuresSoFar() {
    const testing::TestResult* Result = testing::UnitTest::GetInstance()->current_test_info()->result();
    int Failures = 0;
    for (int I = 0; I < Result->total_part_count(); ++I)
        if (Result->GetTestPartResult(I).failed()) ++Failures;
    return Failures;
}

// Runs Body in a child process and waits for it.
inline void ExpectInChild(const std::function<void()>& Body) {
    std::cout.flush();
    const int Before = FailuresSoFar();
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0) << std::strerror(errno);
    if (Child == 0) {
        int Status = 0;
        try {
            Body();
            Status = FailuresSoFar() > Before ? 1 : 0;
        } catch (const std::exception& E) {
            std::cerr << "the child raised: " << E.what() << "\n";
            Status = 2;
        }
        std::cout.flush();
        std::cerr.flush();
        ::_exit(Status);
    }
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0)
        << "the child process failed (status " << Status << "); its failures are printed above";
}

// The test program again, running the one test Name whole (a disabled test, which the test that starts
// it hands what it needs through the environment: Environment, "NAME=value", beside this process's),
// whichever part of the tests this process runs: a process whose threads are all its own, as the thread
// sanitizer asks of one that starts threads, and as a process forked from one with threads asks of
// anything it does beyond a few system calls. Everything is made before any fork, so that the child only
// calls the exec (Run).
class TTestAgain {
public:
    explicit TTestAgain(const std::string& Name, const std::vector<std::string>& Environment = {})
        : FFilter("--gtest_filter=" + Name) {
        const auto Replaced = [&](std::string_view Variable) {
            const std::string_view Named = Variable.substr(0, Variable.find('='));
            for (const char* Sharding :
                 {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
                if (Named == Sharding) return true;
            for (const std::string& Given : Environment)
                if (Named == std::string_view(Given).substr(0, Given.find('='))) return true;
            return false;
        };
        for (char** Variable = environ; *Variable; ++Variable)
            if (!Replaced(*Variable)) FVariables.emplace_back(*Variable);
        FVariables.insert(FVariables.end(), Environment.begin(), Environment.end());
        for (std::string& Variable : FVariables)
            FEnvironment.push_back(Variable.data());
        FEnvironment.push_back(nullptr);
        FArguments = {FProgram, FAlso, FFilter.data(), nullptr};
    }
    // Becomes the test program again; returns only where it cannot (errno tells why).
    void Run() const { ::execve("/proc/self/exe", FArguments.data(), FEnvironment.data()); }

private:
    char FProgram[6] = "tests";
    char FAlso[32] = "--gtest_also_run_disabled_tests";
    std::string FFilter;
    std::vector<std::string> FVariables;
    std::vector<char*> FEnvironment;
    std::vector<char*> FArguments;
};

// In the test program started afresh for a test (TTestAgain): the folder of the test that started it,
// handed in Variable; none where this process was started otherwise.
inline std::optional<TFolderNames> HandedFolder(const char* Variable) {
    const char* Given = std::getenv(Variable);
    if (!Given) return std::nullopt;
    return TFolderNames(Given);
}

// Whether Name ("Suite.Test") is a test of this program, run or not.
inline bool IsTestOfThisProgram(const std::string& Name) {
    const testing::UnitTest& Tests = *testing::UnitTest::GetInstance();
    for (int S = 0; S < Tests.total_test_suite_count(); ++S) {
        const testing::TestSuite& Suite = *Tests.GetTestSuite(S);
        for (int T = 0; T < Suite.total_test_count(); ++T)
            if (Name == std::string(Suite.name()) + "." + Suite.GetTestInfo(T)->name()) return true;
    }
    return false;
}

// The running test's whole name, as a filter names it ("Suite.Test", with a parameterised test's parts).
inline std::string CurrentTestName() {
    const testing::TestInfo& Info = *testing::UnitTest::GetInstance()->current_test_info();
    return std::string(Info.test_suite_name()) + "." + Info.name();
}

// A child that is the test program again running the one test Name (TTestAgain), its standard error
// written to ErrorFile where one is named. Between the fork and the exec it makes system calls alone,
// and Prepare's where one is given (mounts of its own, which the program run again keeps): "" when done,
// else why not, which ends the child. Its number; -1 (errno telling why) where none could be made.
inline pid_t StartTestAgain(const std::string& Name, const std::vector<std::string>& Environment,
                            const std::string& ErrorFile = {},
                            const std::function<std::string()>& Prepare = {}) {
    // A name that matches no test would run nothing, and pass.
    if (!IsTestOfThisProgram(Name)) {
        ADD_FAILURE() << "no test " << Name << " in this program to run again";
        errno = ENOENT;
        return -1;
    }
    const TTestAgain Again(Name, Environment);
    const int Errors =
        ErrorFile.empty() ? -1 : ::open(ErrorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (!ErrorFile.empty() && Errors < 0) return -1;
    std::cout.flush();
    const pid_t Child = ::fork();
    if (Child == 0) {
        if (Errors >= 0 && ::dup2(Errors, STDERR_FILENO) != STDERR_FILENO) ::_exit(127);
        if (Prepare) {
            const std::string Why = Prepare();
            if (!Why.empty()) {
                [[maybe_unused]] const ssize_t Told = ::write(STDERR_FILENO, Why.data(), Why.size());
                ::_exit(126);
            }
        }
        Again.Run();
        ::_exit(127);
    }
    if (Errors >= 0) ::close(Errors);
    return Child;
}

// Runs the one test Name again in a child (StartTestAgain) and waits for it: its failures, printed as
// they come, are the test's.
inline void ExpectTestAgain(const std::string& Name, const std::vector<std::string>& Environment,
                            const std::string& ErrorFile = {},
                            const std::function<std::string()>& Prepare = {}) {
    const pid_t Child = StartTestAgain(Name, Environment, ErrorFile, Prepare);
    ASSERT_GE(Child, 0) << std::strerror(errno);
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0)
        << "the test run again failed (status " << Status << "); its failures are printed above";
}

// The number of a process that has ended: made and waited for here.
inline pid_t EndedProcess() {
    const pid_t Ended = ::fork();
    if (Ended == 0) ::_exit(0);
    if (Ended > 0) ::waitpid(Ended, nullptr, 0);
    return Ended;
}

// Gives Paths (and everything below them) to the ordinary user.
inline void HandOver(const std::vector<std::string>& Paths, uid_t User = kOrdinaryUser) {
    namespace fs = std::filesystem;
    for (const std::string& Path : Paths) {
        ASSERT_EQ(::lchown(Path.c_str(), User, User), 0) << Path << ": " << std::strerror(errno);
        if (!fs::is_directory(fs::symlink_status(Path))) continue;
        for (const auto& E : fs::recursive_directory_iterator(Path))
            ASSERT_EQ(::lchown(E.path().c_str(), User, User), 0) << E.path() << ": " << std::strerror(errno);
    }
}

// In a child: the superuser becomes the ordinary user, after handing Paths over to it; an ordinary user
// stays who it is.
inline void BecomeOrdinaryUser(const std::vector<std::string>& Paths = {}) {
    if (::geteuid() != 0) return;
    HandOver(Paths);
    ASSERT_EQ(::setgroups(0, nullptr), 0) << std::strerror(errno);
    ASSERT_EQ(::setresgid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser), 0) << std::strerror(errno);
    ASSERT_EQ(::setresuid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser), 0) << std::strerror(errno);
}

// In a child: mounts of its own from now on, seen by this process alone (a mount namespace; an ordinary
// user gets one inside a user namespace). "" when done, else why it cannot be.
inline std::string MakeMountsPrivate() {
    const uid_t User = ::geteuid();
    const gid_t Group = ::getegid();
    if (User == 0) {
        if (::unshare(CLONE_NEWNS) != 0) return std::string("no mount namespace: ") + std::strerror(errno);
    } else {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("no user namespace: ") + std::strerror(errno);
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << User << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << Group << " 1";
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make the mounts private: ") + std::strerror(errno);
    return "";
}

// In a child: a disk of Bytes mounted on Folder, seen by this process alone (MakeMountsPrivate). Its
// source is named Source, as a file system served by a daemon names the folder it serves. "" when
// done, else why it cannot be.
inline std::string MountSmallDisk(const std::string& Folder, std::size_t Bytes,
                                  const char* Source = "tmpfs") {
    if (std::string Why = MakeMountsPrivate(); !Why.empty()) return Why;
    // Made without allocating: a child forked from a process with threads may do it before its exec.
    char Size[32];
    std::snprintf(Size, sizeof Size, "size=%zu", Bytes);
    if (::mount(Source, Folder.c_str(), "tmpfs", 0, Size) != 0)
        return std::string("cannot mount a small disk: ") + std::strerror(errno);
    return "";
}

// In a child whose mounts are its own (MakeMountsPrivate): a file system served by a daemon (FUSE)
// mounted on Folder, whose daemon is gone, as one that died or lost its network share: every look at
// Folder or below fails with ENOTCONN. "" when done, else why it cannot be.
inline std::string MountGoneFileSystem(const std::string& Folder) {
    const int Device = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (Device < 0) return std::string("no file systems served by a daemon: ") + std::strerror(errno);
    // Made without allocating, as MountSmallDisk's.
    char Options[64];
    std::snprintf(Options, sizeof Options, "fd=%d,rootmode=40000,user_id=0,group_id=0", Device);
    const bool Mounted = ::mount("gone", Folder.c_str(), "fuse.gone", MS_NOSUID | MS_NODEV, Options) == 0;
    const int Error = errno;
    ::close(Device); // the daemon goes
    return Mounted ? ""
                   : std::string("cannot mount a file system served by a daemon: ") + std::strerror(Error);
}

// The processes whose parent is Parent: what a test that reaps its descendants (a subreaper) still
// has to wait for.
inline std::vector<pid_t> ChildrenOf(pid_t Parent) {
    std::vector<pid_t> Found;
    std::error_code Ignored;
    for (const auto& Entry : std::filesystem::directory_iterator("/proc", Ignored)) {
        const std::string Name = Entry.path().filename().string();
        if (Name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream Stat(Entry.path() / "stat");
        std::string Line;
        std::getline(Stat, Line);
        const std::size_t Close = Line.rfind(')');
        if (Close == std::string::npos) continue;
        std::istringstream Fields(Line.substr(Close + 2));
        char State = 0;
        pid_t Of = 0;
        if (Fields >> State >> Of && Of == Parent) Found.push_back(pid_t(std::stol(Name)));
    }
    return Found;
}

// The process the thread Thread belongs to (a file system's daemon is told the calling thread); -1
// where the thread is gone.
inline pid_t ProcessOfThread(pid_t Thread) {
    std::ifstream Status("/proc/" + std::to_string(Thread) + "/status");
    for (std::string Line; std::getline(Status, Line);)
        if (Line.rfind("Tgid:", 0) == 0) return pid_t(std::stol(Line.substr(5)));
    return -1;
}

// What Try answers in a child process: whether what a test needs (mounts, above all) can be done here,
// without doing it in the test's own process.
inline std::string WhyNotInChild(const std::function<std::string()>& Try) {
    int Told[2];
    if (::pipe2(Told, O_CLOEXEC) != 0) return std::string("no pipe: ") + std::strerror(errno);
    std::cout.flush();
    const pid_t Child = ::fork();
    if (Child == 0) {
        ::close(Told[0]);
        const std::string Why = Try();
        [[maybe_unused]] const ssize_t Written = ::write(Told[1], Why.data(), Why.size());
        ::_exit(0);
    }
    ::close(Told[1]);
    std::string Why;
    char Part[256];
    for (ssize_t Got; (Got = ::read(Told[0], Part, sizeof Part)) > 0;)
        Why.append(Part, std::size_t(Got));
    ::close(Told[0]);
    if (Child > 0) ::waitpid(Child, nullptr, 0);
    return Child < 0 ? std::string("no child process: ") + std::strerror(errno) : Why;
}

// Fills the disk that holds Folder to its last byte.
inline void FillDisk(const std::string& Folder) {
    std::ofstream Filler(Folder + "/filler", std::ios::binary);
    const std::string Block(512, 'f');
    while (Filler.write(Block.data(), static_cast<std::streamsize>(Block.size())))
        Filler.flush();
}

// In a child: a write past Bytes fails as one onto a full disk does (the limit's signal is ignored, as
// the program ignores it).
inline void LimitFileSize(rlim_t Bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit Limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &Limit), 0);
    Limit.rlim_cur = Bytes;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &Limit), 0) << std::strerror(errno);
}

#if defined(__x86_64__)
inline constexpr std::uint32_t kFilterArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
inline constexpr std::uint32_t kFilterArch = AUDIT_ARCH_AARCH64;
#else
inline constexpr std::uint32_t kFilterArch = 0; // no system-call filter for this machine
#endif

// A system-call filter that lets every call of another architecture and every call but Calls go on;
// Calls go on to the instructions Then.
inline std::vector<sock_filter> CallFilter(std::initializer_list<std::uint32_t> Calls,
                                           std::initializer_list<sock_filter> Then) {
    std::vector<sock_filter> Filter = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kFilterArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    auto Left = static_cast<std::uint8_t>(Calls.size());
    for (const std::uint32_t Call : Calls) {
        --Left;
        Filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Call, static_cast<std::uint8_t>(Left + 1), 0));
    }
    Filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    Filter.insert(Filter.end(), Then);
    return Filter;
}

// In a child (and the programs it runs): the system-call filter Filter from now on. With Listener, the
// filter's listener, through which the test answers, goes there; with Flags, the filter's further
// flags. "" when done, else why it cannot be.
inline std::string InstallSystemCallFilter(std::vector<sock_filter> Filter, int* Listener,
                                           unsigned long Flags = 0) {
    if (kFilterArch == 0) return "no system-call filter for this machine";
    const sock_fprog Program{static_cast<unsigned short>(Filter.size()), Filter.data()};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return std::string("no system-call filter: ") + std::strerror(errno);
    const long Installed = ::syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER,
                                     (Listener ? SECCOMP_FILTER_FLAG_NEW_LISTENER : 0) | Flags, &Program);
    if (Installed < 0) return std::string("no system-call filter: ") + std::strerror(errno);
    if (Listener) *Listener = static_cast<int>(Installed);
    return "";
}

// Lets the call Id held through Listener go on; false (errno telling why) where it cannot: ENOENT when
// a signal cut the call short.
inline bool LetHeldCallGo(int Listener, std::uint64_t Id) {
    seccomp_notif_resp Go{};
    Go.id = Id;
    Go.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
    return ::ioctl(Listener, SECCOMP_IOCTL_NOTIF_SEND, &Go) == 0;
}

// Why no system-call filter can be installed here, "" where one can: asked once per program, of a
// child. A test that filters its child's calls skips with this where it is not "".
inline std::string WhyCallsCannotBeFiltered() {
    static const std::string Why = WhyNotInChild([] {
        return InstallSystemCallFilter(
            CallFilter({__NR_getpgid}, {BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW)}), nullptr);
    });
    return Why;
}

// Why no call of a child can be held for the test here, "" where one can: the system must give the
// filter's listener to the test (user notification, Linux 5.0) and let a held call go on at the test's
// word (Linux 5.5). Asked once per program, of a child that holds a call of its own child and lets it
// go. A test that holds its child's calls skips with this where it is not "".
inline std::string WhyCallsCannotBeHeld() {
    static const std::string Why = WhyNotInChild([]() -> std::string {
        int Listener = -1;
        const std::string Installed = InstallSystemCallFilter(
            CallFilter({__NR_getpgid}, {BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF)}), &Listener);
        if (!Installed.empty()) return "no call can be held for the test: " + Installed;
        // The filter is this child's and its children's: the grandchild's call is held, this child
        // answers it.
        const pid_t Held = ::fork();
        if (Held == 0) {
            // Only this child keeps the listener: should it end without an answer, the call fails.
            ::close(Listener);
            ::syscall(__NR_getpgid, 0);
            ::_exit(0);
        }
        if (Held < 0) return std::string("no child process: ") + std::strerror(errno);
        std::string Why;
        const bool Ended = RunUntil([&] { return !Why.empty() || ::waitpid(Held, nullptr, WNOHANG) == Held; },
                                    [&] {
                                        pollfd Ready{Listener, POLLIN, 0};
                                        if (::poll(&Ready, 1, 1) != 1) return;
                                        seccomp_notif Call{};
                                        if (::ioctl(Listener, SECCOMP_IOCTL_NOTIF_RECV, &Call) != 0) return;
                                        if (!LetHeldCallGo(Listener, Call.id) && errno != ENOENT)
                                            Why = std::string("a held call cannot be let go on here: ") +
                                                  std::strerror(errno);
                                    });
        // Ending, this child closes the listener: a call still held then fails, and its process ends.
        if (Why.empty() && !Ended) Why = "a held call was never let go on";
        return Why;
    });
    return Why;
}

// In a child (and the programs it runs): every fsync (with Data, every fdatasync too) is answered with
// Action from now on. With Listener, the filter's listener, through which the test answers, goes there;
// Flags as InstallSystemCallFilter's. "" when done, else why it cannot be.
inline std::string FilterFileFlushes(std::uint32_t Action, bool Data, int* Listener = nullptr,
                                     unsigned long Flags = 0) {
    // Without Data, the second look is for fsync again.
    const auto Second = static_cast<std::uint32_t>(Data ? __NR_fdatasync : __NR_fsync);
    return InstallSystemCallFilter(CallFilter({__NR_fsync, Second}, {BPF_STMT(BPF_RET | BPF_K, Action)}),
                                   Listener, Flags);
}

// In a child (and the programs it runs): every flush of a file to the disk (fsync, fdatasync) fails
// with Error, as on a disk that refuses the data only when it is flushed (a network share over its
// quota, a thin-provisioned disk, a failing device). The system call itself fails: no code of the
// program is replaced. "" when done, else why it cannot be.
inline std::string FailFileFlushes(int Error) {
    return FilterFileFlushes(SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(Error) & SECCOMP_RET_DATA),
                             true);
}

// In a child (and the programs it runs): a mode with the sticky bit is taken and not kept, as on a file
// system that holds no such bit (FAT, exFAT, many network and FUSE mounts): fchmod succeeds and
// changes nothing. "" when done, else why it cannot be.
inline std::string DropStickyBits() {
    return InstallSystemCallFilter(
        CallFilter({__NR_fchmod},
                   {
                       BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])),
                       BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, S_ISVTX, 0, 1),
                       BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO),
                       BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
                   }),
        nullptr);
}

// The message that carries a descriptor from a child to the test over a socket pair: one byte, and
// room for one descriptor.
struct TDescriptorMessage {
    TDescriptorMessage() {
        Header.msg_iov = &Part;
        Header.msg_iovlen = 1;
        Header.msg_control = Control;
        Header.msg_controllen = sizeof(Control);
    }
    char Byte = 0;
    iovec Part{&Byte, 1};
    alignas(cmsghdr) char Control[CMSG_SPACE(sizeof(int))] = {};
    msghdr Header{};
};

// Sends Fd over Socket; false when it could not be.
inline bool SendDescriptor(int Socket, int Fd) {
    TDescriptorMessage Message;
    cmsghdr* Header = CMSG_FIRSTHDR(&Message.Header);
    Header->cmsg_level = SOL_SOCKET;
    Header->cmsg_type = SCM_RIGHTS;
    Header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(Header), &Fd, sizeof(int));
    return ::sendmsg(Socket, &Message.Header, 0) == 1;
}

// The descriptor sent over Socket; -1 when the other end closed without one.
inline int ReceiveDescriptor(int Socket) {
    TDescriptorMessage Message;
    if (::recvmsg(Socket, &Message.Header, MSG_CMSG_CLOEXEC) != 1) return -1;
    const cmsghdr* Header = CMSG_FIRSTHDR(&Message.Header);
    if (!Header || Header->cmsg_type != SCM_RIGHTS) return -1;
    int Fd = -1;
    std::memcpy(&Fd, CMSG_DATA(Header), sizeof(int));
    return Fd;
}

// The processor time the process Pid has had so far, all its threads together, in clock ticks; -1 where
// it cannot be read (the process is gone).
inline long long ProcessorTicks(pid_t Pid) {
    std::ifstream Stat("/proc/" + std::to_string(Pid) + "/stat");
    std::string Text;
    std::getline(Stat, Text);
    // The fields after the program's name, which may hold spaces and parentheses: the state is the
    // third, the user and system times the fourteenth and fifteenth.
    const std::size_t NameEnd = Text.rfind(')');
    if (NameEnd == std::string::npos) return -1;
    std::istringstream Fields(Text.substr(NameEnd + 1));
    constexpr int kFieldsBeforeTimes = 11;
    std::string Skipped;
    for (int I = 0; I < kFieldsBeforeTimes; ++I)
        Fields >> Skipped;
    long long User = 0, System = 0;
    return Fields >> User >> System ? User + System : -1;
}

// However the child's processor time goes, no wait for it lasts longer than this from its start: a child
// stuck in a loop that wakes now and then (a poll with a timeout) spends a tick at times, and would
// otherwise be waited for until the test runner's own time limit, which names nothing.
inline constexpr std::chrono::minutes kChildWaitCap{5};

// Runs Round until Done holds while the process Child works its way there. Its deadline is the child's
// own processor time, not the clock's: a machine busy with other builds and tests gives the child less
// of it each second, so the wait lasts longer there, but fails only where the child spent
// kStateDeadline of processor time without getting there (a loop that never ends), had none at all
// for kStateDeadline (it waits for what never comes), or where kChildWaitCap has passed since the wait
// began (Cap, which the tests of this wait shorten). False then, and the test fails naming Awaited
// (what Done looks for) and where it was awaited.
template <class TDone, class TRound>
bool RunUntilChildGetsThereWithin(std::chrono::milliseconds CapSpan, pid_t Child, TDone&& Done,
                                  TRound&& Round, std::string_view Awaited, std::source_location Where) {
    const long long Budget = static_cast<long long>(kStateDeadline.count()) * ::sysconf(_SC_CLK_TCK);
    const long long Start = ProcessorTicks(Child);
    long long Last = Start;
    Deadline Still;
    const Deadline Cap(CapSpan);
    while (!Done()) {
        const long long Now = ProcessorTicks(Child);
        if (Now != Last) {
            Last = Now;
            Still = Deadline();
        }
        const std::string Why =
            Still.Passed() ? "it had no processor time for " + std::to_string(kStateDeadline.count()) + " s"
            : Start >= 0 && Now - Start >= Budget ? "it spent " + std::to_string(kStateDeadline.count()) +
                                                        " s of processor time without getting there"
            : Cap.Passed() ? "it was not there " + std::to_string(CapSpan.count()) +
                                 " ms after the wait began, though it ran now and then"
                           : "";
        if (Why.empty()) {
            Round();
            std::this_thread::yield();
            continue;
        }
        if (Done()) return true;
        ADD_FAILURE_AT(Where.file_name(), static_cast<int>(Where.line()))
            << "gave up waiting for the child (process " << Child << ") to get to "
            << (Awaited.empty() ? std::string_view("the state awaited here") : Awaited) << ": " << Why;
        return false;
    }
    return true;
}
template <class TDone, class TRound>
bool RunUntilChildGetsThere(pid_t Child, TDone&& Done, TRound&& Round, std::string_view Awaited = {},
                            std::source_location Where = std::source_location::current()) {
    return RunUntilChildGetsThereWithin(kChildWaitCap, Child, Done, Round, Awaited, Where);
}

// A child whose system calls of a kind the test answers, through the listener of the child's filter,
// which the child hands the test over a socket pair. Made before the fork; HandOver runs in the child,
// Take in the test.
class SupervisedChild {
public:
    SupervisedChild() {
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, FSockets) != 0)
            ADD_FAILURE() << "no socket pair: " << std::strerror(errno);
    }
    ~SupervisedChild() {
        for (const int Fd : {FSockets[0], FSockets[1], FListener})
            if (Fd >= 0) ::close(Fd);
    }
    SupervisedChild(const SupervisedChild&) = delete;
    SupervisedChild& operator=(const SupervisedChild&) = delete;

    // In the test, once Child runs: takes the listener; false when the child sent none.
    bool Take(pid_t Child) {
        FChild = Child;
        ::close(FSockets[1]);
        FSockets[1] = -1;
        // The child sends it before it runs the program, or ends (closing its end) without.
        FListener = ReceiveDescriptor(FSockets[0]);
        return FListener >= 0;
    }

    // Lets every further held call go on until every process of the child's has ended (the child itself
    // may have been waited for already: the processes it started are awaited); false where they did not.
    bool LetEveryOtherGo() {
        bool Ended = false;
        return RunUntil([&] { return Ended; },
                        [&] {
                            pollfd Ready{FListener, POLLIN, 0};
                            if (::poll(&Ready, 1, kLook) != 1) return;
                            seccomp_notif Call{};
                            if ((Ready.revents & POLLIN) &&
                                ::ioctl(FListener, SECCOMP_IOCTL_NOTIF_RECV, &Call) == 0)
                                (void)LetHeldCallGo(FListener, Call.id);
                            else
                                Ended = Ready.revents & POLLHUP;
                        });
    }

protected:
    // In the child: hands the test the Listener of the filter whose installing answered Installed.
    // "" or why not.
    std::string HandOver(const std::string& Installed, int Listener) {
        if (!Installed.empty()) return Installed;
        const bool Sent = SendDescriptor(FSockets[1], Listener);
        ::close(Listener);
        return Sent ? "" : std::string("cannot hand the listener over: ") + std::strerror(errno);
    }

    static constexpr int kLook = 10; // milliseconds between looks at whether the child ended

    int FSockets[2] = {-1, -1};
    int FListener = -1;
    pid_t FChild = -1;
    int FStatus = -1;
};

// A child whose flushes of a file to the disk (fsync) wait until the test lets each go, as on a slow
// disk (a USB stick, a network share): the test sees the child inside its flush, and can signal it
// there. Made before the fork; HoldInChild runs in the child, the rest in the test. A signal that
// interrupts a held flush lets the child's handler run; a flush the system then restarts is held again.
// A flush held Unheeding is not interrupted by a signal at all, only ended with its process, as a file
// system's daemon that stopped answering holds it.
class HeldFlushes : public SupervisedChild {
public:
    // In the child: every flush from now on is held; the listener goes to the test. "" or why not.
    std::string HoldInChild(bool Unheeding = false) {
        int Listener = -1;
        const std::string Installed = FilterFileFlushes(
            SECCOMP_RET_USER_NOTIF, false, &Listener, Unheeding ? SECCOMP_FILTER_FLAG_WAIT_KILLABLE_RECV : 0);
        return HandOver(Installed, Listener);
    }

    // Waits until the child is inside a flush, which is held; false when the child ended first (its
    // wait status in Status()) or never got there.
    bool NextFlush() {
        bool Held = false;
        const auto Arrived = [&] {
            if (Held) return true;
            if (::waitpid(FChild, &FStatus, WNOHANG) != FChild) return false;
            FChild = -1;
            return true;
        };
        const auto Look = [&] {
            pollfd Ready{FListener, POLLIN, 0};
            if (::poll(&Ready, 1, kLook) == 1 && (Ready.revents & POLLIN)) {
                FHeld = {};
                Held = ::ioctl(FListener, SECCOMP_IOCTL_NOTIF_RECV, &FHeld) == 0;
            }
        };
        return RunUntilChildGetsThere(FChild, Arrived, Look, "a flush, or its end") && Held;
    }
    // Lets the held flush go on.
    void Release() {
        (void)LetHeldCallGo(FListener, FHeld.id); // gone when a signal ended it
    }
    // Lets every flush go on until the child ends; its wait status.
    int Finish() {
        while (NextFlush())
            Release();
        return FStatus;
    }
    int Status() const { return FStatus; }
    pid_t Child() const { return FChild; }
    // The file the held flush is of (the name its descriptor stands for in the child); "" where that
    // cannot be told.
    std::string HeldFile() const {
        const std::string Link = "/proc/" + std::to_string(FHeld.pid) + "/fd/" +
                                 std::to_string(static_cast<int>(FHeld.data.args[0]));
        char Name[PATH_MAX];
        const ssize_t Length = ::readlink(Link.c_str(), Name, sizeof Name);
        return Length > 0 ? std::string(Name, std::size_t(Length)) : std::string();
    }

private:
    seccomp_notif FHeld{};
};

} // namespace testing_support
