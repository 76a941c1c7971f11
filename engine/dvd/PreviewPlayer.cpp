#include "engine/dvd/PreviewPlayer.h"

#include <algorithm>
#include <cmath>

namespace dvd {

namespace {

constexpr int kPreviewReadBlocks = 16;
constexpr int kDefaultFrameRate = 25;
// Times closer than this are the same instant (half a millisecond).
constexpr double kSameTime = 0.0005;
constexpr int kLumaLimit = 255;

} // namespace

void ApplyLuminance(std::vector<std::uint8_t>& Yuv, int Width, int Height, int Gain, int Offset) {
    if (Gain == kNeutralLuminanceGain && Offset == kNeutralLuminanceOffset) return;
    std::size_t luma =
        std::min(Yuv.size(), std::size_t(std::max(Width, 0)) * std::size_t(std::max(Height, 0)));
    for (std::size_t i = 0; i < luma; ++i)
        Yuv[i] = static_cast<std::uint8_t>(
            std::clamp(int(Yuv[i]) * Gain / kNeutralLuminanceGain + Offset, 0, kLumaLimit));
}

PreviewPlayer::PreviewPlayer(Source& From, int Title, int Angle)
    : FSource(From), FTitle(Title), FAngle(Angle) {}

bool PreviewPlayer::Restart() {
    FReader = FSource.OpenTitle(FTitle, FAngle);
    if (!FReader) return false;
    FDemuxer = ProgramStreamDemuxer(0);
    FDemuxer.SetVideoOutput(&FVideoPayloads);
    FDemuxer.SetSubPictureOutput(&FSubPicturePayloads);
    FSubPictures.clear();
    FDecoder = std::make_unique<VideoDecoder>();
    if (!FDecoder->Open()) return false;
    FBuffer.assign(std::size_t(kPreviewReadBlocks) * kBlockSize, 0);
    FQueue.clear();
    FEnded = false;
    FOrigin = kNoPts;
    FLastTime = -1;
    FHasCurrent = false;
    FCurrentTime = 0;
    return true;
}

double PreviewPlayer::TimeOf(const DecodedPicture& Picture) {
    if (FFrameSeconds <= 0) {
        const PictureInfo& info = FDemuxer.Picture();
        FFrameSeconds = info.RateNumerator > 0 ? double(info.RateDenominator) / info.RateNumerator
                                               : 1.0 / kDefaultFrameRate;
    }
    if (FOrigin == kNoPts) FOrigin = FDemuxer.FirstVideoPts();
    // Every picture has its own time from the decoder; one without (no stamp before it in the
    // stream) follows the one before it by a frame period.
    double t = Picture.Pts != kNoPts && FOrigin != kNoPts ? double(Picture.Pts - FOrigin) / kPtsClock
               : FLastTime < 0                            ? 0.0
                                                          : FLastTime + FFrameSeconds;
    FLastTime = std::max(t, 0.0);
    return FLastTime;
}

bool PreviewPlayer::Fill() {
    std::vector<DecodedPicture> decoded;
    while (FQueue.empty() && !FEnded) {
        int count = FReader->Read(FBuffer.data(), kPreviewReadBlocks);
        if (count < 0) return false;
        if (count == 0) {
            FEnded = true;
            if (!FDecoder->Flush(decoded)) return false;
        } else {
            FDemuxer.Parse(FBuffer.data(), count, FAudioPayloads);
            for (const StreamPayload& p : FVideoPayloads)
                if (!FDecoder->Decode(p.Data, p.Size, p.Pts, decoded)) return false;
            DecodeSubPictures();
        }
        for (DecodedPicture& picture : decoded)
            FQueue.push_back(std::move(picture));
        decoded.clear();
    }
    return true;
}

void PreviewPlayer::DecodeSubPictures() {
    for (const StreamPayload& p : FSubPicturePayloads) {
        SubPictureStream& stream = FSubPictures[p.Stream];
        if (!stream.Opened) {
            const TitleStreams& streams = FSource.Streams(FTitle);
            stream.Opened = stream.Decoder.Open(streams.HasPalette ? &streams.Palette : nullptr);
            if (!stream.Opened) continue; // shown without sub-pictures
        }
        stream.Decoder.Decode(p.Data, p.Size, p.Pts, stream.Shown);
    }
}

std::int64_t PreviewPlayer::CurrentPts() const {
    if (FCurrent.Pts != kNoPts) return FCurrent.Pts;
    return FOrigin == kNoPts ? kNoPts : FOrigin + std::llround(FCurrentTime * kPtsClock);
}

void PreviewPlayer::DropPastSubPictures() {
    std::int64_t now = CurrentPts();
    if (now == kNoPts) return;
    for (auto& [id, stream] : FSubPictures) {
        std::vector<SubPicture>& shown = stream.Shown;
        // A sub-picture goes when the next one has started, or when it has ended.
        std::size_t gone = 0;
        while (gone < shown.size() && ((gone + 1 < shown.size() && shown[gone + 1].Start <= now) ||
                                       (shown[gone].End != kNoPts && shown[gone].End <= now)))
            ++gone;
        shown.erase(shown.begin(), shown.begin() + std::ptrdiff_t(gone));
    }
}

const SubPicture* PreviewPlayer::SubPictureOn(StreamId Stream) const {
    auto it = FSubPictures.find(Stream);
    std::int64_t now = CurrentPts();
    if (!FHasCurrent || it == FSubPictures.end() || now == kNoPts) return nullptr;
    return SubPictureAt(it->second.Shown, now);
}

bool PreviewPlayer::MoveTo(double Seconds) {
    // An earlier moment than the picture stood on: the title is read again from its start.
    if (!FReader || (FHasCurrent && Seconds < FCurrentTime - kSameTime)) {
        if (!Restart()) return false;
    }
    for (;;) {
        if (!Fill()) return false;
        if (FQueue.empty()) return FHasCurrent;
        // The next picture is not shown yet at Seconds: stay on the current one.
        double next = TimeOf(FQueue.front());
        if (FHasCurrent && next > Seconds + kSameTime) {
            FLastTime = FCurrentTime; // the queued picture's time is taken again when it comes up
            DropPastSubPictures();
            return true;
        }
        FCurrent = std::move(FQueue.front());
        FQueue.pop_front();
        FCurrentTime = next;
        FHasCurrent = true;
    }
}

} // namespace dvd
