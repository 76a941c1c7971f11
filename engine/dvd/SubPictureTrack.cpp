#include "engine/dvd/SubPictureTrack.h"

#include "engine/dvd/TitleTimeline.h"

#include <algorithm>
#include <cmath>

namespace dvd {

namespace {

// Blocks read at once: a small part of a second of a DVD's stream, so that reading stays close to
// the lead it needs.
constexpr int kTrackReadBlocks = 16;
// A sub-picture stays on screen for seconds: reading starts this much before the first piece, so
// that one shown when the piece begins is there too.
constexpr double kLookBackSeconds = 10.0;
// Pictures come up to about a second before their time in the stream; the track reads this far
// past the picture being drawn.
constexpr double kReadAheadSeconds = 1.0;

} // namespace

bool SubPictureTrack::Open(Source& From, const RunSettings& Settings, double Seconds,
                           std::unique_ptr<SubPictureTrack>& Track) {
    Track.reset();
    const TitleStreams& streams = From.Streams(Settings.Title);
    const int chosen = Settings.SubtitleStream;
    if (chosen < 1 || chosen > static_cast<int>(streams.Subtitles.size())) return true;
    auto reader = From.OpenTitle(Settings.Title, Settings.Angle);
    if (!reader) return false;
    std::unique_ptr<SubPictureTrack> track(
        new SubPictureTrack(std::move(reader), Settings.Angle, streams.Subtitles[std::size_t(chosen) - 1]));
    if (!track->FDecoder.Open(streams.HasPalette ? &streams.Palette : nullptr)) return false;
    track->FDemuxer.SetTitle(&track->FTimeline, From.TitleInfo(Settings.Title).Duration);
    if (Seconds - kLookBackSeconds > 0)
        track->FDemuxer.ReadFrom(*track->FReader, Seconds - kLookBackSeconds, 0.0);
    Track = std::move(track);
    return true;
}

SubPictureTrack::SubPictureTrack(std::unique_ptr<TitleReader> Reader, int Angle, StreamId Stream)
    : FReader(std::move(Reader)), FTimeline(*FReader, Angle), FStream(Stream),
      FBuffer(std::size_t(kTrackReadBlocks) * kBlockSize) {
    FDemuxer.SetVideoOutput(&FVideo);
    FDemuxer.SetSubPictureOutput(&FPayloads);
}

void SubPictureTrack::ReadUntil(std::int64_t Pts) {
    const std::int64_t until = Pts + std::llround(kReadAheadSeconds * kPtsClock);
    while (!FEnded && (FReadTo == kNoPts || FReadTo < until)) {
        const int count = FReader->Read(FBuffer.data(), kTrackReadBlocks);
        // A title that cannot be read on ends the track here; the run's own reading meets the same
        // blocks and reports them.
        if (count <= 0) {
            FEnded = true;
            break;
        }
        FDemuxer.Parse(FBuffer.data(), count, FReader->BlocksRead() - count, FNoAudio);
        for (const StreamPayload& p : FVideo)
            if (p.Pts != kNoPts) FReadTo = FReadTo == kNoPts ? p.Pts : std::max(FReadTo, p.Pts);
        for (const StreamPayload& p : FPayloads)
            if (p.Stream == FStream) FDecoder.Decode(p.Data, p.Size, p.Pts, FShown);
    }
}

const SubPicture* SubPictureTrack::On(double Seconds) {
    const std::int64_t pts = std::llround(Seconds * kPtsClock);
    ReadUntil(pts);
    DropPastSubPictures(FShown, pts);
    return SubPictureAt(FShown, pts);
}

} // namespace dvd
