#pragma once
// The damaged-title stand-in with a stream a run can decode, and a source of it: each unit a second,
// its navigation pack first, then the second's 25 pictures (one small MPEG-2 picture each) among its
// sound (LPCM, 48 kHz stereo, 8 ms a block). A cell's sound may end early (clips encoded apart: the
// stamps step where the cells join) and pictures may be left out (a still picture); such blocks are
// padding packs, as a muxer writes. Every reader the source hands out fails on the same stretches,
// counts its failed reads with the others', keeps what it finds in the source's record and is served
// the blocks read before from the source's cache.

#include "DamagedTitle.h"
#include "engine/dvd/DvdSource.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace testdvd {

constexpr std::int64_t kStreamPictures = 25;     // a second
constexpr std::int64_t kStreamSoundBlocks = 125; // a second, of 8 ms each
constexpr std::int64_t kStreamSoundFrames = 384; // a block's
constexpr int kStreamRate = 48000;
// Blocks of a unit: its navigation pack, then a picture and five blocks of sound, in turn.
constexpr std::int64_t kStreamUnit = 1 + kStreamPictures + kStreamSoundBlocks;
constexpr std::int64_t kPicturePeriod = 6;
constexpr int kStreamSoundId = 0xa0;

// How the stream strays from a plain one.
struct StreamShape {
    std::vector<double> SoundShort; // per cell: seconds its sound ends before its end
    double StillFrom = -1;          // title seconds from which no new picture comes...
    double StillTo = -1;            // ...up to here
};

// One MPEG-2 intra picture of 32 x 32 grey pixels with its sequence header, coded once.
inline const std::vector<std::uint8_t>& GreyPicture() {
    static const std::vector<std::uint8_t> picture = [] {
        std::vector<std::uint8_t> out;
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG2VIDEO);
        AVCodecContext* c = codec ? avcodec_alloc_context3(codec) : nullptr;
        AVFrame* frame = av_frame_alloc();
        AVPacket* packet = av_packet_alloc();
        if (c && frame && packet) {
            c->width = 32;
            c->height = 32;
            c->time_base = {1, int(kStreamPictures)};
            c->framerate = {int(kStreamPictures), 1};
            c->pix_fmt = AV_PIX_FMT_YUV420P;
            c->gop_size = 0;
            frame->format = c->pix_fmt;
            frame->width = c->width;
            frame->height = c->height;
            if (avcodec_open2(c, codec, nullptr) == 0 && av_frame_get_buffer(frame, 0) == 0) {
                for (int p = 0; p < 3; ++p)
                    for (int y = 0; y < (p ? 16 : 32); ++y)
                        std::memset(frame->data[p] + y * frame->linesize[p], 128, p ? 16 : 32);
                frame->pts = 0;
                avcodec_send_frame(c, frame);
                avcodec_send_frame(c, nullptr);
                if (avcodec_receive_packet(c, packet) == 0)
                    out.assign(packet->data, packet->data + packet->size);
            }
        }
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&c);
        return out;
    }();
    return picture;
}

// A PES packet of Id after the pack header of Block, its time stamp Pts, its data Prefix and Data; a
// padding packet takes the rest of the block.
inline void PutPes(std::uint8_t* Block, std::uint8_t Id, std::int64_t Pts,
                   const std::vector<std::uint8_t>& Prefix, const std::uint8_t* Data, std::size_t Size) {
    constexpr int kPackHeader = 14, kPesHeader = 14, kPaddingHeader = 6;
    std::uint8_t* p = Block + kPackHeader;
    const int length = 8 + int(Prefix.size() + Size);
    p[0] = 0, p[1] = 0, p[2] = 1, p[3] = Id;
    p[4] = std::uint8_t(length >> 8), p[5] = std::uint8_t(length);
    p[6] = 0x81, p[7] = 0x80, p[8] = 5;
    p[9] = std::uint8_t(0x21 | ((Pts >> 29) & 0x0e));
    p[10] = std::uint8_t(Pts >> 22);
    p[11] = std::uint8_t(((Pts >> 14) & 0xfe) | 1);
    p[12] = std::uint8_t(Pts >> 7);
    p[13] = std::uint8_t(((Pts << 1) & 0xfe) | 1);
    std::memcpy(p + kPesHeader, Prefix.data(), Prefix.size());
    std::memcpy(p + kPesHeader + Prefix.size(), Data, Size);
    std::uint8_t* padding = p + 6 + length;
    const int rest = int(Block + dvd::kBlockSize - padding) - kPaddingHeader;
    padding[0] = 0, padding[1] = 0, padding[2] = 1, padding[3] = 0xbe;
    padding[4] = std::uint8_t(rest >> 8), padding[5] = std::uint8_t(rest);
    std::memset(padding + kPaddingHeader, 0xff, std::size_t(rest));
}

// A padding pack: what a muxer writes where a stream has nothing.
inline void PutPadding(std::uint8_t* Block, std::int64_t Scr) {
    PutPackHeader(Block, Scr);
    std::uint8_t* p = Block + 14;
    const int length = dvd::kBlockSize - 14 - 6;
    p[0] = 0, p[1] = 0, p[2] = 1, p[3] = 0xbe;
    p[4] = std::uint8_t(length >> 8), p[5] = std::uint8_t(length);
    std::memset(p + 6, 0xff, std::size_t(length));
}

