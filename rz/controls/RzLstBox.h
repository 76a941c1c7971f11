/*
 * Declares the list box's properties, its item and group operations and the hooks a derived list
 * can replace. The setters are virtual and carry the side effects, while the getters just return
 * what is stored. Row painting passes from DrawItem to DrawGroup or DrawListItem, and from the
 * latter to the OnDrawItem handler or DefaultDrawItem, so a derived class can step in at the level
 * it needs. The focus and mouse flags are shared: the frame painting reads both through IsHot, and
 * the background colour depends on the focus flag.
 */
#pragma once
// The component library's list box: the platform list box with a frame painted in its non-client
// area, colours per state, a typed-prefix search with a time-out, group header rows marked by a text
// prefix, hints for items too wide to read, and an automatic horizontal scroll extent.

#include "platform/gui/Forms.h"
#include "platform/gui/Hints.h"
#include "platform/gui/ListCtrls.h"
#include "rz/base/RzFraming.h"

#include <memory>
#include <string>

// The framing getters and setters are also reached through member pointers in the framing table,
// so their signatures must stay in step with it.
class TRzCustomListBox : public TCustomListBox {
public:
    explicit TRzCustomListBox(TComponent* AOwner);
    ~TRzCustomListBox() override;

    // A failed search beeps only while this is set.
    bool BeepOnInvalidKey = true;
    bool IncrementalSearch = true;
    // Read on mouse moves and on mouse entry. Clearing it does not close a hint already showing,
    // which goes when the mouse leaves.
    bool ShowItemHints = true;
    // Enter moves the focus on as Tab does.
    bool TabOnEnter = false;

    TColor DisabledColor() const { return FDisabledColor; }
    virtual void SetDisabledColor(TColor Value);
    TColor FocusColor() const { return FFocusColor; }
    virtual void SetFocusColor(TColor Value);
    TColor FrameColor() const { return FFrameColor; }
    virtual void SetFrameColor(TColor Value);
    TRzFrameController* FrameController() const { return FFrameController.Controller(); }
    virtual void SetFrameController(TRzFrameController* Value) { FFrameController.Set(Value); }
    TColor FrameHotColor() const { return FFrameHotColor; }
    virtual void SetFrameHotColor(TColor Value);
    bool FrameHotTrack() const { return FFrameHotTrack; }
    virtual void SetFrameHotTrack(bool Value);
    TFrameStyle FrameHotStyle() const { return FFrameHotStyle; }
    virtual void SetFrameHotStyle(TFrameStyle Value);
    TSides FrameSides() const { return FFrameSides; }
    virtual void SetFrameSides(TSides Value);
    TFrameStyle FrameStyle() const { return FFrameStyle; }
    virtual void SetFrameStyle(TFrameStyle Value);
    bool FrameVisible() const { return FFrameVisible; }
    virtual void SetFrameVisible(bool Value);
    TFramingPreference FramingPreference() const { return FFramingPreference; }
    virtual void SetFramingPreference(TFramingPreference Value);
    TColor GroupColor() const { return FGroupColor; }
    virtual void SetGroupColor(TColor Value);
    TFont* GroupFont() const { return FGroupFont.get(); }
    // Assigns into the list's own font object, so the pointer from GroupFont stays valid. The
    // repaint comes from the font's OnChange handler.
    virtual void SetGroupFont(TFont* Value) { FGroupFont->Assign(Value); }
    const std::string& GroupPrefix() const { return FGroupPrefix; }
    virtual void SetGroupPrefix(const std::string& Value);
    int HorzExtent() const { return FHorzExtent; }
    virtual void SetHorzExtent(int Value);
    bool HorzScrollBar() const { return FHorzScrollBar; }
    virtual void SetHorzScrollBar(bool Value);
    int OwnerDrawIndent() const { return FOwnerDrawIndent; }
    virtual void SetOwnerDrawIndent(int Value);
    bool ShowGroups() const { return FShowGroups; }
    virtual void SetShowGroups(bool Value);
    bool UseGradients() const { return FUseGradients; }
    virtual void SetUseGradients(bool Value);

    // Runs once after DeleteSelectedItems, not for a single Delete.
    TNotifyEvent OnDeleteItems;
    // Runs after each search step that found a row.
    TNotifyEvent OnMatch;

    // Every item operation goes through this list (the check list keeps states beside its items).
    virtual TStrings* GetItems() { return Items(); }
    int Add(const std::string& S) { return GetItems()->Add(S); }
    int AddObject(const std::string& S, TObject* O) { return GetItems()->AddObject(S, O); }
    void Insert(int Index, const std::string& S) { GetItems()->Insert(Index, S); }
    void InsertObject(int Index, const std::string& S, TObject* O) { GetItems()->InsertObject(Index, S, O); }
    int IndexOf(const std::string& S) { return GetItems()->IndexOf(S); }
    bool FindItem(const std::string& S);
    void Delete(int Index);
    std::string SelectedItem();
    void UnselectAll();
    void DeleteSelectedItems();
    // Leaves the selection alone; the next typed character starts a new prefix.
    void ClearSearchString() { FSearch.clear(); }
    const std::string& SearchString() const { return FSearch; }
    // The first item from the top starting with Text, case ignored; an empty text finds the first.
    virtual int FindClosest(const std::string& Text);

