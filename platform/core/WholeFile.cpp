#include "platform/core/WholeFile.h"

#include "platform/core/Files.h"
#include "platform/core/FinishingFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <linux/magic.h>
#include <mutex>
#include <pthread.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// As many links as the system follows in one name before it gives up.
constexpr int kMaxLinks = 40;
// The program's own part of every temporary's name, before its process and serial.
constexpr std::string_view kProgramMark = ".~vantlor-";
// What follows the writer's process, serial and place: a file being written, or complete. Neither is
// what an earlier release ended its temporaries with (".part", ".new"), so that no earlier release's
// sweep takes a complete result of this one, and no earlier release's result is taken for one being
// written; both are as long, so that a name that fits a folder entry while written still fits when
// complete.
constexpr std::string_view kWritingMark = ".writing";
constexpr std::string_view kCompleteMark = ".written";
static_assert(kWritingMark.size() == kCompleteMark.size());
// How far " (n)" counts before a finished file is left where it was written instead.
constexpr int kMaxBesideNumber = 9999;
// What numbering adds to a name at most: " (9999)".
constexpr std::size_t kNumberDigits = 4;
constexpr std::size_t kNumberBytes = kNumberDigits + 3;
// The mark of a file being written, on the file itself: a mode bit that means nothing else for a file.
// Only a file that carries it is ever swept; it goes the moment the file is complete. A medium that
// holds no such bit, or a file rewritten by another program (a tag editor), carries none: kept.
constexpr mode_t kWritingBit = S_ISVTX;
constexpr mode_t kPermissionBits = 07777;
constexpr mode_t kAccessBits = 0777;
constexpr mode_t kAnyWriteBits = 0222;
// Each word of the place: 50 bits in lower-case letters and digits (base 32), 10 of them; the earlier
// form's one word had 13.
constexpr int kPlaceChars = 10;
constexpr int kPlaceBitsPerChar = 5;
// The most digits a process number has in a name.
constexpr std::size_t kMaxPidDigits = 9;
constexpr std::uint64_t kHashStart = 14695981039346656037ull;
constexpr std::uint64_t kHashStep = 1099511628211ull;

std::atomic<unsigned> NextSerial{1};

// A file written with TWholeFileOptions::SyncBehind is taken to the disk each time it has grown by
// this much, and looked at this often while it grows less.
constexpr off_t kSyncBehindBytes = off_t{4} << 20;
constexpr auto kSyncBehindLook = std::chrono::milliseconds(20);

std::string FolderOf(const std::string& Path) {
    const std::string Folder = ExtractFilePath(Path);
    return Folder.empty() ? std::string("./") : Folder;
}

bool IsUtf8Continuation(char C) {
    return (static_cast<unsigned char>(C) & 0xC0) == 0x80;
}

// The length of Text cut to at most Bytes bytes, never inside a character.
std::size_t Utf8CutLength(std::string_view Text, std::size_t Bytes) {
    if (Text.size() <= Bytes) return Text.size();
    Text = Text.substr(0, Bytes);
    std::size_t Start = Text.size();
    while (Start > 0 && IsUtf8Continuation(Text[Start - 1]) && Text.size() - Start < 3)
        --Start;
    if (Start == 0) return Bytes;
    const auto Lead = static_cast<unsigned char>(Text[Start - 1]);
    const std::size_t Needs = Lead >= 0xF0 ? 3 : Lead >= 0xE0 ? 2 : Lead >= 0xC0 ? 1 : 0;
    return Needs > Text.size() - Start ? Start - 1 : Bytes;
}

void CutUtf8(std::string& Text, std::size_t Bytes) {
    Text.resize(Utf8CutLength(Text, Bytes));
}

// Index just past the last separator of Path (0 when there is none): where its name begins.
std::size_t NameStartOf(std::string_view Path) {
    std::size_t I = Path.size();
    while (I > 0 && !IsPathDelimiter(Path[I - 1]))
        --I;
    return I;
}

// The length of the extension of Path's name (from its last dot on), 0 where it has none.
std::size_t ExtLengthOf(std::string_view Path) {
    const std::size_t Dot = Path.rfind('.');
    return Dot == std::string_view::npos || Dot < NameStartOf(Path) ? 0 : Path.size() - Dot;
}

bool AllDigits(std::string_view Text) {
    if (Text.empty()) return false;
    for (char C : Text)
        if (C < '0' || C > '9') return false;
    return true;
}

bool PlaceWord(std::string_view Text) {
    if (Text.empty()) return false;
    for (char C : Text)
        if (!((C >= '0' && C <= '9') || (C >= 'a' && C <= 'z'))) return false;
    return true;
}

bool ProcessNumber(std::string_view Text, pid_t& Pid) {
    if (Text.size() > kMaxPidDigits || !AllDigits(Text)) return false;
    long Number = 0;
    std::from_chars(Text.data(), Text.data() + Text.size(), Number);
    Pid = static_cast<pid_t>(Number);
    return true;
}

// "PID-N", "PID-N-WHERE" (the earlier form's one word), "PID-N-BOOT-SPACE" or "PID-N-BOOT-SPACE-FINISHER",
// the numbers in digits, into Read.
bool ParseSerial(std::string_view Serial, TTemporaryName& Read) {
    std::string_view Parts[5];
    std::size_t Count = 0;
    for (;;) {
        const std::size_t Dash = Serial.find('-');
        if (Count == std::size(Parts)) return false;
        Parts[Count++] = Serial.substr(0, Dash);
        if (Dash == std::string_view::npos) break;
        Serial.remove_prefix(Dash + 1);
    }
    if (Count < 2 || !ProcessNumber(Parts[0], Read.Pid) || !AllDigits(Parts[1])) return false;
    Read.Finisher = 0;
    Read.Place = Read.Boot = Read.Space = {};
    if (Count == 2) return true;
    if (Count == 3) {
        Read.Place = Parts[2];
        return PlaceWord(Parts[2]);
    }
    if (Parts[2].size() != std::size_t(kPlaceChars) || Parts[3].size() != std::size_t(kPlaceChars) ||
        !PlaceWord(Parts[2]) || !PlaceWord(Parts[3]))
        return false;
    if (Count == 5 && (!ProcessNumber(Parts[4], Read.Finisher) || Read.Finisher <= 0)) return false;
    Read.Boot = Parts[2];
    Read.Space = Parts[3];
    Read.Place = std::string_view(Parts[2].data(), Parts[3].data() + Parts[3].size() - Parts[2].data());
    return true;
}

