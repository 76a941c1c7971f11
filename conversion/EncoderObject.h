#pragma once
// Video encoder objects: one per output format, each turning the frames and audio samples of a
// conversion run into one output file. A task's profile makes the object of its format and
// configures it (TVideoProfile::CreateEncoderObject); the run begins it, feeds it and deletes it.

#include "conversion/Profilemanager.h"
#include "engine/codec/CodecLibrary.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>

class TEncoderObject : public TObject {
public:
    explicit TEncoderObject(const EncoderObjectArgs& Args);
    ~TEncoderObject() override;

    void SetMetadata(const std::string& Title, const std::string& Author, const std::string& Copyright,
                     const std::string& Comment, const std::string& Timestamp);

    virtual bool Begin() = 0;
    virtual bool End() = 0;
    // The four integers are the engine's, passed on unchanged.
    virtual bool EncodeVideo(const CodecFrame* Frame, std::int32_t Value1, std::int32_t Value2,
                             std::int32_t Value3, std::int32_t Value4) = 0;
    virtual bool EncodeAudio(const std::int16_t* Samples, std::uint32_t ByteCount, std::int32_t Value1,
                             std::int32_t Value2, std::int32_t Value3, std::int32_t Value4) = 0;
    virtual std::int64_t GetOutputSize() = 0;
    // Why the last step failed, as the encoder gave it; empty when it gives no reason.
    virtual std::string LastError() const { return {}; }

    // The output picture size of a profile's Width and Height (0: the cropped source's), before the
    // format's rounding.
    int OutputWidth(std::int32_t ProfileWidth) const;
    int OutputHeight(std::int32_t ProfileHeight) const;

    std::string OutputPath;
    std::int32_t SourceWidth;
    std::int32_t SourceHeight;
    std::int32_t SourcePixelFormat;
    std::int32_t FrameValue[2]; // carried unchanged from the engine's frame description
    std::int32_t AudioSampleRate;
    std::int32_t AudioChannels;
    std::uint8_t KeepAspect;
    std::uint8_t SecondFlag;
    std::int32_t CropLeft;
    std::int32_t CropTop;
    std::int32_t CropRight;
    std::int32_t CropBottom;
    std::int32_t Reserved[4];
    std::string Title;
    std::string Author;
    std::string Copyright;
    std::string Comment;
    std::string Timestamp;
};

// How a format's output size is rounded toward zero.
enum class SizeRounding { Even, Multiple16, None };

// What one configuration hands to the codec library, in the order it is handed.
struct CodecEncoderSetup {
    std::string Container;
    bool MPEGOrder = false; // container and video codec first, no "bitexact"
    SizeRounding Rounding = SizeRounding::Even;
    std::int32_t Width = 0; // the profile's, 0 for the cropped source's
    std::int32_t Height = 0;
    std::int32_t VideoBitrate = 0;
    double FrameRate = 0;
    std::string VideoCodec;
    bool DivXTag = false;
    std::vector<std::pair<std::string, std::string>> RateOptions;
    std::string AudioCodec;
    std::int32_t AudioFrequency = 0;
    std::int32_t AudioChannels = 0;
    std::int32_t AudioBitrate = 0;
    const TStringList* AdditionalParamNames = nullptr;
    const TStringList* AdditionalParamValues = nullptr;
};

// The encoder objects that drive a CodecEncoder of the codec library.
class TCodecEncoderObject : public TEncoderObject {
public:
    explicit TCodecEncoderObject(const EncoderObjectArgs& Args);
    ~TCodecEncoderObject() override;

    bool Begin() override;
    bool End() override;
    bool EncodeVideo(const CodecFrame* Frame, std::int32_t Value1, std::int32_t Value2, std::int32_t Value3,
                     std::int32_t Value4) override;
    bool EncodeAudio(const std::int16_t* Samples, std::uint32_t ByteCount, std::int32_t Value1,
                     std::int32_t Value2, std::int32_t Value3, std::int32_t Value4) override;
    std::int64_t GetOutputSize() override;

    // The encoder held, or null once creation or a step failed.
    CodecEncoder* Encoder() const { return FEncoder; }
    // Why the library last refused, for the run's log, the window and the tests.
    std::string LastError() const override { return FLastError; }

    // How the objects make their encoder (tests hand in a recording one).
    using EncoderFactory = CodecEncoder* (*)(const char* Path);
    static inline EncoderFactory Factory = &CreateCodecEncoder;

protected:
    // Runs the configuration steps; the first refusal releases the encoder and ends with false.
    bool Configure(const CodecEncoderSetup& Setup);

private:
    void Release();

    CodecEncoder* FEncoder = nullptr;
    std::string FLastError;
};

class TAVIEncoderObject : public TCodecEncoderObject {
public:
    using TCodecEncoderObject::TCodecEncoderObject;
    bool Configure(const TAVIProfile* Profile);
};

class TMPEGEncoderObject : public TCodecEncoderObject {
public:
    using TCodecEncoderObject::TCodecEncoderObject;
    bool Configure(const TMPEGProfile* Profile);
};

class T3GPEncoderObject : public TCodecEncoderObject {
public:
    using TCodecEncoderObject::TCodecEncoderObject;
    bool Configure(const T3GPProfile* Profile);
};

class TMP4EncoderObject : public TCodecEncoderObject {
public:
    using TCodecEncoderObject::TCodecEncoderObject;
    bool Configure(const TMP4Profile* Profile);
};

class TMOVEncoderObject : public TCodecEncoderObject {
public:
    using TCodecEncoderObject::TCodecEncoderObject;
    bool Configure(const TMOVProfile* Profile);
};

class TFLVEncoderObject : public TCodecEncoderObject {
public:
    using TCodecEncoderObject::TCodecEncoderObject;
    bool Configure(const TFLVProfile* Profile);
};
