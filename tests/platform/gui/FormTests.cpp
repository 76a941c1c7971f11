// Forms, buttons, the application's loop, the screen and timers on the headless display with its
// virtual clock.
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"

#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/System.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace win;
using Strings = std::vector<std::string>;

// Fixture that gives each test its own headless session and an application running on it. Tests
// queue input through Display() and let it take effect with Pump(), or arm After() before a call
// that blocks in a modal loop. Forms and timers made by the helpers belong to FApp.
class FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        FSession = std::make_unique<backend::HeadlessSession>();
        FApp = std::make_unique<TApplication>(nullptr);
        FApp->Initialize();
    }
    void TearDown() override {
        // The application goes first: the forms and timers it owns still use the session's windows
        // and clock while they are destroyed.
        FApp.reset();
        FSession.reset();
    }
    backend::HeadlessBackend& Display() { return FSession->Display(); }
    void Pump() { FApp->ProcessMessages(); }

    TForm* NewForm(const char* Name, TRect R) {
        auto* F = new TForm(FApp.get());
        F->SetName(Name);
        // R holds edges, not a size: Rect(10, 10, 300, 200) makes a form 290 wide and 190 high.
        F->SetBoundsRect(R);
        return F;
    }
    // Buttons are 75 wide in one row, so the X values 10, 100 and 190 keep them apart. A
    // ModalResult of 0 means that a click does not end a modal loop.
    TButton* NewButton(TCustomForm* F, const char* Name, int X, int ModalResult = 0) {
        auto* B = new TButton(F);
        B->SetName(Name);
        B->SetBounds(X, 10, 75, 25);
        B->ModalResult = ModalResult;
        B->SetParent(F);
        return B;
    }
    // Runs Action once the modal loop has been waiting for Ms virtual milliseconds.
    void After(unsigned Ms, std::function<void()> Action) {
        auto* T = new TTimer(FApp.get());
        T->SetInterval(Ms);
        T->SetOnTimer([T, Action](TObject*) {
            // Switched off before Action runs, because Action may open a modal loop of its own, in
            // which the timer would fire again. Whatever Action captures by reference must live
            // until then.
            T->SetEnabled(false);
            Action();
        });
    }

    std::unique_ptr<backend::HeadlessSession> FSession;
    std::unique_ptr<TApplication> FApp;
};

