#include "engine/dvd/ReadableSearch.h"

#include "engine/dvd/NavPack.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <queue>

namespace dvd {
namespace {

// Blocks read at once where the search looks for the next navigation pack over the blocks.
constexpr int kScanBlocks = 16;
// Stretches leapt over that are shorter than this are not looked into again: about a second of a
// DVD's stream is what a second look is for.
constexpr std::int64_t kLookBackGapBlocks = 4 * kEccBlocks;
// Going back from a readable place to where the damage before it ends, the places tried lie this many
// to the step of a halving (see UnitToward).
constexpr std::int64_t kTowardReadable = 4;

// The coarsest point of the title's grid strictly between Low and High: of the multiples of
// kEccBlocks there, the one that is a multiple of the largest power of two; High when there is none.
std::int64_t GridPointBetween(std::int64_t Low, std::int64_t High) {
    const std::int64_t first = Low / kEccBlocks + 1, last = (High - 1) / kEccBlocks;
    if (Low < 0 || first > last) return High;
    constexpr int kBits = 62;
    for (int shift = kBits; shift > 0; --shift)
        if (const std::int64_t point = last >> shift << shift; point >= first) return point * kEccBlocks;
    return last * kEccBlocks;
}

// The first block of the unit that holds the grid's coarsest point after Low's unit and before High
// (the unit right after Low's where no point lies there), when that unit lies before High's; High
// otherwise.
std::int64_t UnitBetween(const TitleDamage& Units, std::int64_t Low, std::int64_t High) {
    const std::int64_t after = Units.NextUnit(Low);
    const std::int64_t point = GridPointBetween(after - 1, High);
    const std::int64_t unit = point < High ? Units.UnitStart(point) : after;
    return unit < Units.UnitStart(High) ? unit : High;
}

// Where the first readable unit after Low's (unreadable) and up to High's (readable) is looked for
// next. A failed read costs a drive its retries, one that succeeds next to nothing, so the place lies
// toward High, where it is likelier to read: the highest multiple below High of a quarter of the step of
// the grid's coarsest point between them; High when no unit lies between them.
std::int64_t UnitToward(const TitleDamage& Units, std::int64_t Low, std::int64_t High) {
    const std::int64_t after = Units.NextUnit(Low), highUnit = Units.UnitStart(High);
    if (after >= highUnit) return High;
    const std::int64_t point = GridPointBetween(after - 1, High);
    if (point >= High) return after;
    const std::int64_t index = point / kEccBlocks;
    const std::int64_t step = std::max(kEccBlocks, (index & -index) * kEccBlocks / kTowardReadable);
    const std::int64_t unit = Units.UnitStart((High - 1) / step * step);
    return unit >= after && unit < highUnit ? unit : after;
}

// The reads of one search: each place is read once, and the places found unreadable are known.
class Prober {
public:
    Prober(const BlockReadFunction& ReadAt, const std::function<bool()>& Stopping, const TitleDamage& Known)
        : FReadAt(ReadAt), FStopping(Stopping), FKnown(Known) {}

    void KnownBad(std::int64_t Block) { FSeen[Block] = Probe::Bad; }

    Probe At(std::int64_t Block) {
        if (auto seen = FSeen.find(Block); seen != FSeen.end()) return seen->second;
        // What the source knows cannot be read costs no read, and no failed read of the search's.
        if (FKnown.UnreadableAt(Block).second > Block) return FSeen[Block] = Probe::Bad;
        if (FStopping && FStopping()) return Probe::Gone;
        const int got = FReadAt(Block, 1, FBlock.data());
        const Probe probe = got < 0 ? Probe::Gone : got == 1 ? Probe::Good : Probe::Bad;
        if (probe == Probe::Bad) ++FFailed;
        return FSeen[Block] = probe;
    }

