// The notification-area icon component: the icon record, the hidden window its input arrives at, the
// click timing, icon cycling and the hooks that hide the main form into the tray.
#include "skin/form/TrayIcon.h"

#include "platform/core/Stream.h"
#include "platform/gdi/Blt.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pictures.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/Menus.h"
#include "platform/gui/MessageWindow.h"
#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/System.h"
#include "platform/win/WindowApi.h"

#include <algorithm>
#include <cstring>

using namespace win;

namespace {

// Field must have room for Limit + 1 bytes, as the terminator follows the text. Longer text is cut
// at Limit bytes.
void CopyField(char* Field, std::size_t Limit, const std::string& Text) {
    const std::size_t N = std::min(Limit, Text.size());
    std::memcpy(Field, Text.data(), N);
    Field[N] = '\0';
}

// The tray callback carries no key state, so the keys are read from the keyboard. A negative
// result means the high bit is set, that is, the key is down now.
TShiftState KeyShift() {
    TShiftState S;
    if (GetAsyncKeyState(VK_SHIFT) < 0) S.Include(ssShift);
    if (GetAsyncKeyState(VK_MENU) < 0) S.Include(ssAlt);
    if (GetAsyncKeyState(VK_CONTROL) < 0) S.Include(ssCtrl);
    return S;
}

// The picture of an icon handle as a one-image icon.
void IconFromHandle(HICON Handle, TIcon* Icon) {
    ICONINFO Info;
    // Without a handle or its details, Icon keeps the picture it had.
    if (!Handle || !GetIconInfo(Handle, &Info)) return;
    BITMAP BM{};
    // Only a 32-bit colour bitmap is converted; for other depths, or an icon with no colour
    // bitmap, Icon stays as it was.
    if (Info.hbmColor && GetObject(ToObject(Info.hbmColor), sizeof BM, &BM) && BM.bmBitsPixel == 32) {
        gdi::IconFile File;
        gdi::IconImage Entry;
        Entry.Image = std::make_unique<gdi::Surface>(BM.bmWidth, BM.bmHeight, 32);
        Entry.BitCount = 32;
        std::vector<gdi::Pixel> Bits(static_cast<size_t>(BM.bmWidth) * static_cast<size_t>(BM.bmHeight));
        // Rows of 32-bit pixels need no padding, so row Y starts at Y * bmWidth in Bits.
        GetBitmapBits(Info.hbmColor, static_cast<LONG>(Bits.size() * sizeof(gdi::Pixel)), Bits.data());
        for (int Y = 0; Y < BM.bmHeight; ++Y)
            std::copy_n(Bits.begin() + static_cast<std::ptrdiff_t>(Y) * BM.bmWidth, BM.bmWidth,
                        Entry.Image->Row32(Y));
        File.Images.push_back(std::move(Entry));
        TMemoryStream Stream;
        gdi::WriteIcon(Stream, File);
        // Writing leaves the position at the end of the data; loading has to start from the
        // beginning.
        Stream.SetPosition(0);
        Icon->LoadFromStream(&Stream);
    }
    // GetIconInfo creates both bitmaps for the caller, who must delete them whether or not they
    // were used.
    if (Info.hbmMask) DeleteObject(ToObject(Info.hbmMask));
    if (Info.hbmColor) DeleteObject(ToObject(Info.hbmColor));
}

} // namespace

namespace {
// Shared by all tray icons; each constructor registers it again.
UINT GTaskbarCreated = 0;
} // namespace

UINT TaskbarCreatedMessage() {
    // Zero means not registered yet. Windows returns the same number for the same string, so
    // registering again in a constructor does no harm.
    if (!GTaskbarCreated) GTaskbarCreated = RegisterWindowMessage("TaskbarCreated");
    return GTaskbarCreated;
}

