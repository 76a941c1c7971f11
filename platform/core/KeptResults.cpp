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
#include <functional>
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
std::atomic<bool> UniqueMountsHidden{false};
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
    if (UniqueMountsHidden || SystemRun().empty() ||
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

// The entry of the file with Info, named Kept (an absolute path), without its content's fingerprint.
TKeptEntry EntryOf(const struct stat& Info, const std::string& Kept) {
    TKeptEntry Entry;
    Entry.Device = Shifted(Info.st_dev);
    Entry.Inode = Shifted(Info.st_ino);
    Entry.Size = Info.st_size;
    Entry.Folder = FolderSeen(ExtractFilePath(Kept), Info.st_dev);
    Entry.Path = Kept;
    return Entry;
}

// A line of the list that was taken back: its first byte is overwritten with this, so that no release
// reads it as an entry any more (each reads only lines that begin with a digit or its own mark).
constexpr char kBlankedMark = '#';
// Below this size the list is never written whole again for its blanked lines.
constexpr std::size_t kCompactFrom = 64 * 1024;

// A line of the list's text and where it begins.
struct TListLine {
    std::size_t At;
    std::string_view Text; // without its line break
};

std::vector<TListLine> LinesOf(std::string_view Text) {
    std::vector<TListLine> Lines;
    std::size_t At = 0;
    ForEachLine(Text, [&](std::string_view Line) {
        Lines.push_back({At, Line});
        At += Line.size() + 1;
    });
    return Lines;
}

// The lines of Text that hold Needle, found by searching the whole text at once, skipping ahead as the
// needle allows: a list may hold thousands of entries of other folders, and a keep looks at those of its
// own folder alone.
std::vector<TListLine> LinesHolding(std::string_view Text, std::string_view Needle) {
    std::vector<TListLine> Found;
    const std::boyer_moore_horspool_searcher Search(Needle.begin(), Needle.end());
    for (auto From = Text.begin();;) {
        const auto Hit = std::search(From, Text.end(), Search);
        if (Hit == Text.end()) return Found;
        const auto HitAt = static_cast<std::size_t>(Hit - Text.begin());
        const std::size_t Begin = HitAt == 0 ? 0 : Text.rfind('\n', HitAt - 1) + 1;
        const std::size_t End = std::min(Text.find('\n', HitAt), Text.size());
        Found.push_back({Begin, Text.substr(Begin, End - Begin)});
        if (End == Text.size()) return Found;
        From = Text.begin() + static_cast<std::ptrdiff_t>(End + 1);
    }
}

// The lines of Earlier that go when Kept's result is kept (KeptEntriesGoing): only the entries of the
// result's folder are looked at, as that folder is there, being written.
std::vector<TListLine> LinesGoing(std::string_view Earlier, const TKeptEntry& Kept) {
    const std::string KeptFolder = ExtractFilePath(Kept.Path);
    std::vector<TKeptEntry> Here;
    std::vector<TListLine> HereAt;
    for (const TListLine& Line : LinesHolding(Earlier, " " + EscapedKeptPath(KeptFolder))) {
        TKeptEntry Entry;
        if (ParseKeptEntry(Line.Text, Entry) && ExtractFilePath(Entry.Path) == KeptFolder) {
            Here.push_back(std::move(Entry));
            HereAt.push_back(Line);
        }
    }
    const std::vector<bool> Going =
        KeptEntriesGoing(Here, KeptFolder, Kept.Folder, [&](const std::string& Path) {
            // That name now stands for the result kept.
            return Path == Kept.Path ? TListedFile::Gone : LookAt(Path);
        });
    std::vector<TListLine> Lines;
    for (std::size_t I = 0; I < Going.size(); ++I)
        if (Going[I]) Lines.push_back(HereAt[I]);
    return Lines;
}

bool Blanked(std::string_view Line) {
    return !Line.empty() && Line.front() == kBlankedMark;
}

// The bytes of Text's blanked lines, with their line breaks.
std::size_t BlankedBytes(std::string_view Text) {
    std::size_t Bytes = 0;
    for (std::size_t At = Text.find(kBlankedMark); At != std::string_view::npos;
         At = Text.find(kBlankedMark, At + 1)) {
        // The mark counts where it begins a line; a path may hold the same character.
        if (At > 0 && Text[At - 1] != '\n') continue;
        const std::size_t End = Text.find('\n', At);
        if (End == std::string_view::npos) return Bytes + Text.size() - At;
        Bytes += End + 1 - At;
        At = End;
    }
    return Bytes;
}

// Blanks every line of Lines, which stand at From in the list open at Fd; false with errno.
bool BlankLines(int Fd, std::intmax_t From, std::string_view Lines) {
    for (const TListLine& Line : LinesOf(Lines))
        if (!Line.Text.empty() &&
            !WriteFileAt(Fd, std::string_view(&kBlankedMark, 1), static_cast<off_t>(From + Line.At)))
            return false;
    return true;
}

// Writes the list whole: the lines of Earlier that stay (not blanked, not going) and then Lines.
bool RewriteList(const std::string& List, std::string_view Earlier, const std::vector<TListLine>& Going,
                 const std::string& Lines, TKeptListing& Listing, int& Error) {
    std::string Text;
    auto Gone = Going.begin(); // in the list's order
    for (const TListLine& Line : LinesOf(Earlier)) {
        while (Gone != Going.end() && Gone->At < Line.At)
            ++Gone;
        if ((Gone == Going.end() || Gone->At != Line.At) && !Blanked(Line.Text) && !Line.Text.empty())
            Text.append(Line.Text).append("\n");
    }
    Listing.From = static_cast<std::intmax_t>(Text.size());
    Text += Lines;
    if (Text.size() > static_cast<std::size_t>(kMaxListBytes)) {
        Error = EFBIG;
        return false;
    }
    TWholeFileWriter Writer(List, TWholeFileOptions{.NewFileMode = kListMode});
    struct stat Info;
    // A writer that could not begin tells why it could not; what is asked of it after, only that.
    if (Writer.Failed() || !Writer.Write(Text) || !Writer.Commit(true) ||
        ::fstat(Writer.Handle(), &Info) != 0) {
        Error = Writer.Error() ? Writer.Error() : errno;
        return false;
    }
    Listing.Device = Info.st_dev;
    Listing.Inode = Info.st_ino;
    return true;
}

// Blanks the lines that go and adds Lines at the end of the list at List, whose text was Earlier;
// false with errno.
bool AddToList(const std::string& List, std::string_view Earlier, const std::vector<TListLine>& Going,
               TKeptListing& Listing) {
    const TDescriptor Fd(
        ::open(List.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kListMode));
    struct stat Info;
    if (Fd.Get() < 0 || ::fstat(Fd.Get(), &Info) != 0) return false;
    // Something other than the list that was read came meanwhile: nothing is written into it.
    if (!S_ISREG(Info.st_mode) || Info.st_size < static_cast<off_t>(Earlier.size())) {
        errno = EAGAIN;
        return false;
    }
    for (const TListLine& Line : Going)
        if (!BlankLines(Fd.Get(), static_cast<std::intmax_t>(Line.At), Line.Text)) return false;
    Listing.From = Info.st_size;
    Listing.Device = Info.st_dev;
    Listing.Inode = Info.st_ino;
    return WriteFileAt(Fd.Get(), Listing.Lines, Info.st_size) && FlushFileToDisk(Fd.Get()) == 0;
}

// Takes the folder's lock on the list, which one writer holds at a time: runs that keep results at
// once each add theirs. -1 with errno where the folder cannot be opened.
int LockListFolder(const std::string& Folder) {
    const int Lock = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Lock < 0) return -1;
    while (::flock(Lock, LOCK_EX) != 0 && errno == EINTR) {
    }
    return Lock;
}

