// Forms built in code, the application object that runs their message loop, the screen that lists
// them, and the timer component.
#pragma once

#include "platform/gui/Controls.h"
#include "platform/gui/Frame.h"
#include "platform/gui/ScrollingWinControl.h"
#include "platform/gui/Hints.h"
#include "platform/gui/Screen.h"

#include "platform/core/Strings.h"

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
// The monitor a form centred on the screen goes to.
enum TDefaultMonitor { dmDesktop, dmPrimary, dmMainForm, dmActiveForm };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TFormStateItem { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
using TFormState = TSet<TFormStateItem>;

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TShortCutEvent = std::function<void(TWMKey& Msg, bool& Handled)>;

class TMenuItem; // class library II
class TMainMenu; // class library II

class TCustomForm : public TScrollingWinControl {
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;
    void BeforeDestruction() override;

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons Value);
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle Value);
    // Where the form goes when it is shown; once placed it becomes poDesigned, so that it stays where
    // the user moves it.
    TPosition Position = poDesigned;
    TDefaultMonitor DefaultMonitor = dmActiveForm;
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState Value);
    // The client size counts without the frame, so the window is made first.
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);
    bool KeyPreview = false;
    TFormState FormState;
    // The window's icon (not owned: the caller keeps the handle alive while the form uses it).
    win::HICON Icon() const { return FIcon; }
    void SetIcon(win::HICON Value);
    // The menus of class library II: the form's menu bar, and the item under which an MDI form lists
    // its children.
    TMainMenu* Menu = nullptr;
    TMenuItem* WindowMenu = nullptr;

    // ---- MDI: a fsMDIForm hosts fsMDIChild forms in its client window (ClientHandle), which takes the
    // client area its aligned controls leave free.
    win::HWND ClientHandle() const { return FClientHandle; }
    // The MDI children, the active one first.
    int MDIChildCount();
    TCustomForm* MDIChildren(int Index);
    TCustomForm* ActiveMDIChild();

    // A form built in code runs OnCreate as soon as its controls are made (when its constructor calls
    // EndLoading) instead of after the whole construction, so that a derived constructor's body sees
    // what OnCreate did.
    bool OldCreateOrder = false;
    void Loaded() override;

    // ---- focus
    // The control that has (or gets, when the form is next active) the focus; null once it left the form.
    TWinControl* ActiveControl() const;
    void SetActiveControl(TWinControl* Control);
    bool SetFocusedControl(TWinControl* Control) override;
    // Takes the focus record off Control (and its children); Removing: the control leaves the form.
    void DefocusControl(TWinControl* Control, bool Removing);
    bool Active() const { return FActive; }

    // ---- showing and closing
    void Show();
    virtual int ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    void Close();
    virtual bool CloseQuery();
    // Frees the form once the messages queued now are handled.
    void Release();

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnDestroy;
    // Runs OnCreate once: CreateForm calls it when the form is made, Show and ShowModal if nobody did.
    void Created();

    void Dispatch(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // A key down on the form: OnShortCut sees it first, then the popup menus of the active control
    // and its parents, then the form's action lists; true when one of them used it.
    virtual bool IsShortCut(TWMKey& Message);
    TShortCutEvent OnShortCut;
    // Updates the actions that the form's shown controls follow (the idle work calls it).
    void UpdateActions();

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    bool PreviewsKeys() const override { return KeyPreview; }
    void CreateWindowHandle(const TCreateParams& Params) override;
    void DestroyWindowHandle() override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    virtual void DoCreate();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    virtual void DoDestroy();
    virtual void Activate();
    virtual void Deactivate();

private:
    void PlaceOnShow();
    void ShowingChanged();
    void FocusFirst();
    void CloseModal();
    // The MDI form whose client window an MDI child goes into (EInvalidOperation when there is none).
    static TCustomForm* MDIParentForm();
    // The rectangle a centred form is placed in, by DefaultMonitor.
    TRect CentreArea();
    void SetMDIActive(bool Now);
    // Records the active control, asking to hear when it is freed.
    void RecordActiveControl(TWinControl* Control);

    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TFormStyle FFormStyle = fsNormal;
    TWindowState FWindowState = wsNormal;
    TWinControl* FActiveControl = nullptr;
    TModalResult FModalResult = mrNone;
    bool FActive = false;
    win::HICON FIcon = nullptr;
    win::HWND FClientHandle = nullptr;
};

class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
};

// The form a control sits on (null when it is on none).
TCustomForm* GetParentForm(TControl* Control);

