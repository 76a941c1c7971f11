#pragma once
// Results left under a temporary's name that the file itself cannot mark as kept (a file system
// without the sticky bit) in a folder that takes no other name (made read-only while the run wrote):
// the program remembers them in a list of its own, in the user's state folder, which it may always
// write, and the sweep of dead temporaries leaves every file on the list.
// A result stays kept until the user moves or deletes it, whatever happens to its medium meanwhile:
// device and inode numbers change when a stick comes back on another device node or a file system
// makes them up at each mount, a player or a tag editor changes the file's time, a folder is renamed,
// a medium is away. So a file is known by its folder and name, or, in another folder, by its name
// and its content (its size and a fingerprint of its first and last blocks) or its device and inode;
// and an entry goes only when its own folder holds the file no more: not another folder at its path,
// nor another medium at its mount point (KeptResultsRule.h). Keeping a result looks at no entry of
// another folder: another medium may be away, or stalled as a network mount hangs.
// The list is read as a regular file of bounded size and never followed elsewhere: whatever else
// stands at its path (a folder, a pipe, a device, a link) is a list that cannot be read, which the
// sweep then takes as holding every temporary, and which is never written over.
#include <cstdint>
#include <string>

struct stat;

// "<state folder>/vantlor/kept-results", the state folder being $XDG_STATE_HOME or ~/.local/state;
// "" where neither can be told.
std::string KeptResultsFileName();

// Where the lines of one entry stand in the list, so that they can be taken back once its file has
// a name of its own.
struct TKeptListing {
    std::string List;
    std::uintmax_t Device = 0; // the list's own numbers when the lines went in
    std::uintmax_t Inode = 0;
    std::intmax_t From = -1; // the lines' first byte in the list, -1 when not listed
    std::string Lines;
    bool Listed() const { return From >= 0; }
};

// Puts the file open at Fd, named Path, on the list, dropping the entries whose own folder, Path's,
// lost their file. An entry is added at the list's end and one that goes is blanked where it stands,
// so a keep writes a few lines however many other folders the list holds; the list is written whole
// again (a temporary renamed into place) only once blanked lines make up half of it. False with errno
// where the list cannot be read or written; KeptResultsTrouble() then says why, with the cause the
// failing call met. Where the lines went in Listing, when given.
bool RememberKeptResult(int Fd, const std::string& Path, TKeptListing* Listing = nullptr);

// Takes back the entry of Listing: its file took a name and is no kept temporary any more. Its lines
// go where they still end the list, else they are blanked, found where a rewrite moved them. Where the
// list cannot be written the entry stays, which keeps at most a temporary of that name from a sweep.
void ForgetKeptResult(const TKeptListing& Listing);

// The lines that list the file open at Fd, named Path, made at once (its content is not read), and the
// list's path, its folder made: what a signal's handler adds to the list where the program ends before
// the file is kept (AppendKeptLinesNow). False where the list has no place.
bool QuickKeptLines(int Fd, const std::string& Path, std::string& List, std::string& Lines);

// Adds Lines at the end of the list at List (a NUL-terminated path), without its lock: safe in a
// signal handler. Only a regular file is written, not followed if it is a link, and not past the
// list's bound. False where they could not be added.
bool AppendKeptLinesNow(const char* List, const char* Lines, std::size_t Size) noexcept;

// Why the last RememberKeptResult of this thread failed: the list's path and the cause.
std::string KeptResultsTrouble();

// The files on the list, read once for a sweep.
class TKeptResults {
public:
    // Whether the temporary Name in Folder, open for reading at Fd with Info, may be a kept result:
    // it is on the list, or the list cannot be read (Trouble() then says why).
    bool Holds(const std::string& Folder, const std::string& Name, int Fd, const struct stat& Info) noexcept;
    // Why the list could not be read ("" when it could, or there is none).
    const std::string& Trouble() const { return FTrouble; }

private:
    bool FRead = false;
    std::string FTrouble;
    std::string FList; // the list's text, each line ending in a line break
};

// For tests: the device and inode numbers the list sees are shifted by By, as after a remount on
// another device node.
void ShiftFileIdentitiesForTesting(std::uintmax_t By);

// For tests: the system numbers no mount for good, as before Linux 6.8.
void HideUniqueMountsForTesting(bool Hide);

// For tests: the list looks at a listed file with Look instead of lstat (null: lstat again).
using TLookAtFile = int (*)(const char* Path, struct stat* Info);
void SetKeptResultsLookForTesting(TLookAtFile Look);
