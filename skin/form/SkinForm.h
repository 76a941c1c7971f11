#pragma once
// TspSkinForm: the component that gives its owner form a skinned frame. It takes over the form's
// window procedure, computes the frame from the skin's form description at the form's size (client
// inset, object places, size limits, window region), paints the frame into the non-client area and
// the client background, and draws a plain frame of its own when there is no usable skin.
//
// Frame mode (SupportNCArea, the default) draws the skin in the non-client area; shaped-form mode
// makes the whole window the skin picture, drawn in the client area.

#include "platform/gui/Forms.h"
#include "skin/form/BusyGuard.h"
#include "skin/form/ClientInActivePanel.h"
#include "skin/form/SkinFrameObjects.h"
#include "skin/form/WndProcHook.h"
#include "skin/model/SkinDefaults.h"
#include "skin/model/SkinScreen.h"
#include "skin/model/SkinTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TspSkinData;
class TspEffectBmp;
class TspSkinStatusBar;
class TspSkinHint;
class TspTrayIcon;
class TspSkinMainMenuBar;
class TspSkinMDITabsBar;
class TspSkinPopupMenu;
class TspLayerManager;
class TPopupMenu;
class TMainMenu;
class TMenuItem;

enum class TspBorderIcon { biSystemMenu, biMinimize, biMaximize, biRollUp, biMinimizeToTray };
using TspBorderIcons = TSet<TspBorderIcon>;
enum TspPositionInMonitor { sppDefault, sppScreenCenter, sppDesktopCenter };
// The component's settings that its skinned menu chain takes over.
enum TspMenuSetting {
    msUseSkinFont,
    msItemHeight,
    msItemFont,
    msAlphaBlend,
    msAlphaBlendValue,
    msAlphaBlendAnimation,
    msMaxItemsInWindow
};

using TspCaptionPaintEvent = std::function<void(TCanvas* Cnvs, TRect R, bool AActive)>;
using TspChangeClientRectEvent = std::function<void(TRect NewClientRect)>;
// Asked before an MDI child gets a tab on the parent's tab bar; Accept false keeps it off.
using TspOnAcceptToMDITabsBar = std::function<void(bool& Accept)>;
// The frame objects' events, each naming its object first; rectangles are the object's ObjectRect.
using TspMouseUpDownEvent =
    std::function<void(const std::string& IDName, int X, int Y, TRect ObjectRect, TMouseButton Button)>;
using TspMouseMoveEvent = std::function<void(const std::string& IDName, int X, int Y, TRect ObjectRect)>;
using TspMouseEnterLeaveEvent = std::function<void(const std::string& IDName)>;
using TspPaintEvent = std::function<void(const std::string& IDName, TCanvas* Canvas, TRect ObjectRect)>;
using TspSwitchChangeStateEvent = std::function<void(const std::string& IDName, TSwitchState State)>;
using TspChangeValueEvent = std::function<void(const std::string& IDName, int Value)>;
using TspActivateCustomObjectEvent = std::function<void(const std::string& IDName, bool& Active)>;

// The default frame: a 3-pixel border, a caption of 19 pixels (15 on tool windows) with buttons of
// 17 (13) pixels.
constexpr int kDefBorder = 3;
constexpr int kDefCaptionHeight = 19;
constexpr int kDefToolCaptionHeight = 15;
constexpr int kDefButtonSize = 17;
constexpr int kDefToolButtonSize = 13;
constexpr int kDefButtonTop = 4;
// The smallest frame-mode width without a skin, when MinWidth sets none.
constexpr int kDefMinWidth = 130;
// The caption font of the default frame.
constexpr int kDefCaptionFontHeight = SkinDefaults::kFontHeight;
constexpr int kDefMenuItemHeight = 20;
constexpr std::uint8_t kDefAlphaBlendValue = 200;
constexpr std::uint8_t kDefMagneticSize = 10;
// The frame objects' timers: the hover test, and the animation and morph steps.
constexpr unsigned kHoverTimerInterval = 50;
constexpr unsigned kAnimateTimerInterval = 25;
constexpr unsigned kMorphTimerInterval = 25;

// The skinning library's private window messages (numbers fixed) and their replies.
constexpr unsigned CM_SKINNEDFORMQUERY = 0xB1B2;
constexpr unsigned CM_SENCPAINT = 0xB1C9;
constexpr unsigned CM_BENCPAINT = 0xBC4B;
constexpr std::intptr_t kSkinnedFormReply = 0x3235;
constexpr std::intptr_t kUnskinnedFormReply = 0x3234;
constexpr std::intptr_t kSENCPaintReply = 0x3233;
constexpr std::intptr_t kBENCPaintKey = 0x41A2;
// The show-time fade: its window timer, and each step's opacity rise and least interval.
constexpr unsigned kFadeTimerId = 1;
constexpr int kFadeStep = 10;
constexpr unsigned kFadeStepMs = 5;

