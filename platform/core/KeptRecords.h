#pragma once
// The folder of the program's records, in the user's state folder: one small file for each result it
// keeps (KeptResults.h) and one for each mark of a kept result it may leave on a file's own name
// (WholeFile.h). A record is made whole (written under a temporary name, then linked to its names,
// which it never leaves) and removed whole; no record is ever written again, cut short or moved. So
// whatever runs of the program do at once (tools and windows, any mix, one of them in a signal's
// handler), no run can take away a record another made, a write that failed part-way leaves nothing,
// and one record is made once whoever makes it.
// A kept result's record has two names, so that a look reads only the records it is about: the record
// itself, "FOLDER-NAME-UNIQUE.kept" in the records' folder, which the sweep reads (made first and
// removed last); and a second, "f-FOLDER/NAME-UNIQUE.kept", among the records of its file's folder,
// which a keep in that folder reads. FOLDER and NAME are hashes of the file's folder and of its name,
// UNIQUE a random number. A mark's record stands among its folder's alone, with the process that may
// leave the mark: "f-FOLDER/NAME-UNIQUE-PID.mark". A folder's folder goes, once it is empty, with the
// sweep of that folder. Where the state folder's file system links no files, a record takes its first
// name by renaming, and has no second. The lists of earlier releases stand in "earlier". Whatever else stands
// in the folders is left alone; whatever stands at their paths other than a folder is a folder that cannot be
// read, never followed or written over.
#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

// Closes a descriptor on every way out, leaving errno as it was.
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

// "<state folder>/vantlor/kept", the state folder being $XDG_STATE_HOME or ~/.local/state; "" where
// neither can be told.
std::string KeptRecordsFolder();

// The hash of a folder's path (ending in a path delimiter) or of a file's name, as record names hold
// them.
std::uint64_t RecordKey(std::string_view Text);

// The folder, in the records' folder, of the records of a folder; and that of the earlier lists.
std::string FolderRecords(std::uint64_t FolderKey);
constexpr const char* kEarlierLists = "earlier";

enum class TRecordKind { Kept, Mark };

// A new record's names for the file Path (absolute), relative to the records' folder: the record
// itself (a kept result's; "" for a mark's), and its name among its folder's records.
struct TRecordNames {
    std::string Main;
    std::string ByFolder;
};
TRecordNames NewRecordNames(const std::string& Path, TRecordKind Kind);

// What an entry's name tells: its kind, the keys of its file's folder (0 among a folder's records,
// which the folder tells) and name, its unique number, and a mark's process. False where the entry is
// no record of the folder it stands in (InFolder: a folder's folder).
struct TRecordName {
    TRecordKind Kind = TRecordKind::Kept;
    std::uint64_t Folder = 0;
    std::uint64_t Name = 0;
    std::string Unique;
    pid_t Process = 0;
};
bool ParseRecordName(std::string_view Entry, bool InFolder, TRecordName& Record);
// The record itself, from its name among its folder's records (Entry, of the folder of FolderKey).
std::string MainRecordName(std::uint64_t FolderKey, const TRecordName& Entry);

// A temporary name of this process's for a file at Path, beside it: no other write uses it.
std::string RecordTemporary(const std::string& Path);

// The records' folder open for reading, made first (the user's alone) where Make; and a folder of it
// (FolderRecords, kEarlierLists). -1 with errno where it cannot be opened or made; ENOENT where it is
// not there and not to be made.
int OpenRecordsFolder(bool Make);
int OpenRecordsFolder(int Records, const std::string& Name, bool Make);

// Writes Text as a record, whole: under Temporary first (taken to the disk with its folder's entry
// where Durable), then linked to Name and to Also (which may be ""), the temporary then removed. Names
// are relative to the folder open at Dir, or absolute with Dir AT_FDCWD; Also may be absolute. A
// record of that name there already is the record made (another hand made it first): true. False with
// errno where it could not be made; nothing of it is then left. Safe in a signal handler when not
// Durable.
bool WriteRecordWhole(int Dir, const char* Temporary, const char* Name, const char* Also,
                      std::string_view Text, bool Durable) noexcept;

// A record found in a folder of records: its entry's name and what the name tells.
struct TRecordEntry {
    std::string Entry;
    TRecordName Record;
};
// The records in the folder of records open at Dir (InFolder: a folder's), and the lists there
// ("*.list"); the temporaries of records whose writer ended, left by a write cut short, are removed on
// the way. False with errno where the folder cannot be read to its end, or holds more entries than a
// folder of records can.
bool ListRecords(int Dir, bool InFolder, std::vector<TRecordEntry>& Records, std::vector<std::string>& Lists);

// Removes the folder Name of the records' folder open at Records where it is empty.
void RemoveEmptyRecordsFolder(int Records, const std::string& Name) noexcept;

// Why a record or a list cannot be read: the system's error and what the user is told.
struct TUnread {
    int Error = 0;   // ENOENT where it is not there
    std::string Why; // "" when it was read, or is not there
};
// Reads the file Name of the folder open at Dir (AT_FDCWD: a path) into Text: only a regular file, not
// followed if it is a link, and only up to Bound bytes.
TUnread ReadRecordFile(int Dir, const std::string& Name, std::size_t Bound, std::string& Text);

// For tests: a step of a record's making or removal, and the hook that holds a run at each (null:
// none). Never called in a signal's handler.
enum class TRecordStep {
    Written,  // a record's temporary is whole, before it takes the record's name
    Placed,   // a record took its names
    Removing, // a record is about to go (its result took a name, or its folder lost its file)
};
using TRecordStepHook = void (*)(TRecordStep Step, const char* Name);
void SetRecordStepHookForTesting(TRecordStepHook Hook);
// Called at each step on an ordinary thread.
void RecordStepForTesting(TRecordStep Step, const char* Name) noexcept;
