#pragma once
// Results left under a temporary's name that the file itself cannot mark as kept (a file system
// without the sticky bit) in a folder that takes no other name (made read-only while the run wrote):
// the program remembers them in a list of its own, in the user's state folder, which it may always
// write, and the sweep of dead temporaries leaves every file on the list. A file is known by what
// stays with it however it is named: its device and inode, and to be safe its size and modification
// time (a number reused by another file after this one was deleted does not match).
#include <string>

struct stat;

// "<state folder>/vantlor/kept-results", the state folder being $XDG_STATE_HOME or ~/.local/state;
// "" where neither can be told.
std::string KeptResultsFileName();

// Puts the file open at Fd, named Path, on the list (written whole: a temporary renamed into place),
// dropping the entries whose file is no longer where they say. False with errno where the list
// cannot be written.
bool RememberKeptResult(int Fd, const std::string& Path);

// The files on the list, read once for a sweep.
class TKeptResults {
public:
    // Whether the file Info describes is on the list (the list is read at the first call).
    bool Holds(const struct stat& Info);

private:
    bool FRead = false;
    std::string FList;
};
