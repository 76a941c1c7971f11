// Capturing what a parent shows under a control, glow layer windows and monitor work areas, on the
// headless display.
#include "skin/model/SPUtilsControls.h"

#include "platform/gdi/Draw.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/win/System.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"
#include "tests/support/HeadlessGuiTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace win;
using Strings = std::vector<std::string>;

// Checks captured parent backgrounds, glow layer windows and monitor work areas by reading back
// pixels and rectangles. The small controls below each paint in a colour of their own, so a pixel
// tells which of them was drawn, and a shared log tells in which order and whether as a copy. The
// captures go into bitmaps that start black, which makes an untouched pixel easy to tell. Colours
// given as TColor have red in the low byte, while the display's pixels have it in the third.
constexpr TColor kBack = 0xFF0000;  // blue, as TColor is BGR
constexpr TColor kLine = 0x0000FF;  // red
constexpr TColor kBelow = 0x00FF00; // green
constexpr TColor kAbove = 0xFFFFFF;
constexpr TColor kWindowed = 0xFF00FF;

// A parent that erases in blue, paints a red row at y = 21, and logs whether it paints a copy.
class TBackPanel : public TCustomControl {
public:
    explicit TBackPanel(TComponent* AOwner) : TCustomControl(AOwner) {
        ControlStyle.Include(csAcceptsControls);
    }
    // Stays null unless a test wants the order of painting, in which case nothing but this pointer
    // has to be set.
    Strings* Log = nullptr;
    void Dispatch(TMessage& M) override {
        if (M.Msg == WM_ERASEBKGND) {
            if (Log)
                Log->push_back(std::string("erase:") + (ControlState.Contains(csPaintCopy) ? "copy" : "own"));
            HBRUSH B = CreateSolidBrush(static_cast<COLORREF>(kBack));
            RECT R{0, 0, Width(), Height()};
            FillRect(reinterpret_cast<HDC>(M.WParam), &R, B);
            // A brush is made for each erase, so it has to be freed here or each repaint would
            // leak one.
            DeleteObject(ToObject(B));
            // A result of 1 tells the sender that the background is done, and returning here keeps
            // the base class from erasing over the blue.
            M.Result = 1;
            return;
        }
        TCustomControl::Dispatch(M);
    }

protected:
    void Paint() override {
        Canvas()->Brush()->SetColor(kLine);
        Canvas()->FillRect(TRect(0, 21, Width(), 22));
    }
};

// A control without a window of its own, so its parent paints it. It logs its name with ":copy"
// when it is painted under csPaintCopy and with ":own" otherwise.
class TSpot : public TGraphicControl {
public:
    explicit TSpot(TComponent* AOwner) : TGraphicControl(AOwner) {}
    Strings* Log = nullptr;

protected:
    void Paint() override {
        if (Log) Log->push_back(Name() + (ControlState.Contains(csPaintCopy) ? ":copy" : ":own"));
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }
};

// Unlike TSpot this one has a window of its own, and a capture of the parent has to leave it out.
class TWindowedSpot : public TCustomControl {
public:
    explicit TWindowedSpot(TComponent* AOwner) : TCustomControl(AOwner) {}

protected:
    void Paint() override {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }
};

class SPUtilsControlsTest : public HeadlessGuiTest {
protected:
    // Hides the base fixture's Child and calls it, adding the colour by which the tests recognise
    // the control.
    template <class T> T* Child(TWinControl* Parent, const char* Name, TRect R, TColor C) {
        T* X = HeadlessGuiTest::Child<T>(Parent, Name, R);
        X->SetColor(C);
        return X;
    }
    // Fills the bitmap with black, so a pixel that a capture did not touch reads as 0.
    static std::unique_ptr<TBitmap> Canvas(int W, int H) {
        auto B = std::make_unique<TBitmap>();
        B->SetSize(W, H);
        B->Canvas()->Brush()->SetColor(0);
        B->Canvas()->FillRect(TRect(0, 0, W, H));
        return B;
    }
};

