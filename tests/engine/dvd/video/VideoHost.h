/*
 * Takes a DVD engine's callbacks in a test and passes the data to an encoder object, recording
 * what arrived so that the test can look at it. VideoTask carries the settings, and Callbacks ties
 * one host to the engine. An open works out the sizes and starts an encoder; each picture then
 * goes through the scaler, if there is one, into that encoder, and a close destroys it. Frames or
 * samples that come with no encoder open are counted but refused.
 */
#pragma once
// A stand-in for the main window's side of a video conversion: it opens each output as the
// application does (the frame geometry, the profile's encoder object with its eighteen arguments,
// the task's metadata), hands every frame and block of samples to that object and closes it.

#include "conversion/EncoderObject.h"
#include "conversion/Profilemanager.h"
#include "engine/codec/CodecLibrary.h"
#include "engine/dvd/DVDEngine.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace testdvd {

struct VideoTask {
    // Not owned; it must be set before the first open and outlive the last, since opening reads
    // its sizes and briefly changes them.
    TVideoProfile* Profile = nullptr;
    std::string Folder;
    std::string Extension = "avi";
    // In pixels of the source frame, or of its display size when Unsqueeze is set, where they are
    // scaled along with the picture.
    int CropLeft = 0, CropRight = 0, CropTop = 0, CropBottom = 0;
    bool Unsqueeze = false;  // ResumeDVDSize
    bool KeepAspect = false; // FixAspectRatio
    std::string Title = "Title One", Author = "Someone", Copyright = "Nobody", Comment = "Remark",
                Year = "2026";
};

class VideoHost {
public:
    explicit VideoHost(VideoTask Task) : FTask(std::move(Task)) {}

    std::vector<std::string> Paths;      // every output opened, in order
    std::vector<VideoFrameDesc> Frames;  // the frame description of each open
    std::vector<AudioStreamDesc> Audios; // the audio description of each open
    std::string BeginError;
    int VideoCalls = 0;
    int AudioCalls = 0;
    // The picture the engine delivered at (or first after) KeptAt milliseconds, as delivered.
    std::int32_t KeptAt = 1000;
    std::vector<std::uint8_t> Kept;
    int KeptWidth = 0, KeptHeight = 0;

    // The engine gets this host's address, so the host has to stay where it is for as long as the
    // callbacks may be called. The lambdas capture nothing and find the host through U.
    DVDEngineCallbacks Callbacks() {
        DVDEngineCallbacks cb{};
        cb.User = this;
        cb.OpenOutput = [](void* U, const VideoFrameDesc* V, const AudioStreamDesc* A,
                           const OutputNameInfo*) { return static_cast<VideoHost*>(U)->OpenOutput(*V, *A); };
        cb.CloseOutput = [](void* U) {
            static_cast<VideoHost*>(U)->FEncoder.reset();
            return true;
        };
        cb.OutputSize = [](void* U) -> std::int64_t {
            auto* h = static_cast<VideoHost*>(U);
            return h->FEncoder ? h->FEncoder->GetOutputSize() : 0;
        };
        cb.VideoFrame = [](void* U, const std::uint8_t* Data, std::int32_t W, std::int32_t H, std::int32_t V1,
                           std::int32_t V2, std::int32_t V3, std::int32_t V4) {
            return static_cast<VideoHost*>(U)->EncodeVideoFrame(Data, W, H, V1, V2, V3, V4);
        };
        cb.AudioSamples = [](void* U, const std::int16_t* S, std::uint32_t Bytes, std::int32_t V1,
                             std::int32_t V2, std::int32_t V3, std::int32_t V4) {
            auto* h = static_cast<VideoHost*>(U);
            ++h->AudioCalls;
            return h->FEncoder && h->FEncoder->EncodeAudio(S, Bytes, V1, V2, V3, V4);
        };
        return cb;
    }

private:
    // Drops the fraction, then rounds down to a multiple of 8: 853.3 becomes 853, then 848.
    static int Multiple8(double V) { return int(V) / 8 * 8; }
    static int Even(int V) { return V / 2 * 2; }

