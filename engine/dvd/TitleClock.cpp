#include "engine/dvd/TitleClock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace dvd {
namespace {

// A segment whose stream time goes on from the one before within this much keeps that one's clock:
// the segments' lengths are rounded to frames and may disagree a little with the stream's own times.
constexpr std::int64_t kSegmentSlackTicks = kPtsClock;
// A pack's system clock that steps back by more than this starts a new clock; smaller steps are a
// muxer's imprecision.
constexpr std::int64_t kScrStepBackTicks = kPtsClock / 2;
// A system clock this far past the title's end is not the title's time: a new clock; nor is a time
// stamp this far before the title's start or past its end.
constexpr std::int64_t kTitleEndSlackTicks = kPtsClock;
// A time stamp this far from the system clock of its pack was not written with it.
constexpr std::int64_t kMaxStampDistanceTicks = 10 * std::int64_t(kPtsClock);

} // namespace

void TitleClock::SetTitle(std::vector<TitleSegment> Segments, double Duration) {
    FSegments = Segments.empty() ? std::vector<TitleSegment>{{0, 0.0}} : std::move(Segments);
    FEndTicks = Duration > 0 ? std::llround(Duration * kPtsClock) : 0;
    FSegment = 0;
    FSet = false;
}

std::size_t TitleClock::SegmentOf(std::int64_t Block) const {
    auto after = std::upper_bound(FSegments.begin(), FSegments.end(), Block,
                                  [](std::int64_t B, const TitleSegment& S) { return B < S.FirstBlock; });
    return after == FSegments.begin() ? 0 : std::size_t(after - FSegments.begin() - 1);
}

void TitleClock::Enter(std::size_t Segment) {
    FSegment = Segment;
    FSet = false;
    const TitleSegment& segment = FSegments[Segment];
    if (segment.StartStamp == kNoPts) return;
    // A known start stamp that does not go on from the segment before starts a clock of its own,
    // even where the system clock already jumped a little before the segment's first block.
    const TitleSegment* before = Segment > 0 ? &FSegments[Segment - 1] : nullptr;
    const bool goesOn =
        before && before->StartStamp != kNoPts &&
        std::llabs(before->StartStamp + std::llround((segment.Seconds - before->Seconds) * kPtsClock) -
                   segment.StartStamp) <= kSegmentSlackTicks;
    if (!goesOn) FHave = false;
    Anchor(segment.StartStamp, 0, -1);
}

void TitleClock::NoteScr(std::int64_t Scr) {
    FPackScr = Scr;
    if (FHave && FSet && FLastScr != kNoPts) {
        bool back = Scr < FLastScr - kScrStepBackTicks;
        bool beyond = FEndTicks > 0 && Ticks(Scr) > FEndTicks + kTitleEndSlackTicks;
        if (back || beyond) {
            // The stream goes on where it stood: the new clock starts at the last pack's time.
            FTitle = Ticks(FLastScr);
            FRaw = Scr;
        }
    }
    FLastScr = Scr;
}

void TitleClock::Anchor(std::int64_t Raw, std::int64_t Offset, int VobId) {
    const std::int64_t own = std::llround(FSegments[FSegment].Seconds * kPtsClock) + Offset;
    // A segment of the same program stream, or one whose stamps go on from the clock, keeps it.
    bool keep =
        FHave && ((VobId >= 0 && VobId == FLastVobId) || std::llabs(Ticks(Raw) - own) <= kSegmentSlackTicks);
    if (!keep) {
        FRaw = Raw;
        FTitle = own;
        FHave = true;
        // The clock before this one is no measure of the new one's system clock.
        FLastScr = kNoPts;
    }
    FSet = true;
}

std::int64_t TitleClock::Title(std::int64_t Raw) const {
    const std::int64_t ticks = Ticks(Raw);
    if (FEndTicks > 0 && (ticks < -kTitleEndSlackTicks || ticks > FEndTicks + kTitleEndSlackTicks))
        return kNoPts;
    return ticks;
}

bool TitleClock::Believable(std::int64_t Raw) const {
    return Raw != kNoPts && (FPackScr == kNoPts || std::llabs(Raw - FPackScr) <= kMaxStampDistanceTicks);
}

} // namespace dvd
