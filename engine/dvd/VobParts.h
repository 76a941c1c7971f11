#pragma once
// Where the parts of a title set's title VOBs lie, and what they hold of the set's sectors.
//
// A title set's title VOBs are one stretch of sectors, which its cells name; a disc keeps that stretch
// in files of a gigabyte (VTS_01_1.VOB, VTS_01_2.VOB ...), the last one shorter. Laid end to end by
// the sizes they have, the parts of a copy that lost a stretch (cut by a read error, then the rest
// copied), lost a whole part or got more than its part would shift every later sector onto other data;
// an image made of such a copy lays them end to end too, and its file system's extents say nothing
// else. So each part, of a folder or of an image alike, is placed where its own navigation packs say
// it lies (each pack carries its own place in the set, and the set's address map says which sectors
// are its units); where none tells, by the set's length in its information file and the parts around
// it. What a part does not hold of its place is missing there, and read by no one; what it holds past
// its place is not read; a part whose packs place none of it in the set is read nowhere.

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
    // Its sectors before the first navigation pack that places it: no pack of its own says they lie
    // where it does (a copy's junk before the part's own data, an extent that starts early).
    std::int64_t Lead = 0;
    // The set's sector up to which its own last navigation pack says it holds the set's data (that
    // pack's unit's end, where the pack lies where the part's place puts it); -1: not known.
    std::int64_t Vouched = -1;
    // Its medium ends before it does (an image cut short): what it lacks of its place is cut off.
    bool CutOff = false;
    // The sectors of its place it holds: [Place, HeldEnd).
    std::int64_t HeldEnd() const;
};

// What a look at a part's own first sectors found of it, for PlaceVobParts.
struct FoundPart {
    bool There = false;       // an entry of its name is there (a file or not)
    std::int64_t Sectors = 0; // whole sectors it holds
    // How many of its first navigation packs agree on where its first sector lies (two at most are
    // looked for; 0: none found), and where that is (less than 0: its first sectors lie before the
    // set's start).
    int Packs = 0;
    std::int64_t Named = 0;
    // Whether those packs are units of the set, as its address map names them (or the set has no map).
    // Where none is, the part's packs are counted as they are: another set's (whose sectors a part of
    // this set holds), or this set's under a map that is damaged.
    bool Mapped = true;
};

// Where a part lies, as PlaceVobParts places it.
struct PartPlace {
    std::int64_t At = 0; // the set's sector of its first sector (less than 0: the first ones lie before it)
    // Whether its sectors are the set's. A part whose navigation packs place none of it in the set is
    // read nowhere, and At is where it would lie.
    bool Own = true;
    // The part (from 1) whose place its packs name too, which keeps it: this one holds a copy of that
    // part's sectors, and is read nowhere (Own is false); 0 where none.
    int Repeats = 0;
};

// The place of each part in a set of Extent sectors (-1: not known), as its parts were found (Found[0]
// is part 1): each lies where its own navigation packs place it, in any order, where they are units of
// the set, or where they are none and name no sector a part of the set's units holds; a part whose packs
// name a place inside the full length of the part before it is believed so only where two of them agree.
// Where its packs tell nothing: part 1 at the set's start; any other as a full part after the one before it
// where that lies before the next part's place, else ending where the next part begins (the last one: where
// the set ends), else right after what the part before holds, and never over what a part placed by its packs
// holds; of these, where a lone pack of its own names one, that one. A part whose packs are another set's
// (none is a unit of this one, and they name sectors a part of this set holds), or that a part before it
// holds (its packs name that one's place), is read nowhere.
std::vector<PartPlace> PlaceVobParts(std::int64_t Extent, const std::vector<FoundPart>& Found);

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
    // The name of the part after the last one there, which is not there.
    std::string After;

    // Orders the parts by place and ends each one's place where the next one's begins, and at the set's
    // end: parts placed anywhere overlap nothing then. Where a part's place begins inside what the part
    // before holds, the sectors before its first navigation pack give way to those the part before
    // vouches for; a part's sectors before the set's start are no one's.
    void Settle();

    // The part that holds Sector, with the sectors it holds from there on (Sector included) in Run;
    // null where no part holds it.
    const VobPart* PartAt(std::int64_t Sector, std::int64_t& Run) const;
    // The stretches [first, end) of the sectors [First, Last) that no part holds, ascending.
    std::vector<std::pair<std::int64_t, std::int64_t>> Missing(std::int64_t First, std::int64_t Last) const;
    // Why Sector, which no part holds, cannot be read, in words: naming the file of the part whose place
    // holds it ("PATH is empty"), and where that is the last part, whole, the part after it too (its
    // file was cut short, or the part after it lost: nothing tells which); else telling it past the
    // set's end.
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

// A part as found where the disc keeps it (a folder's file, an image's extent), before its own packs
// are looked at, for LayVobParts.
struct FoundFile {
    VobPart Part;       // its number, name, and where it was found: File, Offset, Sectors, or Trouble
    bool There = false; // an entry of its name is there (a file or not)
    // Sectors the medium holds right after it that no other part claims (an image's, read as the
    // part's where its extent starts early and its own packs vouch for them).
    std::int64_t Beyond = 0;
    // What the looks at its sectors are kept by, for the next open of the same media in this program
    // run (its file as it stands, or the image as it stands and where the part lies in it): a title
    // selected opens its disc again, and each read made there costs a failing drive its retries. Empty:
    // nothing is kept. Only what reads that answered told is kept.
    std::string Known;
};

// The looks at the parts of one open of a source: reads of their sectors that failed in a row. A
// failing drive fails every read, each costing its retries: past kFailedLooks of them no part of the
// source is looked at any more, and the parts not looked at are placed as their packs would not tell.
// Damage fails reads in a row too (at the end of one part and the start of the next, which lie side by
// side on a disc), but the next read past it answers.
struct PartLooks {
    static constexpr int kFailedLooks = 3;
    int FailedInARow = 0;
    bool Failing() const { return FailedInARow >= kFailedLooks; }
};

// The layout of the title VOBs of title set TitleSet, whose information file gives the set Extent
// sectors (-1: not known) and its navigation units at the sectors Units (ascending; empty: not known),
// of the parts found (ascending numbers): each placed by PlaceVobParts, its navigation packs looked for
// in its first sectors, up to two of the set's longest units, past what cannot be read. The set's end
// goes on where the part that ends it vouches for more than its information file says.
// Looks: the source's looks at its parts (null: this set's own).
VobSetLayout LayVobParts(int TitleSet, std::int64_t Extent, const std::vector<std::int64_t>& Units,
                         std::vector<FoundFile> Found, PartLooks* Looks = nullptr);

// The layout of the title VOBs of title set TitleSet of the DVD folder Folder (see LayVobParts).
VobSetLayout FolderVobLayout(const TDvdFolder& Folder, int TitleSet, std::int64_t Extent,
                             const std::vector<std::int64_t>& Units, PartLooks* Looks = nullptr);

} // namespace dvd