// Where a name read as a temporary has its mark (".writing" or ".written"): npos where it is none.
std::size_t MarkOf(std::string_view Name, TTemporaryName& Read) {
    if (Name.size() < 2 || Name.front() != '.') return std::string_view::npos;
    // The name ends in the mark, or in the mark and one extension: read from the end, so that whatever
    // the user's part of the name holds (".writing", "~vantlor-", dots) is taken for none of it.
    const std::size_t LastDot = Name.rfind('.');
    const std::size_t Ends[] = {Name.size(), LastDot};
    for (const std::size_t End : Ends) {
        if (End == std::string_view::npos || End < kWritingMark.size()) continue;
        const std::string_view Core = Name.substr(0, End);
        const bool Writing = Core.ends_with(kWritingMark);
        if (!Writing && !Core.ends_with(kCompleteMark)) continue;
        const std::string_view Serial = Core.substr(0, Core.size() - kWritingMark.size());
        const std::size_t Program = Serial.rfind(kProgramMark);
        if (Program == std::string_view::npos || Program == 0) continue;
        if (!ParseSerial(Serial.substr(Program + kProgramMark.size()), Read)) continue;
        Read.Complete = !Writing;
        return Serial.size();
    }
    return std::string_view::npos;
}

std::uint64_t Hashed(std::uint64_t Hash, std::string_view Text) {
    for (const char C : Text)
        Hash = (Hash ^ static_cast<unsigned char>(C)) * kHashStep;
    return (Hash ^ 0xFF) * kHashStep; // a part's end, so that "ab"+"c" differs from "a"+"bc"
}

// The first line of a small file of the system ("": it cannot be read).
std::string FirstLineOf(const char* Path) {
    const int Fd = ::open(Path, O_RDONLY | O_CLOEXEC);
    if (Fd < 0) return "";
    char Text[1024];
    const ssize_t N = ::read(Fd, Text, sizeof Text);
    ::close(Fd);
    if (N <= 0) return "";
    const std::string_view Line(Text, static_cast<std::size_t>(N));
    return std::string(Line.substr(0, Line.find('\n')));
}

// A place word of Hash, in letters and digits.
std::string PlaceWordOf(std::uint64_t Hash) {
    std::string Word;
    for (int I = 0; I < kPlaceChars; ++I) {
        const unsigned Digit = static_cast<unsigned>(Hash >> (I * kPlaceBitsPerChar)) & 31u;
        Word += static_cast<char>(Digit < 26 ? 'a' + Digit : '2' + (Digit - 26));
    }
    return Word;
}

// A word no other process has: where what identifies a place cannot be read, what this process leaves is
// judged by no rule that needs it.
std::string OwnWord(std::string_view Which) {
    timespec Now{};
    ::clock_gettime(CLOCK_REALTIME, &Now);
    return PlaceWordOf(Hashed(kHashStart, std::string(Which) + "/" + std::to_string(::getpid()) + "/" +
                                              std::to_string(Now.tv_nsec) + "/" +
                                              std::to_string(Now.tv_sec)));
}

// The places of this process, as WriterPlace tells them: [0] for a file whose lock is this system's on
// the very file, [1] for one written through a view (a FUSE mount, an overlay), whose lock is the view's.
struct TPlaces {
    std::string Words[2];
};

// The word of this process's namespace, in which its process numbers mean what they say: its identity,
// and where it is not the system's first (whose identity no other ever takes), the start of its first
// process, which tells it from an earlier namespace that ended and whose number it was given again. Where
// that cannot be read (the process file system shown is another namespace's), or the namespace itself,
// the word is this process's own.
std::string SpaceWord() {
    // The identity the system gives its first process namespace, for as long as it runs.
    constexpr ino_t kFirstNamespace = 0xEFFFFFFC;
    struct stat Space {};
    if (::stat("/proc/self/ns/pid", &Space) != 0) return OwnWord("space");
    std::string Identity = std::to_string(Space.st_dev) + ":" + std::to_string(Space.st_ino);
    if (Space.st_ino != kFirstNamespace) {
        char Self[32] = {};
        if (::readlink("/proc/self", Self, sizeof Self - 1) <= 0 || std::to_string(::getpid()) != Self)
            return OwnWord("space");
        // The 22nd field of the first process's status line, counted after its name (which may hold
        // anything): when it started, in the system's ticks since its boot.
        const std::string First = FirstLineOf("/proc/1/stat");
        const std::size_t Named = First.rfind(')');
        if (Named == std::string::npos) return OwnWord("space");
        constexpr int kFirstAfterName = 3, kStartField = 22;
        std::size_t At = Named + 1; // the blank before the first field after the name
        for (int Field = kFirstAfterName; Field < kStartField && At != std::string::npos; ++Field)
            At = First.find(' ', At + 1);
        if (At == std::string::npos) return OwnWord("space");
        Identity += "/" + First.substr(At + 1, First.find(' ', At + 1) - At - 1);
    }
    return PlaceWordOf(Hashed(kHashStart, Identity));
}

TPlaces MakeWriterPlaces() {
    // The boot's identity is the system's, the same in every namespace and container it runs.
    const std::string Boot = FirstLineOf("/proc/sys/kernel/random/boot_id");
    const std::string Space = SpaceWord();
    TPlaces Places;
    for (const int Viewed : {0, 1}) {
        const std::string BootWord =
            Boot.empty() ? OwnWord(Viewed ? "viewed boot" : "boot")
                         : PlaceWordOf(Hashed(Hashed(kHashStart, Boot), Viewed ? "view" : ""));
        Places.Words[Viewed] = BootWord + "-" + Space;
    }
    return Places;
}

const TPlaces& WriterPlaces() {
    // Made again in a process forked since: its namespace may be another.
    static std::mutex Lock;
    static pid_t MadeIn = 0;
    static TPlaces Places;
    const std::lock_guard Guard(Lock);
    if (MadeIn != ::getpid()) {
        Places = MakeWriterPlaces();
        MadeIn = ::getpid();
    }
    return Places;
}

std::atomic<TFileSync> SyncBehindSync{nullptr};
std::atomic<TFileSync> FileFlush{nullptr};

bool SameFile(const struct stat& A, const struct stat& B) {
    return A.st_dev == B.st_dev && A.st_ino == B.st_ino;
}

// How a file system is reached: by this system from a medium of its own, where the lock a process takes on
// a file is this system's, on the very file any process reaches there (a bind mount shows the same
// file); by this system through another's files (overlay), whose locks are the view's; or served by a
// daemon or a server (FUSE, NFS, SMB, or one not known here), which may stop answering.
enum class TReach { Own, Stacked, Served };

TReach ReachOf(const struct statfs& Info) {
    switch (static_cast<unsigned long>(Info.f_type)) {
    case EXT4_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case NILFS_SUPER_MAGIC:
    case REISERFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
    case UDF_SUPER_MAGIC:
        return TReach::Own;
    case OVERLAYFS_SUPER_MAGIC:
        return TReach::Stacked;
    default:
        return TReach::Served;
    }
}

TReach ReachOf(int Fd) {
    struct statfs Info {};
    return ::fstatfs(Fd, &Info) == 0 ? ReachOf(Info) : TReach::Served;
}

