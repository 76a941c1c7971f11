#include "platform/core/KeptRecords.h"

#include "platform/core/Files.h"
#include "platform/core/WholeFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kRecordsPath = "/vantlor/kept";
// The records are the user's own business.
constexpr mode_t kRecordMode = 0600;
constexpr mode_t kFolderMode = 0700;
constexpr std::string_view kKeptEnd = ".kept";
constexpr std::string_view kMarkEnd = ".mark";
constexpr std::string_view kListEnd = ".list";
constexpr std::size_t kKeyDigits = 16;
// More entries than this are no folder of this program's (a record is a result kept and not moved
// since: a million would cost every run seconds); it is not read.
constexpr std::size_t kMaxEntries = 20000;
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::atomic<TRecordStepHook> StepHook{nullptr};

std::string Hex(std::uint64_t Number) {
    char Text[kKeyDigits + 1];
    std::snprintf(Text, sizeof Text, "%016" PRIx64, Number);
    return Text;
}

// Reads KeyDigits hex digits at the start of Text.
bool ParseKey(std::string_view Text, std::uint64_t& Key) {
    if (Text.size() < kKeyDigits) return false;
    Key = 0;
    for (std::size_t I = 0; I < kKeyDigits; ++I) {
        const char C = Text[I];
        const int Digit = C >= '0' && C <= '9' ? C - '0' : C >= 'a' && C <= 'f' ? C - 'a' + 10 : -1;
        if (Digit < 0) return false;
        Key = Key << 4 | static_cast<std::uint64_t>(Digit);
    }
    return true;
}

// A number no other record's name holds: random where the system gives one at once.
std::uint64_t Unique() {
    static std::atomic<std::uint64_t> Counter{0};
    std::uint64_t Number = 0;
    if (::getrandom(&Number, sizeof Number, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof Number))
        return Number;
    timespec Now{};
    ::clock_gettime(CLOCK_REALTIME, &Now);
    return RecordKey(std::to_string(Now.tv_sec) + "." + std::to_string(Now.tv_nsec) + "." +
                     std::to_string(::getpid()) + "." + std::to_string(++Counter));
}

// Where the file system links no files (a network home, a FAT state folder): gives the temporary the
// record's name instead, never over another record where the system can refuse that, else over the
// same record made by another hand. True where the record has its name. Safe in a signal handler.
bool Renamed(int Dir, const char* Temporary, const char* Name) noexcept {
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK) return false;
    if (::renameat2(Dir, Temporary, Dir, Name, RENAME_NOREPLACE) == 0 || errno == EEXIST) return true;
    return errno == EINVAL && ::renameat(Dir, Temporary, Dir, Name) == 0;
}

// Removes the temporary Name of the folder open at Dir, left by a record's writer that ended: only
// while no one holds its lock, and only while the name still stands for the file looked at.
void RemoveLeftTemporary(int Dir, const char* Name) {
    const int Fd = ::openat(Dir, Name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0) return;
    struct stat Held, Named;
    if (::fstat(Fd, &Held) == 0 && S_ISREG(Held.st_mode) && ::flock(Fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(Dir, Name, &Named, AT_SYMLINK_NOFOLLOW) == 0 && Held.st_dev == Named.st_dev &&
        Held.st_ino == Named.st_ino)
        ::unlinkat(Dir, Name, 0);
    ::close(Fd);
}

} // namespace

std::string KeptRecordsFolder() {
    // A relative $XDG_STATE_HOME is to be ignored.
    const char* State = std::getenv("XDG_STATE_HOME");
    if (State && State[0] == '/') return ExcludeTrailingPathDelimiter(State) + kRecordsPath;
    const char* Home = std::getenv("HOME");
    if (!Home || Home[0] != '/') return "";
    return ExcludeTrailingPathDelimiter(Home) + "/.local/state" + kRecordsPath;
}

std::uint64_t RecordKey(std::string_view Text) {
    std::uint64_t Hash = kFnvOffset;
    for (const char C : Text)
        Hash = (Hash ^ static_cast<unsigned char>(C)) * kFnvPrime;
    return Hash;
}

std::string FolderRecords(std::uint64_t FolderKey) {
    return "f-" + Hex(FolderKey);
}

