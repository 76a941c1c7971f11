// The output settings dialog on the X11 backend against the test X server: Open DVD, Next, the MP3
// "Custom..." entry clicked, the MP3 setting dialog's OK, the output dialog's OK, each click sent as
// another program would; the titles are listed with the custom settings.
#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "output/settings/OutputSettingsFrm.h"
#include "platform/win/Windows.h"
#include "skin/boxes/SkinListBox.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinListView.h"
#include "tests/app/start/x11/AppX11Fixture.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

using namespace testing_support;
using x11test::Probe;

namespace {

using OutputX11SmokeTest = AppX11Test;

TEST_F(OutputX11SmokeTest, OpenDvdNextCustomMp3) {
    FApp.reset();
    AppHarness H(AppHarness::OnRunningWindowSystem);
    bool SettingShown = false;
    std::string Selected;
    H.WhenForm("DVDSourceForm", [&](TCustomForm* Source) {
        H.WhenForm("OutputSettingsForm", [&](TCustomForm* Form) {
            auto* Output = dynamic_cast<TOutputSettingsForm*>(Form);
            H.WhenForm("LameSettingForm", [&](TCustomForm* Setting) {
                SettingShown = true;
                ClickOnceShown(Setting, "btnOK");
            });
            ASSERT_TRUE(HoldsFocus(Output));
            // The custom entry is the list's last: scrolled into view, then clicked.
            TspSkinListBox* List = Output->lbAudioPreset;
            const int Custom = List->Items()->GetCount() - 1;
            List->SetTopIndex(Custom);
            const TRect R = List->ItemRect(Custom);
            Click(List->ListBox()->ClientToScreen(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}));
            // The setting dialog the entry opens is modal; the output dialog has the focus back after it.
            PumpUntil([&] { return SettingShown && win::GetActiveWindow() == Output->Handle(); });
            Selected = List->ItemIndex() >= 0 ? List->Items()->Get(List->ItemIndex()) : "";
            ClickOnceShown(Output, "btnOk");
        });
        ClickOnceShown(Source, "btnNext");
    });
    std::vector<std::string> Presets;
    const int Status = H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        ASSERT_TRUE(HoldsFocus(F));
        Click(Centre(F->btnOpenDVD));
        PumpUntil([&] { return F->lvTitles->Items()->Count() == 3; });
        for (DVDConvertTask* T : F->TaskList)
            Presets.push_back(T->AudioScheme ? T->AudioScheme->PresetName : "");
        EXPECT_EQ(F->lvTitles->Items()->Count(), 3);
        H.SavePng(F, "output-x11-custom-titles.png");
        F->Close();
    });
    EXPECT_EQ(Status, 0);
    EXPECT_TRUE(SettingShown);
    EXPECT_EQ(Selected, "Custom...");
    EXPECT_EQ(Presets, (std::vector<std::string>{"Custom...", "Custom..."}));
}

} // namespace