// Sets up the hidden window, the icon record and both timers for every icon. At design time it
// stops there, so the application and owner windows are hooked only in a running program.
TspTrayIcon::TspTrayIcon(TComponent* AOwner)
    : TComponent(AOwner), FHooks(std::make_shared<THooks>()), FIcon(std::make_unique<TIcon>()),
      FCycleTimer(std::make_unique<TTimer>(nullptr)), FClickTimer(std::make_unique<TTimer>(nullptr)) {
    FHooks->Icon = this;
    GTaskbarCreated = RegisterWindowMessage("TaskbarCreated");
    FHandle = AllocateHWnd([this](TMessage& M) { WndProc(M); });
    FData.hWnd = FHandle;
    FData.uID = kTrayIconId;
    FData.uFlags = kTrayIconFlags;
    FData.uCallbackMessage = kTrayCallbackMessage;
    FCycleTimer->SetEnabled(false);
    FCycleTimer->SetInterval(0);
    FCycleTimer->SetOnTimer([this](TObject*) { TimerCycle(); });
    FClickTimer->SetEnabled(false);
    // A single click can be told from the start of a double click only once the double-click time
    // has passed, so the timer runs exactly that long.
    FClickTimer->SetInterval(GetDoubleClickTime());
    FClickTimer->SetOnTimer([this](TObject*) { TimerClick(); });
    if (Designing()) return;
    if (FIcon->Empty() && LoadDefaultIcon() && Application) IconFromHandle(Application->Icon(), FIcon.get());
    if (Application) {
        Application->Initialize();
        FAppHandle = Application->Handle();
        // The lambda holds the hook block by shared pointer, because the procedure may be called
        // after the icon is gone. The destructor clears Hooks->Icon, and from then on messages go
        // straight to OldAppProc.
        FAppProc = MakeObjectInstance([Hooks = FHooks](HWND H, UINT Msg, WPARAM W, LPARAM L) {
            if (Hooks->Icon) return Hooks->Icon->AppWndProc(H, Msg, W, L);
            return CallWindowProc(Hooks->OldAppProc, H, Msg, W, L);
        });
        FHooks->OldAppProc = reinterpret_cast<WNDPROC>(
            SetWindowLong(FAppHandle, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FAppProc)));
    }
    if (TWinControl* Owner = WindowedOwner()) {
        FOwnerHook.Install(Owner, [this](TMessage& M) { OwnerWndProc(M); });
        FHookedOwner = Owner;
    }
}

TspTrayIcon::~TspTrayIcon() {
    // The tray knows the icon by window and id, so it is removed while FHandle still exists.
    if (FInTray) Notify(NIM_DELETE);
    FInTray = false;
    FCycleTimer->SetEnabled(false);
    FClickTimer->SetEnabled(false);
    // The procedures found are put back only while this icon's hooks are the ones in place; a hook
    // set later keeps its chain, through which this icon's hooks then only pass messages on.
    FHooks->Icon = nullptr;
    // An owner being destroyed (a frame or panel frees its components after its control part is gone)
    // takes its procedure with it; only a living owner gets its own back.
    FOwnerHook.Release(Owner() && !Owner()->ComponentState().Contains(csDestroying));
    if (FAppProc && IsWindow(FAppHandle) &&
        GetWindowLong(FAppHandle, GWL_WNDPROC) == reinterpret_cast<LONG_PTR>(FAppProc)) {
        // Once the old procedure is back nothing calls the instance through the window, so it can
        // be freed; the order matters.
        SetWindowLong(FAppHandle, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FHooks->OldAppProc));
        FreeObjectInstance(FAppProc);
    } else if (FAppProc && !IsWindow(FAppHandle)) {
        FreeObjectInstance(FAppProc);
    }
    // Otherwise the instance stays: a later hook on the application window still calls it.
    if (FHandle) DeallocateHWnd(FHandle);
    if (FIconHandle) DestroyIcon(FIconHandle);
}

// Null when the owner is no windowed control. The methods that hide, show or test the main form
// then do nothing or answer false.
TWinControl* TspTrayIcon::WindowedOwner() const {
    return dynamic_cast<TWinControl*>(Owner());
}

void TspTrayIcon::Loaded() {
    TComponent::Loaded();
    const bool StartInTray = WindowedOwner() && MinimizedOnStart && !Designing();
    if (StartInTray) {
        // Starting in the tray needs the icon whatever the stored property says, and
        // MinimizeToTray makes later minimising go there too.
        FIconVisible = true;
        MinimizeToTray = true;
    }
    ModifyIcon();
    if (FIconVisible)
        ShowIcon();
    else
        HideIcon();
    // Hidden only when the icon is there to bring it back: without a tray the application starts as
    // usual.
    if (StartInTray && FInTray && Application) {
        Application->ShowMainForm = false;
        ShowWindow(Application->Handle(), SW_HIDE);
    }
}

