#include "engine/dvd/PreviewPlayer.h"

#include "engine/dvd/ThreadedTitleReader.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace dvd {

namespace {

constexpr int kPreviewReadBlocks = 16;
constexpr int kStereoChannels = 2;
// Sound kept from before the current picture, for the sound output that runs a little behind.
constexpr double kAudioKeptSeconds = 1.0;
// How far the picture may be read ahead of the sound asked for before the sound counts as missing.
constexpr double kAudioSearchSeconds = 1.0;
// A moment this far beyond the pictures decoded is reached by a seek rather than by reading on.
constexpr double kReadOnSeconds = 2.0;

} // namespace

PreviewPlayer::PreviewPlayer(Source& From, int Title, int Angle, std::function<bool()> Stopping)
    : FSource(From), FTitle(Title), FAngle(Angle), FStopping(std::move(Stopping)) {}

bool PreviewPlayer::Open() {
    FReader = FSource.OpenTitle(FTitle, FAngle);
    if (!FReader) return false;
    if (FStopping) {
        try {
            FReader = std::make_unique<ThreadedTitleReader>(std::move(FReader));
        } catch (const std::system_error& E) {
            if (!NoThreadToBeHad(E)) throw;
            // No reading thread to be had (a limit on the user's processes): the title is read on this
            // thread, and a read that hangs holds the preview until it ends, not the window.
            ReportFailure("starting the preview's reading thread", E.what());
            FReader = FSource.OpenTitle(FTitle, FAngle);
            if (!FReader) return false;
        }
        FReader->StopWhen(FStopping);
    }
    FTimeline = std::make_unique<TitleTimeline>(*FReader, FAngle);
    FBuffer.assign(std::size_t(kPreviewReadBlocks) * kBlockSize + kDecoderInputPadding, 0);
    return true;
}

bool PreviewPlayer::SeekTo(double Seconds, double Lead) {
    FDemuxer = ProgramStreamDemuxer(FAudioId);
    FDemuxer.SetTitle(FTimeline.get(), FSource.TitleInfo(FTitle).Duration);
    FStartBlock = FDemuxer.ReadFrom(*FReader, Seconds, Lead);
    if (FStartBlock < 0) return false;
    FDemuxer.SetVideoOutput(&FVideoPayloads);
    FDemuxer.SetSubPictureOutput(&FSubPicturePayloads);
    FSubPictures.clear();
    if (FDecoder) FPicturesDecoded += FDecoder->Decoded();
    FDecoder = std::make_unique<VideoDecoder>();
    if (!FDecoder->Open()) return false;
    FQueue.clear();
    FEnded = false;
    FTimes.Restart(Seconds);
    FHasCurrent = false;
    FCurrentTime = 0;
    OpenAudio();
    return true;
}

void PreviewPlayer::OpenAudio() {
    FAudioDecoder.reset();
    FAudio.Clear();
    FDecoded.clear();
    FAudioPlaced = false;
    FAudioStart = 0;
    if (FAudioId == 0 || AudioCodecOf(FAudioId) == 0) return;
    FAudioDecoder = std::make_unique<AudioDecoder>();
    if (!FAudioDecoder->Open(FAudioId, 1.0)) {
        FAudioDecoder.reset();
        return;
    }
    // The silence of a gap comes in pieces, the sound before it first: its silent frames are kept as a
    // count as they come.
    FAudioDecoder->SetPieceEmitter([this](PcmSamples& Piece) {
        FAudio.AppendFilled(Piece);
        return true;
    });
}

void PreviewPlayer::SetAudio(StreamId Id) {
    if (Id == FAudioId) return;
    FAudioId = Id;
    FDemuxer.SetAudio(Id);
    OpenAudio();
}

double PreviewPlayer::AudioEnd() const {
    int rate = AudioRate();
    return rate > 0 ? FAudioStart + double(FAudio.Frames()) / rate : FAudioStart;
}

bool PreviewPlayer::ReadAudioUntil(double Seconds) {
    if (!FReader) return false;
    // Sound that has not come by the time the picture is this far on is not there to wait for:
    // reading on would hold every picture of the title in memory.
    auto pictureBeyond = [this, Seconds] {
        return !FQueue.empty() && SecondsOf(FQueue.back().Pts) > Seconds + kAudioSearchSeconds;
    };
    while (FAudioDecoder && !FEnded && (!FAudioPlaced || AudioRate() <= 0 || AudioEnd() < Seconds) &&
           !pictureBeyond())
        if (!ReadMore()) return false;
    return true;
}

void PreviewPlayer::DropAudioBefore(double Seconds) {
    int rate = AudioRate();
    if (rate <= 0 || !FAudioPlaced || Seconds <= FAudioStart) return;
    auto drop =
        std::min(FAudio.Frames(), static_cast<std::int64_t>(std::llround((Seconds - FAudioStart) * rate)));
    FAudio.Drop(drop);
    FAudioStart += double(drop) / rate;
}

