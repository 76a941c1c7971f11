// Loose VOB/VRO files read as one title: every file is demuxed once with libavformat's MPEG
// program-stream demuxer to learn its streams and where its time stamps run and jump. The title's
// segments are the runs of stamps, one going on from one file into the next where the stamps do (a
// disc's title set cut into files of a gigabyte); each file becomes a chapter, starting at the first
// picture it holds.

#include "engine/FFmpegPtr.h"
#include "engine/dvd/BlockTitleReader.h"
#include "engine/dvd/DvdSource.h"
#include "engine/dvd/MediumRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace dvd {
namespace {

// The scan reports its progress after every this many bytes.
constexpr std::int64_t kProgressStepBytes = 256 * 1024;
// A gap between two timestamps of one stream larger than this is a discontinuity, not playing time.
constexpr std::int64_t kMaxTimestampGapTicks = kPtsClock;

int CodecKind(AVCodecID Codec) {
    switch (Codec) {
    case AV_CODEC_ID_AC3:
        return dacAC3;
    case AV_CODEC_ID_MP1:
    case AV_CODEC_ID_MP2:
    case AV_CODEC_ID_MP3:
        return dacMPEG1;
    case AV_CODEC_ID_PCM_DVD:
        return dacLPCM;
    case AV_CODEC_ID_DTS:
        return dacDTS;
    default:
        return -1;
    }
}

// Program-stream ids as the demuxer reports them: MPEG audio and video carry 0x100 above the PES id.
StreamId NormalizeId(int Id) {
    return Id & 0xff;
}

struct AudioFound {
    StreamId Id;
    int Kind;
    int SampleRate;
    int Channels;
};

// A stretch of a file whose time stamps run on: the byte of its first packet, the earliest stamp
// of its reference stream (its first picture shown) and where that stream's last frame ends, in
// 90 kHz ticks.
struct TimestampRun {
    std::int64_t Byte = 0;
    std::int64_t First = 0;
    std::int64_t End = 0;
};

// Follows the stamps of one stream's run. Not every packet carries its presentation stamp: the run
// lasts at least as long as its frames together, from its first frame shown on.
struct RunStamps {
    std::int64_t Byte = 0;
    std::int64_t First = kNoPts; // of the packets whose presentation stamp is given
    std::int64_t FirstOrder = kNoPts;
    std::int64_t End = kNoPts;
    std::int64_t Played = 0;

    void Add(std::int64_t Shown, std::int64_t Order, std::int64_t Length) {
        if (Shown != kNoPts) {
            First = First == kNoPts ? Shown : std::min(First, Shown);
            End = End == kNoPts ? Shown + Length : std::max(End, Shown + Length);
        }
        FirstOrder = FirstOrder == kNoPts ? Order : std::min(FirstOrder, Order);
        Played += Length;
    }
    TimestampRun Run() const {
        const std::int64_t first = First != kNoPts ? First : FirstOrder;
        return {Byte, first, std::max(End != kNoPts ? End : first, first + Played)};
    }
};

struct FileScan {
    std::vector<TimestampRun> Runs; // from the file's first packet on
};

// The files one after another; a partial last block of a file is left out.
// MediumError of a VOB set's title: Block of the files Paths, whose first blocks are Starts; the file
// asked goes to Asked where it is given.
int AskMedium(const std::vector<std::string>& Paths, const std::vector<std::int64_t>& Starts,
              std::int64_t Block, std::string* Asked) {
    const std::size_t f =
        Block < 0 ? 0
                  : static_cast<std::size_t>(std::upper_bound(Starts.begin(), Starts.end(), Block) -
                                             Starts.begin() - 1);
    if (Asked) *Asked = Paths[f];
    return ReadFromMedium(Paths[f], Block < 0 ? -1 : (Block - Starts[f]) * kBlockSize);
}

class VobSetTitleReader final : public BlockTitleReader {
public:
    VobSetTitleReader(std::vector<std::string> Paths, std::vector<std::int64_t> FileStarts,
                      std::int64_t Total, TitleMap Map, TitlePlaces Places)
        : BlockTitleReader(Total, FileStarts, std::move(Map), std::move(Places)), FPaths(std::move(Paths)),
          FFileStarts(std::move(FileStarts)) {}

