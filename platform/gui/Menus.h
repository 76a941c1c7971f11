// Menus: the menu-item tree with its command ids, the menu components (a main menu as a model only,
// and popup menus shown in the window system's own menu windows), short cuts and accelerators.
#pragma once

#include "platform/core/Exception.h"
#include "platform/gui/Controls.h"
#include "platform/gui/OwnerDraw.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TBasicAction;
class TCustomImageList;
class TMenu;
class TMenuActionLink;
class TMenuItem;

// A bad change of the item tree (an index out of range, an item inserted twice, a missing item).
class EMenuError : public Exception {
public:
    using Exception::Exception;
};

// ---- short cuts -----------------------------------------------------------------------------------
// A key with its shift state in one number: the virtual key in the low byte, and the flags below.
using TShortCut = win::WORD;
constexpr TShortCut scNone = 0;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

TShortCut ShortCut(win::WORD Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, win::WORD& Key, TShiftState& Shift);
// "Shift+Ctrl+F10", "Del", "Alt+X"; empty for a key without a name.
std::string ShortCutToText(TShortCut ShortCut);
// The reverse, with the modifiers in any order and any case; scNone when the text names no key.
TShortCut TextToShortCut(const std::string& Text);
// True when the virtual key VK is the accelerator ("&x", any case) of Str.
bool IsAccel(win::WPARAM VK, const std::string& Str);
// Str without its accelerator marks ("&&" stays one "&").
std::string StripHotkey(const std::string& Str);

// ---- owner drawing --------------------------------------------------------------------------------

using TMenuDrawItemEvent = std::function<void(TObject* Sender, TCanvas* ACanvas, TRect ARect, bool Selected)>;
using TAdvancedMenuDrawItemEvent =
    std::function<void(TObject* Sender, TCanvas* ACanvas, TRect ARect, TOwnerDrawState State)>;
using TMenuMeasureItemEvent = std::function<void(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height)>;

enum TMenuAutoFlag { maAutomatic, maManual, maParent };
enum TPopupAlignment { paLeft, paRight, paCenter };
enum TFindItemKind { fkCommand, fkHandle, fkShortCut };

// The caption of a separator item.
inline constexpr const char* cLineCaption = "-";

// One item of a menu; its children are its submenu. A parent frees its children; freeing an item
// takes it out of its parent.
class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    // A separator: the caption is "-".
    bool IsLine() const { return FCaption == cLineCaption; }
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    bool Checked() const { return FChecked; }
    // Checking a radio item unchecks the radio items of its group among its siblings.
    void SetChecked(bool Value);
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    // The item's own picture, made on first use (empty: none).
    TBitmap* Bitmap();
    void SetBitmap(TBitmap* Value);
    bool HasBitmap() const { return FBitmap && !FBitmap->Empty(); }
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value);
    // The id the menu dispatches the item's click by; unique among the items alive.
    win::UINT Command() const { return FCommand; }

    // ---- the action
    TBasicAction* Action() const;
    void SetAction(TBasicAction* Value);
    TMenuActionLink* ActionLink() const { return FActionLink.get(); }
    // Brings the linked action up to date (its OnUpdate) before the item is shown or used.
    void InitiateAction();

    // ---- the tree
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int Index) const;
    TMenuItem* Parent() const { return FParent; }
    int MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }
    // The menu component whose tree this item is in (null when none).
    TMenu* GetParentMenu() const;
    void Add(TMenuItem* Item) { Insert(Count(), Item); }
    void Add(const std::vector<TMenuItem*>& AItems);
    void Insert(int Index, TMenuItem* Item);
    // Takes the child at Index out of the tree without freeing it.
    void Delete(int Index);
    void Remove(TMenuItem* Item);
    // Frees every child.
    void Clear();
    // The child whose caption, without accelerator marks, is ACaption (any case); null when none.
    TMenuItem* Find(const std::string& ACaption) const;
    int IndexOf(const TMenuItem* Item) const;
    // Hides the separators that separate nothing (leading, trailing or repeated ones, hidden items
    // ignored) and shows the others; true when a separator changed.
    bool RethinkLines();

    // Runs OnClick, or without one the linked action; nothing while disabled.
    virtual void Click();
    TNotifyEvent OnClick;
    TMenuDrawItemEvent OnDrawItem;
    TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;
    TMenuMeasureItemEvent OnMeasureItem;

    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    friend class TMenu;
    friend class TMenuActionLink;
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);

