// A splitter bar dragged with the test server's own pointer on the X11 backend: while it is dragged,
// the server shows the bar's frame inverted where the bar would go, read back from the root by another
// client while the program holds the server; after the release the frame is gone and the panes meet
// at the drop point.
#include "platform/gui/ExtCtrls.h"
#include "platform/win/ScreenInversion.h"
#include "tests/support/X11PointerTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

using namespace win;

namespace {

constexpr TColor kSide = 0x0000C0;
constexpr TColor kBar = 0xC00000;
constexpr TColor kRest = 0xE0E0E0;
constexpr std::uint32_t kAllPlanes = 0x00FFFFFF;
constexpr int kFormLeft = 60, kFormTop = 50, kFormWidth = 320, kFormHeight = 160;
constexpr int kSideWidth = 100, kBarWidth = 6;
// How far the bar is dragged: the pointer goes part of the way first, so the frame is seen moving.
constexpr int kFirstStep = 20, kDrop = 90;
// A column of the desktop left of the form.
constexpr int kDesktopX = 10;

// A colour as the 24-bit root window stores it.
std::uint32_t Stored(TColor C) {
    return gdi::PixelRGB(gdi::PixelFromColorRef(static_cast<COLORREF>(C)));
}

struct Style {
    const char* Name;
    TResizeStyle Resize;
    ScreenInversion How;
    friend void PrintTo(const Style& S, std::ostream* Out) { *Out << S.Name; }
};

class SplitterX11Test : public X11PointerTest, public ::testing::WithParamInterface<Style> {
protected:
    void SetUp() override {
        X11PointerTest::SetUp();
        if (!FPointer || !FPointer->Ok()) return;
        Form = new TForm(FApp.get());
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(kFormLeft, kFormTop, kFormWidth, kFormHeight);
        Side = Plain("Side", alLeft, kSide);
        Side->SetWidth(kSideWidth);
        Bar = new TSplitter(Form);
        Bar->SetAlign(alLeft);
        Bar->SetWidth(kBarWidth);
        Bar->SetLeft(kSideWidth);
        Bar->SetColor(kBar);
        Bar->ResizeStyle = GetParam().Resize;
        Bar->SetParent(Form);
        Rest = Plain("Rest", alClient, kRest);
    }
    TPanel* Plain(const char* Name, TAlign A, TColor C) {
        auto* P = new TPanel(Form);
        P->SetName(Name);
        P->SetAlign(A);
        P->SetBevelOuter(bvNone);
        P->SetCaption("");
        P->SetColor(C);
        P->SetParent(Form);
        return P;
    }
    // Row Y of the screen from X0 to X1, read from the root by the probe: S, B and R for the side,
    // bar and rest colours, s, b and r for their inverses, ? for anything else.
    std::string Row(int Y, int X0, int X1) {
        std::string Out;
        for (int X = X0; X < X1; ++X) {
            const std::uint32_t P = FProbe->Pixel(FProbe->Root(), X, Y);
            char C = '?';
            for (auto [Colour, Letter] : {std::pair{kSide, 'S'}, {kBar, 'B'}, {kRest, 'R'}}) {
                if (P == Stored(Colour)) C = Letter;
                if (P == (Stored(Colour) ^ kAllPlanes)) C = static_cast<char>(Letter - 'A' + 'a');
            }
            Out += C;
        }
        return Out;
    }
    // What the row should show: Base everywhere, its inverse at the pixels of [From, To) that the
    // frame's style inverts.
    static std::string Expected(const std::string& Base, int X0, int Y, int From, int To,
                                ScreenInversion How) {
        std::string Out = Base;
        for (int X = From; X < To; ++X)
            if (InvertsPixel(How, X, Y)) {
                char& C = Out[static_cast<std::size_t>(X - X0)];
                C = static_cast<char>(C - 'A' + 'a');
            }
        return Out;
    }

