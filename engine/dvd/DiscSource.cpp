// DVDs read through libdvdread: the title table of VIDEO_TS.IFO, the program chains, cells and
// stream attributes of each title set, and the blocks of the title VOBs.

#include "engine/dvd/BlockTitleReader.h"
#include "engine/dvd/DiscRecognition.h"
#include "engine/dvd/DiscTime.h"
#include "engine/dvd/DvdSource.h"
#include "engine/dvd/IfoCheck.h"
#include "engine/dvd/Languages.h"
#include "engine/dvd/MediumRead.h"
#include "engine/dvd/NavPack.h"
#include "engine/dvd/VobParts.h"
#include "platform/core/FailureLog.h"
#include "platform/core/PrivateFolder.h"
#include "platform/core/Text.h"
#include "platform/sys/DvdFolder.h"

#include <dvdread/dvd_reader.h>
#include <dvdread/dvd_udf.h>
#include <dvdread/ifo_read.h>
#include <dvdread/ifo_types.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace dvd {
namespace {

// Sector offsets in a program-stream block: the pack header is 14 bytes, then a PES packet whose
// sixth byte carries the scrambling control bits.
constexpr int kPesStreamIdOffset = 0x11;
constexpr int kPesFlagsOffset = 0x14;
constexpr std::uint8_t kScramblingBits = 0x30;
// Blocks looked at per title set to tell an encrypted disc.
constexpr int kEncryptionProbeBlocks = 64;
// Stretches of a title set (program chains and cells), longest first, whose stamps are held against
// their playing time to tell how its time codes count, until one tells.
constexpr std::size_t kCountProbeStretches = 4;

// The sector of a disc's (or an image's) first volume descriptor, which every disc that reads holds.
constexpr std::int64_t kVolumeDescriptorSector = 16;

// FNV-1a, over the information files a disc's content is told by.
constexpr std::uint64_t kContentHashBasis = 14695981039346656037ull;
constexpr std::uint64_t kContentHashPrime = 1099511628211ull;

void AddToHash(std::uint64_t& Hash, const void* Data, std::size_t Size) {
    for (std::size_t i = 0; i < Size; ++i)
        Hash = (Hash ^ static_cast<const std::uint8_t*>(Data)[i]) * kContentHashPrime;
}

// Block mode and type of cells in an angle block.
constexpr unsigned kBlockTypeAngle = 1;
constexpr unsigned kBlockModeFirstCell = 1;
constexpr unsigned kBlockModeLastCell = 3;

constexpr std::uint16_t kAudioAvailable = 0x8000;
constexpr std::uint32_t kSubpictureAvailable = 0x80000000u;

// Stream id bases by audio format.
StreamId AudioStreamBase(int Format) {
    switch (Format) {
    case dacAC3:
        return 0x80;
    case dacDTS:
        return 0x88;
    case dacLPCM:
        return 0xa0;
    case dacMPEG1:
    case dacMPEG2:
        return 0xc0;
    default:
        return 0; // SDDS and unknown formats have no stream we can read
    }
}

// A stream's language: its two-letter code (first letter in the high byte) when the kind of
// language says one is given, else none.
std::string LanguageOf(unsigned LanguageType, std::uint16_t Code) {
    constexpr unsigned LanguageGiven = 1;
    if (LanguageType != LanguageGiven) return "";
    return LanguageNameOfCode(static_cast<char>(Code >> 8), static_cast<char>(Code & 0xff));
}

bool IsAngleCell(const cell_playback_t& Cell) {
    return Cell.block_type == kBlockTypeAngle && Cell.block_mode != 0;
}

// The cells of a program chain as played for one angle: a cell outside an angle block is always
// played; of an angle block only the cell of the angle (or the first when the block is shorter).
std::vector<int> CellsForAngle(const pgc_t& Pgc, int FirstCell, int EndCell, int Angle) {
    std::vector<int> cells;
    for (int c = FirstCell; c < EndCell; ++c) {
        const cell_playback_t& cell = Pgc.cell_playback[c];
        if (!IsAngleCell(cell)) {
            cells.push_back(c);
            continue;
        }
        // An angle block runs from its first cell to its last.
        int blockStart = c;
        int blockEnd = c;
        while (blockEnd + 1 < EndCell && Pgc.cell_playback[blockEnd].block_mode != kBlockModeLastCell &&
               IsAngleCell(Pgc.cell_playback[blockEnd + 1]) &&
               Pgc.cell_playback[blockEnd + 1].block_mode != kBlockModeFirstCell)
            ++blockEnd;
        int count = blockEnd - blockStart + 1;
        cells.push_back(blockStart + (Angle < count ? Angle : 0));
        c = blockEnd;
    }
    return cells;
}

void QuietLog(void*, dvd_logger_level_t, const char*, va_list) {}
const dvd_logger_cb kQuietLogger = {QuietLog};

struct IfoDeleter {
    void operator()(ifo_handle_t* Ifo) const {
        if (Ifo) ifoClose(Ifo);
    }
};
using IfoPtr = std::unique_ptr<ifo_handle_t, IfoDeleter>;

struct ReaderDeleter {
    void operator()(dvd_reader_t* Reader) const {
        if (Reader) DVDClose(Reader);
    }
};
using ReaderPtr = std::unique_ptr<dvd_reader_t, ReaderDeleter>;

struct FileDeleter {
    void operator()(dvd_file_t* File) const {
        if (File) DVDCloseFile(File);
    }
};
using FilePtr = std::unique_ptr<dvd_file_t, FileDeleter>;

// The most the check reads of an information file in one call: the library reads each call into a
// buffer of its own as large, which a piece this small takes from memory the process already has.
constexpr std::size_t kInfoReadPiece = 64 * 1024;

// Why the library could not open the disc at Path, the system having told Error: a limit of this
// program on its open files, told as such, or the disc.
std::string OpenFailure(const std::string& Path, int Error) {
    return OutOfFiles(Error) ? LookupFailure(Path, Error) : "cannot open " + Path;
}

// Why an open stops at the bound, as said after the disc's path.
std::string PastInfoBound() {
    return "its information files would take more than " + std::to_string(kMaxInfoBytes >> 20) +
           " MiB to read, far more than a DVD's take; it is not read";
}

// The name of a title set's information file (0: the video manager's), or of its backup copy.
std::string InfoFileName(int TitleSet, bool Backup) {
    char name[32]; // room for any number the format may print
    if (TitleSet == 0)
        std::snprintf(name, sizeof name, "VIDEO_TS.%s", Backup ? "BUP" : "IFO");
    else
        std::snprintf(name, sizeof name, "VTS_%02d_0.%s", TitleSet, Backup ? "BUP" : "IFO");
    return name;
}

struct InfoFile {
    bool Present = false;
    bool Unreadable = false; // the disc failed to read it
    int OpenError = 0;       // why this program could not open it, where it may open no more files
    bool PastBound = false;  // it is larger than the read allowed, and was not read
    // Its whole sectors: the reader reads no part of a sector, and the library nothing else either.
    std::vector<std::uint8_t> Bytes;
};

// The watches tests set on a disc's reads (one of each kind), and the one set now.
std::mutex& DiscReadWatchLock() {
    static std::mutex lock;
    return lock;
}
template <class Watch> std::shared_ptr<const Watch>& Watcher() {
    static std::shared_ptr<const Watch> watch;
    return watch;
}
template <class Watch> std::shared_ptr<const Watch> CurrentWatch() {
    std::lock_guard<std::mutex> lock(DiscReadWatchLock());
    return Watcher<Watch>();
}
template <class Watch> void SetWatch(Watch Set) {
    auto watch = Set ? std::make_shared<const Watch>(std::move(Set)) : nullptr;
    std::lock_guard<std::mutex> lock(DiscReadWatchLock());
    Watcher<Watch>() = std::move(watch);
}

// The information file of TitleSet (or its backup copy), read whole where it holds no more than Bound
// bytes, into Buffer's memory (the file read before's, so that each file read costs no new memory).
InfoFile ReadInfoFile(dvd_reader_t* Reader, int TitleSet, bool Backup, std::uint64_t Bound,
                      std::vector<std::uint8_t> Buffer = {}) {
    const dvd_read_domain_t domain = Backup ? DVD_READ_INFO_BACKUP_FILE : DVD_READ_INFO_FILE;
    InfoFile info;
    info.Bytes = std::move(Buffer);
    info.Bytes.clear();
    dvd_stat_t stat{};
    if (DVDFileStat(Reader, TitleSet, domain, &stat) != 0 || stat.size <= 0) return info;
    const std::int64_t whole = stat.size / kBlockSize * kBlockSize;
    if (std::uint64_t(whole) > Bound) {
        info.Present = info.PastBound = true;
        return info;
    }
    errno = 0;
    FilePtr file(DVDOpenFile(Reader, TitleSet, domain));
    if (!file && OutOfFiles(errno)) {
        info.Present = true;
        info.OpenError = errno;
    }
    if (!file) return info;
    info.Present = true;
    // Files that grow a little each (crafted, each a sector longer) grow the memory by halves, not anew.
    if (info.Bytes.capacity() < std::size_t(whole))
        info.Bytes.reserve(std::max(std::size_t(whole), 2 * info.Bytes.capacity()));
    info.Bytes.resize(std::size_t(whole));
    const auto watch = CurrentWatch<InfoReadWatch>();
    ssize_t got = 0;
    if (whole > 0 && (!watch || (*watch)(InfoFileName(TitleSet, Backup)))) {
        for (ssize_t piece = 0; got < whole; got += piece) {
            const std::size_t size = std::min<std::size_t>(std::size_t(whole - got), kInfoReadPiece);
            piece = DVDReadBytes(file.get(), info.Bytes.data() + got, size);
            if (piece != ssize_t(size)) break;
        }
    } else if (whole > 0) {
        got = -1;
    }
    // The file system names its sectors, and they cannot all be read: the disc is damaged there.
    info.Unreadable = got < whole;
    info.Bytes.resize(got > 0 ? std::size_t(got) : 0);
    return info;
}

// An information file as its check found it.
struct CheckedFile {
    bool Present = false;
    std::string Trouble;    // as InfoFileFindings tells it
    bool PastBound = false; // reading it, or the library's parse of it, would pass the open's bound
};

// Where the file at Path lies: its device and file number; empty where it is not there.
std::string FilePlace(const std::string& Path) {
    struct stat st {};
    if (Path.empty() || ::stat(Path.c_str(), &st) != 0) return "";
    return "file " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// Where the file Name lies on the disc or in the image Reader reads: its first sector and size; empty
// where it is not there.
std::string DiscPlace(dvd_reader_t* Reader, const std::string& Name) {
    std::uint32_t size = 0;
    const std::uint32_t sector = UDFFindFile(Reader, ("/VIDEO_TS/" + Name).c_str(), &size);
    // Not found: the library answers 0 or all ones.
    if (sector == 0 || sector == std::numeric_limits<std::uint32_t>::max()) return "";
    return "sector " + std::to_string(sector) + "+" + std::to_string(size);
}

// What the check finds in an information file: what is wrong with it as said after its name ("is
// missing", "cannot be read" or "is damaged (why)"; empty when it is sound), and what the library reads
// when it parses it, counted up to Bound.
IfoFindings InfoFileFindings(const InfoFile& File, IfoKind Kind, std::uint64_t Bound) {
    if (!File.Present) return {"is missing"};
    if (File.OpenError != 0) return {"cannot be opened: " + OutOfFilesCause(File.OpenError)};
    if (File.Unreadable) return {"cannot be read"};
    IfoFindings found = CheckIfo(File.Bytes.data(), File.Bytes.size(), Kind, Bound);
    if (!found.Trouble.empty()) found.Trouble = "is damaged (" + found.Trouble + ")";
    return found;
}

// Whether the DVD folder holds a copy of its manager.
bool HoldsManager(const TDvdFolder& Folder) {
    return !Folder.Find(InfoFileName(0, false)).empty() || !Folder.Find(InfoFileName(0, true)).empty();
}

// Whether the reader finds a copy of the disc's manager. The library takes a read that fails while it
// looks for a file for a file found, of no size.
bool FindsManager(dvd_reader_t* Reader) {
    for (const dvd_read_domain_t domain : {DVD_READ_INFO_FILE, DVD_READ_INFO_BACKUP_FILE})
        if (dvd_stat_t found{}; DVDFileStat(Reader, 0, domain, &found) == 0 && found.size > 0) return true;
    return false;
}

// A folder of the process's own that shows the library a DVD's files as a DVD folder: the files of a
// DVD folder linked (but for the damaged information files, whose backup copies the library then falls
// back to), or the sound copies of an image's information files written out. The folder goes with the
// object, and at every ending of the process.
class BackupView {
public:
    // Makes the view's VIDEO_TS folder; false when it cannot be made.
    bool Begin() {
        FFolder = std::make_unique<TPrivateFolder>(kDiscViewFolderKind);
        if (FFolder->Path().empty()) return false;
        std::error_code error;
        FFiles = std::filesystem::path(FFolder->Path()) / "VIDEO_TS";
        return std::filesystem::create_directory(FFiles, error);
    }

    // Links every file of the DVD folder but the Hidden names (upper case) into the view, under their
    // upper-case names; false when that cannot be done.
    bool Link(const TDvdFolder& Folder, const std::set<std::string>& Hidden) {
        namespace fs = std::filesystem;
        const std::vector<std::string> files = Folder.Files();
        for (const std::string& file : files) {
            const fs::path path(file);
            const std::string name = UpperCase(path.filename().string());
            if (Hidden.count(name)) continue;
            std::error_code error;
            fs::create_symlink(fs::absolute(path), FFiles / name, error);
            if (error) return false;
            Shown(name);
        }
        return !files.empty();
    }

    // Gives the file Name of the view the name As too; false when that cannot be done.
    bool Share(const std::string& Name, const std::string& As) {
        std::error_code error;
        std::filesystem::create_hard_link(FFiles / Name, FFiles / As, error);
        if (!error) Shown(As);
        return !error;
    }

    // Writes Bytes into the view as the file Name; false when that cannot be done.
    bool Write(const std::string& Name, const std::vector<std::uint8_t>& Bytes) {
        std::FILE* file = std::fopen((FFiles / Name).c_str(), "wbe");
        if (!file) return false;
        const bool written = std::fwrite(Bytes.data(), 1, Bytes.size(), file) == Bytes.size();
        const bool closed = std::fclose(file) == 0;
        if (written && closed) Shown(Name);
        return written && closed;
    }

    // The view's file Name (any case); empty where it shows none.
    std::string Find(const std::string& Name) const {
        const auto shown = FShown.find(UpperCase(Name));
        return shown != FShown.end() ? shown->second : std::string();
    }

    const std::string& Root() const { return FFolder->Path(); }

private:
    void Shown(const std::string& Name) { FShown[UpperCase(Name)] = (FFiles / Name).string(); }

    std::unique_ptr<TPrivateFolder> FFolder;
    std::filesystem::path FFiles;              // its VIDEO_TS folder
    std::map<std::string, std::string> FShown; // its files by upper-case name
};

// The disc reader of a source, shared by the source and every title reader it handed out, so that a
// reader still working (a run, the preview, a read walked away from) keeps the disc open when the
// source goes; whoever lets it go last closes it, so the source never waits for a read to end. One
// lock per disc, as the disc reader is not safe for use from two threads at once: only the title
// readers' reads (on their reading threads) and the opening of the source take it.
struct SharedDisc {
    // Declared first, so that the readers go before the backup folder they may read.
    std::unique_ptr<BackupView> Backups;
    ReaderPtr Reader;
    bool ReaderOnView = false; // Reader reads Backups rather than the disc given
    // The reader of the information files where it is not Reader: the backup folder of an image's.
    ReaderPtr InfoReader;
    std::mutex Lock;
};

// A stretch of blocks of the title VOBs.
struct BlockRange {
    std::uint32_t First;
    std::uint32_t Last; // inclusive
};

class DiscTitleReader final : public BlockTitleReader {
public:
    // The title's VOB files are opened by the first read, which takes the disc's lock: whoever opens
    // the title never waits for a read that holds the disc.
    // Elsewhere: a block of the disc that is none of the title's, as a file and the byte it starts at
    // (ElsewhereError); no file: none.
    DiscTitleReader(std::shared_ptr<SharedDisc> Disc, std::shared_ptr<const VobSetLayout> Layout,
                    std::vector<BlockRange> Ranges, std::vector<std::int64_t> RangeStarts, std::int64_t Total,
                    std::vector<std::int64_t> ChapterStarts, TitleMap Map, TitlePlaces Places,
                    std::pair<std::string, std::int64_t> Elsewhere)
        : BlockTitleReader(Total, std::move(ChapterStarts), std::move(Map), std::move(Places)),
          FDisc(std::move(Disc)), FLayout(std::move(Layout)), FRanges(std::move(Ranges)),
          FRangeStarts(std::move(RangeStarts)), FElsewhere(std::move(Elsewhere)) {}

    ~DiscTitleReader() override {
        std::lock_guard<std::mutex> lock(FDisc->Lock);
        FFiles.reset();
    }

protected:
    bool ReadsFailWhole() const override { return true; }
    int ReadBlocks(std::int64_t First, int Count, std::uint8_t* Buffer) override {
        const auto watch = CurrentWatch<DiscReadWatch>();
        int done = 0;
        while (done < Count) {
            std::int64_t at = First + done;
            // The range that holds the block: the last one starting at or before it.
            std::size_t r = static_cast<std::size_t>(
                std::upper_bound(FRangeStarts.begin(), FRangeStarts.end(), at) - FRangeStarts.begin() - 1);
            const BlockRange& range = FRanges[r];
            std::int64_t offset = at - FRangeStarts[r];
            int n = static_cast<int>(
                std::min<std::int64_t>(Count - done, std::int64_t(range.Last) - range.First + 1 - offset));
            bool failed = false; // the watch failed the rest of the read, as a drive fails a bad sector
            VobSetFiles::Got got;
            {
                std::lock_guard<std::mutex> lock(FDisc->Lock);
                if (watch && *watch) {
                    const int readable = std::clamp((*watch)(at, n), 0, n);
                    failed = readable < n;
                    n = readable;
                }
                if (!FFiles) FFiles.emplace(FLayout);
                if (n > 0)
                    got = FFiles->Read(std::int64_t(range.First) + offset, n,
                                       Buffer + std::size_t(done) * kBlockSize);
            }
            done += got.Sectors;
            if (got.Sectors < n) {
                // A file cut after the disc was opened: what it held then is not there to pass over.
                if (got.Error == VobSetFiles::kFileShrunk) return done > 0 ? done : -1;
                if (got.Error != 0) NoteAsked(got.File);
                // A file that cannot be opened, or a source that stopped answering, cannot be read on; a
                // block that does not read is damage.
                if (got.Opening) return Unopened(got.File, got.Error, got.Trouble);
                if (SourceGone(got.Error)) return Gone(got.Error);
                break;
            }
            if (failed) break;
        }
        return done;
    }

    int MediumError(std::int64_t Block) override {
        std::string asked;
        const int error = AskMedium(*FLayout, FRanges, FRangeStarts, Block, &asked);
        NoteAsked(asked);
        return error;
    }
    std::function<int(std::int64_t)> MediumAsker() const override {
        return [layout = FLayout, ranges = FRanges, starts = FRangeStarts](std::int64_t Block) {
            return AskMedium(*layout, ranges, starts, Block, nullptr);
        };
    }
    int ElsewhereError() override {
        if (FElsewhere.first.empty()) return -1;
        // The watch stands for the drive: -1 asks it for a block that is none of the title's.
        if (const auto watch = CurrentWatch<DiscReadWatch>(); watch && *watch && (*watch)(-1, 1) < 1)
            return EIO;
        return ReadFromMedium(FElsewhere.first, FElsewhere.second);
    }

private:
    // MediumError: Block's sector asked of the medium in the file that holds it (Layout, Ranges and
    // Starts place the title's blocks), or every file the title set is read from looked up again. The
    // file asked goes to Asked where it is given.
    static int AskMedium(const VobSetLayout& Layout, const std::vector<BlockRange>& Ranges,
                         const std::vector<std::int64_t>& Starts, std::int64_t Block, std::string* Asked) {
        if (Block >= 0) {
            // The watch stands for the drive.
            if (const auto watch = CurrentWatch<DiscReadWatch>(); watch && *watch && (*watch)(Block, 1) < 1)
                return EIO;
            const std::int64_t sector = FileSector(Ranges, Starts, Block);
            std::int64_t run = 0;
            const VobPart* part = Layout.PartAt(sector, run);
            if (!part) return EIO; // no file holds it
            if (Asked) *Asked = part->File;
            return ReadFromMedium(part->File, part->Offset + (sector - part->Place) * kBlockSize);
        }
        const std::vector<std::string> files = Layout.Files();
        for (const std::string& file : files) {
            if (Asked) *Asked = file;
            if (const int error = ReadFromMedium(file, -1); error != 0) return error;
        }
        return files.empty() ? ENOENT : 0;
    }

    // The sector of the title set's VOB files that holds Block of the title.
    static std::int64_t FileSector(const std::vector<BlockRange>& Ranges,
                                   const std::vector<std::int64_t>& Starts, std::int64_t Block) {
        const std::size_t r = static_cast<std::size_t>(std::upper_bound(Starts.begin(), Starts.end(), Block) -
                                                       Starts.begin() - 1);
        return std::int64_t(Ranges[r].First) + (Block - Starts[r]);
    }

    std::shared_ptr<SharedDisc> FDisc;
    std::shared_ptr<const VobSetLayout> FLayout;
    std::optional<VobSetFiles> FFiles; // opened by the first read
    std::vector<BlockRange> FRanges;
    std::vector<std::int64_t> FRangeStarts; // the title's block at which each range starts
    std::pair<std::string, std::int64_t> FElsewhere;
};

// Where a title's chapters lie: (program chain, program) for each chapter, in order.
struct ChapterPlace {
    int Pgc;     // index into the title set's program chains
    int Program; // from 1
};

struct TitlePlace {
    int TitleSet;
    std::vector<ChapterPlace> Chapters;
    TimeCount Count = TimeCount::RealSeconds; // of the title set's time codes
};

// Seconds into its program chain at which each cell starts; the cells of an angle block all start
// where the block does.
std::vector<double> CellStartsInChain(const pgc_t& Pgc, TimeCount Count) {
    std::vector<double> starts(Pgc.nr_of_cells);
    double at = 0;
    for (int c = 0; c < Pgc.nr_of_cells; ++c) {
        const cell_playback_t& cell = Pgc.cell_playback[c];
        starts[std::size_t(c)] = at;
        const bool blockGoesOn = IsAngleCell(cell) && cell.block_mode != kBlockModeLastCell &&
                                 c + 1 < Pgc.nr_of_cells && IsAngleCell(Pgc.cell_playback[c + 1]) &&
                                 Pgc.cell_playback[c + 1].block_mode != kBlockModeFirstCell;
        if (!blockGoesOn) at += TimeCodeSeconds(TimeCodeOf(cell.playback_time), Count);
    }
    return starts;
}

// The title set's navigation units that lie in Cell, as blocks of a segment that starts at First;
// empty when the address map does not hold the cell's units as it should.
std::vector<std::int64_t> CellUnits(const vobu_admap_t* Map, const cell_playback_t& Cell,
                                    std::int64_t First) {
    std::vector<std::int64_t> units;
    if (!Map || Cell.last_vobu_start_sector < Cell.first_sector ||
        Cell.last_vobu_start_sector > Cell.last_sector)
        return units;
    const std::size_t count = Map->last_byte + 1 >= VOBU_ADMAP_SIZE
                                  ? (Map->last_byte + 1 - VOBU_ADMAP_SIZE) / sizeof(std::uint32_t)
                                  : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t sector = Map->vobu_start_sectors[i];
        if (sector >= Cell.first_sector && sector <= Cell.last_sector)
            units.push_back(First + (sector - Cell.first_sector));
    }
    const std::int64_t end = First + (std::int64_t(Cell.last_sector) - Cell.first_sector + 1);
    return SoundUnits(std::move(units), First, end,
                      First + (Cell.last_vobu_start_sector - Cell.first_sector));
}

// The entries of a program chain's time map that fall in a cell starting ChainStart seconds into
// the chain, as time points of a segment that starts at block First. False when an entry for a
// moment of the cell names a unit outside it, or one before the entry before: the map is damaged.
bool CellTimePoints(const vts_tmap_t& Map, const cell_playback_t& Cell, double Length, double ChainStart,
                    std::int64_t First, std::vector<TimePoint>& Out) {
    constexpr std::uint32_t kEntrySector = 0x7fffffff; // the high bit flags a discontinuity
    for (int k = 0; Map.tmu > 0 && k < Map.nr_of_entries; ++k) {
        // Entry k names the unit that holds the moment (k + 1) time units into the chain.
        const double at = double(k + 1) * Map.tmu - ChainStart;
        if (at < 0 || at >= Length) continue;
        const std::uint32_t sector = Map.map_ent[k] & kEntrySector;
        if (sector < Cell.first_sector || sector > Cell.last_sector) return false;
        const std::int64_t block = First + (sector - Cell.first_sector);
        if (!Out.empty() && block < Out.back().Block) return false;
        Out.push_back({at, block});
    }
    return true;
}

class DiscSource final : public Source {
public:
    bool Open(const std::string& Path, std::string& Error);