TEST_F(FormTest, BorderStyleAndIconsMakeTheFrameAndClientSizeExcludesIt) {
    TForm* F = NewForm("F", Rect(10, 10, 300, 200));
    struct Case {
        TFormBorderStyle Border;
        // Style holds bits that must be set, NoStyle bits that must be clear, Ex extended bits
        // that must be set.
        DWORD Style, NoStyle, Ex;
    } Cases[] = {
        {bsNone, WS_POPUP, WS_CAPTION | WS_SYSMENU, 0},
        {bsSingle, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, WS_THICKFRAME, 0},
        {bsSizeable, WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX, 0, 0},
        {bsDialog, WS_CAPTION | WS_SYSMENU, WS_MINIMIZEBOX | WS_THICKFRAME, WS_EX_DLGMODALFRAME},
        {bsToolWindow, WS_CAPTION, WS_THICKFRAME | WS_MAXIMIZEBOX, WS_EX_TOOLWINDOW},
        {bsSizeToolWin, WS_CAPTION | WS_THICKFRAME, WS_MINIMIZEBOX, WS_EX_TOOLWINDOW},
    };
    for (const Case& C : Cases) {
        F->SetBorderStyle(C.Border);
        // Asked for again in each pass, since a new border style can replace the window and leave
        // an earlier handle dead.
        HWND H = F->Handle();
        DWORD S = static_cast<DWORD>(GetWindowLong(H, GWL_STYLE));
        // WS_CAPTION consists of two bits, so the whole mask is compared; a test for non-zero
        // would pass with just one of them.
        EXPECT_EQ(S & C.Style, C.Style) << C.Border;
        EXPECT_EQ(S & C.NoStyle, 0u) << C.Border;
        EXPECT_EQ(static_cast<DWORD>(GetWindowLong(H, GWL_EXSTYLE)) & C.Ex, C.Ex) << C.Border;
    }
    F->SetBorderStyle(bsSizeable);
    // The minimize and maximize icons are left out of the set, so neither box may remain although
    // bsSizeable would bring them.
    F->SetBorderIcons({biSystemMenu});
    EXPECT_EQ(GetWindowLong(F->Handle(), GWL_STYLE) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
    F->SetFormStyle(fsStayOnTop);
    EXPECT_NE(GetWindowLong(F->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    F->SetCaption("Title");
    F->SetClientWidth(200);
    F->SetClientHeight(120);
    EXPECT_EQ(F->ClientWidth(), 200);
    EXPECT_EQ(F->ClientHeight(), 120);
    EXPECT_GT(F->Height(), 120); // the caption is outside the client area
    EXPECT_EQ(GetWindowTextString(F->Handle()), "Title");
}

TEST_F(FormTest, ShowCentresRunsOnShowFocusesAndTracksTheActiveControl) {
    Strings Log;
    TForm* F = NewForm("F", Rect(0, 0, 300, 200));
    F->Position = poScreenCenter;
    // Attached after the constructor has finished, yet still expected to run, once and ahead of
    // OnShow.
    F->OnCreate = [&](TObject*) { Log.push_back("create"); };
    F->OnShow = [&](TObject*) { Log.push_back("show"); };
    TButton* A = NewButton(F, "A", 10);
    TButton* B = NewButton(F, "B", 100);
    // Chosen before the form is shown; Show must then focus B, although A was added first.
    F->SetActiveControl(B);
    F->Show();
    Pump();
    EXPECT_EQ(Log, (Strings{"create", "show"}));
    // On a screen 1024 wide this would be (1024 - 300) / 2 = 362.
    EXPECT_EQ(F->Left(), (Screen->Width() - 300) / 2);
    EXPECT_EQ(F->Top(), (Screen->Height() - 200) / 2);
    EXPECT_TRUE(B->Focused());
    EXPECT_EQ(Screen->ActiveForm(), F);
    EXPECT_EQ(Screen->ActiveControl(), B);
    A->SetFocus();
    EXPECT_EQ(F->ActiveControl(), A);
    // Removing the focused control takes it off the form's record.
    F->DefocusControl(A, true);
    EXPECT_EQ(F->ActiveControl(), nullptr);
    F->SetWindowState(wsMaximized);
    Pump();
    EXPECT_TRUE(IsZoomed(F->Handle()));
}

TEST_F(FormTest, AnExitHandlerThatMovesTheFocusWinsOverTheMoveInProgress) {
    TForm* F = NewForm("F", Rect(0, 0, 300, 200));
    TButton* A = NewButton(F, "A", 10);
    TButton* B = NewButton(F, "B", 100);
    TButton* C = NewButton(F, "C", 190);
    F->Show();
    A->SetFocus();
    // Keeps the handler from moving the focus a second time if A's exit is reported again during
    // the nested move.
    bool Once = true;
    A->OnExit = [&](TObject*) {
        if (Once) {
            Once = false;
            C->SetFocus();
        }
    };
    // Moving to B makes A's exit handler run, which focuses C in the middle of the move. When the
    // outer move resumes it must notice this and not put B back on the form's record.
    B->SetFocus();
    EXPECT_EQ(F->ActiveControl(), C);
    EXPECT_TRUE(C->Focused());
}

TEST_F(FormTest, ShowModalDisablesOtherWindowsAndEndsOnButtonsEnterAndEscape) {
    TForm* Main = NewForm("Main", Rect(0, 0, 400, 300));
    Main->Show();
    struct Case {
        unsigned Key;
        bool FocusButton;
        TModalResult Expected;
    } Cases[] = {{VK_RETURN, false, mrOk}, {VK_ESCAPE, false, mrCancel}, {VK_RETURN, true, mrYes}};
    // Enter clicks the default button unless a button has the focus: then that one.
    for (const Case& C : Cases) {
        TForm* Dlg = NewForm("", Rect(50, 50, 300, 120));
        TButton* Yes = NewButton(Dlg, "", 10, mrYes);
        TButton* Ok = NewButton(Dlg, "", 100, mrOk);
        Ok->SetDefault(true);
        TButton* Cancel = NewButton(Dlg, "", 190, mrCancel);
        Cancel->Cancel = true;
        // A panel that can take the focus but is no button, so that Enter falls through to the
        // default button in the first case.
        auto* Box = new TPanel(Dlg);
        Box->SetBounds(10, 50, 50, 20);
        Box->SetTabStop(true);
        Box->SetParent(Dlg);
        Dlg->SetActiveControl(C.FocusButton ? static_cast<TWinControl*>(Yes) : Box);
        bool MainDisabled = false;
        // Armed before ShowModal, which does not return until the dialog ends. That Main is
        // disabled can be seen only from inside the loop, so it is noted here and checked
        // afterwards.
        After(50, [&] {
            MainDisabled = !IsWindowEnabled(Main->Handle());
            Display().KeyPress(C.Key);
        });
        EXPECT_EQ(Dlg->ShowModal(), C.Expected) << C.Key;
        EXPECT_TRUE(MainDisabled);
        EXPECT_TRUE(IsWindowEnabled(Main->Handle()));
        // The modal form is hidden at the end but still exists, hence the Free below.
        EXPECT_FALSE(Dlg->Visible());
        Dlg->Free();
    }
}

TEST_F(FormTest, ModalFormsNestWithTheirTimersAndAMessageBoxInside) {
    TForm* Main = NewForm("Main", Rect(0, 0, 400, 300));
    Main->Show();
    TForm* Outer = NewForm("Outer", Rect(20, 20, 300, 200));
    TForm* Inner = NewForm("Inner", Rect(40, 40, 200, 100));
    Strings Log;
    // Three timers nest: at about 10 ms Inner goes up, at 20 the message box opens over it, at 30
    // Enter answers the box. Each one is armed before the call that blocks, and fires inside the
    // loop which that call runs.
    After(10, [&] {
        Log.push_back("inner up");
        After(10, [&] {
            After(10, [&] { Display().KeyPress(VK_RETURN); });
            Log.push_back("box " + std::to_string(FApp->MessageBox("Sure?", "Q", MB_OKCANCEL)));
            // The box is gone, but Inner is still modal, so Outer has to stay disabled.
            EXPECT_FALSE(IsWindowEnabled(Outer->Handle()));
            Inner->SetModalResult(mrOk);
        });
        // Returns once the timer above has set Inner's result. Outer is then usable again, while
        // Main waits for Outer's own loop to end.
        Log.push_back("inner " + std::to_string(Inner->ShowModal()));
        EXPECT_TRUE(IsWindowEnabled(Outer->Handle()));
        EXPECT_FALSE(IsWindowEnabled(Main->Handle()));
        Outer->Close(); // a modal form closes by ending its loop with mrCancel
    });
    EXPECT_EQ(Outer->ShowModal(), mrCancel);
    // IDOK and mrOk are both 1. The box is logged before Inner because its loop is the innermost
    // and ends first.
    EXPECT_EQ(Log, (Strings{"inner up", "box 1", "inner 1"}));
    EXPECT_TRUE(IsWindowEnabled(Main->Handle()));
}

TEST_F(FormTest, CloseQueryRefusesCloseActionsAndRelease) {
    // The main form comes first: closing that one would end the program instead.
    TForm* Main = FApp->CreateForm<TForm>();
    TForm* F = FApp->CreateForm<TForm>();
    Strings Log;
    bool Allow = false;
    // With Allow false the first Close stops here: OnClose does not run and the form stays
    // visible.
    F->OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = Allow; };
    F->OnClose = [&](TObject*, TCloseAction& A) {
        Log.push_back("close");
        A = caFree;
    };
    F->OnDestroy = [&](TObject*) { Log.push_back("destroy"); };
    F->Show();
    F->Close();
    EXPECT_TRUE(F->Visible());
    Allow = true;
    // Posted rather than called, so that the close happens while the form's own window is handling
    // a message. Freeing the form at once would destroy it under the running handler.
    PostMessage(F->Handle(), WM_CLOSE, 0, 0);
    FApp->HandleMessage();
    // Freed only after the message that closed it.
    EXPECT_EQ(Log, (Strings{"close"}));
    Pump();
    EXPECT_EQ(Log, (Strings{"close", "destroy"}));
    // Main was not shown in this test and still counts: the screen lists forms that exist, not
    // just visible ones.
    EXPECT_EQ(Screen->FormCount(), 1);
    EXPECT_EQ(Screen->Forms(0), Main);
}

TEST_F(FormTest, KeyPreviewSeesKeysBeforeTheFocusedControl) {
    TForm* F = NewForm("F", Rect(0, 0, 200, 100));
    TButton* B = NewButton(F, "B", 10);
    Strings Log;
    F->KeyPreview = true;
    F->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) {
        Log.push_back("form");
        // Key is passed by reference, and setting it to 0 swallows the key. 'A' therefore logs
        // "form" and "button", 'X' only "form".
        if (Key == 'X') Key = 0;
    };
    B->OnKeyDown = [&](TObject*, WORD&, TShiftState) { Log.push_back("button"); };
    F->Show();
    B->SetFocus();
    Display().KeyPress('A');
    Display().KeyPress('X');
    Pump();
    EXPECT_EQ(Log, (Strings{"form", "button", "form"}));
}

TEST_F(FormTest, RunEndsWhenTheMainFormClosesAndIdleAndMessageHooksRun) {
    TForm* Main = FApp->CreateForm<TForm>();
    TForm* Other = FApp->CreateForm<TForm>();
    EXPECT_EQ(FApp->MainForm(), Main);
    TButton* B = NewButton(Main, "B", 10);
    Strings Log;
    B->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) { Log.push_back("key " + std::to_string(Key)); };
    // Marking the message as handled keeps 'S' from reaching B, so the log ends up with just 'K',
    // whose code is 75.
    FApp->OnMessage = [&](MSG& M, bool& Handled) { Handled = M.message == WM_KEYDOWN && M.wParam == 'S'; };
    int Idles = 0;
    FApp->OnIdle = [&](TObject*, bool&) { ++Idles; };
    Other->Show();
    // All timers are armed before Run, which blocks until Main closes. They fire in the order 10,
    // 20, 25 and 40 ms: keys, failing message, answer to its box, close.
    After(10, [&] {
        B->SetFocus();
        Display().KeyPress('S');
        Display().KeyPress('K');
    });
    After(20, [&] {
        // An uncaught exception in a handler is reported and the loop goes on.
        PostMessage(B->Handle(), WM_USER, 0, 0);
    });
    std::string Shown;
    // Old is copied in the capture before the new procedure is assigned, so messages other than
    // WM_USER still reach the original one.
    B->WindowProc = [&, Old = B->WindowProc](TMessage& M) {
        if (M.Msg == WM_USER) throw std::runtime_error("Broken handler");
        Old(M);
    };
    FApp->Title = "App";
    // The message box that shows it is answered from inside its own modal loop.
    After(25, [&] {
        TCustomForm* Box = Screen->ActiveForm();
        // A failed ASSERT leaves just this lambda; the loop goes on and the timer at 40 ms still
        // ends it.
        ASSERT_NE(Box, nullptr);
        Shown = Box->Caption();
        // Collects the text of the controls without a window of their own, skipping those with an
        // empty caption. The title and the message join to "App: Broken handler."
        for (int I = 0; I < Box->ControlCount(); ++I)
            if (!Box->Controls(I)->IsWindowed() && !Box->Controls(I)->Caption().empty())
                Shown += ": " + Box->Controls(I)->Caption();
        Display().KeyPress(VK_RETURN);
    });
    After(40, [&] { Main->Close(); });
    FApp->Run();
    EXPECT_EQ(Log, (Strings{"key 75"}));
    // The exception's text has no full stop; the report adds it.
    EXPECT_EQ(Shown, "App: Broken handler.");
    EXPECT_GT(Idles, 0);
    EXPECT_TRUE(FApp->Terminated());
}

