#include "engine/dvd/VobParts.h"

#include "engine/dvd/DvdSource.h"
#include "engine/dvd/MediumRead.h"
#include "engine/dvd/NavPack.h"
#include "engine/dvd/ProgramStream.h"
#include "platform/sys/DvdFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <optional>

namespace dvd {
namespace {

// Blocks read at once where a part's navigation packs are looked for.
constexpr int kScanPiece = 16;
// How far into a part its first navigation packs are looked for, in blocks that are packs, where the set's
// units do not tell their longest: a second or two of a disc's stream.
constexpr std::int64_t kDefaultScan = 1024;
// And at most, whatever the units say (a unit is at most a second or so of a disc's stream), in blocks
// of any kind: what is no pack (a copy's zeros) is passed too.
constexpr std::int64_t kMostScan = 4096;
// Reads that may fail while a part's packs are looked for: a damaged stretch at a part's start is passed
// a piece at a time, each failed read costing a drive its retries.
constexpr int kMostFailedReads = 8;
// Packs of a part that must agree on its place where one alone is not believed.
constexpr int kAgreeingPacks = 2;
constexpr std::int64_t kNoPlace = std::numeric_limits<std::int64_t>::max();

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

// Whether the navigation pack Nav is one of the set's units (Units ascending; empty: any is): one the
// address map names, whose unit ends where the map's next one begins. Another set's pack names sectors
// of its own set.
bool UnitOfTheSet(const NavPack& Nav, const std::vector<std::int64_t>& Units) {
    if (!Nav.HasLinks()) return false;
    if (Units.empty()) return true;
    const auto at = std::lower_bound(Units.begin(), Units.end(), std::int64_t(Nav.Sector));
    if (at == Units.end() || *at != Nav.Sector) return false;
    return std::next(at) == Units.end() || *std::next(at) == std::int64_t(Nav.Sector) + Nav.UnitEnd + 1;
}

// A part's sectors as found: Sectors of them from the byte Offset of File.
struct PartBytes {
    const std::string& File;
    std::int64_t Offset;
    std::int64_t Sectors;
};

// Reads the blocks of Part from its sector First on, a piece at a time, handing each readable block
// with its sector to Look until it answers true, Within blocks that are packs have been handed (a
// stretch that holds none, a copy's zeros, passed besides), or kMostScan were looked at; pieces that
// cannot be read are passed, up to kMostFailedReads of them, while the source's Looks do not find its
// medium failing. Backwards from the part's end, the last piece first and each piece's blocks from its
// last, where Backwards is set. False where a read failed.
bool LookThrough(const PartBytes& Part, std::int64_t Within, bool Backwards, PartLooks& Looks,
                 const std::function<bool(const std::uint8_t* Block, std::int64_t Sector)>& Look) {
    if (Looks.Failing()) return false;
    int error = 0;
    const int fd = OpenFile(Part.File, error);
    if (fd < 0) return false;
    std::vector<std::uint8_t> blocks(std::size_t(kScanPiece) * kBlockSize);
    std::int64_t packs = 0, looked = 0;
    int failed = 0;
    bool done = false;
    for (std::int64_t piece = 0; !done && looked < std::min(Part.Sectors, kMostScan) && packs < Within;
         piece += kScanPiece) {
        const std::int64_t first =
            Backwards ? std::max<std::int64_t>(Part.Sectors - piece - kScanPiece, 0) : piece;
        const int count =
            static_cast<int>(Backwards ? Part.Sectors - piece - first
                                       : std::min<std::int64_t>(kScanPiece, Part.Sectors - piece));
        if (count <= 0) break;
        looked += count;
        const int got = ReadAt(fd, Part.Offset + first * kBlockSize, count, blocks.data(), error);
        if (got > 0) Looks.FailedInARow = 0;
        for (int i = 0; i < got && !done; ++i) {
            const int b = Backwards ? got - 1 - i : i;
            const std::uint8_t* block = blocks.data() + std::size_t(b) * kBlockSize;
            packs += PackHeaderEnd(block) >= 0;
            done = Look(block, first + b);
        }
        if (got == count) continue;
        // The file ends here (cut since it was found), or the medium cannot read on: past that piece.
        if (error == 0) break;
        ++failed;
        if (got == 0) ++Looks.FailedInARow;
        if (failed > kMostFailedReads || Looks.Failing()) break;
    }
    ::close(fd);
    return failed == 0;
}

// What the first navigation packs of Part say of where it lies: those that are units of the set
// (Units), else any; Lead gets the part's sector of the first, Answered whether every read answered.
FoundPart LookAtHead(const PartBytes& Part, const std::vector<std::int64_t>& Units, std::int64_t Scan,
                     PartLooks& Looks, std::int64_t& Lead, bool& Answered) {
    FoundPart mapped, any;
    std::int64_t anyLead = 0;
    mapped.Mapped = true;
    any.Mapped = Units.empty();
    // Counts Nav, at the part's sector Sector, in Found: true once it is done (where a pack disagrees
    // with the first, its count is kept negative).
    const auto count = [](FoundPart& Found, std::int64_t& First, const NavPack& Nav, std::int64_t Sector) {
        if (Found.Packs >= kAgreeingPacks || Found.Packs < 0) return true;
        const std::int64_t named = std::int64_t(Nav.Sector) - Sector;
        if (Found.Packs == 0) {
            Found.Named = named;
            First = Sector;
        } else if (named != Found.Named) {
            // The part does not run on as its first pack says: that one stands alone.
            Found.Packs = -Found.Packs;
            return true;
        }
        return ++Found.Packs >= kAgreeingPacks;
    };
    Answered = LookThrough(
        Part, kAgreeingPacks * Scan, false, Looks, [&](const std::uint8_t* Block, std::int64_t Sector) {
            NavPack nav;
            if (!ReadNavPack(Block, nav) || !nav.HasLinks()) return false;
            const bool anyDone = count(any, anyLead, nav, Sector);
            return UnitOfTheSet(nav, Units) ? count(mapped, Lead, nav, Sector) : anyDone && mapped.Packs == 0;
        });
    mapped.Packs = std::abs(mapped.Packs);
    any.Packs = std::abs(any.Packs);
    if (mapped.Packs > 0) return mapped;
    Lead = anyLead;
    return any;
}

// What the last navigation pack of Part that is a unit of the set says: where it places the part's
// first sector (kNoPlace: none found) and the set's sector after its unit; Answered whether every read
// answered.
std::pair<std::int64_t, std::int64_t> LookAtTail(const PartBytes& Part,
                                                 const std::vector<std::int64_t>& Units, std::int64_t Scan,
                                                 PartLooks& Looks, bool& Answered) {
    std::pair<std::int64_t, std::int64_t> told{kNoPlace, 0};
    Answered = LookThrough(Part, Scan, true, Looks, [&](const std::uint8_t* Block, std::int64_t Sector) {
        NavPack nav;
        if (!ReadNavPack(Block, nav) || !UnitOfTheSet(nav, Units)) return false;
        told = {std::int64_t(nav.Sector) - Sector, std::int64_t(nav.Sector) + nav.UnitEnd + 1};
        return true;
    });
    return told;
}

// What the looks at a part found, kept by what it is known by (FoundFile::Known, the set's units and
// length) for the next open of the same media in this program run.
struct KeptLooks {
    bool Head = false;
    FoundPart Found;
    std::int64_t Lead = 0;
    bool Tail = false;
    std::int64_t TailAfter = 0; // the sectors after the part looked at too
    std::pair<std::int64_t, std::int64_t> Told{kNoPlace, 0};
};
// Parts kept at most: a few media's sets of parts.
constexpr std::size_t kMostKeptLooks = 4096;

class KeptLooksRecord {
public:
    std::optional<KeptLooks> Find(const std::string& Key) {
        std::lock_guard lock(FLock);
        const auto it = FLooks.find(Key);
        return it == FLooks.end() ? std::nullopt : std::optional<KeptLooks>(it->second);
    }
    void Keep(const std::string& Key, const KeptLooks& Looks) {
        std::lock_guard lock(FLock);
        if (FLooks.insert_or_assign(Key, Looks).second) FOrder.push_back(Key);
        if (FOrder.size() > kMostKeptLooks) {
            FLooks.erase(FOrder.front());
            FOrder.pop_front();
        }
    }

private:
    std::mutex FLock;
    std::map<std::string, KeptLooks> FLooks;
    std::deque<std::string> FOrder;
};

KeptLooksRecord& KeptLooksOf() {
    static KeptLooksRecord record;
    return record;
}

// What the part's looks are kept by: what it is known by, with what the looks ask of the set (its
// units and length); empty where nothing is kept.
std::string LooksKey(const FoundFile& File, const std::vector<std::int64_t>& Units, std::int64_t Extent) {
    if (File.Known.empty()) return "";
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a over the units
    for (const std::int64_t unit : Units)
        for (int b = 0; b < 8; ++b)
            hash = (hash ^ std::uint8_t(unit >> (8 * b))) * 1099511628211ull;
    return File.Known + " " + std::to_string(Extent) + " " + std::to_string(Units.size()) + " " +
           std::to_string(hash);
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

namespace {

// Moves the start of Part By sectors on: they are not read.
void DropHead(VobPart& Part, std::int64_t By) {
    if (By <= 0) return;
    Part.Place += By;
    Part.Offset += By * kBlockSize;
    Part.Sectors = std::max<std::int64_t>(Part.Sectors - By, 0);
    Part.Lead = std::max<std::int64_t>(Part.Lead - By, 0);
}

} // namespace

void VobSetLayout::Settle() {
    // Of parts at one place, the one that comes last keeps it: one that holds something before one that
    // holds nothing (which ends no place), and of two that hold it, the one whose number fits the place
    // (the lower: a later part holds a copy of it).
    std::sort(Parts.begin(), Parts.end(), [](const VobPart& A, const VobPart& B) {
        const bool heldA = !A.File.empty() && A.Sectors > 0, heldB = !B.File.empty() && B.Sectors > 0;
        if (A.Place != B.Place) return A.Place < B.Place;
        return heldA != heldB ? heldA < heldB : A.Number > B.Number;
    });
    for (std::size_t i = 0; i < Parts.size(); ++i) {
        VobPart& part = Parts[i];
        if (part.Place < 0) DropHead(part, -part.Place);
        part.PlaceEnd = End >= 0 ? End : part.Place + part.Sectors;
        if (i + 1 < Parts.size()) {
            VobPart& next = Parts[i + 1];
            // What the next part holds before its first pack gives way to what this one holds and
            // vouches for.
            std::int64_t boundary = std::max<std::int64_t>(next.Place, 0);
            if (part.Vouched > boundary && !part.File.empty())
                boundary = std::max(
                    boundary, std::min({part.Vouched, part.Place + part.Sectors, boundary + next.Lead}));
            part.PlaceEnd = boundary;
            DropHead(next, boundary - next.Place);
        }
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

std::vector<PartPlace> PlaceVobParts(std::int64_t Extent, const std::vector<FoundPart>& Found) {
    const std::size_t n = Found.size();
    std::vector<PartPlace> place(n);
    std::vector<bool> told(n, false), mapped(n, false);
    // Where their own packs place them: first the parts whose packs are units of the set, then the others
    // where they name no sector one of those holds. A lone pack that names a place inside the full
    // length of the part before (as far as its packs place it) is not believed.
    for (const bool units : {true, false})
        for (std::size_t k = 0; k < n; ++k) {
            const FoundPart& part = Found[k];
            if (part.Packs <= 0 || part.Mapped != units || !place[k].Own) continue;
            if (!units && std::any_of(place.begin(), place.end(), [&](const PartPlace& P) {
                    const std::size_t j = std::size_t(&P - place.data());
                    return mapped[j] && part.Named < P.At + Found[j].Sectors &&
                           P.At < part.Named + part.Sectors;
                })) {
                place[k].Own = false;
                continue;
            }
            std::size_t before = k;
            while (before > 0 && !told[before - 1])
                --before;
            const bool inside =
                before > 0 && part.Named > place[before - 1].At &&
                part.Named < place[before - 1].At + kFullVobPartSectors * std::int64_t(k - before + 1);
            if (part.Packs < kAgreeingPacks && inside) continue;
            // A copy of a part before it: read nowhere, its own place lost.
            for (std::size_t j = 0; j < k && place[k].Own; ++j)
                if (told[j] && place[j].At == part.Named) {
                    place[k].Repeats = int(j) + 1;
                    place[k].Own = false;
                }
            if (!place[k].Own) continue;
            place[k].At = part.Named;
            told[k] = true;
            mapped[k] = units;
        }
    // Where the parts after each one begin at the latest: the next one placed by its packs, less what the
    // parts between hold; else the set's end, less what the parts after hold.
    std::vector<std::int64_t> next(n, kNoPlace);
    for (std::size_t k = n, bound = Extent >= 0 ? Extent : kNoPlace; k-- > 0;) {
        next[k] = bound;
        if (told[k])
            bound = place[k].At;
        else if (bound != kNoPlace && Found[k].There)
            bound -= Found[k].Sectors;
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (told[k]) continue;
        const FoundPart& part = Found[k];
        std::int64_t at = 0;
        if (k > 0) {
            const std::int64_t before = place[k - 1].At;
            const std::int64_t size = part.There ? part.Sectors : 0;
            const std::int64_t after =
                before +
                (Found[k - 1].There && place[k - 1].Own ? Found[k - 1].Sectors : kFullVobPartSectors);
            const std::int64_t full = before + kFullVobPartSectors;
            const std::int64_t ends = next[k] != kNoPlace ? next[k] - size : kNoPlace;
            const bool lone = part.Packs > 0 && place[k].Own;
            if (lone && (part.Named == full || (ends != kNoPlace && part.Named == ends)))
                at = part.Named;
            else if (full + size <= next[k])
                at = full;
            else if (part.There && ends != kNoPlace && ends >= after)
                at = ends;
            else
                at = after;
        }
        // Never over what a part placed by its own packs holds.
        for (bool moved = true; moved;) {
            moved = false;
            for (std::size_t j = 0; j < n; ++j)
                if (told[j] && at >= place[j].At && at < place[j].At + Found[j].Sectors) {
                    at = place[j].At + Found[j].Sectors;
                    moved = true;
                }
        }
        place[k].At = at;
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
    const auto last = std::max_element(
        Parts.begin(), Parts.end(), [](const VobPart& A, const VobPart& B) { return A.Number < B.Number; });
    for (const VobPart& part : Parts) {
        if (Sector < part.Place || Sector >= part.PlaceEnd) continue;
        if (!part.Trouble.empty()) return part.Name + " " + part.Trouble;
        const std::string held = std::to_string(part.HeldEnd() - part.Place) + " of the " +
                                 std::to_string(part.PlaceEnd - part.Place) + " blocks";
        if (&part == &*last && !part.CutOff && !After.empty() && part.PlaceEnd == End)
            return part.Name + " holds " + held + " from its place to the end of " + set + ", and " + After +
                   " does not exist";
        return part.Name + " is cut short: it holds " + held + " of its part of " + set;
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

VobSetLayout LayVobParts(int TitleSet, std::int64_t Extent, const std::vector<std::int64_t>& Units,
                         std::vector<FoundFile> Found, PartLooks* Looks) {
    VobSetLayout layout;
    layout.TitleSet = TitleSet;
    layout.End = Extent;
    PartLooks own;
    PartLooks& looked = Looks ? *Looks : own;
    const std::int64_t scan = LongestUnit(Units, Extent);
    KeptLooksRecord& record = KeptLooksOf();
    std::vector<std::string> keys;
    std::vector<FoundPart> looks;
    for (FoundFile& file : Found) {
        FoundPart look;
        keys.push_back(LooksKey(file, Units, Extent));
        const std::optional<KeptLooks> kept = keys.back().empty() ? std::nullopt : record.Find(keys.back());
        if (kept && kept->Head) {
            look = kept->Found;
            file.Part.Lead = kept->Lead;
        } else if (!file.Part.File.empty() && file.Part.Sectors > 0) {
            bool answered = false;
            look = LookAtHead({file.Part.File, file.Part.Offset, file.Part.Sectors}, Units, scan, looked,
                              file.Part.Lead, answered);
            if (answered && !keys.back().empty()) {
                KeptLooks keep = kept.value_or(KeptLooks{});
                keep.Head = true;
                keep.Found = look;
                keep.Lead = file.Part.Lead;
                record.Keep(keys.back(), keep);
            }
        }
        look.There = file.There;
        look.Sectors = file.Part.Sectors;
        looks.push_back(look);
    }
    const std::vector<PartPlace> places = PlaceVobParts(Extent, looks);
    for (std::size_t k = 0; k < Found.size(); ++k) {
        VobPart& part = Found[k].Part;
        part.Place = places[k].At;
        if (places[k].Own) continue;
        part.File.clear();
        part.Sectors = 0;
        part.Trouble =
            places[k].Repeats > 0
                ? "holds the same sectors as " + Found[std::size_t(places[k].Repeats - 1)].Part.Name
                : "is not part of title set " + std::to_string(TitleSet) +
                      "'s VOBs: its navigation packs name none of the set's sectors";
    }
    // What a part's own last pack says it holds, looked at once, where a part's place asks: the set's
    // sector up to which it holds the set's data; -1 where its last pack does not lie where its place
    // puts it.
    // Where it may hold more than it was found to (an extent that starts early), the sectors after it
    // are looked at too.
    const auto vouched = [&](FoundFile& File, std::int64_t After = 0) {
        VobPart& part = File.Part;
        if (part.Vouched >= 0 || part.File.empty() || part.Sectors <= 0) return part.Vouched;
        const std::string& key = keys[std::size_t(&File - Found.data())];
        std::optional<KeptLooks> kept = key.empty() ? std::nullopt : record.Find(key);
        std::pair<std::int64_t, std::int64_t> told;
        if (kept && kept->Tail && kept->TailAfter == After) {
            told = kept->Told;
        } else {
            bool answered = false;
            told = LookAtTail({part.File, part.Offset, part.Sectors + After}, Units, scan, looked, answered);
            if (answered && kept) {
                kept->Tail = true;
                kept->TailAfter = After;
                kept->Told = told;
                record.Keep(key, *kept);
            }
        }
        part.Vouched = told.first == part.Place ? told.second : -1;
        return part.Vouched;
    };
    std::vector<FoundFile*> byPlace;
    for (FoundFile& file : Found)
        if (!file.Part.File.empty() && file.Part.Sectors > 0) byPlace.push_back(&file);
    std::stable_sort(byPlace.begin(), byPlace.end(),
                     [](const FoundFile* A, const FoundFile* B) { return A->Part.Place < B->Part.Place; });
    for (std::size_t i = 0; i < byPlace.size(); ++i) {
        VobPart& part = byPlace[i]->Part;
        // An extent that starts early ends early: the sectors its packs vouch for after it are its own.
        const std::int64_t early = std::min(-part.Place, byPlace[i]->Beyond);
        if (early > 0 && vouched(*byPlace[i], early) > part.Place + part.Sectors)
            part.Sectors += std::min(early, part.Vouched - part.Place - part.Sectors);
        // A part that holds sectors the next one holds before its first pack: whose they are.
        if (i + 1 < byPlace.size()) {
            const VobPart& next = byPlace[i + 1]->Part;
            if (next.Lead > 0 && next.Place < part.Place + part.Sectors) vouched(*byPlace[i]);
        }
    }
    // The set goes on past what its information says where the part that ends it vouches for more.
    if (Extent >= 0 && !byPlace.empty()) {
        FoundFile& last = *byPlace.back();
        if (last.Part.Place + last.Part.Sectors > Extent && vouched(last) > Extent)
            layout.End = std::min(last.Part.Vouched, last.Part.Place + last.Part.Sectors);
    }
    for (FoundFile& file : Found)
        layout.Parts.push_back(std::move(file.Part));
    layout.Settle();
    return layout;
}

VobSetLayout FolderVobLayout(const TDvdFolder& Folder, int TitleSet, std::int64_t Extent,
                             const std::vector<std::int64_t>& Units, PartLooks* Looks) {
    std::vector<FoundFile> found;
    std::size_t there = 0; // parts up to the last one there
    for (int number = 1; number <= kMaxVobParts; ++number) {
        FoundFile file;
        VobPart& part = file.Part;
        part.Number = number;
        part.Name = Folder.PlaceOf(TitleVobName(TitleSet, number), &file.There);
        struct stat st {};
        if (!file.There) {
            part.Trouble = "does not exist";
        } else if (::stat(part.Name.c_str(), &st) != 0) {
            // A link that leads nowhere, a file gone since the folder was listed, a file system gone.
            part.Trouble = LookupFailure(part.Name, errno).substr(part.Name.size() + 1);
        } else if (!S_ISREG(st.st_mode)) {
            part.Trouble = NotAFile(st.st_mode);
        } else {
            part.File = part.Name;
            part.Sectors = std::int64_t(st.st_size) / kBlockSize;
            part.Trouble = HoldsNothing(std::int64_t(st.st_size));
            file.Known = MediaStamp(part.File);
        }
        if (file.There) there = std::size_t(number);
        found.push_back(std::move(file));
    }
    found.resize(std::max<std::size_t>(there, 1));
    VobSetLayout layout = LayVobParts(TitleSet, Extent, Units, std::move(found), Looks);
    layout.After = Folder.PlaceOf(TitleVobName(TitleSet, int(std::max<std::size_t>(there, 1)) + 1));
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
