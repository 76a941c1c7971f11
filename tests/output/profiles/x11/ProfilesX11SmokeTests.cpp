// The profile editor on the X11 backend against the test X server: opened from the main window's
// "Edit Profiles" entry, every sheet chosen by a click on its tab, "More Settings" opened from the
// AVI sheet and closed with Cancel, and the editor closed with its Close button.
#include "conversion/main/MainFrm.h"
#include "output/profiles/EditProfileFrm.h"
#include "platform/win/Windows.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinPanel.h"
#include "skin/extra/SkinPageControl.h"
#include "tests/app/start/x11/AppX11Fixture.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class ProfilesX11SmokeTest : public AppX11Test {};

TEST_F(ProfilesX11SmokeTest, TheEditorSwitchesSheetsOpensMoreSettingsAndCloses) {
    FApp.reset();
    AppHarness H(AppHarness::OnRunningWindowSystem);
    bool MoreShown = false;
    bool EditorShown = false;
    std::vector<std::string> Sheets;
    H.WhenForm("EditProfileForm", [&](TCustomForm* Form) {
        EditorShown = true;
        auto* E = dynamic_cast<TEditProfileForm*>(Form);
        ASSERT_TRUE(HoldsFocus(E));
        for (int I = E->pcFormats->PageCount() - 1; I >= 0; --I) {
            const TRect R = E->pcFormats->TabRect(I);
            Click(E->pcFormats->ClientToScreen(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}));
            if (PumpUntil([&] {
                    return E->pcFormats->ActivePage() == E->pcFormats->Pages(I) &&
                           E->ProfileInfoPanel->Parent() == E->pcFormats->Pages(I);
                }))
                Sheets.push_back(E->pcFormats->Pages(I)->Caption());
        }
        H.WhenForm("ProfileAdvancedSettingsForm", [&](TCustomForm* More) {
            MoreShown = true;
            EXPECT_TRUE(H.SavePng(More, "profiles-x11-more-settings.png"));
            ClickOnceShown(More, "btnCancel");
        });
        Click(Centre(E->btnAVIVideoCodecConfig));
        // The dialog it opens is modal: its loop runs until its Cancel, then the editor has it back.
        PumpUntil([&] { return MoreShown && win::GetActiveWindow() == E->Handle(); });
        EXPECT_TRUE(H.SavePng(E, "profiles-x11-editor.png"));
        Click(Centre(E->btnClose));
    });
    const int Status = H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        ASSERT_TRUE(HoldsFocus(F));
        F->EditProfiles1->Click();
    });
    EXPECT_TRUE(EditorShown);
    EXPECT_TRUE(MoreShown);
    EXPECT_EQ(Sheets,
              (std::vector<std::string>{"FLV", "3GP", "MOV", "MPEG1/2", "MP4", "RM/RMVB", "WMV", "AVI"}));
    EXPECT_EQ(Status, 0);
}

} // namespace
