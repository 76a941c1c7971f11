#pragma once
// The rich item lists (the office list box, its drop-down, the link bar and the horizontal list): an
// owned collection of items laid out one after another along one axis inside an items area, an owned
// skinned scroll bar that exists only while the items overflow the area, the selection with its item
// events, the key moves and the mouse tracking. Descendants draw the items.

#include "skin/bases/SkinControl.h"

#include <functional>
#include <string>

class TCanvas;
class TCustomImageList;
class TspSkinItemList;
class TspSkinScrollBar;
class TspDataSkinListBox;

inline constexpr int kItemListScrollBarSize = 19;
inline constexpr TColor kItemListDisabledColor = 0x808080;
// The unskinned list keeps this much between its edge and the items.
inline constexpr int kItemListPlainInset = 2;

// Owner drawing of an item: the canvas, the item's index and the rectangle for its content.
using TspDrawSkinOfficeItemEvent = std::function<void(TCanvas* Cnvs, int Index, const TRect& TextRct)>;

// An item of a rich list. Every setter tells the list, which repaints and updates its scroll bar.
class TspSkinRichItem : public TCollectionItem {
public:
    explicit TspSkinRichItem(TCollection* Collection);

    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    // Fired with the list as Sender when the item becomes the list's ItemIndex.
    TNotifyEvent OnClick;
    void* Data = nullptr;
    void SetData(void* Value) { Data = Value; }

    void Assign(TPersistent* Source) override;

    // Group headers exist only in the vertical lists.
    bool IsHeader() const { return FHeader; }

    // The list's layout: the rect in control coordinates (scroll offset applied), shown or not, and
    // whether it is the selected one.
    TRect ItemRect{};
    bool IsVisible = false;
    bool Active = false;

protected:
    void SetHeaderFlag(bool Value);
    bool FHeader = false;

private:
    int FImageIndex = -1;
    std::string FCaption;
    bool FEnabled = true;
};

// The owned collection: any change repaints the list and updates its scroll information.
class TspSkinRichItems : public TOwnedCollection {
public:
    TspSkinRichItems(TspSkinItemList* AList, TItemFactory Factory);
    TspSkinRichItem* Item(int Index) const { return static_cast<TspSkinRichItem*>(Items(Index)); }
    TspSkinItemList* List() const { return FList; }
    void Update(TCollectionItem* Item) override;

protected:
    void Added(TCollectionItem* Item) override;
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
    TspSkinItemList* FList;
};

enum class TspItemAxis { Vertical, Horizontal };

class TspSkinItemList : public TspSkinCustomControl {
public:
    ~TspSkinItemList() override;

    TspSkinRichItems* ListItems() const { return FItems; }
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    int ItemIndex() const { return FItemIndex; }
    bool MouseMoveChangeIndex = false;
    TspDrawSkinOfficeItemEvent OnDrawItem;
    TNotifyEvent OnItemClick;
    TColor DisabledColor() const { return FDisabledColor; }

    // ---- selection ------------------------------------------------------------------------------
    // Selects item I, scrolls it into view and fires its OnClick, then OnItemClick. -1 clears the
    // selection; an index past the last item is ignored (kept for Loaded while the form is read).
    virtual void SetItemIndex(int I);
    // Selects item I and scrolls it into view without any event (-1 clears).
    virtual void SetItemActive(int I);
    // The enabled item under the point (right and bottom edges excluded), -1 when none.
    int ItemAtPos(int X, int Y) const;
    // An item the keys and clicks may choose: enabled and not a header.
    bool Selectable(int I) const;

    // The pointer at (X, Y) over the list, pressed or hot-tracking: the row under it takes the
    // highlight, without events.
    void TrackPointer(int X, int Y);

    // ---- layout and scrolling -------------------------------------------------------------------
    void CalcItemRects();
    TRect ItemsRect() const { return FItemsRect; }
    int ScrollOffset() const { return FScrollOffset; }
    void ScrollToItem(int I);
    void Scroll(int Offset);
    void GetScrollInfo(int& Min, int& Max, int& Position, int& Page);
    void UpdateScrollInfo();
    void ShowScrollbar();
    void HideScrollBar();
    void AdjustScrollBar();
    TspSkinScrollBar* ScrollBar() const { return FScrollBar; }