TEST_F(FormTest, OnIdleRunsWhileTheWindowSystemsMoveLoopWaits) {
    TForm* F = NewForm("F", Rect(100, 100, 300, 200));
    F->SetBorderStyle(bsSingle);
    F->Show();
    Pump();
    // The idle handler plays the user while the caption is dragged.
    std::vector<std::function<void()>> Steps{[&] { Display().MouseMove(220, 130); },
                                             [&] { Display().MouseUp(); }};
    size_t Next = 0;
    // Performs one step per idle call. Next is advanced before the step runs and stops at 2, so
    // later idle calls do nothing.
    FApp->OnIdle = [&](TObject*, bool&) {
        if (Next < Steps.size()) Steps[Next++]();
    };
    // Ten pixels below the form's top edge, which is inside the caption, so that the press starts
    // a move.
    Display().MouseMove(200, 110);
    Display().MouseDown();
    Pump(); // handles the press only; the loop inside it waits through the idle hook
    EXPECT_EQ(Next, 2u);
    // The pointer went from (200, 110) to (220, 130), 20 each way, which takes the corner from 100
    // to 120.
    EXPECT_EQ(F->Left(), 120);
    EXPECT_EQ(F->Top(), 120);
}

TEST_F(FormTest, IdleTimeTrackingNoticesThePointerLeavingEveryWindow) {
    TForm* F = NewForm("F", Rect(100, 100, 300, 200));
    // Without a frame the client area starts at (100, 100), so B covers x 110 to 185 and y 110 to
    // 135, and (120, 115) lies on it.
    F->SetBorderStyle(bsNone);
    TButton* B = NewButton(F, "B", 10);
    Strings Log;
    B->OnMouseEnter = [&](TObject*) { Log.push_back("enter"); };
    B->OnMouseLeave = [&](TObject*) { Log.push_back("leave"); };
    F->Show();
    Pump();
    Display().MouseMove(120, 115);
    Pump();
    Display().MouseMove(700, 600); // off every window: no mouse message says so
    Pump();
    // Pumping messages alone does not reveal that the pointer has left.
    EXPECT_EQ(Log, (Strings{"enter"}));
    bool Ran = false;
    // Gives the loop below an end. While HandleMessage waits for this timer the application is
    // idle, and that is when the pointer's position is checked.
    After(10, [&] { Ran = true; });
    while (!Ran)
        FApp->HandleMessage();
    EXPECT_EQ(Log, (Strings{"enter", "leave"}));
}