TRecordNames NewRecordNames(const std::string& Path, TRecordKind Kind) {
    const std::uint64_t Folder = RecordKey(ExtractFilePath(Path));
    const std::string Name = Hex(RecordKey(ExtractFileName(Path)));
    const std::string Number = Hex(Unique());
    if (Kind == TRecordKind::Mark)
        return {"", FolderRecords(Folder) + "/" + Name + "-" + Number + "-" + std::to_string(::getpid()) +
                        std::string(kMarkEnd)};
    return {Hex(Folder) + "-" + Name + "-" + Number + std::string(kKeptEnd),
            FolderRecords(Folder) + "/" + Name + "-" + Number + std::string(kKeptEnd)};
}

std::string RecordTemporary(const std::string& Path) {
    static std::atomic<unsigned> Serial{0};
    return TemporaryFileName(Path, ++Serial, false);
}

bool ParseRecordName(std::string_view Entry, bool InFolder, TRecordName& Record) {
    Record = {};
    // [FOLDER-]NAME-UNIQUE, then ".kept" or, in a folder's folder, "-PID.mark".
    if (!InFolder) {
        if (!ParseKey(Entry, Record.Folder) || Entry.size() <= kKeyDigits || Entry[kKeyDigits] != '-')
            return false;
        Entry.remove_prefix(kKeyDigits + 1);
    }
    constexpr std::size_t kKeys = 2 * kKeyDigits + 1;
    std::uint64_t Number = 0;
    if (Entry.size() < kKeys || !ParseKey(Entry, Record.Name) || Entry[kKeyDigits] != '-' ||
        !ParseKey(Entry.substr(kKeyDigits + 1), Number))
        return false;
    Record.Unique = Entry.substr(kKeyDigits + 1, kKeyDigits);
    const std::string_view Rest = Entry.substr(kKeys);
    if (Rest == kKeptEnd) return true;
    if (!InFolder || !Rest.ends_with(kMarkEnd) || Rest.size() < kMarkEnd.size() + 2 || Rest.front() != '-')
        return false;
    const std::string_view Process = Rest.substr(1, Rest.size() - 1 - kMarkEnd.size());
    pid_t Pid = 0;
    for (const char C : Process) {
        if (C < '0' || C > '9' || Pid > 99999999) return false;
        Pid = Pid * 10 + (C - '0');
    }
    Record.Kind = TRecordKind::Mark;
    Record.Process = Pid;
    return Pid > 0;
}

std::string MainRecordName(std::uint64_t FolderKey, const TRecordName& Entry) {
    return Hex(FolderKey) + "-" + Hex(Entry.Name) + "-" + Entry.Unique + std::string(kKeptEnd);
}

