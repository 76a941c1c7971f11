// The preview on the X11 backend against the test X server: the sample DVD opened from the drive
// menu, its first title shown, two seconds played without sound, a picture of the window with the
// frame, and Stop.
#include "conversion/main/MainFrm.h"
#include "engine/dvd/DVDEngine.h"
#include "platform/gdi/Bitmap32.h"
#include "platform/gui/Image32.h"
#include "platform/win/Windows.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinTrackBar.h"
#include "skin/menus/SkinPopupMenu.h"
#include "tests/app/start/x11/AppX11Fixture.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

using AppX11PreviewTest = AppX11Test;

constexpr int kPlayedMs = 2000; // what the test plays before it looks

TEST_F(AppX11PreviewTest, ATitlePlaysTwoSecondsAndStops) {
    FApp.reset();
    AppHarness H(AppHarness::OnRunningWindowSystem);
    H.WhenForm("OutputSettingsForm", [&](TCustomForm* Output) { ClickOnceShown(Output, "btnOk"); });
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        ASSERT_TRUE(HoldsFocus(F));
        F->OpenDVDPopupMenuPopup(F->OpenDVDPopupMenu);
        ASSERT_GT(F->OpenDVDPopupMenu->Items()->Count(), 0);
        F->OpenDVDPopupMenu->Items()->Items(0)->Click();
        ASSERT_TRUE(PumpUntil([&] { return F->PreviewTask != nullptr; }));

        H.WhenForm("PreviewPromptForm",
                   [&](TCustomForm* Prompt) { ClickOnceShown(Prompt, "btnPlayOnlyVideo"); });
        Click(Centre(F->btnPlay));
        DVDEngine* Engine = TheDVDEngine();
        ASSERT_TRUE(PumpUntil([&] { return Engine->IsPlaying(); }));
        // How fast it plays is the virtual-clock tests' business: here it only has to get there.
        const int Started = F->tbPreview->Value();
        EXPECT_TRUE(PumpUntil([&] { return F->tbPreview->Value() >= Started + kPlayedMs; }))
            << "the slider follows the playing title";
        TBitmap32* B = F->PreviewImage->Bitmap();
        EXPECT_EQ(B->Width(), 384);
        EXPECT_EQ(B->Height(), 288);
        F->Repaint();
        EXPECT_TRUE(H.SavePng(F, "app-x11-preview.png"));

        Click(Centre(F->btnStopPlay));
        EXPECT_TRUE(PumpUntil([&] { return !Engine->IsPlaying(); }));
        // Stopped, nothing is left to move the slider: its timer is off and a turn of the loop keeps it.
        auto* PumpTimer = dynamic_cast<TTimer*>(F->FindComponent("PreviewPumpTimer"));
        ASSERT_NE(PumpTimer, nullptr);
        EXPECT_FALSE(PumpTimer->Enabled());
        const int Held = F->tbPreview->Value();
        Pump();
        EXPECT_EQ(F->tbPreview->Value(), Held);
    });
}

} // namespace
