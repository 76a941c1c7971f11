// vantlor on the X11 backend against the test X server: the real start-up (the splash up until the main
// window is on the screen), the sample DVD opened from the drive menu with the output dialog's OK
// clicked as another program would, a picture of the skinned main window with its titles, and the
// frame's close button ending the process with status 0.
#include "app/VantlorSettings.h"
#include "conversion/main/MainFrm.h"
#include "platform/win/Windows.h"
#include "skin/controls/SkinListView.h"
#include "skin/form/SkinForm.h"
#include "skin/form/SkinFrameObjects.h"
#include "skin/menus/SkinPopupMenu.h"
#include "tests/app/start/x11/AppX11Fixture.h"
#include "tests/platform/win/x11/XStackWatch.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

using namespace testing_support;

namespace {

using AppX11SmokeTest = AppX11Test;

TEST_F(AppX11SmokeTest, TheSampleDVDFromTheDriveMenuThenTheCloseButton) {
    FApp.reset();
    AppHarness H(AppHarness::OnRunningWindowSystem);
    bool OutputShown = false;
    H.WhenForm("OutputSettingsForm", [&](TCustomForm* Output) {
        OutputShown = true;
        ClickOnceShown(Output, "btnOk");
    });
    bool Closed = false;
    x11test::StackWatch Watch(FDisplayName);
    ASSERT_TRUE(Watch.Ok());
    const int Status = H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        ASSERT_TRUE(HoldsFocus(F));
        // From the splash's map to the main window's, some window of ours is always on the screen.
        const TRect Bounds = F->BoundsRect();
        const unsigned long Main =
            FProbe->WindowAt((Bounds.Left + Bounds.Right) / 2, (Bounds.Top + Bounds.Bottom) / 2);
        std::set<unsigned long> Ours; // made since the start
        bool Began = false;
        for (const auto& Step : Watch.Steps()) {
            if (Step.kind == x11test::StackWatch::Change::Created) Ours.insert(Step.changed);
            if (x11test::StackWatch::Mapped(Step, Main)) break;
            const bool Shown = std::any_of(Step.stack.begin(), Step.stack.end(),
                                           [&](const auto& E) { return E.mapped && Ours.count(E.window); });
            EXPECT_TRUE(Shown || !Began) << "nothing of ours on the screen after " << Step.change;
            Began = Began || Shown;
        }
        EXPECT_TRUE(Began);
        F->OpenDVDPopupMenuPopup(F->OpenDVDPopupMenu);
        ASSERT_GT(F->OpenDVDPopupMenu->Items()->Count(), 0);
        EXPECT_EQ(F->OpenDVDPopupMenu->Items()->Items(0)->Caption(), "(D:) SAMPLE_DVD");
        F->OpenDVDPopupMenu->Items()->Items(0)->Click();
        EXPECT_TRUE(OutputShown);
        PumpUntil([&] { return F->lvTitles->Items()->Count() == 3; });
        ASSERT_EQ(F->lvTitles->Items()->Count(), 3);
        EXPECT_EQ(F->lvTitles->Items()->Item(1)->Caption(), "Title 01(Main Movie)");
        EXPECT_EQ(F->lvTitles->Items()->Item(2)->Caption(), "Title 02");
        F->Repaint();
        EXPECT_TRUE(H.SavePng(F, "app-x11-titles.png"));

        TRect Close{};
        for (const auto& Object : F->DSF->ObjectList)
            if (auto* B = dynamic_cast<TspSkinStdButtonObject*>(Object.get()); B && B->Command == cmClose)
                Close = B->ScreenObjectRect();
        ASSERT_GT(Close.Right, Close.Left);
        Click(TPoint{(Close.Left + Close.Right) / 2, (Close.Top + Close.Bottom) / 2});
        Closed = PumpUntil([&] { return Application->Terminated() || !F->Visible(); });
    });
    EXPECT_TRUE(Closed);
    EXPECT_EQ(Status, 0);
    EXPECT_TRUE(std::filesystem::exists(H.Folder().Bin() + "Vantlor.ini"));
}

} // namespace
