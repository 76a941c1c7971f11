#pragma once
// The form-skinning component's menus: the open/close bookkeeping of its skinned popups, the keys and
// short cuts that reach them, the system menu it shows instead of the platform's window menu, and the
// fixed menu of its tray icon.
//
// One TspSkinFormMenus lives beside each form-skinning component, owned by it and made with it. The
// component reaches it through its seams, which point here from the start.

#include "platform/gui/Menus.h"
#include "skin/form/SkinForm.h"

#include <functional>
#include <string>
#include <vector>

class TspSkinPopupMenu;
class TspSkinMenu;
class TspSkinMainMenuItem;
class TspActiveSkinObject;

// The built-in captions of the standard items, used when the skin carries no interface strings.
inline constexpr const char* kMinCaption = "Mi&nimize";
inline constexpr const char* kMaxCaption = "Ma&ximize";
inline constexpr const char* kRestoreCaption = "&Restore";
inline constexpr const char* kRollUpCaption = "Ro&llUp";
inline constexpr const char* kMinToTrayCaption = "Minimize to &Tray";
inline constexpr const char* kCloseCaption = "&Close";
// The names of the standard items.
inline constexpr const char* kMinItemName = "DSF_MINITEM";
inline constexpr const char* kMaxItemName = "DSF_MAXITEM";
inline constexpr const char* kRestoreItemName = "DSF_RESTORE";
inline constexpr const char* kRollUpItemName = "DSF_ROLLUP";
inline constexpr const char* kMinToTrayItemName = "DSF_MINTOTRAY";
inline constexpr const char* kCloseItemName = "DSF_CLOSE";
inline constexpr const char* kTrayRestoreItemName = "TRAY_DSF_RESTORE";
inline constexpr const char* kTrayCloseItemName = "TRAY_DSF_CLOSE";

class TspSkinFormMenus : public TComponent {
public:
    explicit TspSkinFormMenus(TspSkinForm* AOwner);
    ~TspSkinFormMenus() override;

    // The menus of a form-skinning component, made on first use.
    static TspSkinFormMenus* Of(TspSkinForm* Form);
    // The same without making one.
    static TspSkinFormMenus* Find(TspSkinForm* Form);

    TspSkinForm* SkinForm() const { return FSkinForm; }
    TPopupMenu* InternalSystemMenu() const { return FSysMenu; }
    TspSkinPopupMenu* TrayMenu() const { return FTrayMenu; }
    bool InPopup() const { return FInPopup; }
    bool MainMenuActive() const { return FMainMenuActive; }

    // ---- the system and tray menus ----------------------------------------------------------------
    // The root item of the system menu, rebuilt from the current window state and border icons.
    TMenuItem* GetSystemMenu();
    void CreateSysMenu();
    void CreateUserSysMenu();
    // Under the frame's system-menu button (Alt+Space).
    void PopupSystemMenu();
    void TrackSystemMenu(int X, int Y);
    void TrackSystemMenu2(TRect R);

    void SM_Min(TObject* Sender);
    void SM_Max(TObject* Sender);
    void SM_Restore(TObject* Sender);
    void SM_RollUp(TObject* Sender);
    void SM_MinToTray(TObject* Sender);
    void SM_Close(TObject* Sender);
    void TSM_Restore(TObject* Sender);
    void TSM_Close(TObject* Sender);

    // ---- menus shown by the component ------------------------------------------------------------
    // The menu's items at a point, or against a rectangle (above it when PopupUp), in the menus' skin.
    void PopupSkinMenu(TMenu* Menu, TPoint P);
    void PopupSkinMenu1(TMenu* Menu, TRect R, bool PopupUp);
    // The popup menu's items at (X, Y) in the form's own skin, after its OnPopup.
    void DoPopupMenu(TPopupMenu* Menu, int X, int Y);

    // ---- open menus and the keyboard --------------------------------------------------------------
    void SkinMenuOpen();
    void SkinMenuClose();
    void SkinMainMenuClose();
    // Everything open ends: the menu, the menu bar's keyboard mode and the key hook.
    void CloseMenus();
    void ActivateMenu();
    // Closes what is open when a message that ends menus reaches the form.
    void CheckMenuVisible(const TMessage& Message);
    void CancelMessageToControls();
    void FormShortCut(TWMKey& Key, bool& Handled);

