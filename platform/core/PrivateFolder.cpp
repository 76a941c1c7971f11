#include "platform/core/PrivateFolder.h"

#include "platform/core/WholeFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kPrivatePrefix = "vantlor-";
constexpr const char* kPrivateRandomPart = "XXXXXX";
// The folders a process has at once: one a disc that needs one, and those that reads which never
// returned still hold. A folder made beyond them goes with its object, and else with the next sweep.
constexpr int kMaxPrivateFolders = 32;
// How deep a private folder's tree is removed: a disc's folder and the folder in it, and the deeper
// trees the tests lay out. Each level costs a listing buffer on the stack of a signal handler.
constexpr int kMaxPrivateDepth = 8;
// Passes over a folder's entries: one removes them all unless the folder changes meanwhile.
constexpr int kMaxRemovalPasses = 4;
constexpr std::size_t kFolderEntryBuffer = 4096;

// Plain data, so that a signal handler may use it and it outlives every other static object.
struct TPrivateSlot {
    std::atomic<int> State{0};
    pid_t Maker = 0; // a child forked since has its own end, which leaves the maker's folders alone
    int Lock = -1;
    char Path[PATH_MAX] = {};
};
enum : int { kSlotFree, kSlotBusy, kSlotHeld };
TPrivateSlot gPrivateSlots[kMaxPrivateFolders];
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler uses it");

// The entries the system hands out, as getdents64 fills its buffer.
struct TRawFolderEntry {
    ino64_t Inode;
    off64_t Next;
    unsigned short Length;
    unsigned char Type;
    char Name[1];
};

bool IsDotName(const char* Name) {
    return Name[0] == '.' && (Name[1] == 0 || (Name[1] == '.' && Name[2] == 0));
}

// Removes what the folder open as Dir holds, Depth folders down, with calls safe in a signal handler.
void EmptyPrivateFolder(int Dir, int Depth) {
    alignas(TRawFolderEntry) char buffer[kFolderEntryBuffer];
    for (int pass = 0; pass < kMaxRemovalPasses; ++pass) {
        ::lseek(Dir, 0, SEEK_SET);
        bool removed = false;
        for (;;) {
            const long got = ::syscall(SYS_getdents64, Dir, buffer, sizeof buffer);
            if (got <= 0) break;
            for (long at = 0; at < got;) {
                const auto* entry = reinterpret_cast<const TRawFolderEntry*>(buffer + at);
                at += entry->Length;
                if (IsDotName(entry->Name)) continue;
                if (entry->Type == DT_DIR && Depth > 0) {
                    const int inner =
                        ::openat(Dir, entry->Name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                    if (inner >= 0) {
                        EmptyPrivateFolder(inner, Depth - 1);
                        ::close(inner);
                    }
                    removed |= ::unlinkat(Dir, entry->Name, AT_REMOVEDIR) == 0;
                } else {
                    removed |= ::unlinkat(Dir, entry->Name, 0) == 0;
                }
            }
        }
        if (!removed) return;
    }
}

// Removes the folder Path, open and locked as Lock, with everything in it; safe in a signal handler.
void RemovePrivateFolderAt(const char* Path, int Lock) {
    if (Lock >= 0) EmptyPrivateFolder(Lock, kMaxPrivateDepth);
    ::rmdir(Path);
    if (Lock >= 0) ::close(Lock);
}

void RemovePrivateFoldersAtExit() {
    RemovePrivateFoldersNow();
}

// "vantlor-KIND-": what every folder of Kind starts with.
std::string PrivateNameStart(const char* Kind) {
    return std::string(kPrivatePrefix) + Kind + "-";
}

} // namespace

TPrivateFolder::TPrivateFolder(const char* Kind, bool AtProcessEnd) {
    namespace fs = std::filesystem;
    static const bool removedAtExit = std::atexit(RemovePrivateFoldersAtExit) == 0;
    (void)removedAtExit;
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) /
                           (PrivateNameStart(Kind) + std::to_string(::getpid()) + "-" + kPrivateRandomPart))
                              .string();
    if (error || pattern.size() >= PATH_MAX || !::mkdtemp(pattern.data())) return;
    const int lock = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        RemovePrivateFolderAt(pattern.c_str(), lock);
        return;
    }
    FPath = pattern;
    for (int s = 0; AtProcessEnd && s < kMaxPrivateFolders; ++s) {
        int free = kSlotFree;
        if (!gPrivateSlots[s].State.compare_exchange_strong(free, kSlotBusy)) continue;
        std::memcpy(gPrivateSlots[s].Path, FPath.c_str(), FPath.size() + 1);
        gPrivateSlots[s].Maker = ::getpid();
        gPrivateSlots[s].Lock = lock;
        gPrivateSlots[s].State.store(kSlotHeld);
        FSlot = s;
        return;
    }
    FLock = lock;
}

TPrivateFolder::~TPrivateFolder() {
    if (FPath.empty()) return;
    if (FSlot < 0) {
        RemovePrivateFolderAt(FPath.c_str(), FLock);
        return;
    }
    // The process's end may have taken the folder, and its place another one since.
    TPrivateSlot& slot = gPrivateSlots[FSlot];
    int held = kSlotHeld;
    if (!slot.State.compare_exchange_strong(held, kSlotBusy)) return;
    if (FPath != slot.Path) {
        slot.State.store(kSlotHeld);
        return;
    }
    RemovePrivateFolderAt(slot.Path, slot.Lock);
    slot.Lock = -1;
    slot.State.store(kSlotFree);
}

void RemovePrivateFoldersNow() {
    const pid_t self = ::getpid();
    for (TPrivateSlot& slot : gPrivateSlots) {
        int held = kSlotHeld;
        if (!slot.State.compare_exchange_strong(held, kSlotBusy)) continue;
        if (slot.Maker != self) {
            slot.State.store(kSlotHeld);
            continue;
        }
        RemovePrivateFolderAt(slot.Path, slot.Lock);
        slot.Lock = -1;
        slot.State.store(kSlotFree);
    }
}

void RemoveDeadPrivateFolders(const char* Kind) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (error) return;
    const std::string start = PrivateNameStart(Kind);
    std::vector<std::string> ended;
    for (const auto& entry : fs::directory_iterator(temporary, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(start, 0) != 0) continue;
        // "PID-XXXXXX" after the start.
        const std::string rest = name.substr(start.size());
        const std::size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos ||
            rest.size() - dash - 1 != std::strlen(kPrivateRandomPart) ||
            rest.find_first_not_of("0123456789") != dash)
            continue;
        const long pid = std::strtol(rest.c_str(), nullptr, 10);
        if (pid > 0 && pid <= INT_MAX && ProcessEnded(static_cast<pid_t>(pid))) ended.push_back(entry.path());
    }
    for (const std::string& path : ended) {
        const int lock = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (lock < 0) continue;
        if (::flock(lock, LOCK_EX | LOCK_NB) == 0)
            RemovePrivateFolderAt(path.c_str(), lock);
        else
            ::close(lock);
    }
}
