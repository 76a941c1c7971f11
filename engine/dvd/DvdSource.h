#pragma once
// What the engine reads from: an opened DVD (disc, folder or image) or a scanned VOB/VRO set.
// A source knows its titles and hands out readers that deliver the 2048-byte program-stream
// blocks of one title and angle in playing order; the demuxer of a run or of the preview sits on
// such a reader and picks the packets of the chosen streams.

#include "engine/dvd/DVDEngine.h"
#include "engine/dvd/GapLog.h"
#include "engine/dvd/ProgramStream.h"
#include "engine/dvd/TitleDamage.h"
#include "engine/dvd/TitleMap.h"

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace dvd {

// The decoders' parsers read a little past the end of the data they are given (the codec library's
// input padding, 64 bytes): every buffer of blocks handed to them carries that many zero bytes after
// its blocks.
constexpr std::size_t kDecoderInputPadding = 64;

// Identifies an elementary stream in the program stream: the sub-stream number of private stream 1
// (0x80-0x87 AC-3, 0x88-0x8f DTS, 0xa0-0xa7 LPCM, 0x20-0x3f sub-pictures) or the PES stream id of
// MPEG audio (0xc0-0xc7).
using StreamId = int;

// The 16 colours sub-pictures pick from, as the disc gives them: 0x00YYCrCb.
constexpr int kSubPictureColours = 16;
using SubPicturePalette = std::array<std::uint32_t, kSubPictureColours>;

struct TitleStreams {
    std::vector<StreamId> Audio;     // parallel to the title's audio streams
    std::vector<StreamId> Subtitles; // parallel to the title's subtitle streams
    // The colours of the title's sub-pictures; a loose VOB set has none.
    SubPicturePalette Palette{};
    bool HasPalette = false;
};

// Reads the blocks of one title and angle, in order, from its start or from any block on.
class TitleReader {
public:
    virtual ~TitleReader() = default;
    // Reads up to Count blocks into Buffer (Count * kBlockSize bytes); answers the number read,
    // 0 at the end of the title, -1 on a read error. The blocks of one call follow each other in
    // the title: they end at block BlocksRead() - 1.
    virtual int Read(std::uint8_t* Buffer, int Count) = 0;
    // Reads up to Count blocks from Block on (counted like BlocksRead) without moving the reading
    // position: answers how many were read before one that cannot be (0 at the end of the title),
    // or -1 when the title cannot be read on at all (its file is gone).
    virtual int ReadAt(std::int64_t Block, std::uint8_t* Buffer, int Count) = 0;
    // Reading goes on from Block; false (and nothing moves) when the title has no such block.
    virtual bool SeekTo(std::int64_t Block) = 0;
    virtual std::int64_t TotalBlocks() const = 0;
    // The title's block that the next Read starts from (blocks skipped as unreadable included).
    virtual std::int64_t BlocksRead() const = 0;
    // Index of the first block of each chapter, counted like BlocksRead.
    virtual const std::vector<std::int64_t>& ChapterStarts() const = 0;
    // Where the title's moments lie in its blocks: its one table of segments, the first starting at
    // block 0 and second 0.
    virtual const TitleMap& Map() const = 0;
    // What the title's source knows of its damage, and the title's error-correction units; null when
    // the reader keeps none. Safe for use from any thread.
    virtual TitleDamage* Damage() { return nullptr; }
    // Why the title cannot be read on, in words, once a read answered -1 because its source stopped
    // answering ("the disc stopped answering: No medium found"); empty when no cause is known (a file
    // cut short, a stop).
    virtual std::string GoneCause() const { return ""; }
    // Why a read answered -1, in words: the cause, else where the reading stopped.
    std::string ReadFailure() const {
        const std::string cause = GoneCause();
        return cause.empty() ? "the title cannot be read after block " + std::to_string(BlocksRead()) : cause;
    }

    // Asked (from the reading thread) between the reads of a search over damaged blocks: true ends
    // the search, and Read answers -1, so that whoever stops the reading never waits for every failed
    // read of a long stretch. Set before reading starts.
    void StopWhen(std::function<bool()> Stopping) { FStopping = std::move(Stopping); }

protected:
    bool StopAsked() const { return FStopping && FStopping(); }

private:
    std::function<bool()> FStopping;
};

class Source {
public:
    virtual ~Source() = default;
    virtual int TitleCount() const = 0;
    virtual const DVDTitleInfo& TitleInfo(int Title) const = 0;
    virtual const TitleStreams& Streams(int Title) const = 0;
    // A reader of Title (from 0) and Angle (from 0), or null when it cannot be read.
    virtual std::unique_ptr<TitleReader> OpenTitle(int Title, int Angle) = 0;
    // Why Title cannot be read at all (the information files of its title set), in words; empty for a
    // title that can. Such a title has no length, streams or chapters, and no reader.
    virtual std::string TitleFailure(int) const { return ""; }
    // The disc (DVD folder, image or device) it was opened from, for OpenDiscSource to open it again;
    // empty for a source that holds no file open until it goes.
    virtual std::string DiscPath() const { return ""; }
    // Whether the source is still found as it was opened, asked without reading a block: 0 when its
    // files are looked up and opened anew where it was opened from, and that place holds the same media
    // (MediaStamp); else the system's error, ESTALE where the place holds other media now (a mount let go
    // with its folder left behind, an image written anew). A source not found any more is one nobody can
    // read again: whoever holds it lets it go, so that no file of it keeps its mount from going.
    virtual int Lookup() const { return 0; }
    // Whether the source is still found where it was opened, for a look from a thread of its own while
    // nothing reads the source (SourceWatch): the function holds what it looks at, so that it may
    // outlive the source, and reads no block. 0 while the source's files are looked up and opened anew
    // there; else the system's error, ESTALE where the place is another now (a mount let go with its
    // folder left behind). Unlike Lookup, a content changed in place (a DVD folder whose entries
    // changed, a disc swapped in its drive) is no gone source: holding it keeps no mount from going, and
    // what it holds now is read when the source is opened again.
    virtual std::function<int()> PlaceLookup() const {
        return [] { return 0; };
    }

    // What this source found unreadable on its files: every reader it hands out keeps what it finds
    // there, for every reader after it (a run, its seeks, the preview). The record is the source's own:
    // a disc opened again (the next task, the user opening it anew) may have been cleaned, a drive may
    // read on a retry what it failed before, an image may have been written again, so what the last
    // open of the same media found is only offered to it, each stretch tried again with one read (see
    // TitleDamage.h).
    const std::shared_ptr<DamageRecord>& Damage() const { return FDamage; }

protected:
    // The source opened on the media Media (its path and what tells its content): it is offered what
    // the last open of them found unreadable. Before any title is opened.
    void OpenedOn(const std::string& Media) { OfferKnownDamage(Media, FDamage); }

private:
    std::shared_ptr<DamageRecord> FDamage = std::make_shared<DamageRecord>();
};

// The most one open of a DVD reads of its information files: the bytes its check reads, and those the
// disc library reads when it parses the files found sound. A DVD's information files hold well under
// 1 MiB, but the library reads them a table or a program chain at a time, each read of one or two
// whole sectors: a disc of 99 title sets, or of a thousand program chains, comes to some 20 MiB of such
// reads. The bound leaves three times that. Past it an open is refused before it costs more: title
// sets' files that each lie elsewhere or overlap, files that claim gigabytes, tables that name one
// stretch of a file again and again would otherwise each be read, and kept, as often as they are named.
constexpr std::uint64_t kMaxInfoBytes = std::uint64_t(64) << 20;

// A DVD folder (or a VIDEO_TS folder), an image file or a disc device. Null on failure, with the
// reason in Error.
std::unique_ptr<Source> OpenDiscSource(const std::string& Path, std::string& Error);

struct ScanCallbacks {
    DVDScanShowCallback Show = nullptr;
    DVDScanProgressCallback Progress = nullptr;
    DVDScanCloseCallback Close = nullptr;
    void* Context = nullptr;
};

// For tests: called with the title's blocks (First on, Count of them) every read of a disc is about to
// read, while the read holds the disc; answers how many of them can be read, the drive failing the
// rest as it fails a bad sector, and may take as long as a drive's retries. First is -1 (Count 1) for a
// block of the disc that is none of the title's, asked where every block of the title asked failed.
// Empty: nothing is called.
using DiscReadWatch = std::function<int(std::int64_t First, int Count)>;
void WatchDiscReads(DiscReadWatch Watch);
// For tests: called with the name of every information file ("VTS_02_0.BUP") a disc is about to read
// for its check; false fails the read, as a drive fails a bad sector. Empty: nothing is called.
using InfoReadWatch = std::function<bool(const std::string& Name)>;
void WatchInfoReads(InfoReadWatch Watch);
// For tests: called with the number of every title set whose information the disc library is about to
// parse. Empty: nothing is called.
using InfoParseWatch = std::function<void(int TitleSet)>;
void WatchInfoParses(InfoParseWatch Watch);

// Scans a set of VOB/VRO files as one title. Null when a file is missing, is not an MPEG program
// stream, or the scan was stopped.
std::unique_ptr<Source> OpenVobSetSource(const std::vector<std::string>& Paths,
                                         const ScanCallbacks& Callbacks, std::string& Error);

// Runs the registered window-message pump when at least PumpInterval has passed since it last ran.
void PumpMessages();
// Runs the registered pump at once.
void PumpMessagesNow();
constexpr int kPumpIntervalMs = 50;

// The kind of private folder (platform/core/PrivateFolder.h) the engine shows a disc's files to the disc
// library through: the backup copies of damaged information files, a folder the library takes for a
// device.
constexpr const char* kDiscViewFolderKind = "dvd";

// Why the source Path cannot be opened, in words, when looking it up failed with Error: "PATH does not
// exist", or "PATH is gone: Transport endpoint is not connected" for a source that stopped answering
// (a file system's daemon, a network share, a drive), or "PATH cannot be read: " and the system's text.
std::string LookupFailure(const std::string& Path, int Error);

// Writes what failed and why to the failure log (LogFailure).
void ReportFailure(const std::string& What, const std::string& Error);
// Whether Error is what starting a thread raises where none can be had (a limit on the user's processes).
inline bool NoThreadToBeHad(const std::system_error& Error) {
    return Error.code() == std::errc::resource_unavailable_try_again;
}
// Why the preview or a run cannot go on where the thread it needs could not be started (Error: what
// starting it raised), in words: "no thread could be started: Resource temporarily unavailable".
std::string NoThreadFailure(const std::exception& Error);
// Writes to the log that the sound or the picture (With) has a gap of Length seconds at Seconds of the
// title, and how it was filled; and keeps the fill in Gaps (when set), which tells the window what of
// it could not be read.
void ReportGap(GapLog* Gaps, GapFill With, double Seconds, double Length, const char* FilledWith);

// Copies Text into a zero-terminated field of Size bytes, cutting it when too long.
void CopyText(char* Field, std::size_t Size, const std::string& Text);

} // namespace dvd