TEST_F(SPUtilsControlsTest, ParentImageHoldsTheBackgroundTheOwnPaintingAndOnlyLowerWindowlessSiblings) {
    Strings Log;
    auto* Parent = new TBackPanel(FOwner.get());
    Parent->SetBounds(0, 0, 100, 100);
    Parent->Log = &Log;
    Parent->HandleNeeded();
    auto* Below = Child<TSpot>(Parent, "below", Bounds(10, 10, 20, 20), kBelow);
    auto* Apart = Child<TSpot>(Parent, "apart", Bounds(70, 70, 10, 10), kBelow);
    Child<TWindowedSpot>(Parent, "windowed", Bounds(40, 40, 20, 20), kWindowed);
    auto* Control = Child<TSpot>(Parent, "control", Bounds(20, 20, 30, 30), 0x808080);
    auto* Above = Child<TSpot>(Parent, "above", Bounds(20, 40, 10, 10), kAbove);
    // One log for the parent and its four windowless children gives the order of painting across
    // them.
    for (TSpot* S : {Below, Apart, Control, Above})
        S->Log = &Log;

    auto B = Canvas(30, 30);
    // Drops whatever was logged while the controls were set up, so the log holds this capture
    // alone.
    Log.clear();
    GetParentImage(Control, B->Canvas());
    struct Probe {
        int X, Y;
        TColor Expected;
        const char* What;
    };
    // The control sits at 20,20, so a probe at X,Y shows the parent's point X + 20,Y + 20. Probe
    // 15,1 is the parent's 35,21 on the red row, and 0,0 is 20,20 inside "below", which covers 10
    // to 29. Probe 25,25 is 45,45 in the windowed spot and 5,25 is 25,45 in "above", yet both show
    // blue.
    for (const Probe& P :
         {Probe{0, 0, kBelow, "the lower sibling"}, Probe{5, 1, kBelow, "over the parent's row"},
          Probe{15, 1, kLine, "the parent's own painting"}, Probe{15, 15, kBack, "the background"},
          Probe{25, 25, kBack, "windowed siblings never show"},
          Probe{5, 25, kBack, "siblings above are left out"}})
        EXPECT_EQ(B->Canvas()->Pixels(P.X, P.Y), P.Expected) << P.What << " at " << P.X << "," << P.Y;
    // "apart" is lower in the order too, but it starts at 70 and the control ends at 49, so it is
    // not painted at all. The background comes before the sibling that lies on it.
    EXPECT_EQ(Log, (Strings{"erase:copy", "below:copy"}));
    // The copy flag may be set only while the capture runs, or later ordinary painting would pass
    // for a copy.
    EXPECT_FALSE(Parent->ControlState.Contains(csPaintCopy));
    EXPECT_FALSE(Below->ControlState.Contains(csPaintCopy));

    // A part of the control: the canvas's origin is the part's top-left.
    auto Part = Canvas(10, 10);
    // The part starts 5 to the right in the control, so its pixel 6,1 is the parent's 31,21. That
    // is past the last column of "below", which is 29, and so the red row shows there.
    GetParentImageRect(Control, TRect(5, 0, 15, 10), Part->Canvas());
    EXPECT_EQ(Part->Canvas()->Pixels(0, 1), kBelow);
    EXPECT_EQ(Part->Canvas()->Pixels(6, 1), kLine);
    EXPECT_EQ(Part->Canvas()->Pixels(6, 5), kBack);

    // Without a parent nothing is drawn.
    auto Untouched = Canvas(5, 5);
    auto* Orphan = new TSpot(FOwner.get());
    GetParentImage(Orphan, Untouched->Canvas());
    GetParentImage(nullptr, Untouched->Canvas());
    EXPECT_EQ(Untouched->Canvas()->Pixels(2, 2), static_cast<TColor>(0));
}

TEST_F(SPUtilsControlsTest, ParentImageTakesARegisteredPageBackgroundAndItsPaintStateEndsOnErrors) {
    auto* Parent = new TBackPanel(FOwner.get());
    Parent->SetBounds(0, 0, 60, 60);
    Parent->HandleNeeded();
    auto* Control = Child<TSpot>(Parent, "control", Bounds(10, 10, 20, 20), 0);
    SetParentBackgroundPainter([&](TWinControl* P, HDC DC) {
        // Returning false says that the routine has not painted this parent, which leaves the job
        // to the usual erase and paint.
        if (P != Parent) return false;
        HBRUSH B = CreateSolidBrush(static_cast<COLORREF>(kWindowed));
        RECT R{0, 0, 60, 60};
        FillRect(DC, &R, B);
        DeleteObject(ToObject(B));
        return true;
    });
    auto B = Canvas(20, 20);
    GetParentImage(Control, B->Canvas());
    EXPECT_EQ(B->Canvas()->Pixels(5, 5), kWindowed) << "the page routine instead of erase and paint";
    // Row 11 of the control is row 21 of the parent, where the panel's own painting would have
    // left its red line.
    EXPECT_EQ(B->Canvas()->Pixels(5, 11), kWindowed);

    // The routine now fails halfway through a capture. The error has to reach the caller, and the
    // parent's copy flag has to be off again all the same.
    SetParentBackgroundPainter([](TWinControl*, HDC) -> bool { throw std::runtime_error("page"); });
    EXPECT_THROW(GetParentImage(Control, B->Canvas()), std::runtime_error);
    EXPECT_FALSE(Parent->ControlState.Contains(csPaintCopy));
    // The routine stays registered beyond this test unless it is taken out here.
    SetParentBackgroundPainter(nullptr);
}