    // The group queries ask this method, so an override changes what they count as a heading.
    // AddGroup, ItemToGroup, GroupToItem and ItemCaption still add or cut the text prefix.
    virtual bool GetItemIsGroup(int Index);
    int AddGroup(const std::string& Caption);
    void ItemToGroup(int Index);
    void GroupToItem(int Index);
    // Group is the zero-based ordinal among the headings, whereas ItemGroupIndex returns a row
    // number.
    int ItemIndexOfGroup(int Group);
    int ItemsInGroup(int Group);
    int InsertItemIntoGroup(int Group, int Position, const std::string& S);
    int AddItemToGroup(int Group, const std::string& S);
    std::string ItemCaption(int Index);
    virtual int ItemGroupIndex(int Index);
    // True for a heading as well, since ItemGroupIndex finds the heading itself.
    virtual bool ItemInsideGroup(int Index) { return ItemGroupIndex(Index) != -1; }

    virtual bool UseThemes();
    virtual void UpdateColors();
    virtual void RepaintFrame();
    // Measures each item's text, so its cost grows with the list.
    virtual void AdjustHorzExtent();
    virtual void UpdateItemHeight();
    THintWindow* ItemHintWindow() const { return FHintWindow; }

    void Dispatch(TMessage& Message) override;
    void WndProc(TMessage& Message) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DefineProperties(TFiler* Filer) override;

protected:
    virtual void UpdateFrame(bool Which, bool Value);
    // A derived class can work out the indent here without touching the stored property.
    virtual int OwnerDrawItemIndent() { return FOwnerDrawIndent; }
    virtual void GroupFontChanged() {}
    virtual void DrawListItem(int Index, const TRect& Rect, TOwnerDrawState State);
    virtual void DrawGroup(int Index, const TRect& Rect, TOwnerDrawState State);
    virtual void DefaultDrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
    virtual void Match();
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void DoDeleteItems();
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void KeyPress(char& Key) override;
    void Resize() override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    // While it holds, UpdateColors does nothing and turning on hot tracking leaves the frame sides
    // alone.
    bool Loading() const { return ComponentState().Contains(csLoading); }
    // Items().BeginUpdate is in force.
    bool Updating() { return GetItems()->UpdateCount() > 0; }
    // Either cause is enough, so a focused list keeps its hot frame when the mouse leaves.
    bool IsHot() const { return FHasFocus || FMouseOver; }
    // A group row's fill: the selection, a gradient from Back into the list's colour, or Back.
    void DrawGroupBackground(const TRect& Rect, TOwnerDrawState State, TColor Back);
    // Half the spare height of a row after the text: where the text's top goes.
    int TextOffset();

private:
    void HandleChar(TMessage& Message);
    void SearchStep(TMessage& Message, const std::string& S);
    void SearchTimerExpired(TObject*);
    void PaintNonClient(TMessage& Message);
    void ShowItemHint(TPoint P);
    void HideItemHint();
    void ColorChanged(bool FromParent);
    // The true asks for existing rows only, so a point below the last row gives -1 and no hint.
    int ItemAt(TPoint P) { return ItemAtPos(P, true); }

    TColor FDisabledColor = TRzFramingDefaults::DisabledColor;
    TColor FFocusColor = TRzFramingDefaults::FocusColor;
    TColor FFrameColor = TRzFramingDefaults::FrameColor;
    TColor FFrameHotColor = TRzFramingDefaults::FrameHotColor;
    bool FFrameHotTrack = TRzFramingDefaults::FrameHotTrack;
    TFrameStyle FFrameHotStyle = TRzFramingDefaults::FrameHotStyle;
    TSides FFrameSides = sdAllSides;
    TFrameStyle FFrameStyle = TRzFramingDefaults::FrameStyle;
    bool FFrameVisible = TRzFramingDefaults::FrameVisible;
    TFramingPreference FFramingPreference = TRzFramingDefaults::FramingPreference;
    TColor FGroupColor = clInactiveCaptionText;
    // Its OnChange handler captures the list box, so the font must not outlive it; sole ownership
    // here sees to that.
    std::unique_ptr<TFont> FGroupFont;
    // Set by the first change to the group font after the constructor has prepared it.
    bool FGroupFontChanged = false;
    std::string FGroupPrefix = "//";
    int FHorzExtent = 0;
    bool FHorzScrollBar = false;
    int FOwnerDrawIndent = 0;
    bool FShowGroups = false;
    bool FUseGradients = true;
    // The colour of the enabled, unfocused list. Color() holds whichever of the normal, focus and
    // disabled colours is in effect.
    TColor FNormalColor = clWindow;
    bool FHasFocus = false;
    bool FMouseOver = false;
    // Set only while UpdateColors assigns the colour, so that ColorChanged can tell that change
    // from an outside one.
    bool FUpdatingColor = false;
    // The prefix typed so far, as last matched. The time-out, a click, Escape and the navigation
    // keys empty it.
    std::string FSearch;
    // Owned as a component by the list box, like the hint window, so a plain pointer is enough.
    TTimer* FSearchTimer = nullptr;
    // Set while a typed character is being searched for; it holds off the time-out.
    bool FBusy = false;
    // Null until a row too wide to read first needs a hint.
    THintWindow* FHintWindow = nullptr;
    // Has a device context only while PaintNonClient runs.
    std::unique_ptr<TCanvas> FFrameCanvas;
    TRzFrameControllerLink FFrameController{this};
};

class TRzListBox : public TRzCustomListBox {
public:
    using TRzCustomListBox::TRzCustomListBox;
};
