#include "engine/dvd/IfoCheck.h"

#include <dvdread/ifo_types.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <unordered_set>

namespace dvd {
namespace {

constexpr const char* kVmgSignature = "DVDVIDEO-VMG";
constexpr const char* kVtsSignature = "DVDVIDEO-VTS";
constexpr std::size_t kSignatureSize = 12;

// Fields of the management table at the start of the file.
constexpr std::size_t kLastSectorOffset = 0x1c;
constexpr std::size_t kTitleSetCountOffset = 0x3e;
constexpr std::size_t kLastByteOffset = 0x80;
constexpr std::size_t kFirstPlayPgcOffset = 0x84;
// A DVD's title sets are numbered with two digits.
constexpr int kMaxTitleSets = 99;

// The sector pointers of the tables the library reads, and how each table's header gives its size.
// The offset tables give after their header one 32-bit offset a record, counted from the table's
// start: the title set attributes (each record opens with its own last byte), the chapter search
// table's title units and the time maps (each opens with its entry count).
enum class TableKind {
    CellAddresses,
    SearchPointers,
    PgcTable,
    MenuPgcTable,
    AddressMap,
    TextData,
    Parental,
    AttributeOffsets,
    ChapterOffsets,
    TimeMapOffsets
};
struct TablePointer {
    std::size_t Offset;
    TableKind Kind;
    const char* Name;
    // The library cannot open the file without it, and then opens the other copy of the file.
    bool Needed;
};
constexpr TablePointer kVmgTables[] = {
    {0xc4, TableKind::SearchPointers, "title search table", true},
    {0xc8, TableKind::MenuPgcTable, "menu program chain table", false},
    {0xcc, TableKind::Parental, "parental management table", false},
    {0xd0, TableKind::AttributeOffsets, "title set attribute table", true},
    {0xd4, TableKind::TextData, "text data table", false},
    {0xd8, TableKind::CellAddresses, "menu cell address table", false},
    {0xdc, TableKind::AddressMap, "menu address map", false},
};
constexpr TablePointer kVtsTables[] = {
    {0xc8, TableKind::ChapterOffsets, "chapter search table", true},
    {0xcc, TableKind::PgcTable, "program chain table", true},
    {0xd0, TableKind::MenuPgcTable, "menu program chain table", false},
    {0xd4, TableKind::TimeMapOffsets, "time map table", false},
    {0xd8, TableKind::CellAddresses, "menu cell address table", false},
    {0xdc, TableKind::AddressMap, "menu address map", false},
    {0xe0, TableKind::CellAddresses, "cell address table", true},
    {0xe4, TableKind::AddressMap, "address map", true},
};

// A table header: 16-bit count, 16 bits, 32-bit offset of the table's last byte. An address map's
// header is that offset alone.
constexpr std::size_t kTableHeaderSize = 8;
constexpr std::size_t kAddressMapHeaderSize = VOBU_ADMAP_SIZE;
constexpr std::size_t kTitleSearchEntrySize = 12;
constexpr std::size_t kPgcTableEntrySize = PGCI_SRP_SIZE;
constexpr std::size_t kLanguageUnitSize = PGCI_LU_SIZE;
// Both give the offset of what they name at their fifth byte.
constexpr std::size_t kOffsetEntrySize = kPgcTableEntrySize;
constexpr std::size_t kOffsetEntryOffset = 4;
static_assert(kLanguageUnitSize == kOffsetEntrySize);
constexpr std::size_t kPgcSize = PGC_SIZE;
constexpr std::size_t kCellPlaybackSize = 24;
constexpr std::size_t kCellPositionSize = 4;
constexpr std::size_t kCommandSize = COMMAND_DATA_SIZE;
constexpr std::size_t kRecordOffsetSize = 4;
// A title set's attributes open with their last byte and the title set's category; the library reads
// a whole record of its own size wherever one starts.
constexpr std::size_t kAttributeHeadSize = 8;
constexpr std::size_t kChapterEntrySize = 4;
// A time map opens with its time unit, a byte, and its entry count; its entries follow.
constexpr std::size_t kTimeMapHeadSize = VTS_TMAP_SIZE;
constexpr std::size_t kTimeMapEntrySize = 4;
// A country of the parental management table: its code, its levels' offset (at 4) and padding; its
// levels are eight 16-bit words for the disc and for each title set.
constexpr std::size_t kCountrySize = PTL_MAIT_COUNTRY_SIZE;
constexpr std::size_t kCountryLevelsOffset = 4;
constexpr std::size_t kLevelsPerTitleSet = sizeof(pf_level_t);
// The library takes at most this many commands in one program chain.
constexpr std::size_t kMaxCommands = 255;
// The library takes a table of more program chains, or more menu languages, for damage (it says so,
// and goes on); it looks each chain or language up among those before it, so that their count costs
// it their square.
constexpr std::size_t kMaxChains = 9999;
constexpr std::size_t kMaxLanguageUnits = 99;
// In an image the library first reads a file this small whole.
constexpr std::uint64_t kLibraryWholeFileBytes = 64 * kIfoSectorSize;

std::uint16_t U16(const std::uint8_t* P) {
    return std::uint16_t(P[0] << 8 | P[1]);
}

std::uint32_t U32(const std::uint8_t* P) {
    return std::uint32_t(P[0]) << 24 | std::uint32_t(P[1]) << 16 | std::uint32_t(P[2]) << 8 | P[3];
}

// The bytes [Start, Start + Length) of a region that ends at Limit.
bool Inside(std::uint64_t Start, std::uint64_t Length, std::uint64_t Limit) {
    return Start <= Limit && Length <= Limit - Start;
}

class Checker {
public:
    Checker(const std::uint8_t* Data, std::size_t Size, std::uint64_t Bound)
        : FData(Data), FSize(Size), FBound(Bound) {}