    ~VobSetTitleReader() override {
        if (FFile >= 0) ::close(FFile);
    }

protected:
    int ReadBlocks(std::int64_t First, int Count, std::uint8_t* Buffer) override {
        int done = 0;
        while (done < Count) {
            std::int64_t at = First + done;
            std::size_t f = static_cast<std::size_t>(
                std::upper_bound(FFileStarts.begin(), FFileStarts.end(), at) - FFileStarts.begin() - 1);
            std::int64_t end = f + 1 < FFileStarts.size() ? FFileStarts[f + 1] : TotalBlocks();
            if (at >= end) break; // a file of no whole block
            if (f != FOpen) {
                if (FFile >= 0) ::close(FFile);
                FOpen = f;
                FFile = ::open(FPaths[f].c_str(), O_RDONLY | O_CLOEXEC);
            }
            // A file of the set that is gone is no damage to pass over: the title cannot be read on.
            if (FFile < 0) return done > 0 ? done : -1;
            int n = static_cast<int>(std::min<std::int64_t>(Count - done, end - at));
            ssize_t got = ::pread(FFile, Buffer + std::size_t(done) * kBlockSize, std::size_t(n) * kBlockSize,
                                  off_t(at - FFileStarts[f]) * kBlockSize);
            if (const int error = errno; got < 0 && SourceGone(error)) return Gone(error);
            // A file shorter than the scan found it is no damage to pass over either.
            if (got == 0 && done == 0) return -1;
            int blocks = got > 0 ? static_cast<int>(got / kBlockSize) : 0;
            done += blocks;
            if (blocks < n) break;
        }
        return done;
    }

    int MediumError(std::int64_t Block) override {
        std::string asked;
        const int error = AskMedium(FPaths, FFileStarts, Block, &asked);
        NoteAsked(asked);
        return error;
    }
    std::function<int(std::int64_t)> MediumAsker() const override {
        return [paths = FPaths, starts = FFileStarts](std::int64_t Block) {
            return AskMedium(paths, starts, Block, nullptr);
        };
    }

private:
    std::vector<std::string> FPaths;
    std::vector<std::int64_t> FFileStarts; // the title's block at which each file starts
    std::size_t FOpen = std::size_t(-1);
    int FFile = -1;
};

class VobSetSource final : public Source {
public:
    bool Scan(const std::vector<std::string>& Paths, const ScanCallbacks& Callbacks, std::string& Error);

    int TitleCount() const override { return 1; }
    const DVDTitleInfo& TitleInfo(int) const override { return FInfo; }
    const TitleStreams& Streams(int) const override { return FStreams; }
    int Lookup() const override { return PlaceLookup()(); }
    std::function<int()> PlaceLookup() const override {
        return [paths = FPaths] {
            for (const std::string& path : paths)
                if (const int error = ReadFromMedium(path, -1); error != 0) return error;
            return 0;
        };
    }
    std::unique_ptr<TitleReader> OpenTitle(int Title, int Angle) override {
        if (Title != 0 || Angle != 0) return nullptr;
        std::vector<std::int64_t> starts;
        std::int64_t blocks = 0;
        for (std::int64_t size : FSizes) {
            starts.push_back(blocks);
            blocks += size / kBlockSize;
        }
        TitlePlaces places;
        places.Record = Damage();
        return std::make_unique<VobSetTitleReader>(FPaths, std::move(starts), blocks, FMap,
                                                   std::move(places));
    }

private:
    // Reports the scan's progress; false when the callback asked to stop.
    bool Report(std::int64_t Done, int FileNumber);
    bool ScanFile(int Index, std::int64_t DoneBefore, FileScan& Result, std::string& Error);
    // Adds the segments of one scanned file whose blocks are [FirstBlock, EndBlock) after those of the
    // files before it; answers where the file's first picture lies in the title (title seconds).
    double AddSegments(const FileScan& File, std::int64_t FirstBlock, std::int64_t EndBlock);