TEST_F(SPUtilsControlsTest, ScreenImageCopiesWhatTheScreenShows) {
    Display().SetDesktopColor(0x00336699);
    auto B = Canvas(4, 3);
    GetScreenImage(100, 100, B.get());
    // The desktop colour is written with red first and TColor with red last, so 0x336699 has to be
    // turned round by RGB before the two can be compared.
    EXPECT_EQ(B->Canvas()->Pixels(3, 2), static_cast<TColor>(RGB(0x33, 0x66, 0x99)));
}

// A 10 x 10 red picture whose mask is opaque on the left half and clear on the right.
struct GlowPicture {
    TBitmap Picture, Mask;
    GlowPicture() {
        Picture.SetSize(10, 10);
        Picture.Canvas()->Brush()->SetColor(kLine);
        Picture.Canvas()->FillRect(TRect(0, 0, 10, 10));
        Mask.SetSize(10, 10);
        Mask.Canvas()->Brush()->SetColor(0);
        Mask.Canvas()->FillRect(TRect(0, 0, 10, 10));
        Mask.Canvas()->Brush()->SetColor(0xFFFFFF);
        // White over columns 0 to 4 makes the left half opaque, while the black laid down before
        // it stays on columns 5 to 9.
        Mask.Canvas()->FillRect(TRect(0, 0, 5, 10));
    }
};

