// The preview's arithmetic on its own: the sizes and scaler set-ups of a render, the status line, the
// letterbox, the automatic crop's border and the player's chapter and jump targets.
#include "conversion/main/PreviewGeometry.h"
#include "platform/gdi/Bitmap32.h"

#include <gtest/gtest.h>

namespace {

// 480 lines at 16:9 come to 853.33 pixels across, which the cases expect rounded down to a
// multiple of 8, 848; 576 lines at 4:3 give 768 exactly.
constexpr double Wide = 16.0 / 9.0;
constexpr double Standard = 4.0 / 3.0;
// Expected value for a scaler stage that the render leaves unused.
constexpr PreviewScalerSetup None{};

// The result's size comes first, then the size it is made from, then the aspect flag and the crop
// as left, right, top, bottom. The 5 has to match the PixelFormat that Frame sets, or no set-up
// would compare equal.
PreviewScalerSetup S(int OW, int OH, int IW, int IH, bool K = false, int L = 0, int R = 0, int T = 0,
                     int B = 0) {
    return PreviewScalerSetup{true, OW, OH, IW, IH, 5, K, L, R, T, B};
}

// First is the stage that stretches the frame to its unsqueezed shape, Second the one that crops
// and sizes it. Rows with Empty set have their sizes compared but not their scales or set-ups, so
// those values are placeholders.
struct GeometryCase {
    const char* Name;
    PreviewRenderInput In;
    bool Empty;
    int DisplayW, DisplayH, TargetW, TargetH;
    double ScaleX, ScaleY;
    PreviewScalerSetup First, Second;
};

// The default 900 x 600 image holds both 848 x 480 and 768 x 576, so a picture is reduced only in
// rows that pass a smaller image.
PreviewRenderInput Frame(int W, int H, double A, bool U, bool Output, int ImageW = 900, int ImageH = 600) {
    PreviewRenderInput In;
    In.Width = W;
    In.Height = H;
    In.Aspect = A;
    In.PixelFormat = 5;
    In.Unsqueeze = U;
    In.OutputMode = Output;
    In.ImageWidth = ImageW;
    In.ImageHeight = ImageH;
    return In;
}

// Takes its input by value and returns the changed copy, as the two helpers below do, so calls can
// be nested around Frame in one table row.
PreviewRenderInput WithCrop(PreviewRenderInput In, int L, int R, int T, int B, bool K) {
    In.CropLeft = L, In.CropRight = R, In.CropTop = T, In.CropBottom = B, In.KeepAspect = K;
    return In;
}

PreviewRenderInput WithProfile(PreviewRenderInput In, int W, int H) {
    In.HasProfile = true, In.ProfileWidth = W, In.ProfileHeight = H;
    return In;
}

// A chosen mode's size takes the place of the profile's: with a 640 x 480 profile and a 320 x 240
// mode the expected target is 320 x 240.
PreviewRenderInput WithMode(PreviewRenderInput In, bool Fix, int W, int H) {
    In.ModeChosen = true, In.ModeFixAspect = Fix, In.ModeWidth = W, In.ModeHeight = H;
    return In;
}

TEST(PreviewGeometry, SizesScalesAndScalerSetUps) {
    // Fitting works from the undisplayed frame unless it is unsqueezed: 720 x 240 / 576 = 300,
    // down to 296, and 480 x 320 / 848 = 181, down to 176. Without a profile size the crop is
    // taken off and the rest made even: 720 - 3 - 4 = 713 gives 712, 576 - 5 - 6 = 565 gives 564.
    // In the two-stage row 240 lines at 16:9 give 426, and the crop, counted on 848 x 480, shrinks
    // with it: 10 x 426 / 848 = 5 and 7 x 426 / 848 = 3.
    const GeometryCase Cases[] = {
        {"NTSC 16:9 unsqueezed into a large image", Frame(720, 480, Wide, true, false), false, 848, 480, 848,
         480, 1.0, 1.0, S(848, 480, 720, 480), None},
        {"PAL as it is", Frame(720, 576, Standard, false, false, 800, 600), false, 768, 576, 720, 576, 1.0,
         1.0, None, S(720, 576, 720, 576)},
        // The source movie ignores the crop; the picture is fitted to multiples of 8.
        {"PAL fitted into a small image",
         WithCrop(Frame(720, 576, Standard, false, false, 320, 240), 8, 8, 8, 8, true), false, 768, 576, 296,
         240, 296.0 / 720, 240.0 / 576, None, S(296, 240, 720, 576, true)},
        {"unsqueezed fitted to the image's width", Frame(720, 480, Wide, true, false, 320, 400), false, 848,
         480, 320, 176, 320.0 / 848, 176.0 / 480, S(320, 176, 720, 480), None},
        {"output movie, profile 0 x 0 and an odd crop",
         WithProfile(WithCrop(Frame(720, 576, Standard, false, true), 3, 4, 5, 6, true), 0, 0), false, 768,
         576, 712, 564, 1.0, 1.0, None, S(712, 564, 720, 576, true, 3, 4, 5, 6)},
        {"output movie unsqueezed: crop scaled to the unsqueezed size",
         WithProfile(WithCrop(Frame(720, 480, Wide, true, true), 10, 7, 4, 3, false), 320, 240), false, 848,
         480, 320, 240, 1.0, 1.0, S(426, 240, 720, 480), S(320, 240, 426, 240, false, 5, 3, 2, 1)},
        {"output movie in a free preview mode",
         WithMode(WithProfile(Frame(720, 576, Standard, false, true), 640, 480), false, 320, 240), false, 768,
         576, 320, 240, 1.0, 1.0, None, S(320, 240, 720, 576)},
        {"output movie of an audio task", WithCrop(Frame(720, 576, Standard, false, true), 2, 2, 2, 2, false),
         false, 768, 576, 720, 576, 1.0, 1.0, None, S(720, 576, 720, 576, false, 2, 2, 2, 2)},
        {"no aspect from the engine: the frame's own", Frame(720, 576, 0.0, true, false), false, 720, 576,
         720, 576, 1.0, 1.0, S(720, 576, 720, 576), None},
        {"a negative aspect: the frame's own", Frame(720, 576, -1.5, true, false), false, 720, 576, 720, 576,
         1.0, 1.0, S(720, 576, 720, 576), None},
        {"an image below 8 pixels: nothing to draw", Frame(720, 576, Standard, false, false, 7, 7), true, 768,
         576, 0, 0, 0.0, 0.0, None, None},
        {"a preview mode of no size: nothing to draw",
         WithMode(WithProfile(Frame(720, 576, Standard, false, true), 640, 480), false, 0, 0), true, 768, 576,
         0, 0, 1.0, 1.0, None, None},
    };
    for (const GeometryCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const PreviewGeometry G = ComputePreviewGeometry(C.In);
        EXPECT_EQ(G.Empty, C.Empty);
        EXPECT_EQ(G.DisplayWidth, C.DisplayW);
        EXPECT_EQ(G.DisplayHeight, C.DisplayH);
        EXPECT_EQ(G.TargetWidth, C.TargetW);
        EXPECT_EQ(G.TargetHeight, C.TargetH);
        if (C.Empty) continue;
        // Just the source movie sets scales; the output movie's rows still expect both to read
        // 1.0.
        EXPECT_EQ(G.SetsScales, !C.In.OutputMode);
        EXPECT_DOUBLE_EQ(G.ScaleX, C.ScaleX);
        EXPECT_DOUBLE_EQ(G.ScaleY, C.ScaleY);
        EXPECT_EQ(G.First, C.First);
        EXPECT_EQ(G.Second, C.Second);
    }
}

TEST(PreviewGeometry, StatusLine) {
    struct Case {
        bool Output;
        int W, H;
        bool U;
        double A;
        const char* Expected;
    };
    // The arrow with the display size appears for an unsqueezed frame alone. The ratio needs a
    // close match: 1.778 is 0.0002 off 16:9 and 1.3333 is 0.00003 off 4:3, and both leave it out.
    // The low resolution names need a width of 352 as well as the height, so 720x240 gets no name.
    const Case Cases[] = {
        {false, 720, 480, true, Wide, "Source Size: 720x480 => 848x480(NTSC) Aspect Ratio = 16:9"},
        {false, 720, 576, false, Standard, "Source Size: 720x576(PAL) Aspect Ratio = 4:3"},
        {false, 352, 480, false, 1.778, "Source Size: 352x480(NTSC)"},
        {false, 352, 576, false, Wide, "Source Size: 352x576(PAL) Aspect Ratio = 16:9"},
        {false, 352, 240, false, Standard, "Source Size: 352x240(NTSC-Low Resolution) Aspect Ratio = 4:3"},
        {false, 352, 288, false, 1.3333, "Source Size: 352x288(PAL-Low Resolution)"},
        {false, 720, 240, false, Standard, "Source Size: 720x240 Aspect Ratio = 4:3"},
        {false, 720, 288, false, 0.0, "Source Size: 720x288"},
        {true, 720, 576, true, Wide, "Output Size: 640x352"},
    };
    for (const Case& C : Cases) {
        // The display size is taken from the geometry rather than written in the table, so the
        // 848x480 of the first row depends on both functions agreeing.
        const PreviewGeometry G = ComputePreviewGeometry(Frame(C.W, C.H, C.A, C.U, C.Output));
        EXPECT_EQ(PreviewSizeText(C.Output, C.W, C.H, C.U, G.DisplayWidth, G.DisplayHeight, C.A, 640, 352),
                  C.Expected);
    }
    EXPECT_EQ(PreviewStatusText("Output Size: 640x352", "mp4", "iPod Video"),
              "Output Size: 640x352 ,Target Format: MP4 - iPod Video");
}

TEST(PreviewGeometry, LetterboxPadsTheNarrowerSide) {
    struct Case {
        int MW, MH, BW, BH;
        PreviewLetterbox Expected;
    };
    // 320 x 240 scaled to 272 lines is 362.67 wide, which leaves 117 of 480 columns, split 58 and
    // 59. 480 x 272 scaled to 320 columns is 181.33 high, which leaves 58 of 240 lines; half would
    // be 29, so the top bar drops to an even 28 and the bottom one takes 30.
    const Case Cases[] = {
        {480, 272, 320, 240, {58, 59, 0, 0}}, // wider mode: bars left and right, the left one even
        {320, 240, 480, 272, {0, 0, 28, 30}}, // taller mode: bars above and below
        {320, 240, 640, 480, {0, 0, 0, 0}},   // same shape: no bars
    };
    for (const Case& C : Cases)
        EXPECT_EQ(ComputeLetterbox(C.MW, C.MH, C.BW, C.BH), C.Expected) << C.MW << "x" << C.MH;
}

using Dots = std::vector<std::tuple<int, int, TColor32>>;

// A 10 x 8 picture of the border colour with the content's pixels on it.
void Paint(TBitmap32& B, TColor32 Border, const Dots& Content) {
    // The fill has to come before the content, since it covers the whole picture, including the
    // corner whose colour the border is judged by.
    B.SetSize(10, 8);
    B.FillRect(0, 0, 10, 8, Border);
    for (auto [X, Y, C] : Content)
        B.SetPixel(X, Y, C);
}

TEST(PreviewAutoCrop, FindsTheBorderAroundTheContent) {
    constexpr TColor32 Black = 0xFF000000, Grey = 0xFF404040;
    struct Case {
        const char* Name;
        TColor32 Border;
        Dots Content;
        PreviewCrop Expected; // left, right, top, bottom
    };
    // Borders count the pixels outside the content: columns 3 to 6 of 10 leave 3 on the left and
    // 10 - 1 - 6 = 3 on the right. Content in row 3 alone would leave 4 below it, but the bottom
    // border stops at 2, so 8 - 3 - 2 = 3 rows remain. The tolerance rows use 0x54 - 0x40 = 20 and
    // 0x55 - 0x40 = 21.
    const Case Cases[] = {
        // 20 off the corner on every component still belongs to the border; 21 off on one does not.
        {"within the tolerance", Grey, {{3, 2, 0xFF545454}, {6, 5, 0xFF2C2C2C}}, {0, 0, 0, 0}},
        {"just outside it", Grey, {{3, 2, 0xFF404055}, {6, 5, 0xFF2B4040}}, {3, 3, 2, 2}},
        {"content to the last row and column", Black, {{2, 1, Grey}, {9, 7, Grey}}, {2, 0, 1, 0}},
        // One row or one column of content keeps three rows or columns.
        {"content in one row", Black, {{2, 3, Grey}, {6, 3, Grey}}, {2, 3, 3, 2}},
        {"content in one column", Black, {{4, 1, Grey}, {4, 5, Grey}}, {4, 3, 1, 2}},
        {"a picture of one colour", Grey, {}, {0, 0, 0, 0}},
    };
    for (const Case& C : Cases) {
        TBitmap32 P;
        Paint(P, C.Border, C.Content);
        const PreviewCrop Found = FindCropBorder(P);
        EXPECT_EQ(Found, C.Expected) << C.Name << ": " << Found.Left << " " << Found.Right << " " << Found.Top
                                     << " " << Found.Bottom;
    }
}

TEST(PreviewPlayerTargets, ChaptersAndJumps) {
    // The chapters start at 0, 10 and 30 seconds and the title ends at 60. A position exactly on a
    // start belongs to the chapter that begins there, so 10.0 steps back to 0 and on to 2.
    const double Lengths[] = {10.0, 20.0, 30.0};
    struct Case {
        double Position;
        int Previous, Next;
    };
    const Case Cases[] = {
        {5.0, 0, 1},   // inside the first chapter
        {10.0, 0, 2},  // the first second of the second
        {45.0, 1, 2},  // inside the last
        {60.0, 2, 2},  // at the end of the title: the last chapter, not the first
        {500.0, 2, 2}, // past it
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(ChapterTarget(Lengths, 3, C.Position, -1), C.Previous) << C.Position;
        EXPECT_EQ(ChapterTarget(Lengths, 3, C.Position, +1), C.Next) << C.Position;
    }
    // With no chapters the target is 0, and the null array must not be read.
    EXPECT_EQ(ChapterTarget(nullptr, 0, 5.0, 1), 0);

    // A jump is held to one second before the end, so 60 in a 60 second title gives 59. For a
    // title shorter than a second that limit would be -0.5, and the result stops at 0.
    EXPECT_DOUBLE_EQ(JumpTarget(10, 60.0), 10.0);
    EXPECT_DOUBLE_EQ(JumpTarget(60, 60.0), 59.0);
    EXPECT_DOUBLE_EQ(JumpTarget(3600, 90.5), 89.5);
    EXPECT_DOUBLE_EQ(JumpTarget(5, 0.5), 0.0);
}

} // namespace
