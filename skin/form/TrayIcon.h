#pragma once
// TspTrayIcon: one icon in the notification area, with its tooltip and balloon hints, icons cycled
// from an image list, its mouse input turned into component events, a popup menu at the cursor, and
// the application's main form hidden into the tray when the application is minimised.

#include "platform/gui/Forms.h"
#include "platform/win/Tray.h"
#include "skin/form/WndProcHook.h"

#include <functional>
#include <memory>
#include <string>

class TCustomImageList;
class TIcon;
class TPopupMenu;
class TBitmap;

enum TspBalloonHintIcon { spbitNone, spbitInfo, spbitWarning, spbitError };
using TCycleEvent = std::function<void(TObject* Sender, int NextIndex)>;

// The message the icon's input arrives with at the component's hidden window.
constexpr win::UINT kTrayCallbackMessage = 0x800;
constexpr win::UINT kTrayIconId = 1;
constexpr win::UINT kTrayIconFlags = win::NIF_MESSAGE | win::NIF_ICON | win::NIF_TIP;
constexpr std::size_t kTrayTipLength = 127;
constexpr std::size_t kTrayInfoLength = 255;
constexpr std::size_t kTrayInfoTitleLength = 63;
// The icon BitmapToIcon makes.
constexpr int kTrayIconSize = 16;

class TspTrayIcon : public TComponent {
public:
    explicit TspTrayIcon(TComponent* AOwner);
    ~TspTrayIcon() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    virtual bool LoadDefaultIcon() { return true; }
    // Add, delete or change the icon in the tray; false when the tray refused.
    virtual bool ShowIcon();
    virtual bool HideIcon();
    virtual bool ModifyIcon();
    bool Refresh() { return ModifyIcon(); }
    void ShowBalloonHint(const std::string& Title, const std::string& Text, TspBalloonHintIcon IconType);
    void HideBalloonHint();
    void PopupAtCursor();
    void ShowMainForm();
    void HideMainForm();
    // A 16 x 16 icon from the bitmap with MaskColor transparent.
    static bool BitmapToIcon(TBitmap* Bitmap, TIcon* Icon, TColor MaskColor);

    // ---- published properties ------------------------------------------------------------------
    bool DesignPreview() const { return FDesignPreview; }
    void SetDesignPreview(bool Value);
    TCustomImageList* IconList() const { return FIconList; }
    void SetIconList(TCustomImageList* Value);
    bool CycleIcons() const { return FCycleIcons; }
    void SetCycleIcons(bool Value);
    unsigned AnimateTimerInterval() const;
    void SetAnimateTimerInterval(unsigned Value);
    bool Enabled = true;
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    TIcon* Icon() const { return FIcon.get(); }
    void SetIcon(TIcon* Value);
    bool IconVisible() const { return FIconVisible; }
    void SetIconVisible(bool Value);
    int IconIndex() const { return FIconIndex; }
    void SetIconIndex(int Value);
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value);
    bool PopupByLeftButton = false;
    bool MinimizedOnStart = false;
    bool MinimizeToTray = false;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnBalloonHintClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TCycleEvent OnCycle;

    // The record last handed to the tray, and whether the icon is there now.
    const win::NOTIFYICONDATA& IconData() const { return FData; }
    bool InTray() const { return FInTray; }
    win::HWND WindowHandle() const { return FHandle; }

    // What the hook on the application window found, shared with the hook itself so that it outlives
    // an icon freed while a later hook still leads to it.
    struct THooks {
        TspTrayIcon* Icon = nullptr; // none once the icon is gone
        win::WNDPROC OldAppProc = nullptr;
    };
    win::LRESULT AppWndProc(win::HWND H, win::UINT Msg, win::WPARAM W, win::LPARAM L);
    void OwnerWndProc(TMessage& Message);

protected:
    virtual void Click();
    virtual void DblClick();
    virtual void CycleIcon();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void DoMinimizeToTray();

private:
    bool Designing() const { return ComponentState().Contains(csDesigning); }
    bool InitIcon();
    bool Notify(win::DWORD Message);
    void WndProc(TMessage& Message);
    void TrayMessage(win::LPARAM Event);
    void TimerClick();
    void TimerCycle();
    void LoadIconFromList();
    TWinControl* WindowedOwner() const;
    // The main form was hidden into the tray (HideMainForm).
    bool HiddenInTray() const;

    std::shared_ptr<THooks> FHooks;
    TspWndProcHook FOwnerHook; // OwnerWndProc in front of the owner's procedure
    win::NOTIFYICONDATA FData;
    win::HWND FHandle = nullptr;
    win::HICON FIconHandle = nullptr; // made from Icon for the record
    std::unique_ptr<TIcon> FIcon;
    std::unique_ptr<TTimer> FCycleTimer;
    std::unique_ptr<TTimer> FClickTimer;
    TCustomImageList* FIconList = nullptr;
    TPopupMenu* FPopupMenu = nullptr;
    std::string FHint;
    int FIconIndex = 0;
    bool FShowHint = true;
    bool FIconVisible = true;
    bool FCycleIcons = false;
    bool FDesignPreview = false;
    bool FSwitchingPreview = false;
    bool FFirstActivation = true;
    bool FInTray = false;
    bool FButtonHeld = false;
    bool FClickPending = false;
    bool FDoubleClickSeen = false;
    win::WNDPROC FAppProc = nullptr;
    win::HWND FAppHandle = nullptr;
    // The owner whose procedure is hooked (the owner link is already cut when the owner frees this).
    TWinControl* FHookedOwner = nullptr;
};

// A double-click handler another component put on the icon for itself: dropped when that one goes.
struct TspTrayOwnedHandler {
    TComponent* Installer;
    std::function<void(TObject*)> Run;
    void operator()(TObject* Sender) const { Run(Sender); }
};

// The "TaskbarCreated" message: the notification area started again.
win::UINT TaskbarCreatedMessage();