class TspSkinForm : public TComponent {
public:
    explicit TspSkinForm(TComponent* AOwner);
    ~TspSkinForm() override;

    static std::string GetProductVersion() { return "10.47"; }

    // ---- published properties ---------------------------------------------------------------------
    bool ClientInActiveEffect = false;
    TspClientInActiveEffect ClientInActiveEffectType = spieSemiTransparent;
    bool DisableSystemMenu = false;
    TspPositionInMonitor PositionInMonitor = sppDefault;
    TspSkinStatusBar* StatusBar = nullptr;
    bool UseFormCursorInNCArea = false;
    int MaxMenuItemsInWindow() const { return FMaxMenuItemsInWindow; }
    // A negative value is ignored.
    void SetMaxMenuItemsInWindow(int Value);
    int ClientWidth = 0;
    int ClientHeight = 0;
    bool HideCaptionButtons = false;
    bool AlwaysShowInTray = false;
    TBitmap* LogoBitMap() const { return FLogoBitMap.get(); }
    void SetLogoBitMap(TBitmap* Value);
    bool LogoBitMapTransparent = false;
    bool AlwaysMinimizeToTray = false;
    bool UseSkinFontInMenu() const { return FUseSkinFontInMenu; }
    void SetUseSkinFontInMenu(bool Value);
    bool ShowIcon() const { return FShowIcon; }
    void SetShowIcon(bool Value);
    bool MaximizeOnFullScreen = false;
    TspSkinHint* SkinHint = nullptr;
    bool ShowObjectHint = false;
    bool UseDefaultObjectHint = true;
    bool UseSkinCursors = false;
    TFont* DefCaptionFont() const { return FDefCaptionFont.get(); }
    void SetDefCaptionFont(TFont* Value);
    TFont* DefInActiveCaptionFont() const { return FDefInActiveCaptionFont.get(); }
    void SetDefInActiveCaptionFont(TFont* Value);
    int DefMenuItemHeight() const { return FDefMenuItemHeight; }
    void SetDefMenuItemHeight(int Value);
    TFont* DefMenuItemFont() const { return FDefMenuItemFont.get(); }
    void SetDefMenuItemFont(TFont* Value);
    TspTrayIcon* TrayIcon = nullptr;
    // Links the tray icon: hidden at once unless AlwaysShowInTray; a double click restores the form
    // unless the icon has a double-click handler of its own.
    void SetTrayIcon(TspTrayIcon* Value);
    // Hides the application into the tray icon, and brings it back.
    void MinimizeToTray();
    void RestoreFromTray();
    void TrayIconDBLCLK(TObject* Sender);
    TNotifyEvent OnMinimizeToTray;
    TNotifyEvent OnRestoreFromTray;
    // The menus' events: a skinned popup of the form opens or closes; the keyboard enters or leaves the
    // menu bar; a key reaches the form's short-cut handling (before the component's own: a key
    // reported handled goes no further).
    TNotifyEvent OnSkinMenuOpen;
    TNotifyEvent OnSkinMenuClose;
    TNotifyEvent OnMainMenuEnter;
    TNotifyEvent OnMainMenuExit;
    TShortCutEvent OnShortCut;
    // The form component's tray menu, given to a linked tray icon that has no menu of its own.
    using TTrayMenuQuery = std::function<TPopupMenu*(TspSkinForm*)>;
    static TTrayMenuQuery& TrayMenuQuery();
    bool UseDefaultSysMenu = true;
    TspSkinMainMenuBar* MainMenuBar = nullptr;
    TspSkinMDITabsBar* MDITabsBar = nullptr;
    bool SupportNCArea() const { return FSupportNCArea; }
    void SetSupportNCArea(bool Value);
    bool AlphaBlendAnimation = false;
    std::uint8_t AlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlendValue(std::uint8_t Value);
    bool AlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(bool Value);
    bool MenusAlphaBlend() const { return FMenusAlphaBlend; }
    void SetMenusAlphaBlend(bool Value);
    bool MenusAlphaBlendAnimation() const { return FMenusAlphaBlendAnimation; }
    void SetMenusAlphaBlendAnimation(bool Value);
    std::uint8_t MenusAlphaBlendValue() const { return FMenusAlphaBlendValue; }
    void SetMenusAlphaBlendValue(std::uint8_t Value);
    // Each menu setting set above goes on at once to the menu chain, which the skinned menus connect
    // here when they make it.
    std::function<void(TspMenuSetting Setting)> OnMenuSettingChange;
    TMainMenu* MainMenu() const { return FMainMenu; }
    void SetMainMenu(TMainMenu* Value);
    TPopupMenu* SystemMenu = nullptr;
    TspSkinData* SkinData() const { return FSkinData; }
    void SetSkinData(TspSkinData* Value);
    TspSkinData* MenusSkinData() const { return FMenusSkinData; }
    void SetMenusSkinData(TspSkinData* Value);
    int MinHeight = 0;
    int MinWidth = 0;
    int MaxHeight = 0;
    int MaxWidth = 0;
    bool Sizeable = true;
    bool DraggAble = false;
    bool Magnetic = false;
    std::uint8_t MagneticSize = kDefMagneticSize;
    TspBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TspBorderIcons Value);

    TspCaptionPaintEvent OnCaptionPaint;
    TspChangeClientRectEvent OnChangeClientRect;
    TNotifyEvent OnChangeSkinData;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeActivate;
    TspMouseUpDownEvent OnMouseUpEvent;
    TspMouseUpDownEvent OnMouseDownEvent;
    TspMouseMoveEvent OnMouseMoveEvent;
    TspMouseEnterLeaveEvent OnMouseEnterEvent;
    TspMouseEnterLeaveEvent OnMouseLeaveEvent;
    TspPaintEvent OnPaintEvent;
    TspSwitchChangeStateEvent OnSwitchChangeStateEvent;
    TspChangeValueEvent OnTrackBarChangeValueEvent;
    TspChangeValueEvent OnFrameRegulatorChangeValueEvent;
    TspActivateCustomObjectEvent OnActivateCustomObject;
    // Opens a frame object's linked menu (Item's sub-items) at ScreenRect, upwards when PopupUp; the
    // skinned popup menus answer it.
    std::function<void(TspActiveSkinObject* Object, TMenuItem* Item, TRect ScreenRect, bool PopupUp)>
        OnTrackObjectMenu;
    // Closes the object menu that is open when an object that opens none takes over from it (an open
    // menu slid onto a main-menu item without sub-items); the skinned popup menus answer it.
    std::function<void(TspActiveSkinObject* Object)> OnCloseObjectMenu;
    // Runs an object's window command (maximize, minimize, roll-up, system menu) in place of the
    // built-in handling (RunObjectCommand).
    std::function<void(TspActiveSkinObject* Object, TStdCommand Command)> OnObjectCommand;

    // ---- public state -----------------------------------------------------------------------------
    bool SkinnableForm() const { return FSkinnableForm; }
    void SetSkinnableForm(bool Value);
    TWindowState WindowState = wsNormal;
    bool RollUpState = false;
    std::vector<std::unique_ptr<TspActiveSkinObject>> ObjectList;
    TCustomForm* Form() const { return FForm; }
    // The form's text flags for its reading order: mirrored alignment and right-to-left reading
    // (Flags as they are without a form), or the reading flag alone.
    win::UINT FormTextFlags(win::UINT Flags) const {
        return FForm ? FForm->DrawTextBiDiModeFlags(Flags) : Flags;
    }
    win::UINT FormReadingFlag() const { return FForm ? FForm->DrawTextBiDiModeFlagsReadingOnly() : 0; }

    // ---- skin application -------------------------------------------------------------------------
    void ChangeSkinData();
    void CreateNewForm(bool Recalc);
    void UpDateForm();
    bool GetFormActive();
    void FormChangeActive(bool Redraw);
    void ShowClientInActiveEffect();
    void HideClientInActiveEffect();
    TspClientInActivePanel* ClientInActivePanel() const { return FClientInActivePanel; }
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Only fsNormal and fsStayOnTop are taken.
    void SetFormStyle(TFormStyle Value);
    void SetFormBorderStyle(TFormBorderStyle Value);
    // The class's drop shadow, where the system offers one; Refresh hides and shows the form around it.
    void EnableShadow(bool Value, bool Refresh);
    // A non-empty skin is applied and its frame objects are loaded.
    bool SkinInUse() const { return FSkinInUse; }
    // The skin can carry the frame: set, not empty and with a client rectangle.
    bool CanNCSupport() const;

    // ---- skin changes reaching the form's controls and components ---------------------------------
    // Control and every control below it that uses Skin (every skinned control when Skin is null).
    void BeforeUpDateSkinControls(TspSkinData* Skin, TControl* Control);
    void UpDateSkinControls(TspSkinData* Skin, TControl* Control);
    // The non-visual skin components the form owns, whatever skin they use.
    void BeforeUpDateSkinComponents();
    void UpDateSkinComponents();
    // Tells the form's windowed children that the background behind them changed.
    void CheckControlsBackground();

    // ---- frame objects ----------------------------------------------------------------------------
    // Created disabled; the hover test runs from each skin application on, the others while an object
    // animates or morphs. Each one's handler is the frame objects' business.
    TTimer* HoverTimer() const { return FHoverTimer; }
    TTimer* AnimateTimer() const { return FAnimateTimer; }
    TTimer* MorphTimer() const { return FMorphTimer; }
    void LoadObjects();
    // One frame object per visible top item of MainMenu, when the skin describes "MAINMENUITEM".
    void CreateMainMenu();
    // The main-menu item objects made again from MainMenu; Redraw repaints where they lie.
    void UpdateMainMenu(bool Redraw);
    void CheckObjects();
    void ClearObjects();
    // Held while a handler of the frame objects runs: a handler may reload the skin or change the main
    // menu, and the objects taken off the list meanwhile (its own among them) are freed only when the
    // outermost handler has returned.
    class TBusy : public TspBusy<TspActiveSkinObject> {
    public:
        explicit TBusy(TspSkinForm* F) : TspBusy(F ? F->FObjectsBusy : nullptr) {}
    };
    // Objects taken off the list while a handler ran, not yet freed.
    int RemovedObjectCount() const { return FObjectsBusy->ReleasedCount(); }
    int GetIndex(const std::string& Name) const;
    // The caption buttons' standard hints, from the skin's texts or the built-in ones.
    void CheckObjectsHint();
    // Every object back to its resting look.
    void UpDateActiveObjects();
    // The animation and morph timers' steps; each timer stops when nothing moved.
    void TestAnimate();
    void TestMorph();
    // The captions take the form's new activity: animated, morphed or redrawn.
    void CaptionsChangeActive(bool Redraw, bool Active);
    // A caption button's or button-style animation's command: OnObjectCommand when set, else the
    // form's own handling (close).
    void RunObjectCommand(TspActiveSkinObject* Object, TStdCommand Command);
    // One window command's step, as the caption buttons' DoClose, DoMax, DoMin, DoRollUp and
    // DoMinimizeToTray take it: no handler, no hover drop, no tray in place of minimizing.
    void CommandStep(TStdCommand Command);
    // Set while a skin is being applied: the by-name setters then store values without drawing.
    bool SkinApplying() const { return FSkinApplying; }
    // The active look the frame was last drawn with (kept by WM_NCACTIVATE).
    bool DrawnActive() const { return FFormActive; }
    // The glow layers of the frame objects: the second serves objects whose menu may be open.
    TspLayerManager* GlowLayer1() const { return FGlowLayer1; }
    TspLayerManager* GlowLayer2() const { return FGlowLayer2; }

    // ---- the objects' events, relayed to the handlers above ---------------------------------------
    void PaintEvent(const std::string& IDName, TCanvas* Canvas, TRect ObjectRect);
    void MouseDownEvent(const std::string& IDName, int X, int Y, TRect ObjectRect, TMouseButton Button);
    void MouseUpEvent(const std::string& IDName, int X, int Y, TRect ObjectRect, TMouseButton Button);
    void MouseMoveEvent(const std::string& IDName, int X, int Y, TRect ObjectRect);
    void MouseEnterEvent(const std::string& IDName);
    void MouseLeaveEvent(const std::string& IDName);
    void SwitchChangeStateEvent(const std::string& IDName, TSwitchState State);
    void TrackBarChangeValueEvent(const std::string& IDName, int Value);
    void FrameRegulatorChangeValueEvent(const std::string& IDName, int Value);

    // ---- objects by name: a missing name, or an object of another kind, sets nothing and reads the
    // default ------------------------------------------------------------------------------------
    bool ButtonGetDown(const std::string& Name);
    void ButtonSetDown(const std::string& Name, bool Value);
    void GaugeSetValue(const std::string& Name, int Value);
    void FrameGaugeSetValue(const std::string& Name, int Value);
    int FrameRegulatorGetValue(const std::string& Name);
    void FrameRegulatorSetValue(const std::string& Name, int Value);
    int TrackBarGetValue(const std::string& Name);
    void TrackBarSetValue(const std::string& Name, int Value);
    void LabelSetText(const std::string& Name, const std::string& Text);
    void BitLabelSetText(const std::string& Name, const std::string& Text);
    void CaptionSetText(const std::string& Name, const std::string& Text);
    TSwitchState SwitchGetState(const std::string& Name);
    void SwitchSetState(const std::string& Name, TSwitchState Value);
    void AnimateStart(const std::string& Name);
    void AnimateStop(const std::string& Name);
    void SetEnabled(const std::string& Name, bool Value);
    void UserObjectDraw(const std::string& Name);
    // The popup menu's items become the drop-down menu of a button, or of a button-style animation.
    void LinkMenu(const std::string& Name, TPopupMenu* Menu, bool PopupUp);

    // ---- geometry ---------------------------------------------------------------------------------
    void CalcRects();
    TRect CalcRealObjectRect(TRect R) const;
    void CalcAllRealObjectRect();
    bool CanScale() const;
    int GetMinWidth();
    int GetMinHeight();
    // The frame mode's least sizes the skin itself asks for (whatever MinWidth and MinHeight say), and
    // whether the frame is laid out and drawn at a size.
    int SkinMinWidth();
    int FrameMinHeight();
    bool FrameFits(int W, int H);
    int GetMaxWidth();
    int GetMaxHeight();
    int GetRealHeight() const;
    void CheckSize();
    void CreateNewRegion(bool Recalc);
    // The region of a rolled-up shaped form, from the skin's roll-up mask.
    void SetRollUpFormRegion();
    // The skin has a roll-up picture for a shaped form to roll up onto.
    bool HasRollUpPicture() const;
    bool PtInMask(TPoint P) const;
    TRect GetAreaRect(const std::string& Name) const;
    void LinkControlToArea(const std::string& Name, TControl* Control);
    void UnLinkControlFromArea(TControl* Control);
    // Every skinned control directly on the form that names a skin area (AreaName).
    void LinkControlsToAreas();
    void ControlsToAreas();
    // The client rectangle WM_NCCALCSIZE gives a window rectangle R.
    TRect NCClientRect(TRect R);

    // The frame at the current size (frame coordinates).
    TPoint NewLTPoint{}, NewRTPoint{}, NewLBPoint{}, NewRBPoint{};
    TRect NewClRect{}, NewCaptionRect{}, NewButtonsRect{}, NewMaskRectArea{};
    TPoint NewHitTestLTPoint{}, NewHitTestRTPoint{}, NewHitTestLBPoint{}, NewHitTestRBPoint{};
    TRect NewIconRect{}, NewMainMenuRect{}, SizeGripRect{};
    int ButtonsOffset = 0;
    bool ButtonsInLeft = false;
    // The form's width and height as last recorded.
    int FFormWidth = 0;
    int FFormHeight = 0;
    int FOldHeight = 0; // before a roll-up

    // ---- painting ---------------------------------------------------------------------------------
    void PaintNCSkin(win::HDC DC, bool AUseExternalDC);
    void PaintBG(win::HDC DC);
    void PaintBG2(win::HDC DC);
    void PaintBG3(win::HDC DC);
    void Paint(win::HDC DC);
    void CreateRealBitMap(TBitmap* B, TBitmap* SB);
    void DrawSkinObject(TspActiveSkinObject* AObject);
    void DrawLogoBitMap(TCanvas* C);
    win::HICON GetIcon();
    void GetIconSize(int& IX, int& IY);
    void DrawFormIcon(TCanvas* C, int X, int Y);
    void CorrectCaptionText(TCanvas* C, std::string& S, int W);
    void SetDefaultCaptionText();
    bool GetAutoRenderingInActiveImage() const;
    // The skin's inactive look applied to a picture of the frame (brightness, darkness, grey scale...).
    void ApplyInActiveEffect(TspEffectBmp& E) const;
    // The frame is drawn with the inactive effect now: the skin asks for it and the form is inactive.
    bool InActiveRendering();

    // ---- the default frame ------------------------------------------------------------------------
    void LoadDefObjects();
    void CalcDefRects();
    TRect GetDefCaptionRect();
    int GetDefCaptionHeight() const;
    int GetDefButtonSize() const;
    void PaintNCDefault(win::HDC DC, bool AUseExternalDC);
    void PaintBGDefault(win::HDC DC);
    // The form's client in one colour, with the logo.
    void PaintPlainBG(win::HDC DC, TColor Color);

    // ---- hit testing, hover tracking and mouse routing ---------------------------------------------
    // Hit codes in frame coordinates (the skinned frame, the default frame) and, shaped, in client ones.
    int NewNCHitTest(TPoint P);
    int NewDefNCHitTest(TPoint P);
    int NewHitTest(TPoint P);
    // A screen point to frame coordinates.
    void PointToNCPoint(TPoint& P);
    bool InForm(TPoint P);
    bool CanObjectTest(bool ARollUp) const;
    void TestActive(int X, int Y, bool AActive);
    void TestCursors();
    void TestMouse(TObject* Sender);
    void MouseDown(TMouseButton Button, int X, int Y);
    void MouseUp(TMouseButton Button, int X, int Y);
    void MouseMove(int X, int Y);
    void MouseDBlClick();
    // The frame's press lost the mouse to another window (a modal form its command opened, a menu):
    // the pressed object is released without running anything. CheckMouseCapture finds that out.
    void MouseCaptureLost();
    void CheckMouseCapture();
    void StartDragg(int X, int Y);
    void EndDragg();
    bool GetFullDragg();
    // Snaps a proposed top-left to the edges of the docking area (sticky until the cursor pulls away).
    void DoMagnetic(int& L, int& T, int W, int H);
    int ActiveObject() const { return FActiveObject; }
    int CaptureObject() const { return FMouseCaptureObject; }
    bool InMoveSizeLoop() const { return FInMoveSizeLoop; }
    // The component's menus (skin/menus) answer these; a test may put its own in their place.
    // Opens the system menu at a screen point. Empty: nothing opens.
    using TSystemMenuTracker = std::function<void(TspSkinForm*, TPoint)>;
    static TSystemMenuTracker& SystemMenuTracker();
    // Opens the system menu under the frame's system-menu button (the button's press, Alt+Space).
    using TSystemMenuPopup = std::function<void(TspSkinForm*)>;
    static TSystemMenuPopup& SystemMenuPopup();
    // The menus' part of the window procedure: it sees every message first and answers true for one it
    // has handled. Empty: the menus take no part.
    using TMenuMessageHook = std::function<bool(TspSkinForm*, TMessage&)>;
    static TMenuMessageHook& MenuMessageHook();
    // Closes the component's open menus and takes their key hook away; the component calls it before
    // it loses its skin, as the menus may draw from that skin.
    using TMenusCloser = std::function<void(TspSkinForm*)>;
    static TMenusCloser& MenusCloser();

    // ---- window states, roll-up and monitor placement ---------------------------------------------
    void SetWindowState(TWindowState Value);
    void DoMinimize();
    void DoMaximize();
    void DoNormalize();
    TPoint GetMinimizeCoord();
    void CheckWindowState();
    // The desktop maximized the window by itself (its key, its menu, another program's request), gave
    // it a size of its own along one side alone (Tiled: a tile, a half maximize), or gave it back its
    // size: the form's state follows, the desktop's bounds standing for the maximized ones, and the
    // form's own normal bounds until then kept to restore (also through a tile, which is no maximized
    // state of the form's).
    void FollowDesktopState(bool Maximized, bool Tiled = false);
    // The desktop sized the window by itself (WINDOWPOS flags kSwpByDesktop) while the form's own
    // maximize held: the form is maximized no more, at the size the desktop gave.
    void FollowDesktopSize(const win::WINDOWPOS& Pos);
    // While the desktop's state command is handled: the bounds the window had before the desktop gave
    // it its own.
    TRect BoundsBeforeDesktop();
    void SetRollUpState(bool Value);
    void CreateRollUpForm();
    void RestoreRollUpForm();
    // The frame's roll-up: the form shrinks to its frame without the client part, remembering its
    // height; un-rolled, it takes ClientHeight (when set) or that height back.
    void CreateRollUpForm2();
    void RestoreRollUpForm2();
    void ApplyPositionInMonitor();
    TPoint GetPositionInMonitor(int X, int Y, int W, int H);
    // The bounds a restore brings back (null when none is remembered).
    TRect RestoreBounds() const { return FOldBoundsRect; }
    // Hides (Show false) or shows again the size grip of a status bar whose grip is on: a maximized
    // form cannot be sized from its corner. The status bar's class answers it; not set: no grip.
    using TStatusBarShowGrip = std::function<void(TspSkinStatusBar*, bool Show)>;
    static TStatusBarShowGrip& StatusBarShowGrip();
    // ---- MDI ------------------------------------------------------------------------------------
    // Called on the parent's component; each does nothing unless the form is an MDI parent.
    void Tile();
    void Cascade();
    void MinimizeAll();
    void MaximizeAll();
    void RestoreAll();
    void CloseAll();
    // Sends WM_MDICHILDRESIZE to every child, then parks the minimized ones again.
    void ResizeMDIChilds();
    void ArangeMinimizedChilds();
    // The maximized child (the active one first), or nullptr.
    TCustomForm* GetMaximizeMDIChild();
    bool IsMDIChildMaximized() const { return FMDIChildMaximized; }
    // The text the caption shows: the form's, and an MDI parent's maximized child's in brackets.
    std::string CaptionText(const std::string& FormText);
    // The main form's client area its aligned controls leave free; R stays as it is without a main form.
    void GetMDIWorkArea(TRect& R);
    // A child's entry in the main form's window menu, kept by the child's component.
    void AddChildToMenu(TCustomForm* Form);
    void DeleteChildFromMenu(TCustomForm* Form);
    void UpDateChildCaptionInMenu(TCustomForm* Form);
    void UpDateChildActiveInMenu();
    void MDIItemClick(TObject* Sender);
    // The MDI client window's procedure while this parent's component hooks it: it paints the
    // background and takes away the client window's border.
    void FormClientWindowProcHook(TMessage& Message);
    void PaintMDIBGDefault(win::HDC DC);
    // The MDI client window this component's procedure is in front of (nullptr for none).
    win::HWND HookedMDIClient() const { return FMDIClient; }
    // Fires OnAcceptToMDITabsBar; whether the child may have a tab.
    bool AcceptToMDITabsBar();
    // The child's tab on the main form's tab bar: added (when accepted) as it shows, removed as it
    // hides, redrawn as its caption changes; CheckMDIBar marks the active child's tab.
    void AddChildToBar(TCustomForm* Form);
    void DeleteChildFromBar(TCustomForm* Form);
    void RefreshMDIBarTab(TCustomForm* Form);
    void CheckMDIBar();
    // The main form's menu bar takes the active child's main menu in, or drops the one it merged.
    void CheckMDIMainMenu();
    // The tab bar's class answers these (it sits above this library); unset, there are no tabs.
    struct TMDITabsBarSeam {
        std::function<void(TspSkinMDITabsBar*, TCustomForm*)> AddTab, DeleteTab, RefreshTab;
        std::function<void(TspSkinMDITabsBar*)> CheckActive;
    };
    static TMDITabsBarSeam& MDITabsBarSeam();
    TspOnAcceptToMDITabsBar OnAcceptToMDITabsBar;

    TNotifyEvent OnMinimize;
    TNotifyEvent OnMaximize;
    TNotifyEvent OnRestore;
    TNotifyEvent OnChangeRollUpState;

    // ---- the window procedure ---------------------------------------------------------------------
    void NewWndProc(TMessage& Message);
    // Whether the form's WindowProc still leads to this component's procedure.
    bool WndProcInstalled() const;

