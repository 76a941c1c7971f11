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
#include "tests/platform/win/x11/XProbe.h"
#include "tests/skin/form/x11/SkinX11Test.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

using namespace testing_support;
using x11test::Probe;

namespace {

class OutputX11SmokeTest : public SkinX11Test {
protected:
    void Pump() {
        for (int I = 0; I < 3; ++I) {
            FProbe->Sync();
            FX11->Connection().Sync();
            Application->ProcessMessages();
            win::FlushDisplay();
        }
    }
    void Click(TPoint P) {
        const unsigned long Window = FProbe->WindowAt(P.X, P.Y);
        FProbe->SendMotion(Window, P.X, P.Y, 0);
        FProbe->SendButton(Window, 1, true, P.X, P.Y, 0);
        FProbe->SendButton(Window, 1, false, P.X, P.Y, Probe::Button1State());
        FProbe->Sync();
    }
    void ClickNamed(TCustomForm* Form, const char* Name) {
        auto* C = dynamic_cast<TControl*>(Form->FindComponent(Name));
        ASSERT_NE(C, nullptr) << Name;
        Click(C->ClientToScreen(TPoint{C->Width() / 2, C->Height() / 2}));
    }
};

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
                Pump();
                ClickNamed(Setting, "btnOK");
            });
            Pump();
            // The custom entry is the list's last: scrolled into view, then clicked.
            TspSkinListBox* List = Output->lbAudioPreset;
            const int Custom = List->Items()->GetCount() - 1;
            List->SetTopIndex(Custom);
            Pump();
            const TRect R = List->ItemRect(Custom);
            Click(List->ListBox()->ClientToScreen(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}));
            for (int I = 0; I < 20 && !SettingShown; ++I)
                Pump();
            Selected = List->ItemIndex() >= 0 ? List->Items()->Get(List->ItemIndex()) : "";
            for (int I = 0; I < 5; ++I)
                Pump();
            ClickNamed(Output, "btnOk");
            Pump();
        });
        Pump();
        ClickNamed(Source, "btnNext");
    });
    std::vector<std::string> Presets;
    const int Status = H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        Pump();
        Click(F->btnOpenDVD->ClientToScreen(TPoint{F->btnOpenDVD->Width() / 2, F->btnOpenDVD->Height() / 2}));
        for (int I = 0; I < 50 && F->TaskList.empty(); ++I)
            Pump();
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
