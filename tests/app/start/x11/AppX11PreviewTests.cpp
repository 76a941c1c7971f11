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

#include <chrono>
#include <thread>

using namespace testing_support;

namespace {

class AppX11PreviewTest : public AppX11Test {
protected:
    // Lets the loop run for Ms of real time.
    void RunFor(int Ms) {
        const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
        while (std::chrono::steady_clock::now() < End) {
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

TEST_F(AppX11PreviewTest, ATitlePlaysTwoSecondsAndStops) {
    FApp.reset();
    AppHarness H(AppHarness::OnRunningWindowSystem);
    H.WhenForm("OutputSettingsForm", [&](TCustomForm* Output) {
        Pump();
        Click(Centre(dynamic_cast<TControl*>(Output->FindComponent("btnOk"))));
    });
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        Pump();
        F->OpenDVDPopupMenuPopup(F->OpenDVDPopupMenu);
        ASSERT_GT(F->OpenDVDPopupMenu->Items()->Count(), 0);
        F->OpenDVDPopupMenu->Items()->Items(0)->Click();
        RunFor(200);
        ASSERT_NE(F->PreviewTask, nullptr);

        H.WhenForm("PreviewPromptForm", [&](TCustomForm* Prompt) {
            Pump();
            Click(Centre(dynamic_cast<TControl*>(Prompt->FindComponent("btnPlayOnlyVideo"))));
        });
        Click(Centre(F->btnPlay));
        RunFor(200);
        DVDEngine* Engine = TheDVDEngine();
        ASSERT_TRUE(Engine->IsPlaying());
        const int Started = F->tbPreview->Value();
        RunFor(2000);
        EXPECT_GT(F->tbPreview->Value(), Started + 1500);
        TBitmap32* B = F->PreviewImage->Bitmap();
        EXPECT_EQ(B->Width(), 384);
        EXPECT_EQ(B->Height(), 288);
        F->Repaint();
        Pump();
        EXPECT_TRUE(H.SavePng(F, "app-x11-preview.png"));

        Click(Centre(F->btnStopPlay));
        RunFor(100);
        EXPECT_FALSE(Engine->IsPlaying());
        const int Held = F->tbPreview->Value();
        RunFor(300);
        EXPECT_EQ(F->tbPreview->Value(), Held);
    });
}

} // namespace