private:
    void CloseMenus() {
        if (MenusCloser()) MenusCloser()(this);
    }
    void CallOldWndProc(TMessage& Message) { FWndProcHook.CallOld(Message); }
    bool Designing() const;
    bool Loading() const;
    bool IsMDIChild() const { return FForm->FormStyle() == fsMDIChild; }
    bool IsMDIParent() const { return FForm->FormStyle() == fsMDIForm; }
    // Framed: the form has a border and is not a maximized MDI child.
    bool Framed() const;
    bool IsToolWindow() const;
    void RecordSize();
    void LoadBorderIcons();
    void SetRegion(win::HRGN Rgn, bool Redraw);
    // The picture the frame is drawn from now.
    TBitmap* FramePicture();
    void DrawBandsInActive(win::HDC DC, TBitmap* Bands[4], const TPoint Places[4]);
    // Fills the client with B stretched or tiled by the given settings (the background painters).
    void PaintClientPicture(win::HDC DC, TBitmap* B, bool AStretch, TspStretchType AType);
    // The client background from one of the skin's pictures, with the logo.
    void PaintBGPicture(win::HDC DC, int Index, bool AStretch, TspStretchType AType);
    TspActiveSkinObject* FirstCaption() const;
    // The first laid-out caption button with Command (CalcAllRealObjectRect).
    TspActiveSkinObject* LayoutButton(TStdCommand Command) const;

    TCustomForm* FForm = nullptr;
    TspSkinData* FSkinData = nullptr;
    TspSkinData* FMenusSkinData = nullptr;
    TspWndProcHook FWndProcHook; // NewWndProc in front of the form's procedure
    std::unique_ptr<TBitmap> FLogoBitMap;
    std::unique_ptr<TFont> FDefCaptionFont;
    std::unique_ptr<TFont> FDefInActiveCaptionFont;
    std::unique_ptr<TFont> FDefMenuItemFont;
    std::unique_ptr<TBitmap> FTopMask, FBottomMask, FLeftMask, FRightMask;
    struct TLinkedControl {
        TControl* Control;
        TRect AreaRect;
    };
    std::vector<TLinkedControl> FAreaControls;
    TMainMenu* FMainMenu = nullptr;
    // Takes the objects Which picks off the list, keeping the hover and capture indices on the
    // objects that stay.
    void RemoveObjects(const std::function<bool(const TspActiveSkinObject&)>& Which);
    std::shared_ptr<TspBusyState<TspActiveSkinObject>> FObjectsBusy =
        std::make_shared<TspBusyState<TspActiveSkinObject>>();
    void StopTimers();
    TTimer* FHoverTimer = nullptr;
    TTimer* FAnimateTimer = nullptr;
    TTimer* FMorphTimer = nullptr;
    TspLayerManager* FGlowLayer1 = nullptr;
    TspLayerManager* FGlowLayer2 = nullptr;
    TspClientInActivePanel* FClientInActivePanel = nullptr; // owned by this component
    win::HICON FIcon = nullptr;
    bool FIconMade = false;
    win::HRGN FRgn = nullptr; // the region last handed to the window (the window owns it)
    TRect FDefCaptionRect{};
    TspBorderIcons FBorderIcons{TspBorderIcon::biSystemMenu, TspBorderIcon::biMinimize,
                                TspBorderIcon::biMaximize, TspBorderIcon::biRollUp};
    int FDefMenuItemHeight = kDefMenuItemHeight;
    int FMaxMenuItemsInWindow = 0;
    bool FUseSkinFontInMenu = true;
    bool FMenusAlphaBlend = false;
    bool FMenusAlphaBlendAnimation = false;
    std::uint8_t FMenusAlphaBlendValue = kDefAlphaBlendValue;
    void MenuSettingChanged(TspMenuSetting Setting) {
        if (OnMenuSettingChange) OnMenuSettingChange(Setting);
    }
    std::uint8_t FAlphaBlendValue = kDefAlphaBlendValue;
    bool FAlphaBlend = false;
    bool FShowIcon = false;
    bool FSupportNCArea = true;
    bool FSkinnableForm = true;
    bool FSkinInUse = false;
    bool FFormActive = false; // drawn-active flag
    bool FSkinChanging = false;
    bool FSkinApplying = false;
    bool FInMoveSizeLoop = false;
    bool FDropShadow = false;
    int FActiveObject = -1, FOldActiveObject = -1, FMouseCaptureObject = -1;
    // Hover, dragging and docking state.
    bool FMouseTracking = false; // shaped-form mode: hover tracking started
    bool FDragging = false;
    TPoint FDragPos{};
    bool FFullDrag = true;
    bool FStickLeft = false, FStickTop = false, FStickRight = false, FStickBottom = false;
    TPoint FStickPos{};
    void ClearSticks() { FStickLeft = FStickTop = FStickRight = FStickBottom = false; }
    // Window state.
    TRect FOldBoundsRect{};
    // The form is maximized by the desktop's own maximize, whose bounds are the desktop's; the desktop
    // holds it tiled (FOldBoundsRect keeps the bounds from before the tile).
    bool FDesktopMaximized = false;
    bool FDesktopTiled = false;
    bool FFirstShow = true;
    bool FMaxRollUpState = false;  // rolled up while maximized
    bool FRollUpBeforeMax = false; // was rolled up when maximized
    std::vector<TControl*> FRollUpHidden;
    bool IsMainForm() const;
    void ShowStatusBarGrip(bool Show);
    // A state the desktop gave is shown: the status bar's grip, the caption's buttons, and the event.
    void FormStateShown(bool Maximized);
    void HandleNCMouse(TMessage& Message);
    void HandleClientMouse(TMessage& Message);
    void StartFade();
    void DoFade();
    void PaintNCInto(win::HDC DC);
    int FFadeAlpha = -1;             // the show-time fade's opacity while it runs
    bool FNCLeftPress = false;       // a non-client left press is being handled (its loop runs inside it)
    bool FMDIChildMaximized = false; // an MDI parent: a child reported itself maximized
    // The MDI client hook. Its instance holds a shared state, so a procedure put in front of it later
    // still finds the saved procedure after this component is gone.
    struct TMDIClientHook;
    std::shared_ptr<TMDIClientHook> FMDIClientHook;
    win::HWND FMDIClient = nullptr;
    // Hooks the form's MDI client window unless it is hooked already (a new client window is hooked
    // anew); UnhookMDIClient puts the saved procedure back while ours is still in place.
    void HookMDIClient();
    void UnhookMDIClient();
    // The step between cascaded children: the frame's height above the client.
    int CascadeStep();
};

// A form's skin component: the first TspSkinForm it owns, in component order; nullptr for none.
TspSkinForm* GetSkinFormComponent(TComponent* Form);
// The skin component of the first MDI child of the application's main form whose skinned state is
// maximized; nullptr when there is none or no main form.
TspSkinForm* GetMDIChildSkinFormComponent();
// The skin component of the main form's active MDI child; nullptr without one.
TspSkinForm* GetMDIChildSkinFormComponent2();
