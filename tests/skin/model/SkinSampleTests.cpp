// A small test skin composed the way skinned windows use it: a frame at window size with a glowing
// caption, and a button in its four looks. The pictures are saved as PNG files under the build folder
// (tests/skin-samples) for a person to look at.

#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SpEffBmp.h"
#include "tests/skin/model/SkinDrawFixtures.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace skin_draw_test;

constexpr TColor kNavy = 0x5A2810;
constexpr TColor kTitle = 0xA05A28;
constexpr TColor kTitleLight = 0xD2965A;
constexpr TColor kFace = 0xEBE4DC;
constexpr TColor kEdge = 0xFFF8F0;

// The frame picture: a 48 x 40 window with a 22-pixel title bar, a 4-pixel border and two notches in
// the title bar that must stay fixed while the bar grows.
std::unique_ptr<TBitmap> FramePicture() {
    return MakeBitmap(48, 40, [](int X, int Y) -> TColor {
        if (X == 0 || Y == 0 || X == 47 || Y == 39) return kNavy;
        if (Y < 22) {
            if ((X == 8 || X == 39) && Y > 6 && Y < 16) return kEdge; // the notches
            return Y < 11 ? kTitleLight : kTitle;
        }
        if (X < 4 || X >= 44 || Y >= 36) return kTitle;
        return (X + Y) % 8 == 0 ? 0xD8D0C8 : kFace; // a texture that shows the tiling
    });
}

// Four 32 x 22 looks side by side: normal, hot, pressed, disabled.
std::unique_ptr<TBitmap> ButtonPicture() {
    const TColor Fill[4] = {0xE0C8A8, 0xA0E8FF, 0xB08050, 0xD0D0D0};
    const TColor Border[4] = {kNavy, 0x2080C0, kNavy, 0x909090};
    return MakeBitmap(128, 22, [&](int X, int Y) -> TColor {
        const int Look = X / 32, Lx = X % 32;
        if (Lx == 0 || Y == 0 || Lx == 31 || Y == 21) return Border[Look];
        if (Y == 1 || Lx == 1) return Look == 2 ? 0x704020 : kEdge; // the light edge, dark when pressed
        if (Y < 11) return Fill[Look] | 0x202020;
        return Fill[Look];
    });
}

std::unique_ptr<TBitmap> ArrowGlyph() {
    auto G = MakeBitmap(16, 16, [](int, int) { return TColor(0xFF00FF); });
    DrawArrowImage(G->Canvas(), TRect(0, 0, 16, 16), 0x206020, 2);
    DrawArrowImage(G->Canvas(), TRect(3, 0, 19, 16), 0x206020, 2);
    return G;
}

void SavePng(TBitmap& B, const std::string& Name) {
    const std::string Folder = testing_support::BinaryDir() + "/tests/skin-samples";
    std::filesystem::create_directories(Folder);
    TBitmap Opaque;
    Opaque.Assign(&B);
    Opaque.SetPixelFormat(pf24bit);
    TFileStream Out(Folder + "/" + Name, fmCreate);
    gdi::WritePng(Out, *Opaque.Surface());
}

TSize PngSize(const std::string& Name) {
    TFileStream In(testing_support::BinaryDir() + "/tests/skin-samples/" + Name, fmOpenRead);
    auto S = gdi::ReadPng(In);
    return {S->Width(), S->Height()};
}

void ComposeArea(TBitmap* Target, TBitmap* Picture, const TRect& R, const TRect& Client, TPoint LT, TPoint RT,
                 TPoint LB, TPoint RB, int W, int H, bool StretchClient) {
    const int DX = W - RectWidth(R), DY = H - RectHeight(R);
    CreateSkinImage(LT, RT, LB, RB, Client, LT, TPoint(RT.X + DX, RT.Y), TPoint(LB.X, LB.Y + DY),
                    TPoint(RB.X + DX, RB.Y + DY),
                    TRect(Client.Left, Client.Top, Client.Right + DX, Client.Bottom + DY), Target, Picture, R,
                    W, H, true, false, true, false, false, StretchClient, spstFull);
}

