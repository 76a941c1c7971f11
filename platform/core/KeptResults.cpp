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

namespace {

constexpr const char* kListPath = "/vantlor/kept-results";
// What the earlier list's path becomes once the list moved: a link to the records' folder, its
// neighbour, which earlier releases do not follow.
constexpr const char* kMovedListLink = "kept";
// An earlier list is a few lines per kept result; one larger than this is no list of this program's
// (a million entries would cost every run seconds), and is not read.
constexpr std::size_t kMaxListBytes = std::size_t{4} << 20;
// A record is one line: a path and a few numbers.
constexpr std::size_t kMaxRecordBytes = 16 * 1024;
// How much of a file's beginning and of its end the fingerprint reads.
constexpr std::size_t kFingerprintBlock = 64 * 1024;
// Asks statx for a mount's number that the system never gives another mount while it runs
// (STATX_MNT_ID_UNIQUE, which older headers lack; older systems leave it unanswered).
constexpr unsigned kStatxUniqueMount = 0x4000;
// Where the system tells the number of its present run, new at each start.
constexpr const char* kSystemRunFile = "/proc/sys/kernel/random/boot_id";

std::atomic<std::uintmax_t> IdentityShift{0};
std::atomic<TLookAtFile> LookAtFile{nullptr};
std::atomic<bool> UniqueMountsHidden{false};
thread_local std::string LastTrouble;

std::uintmax_t Shifted(std::uintmax_t Number) {
    return Number + IdentityShift.load();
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
    std::string Read;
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
        Read.append(Block.data(), Got);
    }
    return HexOf(RecordKey(Read));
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
        return N > 0 ? HexOf(RecordKey(std::string_view(Text, static_cast<std::size_t>(N)))) : std::string();
    }();
    return Run;
}

// The folder Folder as the records know it, where it is the folder of a file on Device: not known where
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

bool NotRemembered(int Error, const std::string& Why) {
    LastTrouble = Why;
    errno = Error;
    return false;
}

// What stands at a recorded file's path now.
TListedFile LookAt(const std::string& Path) {
    const TLookAtFile Look = LookAtFile.load();
    struct stat Now;
    if ((Look ? Look(Path.c_str(), &Now) : ::lstat(Path.c_str(), &Now)) == 0) return TListedFile::There;
    return errno == ENOENT ? TListedFile::Gone : TListedFile::Unknown;
}

// The entry of the file with Info, named Kept (an absolute path), without its content's fingerprint;
// with its folder as the system tells it where WithFolder.
TKeptEntry EntryOf(const struct stat& Info, const std::string& Kept, bool WithFolder = true) {
    TKeptEntry Entry;
    Entry.Device = Shifted(Info.st_dev);
    Entry.Inode = Shifted(Info.st_ino);
    Entry.Size = Info.st_size;
    if (WithFolder) Entry.Folder = FolderSeen(ExtractFilePath(Kept), Info.st_dev);
    Entry.Path = Kept;
    return Entry;
}

// The entries of a record's text (or of a list's); false where a line is none of the formats.
bool EntriesOf(std::string_view Text, std::vector<TKeptEntry>& Entries) {
    Entries.clear();
    while (!Text.empty()) {
        const std::size_t End = Text.find('\n');
        TKeptEntry Entry;
        if (!ParseKeptEntry(Text.substr(0, End), Entry)) return false;
        Entries.push_back(std::move(Entry));
        if (End == std::string_view::npos) break;
        Text.remove_prefix(End + 1);
    }
    return !Entries.empty();
}

std::string RecordsTrouble(const std::string& What, const std::string& Cause) {
    return "the records of kept results " + KeptRecordsFolder() + " " + What + ": " + Cause;
}

// What the user is told of a folder of records that cannot be read, from the error its opening met.
std::string ReadingCause(int Error) {
    return Error == ELOOP   ? "is a symbolic link, which is not followed"
           : Error == EFBIG ? "holds more files than records can be"
                            : SysErrorMessage(Error);
}

