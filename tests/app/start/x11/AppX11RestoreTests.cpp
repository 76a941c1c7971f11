// The Option dialog open over the main window, the main window iconified by the window manager as
// the user asks (the dialog goes with it) and brought back from the task bar, then one click on the
// dialog's Cancel with the X server's own pointer as soon as the main window is on the screen again:
// the dialog came back with it, and the click lands and closes it. Round after round, under a manager
// that only stacks and one with a task bar of its own. The main window alone, minimized by its own
// button or by the manager, the user at another program meanwhile, brought back from its entry in
// the manager's list: the first click on a button of it acts, round after round, under each manager.
#include "conversion/main/MainFrm.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"
#include "tests/app/start/x11/AppUnderManagerTest.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <string>

using namespace testing_support;

namespace {

// Restores in a row: a click lost now and then shows only over many.
constexpr int kRounds = 20;
// Two rounds' clicks lie this far apart on the button, beyond the distance of a double click: each is
// a click of its own, however soon it follows the last.
constexpr int kClickSpread = 10;

class AppX11RestoreTest : public AppUnderManagerTest {};

TEST_P(AppX11RestoreTest, TheFirstClickOnARestoredDialogsCancelClosesIt) {
    AppHarness H(AppHarness::OnRunningWindowSystem);
    const int Status = H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        unsigned long Main = 0;
        ASSERT_TRUE(SettleUntil([&] { return (Main = Client(F->Caption())) && FProbe->Viewable(Main); }));
        for (int Round = 1; Round <= kRounds; ++Round) {
            SCOPED_TRACE(Round);
            int Closed = mrNone;
            H.WhenForm("OptionForm", [&](TCustomForm* Option) {
                // A failed step ends the dialog's loop, so that the test goes on to report it.
                auto Give = [&] { Option->SetModalResult(mrAbort); };
                auto* Cancel = dynamic_cast<TControl*>(Option->FindComponent("btnCancel"));
                if (!Cancel) return Give(), ADD_FAILURE() << "no Cancel on the dialog";
                const std::string Caption = Option->Caption();
                auto OnScreen = [&] {
                    const unsigned long C = Client(Caption);
                    return C && FProbe->Viewable(C);
                };
                if (!SettleUntil([&] { return OnScreen() && FProbe->FocusWindow() == Client(Caption); }))
                    return Give(), ADD_FAILURE() << "the dialog never took the focus";
                x11test::IconifyAsUser(FName, Main);
                if (!SettleUntil(
                        [&] { return !FProbe->Viewable(Main) && !win::IsWindowVisible(Option->Handle()); }))
                    return Give(), ADD_FAILURE() << "the dialog did not go with the main window";
                x11test::ActivateAsUser(FName, Main);
                // The user clicks where Cancel was as soon as anything of the program is back, as a quick
                // user does: the dialog is to be there with its owner, not a moment later.
                if (!SettleUntil([&] { return FProbe->Viewable(Main); }))
                    return Give(), ADD_FAILURE() << "the main window did not come back";
                const int Dx = Round % 2 ? -kClickSpread : kClickSpread;
                if (!ClickHeardAt(
                        Cancel->ClientToScreen(TPoint{Cancel->Width() / 2 + Dx, Cancel->Height() / 2})))
                    return Give(), ADD_FAILURE() << "the manager took every click on Cancel";
                if (!SettleUntil([&] { return Option->ModalResult() != mrNone; }))
                    return Give(), ADD_FAILURE()
                                       << "the click on Cancel was lost; the focus on 0x" << std::hex
                                       << FProbe->FocusWindow() << ", the main window 0x" << Main;
                Closed = Option->ModalResult();
            });
            F->btnOptionClick(nullptr);
            ASSERT_EQ(Closed, mrCancel);
        }
    });
    EXPECT_EQ(Status, 0);
}

INSTANTIATE_TEST_SUITE_P(Managers, AppX11RestoreTest,
                         ::testing::Values(ManagerCase{"openbox", x11test::Manager::Openbox},
                                           ManagerCase{"icewm", x11test::Manager::Icewm}),
                         ManagerName);