    std::vector<std::string> FPaths;
    std::vector<std::int64_t> FSizes;
    std::int64_t FTotalBytes = 0;
    ScanCallbacks FCallbacks;
    std::map<StreamId, AudioFound> FAudio;
    std::map<StreamId, bool> FSubtitles;
    DVDTitleInfo FInfo{};
    TitleStreams FStreams;
    TitleMap FMap;
};

bool VobSetSource::Report(std::int64_t Done, int FileNumber) {
    PumpMessages();
    if (!FCallbacks.Progress) return true;
    DVDScanProgress progress{};
    // The gauge counts kilobytes, so that sets of several gigabytes fit its 32-bit numbers.
    progress.Maximum = static_cast<std::int32_t>(std::max<std::int64_t>(1, FTotalBytes / 1024));
    progress.Position = static_cast<std::int32_t>(std::min<std::int64_t>(progress.Maximum, Done / 1024));
    CopyText(progress.FileName, sizeof(progress.FileName), FPaths[FileNumber - 1]);
    progress.FileCount = static_cast<std::int32_t>(FPaths.size());
    progress.FileNumber = FileNumber;
    return FCallbacks.Progress(FCallbacks.Context, &progress) != 0;
}

bool VobSetSource::ScanFile(int Index, std::int64_t DoneBefore, FileScan& Result, std::string& Error) {
    const std::string& path = FPaths[Index];
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.c_str(), av_find_input_format("mpeg"), nullptr) < 0) {
        Error = path + " cannot be opened";
        return false;
    }
    ffmpeg::InputFormatPtr format(raw);
    if (avformat_find_stream_info(format.get(), nullptr) < 0) {
        Error = path + " is not an MPEG program stream";
        return false;
    }

    ffmpeg::PacketPtr packet(av_packet_alloc());
    std::map<int, std::int64_t> lastTime; // per stream index, of its last packet, in 90 kHz ticks
    std::map<int, std::vector<RunStamps>> stamps;
    std::int64_t packets = 0;
    std::int64_t nextReport = kProgressStepBytes;
    int err = 0;
    while ((err = av_read_frame(format.get(), packet.get())) >= 0) {
        ++packets;
        const int index = packet->stream_index;
        const AVRational base = format->streams[index]->time_base;
        auto ticks = [&](std::int64_t Value) { return av_rescale_q(Value, base, AVRational{1, kPtsClock}); };
        // Decoding order runs on in the decoding stamps; the pictures show at their presentation ones.
        const std::int64_t order = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
        if (order != AV_NOPTS_VALUE) {
            const std::int64_t byte =
                packet->pos >= 0 ? packet->pos : (format->pb ? avio_tell(format->pb) : 0);
            std::vector<RunStamps>& own = stamps[index];
            auto last = lastTime.find(index);
            const std::int64_t gap = last == lastTime.end() ? 0 : StampDifference(ticks(order), last->second);
            if (last == lastTime.end() || gap < 0 || gap > kMaxTimestampGapTicks) own.push_back({byte});
            own.back().Add(packet->pts != AV_NOPTS_VALUE ? ticks(packet->pts) : kNoPts, ticks(order),
                           ticks(std::max<std::int64_t>(packet->duration, 0)));
            lastTime[index] = ticks(order);
        }
        av_packet_unref(packet.get());
        std::int64_t pos = format->pb ? avio_tell(format->pb) : 0;
        if (pos >= nextReport) {
            nextReport = pos + kProgressStepBytes;
            if (!Report(DoneBefore + pos, Index + 1)) {
                Error = "the scan was stopped";
                return false;
            }
        }
    }
    if (packets == 0) {
        Error = path + " holds no MPEG program stream packets";
        return false;
    }

    std::map<int, std::vector<TimestampRun>> runs;
    for (const auto& [index, streamStamps] : stamps)
        for (const RunStamps& run : streamStamps)
            runs[index].push_back(run.Run());
    // The title's time is the video stream's when there is one, else the longest stream's; its stamps
    // tell where the file's runs start and end.
    double longest = 0;
    bool video = false;
    int reference = -1;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* st = format->streams[i];
        double length = 0;
        for (const TimestampRun& run : runs[int(i)])
            length += SecondsOf(run.End - run.First);
        const bool isVideo = st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && length > 0;
        if ((isVideo && (!video || length > longest)) || (!video && !isVideo && length > longest)) {
            longest = length;
            reference = int(i);
            video = video || isVideo;
        }
        StreamId id = NormalizeId(st->id);
        if (st->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            int kind = CodecKind(st->codecpar->codec_id);
            if (kind >= 0 && st->codecpar->sample_rate > 0 && !FAudio.count(id))
                FAudio[id] = {id, kind, st->codecpar->sample_rate, st->codecpar->ch_layout.nb_channels};
        } else if (st->codecpar->codec_id == AV_CODEC_ID_DVD_SUBTITLE) {
            FSubtitles[id] = true;
        }
    }
    if (reference >= 0) Result.Runs = runs[reference];
    // A run starts where the first of the streams starts again after the run before.
    for (std::size_t r = 1; r < Result.Runs.size(); ++r)
        for (const auto& [index, streamRuns] : runs)
            for (std::size_t k = 1; k < streamRuns.size(); ++k)
                if (streamRuns[k].Byte > Result.Runs[r - 1].Byte && streamRuns[k].Byte < Result.Runs[r].Byte)
                    Result.Runs[r].Byte = streamRuns[k].Byte;
    return true;
}

