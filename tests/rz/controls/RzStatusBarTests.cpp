#include "platform/win/Input.h"
#include "platform/win/WindowApi.h"
#include "rz/controls/RzPanel.h"
#include "tests/rz/base/RzButtonFixture.h"
#include "tests/rz/base/RzThemeStandIn.h"
#include "tests/support/TestPaths.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

class RzStatusBarTest : public RzButtonTest {
protected:
    TRzStatusBar* Bar() {
        auto* bar = new TRzStatusBar(FForm);
        bar->SetParent(FForm);
        Pump();
        return bar;
    }
    TRect FormRect() { return FForm->BoundsRect(); }
};

} // namespace

// Only a form that can be sized, and is not maximised, gets the grip; elsewhere the corner is the
// bar's own.
TEST_F(RzStatusBarTest, GripSizesTheFormOnlyWhereTheFormCanBeSized) {
    struct Case {
        TFormBorderStyle style;
        TWindowState state;
        bool grip;
    } cases[] = {{bsSizeable, wsNormal, true},
                 {bsSizeToolWin, wsNormal, true},
                 {bsDialog, wsNormal, false},
                 {bsSizeable, wsMaximized, false}};
    TRzStatusBar* bar = Bar();
    int barPresses = 0;
    bar->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++barPresses; };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + "/" + std::to_string(c.state));
        FForm->SetWindowState(wsNormal);
        FForm->SetBorderStyle(c.style);
        FForm->SetBounds(10, 10, 320, 240);
        FForm->SetWindowState(c.state);
        Pump();
        bar->Invalidate();
        Pump();
        EXPECT_EQ(bar->SizeGripActive(), c.grip);
        const TRect before = FormRect();
        const TPoint corner = bar->ClientToScreen(TPoint(bar->Width() - 4, bar->Height() - 4));
        barPresses = 0;
        // The diagonal sizing cursor shows over an active grip only.
        Display().MouseMove(corner.X, corner.Y);
        Pump();
        EXPECT_EQ(win::GetCursor() == Screen->Cursors(crSizeNWSE), c.grip);
        // The sizing loop, once started, gets the drag from its idle hook.
        win::SetLoopIdleHook([&] {
            win::SetLoopIdleHook(nullptr);
            Display().MouseMove(corner.X + 30, corner.Y + 20);
            Display().MouseUp();
        });
        Display().MouseMove(corner.X, corner.Y);
        Display().MouseDown();
        Pump();
        win::SetLoopIdleHook(nullptr);
        Display().MouseUp();
        Pump();
        if (c.grip) {
            EXPECT_EQ(FormRect().Width(), before.Width() + 30);
            EXPECT_EQ(FormRect().Height(), before.Height() + 20);
            EXPECT_EQ(barPresses, 0);
        } else {
            EXPECT_EQ(FormRect(), before);
            EXPECT_EQ(barPresses, 1);
        }
    }
    FForm->SetWindowState(wsNormal);
}

TEST_F(RzStatusBarTest, PanesScaleWithTheBar) {
    FForm->SetBorderStyle(bsSizeable);
    TRzStatusBar* bar = Bar();
    bar->SetAlign(alNone);
    bar->SetBounds(0, 0, 400, 19);
    auto* first = new TRzPanel(FForm);
    first->SetBounds(0, 0, 100, 19);
    first->SetParent(bar);
    auto* second = new TRzPanel(FForm);
    second->SetBounds(100, 0, 300, 19);
    second->SetParent(bar);
    bar->AutoScalePanes = true;
    bar->SetWidth(500);
    EXPECT_EQ(first->Width(), 125);
    EXPECT_EQ(second->Width(), 375);
    bar->AutoScalePanes = false;
    bar->SetWidth(400);
    EXPECT_EQ(first->Width(), 125);
}