    // ---- the menu bar drawn on the frame ------------------------------------------------------------
    // Closes the open menu but keeps the menu bar in keyboard mode on the item that opened it.
    void SkinMenuClose2();
    // A key-down while a menu is open or the menu bar is in keyboard mode.
    void FormKeyDown(int Key);
    // Highlights (and opens or runs) the first usable item whose caption has Key as its accelerator.
    bool FindHotKeyItem(int Key);
    bool CanNextMainMenuItem() const;
    bool CanPriorMainMenuItem() const;
    void NextMainMenuItem();
    void PriorMainMenuItem();
    // Opens or runs the highlighted item; false when there is none to act on.
    bool CheckReturnKey();
    // Opens Item's sub-items as a skinned popup for a frame object at ScreenRect.
    void TrackObjectMenu(TspActiveSkinObject* Object, TMenuItem* Item, TRect ScreenRect, bool PopupUp);
    // ---- the skinned main menu bar (TspSkinForm::MainMenuBar) --------------------------------------
    // Opens Item's sub-items from StartIndex on (then Item2's, when given) for the bar at ScreenRect,
    // as one session of the menu bar: the form enters main-menu mode.
    void TrackBarMenu(TControl* PopupControl, TMenuItem* Item, TRect ScreenRect, int StartIndex, TMenuItem* Item2,
                      bool PopupUp);
    // Opens Item's sub-items for Control, which hears of the menu's close.
    void PopupForControl(TControl* Control, TspSkinData* Skin, TRect ScreenRect, TMenuItem* Item, bool PopupUp);
    // The bar entered main-menu mode from the keyboard: keys come here until it leaves.
    void EnterMainMenu();
    // The component's part of its form's window procedure; true for a message it has handled.
    bool HandleMessage(TMessage& Message);

    void Notification(TComponent* AComponent, TOperation Operation) override;

    // Whether a component of a form is one of the skinned drop-down controls told to close their lists
    // when the form's menus close (the skinned combo boxes and edits answer for themselves).
    using TCancelModeTarget = std::function<bool(TComponent*)>;
    static TCancelModeTarget& CancelModeTarget();

private:
    std::string Caption(const char* ResName, const char* Default) const;
    TMenuItem* NewItem(const char* Name, const std::string& Caption, TNotifyEvent Click);
    TMenuItem* CloseItem(const char* Name, const std::string& Caption, TNotifyEvent Click);
    // The standard items other than Close that apply now, in the internal menu's order or, for an
    // application's menu, with Restore before Maximize.
    std::vector<TMenuItem*> WantedItems(bool RestoreFirst);
    std::string CloseShortCutText() const;
    // The rules under which each standard item is offered now.
    bool WantMin() const;
    bool WantMax() const;
    bool WantRestore() const;
    bool WantRollUp() const;
    bool WantMinToTray() const;
    void CreateSysTrayMenu();
    void Track(TRect R);
    std::vector<TspSkinMainMenuItem*> MainMenuItems() const;
    // Presses an item as a click would; an item that runs its command ends the keyboard mode.
    void PressItem(TspSkinMainMenuItem* Item);
    void CloseMenuOfLeafItem();
    // The frame object whose menu closed is released: a main-menu item or a button is up again, an
    // animation plays back.
    void ReleaseMenuObject();
    void HookApp();
    void UnHookApp();

    TspSkinForm* FSkinForm = nullptr;
    TCustomForm* FForm = nullptr;
    TPopupMenu* FSysMenu = nullptr;
    TspSkinPopupMenu* FTrayMenu = nullptr;
    TShortCutEvent FFormShortCut; // the form's handler found when this one was installed
    bool FInPopup = false;
    bool FMainMenuActive = false;
    bool FShortCutFlag = false;
    // Set while a menu is replaced or closed on behalf of the menu bar, which then decides itself
    // what the closing means.
    bool FKeepMainMenu = false;
    bool FAppHooked = false;
    TMessageEvent FSavedAppMessage;
};

// How a form component's menu opens and closes: its own menus hook the application's messages and
// keep their bookkeeping (the menu host's defaults).
void FormSkinMenuOpen(TspSkinForm* F);
void FormSkinMenuClose(TspSkinForm* F);
