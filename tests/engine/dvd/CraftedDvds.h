#pragma once
// Crafted DVDs, made from the test DVD "multi", for the tests and the benchmark of what an open reads of
// a disc's information files: a manager of up to 99 title sets whose files lie where the craft says. In
// a folder each title set's files are its own (of any size, sparse past their tables) or one file under
// every name; in an image each title set's entry is moved to any stretch of the image (overlapping the
// next one's, starting where all others start, claiming a gigabyte), as a crafted image's file system
// may say. A title set's tables may also name one stretch of its file thousands of times over.

#include "tests/engine/dvd/DvdFiles.h"
#include "tests/engine/dvd/TestDvds.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testdvd {

constexpr int kMostTitleSets = 99;

// Fields of the manager: the last sector of its set and of its file, the title set count, the sectors
// of the title table and of the title set attributes; of a title set's information, its last sector.
constexpr std::size_t kVmgLastSector = 0x0c;
constexpr std::size_t kIfoLastSector = 0x1c;
constexpr std::size_t kTitleSetCount = 0x3e;
constexpr std::size_t kTitleTable = 0xc4;
constexpr std::size_t kAttributeTable = 0xd0;
constexpr std::size_t kProgramChainTable = 0xcc;
constexpr std::size_t kTableHeader = 8;
constexpr std::size_t kTitleEntrySize = 12;
constexpr std::size_t kEntryTitleSet = 6;
constexpr std::size_t kEntrySetTitle = 7;

inline void PadToSectors(std::vector<std::uint8_t>& Bytes) {
    Bytes.resize((Bytes.size() + kSectorSize - 1) / kSectorSize * kSectorSize);
}

inline std::string SetFileName(int Set, const char* Extension) {
    char name[32];
    std::snprintf(name, sizeof name, "VTS_%02d_%s", Set, Extension);
    return name;
}

inline std::filesystem::path MultiFiles() {
    return std::filesystem::path(Folder()) / "multi" / "VIDEO_TS";
}

// The manager of "multi" with Sets title sets of one title each and the first set's attributes for
// each: its new tables appended.
inline std::vector<std::uint8_t> ManyTitleSets(std::vector<std::uint8_t> Vmg, int Sets) {
    const std::size_t titles = std::size_t(U32(Vmg, kTitleTable)) * kSectorSize;
    const std::vector<std::uint8_t> entry(Vmg.begin() + long(titles + kTableHeader),
                                          Vmg.begin() + long(titles + kTableHeader + kTitleEntrySize));
    const std::size_t attributes = std::size_t(U32(Vmg, kAttributeTable)) * kSectorSize;
    const std::size_t first = attributes + U32(Vmg, attributes + kTableHeader);
    const std::vector<std::uint8_t> record(Vmg.begin() + long(first),
                                           Vmg.begin() + long(first + U32(Vmg, first) + 1));
    Vmg.resize(std::size_t(U32(Vmg, kIfoLastSector) + 1) * kSectorSize);

    std::vector<std::uint8_t> table(kTableHeader);
    for (int set = 1; set <= Sets; ++set) {
        std::vector<std::uint8_t> title = entry;
        title[kEntryTitleSet] = std::uint8_t(set);
        title[kEntrySetTitle] = 1;
        table.insert(table.end(), title.begin(), title.end());
    }
    PutU16(table, 0, std::uint16_t(Sets));
    PutU32(table, 4, std::uint32_t(table.size() - 1));
    const std::size_t offsets = kTableHeader + 4 * std::size_t(Sets);
    std::vector<std::uint8_t> sets(offsets);
    for (int set = 0; set < Sets; ++set) {
        PutU32(sets, kTableHeader + 4 * std::size_t(set), std::uint32_t(offsets + set * record.size()));
        sets.insert(sets.end(), record.begin(), record.end());
    }
    PutU16(sets, 0, std::uint16_t(Sets));
    PutU32(sets, 4, std::uint32_t(sets.size() - 1));
    PadToSectors(table);
    PadToSectors(sets);
    PutU32(Vmg, kTitleTable, std::uint32_t(Vmg.size() / kSectorSize));
    Vmg.insert(Vmg.end(), table.begin(), table.end());
    PutU32(Vmg, kAttributeTable, std::uint32_t(Vmg.size() / kSectorSize));
    Vmg.insert(Vmg.end(), sets.begin(), sets.end());
    PutU32(Vmg, kIfoLastSector, std::uint32_t(Vmg.size() / kSectorSize - 1));
    PutU32(Vmg, kVmgLastSector, std::uint32_t(2 * Vmg.size() / kSectorSize - 1));
    PutU16(Vmg, kTitleSetCount, std::uint16_t(Sets));
    return Vmg;
}

