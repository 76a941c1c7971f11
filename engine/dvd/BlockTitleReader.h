#pragma once
// What the disc's and the VOB set's title readers share: the title's blocks read by their place in
// the title, and blocks that cannot be read passed over up to where reading can go on (the one search
// of ReadableSearch.h): the first readable pack after the damage, or, in an angle block, where the
// units of other angles lie between the angle's own, the first readable navigation pack. The
// stream's time stamps then show how much of the title was passed over, and the run fills that gap as
// it fills any other.
//
// Each failed read costs a drive its retries, so a block found unreadable is never read again: what
// the reads and searches learn is kept in the source's record (TitleDamage), and a later read of it, or
// a later search over a stretch already passed (the timeline looking for a segment's start there, the
// next reader of the same source), learns it at once.

#include "engine/dvd/DvdSource.h"
#include "engine/dvd/ReadableSearch.h"
#include "engine/dvd/TitleDamage.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace dvd {

// Whether the system error Error of a failed read says the source is gone (the drive unplugged, the
// disc taken out, a network share or a file system's daemon that no longer answers) rather than a
// sector that cannot be read (EIO, what a drive's failed retries give).
bool SourceGone(int Error);

class BlockTitleReader : public TitleReader {
public:
    // The map is made whole (see WholeMap). Places: where the blocks lie in the source's files, and
    // the source's record of their damage (by default a record of the reader's own, the blocks its
    // sectors).
    BlockTitleReader(std::int64_t TotalBlocks, std::vector<std::int64_t> ChapterStarts, TitleMap Map,
                     TitlePlaces Places = {});

