#pragma once
// Skinned menus: a TspSkinMenu shows the children of a TMenuItem as a chain of popup windows, one
// TspSkinPopupWindow per open level (the first level and each open submenu), each holding one
// TspSkinMenuItem per shown item. Levels never take activation or focus; the form that owns the menu
// hands them its keys (PopupKeyDown of the last level).
//
// Closing a level from inside its own handler (a chosen leaf, Escape) hides it at once but frees it
// only when the outermost handler running on any level of the menu has returned, so neither the level
// nor the item whose handler is running is freed under it.

#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"
#include "skin/menus/SkinMenuBusy.h"
#include "skin/model/SkinScreen.h"

#include <memory>
#include <string>
#include <vector>

class TspSkinData;
class TspDataSkinPopupWindow;
class TspDataSkinMenuItem;
class TspEffectBmp;
class TspSkinMenu;
class TspSkinPopupWindow;

// Timings of the menus (milliseconds).
constexpr unsigned kSubmenuDelay = 500;
constexpr unsigned kMenuMouseInterval = 50;
constexpr unsigned kMenuMorphInterval = 20;
constexpr unsigned kMenuShowDelay = 100;
constexpr unsigned kMenuScrollInterval = 100;
constexpr win::UINT_PTR kMenuScrollTimerId = 1;
// Height of a scroll marker band.
constexpr int kMenuMarkerHeight = 10;
// Without a skin: the separator height, the frame inset and the glyph column.
constexpr int kDefSeparatorHeight = 4;
constexpr int kDefMenuBorder = 3;
constexpr int kDefGlyphColumn = 19;
// Without image lists the glyph column of the width formula.
constexpr int kNoImagesColumn = 16;
constexpr int kDefMenuFontHeight = 14;
// The hover colours of the default look.
constexpr TColor kDefMenuHotFrame = 0x800000; // navy
constexpr TColor kDefMenuHotFill = 13811126;  // red 182, green 189, blue 210
// Added in extended precision and stored as a double: a full morph takes six steps.
constexpr long double kMenuMorphStep = 0.2L;

// True for the window messages that close an open menu when they reach its form.
bool CanMenuClose(win::UINT Msg);

// One item of an open level.
class TspSkinMenuItem : public TObject {
public:
    TspSkinMenuItem(TspSkinPopupWindow* AParent, TMenuItem* AMenuItem, TspDataSkinMenuItem* AData);
    ~TspSkinMenuItem() override;

    TspSkinPopupWindow* OwnerWindow = nullptr;
    TMenuItem* SourceItem = nullptr;
    TspDataSkinMenuItem* ItemData = nullptr;
    TBitmap* ItemPicture = nullptr;
    double MorphFactor = 0;
    TRect ItemRect{};
    bool Active = false;
    bool Down = false;
    bool Visible = true;
    bool KeyboardSelected = false;
    int AnimationFrame = 0;

    void Draw(TCanvas* Cnvs);
    void DefaultDraw(TCanvas* Cnvs);
    void DrawSkinCheckImage(TCanvas* Cnvs, TRect R, bool AActive);
    void DrawSkinRadioImage(TCanvas* Cnvs, TRect R, bool AActive);
    void DrawSkinArrowImage(TCanvas* Cnvs, TRect R, bool AActive);
    void Redraw();
    bool EnableAnimation() const;
    bool EnableMorphing() const;
    virtual bool CanMorphing();
    void DoMorphing();
    void SetMorphKf(double Value);

    void MouseEnter(bool Kb);
    void MouseLeave();
    void MouseDown();

    // Whether the item has a submenu; whether it can be chosen (enabled and not a separator).
    bool IsSubmenu() const { return SourceItem->Count() > 0; }
    bool Selectable() const { return SourceItem->Enabled() && !SourceItem->IsLine(); }
    // The item's look without the animation: its source rectangle is empty when the picture index is
    // out of range, which leaves the shared description as it is.
    TRect SkinRect() const { return FSkinRect; }
    TRect ActiveSkinRect() const { return FActiveSkinRect; }

private:
    bool StateOn() const { return Active || Down; }
    // The skinned image of the item for a state, from a frame cell when one is given.
    void CreateItemImage(TBitmap* B, bool AActive, const TRect* Cell);
    void DrawHeader(TBitmap* B);
    void DrawGlyphs(TCanvas* C, const TRect& TR, TColor GlyphColor, bool AActive, bool SkinMarks);
    void Output(TCanvas* Cnvs, TBitmap* B);
    TRect FrameCell(int K) const;