// Drops references to a component that is being destroyed, so that no timer or mouse event uses
// them afterwards.
void TspTrayIcon::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FIconList) FIconList = nullptr;
    if (AComponent == FPopupMenu) FPopupMenu = nullptr;
    // The target is found only if the event holds a TspTrayOwnedHandler. A handler of another
    // type, or one from another installer, stays in place.
    if (const auto* H = OnDblClick.target<TspTrayOwnedHandler>(); H && H->Installer == AComponent)
        OnDblClick = nullptr;
}

// ---- the icon record ---------------------------------------------------------------------------

bool TspTrayIcon::InitIcon() {
    // At design time the record is prepared only for the preview; the false result also stops the
    // callers from reaching the tray.
    if (Designing() && !FSwitchingPreview && !FDesignPreview) return false;
    // The old handle is destroyed only after the record holds the new one, so FData never refers
    // to a destroyed icon.
    HICON Old = FIconHandle;
    FIconHandle = nullptr;
    // Asks for the image by the system's small icon width. If there is none, hIcon becomes null.
    if (const gdi::IconImage* Image = FIcon->Image(GetSystemMetrics(SM_CXSMICON)); Image && Image->Image)
        FIconHandle = CreateIconFromSurface(*Image->Image, false, POINT{0, 0});
    FData.hIcon = FIconHandle;
    if (Old) DestroyIcon(Old);
    CopyField(FData.szTip, kTrayTipLength, !FHint.empty() && FShowHint ? FHint : std::string());
    return true;
}

// Sends FData as it stands; uFlags decides which of its fields the shell reads.
bool TspTrayIcon::Notify(DWORD Message) {
    return Shell_NotifyIcon(Message, &FData) != FALSE;
}

bool TspTrayIcon::ShowIcon() {
    // Switching the preview must not alter the stored visibility, which is what Loaded and a
    // restarted taskbar go by.
    if (!FSwitchingPreview) FIconVisible = true;
    if (Designing() && !FSwitchingPreview) return false;
    if (!InitIcon()) return false;
    // Already there (always shown in the tray, or added twice): the record is brought up to date.
    if (FInTray) return Notify(NIM_MODIFY);
    // The shell refuses the icon when there is no tray. Loaded and DoMinimizeToTray rely on this
    // result before they hide anything.
    FInTray = Notify(NIM_ADD);
    return FInTray;
}

bool TspTrayIcon::HideIcon() {
    if (!FSwitchingPreview) FIconVisible = false;
    if (Designing() && !FSwitchingPreview) return false;
    if (!InitIcon()) return false;
    // FInTray is cleared even if the shell refuses the removal; the result is true only when an
    // icon was there and was removed.
    const bool Was = FInTray;
    FInTray = false;
    return Was && Notify(NIM_DELETE);
}

bool TspTrayIcon::ModifyIcon() {
    // InitIcon comes first, so the record is current even while the icon is not in the tray.
    return InitIcon() && FInTray && Notify(NIM_MODIFY);
}

void TspTrayIcon::ShowBalloonHint(const std::string& Title, const std::string& Text,
                                  TspBalloonHintIcon IconType) {
    HideBalloonHint();
    // NIF_INFO is set for this one call. If it stayed, each later change of icon or hint would
    // send the balloon text again.
    FData.uFlags = kTrayIconFlags | NIF_INFO;
    CopyField(FData.szInfo, kTrayInfoLength, Text);
    CopyField(FData.szInfoTitle, kTrayInfoTitleLength, Title);
    FData.dwInfoFlags = static_cast<DWORD>(IconType);
    Notify(NIM_MODIFY);
    FData.uFlags = kTrayIconFlags;
}

void TspTrayIcon::HideBalloonHint() {
    FData.uFlags = kTrayIconFlags | NIF_INFO;
    // An empty text sent with NIF_INFO takes down the balloon on show.
    FData.szInfo[0] = '\0';
    Notify(NIM_MODIFY);
    FData.uFlags = kTrayIconFlags;
}

