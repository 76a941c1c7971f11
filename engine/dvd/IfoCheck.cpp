#include "engine/dvd/IfoCheck.h"

#include <cstring>
#include <span>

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

// The sector pointers of the tables the library reads, and how each table's header gives its size.
// Located: only where the table starts is checked (its header has another shape).
// The offset tables give after their header one 32-bit offset a record, counted from the table's
// start: the title set attributes (each record opens with its own last byte), the chapter search
// table's title units and the time maps (each opens with its entry count).
enum class TableKind {
    Plain,
    SearchPointers,
    PgcTable,
    MenuPgcTable,
    AddressMap,
    Located,
    AttributeOffsets,
    ChapterOffsets,
    TimeMapOffsets
};
struct TablePointer {
    std::size_t Offset;
    TableKind Kind;
    const char* Name;
};
constexpr TablePointer kVmgTables[] = {
    {0xc4, TableKind::SearchPointers, "title search table"},
    {0xc8, TableKind::MenuPgcTable, "menu program chain table"},
    {0xcc, TableKind::Plain, "parental management table"},
    {0xd0, TableKind::AttributeOffsets, "title set attribute table"},
    {0xd4, TableKind::Located, "text data table"},
    {0xd8, TableKind::Plain, "menu cell address table"},
    {0xdc, TableKind::AddressMap, "menu address map"},
};
constexpr TablePointer kVtsTables[] = {
    {0xc8, TableKind::ChapterOffsets, "chapter search table"},
    {0xcc, TableKind::PgcTable, "program chain table"},
    {0xd0, TableKind::MenuPgcTable, "menu program chain table"},
    {0xd4, TableKind::TimeMapOffsets, "time map table"},
    {0xd8, TableKind::Plain, "menu cell address table"},
    {0xdc, TableKind::AddressMap, "menu address map"},
    {0xe0, TableKind::Plain, "cell address table"},
    {0xe4, TableKind::AddressMap, "address map"},
};

// A table header: 16-bit count, 16 bits, 32-bit offset of the table's last byte. An address map's
// header is that offset alone.
constexpr std::size_t kTableHeaderSize = 8;
constexpr std::size_t kAddressMapHeaderSize = 4;
constexpr std::size_t kTitleSearchEntrySize = 12;
constexpr std::size_t kPgcTableEntrySize = 8;
constexpr std::size_t kPgcSize = 236;
constexpr std::size_t kCellPlaybackSize = 24;
constexpr std::size_t kCellPositionSize = 4;
constexpr std::size_t kCommandSize = 8;
constexpr std::size_t kRecordOffsetSize = 4;
// A title set's attributes open with their last byte and the title set's category.
constexpr std::size_t kAttributeHeadSize = 8;
constexpr std::size_t kChapterEntrySize = 4;
// A time map opens with its time unit, a byte, and its entry count; its entries follow.
constexpr std::size_t kTimeMapHeadSize = 4;
constexpr std::size_t kTimeMapEntrySize = 4;
// The library takes at most this many commands in one program chain.
constexpr std::size_t kMaxCommands = 255;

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
    Checker(const std::uint8_t* Data, std::size_t Size) : FData(Data), FSize(Size) {}

    std::string Check(IfoKind Kind) {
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

        if (Kind == IfoKind::VideoManager) {
            std::uint32_t firstPlay = U32(FData + kFirstPlayPgcOffset);
            if (firstPlay != 0 && !Pgc(firstPlay, lastByte + 1))
                return "the first-play program chain is damaged: " + FError;
        }
        std::span<const TablePointer> tables = Kind == IfoKind::VideoManager
                                                   ? std::span<const TablePointer>(kVmgTables)
                                                   : std::span<const TablePointer>(kVtsTables);
        for (const TablePointer& t : tables) {
            std::uint32_t sector = U32(FData + t.Offset);
            if (sector == 0) continue;
            if (!Table(sector, t.Kind)) return std::string("the ") + t.Name + " is damaged: " + FError;
        }
        return "";
    }

