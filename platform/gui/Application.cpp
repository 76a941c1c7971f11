// The application object (message loop, idle work, exceptions), the screen and the timer component.
#include "platform/gui/ControlsInternal.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"

#include "platform/core/Files.h"

#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/System.h"
#include "platform/win/WindowApi.h"

#include <algorithm>

#include <unistd.h>

using namespace win;

// Runs the program's message loop: messages are taken one at a time, offered to handlers and then
// dispatched, and when the queue is empty the idle work runs before the loop waits. Initialize
// creates the application window, which receives system commands and the two hint timers; mouse
// moves start the show timer, and its expiry puts up the hint. Exceptions caught in the loop go to
// HandleException. The screen object answers from the window system's current state, and a timer
// component gets its ticks through a window of its own.
TApplication* Application = nullptr;

namespace {
constexpr char kAppWindowClass[] = "TApplication";
// The application window's timers: the pause before a hint shows, and the one before it hides.
constexpr UINT_PTR kHintShowTimer = 1;
constexpr UINT_PTR kHintHideTimer = 2;
} // namespace

namespace gui_detail {
std::vector<TCustomForm*>& FormList();
}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
    Application = this;
    if (HintWindowClass) FHintWindow = HintWindowClass(this);
}

TApplication::~TApplication() {
    if (FHandle) StopHintTimers();
    // The forms go first: they may still ask for the application while they close.
    DestroyComponents();
    FHintWindow = nullptr;
    if (FHandle) {
        // The installed hook captures this object, so the earlier hook goes back before the object
        // is gone.
        SetLoopIdleHook(FOldIdleHook);
        DestroyWindow(FHandle);
        // Ours, whatever procedure a hook left in the window.
        FreeObjectInstance(FObjectProc);
    }
    // A later TApplication may have replaced the global, which then must stay.
    if (Application == this) Application = nullptr;
}

void TApplication::CreateHandle() {
    WNDCLASS Class;
    if (!GetClassInfo(0, kAppWindowClass, &Class)) {
        Class = WNDCLASS{};
        Class.lpfnWndProc = &DefWindowProc;
        Class.lpszClassName = kAppWindowClass;
        RegisterClass(&Class);
    }
    // A real top-level window (hidden and empty until the application is minimised) that owns the
    // forms; others may hook its procedure. It never takes the activation from the forms.
    FHandle = CreateWindowEx(WS_EX_NOACTIVATE, kAppWindowClass, Title.c_str(),
                             WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0,
                             0, nullptr, nullptr, 0, nullptr);
    // FHandle stays null here, so a later Initialize tries again.
    if (!FHandle) throw EOutOfResources("Error creating window");
    // Messages sent during creation went to DefWindowProc. WndProc takes over only now because it
    // passes FHandle on, which was not set until CreateWindowEx returned.
    FObjectProc =
        MakeObjectInstance([this](HWND, UINT Msg, WPARAM W, LPARAM L) { return WndProc(Msg, W, L); });
    SetWindowLong(FHandle, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FObjectProc));
}