    IfoFindings Check(IfoKind Kind) {
        IfoFindings findings;
        findings.Trouble = Walk(Kind);
        findings.LibraryReads = FReads;
        findings.PastBound = FPastBound;
        if (FPastBound) findings.Trouble.clear();
        return findings;
    }

private:
    std::string Walk(IfoKind Kind) {
        if (FSize < kIfoSectorSize) return "the file is shorter than one sector";
        const char* signature = Kind == IfoKind::VideoManager ? kVmgSignature : kVtsSignature;
        if (std::memcmp(FData, signature, kSignatureSize) != 0)
            return "the file has no information signature";
        std::uint64_t sectors = std::uint64_t(U32(FData + kLastSectorOffset)) + 1;
        if (sectors * kIfoSectorSize > FSize)
            return "the file holds " + std::to_string(FSize) + " bytes of the " +
                   std::to_string(sectors * kIfoSectorSize) + " its header declares";
        std::uint32_t lastByte = U32(FData + kLastByteOffset);
        if (lastByte >= kIfoSectorSize) return "the management table overruns its sector";
        FEnd = sectors * kIfoSectorSize;
        // The library takes a small file whole first, then tries it as a manager and then as a title set.
        if ((FSize < kLibraryWholeFileBytes && !Count(FSize)) || !Read(0, sizeof(vmgi_mat_t)) ||
            (Kind == IfoKind::TitleSet && !Read(0, sizeof(vtsi_mat_t))))
            return FError;

        if (Kind == IfoKind::VideoManager) {
            if (U16(FData + kTitleSetCountOffset) > kMaxTitleSets)
                return "it declares more title sets than a DVD holds";
            std::uint32_t firstPlay = U32(FData + kFirstPlayPgcOffset);
            if (firstPlay != 0 && !Pgc(firstPlay, lastByte + 1))
                return "the first-play program chain is damaged: " + FError;
        }
        std::span<const TablePointer> tables = Kind == IfoKind::VideoManager
                                                   ? std::span<const TablePointer>(kVmgTables)
                                                   : std::span<const TablePointer>(kVtsTables);
        for (const TablePointer& t : tables) {
            std::uint32_t sector = U32(FData + t.Offset);
            if (sector == 0) {
                if (t.Needed) return std::string("the file has no ") + t.Name;
                continue;
            }
            if (!Table(sector, t.Kind)) return std::string("the ") + t.Name + " is damaged: " + FError;
        }
        return "";
    }

    bool Fail(const char* Why) {
        FError = Why;
        return false;
    }

    // Bytes the library takes in; false once they pass the bound.
    bool Count(std::uint64_t Bytes) {
        FReads += Bytes;
        FPastBound = FReads > FBound;
        return !FPastBound;
    }

