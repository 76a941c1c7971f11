#include "engine/dvd/PsDemuxer.h"

#include "engine/dvd/NavPack.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dvd {
namespace {

constexpr std::uint8_t kPrivateStream1 = 0xbd;
constexpr std::uint8_t kFirstMpegAudio = 0xc0;
constexpr std::uint8_t kLastMpegAudio = 0xdf;
constexpr std::uint8_t kSequenceHeader = 0xb3;
// Audio of private stream 1 carries a sub-stream number, a frame count and a two-byte pointer to
// the first access unit before its data; LPCM's own three-byte header stays with the data, where
// the decoder reads it.
constexpr int kPrivateAudioPrefix = 4;
// Sub-pictures are the sub-streams 0x20-0x3f of private stream 1, after a one-byte sub-stream number.
constexpr std::uint8_t kFirstSubPicture = 0x20;
constexpr std::uint8_t kLastSubPicture = 0x3f;
// The sound of a moment lies in the stream up to about this far from its picture: a stream whose last
// stamp lies further back than that before the other's had ended (sound shorter than the picture),
// and does not tell where reading stopped.
constexpr std::int64_t kStreamSkewTicks = kPtsClock;

void FrameRate(int Code, int& Numerator, int& Denominator) {
    static const int Rates[][2] = {{0, 0},  {24000, 1001}, {24, 1},       {25, 1}, {30000, 1001},
                                   {30, 1}, {50, 1},       {60000, 1001}, {60, 1}};
    if (Code < 1 || Code > 8) Code = 3;
    Numerator = Rates[Code][0];
    Denominator = Rates[Code][1];
}

} // namespace

void ProgramStreamDemuxer::SetTitle(TitleTimeline* Timeline, double Duration) {
    FTimeline = Timeline;
    FClock.SetTitle(Timeline, Duration);
}

void ProgramStreamDemuxer::StartAt(std::int64_t Block) {
    FNextBlock = Block;
    const std::size_t segment = FClock.SegmentOf(Block);
    FClock.Enter(segment);
    FReadFrom = FTimeline ? std::max(0.0, FTimeline->Map().Segments[segment].Start) : 0.0;
    FUnread = false;
    FMetUnread = false;
}

std::int64_t ProgramStreamDemuxer::ReadFrom(TitleReader& Reader, double Seconds, double Lead) {
    if (!FTimeline) return -1;
    const std::int64_t block = FTimeline->SeekBlock(Seconds, Lead);
    if (!Reader.SeekTo(block)) return -1;
    StartAt(block);
    // Reading starts before the moment: what cannot be read from there on lies no later than it.
    FReadFrom = std::max(FReadFrom, Seconds - Lead);
    return block;
}

void ProgramStreamDemuxer::NoteUnread() {
    FMetUnread = true;
    if (FUnread) return;
    FUnread = true;
    const bool audio = FLastAudioPts != kNoPts, video = FLastVideoPts != kNoPts;
    if (!audio && !video) {
        FUnreadFrom = FReadFrom;
        return;
    }
    const std::int64_t latest = audio && video ? std::max(FLastAudioPts, FLastVideoPts)
                                : audio        ? FLastAudioPts
                                               : FLastVideoPts;
    const std::int64_t earliest = audio && video ? std::min(FLastAudioPts, FLastVideoPts) : latest;
    FUnreadFrom = SecondsOf(std::max(earliest, latest - kStreamSkewTicks));
}

void ProgramStreamDemuxer::NoteStamp(std::int64_t Title) {
    if (Title == kNoPts || !FUnread) return;
    FUnread = false;
    if (FGaps) FGaps->AddUnread(FUnreadFrom, SecondsOf(Title));
}

bool ProgramStreamDemuxer::FinishTitle(std::int64_t TotalBlocks) {
    if (FNextBlock < TotalBlocks || (FTimeline && FTimeline->Map().MissingAfter > 0)) NoteUnread();
    if (!FUnread) return false;
    FUnread = false;
    if (FGaps) FGaps->AddUnread(FUnreadFrom, HUGE_VAL);
    return true;
}

std::int64_t ProgramStreamDemuxer::TitleTime(std::int64_t Raw) {
    if (Raw == kNoPts) return kNoPts;
    if (!FClock.Set()) FClock.Anchor(Raw);
    return FClock.Title(Raw);
}

bool ProgramStreamDemuxer::Follow(const std::uint8_t* Block) {
    std::uint32_t index = FHaveNav ? FSinceNav + 1 : 0;
    bool skipping = FHaveNav && FInterleaved && index > FUnitEnd && (FUntilNewCell || index < FNextUnit);
    NavPack nav;
    // A muxer that only reserves the navigation packs leaves them empty: they carry no links.
    if (ReadNavPack(Block, nav) && nav.HasLinks()) {
        bool contiguous = FHaveNav && nav.Sector == FNavSector + index;
        bool otherAngle = skipping && contiguous && nav.Interleaved;
        if (!otherAngle) {
            FHaveNav = true;
            FNavSector = nav.Sector;
            FSinceNav = 0;
            FUnitEnd = nav.UnitEnd;
            FInterleaved = nav.Interleaved;
            FUntilNewCell = nav.EndOfCell;
            FNextUnit = nav.NextUnit;
            return true;
        }
        FSinceNav = index;
        return false;
    }
    if (FHaveNav) FSinceNav = index;
    return !skipping;
}

