#pragma once
// The skinned list box: an owner-drawn inner list (TspListBox) inside a frame drawn from the skin, with
// an optional caption bar carrying three caption buttons (up, down, check) and skinned scroll bars that
// exist only while the items do not fit. The inner list keeps the items, the selection and its own
// never-shown scroll state; the outer control mirrors that state into the skinned bars. The frame,
// caption and bar code is shaped for reuse by other list boxes (the drop-down list, check lists).

#include "skin/bases/SkinControl.h"

#include "platform/core/Strings.h"
#include "platform/gui/ListCtrls.h"
#include "platform/gui/ScrollingWinControl.h"

#include <functional>
#include <memory>
#include <string>

class TspSkinCustomListBox;
class TspSkinScrollBar;
class TspScrollBarHost;
class TspSkinRepeat;
class TCustomImageList;
class TBitmap;

// Asks an empty list for its background, painted into wParam's DC; lParam and the answer are the
// skinning library's key (kBENCPaintKey). Beside the library's private messages in skin/form.
constexpr unsigned CM_BEPAINT = 0xBC4A;

constexpr int kListBoxDefaultItemHeight = 20;
constexpr int kListBoxDefaultCaptionHeight = 20;
constexpr int kListBoxTabStopsMax = 10;
constexpr unsigned kCaptionRepeatMs = 100;
constexpr unsigned kCaptionReenterMs = 50;

using TspDrawSkinItemEvent = std::function<void(TCanvas* Cnvs, int Index, int ItemWidth, int ItemHeight,
                                                TRect TxtRect, TOwnerDrawState State)>;

// Tab stops from text lines: the first ten lines, each its decimal value when made of digits 0-9 only
// (and fitting 32 bits), else 0.
std::vector<int> ParseTabStops(const TStrings& Lines);

// The first item after After (wrapping round; -1 searches from the top) whose text begins with Prefix,
// ignoring case, or -1: the list box's own prefix search.
int FindItemPrefix(const TStrings& Items, const std::string& Prefix, int After);

class TspListBox : public TListBox {
public:
    explicit TspListBox(TComponent* AOwner);
    TspSkinCustomListBox* SkinListBox = nullptr; // set by the owner right after creation
    int HorizontalOffset = 0;                    // items are drawn shifted left by this many pixels

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void WndProc(TMessage& Message) override;
    void Dispatch(TMessage& Message) override;
    using TWinControl::PaintWindowTo;
    void DoClick() { Click(); }

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void PaintWindow(win::HDC DC) override;
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    void KeyUp(win::WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void Click() override;
    void DoEnter() override;
    void DoExit() override;

private:
    void PaintBackground(win::HDC DC, const TRect& R);
};

class TspSkinCustomListBox : public TspSkinCustomControl {
public:
    explicit TspSkinCustomListBox(TComponent* AOwner);
    ~TspSkinCustomListBox() override;
    // A subclass that keeps more per item supplies its own inner list.
    using TListFactory = std::function<TspListBox*(TComponent*)>;
    TspSkinCustomListBox(TComponent* AOwner, const TListFactory& MakeList);

    TspListBox* ListBox() const { return FListBox; }
    TStrings* Items() const;
    void SetItems(TStrings* Value);
    int ItemIndex() const;
    void SetItemIndex(int Value);
    void Clear();
    int TopIndex() const;
    void SetTopIndex(int Value);
    int ItemAtPos(const TPoint& Pos, bool Existing) const;
    TRect ItemRect(int Index) const;
    int SelCount() const;
    bool Selected(int Index) const;
    void SetSelected(int Index, bool Value);
    TCanvas* Canvas() const;

