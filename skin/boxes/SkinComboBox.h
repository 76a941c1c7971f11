#pragma once
// The skinned combo box: a closed field showing the chosen item with a drop-down button, and a
// drop-down list (TspPopupListBox) it owns for its whole life and opens below or above itself. The
// list's items are the combo box's Items and its selection the combo box's ItemIndex. A selection runs
// OnChange (only when the text changed), OnClick, then Change; accepting the open list adds OnCloseUp
// after the list has closed.

#include "skin/boxes/SkinPopupListBox.h"

#include "platform/gui/Edits.h"
#include "platform/gui/ListKeys.h"

#include <cstdint>
#include <memory>
#include <string>

class TTimer;
class TspCustomEdit;

enum TspSkinCustomComboBoxStyle { spcbEditStyle = 0, spcbFixedStyle = 1 };

constexpr int kComboDefaultDropDownCount = 8;
constexpr unsigned kComboTypeAheadMs = 500; // typed keys this close together search as one text
constexpr unsigned kComboAutoScrollMs = 25;
constexpr std::uint8_t kComboDefaultAlphaBlendValue = 200;

class TspSkinCustomComboBox : public TspSkinCustomControl {
public:
    explicit TspSkinCustomComboBox(TComponent* AOwner);
    // A combo box over another kind of drop-down list (a check list).
    using TPopupFactory = std::function<TspPopupListBox*(TComponent*)>;
    TspSkinCustomComboBox(TComponent* AOwner, const TPopupFactory& MakePopup);
    ~TspSkinCustomComboBox() override;

    TspPopupListBox* ListBox() const { return FListBox; }
    TStrings* Items() const { return FListBox->Items(); }
    void SetItems(TStrings* Value) { FListBox->SetItems(Value); }
    int ItemIndex() const { return FListBox->ItemIndex(); }
    void SetItemIndex(int Index);
    // The item's object (pointer-sized); an index without an item raises the list-index error.
    TObject* GetObject(int Index) const;

    TspSkinCustomComboBoxStyle Style() const { return FStyle; }
    // The edit style puts an inner edit over the field; the fixed style draws the item itself.
    void SetStyle(TspSkinCustomComboBoxStyle Value);
    TspCustomEdit* Edit() const { return FEdit; }
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value);
    // The edit's selection (0 and nothing without an edit).
    int SelStart() const;
    void SetSelStart(int Value);
    int SelLength() const;
    void SetSelLength(int Value);
    // Move the list's selection one up or down; with the text, the field takes the item's string, all
    // of it selected, and OnClick fires.
    void EditUp(bool WithText);
    void EditDown(bool WithText);
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value) {
        if (Value > 0) FDropDownCount = Value;
    }
    int ListBoxWidth = 0;
    bool ToolButtonStyle() const { return FToolButtonStyle; }
    void SetToolButtonStyle(bool Value);
    bool UseSkinSize = true;
    bool AutoComplete = true;
    bool HideSelection = true;
    TColor DefaultColor() const { return FDefaultColor; }
    void SetDefaultColor(TColor Value);
    bool Sorted() const { return FListBox->Sorted(); }
    void SetSorted(bool Value) { FListBox->SetSorted(Value); }
    TCustomImageList* Images() const { return FListBox->Images(); }
    void SetImages(TCustomImageList* Value);
    int ImageIndex() const { return FListBox->ImageIndex(); }
    void SetImageIndex(int Value);
    bool HorizontalExtent() const { return FListBox->HorizontalExtent(); }
    void SetHorizontalExtent(bool Value) { FListBox->SetHorizontalExtent(Value); }
    TStrings* TabWidths() const { return FListBox->TabWidths(); }
    void SetTabWidths(TStrings* Value) { FListBox->SetTabWidths(Value); }
    // The drop-down list's own properties.
    std::string ListBoxCaption() const { return FListBox->Caption(); }
    void SetListBoxCaption(const std::string& Value) { FListBox->SetCaption(Value); }
    bool ListBoxCaptionMode() const { return FListBox->CaptionMode(); }
    void SetListBoxCaptionMode(bool Value) { FListBox->SetCaptionMode(Value); }
    TAlignment ListBoxCaptionAlignment() const { return FListBox->Alignment(); }
    void SetListBoxCaptionAlignment(TAlignment Value) { FListBox->SetAlignment(Value); }
    TFont* ListBoxDefaultFont() const { return FListBox->DefaultFont(); }
    void SetListBoxDefaultFont(TFont* Value) { FListBox->SetDefaultFont(Value); }
    TFont* ListBoxDefaultCaptionFont() const { return FListBox->DefaultCaptionFont(); }
    void SetListBoxDefaultCaptionFont(TFont* Value) { FListBox->SetDefaultCaptionFont(Value); }
    int ListBoxDefaultItemHeight() const { return FListBox->DefaultItemHeight(); }
    void SetListBoxDefaultItemHeight(int Value) { FListBox->SetDefaultItemHeight(Value); }
    bool ListBoxUseSkinFont() const { return FListBox->UseSkinFont; }
    void SetListBoxUseSkinFont(bool Value) { FListBox->UseSkinFont = Value; }
    bool ListBoxUseSkinItemHeight() const { return FListBox->UseSkinItemHeight; }
    void SetListBoxUseSkinItemHeight(bool Value) { FListBox->UseSkinItemHeight = Value; }
    bool ListBoxAlphaBlend = false;
    bool ListBoxAlphaBlendAnimation = false;
    std::uint8_t ListBoxAlphaBlendValue = kComboDefaultAlphaBlendValue;
    void SetOnListBoxDrawItem(TspDrawSkinItemEvent Value);
    TspDrawSkinItemEvent OnComboBoxDrawItem;

    TNotifyEvent OnChange, OnClick, OnCloseUp, OnDropDown;

    // Called after OnClick when a selection is made (and after OnChange when the user typed).
    virtual void Change() {}

    void DropDown();
    virtual void CloseUp(bool Accept);
    bool IsPopupVisible() const { return FListBox->Visible(); }
    bool CanCancelDropDown();
    bool DroppedDown() const { return FDropped; }

    // Where the field's item and the button are, in control coordinates.
    TRect ItemRect() const { return FItemRect; }
    TRect ButtonRect() const { return FButtonRect; }
    // The item shown in the field: the one remembered at opening while the list is open.
    int ShownIndex() const { return FDropped ? FOldItemIndex : ItemIndex(); }
    // The text colour of a disabled field: the "edit" description's, else clGrayText.
    TColor DisabledFontColor() const;

    void Dispatch(TMessage& Message) override;
    void ChangeSkinData() override;
    // A skinned field shows through the edit: the edit is redrawn with it.
    void Invalidate() override;

