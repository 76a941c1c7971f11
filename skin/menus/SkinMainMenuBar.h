#pragma once
// The skinned main menu bar: a form's main menu as a bar of item objects inside the client area, in
// place of the items drawn on the frame. Items that do not fit hide behind a scroll arrow that pops up
// the rest; an item's sub-menu opens on the form component's skinned menu chain; the form hands the
// keyboard to the bar; in an MDI application the active child's main menu merges in and a maximized
// child's system-menu, minimize, restore and close buttons sit at the bar's ends.

#include "platform/gui/Menus.h"
#include "skin/bases/SkinControl.h"
#include "skin/form/SkinForm.h"
#include "skin/menus/SkinMainMenuBarLayout.h"
#include "skin/model/SkinTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TspSkinForm;
class TspSkinFormMenus;
class TspSkinMainMenuBar;
class TspDataSkinObject;
class TspDataSkinMainMenuBarItem;
class TTimer;

// The default item look (no skin description): a navy frame round the hover and open fills.
inline constexpr TColor kMenuBarItemFrameColor = 0x800000; // RGB 0, 0, 128
inline constexpr TColor kMenuBarItemDownColor = 0xB59385;  // RGB 133, 147, 181
inline constexpr TColor kMenuBarItemHoverColor = 0xD2BDB6; // RGB 182, 189, 210
inline constexpr int kMenuBarDefaultItemExtra = 12;        // a default item's width beyond its caption
inline constexpr int kMenuBarCaptionExtra = 2;             // the caption's measured rectangle grows by this
inline constexpr unsigned kMenuBarMouseInterval = 50;      // the hover test
inline constexpr unsigned kMenuBarMorphInterval = 25;      // morph and animation steps
inline constexpr int kMenuBarDefaultHeight = 22;

// One object of the bar: an item or an MDI child's button, drawn on the bar's canvas.
class TspMenuBarObject : public TObject {
public:
    TspMenuBarObject(TspSkinMainMenuBar* ABar, const TspDataSkinObject* AData);
    ~TspMenuBarObject() override = default;
    TspMenuBarObject(const TspMenuBarObject&) = delete;
    TspMenuBarObject& operator=(const TspMenuBarObject&) = delete;

    virtual void Draw(TCanvas* Cnvs) = 0;
    virtual void Redraw();
    virtual void DblClick() {}
    virtual void MouseDown(int X, int Y, TMouseButton Button) {}
    virtual void MouseUp(int X, int Y, TMouseButton Button) {}
    virtual void MouseEnter();
    virtual void MouseLeave();
    bool EnableMorphing() const;
    bool CanMorphing() const;
    void DoMorphing();
    void SetMorphKf(double Value);

    TspSkinMainMenuBar* Parent;
    double MorphKf = 0;
    bool MouseIn = false;
    TBitmap* Picture = nullptr;
    bool Down = false;
    std::string IDName;
    TRect SkinRect{}, ActiveSkinRect{}, DownRect{};
    bool Morphing = false;
    TMorphKind MorphKind = mkDefault;
    TRect ObjectRect{};
    bool Active = false;
    bool Enabled = true;
    bool Visible = true;

protected:
    // The normal look morphed towards the hover look by MorphKf, drawn at ObjectRect.
    void DrawMorphed(TCanvas* Cnvs, TBitmap& Normal, TBitmap& Hover);
};

class TspSkinMainMenuBarItem : public TspMenuBarObject {
public:
    TspSkinMainMenuBarItem(TspSkinMainMenuBar* ABar, const TspDataSkinMainMenuBarItem* AData);

    void Draw(TCanvas* Cnvs) override;
    void Redraw() override;
    void MouseDown(int X, int Y, TMouseButton Button) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void DefaultDraw(TCanvas* Cnvs);
    bool EnableAnimation() const;
    void SetDown(bool Value);
    void SearchActive();
    bool SearchDown();
    void TrackMenu();

    bool Skinned = false;
    bool SavedEnabled = true;
    bool Fits = true;
    TMenuItem* MenuItem = nullptr;
    std::string FontName = "Arial";
    int FontHeight = 14;
    TFontStyles FontStyle;
    TColor UnEnabledFontColor = 0, FontColor = 0, ActiveFontColor = 0, DownFontColor = 0;
    TRect TextRect{};
    TRect ItemDownRect{};
    int ItemLeftOffset = 0, ItemRightOffset = 0;
    bool StretchEffect = false;
    TRect AnimateSkinRect{};
    int FrameCount = 0;
    int AnimateInterval = 25;
    int CurrentFrame = 0;
    bool InActiveAnimation = false;

private:
    // Width from the caption, left after the item before; false (and the item disabled until it fits
    // again) when it passes the item area.
    bool PlaceItem(TCanvas* Measure, int Width, int Height);
    void SetItemFont(TCanvas* C, bool SkinFont) const;
    int CaptionWidth(TCanvas* C, bool SkinFont) const;
    // The caption in Color in R (or through the menu item's OnDrawItem).
    void DrawCaption(TCanvas* C, TRect R, TColor Color, bool SkinFont, bool Hot);
    void ComposeLook(TBitmap& B, TCanvas* Target, const TRect& Src, bool Stretch);
    void AnimationFrame(TBitmap& B);
};

class TspSkinMainMenuBarButton : public TspMenuBarObject {
public:
    TspSkinMainMenuBarButton(TspSkinMainMenuBar* ABar, const TspDataSkinObject* AData);