// Removes the records of Kept's folder whose file is gone from there (KeptEntryGoes), but for Own
// (its name among them): only those records are read, as that folder is there, being written.
void RemoveRecordsGone(int Records, const TKeptEntry& Kept, const std::string& Own) {
    // Where the folder is not known, no record can be told to be its own.
    if (!Kept.Folder.Known()) return;
    const std::string Here = ExtractFilePath(Kept.Path);
    const std::uint64_t Key = RecordKey(Here);
    const TDescriptor Dir(OpenRecordsFolder(Records, FolderRecords(Key), false));
    std::vector<TRecordEntry> Found;
    std::vector<std::string> Lists;
    if (Dir.Get() < 0 || !ListRecords(Dir.Get(), true, Found, Lists)) return;
    for (const TRecordEntry& Record : Found) {
        if (Record.Record.Kind != TRecordKind::Kept || Record.Entry == Own) continue;
        std::string Text;
        std::vector<TKeptEntry> Entries;
        if (!ReadRecordFile(Dir.Get(), Record.Entry, kMaxRecordBytes, Text).Why.empty() ||
            !EntriesOf(Text, Entries))
            continue;
        const bool Goes = std::all_of(Entries.begin(), Entries.end(), [&](const TKeptEntry& Entry) {
            return KeptEntryGoes(Entry, Here, Kept.Folder, [&](const std::string& Path) {
                // That name now stands for the result kept.
                return Path == Kept.Path ? TListedFile::Gone : LookAt(Path);
            });
        });
        if (!Goes) continue;
        RecordStepForTesting(TRecordStep::Removing, Record.Entry.c_str());
        // The record itself, which the sweep reads, goes last.
        ::unlinkat(Dir.Get(), Record.Entry.c_str(), 0);
        ::unlinkat(Records, MainRecordName(Key, Record.Record).c_str(), 0);
    }
}

// Names Record for the file Path (absolute) and makes the folder of its folder's records; false with
// errno where that cannot be made.
bool NameRecord(int Records, const std::string& Path, TKeptRecord& Record) {
    const TRecordNames Names = NewRecordNames(Path, TRecordKind::Kept);
    if (const TDescriptor Dir(OpenRecordsFolder(Records, ExtractFileDir(Names.ByFolder), true));
        Dir.Get() < 0)
        return false;
    const std::string Folder = KeptRecordsFolder() + "/";
    Record.Path = Folder + Names.Main;
    Record.Also = Folder + Names.ByFolder;
    Record.Temporary = RecordTemporary(Record.Path);
    Record.Made = false;
    return true;
}

// Writes Text as Record, named already, in the records' folder open at Records (for good where
// Durable); false with errno.
bool PlaceRecord(int Records, TKeptRecord& Record, const std::string& Text, bool Durable = true) {
    const std::string Name = ExtractFileName(Record.Path);
    const std::string Also = Record.Also.substr(KeptRecordsFolder().size() + 1);
    const std::string Temporary = ExtractFileName(RecordTemporary(Record.Path));
    // The folder of its folder's records may have gone, emptied by another run, since it was named.
    (void)TDescriptor(OpenRecordsFolder(Records, ExtractFileDir(Also), true));
    if (!WriteRecordWhole(Records, Temporary.c_str(), Name.c_str(), Also.c_str(), Text, Durable))
        return false;
    Record.Made = true;
    return true;
}