    // A read the library makes of Length bytes at Offset: it reads the whole sectors that hold them, and
    // fails (and on some reads leaks what it made so far) where they pass the end of the file.
    bool Read(std::uint64_t Offset, std::uint64_t Length) {
        if (Length == 0) return true;
        if (!Inside(Offset, Length, FEnd)) return Fail("the library would read past the end of the file");
        return Count((Offset + Length - 1) / kIfoSectorSize * kIfoSectorSize -
                     Offset / kIfoSectorSize * kIfoSectorSize + kIfoSectorSize);
    }

    bool Table(std::uint32_t Sector, TableKind Kind) {
        std::uint64_t start = std::uint64_t(Sector) * kIfoSectorSize;
        if (!Inside(start, kTableHeaderSize, FEnd)) return Fail("it lies outside the file");
        if (Kind == TableKind::TextData) return Read(start, TXTDT_MGI_SIZE);
        const std::uint8_t* head = FData + start;
        const std::size_t header = Kind == TableKind::AddressMap ? kAddressMapHeaderSize : kTableHeaderSize;
        // The address maps give their last byte first; the other tables after a count.
        std::uint64_t last = Kind == TableKind::AddressMap ? U32(head) : U32(head + 4);
        if (!Inside(start, last + 1, FEnd)) return Fail("it runs past the end of the file");
        // The library sizes the entries as the table less its header: a table that ends inside its
        // header would wrap that size around.
        if (last + 1 < header) return Fail("it ends inside its header");
        std::uint64_t limit = start + last + 1;
        switch (Kind) {
        case TableKind::SearchPointers:
            if (!Inside(start, kTableHeaderSize + std::uint64_t(U16(head)) * kTitleSearchEntrySize, limit))
                return Fail("its entries run past its end");
            // The library takes a table with nothing after its header for one it cannot read.
            if (last + 1 == header) return Fail("it holds no title");
            return Read(start, header) && Read(start + header, last + 1 - header);
        case TableKind::CellAddresses:
        case TableKind::AddressMap:
            return Read(start, header) && Read(start + header, last + 1 - header);
        case TableKind::PgcTable:
            return PgcTable(start, limit);
        case TableKind::MenuPgcTable:
            return MenuPgcTable(start, limit);
        case TableKind::Parental:
            return Parental(start, limit);
        case TableKind::AttributeOffsets:
        case TableKind::ChapterOffsets:
        case TableKind::TimeMapOffsets:
            return OffsetTable(start, limit, Kind);
        case TableKind::TextData:
            return true;
        }
        return true;
    }

    // The entries of a table at Start, Count of them after its header, each naming a table or a chain by
    // its offset from Start (language units, program chain entries): read as the library reads them,
    // then Each called with each offset, one named twice once, as the library reads it once.
    template <class Visit> bool Entries(std::uint64_t Start, std::uint16_t Count, Visit&& Each) {
        if (!Read(Start, kTableHeaderSize) || !Read(Start + kTableHeaderSize, Count * kOffsetEntrySize))
            return false;
        std::unordered_set<std::uint32_t> visited;
        for (std::uint16_t e = 0; e < Count; ++e) {
            const std::uint32_t offset =
                U32(FData + Start + kTableHeaderSize + e * kOffsetEntrySize + kOffsetEntryOffset);
            if (visited.insert(offset).second && !Each(offset)) return false;
        }
        return true;
    }

    // The menu program chains: a table of one program chain table a language. The library reads a
    // table named by two languages once.
    bool MenuPgcTable(std::uint64_t Start, std::uint64_t Limit) {
        std::uint16_t languages = U16(FData + Start);
        if (languages > kMaxLanguageUnits) return Fail("it names more languages than a disc holds");
        if (!Inside(Start, kTableHeaderSize + std::uint64_t(languages) * kLanguageUnitSize, Limit))
            return Fail("its language units run past its end");
        return Entries(Start, languages, [&](std::uint32_t Offset) {
            const std::uint64_t unit = Start + Offset;
            if (!Inside(unit, kTableHeaderSize, Limit)) return Fail("a language unit lies outside it");
            return PgcTable(unit, Limit);
        });
    }