TEST(SkinSample, FrameWithAGlowingCaption) {
    auto Picture = FramePicture();
    TBitmap Frame;
    const int W = 320, H = 200;
    ComposeArea(&Frame, Picture.get(), TRect(0, 0, 48, 40), TRect(4, 22, 44, 36), TPoint(12, 26),
                TPoint(36, 26), TPoint(12, 32), TPoint(36, 32), W, H, false);
    // The corners and the notches keep their places; the title bar grew in between.
    EXPECT_EQ(At(Frame, 0, 0), kNavy);
    EXPECT_EQ(At(Frame, 8, 10), kEdge);
    EXPECT_EQ(At(Frame, W - 48 + 39, 10), kEdge);
    EXPECT_EQ(At(Frame, 150, 10), kTitleLight);
    EXPECT_EQ(At(Frame, W - 1, H - 1), kNavy);
    EXPECT_EQ(At(Frame, 2, 100), kTitle);

    TCanvas* C = Frame.Canvas();
    C->Font()->SetName("Arial");
    C->Font()->SetHeight(-13);
    C->Font()->SetStyle({fsBold});
    C->Font()->SetColor(clWhite);
    DrawEffectText(C, TRect(16, 3, 300, 20), "Vantlor - skin sample", win::DT_SINGLELINE | win::DT_VCENTER, 0,
                   0x302010, 3);
    C->Font()->SetColor(0x402010);
    C->Font()->SetStyle({});
    DrawVistaEffectText(C, TRect(40, 60, 280, 80), "Halo text on the client",
                        win::DT_CENTER | win::DT_SINGLELINE, 0x60D0FF);
    DrawReflectionText(C, TRect(40, 110, 280, 130), "Mirror", win::DT_CENTER | win::DT_SINGLELINE, 1,
                       0x402010);
    EXPECT_NE(At(Frame, 150, 10), kTitleLight); // the caption went over the bar

    SavePng(Frame, "frame.png");
    EXPECT_EQ(PngSize("frame.png"), (TSize{W, H}));
}

TEST(SkinSample, ButtonInItsFourLooks) {
    auto Picture = ButtonPicture();
    auto Glyph = ArrowGlyph();
    auto Sheet = MakeBitmap(4 * 110 + 10, 48, [](int, int) { return kFace; });
    const char* const Names[] = {"normal", "hot", "pressed", "disabled"};
    TColor Middle[4];
    for (int Look = 0; Look < 4; ++Look) {
        TBitmap Button;
        ComposeArea(&Button, Picture.get(), TRect(Look * 32, 0, Look * 32 + 32, 22), TRect(3, 3, 29, 19),
                    TPoint(3, 3), TPoint(29, 3), TPoint(3, 19), TPoint(29, 19), 100, 30, true);
        TCanvas* C = Button.Canvas();
        C->Font()->SetName("Arial");
        C->Font()->SetHeight(-12);
        C->Font()->SetColor(Look == 3 ? TColor(0x909090) : TColor(0x301808));
        DrawGlyphAndText(C, TRect(0, 0, 100, 30), -1, 4, blGlyphLeft, "Convert", Glyph.get(), 1, 1, Look == 2,
                         false, 0);
        Middle[Look] = At(Button, 50, 22);
        Sheet->Canvas()->Draw(10 + Look * 110, 9, &Button);
        SCOPED_TRACE(Names[Look]);
        EXPECT_EQ(At(Button, 0, 0), At(*Picture, Look * 32, 0));
        EXPECT_EQ(At(Button, 99, 29), At(*Picture, Look * 32 + 31, 21));
    }
    for (int A = 0; A < 4; ++A)
        for (int B = A + 1; B < 4; ++B)
            EXPECT_NE(Middle[A], Middle[B]) << Names[A] << " / " << Names[B];
    SavePng(*Sheet, "button-looks.png");
    EXPECT_EQ(PngSize("button-looks.png"), (TSize{450, 48}));
}

} // namespace