    int TitleCount() const override { return static_cast<int>(FTitles.size()); }
    const DVDTitleInfo& TitleInfo(int Title) const override { return FTitles[Title].Info; }
    const TitleStreams& Streams(int Title) const override { return FTitles[Title].Streams; }
    std::unique_ptr<TitleReader> OpenTitle(int Title, int Angle) override;
    std::string TitleFailure(int Title) const override {
        return Title >= 0 && Title < TitleCount() ? FTitles[Title].Failure : std::string();
    }
    std::string DiscPath() const override { return FPath; }
    int Lookup() const override {
        if (const int error = ReadFromMedium(FPath, -1); error != 0) return error;
        return MediaStamp(FPath) == FStamp ? 0 : ESTALE;
    }
    std::function<int()> PlaceLookup() const override {
        return [path = FPath, place = FPlace] { return FoundAt(path, place); };
    }

private:
    struct Title {
        DVDTitleInfo Info{};
        TitleStreams Streams;
        TitlePlace Place;
        std::string Failure; // why it cannot be read; empty when it can
    };

    bool ReadTitle(const title_info_t& Entry, Title& Out, std::string& Error);
    // Checks every information file before the library parses one; a damaged file is replaced by
    // its sound backup copy, else the disc is refused.
    bool CheckInformationFiles(const std::string& Path, std::string& Error);
    // The information file of Set (or its backup copy): whether it is there and what is wrong with it,
    // read and checked where no file at its place was before (in Checked), its reads and the library's
    // parse of a sound one counted in the open's bound; Bytes, where given, gets what it holds, read in
    // any case.
    CheckedFile CheckInfoFile(int Set, bool Backup, std::map<std::string, CheckedFile>& Checked,
                              std::vector<std::uint8_t>* Bytes);
    // Where the information file of Set (or its backup copy) that the check reads lies, with the kind
    // of check it takes; empty where that cannot be told.
    std::string CheckedPlace(int Set, bool Backup) const;
    // Where the information file of Set (or its backup copy) lies as Reader (the disc's reader or its
    // reader of information files) reads it: its device and file number in a folder, its first sector
    // and size on a disc or in an image; empty where that cannot be told. Files that lie at one place
    // hold the same bytes: an image may point every title set at one file.
    std::string InfoFilePlace(dvd_reader_t* Reader, int Set, bool Backup) const;
    // Writes the sound copy of each information file of an image (the backup copy where FromBackup says
    // so) into View, as the file itself; what kept it from that, else "" (PastInfoBound: the open's bound).
    std::string WriteSoundCopies(BackupView& View, const std::vector<bool>& FromBackup);
    // Shows the library the DVD folder at Path in a folder of the disc's files alone, where it would not
    // find exactly them by itself.
    bool ShowFolder(const std::string& Path, std::string& Error);
    // The reader the library parses the information files with.
    dvd_reader_t* InfoReader() const;
    // What the open may still read of the information files.
    std::uint64_t InfoBytesLeft() const {
        return FInfoBytes < kMaxInfoBytes ? kMaxInfoBytes - FInfoBytes : 0;
    }
    ifo_handle_t* TitleSet(int Number);
    // Where the parts of title set Number's title VOBs lie, found once.
    const std::shared_ptr<const VobSetLayout>& Layout(int Number);
    // The layout of title set Number of an image or a disc, whose information gives it Extent sectors and
    // its units at Units: its parts found where the disc's file system places them, as far as the image
    // holds them, and placed where their own packs say (LayVobParts).
    VobSetLayout DiscLayout(int Number, std::int64_t Extent, const std::vector<std::int64_t>& Units);
    // A block of the disc that is none of the title Title's (whose blocks are Ranges of its title set), as
    // a file and the byte it starts at: another title's first block, where a file holds it; else, on a
    // disc of one title, the title set's information file in a folder, an image's or a disc's first
    // volume descriptor. A drive that fails every read of the titles' files, whatever it answers of its
    // information files, fails the other title's block too.
    std::pair<std::string, std::int64_t> Elsewhere(int Title, const std::vector<BlockRange>& Ranges);
    // Why the title Of cannot be read at all where no file holds any of its sectors (in the words of
    // VobSetLayout::WhyMissing); empty where one does.
    std::string Unheld(const Title& Of);
    // How the time codes of the title set Number (whose information is Vts) count.
    TimeCount CountOf(int Number, const ifo_handle_t& Vts);
    bool Encrypted();
    // What a fact learnt of the title set Number's VOBs (Kind) is kept by for the next open of the same
    // media (KnownOfMedia): the media as opened, the set, and what its information file holds.
    std::string VobFactKey(const char* Kind, int Number, const ifo_handle_t& Vts) const;
    // A hash of what the disc's information files hold: another disc, or the same one authored again,
    // holds other bytes.
    std::uint64_t ContentHash() const;
    // Cells of one chapter for one angle.
    std::vector<int> ChapterCells(const pgc_t& Pgc, int Program, int Angle) const;

