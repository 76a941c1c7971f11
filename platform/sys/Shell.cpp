/*
 * Hands a file, folder or address to the opener program and reports the outcome in the result
 * codes of ShellExecute. Both ShellExecute and ShellExecuteEx go through StartOpener, which has
 * ShellOpenTarget resolve the target and then spawns the opener with it. When a process handle is
 * asked for, the child's id goes into a ShellProcess, which learns of the end through ChildEnded.
 * A handle closed before that moves the id to a shared list, which is gone through whenever such a
 * handle is destroyed.
 */
#include "platform/sys/Shell.h"

#include "platform/core/Files.h"
#include "platform/core/Text.h"
#include "platform/sys/Spawn.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace sys {

namespace {

const char* const kDefaultOpener = "xdg-open";

// Guards openerProgram, which may be set and read from different threads.
std::mutex openerLock;
std::string openerProgram;
std::atomic<int> openProcessHandles{0};

constexpr auto kChildPoll = std::chrono::milliseconds(5);

// Openers whose handle was closed before they ended: reaped when a later call looks, so that none
// stays a zombie for long.
std::mutex orphansLock;
std::vector<int> orphans;

void ReapOrphans() {
    std::lock_guard<std::mutex> guard(orphansLock);
    int status = 0;
    // An id leaves the list as soon as its child is reaped, since the system may then give the
    // same id to another process.
    std::erase_if(orphans, [&](int child) { return ChildEnded(child, false, status); });
}

// The handle ShellExecuteEx gives for a started opener: the opener is this process's child, and the
// handle is signalled once it has ended.
class ShellProcess : public win::KernelObject {
public:
    explicit ShellProcess(int Child) : FChild(Child) { ++openProcessHandles; }
    ~ShellProcess() override {
        // A child already seen to end is not queued, as its id is no longer ours to ask about.
        if (!Ended(false)) {
            std::lock_guard<std::mutex> guard(orphansLock);
            orphans.push_back(FChild);
        }
        --openProcessHandles;
        // Takes orphansLock itself, so the guard above must be out of scope by now: the mutex is
        // not recursive.
        ReapOrphans();
    }
    win::DWORD Wait(win::DWORD TimeoutMs) override {
        // INFINITE is handled first, as it would otherwise count as a number of milliseconds.
        if (TimeoutMs == win::INFINITE) return Ended(true) ? win::WAIT_OBJECT_0 : win::WAIT_FAILED;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
        // The child is looked at before the clock, so a timeout of 0 is a plain query that returns
        // without sleeping.
        while (!Ended(false)) {
            if (std::chrono::steady_clock::now() >= deadline) return win::WAIT_TIMEOUT;
            std::this_thread::sleep_for(kChildPoll);
        }
        return win::WAIT_OBJECT_0;
    }
    // The exit status, or STILL_ACTIVE while the opener runs.
    win::DWORD ExitCode() { return Ended(false) ? static_cast<win::DWORD>(FStatus) : win::STILL_ACTIVE; }

private:
    bool Ended(bool Block) {
        std::lock_guard<std::mutex> guard(FLock);
        // A child's status can be collected once, so the first end seen is kept in FEnded and
        // FStatus and ChildEnded is not asked again.
        if (!FEnded) FEnded = ChildEnded(FChild, Block, FStatus);
        return FEnded;
    }

    std::mutex FLock;
    int FChild;
    bool FEnded = false;
    int FStatus = 0;
};

// "scheme:" followed by anything, with a scheme of at least two letters (so that "C:\x" stays a path).
bool IsAddress(const std::string& Text) {
    size_t colon = Text.find(':');
    if (colon == std::string::npos || colon < 2) return false;
    if (!std::isalpha(static_cast<unsigned char>(Text[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(Text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

} // namespace

std::string ShellOpenTarget(const std::string& File, const std::string& Directory, win::HINSTANCE& Error) {
    Error = 0;
    if (IsAddress(File)) return File;
    std::string path = NormalizePath(File);
    // Only a relative path is joined to Directory: "a/b.txt" with "/home" gives "/home/a/b.txt",
    // while "/a/b.txt" ignores it.
    if (!path.empty() && path[0] != '/' && !Directory.empty())
        path = IncludeTrailingPathDelimiter(NormalizePath(Directory)) + path;
    path = ExcludeTrailingPathDelimiter(ExpandFileName(path));
    if (FileExists(path) || DirectoryExists(path)) return path;
    std::string parent = ExtractFileDir(path);
    // For a missing "/a/b.txt" this gives SE_ERR_FNF when "/a" exists and SE_ERR_PNF when it does
    // not.
    Error = DirectoryExists(parent) ? win::SE_ERR_FNF : win::SE_ERR_PNF;
    return {};
}

void SetShellOpenProgram(const std::string& Program) {
    std::lock_guard<std::mutex> guard(openerLock);
    openerProgram = Program;
}

std::string ShellOpenProgram() {
    std::lock_guard<std::mutex> guard(openerLock);
    return openerProgram.empty() ? kDefaultOpener : openerProgram;
}

int OpenShellProcessHandles() {
    return openProcessHandles;
}

} // namespace sys

namespace win {

namespace {

// Starts the opener on File; with Child given, as a child whose id goes there.
HINSTANCE StartOpener(const char* Operation, const char* File, const char* Directory, int* Child) {
    // An empty verb counts as "open", like null. The verb is judged before the file, so another
    // verb gives SE_ERR_NOASSOC even without a file.
    if (Operation && *Operation && !SameText(Operation, "open")) return SE_ERR_NOASSOC;
    if (!File || !*File) return SE_ERR_FNF;
    HINSTANCE error = 0;
    std::string target = sys::ShellOpenTarget(File, Directory ? Directory : "", error);
    if (target.empty()) return error;
    const std::vector<std::string> argv{sys::ShellOpenProgram(), target};
    // The target is an element of its own in argv, so a path with blanks needs no quoting. Both
    // spawn calls return 0 or an errno value, which is mapped to a shell code here.
    switch (Child ? sys::SpawnChild(argv, *Child) : sys::SpawnDetached(argv)) {
    case 0:
        return SE_RESULT_STARTED;
    case ENOENT:
        return SE_ERR_NOASSOC;
    case EACCES:
        return SE_ERR_ACCESSDENIED;
    default:
        return SE_ERR_OOM;
    }
}

} // namespace

HINSTANCE ShellExecute(const void*, const char* Operation, const char* File, const char*,
                       const char* Directory, int) {
    return StartOpener(Operation, File, Directory, nullptr);
}

BOOL ShellExecuteEx(SHELLEXECUTEINFO* Info) {
    if (!Info) return false;
    // Cleared before anything can fail, so that a failed call leaves no stale handle in the
    // record.
    Info->hProcess = nullptr;
    const bool Watched = Info->fMask & SEE_MASK_NOCLOSEPROCESS;
    int child = 0;
    Info->hInstApp = StartOpener(Info->lpVerb, Info->lpFile, Info->lpDirectory, Watched ? &child : nullptr);
    if (Info->hInstApp <= SE_RESULT_ERROR_LIMIT) return false;
    if (Watched) Info->hProcess = (new sys::ShellProcess(child))->Handle();
    return true;
}

BOOL GetExitCodeProcess(HANDLE Process, DWORD* ExitCode) {
    // The cast gives null for a handle to another kind of object; the call then fails and leaves
    // ExitCode untouched.
    auto* opener = dynamic_cast<sys::ShellProcess*>(ObjectFromHandle(Process));
    if (!opener || !ExitCode) return false;
    *ExitCode = opener->ExitCode();
    return true;
}

} // namespace win
