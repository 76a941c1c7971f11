#pragma once
// The codec library: container encoders, frame scaler-croppers, colour converters and frame buffers
// on FFmpeg. Its objects are made and released in pairs (CreateCodecEncoder / ReleaseCodecEncoder...).
//
// Results at this border: an encoder's methods return 0 on success; the scaler and the converter
// return nonzero on success.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace codec {
class PixelPipe;
}

// Pixel formats of the frames exchanged with the library.
// 32 bits a pixel in the byte order B, G, R, X; rows stored bottom-up (the last row first).
constexpr int kPixelFormatBGRX = 3;
// Planar YUV 4:2:0: the Y plane (width x height), then U and V (each half the width and half the
// height, rounded up), contiguous and without padding, so the layout follows from the size alone.
constexpr int kPixelFormatYUV420 = 5;

// A frame: a frame buffer of the library or a description of someone else's pixels. Data is the
// only member callers read.
struct CodecFrame {
    std::uint8_t* Data;
    std::int32_t Width;
    std::int32_t Height;
    std::int32_t PixelFormat;
    std::uint8_t OwnsData; // a frame buffer's pixels belong to it
    std::uint8_t Reserved[3];
    std::int64_t Size; // bytes at Data
};
static_assert(sizeof(CodecFrame) == 32);

// Bytes of a frame of that format and size; 0 for an unknown format or a size below 1 x 1.
std::int64_t FrameBytes(int PixelFormat, int Width, int Height);

// A zero-filled frame buffer that owns its pixels; null for an unknown format or an empty size.
CodecFrame* CreateFrameBuffer(int Width, int Height, int PixelFormat);
void FreeFrameBuffer(CodecFrame* Frame);
// Fills the caller's record so that it describes Data (no copy).
void DescribeFrame(CodecFrame* Frame, const std::uint8_t* Data, int PixelFormat, int Width, int Height);
// Copies the pixels of a frame of that format and size into a frame buffer. Nothing is copied when
// the buffer is smaller than such a frame.
void CopyFrame(const CodecFrame* Source, CodecFrame* Destination, int PixelFormat, int Width, int Height);

// ---- Container encoder ------------------------------------------------------------------------

// Writes one file with a video and an audio stream. The setters only record what Begin then builds;
// samples and frames are converted to what the codecs take (rate, channels, size, crop, pixels).
class CodecEncoder {
public:
    virtual ~CodecEncoder() = default;
    // Codec names as FFmpeg knows its codecs and encoders ("mpeg4", "h264", "mp3", "xvid"...).
    virtual std::uint8_t SetVideoCodec(const char* Name) = 0;
    virtual std::uint8_t SetAudioCodec(const char* Name) = 0;
    virtual std::uint8_t SetFormat(const char* Container) = 0;
    virtual std::uint8_t SetAudioParams(int Rate, int Channels, int Bitrate, int SourceRate,
                                        int SourceChannels) = 0;
    virtual std::uint8_t SetVideoParams(int Width, int Height, int Bitrate, double FrameRate, int SourceWidth,
                                        int SourceHeight, int SourcePixelFormat, int CropLeft, int CropRight,
                                        int CropTop, int CropBottom, int Reserved1, int Reserved2,
                                        int Reserved3, int Reserved4) = 0;
    // Opens the file and writes its header.
    virtual std::uint8_t Begin() = 0;
    // Drains the codecs, writes the trailer and closes the file.
    virtual std::uint8_t End() = 0;
    // 16-bit interleaved samples at the source rate and channel count. Value1 and Value2 are the
    // engine's time stamp of the block; the samples are written one after the other regardless.
    virtual std::uint8_t EncodeAudio(const std::int16_t* Samples, std::uint32_t ByteCount,
                                     std::int32_t Value1, std::int32_t Value2) = 0;
    virtual std::uint8_t SetOption(const char* Key, const char* Value) = 0;
    // Bytes written to the file so far.
    virtual std::int64_t GetOutputSize() = 0;
    // A frame of the source size and format. Value1 is its time in milliseconds from the start of
    // the output and Value2 its duration in milliseconds; the frame rate is converted by repeating or
    // dropping frames. A Value2 of 0 makes the frame simply the next one of the output.
    virtual std::uint8_t EncodeVideo(const CodecFrame* Frame, std::int32_t Value1, std::int32_t Value2) = 0;
    // Why the last call failed, for the log and the tests.
    virtual const std::string& GetLastError() const = 0;
};

