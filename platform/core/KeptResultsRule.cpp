#include "platform/core/KeptResultsRule.h"

#include "platform/core/Files.h"

bool KeptEntryHolds(const TKeptEntry& Entry, const std::string& Here, const TFoundFile& Found,
                    const std::function<std::string()>& Fingerprint) {
    if (ExtractFilePath(Entry.Path) == Here) return true;
    const bool SameNumbers = Entry.Device == Found.Device && Entry.Inode == Found.Inode;
    if (Entry.Timed)
        return SameNumbers && Entry.Size == Found.Size && Entry.Seconds == Found.Seconds &&
               Entry.Nanoseconds == Found.Nanoseconds;
    if (SameNumbers) return true;
    if (Entry.Fingerprint.empty() || Entry.Size != Found.Size) return false;
    return Fingerprint() == Entry.Fingerprint;
}

bool KeptEntryGoes(const TKeptEntry& Entry, const std::string& Here, const TKeptFolder& Now,
                   const std::function<TListedFile(const std::string& Path)>& Look) {
    // Within one mount a folder's numbers are its own while it lasts: a folder renamed away keeps
    // them, the one made under its name has others.
    return Now.Known() && Entry.Folder == Now && ExtractFilePath(Entry.Path) == Here &&
           Look(Entry.Path) == TListedFile::Gone;
}