TEST_F(FormTest, MessageBoxAnswersWithTheButtonAndShowExceptionUsesIt) {
    FApp->Title = "App";
    After(10, [&] {
        TCustomForm* Box = Screen->ActiveForm();
        ASSERT_NE(Box, nullptr);
        EXPECT_EQ(Box->Caption(), "Q");
        Display().KeyPress(VK_ESCAPE);
    });
    EXPECT_EQ(FApp->MessageBox("Go on?", "Q", MB_YESNOCANCEL), IDCANCEL);
    // Enter takes the default button, which is the first one, Yes.
    After(10, [&] { Display().KeyPress(VK_RETURN); });
    EXPECT_EQ(FApp->MessageBox("Go on?", "Q", MB_YESNO), IDYES);
    std::string Caption;
    After(10, [&] {
        // Read while the box is up; it is gone once ShowException returns.
        Caption = Screen->ActiveForm()->Caption();
        Display().KeyPress(VK_RETURN);
    });
    FApp->ShowException(std::runtime_error("Disk full"));
    EXPECT_EQ(Caption, "App");
}

TEST_F(FormTest, ScreenListsFormsInZOrderSetsTheCursorAndTimersFireOnTheVirtualClock) {
    TForm* A = NewForm("A", Rect(0, 0, 100, 100));
    TForm* B = NewForm("B", Rect(50, 50, 100, 100));
    A->Show();
    B->Show();
    // B was shown last and lies on top, so this reverses the order, and the list must follow.
    A->BringToFront();
    Pump();
    // An ASSERT, because the lines below index the list.
    ASSERT_EQ(Screen->FormCount(), 2);
    EXPECT_EQ(Screen->Forms(0), A);
    EXPECT_EQ(Screen->Forms(1), B);

    Screen->SetCursor(crHourGlass);
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_WAIT));
    Screen->SetCursor(crDefault);
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_ARROW));

    auto* T = new TTimer(FApp.get());
    T->SetInterval(100);
    std::vector<std::uint64_t> Fired;
    int Count = 0;
    T->SetOnTimer([&](TObject*) {
        // Times come from the session's virtual clock, so the intervals do not depend on the speed
        // of the machine.
        Fired.push_back(FSession->Clock().NowMs());
        if (++Count == 3) T->SetEnabled(false); // a one-shot switches itself off the same way
    });
    bool Later = false;
    // Lets the loop run far past the third tick: at 100 ms the timer could fire about ten times in
    // 1000, so a count of exactly 3 shows that switching it off worked.
    After(1000, [&] { Later = true; });
    while (!Later)
        FApp->HandleMessage();
    ASSERT_EQ(Fired.size(), 3u);
    EXPECT_GE(Fired[1] - Fired[0], 100u);
    EXPECT_FALSE(T->Enabled());
}

