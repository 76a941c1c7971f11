#pragma once
// What is known unreadable on a source, and where a drive's error-correction units lie in a title's
// blocks.
//
// Each failed read costs a drive its retries, a second or more. What one reader of a source finds
// unreadable (a run, its seek, the timeline looking for a moment, the preview) is kept in the source's
// DamageRecord, in the sectors of the source's own files, so that no reader of that source fails on it
// again: not the next try of a seek, not the preview after a run. A source opened anew on the same
// media in the same program run (the next task of a batch) is offered what the last open found, but
// takes none of it on trust: the disc may have been cleaned, the drive may read it on a retry, other
// content may stand under the same name. Each stretch offered is tried again where a reader first meets
// it, at its first error-correction unit and, where that still fails, at its last: where both fail the
// stretch is known, and costs those two reads instead of its whole finding; where the first reads the
// stretch is forgotten, and where only the last reads the first unit is known and the rest forgotten:
// read, and searched again as a fresh finding searches it, so that a stretch that healed but for a part
// costs no more than a fresh finding of that part.
//
// A drive fails whole error-correction blocks of 16 sectors counted from the disc's first sector. Where
// the disc's sector of a title's blocks is known (a disc or an image read through its file system), a
// title's units are counted from there; elsewhere (a DVD folder, a VOB set) they are counted from the
// title's first block.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace dvd {

// Blocks of a disc's error-correction block: what fails together when a disc is scratched.
constexpr std::int64_t kEccBlocks = 16;

// How the one read that tries a stretch offered again ended.
enum class Retry {
    Reads,    // the stretch is forgotten
    Fails,    // the stretch is known unreadable
    NotTried, // told to stop, or the source stopped answering: the stretch stays offered
};

class DamageRecord {
public:
    using Stretch = std::pair<std::int64_t, std::int64_t>; // sectors [first, end)

    // The sectors [First, End) of the file set Files cannot be read.
    void Note(int Files, std::int64_t First, std::int64_t End);
    // What Before knew unreadable, and what it was offered and did not try, is offered to this record:
    // none of it is known until tried (see TakeToRetry).
    void Offer(const DamageRecord& Before);
    // A stretch offered and not yet tried that meets the sectors [First, End) of Files, taken for one
    // reader to try; none when there is none. Waits while another reader tries one there, so that a
    // stretch costs its tries once however many readers meet it; Stopping, asked while it waits, ends
    // the wait with none, and sets Stopped.
    std::optional<Stretch> TakeToRetry(int Files, std::int64_t First, std::int64_t End,
                                       const std::function<bool()>& Stopping, bool& Stopped);
    // How the try of Taken (from TakeToRetry) ended; a reader waiting for it goes on.
    void Retried(int Files, Stretch Taken, Retry Result);
    // The known unreadable stretch that holds Sector, [first, end); {Sector, Sector} when it is not known
    // unreadable.
    std::pair<std::int64_t, std::int64_t> StretchAt(int Files, std::int64_t Sector) const;
    // The first sector from Sector on known unreadable; INT64_MAX when there is none.
    std::int64_t NextUnreadable(int Files, std::int64_t Sector) const;
    // True the first time reading is told to go on at Sector after damage: however many readers pass
    // a stretch, it is told once.
    bool FirstLanding(int Files, std::int64_t Sector);

    // The source stopped answering, with the system's error, as a reader found it (every block it asked
    // of the medium failed, or the system told the source gone). Each failed read costs a drive its
    // retries: a reader that meets a failed read before it read a block takes it for the source still
    // not answering at once, rather than asking the medium again at a few places, so that a source told
    // failing costs each later reader (the preview of another title, a run) one read. The first block
    // any reader reads forgets it. 0: the source answers.
    void NoteNotAnswering(int Error) { FNotAnswering = Error; }
    void NoteAnswering() { FNotAnswering = 0; }
    int NotAnswering() const { return FNotAnswering; }

    // A block of the media that a reader read last, and how to ask the medium for it again (0 when it
    // reads; else the system's error): the function holds what it asks with, so that it outlives the
    // reader. A drive that starts failing fails every read, a block that read a moment ago as any other;
    // a reader made later (the preview of the next title selected, the next run) asks that block first,
    // and where it fails the source is told not answering after that one failed read, not after a few
    // of its own (see BlockTitleReader). Kept for the next open of the same media, as damage is offered.
    using MediumAsk = std::shared_ptr<const std::function<int(std::int64_t Block)>>;
    struct ReadPlace {
        MediumAsk Ask; // null: no block is known to read
        std::int64_t Block = -1;
    };
    void NoteRead(ReadPlace Place);
    ReadPlace LastRead() const;

private:
    using Stretches = std::map<int, std::map<std::int64_t, std::int64_t>>; // per file set: [first, end)
    static void Add(Stretches& To, int Files, std::int64_t First, std::int64_t End);
    // The first stretch of Files in From that meets [First, End); From's end when none does.
    static std::map<std::int64_t, std::int64_t>::iterator Meeting(Stretches& From, int Files,
                                                                  std::int64_t First, std::int64_t End);

