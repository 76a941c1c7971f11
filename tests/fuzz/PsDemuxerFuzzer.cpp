// A VOB file's blocks through the program-stream demuxer of a conversion run: the payloads of each
// kind of audio stream it picks with their title times, as a title of two segments gives them, and
// that audio decoded, with the gaps its times open filled.
#include "engine/dvd/AudioDecoder.h"
#include "engine/dvd/PsDemuxer.h"
#include "tests/engine/dvd/MemoryTitle.h"

#include <cstring>
#include <vector>

namespace {

// The title the blocks stand for: a minute, its second segment starting halfway through the blocks.
constexpr double kTitleSeconds = 60.0;
constexpr double kSecondSegmentSeconds = 30.0;
// One audio stream of each kind the demuxer picks: AC-3, DTS, LPCM and MPEG audio.
constexpr dvd::StreamId kAudioStreams[] = {0x80, 0x88, 0xa0, 0xc0};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const int count = static_cast<int>((Size + dvd::kBlockSize - 1) / dvd::kBlockSize);
    std::vector<std::uint8_t> blocks(std::size_t(count) * dvd::kBlockSize + dvd::kDecoderInputPadding);
    if (Size > 0) std::memcpy(blocks.data(), Data, Size);
    // The title's blocks as a reader gives them, for the clock that finds where each segment starts.
    testdvd::MemoryTitle title(
        std::vector<std::uint8_t>(blocks.begin(), blocks.begin() + std::ptrdiff_t(count) * dvd::kBlockSize),
        testdvd::SegmentMap({{0, 0.0}, {count / 2, kSecondSegmentSeconds}}, count, kTitleSeconds));
    dvd::TitleTimeline timeline(title, 0);
    for (dvd::StreamId audio : kAudioStreams) {
        dvd::ProgramStreamDemuxer demuxer(audio);
        demuxer.SetTitle(&timeline, kTitleSeconds);
        std::vector<dvd::StreamPayload> payloads, video, subPictures;
        demuxer.SetVideoOutput(&video);
        demuxer.SetSubPictureOutput(&subPictures);
        demuxer.Parse(blocks.data(), count, 0, payloads);
        dvd::AudioDecoder decoder;
        if (!decoder.Open(audio, 1.0)) continue;
        dvd::PcmSamples samples;
        bool decoded = true;
        for (const dvd::StreamPayload& p : payloads)
            if (decoded) decoded = decoder.Decode(p.Data, p.Size, p.Pts, samples);
        if (decoded) decoder.Flush(samples);
    }
    return 0;
}