void PreviewPlayer::CopyAudio(double Seconds, std::size_t Frames, PcmSamples& Out) {
    Out.assign(Frames * kStereoChannels, 0);
    int rate = AudioRate();
    if (rate <= 0 || !FAudioPlaced) return;
    DropAudioBefore(Seconds);
    // Where the decoded sound starts after Seconds, silence comes first.
    auto skip =
        static_cast<std::size_t>(std::max<long long>(0, std::llround((FAudioStart - Seconds) * rate)));
    if (skip >= Frames) return;
    FAudio.CopyFront(Frames - skip, Out.data() + skip * kStereoChannels);
}

double PreviewPlayer::FrameSeconds() const {
    return FrameSecondsOf(FPicture);
}

bool PreviewPlayer::ReadMore() {
    std::vector<DecodedPicture> decoded;
    const int want = kPreviewReadBlocks;
    // The decoders' parsers read a little past the blocks they are given: zeros there, not what an
    // earlier, longer read left.
    auto pad = [this](int Blocks) {
        std::fill_n(FBuffer.begin() + std::ptrdiff_t(Blocks) * kBlockSize, kDecoderInputPadding, 0);
    };
    pad(want);
    int count = FReader->Read(FBuffer.data(), want);
    if (count < 0) return false;
    if (count < want) pad(count);
    if (count == 0) {
        FEnded = true;
        if (!FDecoder->Flush(decoded)) return false;
        if (FAudioDecoder && !FAudioDecoder->Flush(FDecoded)) FAudioDecoder.reset();
        FAudio.Append(FDecoded);
    } else {
        FDemuxer.Parse(FBuffer.data(), count, FReader->BlocksRead() - count, FAudioPayloads);
        if (FPicture.Width == 0) FPicture = FDemuxer.Picture();
        for (const StreamPayload& p : FVideoPayloads)
            if ((p.Resumed && !FDecoder->Resync(decoded)) ||
                !FDecoder->Decode(p.Data, p.Size, p.Pts, decoded))
                return false;
        DecodeSubPictures();
        for (const StreamPayload& p : FAudioPayloads) {
            if (!FAudioDecoder) break;
            if (p.Resumed) FAudioDecoder->Resync();
            // Sound that cannot be decoded leaves the picture playing in silence.
            const bool decoded = FAudioDecoder->Decode(p.Data, p.Size, p.Pts, FDecoded);
            FAudio.Append(FDecoded);
            if (!decoded) {
                FAudioDecoder.reset();
                break;
            }
            if (!FAudioPlaced && FAudioDecoder->Placed()) {
                FAudioPlaced = true;
                FAudioStart = FAudioDecoder->StartSeconds();
            }
        }
    }
    for (DecodedPicture& picture : decoded) {
        FTimes.Stamp(picture, FrameSeconds());
        FQueue.push_back(std::move(picture));
    }
    return true;
}

bool PreviewPlayer::Fill() {
    while (FQueue.empty() && !FEnded)
        if (!ReadMore()) return false;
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
    return FCurrent.Pts != kNoPts ? FCurrent.Pts : TicksOf(FCurrentTime);
}

void PreviewPlayer::DropPastSubPictures() {
    std::int64_t now = CurrentPts();
    if (now == kNoPts) return;
    for (auto& [id, stream] : FSubPictures)
        dvd::DropPastSubPictures(stream.Shown, now);
}

const SubPicture* PreviewPlayer::SubPictureOn(StreamId Stream) const {
    auto it = FSubPictures.find(Stream);
    std::int64_t now = CurrentPts();
    if (!FHasCurrent || it == FSubPictures.end() || now == kNoPts) return nullptr;
    return SubPictureAt(it->second.Shown, now);
}

double PreviewPlayer::DecodedUntil() const {
    if (!FQueue.empty()) return SecondsOf(FQueue.back().Pts);
    return FHasCurrent ? FCurrentTime : -1;
}

bool PreviewPlayer::Advance(double Seconds) {
    for (;;) {
        if (!Fill()) return false;
        if (FQueue.empty()) return FHasCurrent;
        // The next picture is not shown yet at Seconds: stay on the current one.
        const double next = std::max(0.0, SecondsOf(FQueue.front().Pts));
        if (FHasCurrent && next > Seconds + kSameTime) {
            DropPastSubPictures();
            DropAudioBefore(FCurrentTime - kAudioKeptSeconds);
            return true;
        }
        if (FDecoder) FDecoder->Recycle(FCurrent);
        FCurrent = std::move(FQueue.front());
        FQueue.pop_front();
        FCurrentTime = next;
        FHasCurrent = true;
    }
}

bool PreviewPlayer::MoveTo(double Seconds) {
    if (!FReader && !Open()) return false;
    const bool behind = FHasCurrent && Seconds < FCurrentTime - kSameTime;
    const double until = DecodedUntil();
    if (FDecoder && !behind && until >= 0 && Seconds <= until + kReadOnSeconds) return Advance(Seconds);
    const SeekTry landed = SeekWithLeads(Seconds, [&](double Lead) {
        SeekTry t;
        t.Read = SeekTo(Seconds, Lead) && Advance(Seconds);
        t.Block = FStartBlock;
        if (FHasCurrent) t.FirstShown = FCurrentTime;
        t.Unread = FDemuxer.MetUnread();
        return t;
    });
    return landed.Read && FHasCurrent;
}

} // namespace dvd