private:
    bool Fail(const char* Why) {
        FError = Why;
        return false;
    }

    bool Table(std::uint32_t Sector, TableKind Kind) {
        std::uint64_t start = std::uint64_t(Sector) * kIfoSectorSize;
        if (!Inside(start, kTableHeaderSize, FEnd)) return Fail("it lies outside the file");
        if (Kind == TableKind::Located) return true;
        const std::uint8_t* head = FData + start;
        // The address maps give their last byte first; the other tables after a count.
        std::uint64_t last = Kind == TableKind::AddressMap ? U32(head) : U32(head + 4);
        if (!Inside(start, last + 1, FEnd)) return Fail("it runs past the end of the file");
        // The library sizes the entries as the table less its header: a table that ends inside its
        // header would wrap that size around.
        if (last + 1 < (Kind == TableKind::AddressMap ? kAddressMapHeaderSize : kTableHeaderSize))
            return Fail("it ends inside its header");
        std::uint64_t limit = start + last + 1;
        switch (Kind) {
        case TableKind::SearchPointers:
            if (!Inside(start, kTableHeaderSize + std::uint64_t(U16(head)) * kTitleSearchEntrySize, limit))
                return Fail("its entries run past its end");
            return true;
        case TableKind::PgcTable:
            return PgcTable(start, limit);
        case TableKind::MenuPgcTable: {
            std::uint16_t languages = U16(head);
            if (!Inside(start, kTableHeaderSize + std::uint64_t(languages) * kPgcTableEntrySize, limit))
                return Fail("its language units run past its end");
            for (std::uint16_t l = 0; l < languages; ++l) {
                std::uint64_t unit = start + U32(head + kTableHeaderSize + l * kPgcTableEntrySize + 4);
                if (!Inside(unit, kTableHeaderSize, limit)) return Fail("a language unit lies outside it");
                if (!PgcTable(unit, limit)) return false;
            }
            return true;
        }
        case TableKind::AttributeOffsets:
        case TableKind::ChapterOffsets:
        case TableKind::TimeMapOffsets:
            return OffsetTable(start, limit, Kind);
        case TableKind::Plain:
        case TableKind::AddressMap:
        case TableKind::Located:
            return true;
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
        for (std::uint16_t r = 0; r < count; ++r) {
            std::uint64_t offset = U32(FData + Start + kTableHeaderSize + r * kRecordOffsetSize);
            std::uint64_t record = Start + offset;
            if (offset < records || !Inside(record, 1, Limit)) return Fail("an offset points outside it");
            switch (Kind) {
            case TableKind::AttributeOffsets: {
                if (!Inside(record, kAttributeHeadSize, Limit) ||
                    !Inside(record, std::uint64_t(U32(FData + record)) + 1, Limit))
                    return Fail("a title set's attributes run past its end");
                break;
            }
            case TableKind::ChapterOffsets:
                if (!Inside(record, kChapterEntrySize, Limit))
                    return Fail("a title's chapters run past its end");
                break;
            case TableKind::TimeMapOffsets: {
                if (!Inside(record, kTimeMapHeadSize, Limit) ||
                    !Inside(record,
                            kTimeMapHeadSize + std::uint64_t(U16(FData + record + 2)) * kTimeMapEntrySize,
                            Limit))
                    return Fail("a time map runs past its end");
                break;
            }
            default:
                break;
            }
        }
        return true;
    }

    // A table of program chains that starts at Start and ends before Limit.
    bool PgcTable(std::uint64_t Start, std::uint64_t Limit) {
        if (!Inside(Start, kTableHeaderSize, Limit))
            return Fail("a program chain table lies outside its table");
        std::uint16_t count = U16(FData + Start);
        if (!Inside(Start, kTableHeaderSize + std::uint64_t(count) * kPgcTableEntrySize, Limit))
            return Fail("the program chain entries run past their table");
        for (std::uint16_t p = 0; p < count; ++p) {
            std::uint64_t pgc = Start + U32(FData + Start + kTableHeaderSize + p * kPgcTableEntrySize + 4);
            if (!Pgc(pgc, Limit)) return false;
        }
        return true;
    }

    // One program chain at Start that must end before Limit.
    bool Pgc(std::uint64_t Start, std::uint64_t Limit) {
        if (!Inside(Start, kPgcSize, Limit)) return Fail("a program chain lies outside its table");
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
        }
        if (programMap != 0 && !Inside(Start + programMap, programs, Limit))
            return Fail("a program map lies outside its chain");
        if (cellPlayback != 0 && !Inside(Start + cellPlayback, cells * kCellPlaybackSize, Limit))
            return Fail("a cell table lies outside its chain");
        if (cellPosition != 0 && !Inside(Start + cellPosition, cells * kCellPositionSize, Limit))
            return Fail("a cell position table lies outside its chain");
        return true;
    }

    const std::uint8_t* FData;
    std::size_t FSize;
    std::uint64_t FEnd = 0; // the bytes the header declares
    std::string FError;
};

} // namespace

std::string CheckIfo(const std::uint8_t* Data, std::size_t Size, IfoKind Kind) {
    if (!Data) return "the file cannot be read";
    return Checker(Data, Size).Check(Kind);
}

int IfoTitleSetCount(const std::uint8_t* Data, std::size_t Size) {
    if (!Data || Size < kTitleSetCountOffset + 2) return 0;
    return U16(Data + kTitleSetCountOffset);
}

} // namespace dvd
