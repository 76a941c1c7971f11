#include "engine/dvd/BlockTitleReader.h"

#include "engine/dvd/MediumRead.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>

namespace dvd {
namespace {

// Blocks after damage that are read an error-correction block at a time (about ten seconds of a DVD).
constexpr std::int64_t kCarefulBlocks = 512;

} // namespace

bool SourceGone(int Error) {
    switch (Error) {
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
    case ESTALE:
    // A network share, or a file system served by a daemon, that no longer answers.
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ETIMEDOUT:
    case ECONNRESET:
    case ECONNABORTED:
    case ECONNREFUSED:
    case ENETDOWN:
    case ENETUNREACH:
    case ENETRESET:
    case ESHUTDOWN:
    case EPIPE:
    case ENOLINK:
    case ECOMM:
        return true;
    default:
        return false;
    }
}

BlockTitleReader::BlockTitleReader(std::int64_t TotalBlocks, std::vector<std::int64_t> ChapterStarts,
                                   TitleMap Map, TitlePlaces Places)
    : FTotal(TotalBlocks), FChapterStarts(std::move(ChapterStarts)),
      FMap(WholeMap(std::move(Map), TotalBlocks)), FDamage(std::move(Places), TotalBlocks) {}

int BlockTitleReader::ReadAt(std::int64_t Block, std::uint8_t* Buffer, int Count) {
    if (Block < 0) return -1;
    // A source found no longer answering is not asked again by this reader, whoever reads through it
    // next (the timeline, a seek's next try, the preview's next picture): each read it fails costs a
    // drive its retries. A reader made anew asks again, and reads a source that came back.
    if (!GoneCause().empty()) return -1;
    if (FLastRead.load() < 0 && !LastReadStillReads()) return -1;
    std::int64_t count = std::clamp<std::int64_t>(FTotal - Block, 0, std::max(Count, 0));
    // What an earlier open of the media found unreadable here costs a read at each of its ends, not its
    // finding again.
    if (count > 0 && !FDamage.RetryOffered(
                         Block, Block + count, [this](std::int64_t At) { return TryAgain(At); },
                         [this] { return StopAsked(); }))
        return -1;
    // Blocks known unreadable are not read again: each failed read costs a drive its retries.
    if (count > 0) count = FDamage.UnreadableFrom(Block, Block + count) - Block;
    if (count == 0) return 0;
    int got = ReadOrGone(Block, static_cast<int>(count), Buffer);
    // A source that stopped answering cannot be read on, and what it failed is no damage: asked at the
    // first read that fails, before it costs more.
    if (got >= 0 && got < count && !StillAnswers(Block + got)) return -1;
    // Where a read failed whole, the damage may lie anywhere in what it asked for: the blocks after
    // those it answered are read again, so that the search starts where the damage does, not where the
    // read did. Stopped before the damage was found, nothing is known of it.
    Again again = Again::ToDamage;
    const std::int64_t answered = Block + std::max(got, 0);
    if (got >= 0 && got < count && ReadsFailWhole() && Block + count > FDamage.NextUnit(answered)) {
        int more = 0;
        again = ReadUpToDamage(answered, static_cast<int>(count - got),
                               Buffer + std::size_t(got) * kBlockSize, more);
        if (again == Again::Stopped) return -1;
        got += more;
    }
    if (got > 0) NoteRead(Block + got - 1);
    // Where the title cannot be read on (its file cut short, the source gone), the blocks before go
    // out, and the next read says so.
    if (again == Again::Gone) return got > 0 ? got : -1;
    // A drive fails a whole error-correction unit: the rest of the one where the read failed is not read
    // again.
    if (got >= 0 && got < count) FDamage.NoteUnreadable(Block + got, FDamage.NextUnit(Block + got));
    return got;
}

void BlockTitleReader::NoteRead(std::int64_t Block) {
    // A block read: the source answers, whatever an earlier reader found.
    if (FDamage.Record().NotAnswering() != 0) FDamage.Record().NoteAnswering();
    std::int64_t last = FLastRead.load();
    while (last < Block && !FLastRead.compare_exchange_weak(last, Block)) {
    }
    if (const DamageRecord::MediumAsk& ask = Asker()) FDamage.Record().NoteRead({ask, Block});
}

const DamageRecord::MediumAsk& BlockTitleReader::Asker() {
    std::call_once(FAskMade, [this] {
        if (auto ask = MediumAsker())
            FAsk = std::make_shared<const std::function<int(std::int64_t)>>(std::move(ask));
    });
    return FAsk;
}

bool BlockTitleReader::LastReadStillReads() {
    if (FLastReadAsked.exchange(true)) return true;
    // Told not answering already: this reader's own first read is the one try (StillNotAnswering).
    if (FDamage.Record().NotAnswering() != 0) return true;
    const DamageRecord::ReadPlace last = FDamage.Record().LastRead();
    if (!last.Ask || last.Ask == Asker() || StopAsked()) return true;
    const int error = (*last.Ask)(last.Block);
    if (error == 0) return true;
    // The source's files looked up again tell a source gone (its mount, its disc) from one that fails
    // its reads, and the cause with it.
    const int lookup = MediumError(-1);
    Gone(lookup != 0 ? lookup : error);
    return false;
}

Retry BlockTitleReader::TryAgain(std::int64_t Block) {
    if (StopAsked()) return Retry::NotTried;
    // The whole error-correction unit, as a drive fails it whole.
    const int count = static_cast<int>(std::min(FDamage.NextUnit(Block), FTotal) - Block);
    std::vector<std::uint8_t> unit(std::size_t(count) * kBlockSize);
    const int got = ReadOrGone(Block, count, unit.data());
    if (got < 0) return Retry::NotTried;
    if (got == count) {
        NoteRead(Block + count - 1);
        return Retry::Reads;
    }
    // What a source that stopped answering fails is no damage.
    return StillAnswers(Block) ? Retry::Fails : Retry::NotTried;
}

BlockTitleReader::Again BlockTitleReader::ReadUpToDamage(std::int64_t Block, int Count, std::uint8_t* Buffer,
                                                         int& Done) {
    Done = 0;
    while (Done < Count) {
        if (StopAsked()) return Again::Stopped;
        const std::int64_t at = Block + Done;
        const int piece = static_cast<int>(std::min<std::int64_t>(Count - Done, FDamage.NextUnit(at) - at));
        const int got = ReadOrGone(at, piece, Buffer + std::size_t(Done) * kBlockSize);
        if (got < 0) return Again::Gone;
        Done += got;
        if (got < piece) break;
    }
    return Again::ToDamage;
}

bool BlockTitleReader::SeekTo(std::int64_t Block) {
    if (Block < 0 || Block > FTotal) return false;
    FPosition = Block;
    return true;
}

int BlockTitleReader::Read(std::uint8_t* Buffer, int Count) {
    int done = 0;
    while (done < Count && FPosition < FTotal) {
        int want = static_cast<int>(std::min<std::int64_t>(Count - done, FTotal - FPosition));
        // Just after damage, where more may follow (a scratch crosses the track every turn), a read
        // that fails whole costs no more than one error-correction unit read again.
        if (ReadsFailWhole() && FPosition < FCarefulUntil)
            want = static_cast<int>(std::min<std::int64_t>(want, FDamage.NextUnit(FPosition) - FPosition));
        const int got = ReadAt(FPosition, Buffer + std::size_t(done) * kBlockSize, want);
        if (got < 0) return -1;
        if (got > 0) {
            done += std::min(got, want);
            FPosition += std::min(got, want);
            continue;
        }
        // The blocks before the one that cannot be read go out first: the blocks of one call follow
        // each other in the title. The next call learns at once that the block cannot be read.
        if (done > 0) break;
        if (!PassUnreadable()) return -1;
    }
    return done;
}

std::string BlockTitleReader::GoneCause() const {
    std::lock_guard lock(FCauseLock);
    return FGoneCause;
}

int BlockTitleReader::Gone(int Error) {
    // A limit of this program on its open files is no source that stopped answering: the next reader asks
    // the source anew.
    if (!OutOfFiles(Error)) FDamage.Record().NoteNotAnswering(Error);
    std::lock_guard lock(FCauseLock);
    if (!FGoneCause.empty()) return -1;
    if (OutOfFiles(Error))
        FGoneCause = (FAsked.empty() ? std::string("the title's files") : FAsked) +
                     " cannot be opened: " + OutOfFilesCause(Error);
    else if (Error == ENOENT || Error == ENOTDIR)
        FGoneCause = (FAsked.empty() ? std::string("the title's files are gone") : FAsked + " is gone") +
                     ": " + std::strerror(Error);
    else
        FGoneCause = StoppedAnswering(Error);
    return -1;
}

int BlockTitleReader::Unopened(const std::string& Path, int Error, const std::string& Trouble) {
    NoteAsked(Path);
    if (Trouble.empty() &&
        (SourceGone(Error) || OutOfFiles(Error) || Error == EIO || Error == ENOENT || Error == ENOTDIR))
        return Gone(Error);
    std::lock_guard lock(FCauseLock);
    if (FGoneCause.empty()) FGoneCause = Trouble.empty() ? LookupFailure(Path, Error) : Path + " " + Trouble;
    return -1;
}

void BlockTitleReader::NoteAsked(const std::string& Path) {
    std::lock_guard lock(FCauseLock);
    FAsked = Path;
}

bool BlockTitleReader::StillNotAnswering() {
    const int error = FDamage.Record().NotAnswering();
    if (error != 0) Gone(error);
    return error != 0;
}

int BlockTitleReader::MediumError(std::int64_t Block) {
    std::array<std::uint8_t, kBlockSize> block{};
    return Block < 0 || ReadBlocks(Block, 1, block.data()) == 1 ? 0 : EIO;
}

int BlockTitleReader::ReadOrGone(std::int64_t First, int Count, std::uint8_t* Buffer) {
    const int got = ReadBlocks(First, Count, Buffer);
    if (got < 0 && GoneCause().empty())
        if (const int error = MediumError(-1); error != 0) Gone(error);
    return got;
}

bool BlockTitleReader::Answers(std::int64_t Block) {
    if (StopAsked()) return false;
    const int error = MediumError(Block);
    if (error != 0) Gone(error);
    return error == 0;
}

bool BlockTitleReader::StillAnswers(std::int64_t Failed) {
    if (const std::int64_t last = FLastRead.load(); last >= 0) return Answers(last);
    // Before this reader read anything, the source answered its opening a moment ago: its files are
    // looked up again, as a block that fails now may be damage.
    if (!Answers(-1) || StillNotAnswering()) return false;
    // The medium read elsewhere already, while no block of the title read: the failure is damage.
    if (FElsewhere == 0) return true;
    // But a drive that fails every read fails this one as it fails a bad sector. Far from where the
    // read failed, the title's first block (where the read did not start there), its last and the one
    // halfway are asked of the medium: a drive that reads one of them answers, and what failed is
    // damage, searched as any other (a scratch at the title's start is read past). Where none reads,
    // the source is told unreadable with its error after these few failed reads, not after a search
    // of the whole title each of whose reads costs a drive its retries.
    const std::int64_t failedUnit = FDamage.UnitStart(Failed);
    int error = 0;
    for (const std::int64_t probe : {std::int64_t(0), FTotal - 1, FTotal / 2}) {
        if (probe < 0 || FDamage.UnitStart(probe) == failedUnit || FDamage.UnreadableAt(probe).second > probe)
            continue;
        if (StopAsked()) return false;
        error = MediumError(probe);
        if (error == 0) {
            NoteRead(probe);
            return true;
        }
    }
    if (error == 0) return true; // nothing else to ask: the failure stays damage
    if (ElsewhereAnswers()) return true;
    Gone(error);
    return false;
}

bool BlockTitleReader::ElsewhereAnswers() {
    if (FElsewhere == 1 && !StopAsked()) FElsewhere = ElsewhereError();
    return FElsewhere.load() == 0;
}

bool BlockTitleReader::SourceAnswers() {
    const std::int64_t last = FLastRead.load();
    if (last >= 0) return Answers(last);
    if (!Answers(-1) || StillNotAnswering()) return false;
    // Blocks that may be damage themselves: their failure tells no cause.
    const auto reads = [this](std::int64_t Block) {
        return Block >= 0 && !StopAsked() && MediumError(Block) == 0;
    };
    const std::int64_t before = FDamage.UnreadableAt(FPosition).first - 1;
    if (reads(before)) return true;
    // A reader that started inside damage (a seek) knows the damage only from there on, and the block
    // before that may be damage too: the title's first block tells, unless it is known unreadable.
    if (before > 0 && FDamage.UnreadableAt(0).second == 0 && reads(0)) return true;
    // Nothing of the title read: the medium may still read elsewhere.
    return ElsewhereAnswers();
}

bool BlockTitleReader::PassUnreadable() {
    const std::int64_t bad = FPosition;
    // What no file holds is passed at once, to where a file holds the title again: nothing is read.
    if (const auto absent = FDamage.AbsentAt(bad); absent.second > bad) {
        FPosition = std::min(absent.second, FTotal);
        if (FDamage.FirstLanding(FPosition))
            ReportFailure(
                "reading",
                "blocks " + std::to_string(absent.first) + " to " + std::to_string(FPosition - 1) +
                    " of the title are held by no file of the disc" +
                    (FPosition < FTotal ? "; reading goes on at block " + std::to_string(FPosition) : ""));
        return true;
    }
    const BlockReadFunction read = [this](std::int64_t First, int N, std::uint8_t* Into) {
        return ReadAt(First, Into, N);
    };
    const std::function<bool()> stopping = [this] { return StopAsked(); };
    // What was passed over is kept by the search, up to the unit of the last place found unreadable:
    // it is not read again, not even by a search for a segment's start in it.
    Landing next = FirstReadableAfter(bad, FTotal, true, read, stopping, &FDamage);
    // In an angle block the units of other angles lie between the angle's own: reading goes on only
    // where a unit starts, and the demuxer follows the angle from there.
    if (!next.Gone && next.Block < FTotal && FMap.Segments[FMap.SegmentOfBlock(next.Block)].Interleaved)
        next = FirstReadableNavPack(next.Block, FTotal, {}, read, stopping, &FDamage);
    if (next.Gone) return false;
    // The stretch as it is known, whichever reader found it first; told once.
    const std::int64_t first = std::min(bad, FDamage.UnreadableAt(bad).first);
    if (next.Block >= FTotal) {
        // Nothing after the damage can be read. While the source still answers, this is damage like
        // any other, up to the title's end, and the run fills it; a source that no longer answers
        // cannot be read on.
        if (!SourceAnswers()) return false;
        if (FDamage.FirstLanding(FTotal))
            ReportFailure("reading", "blocks " + std::to_string(first) + " to " + std::to_string(FTotal - 1) +
                                         " of the title, its end, cannot be read");
    } else if (FDamage.FirstLanding(next.Block)) {
        ReportFailure("reading", "blocks " + std::to_string(first) + " to " + std::to_string(next.Block - 1) +
                                     " of the title cannot be read; reading goes on at block " +
                                     std::to_string(next.Block));
    }
    FPosition = std::min(next.Block, FTotal);
    FCarefulUntil = FPosition + kCarefulBlocks;
    return true;
}

} // namespace dvd
