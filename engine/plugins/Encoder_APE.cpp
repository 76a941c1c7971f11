// The APE plug-in: lossless 16-bit stereo files of the APE format (file version 3.99) at the
// source's rate, coded by our own frame coder at the compression level the settings name, with the
// tags as an APEv2 tag at the end or an ID3v2 tag in front.
//
// The file's header and seek table precede the frames and depend on how many there are, which is
// known only at the end; the coded frames wait in an anonymous temporary file until then.
//
// Every frame starts the coder afresh, so frames are coded side by side on worker threads (up to
// four at a time, fewer on a machine with fewer cores) and stored in their order as they come back.
#include "engine/plugins/ApeCodec.h"
#include "engine/plugins/OutputFile.h"
#include "engine/plugins/PluginBase.h"
#include "engine/plugins/TagWriters.h"
#include "platform/core/SystemErrorText.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <thread>

namespace plugin {
namespace {

enum : int32_t { kTagKind = 0, kLevel = 1 };
enum : int32_t { kTagApe = 0, kTagId3 = 1 };
constexpr int kChannels = 2;
constexpr int kBitsPerSample = 16;
constexpr uint32_t kDescriptorSize = 52;
constexpr uint32_t kHeaderSize = 24;
constexpr uint16_t kFlagCreateWaveHeader = 32; // no stored RIFF header: decoders make their own
constexpr size_t kCopyChunk = 1 << 16;
constexpr size_t kMostFramesInFlight = 4;

struct TempFileCloser {
    void operator()(FILE* F) const { std::fclose(F); }
};

class ApeEncoder : public AudioEncoder {
public:
    AudioFormatDesc Open(const OpenRequest& R) override {
        const Params& p = R.Settings;
        FLevel = p.Get(kLevel);
        int32_t tagKind = p.Get(kTagKind);
        if (!ApeLevelValid(FLevel) || (tagKind != kTagApe && tagKind != kTagId3))
            throw EncoderError("the APE settings are not valid");
        FRate = R.Input.SampleRate;
        FBlocksPerFrame = ApeBlocksPerFrame(FLevel);
        FFile = std::make_unique<OutputFile>(R.Path);
        FFrames.reset(std::tmpfile());
        if (!FFrames) throw EncoderError("no temporary file for the APE frames");
        if (tagKind == kTagId3)
            FFile->Write(Id3v2Tag(R.TagTexts));
        else
            FApeTag = ApeTag(R.TagTexts);
        FPending.reserve(size_t(FBlocksPerFrame) * kChannels);
        return Format16(kLayoutInterleaved, FRate, kChannels);
    }

    void Encode(const SampleView& S) override {
        const size_t frameSamples = size_t(FBlocksPerFrame) * kChannels;
        const int16_t* in = S.Interleaved;
        size_t left = size_t(S.Frames) * kChannels;
        while (left > 0) {
            size_t take = std::min(left, frameSamples - FPending.size());
            FPending.insert(FPending.end(), in, in + take);
            in += take;
            left -= take;
            if (FPending.size() == frameSamples) CodeFrame();
        }
    }

    void Finish() override {
        uint32_t finalBlocks = uint32_t(FPending.size() / kChannels);
        if (!FPending.empty()) CodeFrame();
        while (!FCoding.empty())
            StoreOldestFrame();
        if (FFrameSizes.empty())
            finalBlocks = 0;
        else if (finalBlocks == 0)
            finalBlocks = uint32_t(FBlocksPerFrame);

        const uint32_t frameCount = uint32_t(FFrameSizes.size());
        const uint32_t seekTableSize = frameCount * 4;
        ByteBuffer head;
        head.Text("MAC ").U16LE(kApeFileVersion).U16LE(0);
        head.U32LE(kDescriptorSize).U32LE(kHeaderSize).U32LE(seekTableSize).U32LE(0);
        head.U32LE(uint32_t(FDataSize)).U32LE(uint32_t(FDataSize >> 32)).U32LE(0);
        for (int i = 0; i < 16; ++i)
            head.U8(0); // no MD5 of the data
        head.U16LE(uint16_t(FLevel)).U16LE(kFlagCreateWaveHeader).U32LE(uint32_t(FBlocksPerFrame));
        head.U32LE(finalBlocks)
            .U32LE(frameCount)
            .U16LE(kBitsPerSample)
            .U16LE(kChannels)
            .U32LE(uint32_t(FRate));
        // Frame positions count from the descriptor, whatever tag is in front of it.
        uint64_t position = kDescriptorSize + kHeaderSize + seekTableSize;
        for (size_t size : FFrameSizes) {
            head.U32LE(uint32_t(position));
            position += size;
        }
        FFile->Write(head.Data());

        std::rewind(FFrames.get());
        std::vector<uint8_t> chunk(kCopyChunk);
        for (uint64_t copied = 0; copied < FDataSize;) {
            size_t n = std::fread(chunk.data(), 1, chunk.size(), FFrames.get());
            if (n == 0) throw EncoderError("the APE frames could not be read back");
            FFile->Write(chunk.data(), n);
            copied += n;
        }
        FFile->Write(FApeTag);
        FFile->Close();
    }

private:
    // Hands the pending samples to a worker; when every worker is busy, first stores the oldest frame.
    void CodeFrame() {
        if (FCoding.size() >= MaxFramesInFlight()) StoreOldestFrame();
        FCoding.push_back(std::async(std::launch::async, [samples = std::move(FPending), level = FLevel] {
            return EncodeApeFrame(samples.data(), int(samples.size() / kChannels), kChannels, level);
        }));
        FPending = {};
        FPending.reserve(size_t(FBlocksPerFrame) * kChannels);
    }

    void StoreOldestFrame() {
        std::vector<uint8_t> frame = FCoding.front().get();
        FCoding.pop_front();
        if (std::fwrite(frame.data(), 1, frame.size(), FFrames.get()) != frame.size())
            throw EncoderError(std::string("the APE frames could not be stored: ") + SystemErrorText(errno));
        FFrameSizes.push_back(frame.size());
        FDataSize += frame.size();
    }

    // Each frame in flight holds about 5 MB; past four the machine's other work (the decoding that
    // feeds us) gains more from the cores than we do.
    static size_t MaxFramesInFlight() {
        return std::min<size_t>(kMostFramesInFlight, std::max(1u, std::thread::hardware_concurrency()));
    }

    int FLevel = kApeLevelNormal;
    int FRate = 0;
    int FBlocksPerFrame = 0;
    std::unique_ptr<OutputFile> FFile;
    std::unique_ptr<FILE, TempFileCloser> FFrames;
    std::vector<uint8_t> FApeTag;
    std::vector<int16_t> FPending;
    std::deque<std::future<std::vector<uint8_t>>> FCoding; // frames being coded, oldest first
    std::vector<size_t> FFrameSizes;
    uint64_t FDataSize = 0;
};

} // namespace
} // namespace plugin

VANTLOR_EXPORT_ENCODER(plugin::ApeEncoder, "Encoder_APE")