    // Blocks that cannot be read are passed over (and the stretch is logged). Where nothing of the
    // title after them can be read while the source still answers, the title ends there: the run fills
    // the rest as it fills any gap. -1 when the title cannot be read on (its file is gone, or no block
    // answers any more), or when the reader was told to stop in the middle of the search.
    int Read(std::uint8_t* Buffer, int Count) final;
    // Count is cut at the title's end, and before a block known unreadable; 0 for such a block, -1 for
    // a block before the title's start, and for every block once the source was found gone (GoneCause).
    int ReadAt(std::int64_t Block, std::uint8_t* Buffer, int Count) final;
    bool SeekTo(std::int64_t Block) final;
    std::int64_t TotalBlocks() const final { return FTotal; }
    std::int64_t BlocksRead() const final { return FPosition; }
    const std::vector<std::int64_t>& ChapterStarts() const final { return FChapterStarts; }
    const TitleMap& Map() const final { return FMap; }
    TitleDamage* Damage() final { return &FDamage; }
    std::string GoneCause() const final;

protected:
    // As BlockReadFunction, for blocks of this title; Count never reaches past its end. -1 where the
    // title cannot be read on (its file gone or cut short, or the system telling the source gone: see
    // SourceGone, and answer Gone(error)), never for a block the drive cannot read.
    virtual int ReadBlocks(std::int64_t First, int Count, std::uint8_t* Buffer) = 0;
    // Whether a read of several blocks that meets one it cannot read fails whole (reads none), as the
    // disc library's reads do, rather than answering the blocks before it.
    virtual bool ReadsFailWhole() const { return false; }
    // Asks the source's medium itself, past any cache, whether Block of the title reads: 0 when it does,
    // else the system's error (EIO where it gives none). Block -1: whether the source's files can still
    // be found and opened, no block read. By default Block is read as any other (-1: it can).
    virtual int MediumError(std::int64_t Block);
    // MediumError for a block of this title (never -1), as a function that holds what it asks with and
    // outlives the reader: a later reader of the media asks it for the block this one read last (see
    // DamageRecord::LastRead). Empty where the medium cannot be asked without the reader.
    virtual std::function<int(std::int64_t Block)> MediumAsker() const { return {}; }
    // Asks the source's medium itself, past any cache, for a block that is none of the title's (another
    // title's; on a disc of one title, its information file): 0 when it reads, else the system's error; -1
    // where the source has no such block to ask (by default).
    virtual int ElsewhereError() { return -1; }
    // Keeps why the title cannot be read on, the source gone with the system's error Error, and answers
    // -1: for ReadBlocks. A file not there any more (ENOENT, ENOTDIR) is told by its name (NoteAsked),
    // not as a source that stopped answering.
    int Gone(int Error);
    // MediumError asked the medium through the file Path (the one whose lookup or read failed, where
    // one did).
    void NoteAsked(const std::string& Path);
    // Keeps why the title cannot be read on, its file Path not opening with the system's error Error (or,
    // where it is no file any more, Trouble says what it is), and answers -1: for ReadBlocks. A file gone,
    // a source that stopped answering and a limit of this program on its open files are told as Gone
    // tells them; any other cause names the file.
    int Unopened(const std::string& Path, int Error, const std::string& Trouble);

private:
    // Moves the reading position past the unreadable block at it (to the title's end where nothing
    // after it can be read and the source still answers); false when the title cannot be read on.
    bool PassUnreadable();
    // Block was read: the last block read is at least Block.
    void NoteRead(std::int64_t Block);
    // The one read that tries a stretch an earlier open found unreadable: the error-correction unit of
    // its first block, from that block on.
    Retry TryAgain(std::int64_t Block);
    // ReadBlocks, and where it answers -1 with no cause known, the cause the source's files tell when
    // looked up again (a file system gone); a file cut short keeps none.
    int ReadOrGone(std::int64_t First, int Count, std::uint8_t* Buffer);
    // Whether Block (one read before; -1: the source's files looked up again) reads again from the
    // medium: the source answers. Where it does not, why is kept.
    bool Answers(std::int64_t Block);
    // Whether a read that just failed at Failed met damage: only damage is damage. A system that
    // tells the drive or the file gone (no device, no medium, no connection: the reader's ReadBlocks
    // answers -1) says so at once; a drive or a file system that stopped answering may fail every
    // read as a drive fails a bad sector, which the last block this reader read tells apart: it reads
    // again from the medium while the source answers (the cache would answer it either way). Where
    // this reader read nothing yet, the source's files are looked up again, and a few blocks far from
    // Failed are asked of the medium, unless a reader of the source found it not answering already.
    bool StillAnswers(std::int64_t Failed);
    // Whether a block read before still reads from the medium; where this reader read none, whether the
    // source's files are still there and the block before the known damage or the title's first block
    // reads, or else the medium reads elsewhere (ElsewhereAnswers).
    bool SourceAnswers();
    // Whether the medium reads a block that is none of the title's (ElsewhereError), asked once by this
    // reader, where every block of the title it asked failed: a medium that reads there answers, and what
    // the title fails is damage (a title scratched all over), not a source that stopped answering.
    bool ElsewhereAnswers();
    // Where a reader of the source found it not answering and no block read since (the source's record
    // says so), the read that just failed before this reader read anything tells it still: kept as the
    // cause, and true. Nothing more is asked of the medium.
    bool StillNotAnswering();
    // Before this reader's first read, where a reader of the media read a block last and nothing told
    // the source not answering since: that block asked of the medium again (one read, once). A drive
    // that started failing meanwhile fails it as every read, and is told (kept as the cause) after that
    // one failed read, with none of this reader's own; false then.
    bool LastReadStillReads();
    // How reading again unit by unit ended: at the unit that cannot be read (or with every unit read),
    // told to stop before it, or where the title cannot be read on.
    enum class Again { ToDamage, Stopped, Gone };
    // After a read of Count blocks from Block failed whole: the blocks before the error-correction
    // unit that cannot be read, read again unit by unit (Done of them).
    Again ReadUpToDamage(std::int64_t Block, int Count, std::uint8_t* Buffer, int& Done);

    std::int64_t FTotal;
    std::vector<std::int64_t> FChapterStarts;
    TitleMap FMap;
    TitleDamage FDamage;
    std::int64_t FPosition = 0;
    std::int64_t FCarefulUntil = 0; // reads that fail whole are kept short up to here
    // The last block read, -1: none yet. A timeline may read the title beside its reading thread.
    std::atomic<std::int64_t> FLastRead{-1};
    std::atomic<bool> FLastReadAsked{false};
    // What ElsewhereAnswers found: 1 not asked yet, else ElsewhereError's answer.
    std::atomic<int> FElsewhere{1};
    std::once_flag FAskMade;
    DamageRecord::MediumAsk FAsk; // MediumAsker, once made
    // This reader's MediumAsker, shared with the record of the media (null where it has none).
    const DamageRecord::MediumAsk& Asker();
    mutable std::mutex FCauseLock;
    std::string FGoneCause;
    std::string FAsked; // the file MediumError asked last
};

} // namespace dvd
