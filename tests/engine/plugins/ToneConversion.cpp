/*
 * Makes a stereo test tone and runs it through the resampling container and a real encoder plug-in
 * into a file. The container writes each converted block into the shared Block, and the plug-in
 * encodes from that same Block, so every Process is followed by its Encode before the next. The
 * order is OpenOutput, AudioSamples as often as needed, then CloseOutput; Convert does all three.
 */
#include "tests/engine/plugins/ToneConversion.h"

#include <cmath>
#include <numbers>

namespace testing_support {

namespace {
constexpr int kBytesPerFrame = 4; // 16-bit stereo
// Half of 16-bit full scale.
constexpr double kAmplitude = 16384.0;
} // namespace

// Both channels carry the same samples, interleaved: 1 s at 8000 Hz gives 8000 frames, 16000
// values.
std::vector<int16_t> StereoTone(double Seconds, int Rate, double Hz) {
    size_t frames = size_t(std::lround(Seconds * Rate));
    std::vector<int16_t> samples(frames * 2);
    for (size_t f = 0; f < frames; ++f) {
        auto s = int16_t(std::lround(kAmplitude * std::sin(2 * std::numbers::pi * Hz * double(f) / Rate)));
        samples[2 * f] = s;
        samples[2 * f + 1] = s;
    }
    return samples;
}

ToneConversion::ToneConversion() = default;

ToneConversion::~ToneConversion() {
    FContainer.reset();
    FPlugin.reset();
}

bool ToneConversion::OpenOutput(const TAudioEncoderScheme& Scheme, const std::string& Path,
                                const ToneTags& Tags, int SourceRate) {
    FPlugin = std::make_unique<EncoderPlugin>(Scheme.PluginPath);
    FContainer = std::make_unique<ResampleContainer>(&Block);
    FContainer->SetInputFormat(16, kLayoutInterleaved, SourceRate, kSourceChannels);
    {
        // The tag object lives only until Open returns.
        MyID3TagImp tag;
        tag.SetName(Tags.Name.c_str());
        tag.SetArtist(Tags.Artist.c_str());
        tag.SetAlbum(Tags.Album.c_str());
        tag.SetGenre(Tags.Genre.c_str());
        tag.SetYear(Tags.Year.c_str());
        LastOpenResult = FPlugin->Open(Path, &tag, &Block, Scheme.Params.Pairs, Scheme.Params.PairCount);
    }
    if (LastOpenResult < 0) {
        // The message has to be fetched before the plug-in is released.
        LastOpenError = FPlugin->LastError();
        FPlugin.reset();
        FContainer.reset();
        return false;
    }
    return true;
}

bool ToneConversion::AudioSamples(const int16_t* Samples, uint32_t ByteCount) {
    // With nothing open the samples are dropped and the call succeeds.
    if (!FPlugin) return true;
    if (FContainer->Process(Samples, int32_t(ByteCount >> 2)) && FPlugin->Encode(&Block) >= 0) return true;
    LastError = FPlugin->LastError();
    return false;
}

bool ToneConversion::CloseOutput() {
    bool ok = true;
    if (FPlugin) {
        // Flush may leave nothing to encode; an empty block is not passed on.
        ok = FContainer->Flush() && (Block.Produced == 0 || FPlugin->Encode(&Block) >= 0);
        // Closed even after a failed flush or encode.
        if (FPlugin->Close(1) < 0) ok = false;
        if (!ok && LastError.empty()) LastError = FPlugin->LastError(); // the first cause
    }
    FPlugin.reset();
    FContainer.reset();
    return ok;
}

bool ToneConversion::Convert(const TAudioEncoderScheme& Scheme, const std::string& Path,
                             const std::vector<int16_t>& Samples, const ToneTags& Tags, int SourceRate) {
    if (!OpenOutput(Scheme, Path, Tags, SourceRate)) return false;
    size_t total = Samples.size() / kSourceChannels;
    for (size_t done = 0; done < total; done += kBlockFrames) {
        size_t frames = std::min<size_t>(kBlockFrames, total - done);
        if (!AudioSamples(Samples.data() + done * kSourceChannels, uint32_t(frames * kBytesPerFrame))) {
            // The error already stored survives this, as CloseOutput fills LastError only when it
            // is empty.
            CloseOutput();
            return false;
        }
    }
    return CloseOutput();
}

} // namespace testing_support