// Moves the earlier releases' list among the records, and makes its path a link to their folder;
// where nothing stands there, the link alone. Earlier releases write the list under the lock of its
// folder: it moves only while none does. The list is linked there, the same file, so that whatever
// such a release still writes into it lands there too (a copy where the file system links no files);
// only then does its path change. Whatever else stands at its path stays.
void MoveEarlierList(int Records) {
    const std::string List = KeptResultsFileName();
    struct stat Info;
    if (::lstat(List.c_str(), &Info) != 0) {
        if (errno == ENOENT) (void)::symlink(kMovedListLink, List.c_str());
        return;
    }
    if (!S_ISREG(Info.st_mode)) return;
    const TDescriptor Lock(::open(ExtractFileDir(List).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (Lock.Get() < 0 || ::flock(Lock.Get(), LOCK_EX | LOCK_NB) != 0) return;
    const TDescriptor Earlier(OpenRecordsFolder(Records, kEarlierLists, true));
    if (Earlier.Get() < 0 || ::lstat(List.c_str(), &Info) != 0 || !S_ISREG(Info.st_mode)) return;
    const std::string Moved =
        "earlier-" + std::to_string(Info.st_dev) + "-" + std::to_string(Info.st_ino) + ".list";
    if (::linkat(AT_FDCWD, List.c_str(), Earlier.Get(), Moved.c_str(), 0) != 0 && errno != EEXIST) {
        std::string Text;
        const std::string Temporary = ExtractFileName(RecordTemporary(Moved));
        if (!ReadRecordFile(AT_FDCWD, List, kMaxListBytes, Text).Why.empty() ||
            !WriteRecordWhole(Earlier.Get(), Temporary.c_str(), Moved.c_str(), "", Text, true))
            return;
    }
    const std::string Link = RecordTemporary(List);
    if (::symlink(kMovedListLink, Link.c_str()) != 0) return;
    if (::rename(Link.c_str(), List.c_str()) != 0) ::unlink(Link.c_str());
}

bool Remember(int Fd, const std::string& Path, TKeptRecord& Record) {
    struct stat Info;
    if (::fstat(Fd, &Info) != 0) {
        const int Error = errno;
        return NotRemembered(Error, "the result cannot be looked at: " + SysErrorMessage(Error));
    }
    if (KeptRecordsFolder().empty())
        return NotRemembered(ENOENT, "no state folder for the records of kept results ($HOME is not set)");
    // Each cause is taken from the call that failed, before another call may change errno.
    const auto Refused = [&](int Error) {
        return NotRemembered(Error, RecordsTrouble("cannot be written", SysErrorMessage(Error)));
    };
    // Its folder and its content are read first, before anything is written.
    TKeptEntry Kept = EntryOf(Info, ExpandFileName(Path));
    Kept.Fingerprint = FingerprintOfKept(Fd, Kept.Path, Info);
    const TDescriptor Records(OpenRecordsFolder(true));
    if (Records.Get() < 0 || (Record.Path.empty() && !NameRecord(Records.Get(), Kept.Path, Record)))
        return Refused(errno);
    MoveEarlierList(Records.Get());
    if (!PlaceRecord(Records.Get(), Record, KeptEntryLine(Kept))) return Refused(errno);
    RemoveRecordsGone(Records.Get(), Kept, ExtractFileName(Record.Also));
    return true;
}

// Whether Text (lists' lines, each ending in a line break) holds an entry that stands for the file
// Name found in Here: only the lines that end in the name are read.
bool ListsHold(const std::string& Text, const std::string& Here, const std::string& Name,
               const TFoundFile& Found, const std::function<std::string()>& Fingerprint) {
    const std::string Tail = "/" + EscapedKeptPath(Name) + "\n";
    for (std::size_t At = 0; At < Text.size();) {
        const void* Hit = ::memmem(Text.data() + At, Text.size() - At, Tail.data(), Tail.size());
        if (!Hit) return false;
        const std::size_t End =
            static_cast<std::size_t>(static_cast<const char*>(Hit) - Text.data()) + Tail.size();
        const std::size_t Start = Text.rfind('\n', End - Tail.size());
        const std::size_t From = Start == std::string::npos ? 0 : Start + 1;
        TKeptEntry Entry;
        if (ParseKeptEntry(std::string_view(Text).substr(From, End - 1 - From), Entry) &&
            KeptEntryHolds(Entry, Here, Found, Fingerprint))
            return true;
        At = End;
    }
    return false;
}

// Adds the list read at Dir/Name to Lists; "" or why it cannot be read.
std::string AddList(int Dir, const std::string& Name, std::string& Lists) {
    std::string Text;
    const TUnread Unread = ReadRecordFile(Dir, Name, kMaxListBytes, Text);
    if (!Unread.Why.empty()) return Unread.Why;
    // A list cut inside a line (a full disk) still ends its last entry there.
    if (!Text.empty() && Text.back() != '\n') Text += '\n';
    Lists += Text;
    return "";
}

// Whether the earlier list's path is the link it becomes once the list moved.
bool ListMoved(const std::string& List) {
    char Target[16];
    const ssize_t N = ::readlink(List.c_str(), Target, sizeof Target);
    return N >= 0 && std::string_view(Target, static_cast<std::size_t>(N)) == kMovedListLink;
}

} // namespace

std::string KeptResultsFileName() {
    const std::string Records = KeptRecordsFolder();
    return Records.empty() ? "" : ExtractFileDir(ExtractFileDir(Records)) + kListPath;
}

bool PrepareKeptRecord(int Fd, const std::string& Path, TKeptRecord& Record) {
    try {
        struct stat Info;
        const TDescriptor Records(OpenRecordsFolder(true));
        if (Records.Get() < 0 || ::fstat(Fd, &Info) != 0) return false;
        const TKeptEntry Entry = EntryOf(Info, ExpandFileName(Path));
        if (!NameRecord(Records.Get(), Entry.Path, Record)) return false;
        Record.Text = KeptEntryLine(Entry);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool RememberKeptResult(int Fd, const std::string& Path, TKeptRecord* Record) {
    LastTrouble.clear();
    try {
        TKeptRecord Mine;
        return Remember(Fd, Path, Record ? *Record : Mine);
    } catch (const std::exception& Error) {
        return NotRemembered(ENOMEM, RecordsTrouble("cannot be written", Error.what()));
    }
}

void ForgetKeptResult(TKeptRecord& Record) {
    if (!Record.Made) return;
    RecordStepForTesting(TRecordStep::Removing, Record.Path.c_str());
    // The record itself, which the sweep reads, goes last.
    ::unlink(Record.Also.c_str());
    ::unlink(Record.Path.c_str());
    Record.Made = false;
    const TDescriptor Records(OpenRecordsFolder(false));
    if (Records.Get() >= 0)
        RemoveEmptyRecordsFolder(Records.Get(), ExtractFileName(ExtractFileDir(Record.Also)));
}

bool RecordKeptEntry(const TKeptEntry& Entry) {
    try {
        const TDescriptor Records(OpenRecordsFolder(true));
        TKeptRecord Record;
        return Records.Get() >= 0 && NameRecord(Records.Get(), Entry.Path, Record) &&
               PlaceRecord(Records.Get(), Record, KeptEntryLine(Entry), false);
    } catch (const std::exception&) {
        errno = ENOMEM;
        return false;
    }
}

std::string KeptResultsTrouble() {
    return LastTrouble;
}

std::string RecordLeftMark(int Fd, const std::string& Name) {
    try {
        struct stat Info;
        const TDescriptor Records(OpenRecordsFolder(true));
        if (Records.Get() < 0 || ::fstat(Fd, &Info) != 0) return "";
        // The name's folder is the file's: it is not asked of the system.
        const TKeptEntry Entry = EntryOf(Info, ExpandFileName(Name), false);
        const std::string Record = NewRecordNames(Entry.Path, TRecordKind::Mark).ByFolder;
        const TDescriptor Dir(OpenRecordsFolder(Records.Get(), ExtractFileDir(Record), true));
        const std::string Temporary = ExtractFileName(RecordTemporary(Record));
        // Only a mark's removal rests on it, which a crash may cost: it is not taken to the disk.
        if (Dir.Get() < 0 || !WriteRecordWhole(Dir.Get(), Temporary.c_str(), ExtractFileName(Record).c_str(),
                                               "", KeptEntryLine(Entry), false))
            return "";
        return KeptRecordsFolder() + "/" + Record;
    } catch (const std::exception&) {
        return "";
    }
}

void ForgetLeftMark(const std::string& Record) {
    if (!Record.empty()) ::unlink(Record.c_str());
}

void ClearLeftMarks(const std::string& Folder) {
    try {
        const std::string Here = IncludeTrailingPathDelimiter(ExpandFileName(Folder));
        const std::string Marks = FolderRecords(RecordKey(Here));
        const TDescriptor Records(OpenRecordsFolder(false));
        const TDescriptor Dir(Records.Get() < 0 ? -1 : OpenRecordsFolder(Records.Get(), Marks, false));
        std::vector<TRecordEntry> Found;
        std::vector<std::string> Lists;
        if (Dir.Get() < 0 || !ListRecords(Dir.Get(), true, Found, Lists)) return;
        for (const TRecordEntry& Record : Found) {
            if (Record.Record.Kind != TRecordKind::Mark) continue;
            std::string Text;
            std::vector<TKeptEntry> Entries;
            if (ReadRecordFile(Dir.Get(), Record.Entry, kMaxRecordBytes, Text).Why.empty() &&
                EntriesOf(Text, Entries)) {
                for (const TKeptEntry& Entry : Entries) {
                    if (ExtractFilePath(Entry.Path) != Here) continue;
                    // Only the very file that was marked, and only where it is this user's.
                    const TDescriptor File(
                        ::open(Entry.Path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
                    struct stat Info;
                    if (File.Get() >= 0 && ::fstat(File.Get(), &Info) == 0 && S_ISREG(Info.st_mode) &&
                        Shifted(Info.st_dev) == Entry.Device && Shifted(Info.st_ino) == Entry.Inode &&
                        Info.st_uid == ::geteuid())
                        UnmarkKeptNow(File.Get());
                }
            }
            // While its process lives, the name may be about to take the marked file.
            if (ProcessEnded(Record.Record.Process)) ::unlinkat(Dir.Get(), Record.Entry.c_str(), 0);
        }
        RemoveEmptyRecordsFolder(Records.Get(), Marks);
    } catch (const std::exception&) {
        // Out of memory: the marks stay.
    }
}

void TKeptResults::Read() {
    const std::string List = KeptResultsFileName();
    if (List.empty()) return;
    // The earlier list first: once it moved, its path is a link, and the list is among the records.
    std::string Why = AddList(AT_FDCWD, List, FLists);
    if (!Why.empty() && !ListMoved(List)) {
        FBlind = true;
        FTrouble = "the list of kept results " + List + " cannot be read: " + Why;
        return;
    }
    const TDescriptor Records(OpenRecordsFolder(false));
    if (Records.Get() < 0 && errno == ENOENT) return;
    const TDescriptor Earlier(Records.Get() < 0 ? -1
                                                : OpenRecordsFolder(Records.Get(), kEarlierLists, false));
    std::vector<TRecordEntry> Found;
    std::vector<std::string> Lists, Unused;
    if (Records.Get() < 0 || (Earlier.Get() < 0 && errno != ENOENT) ||
        (Earlier.Get() >= 0 && !ListRecords(Earlier.Get(), false, Found, Lists)) ||
        !ListRecords(Records.Get(), false, FRecords, Unused)) {
        FBlind = true;
        FTrouble = RecordsTrouble("cannot be read", ReadingCause(errno));
        return;
    }
    for (const std::string& Each : Lists)
        if (Why = AddList(Earlier.Get(), Each, FLists); !Why.empty()) {
            FBlind = true;
            FTrouble = RecordsTrouble("cannot be read", std::string(kEarlierLists) + "/" + Each + " " + Why);
            return;
        }
}

bool TKeptResults::RecordsHold(const std::string& Here, const std::string& Name, const TFoundFile& Found,
                               const std::function<std::string()>& Fingerprint) {
    const std::uint64_t Key = RecordKey(Name);
    const std::string Folder = KeptRecordsFolder() + "/";
    for (const TRecordEntry& Record : FRecords) {
        if (Record.Record.Kind != TRecordKind::Kept || Record.Record.Name != Key) continue;
        std::string Text;
        std::vector<TKeptEntry> Entries;
        TUnread Unread = ReadRecordFile(AT_FDCWD, Folder + Record.Entry, kMaxRecordBytes, Text);
        // Gone meanwhile: its result took a name.
        if (Unread.Error == ENOENT) continue;
        if (Unread.Why.empty() && !EntriesOf(Text, Entries)) Unread.Why = "holds no entry";
        // What cannot be judged keeps every temporary of that name.
        if (!Unread.Why.empty()) {
            if (FTrouble.empty())
                FTrouble = RecordsTrouble("cannot be read", Record.Entry + " " + Unread.Why);
            return true;
        }
        for (const TKeptEntry& Entry : Entries)
            if (ExtractFileName(Entry.Path) == Name && KeptEntryHolds(Entry, Here, Found, Fingerprint))
                return true;
    }
    return false;
}

bool TKeptResults::Holds(const std::string& Folder, const std::string& Name, int Fd,
                         const struct stat& Info) noexcept {
    try {
        if (!FRead) {
            FRead = true;
            Read();
        }
        // What cannot be judged stays.
        if (FBlind) return true;
        const std::string Here = ExtractFilePath(ExpandFileName(IncludeTrailingPathDelimiter(Folder) + Name));
        const TFoundFile Found{Shifted(Info.st_dev), Shifted(Info.st_ino), Info.st_size, Info.st_mtim.tv_sec,
                               Info.st_mtim.tv_nsec};
        std::string Fingerprint;
        const std::function<std::string()> FoundFingerprint = [&] {
            if (Fingerprint.empty()) Fingerprint = FingerprintOf(Fd, Info.st_size);
            return Fingerprint;
        };
        return ListsHold(FLists, Here, Name, Found, FoundFingerprint) ||
               RecordsHold(Here, Name, Found, FoundFingerprint);
    } catch (const std::exception& Error) {
        FTrouble = RecordsTrouble("cannot be read", Error.what());
        FBlind = true;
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
