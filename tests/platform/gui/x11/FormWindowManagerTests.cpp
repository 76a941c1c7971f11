// Modal forms and message boxes under a reparenting window manager, on a private X server: a dialog
// opened from the main window is its transient and typed as a dialog; when the user clicks the
// disabled main window the manager raises and focuses it, after which the dialog (or a message box
// over it) is on top again with the keyboard focus; iconified and restored, the main window takes its
// dialog along. Beside another program's window, under managers that stack, composite, or keep the
// windows they do not manage on top: opening a dialog, floating a docked control and a click on the
// main window never send a form of ours below that window, and the main window's drop shadow lies
// directly below the main window (or, where the manager keeps it on top, directly above it while the
// main window is the topmost of the manager's windows, and not shown while it is not); minimized with
// its own button and brought back through the task bar, the main window comes back on top with the
// keyboard focus.
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"
#include "tests/platform/win/x11/PrivateDisplay.h"
#include "tests/platform/win/x11/XPointer.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WindowManagerTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace win;

namespace {

// How often the scripts below look again: the manager is another process, given the processor
// between looks.
constexpr unsigned kLookMs = 10;

// Steps played by a timer inside whatever modal loop runs: each acts once, then waits, a look at each
// tick, until its state holds, failing only past the tests' deadline for a state. A step's act may
// run a modal loop of its own; the script waits meanwhile. A state after an act counts only once the
// act has run its course (RanItsCourse): it may have held before the act already (a click on the main
// window under a dialog that is on top), and the next step's act must not overtake what the program
// still answers to this one. It is looked at again after that, at a later tick: the course may change
// it, and so may catching up itself (a manager restacks its windows as it frames a new one).
class Script {
public:
    struct Step {
        const char* What;
        std::function<void()> Act;
        std::function<bool()> Done; // null: done once acted
    };
    Script(TComponent* Owner, std::vector<Step> Steps, std::function<void()> OnFailure,
           std::function<bool()> RanItsCourse)
        : FSteps(std::move(Steps)), FOnFailure(std::move(OnFailure)), FRanItsCourse(std::move(RanItsCourse)) {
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
            FCaughtUp = !S.Act || !S.Done;
            FLimit = testing_support::Deadline();
            if (S.Act) S.Act();
        }
        const bool Holds = !S.Done || S.Done();
        if (Holds && FCaughtUp) {
            ++FAt;
            FActed = false;
        } else if (Holds && FRanItsCourse()) {
            FCaughtUp = true;
        } else if (FLimit.Passed()) {
            ADD_FAILURE() << "still waiting: " << S.What;
            FAt = FSteps.size();
            FOnFailure();
        }
        FBusy = false;
    }
    std::vector<Step> FSteps;
    std::function<void()> FOnFailure;
    std::function<bool()> FRanItsCourse;
    std::size_t FAt = 0;
    bool FActed = false;
    bool FCaughtUp = false; // the act has run its course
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

    // Another program's window right of the main window and clear of it.
    static constexpr RECT kBesideMain{650, 100, 950, 300};
    static constexpr int kMainClickX = 130;
    static constexpr int kMainClickY = 450;
    std::unique_ptr<TComponent> FOwner;
};

// The managers differ in how they iconify a window with its dialog and bring both back.
class ModalUnderManagerTest : public FormWindowManagerTest,
                              public ::testing::WithParamInterface<std::pair<const char*, x11test::Manager>> {
protected:
    void SetUp() override {
        FWindowManager = GetParam().second;
        FormWindowManagerTest::SetUp();
    }
};