LRESULT TApplication::WndProc(UINT Msg, WPARAM W, LPARAM L) {
    switch (Msg) {
    case WM_SYSCOMMAND:
        // The system uses the low four bits of the command for itself, so they are masked off:
        // 0xF023 becomes 0xF020, SC_MINIMIZE.
        switch (W & 0xFFF0) {
        case SC_MINIMIZE:
            Minimize();
            return 0;
        case SC_RESTORE:
            Restore();
            return 0;
        case SC_CLOSE:
            if (FMainForm) FMainForm->Close();
            return 0;
        default:
            break;
        }
        break;
    // Answered here in full, because the default procedure would destroy the application window
    // while the program still runs.
    case WM_CLOSE:
        if (FMainForm) FMainForm->Close();
        return 0;
    case WM_ENDSESSION:
        // The session ends: every loop ends, and the program exits as it does after its main form
        // closed (its forms destroyed, its settings written).
        if (W) Terminate();
        return 0;
    case WM_SIZE:
        // Restored by the desktop (an iconified entry): the forms come back first, then the activation.
        if (W == SIZE_RESTORED && FRestoring) PostMessage(FHandle, CM_ACTIVATE, 0, 0);
        break;
    case CM_ACTIVATE:
        ActivateAfterRestore();
        return 0;
    case WM_TIMER:
        if (W == kHintShowTimer) {
            // A window timer repeats until killed; both hint timers are meant to fire once.
            KillTimer(FHandle, kHintShowTimer);
            POINT P;
            GetCursorPos(&P);
            ActivateHint(P);
            return 0;
        }
        if (W == kHintHideTimer) {
            KillTimer(FHandle, kHintHideTimer);
            // FHintControl and FHintActive stay set: the same control does not bring its hint
            // straight back, and moving to another one still gets the short pause.
            HideHint();
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProc(FHandle, Msg, W, L);
}

// Does nothing once the window exists, so Run, Minimize and StartHintTimer can each call it when
// they need the handle.
void TApplication::Initialize() {
    if (FHandle) return;
    IgnoreFileSizeLimitSignal();
    CreateHandle();
    // The window system's own loops (move, size, menus) wait too: the idle work runs there as well.
    FOldIdleHook = SetLoopIdleHook([this] {
        // Idle work may itself open a menu or another waiting loop; the flag keeps that loop from
        // entering Idle again through this hook.
        if (!FInIdle) Idle();
    });
}

// Returns false only when the queue was empty; a handled message and WM_QUIT both count as
// processed. OnMessage comes first, then key preprocessing, and whatever either one handles is
// neither dispatched nor able to cancel a hint.
bool TApplication::ProcessMessage(MSG& Msg) {
    if (!PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (Msg.message == WM_QUIT) {
        // WM_QUIT has now left the queue, so this flag is what tells the loops to end.
        FTerminated = true;
        return true;
    }
    bool Handled = false;
    if (OnMessage) OnMessage(Msg, Handled);
    if (!Handled) Handled = gui_detail::PreprocessKeyMessage(Msg);
    if (!Handled) {
        UINT M = Msg.message;
        if ((M >= WM_KEYFIRST && M <= WM_KEYLAST) || (M > WM_MOUSEMOVE && M <= WM_MOUSELAST) ||
            M == WM_NCMOUSEMOVE || M == WM_COMMAND)
            CancelHint();
        else if (M == WM_MOUSEMOVE && Msg.hwnd) {
            // The coordinates are signed and relative to the window: a low word of 0xFFFB means 5
            // pixels left of its client area. HintMouseMessage needs screen coordinates.
            POINT P{GET_X_LPARAM(Msg.lParam), GET_Y_LPARAM(Msg.lParam)};
            win::ClientToScreen(Msg.hwnd, &P);
            HintMouseMessage(P);
        }
        TranslateMessage(&Msg);
        DispatchMessage(&Msg);
    }
    return true;
}

// True means the caller may wait for a message. An OnIdle handler that sets Done to false gets
// called again as soon as the queue is empty, and form actions are not updated until it leaves
// Done true.
bool TApplication::Idle() {
    FInIdle = true;
    bool Done = true;
    try {
        CheckMouseControl();
        TControl* Under = gui_detail::GMouseControl;
        std::string Text;
        // The nearest non-empty hint wins: a button without one on a panel with "Tools" yields
        // "Tools". ShowHint plays no part here, unlike for the pop-up hint.
        for (TControl* C = Under; C && Text.empty(); C = C->Parent())
            Text = C->Hint;
        SetHint(Text);
        // The pointer left our windows.
        if (!Under) CancelHint();
        if (OnIdle) OnIdle(this, Done);
        if (Done) gui_detail::UpdateFormActions();
    } catch (...) {
        // Cleared before the error is reported, so that idle work can still run in the message
        // box's loop. Returning true then lets the caller wait instead of repeating a failing idle
        // pass at once.
        FInIdle = false;
        HandleException(this);
        return true;
    }
    FInIdle = false;
    return Done;
}

void TApplication::HandleMessage() {
    MSG Msg;
    // Stays true when ProcessMessage throws, so after a reported error the next message is tried
    // before any idle work or wait.
    bool Handled = true;
    try {
        Handled = ProcessMessage(Msg);
    } catch (...) {
        HandleException(this);
    }
    // Outside the handler: a failing wait must not open a message box that waits again.
    if (!Handled && Idle() && !FTerminated) WaitMessage();
}

// Empties the queue without idle work or waiting. An exception ends the pass after it is reported,
// and the remaining messages stay queued.
void TApplication::ProcessMessages() {
    MSG Msg;
    try {
        while (ProcessMessage(Msg) && !FTerminated) {
        }
    } catch (...) {
        HandleException(this);
    }
}

void TApplication::Run() {
    Initialize();
    if (FMainForm && ShowMainForm) FMainForm->Show();
    while (!FTerminated)
        HandleMessage();
}

// Only posts the request: code after the call still runs, and the loops end once ProcessMessage
// takes WM_QUIT from the queue.
void TApplication::Terminate() {
    PostQuitMessage(0);
}

// Call this only from inside a catch block: the rethrow recovers the current exception, and with
// none active it would end the program. Exceptions not derived from std::exception pass on to the
// caller.
void TApplication::HandleException(TObject* Sender) {
    try {
        throw;
    } catch (const std::exception& E) {
        if (OnException)
            OnException(Sender, E);
        else
            ShowException(E);
    }
}

void TApplication::ShowException(const std::exception& E) {
    std::string Text = E.what();
    if (!Text.empty() && Text.back() != '.') Text += '.';
    MessageBox(Text, Title, MB_OK | MB_ICONHAND);
}

// ---- the application window

void TApplication::Minimize() {
    Initialize();
    if (IsIconic(FHandle)) return;
    CancelHint();
    // Read before ShowWindow, since minimising changes which window is active.
    FActiveBeforeMinimize = GetActiveWindow();
    FRestoring = true;
    // The desktop names the application by its title while it is an icon.
    SetWindowText(FHandle, Title.c_str());
    ShowWindow(FHandle, SW_MINIMIZE);
}

void TApplication::Restore() {
    if (!FHandle || !IsIconic(FHandle)) return;
    ShowWindow(FHandle, SW_RESTORE);
    ActivateAfterRestore();
}

void TApplication::ActivateAfterRestore() {
    // Restoring can lead here twice: ShowWindow's WM_SIZE posts CM_ACTIVATE, and Restore also
    // calls directly. The first call past this test clears FRestoring, so the second does nothing.
    if (!FRestoring || IsIconic(FHandle)) return;
    FRestoring = false;
    HWND Active = FActiveBeforeMinimize;
    FActiveBeforeMinimize = nullptr;
    // The remembered window may have been destroyed or hidden in the meantime; the main form then
    // takes its place.
    if (!Active || !IsWindow(Active) || !IsWindowVisible(Active))
        Active = FMainForm && FMainForm->HandleAllocated() ? FMainForm->WindowHandle() : nullptr;
    if (Active && IsWindowVisible(Active)) SetActiveWindow(Active);
}

std::string TApplication::ExeName() const {
    char Path[4096];
    // readlink adds no terminating zero, so the name is built from the returned length. On failure
    // the name is empty and the result is just the folder.
    ssize_t N = ::readlink("/proc/self/exe", Path, sizeof(Path) - 1);
    std::string Name = N > 0 ? ExtractFileName(std::string(Path, static_cast<size_t>(N))) : std::string();
    // The folder the program runs from, as everything else beside the executable is looked up.
    return ExecutableFolder() + Name;
}

void TApplication::SetIcon(HICON Value) {
    FIcon = Value;
    if (FHandle) SendMessage(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Value));
}

// ---- hints

void TApplication::SetHint(const std::string& Value) {
    // Idle calls this on every pass, so OnHint must fire only on a change.
    if (Value == FHint) return;
    FHint = Value;
    if (OnHint) OnHint(this);
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // The hint window can be freed as an owned component; dropping the pointer keeps later hint
    // calls from using it.
    if (Operation == opRemove && AComponent == FHintWindow) FHintWindow = nullptr;
}

void TApplication::SetShowHint(bool Value) {
    if (Value == FShowHint) return;
    FShowHint = Value;
    // Must come before the delete, because hiding the hint still uses the window.
    CancelHint();
    delete FHintWindow;
    FHintWindow = nullptr;
    if (Value && HintWindowClass) FHintWindow = HintWindowClass(this);
}

namespace {
// The control whose hint shows for Control: the nearest one up the parents that shows hints.
TControl* HintControlOf(TControl* Control) {
    while (Control && !Control->ShowHint())
        Control = Control->Parent();
    return Control;
}
} // namespace

void TApplication::HintMouseMessage(POINT Pos) {
    if (!FShowHint) return;
    TControl* Control = HintControlOf(FindDragTarget(Pos, true));
    if (!Control) {
        CancelHint();
        return;
    }
    RECT Resting = FHintCursorRect;
    // While the pointer stays on the same control inside the last hint's rectangle, nothing
    // restarts. Outside it, each move starts the pause anew, so the hint waits until the pointer
    // rests.
    if (Control != FHintControl || !PtInRect(&Resting, Pos)) {
        // Moving on from a hint that was showing shows the next one sooner.
        StartHintTimer(FHintActive ? HintShortPause : HintPause, kHintShowTimer);
        FHintControl = Control;
    }
}

void TApplication::ActivateHint(POINT Pos) {
    FHintActive = false;
    if (!FShowHint || !FHintControl) return;
    // Looked up again because the pointer may have reached another control during the pause.
    TControl* Control = HintControlOf(FindDragTarget(Pos, true));
    if (!Control || Control != FHintControl) {
        CancelHint();
        return;
    }
    THintInfo Info;
    Info.HintControl = Control;
    Info.HintPos = TPoint(Pos.x, Pos.y + GetSystemMetrics(SM_CYCURSOR));
    Info.HintMaxWidth = Screen->Width();
    Info.HintColor = HintColor;
    // In client coordinates, like CursorPos. A handler may narrow it to one part of the control;
    // leaving that part then starts the pause for a new hint.
    Info.CursorRect = Control->ClientRect();
    Info.CursorPos = Control->ScreenToClient(TPoint(Pos));
    Info.HideTimeout = HintHidePause;
    for (TControl* C = Control; C && Info.HintStr.empty(); C = C->Parent())
        Info.HintStr = C->Hint;
    // The control may change Info or refuse with a non-zero answer. OnShowHint is asked only if
    // the control agreed, and sees its changes.
    bool CanShow = Control->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&Info)) == 0;
    if (CanShow && OnShowHint) OnShowHint(Info.HintStr, CanShow, Info);
    // Tested after the handlers, since they may have emptied the text.
    FHintActive = CanShow && !Info.HintStr.empty() && FHintWindow;
    if (!FHintActive) {
        HideHint();
        return;
    }
    TPoint TopLeft = Control->ClientToScreen(Info.CursorRect.TopLeft());
    TPoint BottomRight = Control->ClientToScreen(Info.CursorRect.BottomRight());
    // Kept in screen coordinates, to match the positions HintMouseMessage compares with it.
    FHintCursorRect = Rect(TopLeft.X, TopLeft.Y, BottomRight.X, BottomRight.Y);
    FHintWindow->SetColor(Info.HintColor);
    TRect R = FHintWindow->CalcHintRect(Info.HintMaxWidth, Info.HintStr, Info.HintData);
    // The measured rectangle is moved to the hint position: (0, 0, 120, 18) at (300, 232) becomes
    // (300, 232, 420, 250).
    R = Rect(R.Left + Info.HintPos.X, R.Top + Info.HintPos.Y, R.Right + Info.HintPos.X,
             R.Bottom + Info.HintPos.Y);
    FHintWindow->ActivateHint(R, Info.HintStr);
    // With a timeout of zero or less the hint stays until something cancels it.
    if (Info.HideTimeout > 0) StartHintTimer(Info.HideTimeout, kHintHideTimer);
}

