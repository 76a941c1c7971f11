// The demo's edits form on the X11 backend against the test X server: the date edit's calendar opens
// under the edit as an override-redirect window and closes on a click elsewhere.
#include "platform/gui/Forms.h"
#include "rz/controls/RzPopupPanel.h"
#include "rz/demo/RzEditsForm.h"
#include "tests/support/X11AppTest.h"

#include <gtest/gtest.h>

using namespace win;

namespace {

using RzEditsX11Test = X11AppTest;

TEST_F(RzEditsX11Test, TheCalendarOpensUnderItsEditAndClosesOnAClickElsewhere) {
    TRzEditsDemo D = BuildRzEditsForm(FApp.get());
    D.Form->SetLeft(40);
    D.Form->SetTop(40);
    D.Form->Show();
    ASSERT_TRUE(HoldsFocus(D.Form)) << "the shown form is active";
    const TPoint Elsewhere = D.Form->ClientToScreen(TPoint(300, 200));
    const unsigned long FormWindow = WindowAt(Elsewhere);
    ASSERT_NE(FX11->Find(FormWindow), nullptr);
    D.DateEdit->SetFocus();

    RECT Edit{};
    GetWindowRect(D.DateEdit->Handle(), &Edit);
    bool Looked = false, OverrideRedirect = false;
    win::RECT Shown{};
    unsigned long PopupWindow = 0;
    // The pop-up runs its own loop: the calendar is looked at from inside it once the server shows
    // it, then a click on the form away from it ends the loop.
    WhenInsideTheLoop(
        D.Form,
        [&] {
            if (!D.DateEdit->DroppedPanel()) return false;
            PopupWindow = WindowAt(TPoint(Edit.left + 5, Edit.bottom + 5));
            return PopupWindow != FormWindow && FX11->Find(PopupWindow) && FProbe->Viewable(PopupWindow);
        },
        [&](bool Open) {
            Looked = Open;
            OverrideRedirect = Open && FProbe->OverrideRedirect(PopupWindow);
            Shown = FProbe->Geometry(PopupWindow);
            SaveScreen("rz-edits-x11-calendar.png");
            Click(Elsewhere);
        });
    const TDateTime Before = D.DateEdit->Date();
    D.DateEdit->DoDropDown();
    ASSERT_TRUE(Looked) << "the calendar came up on the screen";
    EXPECT_TRUE(OverrideRedirect) << "the calendar is an override-redirect window";
    EXPECT_EQ(Shown.top, Edit.bottom) << "it opens under the edit";
    EXPECT_TRUE(PumpUntil([&] { return WindowAt(TPoint(Edit.left + 5, Edit.bottom + 5)) != PopupWindow; }))
        << "the click elsewhere closed it";
    EXPECT_EQ(D.DateEdit->Date(), Before) << "a dismissed calendar changes nothing";
    delete D.Form;
    Pump();
}

} // namespace
