// Modal forms and message boxes under a reparenting window manager, on a private X server: a dialog
// opened from the main window is its transient and typed as a dialog; when the user clicks the
// disabled main window the manager raises and focuses it, after which the dialog (or a message box
// over it) is on top again with the keyboard focus; iconified and restored, the main window takes its
// dialog along.
#include "platform/gui/Forms.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"
#include "tests/platform/win/x11/PrivateDisplay.h"
#include "tests/platform/win/x11/XPointer.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WindowManagerTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace win;

namespace {

// How often the scripts below look again: the manager is another process, given the processor
// between looks.
constexpr unsigned kLookMs = 10;

// Steps played by a timer inside whatever modal loop runs: each acts once, then waits, a look at each
// tick, until its state holds, failing only past the tests' deadline for a state. A step's act may
// run a modal loop of its own; the script waits meanwhile.
class Script {
public:
    struct Step {
        const char* What;
        std::function<void()> Act;
        std::function<bool()> Done; // null: done once acted
    };
    Script(TComponent* Owner, std::vector<Step> Steps, std::function<void()> OnFailure)
        : FSteps(std::move(Steps)), FOnFailure(std::move(OnFailure)) {
        auto* Timer = new TTimer(Owner);
        Timer->SetInterval(kLookMs);
        Timer->SetOnTimer([this](TObject*) { Tick(); });
    }
    bool Finished() const { return FAt >= FSteps.size(); }

private:
    void Tick() {
        if (FBusy || Finished()) return;
        FBusy = true;
        Step& S = FSteps[FAt];
        if (!FActed) {
            FActed = true;
            FLimit = testing_support::Deadline();
            if (S.Act) S.Act();
        }
        if (!S.Done || S.Done()) {
            ++FAt;
            FActed = false;
        } else if (FLimit.Passed()) {
            ADD_FAILURE() << "still waiting: " << S.What;
            FAt = FSteps.size();
            FOnFailure();
        }
        FBusy = false;
    }
    std::vector<Step> FSteps;
    std::function<void()> FOnFailure;
    std::size_t FAt = 0;
    bool FActed = false;
    bool FBusy = false;
    testing_support::Deadline FLimit;
};

class FormWindowManagerTest : public WindowManagerTest {
protected:
    void SetUp() override {
        WindowManagerTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        FOwner = std::make_unique<TComponent>(nullptr);
    }
    void TearDown() override {
        FOwner.reset();
        WindowManagerTest::TearDown();
    }
    TForm* MakeForm(const std::string& Caption, TFormBorderStyle Border, TRect Bounds) {
        auto* F = new TForm(FOwner.get());
        F->SetBorderStyle(Border);
        F->SetCaption(Caption);
        F->SetBoundsRect(Bounds);
        return F;
    }
    // The manager's clients bottom first, as _NET_CLIENT_LIST_STACKING lists them.
    std::vector<long> Stacking() {
        FProbe->Sync();
        return FProbe->Cardinals(FProbe->Root(), "_NET_CLIENT_LIST_STACKING", "WINDOW");
    }
    // The managed client window whose title is Caption; 0 while there is none.
    unsigned long Client(const std::string& Caption) {
        for (long W : Stacking())
            if (FProbe->Text(static_cast<unsigned long>(W), "_NET_WM_NAME") == Caption)
                return static_cast<unsigned long>(W);
        return 0;
    }
    // The client is the topmost one and has the keyboard focus.
    bool OnTopWithFocus(const std::string& Caption) {
        const unsigned long C = Client(Caption);
        const std::vector<long> S = Stacking();
        return C && !S.empty() && static_cast<unsigned long>(S.back()) == C && FProbe->FocusWindow() == C;
    }
    // What the user does: a click on the main window, clear of the windows above it, with the server's
    // own pointer, which the manager sees as it sees the user's.
    void ClickMain() {
        x11test::RealPointer Pointer(FName);
        ASSERT_TRUE(Pointer.Ok()) << "the test server has no test extension";
        Pointer.MoveTo(kMainClickX, kMainClickY);
        Pointer.Button(true);
        Pointer.Button(false);
    }
    // Ends the modal loop of the form with that caption, or (none given) every modal loop: a failed
    // wait ends the test with its failure.
    void CloseModal(const std::string& Caption = "") {
        for (int I = 0; I < Screen->FormCount(); ++I) {
            TCustomForm* F = Screen->Forms(I);
            if (F->FormState.Contains(fsModal) && (Caption.empty() || F->Caption() == Caption))
                F->SetModalResult(mrCancel);
        }
    }

    static constexpr int kMainClickX = 130;
    static constexpr int kMainClickY = 450;
    std::unique_ptr<TComponent> FOwner;
};

TEST_F(FormWindowManagerTest, AModalDialogAndABoxOverItStayAboveTheMainWindowThroughClicksAndIconifying) {
    TForm* Main = MakeForm("main", bsSizeable, Bounds(100, 100, 500, 400));
    TForm* Dialog = MakeForm("dialog", bsDialog, Bounds(300, 150, 240, 140));
    Main->Show();
    // Inside the message box's loop: it is the main window's dialog's transient, and wins the click.
    std::unique_ptr<Script> BoxScript;
    auto OpenBox = [&] {
        BoxScript = std::make_unique<Script>(
            FOwner.get(),
            std::vector<Script::Step>{
                {"the box is managed and focused", nullptr, [&] { return OnTopWithFocus("Vantlor"); }},
                {"the box is the dialog's transient", nullptr,
                 [&] { return FProbe->TransientFor(Client("Vantlor")) == Client("dialog"); }},
                {"the box back on top with the focus after a click on the main window", [&] { ClickMain(); },
                 [&] { return OnTopWithFocus("Vantlor"); }},
                {"close the box", [&] { CloseModal("Vantlor"); }, nullptr},
            },
            [&] { CloseModal(); });
        Application->MessageBox("Are you sure you want to stop converting?", "Vantlor",
                                MB_YESNO | MB_ICONASTERISK);
    };
    unsigned long MainClient = 0;
    Script DialogScript(
        FOwner.get(),
        {
            {"the dialog is managed and focused", nullptr,
             [&] { return (MainClient = Client("main")) && OnTopWithFocus("dialog"); }},
            {"the dialog is the main window's transient, typed as a dialog", nullptr,
             [&] {
                 return FProbe->TransientFor(Client("dialog")) == Client("main") &&
                        FProbe->AtomList(Client("dialog"), "_NET_WM_WINDOW_TYPE") ==
                            std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"};
             }},
            {"the dialog back on top with the focus after a click on the main window", [&] { ClickMain(); },
             [&] { return OnTopWithFocus("dialog"); }},
            {"the dialog goes with the main window when the user iconifies that",
             [&] { x11test::IconifyAsUser(FName, Client("main")); },
             [&] {
                 return !FProbe->Viewable(MainClient) && !Client("dialog") &&
                        !IsWindowVisible(Dialog->Handle());
             }},
            {"and comes back above it with the focus", [&] { x11test::ActivateAsUser(FName, MainClient); },
             [&] { return FProbe->Viewable(MainClient) && OnTopWithFocus("dialog"); }},
            {"a message box during the modal loop", OpenBox, nullptr},
            {"close the dialog", [&] { Dialog->SetModalResult(mrOk); }, nullptr},
        },
        [&] { CloseModal(); });
    Dialog->ShowModal();
    EXPECT_TRUE(DialogScript.Finished());
    ASSERT_NE(BoxScript, nullptr);
    EXPECT_TRUE(BoxScript->Finished());
}

} // namespace