TEST_F(FormTest, ClientSizeOfAFormWithoutSizeAndChildrenAlignedBeforeTheWindowExists) {
    // A form of no size still gets the client size asked for.
    auto* Bare = new TForm(FApp.get());
    Bare->SetBorderStyle(bsDialog);
    Bare->SetClientWidth(200);
    Bare->SetClientHeight(120);
    EXPECT_EQ(Bare->ClientWidth(), 200);
    EXPECT_EQ(Bare->ClientHeight(), 120);
    // A child aligned to the client area before the window existed fits inside the frame.
    TForm* F = NewForm("F", Rect(10, 10, 300, 200));
    auto* Fill = new TPanel(F);
    // Aligned while the form has no window and hence no known frame, so the panel has to be fitted
    // again once the real client area is known.
    Fill->SetAlign(alClient);
    Fill->SetParent(F);
    F->Show();
    EXPECT_EQ(Fill->BoundsRect(), F->ClientRect());
    // The form is 200 - 10 = 190 high, so a panel of that height would reach under the frame.
    EXPECT_LT(Fill->Height(), 190);
}

} // namespace

namespace {
TEST_F(FormTest, ChildrenAlignedBeforeTheWindowExistsFitTheClientAreaOnceShown) {
    TForm* F = NewForm("Aligned", TRect(0, 0, 300, 200));
    auto* Bottom = new TPanel(F);
    Bottom->SetHeight(30);
    // The bottom panel takes its strip first and the client panel gets what is left. With a client
    // area 170 high, Bottom would span 140 to 170 and Client would end at 140.
    Bottom->SetAlign(alBottom);
    Bottom->SetParent(F);
    auto* Client = new TPanel(F);
    Client->SetAlign(alClient);
    Client->SetParent(F);
    F->Show();
    Pump();
    // Measured against the client area, not the form's 200: a panel still placed by the outer size
    // would have its lower edge cut off.
    EXPECT_EQ(Bottom->BoundsRect().Bottom, F->ClientHeight());
    EXPECT_EQ(Bottom->Width(), F->ClientWidth());
    EXPECT_EQ(Client->BoundsRect().Bottom, Bottom->Top());
}
} // namespace
