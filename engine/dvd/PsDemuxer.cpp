#include "engine/dvd/PsDemuxer.h"

#include "engine/dvd/NavPack.h"

#include <algorithm>
#include <cstring>

namespace dvd {
namespace {

constexpr std::uint8_t kPackStart = 0xba;
constexpr std::uint8_t kProgramEnd = 0xb9;
constexpr std::uint8_t kPrivateStream1 = 0xbd;
constexpr std::uint8_t kFirstMpegAudio = 0xc0;
constexpr std::uint8_t kLastMpegAudio = 0xdf;
constexpr std::uint8_t kFirstVideo = 0xe0;
constexpr std::uint8_t kLastVideo = 0xef;
constexpr std::uint8_t kSequenceHeader = 0xb3;

// An MPEG-2 pack header is 14 bytes plus stuffing, an MPEG-1 one 12 bytes.
constexpr int kMpeg2PackHeader = 14;
constexpr int kMpeg1PackHeader = 12;
constexpr int kPesHeaderSize = 6; // start code, stream id, length
// Audio of private stream 1 carries a sub-stream number, a frame count and a two-byte pointer to
// the first access unit before its data; LPCM's own three-byte header stays with the data, where
// the decoder reads it.
constexpr int kPrivateAudioPrefix = 4;
constexpr int kMaxMpeg1Stuffing = 16;
// Sub-pictures are the sub-streams 0x20-0x3f of private stream 1, after a one-byte sub-stream number.
constexpr std::uint8_t kFirstSubPicture = 0x20;
constexpr std::uint8_t kLastSubPicture = 0x3f;

bool StartCode(const std::uint8_t* B) {
    return B[0] == 0 && B[1] == 0 && B[2] == 1;
}

std::int64_t ReadPts(const std::uint8_t* B) {
    return (std::int64_t((B[0] >> 1) & 7) << 30) | (std::int64_t(B[1]) << 22) |
           (std::int64_t(B[2] >> 1) << 15) | (std::int64_t(B[3]) << 7) | (B[4] >> 1);
}

// The offset of the data after the PES header that starts at Pos (the byte after the packet
// length), with its time stamp; -1 when the header is malformed.
int PesPayload(const std::uint8_t* B, int Pos, int End, std::int64_t& Pts) {
    Pts = kNoPts;
    if (Pos >= End) return -1;
    if ((B[Pos] & 0xc0) == 0x80) { // MPEG-2
        if (Pos + 3 > End) return -1;
        int flags = B[Pos + 1];
        int length = B[Pos + 2];
        int payload = Pos + 3 + length;
        if (payload > End) return -1;
        if ((flags & 0x80) && length >= 5) Pts = ReadPts(B + Pos + 3);
        return payload;
    }
    // MPEG-1: stuffing, an optional buffer size, then the time stamps.
    for (int n = 0; Pos < End && B[Pos] == 0xff && n < kMaxMpeg1Stuffing; ++n)
        ++Pos;
    if (Pos < End && (B[Pos] & 0xc0) == 0x40) Pos += 2;
    if (Pos >= End) return -1;
    if ((B[Pos] & 0xe0) == 0x20) {
        if (Pos + 5 > End) return -1;
        Pts = ReadPts(B + Pos);
        Pos += (B[Pos] & 0x10) ? 10 : 5;
    } else if (B[Pos] == 0x0f) {
        ++Pos;
    } else {
        return -1;
    }
    return Pos <= End ? Pos : -1;
}

void FrameRate(int Code, int& Numerator, int& Denominator) {
    static const int Rates[][2] = {{0, 0},  {24000, 1001}, {24, 1},       {25, 1}, {30000, 1001},
                                   {30, 1}, {50, 1},       {60000, 1001}, {60, 1}};
    if (Code < 1 || Code > 8) Code = 3;
    Numerator = Rates[Code][0];
    Denominator = Rates[Code][1];
}

} // namespace

double DvdTimeSeconds(const dvd_time_t& Time) {
    auto bcd = [](std::uint8_t Value) { return (Value >> 4) * 10 + (Value & 0x0f); };
    // The two high bits of the frame byte give the frame rate: 1 is 25 frames a second, 3 is 30000/1001.
    double fps = 0;
    switch (Time.frame_u >> 6) {
    case 1:
        fps = 25.0;
        break;
    case 3:
        fps = 30000.0 / 1001.0;
        break;
    }
    double s = bcd(Time.hour) * 3600.0 + bcd(Time.minute) * 60.0 + bcd(Time.second);
    if (fps > 0) s += bcd(Time.frame_u & 0x3f) / fps;
    return s;
}

void ProgramStreamDemuxer::SetTitle(std::vector<TitleSegment> Segments, double Duration) {
    FClock.SetTitle(std::move(Segments), Duration);
}

void ProgramStreamDemuxer::StartAt(std::int64_t Block, std::int64_t SegmentStart) {
    SettlePending();
    FNextBlock = Block;
    FClock.Enter(FClock.SegmentOf(Block));
    if (SegmentStart != kNoPts) FClock.Anchor(SegmentStart, 0, -1);
}

void ProgramStreamDemuxer::Anchor(std::int64_t Raw, std::int64_t Offset, int VobId) {
    FClock.Anchor(Raw, Offset, VobId);
    SettlePending();
}

void ProgramStreamDemuxer::SettlePending() {
    if (FPending.empty()) return;
    // No navigation pack and no picture set the segment's clock: its first stamp starts it.
    if (!FClock.Set()) FClock.Anchor(FPending.front().Raw, 0, -1);
    for (const PendingStamp& p : FPending)
        (*p.List)[p.Index].Pts = FClock.Title(p.Raw);
    FPending.clear();
}

void ProgramStreamDemuxer::Add(std::vector<StreamPayload>& Into, StreamPayload Payload, std::int64_t Raw) {
    if (Raw != kNoPts && FClock.Set()) Payload.Pts = FClock.Title(Raw);
    Into.push_back(Payload);
    if (Raw != kNoPts && !FClock.Set()) FPending.push_back({&Into, Into.size() - 1, Raw});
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
            FNavTime = {true, nav.StartPts, nav.CellElapsed, nav.VobId};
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
        if (!StartCode(Data + i) || Data[i + 3] != kSequenceHeader) continue;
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
    if (!StartCode(B) || B[3] != kPackStart) return;
    int pos;
    if ((B[4] & 0xc0) == 0x40)
        pos = kMpeg2PackHeader + (B[13] & 7);
    else if ((B[4] & 0xf0) == 0x20)
        pos = kMpeg1PackHeader;
    else
        return;
    FClock.NoteScr(PackClock(B));
    if (FNavTime.Seen) {
        if (FStreamStart == kNoPts) FStreamStart = FNavTime.StartPtm;
        // A navigation pack says where its unit starts in the cell: the clock of a segment entered.
        if (!FClock.Set() && FClock.Believable(FNavTime.StartPtm))
            Anchor(FNavTime.StartPtm, FNavTime.CellElapsed, FNavTime.VobId);
        FClock.NoteVob(FNavTime.VobId);
        FNavTime.Seen = false;
    }
    while (pos + kPesHeaderSize <= kBlockSize && StartCode(B + pos)) {
        std::uint8_t id = B[pos + 3];
        if (id == kProgramEnd || id == kPackStart) break;
        int length = (B[pos + 4] << 8) | B[pos + 5];
        int start = pos + kPesHeaderSize;
        int end = std::min(start + length, kBlockSize);
        pos = start + length;
        bool audio = id == FAudio && id >= kFirstMpegAudio && id <= kLastMpegAudio;
        bool video = id >= kFirstVideo && id <= kLastVideo;
        if (!audio && !video && id != kPrivateStream1) continue;
        std::int64_t pts;
        int payload = PesPayload(B, start, end, pts);
        if (payload < 0) continue;
        if (!FClock.Believable(pts)) pts = kNoPts;
        if (video) {
            // Where the packs carry no times, the segment's first picture is its start.
            if (!FClock.Set() && pts != kNoPts) Anchor(pts, 0, -1);
            if (FStreamStart == kNoPts) FStreamStart = pts;
            std::int64_t title = pts == kNoPts ? kNoPts : FClock.Title(pts);
            NoteVideo(B + payload, end - payload);
            if (FFirstVideoPts == kNoPts) FFirstVideoPts = title;
            if (FVideo && end > payload) FVideo->push_back({B + payload, end - payload, title});
        } else if (audio) {
            if (end > payload) Add(Out, {B + payload, end - payload, kNoPts}, pts);
        } else if (payload < end && B[payload] == FAudio) {
            payload += kPrivateAudioPrefix;
            if (end > payload) Add(Out, {B + payload, end - payload, kNoPts}, pts);
        } else if (FSubPictures && payload + 1 < end && B[payload] >= kFirstSubPicture &&
                   B[payload] <= kLastSubPicture) {
            Add(*FSubPictures, {B + payload + 1, end - payload - 1, kNoPts, B[payload]}, pts);
        }
    }
}

void ProgramStreamDemuxer::Parse(const std::uint8_t* Blocks, int Count, std::int64_t First,
                                 std::vector<StreamPayload>& Out) {
    Out.clear();
    if (FVideo) FVideo->clear();
    if (FSubPictures) FSubPictures->clear();
    for (int b = 0; b < Count; ++b) {
        const std::uint8_t* block = Blocks + std::size_t(b) * kBlockSize;
        std::size_t segment = FClock.SegmentOf(First + b);
        if (segment != FClock.Segment()) {
            // What waits for the clock of the segment being left takes the clock it can get.
            SettlePending();
            FClock.Enter(segment);
        }
        if (Follow(block)) ParseBlock(block, Out);
        FNavTime.Seen = false;
    }
    FNextBlock = First + std::max(Count, 0);
    SettlePending();
}

} // namespace dvd