    std::string Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    bool CaptionMode() const { return FCaptionMode; }
    void SetCaptionMode(bool Value);
    bool ShowCaptionButtons() const { return FShowCaptionButtons; }
    void SetShowCaptionButtons(bool Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    int DefaultCaptionHeight() const { return FDefaultCaptionHeight; }
    void SetDefaultCaptionHeight(int Value);
    TFont* DefaultCaptionFont() const { return FDefaultCaptionFont.get(); }
    void SetDefaultCaptionFont(TFont* Value);
    int DefaultItemHeight() const { return FDefaultItemHeight; }
    void SetDefaultItemHeight(int Value);
    bool UseSkinItemHeight = true;
    int Columns() const;
    void SetColumns(int Value);
    int RowCount() const { return FRowCount; }
    void SetRowCount(int Value);
    bool HorizontalExtent() const { return FHorizontalExtent; }
    void SetHorizontalExtent(bool Value);
    TStrings* TabWidths() const { return FTabWidths.get(); }
    void SetTabWidths(TStrings* Value);
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    bool Sorted() const;
    void SetSorted(bool Value);
    bool MultiSelect() const;
    void SetMultiSelect(bool Value);
    // The inner list's extended selection (Shift and Ctrl ranges); off, a click toggles an item.
    bool ExtandedSelect() const;
    void SetExtandedSelect(bool Value);
    bool AutoComplete() const;
    void SetAutoComplete(bool Value);

    // The inner list's own settings, published under the list box's names.
    TFont* ListBoxFont() const;
    void SetListBoxFont(TFont* Value);
    int ListBoxTabOrder() const;
    void SetListBoxTabOrder(int Value);
    bool ListBoxTabStop() const;
    void SetListBoxTabStop(bool Value);
    TPopupMenu* ListBoxPopupMenu() const;
    void SetListBoxPopupMenu(TPopupMenu* Value);
    TDragMode ListBoxDragMode() const;
    void SetListBoxDragMode(TDragMode Value);
    TDragKind ListBoxDragKind() const;
    void SetListBoxDragKind(TDragKind Value);
    TCursor ListBoxDragCursor() const;
    void SetListBoxDragCursor(TCursor Value);
    // Kept as the inner list's drag events: the inner list is their sender.
    TDragDropEvent OnListBoxDragDrop() const;
    void SetOnListBoxDragDrop(TDragDropEvent Value);
    TDragOverEvent OnListBoxDragOver() const;
    void SetOnListBoxDragOver(TDragOverEvent Value);
    TStartDragEvent OnListBoxStartDrag() const;
    void SetOnListBoxStartDrag(TStartDragEvent Value);
    TEndDragEvent OnListBoxEndDrag() const;
    void SetOnListBoxEndDrag(TEndDragEvent Value);

    // The caption's glyph strip of NumGlyphs cells (the second for a disabled control), Spacing
    // pixels before the caption text.
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* Value);
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int Value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    TNotifyEvent OnUpButtonClick, OnDownButtonClick, OnCheckButtonClick;
    TspDrawSkinItemEvent OnDrawItem;
    TNotifyEvent OnListBoxClick, OnListBoxDblClick;
    TMouseEvent OnListBoxMouseDown, OnListBoxMouseUp;
    TMouseMoveEvent OnListBoxMouseMove;
    TKeyEvent OnListBoxKeyDown, OnListBoxKeyUp;
    TKeyPressEvent OnListBoxKeyPress;

    // The control height that shows Rows items.
    int CalcHeight(int Rows);
    // The item height the inner list uses now (never below 1).
    int ItemHeight() const;
    virtual int GetFullItemWidth(int Index, TCanvas* ACanvas);

    // Mirrors the inner list's scroll state into the skinned bars.
    void UpDateScrollBar();
    void CalcRects();
    TspSkinScrollBar* VScrollBar() const;
    TspSkinScrollBar* HScrollBar() const;
    TRect ListRect() const { return FListRect; }
    TRect CaptionButtonRect(int Button) const { return FButtons[Button].R; }

    // Forwarding of the inner list's input; each fires its OnListBox... event.
    virtual void ListBoxMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void ListBoxMouseMove(TShiftState Shift, int X, int Y);
    virtual void ListBoxMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void ListBoxClick();
    virtual void ListBoxDblClick();
    virtual void ListBoxKeyDown(win::WORD& Key, TShiftState Shift);
    virtual void ListBoxKeyUp(win::WORD& Key, TShiftState Shift);
    virtual void ListBoxKeyPress(char& Key);
    virtual void ListBoxEnter() {}
    virtual void ListBoxExit() {}
    // Offered every message of the inner list first; clearing Continue stops it there.
    virtual void ListBoxWProc(TMessage& Message, bool& Continue) {}
    virtual void ListBoxCreateWnd() {}

