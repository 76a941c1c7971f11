#include "engine/dvd/TitleClock.h"

#include <cstdlib>

namespace dvd {
namespace {

// A pack's system clock that steps back by more than this starts a new clock; smaller steps are a
// muxer's imprecision.
constexpr std::int64_t kScrStepBackTicks = kPtsClock / 2;
// A system clock this far past the title's end is not the title's time: a new clock; nor is a time
// stamp this far before the title's start or past its end.
constexpr std::int64_t kTitleEndSlackTicks = kPtsClock;
// A time stamp this far from the system clock of its pack was not written with it.
constexpr std::int64_t kMaxStampDistanceTicks = 10 * std::int64_t(kPtsClock);

} // namespace

void TitleClock::SetTitle(TitleTimeline* Timeline, double Duration) {
    FTimeline = Timeline;
    FEndTicks = Duration > 0 ? TicksOf(Duration) : 0;
    // No segment is entered until blocks of the title are parsed.
    FSegment = kNoSegment;
    FSet = false;
}

std::size_t TitleClock::SegmentOf(std::int64_t Block) const {
    return FTimeline ? FTimeline->SegmentOfBlock(Block) : 0;
}

std::int64_t TitleClock::SegmentStartTicks() const {
    if (!FTimeline || FSegment >= FTimeline->Map().Segments.size()) return 0;
    return TicksOf(FTimeline->Map().Segments[FSegment].Start);
}

void TitleClock::Enter(std::size_t Segment) {
    FSegment = Segment;
    FSet = false;
    FLastScr = kNoPts;
    const std::int64_t start = FTimeline ? FTimeline->SegmentStart(Segment) : kNoPts;
    if (start != kNoPts) Anchor(start);
}

void TitleClock::Anchor(std::int64_t Raw) {
    FRaw = Raw;
    FTitle = SegmentStartTicks();
    FSet = true;
    // The clock before this one is no measure of the new one's system clock.
    FLastScr = kNoPts;
}

void TitleClock::NoteScr(std::int64_t Scr) {
    FPackScr = Scr;
    if (FSet && FLastScr != kNoPts) {
        const bool back = StampDifference(Scr, FLastScr) < -kScrStepBackTicks;
        const bool beyond = FEndTicks > 0 && Ticks(Scr) > FEndTicks + kTitleEndSlackTicks;
        if (back || beyond) {
            // The stream goes on where it stood: the new clock starts at the last pack's time.
            FTitle = Ticks(FLastScr);
            FRaw = Scr;
        }
    }
    FLastScr = Scr;
}

std::int64_t TitleClock::Title(std::int64_t Raw) const {
    const std::int64_t ticks = Ticks(Raw);
    if (FEndTicks > 0 && (ticks < -kTitleEndSlackTicks || ticks > FEndTicks + kTitleEndSlackTicks))
        return kNoPts;
    return ticks;
}

bool TitleClock::Believable(std::int64_t Raw) const {
    return Raw != kNoPts &&
           (FPackScr == kNoPts || std::llabs(StampDifference(Raw, FPackScr)) <= kMaxStampDistanceTicks);
}

} // namespace dvd
