// The help menu's "About Vantlor" shows the about box over the main window and frees it after.
#include "app/dialogs/AboutFrm.h"
#include "conversion/main/MainFrm.h"
#include "platform/gui/Menus.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinLabel.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Arms a handler for the modal box before clicking the menu item, because the click comes back
// only once the box has closed. The handler copies the caption and version into locals that
// outlive the form, so they can still be compared after the run.
TEST(AboutMenuTest, ShowsTheAboutBoxModallyAndFreesIt) {
    AppHarness H;
    std::string Caption, Version;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        H.WhenForm("AboutForm", [&](TCustomForm* About) {
            Caption = About->Caption();
            Version = static_cast<TAboutForm*>(About)->lblVersion->Caption();
            H.SavePng(About, "main-about.png");
            H.ClickCentre(static_cast<TAboutForm*>(About)->btnClose);
        });
        F->AboutVantlor1->Click();
        // A box still owned by the main window would be found here by its name.
        EXPECT_EQ(F->FindComponent("AboutForm"), nullptr);
    });
    EXPECT_EQ(Caption, "About Vantlor");
    EXPECT_EQ(Version, "Version: 5.8.5(Build: 20090224)");
}

} // namespace
