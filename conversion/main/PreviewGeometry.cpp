// The preview's arithmetic. Every double-to-integer step truncates toward zero; multiples of 8 and
// even numbers are reached by rounding toward zero, as the scalers expect.
#include "conversion/main/PreviewGeometry.h"

#include "engine/codec/CodecLibrary.h"
#include "platform/gdi/Bitmap32.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Compared with == further down, which still works for a ratio taken from pixel sizes: 1920 / 1080
// and 16 / 9 are the same quotient and round to the same double.
constexpr double kAspect16To9 = 16.0 / 9.0;
constexpr double kAspect4To3 = 4.0 / 3.0;
constexpr int kNtscHeight = 480;
constexpr int kNtscLowHeight = 240;
constexpr int kPalHeight = 576;
constexpr int kPalLowHeight = 288;
constexpr int kFullWidth = 720;
constexpr int kLowWidth = 352;
// With unsqueeze in the output movie the frame is first scaled to its display size, then cropped.
constexpr int kScaledFormat = kPixelFormatYUV420;

PreviewScalerSetup Setup(int OutW, int OutH, int InW, int InH, int Format, bool Keep = false, int L = 0,
                         int R = 0, int T = 0, int B = 0) {
    // Filled by position, so the order must stay that of the struct's fields; the leading true
    // sets Used, which a default-made set-up leaves false.
    return PreviewScalerSetup{true, OutW, OutH, InW, InH, Format, Keep, L, R, T, B};
}

std::string UpperCase(std::string S) {
    // Changes ASCII letters only, whatever the locale, so the bytes of a UTF-8 name pass through
    // untouched.
    for (char& C : S)
        if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
    return S;
}

} // namespace

