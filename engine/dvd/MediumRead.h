#pragma once
// Whether a source still answers, asked of its medium rather than of the system's cache. A block read
// a moment ago stays in the page cache, so a second read of it through the descriptor that read it
// answers whether the drive, the network share or the file system's daemon is still there or not; a
// read on a descriptor opened anew, past the cache (O_DIRECT, or with the cached pages dropped first
// where the file system refuses it), asks the medium itself.

#include <cstdint>
#include <string>

namespace dvd {

// Reads the 2048-byte block at byte Offset of the file or device Path from its medium: 0 when it
// reads, else the system's error (EIO for a read that ends early). With Offset < 0 the file is only
// looked up again and opened anew.
int ReadFromMedium(const std::string& Path, std::int64_t Offset);

// As ReadFromMedium, for the sector Sector (-1: none) of the title VOBs of the title set TitleSet of
// the DVD folder Folder (as the disc library was given it), found as FindDvdFile finds them: files
// of up to a gigabyte, VTS_01_1.VOB on, whose sectors follow each other.
int ReadTitleVobsFromMedium(const std::string& Folder, int TitleSet, std::int64_t Sector);

// What tells the file or folder Path as it stands: its name, device, file number, size (a device's:
// the size of the disc in it) and the time of its last change.
std::string MediaStamp(const std::string& Path);

// The cause of a read that failed because the source stopped answering, in words: "the disc stopped
// answering: Transport endpoint is not connected" (Error 0: no cause known).
std::string StoppedAnswering(int Error);

} // namespace dvd