    // The extent along the axis that shows min(Count, item count) items of the ordinary size.
    int CalcExtent(int Count);

    // ---- key moves ------------------------------------------------------------------------------
    void FindUp();
    void FindDown();
    void FindPageUp();
    void FindPageDown();

    // Draws item I at its rect; the list's painting calls it for every visible item.
    virtual void DrawItem(int I, TCanvas* Cnvs) = 0;

    void ChangeSkinData() override;
    void Dispatch(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The collection changed: lay out, repaint and update the scroll bar.
    void ItemsChanged();

protected:
    using TItemsMaker = std::function<TspSkinRichItems*(TspSkinItemList* List)>;
    TspSkinItemList(TComponent* AOwner, TspItemAxis Axis, const TItemsMaker& MakeItems);

    // The extent of an ordinary item along the axis; values below 1 are refused.
    int ItemSize() const { return FItemSize; }
    bool SetItemSize(int Value);
    // For descendants with selection rules of their own.
    void StoreItemIndex(int I) { FItemIndex = I; }
    void MarkActive(int I);
    void FireItemEvents(int I);
    // How far an item's row starts right of the items area's left edge.
    virtual int RowIndent(int I) const { return 0; }
    // The list's own keys, wheel and focus on click (a link bar has none of them).
    bool ListInput = true;
    // A header row from the skin's "menuheader" description, else its "label"; nothing without either.
    void SkinDrawHeader(TCanvas* C, const TRect& Row, const std::string& Caption, bool Bold);
    // The extent of a header along the axis.
    virtual int HeaderSize() const { return FItemSize; }
    // The list's own items area: the real client rect with a description, else inset by 2.
    TRect BaseArea();
    bool HasDescription() const { return ControlIndex != -1; }
    bool ListFocused();

    // ---- drawing helpers shared by the lists ----------------------------------------------------
    static TRect Shrunk(const TRect& R, int D) {
        return TRect{R.Left + D, R.Top + D, R.Right - D, R.Bottom - D};
    }
    static void ClipTo(TCanvas* C, const TRect& R);
    static void DrawCaption(TCanvas* C, const std::string& S, TRect& R, unsigned Flags);
    // The skin's "listbox" description, whatever SkinDataName says; null without one.
    const TspDataSkinListBox* ListDescription() const;
    // The font of an item drawn from D: the description's or the default font, coloured for an item
    // enabled or not.
    void SetItemFont(TCanvas* C, const TspDataSkinListBox* D, bool ItemEnabled);
    // The selected item's piece ("focusitemrect" while focused, else "activeitemrect") stretched to
    // Cell, with Content drawn over it in the matching font colour into R = the piece inset by 2.
    // False when the description has no picture.
    bool DrawActiveSkinItem(TCanvas* C, const TspDataSkinListBox* D, const TRect& Cell, bool ItemEnabled,
                            const std::function<void(TCanvas*, const TRect&)>& Content);

    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CancelPress() override { FPressed = false; }
    void Loaded() override;

    TColor FDisabledColor = kItemListDisabledColor;

private:
    int Lo(const TRect& R) const { return FAxis == TspItemAxis::Vertical ? R.Top : R.Left; }
    int Hi(const TRect& R) const { return FAxis == TspItemAxis::Vertical ? R.Bottom : R.Right; }
    int Extent() const { return FAxis == TspItemAxis::Vertical ? Height() : Width(); }
    void DrawItems(TBitmap* B);
    // The page move's choice among Start..End (Step +1 or -1), -1 when nothing is selectable.
    int PageChoice(int Start, int End, int Step) const;
    void Resized();
    void SBChange(TObject* Sender);

    TspItemAxis FAxis;
    TspSkinRichItems* FItems;
    TCustomImageList* FImages = nullptr;
    TspSkinScrollBar* FScrollBar = nullptr;
    int FItemIndex = -1;
    int FItemSize = 30;
    TRect FItemsRect{};
    int FContentEnd = 0;     // the unscrolled end of the last item
    int FLastVisibleEnd = 0; // the end of the last visible item
    int FScrollOffset = 0;
    int FOldExtent = -1;
    bool FPressed = false;
    int FTrackedItem = -1;
    bool FFocusing = false;
};