// The first title set's information of "multi" with its tables as they are, its file padded with
// nothing (sparse) to Bytes where that is more.
inline void WriteSetInformation(const std::filesystem::path& Path, std::uintmax_t Bytes = 0) {
    WriteBytes(Path, ReadBytes(MultiFiles() / "VTS_01_0.IFO"));
    if (Bytes > std::filesystem::file_size(Path)) std::filesystem::resize_file(Path, Bytes);
}

// The first title set's information of "multi" whose program chain table names Chains chains, each
// at its own place 256 bytes after the one before, each reading the 255 cells that follow it: the
// chains overlap, and the library reads each one's cells anew. Its other tables are as they are.
inline std::vector<std::uint8_t> OverlappingChains(int Chains) {
    constexpr std::size_t kStep = 256;
    constexpr std::size_t kPgcHead = 236;
    constexpr std::uint8_t kCells = 255;
    constexpr std::uint8_t kPrograms = 9; // as many chapters as any title of the set has
    constexpr std::size_t kCellsBytes = 255 * 24;
    std::vector<std::uint8_t> vts = ReadBytes(MultiFiles() / "VTS_01_0.IFO");
    PadToSectors(vts);
    const std::size_t table = vts.size();
    const std::size_t first = (kTableHeader + 8 * std::size_t(Chains) + kStep - 1) / kStep * kStep;
    std::vector<std::uint8_t> pgcit(first + std::size_t(Chains) * kStep + kCellsBytes + kStep);
    PutU16(pgcit, 0, std::uint16_t(Chains));
    PutU32(pgcit, 4, std::uint32_t(pgcit.size() - 1));
    for (int c = 0; c < Chains; ++c) {
        const std::size_t at = first + std::size_t(c) * kStep;
        PutU32(pgcit, kTableHeader + 8 * std::size_t(c), 0x81000000u); // an entry's category
        PutU32(pgcit, kTableHeader + 8 * std::size_t(c) + 4, std::uint32_t(at));
        pgcit[at + 2] = kPrograms;
        pgcit[at + 3] = kCells;
        PutU16(pgcit, at + 0xe6, std::uint16_t(kPgcHead)); // the program map, in the chain's padding
        PutU16(pgcit, at + 0xe8, std::uint16_t(kStep));    // the cells: from the next chain on
        PutU16(pgcit, at + 0xea, std::uint16_t(kStep));    // their positions likewise
        for (std::uint8_t p = 0; p < kPrograms; ++p)
            pgcit[at + kPgcHead + p] = std::uint8_t(p + 1);
    }
    PadToSectors(pgcit);
    PutU32(vts, kProgramChainTable, std::uint32_t(table / kSectorSize));
    vts.insert(vts.end(), pgcit.begin(), pgcit.end());
    PutU32(vts, kIfoLastSector, std::uint32_t(vts.size() / kSectorSize - 1));
    return vts;
}