bool TspTrayIcon::BitmapToIcon(TBitmap* Bitmap, TIcon* Icon, TColor MaskColor) {
    // A temporary image list does the conversion: AddMasked turns the pixels of MaskColor into the
    // transparent part, and the first image becomes the icon.
    TImageList List(nullptr, kTrayIconSize, kTrayIconSize);
    List.AddMasked(Bitmap, MaskColor);
    if (List.Count() > 0) List.GetIcon(0, Icon);
    return true;
}

// ---- properties ------------------------------------------------------------------------------

void TspTrayIcon::SetDesignPreview(bool Value) {
    FDesignPreview = Value;
    // Lets ShowIcon and HideIcon act at design time without touching FIconVisible. HideIcon needs
    // it in particular, as FDesignPreview is already false by then.
    FSwitchingPreview = true;
    if (Value)
        ShowIcon();
    else
        HideIcon();
    FSwitchingPreview = false;
}

void TspTrayIcon::SetIconList(TCustomImageList* Value) {
    FIconList = Value;
    // Asks to be told when the list is destroyed; Notification then clears the pointer.
    if (Value) Value->FreeNotification(this);
    SetIconIndex(0);
}

void TspTrayIcon::SetCycleIcons(bool Value) {
    FCycleIcons = Value;
    // Cycling starts from the first image; switching it off leaves the current one showing.
    if (Value) SetIconIndex(0);
    FCycleTimer->SetEnabled(Value);
}

unsigned TspTrayIcon::AnimateTimerInterval() const {
    return FCycleTimer->Interval();
}

void TspTrayIcon::SetAnimateTimerInterval(unsigned Value) {
    FCycleTimer->SetInterval(Value);
}

void TspTrayIcon::SetHint(const std::string& Value) {
    FHint = Value;
    ModifyIcon();
}

void TspTrayIcon::SetShowHint(bool Value) {
    FShowHint = Value;
    ModifyIcon();
}

void TspTrayIcon::SetIcon(TIcon* Value) {
    FIcon->Assign(Value);
    ModifyIcon();
}

void TspTrayIcon::SetIconVisible(bool Value) {
    if (Value)
        ShowIcon();
    else
        HideIcon();
}

void TspTrayIcon::LoadIconFromList() {
    if (FIconList && FIconIndex >= 0 && FIconIndex < FIconList->Count())
        FIconList->GetIcon(FIconIndex, FIcon.get());
}

void TspTrayIcon::SetIconIndex(int Value) {
    // An index past the list takes its last image; an empty list or none leaves index 0.
    if (FIconList && FIconList->Count() > 0) {
        // With four images, 9 becomes 3 and -1 becomes 0.
        FIconIndex = std::clamp(Value, 0, FIconList->Count() - 1);
        LoadIconFromList();
    } else {
        FIconIndex = 0;
    }
    ModifyIcon();
}

void TspTrayIcon::SetPopupMenu(TPopupMenu* Value) {
    FPopupMenu = Value;
    if (Value) Value->FreeNotification(this);
}

// ---- events ----------------------------------------------------------------------------------

void TspTrayIcon::Click() {
    if (OnClick) OnClick(this);
}

void TspTrayIcon::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TspTrayIcon::CycleIcon() {
    // The caller must have checked that there is a list. With three images, index 2 is followed by
    // 0. The new index is only reported here, not stored.
    const int Next = FIconIndex >= FIconList->Count() - 1 ? 0 : FIconIndex + 1;
    if (OnCycle) OnCycle(this, Next);
}

void TspTrayIcon::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TspTrayIcon::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TspTrayIcon::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TspTrayIcon::DoMinimizeToTray() {
    // Hidden only when the icon is there to bring it back: without a tray the form stays minimised.
    if (!ShowIcon()) return;
    HideMainForm();
}

// ---- the hidden window -------------------------------------------------------------------------

void TspTrayIcon::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case kTrayCallbackMessage:
        // A disabled icon stays in the tray but reports no mouse or balloon events.
        if (Enabled) TrayMessage(Message.LParam);
        return;
    case WM_DESTROY:
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
    case WM_QUIT:
    case WM_USERCHANGED:
    case WM_NCDESTROY:
        // These messages do not reach the default procedure, so WM_CLOSE does not destroy the
        // window. For WM_QUERYENDSESSION the 1 agrees to the end of the session.
        Message.Result = 1;
        return;
    default:
        Message.Result = DefWindowProc(FHandle, Message.Msg, Message.WParam, Message.LParam);
    }
}