    int Failed() const { return FFailed; }
    // The places in [From, End) found unreadable, ascending.
    std::vector<std::int64_t> BadIn(std::int64_t From, std::int64_t End) const {
        std::vector<std::int64_t> bad;
        for (auto it = FSeen.lower_bound(From); it != FSeen.end() && it->first < End; ++it)
            if (it->second == Probe::Bad) bad.push_back(it->first);
        return bad;
    }

private:
    const BlockReadFunction& FReadAt;
    const std::function<bool()>& FStopping;
    const TitleDamage& FKnown;
    std::map<std::int64_t, Probe> FSeen;
    std::array<std::uint8_t, kBlockSize> FBlock{};
    int FFailed = 0;
};

// Readable data that the steps of a search from From (unreadable) leapt over before landing at Found:
// the stretches between the places found unreadable are looked into, the longest first, by their middle,
// until kLookBackFailedReads more reads failed. Where one can be read, the search halves its way back
// to the start of what is readable there. Found when nothing readable was found.
std::int64_t LookBack(Prober& Probes, const TitleDamage& Units, std::int64_t From, std::int64_t Found,
                      bool& Gone) {
    struct Gap {
        std::int64_t Low, High;                  // unreadable at Low; nothing known up to High
        bool operator<(const Gap& Other) const { // the longest first, then the earliest
            const std::int64_t length = High - Low, other = Other.High - Other.Low;
            return length != other ? length < other : Low > Other.Low;
        }
    };
    std::priority_queue<Gap> gaps;
    const std::vector<std::int64_t> bad = Probes.BadIn(From, Found);
    for (std::size_t i = 0; i < bad.size(); ++i)
        gaps.push({bad[i], i + 1 < bad.size() ? bad[i + 1] : Found});
    const int budget = Probes.Failed() + kLookBackFailedReads;
    while (!gaps.empty() && Probes.Failed() < budget) {
        const Gap gap = gaps.top();
        gaps.pop();
        if (gap.High - gap.Low < kLookBackGapBlocks) break;
        const std::int64_t middle = UnitBetween(Units, gap.Low, gap.High);
        const Probe probe = Probes.At(middle);
        if (probe == Probe::Gone) return Gone = true, Found;
        if (probe == Probe::Bad) {
            gaps.push({gap.Low, middle});
            gaps.push({middle, gap.High});
            continue;
        }
        // Readable data between two damaged places: back to where it starts.
        std::int64_t low = gap.Low, good = middle;
        for (std::int64_t at; (at = UnitToward(Units, low, good)) < good && Probes.Failed() < budget;) {
            const Probe p = Probes.At(at);
            if (p == Probe::Gone) return Gone = true, Found;
            (p == Probe::Good ? good : low) = at;
        }
        return good;
    }
    return Found;
}

} // namespace

std::int64_t FirstGoodOnGrid(std::int64_t First, std::int64_t End, const TitleDamage& Units,
                             const std::function<Probe(std::int64_t)>& At, bool& Gone, std::int64_t Passed) {
    Gone = false;
    if (First >= End) return End;
    std::int64_t step = kEccBlocks;
    while (step * 2 <= Passed)
        step *= 2;
    std::int64_t bad = -1, good = End;
    for (std::int64_t at = First;; step *= 2) {
        const std::int64_t unit = Units.UnitStart(at);
        const Probe probe = At(unit);
        if (probe == Probe::Gone) return Gone = true, End;
        if (probe == Probe::Good) {
            good = unit;
            break;
        }
        if (Units.NextUnit(unit) >= End) return End;
        bad = unit;
        at = std::min(((Units.NextUnit(unit) - 1) / step + 1) * step, End - 1);
    }
    // Then back toward the last bad, on the grid.
    for (std::int64_t at; bad >= 0 && (at = UnitToward(Units, bad, good)) < good;) {
        const Probe probe = At(at);
        if (probe == Probe::Gone) return Gone = true, End;
        (probe == Probe::Good ? good : bad) = at;
    }
    return good;
}

Landing FirstReadableAfter(std::int64_t Bad, std::int64_t End, bool LookBackWanted,
                           const BlockReadFunction& ReadAt, const std::function<bool()>& Stopping,
                           TitleDamage* Known) {
    // Without the title's known damage, the search keeps what it finds to itself, and counts the units
    // from the title's first block.
    std::optional<TitleDamage> own;
    TitleDamage& units = Known ? *Known : own.emplace(TitlePlaces{}, End);
    Prober probes(ReadAt, Stopping, units);
    probes.KnownBad(Bad);
    // What is known unreadable from Bad on is passed at once: the search starts after it.
    const std::int64_t lastKnown = std::max(Bad, units.UnreadableAt(Bad).second - 1);
    probes.KnownBad(lastKnown);
    Landing landing;
    // The units after the damage's, the first just past it, then on the title's grid, in steps grown as
    // far as a search from the start of the damage as it is known would have grown them.
    const std::int64_t first = units.NextUnit(lastKnown);
    landing.Block = FirstGoodOnGrid(
        first, End, units, [&](std::int64_t Block) { return probes.At(Block); }, landing.Gone,
        first - std::min(Bad, units.UnreadableAt(Bad).first));
    if (landing.Gone) return landing;
    if (LookBackWanted) landing.Block = LookBack(probes, units, lastKnown, landing.Block, landing.Gone);
    const std::vector<std::int64_t> bad = probes.BadIn(Bad, landing.Block);
    landing.LastBad = bad.empty() ? Bad : bad.back();
    if (!landing.Gone) {
        // Passed over: the damage up to the unit of the last place found unreadable before the landing.
        units.NoteUnreadable(Bad, std::min(landing.Block, units.NextUnit(landing.LastBad)));
        // And the units found unreadable past it, by the second look.
        for (const std::int64_t b : probes.BadIn(landing.Block + 1, End))
            units.NoteUnreadable(b, units.NextUnit(b));
    }
    return landing;
}

Landing FirstReadableNavPack(std::int64_t From, std::int64_t End, const std::vector<std::int64_t>& Units,
                             const BlockReadFunction& ReadAt, const std::function<bool()>& Stopping,
                             TitleDamage* Known) {
    std::array<std::uint8_t, std::size_t(kScanBlocks) * kBlockSize> blocks{};
    Landing landing;
    for (std::int64_t at = From; at < End;) {
        if (Stopping && Stopping()) return landing.Gone = true, landing;
        const auto unit = std::lower_bound(Units.begin(), Units.end(), at);
        // Over the units the map knows: a unit that reads and is a navigation pack is where reading
        // goes on; one that is none (the map is wrong there) is passed.
        const bool overUnits = unit != Units.end() && *unit < End;
        const std::int64_t from = overUnits ? *unit : at;
        const int count = overUnits ? 1 : static_cast<int>(std::min<std::int64_t>(kScanBlocks, End - at));
        const int got = ReadAt(from, count, blocks.data());
        if (got < 0) return landing.Gone = true, landing;
        for (int b = 0; b < got; ++b)
            if (IsNavPack(blocks.data() + std::size_t(b) * kBlockSize))
                return landing.Block = from + b, landing;
        at = from + got;
        if (got == count) continue;
        const Landing past = FirstReadableAfter(at, End, false, ReadAt, Stopping, Known);
        if (past.Gone) return past;
        landing.LastBad = past.LastBad;
        // The units right after the damage may lie inside the error-correction block where the search
        // went on: they are read too.
        at = overUnits ? past.LastBad + 1 : past.Block;
        if (past.Block >= End) break;
    }
    landing.Block = End;
    return landing;
}

} // namespace dvd