    TRect FSkinRect{};
    TRect FActiveSkinRect{};
};

class TspSkinPopupWindow : public TCustomControl {
public:
    TspSkinPopupWindow(TComponent* AOwner, TspSkinMenu* AMenu, TspDataSkinPopupWindow* AData);
    ~TspSkinPopupWindow() override;

    TspSkinMenu* SkinMenu = nullptr;
    // The menu's busy state: the level's handlers run under it, and a level closed under a handler
    // may outlive the menu (then SkinMenu is not to be touched).
    std::shared_ptr<TspMenuBusyState> BusyState;
    TspSkinData* SkinData = nullptr;
    TspDataSkinPopupWindow* PopupWindowData = nullptr;
    TspDataSkinMenuItem* ItemData = nullptr;
    TBitmap* WindowPicture = nullptr;
    TBitmap* WindowMaskPicture = nullptr;
    std::vector<std::unique_ptr<TspSkinMenuItem>> ItemList;
    int SelectedIndex = -1;
    int OldSelectedIndex = -1;
    int FirstVisibleIndex = 0;
    int VisibleCount = 0;
    bool Scrollable = false;
    bool LimitedByCount = false;
    int ScrollState = 0;
    TRect ItemsArea{};
    TPoint CornerLT{}, CornerRT{}, CornerLB{}, CornerRB{};
    TCustomImageList* Images = nullptr;
    int ImageColumnWidth = kNoImagesColumn;
    TPoint ShowPoint{};
    TTimer* ShowDelayTimer = nullptr;
    TTimer* MouseTimer = nullptr;
    TTimer* AnimationTimer = nullptr;
    TPoint LastMousePoint{-1, -1};
    std::unique_ptr<TBitmap> ScreenImage;
    std::unique_ptr<TspEffectBmp> ScreenEffectImage;
    std::unique_ptr<TBitmap> BackgroundImage;
    bool AlphaBlend = false;
    std::uint8_t AlphaBlendValue = 200;
    bool AlphaBlendAnimation = false;
    win::HRGN WindowRegion = nullptr;

    void Show(TRect R, TMenuItem* AItem, int StartIndex, bool PopupByItem, bool PopupUp);
    void Show2(TRect R, TMenuItem* AItem, TMenuItem* AItem2, int StartIndex, bool PopupByItem, bool PopupUp);
    void CreateMenu(TMenuItem* Item, int StartIndex);
    void CreateMenu2(TMenuItem* Item, TMenuItem* Item2, int StartIndex);
    void CalcItemRects();
    void SetMenuWindowRegion();
    void CreateRealImage(TBitmap* B, bool DrawClient);
    void PaintMenu(win::HDC DC);
    void DrawUpMarker(TCanvas* Cnvs);
    void DrawDownMarker(TCanvas* Cnvs);
    void DrawScrollArea(TCanvas* Cnvs, TRect R);
    void WTProc(TObject* Sender);
    void Hide();
    // The height an item takes: by the item description when ByItemData, else by the popup look.
    int ItemHeight(int Index, bool ByItemData) const;

    // ---- navigation
    void UpDatePW();
    void TestMouse(TObject* Sender);
    void TestActive(int X, int Y);
    bool GetActive(int X, int Y) const;
    bool InWindow(TPoint P);
    void PopupKeyDown(int CharCode);
    bool CanScroll(int AScrollCode) const;
    void ScrollUp(bool Cycle);
    void ScrollDown(bool Cycle);
    int GetEndStartVisibleIndex() const;
    void StartScroll();
    void StopScroll();
    void TestMorph(TObject* Sender);
    // Draws an item or both scroll markers straight onto the window, outside painting.
    void DrawItemNow(TspSkinMenuItem* Item);
    void DrawMarkersNow();

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    // Size, corners and items area for the items built; then item rectangles and region.
    void FinishMenu();
    void Place(TRect R, bool PopupByItem, bool PopupUp);
    void ShowLevel(TRect R, bool PopupByItem, bool PopupUp, bool Two, TMenuItem* AItem, TMenuItem* AItem2,
                   int StartIndex);
    void AddItems(TMenuItem* Item, int StartIndex);
    void SetupFonts();
    void ShowWindowNow();
    void SelectFirst(bool AnyItem);
    int ItemWidth(TspSkinMenuItem* I);
    void NextItem();
    void PrevItem();
    bool IsLastShown(int Index) const { return Index == FirstVisibleIndex + VisibleCount - 1; }
    // Mixes a piece painted at (X, Y) with the screen behind the level (emulated translucency).
    void MixWithScreen(TBitmap* B, int X, int Y);
    friend class TspSkinMenuItem;
};