    void ChangeSkinData() override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Dispatch(TMessage& Message) override;

protected:
    friend class TspListBox;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void GetSkinData() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void DefaultFontChange() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    // A held caption button comes up, its repeat stopped, without its step.
    void CancelPress() override;

    // Draws a subclass's mark at the item's left (a check box) into the item bitmap C of size W x H,
    // moving the text rectangle right of it.
    virtual void DrawItemMark(TCanvas* C, int Index, int W, int H, bool Skin, TRect& TextR) {}
    // The check caption button's own action when no handler is set.
    virtual void CheckButtonAction();
    // Draws item Index of the inner list into its rectangle R on C.
    void DrawItem(TCanvas* C, int Index, const TRect& R, TOwnerDrawState State);
    void PaintListBackground(TCanvas* C, const TRect& R);
    void ListWheel(int Delta);
    bool ListHorizontalKey(win::WORD Key);
    bool Skinned() const { return ControlIndex != -1 && Picture; }

    // The skin's list-box values.
    TRect SItemRect{}, ActiveItemRect{}, FocusItemRect{}, ItemTextRect{}, CaptionRect{};
    int ItemLeftOffset = 0, ItemRightOffset = 0;
    std::string FontName = kspDefaultFontName;
    TFontStyles FontStyle;
    int FontHeight = kspDefaultFontHeight;
    TColor FontColor = 0, ActiveFontColor = 0, FocusFontColor = 0;
    std::string CaptionFontName = kspDefaultFontName;
    TFontStyles CaptionFontStyle;
    int CaptionFontHeight = kspDefaultFontHeight;
    TColor CaptionFontColor = 0;
    TRect SkinButtons[3]{}, ActiveButtons[3]{}, DownButtons[3]{};
    std::string VScrollBarName = "vscrollbar", HScrollBarName = "hscrollbar",
                BothScrollBarName = "bothhscrollbar";
    bool ShowFocus = false;
    TRect DisabledButtonsRect{}, ButtonsArea{};

private:
    struct TCaptionButton {
        TRect R{};
        bool MouseIn = false;
        bool Down = false;
    };
    enum { kUp = 0, kDown = 1, kCheck = 2 };
    void LayOutDefaultButtons();
    void DrawCaption(TCanvas* C, const TRect& R, bool Skin);
    void DrawButton(TCanvas* C, int I);
    void TestActive(int X, int Y);
    bool HoverAllowed() const;
    TNotifyEvent& ButtonEvent(int I);
    void StepSelection(int Direction);
    void RepeatStep();
    void EnsureVBar();
    void EnsureHBar();
    void ApplyBarSkins();
    void BarScroll(TScrollBarKind Kind);
    void SyncItemHeight();
    void PrepareItemFont(TCanvas* C);

    TspListBox* FListBox = nullptr;
    std::unique_ptr<TStringList> FTabWidths;
    std::unique_ptr<TFont> FDefaultCaptionFont;
    std::unique_ptr<TBitmap> FGlyph;
    int FNumGlyphs = 1;
    int FSpacing = 2;
    std::unique_ptr<TspScrollBarHost> FHost;
    std::unique_ptr<TspSkinRepeat> FRepeat;
    TspSkinScrollBar* FVBar = nullptr;
    TspSkinScrollBar* FHBar = nullptr;
    TCaptionButton FButtons[3];
    int FActiveButton = -1, FOldActiveButton = -1, FDownButton = -1;
    int FTimerMode = 0;
    TRect FClientRect{}, FListRect{}, FCaptionRect{};
    bool FSkinChanging = false;
    int FSyncDepth = 0;
    std::string FCaption;
    bool FCaptionMode = false;
    bool FShowCaptionButtons = true;
    TAlignment FAlignment = taLeftJustify;
    int FDefaultCaptionHeight = kListBoxDefaultCaptionHeight;
    int FDefaultItemHeight = kListBoxDefaultItemHeight;
    int FRowCount = 0;
    bool FHorizontalExtent = false;
    TCustomImageList* FImages = nullptr;
    int FImageIndex = -1;
    bool FHovered = false;
};

class TspSkinListBox : public TspSkinCustomListBox {
public:
    using TspSkinCustomListBox::TspSkinCustomListBox;
};