TEST_P(ModalUnderManagerTest, AModalDialogAndABoxOverItStayAboveTheMainWindowThroughClicksAndIconifying) {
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
            [&] { CloseModal(); }, [this] { return ActRanItsCourse(); });
        Application->MessageBox("Are you sure you want to stop converting?", "Vantlor",
                                MB_YESNO | MB_ICONASTERISK);
    };
    unsigned long MainClient = 0, Other = 0;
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
            // The manager's icon with the main window, which it brings back with that in one step.
            {"the dialog goes with the main window when the user iconifies that",
             [&] { x11test::IconifyAsUser(FName, Client("main")); },
             [&] {
                 const unsigned long D = Client("dialog");
                 return !FProbe->Viewable(MainClient) && Iconic(MainClient) && D && !FProbe->Viewable(D) &&
                        Iconic(D) && !IsWindowVisible(Dialog->Handle());
             }},
            {"and comes back above it with the focus", [&] { x11test::ActivateAsUser(FName, MainClient); },
             [&] { return FProbe->Viewable(MainClient) && OnTopWithFocus("dialog"); }},
            {"another program's window takes the focus",
             [&] { x11test::ActivateAsUser(FName, Other = FProbe->ShowWindow("other", kBesideMain)); },
             [&] { return Client("other") == Other && FProbe->FocusWindow() == Other; }},
            // The manager focuses the main window at the task bar's time, later than the user's last act
            // with us: the dialog asks for the focus with that time.
            {"the main window's task bar button gives its dialog the focus",
             [&] { x11test::ActivateAsUser(FName, MainClient); }, [&] { return OnTopWithFocus("dialog"); }},
            {"a message box during the modal loop", OpenBox, nullptr},
            {"close the dialog", [&] { Dialog->SetModalResult(mrOk); }, nullptr},
        },
        [&] { CloseModal(); }, [this] { return ActRanItsCourse(); });
    Dialog->ShowModal();
    EXPECT_TRUE(DialogScript.Finished());
    ASSERT_NE(BoxScript, nullptr);
    EXPECT_TRUE(BoxScript->Finished());
}

INSTANTIATE_TEST_SUITE_P(Managers, ModalUnderManagerTest,
                         ::testing::Values(std::pair{"openbox", x11test::Manager::Openbox},
                                           std::pair{"icewm", x11test::Manager::Icewm},
                                           std::pair{"xfwm4", x11test::Manager::Xfwm4},
                                           std::pair{"metacity", x11test::Manager::Metacity}),
                         [](const auto& Info) { return std::string(Info.param.first); });

} // namespace

namespace {

// Another program's window: over the main window's right half, clear of the point ClickMain clicks.
const RECT kOtherBounds{250, 200, 700, 480};

class BesideAnotherProgramTest : public FormWindowManagerTest {
protected:
    // Another program's window, shown and managed.
    unsigned long ShowOther() {
        const unsigned long Other = FProbe->ShowWindow("other", kOtherBounds);
        EXPECT_TRUE(SettleUntil([&] { return Client("other") == Other && FProbe->Viewable(Other); }));
        // Brought to the front as the user would, over whatever has the focus: on top, and with the
        // focus (a new window is on top before the manager has got to the user's request).
        x11test::ActivateAsUser(FName, Other);
        EXPECT_TRUE(SettleUntil([&] {
            return Stacking().back() == static_cast<long>(Other) && FProbe->FocusWindow() == Other;
        })) << Titles();
        return Other;
    }
    // The titles of the manager's clients, top first (what a failed check shows).
    std::string Titles() {
        std::string Out;
        const std::vector<long> S = Stacking();
        for (auto W = S.rbegin(); W != S.rend(); ++W)
            Out += FProbe->Text(static_cast<unsigned long>(*W), "_NET_WM_NAME") + " ";
        return Out;
    }
    // The clients named, in this order from the top down, and each above the next in the manager's
    // stacking.
    bool Above(const std::vector<std::string>& TopDown) {
        const std::vector<long> S = Stacking();
        long Lower = -1;
        for (auto C = TopDown.rbegin(); C != TopDown.rend(); ++C) {
            const long W = static_cast<long>(Client(*C));
            const auto At = std::find(S.begin(), S.end(), W);
            if (!W || At == S.end() || At - S.begin() <= Lower) return false;
            Lower = At - S.begin();
        }
        return true;
    }
};

// The managers tried, and whether a shadow can lie below a form under them.
struct ManagerCase {
    const char* Name;
    x11test::Manager Manager;
    // The manager keeps every window it does not manage above its own: a shadow lies directly above its
    // form instead (its picture is clear there), and only while the form is the topmost window the
    // manager manages.
    bool ShadowOnTop;
};

void PrintTo(const ManagerCase& C, std::ostream* Out) {
    *Out << C.Name;
}

LRESULT LayerProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    return DefWindowProc(hwnd, msg, w, l);
}

