#include "engine/dvd/TitleTimeline.h"

#include <algorithm>
#include <cmath>

namespace dvd {
namespace {

// Blocks looked at for a segment's first picture, and read at once where a search probes.
constexpr int kStartProbeBlocks = 64;
constexpr int kClockProbeBlocks = 8;
// Where a segment's address map is not known, this many of its readable blocks are searched for its
// first navigation pack (several seconds of the stream), however much damage lies at its start.
constexpr std::int64_t kNavigationSearchBlocks = 4096;
// Seconds the pictures of a pack lie after its clock at most, and a group of pictures lasts: a start
// found by the packs' clocks lies this much before the moment, as the unit before it would.
constexpr double kClockLeadSeconds = 1.0;
// Steps back an interleaved cell's search takes before it starts at the cell's first block.
constexpr int kMaxAngleSteps = 8;

} // namespace

SeekTry SeekWithLeads(double Seconds, const std::function<SeekTry(double Lead)>& Try) {
    for (int attempt = 0;; ++attempt) {
        SeekTry landed = Try(kSeekLeads[attempt]);
        const bool late = landed.Read && landed.FirstShown && *landed.FirstShown > Seconds + kSameTime;
        if (!late || landed.Unread || landed.Block <= 0 || attempt + 1 >= kSeekTries) return landed;
    }
}

TitleTimeline::TitleTimeline(TitleReader& Reader, int Angle)
    : FReader(Reader), FAngle(Angle), FMap(WholeMap(Reader.Map(), Reader.TotalBlocks())),
      FState(FMap.Segments.size()), FBuffer(std::size_t(kClockProbeBlocks) * kBlockSize) {}

std::int64_t TitleTimeline::SegmentStart(std::size_t Segment) {
    SegmentState& state = FState[Segment];
    if (state.Probed) return state.StartPts;
    state.Probed = true;
    state.StartPts = FMap.Segments[Segment].StartPts;
    if (state.StartPts == kNoPts) state.StartPts = StartByNavigation(Segment);
    if (state.StartPts == kNoPts) state.StartPts = StartByPicture(Segment);
    return state.StartPts;
}

std::optional<std::int64_t> TitleTimeline::FirstTold(std::int64_t First, std::int64_t End,
                                                     std::int64_t MostRead, const BlockTeller& Tell,
                                                     bool PassDamage) {
    for (std::int64_t at = First; at < End && MostRead > 0;) {
        const int count = static_cast<int>(std::min({std::int64_t(kClockProbeBlocks), End - at, MostRead}));
        const int read = FReader.ReadAt(at, FBuffer.data(), count);
        if (read < 0) break;
        for (int b = 0; b < read; ++b)
            if (std::optional<std::int64_t> told = Tell(FBuffer.data() + std::size_t(b) * kBlockSize))
                return told;
        at += read;
        MostRead -= read;
        if (read == count) continue;
        if (!PassDamage) break;
        // Past the damage by the readers' one search: what the source knows unreadable costs nothing.
        const Landing past = FirstReadableAfter(at, End, false, ReadFunction(), {}, FReader.Damage());
        if (past.Gone) break;
        at = past.Block;
    }
    return std::nullopt;
}

BlockReadFunction TitleTimeline::ReadFunction() {
    return [this](std::int64_t First, int Count, std::uint8_t* Into) {
        return FReader.ReadAt(First, Into, Count);
    };
}

std::int64_t TitleTimeline::StartByNavigation(std::size_t Segment) {
    const MapSegment& segment = FMap.Segments[Segment];
    // Any unit of the cell's own tells where its stream started: its own start less its time in the
    // cell. A pack its muxer left empty says the stream carries no such times; another cell's unit (in
    // a cell whose sectors begin inside the cell before) tells nothing of this one.
    const auto own = [&segment](const NavPack& Nav) {
        return (segment.VobId < 0 || Nav.VobId == segment.VobId) &&
               (segment.CellId < 0 || Nav.CellId == segment.CellId);
    };
    auto tell = [this, &own](const std::uint8_t* Block) -> std::optional<std::int64_t> {
        NavPack nav;
        if (!ReadNavPack(Block, nav) || (nav.HasLinks() && !own(nav))) return std::nullopt;
        return nav.HasLinks() ? nav.StartPts - TimeCodeTicks(nav.CellElapsed, FMap.Count) : kNoPts;
    };
    if (segment.Units.empty())
        return FirstTold(segment.FirstBlock, segment.EndBlock, kNavigationSearchBlocks, tell)
            .value_or(kNoPts);
    // The first unit of the cell's own that can be read, damage at the segment's start passed by the
    // one search.
    for (std::int64_t from = segment.Units.front(); from < segment.EndBlock;) {
        const Landing unit =
            FirstReadableNavPack(from, segment.EndBlock, segment.Units, ReadFunction(), {}, FReader.Damage());
        if (unit.Gone || unit.Block >= segment.EndBlock || FReader.ReadAt(unit.Block, FBuffer.data(), 1) != 1)
            return kNoPts;
        if (const std::optional<std::int64_t> told = tell(FBuffer.data())) return *told;
        const auto next = std::upper_bound(segment.Units.begin(), segment.Units.end(), unit.Block);
        if (next == segment.Units.end()) return kNoPts;
        from = *next;
    }
    return kNoPts;
}

std::int64_t TitleTimeline::StartByPicture(std::size_t Segment) {
    const MapSegment& segment = FMap.Segments[Segment];
    auto tell = [](const std::uint8_t* Block) -> std::optional<std::int64_t> {
        const std::int64_t pts = PictureStamp(Block);
        return pts != kNoPts ? std::optional<std::int64_t>(pts) : std::nullopt;
    };
    return FirstTold(segment.FirstBlock, std::min(segment.EndBlock, segment.FirstBlock + kStartProbeBlocks),
                     kStartProbeBlocks, tell)
        .value_or(kNoPts);
}

std::int64_t TitleTimeline::SinceStart(std::size_t Segment, std::int64_t Pts) {
    return StampDifference(Pts, SegmentStart(Segment));
}

TitleTimeline::UnitRead TitleTimeline::ReadUnit(std::size_t Segment, std::int64_t Block, NavPack& Out) {
    const int read = FReader.ReadAt(Block, FBuffer.data(), 1);
    if (read == 0) return UnitRead::Unreadable;
    if (read != 1 || !ReadNavPack(FBuffer.data(), Out) || !Out.HasLinks()) return UnitRead::Lies;
    // The packs' own sectors lie as far apart as the map says their blocks do.
    SegmentState& state = FState[Segment];
    if (!state.HaveSectors) {
        state.SectorLessBlock = std::int64_t(Out.Sector) - Block;
        state.HaveSectors = true;
    }
    return std::int64_t(Out.Sector) - Block == state.SectorLessBlock ? UnitRead::Read : UnitRead::Lies;
}

TitleTimeline::MomentUnit TitleTimeline::UnitHolding(std::size_t Segment, std::int64_t Ticks) {
    const MapSegment& segment = FMap.Segments[Segment];
    const std::vector<std::int64_t>& units = segment.Units;
    const long count = long(units.size());
    NavPack nav;
    auto read = [&](long I) { return ReadUnit(Segment, units[std::size_t(I)], nav); };
    auto broken = [&] {
        FState[Segment].UnitsBroken = true;
        return MomentUnit{};
    };
    // The segment's start is looked for first: where it lies in damage, its search from the segment's
    // first unit on passes the damage once, and what the search for the moment's unit meets of it is
    // known. A unit that cannot be read is found without it.
    const bool started = SegmentStart(Segment) != kNoPts;
    auto index = [&](std::int64_t Block) {
        return long(std::lower_bound(units.begin(), units.end(), Block) - units.begin());
    };
    // Where the map names the unit that holds a moment at or before this one, the units from there to
    // its next point are read in turn, up to the one the moment lies in: nothing after the moment's
    // unit is read, so damage after it costs nothing. A unit that cannot be read holds the moment (the
    // map says so, or the unit before it ended by the moment): reading starts at it, and passes its
    // damage with the reader's one search, as reading through that damage would.
    const double seconds = SecondsOf(Ticks);
    const auto& points = segment.TimePoints;
    const auto next = std::upper_bound(points.begin(), points.end(), seconds,
                                       [](double S, const TimePoint& P) { return S < P.Seconds; });
    const long low = next != points.begin() ? index((next - 1)->Block) : count;
    if (low < count && units[std::size_t(low)] == (next - 1)->Block && !segment.Interleaved) {
        const long high = next != points.end() ? std::min(count, index(next->Block) + 1) : count;
        for (long i = low; i < high; ++i) {
            const UnitRead unit = read(i);
            if (unit == UnitRead::Unreadable) return {i, true};
            if (unit == UnitRead::Lies || !started) return broken();
            if (SinceStart(Segment, nav.StartPts) > Ticks) {
                if (i > low) return {i - 1, false};
                break;
            }
            if (SinceStart(Segment, nav.EndPts) > Ticks) return {i, false};
        }
        // The map was wrong: the moment lies outside what it gave, and every unit is searched.
    }
    if (!started) return broken();
    // Whether unit i starts at or before the moment. A unit the map is wrong about ends the search. A
    // unit that cannot be read answers that reading starts before it, at the cost of its one failed
    // read: damage after the moment costs no search. In an angle block, whose units lie among the other
    // angles', it answers as the first unit after its damage that can be read.
    bool failed = false;
    auto startsBy = [&](long I) {
        if (failed) return false;
        UnitRead unit = read(I);
        if (unit == UnitRead::Unreadable) {
            if (!segment.Interleaved) return false;
            const Landing after = FirstReadableNavPack(units[std::size_t(I)], segment.EndBlock, units,
                                                       ReadFunction(), {}, FReader.Damage());
            if (after.Gone || after.Block >= segment.EndBlock) return false;
            unit = ReadUnit(Segment, after.Block, nav);
        }
        if (unit != UnitRead::Read) failed = true;
        return !failed && SinceStart(Segment, nav.StartPts) <= Ticks;
    };
    // The last unit of [Low, count) that starts by the moment, Low - 1 when none does.
    auto search = [&](long Low) {
        long at = Low - 1, after = count;
        while (after - at > 1) {
            const long middle = at + (after - at) / 2;
            (startsBy(middle) ? at : after) = middle;
        }
        return at;
    };
    for (long from = 0;;) {
        const long unit = search(from);
        if (failed) return broken();
        if (segment.Interleaved || unit + 1 >= count) return {std::max(unit, 0L), false};
        // Where the unit after the one found cannot be read and the moment lies past the one found,
        // the moment lies in that damage, or past it: the first unit that can be read after it tells.
        // Its search passes the whole damage, into the segments after this one, so that reading from
        // there finds it known.
        if (unit >= 0 && (read(unit) != UnitRead::Read || SinceStart(Segment, nav.EndPts) > Ticks))
            return {unit, false};
        if (read(unit + 1) != UnitRead::Unreadable) return {std::max(unit, 0L), false};
        const Landing after = FirstReadableNavPack(units[std::size_t(unit + 1)], FReader.TotalBlocks(), units,
                                                   ReadFunction(), {}, FReader.Damage());
        if (after.Gone || after.Block >= segment.EndBlock ||
            ReadUnit(Segment, after.Block, nav) != UnitRead::Read ||
            SinceStart(Segment, nav.StartPts) > Ticks)
            return {unit + 1, true};
        from = index(after.Block);
    }
}

std::int64_t TitleTimeline::SeekByUnits(std::size_t Segment, long Unit, std::int64_t Ticks) {
    const MapSegment& segment = FMap.Segments[Segment];
    const std::vector<std::int64_t>& units = segment.Units;
    if (!segment.Interleaved) return Unit > 0 ? units[std::size_t(Unit - 1)] : BeforeSegment(Segment);
    // The units found may be another angle's: a unit's link leads to the unit of the angle read
    // that follows it in time. Step back until that unit starts by the moment; the cell's first
    // unit is the angle's own.
    long candidate = Unit > 0 ? Unit - 1 : 0;
    long step = 1;
    for (int tries = 0; tries < kMaxAngleSteps && candidate > 0; ++tries) {
        NavPack nav;
        const std::int64_t from = units[std::size_t(candidate)];
        if (!UnitAt(Segment, from, nav)) break;
        const std::int64_t link = nav.AngleLinks[std::size_t(std::clamp(FAngle, 0, kMaxAngles - 1))];
        const std::int64_t landing = from + link;
        if (link != 0 && landing >= segment.FirstBlock && landing < segment.EndBlock &&
            FReader.ReadAt(landing, FBuffer.data(), 1) == 1 && ReadNavPack(FBuffer.data(), nav) &&
            SinceStart(Segment, nav.StartPts) <= Ticks)
            return landing;
        candidate = std::max(0L, candidate - step);
        step *= 2;
    }
    return segment.FirstBlock;
}

std::int64_t TitleTimeline::BeforeSegment(std::size_t Segment) {
    const MapSegment& segment = FMap.Segments[Segment];
    if (Segment == 0) return segment.FirstBlock;
    const MapSegment& before = FMap.Segments[Segment - 1];
    if (before.EndBlock != segment.FirstBlock || before.Interleaved || segment.Interleaved)
        return segment.FirstBlock;
    if (!before.Units.empty() && !FState[Segment - 1].UnitsBroken) return before.Units.back();
    return BisectClock(Segment - 1, TicksOf(std::max(0.0, before.Duration - kClockLeadSeconds)));
}

std::int64_t TitleTimeline::SeekByClock(std::size_t Segment, double Seconds) {
    const double lead = Seconds - kClockLeadSeconds;
    if (lead > 0) return BisectClock(Segment, TicksOf(lead));
    // Within the lead of the segment's start: from the end of the segment before, when reading
    // runs on from it.
    const MapSegment& segment = FMap.Segments[Segment];
    if (Segment == 0 || FMap.Segments[Segment - 1].EndBlock != segment.FirstBlock || segment.Interleaved)
        return segment.FirstBlock;
    const MapSegment& before = FMap.Segments[Segment - 1];
    return before.Duration + lead > 0 ? BisectClock(Segment - 1, TicksOf(before.Duration + lead))
                                      : before.FirstBlock;
}

std::int64_t TitleTimeline::BisectClock(std::size_t Segment, std::int64_t Ticks) {
    const MapSegment& segment = FMap.Segments[Segment];
    // The clock of the first pack at or after Block, or -1. With PassDamage, a block that cannot be read
    // answers with the clock after its damage, which the one search passes once for every probe.
    const BlockTeller tellClock = [](const std::uint8_t* Block) -> std::optional<std::int64_t> {
        if (const std::int64_t clock = PackClock(Block); clock >= 0) return clock;
        return std::nullopt;
    };
    auto clockAt = [&](std::int64_t Block, bool PassDamage) {
        return FirstTold(Block, segment.EndBlock, kClockProbeBlocks, tellClock, PassDamage).value_or(-1);
    };
    // The clock runs ahead of the pictures' stamps by what the decoder holds: it is measured from the
    // segment's first pack.
    const std::int64_t first = clockAt(segment.FirstBlock, false);
    if (first < 0) return segment.FirstBlock;
    // The first block is taken to be early enough; a block without a readable clock is not.
    std::int64_t at = segment.FirstBlock, after = segment.EndBlock;
    while (after - at > 1) {
        const std::int64_t middle = at + (after - at) / 2;
        const std::int64_t clock = clockAt(middle, true);
        (clock >= 0 && StampDifference(clock, first) <= Ticks ? at : after) = middle;
    }
    return at;
}

std::int64_t TitleTimeline::SeekBlock(double Seconds, double Lead) {
    const double moment = std::max(0.0, Seconds - Lead);
    const std::size_t s = FMap.SegmentAt(moment);
    const MapSegment& segment = FMap.Segments[s];
    const double into = std::clamp(moment - segment.Start, 0.0, std::max(0.0, segment.Duration));
    if (!segment.Units.empty() && !FState[s].UnitsBroken) {
        const MomentUnit found = UnitHolding(s, TicksOf(into));
        if (found.Unit >= 0)
            return found.Unreadable ? segment.Units[std::size_t(found.Unit)]
                                    : SeekByUnits(s, found.Unit, TicksOf(into));
    }
    return SeekByClock(s, into);
}

} // namespace dvd