// What can be told of the processes that may still write or name the temporary Read, open at Fd: they
// live (or may: kept), they have all ended (its lock is this process's now), or nothing tells (another
// boot's, host's or form's, or, on a file system served by another, another namespace's).
enum class TWriters { Live, Ended, Unjudged };

TWriters WritersOf(int Fd, const TTemporaryName& Read) {
    const std::string_view Own = WriterPlace(false), Viewed = WriterPlace(true);
    const bool Locked = Read.Boot == Own.substr(0, kPlaceChars); // its lock the system's on the file itself
    if (Read.Boot.empty() || (!Locked && Read.Boot != Viewed.substr(0, kPlaceChars)))
        return TWriters::Unjudged;
    const bool OwnSpace = Read.Space == Own.substr(kPlaceChars + 1);
    // In this namespace a process named in it that lives may still write or name it (or its number was
    // given again since: kept all the same).
    if (OwnSpace && (!ProcessEnded(Read.Pid) || (Read.Finisher > 0 && !ProcessEnded(Read.Finisher))))
        return TWriters::Live;
    // Elsewhere its numbers say nothing here. Where its writers locked the file itself and this process
    // sees that file itself too, the lock tells, whichever namespace took it: this system's, held while
    // any of its writers lives (a lock taken through a view lives in the view alone).
    if (!OwnSpace && !(Locked && ReachOf(Fd) == TReach::Own)) return TWriters::Unjudged;
    if (::flock(Fd, LOCK_EX | LOCK_NB) == 0) return TWriters::Ended;
    return errno == EWOULDBLOCK ? TWriters::Live : TWriters::Unjudged;
}