class UnderManagerTest : public BesideAnotherProgramTest, public ::testing::WithParamInterface<ManagerCase> {
protected:
    void SetUp() override {
        FWindowManager = GetParam().Manager;
        BesideAnotherProgramTest::SetUp();
    }
    // A form's drop shadow as the application makes one: a click-through layer the form owns, 10
    // pixels larger on every side and offset by (2, 3).
    HWND MakeShadow(TForm* Owner) {
        WNDCLASS Class;
        Class.lpfnWndProc = LayerProc;
        Class.lpszClassName = "ShadowLayer";
        WNDCLASS Known;
        if (!GetClassInfo(0, Class.lpszClassName, &Known)) EXPECT_NE(RegisterClass(&Class), 0);
        const TRect B = Owner->BoundsRect();
        FShadowBounds = RECT{B.Left - 8, B.Top - 7, B.Right + 12, B.Bottom + 13};
        HWND Shadow =
            CreateWindowEx(WS_EX_LAYERED | WS_EX_TRANSPARENT, "ShadowLayer", nullptr, WS_POPUPWINDOW,
                           FShadowBounds.left, FShadowBounds.top, FShadowBounds.right - FShadowBounds.left,
                           FShadowBounds.bottom - FShadowBounds.top, Owner->Handle(), nullptr, 0, nullptr);
        ShowWindow(Shadow, SW_SHOWNA);
        return Shadow;
    }
    // Where the shadow is: directly below the frame of the client named, among the root's children;
    // where the manager keeps it on top, directly above that frame while it is the topmost window the
    // manager manages, and not shown while it is not.
    bool ShadowInPlace(const std::string& Owner) {
        const std::vector<unsigned long> Order = FProbe->StackingOrder(); // bottom first
        const auto Shadow = std::find_if(Order.begin(), Order.end(), [&](unsigned long W) {
            return FProbe->OverrideRedirect(W) && FProbe->Geometry(W) == FShadowBounds;
        });
        if (Shadow == Order.end()) return false;
        const unsigned long Frame = FProbe->TopLevelOf(Client(Owner));
        if (!GetParam().ShadowOnTop)
            return FProbe->Viewable(*Shadow) && Shadow + 1 != Order.end() && *(Shadow + 1) == Frame;
        const auto TopManaged = std::find_if(Order.rbegin(), Order.rend(), [&](unsigned long W) {
            return FProbe->Viewable(W) && !FProbe->OverrideRedirect(W);
        });
        if (TopManaged == Order.rend() || *TopManaged != Frame) return !FProbe->Viewable(*Shadow);
        return FProbe->Viewable(*Shadow) && Shadow != Order.begin() && *(Shadow - 1) == Frame;
    }
    RECT FShadowBounds{};
    // The main window's own minimize button, at its top left, clear of the other program's window.
    static constexpr int kMinimizeX = 10, kMinimizeY = 10, kMinimizeSide = 40;
};

TEST_P(UnderManagerTest, ADialogAndAClickBringTheMainWindowAboveAnotherProgramWithItsShadowBelowIt) {
    TForm* Main = MakeForm("main", bsSizeable, Bounds(100, 100, 500, 400));
    TForm* Dialog = MakeForm("dialog", bsDialog, Bounds(300, 150, 240, 140));
    Main->Show();
    ASSERT_TRUE(SettleUntil([&] { return Client("main") && FProbe->Viewable(Client("main")); })) << Titles();
    MakeShadow(Main);
    EXPECT_TRUE(SettleUntil([&] { return ShadowInPlace("main"); })) << "shown with the main window";
    const unsigned long Other = ShowOther();
    ASSERT_TRUE(SettleUntil([&] { return Above({"other", "main"}); }));
    EXPECT_TRUE(SettleUntil([&] { return ShadowInPlace("main"); })) << "under the other program's window";

    Script DialogScript(
        FOwner.get(),
        {
            {"the dialog over the main window, both over the other program's window", nullptr,
             [&] {
                 return Above({"dialog", "main", "other"}) && ShadowInPlace("main");
             }},
            {"the other program's window raised over both", [&] { x11test::ActivateAsUser(FName, Other); },
             [&] {
                 return Above({"other", "dialog", "main"}) && ShadowInPlace("main");
             }},
            {"a click on the main window brings it and its dialog back", [&] { ClickMain(); },
             [&] {
                 return Above({"dialog", "main", "other"}) && ShadowInPlace("main");
             }},
            {"close the dialog", [&] { Dialog->SetModalResult(mrOk); }, nullptr},
        },
        [&] { CloseModal(); }, [this] { return ActRanItsCourse(); });
    Dialog->ShowModal();
    EXPECT_TRUE(DialogScript.Finished());
    EXPECT_TRUE(SettleUntil([&] { return Above({"main", "other"}) && ShadowInPlace("main"); }));
}

