#pragma once
// The office combo box: a closed face showing the chosen office item (title, image, caption) beside a
// drop-down button, and an office list it owns as its drop-down, opened below it or above it by the
// work area. There is no edit field: the mouse, the wheel and the keys choose. The tool-button look
// draws the whole control as one flat button.

#include "skin/extra/SkinOfficeListBox.h"

#include "platform/gui/ListKeys.h"

#include <cstdint>
#include <memory>

class TTimer;
class TspDataSkinButtonControl;

inline constexpr int kOfficeComboDropDownCount = 7;
inline constexpr int kOfficeComboWidth = 120;
inline constexpr int kOfficeComboHeight = 41;
inline constexpr int kOfficeComboButtonWidth = 19;
inline constexpr unsigned kOfficeComboAutoScrollMs = 25;
inline constexpr int kOfficeComboDroppedShift = 2; // the tool look's content while open

class TspSkinCustomOfficeComboBox : public TspSkinCustomControl {
public:
    explicit TspSkinCustomOfficeComboBox(TComponent* AOwner);
    ~TspSkinCustomOfficeComboBox() override;

    TspPopupOfficeListBox* ListBox() const { return FListBox; }
    TspSkinOfficeItems* Items() const { return FListBox->Items(); }
    void SetItems(TspSkinOfficeItems* Value) { FListBox->SetItems(Value); }
    int ItemIndex() const { return FListBox->ItemIndex(); }
    void SetItemIndex(int I);
    TCustomImageList* Images() const { return FListBox->Images(); }
    void SetImages(TCustomImageList* Value);
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value) {
        if (Value >= 0) FDropDownCount = Value;
    }
    int ListBoxWidth = 0;
    int ListBoxHeight = 0;
    TFont* ListBoxDefaultFont() const { return FListBox->DefaultFont(); }
    void SetListBoxDefaultFont(TFont* Value) { FListBox->SetDefaultFont(Value); }
    bool ListBoxUseSkinFont() const { return FListBox->UseSkinFont; }
    void SetListBoxUseSkinFont(bool Value) { FListBox->UseSkinFont = Value; }
    bool ListBoxShowItemTitles() const { return FListBox->ShowItemTitles(); }
    void SetListBoxShowItemTitles(bool Value) { FListBox->SetShowItemTitles(Value); }
    std::string ListBoxSkinDataName() const { return FListBox->SkinDataName; }
    void SetListBoxSkinDataName(const std::string& Value) { FListBox->SkinDataName = Value; }
    bool ListBoxShowLines() const { return FListBox->ShowLines(); }
    void SetListBoxShowLines(bool Value) { FListBox->SetShowLines(Value); }
    int ListBoxItemHeight() const { return FListBox->ItemHeight(); }
    void SetListBoxItemHeight(int Value) { FListBox->SetItemHeight(Value); }
    int ListBoxHeaderHeight() const { return FListBox->HeaderHeight(); }
    void SetListBoxHeaderHeight(int Value) { FListBox->SetHeaderHeight(Value); }
    bool ShowItemTitle() const { return FShowItemTitle; }
    void SetShowItemTitle(bool Value);
    bool ShowItemImage() const { return FShowItemImage; }
    void SetShowItemImage(bool Value);
    bool ShowItemText() const { return FShowItemText; }
    void SetShowItemText(bool Value);
    bool ToolButtonStyle() const { return FToolButtonStyle; }
    void SetToolButtonStyle(bool Value);
    bool UseSkinSize = false;
    TColor DefaultColor() const { return FDefaultColor; }
    void SetDefaultColor(TColor Value);
    // The drop-down's translucency (not the closed face's): on, its opacity, and a fade-in.
    bool AlphaBlend() const { return FPopupAlphaBlend; }
    void SetAlphaBlend(bool Value) override { FPopupAlphaBlend = Value; }
    std::uint8_t AlphaBlendValue() const { return FPopupAlphaBlendValue; }
    void SetAlphaBlendValue(std::uint8_t Value) override { FPopupAlphaBlendValue = Value; }
    bool AlphaBlendAnimation = false;
    bool HideSelection = true;
    TspDrawSkinOfficeItemEvent OnDrawItem;
    TNotifyEvent OnChange, OnClick, OnCloseUp, OnDropDown;

    virtual void Change();
    virtual void DropDown();
    void CloseUp(bool Accept);
    bool IsPopupVisible() const { return FListBox->Visible(); }
    bool CanCancelDropDown();
    bool DroppedDown() const { return FDropped; }
    void CheckButtonClick(TObject*) { CloseUp(true); }
    // The list's key moves; with Accept the combo takes the list's new index (and fires).
    void EditUp1(bool Accept);
    void EditDown1(bool Accept);
    void EditPageUp1(bool Accept);
    void EditPageDown1(bool Accept);
    // The face with Text as caption drawn at (X, Y) of another canvas.
    void PaintSkinTo(TCanvas* C, int X, int Y, const std::string& Text);

    TRect ItemRect() const { return FItemRect; }
    TRect ButtonRect() const { return FButtonRect; }
    // The item the face shows: the one saved at opening while the list is open.
    int ShownIndex() const { return FDropped ? FOldItemIndex : ItemIndex(); }
    int AutoScrollMode() const { return FAutoScrollMode; }

    void Dispatch(TMessage& Message) override;
    void ChangeSkinData() override;