private:
    void TurnSiblingsOff();

    std::string FCaption;
    TShortCut FShortCut = scNone;
    bool FChecked = false;
    bool FRadioItem = false;
    int FGroupIndex = 0;
    bool FEnabled = true;
    bool FVisible = true;
    bool FDefault = false;
    int FImageIndex = -1;
    std::unique_ptr<TBitmap> FBitmap;
    std::string FHint;
    win::UINT FCommand = 0;
    std::unique_ptr<TMenuActionLink> FActionLink;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr; // set on the root item of a menu
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;
    // The root item: its children are the menu's items.
    TMenuItem* Items() const { return FItems; }
    // The pictures of the items' ImageIndex (forgotten when the list is freed).
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    // The plain menu calls an item's drawing and measuring handlers whenever they are set, so that
    // OwnerDraw changes nothing in its look; kept for the menus that draw themselves.
    bool OwnerDraw = false;
    // maAutomatic: the separators are rethought (RethinkLines) on each level before it is shown.
    TMenuAutoFlag AutoLineReduction = maAutomatic;
    // The plain menu shows captions as given (it adds no accelerators); kept for other menus.
    TMenuAutoFlag AutoHotkeys = maAutomatic;
    // Clicks the item with that command id; false when no item has it.
    bool DispatchCommand(win::UINT ACommand);
    // The item of the tree found by command id or short cut (null when none).
    TMenuItem* FindItem(win::UINT Value, TFindItemKind Kind);
    // Clicks the enabled, visible item whose short cut is the key; true when one took it.
    virtual bool IsShortCut(TWMKey& Message);
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TMenuItem* FItems;
    TCustomImageList* FImages = nullptr;
};

// The model of a form's main menu: its items, short cuts and commands (skinned forms draw the bar).
class TMainMenu : public TMenu {
public:
    using TMenu::TMenu;
};

enum TTrackButton { tbRightButton, tbLeftButton };
enum TMenuAnimation { maLeftToRight, maRightToLeft, maTopToBottom, maBottomToTop, maNone };
using TMenuAnimations = TSet<TMenuAnimation>;

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;
    // Runs OnPopup, shows the items at the screen point and, once the menu has closed, clicks the
    // item chosen.
    virtual void Popup(int X, int Y);
    TPopupAlignment Alignment = paLeft;
    // Opened by a right click or Shift+F10 on a control that names this menu as its PopupMenu.
    bool AutoPopup = true;
    // The directions the menu may unfold in when shown; this window system shows menus at once.
    TMenuAnimations MenuAnimation;
    // The button that chooses items besides the left one: with tbRightButton the right one does too.
    TTrackButton TrackButton = tbRightButton;
    // The reading order: the form's of the component the menu opens for while ParentBiDiMode is on
    // (setting BiDiMode turns it off).
    TBiDiMode BiDiMode() const;
    void SetBiDiMode(TBiDiMode Value);
    bool ParentBiDiMode = true;
    // The component the menu was last opened for.
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* Value);
    TPoint PopupPoint() const { return FPopupPoint; }
    TNotifyEvent OnPopup;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    virtual void DoPopup(TObject* Sender);

private:
    TComponent* FPopupComponent = nullptr;
    TPoint FPopupPoint{-1, -1};
    TBiDiMode FBiDiMode = bdLeftToRight;
};