// A DVD folder "dvd" in Root whose manager declares Sets title sets of one title each; LaySet lays the
// information files of each set (given the VIDEO_TS folder and the set). Every set's title VOB is one
// file of a blank block: an open's probes of the titles' pictures read next to nothing, and no title
// lacks a VOB to read.
inline std::filesystem::path
ManySetFolder(const std::filesystem::path& Root, int Sets,
              const std::function<void(const std::filesystem::path&, int)>& LaySet) {
    namespace fs = std::filesystem;
    const fs::path dvd = Root / "dvd";
    const fs::path files = dvd / "VIDEO_TS";
    fs::create_directories(files);
    const auto vmg = ManyTitleSets(ReadBytes(MultiFiles() / "VIDEO_TS.IFO"), Sets);
    WriteBytes(files / "VIDEO_TS.IFO", vmg);
    WriteBytes(files / "VIDEO_TS.BUP", vmg);
    const fs::path shared = Root / "title.vob";
    WriteBytes(shared, std::vector<std::uint8_t>(kSectorSize));
    for (int set = 1; set <= Sets; ++set) {
        LaySet(files, set);
        fs::create_hard_link(shared, files / SetFileName(set, "1.VOB"));
    }
    return dvd;
}

// The image of a DVD, read and changed as a crafted one would be: its file system's entries of the
// VIDEO_TS folder's files, each moved to any stretch of the image file. The image's UDF as genisoimage
// writes it (one partition, a file entry with one short extent a file); the disc library checks no
// descriptor's sums.
class CraftedImage {
public:
    explicit CraftedImage(const std::filesystem::path& Image) : FPath(Image) {
        FFile.open(Image, std::ios::in | std::ios::out | std::ios::binary);
        const std::vector<std::uint8_t> anchor = Read(kAnchorSector);
        const std::uint32_t descriptors = Le32(anchor, kAnchorMainExtent + 4);
        for (std::uint32_t s = 0; s < kMostDescriptors; ++s) {
            const std::vector<std::uint8_t> d = Read(descriptors + s);
            const std::uint16_t tag = Le16(d, 0);
            if (tag == kPartitionTag) FPartition = Le32(d, kPartitionStart);
            if (tag == kLogicalVolumeTag) FFileSet = Le32(d, kFileSetExtent + 4);
            if (tag == kTerminatingTag) break;
        }
        const std::vector<std::uint8_t> fileSet = Read(FPartition + FFileSet);
        const std::optional<std::uint32_t> videoTs = Find(Le32(fileSet, kRootExtent + 4), "VIDEO_TS");
        FVideoTs = videoTs.value_or(0);
    }

    // The image's sectors: where stretches can be laid after it.
    std::uint64_t Sectors() const { return std::filesystem::file_size(FPath) / kSectorSize; }

    // Makes the entry of the file Name of the VIDEO_TS folder point at Bytes from the image's sector
    // Sector; false where the image has no such file.
    bool SetExtent(const std::string& Name, std::uint64_t Sector, std::uint32_t Bytes) {
        const std::optional<std::uint32_t> entry = FVideoTs ? Find(FVideoTs, Name) : std::nullopt;
        if (!entry) return false;
        std::vector<std::uint8_t> fe = Read(FPartition + *entry);
        const std::size_t extent = kEntryExtents + Le32(fe, kEntryAttributesLength);
        // An empty file's entry gives no extent: it is given one, short.
        fe.at(kEntryFlags) &= std::uint8_t(~kExtentKinds);
        PutLe32(fe, kEntryExtentsLength, kShortExtentSize);
        PutLe32(fe, extent, Bytes);
        PutLe32(fe, extent + 4, std::uint32_t(Sector - FPartition));
        PutLe32(fe, kEntryLength, Bytes);
        PutLe32(fe, kEntryLength + 4, 0);
        Write(FPartition + *entry, fe);
        return true;
    }

