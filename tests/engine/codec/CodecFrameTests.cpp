// Frame buffers, the colour converter and the scaler-cropper, on small pictures of known colours.
#include "engine/codec/CodecLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

struct Yuv {
    std::uint8_t Y, U, V;
};
struct Bgr {
    int B, G, R;
};
// BT.601 studio-range values of a few colours and what they are in RGB.
constexpr Yuv kRedYuv{81, 90, 240};
constexpr Yuv kBlueYuv{41, 240, 110};
constexpr Yuv kWhiteYuv{235, 128, 128};
constexpr Bgr kRed{0, 0, 255};
constexpr Bgr kBlue{255, 0, 0};
constexpr Bgr kBlack{0, 0, 0};
// Colour conversions round; a few steps either way are the same colour.
constexpr int kTolerance = 4;

using FrameBuffer = FrameBufferPtr;

FrameBuffer Buffer(int Width, int Height, int Format) {
    return FrameBuffer(CreateFrameBuffer(Width, Height, Format));
}

// Paints the rows [Top, Bottom) of a format-5 frame in one colour.
void PaintYuv(CodecFrame& Frame, int Top, int Bottom, Yuv Colour) {
    int w = Frame.Width, h = Frame.Height, cw = (w + 1) / 2, ch = (h + 1) / 2;
    std::uint8_t* y = Frame.Data;
    std::uint8_t* u = y + w * h;
    std::uint8_t* v = u + cw * ch;
    for (int row = Top; row < Bottom; ++row) {
        std::fill_n(y + row * w, w, Colour.Y);
        std::fill_n(u + (row / 2) * cw, cw, Colour.U);
        std::fill_n(v + (row / 2) * cw, cw, Colour.V);
    }
}

// The pixel at display row Row, column Column of a bottom-up BGRX frame.
const std::uint8_t* PixelBgrx(const CodecFrame& Frame, int Column, int Row) {
    return Frame.Data + (std::size_t(Frame.Height - 1 - Row) * Frame.Width + Column) * 4;
}

void PaintBgrx(CodecFrame& Frame, int Left, int Right, int Top, int Bottom, Bgr Colour) {
    for (int row = Top; row < Bottom; ++row)
        for (int col = Left; col < Right; ++col) {
            auto* p = const_cast<std::uint8_t*>(PixelBgrx(Frame, col, row));
            p[0] = std::uint8_t(Colour.B), p[1] = std::uint8_t(Colour.G), p[2] = std::uint8_t(Colour.R),
            p[3] = 0;
        }
}

void ExpectBgrx(const CodecFrame& Frame, int Column, int Row, Bgr Colour) {
    const std::uint8_t* p = PixelBgrx(Frame, Column, Row);
    EXPECT_NEAR(p[0], Colour.B, kTolerance) << "at " << Column << "," << Row;
    EXPECT_NEAR(p[1], Colour.G, kTolerance) << "at " << Column << "," << Row;
    EXPECT_NEAR(p[2], Colour.R, kTolerance) << "at " << Column << "," << Row;
    EXPECT_EQ(p[3], 255) << "the fourth byte is opaque";
}

// The Y value of format-5 pixel (Column, Row).
int LumaAt(const CodecFrame& Frame, int Column, int Row) {
    return Frame.Data[Row * Frame.Width + Column];
}

TEST(FrameBuffers, SizesFollowFromFormatAndSize) {
    struct Case {
        int Format, Width, Height;
        std::int64_t Bytes;
    } cases[] = {
        {kPixelFormatBGRX, 4, 2, 32},
        {kPixelFormatYUV420, 4, 2, 8 + 2 * 2},
        {kPixelFormatYUV420, 5, 3, 15 + 2 * 3 * 2}, // odd sizes round the chroma planes up
        {kPixelFormatYUV420, 720, 576, 622080},
        {kPixelFormatBGRX, 0, 10, 0},
        {kPixelFormatBGRX, 10, -1, 0},
        {7, 16, 16, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FrameBytes(c.Format, c.Width, c.Height), c.Bytes)
            << c.Format << " " << c.Width << "x" << c.Height;
        FrameBuffer frame = Buffer(c.Width, c.Height, c.Format);
        EXPECT_EQ(frame != nullptr, c.Bytes > 0);
        if (frame) {
            EXPECT_EQ(frame->Size, c.Bytes);
        }
    }
}

TEST(FrameBuffers, DescribeWrapsAndCopyStaysInsideTheBuffer) {
    std::uint8_t pixels[6 * 4] = {};
    for (int i = 0; i < 24; ++i)
        pixels[i] = std::uint8_t(i + 1);
    CodecFrame described{};
    DescribeFrame(&described, pixels, kPixelFormatYUV420, 4, 4);
    EXPECT_EQ(described.Data, pixels);
    EXPECT_EQ(described.Size, 24);

    FrameBuffer copy = Buffer(4, 4, kPixelFormatYUV420);
    CopyFrame(&described, copy.get(), kPixelFormatYUV420, 4, 4);
    EXPECT_EQ(copy->Data[0], 1);
    EXPECT_EQ(copy->Data[23], 24);

    // A larger frame than the buffer holds is not copied at all.
    FrameBuffer small = Buffer(2, 2, kPixelFormatYUV420);
    CopyFrame(&described, small.get(), kPixelFormatYUV420, 4, 4);
    EXPECT_EQ(small->Data[0], 0);
}