// The blocks of a unit after its navigation pack, shaped by Shape, in cells CellSeconds long.
inline UnitFiller StreamFiller(StreamShape Shape, std::int64_t CellSeconds) {
    return [Shape, CellSeconds](std::size_t Cell, std::int64_t Second, std::int64_t Index, std::uint8_t* B) {
        const std::int64_t base = DamagedTitle::CellStartPts(Cell) + Second * 90000;
        const std::int64_t slot = Index - 1;
        const std::int64_t scr = base + slot * 90000 / kStreamUnit;
        if (slot % kPicturePeriod == 0) {
            const std::int64_t picture = slot / kPicturePeriod;
            const double at =
                double(std::int64_t(Cell) * CellSeconds + Second) + double(picture) / kStreamPictures;
            if (at >= Shape.StillFrom && at < Shape.StillTo) return PutPadding(B, scr);
            PutPackHeader(B, scr);
            const std::vector<std::uint8_t>& data = GreyPicture();
            return PutPes(B, 0xe0, base + picture * (90000 / kStreamPictures), {}, data.data(), data.size());
        }
        const std::int64_t sound = slot - slot / kPicturePeriod - 1;
        const double into = double(Second) + double(sound) / kStreamSoundBlocks;
        const double shortBy = Cell < Shape.SoundShort.size() ? Shape.SoundShort[Cell] : 0.0;
        if (into >= double(CellSeconds) - shortBy - 1e-9) return PutPadding(B, scr);
        PutPackHeader(B, scr);
        // Sub-stream, frames, first access unit, then LPCM's own header: 16 bits, 48 kHz, stereo.
        const std::vector<std::uint8_t> prefix = {std::uint8_t(kStreamSoundId), 1, 0, 4, 0x0c, 0x01, 0x80};
        std::vector<std::uint8_t> samples(std::size_t(kStreamSoundFrames) * 4);
        for (std::size_t i = 0; i < samples.size(); i += 2) // a quiet hum, big-endian
            samples[i] = std::uint8_t(((i / 4) % 64 < 32) ? 0x02 : 0xfd);
        PutPes(B, 0xbd, base + sound * (90000 * kStreamSoundFrames / kStreamRate), prefix, samples.data(),
               samples.size());
    };
}

// A source of one such title, Seconds long in cells of CellSeconds (a chapter each), on a disc whose
// Bad stretches cannot be read; DiscSector: the disc's sector of its first block (-1: not known).
class DamagedSource final : public dvd::Source {
public:
    DamagedSource(int Seconds, int CellSeconds, std::vector<BadStretch> Bad, StreamShape Shape = {},
                  std::int64_t DiscSector = -1)
        : FSeconds(Seconds), FCellSeconds(CellSeconds), FBad(std::move(Bad)), FShape(std::move(Shape)),
          FDiscSector(DiscSector) {
        FInfo.Duration = Seconds;
        FInfo.AngleCount = 1;
        for (int at = 0; at < Seconds; at += CellSeconds)
            FInfo.ChapterLengths[FInfo.ChapterCount++] = std::min(CellSeconds, Seconds - at);
        FInfo.AudioCount = 1;
        FInfo.Audio[0].Codec = dacLPCM;
        FInfo.Audio[0].SampleRate = kStreamRate;
        FInfo.Audio[0].Channels = 2;
        FStreams.Audio = {kStreamSoundId};
    }

    std::int64_t FailedReads() const { return *FFailed; }
    // Called on every failed read of every reader (by its reading thread).
    std::function<void()> OnFailedRead;
    // Asked before every read of every reader, as DamagedTitle::Watch, and the error of a source told
    // gone. The blocks read are kept in the source's cache, as the system keeps a file's pages.
    std::function<int(std::int64_t First, int Count)> Watch;
    int GoneError = ENODEV;
    // The source opened on the media Media: offered what the last open of them found unreadable.
    using dvd::Source::OpenedOn;
    // The title's map names the unit of every moment so many seconds into a cell, as a disc's time map
    // does (0: it names none). Set before a title is opened.
    std::int64_t TimePointSeconds = 0;
    std::int64_t Blocks() const { return std::int64_t(FSeconds) * kStreamUnit; }

    int TitleCount() const override { return 1; }
    const DVDTitleInfo& TitleInfo(int) const override { return FInfo; }
    const dvd::TitleStreams& Streams(int) const override { return FStreams; }
    std::unique_ptr<dvd::TitleReader> OpenTitle(int Title, int Angle) override {
        if (Title != 0 || Angle != 0) return nullptr;
        std::vector<std::int64_t> cells;
        for (std::int64_t at = 0; at < FSeconds; at += FCellSeconds)
            cells.push_back(at * kStreamUnit);
        dvd::TitlePlaces places;
        places.Record = Damage();
        places.DiscSector = FDiscSector;
        auto title =
            std::make_unique<DamagedTitle>(Blocks(), kStreamUnit, true, FBad, cells, places,
                                           StreamFiller(FShape, FCellSeconds), FFailed, TimePointSeconds);
        title->OnFailedRead = OnFailedRead;
        title->Watch = Watch;
        title->GoneError = GoneError;
        title->Cache = FCache;
        return title;
    }

private:
    int FSeconds, FCellSeconds;
    std::vector<BadStretch> FBad;
    StreamShape FShape;
    std::int64_t FDiscSector;
    DVDTitleInfo FInfo{};
    dvd::TitleStreams FStreams;
    std::shared_ptr<std::atomic<std::int64_t>> FFailed = std::make_shared<std::atomic<std::int64_t>>(0);
    std::shared_ptr<BlockCache> FCache = std::make_shared<BlockCache>();
};

} // namespace testdvd