    // Writes Bytes at the image's sector Sector, growing the image where it ends before.
    void Write(std::uint64_t Sector, const std::vector<std::uint8_t>& Bytes) {
        FFile.seekp(std::streamoff(Sector * kSectorSize));
        FFile.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
        FFile.flush();
    }

private:
    static constexpr std::uint64_t kAnchorSector = 256;
    static constexpr std::size_t kAnchorMainExtent = 16;
    static constexpr std::uint32_t kMostDescriptors = 32;
    static constexpr std::uint16_t kPartitionTag = 5;
    static constexpr std::uint16_t kLogicalVolumeTag = 6;
    static constexpr std::uint16_t kTerminatingTag = 8;
    static constexpr std::uint16_t kIdentifierTag = 257;
    static constexpr std::size_t kPartitionStart = 188;
    static constexpr std::size_t kFileSetExtent = 248;
    static constexpr std::size_t kRootExtent = 400;
    static constexpr std::size_t kEntryLength = 56;
    static constexpr std::size_t kEntryFlags = 34;
    static constexpr std::uint8_t kExtentKinds = 7;
    static constexpr std::size_t kEntryAttributesLength = 168;
    static constexpr std::size_t kEntryExtentsLength = 172;
    static constexpr std::uint32_t kShortExtentSize = 8;
    static constexpr std::size_t kEntryExtents = 176;
    static constexpr std::uint32_t kExtentLengthBits = 0x3fffffff;
    static constexpr std::size_t kIdentifierHead = 38;
    static constexpr std::uint8_t kWideNames = 16;

    static std::uint32_t Le32(const std::vector<std::uint8_t>& B, std::size_t At) {
        return std::uint32_t(B.at(At)) | std::uint32_t(B.at(At + 1)) << 8 |
               std::uint32_t(B.at(At + 2)) << 16 | std::uint32_t(B.at(At + 3)) << 24;
    }
    static std::uint16_t Le16(const std::vector<std::uint8_t>& B, std::size_t At) {
        return std::uint16_t(B.at(At) | B.at(At + 1) << 8);
    }
    static void PutLe32(std::vector<std::uint8_t>& B, std::size_t At, std::uint32_t Value) {
        for (int i = 0; i < 4; ++i)
            B.at(At + std::size_t(i)) = std::uint8_t(Value >> (8 * i));
    }

    std::vector<std::uint8_t> Read(std::uint64_t Sector, std::uint64_t Count = 1) {
        std::vector<std::uint8_t> bytes(Count * kSectorSize);
        FFile.seekg(std::streamoff(Sector * kSectorSize));
        FFile.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
        FFile.clear();
        return bytes;
    }

    // The file entry's block of the entry Name (any case) of the folder whose file entry is at block
    // Folder.
    std::optional<std::uint32_t> Find(std::uint32_t Folder, const std::string& Name) {
        const std::vector<std::uint8_t> fe = Read(FPartition + Folder);
        const std::size_t extent = kEntryExtents + Le32(fe, kEntryAttributesLength);
        const std::uint32_t length = Le32(fe, extent) & kExtentLengthBits;
        const std::vector<std::uint8_t> dir =
            Read(FPartition + Le32(fe, extent + 4), (length + kSectorSize - 1) / kSectorSize);
        for (std::size_t p = 0; p + kIdentifierHead <= length;) {
            if (Le16(dir, p) != kIdentifierTag) break;
            const std::size_t nameLength = dir.at(p + 19);
            const std::size_t use = Le16(dir, p + 36);
            std::string name;
            const std::size_t at = p + kIdentifierHead + use;
            const bool wide = nameLength > 0 && dir.at(at) == kWideNames;
            for (std::size_t i = 1; i < nameLength; i += wide ? 2 : 1)
                name += char(dir.at(at + i + (wide ? 1 : 0)));
            if (name.size() == Name.size() &&
                std::equal(name.begin(), name.end(), Name.begin(), [](char A, char B) {
                    return std::toupper(static_cast<unsigned char>(A)) ==
                           std::toupper(static_cast<unsigned char>(B));
                }))
                return Le32(dir, p + 24);
            p += 4 * ((kIdentifierHead + nameLength + use + 3) / 4);
        }
        return std::nullopt;
    }

    std::filesystem::path FPath;
    std::fstream FFile;
    std::uint32_t FPartition = 0;
    std::uint32_t FFileSet = 0;
    std::uint32_t FVideoTs = 0; // the VIDEO_TS folder's file entry
};

