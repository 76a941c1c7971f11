#include "platform/core/KeptResults.h"

#include "platform/core/Files.h"
#include "platform/core/KeptResultsList.h"
#include "platform/core/KeptResultsRule.h"
#include "platform/core/WholeFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kProgramFolder = "/vantlor";
constexpr const char* kListName = "/kept-results";
// The list is the user's own business.
constexpr mode_t kListMode = 0600;
// A list is a few lines per kept result; one larger than this is no list of this program's (a
// million entries would cost every run seconds), and is not read.
constexpr off_t kMaxListBytes = off_t{4} << 20;
// How much of a file's beginning and of its end the fingerprint reads.
constexpr std::size_t kFingerprintBlock = 64 * 1024;
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
// Asks statx for a mount's number that the system never gives another mount while it runs
// (STATX_MNT_ID_UNIQUE, which older headers lack; older systems leave it unanswered).
constexpr unsigned kStatxUniqueMount = 0x4000;
// Where the system tells the number of its present run, new at each start.
constexpr const char* kSystemRunFile = "/proc/sys/kernel/random/boot_id";

std::atomic<std::uintmax_t> IdentityShift{0};
std::atomic<TLookAtFile> LookAtFile{nullptr};
thread_local std::string LastTrouble;

// Closes a descriptor on every way out.
class TDescriptor {
public:
    explicit TDescriptor(int Fd) : FFd(Fd) {}
    ~TDescriptor() {
        const int Error = errno;
        if (FFd >= 0) ::close(FFd);
        errno = Error;
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

// Calls Each(line) for every line of the list's text, as a view into it.
template <class TEach> void ForEachLine(std::string_view Text, TEach&& Each) {
    while (!Text.empty()) {
        const std::size_t End = Text.find('\n');
        Each(Text.substr(0, End));
        if (End == std::string_view::npos) return;
        Text.remove_prefix(End + 1);
    }
}

std::uintmax_t Shifted(std::uintmax_t Number) {
    return Number + IdentityShift.load();
}

// FNV-1a of Bytes, going on from Hash.
std::uint64_t Hashed(std::uint64_t Hash, const char* Bytes, std::size_t Count) {
    for (std::size_t I = 0; I < Count; ++I)
        Hash = (Hash ^ static_cast<unsigned char>(Bytes[I])) * kFnvPrime;
    return Hash;
}

std::string HexOf(std::uint64_t Hash) {
    char Text[24];
    std::snprintf(Text, sizeof Text, "%016" PRIx64, Hash);
    return Text;
}

// What of its content a file keeps when it is touched, moved to another folder or mounted again: a
// hash of its first and last blocks, in hex; "" where the file cannot be read.
std::string FingerprintOf(int Fd, off_t Size) {
    std::string Block(kFingerprintBlock, '\0');
    std::uint64_t Hash = kFnvOffset;
    const off_t Tail =
        Size > off_t{2 * kFingerprintBlock} ? Size - off_t{kFingerprintBlock} : off_t{kFingerprintBlock};
    for (const off_t From : {off_t{0}, Tail}) {
        if (From >= Size) break;
        std::size_t Got = 0;
        while (Got < Block.size() && From + off_t(Got) < Size) {
            const ssize_t N = ::pread(Fd, Block.data() + Got, Block.size() - Got, From + off_t(Got));
            if (N < 0 && errno == EINTR) continue;
            if (N < 0) return "";
            if (N == 0) break;
            Got += static_cast<std::size_t>(N);
        }
        Hash = Hashed(Hash, Block.data(), Got);
    }
    return HexOf(Hash);
}

// The fingerprint of the file open (perhaps for writing only) at Fd and named Path.
std::string FingerprintOfKept(int Fd, const std::string& Path, const struct stat& Info) {
    for (const std::string& Name : {Path, "/proc/self/fd/" + std::to_string(Fd)}) {
        const TDescriptor Reader(::open(Name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        struct stat Read;
        if (Reader.Get() >= 0 && ::fstat(Reader.Get(), &Read) == 0 && Read.st_dev == Info.st_dev &&
            Read.st_ino == Info.st_ino)
            return FingerprintOf(Reader.Get(), Info.st_size);
    }
    return "";
}

// The system's present run: mounts are numbered anew at each start. "" where it cannot be told.
const std::string& SystemRun() {
    static const std::string Run = [] {
        char Text[64];
        const TDescriptor Fd(::open(kSystemRunFile, O_RDONLY | O_CLOEXEC));
        const ssize_t N = Fd.Get() < 0 ? -1 : ::read(Fd.Get(), Text, sizeof Text);
        return N > 0 ? HexOf(Hashed(kFnvOffset, Text, static_cast<std::size_t>(N))) : std::string();
    }();
    return Run;
}

// The folder Folder as the list knows it, where it is the folder of a file on Device: not known where
// the system does not number its mounts for good, or the folder is not on that device.
TKeptFolder FolderSeen(const std::string& Folder, dev_t Device) {
    struct statx Seen;
    if (SystemRun().empty() ||
        ::statx(AT_FDCWD, Folder.c_str(), 0, STATX_INO | kStatxUniqueMount, &Seen) != 0 ||
        (Seen.stx_mask & (STATX_INO | kStatxUniqueMount)) != (STATX_INO | kStatxUniqueMount) ||
        makedev(Seen.stx_dev_major, Seen.stx_dev_minor) != Device)
        return {};
    return {SystemRun() + "-" + std::to_string(Seen.stx_mnt_id), Shifted(Device), Shifted(Seen.stx_ino)};
}

std::string ListTrouble(const std::string& List, const char* What, const std::string& Cause) {
    return "the list of kept results " + List + " " + What + ": " + Cause;
}

// Why the list cannot be read: the system's error, and what the user is told.
struct TUnread {
    int Error = 0;
    std::string Why; // "" when the list was read, or is not there
};

TUnread SystemUnread(int Error) {
    return {Error, SysErrorMessage(Error)};
}

// Reads the list at List into Text. Only a regular file is read, not followed if it is a link, and
// only up to a bound: a folder, a pipe or a device there is no list, and a link may point at anything.
TUnread ReadList(const std::string& List, std::string& Text) {
    Text.clear();
    struct stat Info;
    if (::lstat(List.c_str(), &Info) != 0) {
        const int Error = errno;
        return Error == ENOENT || Error == ENOTDIR ? TUnread{} : SystemUnread(Error);
    }
    const auto NotAFile = [&](const struct stat& Found) -> TUnread {
        if (S_ISLNK(Found.st_mode)) return {ELOOP, "is a symbolic link, which is not followed"};
        if (S_ISDIR(Found.st_mode)) return SystemUnread(EISDIR);
        if (!S_ISREG(Found.st_mode)) return {EINVAL, "is not a regular file"};
        if (Found.st_size > kMaxListBytes) return {EFBIG, "is larger than a list of kept results can be"};
        return {};
    };
    if (TUnread Why = NotAFile(Info); !Why.Why.empty()) return Why;
    const TDescriptor Fd(::open(List.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (Fd.Get() < 0) return SystemUnread(errno);
    // What was looked at may have been replaced meanwhile: what is open decides.
    if (::fstat(Fd.Get(), &Info) != 0) return SystemUnread(errno);
    if (TUnread Why = NotAFile(Info); !Why.Why.empty()) return Why;
    // As large as it was seen to be, and a little more in case it grew; never beyond the bound.
    const auto Bound = static_cast<std::size_t>(kMaxListBytes) + 1;
    Text.resize(std::min(static_cast<std::size_t>(Info.st_size) + kFingerprintBlock, Bound));
    std::size_t Got = 0;
    for (;;) {
        if (Got == Text.size() && Got < Bound) Text.resize(std::min(Got * 2, Bound));
        if (Got == Text.size()) break;
        const ssize_t N = ::read(Fd.Get(), Text.data() + Got, Text.size() - Got);
        if (N < 0 && errno == EINTR) continue;
        if (N < 0) {
            const int Error = errno;
            Text.clear();
            return SystemUnread(Error);
        }
        if (N == 0) break;
        Got += static_cast<std::size_t>(N);
    }
    Text.resize(Got);
    if (Got > static_cast<std::size_t>(kMaxListBytes)) {
        Text.clear();
        return {EFBIG, "is larger than a list of kept results can be"};
    }
    return {};
}

bool NotRemembered(int Error, const std::string& Why) {
    LastTrouble = Why;
    errno = Error;
    return false;
}

// What stands at a listed file's path now.
TListedFile LookAt(const std::string& Path) {
    const TLookAtFile Look = LookAtFile.load();
    struct stat Now;
    if ((Look ? Look(Path.c_str(), &Now) : ::lstat(Path.c_str(), &Now)) == 0) return TListedFile::There;
    return errno == ENOENT ? TListedFile::Gone : TListedFile::Unknown;
}

// The entry of the file open at Fd with Info, named Kept (its folder and its content read before the
// list is locked: a slow medium holds up no other run's keeping).
TKeptEntry EntryOf(int Fd, const struct stat& Info, const std::string& Kept) {
    TKeptEntry Entry;
    Entry.Device = Shifted(Info.st_dev);
    Entry.Inode = Shifted(Info.st_ino);
    Entry.Size = Info.st_size;
    Entry.Fingerprint = FingerprintOfKept(Fd, Kept, Info);
    Entry.Folder = FolderSeen(ExtractFilePath(Kept), Info.st_dev);
    Entry.Path = Kept;
    return Entry;
}

// The list's text with Kept's entry added and the entries that go dropped (KeptEntriesGoing); the
// other lines as they were.
std::string WithResult(std::string_view Earlier, const TKeptEntry& Kept) {
    const std::string KeptFolder = ExtractFilePath(Kept.Path);
    // Only the entries of the result's folder are looked at: that folder is there, being written.
    const std::string InFolder = " " + EscapedKeptPath(KeptFolder);
    std::vector<std::string_view> Lines;
    std::vector<TKeptEntry> Here;
    std::vector<std::size_t> HereAt;
    ForEachLine(Earlier, [&](std::string_view Line) {
        if (Line.empty()) return;
        TKeptEntry Entry;
        if (Line.find(InFolder) != std::string_view::npos && ParseKeptEntry(Line, Entry) &&
            ExtractFilePath(Entry.Path) == KeptFolder) {
            Here.push_back(std::move(Entry));
            HereAt.push_back(Lines.size());
        }
        Lines.push_back(Line);
    });
    const std::vector<bool> Going =
        KeptEntriesGoing(Here, KeptFolder, Kept.Folder, [&](const std::string& Path) {
            // That name now stands for the result kept.
            return Path == Kept.Path ? TListedFile::Gone : LookAt(Path);
        });
    std::vector<bool> Drop(Lines.size(), false);
    for (std::size_t I = 0; I < Going.size(); ++I)
        Drop[HereAt[I]] = Going[I];
    std::string Text;
    // Entries of other folders, and lines this release does not know, stay as they were.
    for (std::size_t I = 0; I < Lines.size(); ++I)
        if (!Drop[I]) Text.append(Lines[I]).append("\n");
    return Text + KeptEntryLines(Kept);
}

bool Remember(int Fd, const std::string& Path) {
    struct stat Info;
    if (::fstat(Fd, &Info) != 0) {
        const int Error = errno;
        return NotRemembered(Error, "the result cannot be looked at: " + SysErrorMessage(Error));
    }
    const std::string List = KeptResultsFileName();
    if (List.empty())
        return NotRemembered(ENOENT, "no state folder for the list of kept results ($HOME is not set)");
    // Each cause is taken from the call that failed, before another call may change errno.
    const auto Refused = [&](int Error, const std::string& Cause = "") {
        return NotRemembered(
            Error, ListTrouble(List, "cannot be written", Cause.empty() ? SysErrorMessage(Error) : Cause));
    };
    const TKeptEntry Kept = EntryOf(Fd, Info, ExpandFileName(Path));
    const std::string Folder = ExtractFileDir(List);
    if (!ForceDirectories(Folder)) return Refused(errno);
    // One writer of the list at a time: runs that keep results at once each add theirs.
    const TDescriptor Lock(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (Lock.Get() < 0) return Refused(errno);
    while (::flock(Lock.Get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    std::string Earlier;
    // A file that cannot be read is never written over: the entries it may hold would be lost.
    if (const TUnread Unread = ReadList(List, Earlier); !Unread.Why.empty())
        return NotRemembered(Unread.Error, ListTrouble(List, "cannot be read", Unread.Why));
    const std::string Text = WithResult(Earlier, Kept);
    if (Text.size() > static_cast<std::size_t>(kMaxListBytes))
        return Refused(EFBIG, "it holds as many entries as it can");
    TWholeFileWriter Writer(List, TWholeFileOptions{.NewFileMode = kListMode});
    // A writer that could not begin tells why it could not; what is asked of it after, only that.
    if (Writer.Failed() || !Writer.Write(Text) || !Writer.Commit(true)) return Refused(Writer.Error());
    return true;
}

} // namespace

std::string KeptResultsFileName() {
    // A relative $XDG_STATE_HOME is to be ignored.
    const char* State = std::getenv("XDG_STATE_HOME");
    if (State && State[0] == '/') return ExcludeTrailingPathDelimiter(State) + kProgramFolder + kListName;
    const char* Home = std::getenv("HOME");
    if (!Home || Home[0] != '/') return "";
    return ExcludeTrailingPathDelimiter(Home) + "/.local/state" + kProgramFolder + kListName;
}

bool RememberKeptResult(int Fd, const std::string& Path) {
    LastTrouble.clear();
    try {
        return Remember(Fd, Path);
    } catch (const std::exception& Error) {
        return NotRemembered(ENOMEM,
                             std::string("the list of kept results cannot be written: ") + Error.what());
    }
}

std::string KeptResultsTrouble() {
    return LastTrouble;
}

bool TKeptResults::Holds(const std::string& Folder, const std::string& Name, int Fd,
                         const struct stat& Info) noexcept {
    try {
        if (!FRead) {
            FRead = true;
            const std::string List = KeptResultsFileName();
            if (List.empty()) return false;
            if (const TUnread Unread = ReadList(List, FList); !Unread.Why.empty())
                FTrouble = ListTrouble(List, "cannot be read", Unread.Why);
            else if (!FList.empty() && FList.back() != '\n')
                FList += '\n';
        }
        // What cannot be judged stays.
        if (!FTrouble.empty()) return true;
        // Only the lines that end in the name are read: a sweep meets few dead temporaries, a list
        // may hold many entries.
        const std::string Tail = "/" + EscapedKeptPath(Name) + "\n";
        const std::string Here = ExtractFilePath(ExpandFileName(IncludeTrailingPathDelimiter(Folder) + Name));
        const TFoundFile Found{Shifted(Info.st_dev), Shifted(Info.st_ino), Info.st_size, Info.st_mtim.tv_sec,
                               Info.st_mtim.tv_nsec};
        std::string Fingerprint;
        const auto FoundFingerprint = [&] {
            if (Fingerprint.empty()) Fingerprint = FingerprintOf(Fd, Info.st_size);
            return Fingerprint;
        };
        for (std::size_t At = 0; At < FList.size();) {
            const void* Hit = ::memmem(FList.data() + At, FList.size() - At, Tail.data(), Tail.size());
            if (!Hit) return false;
            const std::size_t End =
                static_cast<std::size_t>(static_cast<const char*>(Hit) - FList.data()) + Tail.size();
            const std::size_t Start = FList.rfind('\n', End - Tail.size());
            const std::size_t From = Start == std::string::npos ? 0 : Start + 1;
            TKeptEntry Entry;
            if (ParseKeptEntry(std::string_view(FList).substr(From, End - 1 - From), Entry) &&
                KeptEntryHolds(Entry, Here, Found, FoundFingerprint))
                return true;
            At = End;
        }
        return false;
    } catch (const std::exception& Error) {
        FTrouble = std::string("the list of kept results cannot be read: ") + Error.what();
        return true;
    }
}

void ShiftFileIdentitiesForTesting(std::uintmax_t By) {
    IdentityShift = By;
}

void SetKeptResultsLookForTesting(TLookAtFile Look) {
    LookAtFile = Look;
}