    // The parental management table: after its header one entry a country, each read on its own, and
    // each country's levels for the disc and every title set.
    bool Parental(std::uint64_t Start, std::uint64_t Limit) {
        const std::uint16_t countries = U16(FData + Start);
        const std::uint64_t levels = (std::uint64_t(U16(FData + Start + 2)) + 1) * kLevelsPerTitleSet;
        if (!Inside(Start, kTableHeaderSize + std::uint64_t(countries) * kCountrySize, Limit))
            return Fail("its countries run past its end");
        if (!Read(Start, kTableHeaderSize)) return false;
        for (std::uint16_t c = 0; c < countries; ++c)
            if (!Read(Start + kTableHeaderSize + c * kCountrySize, kCountrySize)) return false;
        for (std::uint16_t c = 0; c < countries; ++c) {
            const std::uint64_t at =
                Start + U16(FData + Start + kTableHeaderSize + c * kCountrySize + kCountryLevelsOffset);
            if (!Inside(at, levels, Limit)) return Fail("a country's levels run past its end");
            if (!Read(at, levels)) return false;
        }
        return true;
    }

    // An offset table at Start that ends before Limit: every record lies after the offsets and
    // inside the table. The library reads a record wherever its offset points and leaks what it
    // made so far when that read fails.
    bool OffsetTable(std::uint64_t Start, std::uint64_t Limit, TableKind Kind) {
        std::uint16_t count = U16(FData + Start);
        const std::uint64_t records = kTableHeaderSize + std::uint64_t(count) * kRecordOffsetSize;
        if (!Inside(Start, records, Limit)) return Fail("its offsets run past its end");
        // Without a record the library cannot read the table (it takes an empty read for a failure).
        if (count == 0 && Kind != TableKind::TimeMapOffsets) return Fail("it holds no entry");
        if (!Read(Start, kTableHeaderSize)) return false;
        // The chapter search table is read whole, the others' offsets alone.
        if (!Read(Start + kTableHeaderSize, Kind == TableKind::ChapterOffsets
                                                ? Limit - Start - kTableHeaderSize
                                                : records - kTableHeaderSize))
            return false;
        for (std::uint16_t r = 0; r < count; ++r) {
            std::uint64_t offset = U32(FData + Start + kTableHeaderSize + r * kRecordOffsetSize);
            std::uint64_t record = Start + offset;
            if (offset < records || !Inside(record, 1, Limit)) return Fail("an offset points outside it");
            switch (Kind) {
            case TableKind::AttributeOffsets: {
                if (!Inside(record, kAttributeHeadSize, Limit) ||
                    !Inside(record, std::uint64_t(U32(FData + record)) + 1, Limit))
                    return Fail("a title set's attributes run past its end");
                if (!Read(record, sizeof(vts_attributes_t))) return false;
                break;
            }
            case TableKind::ChapterOffsets:
                if (!Inside(record, kChapterEntrySize, Limit))
                    return Fail("a title's chapters run past its end");
                // Each title's chapters are copied out: as many bytes as lie up to the next title's.
                if (!Count(ChapterBytes(Start, Limit, count, r))) return false;
                break;
            case TableKind::TimeMapOffsets: {
                const std::uint64_t entries = U16(FData + record + 2);
                if (!Inside(record, kTimeMapHeadSize, Limit) ||
                    !Inside(record, kTimeMapHeadSize + entries * kTimeMapEntrySize, Limit))
                    return Fail("a time map runs past its end");
                if (!Read(record, kTimeMapHeadSize) ||
                    !Read(record + kTimeMapHeadSize, entries * kTimeMapEntrySize))
                    return false;
                break;
            }
            default:
                break;
            }
        }
        return true;
    }

    // The bytes the library gives title R of the chapter search table at Start (ending at Limit, of
    // Count titles): from its offset to the next title's (none where that lies before), or to the end.
    std::uint64_t ChapterBytes(std::uint64_t Start, std::uint64_t Limit, std::uint16_t Count,
                               std::uint16_t R) {
        const auto offset = [&](std::uint16_t T) {
            return std::int64_t(U32(FData + Start + kTableHeaderSize + T * kRecordOffsetSize));
        };
        const std::int64_t end = R + 1 < Count ? offset(std::uint16_t(R + 1)) : std::int64_t(Limit - Start);
        return std::uint64_t(std::max<std::int64_t>(0, end - offset(R)));
    }