constexpr std::uintmax_t kMebibyte = 1024 * 1024;
constexpr std::uintmax_t kClaimed = std::uintmax_t(64) << 20;
constexpr std::uint64_t kOverlapStep = 8; // sectors
constexpr std::uint32_t kGigabyte = 0x3fffe000;
constexpr std::uint64_t kPastTheEnd = 1024; // sectors
constexpr int kManyChains = 9999;
constexpr int kLargestTableSeen = 1338;
constexpr int kChainsWithinTheBound = 3800;

// What an open of a crafted DVD comes to.
enum class CraftedOutcome { Opens, Refused };

// A crafted DVD: Make makes it under Root and answers its path (empty where it cannot be made).
struct CraftedLayout {
    const char* Name;
    std::function<std::filesystem::path(const std::filesystem::path& Root)> Make;
    CraftedOutcome Expected;
};

// Each title set's files written by Write (given the path and the set), in a folder of Sets sets.
inline std::filesystem::path
EachSetOwnFiles(const std::filesystem::path& Root, int Sets,
                const std::function<void(const std::filesystem::path&, int)>& Write) {
    return ManySetFolder(Root, Sets, [&Write](const std::filesystem::path& Files, int Set) {
        for (const char* extension : {"0.IFO", "0.BUP"})
            Write(Files / SetFileName(Set, extension), Set);
    });
}

// Every title set's files one file of Bytes.
inline std::filesystem::path OneSharedFile(const std::filesystem::path& Root, std::uintmax_t Bytes) {
    const std::filesystem::path shared = Root / "shared.ifo";
    WriteSetInformation(shared, Bytes);
    return ManySetFolder(Root, kMostTitleSets, [&shared](const std::filesystem::path& Files, int Set) {
        for (const char* extension : {"0.IFO", "0.BUP"})
            std::filesystem::create_hard_link(shared, Files / SetFileName(Set, extension));
    });
}

// An image of 99 title sets whose files' entries are moved to Bytes(set) bytes from the sector
// Sector(set, the first sector after the image as made), each set's information written there; the
// title VOBs' entries moved past the image's end, where nothing is read.
inline std::filesystem::path
CraftImage(const std::filesystem::path& Root,
           const std::function<std::uint64_t(int Set, std::uint64_t Base)>& Sector,
           const std::function<std::uint32_t(int Set)>& Bytes) {
    const std::filesystem::path image = ImageOfFolder(EachSetOwnFiles(
        Root, kMostTitleSets, [](const std::filesystem::path& Path, int) { WriteSetInformation(Path); }));
    if (image.empty()) return image;
    CraftedImage crafted(image);
    const std::uint64_t base = crafted.Sectors();
    std::uint64_t end = base;
    const std::vector<std::uint8_t> vts = ReadBytes(MultiFiles() / "VTS_01_0.IFO");
    for (int set = 1; set <= kMostTitleSets; ++set) {
        const std::uint64_t at = Sector(set, base);
        crafted.Write(at, vts);
        for (const char* extension : {"0.IFO", "0.BUP"})
            if (!crafted.SetExtent(SetFileName(set, extension), at, Bytes(set))) return {};
        end = std::max(end, at + (Bytes(set) + kSectorSize - 1) / kSectorSize);
    }
    // The stretches end where the image does; the VOBs lie past it.
    crafted.Write(end, std::vector<std::uint8_t>(kSectorSize));
    for (int set = 1; set <= kMostTitleSets; ++set)
        if (!crafted.SetExtent(SetFileName(set, "1.VOB"), end + kPastTheEnd, kSectorSize)) return {};
    return image;
}

// The test DVD's four title sets, the second's chains Chains that overlap (OverlappingChains).
inline std::filesystem::path ChainsInOneSet(const std::filesystem::path& Root, int Chains) {
    constexpr int kSets = 4;
    constexpr int kCraftedSet = 2;
    return EachSetOwnFiles(Root, kSets, [Chains](const std::filesystem::path& Path, int Set) {
        if (Set == kCraftedSet)
            WriteBytes(Path, OverlappingChains(Chains));
        else
            WriteSetInformation(Path);
    });
}

