#pragma once
// Drives an encoder plug-in the way the conversion callbacks do: open output loads the scheme's
// plug-in, declares the engine's samples, fills a tag object and opens the file; every block of
// samples is converted for the plug-in and encoded; close output drains the resampler, encodes the
// rest and closes the plug-in. The samples are a generated tone in place of a DVD title.
#include "conversion/EncoderPlugin.h"
#include "conversion/ResampleContainer.h"
#include "output/AudioEncoderScheme.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

struct ToneTags {
    std::string Name = "Tone T\xC3\xAEtle"; // UTF-8, as the task keeps it
    std::string Artist = "Test Artist";
    std::string Album = "Test Album";
    std::string Genre = "Test Genre";
    std::string Year = "2009";
};

inline constexpr double kToneHz = 997.0;
inline constexpr int kSourceRate = 48000;
inline constexpr int kSourceChannels = 2;
// The block an AC-3 track decodes to: 1,536 frames of 16-bit stereo.
inline constexpr int kBlockFrames = 1536;

// Seconds of a stereo tone at half of full scale, 16-bit interleaved.
std::vector<int16_t> StereoTone(double Seconds, int Rate = kSourceRate, double Hz = kToneHz);

class ToneConversion {
public:
    ToneConversion();
    ~ToneConversion();

    // The three callbacks; false is what the engine would be told.
    bool OpenOutput(const TAudioEncoderScheme& Scheme, const std::string& Path, const ToneTags& Tags,
                    int SourceRate = kSourceRate);
    bool AudioSamples(const int16_t* Samples, uint32_t ByteCount);
    bool CloseOutput();

    // Open, every block of Samples, close. False at the first failing step.
    bool Convert(const TAudioEncoderScheme& Scheme, const std::string& Path,
                 const std::vector<int16_t>& Samples, const ToneTags& Tags = {},
                 int SourceRate = kSourceRate);

    // The exchange block lives as long as the main window: across outputs.
    AudioExchangeBlock Block;
    int32_t LastOpenResult = 0;
    std::string LastOpenError; // the plug-in's cause where Open failed
    std::string LastError;     // the plug-in's cause where an encode or the close failed first

private:
    std::unique_ptr<EncoderPlugin> FPlugin;
    std::unique_ptr<ResampleContainer> FContainer;
};

} // namespace testing_support