bool Remember(int Fd, const std::string& Path, TKeptListing& Listing) {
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
    // Its folder and its content are read before the list is locked: a slow medium holds up no other
    // run's keeping.
    TKeptEntry Kept = EntryOf(Info, ExpandFileName(Path));
    Kept.Fingerprint = FingerprintOfKept(Fd, Kept.Path, Info);
    const std::string Folder = ExtractFileDir(List);
    if (!ForceDirectories(Folder)) return Refused(errno);
    const TDescriptor Lock(LockListFolder(Folder));
    if (Lock.Get() < 0) return Refused(errno);
    std::string Earlier;
    // A file that cannot be read is never written over: the entries it may hold would be lost.
    if (const TUnread Unread = ReadList(List, Earlier); !Unread.Why.empty())
        return NotRemembered(Unread.Error, ListTrouble(List, "cannot be read", Unread.Why));
    // Lines this release does not know, and entries of other folders, stay as they were.
    const std::vector<TListLine> Going = LinesGoing(Earlier, Kept);
    Listing = {List, 0, 0, -1, KeptEntryLines(Kept)};
    std::size_t Idle = BlankedBytes(Earlier);
    for (const TListLine& Line : Going)
        Idle += Line.Text.size() + 1;
    const bool Full = Earlier.size() + Listing.Lines.size() > static_cast<std::size_t>(kMaxListBytes);
    if (Full || (Earlier.size() >= kCompactFrom && 2 * Idle >= Earlier.size())) {
        int Error = 0;
        if (RewriteList(List, Earlier, Going, Listing.Lines, Listing, Error)) return true;
        Listing.From = -1;
        return Error == EFBIG ? Refused(EFBIG, "it holds as many entries as it can") : Refused(Error);
    }
    if (AddToList(List, Earlier, Going, Listing)) return true;
    const int Error = errno;
    Listing.From = -1;
    return Refused(Error);
}