    mutable std::mutex FLock;
    std::condition_variable FRetried;
    Stretches FStretches;       // disjoint
    Stretches FOffered;         // offered by an earlier open, not yet tried
    Stretches FRetrying;        // taken by a reader that tries them now
    std::uint64_t FRetries = 0; // tries that ended
    std::set<std::pair<int, std::int64_t>> FLandings;
    std::atomic<int> FNotAnswering{0};
    ReadPlace FLastRead;
};

// Offers Record, the record of a source just opened on the media Media (its path and what tells its
// content), what the last open of the same media in this program run knew unreadable; Record is what
// the next open of those media is offered.
void OfferKnownDamage(const std::string& Media, const std::shared_ptr<DamageRecord>& Record);

// What an open learnt by reading a disc's title VOBs (whether a title set is scrambled, how its time codes
// count), kept by what it was learnt of (Key: the media as MediaStamp tells them, the title set and what
// its information file holds), for the next open of the same media in this program run: a title selected
// opens its disc again, and each read made there costs a failing drive its retries on the window's thread.
// Only what reads that answered told is kept. None: not learnt.
std::optional<int> KnownOfMedia(const std::string& Key);
void LearntOfMedia(const std::string& Key, int Value);

// Where a title's blocks lie in its source's files.
struct TitlePlaces {
    // Blocks of the title that follow each other in the files: the run starting at FirstBlock lies from
    // FirstSector on, up to the next run's first block (the last up to the title's end).
    struct Run {
        std::int64_t FirstBlock = 0;
        std::int64_t FirstSector = 0;
    };
    std::shared_ptr<DamageRecord> Record; // null: a record of the title's own
    int Files = 0;                        // which of the record's file sets (a disc's title set)
    std::vector<Run> Runs;                // ascending, the first at block 0; empty: one run, sector = block
    // The disc's sector of the file set's sector 0; -1 when not known (the units are counted from the
    // title's first block).
    std::int64_t DiscSector = -1;
    // Blocks of the title that no file of its source holds ([first, end), ascending): a part of the
    // files cut short or missing. They cost no read, are no damage of the media, and what follows one
    // is read from where it starts.
    std::vector<std::pair<std::int64_t, std::int64_t>> Absent;
};

// One title's view of its source's record, and its error-correction units. Safe for use from any thread.
class TitleDamage {
public:
    TitleDamage(TitlePlaces Places, std::int64_t TotalBlocks);

    // The first block of the error-correction unit that holds Block, and of the one after it (a run's
    // start, and the end of blocks no file holds, start a unit: what lies before it lies elsewhere).
    std::int64_t UnitStart(std::int64_t Block) const;
    std::int64_t NextUnit(std::int64_t Block) const;

    // The stretch of blocks no file holds that holds Block, [first, end); {Block, Block} where a file
    // holds it.
    std::pair<std::int64_t, std::int64_t> AbsentAt(std::int64_t Block) const;
    // The known unreadable stretch of blocks that holds Block, [first, end) within the title (blocks no
    // file holds included); {Block, Block} when Block is not known unreadable.
    std::pair<std::int64_t, std::int64_t> UnreadableAt(std::int64_t Block) const;
    // The first block of [Block, End) known unreadable; End when none is.
    std::int64_t UnreadableFrom(std::int64_t Block, std::int64_t End) const;
    // The blocks [First, End) cannot be read (kept in the source's record, but for blocks no file holds).
    void NoteUnreadable(std::int64_t First, std::int64_t End);
    // Tries each stretch offered by an earlier open that meets the blocks [First, End) with a read,
    // Try, of the error-correction unit of its first block in the title (where it starts, or where the
    // title's run that meets it starts) and, where that fails, of the unit of its last block in that
    // run. False when a try was not made (see Retry::NotTried), or Stopping ended a wait for another
    // reader's try.
    bool RetryOffered(std::int64_t First, std::int64_t End,
                      const std::function<Retry(std::int64_t Block)>& Try,
                      const std::function<bool()>& Stopping);
    // True the first time reading goes on at Block after damage (the title's end: TotalBlocks).
    bool FirstLanding(std::int64_t Block);
    // The source's record of its not answering (DamageRecord::NoteNotAnswering).
    DamageRecord& Record() { return *FPlaces.Record; }

private:
    // The run that holds Block, and where it ends.
    std::size_t RunOf(std::int64_t Block) const;
    std::int64_t RunEnd(std::size_t Run) const;
    std::int64_t SectorOf(std::size_t Run, std::int64_t Block) const;
    // How far into its disc's error-correction unit Block of Run lies (the disc's sector known).
    std::int64_t IntoUnit(std::size_t Run, std::int64_t Block) const;
    // The first block from Block on that no file holds; FTotal when there is none.
    std::int64_t NextAbsent(std::int64_t Block) const;
    // Tries Taken, a stretch offered that meets Run, with Try at its ends in the run (see RetryOffered).
    Retry TryEnds(std::size_t Run, DamageRecord::Stretch Taken,
                  const std::function<Retry(std::int64_t)>& Try);

    TitlePlaces FPlaces;
    std::int64_t FTotal;
};

} // namespace dvd