using TMessageEvent = std::function<void(win::MSG& Msg, bool& Handled)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    void Initialize();
    // Makes a form of class T owned by the application; the first one made becomes MainForm.
    template <class T> T* CreateForm() {
        auto* F = new T(this);
        if (!FMainForm) FMainForm = F;
        F->Created();
        return F;
    }
    TCustomForm* MainForm() const { return FMainForm; }
    bool ShowMainForm = true;
    // Shows the main form and handles messages until it closes or Terminate is called.
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Handles every message waiting now.
    void ProcessMessages();
    // Handles one message, or when none waits runs the idle work and waits for one.
    void HandleMessage();
    win::HWND Handle() const { return FHandle; }
    std::string Title;
    // A modal dialog with Text and the buttons of Flags (MB_OK...); returns the id (IDOK...) chosen.
    int MessageBox(const std::string& Text, const std::string& Caption, win::UINT Flags = 0);
    // Shows the exception's message in a message box.
    void ShowException(const std::exception& E);
    void HandleException(TObject* Sender);

    TMessageEvent OnMessage;
    TIdleEvent OnIdle;
    TExceptionEvent OnException;

    // ---- the application window
    // The application window goes to an icon and takes the forms it owns with it (they hear
    // WM_SHOWWINDOW(0, SW_PARENTCLOSING)); their WindowState does not change.
    void Minimize();
    // Brings the forms back and activates the one that was active.
    void Restore();
    // The executable's full path.
    std::string ExeName() const;
    // The application's icon (null: none); the application does not own it.
    win::HICON Icon() const { return FIcon; }
    void SetIcon(win::HICON Value);

    // ---- hints
    // A hint shows after the pointer rested HintPause ms on a control with ShowHint and a Hint, after
    // HintShortPause when another hint was just showing, and hides after HintHidePause.
    TColor HintColor = clInfoBk;
    int HintPause = kDefaultHintPause;
    int HintShortPause = kDefaultHintShortPause;
    int HintHidePause = kDefaultHintHidePause;
    static constexpr int kDefaultHintPause = 500;
    static constexpr int kDefaultHintShortPause = 50;
    static constexpr int kDefaultHintHidePause = 2500;
    // The hint of the control under the pointer (its own, else its nearest parent's); OnHint hears of
    // every change.
    std::string Hint() const { return FHint; }
    void SetHint(const std::string& Value);
    TNotifyEvent OnHint;
    TShowHintEvent OnShowHint;
    bool ShowHint() const { return FShowHint; }
    // Switching hints on makes a new hint window from HintWindowClass.
    void SetShowHint(bool Value);
    // Hides the hint and forgets the control it was for.
    void CancelHint();
    // Forgets its hint window when that goes first (freed with the application's other components).
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TCustomForm;
    void CreateHandle();
    win::LRESULT WndProc(win::UINT Msg, win::WPARAM WParam, win::LPARAM LParam);
    void HintMouseMessage(win::POINT Pos);
    void ActivateHint(win::POINT Pos);
    void HideHint();
    void StartHintTimer(int Pause, win::UINT_PTR Id);
    void StopHintTimers();
    void ActivateAfterRestore();

    win::WNDPROC FObjectProc = nullptr;
    win::HICON FIcon = nullptr;
    win::HWND FActiveBeforeMinimize = nullptr;
    // Minimised and not yet given the activation back.
    bool FRestoring = false;
    std::string FHint;
    bool FShowHint = true;
    THintWindow* FHintWindow = nullptr;
    // Compared only, never followed: the control may be gone; the one under the pointer is looked up.
    TControl* FHintControl = nullptr;
    bool FHintActive = false;
    TRect FHintCursorRect;
    bool ProcessMessage(win::MSG& Msg);
    // The idle work: OnIdle and the control under the pointer. True when the loop may wait.
    bool Idle();

    win::HWND FHandle = nullptr;
    TCustomForm* FMainForm = nullptr;
    bool FTerminated = false;
    bool FInIdle = false;
    win::LoopIdleHook FOldIdleHook;
};

// The application object of the running program (the one made last).
extern TApplication* Application;

class TScreen {
public:
    // The forms in z-order, topmost first; forms without a window yet come last.
    int FormCount();
    TCustomForm* Forms(int Index);
    TCustomForm* ActiveForm();
    TWinControl* ActiveControl();
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    int Width();
    int Height();
    int MonitorCount();
    TMonitor* Monitors(int Index);
    // The installed font families, sorted.
    TStrings* Fonts();
    // The cursor of number Index: a standard one (crDefault, crHourGlass...) or one installed by
    // SetCursors; a number without a cursor gives the default cursor.
    win::HCURSOR Cursors(int Index);
    // Installs Value as cursor Index (the screen owns it from then on); null removes that number's
    // cursor. The standard numbers cannot be replaced.
    void SetCursors(int Index, win::HCURSOR Value);

private:
    std::vector<TCustomForm*> ZOrder();
    TCursor FCursor = crDefault;
    std::vector<std::unique_ptr<TMonitor>> FMonitors;
    std::unique_ptr<TStringList> FFonts;
    std::map<int, win::HCURSOR> FCursors;
};

extern TScreen* Screen;


class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    unsigned Interval() const { return FInterval; }
    void SetInterval(unsigned Value);
    TNotifyEvent OnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent Value);

protected:
    virtual void Timer();

private:
    void UpdateTimer();
    win::HWND FWindowHandle = nullptr;
    bool FEnabled = true;
    unsigned FInterval = 1000;
    TNotifyEvent FOnTimer;
};
