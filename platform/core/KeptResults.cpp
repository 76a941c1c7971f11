#include "platform/core/KeptResults.h"

#include "platform/core/Files.h"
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
#include <unistd.h>

namespace {

// An entry of the list.
struct TEntry {
    bool Earlier = false; // written by an earlier release: known by device, inode, size and time
    std::uintmax_t Device = 0;
    std::uintmax_t Inode = 0;
    std::intmax_t Size = 0;
    std::intmax_t Seconds = 0;
    long Nanoseconds = 0;
    std::string Fingerprint; // "" when not known
    std::string Path;
};

constexpr const char* kProgramFolder = "/vantlor";
constexpr const char* kListName = "/kept-results";
// The list is the user's own business.
constexpr mode_t kListMode = 0600;
// A list is a few lines per kept result; one larger than this is no list of this program's (a
// million entries would cost every run seconds), and is not read.
constexpr off_t kMaxListBytes = off_t{4} << 20;
// The first word of an entry of this release: "v2 DEVICE INODE SIZE FINGERPRINT PATH". An earlier
// release wrote "DEVICE INODE SIZE SECONDS NANOSECONDS PATH", and skips lines that begin otherwise.
constexpr std::string_view kEntryMark = "v2 ";
// A fingerprint not known (the file could not be read back) is written as this.
constexpr std::string_view kNoFingerprint = "-";
// How much of a file's beginning and of its end the fingerprint reads.
constexpr std::size_t kFingerprintBlock = 64 * 1024;
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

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

// A path on one line: "\" and a line break are written "\\" and "\n".
std::string Escaped(const std::string& Path) {
    std::string Text;
    for (char C : Path)
        Text += C == '\\' ? std::string("\\\\") : C == '\n' ? std::string("\\n") : std::string(1, C);
    return Text;
}

std::string Unescaped(std::string_view Text) {
    std::string Path;
    for (std::size_t I = 0; I < Text.size(); ++I) {
        if (Text[I] == '\\' && I + 1 < Text.size()) {
            Path += Text[++I] == 'n' ? '\n' : Text[I];
            continue;
        }
        Path += Text[I];
    }
    return Path;
}

bool ParseLine(const std::string& Line, TEntry& Entry) {
    int PathAt = -1;
    if (Line.starts_with(kEntryMark)) {
        char Fingerprint[32] = {};
        if (std::sscanf(Line.c_str() + kEntryMark.size(), "%ju %ju %jd %31s %n", &Entry.Device, &Entry.Inode,
                        &Entry.Size, Fingerprint, &PathAt) != 4 ||
            PathAt < 0)
            return false;
        PathAt += static_cast<int>(kEntryMark.size());
        Entry.Fingerprint = Fingerprint == kNoFingerprint ? "" : Fingerprint;
    } else {
        if (std::sscanf(Line.c_str(), "%ju %ju %jd %jd %ld %n", &Entry.Device, &Entry.Inode, &Entry.Size,
                        &Entry.Seconds, &Entry.Nanoseconds, &PathAt) != 5 ||
            PathAt < 0)
            return false;
        Entry.Earlier = true;
    }
    Entry.Path = Unescaped(std::string_view(Line).substr(static_cast<std::size_t>(PathAt)));
    return !Entry.Path.empty();
}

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
    char Text[24];
    std::snprintf(Text, sizeof Text, "%016" PRIx64, Hash);
    return Text;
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

std::string LineOf(const struct stat& Info, const std::string& Fingerprint, const std::string& Path) {
    char Numbers[160];
    std::snprintf(Numbers, sizeof Numbers, "%.*s%ju %ju %jd %s ", int(kEntryMark.size()), kEntryMark.data(),
                  Shifted(Info.st_dev), Shifted(Info.st_ino), static_cast<std::intmax_t>(Info.st_size),
                  Fingerprint.empty() ? kNoFingerprint.data() : Fingerprint.c_str());
    return Numbers + Escaped(Path) + "\n";
}

std::string ListTrouble(const std::string& List, const char* What, const std::string& Cause) {
    return "the list of kept results " + List + " " + What + ": " + Cause;
}

// Reads the list at List into Text: "" when it was read or is not there, else why it cannot be read.
// Only a regular file is read, not followed if it is a link, and only up to a bound: a folder, a
// pipe or a device there is no list, and a link may point at anything.
std::string ReadList(const std::string& List, std::string& Text) {
    Text.clear();
    struct stat Info;
    if (::lstat(List.c_str(), &Info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? "" : SysErrorMessage(errno);
    const auto NotAFile = [&](const struct stat& Found) -> std::string {
        if (S_ISLNK(Found.st_mode)) return "is a symbolic link, which is not followed";
        if (S_ISDIR(Found.st_mode)) return SysErrorMessage(EISDIR);
        if (!S_ISREG(Found.st_mode)) return "is not a regular file";
        if (Found.st_size > kMaxListBytes) return "is larger than a list of kept results can be";
        return "";
    };
    if (std::string Why = NotAFile(Info); !Why.empty()) return Why;
    const TDescriptor Fd(::open(List.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (Fd.Get() < 0) return SysErrorMessage(errno);
    // What was looked at may have been replaced meanwhile: what is open decides.
    if (::fstat(Fd.Get(), &Info) != 0) return SysErrorMessage(errno);
    if (std::string Why = NotAFile(Info); !Why.empty()) return Why;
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
            Text.clear();
            return SysErrorMessage(errno);
        }
        if (N == 0) break;
        Got += static_cast<std::size_t>(N);
    }
    Text.resize(Got);
    if (Got > static_cast<std::size_t>(kMaxListBytes)) {
        Text.clear();
        return "is larger than a list of kept results can be";
    }
    return "";
}

bool NotRemembered(int Error, const std::string& Why) {
    LastTrouble = Why;
    errno = Error;
    return false;
}

bool Remember(int Fd, const std::string& Path) {
    struct stat Info;
    if (::fstat(Fd, &Info) != 0)
        return NotRemembered(errno, "the result cannot be looked at: " + SysErrorMessage(errno));
    const std::string List = KeptResultsFileName();
    if (List.empty())
        return NotRemembered(ENOENT, "no state folder for the list of kept results ($HOME is not set)");
    const auto Refused = [&](int Error, const std::string& Cause) {
        return NotRemembered(Error, ListTrouble(List, "cannot be written", Cause));
    };
    const std::string Kept = ExpandFileName(Path);
    const std::string KeptFolder = ExtractFilePath(Kept);
    const std::string Fingerprint = FingerprintOfKept(Fd, Kept, Info);
    const std::string Folder = ExtractFileDir(List);
    if (!ForceDirectories(Folder)) return Refused(errno, SysErrorMessage(errno));
    // One writer of the list at a time: runs that keep results at once each add theirs.
    const TDescriptor Lock(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (Lock.Get() < 0) return Refused(errno, SysErrorMessage(errno));
    while (::flock(Lock.Get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    std::string Earlier;
    // A file that cannot be read is never written over: the entries it may hold would be lost.
    if (const std::string Why = ReadList(List, Earlier); !Why.empty())
        return NotRemembered(EIO, ListTrouble(List, "cannot be read", Why));
    const TLookAtFile Look = LookAtFile.load();
    std::string Text;
    const std::string InFolder = " " + Escaped(KeptFolder);
    ForEachLine(Earlier, [&](std::string_view Line) {
        TEntry Entry;
        // Only the entries of the result's folder are looked at: that folder is there, being written.
        if (Line.find(InFolder) != std::string_view::npos && ParseLine(std::string(Line), Entry) &&
            ExtractFilePath(Entry.Path) == KeptFolder) {
            if (Entry.Path == Kept) return; // listed again below
            struct stat Now;
            if ((Look ? Look(Entry.Path.c_str(), &Now) : ::lstat(Entry.Path.c_str(), &Now)) != 0 &&
                errno == ENOENT)
                return;
        }
        // Entries of other folders, and lines this release does not know, stay as they were.
        if (!Line.empty()) Text.append(Line).append("\n");
    });
    Text += LineOf(Info, Fingerprint, Kept);
    if (Text.size() > static_cast<std::size_t>(kMaxListBytes))
        return Refused(EFBIG, "it holds as many entries as it can");
    TWholeFileWriter Writer(List, TWholeFileOptions{.NewFileMode = kListMode});
    if (!Writer.Write(Text) || !Writer.Commit(true))
        return Refused(Writer.Error(), SysErrorMessage(Writer.Error()));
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

namespace {

// Whether Entry, a file named as the one open at Fd with Info in the folder Here, is that file: in
// the same folder, or elsewhere with the same device and inode (a folder renamed), or the same
// content (a folder renamed on a medium mounted again). An earlier release's entry is known only by
// its numbers, size and time.
bool SameResult(const TEntry& Entry, const std::string& Here, int Fd, const struct stat& Info,
                std::string& Fingerprint) {
    if (ExtractFilePath(Entry.Path) == Here) return true;
    const bool SameNumbers = Entry.Device == Shifted(Info.st_dev) && Entry.Inode == Shifted(Info.st_ino);
    if (Entry.Earlier)
        return SameNumbers && Entry.Size == Info.st_size && Entry.Seconds == Info.st_mtim.tv_sec &&
               Entry.Nanoseconds == Info.st_mtim.tv_nsec;
    if (SameNumbers) return true;
    if (Entry.Fingerprint.empty() || Entry.Size != Info.st_size) return false;
    if (Fingerprint.empty()) Fingerprint = FingerprintOf(Fd, Info.st_size);
    return Fingerprint == Entry.Fingerprint;
}

} // namespace

bool TKeptResults::Holds(const std::string& Folder, const std::string& Name, int Fd,
                         const struct stat& Info) noexcept {
    try {
        if (!FRead) {
            FRead = true;
            const std::string List = KeptResultsFileName();
            if (List.empty()) return false;
            if (const std::string Why = ReadList(List, FList); !Why.empty())
                FTrouble = ListTrouble(List, "cannot be read", Why);
            else if (!FList.empty() && FList.back() != '\n')
                FList += '\n';
        }
        // What cannot be judged stays.
        if (!FTrouble.empty()) return true;
        // Only the lines that end in the name are read: a sweep meets few dead temporaries, a list
        // may hold many entries.
        const std::string Tail = "/" + Escaped(Name) + "\n";
        const std::string Here = ExtractFilePath(ExpandFileName(IncludeTrailingPathDelimiter(Folder) + Name));
        std::string Fingerprint;
        for (std::size_t At = 0; At < FList.size();) {
            const void* Hit = ::memmem(FList.data() + At, FList.size() - At, Tail.data(), Tail.size());
            if (!Hit) return false;
            const std::size_t End =
                static_cast<std::size_t>(static_cast<const char*>(Hit) - FList.data()) + Tail.size();
            const std::size_t Start = FList.rfind('\n', End - Tail.size());
            const std::size_t From = Start == std::string::npos ? 0 : Start + 1;
            TEntry Entry;
            if (ParseLine(FList.substr(From, End - 1 - From), Entry) &&
                SameResult(Entry, Here, Fd, Info, Fingerprint))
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