// The program's own minimize hides the main window and leaves the application's stand-in as the icon
// on the task bar; the user goes to the other program, then brings us back through the task bar (the
// stand-in activated as a pager activates it), with the other program's window over ours: the main
// window comes back on top with the keyboard focus. Twice, as the user's latest act must count each
// time, not the first one.
TEST_P(UnderManagerTest, AMainWindowMinimizedWithItsButtonComesBackFromTheTaskBarOnTopWithTheFocus) {
    TForm* Main = MakeForm("main", bsSizeable, Bounds(100, 100, 500, 400));
    auto* MinimizeButton = new TButton(Main);
    MinimizeButton->SetParent(Main);
    MinimizeButton->SetBounds(kMinimizeX, kMinimizeY, kMinimizeSide, kMinimizeSide);
    int Clicks = 0;
    MinimizeButton->OnClick = [&Clicks](TObject*) {
        ++Clicks;
        Application->Minimize();
    };
    Application->Title = "stand-in";
    Main->Show();
    ASSERT_TRUE(SettleUntil([&] { return Client("main") && FProbe->Viewable(Client("main")); })) << Titles();
    const unsigned long Other = ShowOther();
    for (int Round = 1; Round <= 2; ++Round) {
        SCOPED_TRACE(Round);
        ClickMain();
        ASSERT_TRUE(SettleUntil([&] {
            return Above({"main", "other"}) && OnTopWithFocus("main");
        })) << Titles()
            << "; focus on 0x" << std::hex << FProbe->FocusWindow();
        x11test::RealPointer Pointer(FName);
        ASSERT_TRUE(Pointer.Ok());
        const TPoint At = MinimizeButton->ClientToScreen(TPoint{kMinimizeSide / 2, kMinimizeSide / 2});
        Pointer.MoveTo(At.X, At.Y);
        Pointer.Button(true);
        Pointer.Button(false);
        // The manager has made the stand-in an icon (it may list it before it has).
        unsigned long StandIn = 0;
        ASSERT_TRUE(SettleUntil([&] {
            return !Client("main") && (StandIn = Client("stand-in")) && Iconic(StandIn);
        })) << Titles()
            << "; clicks " << Clicks << ", iconic " << IsIconic(Application->Handle());
        // The user works in the other program meanwhile.
        Pointer.MoveTo(kOtherBounds.right - kMinimizeSide, kOtherBounds.bottom - kMinimizeSide);
        Pointer.Button(true);
        Pointer.Button(false);
        ASSERT_TRUE(SettleUntil([&] { return FProbe->FocusWindow() == Other; }));
        x11test::ActivateAsUser(FName, StandIn);
        EXPECT_TRUE(SettleUntil([&] {
            return Above({"main", "other"}) && OnTopWithFocus("main");
        })) << Titles()
            << "; focus on 0x" << std::hex << FProbe->FocusWindow();
    }
}

INSTANTIATE_TEST_SUITE_P(Managers, UnderManagerTest,
                         ::testing::Values(ManagerCase{"openbox", x11test::Manager::Openbox, false},
                                           ManagerCase{"xfwm4_compositing", x11test::Manager::Xfwm4, false},
                                           ManagerCase{"metacity_compositing", x11test::Manager::Metacity,
                                                       true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(BesideAnotherProgramTest, AFloatedControlLeavesTheMainWindowInPlaceAndAClickRaisesBoth) {
    TForm* Main = MakeForm("main", bsSizeable, Bounds(100, 100, 500, 400));
    auto* Tool = new TPanel(Main);
    Tool->SetCaption("tool");
    Tool->SetBounds(10, 10, 150, 60);
    Tool->DragKind = dkDock;
    Tool->SetParent(Main);
    Main->Show();
    ASSERT_TRUE(SettleUntil([&] { return Client("main") && FProbe->Viewable(Client("main")); }));
    const unsigned long Other = ShowOther();
    ClickMain();
    ASSERT_TRUE(SettleUntil([&] {
        return Above({"main", "other"}) && FProbe->FocusWindow() == Client("main");
    }));

    ASSERT_TRUE(Tool->ManualFloat(Bounds(700, 550, 150, 60)));
    EXPECT_TRUE(SettleUntil([&] {
        return Above({"tool", "main", "other"});
    })) << "the main window kept its place: "
        << Titles();
    // The program hears all the manager did to show it, and has the focus, before the user goes on.
    SettleUntil([&] {
        const unsigned long Focus = FProbe->FocusWindow();
        return (Focus == Client("tool") || Focus == Client("main")) && !FX11->Connection().Pending();
    });
    x11test::ActivateAsUser(FName, Other);
    ASSERT_TRUE(SettleUntil([&] { return Above({"other", "tool", "main"}); })) << Titles();
    ClickMain();
    EXPECT_TRUE(SettleUntil([&] { return Above({"tool", "main", "other"}); })) << "raised with what it owns";
}

} // namespace