// The crafted DVDs: title sets each with a file of their own or sharing one, sparse past their tables;
// images whose sets' files overlap, start at one sector with other lengths or claim a gigabyte; title
// sets whose chains overlap; a folder that is its own VIDEO_TS folder.
inline const std::vector<CraftedLayout>& CraftedLayouts() {
    static const std::vector<CraftedLayout> layouts = {
        {"99 title sets, each a sparse 64 MiB file of its own",
         [](const std::filesystem::path& Root) {
             return EachSetOwnFiles(Root, kMostTitleSets, [](const std::filesystem::path& Path, int) {
                 WriteSetInformation(Path, kClaimed);
             });
         },
         CraftedOutcome::Refused},
        {"99 title sets, each a file of 1 MiB of its own",
         [](const std::filesystem::path& Root) {
             return EachSetOwnFiles(Root, kMostTitleSets, [](const std::filesystem::path& Path, int) {
                 WriteSetInformation(Path, kMebibyte);
             });
         },
         CraftedOutcome::Refused},
        {"99 title sets, each a file of its own as a DVD's",
         [](const std::filesystem::path& Root) {
             return EachSetOwnFiles(Root, kMostTitleSets, [](const std::filesystem::path& Path, int) {
                 WriteSetInformation(Path);
             });
         },
         CraftedOutcome::Opens},
        {"99 title sets sharing one sparse 64 MiB file",
         [](const std::filesystem::path& Root) { return OneSharedFile(Root, kClaimed); },
         CraftedOutcome::Refused},
        {"99 title sets sharing one file as a DVD's",
         [](const std::filesystem::path& Root) { return OneSharedFile(Root, 0); }, CraftedOutcome::Opens},
        {"an image whose sets' files overlap, 8 sectors apart, 64 MiB each",
         [](const std::filesystem::path& Root) {
             return CraftImage(
                 Root,
                 [](int Set, std::uint64_t Base) { return Base + kOverlapStep * std::uint64_t(Set - 1); },
                 [](int) { return std::uint32_t(kClaimed); });
         },
         CraftedOutcome::Refused},
        {"an image whose sets' files overlap, 8 sectors apart, 1 MiB each",
         [](const std::filesystem::path& Root) {
             return CraftImage(
                 Root,
                 [](int Set, std::uint64_t Base) { return Base + kOverlapStep * std::uint64_t(Set - 1); },
                 [](int) { return std::uint32_t(kMebibyte); });
         },
         CraftedOutcome::Refused},
        {"an image whose sets' files start at one sector, with other lengths",
         [](const std::filesystem::path& Root) {
             return CraftImage(
                 Root, [](int, std::uint64_t Base) { return Base; },
                 [](int Set) { return std::uint32_t(kMebibyte + Set * kSectorSize); });
         },
         CraftedOutcome::Refused},
        {"an image whose sets' files each claim a gigabyte",
         [](const std::filesystem::path& Root) {
             return CraftImage(
                 Root,
                 [](int Set, std::uint64_t Base) { return Base + kOverlapStep * std::uint64_t(Set - 1); },
                 [](int) { return kGigabyte; });
         },
         CraftedOutcome::Refused},
        {"a title set whose 9999 chains overlap",
         [](const std::filesystem::path& Root) { return ChainsInOneSet(Root, kManyChains); },
         CraftedOutcome::Refused},
        {"a title set of 1338 program chains, as many as the largest table seen",
         [](const std::filesystem::path& Root) { return ChainsInOneSet(Root, kLargestTableSeen); },
         CraftedOutcome::Opens},
        {"a title set of 3800 program chains that overlap, read just within the bound",
         [](const std::filesystem::path& Root) { return ChainsInOneSet(Root, kChainsWithinTheBound); },
         CraftedOutcome::Opens},
        {"a folder that is its own VIDEO_TS folder",
         [](const std::filesystem::path& Root) {
             const std::filesystem::path dvd = CopyDvdFolderAs(Folder() + "multi", Root / "dvd", "files",
                                                               [](const std::string& N) { return N; });
             std::filesystem::create_directory_symlink(".", dvd / "files" / "VIDEO_TS");
             return dvd / "files";
         },
         CraftedOutcome::Opens},
    };
    return layouts;
}

