// The demo's edits form on the headless display: pictures of the form and of the date edit's calendar
// and the time edit's clock dropped down, in build/pngs.
#include "rz/controls/RzPopupPanel.h"
#include "rz/demo/RzEditsForm.h"
#include "tests/platform/gui/AppTest.h"
#include "tests/support/TestPaths.h"

#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class RzEditsDemoTest : public AppTest {
protected:
    void SavePng(const std::string& Name) {
        const std::string Folder = testing_support::BinaryDir() + "/pngs";
        std::filesystem::create_directories(Folder);
        EXPECT_TRUE(Display().SaveScreenPng(Folder + "/" + Name));
    }
    // Runs Step once the drop-down's own loop is waiting.
    void AtNextTick(std::function<void()> Step) {
        auto* T = new TTimer(FApp.get());
        T->SetInterval(100);
        T->SetOnTimer([T, Step](TObject*) {
            T->SetEnabled(false);
            Step();
        });
    }
};

TEST_F(RzEditsDemoTest, TheFormAndItsDropDowns) {
    TRzEditsDemo D = BuildRzEditsForm(FApp.get());
    D.Form->Show();
    Pump();
    SavePng("rz-edits.png");

    D.DateEdit->SetFocus();
    AtNextTick([&] {
        ASSERT_NE(D.DateEdit->DroppedPanel(), nullptr);
        SavePng("rz-edits-calendar.png");
        D.DateEdit->DroppedPanel()->Close(nullptr);
    });
    D.DateEdit->DoDropDown();
    EXPECT_EQ(D.DateEdit->Date(), EncodeDate(2009, 6, 10)) << "closing as accepted keeps the shown date";

    D.TimeEdit->SetFocus();
    AtNextTick([&] {
        ASSERT_NE(D.TimeEdit->DroppedPanel(), nullptr);
        SavePng("rz-edits-clock.png");
        win::PostMessage(D.TimeEdit->DroppedPanel()->PopupWindow()->Handle(), WM_RZPOPUPCLOSE, 0, 0);
    });
    D.TimeEdit->DoDropDown();
    EXPECT_EQ(D.TimeEdit->Time(), EncodeTime(16, 45, 0, 0));
}

} // namespace