void ProgramStreamDemuxer::NoteVideo(const std::uint8_t* Data, int Size) {
    if (FPicture.Width != 0) return;
    for (int i = 0; i + 11 <= Size; ++i) {
        if (!IsStartCode(Data + i) || Data[i + 3] != kSequenceHeader) continue;
        const std::uint8_t* h = Data + i + 4;
        int width = (h[0] << 4) | (h[1] >> 4);
        int height = ((h[1] & 0x0f) << 8) | h[2];
        if (width == 0 || height == 0) return;
        FPicture.Width = width;
        FPicture.Height = height;
        switch (h[3] >> 4) {
        case 1:
            FPicture.AspectRatio = double(width) / height;
            break;
        case 3:
            FPicture.AspectRatio = 16.0 / 9.0;
            break;
        case 4:
            FPicture.AspectRatio = 2.21;
            break;
        default:
            FPicture.AspectRatio = 4.0 / 3.0;
            break;
        }
        FrameRate(h[3] & 0x0f, FPicture.RateNumerator, FPicture.RateDenominator);
        return;
    }
}

void ProgramStreamDemuxer::ParseBlock(const std::uint8_t* B, std::vector<StreamPayload>& Out) {
    int pos = PackHeaderEnd(B);
    // Every block of a title's stream is a pack: one that is none holds what a copy could not read.
    if (pos < 0) {
        Resumes();
        return NoteUnread();
    }
    FClock.NoteScr(PackClock(B));
    while (pos + kPesHeaderSize <= kBlockSize && IsStartCode(B + pos)) {
        std::uint8_t id = B[pos + 3];
        if (id == kProgramEndCode || id == kPackStartCode) break;
        int length = (B[pos + 4] << 8) | B[pos + 5];
        int start = pos + kPesHeaderSize;
        int end = std::min(start + length, kBlockSize);
        pos = start + length;
        bool audio = id == FAudio && id >= kFirstMpegAudio && id <= kLastMpegAudio;
        bool video = id >= kFirstVideoStream && id <= kLastVideoStream;
        if (!audio && !video && id != kPrivateStream1) continue;
        std::int64_t pts;
        int payload = PesPayload(B, start, end, pts);
        if (payload < 0) continue;
        if (!FClock.Believable(pts)) pts = kNoPts;
        if (video) {
            const std::int64_t title = TitleTime(pts);
            NoteStamp(title);
            NoteVideo(B + payload, end - payload);
            if (FFirstVideoPts == kNoPts) FFirstVideoPts = title;
            if (title != kNoPts && (FLastVideoPts == kNoPts || title > FLastVideoPts)) FLastVideoPts = title;
            if (FVideo && end > payload) {
                FVideo->push_back({B + payload, end - payload, title, 0, FVideoResumes});
                FVideoResumes = false;
            }
        } else if (audio || (payload < end && B[payload] == FAudio)) {
            if (!audio) payload += kPrivateAudioPrefix;
            const std::int64_t title = TitleTime(pts);
            NoteStamp(title);
            if (title != kNoPts && (FLastAudioPts == kNoPts || title > FLastAudioPts)) FLastAudioPts = title;
            if (end > payload) {
                Out.push_back({B + payload, end - payload, title, 0, FAudioResumes});
                FAudioResumes = false;
            }
        } else if (FSubPictures && payload + 1 < end && B[payload] >= kFirstSubPicture &&
                   B[payload] <= kLastSubPicture) {
            FSubPictures->push_back({B + payload + 1, end - payload - 1, TitleTime(pts), B[payload]});
        }
    }
}

void ProgramStreamDemuxer::Parse(const std::uint8_t* Blocks, int Count, std::int64_t First,
                                 std::vector<StreamPayload>& Out) {
    Out.clear();
    if (FVideo) FVideo->clear();
    if (FSubPictures) FSubPictures->clear();
    // Reading went on past damage, anywhere in a unit: what the last navigation pack said of the
    // blocks after it no longer holds.
    if (First != FNextBlock) {
        Resumes();
        FHaveNav = false;
        NoteUnread();
    }
    for (int b = 0; b < Count; ++b) {
        const std::uint8_t* block = Blocks + std::size_t(b) * kBlockSize;
        std::size_t segment = FClock.SegmentOf(First + b);
        if (segment != FClock.Segment()) {
            // Read on into a segment after a stretch of the title that no block holds: that stretch
            // could not be read.
            if (FTimeline && FClock.Segment() != TitleClock::kNoSegment && segment > FClock.Segment() &&
                FTimeline->Map().Segments[segment].MissingBefore > 0) {
                NoteUnread();
                Resumes();
            }
            // The stream jumps where a segment's blocks do not run on from the one before's.
            if (FTimeline && FClock.Segment() != TitleClock::kNoSegment &&
                !FTimeline->Map().Segments[segment].Joined)
                Resumes();
            FClock.Enter(segment);
        }
        if (Follow(block)) ParseBlock(block, Out);
    }
    FNextBlock = First + std::max(Count, 0);
}

} // namespace dvd