class TspSkinMenu : public TComponent {
public:
    TspSkinMenu(TComponent* AOwner, TCustomForm* AOwnerForm);
    ~TspSkinMenu() override;

    bool UseSkinFont = true;
    bool FirstPopup = false;
    int DefaultMenuItemHeight = 20;
    TFont* DefaultMenuItemFont() const { return FDefaultMenuItemFont.get(); }
    TControl* PopupControl = nullptr;
    TControl* NotifyControl = nullptr;
    TCustomForm* OwnerForm = nullptr;
    TTimer* SubmenuTimer = nullptr;
    TspSkinMenuItem* PendingItem = nullptr;
    TRect MenuWorkArea{};
    bool Visible = false;
    TspSkinData* SkinData = nullptr;
    TNotifyEvent OnMenuClose;
    std::vector<TspSkinPopupWindow*> LevelList;
    bool AlphaBlend = false;
    std::uint8_t AlphaBlendValue = 200;
    bool AlphaBlendAnimation = false;
    int MaxMenuItemsInWindow = 0;

    void Popup(TControl* APopupControl, TspSkinData* ASkinData, int StartIndex, TRect R, TMenuItem* AItem,
               bool PopupUp);
    void Popup2(TControl* APopupControl, TspSkinData* ASkinData, int StartIndex, TRect R, TMenuItem* AItem,
                TMenuItem* AItem2, bool PopupUp);
    void PopupSub(TRect R, TMenuItem* AItem, int StartIndex, bool PopupByItem, bool PopupUp);
    void PopupSub2(TRect R, TMenuItem* AItem, TMenuItem* AItem2, int StartIndex, bool PopupByItem,
                   bool PopupUp);
    void CloseMenu(int EndIndex);
    void Hide();
    TRect GetWorkArea();
    int GetPWIndex(TspSkinPopupWindow* PW) const;
    void SetDefaultMenuItemFont(TFont* Value);
    void CheckItem(TspSkinPopupWindow* PW, TspSkinMenuItem* MI, bool Down, bool Kb);
    void WaitItem(TObject* Sender);
    TspSkinPopupWindow* LastLevel() const { return LevelList.empty() ? nullptr : LevelList.back(); }
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Run once each time the whole menu has closed, after OnMenuClose (not when a popup replaces the
    // open menu with one of its own): the form that opened the menu takes its key hook away here.
    std::function<void()> OnHidden;

    // A handler of one of the menu's levels is running; levels closed meanwhile are freed when the
    // outermost one returns, even when the handler has freed the menu itself.
    class TBusy : public TspMenuBusy {
    public:
        explicit TBusy(TspSkinMenu* M) : TspMenuBusy(M->FBusy) {}
    };
    // Levels closed but not yet freed (closed while a handler ran).
    int ClosedLevelCount() const { return FBusy->ReleasedCount(); }
    const std::shared_ptr<TspMenuBusyState>& BusyState() const { return FBusy; }

private:
    void TellHidden();
    void OpenWith(TControl* APopupControl, TspSkinData* ASkinData, const std::function<bool()>& HasItems,
                  const std::function<void()>& Open);
    TspSkinPopupWindow* NewLevel();
    static void SendTo(TControl* C, win::UINT Msg);

    std::unique_ptr<TFont> FDefaultMenuItemFont;
    std::shared_ptr<TspMenuBusyState> FBusy = std::make_shared<TspMenuBusyState>();
    bool FReplacing = false; // a popup closes the menu it replaces
};
