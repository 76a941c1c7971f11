#include "engine/dvd/TitleDamage.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <limits>

namespace dvd {

namespace {

// Media whose record the next open of the same media is offered: the last ones opened in this program
// run, the latest last.
constexpr std::size_t kOfferedMedia = 16;
// Facts learnt of one media's title VOBs kept for its next open: two for each of a disc's 99 title sets.
constexpr std::size_t kFactsPerMedia = 2 * 99;
// How often a reader waiting for another reader's try of a stretch asks whether it is told to stop: the
// other's read may cost a drive's retries, seconds.
constexpr std::chrono::milliseconds kStopAskedEvery{20};

// A stretch taken to be tried again, given back untried where its try ends without telling how it
// ended (it threw): a reader waiting for it takes it then.
class TakenStretch {
public:
    TakenStretch(DamageRecord& Record, int Files, DamageRecord::Stretch Taken)
        : FRecord(Record), FFiles(Files), FTaken(Taken) {}
    ~TakenStretch() {
        if (FTold) return;
        try {
            FRecord.Retried(FFiles, FTaken, Retry::NotTried);
        } catch (...) {
            // Nothing more can be given back; a waiting reader still asks whether it is to stop.
        }
    }
    TakenStretch(const TakenStretch&) = delete;
    TakenStretch& operator=(const TakenStretch&) = delete;