TEST_F(SPUtilsControlsTest, GlowShowsOnceAtTheLastPlaceWithoutTakingActivationAndGoesOnHide) {
    Display().SetDesktopColor(0);
    auto* Form = new TForm(FOwner.get());
    Form->SetBounds(300, 300, 100, 100);
    Form->Show();
    ProcessPendingMessages();
    ASSERT_EQ(GetActiveWindow(), Form->Handle());

    GlowPicture G;
    TspLayerManager Manager(nullptr);
    // Hide has to be harmless when there is no glow yet, so it is called before the first Show.
    Manager.Hide();
    EXPECT_FALSE(Manager.Shown()) << "hiding without a glow changes nothing else";
    Manager.Show(50, 60, &G.Picture, &G.Mask, 255);
    HWND First = Manager.LayerWindow()->Handle();
    // A second Show without a Hide in between has to replace the first glow. The window handles
    // are kept so that the test can tell that the old window is gone.
    Manager.Show(100, 120, &G.Picture, &G.Mask, 255);
    ASSERT_TRUE(Manager.Shown());
    HWND Glow = Manager.LayerWindow()->Handle();
    EXPECT_FALSE(IsWindow(First)) << "the first glow went";
    ProcessPendingMessages();
    RECT R;
    GetWindowRect(Glow, &R);
    EXPECT_EQ(R.left, 100);
    EXPECT_EQ(R.top, 120);
    EXPECT_EQ(R.right - R.left, 10);
    EXPECT_TRUE(GetWindowLong(Glow, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetWindowLong(Glow, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_TRUE(GetWindowLong(Glow, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_EQ(GetActiveWindow(), Form->Handle());

    // Opaque where the mask is white, the desktop where it is black.
    EXPECT_EQ(Display().PixelAt(102, 125) & 0xFFFFFF, 0xFF0000u);
    // The glow stands at 100,120, so 102 is column 2 of the picture, under the white mask, and 107
    // is column 7, under the black one.
    EXPECT_EQ(Display().PixelAt(107, 125) & 0xFFFFFF, 0u);

    Display().Click(102, 125);
    ProcessPendingMessages();
    EXPECT_EQ(GetActiveWindow(), Form->Handle()) << "a click on a glow leaves the activation";

    Manager.Hide();
    EXPECT_FALSE(Manager.Shown());
    EXPECT_EQ(Manager.LayerWindow(), nullptr);
    EXPECT_FALSE(IsWindow(Glow));
    // The point that was red a moment ago shows the black desktop again, so the glow has gone from
    // the screen as well as from the manager.
    EXPECT_EQ(Display().PixelAt(102, 125) & 0xFFFFFF, 0u);

    Manager.TopMost = false;
    Manager.Show(0, 0, &G.Picture, &G.Mask, 128);
    EXPECT_FALSE(GetWindowLong(Manager.LayerWindow()->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    ProcessPendingMessages();
    // Red is the third byte of a display pixel. Full red at an alpha of 128 over a black desktop
    // comes to 255 * 128 / 255 = 128, with one step allowed for rounding.
    const unsigned Red = (Display().PixelAt(2, 2) >> 16) & 0xFF;
    EXPECT_NEAR(Red, 128u, 1u) << "the alpha value scales the mask";
}

TEST_F(SPUtilsControlsTest, WorkAreasOfThePrimaryAndTheNearestMonitor) {
    // The default display: one 1024 x 768 monitor with a 40-pixel panel at the bottom.
    EXPECT_EQ(GetPrimaryMonitorWorkArea(true), TRect(0, 0, 1024, 728));
    EXPECT_EQ(GetPrimaryMonitorWorkArea(false), TRect(0, 0, 1024, 768));
    // Without a window the work area is that of the primary monitor.
    EXPECT_EQ(GetMonitorWorkArea(nullptr, true), TRect(0, 0, 1024, 728));

    // Each monitor has its full bounds first and its work area second. The left one loses 30
    // pixels at the bottom and the right one 30 at the top, so a mix-up of monitor or rectangle
    // shows in the numbers.
    backend::MonitorDesc Left{RECT{0, 0, 800, 600}, RECT{0, 0, 800, 570}, true};
    backend::MonitorDesc Right{RECT{800, 0, 2080, 1024}, RECT{800, 30, 2080, 1024}, false};
    Display().SetMonitors({Left, Right});
    ProcessPendingMessages();
    auto* Form = new TForm(FOwner.get());
    // A left edge of 1500 lies between 800 and 2080, on the second monitor, which is not the
    // primary one.
    Form->SetBounds(1500, 200, 100, 100);
    Form->HandleNeeded();
    EXPECT_EQ(GetMonitorWorkArea(Form->Handle(), true), TRect(800, 30, 2080, 1024));
    EXPECT_EQ(GetMonitorWorkArea(Form->Handle(), false), TRect(800, 0, 2080, 1024));
    Form->SetBounds(100, 100, 100, 100);
    // The same window moved to 100,100 now gives the left monitor's area, so the answer follows
    // where the window is at the time of the call.
    EXPECT_EQ(GetMonitorWorkArea(Form->Handle(), true), TRect(0, 0, 800, 570));
}

} // namespace

TEST_F(SPUtilsControlsTest, ParentImageOfAControlOnAnMdiFormIsTheClientWindowsBackground) {
    auto* Form = new TForm(FOwner.get());
    Form->SetFormStyle(fsMDIForm);
    Form->SetBounds(0, 0, 200, 150);
    Form->SetColor(kBack); // the form's own colour must not show
    auto* Bar = HeadlessGuiTest::Child<TPanel>(Form, "Bar", TRect(0, 0, 200, 30), alTop);
    Form->Show();
    // The capture is expected to show the client window's background, so the test stops here if
    // the shown form has no client window.
    ASSERT_NE(Form->ClientHandle(), nullptr);
    auto B = Canvas(Bar->Width(), Bar->Height());
    // The bar covers the top of the form, but the picture taken for it has to show the workspace
    // colour and not the blue set on the form.
    GetParentImage(Bar, B->Canvas());
    const TColor Workspace = static_cast<TColor>(GetSysColor(COLOR_APPWORKSPACE));
    // The client window erases its own client area (inside its sunken edge).
    for (TPoint P : {TPoint(0, 0), TPoint(Bar->Width() / 2, Bar->Height() - 1)})
        EXPECT_EQ(B->Canvas()->Pixels(P.X, P.Y), Workspace) << P.X << "," << P.Y;
}
