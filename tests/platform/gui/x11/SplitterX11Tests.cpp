// A splitter bar dragged with the test server's own pointer (an ordinary client) on the X11 backend:
// while it is dragged, the bar's frame shows where the bar would go in a window of the program's own
// (checkered like the screen, or black), other programs are served, and the form stays as it was;
// after the release the frame is gone and the panes meet at the drop point. Only the program's own
// windows are read: other tests draw on the same screen.
#include "platform/gui/ExtCtrls.h"
#include "platform/win/ScreenInversion.h"
#include "tests/support/X11PointerTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace win;

namespace {

constexpr TColor kSide = 0x0000C0;
constexpr TColor kBar = 0xC00000;
constexpr TColor kRest = 0xE0E0E0;
constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;
constexpr int kFormLeft = 60, kFormTop = 50, kFormWidth = 320, kFormHeight = 160;
constexpr int kSideWidth = 100, kBarWidth = 6;
// How far the bar is dragged: the pointer goes part of the way first, so the frame is seen moving.
constexpr int kFirstStep = 20, kDrop = 90;
// A colour as a 24-bit window stores it.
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
    // Row Y of the screen from X0 to X1, read from the form's window: S, B and R for the side, bar
    // and rest colours, ? for anything else.
    std::string Row(int Y, int X0, int X1) {
        const unsigned long Window = WindowAt(Centre(Form));
        std::string Out;
        for (int X = X0; X < X1; ++X) {
            const std::uint32_t P = FProbe->Pixel(Window, X - kFormLeft, Y - kFormTop);
            char C = '?';
            for (auto [Colour, Letter] : {std::pair{kSide, 'S'}, {kBar, 'B'}, {kRest, 'R'}})
                if (P == Stored(Colour)) C = Letter;
            Out += C;
        }
        return Out;
    }
    // The frame's one window covers R, and its top, middle and bottom rows are black where the style's
    // pattern of the screen has its pixels, white elsewhere.
    bool FrameShows(const win::RECT& R, ScreenInversion How) {
        const std::vector<unsigned long> Frame = FProbe->FrameWindows();
        if (Frame.size() != 1 || !(FProbe->Geometry(Frame[0]) == R)) return false;
        for (int Y : {R.top, (R.top + R.bottom) / 2, R.bottom - 1})
            for (int X = R.left; X < R.right; ++X)
                if (FProbe->Pixel(Frame[0], X - R.left, Y - R.top) !=
                    (InvertsPixel(How, X, Y) ? kBlack : kWhite))
                    return false;
        return true;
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
        return FrameShows(RECT{BarX, kFormTop, BarX + kBarWidth, kFormTop + kFormHeight}, How);
    }));
    MoveTo(TPoint(BarX + kBarWidth / 2 + kFirstStep, Y));
    MoveTo(TPoint(BarX + kBarWidth / 2 + kDrop, Y));
    // Dragged: the frame alone has moved, along the bar's whole height; the bar and the panes stay as
    // they were until the release, and other programs are served meanwhile.
    const int FrameX = BarX + kDrop;
    EXPECT_TRUE(PumpUntil([&] {
        return FrameShows(RECT{FrameX, kFormTop, FrameX + kBarWidth, kFormTop + kFormHeight}, How);
    }));
    EXPECT_TRUE(OthersServed());
    // (The form's pixels under the frame show the frame: the row is looked at up to it.)
    const std::size_t UpToTheFrame = static_cast<std::size_t>(FrameX - X0);
    EXPECT_TRUE(PumpUntil([&] { return Row(Y, X0, FrameX) == Painted.substr(0, UpToTheFrame); }))
        << Row(Y, X0, FrameX);
    EXPECT_EQ(Side->Width(), kSideWidth);
    // What the frame uncovered as it moved is painted again first.
    Pump();
    SaveScreen(std::string("gui-splitter-x11-") + GetParam().Name + "-frame.png");

    FPointer->Button(false);
    ASSERT_TRUE(PumpUntil([&] { return Side->Width() == kSideWidth + kDrop; })) << Side->Width();
    EXPECT_EQ(Bar->Left(), kSideWidth + kDrop);
    EXPECT_EQ(Rest->Left(), kSideWidth + kDrop + kBarWidth);
    EXPECT_EQ(Rest->Width(), kFormWidth - kSideWidth - kDrop - kBarWidth);
    // The frame is gone, and the form shows the panes meeting at the drop point.
    EXPECT_TRUE(PumpUntil([&] { return FProbe->FrameWindows().empty(); }));
    const std::string Dropped = std::string(4 + kDrop, 'S') + std::string(kBarWidth, 'B') + "RRRR";
    EXPECT_TRUE(PumpUntil([&] { return Row(Y, X0, X1) == Dropped; })) << Row(Y, X0, X1);
    EXPECT_TRUE(FProbe->CanGrabPointer()) << "the program let go of the pointer";
}

INSTANTIATE_TEST_SUITE_P(Styles, SplitterX11Test,
                         ::testing::Values(Style{"Pattern", rsPattern, ScreenInversion::OddPixels},
                                           Style{"Line", rsLine, ScreenInversion::Solid}),
                         [](const ::testing::TestParamInfo<Style>& I) { return I.param.Name; });

} // namespace
