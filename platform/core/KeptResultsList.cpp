#include "platform/core/KeptResultsList.h"

#include <cstdio>

namespace {

// The formats of an entry, by their first word:
// - "v3 DEVICE INODE SIZE FINGERPRINT MOUNT FOLDER-DEVICE FOLDER-INODE PATH", this release's;
// - "v2 DEVICE INODE SIZE FINGERPRINT PATH", the release before (written still where the folder is not
//   known);
// - "DEVICE INODE SIZE SECONDS NANOSECONDS PATH", the first release, which skips lines that begin
//   otherwise.
constexpr std::string_view kKeptFolderMark = "v3 ";
constexpr std::string_view kKeptFingerprintMark = "v2 ";
// A fingerprint not known (the file could not be read back) is written as this.
constexpr std::string_view kNoKeptFingerprint = "-";
// The longest fingerprint and mount a line may hold (a fingerprint is 16 hex digits, a mount its
// system's run and its number).
constexpr int kMaxKeptToken = 63;

std::string UnescapedKeptPath(std::string_view Text) {
    std::string Path;
    for (std::size_t I = 0; I < Text.size(); ++I) {
        if (Text[I] == '\\' && I + 1 < Text.size()) {
            Path += Text[++I] == 'n' ? '\n' : Text[I];
            continue;
        }
        Path += Text[I];
    }
    return Path;
}

std::string KeptNumbers(const TKeptEntry& Entry) {
    char Text[96];
    std::snprintf(Text, sizeof Text, "%ju %ju %jd ", Entry.Device, Entry.Inode, Entry.Size);
    return Text;
}

} // namespace

std::string EscapedKeptPath(const std::string& Path) {
    std::string Text;
    for (char C : Path)
        Text += C == '\\' ? std::string("\\\\") : C == '\n' ? std::string("\\n") : std::string(1, C);
    return Text;
}

bool ParseKeptEntry(std::string_view Line, TKeptEntry& Entry) {
    Entry = {};
    // sscanf needs the line's end marked.
    const std::string Text(Line);
    char Fingerprint[kMaxKeptToken + 1] = {};
    char Mount[kMaxKeptToken + 1] = {};
    int PathAt = -1;
    if (Line.starts_with(kKeptFolderMark)) {
        if (std::sscanf(Text.c_str() + kKeptFolderMark.size(), "%ju %ju %jd %63s %63s %ju %ju %n",
                        &Entry.Device, &Entry.Inode, &Entry.Size, Fingerprint, Mount, &Entry.Folder.Device,
                        &Entry.Folder.Inode, &PathAt) != 7 ||
            PathAt < 0)
            return false;
        PathAt += static_cast<int>(kKeptFolderMark.size());
        Entry.Folder.Mount = Mount;
    } else if (Line.starts_with(kKeptFingerprintMark)) {
        if (std::sscanf(Text.c_str() + kKeptFingerprintMark.size(), "%ju %ju %jd %63s %n", &Entry.Device,
                        &Entry.Inode, &Entry.Size, Fingerprint, &PathAt) != 4 ||
            PathAt < 0)
            return false;
        PathAt += static_cast<int>(kKeptFingerprintMark.size());
    } else {
        if (std::sscanf(Text.c_str(), "%ju %ju %jd %jd %ld %n", &Entry.Device, &Entry.Inode, &Entry.Size,
                        &Entry.Seconds, &Entry.Nanoseconds, &PathAt) != 5 ||
            PathAt < 0)
            return false;
        Entry.Timed = true;
    }
    if (Fingerprint != kNoKeptFingerprint) Entry.Fingerprint = Fingerprint;
    Entry.Path = UnescapedKeptPath(Line.substr(static_cast<std::size_t>(PathAt)));
    return !Entry.Path.empty();
}

std::string KeptEntryLine(const TKeptEntry& Entry) {
    const std::string Fingerprint =
        Entry.Fingerprint.empty() ? std::string(kNoKeptFingerprint) : Entry.Fingerprint;
    const std::string Path = EscapedKeptPath(Entry.Path) + "\n";
    if (!Entry.Folder.Known())
        return std::string(kKeptFingerprintMark) + KeptNumbers(Entry) + Fingerprint + " " + Path;
    char Folder[64];
    std::snprintf(Folder, sizeof Folder, " %ju %ju ", Entry.Folder.Device, Entry.Folder.Inode);
    return std::string(kKeptFolderMark) + KeptNumbers(Entry) + Fingerprint + " " + Entry.Folder.Mount +
           Folder + Path;
}