// Takes Listing's lines out of the list open at Fd, which they end (they are cut off: a list whose
// results all took their names is as it was before them) or where they are blanked; false with errno.
bool TakeOut(int Fd, off_t Size, std::size_t At, const std::string& Lines) {
    const bool Last = At + Lines.size() == static_cast<std::size_t>(Size);
    return (Last ? ::ftruncate(Fd, static_cast<off_t>(At)) == 0
                 : BlankLines(Fd, static_cast<std::intmax_t>(At), Lines)) &&
           FlushFileToDisk(Fd) == 0;
}

// Whether the list open at Fd holds Lines at At.
bool HoldsAt(int Fd, std::size_t At, const std::string& Lines) {
    std::string Read(Lines.size(), '\0');
    return ::pread(Fd, Read.data(), Read.size(), static_cast<off_t>(At)) ==
               static_cast<ssize_t>(Read.size()) &&
           Read == Lines;
}

void Forget(const TKeptListing& Listing) {
    const TDescriptor Lock(LockListFolder(ExtractFileDir(Listing.List)));
    if (Lock.Get() < 0) return;
    const TDescriptor Fd(::open(Listing.List.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat Info;
    if (Fd.Get() < 0 || ::fstat(Fd.Get(), &Info) != 0 || !S_ISREG(Info.st_mode)) return;
    // Where they went in, as a rule: only those bytes are read.
    const auto From = static_cast<std::size_t>(Listing.From);
    if (Info.st_dev == Listing.Device && Info.st_ino == Listing.Inode &&
        HoldsAt(Fd.Get(), From, Listing.Lines)) {
        (void)TakeOut(Fd.Get(), Info.st_size, From, Listing.Lines);
        return;
    }
    // The list was written anew meanwhile: they are looked for where they begin a line.
    std::string Text;
    if (!ReadList(Listing.List, Text).Why.empty() || Text.size() != static_cast<std::size_t>(Info.st_size))
        return;
    std::size_t At = 0;
    if (!Text.starts_with(Listing.Lines)) {
        At = Text.find("\n" + Listing.Lines);
        if (At == std::string::npos) return;
        ++At;
    }
    if (HoldsAt(Fd.Get(), At, Listing.Lines)) (void)TakeOut(Fd.Get(), Info.st_size, At, Listing.Lines);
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

bool RememberKeptResult(int Fd, const std::string& Path, TKeptListing* Listing) {
    LastTrouble.clear();
    try {
        TKeptListing Mine;
        return Remember(Fd, Path, Listing ? *Listing : Mine);
    } catch (const std::exception& Error) {
        return NotRemembered(ENOMEM,
                             std::string("the list of kept results cannot be written: ") + Error.what());
    }
}

void ForgetKeptResult(const TKeptListing& Listing) {
    if (!Listing.Listed()) return;
    try {
        Forget(Listing);
    } catch (const std::exception&) {
        // Out of memory: the entry stays, as where the list cannot be written.
    }
}

bool QuickKeptLines(int Fd, const std::string& Path, std::string& List, std::string& Lines) {
    try {
        struct stat Info;
        List = KeptResultsFileName();
        if (List.empty() || ::fstat(Fd, &Info) != 0 || !ForceDirectories(ExtractFileDir(List))) return false;
        Lines = KeptEntryLines(EntryOf(Info, ExpandFileName(Path)));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool AppendKeptLinesNow(const char* List, const char* Lines, std::size_t Size) noexcept {
    const int Error = errno;
    const TDescriptor Fd(
        ::open(List, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kListMode));
    struct stat Info;
    bool Added = Fd.Get() >= 0 && ::fstat(Fd.Get(), &Info) == 0 && S_ISREG(Info.st_mode) &&
                 Info.st_size + static_cast<off_t>(Size) <= kMaxListBytes;
    while (Added && Size > 0) {
        const ssize_t N = ::write(Fd.Get(), Lines, Size);
        if (N < 0 && errno == EINTR) continue;
        Added = N > 0;
        if (Added) {
            Lines += N;
            Size -= static_cast<std::size_t>(N);
        }
    }
    errno = Error;
    return Added;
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

void HideUniqueMountsForTesting(bool Hide) {
    UniqueMountsHidden = Hide;
}

void SetKeptResultsLookForTesting(TLookAtFile Look) {
    LookAtFile = Look;
}