    TForm* Form = nullptr;
    TPanel* Side = nullptr;
    TSplitter* Bar = nullptr;
    TPanel* Rest = nullptr;
};

TEST_P(SplitterX11Test, TheBarsFrameShowsWhileDraggedAndThePanesMeetWhereItIsDropped) {
    const ScreenInversion How = GetParam().How;
    Form->Show();
    const int BarX = kFormLeft + kSideWidth, Y = kFormTop + kFormHeight / 2;
    // The row around the bar and as far as the drop point, as the form paints it.
    const int X0 = BarX - 4, X1 = BarX + kDrop + kBarWidth + 4;
    const std::string Painted =
        std::string(4, 'S') + std::string(kBarWidth, 'B') + std::string(X1 - BarX - kBarWidth, 'R');
    ASSERT_TRUE(PumpUntil([&] { return Row(Y, X0, X1) == Painted; })) << Row(Y, X0, X1);

    MoveTo(TPoint(BarX + kBarWidth / 2, Y));
    FPointer->Button(true);
    // Pressed: the frame covers the bar where it is.
    EXPECT_TRUE(PumpUntil([&] {
        return Row(Y, X0, X1) == Expected(Painted, X0, Y, BarX, BarX + kBarWidth, How);
    })) << Row(Y, X0, X1);
    MoveTo(TPoint(BarX + kBarWidth / 2 + kFirstStep, Y));
    MoveTo(TPoint(BarX + kBarWidth / 2 + kDrop, Y));
    // Dragged: the frame alone has moved, over the rest, along the bar's whole height; the bar and
    // the panes stay as they were until the release.
    const int FrameX = BarX + kDrop;
    EXPECT_TRUE(PumpUntil([&] {
        return Row(Y, X0, X1) == Expected(Painted, X0, Y, FrameX, FrameX + kBarWidth, How);
    })) << Row(Y, X0, X1);
    for (int EdgeY : {kFormTop, kFormTop + kFormHeight - 1})
        EXPECT_EQ(Row(EdgeY, FrameX - 1, FrameX + kBarWidth + 1),
                  Expected("R" + std::string(kBarWidth, 'R') + "R", FrameX - 1, EdgeY, FrameX,
                           FrameX + kBarWidth, How))
            << EdgeY;
    const std::uint32_t Desktop = FProbe->Pixel(FProbe->Root(), kDesktopX, kFormTop - 1);
    for (int X = FrameX; X < FrameX + kBarWidth; ++X)
        EXPECT_EQ(FProbe->Pixel(FProbe->Root(), X, kFormTop - 1), Desktop) << "above the form at " << X;
    EXPECT_EQ(Side->Width(), kSideWidth);
    SaveScreen(std::string("gui-splitter-x11-") + GetParam().Name + "-frame.png");

    FPointer->Button(false);
    ASSERT_TRUE(PumpUntil([&] { return Side->Width() == kSideWidth + kDrop; })) << Side->Width();
    EXPECT_EQ(Bar->Left(), kSideWidth + kDrop);
    EXPECT_EQ(Rest->Left(), kSideWidth + kDrop + kBarWidth);
    EXPECT_EQ(Rest->Width(), kFormWidth - kSideWidth - kDrop - kBarWidth);
    // The frame is gone: the screen shows the panes meeting at the drop point and nothing inverted.
    const std::string Dropped = std::string(4 + kDrop, 'S') + std::string(kBarWidth, 'B') + "RRRR";
    EXPECT_TRUE(PumpUntil([&] { return Row(Y, X0, X1) == Dropped; })) << Row(Y, X0, X1);
    EXPECT_TRUE(FProbe->CanGrabPointer()) << "the program let go of the pointer";
}

INSTANTIATE_TEST_SUITE_P(Styles, SplitterX11Test,
                         ::testing::Values(Style{"Pattern", rsPattern, ScreenInversion::OddPixels},
                                           Style{"Line", rsLine, ScreenInversion::Solid}),
                         [](const ::testing::TestParamInfo<Style>& I) { return I.param.Name; });

} // namespace