    // A table of program chains that starts at Start and ends before Limit. The library reads a chain
    // named by two entries once.
    bool PgcTable(std::uint64_t Start, std::uint64_t Limit) {
        if (!Inside(Start, kTableHeaderSize, Limit))
            return Fail("a program chain table lies outside its table");
        std::uint16_t count = U16(FData + Start);
        if (count > kMaxChains) return Fail("a program chain table holds more chains than a disc holds");
        if (!Inside(Start, kTableHeaderSize + std::uint64_t(count) * kPgcTableEntrySize, Limit))
            return Fail("the program chain entries run past their table");
        return Entries(Start, count, [&](std::uint32_t Offset) { return Pgc(Start + Offset, Limit); });
    }

    // One program chain at Start that must end before Limit.
    bool Pgc(std::uint64_t Start, std::uint64_t Limit) {
        if (!Inside(Start, kPgcSize, Limit)) return Fail("a program chain lies outside its table");
        if (!Read(Start, kPgcSize)) return false;
        const std::uint8_t* pgc = FData + Start;
        // Only what the library reads is checked: it takes a chain without a table (offset 0), and
        // one with more programs than cells, as it comes.
        std::uint8_t programs = pgc[2];
        std::uint8_t cells = pgc[3];
        std::uint16_t commands = U16(pgc + 0xe4);
        std::uint16_t programMap = U16(pgc + 0xe6);
        std::uint16_t cellPlayback = U16(pgc + 0xe8);
        std::uint16_t cellPosition = U16(pgc + 0xea);
        if (commands != 0) {
            std::uint64_t table = Start + commands;
            if (!Inside(table, kTableHeaderSize, Limit))
                return Fail("a command table lies outside its chain");
            const std::uint8_t* head = FData + table;
            std::uint64_t total = std::uint64_t(U16(head)) + U16(head + 2) + U16(head + 4);
            if (total > kMaxCommands) return Fail("a command table holds too many commands");
            std::uint64_t last = U16(head + 6);
            if (kTableHeaderSize + total * kCommandSize > last + 1 || !Inside(table, last + 1, Limit))
                return Fail("a command table runs past its end");
            // Its header, then the commands before, after and of the cells, each kind in a read.
            std::uint64_t at = table + kTableHeaderSize;
            if (!Read(table, kTableHeaderSize)) return false;
            for (std::size_t kind = 0; kind < 3; ++kind) {
                const std::uint64_t bytes = std::uint64_t(U16(head + 2 * kind)) * kCommandSize;
                if (!Read(at, bytes)) return false;
                at += bytes;
            }
        }
        if (programMap != 0 && !Inside(Start + programMap, programs, Limit))
            return Fail("a program map lies outside its chain");
        if (cellPlayback != 0 && !Inside(Start + cellPlayback, cells * kCellPlaybackSize, Limit))
            return Fail("a cell table lies outside its chain");
        if (cellPosition != 0 && !Inside(Start + cellPosition, cells * kCellPositionSize, Limit))
            return Fail("a cell position table lies outside its chain");
        return (programMap == 0 || Read(Start + programMap, programs)) &&
               (cellPlayback == 0 || Read(Start + cellPlayback, cells * kCellPlaybackSize)) &&
               (cellPosition == 0 || Read(Start + cellPosition, cells * kCellPositionSize));
    }

    const std::uint8_t* FData;
    std::size_t FSize;
    std::uint64_t FBound;
    std::uint64_t FEnd = 0; // the bytes the header declares
    std::uint64_t FReads = 0;
    bool FPastBound = false;
    std::string FError;
};

} // namespace

IfoFindings CheckIfo(const std::uint8_t* Data, std::size_t Size, IfoKind Kind, std::uint64_t Bound) {
    if (!Data) return {"the file cannot be read"};
    return Checker(Data, Size, Bound).Check(Kind);
}

int IfoTitleSetCount(const std::uint8_t* Data, std::size_t Size) {
    if (!Data || Size < kTitleSetCountOffset + 2) return 0;
    return U16(Data + kTitleSetCountOffset);
}

} // namespace dvd
