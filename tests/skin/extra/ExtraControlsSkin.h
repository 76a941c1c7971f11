#pragma once
// The fixture skin with the extended controls' descriptions: picture strips for the frame controls, a
// bitmap font for the bit label, a gauge with three kinds of animation, a resizable button face, a
// standard label and the skin's colours.

#include "tests/skin/bases/SkinControlFixture.h"

#include "platform/gdi/Graphics.h"
#include "platform/gdi/Region.h"
#include "platform/win/Geometry.h"

#include <memory>
#include <string>
#include <vector>

namespace skin_controls_test {

// Frame k (from 1) of every strip is one colour of its own.
inline TColor FrameColour(int Frame) {
    return static_cast<TColor>(0x000040 | (Frame * 40) << 8);
}
// A strip of Count frames of W x H side by side.
inline std::unique_ptr<TBitmap> Strip(int Count, int W, int H) {
    auto B = std::make_unique<TBitmap>();
    B->SetSize(Count * W, H);
    for (int K = 0; K < Count; ++K) {
        B->Canvas()->Brush()->SetColor(FrameColour(K + 1));
        B->Canvas()->FillRect(TRect{K * W, 0, (K + 1) * W, H});
    }
    return B;
}

// bits.bmp (40 x 20): the symbol grid at (0,0), cells of 4 x 6, row 0 "0123456789" and row 1 "AB";
// below it at (0,12) an 8 x 8 frame with 2-pixel corners around a (2,2)-(6,6) client.
constexpr int kSymW = 4, kSymH = 6;
constexpr TColor kBitFrame = 0x808080, kBitClient = 0x404040;
inline TColor Cell(int Column, int Row) {
    return static_cast<TColor>(0x100000 * (Row + 1) | (Column * 20 + 10));
}
inline TColor BitsPicture(int X, int Y) {
    if (Y < 2 * kSymH) return Cell(X / kSymW, Y / kSymH);
    const int FX = X, FY = Y - 12;
    if (FX >= 8 || FY >= 8) return 0;
    return FX >= 2 && FX < 6 && FY >= 2 && FY < 6 ? kBitClient : kBitFrame;
}

// gauge.bmp (160 x 30): the gauge picture (0,0)-(130,10) in kGaugeFace; below it at (0,10) a row of
// eight 10 x 10 animation frames, frame k in AnimColour(k); the sliding kinds use the first 30 or 2
// pixels of that row.
constexpr TColor kGaugeFace = 0x506070;
inline TColor AnimColour(int Frame) {
    return static_cast<TColor>(0x100000 * Frame | 0x40);
}
inline TColor GaugePicture(int X, int Y) {
    if (Y < 10) return kGaugeFace;
    if (Y < 20) return AnimColour(X / 10 + 1);
    return 0;
}

constexpr int kStripPicture = kFixturePictures, kStackPicture = kFixturePictures + 1,
              kBitsPicture = kFixturePictures + 2, kGaugePicture = kFixturePictures + 3;

// The standard label's colours and the skin's button colours.
constexpr TColor kStdLabelFont = 0x00A000, kStdLabelActive = 0xC000C0;
constexpr TColor kExtraBtnText = 0x203040, kExtraBtnFace = 0xA0B0C0, kExtraHighlight = 0x00C0F0;
constexpr TColor kExtraBtnHighlight = 0xF0F0E0, kExtraBtnShadow = 0x606070;

// Whether the window's region holds (X, Y); a window without a region holds every point.
inline bool InRegion(TWinControl* W, int X, int Y) {
    win::HRGN R = win::CreateRectRgn(0, 0, 0, 0);
    const int Kind = win::GetWindowRgn(W->Handle(), R);
    const bool In = Kind == win::ERROR || win::PtInRegion(R, X, Y);
    win::DeleteObject(reinterpret_cast<win::HGDIOBJ>(R));
    return In;
}

// A mask of W x H whose left half is black (inside) and right half white.
inline std::unique_ptr<TBitmap> LeftHalfMask(int W, int H) {
    auto B = std::make_unique<TBitmap>();
    B->SetSize(W, H);
    B->Canvas()->Brush()->SetColor(clWhite);
    B->Canvas()->FillRect(TRect{0, 0, W, H});
    B->Canvas()->Brush()->SetColor(clBlack);
    B->Canvas()->FillRect(TRect{0, 0, W / 2, H});
    return B;
}

class ExtraControlsTest : public SkinControlTest {
protected:
    std::vector<TExtraPicture> ExtraPictures() const override {
        return {{"strip.bmp", 50, 8, [](int X, int) { return FrameColour(X / 10 + 1); }},
                {"stack.bmp", 6, 12, [](int, int Y) { return FrameColour(Y / 4 + 1); }},
                {"bits.bmp", 40, 20, BitsPicture},
                {"gauge.bmp", 160, 30, GaugePicture}};
    }
    std::vector<TExtraControl> ExtraControls() const override {
        auto Pic = [](int Index) { return "pictureindex=" + std::to_string(Index) + "\n"; };
        const std::string Gauge =
            Pic(kGaugePicture) + "skinrect=0,0,130,10\nprogressarea=5,0,125,10\nanimationtimerinterval=50\n";
        const std::string Colours = "\n[SKINCOLORS]\ncbtntext=" + std::to_string(kExtraBtnText) +
                                    "\ncbtnface=" + std::to_string(kExtraBtnFace) +
                                    "\nchighlight=" + std::to_string(kExtraHighlight) +
                                    "\ncbtnhighlight=" + std::to_string(kExtraBtnHighlight) +
                                    "\ncbtnshadow=" + std::to_string(kExtraBtnShadow) + "\n";
        return {
            {"switch5:switch",
             Pic(kStripPicture) + "skinrect=0,0,50,8\nframescount=5\nframesplacement=fphorizontal\n"},
            {"switch2:switch",
             Pic(kStripPicture) + "skinrect=0,0,20,8\nframescount=2\nframesplacement=fphorizontal\n"},
            {"stacked:framegauge",
             Pic(kStackPicture) + "skinrect=0,0,6,12\nframescount=3\nframesplacement=fpvertical\n"},
            {"single:framegauge",
             Pic(kStripPicture) + "skinrect=0,0,10,8\nframescount=1\nframesplacement=fphorizontal\n"},
            {"bits:bitlabel",
             Pic(kBitsPicture) +
                 "skinrect=0,12,8,20\nlefttoppoint=2,2\nrighttoppoint=6,2\nleftbottompoint=2,6\n"
                 "rightbottompoint=6,6\nclientrect=2,2,6,6\nskintextrect=0,0,40,12\n"
                 "symbolwidth=4\nsymbolheight=6\n"
                 "symbolslinecount=2\nsymbolsline0=0123456789\nsymbolsline1=AB\n"},
            {"frames8:gauge", Gauge + "animationskinrect=0,10,80,20\nanimationcountframes=8\n"},
            {"strip30:gauge", Gauge + "animationskinrect=0,10,30,20\nanimationcountframes=1\n"},
            {"strip2:gauge", Gauge + "animationskinrect=0,10,2,20\nanimationcountframes=1\n"},
            {"block:gauge", Gauge + "progressrect=0,10,10,20\n"},
            {"resizebutton:button", "pictureindex=0\nskinrect=0,8,8,16\nlefttoppoint=2,2\nrighttoppoint=6,2\n"
                                    "leftbottompoint=2,6\nrightbottompoint=6,6\nclientrect=2,2,6,6\n"},
            // The colours' section follows the last description.
            {"stdlab:stdlabel", "fontcolor=" + std::to_string(kStdLabelFont) +
                                    "\nactivefontcolor=" + std::to_string(kStdLabelActive) + "\n" + Colours},
        };
    }
    void SetUp() override {
        SkinControlTest::SetUp();
        FHost->SetBounds(0, 0, 200, 120);
        FHost->SetVisible(true);
        Pump();
    }
};

} // namespace skin_controls_test