// An encoder writing to Path; null when the path is empty.
CodecEncoder* CreateCodecEncoder(const char* Path);
void ReleaseCodecEncoder(CodecEncoder* Encoder);

// ---- Scaler-cropper and colour converter ------------------------------------------------------

// Crops and scales frames into frames of format 5.
class FrameScaler {
public:
    FrameScaler();
    ~FrameScaler();
    FrameScaler(const FrameScaler&) = delete;
    FrameScaler& operator=(const FrameScaler&) = delete;

    // With KeepAspect the cropped picture keeps its proportions inside the output and the rest is
    // black. The result tells whether the scaler can work (callers may ignore it).
    std::uint8_t Configure(int OutputWidth, int OutputHeight, int SourceWidth, int SourceHeight,
                           int SourcePixelFormat, std::uint8_t KeepAspect, int CropLeft, int CropRight,
                           int CropTop, int CropBottom, int Reserved1, int Reserved2, int Reserved3,
                           int Reserved4);
    CodecFrame* GetOutput();
    int GetOutputWidth() const { return FOutputWidth; }
    int GetOutputHeight() const { return FOutputHeight; }
    // Nonzero on success.
    std::uint8_t Process(const CodecFrame* Frame);
    // Nothing is scaled or cropped: frames of format 5 are handed on as they are.
    void SetPassThrough() { FPassThrough = true; }

private:
    std::unique_ptr<codec::PixelPipe> FPipe;
    CodecFrame* FOutput = nullptr; // a frame buffer, or a description of the last input
    CodecFrame FPassed{};
    bool FPassThrough = false;
    int FOutputWidth = 0;
    int FOutputHeight = 0;
    int FSourceWidth = 0;
    int FSourceHeight = 0;
    int FSourceFormat = 0;
};

FrameScaler* CreateFrameScaler();
void ReleaseFrameScaler(FrameScaler* Scaler);

// Converts frames between the pixel formats 3 and 5 (or copies within one).
class ColorConverter {
public:
    ColorConverter();
    ~ColorConverter();
    ColorConverter(const ColorConverter&) = delete;
    ColorConverter& operator=(const ColorConverter&) = delete;

    // Nonzero on success.
    std::uint8_t Init(int Width, int Height, int SourcePixelFormat, int TargetPixelFormat);
    std::uint8_t Convert(const CodecFrame* Source, CodecFrame* Destination);

private:
    std::unique_ptr<codec::PixelPipe> FPipe;
    int FWidth = 0;
    int FHeight = 0;
    int FSourceFormat = 0;
    int FTargetFormat = 0;
};

ColorConverter* CreateColorConverter();
void ReleaseColorConverter(ColorConverter* Converter);

// Owners for the library's objects.
struct CodecEncoderDeleter {
    void operator()(CodecEncoder* Encoder) const { ReleaseCodecEncoder(Encoder); }
};
struct FrameScalerDeleter {
    void operator()(FrameScaler* Scaler) const { ReleaseFrameScaler(Scaler); }
};
struct ColorConverterDeleter {
    void operator()(ColorConverter* Converter) const { ReleaseColorConverter(Converter); }
};
struct FrameBufferDeleter {
    void operator()(CodecFrame* Frame) const { FreeFrameBuffer(Frame); }
};
using FrameBufferPtr = std::unique_ptr<CodecFrame, FrameBufferDeleter>;