// Works out the display size, then the target, then the set-ups of up to two scaling passes. Test
// Empty before using the rest: an early return leaves both set-ups unused, and ScaleX or ScaleY
// may then be 0.
PreviewGeometry ComputePreviewGeometry(const PreviewRenderInput& In) {
    PreviewGeometry G;
    const int W = In.Width;
    const int H = In.Height;
    if (W <= 0 || H <= 0) {
        G.Empty = true;
        return G;
    }
    // An engine that reports no aspect (or nonsense) shows the frame as its pixels are.
    const double A = (In.Aspect > 0.0 && std::isfinite(In.Aspect)) ? In.Aspect : static_cast<double>(W) / H;
    G.Aspect = A;

    // For example, 720x480 at 16:9 becomes 853x480 here and 848x480 after the rounding.
    FitToAspect(W, H, A, G.DisplayWidth, G.DisplayHeight);
    G.DisplayWidth = Down8(G.DisplayWidth);
    G.DisplayHeight = Down8(G.DisplayHeight);

    int Tw = In.Unsqueeze ? G.DisplayWidth : W;
    int Th = In.Unsqueeze ? G.DisplayHeight : H;
    if (In.OutputMode && In.HasProfile) {
        const int Wu = In.Unsqueeze ? G.DisplayWidth : W;
        const int Hu = In.Unsqueeze ? G.DisplayHeight : H;
        // Each side is decided by itself: a profile side other than 0 wins, otherwise the cropped
        // frame counts. A width of 720 with crops of 5 and 4 leaves 711, hence 710. Crops larger
        // than the frame give 0 or less, which the size test below turns into Empty.
        Tw = In.ProfileWidth != 0 ? In.ProfileWidth : DownEven(Wu - In.CropLeft - In.CropRight);
        Th = In.ProfileHeight != 0 ? In.ProfileHeight : DownEven(Hu - In.CropTop - In.CropBottom);
        // Such a mode replaces both the profile's size and the cropped one. A mode that keeps
        // proportions changes nothing here.
        if (In.ModeChosen && !In.ModeFixAspect) {
            Tw = In.ModeWidth;
            Th = In.ModeHeight;
        }
    }
    if (!In.OutputMode) {
        G.SetsScales = true;
        // The source movie is only ever shrunk; one that fits keeps its size and scales of 1. The
        // tests for zero also protect the divisions below.
        if (Tw > 0 && Th > 0 && (Tw > In.ImageWidth || Th > In.ImageHeight)) {
            int Fw = 0, Fh = 0;
            // Fits the height first and falls back to the width. For 848x480 in a 400x300 image, T
            // is 530, too wide, so the size is 400x226, then 400x224.
            const int T = static_cast<int>(static_cast<double>(In.ImageHeight) / Th * Tw);
            if (T > In.ImageWidth) {
                Fw = In.ImageWidth;
                Fh = static_cast<int>(static_cast<double>(In.ImageWidth) / Tw * Th);
            } else {
                Fw = T;
                Fh = In.ImageHeight;
            }
            Fw = Down8(Fw);
            Fh = Down8(Fh);
            // Taken from the rounded sizes, so the two scales can differ slightly: 400 / 848 and
            // 224 / 480 in the example above. Both must be computed before Tw and Th are
            // overwritten.
            G.ScaleX = static_cast<double>(Fw) / Tw;
            G.ScaleY = static_cast<double>(Fh) / Th;
            Tw = Fw;
            Th = Fh;
        }
    }
    G.TargetWidth = Tw;
    G.TargetHeight = Th;
    // An image smaller than 8 pixels, or a profile or mode of no size, leaves nothing to scale into.
    if (Tw <= 0 || Th <= 0) {
        G.Empty = true;
        return G;
    }

    G.UnsqueezedWidth = G.DisplayWidth;
    G.UnsqueezedHeight = G.DisplayHeight;
    if (In.OutputMode) {
        // Here the fit starts from the target, not the source: 720x480 at 16:9 gives 853x480, then
        // 852x480.
        FitToAspect(Tw, Th, A, G.UnsqueezedWidth, G.UnsqueezedHeight);
        G.UnsqueezedWidth = DownEven(G.UnsqueezedWidth);
        G.UnsqueezedHeight = DownEven(G.UnsqueezedHeight);
    }

    if (In.Unsqueeze && In.OutputMode) {
        // DisplayHeight can be 0 for a frame under 8 pixels high, and it is the divisor of S.
        if (G.UnsqueezedWidth <= 0 || G.UnsqueezedHeight <= 0 || G.DisplayHeight <= 0) {
            G.Empty = true;
            return G;
        }
        // Brings the crops from display size to the size the first pass puts out. With a display
        // height of 480 and an unsqueezed height of 240, a crop of 15 becomes 7. The height ratio
        // serves all four sides.
        const double S = static_cast<double>(G.UnsqueezedHeight) / G.DisplayHeight;
        G.First = Setup(G.UnsqueezedWidth, G.UnsqueezedHeight, W, H, In.PixelFormat);
        // The input size must equal the output size of First, whose picture this pass crops and
        // scales.
        G.Second = Setup(Tw, Th, G.UnsqueezedWidth, G.UnsqueezedHeight, kScaledFormat, In.KeepAspect,
                         static_cast<int>(In.CropLeft * S), static_cast<int>(In.CropRight * S),
                         static_cast<int>(In.CropTop * S), static_cast<int>(In.CropBottom * S));
    } else if (In.Unsqueeze) {
        G.First = Setup(Tw, Th, W, H, In.PixelFormat);
    } else if (In.OutputMode) {
        G.Second = Setup(Tw, Th, W, H, kScaledFormat, In.KeepAspect, In.CropLeft, In.CropRight, In.CropTop,
                         In.CropBottom);
    } else {
        G.Second = Setup(Tw, Th, W, H, kScaledFormat, In.KeepAspect);
    }
    return G;
}

std::string PreviewSizeText(bool OutputMode, int W, int H, bool Unsqueeze, int DisplayWidth,
                            int DisplayHeight, double Aspect, int OutputWidth, int OutputHeight) {
    if (OutputMode) return "Output Size: " + std::to_string(OutputWidth) + "x" + std::to_string(OutputHeight);
    std::string S = "Source Size: " + std::to_string(W) + "x" + std::to_string(H);
    if (Unsqueeze) S += " => " + std::to_string(DisplayWidth) + "x" + std::to_string(DisplayHeight);
    // The standard is judged by the stored frame size, not the display size, so 720x480 shown as
    // 848x480 still reads NTSC. The low resolutions need a width of 352.
    const bool Wide = W == kFullWidth || W == kLowWidth;
    if (Wide && H == kNtscHeight)
        S += "(NTSC)";
    else if (W == kLowWidth && H == kNtscLowHeight)
        S += "(NTSC-Low Resolution)";
    else if (Wide && H == kPalHeight)
        S += "(PAL)";
    else if (W == kLowWidth && H == kPalLowHeight)
        S += "(PAL-Low Resolution)";
    // Only the exact ratios name themselves; a near value is some other picture shape.
    if (Aspect == kAspect16To9)
        S += " Aspect Ratio = 16:9";
    else if (Aspect == kAspect4To3)
        S += " Aspect Ratio = 4:3";
    return S;
}