bool VobSetSource::Scan(const std::vector<std::string>& Paths, const ScanCallbacks& Callbacks,
                        std::string& Error) {
    FPaths = Paths;
    FCallbacks = Callbacks;
    if (FPaths.empty()) {
        Error = "no VOB files";
        return false;
    }
    for (const std::string& path : FPaths) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            Error = LookupFailure(path, errno);
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            Error = path + " is not a file";
            return false;
        }
        FSizes.push_back(st.st_size);
        FTotalBytes += st.st_size;
    }

    if (FCallbacks.Show) FCallbacks.Show(FCallbacks.Context);
    std::vector<FileScan> files(FPaths.size());
    std::int64_t done = 0;
    bool ok = true;
    for (std::size_t i = 0; ok && i < FPaths.size(); ++i) {
        ok = Report(done, static_cast<int>(i + 1));
        if (!ok) Error = "the scan was stopped";
        ok = ok && ScanFile(static_cast<int>(i), done, files[i], Error);
        done += FSizes[i];
    }
    ok = ok && Report(FTotalBytes, static_cast<int>(FPaths.size()));
    if (FCallbacks.Close) FCallbacks.Close(FCallbacks.Context);
    if (!ok) {
        if (Error.empty()) Error = "the scan was stopped";
        return false;
    }
    std::string media;
    for (const std::string& path : FPaths)
        media += MediaStamp(path) + "\n";
    OpenedOn(media);

    // Audio streams in the order a disc numbers them: by stream number, then by format.
    std::vector<AudioFound> audio;
    for (const auto& [id, found] : FAudio)
        audio.push_back(found);
    std::stable_sort(audio.begin(), audio.end(), [](const AudioFound& a, const AudioFound& b) {
        return (a.Id & 7) != (b.Id & 7) ? (a.Id & 7) < (b.Id & 7) : a.Id < b.Id;
    });
    for (const AudioFound& a : audio) {
        if (FInfo.AudioCount == kMaxTitleAudioStreams) break;
        DVDAudioStreamInfo& s = FInfo.Audio[FInfo.AudioCount++];
        s.Codec = a.Kind;
        s.SampleRate = a.SampleRate;
        s.Channels = static_cast<std::uint8_t>(a.Channels);
        FStreams.Audio.push_back(a.Id);
    }
    for (const auto& [id, present] : FSubtitles) {
        if (FInfo.SubtitleCount == kMaxTitleSubtitleStreams) break;
        FInfo.SubtitleCount++;
        FStreams.Subtitles.push_back(id);
    }
    FInfo.AngleCount = 1;
    std::int64_t firstBlock = 0;
    std::vector<double> chapterStarts;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::int64_t endBlock = firstBlock + FSizes[i] / kBlockSize;
        chapterStarts.push_back(AddSegments(files[i], firstBlock, endBlock));
        firstBlock = endBlock;
    }
    const MapSegment* last = FMap.Segments.empty() ? nullptr : &FMap.Segments.back();
    FInfo.Duration = last ? last->Start + last->Duration : 0;
    for (std::size_t c = 0; c < chapterStarts.size() && FInfo.ChapterCount < kMaxTitleChapters; ++c) {
        const double end = c + 1 < chapterStarts.size() ? chapterStarts[c + 1] : FInfo.Duration;
        FInfo.ChapterLengths[FInfo.ChapterCount++] = std::max(0.0, end - chapterStarts[c]);
    }
    return true;
}

