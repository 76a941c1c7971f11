// The demo's toolbar form on the headless display: pictures of the toolbar with its drop-down button
// hovered, and of the customisation dialog it opens, in build/pngs.
#include "rz/demo/RzToolbarForm.h"
#include "tests/rz/demo/RzDemoFixture.h"
#include "tests/support/DialogTestSupport.h"
#include "tests/support/TestPaths.h"

#include "platform/win/Windows.h"
#include "rz/controls/RzToolbarCustomize.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using RzToolbarDemoTest = RzDemoTest;

TEST_F(RzToolbarDemoTest, TheToolbarAndItsCustomisationDialog) {
    TRzToolbarDemo D = BuildRzToolbarForm(FApp.get());
    D.Form->Show();
    Pump();
    const TPoint P = D.Recent->ClientToScreen(TPoint(10, 10));
    Display().MouseMove(P.X, P.Y);
    Pump();
    EXPECT_TRUE(D.Recent->MouseOver());
    SavePng("rz-toolbar.png");

    std::deque<std::function<void()>> Steps{[&] {
        auto* Dialog = dynamic_cast<TRzFrmCustomizeToolbar*>(Screen->ActiveForm());
        ASSERT_NE(Dialog, nullptr);
        EXPECT_EQ(Dialog->LstControls->Items()->Count(), 5);
        SavePng("rz-toolbar-customize.png");
        Dialog->BtnClose->Click();
    }};
    PlaySteps(FApp.get(), Steps, 200);
    D.Toolbar->Customize();
    EXPECT_TRUE(Steps.empty());
}

} // namespace