std::string PreviewStatusText(const std::string& SizeText, const std::string& FormatName,
                              const std::string& ProfileOrPreset) {
    return SizeText + " ,Target Format: " + UpperCase(FormatName) + " - " + ProfileOrPreset;
}

PreviewLetterbox ComputeLetterbox(int MW, int MH, int BW, int BH) {
    PreviewLetterbox L;
    if (MW <= 0 || MH <= 0 || BW <= 0 || BH <= 0) return L;
    const double RM = static_cast<double>(MW) / MH;
    const double RB = static_cast<double>(BW) / BH;
    if (RM >= RB) {
        // A square picture in an 854x480 mode leaves 374 columns. Half is 187, made even as 186 on
        // the left; the right takes the remaining 188, so the bars always add up to Pad.
        const int Pad = static_cast<int>(MW - MH * RB);
        L.Left = DownEven(Pad / 2);
        L.Right = Pad - L.Left;
    } else {
        const int Pad = static_cast<int>(MH - MW / RB);
        L.Top = DownEven(Pad / 2);
        L.Bottom = Pad - L.Top;
    }
    return L;
}

PreviewCrop FindCropBorder(const TBitmap32& P) {
    PreviewCrop C;
    const int BW = P.Width();
    const int BH = P.Height();
    if (BW <= 0 || BH <= 0) return C;
    // The top-left pixel alone sets the border colour, so an edge of another colour counts as
    // content. Alpha is not compared, and a difference of exactly the tolerance still matches.
    const TColor32 Ref = P.Pixel(0, 0);
    auto Component = [](TColor32 V, int Shift) { return static_cast<int>((V >> Shift) & 0xFF); };
    auto Matches = [&](TColor32 V) {
        for (int Shift : {16, 8, 0})
            if (std::abs(Component(V, Shift) - Component(Ref, Shift)) > kAutoCropTolerance) return false;
        return true;
    };
    // Left starts beyond the last column and Right before the first, so the first content row
    // found replaces both.
    int Top = -1, Last = -1, Left = BW, Right = -1;
    for (int Y = 0; Y < BH; ++Y) {
        const TColor32* Row = P.ScanLine(Y);
        int First = -1, End = -1;
        for (int X = 0; X < BW; ++X)
            if (!Matches(Row[X])) {
                if (First < 0) First = X;
                End = X;
            }
        if (First < 0) continue;
        if (Top < 0) Top = Y;
        Last = Y;
        Left = std::min(Left, First);
        Right = std::max(Right, End);
    }
    // A picture of one colour: nothing tells a border from content.
    if (Top < 0) return C;
    C.Top = Top;
    C.Left = Left;
    // The last content row and column stay: what goes is what lies beyond them.
    const int Q = Last > Top ? Last : Top + 2;
    const int Pc = Right > Left ? Right : Left + 2;
    C.Bottom = std::max(0, BH - 1 - Q);
    C.Right = std::max(0, BW - 1 - Pc);
    return C;
}

int ChapterTarget(const double* Lengths, int Count, double Position, int Step) {
    if (!Lengths || Count <= 0) return 0;
    double Sum = 0.0;
    for (int I = 0; I < Count; ++I) {
        Sum += Lengths[I];
        // Strictly greater, so a position on a boundary belongs to the chapter that starts there:
        // with lengths of 60 and 60, position 60 is in chapter index 1. The clamp stops a step at
        // the first or last chapter.
        if (Sum > Position) return std::clamp(I + Step, 0, Count - 1);
    }
    return Count - 1;
}

double JumpTarget(int Seconds, double Duration) {
    double D = Seconds;
    if (D >= Duration) D = Duration - 1;
    // Covers negative requests and titles shorter than a second, where Duration - 1 falls below 0.
    return std::max(0.0, D);
}

// The wider of (trunc(H * A), H) and (W, trunc(W / A)).
void FitToAspect(int W, int H, double A, int& OutW, int& OutH) {
    // A must be above 0. Neither side ends up smaller than it came in: 720x480 at 4:3 gives T =
    // 640, less than 720, so the width stays and the height grows to 540.
    const int T = static_cast<int>(H * A);
    if (T < W) {
        OutW = W;
        OutH = static_cast<int>(W / A);
    } else {
        OutW = T;
        OutH = H;
    }
}