// The ways the user minimizes the main window.
enum class Minimize { OwnButton, Manager };
struct MinimizeCase {
    const char* Name;
    Minimize Way;
};

class AppX11ClickAfterRestoreTest : public AppUnderManagerTest {};

// Another program's window, clear of the main window.
const win::RECT kOtherBounds{700, 700, 1000, 760};

TEST_P(AppX11ClickAfterRestoreTest, TheFirstClickOnAButtonOfTheRestoredMainWindowActs) {
    AppHarness H(AppHarness::OnRunningWindowSystem);
    const int Status = H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        TspSkinForm* Skin = GetSkinFormComponent(F);
        ASSERT_NE(Skin, nullptr);
        auto* Option = dynamic_cast<TControl*>(F->FindComponent("btnOption"));
        auto* StatusBar = dynamic_cast<TControl*>(F->FindComponent("spSkinStatusBar1"));
        ASSERT_TRUE(Option && StatusBar);
        const std::string Caption = F->Caption();
        unsigned long Main = 0;
        ASSERT_TRUE(SettleUntil([&] { return (Main = Client(Caption)) && FProbe->Viewable(Main); }));
        // Where the user sees a point of the main window that the window system places on the screen:
        // on the window where the server shows it.
        auto Seen = [&](TPoint P) {
            const win::RECT At = FProbe->Geometry(Main);
            return TPoint{P.X - F->Left() + At.left, P.Y - F->Top() + At.top};
        };
        const unsigned long Other = FProbe->ShowWindow("other", kOtherBounds);
        ASSERT_TRUE(SettleUntil([&] { return FProbe->Viewable(Other); }));
        const MinimizeCase Cases[] = {{"its own button", Minimize::OwnButton},
                                      {"the manager", Minimize::Manager}};
        for (const MinimizeCase& C : Cases)
            for (int Round = 1; Round <= kRounds; ++Round) {
                SCOPED_TRACE(testing::Message() << "minimized by " << C.Name << ", round " << Round);
                // The user works in the main window (a click on its status bar, which does nothing).
                ClickAt(
                    Seen(StatusBar->ClientToScreen(TPoint{StatusBar->Width() / 2, StatusBar->Height() / 2})));
                // Heard whole, its release included: a manager that holds the pointer while it focuses
                // the window hands the rest of the click on later, and the next click would come into it.
                ASSERT_TRUE(SettleUntil([&] {
                    return FProbe->FocusWindow() == Main && win::GetActiveWindow() == F->Handle() &&
                           FProbe->ButtonsUp() && !win::GetCapture();
                }));
                if (C.Way == Minimize::OwnButton)
                    ClickAt(Seen(CaptionButton(Skin, cmMinimize)));
                else
                    x11test::IconifyAsUser(FName, Main);
                // The manager lists the window that stands for us as an icon: the main window, or the
                // application's stand-in where the program minimized itself.
                unsigned long Entry = 0;
                ASSERT_TRUE(SettleUntil([&] {
                    return !FProbe->Viewable(Main) && (Entry = Client(Caption)) && Iconic(Entry);
                })) << "the main window "
                    << (FProbe->Viewable(Main) ? "still shows" : "is off the screen")
                    << ", the window system has the application "
                    << (win::IsIconic(Application->Handle()) ? "minimized" : "not minimized")
                    << " and the main window " << (win::IsWindowVisible(F->Handle()) ? "shown" : "hidden")
                    << "; the manager lists 0x" << std::hex << Entry;
                ClickAt(TPoint{(kOtherBounds.left + kOtherBounds.right) / 2,
                               (kOtherBounds.top + kOtherBounds.bottom) / 2});
                ASSERT_TRUE(SettleUntil([&] { return FProbe->FocusWindow() == Other; }));
                x11test::ActivateAsUser(FName, Entry);
                // A quick user clicks as soon as the window is on the screen again.
                ASSERT_TRUE(SettleUntil([&] { return FProbe->Viewable(Main); }));
                bool Opened = false;
                H.WhenForm("OptionForm", [&](TCustomForm* Dialog) {
                    Opened = true;
                    Dialog->SetModalResult(mrCancel);
                });
                const int Dx = Round % 2 ? -kClickSpread : kClickSpread;
                ASSERT_TRUE(ClickHeardAt(
                    Seen(Option->ClientToScreen(TPoint{Option->Width() / 2 + Dx, Option->Height() / 2}))))
                    << "the manager took every click on Option";
                EXPECT_TRUE(SettleUntil([&] { return Opened; }))
                    << "the click on Option was lost; the window system has the main window at " << F->Left()
                    << "," << F->Top() << ", the server at " << FProbe->Geometry(Main).left << ","
                    << FProbe->Geometry(Main).top;
                if (!Opened) return;
            }
    });
    EXPECT_EQ(Status, 0);
}