    std::shared_ptr<SharedDisc> FDisc = std::make_shared<SharedDisc>();
    // One look at a DVD folder's files, for everything of the open that asks for one; null for an image
    // or a disc.
    std::shared_ptr<const TDvdFolder> FFolder;
    // The information files, parsed when the source opens and read no more: the source's own, so that
    // they go with it even where a read walked away from still holds the disc. Declared after the disc,
    // they go before its reader; closing one touches nothing of the reader a read may be using.
    IfoPtr FVmg;
    std::map<int, std::shared_ptr<ifo_handle_t>> FTitleSets;
    // What the library made of each title set's information, by where the file lies (or by set, where
    // that cannot be told).
    std::map<std::string, std::shared_ptr<ifo_handle_t>> FParsed;
    std::string FPath;
    std::string FStamp; // MediaStamp of FPath, as opened
    std::string FPlace; // MediaPlace of FPath, as opened
    std::map<int, TimeCount> FCounts;
    std::map<int, std::shared_ptr<const VobSetLayout>> FLayouts; // by title set
    PartLooks FPartLooks;                                        // at every set's parts
    // Why the library could not parse a title set's information, as the system told it (errno).
    std::map<int, int> FParseErrors;
    // Title sets whose information cannot be read (neither copy is sound), and what is wrong with each
    // copy.
    std::map<int, std::string> FSetFailures;
    // The title sets the manager declares that have a sound copy of their information: the library is
    // shown no other.
    std::set<int> FReadableSets;
    // What the open has read, and the library will read, of the information files.
    std::uint64_t FInfoBytes = 0;
    // The memory the check reads each information file into, while the source opens.
    std::vector<std::uint8_t> FInfoBuffer;
    std::vector<Title> FTitles;
};

ifo_handle_t* DiscSource::TitleSet(int Number) {
    auto it = FTitleSets.find(Number);
    if (it != FTitleSets.end()) return it->second.get();
    if (!FReadableSets.count(Number)) return nullptr;
    // Title sets whose information lies at one place share what the library made of it: each parse
    // costs the file's tables again, and keeps them as long as the source.
    std::string place = InfoFilePlace(InfoReader(), Number, false);
    if (place.empty()) place = InfoFilePlace(InfoReader(), Number, true);
    const std::string key = place.empty() ? "set " + std::to_string(Number) : place;
    auto known = FParsed.find(key);
    if (known == FParsed.end()) {
        if (const auto watch = CurrentWatch<InfoParseWatch>(); watch && *watch) (*watch)(Number);
        errno = 0;
        known =
            FParsed.emplace(key, std::shared_ptr<ifo_handle_t>(ifoOpen(InfoReader(), Number), IfoDeleter()))
                .first;
        if (!known->second) FParseErrors[Number] = errno;
    }
    FTitleSets.emplace(Number, known->second);
    return known->second.get();
}

std::vector<int> DiscSource::ChapterCells(const pgc_t& Pgc, int Program, int Angle) const {
    int first = Pgc.program_map[Program - 1] - 1;
    int end = Program < Pgc.nr_of_programs ? Pgc.program_map[Program] - 1 : Pgc.nr_of_cells;
    first = std::clamp(first, 0, static_cast<int>(Pgc.nr_of_cells));
    end = std::clamp(end, first, static_cast<int>(Pgc.nr_of_cells));
    return CellsForAngle(Pgc, first, end, Angle);
}

bool DiscSource::ReadTitle(const title_info_t& Entry, Title& Out, std::string& Error) {
    std::memset(&Out.Info, 0, sizeof(Out.Info));
    // The library is never shown a title set whose information files failed their check.
    if (const auto failed = FSetFailures.find(Entry.title_set_nr); failed != FSetFailures.end()) {
        Error = failed->second;
        return false;
    }
    // Nor one the manager does not declare: no check has seen its files.
    if (!FReadableSets.count(Entry.title_set_nr)) {
        Error =
            "it is of title set " + std::to_string(Entry.title_set_nr) + ", which the disc does not declare";
        return false;
    }
    ifo_handle_t* vts = TitleSet(Entry.title_set_nr);
    if (!vts || !vts->vtsi_mat || !vts->vts_pgcit || !vts->vts_ptt_srpt) {
        const auto error = FParseErrors.find(Entry.title_set_nr);
        Error = InfoFileName(Entry.title_set_nr, false) +
                (error != FParseErrors.end() && OutOfFiles(error->second)
                     ? " cannot be opened: " + OutOfFilesCause(error->second)
                     : " cannot be read by the disc library");
        return false;
    }
    if (Entry.vts_ttn < 1 || Entry.vts_ttn > vts->vts_ptt_srpt->nr_of_srpts) {
        Error = "title set " + std::to_string(Entry.title_set_nr) + " has no title " +
                std::to_string(Entry.vts_ttn);
        return false;
    }
    const ttu_t& ttu = vts->vts_ptt_srpt->title[Entry.vts_ttn - 1];
    const pgcit_t& pgcit = *vts->vts_pgcit;

    Out.Place.TitleSet = Entry.title_set_nr;
    const TimeCount count = Out.Place.Count = CountOf(Entry.title_set_nr, *vts);
    auto seconds = [count](const dvd_time_t& Time) { return TimeCodeSeconds(TimeCodeOf(Time), count); };
    const pgc_t* firstPgc = nullptr;
    std::vector<int> pgcsInOrder;
    for (int p = 0; p < ttu.nr_of_ptts; ++p) {
        int pgcn = ttu.ptt[p].pgcn;
        int pgn = ttu.ptt[p].pgn;
        if (pgcn < 1 || pgcn > pgcit.nr_of_pgci_srp || !pgcit.pgci_srp[pgcn - 1].pgc) {
            Error = "a chapter points at a missing program chain";
            return false;
        }
        const pgc_t& pgc = *pgcit.pgci_srp[pgcn - 1].pgc;
        if (pgn < 1 || pgn > pgc.nr_of_programs || !pgc.program_map || !pgc.cell_playback) {
            Error = "a chapter points at a missing program";
            return false;
        }
        if (!firstPgc) firstPgc = &pgc;
        if (std::find(pgcsInOrder.begin(), pgcsInOrder.end(), pgcn - 1) == pgcsInOrder.end())
            pgcsInOrder.push_back(pgcn - 1);
        Out.Place.Chapters.push_back({pgcn - 1, pgn});
    }

    DVDTitleInfo& info = Out.Info;
    info.AngleCount = std::max<int>(1, Entry.nr_of_angles);
    info.ChapterCount = std::min<int>(static_cast<int>(Out.Place.Chapters.size()), kMaxTitleChapters);
    for (int c = 0; c < info.ChapterCount; ++c) {
        const ChapterPlace& place = Out.Place.Chapters[c];
        const pgc_t& pgc = *pgcit.pgci_srp[place.Pgc].pgc;
        double length = 0;
        for (int cell : ChapterCells(pgc, place.Program, 0))
            length += seconds(pgc.cell_playback[cell].playback_time);
        info.ChapterLengths[c] = length;
    }
    for (int pgc : pgcsInOrder)
        info.Duration += seconds(pgcit.pgci_srp[pgc].pgc->playback_time);

    // Streams: the title set's attributes, as far as the title's program chain makes them available.
    const vtsi_mat_t& mat = *vts->vtsi_mat;
    int audioCount = std::min<int>(mat.nr_of_vts_audio_streams, kMaxTitleAudioStreams);
    for (int a = 0; a < audioCount; ++a) {
        std::uint16_t control = firstPgc ? firstPgc->audio_control[a] : kAudioAvailable;
        if (!(control & kAudioAvailable)) continue;
        const audio_attr_t& attr = mat.vts_audio_attr[a];
        DVDAudioStreamInfo& s = info.Audio[info.AudioCount++];
        s.Codec = attr.audio_format;
        CopyText(s.Language, sizeof(s.Language), LanguageOf(attr.lang_type, attr.lang_code));
        s.Extension = attr.code_extension;
        s.SampleRate = attr.sample_frequency == 1 ? 96000 : 48000;
        s.Channels = static_cast<std::uint8_t>(attr.channels + 1);
        StreamId base = AudioStreamBase(attr.audio_format);
        Out.Streams.Audio.push_back(base ? base + ((control >> 8) & 7) : 0);
    }
    int subpCount = std::min<int>(mat.nr_of_vts_subp_streams, kMaxTitleSubtitleStreams);
    for (int s = 0; s < subpCount; ++s) {
        std::uint32_t control = firstPgc ? firstPgc->subp_control[s] : kSubpictureAvailable;
        if (!(control & kSubpictureAvailable)) continue;
        const subp_attr_t& attr = mat.vts_subp_attr[s];
        DVDSubtitleStreamInfo& out = info.Subtitles[info.SubtitleCount++];
        CopyText(out.Language, sizeof(out.Language), LanguageOf(attr.type, attr.lang_code));
        out.Kind = attr.code_extension;
        // The 4:3 stream number sits in bits 24-28 of the control word.
        Out.Streams.Subtitles.push_back(0x20 + ((control >> 24) & 0x1f));
    }
    if (firstPgc) {
        for (int c = 0; c < kSubPictureColours; ++c)
            Out.Streams.Palette[std::size_t(c)] = firstPgc->palette[c];
        Out.Streams.HasPalette = true;
    }
    return true;
}

TimeCount DiscSource::CountOf(int Number, const ifo_handle_t& Vts) {
    auto known = FCounts.find(Number);
    if (known != FCounts.end()) return known->second;
    TimeCount& count = FCounts[Number] = TimeCount::RealSeconds;
    if (!Vts.vts_pgcit) return count;
    // Stretches whose playing time the stamps can measure: each program chain, from its first unit to
    // its last (when one program stream runs through it), and each cell; the longest tell best.
    struct Stretch {
        DvdTimeCode Code;
        std::uint32_t First; // sector of its first unit
        std::uint32_t Last;  // of its last unit
    };
    // The longest few, longest first: a title set may hold thousands of chains of hundreds of cells.
    std::vector<Stretch> stretches;
    const auto ticks = [](const Stretch& S) { return TimeCodeTicks(S.Code, TimeCount::RealSeconds); };
    const auto consider = [&](const Stretch& S) {
        // Only codes of 30000/1001 frames a second count either way.
        if (!CountsEitherWay(S.Code)) return;
        const auto at = std::find_if(stretches.begin(), stretches.end(),
                                     [&](const Stretch& Known) { return ticks(S) > ticks(Known); });
        if (at == stretches.end() && stretches.size() >= kCountProbeStretches) return;
        stretches.insert(at, S);
        if (stretches.size() > kCountProbeStretches) stretches.pop_back();
    };
    for (int p = 0; p < Vts.vts_pgcit->nr_of_pgci_srp; ++p) {
        const pgc_t* pgc = Vts.vts_pgcit->pgci_srp[p].pgc;
        if (!pgc || !pgc->cell_playback || pgc->nr_of_cells == 0) continue;
        consider({TimeCodeOf(pgc->playback_time), pgc->cell_playback[0].first_sector,
                  pgc->cell_playback[pgc->nr_of_cells - 1].last_vobu_start_sector});
        for (int c = 0; c < pgc->nr_of_cells; ++c) {
            const cell_playback_t& cell = pgc->cell_playback[c];
            consider({TimeCodeOf(cell.playback_time), cell.first_sector, cell.last_vobu_start_sector});
        }
    }
    if (stretches.empty()) return count;
    const std::string learnt = VobFactKey("count", Number, Vts);
    if (const std::optional<int> known = KnownOfMedia(learnt)) return count = TimeCount(*known);
    VobSetFiles files(Layout(Number));
    std::array<std::uint8_t, kBlockSize> block{};
    bool failed = false;
    auto unitAt = [&](std::uint32_t Sector, NavPack& Out) {
        const VobSetFiles::Got got = files.Read(Sector, 1, block.data());
        // A sector no file holds tells nothing, and no failure of the media either.
        failed = failed || (got.Sectors < 1 && got.Error != 0);
        return got.Sectors == 1 && ReadNavPack(block.data(), Out) && Out.HasLinks();
    };
    // A stretch's pictures show from its first unit's start to its last unit's end.
    for (std::size_t c = 0; c < stretches.size(); ++c) {
        const Stretch& stretch = stretches[c];
        NavPack first, last;
        if (!unitAt(stretch.First, first) || !unitAt(stretch.Last, last) || first.VobId != last.VobId)
            continue;
        const std::optional<TimeCount> told =
            TellTimeCount(stretch.Code, StampDifference(last.EndPts, first.StartPts));
        if (told) {
            LearntOfMedia(learnt, int(*told));
            return count = *told;
        }
    }
    // What a failed read kept from telling is not known: the next open reads again.
    if (!failed) LearntOfMedia(learnt, int(count));
    return count;
}

std::string DiscSource::VobFactKey(const char* Kind, int Number, const ifo_handle_t& Vts) const {
    std::uint64_t hash = kContentHashBasis;
    if (Vts.vtsi_mat) AddToHash(hash, Vts.vtsi_mat, sizeof(vtsi_mat_t));
    return FStamp + "\n" + Kind + " " + std::to_string(Number) + " " + std::to_string(hash);
}

bool DiscSource::Encrypted() {
    std::vector<std::uint8_t> buffer(std::size_t(kEncryptionProbeBlocks) * kBlockSize);
    // A title set's VOBs are opened once, however many titles it holds: each opening looks the files up
    // in the disc's file system, which an image of many entries costs its whole folder each time. A
    // first cell that several titles share is looked at once.
    std::map<int, std::unique_ptr<VobSetFiles>> files;
    std::set<std::string> looked;
    for (const Title& title : FTitles) {
        if (title.Place.Chapters.empty()) continue;
        ifo_handle_t* vts = TitleSet(title.Place.TitleSet);
        const pgc_t& pgc = *vts->vts_pgcit->pgci_srp[title.Place.Chapters[0].Pgc].pgc;
        if (pgc.nr_of_cells == 0) continue;
        const cell_playback_t& cell = pgc.cell_playback[0];
        const std::string learnt =
            VobFactKey("scrambled", title.Place.TitleSet, *vts) + " " + std::to_string(cell.first_sector);
        if (!looked.insert(learnt).second) continue;
        if (const std::optional<int> known = KnownOfMedia(learnt)) {
            if (*known) return true;
            continue;
        }
        std::unique_ptr<VobSetFiles>& file = files[title.Place.TitleSet];
        if (!file) file = std::make_unique<VobSetFiles>(Layout(title.Place.TitleSet));
        int count = static_cast<int>(
            std::min<std::uint32_t>(kEncryptionProbeBlocks, cell.last_sector - cell.first_sector + 1));
        const ssize_t got = file->Read(cell.first_sector, count, buffer.data()).Sectors;
        bool scrambled = false;
        for (ssize_t b = 0; b < got && !scrambled; ++b) {
            const std::uint8_t* block = buffer.data() + b * kBlockSize;
            std::uint8_t id = block[kPesStreamIdOffset];
            bool pes = block[14] == 0 && block[15] == 0 && block[16] == 1 &&
                       (id == 0xe0 || id == 0xbd || (id & 0xe0) == 0xc0);
            scrambled = pes && (block[kPesFlagsOffset] & kScramblingBits);
        }
        if (got > 0) LearntOfMedia(learnt, scrambled);
        if (scrambled) return true;
    }
    return false;
}

bool DiscSource::Open(const std::string& Path, std::string& Error) {
    struct stat st {};
    if (::stat(Path.c_str(), &st) != 0) {
        Error = LookupFailure(Path, errno);
        return false;
    }
    FPath = Path;
    // Taken before anything is read: what the open learns is kept by it (VobFactKey).
    FStamp = MediaStamp(Path);
    if (S_ISDIR(st.st_mode)) {
        FFolder = std::make_shared<const TDvdFolder>(Path);
        if (!FFolder->Conflict().empty()) {
            Error = Path + ": " + FFolder->Conflict();
            return false;
        }
        // Neither copy of the manager: nothing of the disc can be found, and the library is never asked.
        if (!HoldsManager(*FFolder)) {
            Error = FFolder->Error() != 0 ? LookupFailure(Path, FFolder->Error())
                                          : Path + " holds no readable VIDEO_TS.IFO";
            return false;
        }
    }
    errno = 0;
    FDisc->Reader.reset(DVDOpen2(nullptr, &kQuietLogger, Path.c_str()));
    if (!FDisc->Reader) {
        Error = OpenFailure(Path, errno);
        return false;
    }
    const bool checked = ShowFolder(Path, Error) && CheckInformationFiles(Path, Error);
    FInfoBuffer = {};
    if (!checked) return false;
    errno = 0;
    FVmg.reset(ifoOpen(InfoReader(), 0));
    if (!FVmg || !FVmg->tt_srpt) {
        Error = OutOfFiles(errno) ? Path + ": VIDEO_TS.IFO cannot be opened: " + OutOfFilesCause(errno)
                                  : Path + " holds no readable VIDEO_TS.IFO";
        return false;
    }
    const tt_srpt_t& table = *FVmg->tt_srpt;
    std::string firstFailure;
    for (int t = 0; t < table.nr_of_srpts; ++t) {
        Title title;
        std::string failure;
        bool read = ReadTitle(table.title[t], title, failure);
        // A title none of whose sectors a file holds (its VOB not there, empty, cut before them, a pipe,
        // a device or a folder) has nothing to read: told now, naming the file, not as a disc that
        // stopped answering at the run's first read.
        if (read) {
            failure = Unheld(title);
            read = failure.empty();
        }
        // A title that cannot be read stays in its place, told, so that the titles after it keep
        // their numbers.
        if (!read) {
            title = Title{};
            title.Info.AngleCount = 1;
            title.Failure = failure;
            LogFailure("DVD engine: %s: title %d cannot be read: %s", Path.c_str(), t + 1, failure.c_str());
            if (firstFailure.empty()) firstFailure = "title " + std::to_string(t + 1) + ": " + failure;
        }
        FTitles.push_back(std::move(title));
    }
    // Not one title can be read: there is nothing to open.
    if (!firstFailure.empty() &&
        std::all_of(FTitles.begin(), FTitles.end(), [](const Title& T) { return !T.Failure.empty(); })) {
        Error = Path + ": " + firstFailure;
        return false;
    }
    if (Encrypted()) {
        Error = Path + " is an encrypted DVD; this machine has no library to decrypt it";
        return false;
    }
    FPlace = MediaPlace(Path);
    OpenedOn(FStamp + "\n" + std::to_string(ContentHash()));
    return true;
}

std::uint64_t DiscSource::ContentHash() const {
    std::uint64_t hash = kContentHashBasis;
    const auto add = [&hash](const void* Data, std::size_t Size) { AddToHash(hash, Data, Size); };
    if (FVmg->vmgi_mat) add(FVmg->vmgi_mat, sizeof(vmgi_mat_t));
    const tt_srpt_t& table = *FVmg->tt_srpt;
    add(table.title, sizeof(title_info_t) * table.nr_of_srpts);
    for (const auto& [set, vts] : FTitleSets)
        if (vts && vts->vtsi_mat) add(vts->vtsi_mat, sizeof(vtsi_mat_t));
    return hash;
}

bool DiscSource::ShowFolder(const std::string& Path, std::string& Error) {
    // The library takes the first entry of a file's name it meets in the folder, its VIDEO_TS and its
    // video_ts folder, whatever the entry is; and it takes a folder at the root of a mount for the disc
    // in the mount's source, and reads that source instead. Where the source is no disc (a bind mount's
    // device, a FUSE file system's folder), neither copy of the manager can be found there, though the
    // folder holds one. Either way the folder is read through a view of the disc's files.
    if (!FFolder || (FFolder->LibraryFindsThem() && FindsManager(FDisc->Reader.get()))) return true;
    auto view = std::make_unique<BackupView>();
    if (!view->Begin() || !view->Link(*FFolder, {})) {
        Error =
            Path + ": the disc library cannot be shown its files (a folder of links to them cannot be made)";
        return false;
    }
    errno = 0;
    FDisc->Reader.reset(DVDOpen2(nullptr, &kQuietLogger, view->Root().c_str()));
    const int error = errno;
    FDisc->ReaderOnView = true;
    FDisc->Backups = std::move(view);
    if (!FDisc->Reader) {
        Error = OpenFailure(Path, error);
        return false;
    }
    return true;
}

bool DiscSource::CheckInformationFiles(const std::string& Path, std::string& Error) {
    // Which copy of each information file is sound: the file itself, or its backup copy in its place.
    // Only what is wrong is kept: the bytes of each file go once it is checked, so that an open holds
    // one file at a time however many title sets the manager declares. Files that lie at one place are
    // read and checked once: an image may point every title set at one file. What is read, and what the
    // library will read of the files found sound, counts toward the open's bound.
    std::map<std::string, CheckedFile> checked;
    std::set<std::string> replaced;
    std::vector<bool> fromBackup;
    std::vector<std::uint8_t> manager;
    int titleSets = 0;
    for (int set = 0; set <= titleSets; ++set) {
        std::vector<std::uint8_t>* bytes = set == 0 ? &manager : nullptr;
        const CheckedFile file = CheckInfoFile(set, false, checked, bytes);
        const std::string& trouble = file.Trouble;
        const CheckedFile backup =
            file.PastBound || trouble.empty() ? CheckedFile{} : CheckInfoFile(set, true, checked, bytes);
        if (file.PastBound || backup.PastBound) {
            Error = Path + ": " + PastInfoBound();
            return false;
        }
        if (!trouble.empty()) {
            // Neither copy of the manager there: the library's open reports it.
            if (set == 0 && !file.Present && !backup.Present) return true;
            const std::string& backupTrouble = backup.Trouble;
            if (!backupTrouble.empty()) {
                const std::string both = InfoFileName(set, false) + " " + trouble + ", and " +
                                         InfoFileName(set, true) + " " + backupTrouble;
                // Without the manager nothing of the disc can be found; a title set costs only its own
                // titles, which are told and offered for nothing.
                if (set == 0) {
                    Error = Path + ": " + both;
                    return false;
                }
                FSetFailures[set] = both;
                fromBackup.push_back(false);
                continue;
            }
            // Without the file the library reads the backup copy by itself.
            if (file.Present) replaced.insert(InfoFileName(set, false));
        }
        if (set == 0) {
            titleSets = IfoTitleSetCount(manager.data(), manager.size());
            manager = {};
        } else {
            FReadableSets.insert(set);
        }
        fromBackup.push_back(!trouble.empty());
    }
    if (replaced.empty()) return true;
    auto view = std::make_unique<BackupView>();
    const bool folder = FFolder != nullptr;
    const std::string shown = !folder ? WriteSoundCopies(*view, fromBackup)
                              : view->Begin() && view->Link(*FFolder, replaced)
                                  ? ""
                                  : "a folder of links to the other files cannot be made";
    if (shown == PastInfoBound()) {
        Error = Path + ": " + shown;
        return false;
    }
    if (!shown.empty()) {
        Error = Path + ": " + *replaced.begin() +
                " is damaged, and its backup copy cannot be put in its place (" + shown + ")";
        return false;
    }
    // A folder is read through the view; an image keeps its own reader for everything but the
    // information files.
    ReaderPtr& reader = folder ? FDisc->Reader : FDisc->InfoReader;
    errno = 0;
    reader.reset(DVDOpen2(nullptr, &kQuietLogger, view->Root().c_str()));
    const int error = errno;
    FDisc->ReaderOnView = FDisc->ReaderOnView || folder;
    FDisc->Backups = std::move(view);
    if (!reader) {
        Error = OpenFailure(Path, error);
        return false;
    }
    std::fprintf(stderr, "DVD engine: %s: damaged information files are read from their backup copies\n",
                 Path.c_str());
    return true;
}

std::string DiscSource::WriteSoundCopies(BackupView& View, const std::vector<bool>& FromBackup) {
    if (!View.Begin()) return "the folder for them cannot be made";
    // The copy written of each place read: sets whose files lie at one place share it.
    std::map<std::string, std::string> written;
    for (int set = 0; set < static_cast<int>(FromBackup.size()); ++set) {
        // A title set whose copies are both damaged is never shown to the library.
        if (FSetFailures.count(set)) continue;
        const bool backup = FromBackup[std::size_t(set)];
        const std::string as = InfoFileName(set, false);
        const std::string place = CheckedPlace(set, backup);
        if (const auto shared = written.find(place); !place.empty() && shared != written.end()) {
            if (!View.Share(shared->second, as)) return "it cannot be written";
            continue;
        }
        const IfoKind kind = set == 0 ? IfoKind::VideoManager : IfoKind::TitleSet;
        // The copy found sound, read again: a drive may read it otherwise this time.
        InfoFile file =
            ReadInfoFile(FDisc->Reader.get(), set, backup, InfoBytesLeft(), std::move(FInfoBuffer));
        if (file.PastBound) return PastInfoBound();
        FInfoBytes += file.Bytes.size();
        const std::string name = InfoFileName(set, backup);
        const std::string trouble =
            InfoFileFindings(file, kind, std::numeric_limits<std::uint64_t>::max()).Trouble;
        if (!trouble.empty()) return name + " " + trouble + " when read again";
        if (!View.Write(as, file.Bytes)) return "it cannot be written";
        written.emplace(place, as);
        FInfoBuffer = std::move(file.Bytes);
    }
    return "";
}

CheckedFile DiscSource::CheckInfoFile(int Set, bool Backup, std::map<std::string, CheckedFile>& Checked,
                                      std::vector<std::uint8_t>* Bytes) {
    const IfoKind kind = Set == 0 ? IfoKind::VideoManager : IfoKind::TitleSet;
    const std::string place = CheckedPlace(Set, Backup);
    if (!Bytes && !place.empty())
        if (const auto known = Checked.find(place); known != Checked.end()) return known->second;
    InfoFile file = ReadInfoFile(FDisc->Reader.get(), Set, Backup, InfoBytesLeft(), std::move(FInfoBuffer));
    CheckedFile result{file.Present, "", file.PastBound};
    if (!file.PastBound) {
        FInfoBytes += file.Bytes.size();
        const IfoFindings found = InfoFileFindings(file, kind, InfoBytesLeft());
        result.Trouble = found.Trouble;
        result.PastBound = found.PastBound;
        // The library parses a sound file once, however many title sets' files lie at its place.
        if (found.Sound()) FInfoBytes += found.LibraryReads;
    }
    if (!place.empty()) Checked[place] = result;
    (Bytes ? *Bytes : FInfoBuffer) = std::move(file.Bytes);
    return result;
}

std::string DiscSource::InfoFilePlace(dvd_reader_t* Reader, int Set, bool Backup) const {
    const std::string name = InfoFileName(Set, Backup);
    const bool onView = (FDisc->InfoReader && Reader == FDisc->InfoReader.get()) ||
                        (Reader == FDisc->Reader.get() && FDisc->ReaderOnView);
    if (onView) return FilePlace(FDisc->Backups->Find(name));
    if (FFolder) return FilePlace(FFolder->Find(name));
    return DiscPlace(Reader, name);
}

std::string DiscSource::CheckedPlace(int Set, bool Backup) const {
    const std::string place = InfoFilePlace(FDisc->Reader.get(), Set, Backup);
    // The manager's check differs from a title set's.
    return place.empty() ? place : place + (Set == 0 ? " manager" : " title set");
}

dvd_reader_t* DiscSource::InfoReader() const {
    return FDisc->InfoReader ? FDisc->InfoReader.get() : FDisc->Reader.get();
}

const std::shared_ptr<const VobSetLayout>& DiscSource::Layout(int Number) {
    if (const auto known = FLayouts.find(Number); known != FLayouts.end()) return known->second;
    const ifo_handle_t* vts = TitleSet(Number);
    std::int64_t extent = -1;
    std::vector<std::int64_t> units;
    if (vts && vts->vtsi_mat)
        extent = TitleVobSectors(vts->vtsi_mat->vts_last_sector, vts->vtsi_mat->vtsi_last_sector,
                                 vts->vtsi_mat->vtstt_vobs);
    if (const vobu_admap_t* map = vts ? vts->vts_vobu_admap : nullptr) {
        const std::size_t count = map->last_byte + 1 >= VOBU_ADMAP_SIZE
                                      ? (map->last_byte + 1 - VOBU_ADMAP_SIZE) / sizeof(std::uint32_t)
                                      : 0;
        units.assign(map->vobu_start_sectors, map->vobu_start_sectors + count);
        std::sort(units.begin(), units.end());
        units.erase(std::unique(units.begin(), units.end()), units.end());
    }
    VobSetLayout layout = FFolder ? FolderVobLayout(*FFolder, Number, extent, units, &FPartLooks)
                                  : DiscLayout(Number, extent, units);
    return FLayouts.emplace(Number, std::make_shared<const VobSetLayout>(std::move(layout))).first->second;
}

VobSetLayout DiscSource::DiscLayout(int Number, std::int64_t Extent, const std::vector<std::int64_t>& Units) {
    // What an image file holds may end before its file system's extents do (a copy cut short); a disc's
    // device holds the whole disc.
    struct stat st {};
    const std::int64_t held =
        ::stat(FPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? std::int64_t(st.st_size) / kBlockSize : -1;
    // The parts as the file system places them, up to the first one it does not hold where those before
    // it hold as much as the set's length (each look for a file reads the disc's whole folder); where
    // they hold less, a part is missing and the later ones are looked for too.
    std::vector<FoundFile> found;
    std::vector<std::int64_t> starts; // the disc's sector of each part found
    std::int64_t sectors = 0;         // that the parts found hold
    std::size_t there = 0;            // parts up to the last one there
    for (int number = 1; number <= kMaxVobParts; ++number) {
        const std::string name = TitleVobName(Number, number);
        std::uint32_t size = 0;
        const std::uint32_t sector = UDFFindFile(FDisc->Reader.get(), ("/VIDEO_TS/" + name).c_str(), &size);
        FoundFile file;
        VobPart& part = file.Part;
        part.Number = number;
        part.Name = name + " of " + FPath;
        // Not found: the library answers 0 or all ones.
        if (sector == 0 || sector == std::numeric_limits<std::uint32_t>::max()) {
            if (Extent < 0 || sectors >= Extent) break;
            part.Trouble = "does not exist";
            found.push_back(std::move(file));
            continue;
        }
        file.There = true;
        there = found.size() + 1;
        starts.push_back(sector);
        sectors += size / kBlockSize;
        part.File = FPath;
        part.Offset = std::int64_t(sector) * kBlockSize;
        part.Sectors =
            held < 0 ? size / kBlockSize : std::clamp<std::int64_t>(held - sector, 0, size / kBlockSize);
        part.Trouble = HoldsNothing(size);
        part.CutOff = part.Sectors < size / kBlockSize;
        file.Known = FStamp + " " + std::to_string(sector) + "+" + std::to_string(size);
        if (part.Trouble.empty() && part.Sectors == 0)
            part.Trouble = "lies past the end of the image, which is cut short";
        found.push_back(std::move(file));
    }
    found.resize(std::max<std::size_t>(there, 1));
    if (found.front().Part.Name.empty()) {
        found.front().Part.Number = 1;
        found.front().Part.Name = TitleVobName(Number, 1) + " of " + FPath;
        found.front().Part.Trouble = "does not exist";
    }
    // What the image holds after each part before the next part's extent, or its end.
    for (FoundFile& file : found) {
        if (!file.There) continue;
        const std::int64_t start = file.Part.Offset / kBlockSize, end = start + file.Part.Sectors;
        std::int64_t until = held < 0 ? std::numeric_limits<std::int64_t>::max() : held;
        for (const std::int64_t other : starts)
            if (other > start) until = std::min(until, other);
        file.Beyond = std::max<std::int64_t>(until - end, 0);
    }
    const int after = int(found.size()) + 1;
    VobSetLayout layout = LayVobParts(Number, Extent, Units, std::move(found), &FPartLooks);
    layout.After = TitleVobName(Number, after) + " of " + FPath;
    // Where the set's first sector would lie on the disc, as the part that holds it tells.
    for (const VobPart& part : layout.Parts)
        if (!part.File.empty() && part.Offset / kBlockSize >= part.Place) {
            layout.DiscSector = part.Offset / kBlockSize - part.Place;
            break;
        }
    return layout;
}

std::pair<std::string, std::int64_t> DiscSource::Elsewhere(int Title, const std::vector<BlockRange>& Ranges) {
    const int set = FTitles[std::size_t(Title)].Place.TitleSet;
    bool others = false; // another title whose first block could be asked
    for (int other = 0; other < TitleCount(); ++other) {
        const DiscSource::Title& that = FTitles[std::size_t(other)];
        const ifo_handle_t* vts = other == Title ? nullptr : TitleSet(that.Place.TitleSet);
        if (!that.Failure.empty() || !vts || !vts->vts_pgcit || that.Place.Chapters.empty()) continue;
        const ChapterPlace& first = that.Place.Chapters.front();
        const pgc_t& pgc = *vts->vts_pgcit->pgci_srp[first.Pgc].pgc;
        const std::vector<int> cells = ChapterCells(pgc, first.Program, 0);
        if (cells.empty()) continue;
        const std::int64_t sector = pgc.cell_playback[cells.front()].first_sector;
        // A block of this title too tells nothing more.
        if (that.Place.TitleSet == set && std::any_of(Ranges.begin(), Ranges.end(), [&](const BlockRange& R) {
                return sector >= R.First && sector <= R.Last;
            }))
            continue;
        others = true;
        std::int64_t run = 0;
        if (const VobPart* part = Layout(that.Place.TitleSet)->PartAt(sector, run);
            part && !part->File.empty())
            return {part->File, part->Offset + (sector - part->Place) * kBlockSize};
    }
    if (others) return {};
    if (!FFolder) return {FPath, kVolumeDescriptorSector * kBlockSize};
    for (const bool backup : {false, true})
        if (std::string info = FFolder->Find(InfoFileName(set, backup)); !info.empty()) return {info, 0};
    return {};
}

std::string DiscSource::Unheld(const Title& Of) {
    const ifo_handle_t* vts = TitleSet(Of.Place.TitleSet);
    if (!vts || !vts->vts_pgcit) return "";
    const VobSetLayout& layout = *Layout(Of.Place.TitleSet);
    std::int64_t first = -1;
    for (const ChapterPlace& place : Of.Place.Chapters) {
        const pgc_t& pgc = *vts->vts_pgcit->pgci_srp[place.Pgc].pgc;
        for (int c : ChapterCells(pgc, place.Program, 0)) {
            const cell_playback_t& cell = pgc.cell_playback[c];
            if (cell.last_sector < cell.first_sector) continue;
            const std::int64_t end = std::int64_t(cell.last_sector) + 1;
            const auto missing = layout.Missing(cell.first_sector, end);
            if (missing.size() != 1 || missing[0].first != cell.first_sector || missing[0].second != end)
                return "";
            if (first < 0) first = cell.first_sector;
        }
    }
    return first < 0 ? "" : layout.WhyMissing(first);
}

std::unique_ptr<TitleReader> DiscSource::OpenTitle(int Title, int Angle) {
    if (Title < 0 || Title >= TitleCount()) return nullptr;
    const DiscSource::Title& title = FTitles[Title];
    if (!title.Failure.empty()) return nullptr;
    // Every title set's information was read when the source opened: nothing here reads the disc.
    ifo_handle_t* vts = TitleSet(title.Place.TitleSet);
    if (!vts) return nullptr;
    std::vector<BlockRange> ranges;
    std::vector<std::int64_t> rangeStarts, chapterStarts;
    const std::shared_ptr<const VobSetLayout>& layout = Layout(title.Place.TitleSet);
    TitlePlaces places;
    places.Record = Damage();
    places.Files = title.Place.TitleSet;
    places.DiscSector = layout->DiscSector;
    TitleMap map;
    map.Count = title.Place.Count;
    std::int64_t blocks = 0;
    double at = 0;
    double missing = 0; // seconds of cells without blocks since the last segment
    for (const ChapterPlace& place : title.Place.Chapters) {
        chapterStarts.push_back(blocks);
        const pgc_t& pgc = *vts->vts_pgcit->pgci_srp[place.Pgc].pgc;
        const std::vector<double> chainStarts = CellStartsInChain(pgc, title.Place.Count);
        const vts_tmap_t* timeMap = vts->vts_tmapt && place.Pgc < vts->vts_tmapt->nr_of_tmaps
                                        ? &vts->vts_tmapt->tmap[place.Pgc]
                                        : nullptr;
        // The cells of an interleaved angle block hold the units of every angle one after another;
        // such a cell is delivered whole, and a reader of one angle must skip the other angles'
        // units by the links in the navigation packs.
        for (int c : ChapterCells(pgc, place.Program, Angle)) {
            const cell_playback_t& cell = pgc.cell_playback[c];
            // A cell that ends before it begins (a crafted or damaged table) has no blocks to read, but
            // its time is the title's: what follows plays at its own time, and the stretch is told
            // where it lies, not at the title's end.
            // So has a cell none of whose sectors a file holds (past the title set's end, or in a part cut
            // short or missing): reading goes on with the next cell.
            const std::int64_t size = std::int64_t(cell.last_sector) - cell.first_sector + 1;
            const auto absent = size > 0 ? layout->Missing(cell.first_sector, cell.first_sector + size)
                                         : std::vector<std::pair<std::int64_t, std::int64_t>>{};
            if (size <= 0 || (absent.size() == 1 && absent[0].second - absent[0].first == size)) {
                const double lost = TimeCodeSeconds(TimeCodeOf(cell.playback_time), title.Place.Count);
                at += lost;
                missing += lost;
                continue;
            }
            // What a cell's files do not hold of it is passed where it lies.
            for (const auto& [first, end] : absent)
                places.Absent.emplace_back(blocks + (first - cell.first_sector),
                                           blocks + (end - cell.first_sector));
            ranges.push_back({cell.first_sector, cell.last_sector});
            rangeStarts.push_back(blocks);
            places.Runs.push_back({blocks, cell.first_sector});
            // Each cell is a segment of the title's time: the next cell may be another program
            // stream, whose time stamps start anew.
            MapSegment segment;
            segment.Start = at;
            segment.Duration = TimeCodeSeconds(TimeCodeOf(cell.playback_time), title.Place.Count);
            segment.FirstBlock = blocks;
            segment.EndBlock = blocks + size;
            segment.Interleaved = IsAngleCell(cell) || cell.interleaved;
            segment.Joined = ranges.size() < 2 || ranges[ranges.size() - 2].Last + 1 == cell.first_sector;
            if (pgc.cell_position) {
                segment.VobId = pgc.cell_position[c].vob_id_nr;
                segment.CellId = pgc.cell_position[c].cell_nr;
            }
            segment.MissingBefore = missing;
            missing = 0;
            segment.Units = CellUnits(vts->vts_vobu_admap, cell, blocks);
            // A time map names one angle's units; in an interleaved cell the units' own links lead
            // to the angle read.
            if (timeMap && !segment.Units.empty() && !segment.Interleaved &&
                !CellTimePoints(*timeMap, cell, segment.Duration, chainStarts[std::size_t(c)], blocks,
                                segment.TimePoints))
                segment.TimePoints.clear();
            at += segment.Duration;
            map.Segments.push_back(std::move(segment));
            blocks += size;
        }
    }
    // The title's last cells held by no file: its end is missing.
    map.MissingAfter = missing;
    auto elsewhere = Elsewhere(Title, ranges);
    return std::make_unique<DiscTitleReader>(FDisc, layout, std::move(ranges), std::move(rangeStarts), blocks,
                                             std::move(chapterStarts), std::move(map), std::move(places),
                                             std::move(elsewhere));
}

} // namespace

std::unique_ptr<Source> OpenDiscSource(const std::string& Path, std::string& Error) {
    auto source = std::make_unique<DiscSource>();
    if (!source->Open(Path, Error)) return nullptr;
    return source;
}

bool IsDvdImage(const std::string& Path) {
    struct stat st {};
    if (::stat(Path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const ReaderPtr reader(DVDOpen2(nullptr, &kQuietLogger, Path.c_str()));
    return reader && (!DiscPlace(reader.get(), "VIDEO_TS.IFO").empty() ||
                      !DiscPlace(reader.get(), "VIDEO_TS.BUP").empty());
}

void WatchDiscReads(DiscReadWatch Watch) {
    SetWatch(std::move(Watch));
}

void WatchInfoReads(InfoReadWatch Watch) {
    SetWatch(std::move(Watch));
}

void WatchInfoParses(InfoParseWatch Watch) {
    SetWatch(std::move(Watch));
}

void CopyText(char* Field, std::size_t Size, const std::string& Text) {
    std::size_t n = std::min(Size - 1, Text.size());
    std::memcpy(Field, Text.data(), n);
    Field[n] = 0;
}

} // namespace dvd
