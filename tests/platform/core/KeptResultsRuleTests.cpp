// When the record of a kept result goes, told from what the record and the system say, no
// file involved: only an entry whose own folder lost its file goes. Another folder at its path (one
// renamed away and another made under its name, another medium at the mount point, even with the same
// device and inode numbers), the same folder after a remount, and every entry that names no folder
// stay; no other folder's file is looked at.
#include "platform/core/KeptResultsRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string Here = "/media/NO NAME/";
const std::string Result = Here + ".Title.~vantlor-41-1.part.mp3";
// The folder as it is seen now: the second mount of this run, a loop device, the root of ext4.
const TKeptFolder Now{"5eed-2", 1792, 2};

TKeptEntry Listed(const std::string& Path, const TKeptFolder& Folder) {
    TKeptEntry Entry;
    Entry.Device = 1792;
    Entry.Inode = 12;
    Entry.Size = 204800;
    Entry.Fingerprint = "0123456789abcdef";
    Entry.Folder = Folder;
    Entry.Path = Path;
    return Entry;
}

TEST(KeptResultsRule, AnEntryGoesOnlyWhenItsOwnFolderLostItsFile) {
    TKeptEntry Timed = Listed(Result, {});
    Timed.Timed = true;
    Timed.Fingerprint.clear();
    struct Case {
        const char* Name;
        TKeptEntry Entry;
        TKeptFolder Seen; // the folder at Here now
        TListedFile File; // what is at the entry's path
        bool Goes;
        bool Looked; // its file was looked at
    };
    const Case Cases[] = {
        {"its folder lost the file", Listed(Result, Now), Now, TListedFile::Gone, true, true},
        {"its folder still holds it", Listed(Result, Now), Now, TListedFile::There, false, true},
        {"its folder cannot be read", Listed(Result, Now), Now, TListedFile::Unknown, false, true},
        {"another medium at the mount point, numbered as the first", Listed(Result, {"5eed-1", 1792, 2}), Now,
         TListedFile::Gone, false, false},
        {"the folder renamed away and another made under its name", Listed(Result, {"5eed-2", 1792, 40}), Now,
         TListedFile::Gone, false, false},
        {"the same medium mounted again on another device", Listed(Result, {"5eed-1", 2049, 2}), Now,
         TListedFile::Gone, false, false},
        {"the same folder in the system's next run", Listed(Result, {"c0de-2", 1792, 2}), Now,
         TListedFile::Gone, false, false},
        {"its folder renamed to the folder the result is kept in",
         Listed("/media/NO NAME/Old/.Title.~vantlor-41-1.part.mp3", Now), Now, TListedFile::Gone, false,
         false},
        {"a system that does not number its mounts for good", Listed(Result, Now), TKeptFolder{},
         TListedFile::Gone, false, false},
        {"an entry of the release before, which names no folder", Listed(Result, {}), Now, TListedFile::Gone,
         false, false},
        {"an entry of the first release", Timed, Now, TListedFile::Gone, false, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        std::vector<std::string> Looked;
        const bool Goes = KeptEntryGoes(C.Entry, Here, C.Seen, [&](const std::string& Path) {
            Looked.push_back(Path);
            return C.File;
        });
        EXPECT_EQ(Goes, C.Goes);
        EXPECT_EQ(Looked, C.Looked ? std::vector<std::string>{C.Entry.Path} : std::vector<std::string>{});
    }
}

} // namespace
