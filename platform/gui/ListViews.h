// The list view (TCustomListView, TListView) on the "SysListView32" window, the header control
// (THeaderControl) on "SysHeader32", and the older drawn header (THeader). The controls keep their
// columns, items and sections themselves and mirror them into the window, so that they survive a
// new window (RecreateWnd) and can be set up before there is one.
#pragma once

#include "platform/gui/Controls.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/OwnerDraw.h"

#include "platform/core/Strings.h"

#include <memory>
#include <vector>

class TCustomListView;
class TListItems;
class THeaderControl;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TItemChange { ctText, ctImage, ctState };
enum TDisplayCode { drBounds, drIcon, drLabel, drSelectBounds };

// ---- columns -------------------------------------------------------------------------------------

class TListColumn : public TCollectionItem {
public:
    explicit TListColumn(TCollection* Collection);
    std::string Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    // The width on screen (the user may have dragged it).
    int Width() const;
    void SetWidth(int Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    // Sized to the widest of its texts and its caption whenever the items change.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    // Limits of Width (0: none).
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int Value);
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value);
    std::string DisplayName() const override { return FCaption; }
    void Assign(TPersistent* Source) override;

private:
    friend class TCustomListView;
    TCustomListView* ListView() const;
    int Clamp(int Value) const;
    std::string FCaption;
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = false;
    int FImageIndex = -1;
    int FMinWidth = 0;
    int FMaxWidth = 0;
};

class TListColumns : public TCollection {
public:
    explicit TListColumns(TCustomListView* AOwner);
    TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }
    TListColumn* Items(int Index) const { return static_cast<TListColumn*>(TCollection::Items(Index)); }
    TListColumn* operator[](int Index) const { return Items(Index); }
    TCustomListView* Owner() const { return FOwner; }
    TPersistent* GetOwner() override;
    void Update(TCollectionItem* Item) override;

protected:
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
    friend class TListColumn;
    TCustomListView* FOwner;
    // The item whose constructor is still running: only its base part exists yet.
    TCollectionItem* FAdding = nullptr;
};

// ---- items ---------------------------------------------------------------------------------------

class TListItem : public TPersistent {
public:
    explicit TListItem(TListItems* AOwner);
    ~TListItem() override;
    TListItems* Owner() const { return FOwner; }
    TCustomListView* ListView() const;
    int Index() const { return FIndex; }

    std::string Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    // The texts of the columns after the first; changes show at once.
    TStrings* SubItems() const { return FSubItems.get(); }
    void* Data() const { return FData; }
    void SetData(void* Value) { FData = Value; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    bool Selected() const;
    void SetSelected(bool Value);
    bool Focused() const;
    void SetFocused(bool Value);
    // The check box of a list with Checkboxes.
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);

    TRect DisplayRect(TDisplayCode Code) const;
    void MakeVisible(bool PartialOK);
    // Draws the item again.
    void Update();
    void Delete();
    void Assign(TPersistent* Source) override;

private:
    friend class TListItems;
    friend class TCustomListView;
    bool State(win::UINT Bit) const;
    void SetState(win::UINT Bit, bool Value);
    void SubItemsChanged(TObject*);
    TListItems* FOwner;
    int FIndex = -1;
    std::string FCaption;
    std::unique_ptr<TStringList> FSubItems;
    // What the sub-items were when last given to the window, to send only what changed.
    std::vector<std::string> FShownSubItems;
    void* FData = nullptr;
    int FImageIndex = -1;
    win::UINT FState = 0; // kept while there is no window
    bool FChecked = false;
};

class TListItems : public TPersistent {
public:
    explicit TListItems(TCustomListView* AOwner);
    ~TListItems() override;
    TCustomListView* Owner() const { return FOwner; }
    int Count() const { return static_cast<int>(FItems.size()); }
    // EListError for an index outside the items.
    TListItem* Item(int Index) const;
    TListItem* operator[](int Index) const { return Item(Index); }
    TListItem* Add();
    TListItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    int IndexOf(const TListItem* Value) const;
    // Changes inside are drawn once, at the last EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    void Assign(TPersistent* Source) override;

private:
    friend class TCustomListView;
    friend class TListItem;
    void Renumber(int From);
    TCustomListView* FOwner;
    std::vector<std::unique_ptr<TListItem>> FItems;
    int FUpdateCount = 0;
};

// ---- the list view -------------------------------------------------------------------------------

using TLVChangeEvent = std::function<void(TObject* Sender, TListItem* Item, TItemChange Change)>;
using TLVChangingEvent =
    std::function<void(TObject* Sender, TListItem* Item, TItemChange Change, bool& AllowChange)>;
using TLVSelectItemEvent = std::function<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVColumnClickEvent = std::function<void(TObject* Sender, TListColumn* Column)>;
using TLVDrawItemEvent =
    std::function<void(TCustomListView* Sender, TListItem* Item, TRect Rect, TOwnerDrawState State)>;
using TLVDeletedEvent = std::function<void(TObject* Sender, TListItem* Item)>;