TEST_F(RzStatusBarTest, BorderChangedAtRunTimeStopsTheStandardLookOnLoading) {
    TRzStatusBar* bar = Bar();
    bar->SetHeight(30);
    bar->BeginLoading();
    bar->EndLoading();
    EXPECT_EQ(bar->Height(), TRzStatusBar::kDefaultHeight);
    EXPECT_TRUE(bar->AutoStyle);

    bar->SetBorderOuter(fsLowered);
    EXPECT_FALSE(bar->AutoStyle);
    bar->SetHeight(30);
    bar->BeginLoading();
    bar->EndLoading();
    EXPECT_EQ(bar->Height(), 30);
    EXPECT_EQ(bar->BorderOuter(), fsLowered);
}

TEST_F(RzStatusBarTest, SimpleStatusHidesAndShowsEveryPane) {
    TRzStatusBar* bar = Bar();
    std::vector<TRzPanel*> panes;
    for (int i = 0; i < 3; ++i) {
        panes.push_back(new TRzPanel(FForm));
        panes.back()->SetBounds(i * 60, 0, 60, 19);
        panes.back()->SetParent(bar);
    }
    panes[1]->SetVisible(false);
    bar->SetSimpleStatus(true);
    for (TRzPanel* p : panes)
        EXPECT_FALSE(p->Visible());
    bar->SetSimpleStatus(false);
    for (TRzPanel* p : panes)
        EXPECT_TRUE(p->Visible());
}

// The classic grip: light squares with dark ones a pixel up and left, in the lower right corner.
TEST_F(RzStatusBarTest, ClassicGripSquares) {
    FForm->SetBorderStyle(bsSizeable);
    TRzStatusBar* bar = Bar();
    bar->SetSimpleStatus(true);
    bar->SetSimpleCaption("Ready");
    Pump();
    // Client rectangle of the classic simple status: top 2, bottom one below the bar; the grip works
    // on it less one at the bottom.
    const int r = bar->Width(), b = bar->Height();
    const TPoint origin = bar->ScreenToClient(FForm->ClientToScreen(TPoint(bar->Left(), bar->Top())));
    auto pixel = [&](int X, int Y) { return At(bar, X + origin.X, Y + origin.Y); };
    EXPECT_EQ(pixel(r - 5 + 1, b - 4 + 1), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(pixel(r - 6, b - 5), ColorToRGB(clBtnShadow));
    EXPECT_EQ(pixel(r - 13 - 1, b - 4 - 1), ColorToRGB(clBtnShadow));
    SavePng("rz_statusbar.png");
}

// The client area follows the same test as the painting: a bar that paints the classic way keeps
// the classic area even with the theme library present.
TEST_F(RzStatusBarTest, ClientAreaFollowsThePaintingsThemeTest) {
    FreeThemeServices();
    auto standIn = std::make_unique<rz_test::ThemeStandIn>();
    ASSERT_TRUE(ThemeServices()->ThemesAvailable());
    TRzStatusBar* bar = Bar();
    const int w = bar->Width(), h = bar->Height();
    struct Case {
        bool themeAware, simple;
        TRect client;
    } cases[] = {{true, false, TRect(0, 0, w, h)},
                 {true, true, TRect(1, 1, w - 1, h)},
                 {false, false, TRect(-1, 1, w + 1, h + 1)},
                 {false, true, TRect(0, 2, w, h + 1)}};
    for (const Case& c : cases) {
        bar->SetThemeAware(c.themeAware);
        bar->SetSimpleStatus(c.simple);
        EXPECT_EQ(bar->ClientRect(), c.client) << c.themeAware << c.simple;
        standIn->Calls.clear();
        bar->Repaint();
        Pump();
        EXPECT_EQ(standIn->CallsOf("DrawThemeBackground").empty(), !c.themeAware) << c.themeAware << c.simple;
    }
    // Themed, the bar is the status element with the gripper at its right end on a sizeable form.
    bar->SetThemeAware(true);
    bar->SetSimpleStatus(false);
    standIn->Calls.clear();
    bar->Repaint();
    Pump();
    std::vector<int> parts;
    for (const auto& call : standIn->CallsOf("DrawThemeBackground"))
        parts.push_back(call.Part);
    EXPECT_EQ(parts,
              (std::vector<int>{GetElementDetails(tsStatusRoot).Part, GetElementDetails(tsGripper).Part}));
    bar->SetThemeAware(false);
    FreeThemeServices();
    standIn.reset();
}
