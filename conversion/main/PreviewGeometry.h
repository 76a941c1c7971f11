// The arithmetic of the preview, kept apart from the window so that each rule can be checked by
// itself: the sizes and scaler set-ups of a render, its status line, the letterbox of a fixed preview
// mode, the automatic crop and the player's chapter and jump targets.
#pragma once

#include <cstdint>
#include <string>

class TBitmap32;

// Sizes rounded down to what the scalers and encoders take: a multiple of 8, an even number.
inline int Down8(int V) {
    return V / 8 * 8;
}
inline int DownEven(int V) {
    return V / 2 * 2;
}
// The wider of (trunc(H * A), H) and (W, trunc(W / A)).
void FitToAspect(int W, int H, double A, int& OutW, int& OutH);

// What a render is asked to do with one frame.
struct PreviewRenderInput {
    int Width = 0, Height = 0; // the frame's
    double Aspect = 0.0;       // the frame's display aspect; 0 or below: Width / Height
    int PixelFormat = 0;       // the frame's
    bool Unsqueeze = false;
    bool OutputMode = false; // the output movie is drawn, not the source
    bool KeepAspect = false;
    int CropLeft = 0, CropRight = 0, CropTop = 0, CropBottom = 0;
    bool HasProfile = false; // a video task: the profile's size below counts
    int ProfileWidth = 0, ProfileHeight = 0;
    // A chosen preview mode (ModeChosen), its size and whether it keeps the picture's proportions.
    bool ModeChosen = false;
    bool ModeFixAspect = false;
    int ModeWidth = 0, ModeHeight = 0;
    int ImageWidth = 0, ImageHeight = 0; // the preview image's client size
};

// One scaler's configuration, in the order the scaler takes it.
struct PreviewScalerSetup {
    bool Used = false;
    int OutputWidth = 0, OutputHeight = 0, InputWidth = 0, InputHeight = 0, InputFormat = 0;
    bool KeepAspect = false;
    int CropLeft = 0, CropRight = 0, CropTop = 0, CropBottom = 0;
    bool operator==(const PreviewScalerSetup&) const = default;
};

struct PreviewGeometry {
    bool Empty = false;  // nothing to draw into (an image or a target without area): skip the render
    double Aspect = 0.0; // the aspect used
    int DisplayWidth = 0, DisplayHeight = 0;
    int TargetWidth = 0, TargetHeight = 0;
    bool SetsScales = false; // the source movie sets the crop scales; the output movie keeps them
    double ScaleX = 1.0, ScaleY = 1.0;
    int UnsqueezedWidth = 0, UnsqueezedHeight = 0;
    PreviewScalerSetup First, Second;
};

PreviewGeometry ComputePreviewGeometry(const PreviewRenderInput& In);

// The status line's text before the target format: "Source Size: WxH[ => DWxDH](standard)[ aspect]"
// in the source movie, "Output Size: WxH" in the output movie.
std::string PreviewSizeText(bool OutputMode, int Width, int Height, bool Unsqueeze, int DisplayWidth,
                            int DisplayHeight, double Aspect, int OutputWidth, int OutputHeight);
// The whole status line: the size text, then " ,Target Format: FORMAT - name".
std::string PreviewStatusText(const std::string& SizeText, const std::string& FormatName,
                              const std::string& ProfileOrPreset);

// The black bars that fit a BW x BH picture into a MW x MH mode keeping its proportions.
struct PreviewLetterbox {
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
    bool operator==(const PreviewLetterbox&) const = default;
};
PreviewLetterbox ComputeLetterbox(int ModeWidth, int ModeHeight, int BitmapWidth, int BitmapHeight);

// The border around a picture's content: rows and columns that match the corner's colour within the
// tolerance on each of red, green and blue. A picture of one colour has no border to crop.
constexpr int kAutoCropTolerance = 20;
struct PreviewCrop {
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
    bool operator==(const PreviewCrop&) const = default;
};
PreviewCrop FindCropBorder(const TBitmap32& Picture);

// The chapter that previous (Step -1) or next (Step +1) goes to from Position seconds. A position at
// or past the end of the title counts as inside the last chapter.
int ChapterTarget(const double* Lengths, int Count, double Position, int Step);

// The seconds a jump to Seconds seeks to: one second before the end when it reaches the duration.
double JumpTarget(int Seconds, double Duration);
