#pragma once
// The lines of the program's records of kept results (KeptResults.h), and of the lists earlier releases
// kept: what an entry says of its file and of the folder that held it, as each release wrote it. Every
// format ever written is read; KeptResultsRule.h decides what an entry means.
#include <cstdint>
#include <string>
#include <string_view>

// What tells a folder from another folder at the same path: the mount it was seen in (one mounting of
// one medium, during one run of the system) and its device and inode numbers there. A folder renamed
// away keeps its numbers and the one made under its name has others; another medium at the mount
// point, or the same one mounted again, is another mount. Mount is "" where the system does not tell
// mounts apart: the folder is then not known.
struct TKeptFolder {
    std::string Mount;
    std::uintmax_t Device = 0;
    std::uintmax_t Inode = 0;

    bool Known() const { return !Mount.empty(); }
    bool operator==(const TKeptFolder&) const = default;
};

// An entry of the list.
struct TKeptEntry {
    // Written by the first release, which knew a file by its device, inode, size and time only.
    bool Timed = false;
    std::uintmax_t Device = 0;
    std::uintmax_t Inode = 0;
    std::intmax_t Size = 0;
    std::intmax_t Seconds = 0; // Timed only
    long Nanoseconds = 0;      // Timed only
    std::string Fingerprint;   // a hash of the file's first and last blocks; "" when not known
    TKeptFolder Folder;        // the folder that held the file; known only where the entry tells it
    std::string Path;
};

// Reads a line of the list (without its line break); false where it is none of the list's entries.
bool ParseKeptEntry(std::string_view Line, TKeptEntry& Entry);

// The line that records Entry (not Timed), ending in a line break: with its folder where that is known,
// else as the release before wrote it.
std::string KeptEntryLine(const TKeptEntry& Entry);

// A path as the list writes it, on one line: "\" and a line break are written "\\" and "\n".
std::string EscapedKeptPath(const std::string& Path);
