// The application object (message loop, idle work, exceptions), the screen and the timer component.
#include "platform/gui/ControlsInternal.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"

#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/System.h"
#include "platform/win/WindowApi.h"

#include <algorithm>

using namespace win;

TApplication* Application = nullptr;

namespace {
// The space around a message box's text and buttons.
constexpr int kMessageBoxMargin = 12;
} // namespace

namespace gui_detail {
std::vector<TCustomForm*>& FormList();
}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
    Application = this;
}

TApplication::~TApplication() {
    // The forms go first: they may still ask for the application while they close.
    DestroyComponents();
    if (FHandle) {
        SetLoopIdleHook(FOldIdleHook);
        DeallocateHWnd(FHandle);
    }
    if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
    if (FHandle) return;
    FHandle = AllocateHWnd([](HWND H, UINT Msg, WPARAM W, LPARAM L) { return DefWindowProc(H, Msg, W, L); });
    // The window system's own loops (move, size, menus) wait too: the idle work runs there as well.
    FOldIdleHook = SetLoopIdleHook([this] {
        if (!FInIdle) Idle();
    });
}

bool TApplication::ProcessMessage(MSG& Msg) {
    if (!PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (Msg.message == WM_QUIT) {
        FTerminated = true;
        return true;
    }
    bool Handled = false;
    if (OnMessage) OnMessage(Msg, Handled);
    if (!Handled) Handled = gui_detail::PreprocessKeyMessage(Msg);
    if (!Handled) {
        TranslateMessage(&Msg);
        DispatchMessage(&Msg);
    }
    return true;
}

bool TApplication::Idle() {
    FInIdle = true;
    bool Done = true;
    try {
        CheckMouseControl();
        if (OnIdle) OnIdle(this, Done);
        if (Done) gui_detail::UpdateFormActions();
    } catch (...) {
        FInIdle = false;
        HandleException(this);
        return true;
    }
    FInIdle = false;
    return Done;
}

void TApplication::HandleMessage() {
    MSG Msg;
    bool Handled = true;
    try {
        Handled = ProcessMessage(Msg);
    } catch (...) {
        HandleException(this);
    }
    // Outside the handler: a failing wait must not open a message box that waits again.
    if (!Handled && Idle() && !FTerminated) WaitMessage();
}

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

void TApplication::Terminate() {
    PostQuitMessage(0);
}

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

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, UINT Flags) {
    Initialize();
    TForm Box(nullptr);
    Box.SetBorderStyle(bsDialog);
    Box.Position = poScreenCenter;
    Box.SetCaption(Caption);
    auto* Label = new TLabel(&Box);
    Label->SetAutoSize(true);
    Label->SetCaption(Text);
    Label->SetBounds(kMessageBoxMargin, kMessageBoxMargin, 0, 0);
    Label->SetParent(&Box);
    struct TChoice {
        const char* Caption;
        int Id;
    };
    std::vector<TChoice> Choices;
    switch (Flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        Choices = {{"OK", IDOK}, {"Cancel", IDCANCEL}};
        break;
    case MB_YESNO:
        Choices = {{"&Yes", IDYES}, {"&No", IDNO}};
        break;
    case MB_YESNOCANCEL:
        Choices = {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}};
        break;
    case MB_RETRYCANCEL:
        Choices = {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}};
        break;
    default:
        Choices = {{"OK", IDOK}};
    }
    const int ButtonW = 75, ButtonH = 25, Gap = 8;
    int RowW = static_cast<int>(Choices.size()) * (ButtonW + Gap) - Gap;
    int W = std::max(Label->Width(), RowW) + 2 * kMessageBoxMargin;
    int Top = Label->Top() + Label->Height() + kMessageBoxMargin;
    int X = (W - RowW) / 2;
    for (size_t I = 0; I < Choices.size(); ++I) {
        auto* B = new TButton(&Box);
        B->SetCaption(Choices[I].Caption);
        B->SetBounds(X, Top, ButtonW, ButtonH);
        B->ModalResult = Choices[I].Id;
        B->SetDefault(I == 0);
        B->Cancel = Choices[I].Id == IDCANCEL || Choices.size() == 1;
        B->SetParent(&Box);
        X += ButtonW + Gap;
    }
    Box.SetClientWidth(W);
    Box.SetClientHeight(Top + ButtonH + kMessageBoxMargin);
    return Box.ShowModal();
}

// ---- the screen

namespace {
TScreen GScreen;
}
TScreen* Screen = &GScreen;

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
    int Id = IDC_ARROW;
    switch (Value) {
    case crHourGlass:
        Id = IDC_WAIT;
        break;
    case crIBeam:
        Id = IDC_IBEAM;
        break;
    case crHandPoint:
        Id = IDC_HAND;
        break;
    default:
        break;
    }
    // crDefault gives the pointer back its arrow: a busy cursor must not outlive the work.
    win::SetCursor(LoadCursor(0, Id));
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
            Timer();
        } catch (...) {
            if (!Application) throw;
            Application->HandleException(this);
        }
        return 0;
    });
}

TTimer::~TTimer() {
    FEnabled = false;
    UpdateTimer();
    DeallocateHWnd(FWindowHandle);
}

void TTimer::UpdateTimer() {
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

void TTimer::SetOnTimer(TNotifyEvent Value) {
    FOnTimer = std::move(Value);
    UpdateTimer();
}

void TTimer::Timer() {
    if (FOnTimer) FOnTimer(this);
}