    void Tell(Retry Result) {
        FTold = true;
        FRecord.Retried(FFiles, FTaken, Result);
    }

private:
    DamageRecord& FRecord;
    int FFiles;
    DamageRecord::Stretch FTaken;
    bool FTold = false;
};

} // namespace

void DamageRecord::Add(Stretches& To, int Files, std::int64_t First, std::int64_t End) {
    if (End <= First) return;
    auto& stretches = To[Files];
    // Merged with the stretches it touches.
    auto it = stretches.upper_bound(First);
    if (it != stretches.begin() && std::prev(it)->second >= First) --it;
    while (it != stretches.end() && it->first <= End) {
        First = std::min(First, it->first);
        End = std::max(End, it->second);
        it = stretches.erase(it);
    }
    stretches.emplace(First, End);
}

std::map<std::int64_t, std::int64_t>::iterator DamageRecord::Meeting(Stretches& From, int Files,
                                                                     std::int64_t First, std::int64_t End) {
    auto& stretches = From[Files];
    auto it = stretches.upper_bound(First);
    if (it != stretches.begin() && std::prev(it)->second > First) --it;
    return it != stretches.end() && it->first < End ? it : stretches.end();
}

void DamageRecord::Note(int Files, std::int64_t First, std::int64_t End) {
    std::lock_guard lock(FLock);
    Add(FStretches, Files, First, End);
}

void DamageRecord::Offer(const DamageRecord& Before) {
    Stretches offered;
    ReadPlace read;
    {
        std::lock_guard lock(Before.FLock);
        for (const Stretches* from : {&Before.FStretches, &Before.FOffered, &Before.FRetrying})
            for (const auto& [files, stretches] : *from)
                for (const auto& [first, end] : stretches)
                    Add(offered, files, first, end);
        read = Before.FLastRead;
    }
    std::lock_guard lock(FLock);
    if (!FLastRead.Ask) FLastRead = std::move(read);
    for (const auto& [files, stretches] : offered)
        for (const auto& [first, end] : stretches)
            Add(FOffered, files, first, end);
    // The same media found not answering a moment ago: the new open's first failed read tells it.
    if (const int error = Before.NotAnswering(); error != 0) NoteNotAnswering(error);
}

std::optional<DamageRecord::Stretch> DamageRecord::TakeToRetry(int Files, std::int64_t First,
                                                               std::int64_t End,
                                                               const std::function<bool()>& Stopping,
                                                               bool& Stopped) {
    Stopped = false;
    std::unique_lock lock(FLock);
    for (;;) {
        if (FOffered.empty() && FRetrying.empty()) return std::nullopt;
        if (const auto it = Meeting(FOffered, Files, First, End); it != FOffered[Files].end()) {
            const Stretch taken = *it;
            FOffered[Files].erase(it);
            FRetrying[Files].insert(taken);
            return taken;
        }
        if (Meeting(FRetrying, Files, First, End) == FRetrying[Files].end()) return std::nullopt;
        // Whoever stops this reader does not wait for the other's try: asked without the lock, which
        // the other needs to tell how its try ended.
        const std::uint64_t retries = FRetries;
        lock.unlock();
        const bool stopping = Stopping && Stopping();
        lock.lock();
        if (stopping) {
            Stopped = true;
            return std::nullopt;
        }
        FRetried.wait_for(lock, kStopAskedEvery, [&] { return FRetries != retries; });
    }
}

void DamageRecord::Retried(int Files, Stretch Taken, Retry Result) {
    std::lock_guard lock(FLock);
    FRetrying[Files].erase(Taken.first);
    ++FRetries;
    FRetried.notify_all();
    if (Result == Retry::Fails) Add(FStretches, Files, Taken.first, Taken.second);
    if (Result == Retry::NotTried) Add(FOffered, Files, Taken.first, Taken.second);
}

void OfferKnownDamage(const std::string& Media, const std::shared_ptr<DamageRecord>& Record) {
    // Lives as long as the process: sources may still be opened while it ends.
    static auto* lock = new std::mutex;
    static auto* opened = new std::vector<std::pair<std::string, std::shared_ptr<DamageRecord>>>;
    std::shared_ptr<DamageRecord> before;
    {
        std::lock_guard guard(*lock);
        const auto it =
            std::find_if(opened->begin(), opened->end(), [&](const auto& M) { return M.first == Media; });
        if (it != opened->end()) {
            before = std::move(it->second);
            opened->erase(it);
        } else if (opened->size() >= kOfferedMedia) {
            opened->erase(opened->begin());
        }
        opened->emplace_back(Media, Record);
    }
    if (before && before != Record) Record->Offer(*before);
}

namespace {

// What was learnt of the media, and the order it was learnt in, the newest last.
struct LearntFacts {
    std::mutex Lock;
    std::map<std::string, int> Facts;
    std::deque<std::string> Order;
};

LearntFacts& Learnt() {
    // Lives as long as the process: sources may still be opened while it ends.
    static auto* learnt = new LearntFacts;
    return *learnt;
}

} // namespace

void DamageRecord::NoteRead(ReadPlace Place) {
    std::lock_guard lock(FLock);
    FLastRead = std::move(Place);
}

DamageRecord::ReadPlace DamageRecord::LastRead() const {
    std::lock_guard lock(FLock);
    return FLastRead;
}

std::optional<int> KnownOfMedia(const std::string& Key) {
    LearntFacts& learnt = Learnt();
    std::lock_guard guard(learnt.Lock);
    const auto it = learnt.Facts.find(Key);
    return it == learnt.Facts.end() ? std::nullopt : std::optional<int>(it->second);
}

void LearntOfMedia(const std::string& Key, int Value) {
    LearntFacts& learnt = Learnt();
    std::lock_guard guard(learnt.Lock);
    if (learnt.Facts.insert_or_assign(Key, Value).second) learnt.Order.push_back(Key);
    // A media's title sets each keep a few facts: room for those of the media whose damage is offered.
    if (learnt.Order.size() > kOfferedMedia * kFactsPerMedia) {
        learnt.Facts.erase(learnt.Order.front());
        learnt.Order.pop_front();
    }
}

std::pair<std::int64_t, std::int64_t> DamageRecord::StretchAt(int Files, std::int64_t Sector) const {
    std::lock_guard lock(FLock);
    const auto set = FStretches.find(Files);
    if (set == FStretches.end()) return {Sector, Sector};
    auto it = set->second.upper_bound(Sector);
    if (it == set->second.begin() || std::prev(it)->second <= Sector) return {Sector, Sector};
    return *std::prev(it);
}

std::int64_t DamageRecord::NextUnreadable(int Files, std::int64_t Sector) const {
    std::lock_guard lock(FLock);
    const auto set = FStretches.find(Files);
    if (set == FStretches.end()) return std::numeric_limits<std::int64_t>::max();
    auto it = set->second.upper_bound(Sector);
    if (it != set->second.begin() && std::prev(it)->second > Sector) return Sector;
    return it == set->second.end() ? std::numeric_limits<std::int64_t>::max() : it->first;
}

bool DamageRecord::FirstLanding(int Files, std::int64_t Sector) {
    std::lock_guard lock(FLock);
    return FLandings.emplace(Files, Sector).second;
}

TitleDamage::TitleDamage(TitlePlaces Places, std::int64_t TotalBlocks)
    : FPlaces(std::move(Places)), FTotal(TotalBlocks) {
    if (!FPlaces.Record) FPlaces.Record = std::make_shared<DamageRecord>();
    if (FPlaces.Runs.empty() || FPlaces.Runs.front().FirstBlock != 0)
        FPlaces.Runs.insert(FPlaces.Runs.begin(), TitlePlaces::Run{});
}

std::size_t TitleDamage::RunOf(std::int64_t Block) const {
    const auto after =
        std::upper_bound(FPlaces.Runs.begin(), FPlaces.Runs.end(), Block,
                         [](std::int64_t B, const TitlePlaces::Run& Run) { return B < Run.FirstBlock; });
    return after == FPlaces.Runs.begin() ? 0 : std::size_t(after - FPlaces.Runs.begin() - 1);
}

std::int64_t TitleDamage::RunEnd(std::size_t Run) const {
    return Run + 1 < FPlaces.Runs.size() ? FPlaces.Runs[Run + 1].FirstBlock
                                         : std::numeric_limits<std::int64_t>::max();
}

std::int64_t TitleDamage::SectorOf(std::size_t Run, std::int64_t Block) const {
    return FPlaces.Runs[Run].FirstSector + (Block - FPlaces.Runs[Run].FirstBlock);
}

std::int64_t TitleDamage::IntoUnit(std::size_t Run, std::int64_t Block) const {
    return (FPlaces.DiscSector + SectorOf(Run, Block)) % kEccBlocks;
}

std::int64_t TitleDamage::UnitStart(std::int64_t Block) const {
    std::int64_t start;
    if (FPlaces.DiscSector < 0) {
        start = Block / kEccBlocks * kEccBlocks;
    } else {
        const std::size_t run = RunOf(Block);
        start = std::max(Block - IntoUnit(run, Block), FPlaces.Runs[run].FirstBlock);
    }
    // Blocks read from a file after blocks no file holds start where the file's do.
    for (const auto& [first, end] : FPlaces.Absent)
        if (end <= Block && end > start) start = end;
    return start;
}

std::int64_t TitleDamage::NextUnit(std::int64_t Block) const {
    std::int64_t next;
    if (FPlaces.DiscSector < 0) {
        next = (Block / kEccBlocks + 1) * kEccBlocks;
    } else {
        const std::size_t run = RunOf(Block);
        next = std::min(Block - IntoUnit(run, Block) + kEccBlocks, RunEnd(run));
    }
    for (const auto& [first, end] : FPlaces.Absent)
        if (end > Block && end < next) next = end;
    return next;
}

std::pair<std::int64_t, std::int64_t> TitleDamage::AbsentAt(std::int64_t Block) const {
    const auto after =
        std::upper_bound(FPlaces.Absent.begin(), FPlaces.Absent.end(), Block,
                         [](std::int64_t B, const auto& Stretch) { return B < Stretch.first; });
    if (after == FPlaces.Absent.begin() || std::prev(after)->second <= Block) return {Block, Block};
    return *std::prev(after);
}

std::int64_t TitleDamage::NextAbsent(std::int64_t Block) const {
    for (const auto& [first, end] : FPlaces.Absent)
        if (end > Block) return std::max(first, Block);
    return FTotal;
}

std::pair<std::int64_t, std::int64_t> TitleDamage::UnreadableAt(std::int64_t Block) const {
    if (Block < 0 || Block >= FTotal) return {Block, Block};
    if (const auto absent = AbsentAt(Block); absent.second > Block) return absent;
    std::size_t run = RunOf(Block);
    const auto [first, end] = FPlaces.Record->StretchAt(FPlaces.Files, SectorOf(run, Block));
    if (end <= first) return {Block, Block};
    const std::int64_t start = std::max(FPlaces.Runs[run].FirstBlock, Block - (SectorOf(run, Block) - first));
    std::int64_t until = std::min({Block + (end - SectorOf(run, Block)), RunEnd(run), FTotal});
    // A stretch that reaches its run's end goes on where the next run's first blocks are unreadable too.
    while (until < FTotal && until == RunEnd(run)) {
        run = RunOf(until);
        const auto [nextFirst, nextEnd] = FPlaces.Record->StretchAt(FPlaces.Files, SectorOf(run, until));
        if (nextEnd <= nextFirst) break;
        until = std::min({until + (nextEnd - SectorOf(run, until)), RunEnd(run), FTotal});
    }
    return {start, until};
}

std::int64_t TitleDamage::UnreadableFrom(std::int64_t Block, std::int64_t End) const {
    End = std::min({End, FTotal, NextAbsent(Block)});
    for (std::int64_t at = std::max<std::int64_t>(Block, 0); at < End;) {
        const std::size_t run = RunOf(at);
        const std::int64_t sector = SectorOf(run, at);
        const std::int64_t next = FPlaces.Record->NextUnreadable(FPlaces.Files, sector);
        const std::int64_t runEnd = std::min(RunEnd(run), End);
        if (next < sector + (runEnd - at)) return at + (next - sector);
        at = runEnd;
    }
    return End;
}

void TitleDamage::NoteUnreadable(std::int64_t First, std::int64_t End) {
    First = std::max<std::int64_t>(First, 0);
    End = std::min(End, FTotal);
    while (First < End) {
        // What no file holds is no damage of the media: the next open reads the files as they are then.
        if (const auto absent = AbsentAt(First); absent.second > First) {
            First = absent.second;
            continue;
        }
        const std::size_t run = RunOf(First);
        const std::int64_t until = std::min({End, RunEnd(run), NextAbsent(First)});
        FPlaces.Record->Note(FPlaces.Files, SectorOf(run, First), SectorOf(run, First) + (until - First));
        First = until;
    }
}

bool TitleDamage::RetryOffered(std::int64_t First, std::int64_t End,
                               const std::function<Retry(std::int64_t Block)>& Try,
                               const std::function<bool()>& Stopping) {
    End = std::min(End, FTotal);
    for (std::int64_t at = std::max<std::int64_t>(First, 0); at < End;) {
        const std::size_t run = RunOf(at);
        const std::int64_t runEnd = std::min(RunEnd(run), End);
        const std::int64_t sector = SectorOf(run, at);
        for (;;) {
            bool stopped = false;
            const auto taken =
                FPlaces.Record->TakeToRetry(FPlaces.Files, sector, sector + (runEnd - at), Stopping, stopped);
            if (stopped) return false;
            if (!taken) break;
            TakenStretch held(*FPlaces.Record, FPlaces.Files, *taken);
            const Retry result = TryEnds(run, *taken, Try);
            held.Tell(result);
            if (result == Retry::NotTried) return false;
        }
        at = runEnd;
    }
    return true;
}

Retry TitleDamage::TryEnds(std::size_t Run, DamageRecord::Stretch Taken,
                           const std::function<Retry(std::int64_t)>& Try) {
    const TitlePlaces::Run& place = FPlaces.Runs[Run];
    const std::int64_t first = place.FirstBlock + std::max<std::int64_t>(Taken.first - place.FirstSector, 0);
    const Retry atFirst = Try(first);
    if (atFirst != Retry::Fails) return atFirst;
    // A stretch that still fails at its first unit may have healed after it: its last unit tells.
    const std::int64_t last =
        std::min({place.FirstBlock + (Taken.second - 1 - place.FirstSector), RunEnd(Run) - 1, FTotal - 1});
    const std::int64_t lastUnit = UnitStart(last);
    if (lastUnit < NextUnit(first)) return Retry::Fails;
    const Retry atLast = Try(lastUnit);
    if (atLast != Retry::Reads) return atLast;
    // Healed but for its first unit, as far as the ends tell: that unit is known, and the rest is
    // searched again as a fresh finding searches it, from there.
    NoteUnreadable(first, NextUnit(first));
    return Retry::Reads;
}

bool TitleDamage::FirstLanding(std::int64_t Block) {
    // The title's end is where its last block's sector ends.
    const std::int64_t sector = Block < FTotal || FTotal == 0 ? SectorOf(RunOf(Block), Block)
                                                              : SectorOf(RunOf(FTotal - 1), FTotal - 1) + 1;
    return FPlaces.Record->FirstLanding(FPlaces.Files, sector);
}

} // namespace dvd
