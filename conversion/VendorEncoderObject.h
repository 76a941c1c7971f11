#pragma once
// The Windows Media and Real encoder objects: each crops and scales every frame itself and hands the
// pictures and the audio samples to a vendor encoder library through its wrapper. The Windows Media
// object loads a wrapper of its own; the Real object uses the process's one (TheVendorLibraries), so
// only one Real object may be configured at a time.
#include "conversion/EncoderObject.h"
#include "conversion/VendorEncoderLibraries.h"

#include <cstdint>
#include <memory>

// What both share: the frame scaler and its set-up.
class TVendorEncoderObject : public TEncoderObject {
public:
    explicit TVendorEncoderObject(const EncoderObjectArgs& Args);
    ~TVendorEncoderObject() override;

    FrameScaler* Scaler() const { return FScaler.get(); }

protected:
    // Every frame is scaled to this size in pixel format 5 from now on; a frame that needs nothing
    // done is handed on as it is.
    void ConfigureScaler(int OutputWidth, int OutputHeight);
    // The scaled picture of Frame, or null when the scaler is missing or refuses the frame.
    const std::uint8_t* Scale(const CodecFrame* Frame);
    // The source frame value as the libraries take it: the first integer in the low half.
    std::int64_t SourceFrameValue() const;

private:
    std::unique_ptr<FrameScaler, FrameScalerDeleter> FScaler;
};

class TWMVEncoderObject : public TVendorEncoderObject {
public:
    explicit TWMVEncoderObject(const EncoderObjectArgs& Args);
    ~TWMVEncoderObject() override;

    void Configure(const TWMVProfile* Profile);
    bool Begin() override;
    bool End() override;
    bool EncodeVideo(const CodecFrame* Frame, std::int32_t Value1, std::int32_t Value2, std::int32_t Value3,
                     std::int32_t Value4) override;
    bool EncodeAudio(const std::int16_t* Samples, std::uint32_t ByteCount, std::int32_t Value1,
                     std::int32_t Value2, std::int32_t Value3, std::int32_t Value4) override;
    std::int64_t GetOutputSize() override;
    std::string LastError() const override { return FWrapper.LastFailure(); }

    WM9EncoderDllWarper& Wrapper() { return FWrapper; }

private:
    WM9EncoderDllWarper FWrapper;
    bool FBegun = false; // the library began a file that End has not finished
};

class TRealEncoderObject : public TVendorEncoderObject {
public:
    explicit TRealEncoderObject(const EncoderObjectArgs& Args);
    ~TRealEncoderObject() override;

    void Configure(const TRealProfile* Profile);
    bool Begin() override;
    bool End() override;
    bool EncodeVideo(const CodecFrame* Frame, std::int32_t Value1, std::int32_t Value2, std::int32_t Value3,
                     std::int32_t Value4) override;
    bool EncodeAudio(const std::int16_t* Samples, std::uint32_t ByteCount, std::int32_t Value1,
                     std::int32_t Value2, std::int32_t Value3, std::int32_t Value4) override;
    std::int64_t GetOutputSize() override;
    std::string LastError() const override { return Wrapper() ? Wrapper()->LastFailure() : std::string(); }

    // The block a profile configures the library with (bitrates in kilobits, truncated).
    static RealManualSettings ManualSettings(const TRealProfile& Profile, std::int32_t AudioFormat);

private:
    static RealEncoderDllWarper* Wrapper() { return TheVendorLibraries().Real.get(); }

    bool FIdle = true;
    // The destination and the media profile were both accepted: without them nothing may begin.
    bool FConfigured = false;
};