INSTANTIATE_TEST_SUITE_P(Managers, AppX11ClickAfterRestoreTest, EveryManager(), ManagerName);

class AppX11DialogEntryTest : public AppUnderManagerTest {};

// The Option dialog open, the main window iconified by the manager with the dialog, and the dialog
// brought back by its own entry in the manager's list (a task bar that lists it): the user answers it
// with a click on Cancel, or with Escape, and it closes.
TEST_P(AppX11DialogEntryTest, ADialogBroughtBackByItsOwnEntryAnswersCancelAndEscape) {
    AppHarness H(AppHarness::OnRunningWindowSystem);
    const int Status = H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        unsigned long Main = 0;
        ASSERT_TRUE(SettleUntil([&] { return (Main = Client(F->Caption())) && FProbe->Viewable(Main); }));
        for (int Round = 1; Round <= kRounds; ++Round) {
            const bool ByKey = Round % 2 == 0;
            SCOPED_TRACE(testing::Message() << "round " << Round << (ByKey ? ", Escape" : ", Cancel"));
            int Closed = mrNone;
            H.WhenForm("OptionForm", [&](TCustomForm* Option) {
                // A failed step ends the dialog's loop, so that the test goes on to report it.
                auto Give = [&] { Option->SetModalResult(mrAbort); };
                auto* Cancel = dynamic_cast<TControl*>(Option->FindComponent("btnCancel"));
                if (!Cancel) return Give(), ADD_FAILURE() << "no Cancel on the dialog";
                unsigned long Dialog = 0;
                if (!SettleUntil([&] {
                        return (Dialog = Client(Option->Caption())) && FProbe->Viewable(Dialog) &&
                               FProbe->FocusWindow() == Dialog;
                    }))
                    return Give(), ADD_FAILURE() << "the dialog never took the focus";
                x11test::IconifyAsUser(FName, Main);
                if (!SettleUntil([&] { return Iconic(Main) && Iconic(Dialog); }))
                    return Give(), ADD_FAILURE()
                                       << "the dialog is no icon of the manager's with the main window";
                x11test::ActivateAsUser(FName, Dialog);
                if (!SettleUntil([&] { return FProbe->Viewable(Dialog) && FProbe->FocusWindow() == Dialog; }))
                    return Give(), ADD_FAILURE() << "the dialog did not come back with the focus";
                if (ByKey) {
                    FPointer->Key("Escape");
                } else {
                    // Where the user sees Cancel: on the dialog where the server shows it.
                    const win::RECT At = FProbe->Geometry(Dialog);
                    const TPoint P =
                        Cancel->ClientToScreen(TPoint{Cancel->Width() / 2, Cancel->Height() / 2});
                    if (!ClickHeardAt(TPoint{P.X - Option->Left() + At.left, P.Y - Option->Top() + At.top}))
                        return Give(), ADD_FAILURE() << "the manager took every click on Cancel";
                }
                if (!SettleUntil([&] { return Option->ModalResult() != mrNone; }))
                    return Give(), ADD_FAILURE() << "the dialog did not answer";
                Closed = Option->ModalResult();
            });
            F->btnOptionClick(nullptr);
            ASSERT_EQ(Closed, mrCancel);
            EXPECT_TRUE(SettleUntil([&] { return FProbe->Viewable(Main); })) << "the main window came back";
        }
    });
    EXPECT_EQ(Status, 0);
}

INSTANTIATE_TEST_SUITE_P(Managers, AppX11DialogEntryTest, EveryManager(), ManagerName);

} // namespace