// Removes the entry Name (read as Read) of the open folder Dir where it is a file being written whose
// writers have all ended and that carries the mark of one: the file is opened without following a link,
// judged (its lock taken), and removed only while the name still stands for it.
void RemoveIfDead(int Dir, const std::string& Name, const TTemporaryName& Read) {
    const int Fd = ::openat(Dir, Name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (Fd < 0) return;
    struct stat Held, Named;
    if (::fstat(Fd, &Held) == 0 && S_ISREG(Held.st_mode) && (Held.st_mode & kWritingBit) &&
        WritersOf(Fd, Read) == TWriters::Ended &&
        ::fstatat(Dir, Name.c_str(), &Named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(Held, Named) &&
        (Named.st_mode & kWritingBit))
        ::unlinkat(Dir, Name.c_str(), 0);
    ::close(Fd);
}

// Calls Each with the name of every entry of Folder.
template <typename TEach> void ForEachEntry(const std::string& Folder, TEach&& Each) {
    const std::string Path = NormalizePath(Folder.empty() ? "." : Folder);
    const std::unique_ptr<DIR, int (*)(DIR*)> Listing(::opendir(Path.c_str()), ::closedir);
    if (!Listing) return;
    try {
        while (const dirent* Entry = ::readdir(Listing.get()))
            Each(::dirfd(Listing.get()), std::string_view(Entry->d_name));
    } catch (const std::exception&) {
        // Out of memory: what was not looked at stays.
    }
}

// Removes the files being written in Folder whose writers, of this boot, have ended (see above).
void Sweep(const std::string& Folder) {
    std::vector<std::string> Named;
    const std::string_view Boot = std::string_view(WriterPlace(false)).substr(0, kPlaceChars);
    const std::string_view Viewed = std::string_view(WriterPlace(true)).substr(0, kPlaceChars);
    ForEachEntry(Folder, [&](int, std::string_view Name) {
        TTemporaryName Read;
        if (MarkOf(Name, Read) != std::string_view::npos && !Read.Complete &&
            (Read.Boot == Boot || Read.Boot == Viewed))
            Named.emplace_back(Name);
    });
    if (Named.empty()) return;
    const int Fd =
        ::open(NormalizePath(Folder.empty() ? "." : Folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd < 0) return;
    for (const std::string& Name : Named) {
        TTemporaryName Read;
        if (MarkOf(Name, Read) != std::string_view::npos) RemoveIfDead(Fd, Name, Read);
    }
    ::close(Fd);
}

// The folder of each file is swept once per process by the writers of settings and lists, which
// write often.
void SweepOnce(const std::string& Target) {
    static std::mutex Lock;
    static std::set<std::string> Swept;
    {
        std::lock_guard<std::mutex> Guard(Lock);
        if (!Swept.insert(Target).second) return;
    }
    Sweep(FolderOf(Target));
}

} // namespace

bool AnsweredOnThisMachine(int Fd) {
    return ReachOf(Fd) != TReach::Served;
}

int FlushFileToDisk(int Fd) {
    const TFileSync Flush = FileFlush.load();
    return Flush ? Flush(Fd) : ::fsync(Fd);
}

bool ProcessEnded(pid_t Pid) {
    return Pid > 0 && ::kill(Pid, 0) != 0 && errno == ESRCH;
}

const std::string& WriterPlace(bool ThroughAView) {
    return WriterPlaces().Words[ThroughAView ? 1 : 0];
}

std::string TemporaryFileName(const std::string& Target, unsigned N, bool KeepExtension, pid_t Finisher,
                              bool ThroughAView) {
    const std::string Name = ExtractFileName(Target);
    std::string Ext = KeepExtension ? ExtractFileExt(Name) : std::string();
    const std::string Serial = std::string(kProgramMark) + std::to_string(::getpid()) + "-" +
                               std::to_string(N) + "-" + WriterPlace(ThroughAView) +
                               (Finisher > 0 ? "-" + std::to_string(Finisher) : "") +
                               std::string(kWritingMark);
    // An extension that leaves no room for the program's part (a name a folder takes whole) is not kept:
    // the temporary must be a name the folder takes too.
    if (1 + Serial.size() + Ext.size() > kMaxFileNameBytes) Ext.clear();
    std::string Stem = Name.substr(0, Name.size() - (KeepExtension ? ExtractFileExt(Name).size() : 0));
    if (KeepExtension && Ext.empty()) Stem = Name;
    const std::size_t Fixed = 1 + Serial.size() + Ext.size();
    CutUtf8(Stem, kMaxFileNameBytes - Fixed);
    return ExtractFilePath(Target) + "." + Stem + Serial + Ext;
}

std::string CompleteFileName(const std::string& Temporary) {
    std::string Complete = Temporary;
    const std::size_t Start = NameStartOf(Complete);
    TTemporaryName Read;
    const std::size_t Mark = MarkOf(std::string_view(Complete).substr(Start), Read);
    if (Mark != std::string_view::npos && !Read.Complete)
        Complete.replace(Start + Mark, kWritingMark.size(), kCompleteMark);
    return Complete;
}

bool ReadTemporaryFileName(std::string_view Name, TTemporaryName& Read) {
    return MarkOf(Name, Read) != std::string_view::npos;
}

bool IsTemporaryFileName(const std::string& Name, pid_t& Pid) {
    TTemporaryName Read;
    if (!ReadTemporaryFileName(Name, Read) || Read.Complete) return false;
    Pid = Read.Pid;
    return true;
}

void RemoveDeadTemporaries(const std::string& Folder) {
    Sweep(Folder);
}

TFolderLeftovers LeftoversIn(const std::string& Folder) {
    TFolderLeftovers Found;
    const std::string Path = NormalizePath(Folder.empty() ? "." : Folder);
    const std::string Prefix = Path.ends_with('/') ? Path : Path + "/";
    ForEachEntry(Folder, [&](int Dir, std::string_view Entry) {
        TTemporaryName Read;
        if (!ReadTemporaryFileName(Entry, Read)) return;
        const std::string Name(Entry);
        struct stat Info;
        if (::fstatat(Dir, Name.c_str(), &Info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(Info.st_mode)) return;
        // A file this process may not open is judged by nothing.
        TWriters Writers = TWriters::Unjudged;
        if (const int Fd = ::openat(Dir, Name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
            Fd >= 0) {
            Writers = WritersOf(Fd, Read);
            ::close(Fd);
        }
        if (Writers == TWriters::Live) return;
        // A marked file being written whose writers ended is the sweep's to take.
        if (!Read.Complete && Writers == TWriters::Ended && (Info.st_mode & kWritingBit)) return;
        (Read.Complete && Writers == TWriters::Ended ? Found.Results : Found.Unjudged)
            .push_back(Prefix + Name);
    });
    std::sort(Found.Results.begin(), Found.Results.end());
    std::sort(Found.Unjudged.begin(), Found.Unjudged.end());
    return Found;
}

std::vector<std::string> LeftoversNotes(const TFolderLeftovers& Leftovers) {
    const auto Listed = [](const std::vector<std::string>& Paths) {
        std::string Text;
        for (const std::string& Path : Paths)
            Text += (Text.empty() ? "" : ", ") + Path;
        return Text;
    };
    std::vector<std::string> Notes;
    const bool OneResult = Leftovers.Results.size() == 1;
    if (!Leftovers.Results.empty())
        Notes.push_back((OneResult ? "an earlier result lies here under a hidden name, kept: "
                                   : "earlier results lie here under hidden names, kept: ") +
                        Listed(Leftovers.Results) +
                        (OneResult
                             ? " (its run wrote it whole but did not name it, and may have ended before "
                               "it was all on the disk; rename or move it to keep it where you look for it)"
                             : " (their runs wrote them whole but did not name them, and may have ended "
                               "before they were all on the disk; rename or move them to keep them where "
                               "you look for them)"));
    const bool OneFile = Leftovers.Unjudged.size() == 1;
    if (!Leftovers.Unjudged.empty())
        Notes.push_back((OneFile ? "a file another run began lies here under a hidden name, kept: "
                                 : "files other runs began lie here under hidden names, kept: ") +
                        Listed(Leftovers.Unjudged) + " (this run cannot tell whether a run still writes " +
                        (OneFile ? "it" : "them") +
                        ", nor whether one whose name holds .writing is whole; one whose name holds .written "
                        "was written whole)");
    return Notes;
}

bool StickyFolderBars(const struct stat& Folder, uid_t Owner) {
    const uid_t Me = ::geteuid();
    return (Folder.st_mode & S_ISVTX) && Owner != Me && Owner != Folder.st_uid;
}

namespace {

// Both shorten and number a name where it stands.
void ShortenFileNameIn(std::string& Path, std::size_t MaxBytes, std::size_t KeepFrom) {
    const std::size_t Start = NameStartOf(Path);
    if (Path.size() - Start <= MaxBytes) return;
    std::size_t Ext = ExtLengthOf(Path);
    const std::size_t Stem = Path.size() - Start - Ext;
    if (Ext >= MaxBytes) {
        Path.resize(Path.size() - Ext);
        Ext = 0;
    }
    KeepFrom = std::min(KeepFrom, Stem);
    const std::string_view Head(Path.data() + Start, KeepFrom);
    const std::string_view Tail(Path.data() + Start + KeepFrom, Stem - KeepFrom);
    const std::size_t Room = MaxBytes - Ext;
    if (Tail.size() <= Room) {
        const std::size_t Kept = Utf8CutLength(Head, Room - Tail.size());
        Path.erase(Start + Kept, Head.size() - Kept);
    } else {
        const std::size_t Kept = Utf8CutLength(Tail, Room);
        Path.erase(Start + KeepFrom + Kept, Tail.size() - Kept);
        Path.erase(Start, KeepFrom);
    }
}

void NumberFileNameIn(std::string& Out, const std::string& Path, int N, std::size_t& KeepFrom) {
    const std::size_t Stem = Path.size() - ExtLengthOf(Path);
    KeepFrom = std::min(KeepFrom, Stem - NameStartOf(std::string_view(Path).substr(0, Stem)));
    char Digits[std::numeric_limits<int>::digits10 + 2];
    const std::to_chars_result Number = std::to_chars(Digits, Digits + sizeof Digits, N);
    Out.assign(Path, 0, Stem);
    Out.append(" (").append(Digits, static_cast<std::size_t>(Number.ptr - Digits)).append(")");
    Out.append(Path, Stem, std::string::npos);
}

} // namespace

std::string ShortenFileName(const std::string& Path, std::size_t MaxBytes, std::size_t KeepFrom) {
    std::string Shortened = Path;
    ShortenFileNameIn(Shortened, MaxBytes, KeepFrom);
    return Shortened;
}

std::string NumberedFileName(const std::string& Path, int N, std::size_t& KeepFrom) {
    std::string Numbered;
    NumberFileNameIn(Numbered, Path, N, KeepFrom);
    return Numbered;
}

bool ResolveFileLinks(const std::string& FileName, std::string& Resolved) {
    std::string Path = NormalizePath(FileName);
    for (int Hop = 0; Hop < kMaxLinks; ++Hop) {
        struct stat Info;
        if (::lstat(Path.c_str(), &Info) != 0 || !S_ISLNK(Info.st_mode)) {
            Resolved = Path;
            return true;
        }
        // A link planted in a folder everyone may write is followed only for its owner or the
        // folder's: else another user could point the program's write at any file.
        struct stat Folder;
        if (::stat(FolderOf(Path).c_str(), &Folder) == 0 && (Folder.st_mode & S_IWOTH) &&
            StickyFolderBars(Folder, Info.st_uid)) {
            errno = EACCES;
            return false;
        }
        std::vector<char> Buffer(PATH_MAX);
        const ssize_t N = ::readlink(Path.c_str(), Buffer.data(), Buffer.size());
        if (N <= 0 || static_cast<std::size_t>(N) >= Buffer.size()) {
            Resolved = Path;
            return true;
        }
        const std::string Target(Buffer.data(), static_cast<std::size_t>(N));
        Path = Target.front() == '/' ? Target : ExtractFilePath(Path) + Target;
    }
    errno = ELOOP;
    return false;
}

bool SyncFile(const std::string& FileName) {
    const int Fd = ::open(NormalizePath(FileName).c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0) return false;
    const bool Synced = ::fsync(Fd) == 0;
    const int Error = errno;
    ::close(Fd);
    errno = Error;
    return Synced;
}

namespace {

bool SyncFolderPath(const char* Folder) {
    const int Fd = ::open(Folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd < 0) return false;
    // A file system that cannot flush a folder by itself (EINVAL) keeps its entries with the files.
    const bool Synced = ::fsync(Fd) == 0 || errno == EINVAL;
    const int Error = errno;
    ::close(Fd);
    errno = Error;
    return Synced;
}

// The folder a file (a path in the system's form) lies in, flushed, with nothing allocated.
bool SyncFolderOf(std::string_view Path) {
    const std::size_t Start = NameStartOf(Path);
    char Folder[PATH_MAX] = "./";
    if (Start >= sizeof Folder) {
        errno = ENAMETOOLONG;
        return false;
    }
    if (Start > 0) {
        std::memcpy(Folder, Path.data(), Start);
        Folder[Start] = '\0';
    }
    return SyncFolderPath(Folder);
}

bool MayWritePath(const char* Path) {
    struct stat Info;
    if (::stat(Path, &Info) != 0) return false;
    // The superuser passes every permission check; a file nobody may write is still left alone.
    if (::geteuid() == 0 && !(Info.st_mode & kAnyWriteBits)) return false;
    return ::faccessat(AT_FDCWD, Path, W_OK, AT_EACCESS) == 0;
}

} // namespace

bool SyncFolder(const std::string& Folder) {
    return SyncFolderPath(NormalizePath(Folder).c_str());
}

bool MayWriteFile(const std::string& FileName) {
    return MayWritePath(NormalizePath(FileName).c_str());
}

// Takes a file to the disk while it grows, so that the flush of a large file (its writing back and
// the disk's own cache) runs beside the work that produces it instead of after it. It syncs through a
// descriptor of its own: a write-back failure it meets is still told to the writer's descriptor,
// whose sync alone decides whether the file is whole.
// Its thread owns what it uses, and goes on its own: the writer tells it to stop and lets it go, so
// that a file abandoned while a sync runs on a slow disk is not waited for; the thread closes the
// descriptor once its last sync returns. It touches nothing of the writer's, nor anything the end of
// the process destroys.
class TWholeFileWriter::TSyncBehind {
public:
    // Null where the file cannot be opened again (no /proc) or no thread can start: the writer's own
    // sync then does all of it, as without this.
    static std::unique_ptr<TSyncBehind> Start(int WriterFd) {
        const std::string Self = "/proc/self/fd/" + std::to_string(WriterFd);
        int Fd = ::open(Self.c_str(), O_RDONLY | O_CLOEXEC);
        if (Fd < 0) Fd = ::open(Self.c_str(), O_WRONLY | O_CLOEXEC);
        if (Fd < 0) return nullptr;
        auto Shared = std::make_shared<TShared>(Fd);
        try {
            std::thread Thread(Run, Shared);
            (void)::pthread_setname_np(Thread.native_handle(), kSyncBehindThreadName);
            Thread.detach();
        } catch (const std::system_error&) {
            return nullptr;
        }
        return std::unique_ptr<TSyncBehind>(new TSyncBehind(std::move(Shared)));
    }

    ~TSyncBehind() { Stop(); }

    void Stop() {
        {
            std::lock_guard Lock(FShared->Lock);
            FShared->Ending = true;
        }
        FShared->Wake.notify_all();
    }

    // Waits until the thread has let go of the file: its sync under way returned.
    void WaitUntilClosed() {
        std::unique_lock Lock(FShared->Lock);
        FShared->Wake.wait(Lock, [&] { return FShared->Closed; });
    }

private:
    struct TShared {
        explicit TShared(int Descriptor) : Fd(Descriptor) {}
        ~TShared() { Close(); }
        void Close() {
            std::lock_guard Guard(Lock);
            if (Closed) return;
            ::close(Fd);
            Closed = true;
            Wake.notify_all();
        }
        const int Fd;
        std::mutex Lock;
        std::condition_variable Wake;
        bool Ending = false;
        bool Closed = false;
    };

    explicit TSyncBehind(std::shared_ptr<TShared> Shared) : FShared(std::move(Shared)) {}

    static void Run(const std::shared_ptr<TShared> Shared) {
        Loop(*Shared);
        Shared->Close();
    }

    static void Loop(TShared& Shared) {
        off_t Synced = 0;
        auto Wait = kSyncBehindLook;
        for (;;) {
            {
                std::unique_lock Lock(Shared.Lock);
                if (Shared.Wake.wait_for(Lock, Wait, [&] { return Shared.Ending; })) return;
            }
            struct stat Info;
            if (::fstat(Shared.Fd, &Info) != 0 || Info.st_size - Synced < kSyncBehindBytes) {
                Wait = kSyncBehindLook;
                continue;
            }
            // A failure is for the writer's own sync to tell; nothing more is synced here.
            const TFileSync Sync = SyncBehindSync.load();
            if ((Sync ? Sync(Shared.Fd) : ::fdatasync(Shared.Fd)) != 0) return;
            Synced = Info.st_size;
            Wait = {}; // the file may have grown meanwhile
        }
    }

    std::shared_ptr<TShared> FShared;
};

TWholeFileWriter::TWholeFileWriter(const std::string& FileName, const TWholeFileOptions& Options) {
    // A test's stand-in for the flushes lives in this process only: the file is finished here then.
    const bool StandIn = SyncBehindSync.load() || FileFlush.load();
    Open(FileName, Options, Options.FinishApart && !StandIn);
    if (FFinisher.Pid > 0) {
        // Handed the file it is named in, the finisher holds it (and its lock) from now on. Where it
        // ended meanwhile, or no temporary was made, it is gone (its number stays in the name: a process
        // that ended, as the sweep sees it).
        if (FFd >= 0 && !FInPlace && FPending &&
            HandFinisherTheFile(FFinisher, FFd, FPath, FTarget, NormalizePath(FileName), Options.KeepFrom,
                                Options.SyncBehind)) {
            FNamesItself = AnsweredOnThisMachine(FFd);
            // On a served file system nothing of the finish is this process's: it lets go of the file now,
            // its file system having just answered its making, rather than after its last byte.
            if (!FNamesItself) {
                ::close(FFd);
                FFd = -1;
                return;
            }
        } else {
            EndFinisher();
        }
    }
    if (FFd < 0) return;
    if (Options.SyncBehind && FFinisher.Pid <= 0) FBehind = TSyncBehind::Start(FFd);
}

TWholeFileWriter::TWholeFileWriter(int Fd, const std::string& Temporary, const std::string& Target)
    : FTarget(Target), FPath(Temporary), FTemporary(Temporary), FCompletePath(CompleteFileName(Temporary)),
      FPending(true), FFd(Fd), FMade(Fd >= 0), FMarked(true) {
    // Known by what it is, not by its name: the program that wrote it may have named it since.
    struct stat Handed {};
    if (Fd >= 0 && ::fstat(Fd, &Handed) == 0) {
        FDevice = Handed.st_dev;
        FInode = Handed.st_ino;
    }
}

void TWholeFileWriter::EndFinisher(bool WaitedFor) {
    // No finisher hears the record's word any more: the file is this process's to finish.
    if (FFinishing) FFinishing->NoFinisher(FFd);
    if (WaitedFor) FFinisher.Pid = 0;
    LetFinisherEnd(FFinisher);
    FFinisher = {};
}

bool TWholeFileWriter::OpenAgain() {
    if (FFd >= 0 || !FMade) return FFd >= 0 || Fail(EBADF);
    FFd = ::open(FPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (FFd < 0) return Fail(errno);
    if (!IsFileAt(FPath)) {
        ::close(FFd);
        FFd = -1;
        return Fail(ENOENT);
    }
    (void)::flock(FFd, LOCK_EX | LOCK_NB);
    if (FFinishing) FFinishing->NoFinisher(FFd);
    return true;
}

void TWholeFileWriter::Open(const std::string& FileName, const TWholeFileOptions& Options, bool FinishApart) {
    if (!ResolveFileLinks(FileName, FTarget)) {
        Fail(errno);
        return;
    }
    struct stat Earlier;
    const bool Replaces = ::stat(FTarget.c_str(), &Earlier) == 0;
    // Only a file is replaced: a folder, a device or a pipe under the name stays what it is.
    const bool Regular = !Replaces || S_ISREG(Earlier.st_mode);
    if (!Regular && !Options.MayEndBeside) {
        Fail(S_ISDIR(Earlier.st_mode) ? EISDIR : EINVAL);
        return;
    }
    // A file its owner made read-only, or one the user may not change, is not written over.
    const bool Writable = !Replaces || (Regular && MayWriteFile(FTarget));
    if (!Writable && !Options.MayEndBeside) {
        Fail(EACCES);
        return;
    }
    if (Options.SweepFolder) SweepOnce(FTarget);
    // Never more open to others than the file it replaces, not even for a moment; the writer itself
    // may always write it.
    const mode_t Mode =
        (Replaces && Regular ? (Earlier.st_mode & kAccessBits) : Options.NewFileMode) | S_IWUSR;
    // The finisher first, so that its process is named in the file's name from the start: no sweep takes
    // the file while it lives, whoever looks and however the folder is reached.
    if (FinishApart) FFinisher = StartFinisher();
    // Where the folder is a view (a FUSE mount, an overlay), the file's lock is the view's, which a process
    // reaching the folder another way does not see: its name says so.
    struct statfs Folder {};
    const bool ThroughAView =
        ::statfs(FolderOf(FTarget).c_str(), &Folder) != 0 || ReachOf(Folder) != TReach::Own;
    for (;;) {
        const std::string Temporary =
            TemporaryFileName(FTarget, NextSerial++, Options.KeepExtension, FFinisher.Pid, ThroughAView);
        // A complete result an ended process of this number left keeps its name: the serial goes on.
        struct stat Left;
        if (::lstat(CompleteFileName(Temporary).c_str(), &Left) == 0) continue;
        FFd = ::open(Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, Mode);
        if (FFd >= 0) {
            FMade = true;
            FPath = FTemporary = Temporary;
            FCompletePath = CompleteFileName(Temporary);
            FPending = true;
            break;
        }
        if (errno == EEXIST) continue;
        if ((errno == EACCES || errno == EPERM) && Options.InPlaceFallback && Replaces && Writable) {
            if (!OpenInPlace()) Fail(errno);
            return;
        }
        Fail(errno);
        return;
    }
    // Held while the writer lives: no other process takes it for one whose writer has ended.
    (void)::flock(FFd, LOCK_EX | LOCK_NB);
    if (Replaces && Writable && (Earlier.st_uid != ::geteuid() || Earlier.st_gid != ::getegid()))
        (void)::fchown(FFd, Earlier.st_uid, Earlier.st_gid); // the owner stays where the system allows
    // After the owner: a change of owner clears the set-id bits. The mark of a file being written,
    // where the medium holds it: only a file that carries it is ever swept. A sticky bit of the earlier
    // file is not taken over: it would mean a file being written.
    struct stat Made {};
    (void)::fstat(FFd, &Made);
    const mode_t Bits =
        (Replaces && Writable ? Earlier.st_mode : Made.st_mode) & kPermissionBits & ~kWritingBit;
    FMarked =
        ::fchmod(FFd, Bits | kWritingBit) == 0 && ::fstat(FFd, &Made) == 0 && (Made.st_mode & kWritingBit);
    FDevice = Made.st_dev;
    FInode = Made.st_ino;
}

bool TWholeFileWriter::IsFileAt(const std::string& Path) const {
    struct stat Named;
    return FInode != 0 && ::lstat(Path.c_str(), &Named) == 0 && Named.st_dev == FDevice &&
           Named.st_ino == FInode;
}

bool TWholeFileWriter::Unmark() {
    if (!FMarked) return true;
    struct stat Info;
    if (FFd < 0 || ::fstat(FFd, &Info) != 0) return false;
    if (!(Info.st_mode & kWritingBit)) return !(FMarked = false);
    if (::fchmod(FFd, Info.st_mode & kPermissionBits & ~kWritingBit) != 0) return false;
    FMarked = ::fstat(FFd, &Info) != 0 || (Info.st_mode & kWritingBit);
    return !FMarked;
}

bool TWholeFileWriter::OpenInPlace() {
    FFd = ::open(FTarget.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (FFd < 0) return false;
    FMade = true;
    FPath = FTarget;
    FInPlace = true;
    return true;
}

TWholeFileWriter::~TWholeFileWriter() {
    const int Error = errno;
    EndSyncBehind();
    if (FFd >= 0) ::close(FFd);
    if (FPending) ::unlink(FPath.c_str());
    // Not told the file is complete, the finisher lets go of it and ends.
    EndFinisher();
    errno = Error;
}

void TWholeFileWriter::EndSyncBehind(bool Wait) {
    if (!FBehind) return;
    const std::unique_ptr<TSyncBehind> Ending = std::move(FBehind);
    Ending->Stop();
    if (Wait) Ending->WaitUntilClosed();
}

bool TWholeFileWriter::Fail(int Error) {
    FError = Error;
    FDiskRefused = false;
    errno = Error;
    return false;
}

bool TWholeFileWriter::FailDisk(int Error) {
    Fail(Error);
    FDiskRefused = true;
    return false;
}

bool WriteFileAt(int Fd, std::string_view Bytes, off_t Offset) {
    while (!Bytes.empty()) {
        const ssize_t N = ::pwrite(Fd, Bytes.data(), Bytes.size(), Offset);
        if (N < 0 && errno == EINTR) continue;
        if (N < 0) return false;
        if (N == 0) {
            errno = ENOSPC;
            return false;
        }
        Bytes.remove_prefix(static_cast<std::size_t>(N));
        Offset += N;
    }
    return true;
}

bool TWholeFileWriter::Write(std::string_view Bytes) {
    if (FFd < 0) return Fail(EBADF);
    if (FInPlace) {
        // Nothing of the file changes before the whole new content is known and its space taken.
        FInPlaceBytes.append(Bytes);
        FWritten += Bytes.size();
        return true;
    }
    while (!Bytes.empty()) {
        const ssize_t N = ::write(FFd, Bytes.data(), Bytes.size());
        if (N < 0 && errno == EINTR) continue;
        if (N < 0) return FailDisk(errno);
        if (N == 0) return FailDisk(ENOSPC);
        Bytes.remove_prefix(static_cast<std::size_t>(N));
        FWritten += static_cast<std::uint64_t>(N);
    }
    return true;
}

bool TWholeFileWriter::Sync() {
    if (FFd < 0 && (!FPending || !OpenAgain())) return Fail(EBADF);
    if (!FInPlace && FPending) {
        // The name must still stand for the file: a folder removed meanwhile took it along.
        struct stat Held, Named;
        if (::fstat(FFd, &Held) != 0 || ::lstat(FPath.c_str(), &Named) != 0 || !SameFile(Held, Named))
            return Fail(ENOENT);
    }
    return FlushFileToDisk(FFd) == 0 || FailDisk(errno);
}

bool TWholeFileWriter::Committed(bool Durable) {
    FPending = false;
    return !Durable || SyncFolderOf(FPath) || FailDisk(errno);
}

bool TWholeFileWriter::CommitInPlace(bool Durable) {
    struct stat Info;
    if (::fstat(FFd, &Info) != 0) return Fail(errno);
    const std::string_view Bytes = FInPlaceBytes;
    const auto Old = static_cast<std::size_t>(Info.st_size);
    // The part past the file's end first: it takes the space the new content needs, and where that
    // cannot be had (a full disk, a size limit) the file is cut back to what it was.
    if (Bytes.size() > Old && !WriteFileAt(FFd, Bytes.substr(Old), static_cast<off_t>(Old))) {
        const int Error = errno;
        if (::ftruncate(FFd, static_cast<off_t>(Old)) != 0) FChanged = true;
        return FailDisk(Error);
    }
    // Then the bytes the file had, over blocks it holds already; what was there beyond the new
    // content goes.
    FChanged = true;
    if (!WriteFileAt(FFd, Bytes.substr(0, std::min(Old, Bytes.size())), 0)) return FailDisk(errno);
    if (::ftruncate(FFd, static_cast<off_t>(Bytes.size())) != 0) return FailDisk(errno);
    FInPlaceBytes.clear();
    FInPlaceBytes.shrink_to_fit();
    return !Durable || ::fsync(FFd) == 0 || FailDisk(errno);
}

bool TWholeFileWriter::Complete() {
    // Told already: the finisher names it, and this process makes no further call for it.
    if (FFinisher.Pid > 0 && FComplete) return true;
    if (FFinisher.Pid > 0 && FPending) {
        // The proof first, here, right after the last byte, where the file system is one this machine
        // answers itself: one call, with no wait for another process to be run (on a busy machine that
        // wait is the scheduler's to give). On a served one (a share, a daemon's), whose daemon may stop
        // answering at any call, the finisher takes the name: this process makes no call there, not even
        // the close of its descriptor (a served file system's close waits for its daemon, and nothing
        // ends a process waiting so), which stays open until the finisher let go of the file. Then the
        // finisher is told, which does every slow thing after. Where the folder refused the name, the
        // finisher tries it again and takes the mark off.
        const bool Named = FNamesItself && RenamePath(FPath.c_str(), FCompletePath.c_str(), false);
        if (Named) {
            FPath = FCompletePath;
            (void)Unmark();
            if (FFinishing) FFinishing->Completed(FPath, true);
        }
        if (TellFinisherComplete(FFinisher.Socket, FFinishing, !Named)) {
            FComplete = true;
            return true;
        }
        // The finisher ended before it heard (killed): the file is finished here (open again where this
        // process had let go of it).
        EndFinisher();
        FComplete = Named;
        if (!OpenAgain()) return false;
    }
    EndSyncBehind();
    if (FPending && !FInPlace && !OpenAgain()) return false;
    if (FFd < 0 || !FPending || FInPlace) return Fail(FFd < 0 ? EBADF : ENOENT);
    if (FComplete) return true;
    // Never over another file (the serial skipped the names ended processes of this number left).
    // Named already: by the program that wrote it, where this is the process that finishes it.
    FComplete = IsFileAt(FCompletePath);
    int Error = 0;
    if (!FComplete) {
        FComplete = RenamePath(FPath.c_str(), FCompletePath.c_str(), false);
        Error = errno;
    }
    if (FComplete) FPath = FCompletePath;
    // Complete, by its name or, where the folder refused that, by the mark it no longer carries.
    (void)Unmark();
    if (FFinishing) FFinishing->Completed(FPath, FComplete);
    return FComplete || Fail(Error);
}

bool TWholeFileWriter::Commit(bool Durable) {
    EndSyncBehind();
    if (FFd < 0 && (!FPending || !OpenAgain())) return Fail(EBADF);
    if (FInPlace) return CommitInPlace(Durable);
    if (!FPending) return Fail(ENOENT);
    if (Durable && !Sync()) return false;
    struct stat Earlier;
    if (::stat(FTarget.c_str(), &Earlier) == 0 &&
        (!S_ISREG(Earlier.st_mode) || !MayWritePath(FTarget.c_str())))
        return Fail(S_ISDIR(Earlier.st_mode) ? EISDIR : EACCES);
    // Whole: no file under a name of the user's carries the mark of one being written.
    (void)Unmark();
    Renaming(FTarget);
    if (!Renamed(::rename(FPath.c_str(), FTarget.c_str()) == 0, FTarget)) return Fail(errno);
    FCommitted = true;
    return Committed(Durable);
}

bool TWholeFileWriter::CommitBeside(const std::string& Name, bool Durable) {
    EndSyncBehind();
    if (!FPending) return Fail(FMade ? ENOENT : EBADF);
    if (!OpenAgain()) return false;
    // A name in the system's form already is taken as it stands.
    const bool Plain = Name.find('\\') == std::string::npos;
    const std::string Converted = Plain ? std::string() : NormalizePath(Name);
    const std::string& To = Plain ? Name : Converted;
    (void)Unmark();
    Renaming(To);
    if (!Renamed(RenamePath(FPath.c_str(), To.c_str(), false), To)) return Fail(errno);
    return Committed(Durable);
}

void TWholeFileWriter::Renaming(const std::string& Name) {
    if (FFinishing) FFinishing->Naming(Name);
}

bool TWholeFileWriter::Renamed(bool Done, const std::string& Name) {
    const int Error = errno;
    if (Done) FPath = Name;
    FNamed = FNamed || Done;
    if (FFinishing) FFinishing->Named(Done);
    errno = Error;
    return Done;
}

bool TWholeFileWriter::Leave() {
    EndSyncBehind();
    if (!FPending) return true;
    (void)OpenAgain();
    FPending = false;
    // The folder refused every name (made read-only meanwhile): kept by its complete name, or else by
    // the mark of a file being written it no longer carries, where the medium let it go.
    return Unmark() || FComplete;
}

void TWholeFileWriter::Abandon() {
    EndSyncBehind();
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
    if (FPending) ::unlink(FPath.c_str());
    FPending = false;
}

void TWholeFileWriter::LetGoOfHandle() {
    EndSyncBehind(true);
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
}

bool TWholeFileWriter::Refind() {
    // A renaming to the complete name cut between its link and its unlink (where the file system refuses
    // RENAME_NOREPLACE) left the file under both names: the step is ended, the complete name kept.
    if (FTemporary != FCompletePath && IsFileAt(FTemporary) && IsFileAt(FCompletePath))
        (void)::unlink(FTemporary.c_str());
    for (const std::string& Name : {FPath, FCompletePath, FTemporary, FTarget})
        if (IsFileAt(Name)) {
            FPath = Name;
            FComplete = Name == FCompletePath;
            return OpenAgain();
        }
    // Another name in its folder: one beside the name asked for.
    std::string Found;
    const std::string Folder = FolderOf(FTarget);
    ForEachEntry(Folder, [&](int Dir, std::string_view Entry) {
        struct stat Info;
        if (Found.empty() && Entry != "." && Entry != ".." &&
            ::fstatat(Dir, std::string(Entry).c_str(), &Info, AT_SYMLINK_NOFOLLOW) == 0 &&
            Info.st_dev == FDevice && Info.st_ino == FInode)
            Found = (Folder.ends_with('/') ? Folder : Folder + "/") + std::string(Entry);
    });
    if (Found.empty()) return Fail(ENOENT);
    FPath = Found;
    FComplete = false;
    return OpenAgain();
}

void TWholeFileWriter::FinishedAt(const std::string& Path) {
    EndSyncBehind();
    FPending = false;
    FComplete = true;
    if (!Path.empty()) FPath = Path;
    FCommitted = FPath == FTarget;
}

void SetSyncBehindForTesting(TFileSync Sync) {
    SyncBehindSync = Sync;
}

void SetFileFlushForTesting(TFileSync Flush) {
    FileFlush = Flush;
}

TKeptFile KeepFinishedFile(TWholeFileWriter& Writer, const std::string& Final, std::size_t KeepFrom) {
    TKeptFile Kept;
    const std::string Asked = NormalizePath(Final);
    std::string Beside; // a shortened or numbered name, made where it is tried
    // Kept from every sweep by its name from now on, before it is taken to the disk, which may not
    // return (a share gone away): the program may end meanwhile.
    (void)Writer.Complete();
    // It must still be there, and on the disk, before it replaces an earlier file.
    if (Writer.Commit(true)) {
        Kept.Place = TKeptFile::Named;
        Kept.Path = Asked;
        return Kept;
    }
    // What the disk refused (a flush failed: a full disk or quota, a failing device) is not whole
    // there, and no other name is tried for it, as if the name were the trouble. It goes, unless it
    // took a name already and only its folder's entry failed to flush.
    const auto Refused = [&] {
        Kept.Place = TKeptFile::Unwritten;
        Kept.Error = Writer.Error();
        if (Writer.TookName())
            Kept.Path = Writer.Path();
        else
            Writer.Abandon();
    };
    Kept.Error = Writer.Error();
    // Gone with its folder: there is nothing whole to keep.
    if (Kept.Error == ENOENT || Writer.InPlace()) {
        Writer.Abandon();
        return Kept;
    }
    if (Writer.DiskRefused()) {
        Refused();
        return Kept;
    }
    // Whether the file took the name Beside, or the disk refused it there: its place is settled.
    const auto TriedBeside = [&] {
        if (!Writer.CommitBeside(Beside)) return Writer.DiskRefused();
        Kept.Place = TKeptFile::Renamed;
        Kept.Path = Writer.Path();
        return true;
    };
    const auto Settle = [&] {
        if (Kept.Place != TKeptFile::Renamed) Refused();
    };
    if (Kept.Error == ENAMETOOLONG) {
        Beside = Asked;
        ShortenFileNameIn(Beside, kMaxFileNameBytes, KeepFrom);
        if (TriedBeside()) {
            Settle();
            return Kept;
        }
    }
    for (int N = 2; N <= kMaxBesideNumber; ++N) {
        std::size_t From = KeepFrom;
        NumberFileNameIn(Beside, Asked, N, From);
        ShortenFileNameIn(Beside, kMaxFileNameBytes, From);
        if (TriedBeside()) {
            Settle();
            return Kept;
        }
        if (Writer.Error() != EEXIST) break;
    }
    // The folder takes no new name (it became read-only, say): the result stays where it was written.
    Kept.Place = TKeptFile::Left;
    Kept.Marked = Writer.Leave();
    Kept.Path = Writer.Path();
    return Kept;
}

std::string UnmarkedResultNote() {
    return ", which still carries the mark of a file being written (its medium refused to take it off): "
           "the next run in the folder it lies in takes it under this name; rename it to keep it";
}

std::string UnfinishedFileNote(const std::string& Name, bool Earlier) {
    return Name + (Earlier ? " was not finished: the earlier file stays as it was"
                           : " was not finished and was removed");
}

std::string TKeptFile::Note(const std::string& Asked) const {
    const std::string Name = ExtractFileName(Asked);
    const std::string Why = SysErrorMessage(Error);
    std::string Told;
    switch (Place) {
    case Renamed:
        Told = Error == ENAMETOOLONG ? Name + " is too long for a file name: written as " + Path
                                     : Name + " could not be replaced (" + Why + "): written as " + Path;
        break;
    case Left:
        Told = Name + " could not be given its name (" + Why + "): the result is in " + Path +
               (Marked ? "" : UnmarkedResultNote());
        break;
    case Unwritten:
        Told = Name + " could not be written to the disk: " + Why +
               (Path.empty() ? "; the incomplete file was removed"
                             : "; it is kept as " + Path + " but may be incomplete");
        break;
    default:
        break;
    }
    if (FinisherEnd.empty()) return Told;
    const std::string Instead = "the process that finished " + Name + " " + FinisherEnd +
                                " before it was done: the program finished it";
    return Told.empty() ? Instead : Told + " (" + Instead + ")";
}