TEST(ColorConverter, YuvToBgrxIsBottomUpWithOpaqueFourthByte) {
    // Top half red, bottom half blue.
    FrameBuffer yuv = Buffer(8, 4, kPixelFormatYUV420);
    PaintYuv(*yuv, 0, 2, kRedYuv);
    PaintYuv(*yuv, 2, 4, kBlueYuv);
    std::unique_ptr<ColorConverter, ColorConverterDeleter> converter(CreateColorConverter());
    ASSERT_NE(converter->Init(8, 4, kPixelFormatYUV420, kPixelFormatBGRX), 0);
    FrameBuffer bgrx = Buffer(8, 4, kPixelFormatBGRX);
    ASSERT_NE(converter->Convert(yuv.get(), bgrx.get()), 0);
    ExpectBgrx(*bgrx, 3, 0, kRed);
    ExpectBgrx(*bgrx, 3, 3, kBlue);
    // Stored first is the bottom row.
    EXPECT_NEAR(bgrx->Data[0], kBlue.B, kTolerance);
}

TEST(ColorConverter, RefusesFramesOfAnotherSizeAndUnknownFormats) {
    std::unique_ptr<ColorConverter, ColorConverterDeleter> converter(CreateColorConverter());
    EXPECT_EQ(converter->Init(8, 4, 9, kPixelFormatBGRX), 0);
    ASSERT_NE(converter->Init(8, 4, kPixelFormatBGRX, kPixelFormatYUV420), 0);
    FrameBuffer wrong = Buffer(4, 4, kPixelFormatBGRX);
    FrameBuffer target = Buffer(8, 4, kPixelFormatYUV420);
    EXPECT_EQ(converter->Convert(wrong.get(), target.get()), 0);
    EXPECT_EQ(converter->Convert(nullptr, target.get()), 0);
}

TEST(FrameScaler, CropsAndScalesBgrxIntoYuv) {
    // 16 x 8: a white border around a red 8 x 4 picture; cropped and scaled back to 16 x 8, no white
    // is left anywhere.
    FrameBuffer source = Buffer(16, 8, kPixelFormatBGRX);
    PaintBgrx(*source, 0, 16, 0, 8, {255, 255, 255});
    PaintBgrx(*source, 4, 12, 2, 6, kRed);
    std::unique_ptr<FrameScaler, FrameScalerDeleter> scaler(CreateFrameScaler());
    scaler->Configure(16, 8, 16, 8, kPixelFormatBGRX, 0, 4, 4, 2, 2, 0, 0, 0, 0);
    EXPECT_EQ(scaler->GetOutputWidth(), 16);
    EXPECT_EQ(scaler->GetOutputHeight(), 8);
    ASSERT_NE(scaler->Process(source.get()), 0);
    const CodecFrame& out = *scaler->GetOutput();
    EXPECT_EQ(out.PixelFormat, kPixelFormatYUV420);
    for (int row : {0, 7})
        for (int col : {0, 15})
            EXPECT_NEAR(LumaAt(out, col, row), kRedYuv.Y, kTolerance) << col << "," << row;
}

TEST(FrameScaler, KeepAspectLeavesBlackBars) {
    // A square white picture into a 32 x 16 target keeps its shape: 16 x 16 in the middle.
    FrameBuffer source = Buffer(8, 8, kPixelFormatYUV420);
    PaintYuv(*source, 0, 8, kWhiteYuv);
    std::unique_ptr<FrameScaler, FrameScalerDeleter> scaler(CreateFrameScaler());
    scaler->Configure(32, 16, 8, 8, kPixelFormatYUV420, 1, 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(scaler->Process(source.get()), 0);
    const CodecFrame& out = *scaler->GetOutput();
    EXPECT_NEAR(LumaAt(out, 1, 8), 16, kTolerance);  // bar on the left
    EXPECT_NEAR(LumaAt(out, 30, 8), 16, kTolerance); // bar on the right
    EXPECT_NEAR(LumaAt(out, 16, 8), kWhiteYuv.Y, kTolerance);
    EXPECT_NEAR(LumaAt(out, 9, 0), kWhiteYuv.Y, kTolerance);
}

TEST(FrameScaler, PassThroughHandsOnTheFrameItself) {
    FrameBuffer source = Buffer(8, 8, kPixelFormatYUV420);
    std::unique_ptr<FrameScaler, FrameScalerDeleter> scaler(CreateFrameScaler());
    scaler->SetPassThrough();
    scaler->Configure(8, 8, 8, 8, kPixelFormatYUV420, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(scaler->Process(source.get()), 0);
    EXPECT_EQ(scaler->GetOutput()->Data, source->Data);
    // A frame of another size is refused rather than read past its end.
    FrameBuffer other = Buffer(4, 4, kPixelFormatYUV420);
    EXPECT_EQ(scaler->Process(other.get()), 0);
}

TEST(FrameScaler, ACropThatLeavesNothingFails) {
    std::unique_ptr<FrameScaler, FrameScalerDeleter> scaler(CreateFrameScaler());
    EXPECT_EQ(scaler->Configure(8, 8, 8, 8, kPixelFormatBGRX, 0, 4, 4, 0, 0, 0, 0, 0, 0), 0);
    FrameBuffer source = Buffer(8, 8, kPixelFormatBGRX);
    EXPECT_EQ(scaler->Process(source.get()), 0);
}

} // namespace