// Where program chain Chain (from 0) lies in the title set's information file Vts, and its cell Cell.
constexpr std::size_t kCellSize = 24;
constexpr std::size_t kCellFirstSector = 8, kCellLastUnit = 16, kCellLastSector = 20;
inline std::size_t ChainAt(const std::vector<std::uint8_t>& Vts, int Chain) {
    constexpr std::size_t kChainEntry = 8;                 // of the chain table
    constexpr std::size_t kChainOffset = kTableHeader + 4; // of the first entry of the chain table
    const std::size_t table = std::size_t(U32(Vts, kProgramChainTable)) * kSectorSize;
    return table + U32(Vts, table + kChainOffset + kChainEntry * std::size_t(Chain));
}
inline std::size_t CellAt(const std::vector<std::uint8_t>& Vts, int Chain, int Cell) {
    constexpr std::size_t kCellTableField = 0xe8; // in a program chain
    const std::size_t chain = ChainAt(Vts, Chain);
    const std::size_t cells =
        chain + (std::size_t(Vts.at(chain + kCellTableField)) << 8 | Vts.at(chain + kCellTableField + 1));
    return cells + kCellSize * std::size_t(Cell);
}

// The sectors of each cell of program chain Chain (from 0) of the title set's information file Vts,
// [first, end).
inline std::vector<std::pair<std::int64_t, std::int64_t>> ChainCells(const std::vector<std::uint8_t>& Vts,
                                                                     int Chain) {
    constexpr std::size_t kCellCountField = 3; // in a program chain
    std::vector<std::pair<std::int64_t, std::int64_t>> cells;
    for (int c = 0; c < Vts.at(ChainAt(Vts, Chain) + kCellCountField); ++c) {
        const std::size_t cell = CellAt(Vts, Chain, c);
        cells.emplace_back(U32(Vts, cell + kCellFirstSector),
                           std::int64_t(U32(Vts, cell + kCellLastSector)) + 1);
    }
    return cells;
}

// Changes cell Cell of program chain Chain (both from 0) of the first title set in the VIDEO_TS folder
// VideoTs as Change changes the bytes of its entry (at the offset given), in the information file and
// its backup copy alike.
inline void ChangeCell(const std::filesystem::path& VideoTs, int Chain, int Cell,
                       const std::function<void(std::vector<std::uint8_t>&, std::size_t)>& Change) {
    for (const char* Name : {"VTS_01_0.IFO", "VTS_01_0.BUP"}) {
        std::vector<std::uint8_t> vts = ReadBytes(VideoTs / Name);
        Change(vts, CellAt(vts, Chain, Cell));
        WriteBytes(VideoTs / Name, vts);
    }
}

// Makes cell Cell (from 0) of the first program chain of the first title set in the VIDEO_TS folder
// VideoTs end a sector before it begins, as a crafted or damaged table may give it.
inline void CellEndsBeforeItBegins(const std::filesystem::path& VideoTs, int Cell) {
    ChangeCell(VideoTs, 0, Cell, [](std::vector<std::uint8_t>& Vts, std::size_t At) {
        PutU32(Vts, At + kCellLastSector, U32(Vts, At + kCellFirstSector) - 1);
    });
}

// Moves cell Cell of program chain Chain (both from 0) of the first title set in the VIDEO_TS folder
// VideoTs By sectors further on, its length kept: past the title set's end, its sectors are none of
// the set's.
inline void MoveCell(const std::filesystem::path& VideoTs, int Chain, int Cell, std::uint32_t By) {
    ChangeCell(VideoTs, Chain, Cell, [By](std::vector<std::uint8_t>& Vts, std::size_t At) {
        for (const std::size_t field : {kCellFirstSector, kCellLastUnit, kCellLastSector})
            PutU32(Vts, At + field, U32(Vts, At + field) + By);
    });
}

} // namespace testdvd