// Opens the folder Name of the folder open at Dir (AT_FDCWD: a path), made first where Make; never
// through a link (errno ELOOP).
int OpenFolder(int Dir, const std::string& Name, bool Make) {
    const auto Open = [&] {
        const int Fd = ::openat(Dir, Name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat Info;
        if (Fd < 0 && errno == ENOTDIR && ::fstatat(Dir, Name.c_str(), &Info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(Info.st_mode))
            errno = ELOOP;
        return Fd;
    };
    const int Fd = Open();
    if (Fd >= 0 || errno != ENOENT || !Make) return Fd;
    if (::mkdirat(Dir, Name.c_str(), kFolderMode) != 0 && errno != EEXIST) return -1;
    return Open();
}

bool WriteRecordWhole(int Dir, const char* Temporary, const char* Name, const char* Also,
                      std::string_view Text, bool Durable) noexcept {
    const int Error = errno;
    const int Fd =
        ::openat(Dir, Temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kRecordMode);
    if (Fd < 0) return false;
    // Held while it is written: no look at the folder takes it for one whose writer ended.
    (void)::flock(Fd, LOCK_EX | LOCK_NB);
    // A new file: written from its start (WriteFileAt makes only system calls).
    bool Made = WriteFileAt(Fd, Text, 0) && (!Durable || FlushFileToDisk(Fd) == 0);
    if (Made && Durable) RecordStepForTesting(TRecordStep::Written, Name);
    // A record of that name was made by another hand (a signal's handler, or this one's ordinary
    // thread): it is the same record.
    Made = Made &&
           (::linkat(Dir, Temporary, Dir, Name, 0) == 0 || errno == EEXIST || Renamed(Dir, Temporary, Name));
    // Its entry on the disk too: after a crash it still keeps its result.
    if (Made && Durable && Dir != AT_FDCWD && FlushFileToDisk(Dir) != 0 && errno != EINVAL) {
        const int Failure = errno;
        ::unlinkat(Dir, Name, 0);
        errno = Failure;
        Made = false;
    }
    int Failure = errno;
    // The second name is for tidying alone: the record is made without it.
    if (Made && *Also) (void)::linkat(Dir, Temporary, Also[0] == '/' ? AT_FDCWD : Dir, Also, 0);
    ::unlinkat(Dir, Temporary, 0);
    ::close(Fd);
    if (Made && Durable) RecordStepForTesting(TRecordStep::Placed, Name);
    errno = Made ? Error : Failure;
    return Made;
}

int OpenRecordsFolder(bool Make) {
    const std::string Folder = KeptRecordsFolder();
    if (Folder.empty()) {
        errno = ENOENT;
        return -1;
    }
    if (Make && !ForceDirectories(ExtractFileDir(Folder))) return -1;
    return OpenFolder(AT_FDCWD, Folder, Make);
}

int OpenRecordsFolder(int Records, const std::string& Name, bool Make) {
    return OpenFolder(Records, Name, Make);
}

void RemoveEmptyRecordsFolder(int Records, const std::string& Name) noexcept {
    const int Error = errno;
    (void)::unlinkat(Records, Name.c_str(), AT_REMOVEDIR);
    errno = Error;
}

bool ListRecords(int Dir, bool InFolder, std::vector<TRecordEntry>& Records,
                 std::vector<std::string>& Lists) {
    Records.clear();
    Lists.clear();
    const int Own = ::dup(Dir);
    if (Own < 0) return false;
    const std::unique_ptr<DIR, int (*)(DIR*)> Listing(::fdopendir(Own), ::closedir);
    if (!Listing) {
        const int Error = errno;
        ::close(Own);
        errno = Error;
        return false;
    }
    ::rewinddir(Listing.get());
    std::size_t Seen = 0;
    errno = 0;
    while (const dirent* Entry = ::readdir(Listing.get())) {
        const std::string_view Name = Entry->d_name;
        if (Name == "." || Name == "..") continue;
        if (++Seen > kMaxEntries) {
            errno = EFBIG;
            return false;
        }
        TRecordName Record;
        pid_t Writer = 0;
        if (ParseRecordName(Name, InFolder, Record))
            Records.push_back({std::string(Name), std::move(Record)});
        else if (Name.ends_with(kListEnd))
            Lists.emplace_back(Name);
        else if (IsTemporaryFileName(Entry->d_name, Writer) && ProcessEnded(Writer))
            RemoveLeftTemporary(Dir, Entry->d_name);
        errno = 0;
    }
    return errno == 0;
}

TUnread ReadRecordFile(int Dir, const std::string& Name, std::size_t Bound, std::string& Text) {
    Text.clear();
    const auto System = [](int Error) { return TUnread{Error, SysErrorMessage(Error)}; };
    const int Fd = ::openat(Dir, Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0) {
        const int Error = errno;
        if (Error == ENOENT || Error == ENOTDIR) return {ENOENT, ""};
        if (Error == ELOOP) return {ELOOP, "is a symbolic link, which is not followed"};
        return System(Error);
    }
    const TDescriptor Closing(Fd);
    struct stat Info;
    if (::fstat(Fd, &Info) != 0) return System(errno);
    if (S_ISDIR(Info.st_mode)) return System(EISDIR);
    if (!S_ISREG(Info.st_mode)) return {EINVAL, "is not a regular file"};
    const auto TooLarge = TUnread{EFBIG, "is larger than the program's records can be"};
    if (static_cast<std::uintmax_t>(Info.st_size) > Bound) return TooLarge;
    // As large as it was seen to be, and more in case it grew; never beyond the bound.
    Text.resize(std::min(static_cast<std::size_t>(Info.st_size) + 4096, Bound + 1));
    std::size_t Got = 0;
    for (;;) {
        if (Got == Text.size() && Got <= Bound) Text.resize(std::min(Got * 2, Bound + 1));
        if (Got == Text.size()) break;
        const ssize_t N = ::read(Fd, Text.data() + Got, Text.size() - Got);
        if (N < 0 && errno == EINTR) continue;
        if (N < 0) {
            const int Error = errno;
            Text.clear();
            return System(Error);
        }
        if (N == 0) break;
        Got += static_cast<std::size_t>(N);
    }
    Text.resize(Got);
    if (Got > Bound) {
        Text.clear();
        return TooLarge;
    }
    return {};
}

void SetRecordStepHookForTesting(TRecordStepHook Hook) {
    StepHook = Hook;
}

void RecordStepForTesting(TRecordStep Step, const char* Name) noexcept {
    if (const TRecordStepHook Hook = StepHook.load()) Hook(Step, Name);
}
