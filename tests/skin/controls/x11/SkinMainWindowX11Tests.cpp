// The main-window-like form on the X11 backend, driven by real pointer events from the test X server:
// a top button turns hot, presses and clicks, and does not click when the pointer leaves it before
// the release; the title list scrolls through its vertical bar, by a
// click on the bar's track below the thumb and by dragging the thumb back.
#include "tests/skin/controls/AppFormsSupport.h"
#include "tests/skin/form/x11/SkinX11Test.h"

#include <gtest/gtest.h>

using namespace win;
using x11test::Probe;

namespace {

class SkinMainWindowX11Test : public SkinX11Test {
protected:
    void SetUp() override {
        SkinX11Test::SetUp();
        if (IsSkipped() || HasFailure()) return;
        FSkin = MainSkin();
        ASSERT_TRUE(FSkin);
        W = app_forms::BuildMainWindow(FApp.get(), FSkin.get());
        W.Form->SetLeft(40);
        W.Form->SetTop(40);
        W.Form->Show();
        ASSERT_TRUE(HoldsFocus(W.Form));
    }
    void TearDown() override {
        if (W.Form) {
            delete W.Form;
            Pump();
        }
        FSkin.reset();
        SkinX11Test::TearDown();
    }
    // The X window under a point of C, and the point on the screen.
    unsigned long WindowAt(TControl* C, TPoint P, TPoint& Screen) {
        Screen = C->ClientToScreen(P);
        return FProbe->WindowAt(Screen.X, Screen.Y);
    }

    std::unique_ptr<TspSkinData> FSkin;
    app_forms::TMainWindow W;
};

TEST_F(SkinMainWindowX11Test, ATopButtonTurnsHotPressesAndClicks) {
    TspSkinButton* Button = W.TopButtons[1];
    int Clicks = 0;
    Button->OnClick = [&](TObject*) { ++Clicks; };
    TPoint Centre;
    const unsigned long Native = WindowAt(Button, TPoint(74, 25), Centre);
    ASSERT_NE(FX11->Find(Native), nullptr);
    const TPoint Away = W.Form->ClientToScreen(TPoint(300, 200));

    FProbe->SendMotion(Native, Away.X, Away.Y, 0);
    FProbe->SendMotion(Native, Centre.X, Centre.Y, 0);
    EXPECT_TRUE(PumpUntil([&] { return Button->MouseIn(); }));
    EXPECT_FALSE(W.TopButtons[0]->MouseIn());

    FProbe->SendButton(Native, 1, true, Centre.X, Centre.Y, 0);
    EXPECT_TRUE(PumpUntil([&] { return Button->Down(); }));
    EXPECT_EQ(Clicks, 0);
    FProbe->SendButton(Native, 1, false, Centre.X, Centre.Y, Probe::Button1State());
    EXPECT_TRUE(PumpUntil([&] { return !Button->Down(); }));
    EXPECT_EQ(Clicks, 1);

    // Pressed, dragged off and released away: no click.
    FProbe->SendButton(Native, 1, true, Centre.X, Centre.Y, 0);
    FProbe->SendMotion(Native, Away.X, Away.Y, Probe::Button1State());
    EXPECT_TRUE(PumpUntil([&] { return Button->Down() && !Button->MouseIn(); }));
    FProbe->SendButton(Native, 1, false, Away.X, Away.Y, Probe::Button1State());
    EXPECT_TRUE(PumpUntil([&] { return !Button->Down() && FProbe->CanGrabPointer(); }));
    EXPECT_EQ(Clicks, 1);
    EXPECT_FALSE(Button->Down());
    EXPECT_TRUE(FProbe->CanGrabPointer()) << "the button kept the pointer";
}

TEST_F(SkinMainWindowX11Test, TheTitleListScrollsThroughItsBar) {
    TspSkinScrollBar* Bar = W.TitleV;
    TspSkinListView* List = W.Titles;
    ASSERT_TRUE(Bar->Visible());
    ASSERT_EQ(List->TopItem()->Index(), 0);

    // A click on the track below the thumb pages down.
    Bar->CalcRects();
    const TRect Thumb = Bar->ButtonRect(TspSkinScrollBar::ThumbButton);
    TPoint Track;
    const unsigned long Native = WindowAt(Bar, TPoint(Bar->Width() / 2, Thumb.Bottom + 4), Track);
    ASSERT_NE(FX11->Find(Native), nullptr);
    FProbe->SendMotion(Native, Track.X, Track.Y, 0);
    FProbe->SendButton(Native, 1, true, Track.X, Track.Y, 0);
    FProbe->SendButton(Native, 1, false, Track.X, Track.Y, Probe::Button1State());
    EXPECT_TRUE(PumpUntil([&] { return List->TopItem()->Index() > 0 && FProbe->CanGrabPointer(); }));
    const int Paged = List->TopItem()->Index();
    EXPECT_GT(Paged, 0);
    EXPECT_EQ(Bar->Position(), Paged);
    // Thirty rows are about two pages: the step shows the last one.
    const TRect Last = List->Items()->Item(app_forms::kTitleRows - 1)->DisplayRect(drBounds);
    EXPECT_LE(Last.Bottom, List->ClientHeight());

    // Dragging the thumb back above the bar shows the first row again.
    Bar->CalcRects();
    const TRect Moved = Bar->ButtonRect(TspSkinScrollBar::ThumbButton);
    TPoint From;
    WindowAt(Bar, TPoint(Bar->Width() / 2, (Moved.Top + Moved.Bottom) / 2), From);
    const TPoint To = Bar->ClientToScreen(TPoint(Bar->Width() / 2, -40));
    FProbe->SendMotion(Native, From.X, From.Y, 0);
    FProbe->SendButton(Native, 1, true, From.X, From.Y, 0);
    FProbe->SendMotion(Native, To.X, To.Y, Probe::Button1State());
    FProbe->SendButton(Native, 1, false, To.X, To.Y, Probe::Button1State());
    EXPECT_TRUE(PumpUntil([&] { return List->TopItem()->Index() == 0 && FProbe->CanGrabPointer(); }));
    EXPECT_EQ(List->TopItem()->Index(), 0);
    EXPECT_EQ(Bar->Position(), List->TopItem()->Index());
    EXPECT_TRUE(FProbe->CanGrabPointer()) << "the bar kept the pointer";
}

} // namespace