protected:
    void WndProc(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void GetSkinData() override;
    void CalcSize(int& AWidth, int& AHeight) override;
    void SetControlRegion() override;
    void DefaultFontChange() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // The open list closes unchosen, its scrolling stops and the button comes up.
    void CancelPress() override;

private:
    void CalcRects();
    bool Skinned() const { return ControlIndex != -1 && Picture; }
    bool Hot() const { return FMouseIn || const_cast<TspSkinCustomOfficeComboBox*>(this)->Focused(); }
    void ListMessage(TMessage& Message, bool& Continue);
    void TrackMove(const TPoint& Screen);
    void SetAutoScroll(int Mode);
    void StopAutoScroll();
    void AutoScrollTick();
    void ListMove(void (TspSkinItemList::*Move)(), bool Accept);
    bool IsOwnPart(TControl* C) const;
    TColor DisabledFontColor() const;
    // Painting.
    void DrawItemContent(TCanvas* C, TRect R, const std::string* Text, bool Titles);
    void DrawDefaultButton(TCanvas* C);
    void DrawDefaultItem(TCanvas* C);
    void DrawSkinButton(TCanvas* C);
    void DrawResizeButton(TCanvas* C);
    void DrawSkinItem(TCanvas* C, bool Resize);
    void CreateToolDefaultImage(TBitmap* B, const std::string* Text);
    void CreateToolSkinImage(TBitmap* B, const std::string* Text);
    void DrawMenuMarker(TCanvas* C, const TRect& R, bool Down, bool Active,
                        const TspDataSkinButtonControl& D);
    void SkinBackground(TBitmap* B, bool Normal);

    TspPopupOfficeListBox* FListBox = nullptr;
    std::unique_ptr<TTimer> FScrollTimer;
    int FDropDownCount = kOfficeComboDropDownCount;
    bool FShowItemTitle = true, FShowItemImage = true, FShowItemText = true;
    bool FToolButtonStyle = false;
    TColor FDefaultColor = clWindow;
    bool FPopupAlphaBlend = false;
    std::uint8_t FPopupAlphaBlendValue = kspDefaultAlphaBlendValue;
    bool FDropped = false;
    bool FMouseIn = false, FButtonMouseIn = false, FButtonDown = false;
    bool FTracking = false, FListEntered = false;
    int FAutoScrollMode = 0;
    int FOldItemIndex = -1;
    int FOpenedIndex = -1; // the item chosen when the list last opened
    bool FPaintingTo = false;
    TRect FItemRect{}, FButtonRect{};

    // The skin's combo-box values.
    TRect ActiveSkinRect{}, SItemRect{}, ActiveItemRect{}, FocusItemRect{}, ItemTextRect{};
    int ItemLeftOffset = 0, ItemRightOffset = 0;
    std::string FontName;
    TFontStyles FontStyle;
    int FontHeight = 0;
    TColor FontColor = 0, ActiveFontColor = 0, FocusFontColor = 0;
    TRect SButtonRect{}, ActiveButtonRect{}, DownButtonRect{}, UnEnabledButtonRect{};
    bool ItemStretchEffect = false, FocusItemStretchEffect = false, ShowFocus = false;
    std::string ListBoxName;
    TListKeys FListKeys;
};

class TspSkinOfficeComboBox : public TspSkinCustomOfficeComboBox {
public:
    using TspSkinCustomOfficeComboBox::TspSkinCustomOfficeComboBox;
};