void TspTrayIcon::TrayMessage(LPARAM Event) {
    POINT P{0, 0};
    // The callback's LParam holds only the event, so the position comes from the cursor, in screen
    // coordinates.
    GetCursorPos(&P);
    TShiftState Shift = KeyShift();
    switch (static_cast<UINT>(Event)) {
    case WM_MOUSEMOVE:
        MouseMove(Shift, P.x, P.y);
        break;
    case WM_LBUTTONDOWN:
        // The press starts the wait that decides between a click and a double click. Released in
        // time, the button leaves FClickPending for TimerClick; held longer, it clicks on release.
        FClickTimer->SetEnabled(true);
        MouseDown(mbLeft, Shift + TShiftState{ssLeft}, P.x, P.y);
        FButtonHeld = true;
        if (PopupByLeftButton) PopupAtCursor();
        break;
    case WM_LBUTTONUP: {
        // The second press of a double click arrives as WM_LBUTTONDBLCLK, which does not set
        // FButtonHeld, so its release cannot count as another click.
        const bool Held = FButtonHeld;
        if (Held) FClickPending = true;
        if (Held && !FClickTimer->Enabled()) {
            FClickPending = false;
            FDoubleClickSeen = false;
            Click();
        }
        FButtonHeld = false;
        MouseUp(mbLeft, Shift + TShiftState{ssLeft}, P.x, P.y);
        break;
    }
    case WM_LBUTTONDBLCLK:
        // Cancels the click left pending by the first release, and FDoubleClickSeen keeps
        // TimerClick from reporting one.
        FClickPending = false;
        FDoubleClickSeen = true;
        DblClick();
        // A double click runs the menu's first default item. With PopupByLeftButton the first
        // press has already opened the menu, so nothing is run.
        if (FPopupMenu && FPopupMenu->AutoPopup && !PopupByLeftButton) {
            TMenuItem* Items = FPopupMenu->Items();
            for (int I = 0; I < Items->Count(); ++I)
                if (Items->Items(I)->Default()) {
                    Items->Items(I)->Click();
                    break;
                }
        }
        break;
    case WM_RBUTTONDOWN:
        MouseDown(mbRight, Shift + TShiftState{ssRight}, P.x, P.y);
        PopupAtCursor();
        break;
    case WM_RBUTTONUP:
        MouseUp(mbRight, Shift + TShiftState{ssRight}, P.x, P.y);
        break;
    case WM_MBUTTONDOWN:
        MouseDown(mbMiddle, Shift + TShiftState{ssMiddle}, P.x, P.y);
        break;
    case WM_MBUTTONUP:
        MouseUp(mbMiddle, Shift + TShiftState{ssMiddle}, P.x, P.y);
        break;
    case NIN_BALLOONUSERCLICK:
        if (OnBalloonHintClick) OnBalloonHintClick(this);
        break;
    default:
        break;
    }
}

void TspTrayIcon::TimerClick() {
    // One shot: the timer runs again only after the next left press.
    FClickTimer->SetEnabled(false);
    if (!FDoubleClickSeen && FClickPending) {
        FClickPending = false;
        Click();
    }
    // Cleared on every run, so that a double click silences only its own wait and not the next
    // click.
    FDoubleClickSeen = false;
}

void TspTrayIcon::TimerCycle() {
    if (!FIconList || FIconList->Count() == 0) return;
    LoadIconFromList();
    // OnCycle hears the next index before SetIconIndex stores and shows it. With three images the
    // indices run 0, 1, 2, 0.
    CycleIcon();
    ModifyIcon();
    SetIconIndex(FIconIndex >= FIconList->Count() - 1 ? 0 : FIconIndex + 1);
}

void TspTrayIcon::PopupAtCursor() {
    if (!FPopupMenu || !FPopupMenu->AutoPopup) return;
    POINT P;
    if (!GetCursorPos(&P)) return;
    if (Application) Application->ProcessMessages();
    // A popup menu closes on a click elsewhere only if its program is in the foreground. The
    // owner's window is asked for last, so it is preferred when it exists.
    SetForegroundWindow(FHandle);
    TWinControl* Owner = WindowedOwner();
    if (Owner && Owner->HandleAllocated()) SetForegroundWindow(Owner->WindowHandle());
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(P.x, P.y);
    // The customary empty message after a tray menu: it makes the window's queue run once more,
    // without which the next menu may close as soon as it opens.
    if (Owner && Owner->HandleAllocated()) PostMessage(Owner->WindowHandle(), WM_NULL, 0, 0);
}