void TApplication::HideHint() {
    if (FHintWindow && FHintWindow->HandleAllocated() && IsWindowVisible(FHintWindow->WindowHandle()))
        FHintWindow->ReleaseHandle();
}

void TApplication::CancelHint() {
    // A null FHintControl means no hint is pending or showing, which makes frequent calls cheap.
    // It is set only after StartHintTimer has created the application window, so the timers below
    // have a valid handle.
    if (!FHintControl) return;
    HideHint();
    FHintControl = nullptr;
    FHintActive = false;
    StopHintTimers();
}

void TApplication::StartHintTimer(int Pause, UINT_PTR Id) {
    Initialize();
    StopHintTimers();
    // A negative pause would turn into a huge unsigned one: -5 would become 4294967291
    // milliseconds.
    SetTimer(FHandle, Id, static_cast<UINT>(std::max(0, Pause)), nullptr);
}

void TApplication::StopHintTimers() {
    KillTimer(FHandle, kHintShowTimer);
    KillTimer(FHandle, kHintHideTimer);
}

// ---- the screen

namespace {
TScreen GScreen;
}
TScreen* Screen = &GScreen;

// Lists forms from the topmost down. Forms not found among the top-level windows, such as those
// without a window yet, follow at the end.
std::vector<TCustomForm*> TScreen::ZOrder() {
    std::vector<TCustomForm*> List;
    for (HWND H = GetTopWindow(nullptr); H; H = GetWindow(H, GW_HWNDNEXT))
        if (auto* F = dynamic_cast<TCustomForm*>(TWinControl::FindControl(H))) List.push_back(F);
    for (TCustomForm* F : gui_detail::FormList())
        if (std::find(List.begin(), List.end(), F) == List.end()) List.push_back(F);
    return List;
}