    // Starts output number Paths.size() + 1. Both descriptions are recorded first, so after a
    // failed open Frames and Audios are longer than Paths, and the next attempt uses the same file
    // number again.
    bool OpenOutput(const VideoFrameDesc& V, const AudioStreamDesc& A) {
        Frames.push_back(V);
        Audios.push_back(A);
        std::string path = FTask.Folder + "/out" + std::to_string(Paths.size() + 1) + "." + FTask.Extension;
        // The frame geometry: display size, target, output size and the scale between them.
        const int W = V.Width, H = V.Height, L = FTask.CropLeft, R = FTask.CropRight, T = FTask.CropTop,
                  B = FTask.CropBottom;
        const double Asp = V.AspectRatio;
        // The display size keeps one side of the frame and stretches the other: 720x480 at 1.25
        // gives t = 600, below 720, so the width stays and the height becomes 576.
        int t = int(H * Asp);
        int displayW = t < W ? W : t, displayH = t < W ? int(W / Asp) : H;
        displayW = Multiple8(displayW);
        displayH = Multiple8(displayH);
        TVideoProfile& profile = *FTask.Profile;
        int wu = FTask.Unsqueeze ? displayW : W, hu = FTask.Unsqueeze ? displayH : H;
        int targetW = profile.Width ? profile.Width : Even(wu - L - R);
        int targetH = profile.Height ? profile.Height : Even(hu - T - B);
        // Before rounding, the output covers the target at the display shape: a 320x240 target at
        // 1.25 gives t = 300, below 320, so the output is 320 wide and 256 high.
        t = int(targetH * Asp);
        FOutputWidth = Multiple8(t < targetW ? targetW : t);
        FOutputHeight = Multiple8(t < targetW ? int(targetW / Asp) : targetH);
        // The heights alone give the scale, and it serves the side crops too: 256 / 576 is about
        // 0.444, so a left crop of 10 becomes 4.
        double S = double(FOutputHeight) / displayH;
        FScaler.reset();
        // Without Unsqueeze FScaler stays null, and frames reach the encoder at their own size.
        if (FTask.Unsqueeze) {
            FScaler.reset(CreateFrameScaler());
            FScaler->Configure(FOutputWidth, FOutputHeight, W, H, V.PixelFormat, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        }
        FEncoder.reset();
        // The encoder object, with the profile's 0 sizes filled in for the time of its making.
        int savedW = profile.Width, savedH = profile.Height;
        if (savedW == 0)
            profile.Width = Even(FTask.Unsqueeze ? int(FOutputWidth - L * S - R * S) : W - L - R);
        if (savedH == 0)
            profile.Height = Even(FTask.Unsqueeze ? int(FOutputHeight - T * S - B * S) : H - T - B);
        EncoderObjectArgs args;
        args.OutputPath = path;
        args.FrameValue1 = V.Value1;
        args.FrameValue2 = V.Value2;
        args.AudioSampleRate = A.SampleRate;
        args.AudioChannels = A.Channels;
        args.KeepAspect = FTask.KeepAspect;
        if (FTask.Unsqueeze) {
            FEncodingFormat = kPixelFormatYUV420;
            args.SourceWidth = FOutputWidth;
            args.SourceHeight = FOutputHeight;
            args.SourcePixelFormat = kPixelFormatYUV420;
            args.CropLeft = int(L * S);
            args.CropRight = int(R * S);
            args.CropTop = int(T * S);
            args.CropBottom = int(B * S);
        } else {
            FEncodingFormat = V.PixelFormat;
            args.SourceWidth = W;
            args.SourceHeight = H;
            args.SourcePixelFormat = V.PixelFormat;
            args.CropLeft = L;
            args.CropRight = R;
            args.CropTop = T;
            args.CropBottom = B;
        }
        FEncoder.reset(profile.CreateEncoderObject(args));
        // Put back at once, so that a size of 0 is worked out afresh from the next output's own
        // frame.
        profile.Width = savedW;
        profile.Height = savedH;
        FEncoder->SetMetadata(FTask.Title, FTask.Author, FTask.Copyright, FTask.Comment, FTask.Year);
        if (!FEncoder->Begin()) {
            if (auto* codec = dynamic_cast<TCodecEncoderObject*>(FEncoder.get()))
                BeginError = codec->LastError();
            FEncoder.reset();
            return false;
        }
        Paths.push_back(path);
        return true;
    }

    bool EncodeVideoFrame(const std::uint8_t* Data, int W, int H, std::int32_t V1, std::int32_t V2,
                          std::int32_t V3, std::int32_t V4) {
        ++VideoCalls;
        // Just one picture is kept: with frames at 960, 1000 and 1040 the second is copied, and a
        // filled Kept shuts out later ones.
        if (Kept.empty() && V1 >= KeptAt) {
            Kept.assign(Data, Data + FrameBytes(kPixelFormatYUV420, W, H));
            KeptWidth = W;
            KeptHeight = H;
        }
        CodecFrame frame{};
        DescribeFrame(&frame, Data, FEncodingFormat, W, H);
        const CodecFrame* encoded = &frame;
        if (FScaler) {
            FScaler->Process(&frame);
            encoded = FScaler->GetOutput();
        }
        return FEncoder && FEncoder->EncodeVideo(encoded, V1, V2, V3, V4);
    }

    VideoTask FTask;
    std::unique_ptr<TEncoderObject> FEncoder;
    std::unique_ptr<FrameScaler, FrameScalerDeleter> FScaler;
    int FEncodingFormat = kPixelFormatYUV420;
    int FOutputWidth = 0;
    int FOutputHeight = 0;
};

} // namespace testdvd