    void Draw(TCanvas* Cnvs) override;
    void DblClick() override;
    void MouseDown(int X, int Y, TMouseButton Button) override;
    void MouseUp(int X, int Y, TMouseButton Button) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void DefaultDraw(TCanvas* Cnvs);
    void DoCommand();

    bool Skinned = false;
    TStdCommand Command = cmClose;
};

// A main menu component whose skin the frame's items and buttons take for their popups.
class TspSkinMainMenu : public TMainMenu {
public:
    using TMainMenu::TMainMenu;
    TspSkinData* SkinData() const { return FSkinData; }
    void SetSkinData(TspSkinData* Value);
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TspSkinData* FSkinData = nullptr;
};

using TspMenuBarItemEvent = std::function<void(TMenuItem* Item)>;
using TspMenuBarItemClickEvent = std::function<void(const std::string& IDName)>;

class TspSkinMainMenuBar : public TspSkinControl {
public:
    explicit TspSkinMainMenuBar(TComponent* AOwner);
    ~TspSkinMainMenuBar() override;

    // ---- published properties -------------------------------------------------------------------
    bool UseSkinFont = true;
    bool ScrollMenu = true;
    TFont* DefItemFont() const { return FDefItemFont.get(); }
    void SetDefItemFont(TFont* Value);
    int DefaultWidth() const { return FDefaultWidth; }
    void SetDefaultWidth(int Value);
    int DefaultHeight() const { return FDefaultHeight; }
    void SetDefaultHeight(int Value);
    bool PopupToUp = false;
    TspSkinForm* SkinForm() const { return FSkinForm; }
    void SetSkinForm(TspSkinForm* Value);
    TMainMenu* MainMenu() const { return FMainMenu; }
    void SetMainMenu(TMainMenu* Value);
    TspMenuBarItemClickEvent OnMainMenuItemClick;
    TNotifyEvent OnMouseEnter, OnMouseLeave;
    TspMenuBarItemEvent OnItemMouseEnter, OnItemMouseLeave;

    // ---- menu content ---------------------------------------------------------------------------
    void Merge(TMainMenu* Menu);
    void UnMerge();
    void UpDateItems();
    void UpDateEnabledItems();
    TMainMenu* GetChildMainMenu();
    void ClearObjects();
    // Whether the items were last built with a child's menu in them.
    bool HasChildMenu() const { return FHasChildMenu; }

    // ---- a maximized MDI child's buttons --------------------------------------------------------
    void MDIChildMaximize();
    void MDIChildRestore();
    void AddButtons();
    void DeleteButtons();
    void CheckButtons(TspBorderIcons Icons);
    bool ChildMaximized() const { return FChildMaximized; }

    // ---- menu mode (the form component's keyboard) ----------------------------------------------
    void MenuEnter();
    void MenuClose();
    void MenuExit();
    void NextMainMenuItem();
    void PriorMainMenuItem();
    bool CheckReturnKey();
    bool FindHotKeyItem(int Key);
    void CloseSysMenu();
    bool MenuActive = false;

    // ---- drawing and hit testing ----------------------------------------------------------------
    void DrawSkinObject(TspMenuBarObject* Object);
    TRect GetMarkerRect() const { return MainMenuBarMarkerRect(ItemsArea); }
    void TestActive(int X, int Y);
    void TrackScrollMenu();
    // The bar's painting: background, objects and the scroll arrow.
    void PaintMenuBar(TCanvas* C);

    std::vector<std::unique_ptr<TspMenuBarObject>> Objects;
    std::vector<TspSkinMainMenuBarItem*> Items() const;
    int ButtonCount = 0;
    int ActiveIndex = -1, OldActiveIndex = -1, CaptureIndex = -1;
    bool HasHiddenItems = false;
    bool MarkerActive = false;
    TRect ItemsArea{};
    bool Skinned = false;
    TRect SkinRect{}, ItemsRect{};
    std::string MenuBarItem, CloseButton, MaxButton, MinButton, SysMenuButton;
    TColor TrackMarkColor = 0, TrackMarkActiveColor = 0;
    bool StretchEffect = false;
    bool ItemTransparent = false;
    TBitmap* Picture = nullptr;
    TTimer* MouseTimer() const { return FMouseTimer; }
    TTimer* MorphTimer() const { return FMorphTimer; }
    TTimer* AnimateTimer() const { return FAnimateTimer; }

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void BeforeChangeSkinData() override;
    void ChangeSkinData() override;
    void Dispatch(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // The form component's menus the bar works with; nullptr without a SkinForm.
    TspSkinFormMenus* FormMenus() const;

protected:
    void GetSkinData() override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void CreateMenu();
    void CalcRects();
    void DrawMarker(TCanvas* C);
    void TestMouse();
    void TestMorph();
    void TestAnimate();
    const TspDataSkinObject* FindObjectData(const std::string& Name) const;
    // Whether the items shown come from a child's menu too: the owner form is an MDI parent or a menu
    // was merged in.
    bool WantsChildMenu() const;
    int IndexOf(const TspMenuBarObject* O) const;

    std::unique_ptr<TFont> FDefItemFont;
    int FDefaultWidth = 0;
    int FDefaultHeight = kMenuBarDefaultHeight;
    TspSkinForm* FSkinForm = nullptr;
    TMainMenu* FMainMenu = nullptr;
    TMainMenu* FMergeMenu = nullptr;
    bool FChildMaximized = false;
    bool FHasChildMenu = false;
    TTimer* FMouseTimer = nullptr;
    TTimer* FMorphTimer = nullptr;
    TTimer* FAnimateTimer = nullptr;
};
