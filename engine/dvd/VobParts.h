#pragma once
// Where the parts of a title set's title VOBs lie, and what they hold of the set's sectors.
//
// A title set's title VOBs are one stretch of sectors, which its cells name; a disc keeps that stretch
// in files of a gigabyte (VTS_01_1.VOB, VTS_01_2.VOB ...), the last one shorter. Laid end to end by
// the sizes they have, the parts of a copy that lost a stretch (cut by a read error, then the rest
// copied), lost a whole part or got more than its part would shift every later sector onto other data.
// So each part is placed where the disc says it lies instead: the set's own length in its information
// file, a folder's part at the sector its first navigation pack names (each pack carries its own place
// in the set), an image's part at its file system's extent. What a part does not hold of its place is
// missing there, and read by no one; what it holds past its place is not read.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TDvdFolder;

namespace dvd {

// The parts a title set's title VOBs may be cut into, and a disc's full part (1 GiB), which a copy's
// parts keep.
constexpr int kMaxVobParts = 9;
constexpr std::int64_t kFullVobPartSectors = 524288;

// Sectors of the title VOBs of a title set whose information file gives Last as the set's last
// sector, InfoLast as its information file's last one and TitleVobs as the title VOBs' first: the set
// holds its information file, its menus, its title VOBs and the information file's backup, in that
// order. -1 where those numbers hold no such set.
std::int64_t TitleVobSectors(std::uint32_t Last, std::uint32_t InfoLast, std::uint32_t TitleVobs);

// One part of a set's title VOBs.
struct VobPart {
    int Number = 0;            // from 1
    std::string Name;          // what it is told by: where it is or would be
    std::string File;          // the file it is read from; empty where none can be
    std::int64_t Offset = 0;   // the byte of File where its first sector lies
    std::int64_t Sectors = 0;  // whole sectors File holds of it
    std::int64_t Place = 0;    // the set's sector where it lies
    std::int64_t PlaceEnd = 0; // where its place ends: what it holds past that is not read
    // Why it holds none of its place, as said after Name ("does not exist", "is empty"); empty where
    // it may hold some.
    std::string Trouble;
    // The sectors of its place it holds: [Place, HeldEnd).
    std::int64_t HeldEnd() const;
};

// What a search of a folder's part found of it, for PlaceVobParts.
struct FoundPart {
    bool There = false;       // an entry of its name is there (a file or not)
    std::int64_t Sectors = 0; // whole sectors its file holds
    std::int64_t Named = -1;  // where its first navigation pack places its first sector; -1: none found
};

// The place of each part (Found[0] is part 1) in a set of Extent sectors (-1: not known). Part 1 lies at
// the set's start, and a later part where its navigation packs place it, where that lies after the part
// before and inside the set. Where none tells: the last part ends where the set does, where it fits
// there; any other follows the part before, after as many sectors as that part holds, or after a full
// part where that part is not there (what cannot be told is read as the files hold it).
std::vector<std::int64_t> PlaceVobParts(std::int64_t Extent, const std::vector<FoundPart>& Found);

// What a part's file of Bytes bytes holds, as said after its name where that is not a block: "is empty",
// "is shorter than one block"; else empty.
std::string HoldsNothing(std::int64_t Bytes);

// The name of part Part (from 1) of the title VOBs of TitleSet: "VTS_01_1.VOB".
std::string TitleVobName(int TitleSet, int Part);

struct VobSetLayout {
    int TitleSet = 0;
    std::int64_t End = -1;      // the set's sectors are [0, End); -1: not known (as far as the parts hold)
    std::vector<VobPart> Parts; // ascending places
    // The disc's sector of the set's sector 0 on an image or a disc; -1 in a folder.
    std::int64_t DiscSector = -1;

    // Orders the parts by place and ends each one's place where the next one's begins, and at the set's
    // end: parts that a file system places anywhere overlap nothing then.
    void Settle();

    // The part that holds Sector, with the sectors it holds from there on (Sector included) in Run;
    // null where no part holds it.
    const VobPart* PartAt(std::int64_t Sector, std::int64_t& Run) const;
    // The stretches [first, end) of the sectors [First, Last) that no part holds, ascending.
    std::vector<std::pair<std::int64_t, std::int64_t>> Missing(std::int64_t First, std::int64_t Last) const;
    // Why Sector, which no part holds, cannot be read, in words: naming the file of the part whose place
    // holds it ("PATH is empty"), else telling it past the set's end.
    std::string WhyMissing(std::int64_t Sector) const;
    // The files the parts are read from, each once.
    std::vector<std::string> Files() const;
};

// Reads a set's sectors from the files of its parts, each opened at its first read and kept open.
class VobSetFiles {
public:
    explicit VobSetFiles(std::shared_ptr<const VobSetLayout> Layout) : FLayout(std::move(Layout)) {}
    ~VobSetFiles();
    VobSetFiles(const VobSetFiles&) = delete;
    VobSetFiles& operator=(const VobSetFiles&) = delete;

    struct Got {
        int Sectors = 0; // read, from the first on
        // Why the next one was not: 0 where no part holds it (or none was asked for); kFileShrunk
        // where its file ends before it (the file was cut after its layout was made); else the
        // system's error, of the read (EIO: the drive cannot read it) or of opening File.
        int Error = 0;
        std::string File;     // the file asked last
        bool Opening = false; // the error is that of opening File
        // Where File is no file any more, what it is ("is a FIFO (a named pipe), not a file").
        std::string Trouble;
    };
    static constexpr int kFileShrunk = -1;
    // Reads up to Count sectors of the set from Sector on, as far as they follow each other in the
    // parts that hold them.
    Got Read(std::int64_t Sector, int Count, std::uint8_t* Buffer);

private:
    std::shared_ptr<const VobSetLayout> FLayout;
    std::vector<std::pair<std::string, int>> FOpen; // descriptors by file
};

// The layout of the title VOBs of title set TitleSet of the DVD folder Folder, whose information file
// gives the set Extent sectors (-1: not known) and its navigation units at the sectors Units
// (ascending; empty: not known). Each part after the first is placed by its first navigation pack,
// looked for in its first sectors, up to the longest of the set's units.
VobSetLayout FolderVobLayout(const TDvdFolder& Folder, int TitleSet, std::int64_t Extent,
                             const std::vector<std::int64_t>& Units);

} // namespace dvd