protected:
    void WndProc(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void GetSkinData() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void DefaultFontChange() override;
    void CalcSize(int& AWidth, int& AHeight) override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // The open list closes unchosen, its scrolling stops and the button comes up.
    void CancelPress() override;

    void CalcRects();
    bool Skinned() const { return ControlIndex != -1 && Picture; }
    // Draws the shown item (or Text) into a field bitmap with its text rectangle.
    virtual void DrawShownItem(TCanvas* C, int W, int H, TRect TextR);
    // A close that accepts the list's item I: the field takes it, then OnClick and Change.
    virtual void AcceptItem(int I);
    // The skin description the drop-down list takes.
    virtual std::string DropDownSkinName() const { return ListBoxName; }
    // Where the arrow, page and wheel keys move the selection to (a valid index).
    virtual void KeyMove(int Index);
    // The mouse was released after dragging over the list, over its items or not.
    virtual void ListReleased(bool OverList) { CloseUp(OverList); }

    // The skin's combo-box values.
    TRect ActiveSkinRect{}, SItemRect{}, ActiveItemRect{}, FocusItemRect{}, ItemTextRect{};
    int ItemLeftOffset = 0, ItemRightOffset = 0;
    std::string FontName = kspDefaultFontName;
    TFontStyles FontStyle;
    int FontHeight = kspDefaultFontHeight;
    TColor FontColor = 0, FocusFontColor = 0, ActiveFontColor = 0;
    std::string ListBoxName;
    TRect SButtonRect{}, ActiveButtonRect{}, DownButtonRect{}, UnEnabledButtonRect{};
    bool ItemStretchEffect = false, FocusItemStretchEffect = false, ShowFocus = false;

    // A descendant's constructor may ask for a number field as the edit.
    bool NumericEdit = false;
    bool FMouseIn = false;
    bool FButtonMouseIn = false;
    bool FButtonDown = false;
    TOwnerDrawState FDrawState;

private:
    void Select(int Index);
    void ListMessage(TMessage& Message, bool& Continue);
    void TrackMove(const TPoint& Screen);
    void AutoScrollTick();
    void StopAutoScroll();
    void SetAutoScroll(int Mode);
    bool IsOwnPart(TControl* C) const;
    void DrawDefaultButton(TCanvas* C);
    void DrawSkinButton(TCanvas* C);
    void DrawResizeButton(TCanvas* C);
    void DrawDefaultItem(TCanvas* C);
    void DrawSkinItem(TCanvas* C, bool Resize);
    void CreateToolDefaultImage(TBitmap* B);
    void CreateToolSkinImage(TBitmap* B);
    bool Active();
    void ShowEditor();
    void HideEditor();
    void PlaceEditor();
    void EditWindowProc(TMessage& Message);
    void EditKeyUp(TMessage& Message);
    void EditChanged();
    void AutoCompleteEdit();
    void EditSelectItem(int Index, bool WithText);
    TFontCharset EditCharset() const;
    void SetEditFontColor(TColor Value);

    TspPopupListBox* FListBox = nullptr;
    std::unique_ptr<TTimer> FScrollTimer;
    TspSkinCustomComboBoxStyle FStyle = spcbFixedStyle;
    int FDropDownCount = kComboDefaultDropDownCount;
    bool FToolButtonStyle = false;
    TColor FDefaultColor = clWindow;
    bool FDropped = false;
    int FOldItemIndex = -1;
    int FOpenedIndex = -1; // the item chosen when the list last opened
    bool FTracking = false;
    bool FListEntered = false;
    int FAutoScrollMode = 0;
    std::string FTypeBuffer;
    std::uint32_t FLastTypeTick = 0;
    bool FHasTyped = false;
    TRect FItemRect{}, FButtonRect{};
    TspDrawSkinItemEvent FOnListBoxDrawItem;
    TEditCharCase FCharCase = ecNormal;
    TspCustomEdit* FEdit = nullptr;
    std::function<void(TMessage&)> FEditOldProc;
    bool FTypingInEdit = false;
    std::uint32_t FLastCompleteTick = 0;
    bool FHasCompleted = false;
    // The tail the last completion selected in the edit, while it still stands as selected then.
    int FCompletionStart = -1, FCompletionLength = 0;
    TListKeys FListKeys;
};

// Connects the combo boxes to the form's seams: a skinned form's menus close their lists as they close.
void InstallSkinComboBoxes();

class TspSkinComboBox : public TspSkinCustomComboBox {
public:
    using TspSkinCustomComboBox::TspSkinCustomComboBox;
};
