#pragma once
// The extended menu: a grid of PNG icons popped up as a menu, at a screen point or beside an extended
// toolbar. The icon under the pointer or the keyboard cursor lights up (glow, active icon, cursor
// line); a click, Enter or Space on a lit icon chooses it, and Escape or any activity outside closes
// the menu. While open the popup watches the application's messages and holds the mouse capture.

#include "platform/gui/Controls.h"
#include "platform/gui/Forms.h"
#include "skin/boxes/SkinDropDown.h"
#include "skin/extra/SkinIconEffects.h"

#include <cstdint>
#include <memory>
#include <string>

class TspPngImageList;
class TspSkinData;
class TspSkinHint;
class TspSkinMenuEx;
class TspSkinToolBarEx;

inline constexpr int kMenuExCellPadding = 5; // an icon sits this far inside its cell
inline constexpr int kMenuExMargin = 10;     // the grid keeps this far from the window's edges
inline constexpr int kMenuExMaxColumns = 50;

class TspSkinMenuExItem : public TCollectionItem {
public:
    using TCollectionItem::TCollectionItem;
    int ImageIndex = -1;
    int ActiveImageIndex = -1;
    std::string Hint;
    bool UseCustomGlowColor = false;
    TColor CustomGlowColor = kIconGlowColor;
    TNotifyEvent OnClick;
    void Assign(TPersistent* Source) override;
    // Its cell in the popup.
    TRect ItemRect{};
};

class TspSkinMenuExItems : public TOwnedCollection {
public:
    explicit TspSkinMenuExItems(TspSkinMenuEx* AMenu);
    TspSkinMenuExItem* Item(int Index) const { return static_cast<TspSkinMenuExItem*>(Items(Index)); }
    TspSkinMenuExItem* Add() { return static_cast<TspSkinMenuExItem*>(TCollection::Add()); }
};

class TspSkinMenuExPopupWindow : public TCustomControl {
public:
    explicit TspSkinMenuExPopupWindow(TspSkinMenuEx* AMenu);
    ~TspSkinMenuExPopupWindow() override;

    void Show(const TRect& R);
    void Hide(bool Accept);
    void CreateMenu();
    void AssignItemRects();
    TRect GetItemRect(int I) const;
    int GetItemFromPoint(const TPoint& P) const;
    void TestActive(int X, int Y);
    void ProcessKey(unsigned Key);
    void FindUp();
    void FindDown();
    void FindLeft();
    void FindRight();
    void DrawItems(int Hot, TCanvas* C);
    void HookApp();
    void UnHookApp();
    void NewAppMessage(win::MSG& Msg, bool& Handled);
    int HotIndex() const { return FHotIndex; }
    bool Skinned() const { return FSkinned; }
    bool Hooked() const { return FHooked; }
    // Lets go of the menu: unhooked, hidden, without capture, and never touching the menu again.
    void Detach();
    // Frees the window now, or once the message it is handling has been handled.
    void Release();
    // Its translucency and the fade-in, which runs on a timer.
    TspDropDownWindow& DropDownWindow() { return FWindow; }

    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void SetHot(int I);
    void SetMenuWindowRegion();
    TColor GlowColor(int I) const;
    TColor CursorColor(int I) const;
    TRect WorkArea() const;

    TspSkinMenuEx* FMenu;
    bool FSkinned = false;
    TBitmap* FPicture = nullptr; // the skin's
    TBitmap* FMask = nullptr;
    TPoint FNewLTPoint{}, FNewRTPoint{}, FNewLBPoint{}, FNewRBPoint{};
    TRect FNewItemsRect{};
    win::HRGN FRegion = nullptr;
    int FHotIndex = -1, FOldHotIndex = -1;
    bool FPressed = false;
    bool FHooked = false;
    TMessageEvent FOldOnMessage;
    int FDispatchDepth = 0; // inside this many of its own message handlers
    TspDropDownWindow FWindow{this};
};

class TspSkinMenuEx : public TComponent {
public:
    explicit TspSkinMenuEx(TComponent* AOwner);
    ~TspSkinMenuEx() override;

    TspSkinMenuExItems* Items() const { return FItems.get(); }
    void SetItems(TspSkinMenuExItems* Value) { FItems->Assign(Value); }
    TspPngImageList* Images() const { return FImages; }
    void SetImages(TspPngImageList* Value);
    int ColumnsCount() const { return FColumnsCount; }
    void SetColumnsCount(int Value) {
        if (Value >= 1 && Value <= kMenuExMaxColumns) FColumnsCount = Value;
    }
    bool ShowGlow = true;
    bool ShowActiveCursor = true;
    bool ShowHints = true;
    TspSkinHint* SkinHint() const { return FSkinHint; }
    void SetSkinHint(TspSkinHint* Value);
    TspSkinData* SkinData() const { return FSkinData; }
    void SetSkinData(TspSkinData* Value);
    bool AlphaBlend = false;
    std::uint8_t AlphaBlendValue = 200;
    bool AlphaBlendAnimation = false;
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value);
    bool UseSkinFont = true;
    TNotifyEvent OnItemClick, OnChange, OnMenuPopup, OnMenuClose;

    void Popup(int X, int Y);
    void Popup(TspSkinToolBarEx* ToolBar);
    void Hide();
    // The popup has closed (accepting its chosen item or not).
    void ProcessEvents(bool Accept);
    TspSkinMenuExItem* GetSelectedItem() const;
    int SelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(int I) { FSelectedIndex = I; }
    TspSkinMenuExPopupWindow* PopupWindow() const { return FPopupWindow; }
    TspSkinToolBarEx* ToolBar() const { return FToolBar; }

    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    std::unique_ptr<TspSkinMenuExItems> FItems;
    std::unique_ptr<TFont> FDefaultFont;
    TspPngImageList* FImages = nullptr;
    TspSkinHint* FSkinHint = nullptr;
    TspSkinData* FSkinData = nullptr;
    int FColumnsCount = 1;
    int FSelectedIndex = -1, FOldSelectedIndex = -1;
    TspSkinMenuExPopupWindow* FPopupWindow = nullptr;
    TspSkinToolBarEx* FToolBar = nullptr;
};
