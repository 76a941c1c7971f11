#include "engine/dvd/VobParts.h"

#include "engine/dvd/DvdSource.h"
#include "engine/dvd/NavPack.h"
#include "engine/dvd/ProgramStream.h"
#include "platform/sys/DvdFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>

namespace dvd {
namespace {

// Blocks read at once where a part's first navigation pack is looked for.
constexpr int kScanPiece = 16;
// How far into a part its first navigation pack is looked for, where the set's units do not tell
// their longest: a second or two of a disc's stream.
constexpr std::int64_t kDefaultScan = 1024;
// And at most, whatever the units say: a unit is at most a second or so of a disc's stream.
constexpr std::int64_t kMostScan = 4096;

// What an entry that is no regular file is, as said after its path.
std::string NotAFile(mode_t Mode) {
    const char* what = S_ISDIR(Mode)                    ? "a folder"
                       : S_ISFIFO(Mode)                 ? "a FIFO (a named pipe)"
                       : S_ISCHR(Mode) || S_ISBLK(Mode) ? "a device"
                       : S_ISSOCK(Mode)                 ? "a socket"
                                                        : "no file";
    return std::string("is ") + what + ", not a file";
}

// Opens Path to read it, never waiting on what is no file (a pipe with no writer): -1 with the
// system's error in Error, and for what is neither a regular file nor a disc's device why not (NotAFile)
// in Trouble.
int OpenFile(const std::string& Path, int& Error, std::string* Trouble = nullptr) {
    const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        Error = errno;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        Error = errno;
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode)) {
        Error = EINVAL;
        if (Trouble) *Trouble = NotAFile(st.st_mode);
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Reads Count sectors of the open file Fd from its byte Offset on, as the disc library reads a file: a
// seek, then a read of whole blocks.
int ReadAt(int Fd, std::int64_t Offset, int Count, std::uint8_t* Buffer, int& Error) {
    Error = 0;
    if (::lseek(Fd, off_t(Offset), SEEK_SET) < 0) {
        Error = errno;
        return 0;
    }
    const std::size_t want = std::size_t(Count) * kBlockSize;
    std::size_t got = 0;
    while (got < want) {
        const ssize_t n = ::read(Fd, Buffer + got, want - got);
        if (n > 0) {
            got += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        Error = n < 0 ? errno : 0;
        break;
    }
    return static_cast<int>(got / kBlockSize);
}

// The longest of the set's units (Units ascending, in a set of Extent sectors), as a bound of where a
// part's first navigation pack lies.
std::int64_t LongestUnit(const std::vector<std::int64_t>& Units, std::int64_t Extent) {
    if (Units.empty()) return kDefaultScan;
    std::int64_t longest = Extent > Units.back() ? Extent - Units.back() : 0;
    for (std::size_t i = 1; i < Units.size(); ++i)
        longest = std::max(longest, Units[i] - Units[i - 1]);
    return std::clamp<std::int64_t>(longest + 1, kScanPiece, kMostScan);
}

// Where the part in the file Path lies, as its first navigation pack (one of the set's units, where
// they are known) names its own sector; -1 where none is found.
std::int64_t NamedPlace(const std::string& Path, const std::vector<std::int64_t>& Units, std::int64_t Scan,
                        std::int64_t Sectors) {
    int error = 0;
    const int fd = OpenFile(Path, error);
    if (fd < 0) return -1;
    std::vector<std::uint8_t> blocks(std::size_t(kScanPiece) * kBlockSize);
    const std::int64_t end = std::min(Scan, Sectors);
    std::int64_t named = -1;
    for (std::int64_t at = 0; at < end && named < 0; at += kScanPiece) {
        const int count = static_cast<int>(std::min<std::int64_t>(kScanPiece, end - at));
        const int got = ReadAt(fd, at * kBlockSize, count, blocks.data(), error);
        for (int b = 0; b < got && named < 0; ++b) {
            NavPack nav;
            if (!ReadNavPack(blocks.data() + std::size_t(b) * kBlockSize, nav) || !nav.HasLinks()) continue;
            const bool unit = Units.empty() || std::binary_search(Units.begin(), Units.end(), nav.Sector);
            if (unit && nav.Sector >= at + b) named = std::int64_t(nav.Sector) - (at + b);
        }
        if (got < count) break;
    }
    ::close(fd);
    return named;
}

} // namespace

std::string HoldsNothing(std::int64_t Bytes) {
    if (Bytes == 0) return "is empty";
    return Bytes < kBlockSize ? "is shorter than one block" : "";
}

std::string TitleVobName(int TitleSet, int Part) {
    char name[32]; // room for any number the format may print
    std::snprintf(name, sizeof name, "VTS_%02d_%d.VOB", TitleSet, Part);
    return name;
}

void VobSetLayout::Settle() {
    std::stable_sort(Parts.begin(), Parts.end(),
                     [](const VobPart& A, const VobPart& B) { return A.Place < B.Place; });
    for (std::size_t i = 0; i < Parts.size(); ++i) {
        VobPart& part = Parts[i];
        if (i + 1 < Parts.size()) part.PlaceEnd = std::min(part.PlaceEnd, Parts[i + 1].Place);
        if (End >= 0) part.PlaceEnd = std::min(part.PlaceEnd, End);
        part.PlaceEnd = std::max(part.PlaceEnd, part.Place);
    }
}

std::int64_t TitleVobSectors(std::uint32_t Last, std::uint32_t InfoLast, std::uint32_t TitleVobs) {
    const std::int64_t sectors = std::int64_t(Last) - InfoLast - TitleVobs;
    return TitleVobs > InfoLast && sectors > 0 ? sectors : -1;
}

std::int64_t VobPart::HeldEnd() const {
    if (File.empty() || Place < 0) return std::max<std::int64_t>(Place, 0);
    return Place + std::clamp<std::int64_t>(Sectors, 0, PlaceEnd - Place);
}

std::vector<std::int64_t> PlaceVobParts(std::int64_t Extent, const std::vector<FoundPart>& Found) {
    std::vector<std::int64_t> place(Found.size(), -1);
    if (Found.empty()) return place;
    place[0] = 0;
    // Where the parts' own packs place them, each after the one before.
    for (std::size_t k = 1, last = 0; k < Found.size(); ++k) {
        const std::int64_t named = Found[k].Named;
        if (named > place[last] && (Extent < 0 || named < Extent)) place[last = k] = named;
    }
    for (std::size_t k = 1; k < Found.size(); ++k) {
        if (place[k] >= 0) continue;
        std::int64_t next = std::numeric_limits<std::int64_t>::max();
        for (std::size_t j = k + 1; j < Found.size() && next == std::numeric_limits<std::int64_t>::max(); ++j)
            if (place[j] >= 0) next = place[j];
        const FoundPart& before = Found[k - 1];
        const FoundPart& part = Found[k];
        std::int64_t at = place[k - 1] + (before.There ? before.Sectors : kFullVobPartSectors);
        // The last part ends where the set does.
        if (k + 1 == Found.size() && Extent >= 0 && part.There && part.Sectors > 0 &&
            Extent - part.Sectors > place[k - 1])
            at = Extent - part.Sectors;
        place[k] = std::clamp(at, place[k - 1], next);
    }
    return place;
}

const VobPart* VobSetLayout::PartAt(std::int64_t Sector, std::int64_t& Run) const {
    for (const VobPart& part : Parts) {
        if (Sector >= part.Place && Sector < part.HeldEnd()) {
            Run = part.HeldEnd() - Sector;
            return &part;
        }
    }
    Run = 0;
    return nullptr;
}

std::vector<std::pair<std::int64_t, std::int64_t>> VobSetLayout::Missing(std::int64_t First,
                                                                         std::int64_t Last) const {
    std::vector<std::pair<std::int64_t, std::int64_t>> missing;
    std::int64_t at = First;
    for (const VobPart& part : Parts) {
        if (at >= Last) break;
        const std::int64_t held = part.HeldEnd();
        if (held <= at || part.Place >= held) continue;
        if (part.Place > at) missing.emplace_back(at, std::min(part.Place, Last));
        at = std::max(at, held);
    }
    if (at < Last) missing.emplace_back(at, Last);
    return missing;
}

std::string VobSetLayout::WhyMissing(std::int64_t Sector) const {
    const std::string set = "title set " + std::to_string(TitleSet) + "'s VOBs";
    for (const VobPart& part : Parts) {
        if (Sector < part.Place || Sector >= part.PlaceEnd) continue;
        if (!part.Trouble.empty()) return part.Name + " " + part.Trouble;
        return part.Name + " is cut short: it holds " + std::to_string(part.HeldEnd() - part.Place) +
               " of the " + std::to_string(part.PlaceEnd - part.Place) + " blocks of its part of " + set;
    }
    if (Parts.empty()) return set + " are not there";
    return "its cells lie past the end of " + set;
}

std::vector<std::string> VobSetLayout::Files() const {
    std::vector<std::string> files;
    for (const VobPart& part : Parts)
        if (!part.File.empty() && std::find(files.begin(), files.end(), part.File) == files.end())
            files.push_back(part.File);
    return files;
}

VobSetLayout FolderVobLayout(const TDvdFolder& Folder, int TitleSet, std::int64_t Extent,
                             const std::vector<std::int64_t>& Units) {
    VobSetLayout layout;
    layout.TitleSet = TitleSet;
    layout.End = Extent;
    std::vector<FoundPart> found;
    std::size_t there = 0; // parts up to the last one there
    const std::int64_t scan = LongestUnit(Units, Extent);
    for (int number = 1; number <= kMaxVobParts; ++number) {
        VobPart part;
        part.Number = number;
        bool listed = false;
        part.Name = Folder.PlaceOf(TitleVobName(TitleSet, number), &listed);
        FoundPart seen;
        seen.There = listed;
        struct stat st {};
        if (!listed) {
            part.Trouble = "does not exist";
        } else if (::stat(part.Name.c_str(), &st) != 0) {
            // A link that leads nowhere, a file gone since the folder was listed, a file system gone.
            part.Trouble = LookupFailure(part.Name, errno).substr(part.Name.size() + 1);
        } else if (!S_ISREG(st.st_mode)) {
            part.Trouble = NotAFile(st.st_mode);
        } else {
            part.File = part.Name;
            part.Sectors = seen.Sectors = std::int64_t(st.st_size) / kBlockSize;
            part.Trouble = HoldsNothing(std::int64_t(st.st_size));
            if (number > 1 && part.Sectors > 0) seen.Named = NamedPlace(part.File, Units, scan, part.Sectors);
        }
        if (listed) there = std::size_t(number);
        layout.Parts.push_back(std::move(part));
        found.push_back(seen);
    }
    layout.Parts.resize(std::max<std::size_t>(there, 1));
    found.resize(layout.Parts.size());
    const std::vector<std::int64_t> places = PlaceVobParts(Extent, found);
    for (std::size_t k = 0; k < layout.Parts.size(); ++k) {
        VobPart& part = layout.Parts[k];
        part.Place = places[k];
        part.PlaceEnd = k + 1 < places.size() ? places[k + 1]
                        : Extent >= 0         ? Extent
                                              : part.Place + part.Sectors;
    }
    layout.Settle();
    return layout;
}

VobSetFiles::~VobSetFiles() {
    for (const auto& [file, fd] : FOpen)
        if (fd >= 0) ::close(fd);
}

VobSetFiles::Got VobSetFiles::Read(std::int64_t Sector, int Count, std::uint8_t* Buffer) {
    Got got;
    while (got.Sectors < Count) {
        std::int64_t run = 0;
        const VobPart* part = FLayout->PartAt(Sector + got.Sectors, run);
        if (!part) return got;
        got.File = part->File;
        auto open =
            std::find_if(FOpen.begin(), FOpen.end(), [&](const auto& F) { return F.first == part->File; });
        if (open == FOpen.end()) {
            int error = 0;
            const int fd = OpenFile(part->File, error, &got.Trouble);
            if (fd < 0) {
                got.Error = error;
                got.Opening = true;
                return got;
            }
            open = FOpen.insert(FOpen.end(), {part->File, fd});
        }
        const std::int64_t at = Sector + got.Sectors;
        const int want = static_cast<int>(std::min<std::int64_t>(Count - got.Sectors, run));
        int error = 0;
        const int read = ReadAt(open->second, part->Offset + (at - part->Place) * kBlockSize, want,
                                Buffer + std::size_t(got.Sectors) * kBlockSize, error);
        got.Sectors += read;
        if (read < want) {
            got.Error = error != 0 ? error : kFileShrunk;
            return got;
        }
    }
    return got;
}

} // namespace dvd