class TCustomListView : public TWinControl {
public:
    explicit TCustomListView(TComponent* AOwner);
    ~TCustomListView() override;

    TListColumns* Columns() const { return FColumns.get(); }
    TListItems* Items() const { return FItems.get(); }
    TCanvas* Canvas() { return FCanvas.get(); }

    TViewStyle ViewStyle() const { return FViewStyle; }
    void SetViewStyle(TViewStyle Value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    // The whole row shows the selection and takes clicks (report view).
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool Value);
    // Captions cannot be edited in place (the list view does not edit them either way).
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    // False keeps the selection shown while the list has no focus.
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    // Report rows are drawn by OnDrawItem (DrawItem).
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool Value);
    bool ShowColumnHeaders() const { return FShowColumnHeaders; }
    void SetShowColumnHeaders(bool Value);
    // Clicks on column captions press them and report OnColumnClick.
    bool ColumnClick() const { return FColumnClick; }
    void SetColumnClick(bool Value);
    // Columns follow a divider while it is dragged, not only when it is let go.
    bool FullDrag() const { return FFullDrag; }
    void SetFullDrag(bool Value);
    bool Checkboxes() const { return FCheckboxes; }
    void SetCheckboxes(bool Value);
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TCustomImageList* LargeImages() const { return FLargeImages; }
    void SetLargeImages(TCustomImageList* Value);
    TCustomImageList* SmallImages() const { return FSmallImages; }
    void SetSmallImages(TCustomImageList* Value);
    win::LRESULT Send(win::UINT Msg, win::WPARAM W, win::LPARAM L);

    // The item at a client point, null over none.
    TListItem* GetItemAt(int X, int Y);
    // The first item shown (report and list views), null without items.
    TListItem* TopItem();
    // Rows that fit in report view (items of whole columns in the list style).
    int VisibleRowCount();
    // Pixels; report view moves in whole rows.
    void Scroll(int DX, int DY);
    // Draws items First..Last again at once.
    void UpdateItems(int FirstIndex, int LastIndex);
    int SelCount();
    // The first selected item; setting it selects that one alone (null clears the selection).
    TListItem* Selected();
    void SetSelected(TListItem* Value);
    TListItem* ItemFocused();
    void SetItemFocused(TListItem* Value);
    void SelectAll();
    void ClearSelection();
    // The next item after StartItem (null: from the top) that is selected.
    TListItem* GetNextSelected(TListItem* StartItem);

    TLVChangeEvent OnChange;
    TLVChangingEvent OnChanging;
    TLVSelectItemEvent OnSelectItem;
    TLVColumnClickEvent OnColumnClick;
    TLVDrawItemEvent OnDrawItem;
    TLVDeletedEvent OnDeletion;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    // An item changed (text, image or state), after the window took the change.
    virtual void Change(TListItem* Item, int Change);
    virtual bool CanChange(TListItem* Item, int Change);
    virtual void DoSelectItem(TListItem* Item, bool Selected);
    virtual void ColClick(TListColumn* Column);
    virtual void DrawItem(TListItem* Item, const TRect& Rect, TOwnerDrawState State);
    virtual void Delete(TListItem* Item);

private:
    friend class TListItem;
    friend class TListItems;
    friend class TListColumn;
    friend class TListColumns;
    // The window's copies of the columns and items, made again from the control's.
    void PushColumn(int Index, bool Insert);
    void PushItem(TListItem* Item);
    void PushStyles();
    void AutoSizeColumns();
    void ImageListChange(TObject*);
    void HandleNotify(TMessage& Message);
    void HandleDrawItem(TMessage& Message);
    TListItem* ItemOf(win::LPARAM Param) const { return reinterpret_cast<TListItem*>(Param); }
    bool Updating() const { return FItems->FUpdateCount > 0; }

    std::unique_ptr<TListColumns> FColumns;
    std::unique_ptr<TListItems> FItems;
    std::unique_ptr<TControlCanvas> FCanvas;
    TViewStyle FViewStyle = vsIcon;
    bool FMultiSelect = false;
    bool FRowSelect = false;
    bool FReadOnly = false;
    bool FHideSelection = true;
    bool FOwnerDraw = false;
    bool FShowColumnHeaders = true;
    bool FColumnClick = true;
    bool FFullDrag = false;
    bool FCheckboxes = false;
    TFormBorderStyle FBorderStyle = bsSingle;
    TCustomImageList* FLargeImages = nullptr;
    TCustomImageList* FSmallImages = nullptr;
    std::unique_ptr<TChangeLink> FLargeLink;
    std::unique_ptr<TChangeLink> FSmallLink;
    // Items being given to a new window do not count as user changes.
    bool FPushing = false;
    bool FDestroying = false;
};

class TListView : public TCustomListView {
public:
    using TCustomListView::TCustomListView;
};

// ---- the header control --------------------------------------------------------------------------

enum THeaderSectionStyle { hsText, hsOwnerDraw };
enum THeaderStyle { hsButtons, hsFlat };