int TScreen::FormCount() {
    return static_cast<int>(gui_detail::FormList().size());
}

// The index refers to the stacking order at this moment, so it can name another form after an
// activation. An index out of range, negative ones included, throws std::out_of_range.
TCustomForm* TScreen::Forms(int Index) {
    return ZOrder().at(static_cast<size_t>(Index));
}

TCustomForm* TScreen::ActiveForm() {
    HWND A = GetActiveWindow();
    return A ? dynamic_cast<TCustomForm*>(TWinControl::FindControl(A)) : nullptr;
}

TWinControl* TScreen::ActiveControl() {
    TCustomForm* F = ActiveForm();
    return F ? F->ActiveControl() : nullptr;
}

void TScreen::SetCursor(TCursor Value) {
    FCursor = Value;
    // crDefault gives the pointer back its arrow: a busy cursor must not outlive the work.
    win::SetCursor(Cursors(Value));
}

int TScreen::Width() {
    return GetSystemMetrics(SM_CXSCREEN);
}

int TScreen::Height() {
    return GetSystemMetrics(SM_CYSCREEN);
}

// ---- the timer

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
    FWindowHandle = AllocateHWnd([this](HWND H, UINT Msg, WPARAM W, LPARAM L) -> LRESULT {
        if (Msg != WM_TIMER) return DefWindowProc(H, Msg, W, L);
        try {
            // Errors from the handler are reported here rather than in the message loop, so the
            // sender is this timer. With no application to report them, they travel on.
            Timer();
        } catch (...) {
            if (!Application) throw;
            Application->HandleException(this);
        }
        return 0;
    });
}

TTimer::~TTimer() {
    // With this cleared, UpdateTimer only kills the timer, which must happen before its window is
    // given back.
    FEnabled = false;
    UpdateTimer();
    DeallocateHWnd(FWindowHandle);
}

void TTimer::UpdateTimer() {
    // Killing first makes any change start a fresh period: a 1000 ms timer switched to 500 after
    // 900 ms fires 500 ms after the switch.
    KillTimer(FWindowHandle, 1);
    if (FEnabled && FInterval != 0 && FOnTimer) SetTimer(FWindowHandle, 1, FInterval, nullptr);
}

void TTimer::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned Value) {
    if (Value == FInterval) return;
    FInterval = Value;
    UpdateTimer();
}

// There is no test for an unchanged value here, so assigning a handler restarts a running period;
// an empty one stops the timer.
void TTimer::SetOnTimer(TNotifyEvent Value) {
    FOnTimer = std::move(Value);
    UpdateTimer();
}

void TTimer::Timer() {
    if (FOnTimer) FOnTimer(this);
}