void TspTrayIcon::HideMainForm() {
    // Needs a windowed owner as well as a main form; an icon owned by anything else leaves the
    // application's windows alone.
    if (!WindowedOwner() || !Application || !Application->MainForm()) return;
    Application->MainForm()->SetVisible(false);
    ShowWindow(Application->Handle(), SW_HIDE);
}

bool TspTrayIcon::HiddenInTray() const {
    // Goes by the main form's visibility alone, not by FInTray, so it still answers after the tray
    // has lost the icon.
    return WindowedOwner() && Application && Application->MainForm() && !Application->MainForm()->Visible();
}

void TspTrayIcon::ShowMainForm() {
    if (!WindowedOwner() || !Application || !Application->MainForm()) return;
    // The application window comes back before the form is shown. The form may itself be
    // minimised, which is put right last.
    ShowWindow(Application->Handle(), SW_RESTORE);
    TCustomForm* Main = Application->MainForm();
    Main->SetVisible(true);
    if (Main->WindowState() == wsMinimized) Main->SetWindowState(wsNormal);
}

// ---- hooks -----------------------------------------------------------------------------------

LRESULT TspTrayIcon::AppWndProc(HWND H, UINT Msg, WPARAM W, LPARAM L) {
    // Runs before the procedure found at hooking; whatever branch is taken, the message still goes
    // on to that one.
    if (Msg == WM_SIZE && W == SIZE_MINIMIZED && MinimizeToTray) {
        DoMinimizeToTray();
    } else if (Msg == WM_WINDOWPOSCHANGED && FFirstActivation && Application && Application->MainForm()) {
        // Acts once, on the first position change that finds a main form, and hides the
        // application window again if an MDI application is to start minimised.
        if (Application->MainForm()->FormStyle() == fsMDIForm && MinimizedOnStart) ShowWindow(H, SW_HIDE);
        FFirstActivation = false;
    } else if (Msg == TaskbarCreatedMessage()) {
        // The area started again without its icons, or went away. An application hidden in it with
        // nothing left to bring it back from there comes back minimised, as without a tray.
        FInTray = false;
        // With FInTray cleared, ShowIcon adds the icon anew instead of modifying one the new
        // taskbar does not know.
        if (FIconVisible && !ShowIcon() && MinimizeToTray && HiddenInTray()) {
            ShowMainForm();
            Application->Minimize();
        }
    }
    return CallWindowProc(FHooks->OldAppProc, H, Msg, W, L);
}

void TspTrayIcon::OwnerWndProc(TMessage& Message) {
    TWinControl* Owner = FHookedOwner;
    if (Message.Msg == WM_ACTIVATE &&
        (LOWORD(Message.WParam) == WA_ACTIVE || LOWORD(Message.WParam) == WA_CLICKACTIVE)) {
        // On activation the active control gets the focus back, unless its parent (or itself,
        // without a parent) is the window just deactivated, which LParam names.
        if (TWinControl* Active = Screen->ActiveControl()) {
            TWinControl* Host = Active->Parent() ? Active->Parent() : Active;
            if (Host->HandleAllocated() && Host->WindowHandle() != reinterpret_cast<HWND>(Message.LParam))
                Active->SetFocus();
        }
    } else if (Message.Msg == WM_SHOWWINDOW && Message.WParam == 1 && Message.LParam == 0 && Application) {
        // Shown by a call while the application sits in the tray: the application comes back first.
        // Started in the tray, the application window was hidden without being minimised: restored
        // either way.
        HWND App = Application->Handle();
        ShowWindow(App, SW_RESTORE);
        // The application window goes first and the owner second, so the owner ends up in front.
        SetForegroundWindow(App);
        if (Owner->HandleAllocated()) SetForegroundWindow(Owner->WindowHandle());
    }
    // The owner's own procedure runs last, after the focus or the application window has been
    // dealt with.
    FOwnerHook.CallOld(Message);
}