double VobSetSource::AddSegments(const FileScan& File, std::int64_t FirstBlock, std::int64_t EndBlock) {
    std::vector<TimestampRun> runs = File.Runs;
    const double titleEnd =
        FMap.Segments.empty() ? 0 : FMap.Segments.back().Start + FMap.Segments.back().Duration;
    // A file without stamps is one segment that starts where the title stands, its start read when needed.
    if (runs.empty()) {
        MapSegment segment;
        segment.Start = titleEnd;
        segment.FirstBlock = FirstBlock;
        segment.EndBlock = EndBlock;
        if (EndBlock > FirstBlock) FMap.Segments.push_back(std::move(segment));
        return titleEnd;
    }
    double fileStart = titleEnd;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const TimestampRun& run = runs[r];
        const std::int64_t first =
            r == 0 ? FirstBlock : std::min(EndBlock, FirstBlock + run.Byte / kBlockSize);
        const std::int64_t end =
            r + 1 == runs.size() ? EndBlock : std::min(EndBlock, FirstBlock + runs[r + 1].Byte / kBlockSize);
        MapSegment* before = FMap.Segments.empty() ? nullptr : &FMap.Segments.back();
        // The file's first run goes on from the run before it when the stamps do: one segment over
        // the join, on one clock.
        const bool goesOn =
            r == 0 && before && before->StartPts != kNoPts &&
            std::llabs(StampDifference(run.First, before->StartPts + TicksOf(before->Duration))) <=
                kMaxTimestampGapTicks;
        if (goesOn) {
            before->EndBlock = end;
            before->Duration =
                std::max(before->Duration, SecondsOf(StampDifference(run.End, before->StartPts)));
            fileStart = before->Start + SecondsOf(StampDifference(run.First, before->StartPts));
            continue;
        }
        MapSegment segment;
        segment.Start = before ? before->Start + before->Duration : 0;
        segment.FirstBlock = first;
        segment.EndBlock = end;
        segment.StartPts = run.First;
        segment.Duration = std::max(0.0, SecondsOf(StampDifference(run.End, run.First)));
        if (r == 0) fileStart = segment.Start;
        if (segment.EndBlock > segment.FirstBlock) FMap.Segments.push_back(std::move(segment));
    }
    return fileStart;
}

} // namespace

std::unique_ptr<Source> OpenVobSetSource(const std::vector<std::string>& Paths,
                                         const ScanCallbacks& Callbacks, std::string& Error) {
    ffmpeg::KeepQuiet();
    auto source = std::make_unique<VobSetSource>();
    if (!source->Scan(Paths, Callbacks, Error)) return nullptr;
    return source;
}

} // namespace dvd
