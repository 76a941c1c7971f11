#pragma once
// Whether a source still answers, asked of its medium rather than of the system's cache. A block read
// a moment ago stays in the page cache, so a second read of it through the descriptor that read it
// answers whether the drive, the network share or the file system's daemon is still there or not; a
// read on a descriptor opened anew, past the cache (O_DIRECT, or with the cached pages dropped first
// where the file system refuses it), asks the medium itself.

#include <cstdint>
#include <string>
#include <vector>

namespace dvd {

// Reads the 2048-byte block at byte Offset of the file or device Path from its medium: 0 when it
// reads, else the system's error (EIO for a read that ends early). With Offset < 0 the file is only
// looked up again and opened anew.
int ReadFromMedium(const std::string& Path, std::int64_t Offset);

// What tells the file or folder Path as it stands: its name, device, file number, size (a device's:
// the size of the disc in it) and the time of its last change.
std::string MediaStamp(const std::string& Path);

// Where the file or folder Path lies: its name, device and file number (as MediaStamp begins). A mount
// let go with its folder left behind, or a folder or image put in the place of another, lies elsewhere
// under the same name; a folder whose entries changed, or a drive whose disc was changed, does not.
std::string MediaPlace(const std::string& Path);

// Whether what was opened from Path, which lay at Place then (MediaPlace), is still found there: 0 when
// Path is looked up and opened anew and lies at Place, else the system's error (ESTALE: it lies
// elsewhere now). No block is read.
int FoundAt(const std::string& Path, const std::string& Place);

// The cause of a read that failed because the source stopped answering, in words: "the disc stopped
// answering: Transport endpoint is not connected" (Error 0: no cause known).
std::string StoppedAnswering(int Error);

// Whether Error tells that this program may open no more files (EMFILE: as many as it may hold are
// open; ENFILE: the system holds as many as it may): a limit of the program, no fault of the source.
bool OutOfFiles(int Error);
// Such a limit in words: "too many files open in this program", "too many files open on this system".
std::string OutOfFilesCause(int Error);

} // namespace dvd
