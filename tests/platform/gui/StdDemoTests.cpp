// A demo form of the standard controls on the headless display: a tool row of speed buttons drawn from
// an image list, a gauge, bevels, a shape, a splitter and a track bar. The screenshot stays in the
// build folder to be looked at.
#include "platform/gui/Buttons.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Gauges.h"
#include "platform/gui/ImgList.h"
#include "tests/support/TestPaths.h"

#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

using namespace win;

// Builds a form with a tool row, gauges, bevels, a shape, a splitter and track bars, shows it in a
// headless session, and checks pixels on the live display and in the PNG saved from it. Place sets
// a control's bounds and alignment before its parent, so the control joins the layout with its
// starting position known. FillImages supplies the pictures that the tool buttons take by index.
// The session is created before the application and so outlives it.
template <class T> T* Place(TComponent* Owner, TWinControl* Parent, TRect R, TAlign A = alNone) {
    auto* C = new T(Owner);
    C->SetBoundsRect(R);
    C->SetAlign(A);
    C->SetParent(Parent);
    return C;
}

// Four 16x16 pictures on a fuchsia key: a red disc, a green square, a blue triangle, a black bar.
void FillImages(TImageList* List) {
    TBitmap B;
    B.SetSize(16, 16);
    TCanvas* C = B.Canvas();
    auto Clear = [&] {
        C->Brush()->SetColor(clFuchsia);
        C->FillRect(Rect(0, 0, 16, 16));
    };
    // Has to follow Clear, which leaves the brush on the key colour: a shape filled with fuchsia
    // would be masked away.
    auto Pens = [&](TColor Colour) {
        C->Pen()->SetColor(clBlack);
        C->Brush()->SetColor(Colour);
    };
    Clear();
    Pens(clRed);
    C->Ellipse(1, 1, 15, 15);
    // The same bitmap is redrawn for the next picture and is gone when the function returns, so
    // the list has to hold its own copy. The order of these calls gives the indices 0 to 3.
    List->AddMasked(&B, clFuchsia);
    Clear();
    Pens(clLime);
    C->Rectangle(2, 2, 14, 14);
    List->AddMasked(&B, clFuchsia);
    Clear();
    Pens(clBlue);
    C->Polygon({{8, 1}, {15, 14}, {1, 14}});
    List->AddMasked(&B, clFuchsia);
    Clear();
    Pens(clBlack);
    C->Rectangle(2, 6, 14, 10);
    List->AddMasked(&B, clFuchsia);
}

TEST(StdDemo, ToolRowGaugeBevelSplitterAndTrackBar) {
    backend::HeadlessSession Session;
    TApplication App(nullptr);
    App.Initialize();
    auto* Form = new TForm(&App);
    Form->SetBounds(20, 20, 360, 220);
    Form->SetCaption("Standard controls");
    Form->SetColor(clBtnFace);

    auto* Images = new TImageList(Form);
    FillImages(Images);
    auto* Tools = Place<TPanel>(Form, Form, Bounds(0, 0, 10, 30), alTop);
    Tools->SetBevelOuter(bvNone);
    TSpeedButton* Buttons[4];
    for (int I = 0; I < 4; ++I) {
        Buttons[I] = Place<TSpeedButton>(Form, Tools, Bounds(4 + I * 25, 3, 24, 24));
        Buttons[I]->SetFlat(true);
        TBitmap Glyph;
        Images->GetBitmap(I, &Glyph);
        Glyph.Canvas()->Brush()->SetColor(clFuchsia);
        Buttons[I]->SetGlyph(&Glyph);
        Buttons[I]->SetGroupIndex(I < 2 ? 1 : 0);
    }
    // Comes after the loop has put this button in group 1, since a speed button with group index 0
    // does not stay down.
    Buttons[1]->SetDown(true);
    Buttons[3]->SetEnabled(false);
    auto* Line = Place<TBevel>(Form, Form, Bounds(0, 30, 10, 2), alTop);
    Line->SetShape(bsTopLine);

    auto* Side = Place<TPanel>(Form, Form, Bounds(0, 0, 140, 10), alLeft);
    Side->SetBevelOuter(bvLowered);
    auto* Gauge = Place<TCGauge>(Form, Side, Bounds(10, 10, 120, 20));
    Gauge->SetForeColor(clNavy);
    Gauge->SetProgress(60);
    auto* Pie = Place<TCGauge>(Form, Side, Bounds(10, 40, 50, 50));
    Pie->SetKind(gkPie);
    Pie->SetForeColor(clTeal);
    Pie->SetProgress(30);
    auto* Frame = Place<TBevel>(Form, Side, Bounds(70, 40, 60, 50));
    Frame->SetShape(bsFrame);
    auto* Shape = Place<TShape>(Form, Side, Bounds(80, 50, 40, 30));
    Shape->SetShape(stRoundRect);
    Shape->Brush()->SetColor(clYellow);
    auto* Split = Place<TSplitter>(Form, Form, Bounds(140, 0, 5, 10), alLeft);
    Split->SetBeveled(true);
    auto* Rest = Place<TPanel>(Form, Form, Bounds(0, 0, 10, 10), alClient);
    Rest->SetBevelOuter(bvNone);
    auto* Track = Place<TTrackBar>(Form, Rest, Bounds(10, 10, 180, 45));
    Track->SetPosition(7);
    auto* Vertical = Place<TTrackBar>(Form, Rest, Bounds(20, 60, 45, 110));
    Vertical->SetOrientation(trVertical);
    // Given again after the orientation, so the 45 by 110 size holds even if that change swaps
    // width and height.
    Vertical->SetBounds(20, 60, 45, 110);
    Vertical->SetTickMarks(tmBoth);
    Vertical->SetPosition(3);

    Form->Show();
    ProcessPendingMessages();
    auto& Display = Session.Display();
    // The first tool button shows the red disc; the latched one its checkered face.
    const TPoint ButtonOrigin = Buttons[0]->Parent()->ClientToScreen(Buttons[0]->BoundsRect().TopLeft());
    // The button is 24 by 24, so 12, 12 is its centre, inside the disc of the centred 16x16 glyph.
    EXPECT_EQ(gdi::PixelRGB(Display.PixelAt(ButtonOrigin.X + 12, ButtonOrigin.Y + 12)), 0xFF0000u);
    const TPoint GaugeOrigin = Side->ClientToScreen(Gauge->BoundsRect().TopLeft());
    // At 60 percent about 72 of the 120 pixels are filled, so 5 from the left is well inside the
    // bar.
    EXPECT_EQ(gdi::PixelRGB(Display.PixelAt(GaugeOrigin.X + 5, GaugeOrigin.Y + 3)), 0x000080u);

    const std::string Shot = testing_support::BinaryDir() + "/gui-std-demo.png";
    // A screenshot left by an earlier run must not pass for this one if saving fails.
    std::remove(Shot.c_str());
    ASSERT_TRUE(Display.SaveScreenPng(Shot));
    TFileStream In(Shot, fmOpenRead);
    auto Screen = gdi::ReadPng(In);
    ASSERT_TRUE(Screen);
    // The file's pixels are compared with their alpha, hence the leading FF that PixelRGB took off
    // above.
    EXPECT_EQ(Screen->GetPixel(ButtonOrigin.X + 12, ButtonOrigin.Y + 12), 0xFFFF0000u);
}

} // namespace
