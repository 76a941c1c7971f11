#include "engine/dvd/SubPictureTrack.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace dvd {

namespace {

// Pictures come up to about a second before their time in the stream; the sub-pictures of a moment
// are known once the stream has been read this far past it.
constexpr double kReadAheadSeconds = 1.0;

} // namespace

bool SubPictureTrack::Open(Source& From, const RunSettings& Settings,
                           std::unique_ptr<SubPictureTrack>& Track) {
    Track.reset();
    const TitleStreams& streams = From.Streams(Settings.Title);
    const int chosen = Settings.SubtitleStream;
    if (chosen < 1 || chosen > static_cast<int>(streams.Subtitles.size())) return true;
    std::unique_ptr<SubPictureTrack> track(
        new SubPictureTrack(streams.Subtitles[std::size_t(chosen) - 1], streams));
    if (!track->Restart()) return false;
    Track = std::move(track);
    return true;
}

bool SubPictureTrack::Restart() {
    FShown.clear();
    FReadTo = kNoPts;
    FDecoder = std::make_unique<SubPictureDecoder>();
    return FDecoder->Open(FStreams.HasPalette ? &FStreams.Palette : nullptr);
}

void SubPictureTrack::Take(std::vector<SubPicture>& Decoded, std::int64_t ReadTo) {
    std::move(Decoded.begin(), Decoded.end(), std::back_inserter(FShown));
    Decoded.clear();
    if (ReadTo != kNoPts) FReadTo = FReadTo == kNoPts ? ReadTo : std::max(FReadTo, ReadTo);
}

bool SubPictureTrack::Knows(double Seconds) const {
    return FReadTo != kNoPts && FReadTo >= std::llround((Seconds + kReadAheadSeconds) * kPtsClock);
}

const SubPicture* SubPictureTrack::On(double Seconds) {
    const std::int64_t pts = std::llround(Seconds * kPtsClock);
    DropPastSubPictures(FShown, pts);
    return SubPictureAt(FShown, pts);
}

} // namespace dvd
