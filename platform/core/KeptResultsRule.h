#pragma once
// What an entry of the records of kept results (KeptResultsList.h) tells, apart from the files: which
// file found in a sweep it stands for, and when its record goes. An entry that goes costs the user's
// file, one that stays a small file; so an entry goes only when its own folder no longer holds its
// file, and where that cannot be told, it stays.
#include "platform/core/KeptResultsList.h"

#include <cstdint>
#include <functional>
#include <string>

// A temporary a sweep found: its numbers as a record writes them.
struct TFoundFile {
    std::uintmax_t Device = 0;
    std::uintmax_t Inode = 0;
    std::intmax_t Size = 0;
    std::intmax_t Seconds = 0;
    long Nanoseconds = 0;
};

// Whether Entry, which names a file of the found file's name, stands for Found, found in the folder
// Here (ending in a path delimiter): its folder's path is Here's, whatever medium is there now; or,
// elsewhere, it has the same device and inode (a folder renamed), or the same size and Fingerprint()
// (a folder renamed on a medium mounted again; asked only then). The first release's entry is known
// by its numbers, size and time alone.
bool KeptEntryHolds(const TKeptEntry& Entry, const std::string& Here, const TFoundFile& Found,
                    const std::function<std::string()>& Fingerprint);

// What is at a listed file's path in its folder: that file, nothing (it is gone), or what cannot be
// told (the folder cannot be read).
enum class TListedFile { There, Gone, Unknown };

// Whether Entry goes when a result is kept in the folder Here (ending in a path delimiter), seen now as
// Now: only an entry of that folder itself, told by the folder it names (known only in this release's
// entries) being Now, whose file Look(path) finds gone. An entry of another folder, of another folder
// at Here's path, or of another medium mounted there, stays, and so does every entry whose folder is
// not known: after a remount nothing tells the folder for sure. Look is asked only of an entry that may
// go.
bool KeptEntryGoes(const TKeptEntry& Entry, const std::string& Here, const TKeptFolder& Now,
                   const std::function<TListedFile(const std::string& Path)>& Look);
