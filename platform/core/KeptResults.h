#pragma once
// Results left under a temporary's name that the file itself cannot mark as kept (a file system
// without the sticky bit) in a folder that takes no other name (made read-only while the run wrote),
// and finished files while they are taken to the disk and given their names: the program keeps a record
// of each, in the user's state folder, which it may always write (KeptRecords.h), and the sweep of dead
// temporaries leaves every file a record names.
// A result stays kept until the user moves or deletes it, whatever happens to its medium meanwhile:
// device and inode numbers change when a stick comes back on another device node or a file system
// makes them up at each mount, a player or a tag editor changes the file's time, a folder is renamed,
// a medium is away. So a file is known by its folder and name, or, in another folder, by its name
// and its content (its size and a fingerprint of its first and last blocks) or its device and inode;
// and a record goes only when its own folder holds the file no more: not another folder at its path,
// nor another medium at its mount point (KeptResultsRule.h). Keeping a result looks at no record of
// another folder: another medium may be away, or stalled as a network mount hangs.
// Each record is a file of its own, made whole and removed whole, and no run writes another's: so no
// other run, at whatever moment, can take a record away, a signal's handler makes the very record the
// run was making, and a write cut short (a full disk, a kill) leaves no part of one.
// Earlier releases kept every entry in one list, "<state folder>/vantlor/kept-results", written in
// place by every run. It is read still, and its entries keep their files, but never written again:
// when this release first keeps a result, the list moves into the records' folder (the same file,
// linked there, where an earlier release's last write still lands) and its path becomes a link to that
// folder, which those releases do not follow. An earlier release run beside this one then cannot read
// its list: it sweeps no temporary that is not its own (what it cannot judge stays) and says so, rather
// than sweep a result it does not see. Whatever stands at a record's or the list's path that is not a
// regular file of bounded size is not read, and never written over: the sweep then leaves every
// temporary it may keep.
#include "platform/core/KeptRecords.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct stat;
struct TFoundFile;
struct TKeptEntry;

// The list of earlier releases, "<state folder>/vantlor/kept-results"; "" where the state folder
// cannot be told.
std::string KeptResultsFileName();

// The record of one kept result: its place in the records' folder, and what a signal's handler writes
// as that record where the program ends before the run made it (made beforehand, on an ordinary
// thread, with the file's numbers alone: its content is not read).
struct TKeptRecord {
    std::string Path;      // "" where none is named
    std::string Also;      // its second name, among its folder's records (KeptRecords.h)
    std::string Temporary; // where the handler writes it before it takes its names
    std::string Text;
    bool Made = false; // the record is in place
};

// Names the record of the file open at Fd, named Path, and makes the handler's text. False where the
// records have no place.
bool PrepareKeptRecord(int Fd, const std::string& Path, TKeptRecord& Record);

// Records the file open at Fd, named Path, as kept: under the name Record was given where it is
// prepared, else under a new one. The records of files its folder lost go. False with errno where the
// record cannot be made; KeptResultsTrouble() then says why, with the cause the failing call met.
bool RememberKeptResult(int Fd, const std::string& Path, TKeptRecord* Record = nullptr);

// Takes the record back: its file took a name and is no kept temporary any more.
void ForgetKeptResult(TKeptRecord& Record);

// Records Entry as a keep would, but not taken to the disk (and its folder's records that its folder
// lost not looked at); false with errno where it cannot be made. For records of results kept
// elsewhere: tests, benchmarks.
bool RecordKeptEntry(const TKeptEntry& Entry);

// Why the last RememberKeptResult of this thread failed: the records' folder and the cause.
std::string KeptResultsTrouble();

// Before the file open at Fd, which carries the mark of a kept result, takes the name Name: records
// that the program may leave its mark on that name (a kill between the renaming and the mark's
// removal). The record's path; "" where none could be made (the mark is then not cleared should that
// happen).
std::string RecordLeftMark(int Fd, const std::string& Name);
void ForgetLeftMark(const std::string& Record);

// Takes off the marks the program's ended runs left on names they gave files in Folder: only where the
// file under such a name is the one that was marked. Nothing else of the folder is looked at: a mark
// the user set stays, and so does its file's change time. The folder of Folder's records goes where
// it is empty.
void ClearLeftMarks(const std::string& Folder);

// The records and the earlier lists, read once for a sweep.
class TKeptResults {
public:
    // Whether the temporary Name in Folder, open for reading at Fd with Info, may be a kept result: a
    // record or an earlier list holds it, or what may hold it cannot be read (Trouble() then says why).
    bool Holds(const std::string& Folder, const std::string& Name, int Fd, const struct stat& Info) noexcept;
    // Why a record or a list could not be read ("" when each could, or there is none).
    const std::string& Trouble() const { return FTrouble; }

private:
    void Read();
    // Whether a record of Name (found in Here, as Found) holds it, or cannot be read.
    bool RecordsHold(const std::string& Here, const std::string& Name, const TFoundFile& Found,
                     const std::function<std::string()>& Fingerprint);

    bool FRead = false;
    bool FBlind = false; // nothing can be judged
    std::string FTrouble;
    std::string FLists;                 // the earlier lists' text, each line ending in a line break
    std::vector<TRecordEntry> FRecords; // the records' names
};

// For tests: the device and inode numbers the records see are shifted by By, as after a remount on
// another device node.
void ShiftFileIdentitiesForTesting(std::uintmax_t By);

// For tests: the system numbers no mount for good, as before Linux 6.8.
void HideUniqueMountsForTesting(bool Hide);

// For tests: the records look at a recorded file with Look instead of lstat (null: lstat again).
using TLookAtFile = int (*)(const char* Path, struct stat* Info);
void SetKeptResultsLookForTesting(TLookAtFile Look);