class THeaderSection : public TCollectionItem {
public:
    explicit THeaderSection(TCollection* Collection);
    std::string Text() const { return FText; }
    void SetText(const std::string& Value);
    // The width on screen (the user may have dragged it), kept within MinWidth..MaxWidth.
    int Width() const;
    void SetWidth(int Value);
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int Value);
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    THeaderSectionStyle Style() const { return FStyle; }
    void SetStyle(THeaderSectionStyle Value);
    // A click on the section reaches OnSectionClick.
    bool AllowClick() const { return FAllowClick; }
    void SetAllowClick(bool Value) { FAllowClick = Value; }
    // Edges from the widths of the sections before it.
    int Left() const;
    int Right() const { return Left() + Width(); }
    std::string DisplayName() const override { return FText; }
    void Assign(TPersistent* Source) override;

private:
    friend class THeaderControl;
    friend class THeaderSections;
    THeaderControl* HeaderControl() const;
    int Clamp(int Value) const;
    std::string FText;
    int FWidth = 50;
    int FMinWidth = 0;
    int FMaxWidth = 10000;
    TAlignment FAlignment = taLeftJustify;
    int FImageIndex = -1;
    THeaderSectionStyle FStyle = hsText;
    bool FAllowClick = true;
};

class THeaderSections : public TCollection {
public:
    explicit THeaderSections(THeaderControl* AOwner);
    THeaderSection* Add() { return static_cast<THeaderSection*>(TCollection::Add()); }
    THeaderSection* Items(int Index) const { return static_cast<THeaderSection*>(TCollection::Items(Index)); }
    THeaderSection* operator[](int Index) const { return Items(Index); }
    TPersistent* GetOwner() override;
    void Update(TCollectionItem* Item) override;

protected:
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
    friend class THeaderSection;
    THeaderControl* FOwner;
    // The item whose constructor is still running: only its base part exists yet.
    TCollectionItem* FAdding = nullptr;
};

using TDrawSectionEvent = std::function<void(THeaderControl* HeaderControl, THeaderSection* Section,
                                             const TRect& Rect, bool Pressed)>;
using TSectionNotifyEvent = std::function<void(THeaderControl* HeaderControl, THeaderSection* Section)>;

class THeaderControl : public TWinControl {
public:
    explicit THeaderControl(TComponent* AOwner);
    ~THeaderControl() override;
    THeaderSections* Sections() const { return FSections.get(); }
    TCanvas* Canvas() { return FCanvas.get(); }
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    THeaderStyle Style() const { return FStyle; }
    void SetStyle(THeaderStyle Value);
    bool HotTrack() const { return FHotTrack; }
    void SetHotTrack(bool Value);
    // Sections follow a divider while it is dragged, not only when it is let go.
    bool FullDrag() const { return FFullDrag; }
    void SetFullDrag(bool Value);
    bool DragReorder() const { return FDragReorder; }
    void SetDragReorder(bool Value);

    TDrawSectionEvent OnDrawSection;
    TSectionNotifyEvent OnSectionClick;
    TSectionNotifyEvent OnSectionResize;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    // The native owner-draw request for an hsOwnerDraw section.
    virtual void DrawSection(THeaderSection* Section, const TRect& Rect, bool Pressed);
    virtual void SectionClick(THeaderSection* Section);
    virtual void SectionResize(THeaderSection* Section);

private:
    friend class THeaderSection;
    friend class THeaderSections;
    void PushSections();
    void ImageListChange(TObject*);
    std::unique_ptr<THeaderSections> FSections;
    std::unique_ptr<TControlCanvas> FCanvas;
    TCustomImageList* FImages = nullptr;
    std::unique_ptr<TChangeLink> FImageChangeLink;
    THeaderStyle FStyle = hsButtons;
    bool FDestroying = false;
    // Sections being given to the window: their widths are no user's resize.
    bool FPushing = false;
    bool FHotTrack = false;
    bool FFullDrag = true;
    bool FDragReorder = false;
};

// ---- the older header ----------------------------------------------------------------------------

using TSectionEvent = std::function<void(TObject* Sender, int ASection, int AWidth)>;

// A drawn row of sections named by Sections, with widths the user drags at their right edges.
class THeader : public TCustomControl {
public:
    explicit THeader(TComponent* AOwner);
    ~THeader() override;
    TStrings* Sections() const { return FSections.get(); }
    // The width of section Index (a section without a set width keeps the default).
    int SectionWidth(int Index) const;
    void SetSectionWidth(int Index, int Value);
    bool AllowResize = true;
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TSectionEvent OnSizing;
    TSectionEvent OnSized;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // A section's sizing ends at the width it reached, as a release ends it.
    void CancelPress() override;
    void Dispatch(TMessage& Message) override;

private:
    // The section whose right edge is under X (within the grip), or -1.
    int DividerAt(int X) const;
    std::unique_ptr<TStringList> FSections;
    std::vector<int> FWidths;
    TFormBorderStyle FBorderStyle = bsSingle;
    int FSizing = -1;
    int FSizingOffset = 0;
};

// The width a section of THeader has until one is set.
constexpr int kHeaderDefaultSectionWidth = 64;
