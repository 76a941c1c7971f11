#include "platform/core/KeptResultsRule.h"

#include "platform/core/Files.h"

#include <map>
#include <tuple>

namespace {

// What names one file in an entry of the second release's format or later: its numbers, content and
// path.
using TListing = std::tuple<std::uintmax_t, std::uintmax_t, std::intmax_t, std::string, std::string>;

TListing ListingOf(const TKeptEntry& Entry) {
    return {Entry.Device, Entry.Inode, Entry.Size, Entry.Fingerprint, Entry.Path};
}

} // namespace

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

std::vector<bool> KeptEntriesGoing(const std::vector<TKeptEntry>& Entries, const std::string& Here,
                                   const TKeptFolder& Now,
                                   const std::function<TListedFile(const std::string& Path)>& Look) {
    std::vector<bool> Going(Entries.size(), false);
    if (!Now.Known()) return Going;
    for (std::size_t I = 0; I < Entries.size(); ++I) {
        const TKeptEntry& Entry = Entries[I];
        // Within one mount a folder's numbers are its own while it lasts: a folder renamed away
        // keeps them, the one made under its name has others.
        if (Entry.Folder == Now && ExtractFilePath(Entry.Path) == Here)
            Going[I] = Look(Entry.Path) == TListedFile::Gone;
    }
    // Each such entry is also listed for the release before, which knew no folders: that line goes
    // with it. Lines alike go one for each entry that goes.
    std::map<TListing, int> Gone;
    for (std::size_t I = 0; I < Entries.size(); ++I)
        if (Going[I]) ++Gone[ListingOf(Entries[I])];
    for (std::size_t I = 0; I < Entries.size() && !Gone.empty(); ++I) {
        if (Entries[I].Timed || Entries[I].Folder.Known()) continue;
        const auto Twin = Gone.find(ListingOf(Entries[I]));
        if (Twin == Gone.end()) continue;
        Going[I] = true;
        if (--Twin->second == 0) Gone.erase(Twin);
    }
    return Going;
}
