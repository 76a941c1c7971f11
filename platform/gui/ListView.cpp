// TCustomListView: the class library's side of the "SysListView32" window. Items are numbered by
// their place in TListItems, which is also their place in the window; the window holds the
// selection and focus while it exists, the items hold them otherwise.
#include "platform/gui/ControlsInternal.h"
#include "platform/gui/ListViews.h"
#include "platform/gui/NativeListView.h"

#include "platform/gdi/Color.h"
#include "platform/win/Paint.h"

#include <algorithm>

using namespace win;

namespace {

int FormatOf(TAlignment A) {
    switch (A) {
    case taRightJustify:
        return LVCFMT_RIGHT;
    case taCenter:
        return LVCFMT_CENTER;
    default:
        return LVCFMT_LEFT;
    }
}

// A notice can carry several bits but is reported as one kind: state wins over image, and anything
// else counts as text.
int ChangeKind(UINT Changed) {
    if (Changed & LVIF_STATE) return ctState;
    if (Changed & LVIF_IMAGE) return ctImage;
    return ctText;
}

// The state image of a check box: 1 clear, 2 checked.
UINT CheckState(bool Checked) {
    // The index sits in the state image bits of an item's state: 1 gives 0x1000 and 2 gives
    // 0x2000.
    return INDEXTOSTATEIMAGEMASK(Checked ? 2 : 1);
}

} // namespace

// ---- TListColumn -----------------------------------------------------------------------------------

TListColumn::TListColumn(TCollection* Collection) : TCollectionItem(Collection) {
    if (auto* Cols = dynamic_cast<TListColumns*>(Collection)) {
        // Now that the column's own fields exist, FAdding is cleared so that Update no longer
        // skips this column and sends its values over the blank one that Notify inserted.
        Cols->FAdding = nullptr;
        Cols->Update(this);
    }
}

TCustomListView* TListColumn::ListView() const {
    auto* Cols = dynamic_cast<TListColumns*>(Collection());
    return Cols ? Cols->Owner() : nullptr;
}

// A maximum of 0 means no upper limit. The minimum is applied last and so wins: with minimum 50
// and maximum 40, a Value of 100 becomes 40 and then 50.
int TListColumn::Clamp(int Value) const {
    if (FMaxWidth > 0) Value = std::min(Value, FMaxWidth);
    return std::max(Value, FMinWidth);
}

// In report view the window is asked, because the user can drag a column to a width that FWidth
// does not know of. Otherwise the stored width answers.
int TListColumn::Width() const {
    TCustomListView* Lv = ListView();
    if (Lv && Lv->HandleAllocated() && Lv->ViewStyle() == vsReport)
        return static_cast<int>(Lv->Send(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(Index()), 0));
    return FWidth;
}

void TListColumn::SetCaption(const std::string& Value) {
    if (gui_detail::Store(FCaption, Value)) Changed(false);
}
// Changed runs even when FWidth already equals the new value, since the width in the window may
// have been dragged away from it.
void TListColumn::SetWidth(int Value) {
    FWidth = Clamp(Value);
    Changed(false);
}
void TListColumn::SetAlignment(TAlignment Value) {
    if (gui_detail::Store(FAlignment, Value)) Changed(false);
}
void TListColumn::SetAutoSize(bool Value) {
    if (!gui_detail::Store(FAutoSize, Value)) return;
    if (TCustomListView* Lv = ListView()) Lv->AutoSizeColumns();
}
void TListColumn::SetImageIndex(int Value) {
    if (gui_detail::Store(FImageIndex, Value)) Changed(false);
}
// Setting the current width again puts it through Clamp with the new limit. Negative limits become
// 0.
void TListColumn::SetMinWidth(int Value) {
    FMinWidth = std::max(0, Value);
    SetWidth(Width());
}
void TListColumn::SetMaxWidth(int Value) {
    FMaxWidth = std::max(0, Value);
    SetWidth(Width());
}

// Fields are written directly and sent with one Changed at the end. The width comes from Width(),
// so a source column the user has dragged is copied as it looks now.
void TListColumn::Assign(TPersistent* Source) {
    auto* C = dynamic_cast<TListColumn*>(Source);
    if (!C) return TCollectionItem::Assign(Source);
    FCaption = C->FCaption;
    FWidth = C->Width();
    FAlignment = C->FAlignment;
    FAutoSize = C->FAutoSize;
    FImageIndex = C->FImageIndex;
    FMinWidth = C->FMinWidth;
    FMaxWidth = C->FMaxWidth;
    Changed(false);
}

// ---- TListColumns ----------------------------------------------------------------------------------

TListColumns::TListColumns(TCustomListView* AOwner) : TCollection(ItemClass<TListColumn>()), FOwner(AOwner) {}

TPersistent* TListColumns::GetOwner() {
    return FOwner;
}

void TListColumns::Notify(TCollectionItem* Item, TCollectionNotification Action) {
    // Without a window there is nothing to keep in step: CreateWnd inserts the columns that exist
    // when the window is made.
    if (FOwner->FDestroying || !FOwner->HandleAllocated()) return;
    if (Action == cnAdded) {
        // Only the base part of Item exists here: the window gets a blank column now and the
        // column's own values once it is made.
        FAdding = Item;
        LVCOLUMN C;
        C.mask = LVCF_WIDTH;
        C.cx = 0;
        FOwner->Send(LVM_INSERTCOLUMN, static_cast<WPARAM>(Item->Index()), reinterpret_cast<LPARAM>(&C));
    } else if (Action == cnExtracting) {
        FOwner->Send(LVM_DELETECOLUMN, static_cast<WPARAM>(Item->Index()), 0);
    }
}

// A null Item means that any column may have changed, so they are all sent again. The column in
// FAdding is skipped either way, because PushColumn would read fields that are not constructed
// yet.
void TListColumns::Update(TCollectionItem* Item) {
    if (FOwner->FDestroying || !FOwner->HandleAllocated()) return;
    if (Item) {
        if (Item != FAdding) FOwner->PushColumn(Item->Index(), false);
        return;
    }
    for (int I = 0; I < Count(); ++I)
        if (TCollection::Items(I) != FAdding) FOwner->PushColumn(I, false);
}

// ---- TListItem -------------------------------------------------------------------------------------

TListItem::TListItem(TListItems* AOwner) : FOwner(AOwner), FSubItems(std::make_unique<TStringList>()) {
    // Edits to the string list reach the window through this handler, so callers change the
    // sub-items without telling the item.
    FSubItems->OnChange = [this](TObject* S) { SubItemsChanged(S); };
}

TListItem::~TListItem() = default;

TCustomListView* TListItem::ListView() const {
    return FOwner ? FOwner->Owner() : nullptr;
}

namespace {
// Decides where an item's state lives. While this is true, setters send messages and State asks
// the window; otherwise they work on the item's own fields, which PushItem sends later.
bool Live(const TListItem* Item) {
    TCustomListView* Lv = Item->ListView();
    return Lv && Lv->HandleAllocated() && Item->Index() >= 0;
}
} // namespace

// With a window, a change that OnChanging refuses leaves the item as it was.
void TListItem::SetCaption(const std::string& Value) {
    if (!Live(this)) {
        FCaption = Value;
        return;
    }
    LVITEM It;
    It.mask = LVIF_TEXT;
    It.iItem = FIndex;
    It.pszText = const_cast<char*>(Value.c_str());
    // The message returns 0 when HandleNotify vetoed the change, and FCaption then keeps matching
    // what the window shows.
    if (ListView()->Send(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&It))) FCaption = Value;
}

// Compares the list with what was last sent and sends the cells that differ. Shown {a, b, c}
// against a new {a, x} sends "x" for the second cell and an empty text for the third.
void TListItem::SubItemsChanged(TObject*) {
    std::vector<std::string> Now;
    Now.reserve(static_cast<size_t>(FSubItems->Count()));
    for (int I = 0; I < FSubItems->Count(); ++I)
        Now.push_back(FSubItems->Get(I));
    if (Live(this)) {
        // The longer of the two lists sets the range, so that cells whose strings were removed are
        // blanked.
        size_t N = std::max(Now.size(), FShownSubItems.size());
        for (size_t I = 0; I < N; ++I) {
            const std::string Text = I < Now.size() ? Now[I] : std::string();
            const std::string Shown = I < FShownSubItems.size() ? FShownSubItems[I] : std::string();
            if (Text == Shown) continue;
            LVITEM It;
            It.iSubItem = static_cast<int>(I) + 1;
            It.pszText = const_cast<char*>(Text.c_str());
            ListView()->Send(LVM_SETITEMTEXT, static_cast<WPARAM>(FIndex), reinterpret_cast<LPARAM>(&It));
        }
    }
    FShownSubItems = std::move(Now);
}

// Works as SetCaption does: the field follows only if the window accepted the change.
void TListItem::SetImageIndex(int Value) {
    if (!Live(this)) {
        FImageIndex = Value;
        return;
    }
    LVITEM It;
    It.mask = LVIF_IMAGE;
    It.iItem = FIndex;
    It.iImage = Value;
    if (ListView()->Send(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&It))) FImageIndex = Value;
}

bool TListItem::State(UINT Bit) const {
    // FState is not kept up to date while a window exists. DestroyWnd fills it from the window
    // just before that goes.
    if (Live(this)) return ListView()->Send(LVM_GETITEMSTATE, static_cast<WPARAM>(FIndex), Bit) != 0;
    return FState & Bit;
}

void TListItem::SetState(UINT Bit, bool Value) {
    if (!Live(this)) {
        FState = Value ? (FState | Bit) : (FState & ~Bit);
        return;
    }
    LVITEM It;
    It.state = Value ? Bit : 0;
    // The mask limits the message to this one bit, so selecting an item leaves its focus and check
    // box alone.
    It.stateMask = Bit;
    ListView()->Send(LVM_SETITEMSTATE, static_cast<WPARAM>(FIndex), reinterpret_cast<LPARAM>(&It));
}

bool TListItem::Selected() const {
    return State(LVIS_SELECTED);
}
void TListItem::SetSelected(bool Value) {
    SetState(LVIS_SELECTED, Value);
}
bool TListItem::Focused() const {
    return State(LVIS_FOCUSED);
}
void TListItem::SetFocused(bool Value) {
    SetState(LVIS_FOCUSED, Value);
}

// Unlike selection and focus, the check is kept in the item even with a window, because PushItem
// builds the state image from FChecked.
void TListItem::SetChecked(bool Value) {
    FChecked = Value;
    if (!Live(this)) return;
    LVITEM It;
    It.state = CheckState(Value);
    It.stateMask = LVIS_STATEIMAGEMASK;
    ListView()->Send(LVM_SETITEMSTATE, static_cast<WPARAM>(FIndex), reinterpret_cast<LPARAM>(&It));
}

TRect TListItem::DisplayRect(TDisplayCode Code) const {
    if (!Live(this)) return TRect();
    RECT R{};
    // LVM_GETITEMRECT reads the wanted part of the item from the left field and then overwrites
    // the whole rectangle. Code is passed as it is, so the values of TDisplayCode have to match
    // the LVIR_ constants.
    R.left = static_cast<int>(Code);
    ListView()->Send(LVM_GETITEMRECT, static_cast<WPARAM>(FIndex), reinterpret_cast<LPARAM>(&R));
    return TRect(R.left, R.top, R.right, R.bottom);
}

void TListItem::MakeVisible(bool PartialOK) {
    if (Live(this)) ListView()->Send(LVM_ENSUREVISIBLE, static_cast<WPARAM>(FIndex), PartialOK);
}

void TListItem::Update() {
    if (Live(this)) ListView()->Send(LVM_UPDATE, static_cast<WPARAM>(FIndex), 0);
}

// The list owns the item and destroys it in this call, so neither this object nor pointers to it
// may be used afterwards.
void TListItem::Delete() {
    if (FOwner) FOwner->Delete(FIndex);
}

// Goes through the setters, so an item already in the window is updated there too. Selection and
// focus are not copied.
void TListItem::Assign(TPersistent* Source) {
    auto* Other = dynamic_cast<TListItem*>(Source);
    if (!Other) return TPersistent::Assign(Source);
    SetCaption(Other->FCaption);
    FData = Other->FData;
    SetImageIndex(Other->FImageIndex);
    SetChecked(Other->FChecked);
    FSubItems->Assign(Other->FSubItems.get());
}

// ---- TListItems ------------------------------------------------------------------------------------

TListItems::TListItems(TCustomListView* AOwner) : FOwner(AOwner) {}

TListItems::~TListItems() = default;

TListItem* TListItems::Item(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FItems[static_cast<size_t>(Index)].get();
}

// Keeps FIndex equal to the item's place in FItems. Messages to the window use FIndex as the row
// number, so this has to follow each insertion or removal in the middle.
void TListItems::Renumber(int From) {
    for (int I = std::max(0, From); I < Count(); ++I)
        FItems[static_cast<size_t>(I)]->FIndex = I;
}

TListItem* TListItems::Add() {
    return Insert(Count());
}

// Index may equal Count(), which appends. The items are held by pointer, so the address given to
// the window as the row's data stays valid when FItems grows.
TListItem* TListItems::Insert(int Index) {
    if (Index < 0 || Index > Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    auto Made = std::make_unique<TListItem>(this);
    TListItem* Item = Made.get();
    FItems.insert(FItems.begin() + Index, std::move(Made));
    // Must come before PushItem, which inserts the row at the item's FIndex.
    Renumber(Index);
    if (FOwner->HandleAllocated()) FOwner->PushItem(Item);
    return Item;
}

// The order matters. The handler is told while the item is still whole and in place, then the
// window drops the row that points at the item, and only then is the item freed and the rest
// renumbered.
void TListItems::Delete(int Index) {
    TListItem* Item = this->Item(Index);
    FOwner->Delete(Item);
    if (FOwner->HandleAllocated()) FOwner->Send(LVM_DELETEITEM, static_cast<WPARAM>(Index), 0);
    FItems.erase(FItems.begin() + Index);
    Renumber(Index);
}

// Follows the order of Delete for the whole list: announce each item, empty the window, then free
// the items. An empty list sends nothing.
void TListItems::Clear() {
    if (FItems.empty()) return;
    for (auto& Item : FItems)
        FOwner->Delete(Item.get());
    if (FOwner->HandleAllocated()) FOwner->Send(LVM_DELETEALLITEMS, 0, 0);
    FItems.clear();
}

int TListItems::IndexOf(const TListItem* Value) const {
    // Reads the stored number instead of searching. Null and items of another list give -1.
    return Value && Value->FOwner == this ? Value->FIndex : -1;
}

// Calls nest: only the outermost one turns redrawing off, and only the matching EndUpdate turns it
// on again.
void TListItems::BeginUpdate() {
    if (FUpdateCount++ == 0 && FOwner->HandleAllocated()) FOwner->Send(WM_SETREDRAW, FALSE, 0);
}

void TListItems::EndUpdate() {
    // A call without a BeginUpdate is ignored, so the count cannot go below zero.
    if (FUpdateCount == 0 || --FUpdateCount > 0) return;
    if (FOwner->HandleAllocated()) FOwner->Send(WM_SETREDRAW, TRUE, 0);
    // AutoSizeColumns does nothing during an update, so the sizing it skipped is made up for here,
    // once for the whole batch.
    FOwner->AutoSizeColumns();
}

// Each new item is added blank and then filled by its own Assign. The update bracket keeps the
// window from redrawing for each step.
void TListItems::Assign(TPersistent* Source) {
    auto* Other = dynamic_cast<TListItems*>(Source);
    if (!Other) return TPersistent::Assign(Source);
    BeginUpdate();
    Clear();
    for (auto& Item : Other->FItems)
        Add()->Assign(Item.get());
    EndUpdate();
}

// ---- TCustomListView -------------------------------------------------------------------------------

TCustomListView::TCustomListView(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 250;
    FHeight = 150;
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    ControlStyle = TControlStyle{csDoubleClicks, csReflector};
    FColumns = std::make_unique<TListColumns>(this);
    FItems = std::make_unique<TListItems>(this);
    FCanvas = std::make_unique<TControlCanvas>(this);
    FLargeLink = std::make_unique<TChangeLink>();
    FSmallLink = std::make_unique<TChangeLink>();
    // Both links lead to the same handler, which sends both image lists again whichever one
    // changed.
    FLargeLink->OnChange = [this](TObject* S) { ImageListChange(S); };
    FSmallLink->OnChange = [this](TObject* S) { ImageListChange(S); };
}

TCustomListView::~TCustomListView() {
    // Set before the window goes: from here on no OnDeletion is raised, column changes are not
    // sent, and DestroyWnd does not save widths and states.
    FDestroying = true;
    // The window goes first, while the items it points at still exist.
    DestroyHandle();
    // Takes this control off the lists' change and free notifications, since the lists can outlive
    // it and the links are about to be freed.
    SetLargeImages(nullptr);
    SetSmallImages(nullptr);
}

// Makes no check of its own, so a method that can run without a window tests HandleAllocated()
// before it sends.
LRESULT TCustomListView::Send(UINT Msg, WPARAM W, LPARAM L) {
    return SendMessage(Handle(), Msg, W, L);
}

void TCustomListView::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    // The class has to be registered before CreateSubClass bases the control's window class on it.
    RegisterListViewClass();
    CreateSubClass(Params, WC_LISTVIEW);
    // Indexed by FViewStyle, so the order must follow TViewStyle. SetViewStyle has the same table.
    const DWORD Views[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
    Params.Style |= Views[FViewStyle];
    // Several of these styles say the opposite of the property: the bit is set when the property
    // is false.
    if (!FMultiSelect) Params.Style |= LVS_SINGLESEL;
    if (!FHideSelection) Params.Style |= LVS_SHOWSELALWAYS;
    if (FOwnerDraw) Params.Style |= LVS_OWNERDRAWFIXED;
    if (!FShowColumnHeaders) Params.Style |= LVS_NOCOLUMNHEADER;
    if (!FColumnClick) Params.Style |= LVS_NOSORTHEADER;
    if (FBorderStyle == bsSingle) {
        if (Ctl3D())
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
    // With these class bits each change of size would repaint the whole client area; without them
    // the window decides what to redraw.
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// Fills a new window from the stored columns and items. Styles go first, so that check boxes and
// image lists are in place when the rows arrive, and columns go before the items whose sub-items
// fill them.
void TCustomListView::CreateWnd() {
    TWinControl::CreateWnd();
    // While this is set HandleNotify passes on no item changes, so filling the window raises
    // neither OnChanging nor OnChange, and no handler can refuse a stored value.
    FPushing = true;
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
    Send(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
    Send(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Font()->Color())));
    PushStyles();
    for (int I = 0; I < FColumns->Count(); ++I)
        PushColumn(I, true);
    Send(WM_SETREDRAW, FALSE, 0);
    for (int I = 0; I < FItems->Count(); ++I)
        PushItem(FItems->Item(I));
    // If a BeginUpdate is still open, redrawing stays off and its EndUpdate turns it on.
    if (!Updating()) Send(WM_SETREDRAW, TRUE, 0);
    FPushing = false;
}

// Brings back what the window alone knows, the column widths and each item's selection and focus,
// so that CreateWnd can give them to the next window. This must happen before the base class
// destroys the window. Checks need no saving, as FChecked is current.
void TCustomListView::DestroyWnd() {
    if (FDestroying) return TWinControl::DestroyWnd(); // nothing to keep for a next window
    for (int I = 0; I < FColumns->Count(); ++I)
        FColumns->Items(I)->FWidth = FColumns->Items(I)->Width();
    for (int I = 0; I < FItems->Count(); ++I) {
        TListItem* It = FItems->Item(I);
        It->FState =
            static_cast<UINT>(Send(LVM_GETITEMSTATE, static_cast<WPARAM>(I), LVIS_SELECTED | LVIS_FOCUSED));
    }
    TWinControl::DestroyWnd();
}

void TCustomListView::PushStyles() {
    DWORD Ex = 0;
    if (FRowSelect) Ex |= LVS_EX_FULLROWSELECT;
    if (FCheckboxes) Ex |= LVS_EX_CHECKBOXES;
    // A mask of 0 makes the message replace all extended styles, so a property that was turned off
    // loses its bit as well.
    Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(Ex));
    Send(LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(FLargeImages));
    Send(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(FSmallImages));
    // The header can be missing, for example in a view without columns. SetViewStyle calls this
    // method again after a change of view.
    if (auto Header = reinterpret_cast<HWND>(Send(LVM_GETHEADER, 0, 0))) {
        LONG_PTR St = GetWindowLong(Header, GWL_STYLE);
        St = FFullDrag ? (St | HDS_FULLDRAG) : (St & ~static_cast<LONG_PTR>(HDS_FULLDRAG));
        SetWindowLong(Header, GWL_STYLE, St);
    }
}

void TCustomListView::PushColumn(int Index, bool Insert) {
    TListColumn* Col = FColumns->Items(Index);
    LVCOLUMN C;
    C.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_IMAGE;
    // The image flag is added only for an index of 0 or more, so a negative FImageIndex means no
    // image.
    C.fmt = FormatOf(Col->FAlignment) | (Col->FImageIndex >= 0 ? LVCFMT_IMAGE : 0);
    C.cx = Col->FWidth;
    C.pszText = const_cast<char*>(Col->FCaption.c_str());
    C.iImage = Col->FImageIndex;
    Send(Insert ? LVM_INSERTCOLUMN : LVM_SETCOLUMN, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&C));
}

// Inserts the row for an item at its FIndex, so the item must be numbered already. Used for single
// insertions and by CreateWnd.
void TCustomListView::PushItem(TListItem* Item) {
    LVITEM It;
    It.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    It.iItem = Item->FIndex;
    It.pszText = const_cast<char*>(Item->FCaption.c_str());
    It.iImage = Item->FImageIndex;
    // The row carries the item's address, and HandleNotify gets from a notice back to its item
    // through it. The item must therefore outlive its row.
    It.lParam = reinterpret_cast<LPARAM>(Item);
    // Joins the stored selection and focus with the check image. A selected, focused and checked
    // item gives 0x2 | 0x1 | 0x2000 = 0x2003; without check boxes the image part stays 0.
    It.state = Item->FState | (FCheckboxes ? CheckState(Item->FChecked) : 0);
    It.stateMask = LVIS_SELECTED | LVIS_FOCUSED | LVIS_STATEIMAGEMASK;
    Send(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&It));
    // A new row shows no sub-items yet. Forgetting what was sent before makes SubItemsChanged send
    // each cell that is not empty.
    Item->FShownSubItems.clear();
    Item->SubItemsChanged(nullptr);
}

// Does nothing during an update, where sizing after each change would be wasted work; the last
// EndUpdate calls it again.
void TCustomListView::AutoSizeColumns() {
    if (!HandleAllocated() || Updating()) return;
    for (int I = 0; I < FColumns->Count(); ++I)
        if (FColumns->Items(I)->FAutoSize)
            Send(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(I), LVSCW_AUTOSIZE_USEHEADER);
}

// Sends the image lists again and then repaints, since rows already drawn may show old images.
void TCustomListView::ImageListChange(TObject*) {
    if (HandleAllocated()) PushStyles();
    Invalidate();
}

// ---- properties

void TCustomListView::SetViewStyle(TViewStyle Value) {
    // The value is stored before the test for a window, so without one it simply waits for
    // CreateParams.
    if (!gui_detail::Store(FViewStyle, Value) || !HandleAllocated()) return;
    const DWORD Views[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
    LONG_PTR St = GetWindowLong(FHandle, GWL_STYLE);
    // The window makes or drops its header itself; a new header gets the drag style.
    SetWindowLong(FHandle, GWL_STYLE, (St & ~static_cast<LONG_PTR>(LVS_TYPEMASK)) | Views[Value]);
    PushStyles();
}

namespace {
// Setters of properties that are window styles: the window is made again with the new style.
template <class T> void StyleProperty(TWinControl* C, T& Field, T Value, void (TWinControl::*Recreate)()) {
    // The field is stored first because CreateParams reads it while the window is made again.
    // Without a window, storing it is enough.
    if (gui_detail::Store(Field, Value) && C->HandleAllocated()) (C->*Recreate)();
}
} // namespace

void TCustomListView::SetMultiSelect(bool Value) {
    StyleProperty(this, FMultiSelect, Value, &TWinControl::RecreateWnd);
}
void TCustomListView::SetHideSelection(bool Value) {
    StyleProperty(this, FHideSelection, Value, &TWinControl::RecreateWnd);
}
void TCustomListView::SetOwnerDraw(bool Value) {
    StyleProperty(this, FOwnerDraw, Value, &TWinControl::RecreateWnd);
}
void TCustomListView::SetShowColumnHeaders(bool Value) {
    StyleProperty(this, FShowColumnHeaders, Value, &TWinControl::RecreateWnd);
}
void TCustomListView::SetColumnClick(bool Value) {
    StyleProperty(this, FColumnClick, Value, &TWinControl::RecreateWnd);
}
void TCustomListView::SetBorderStyle(TFormBorderStyle Value) {
    StyleProperty(this, FBorderStyle, Value, &TWinControl::RecreateWnd);
}
void TCustomListView::SetRowSelect(bool Value) {
    if (gui_detail::Store(FRowSelect, Value) && HandleAllocated()) PushStyles();
}
void TCustomListView::SetCheckboxes(bool Value) {
    // Made again rather than just restyled, because PushItem gives a row its check image only
    // while FCheckboxes is set. A new window sends all the rows again with or without it.
    if (gui_detail::Store(FCheckboxes, Value) && HandleAllocated()) RecreateWnd();
}
void TCustomListView::SetFullDrag(bool Value) {
    if (gui_detail::Store(FFullDrag, Value) && HandleAllocated()) PushStyles();
}

namespace {
// Moves both registrations from the old list to the new one. The change link reports new images;
// the free notification lets Notification clear the field before it points at a destroyed list.
void SwapImageList(TCustomListView* Lv, TCustomImageList*& Field, TCustomImageList* Value,
                   TChangeLink* Link) {
    if (Field == Value) return;
    if (Field) {
        Field->UnRegisterChanges(Link);
        Field->RemoveFreeNotification(Lv);
    }
    Field = Value;
    if (Value) {
        Value->RegisterChanges(Link);
        Value->FreeNotification(Lv);
    }
}
} // namespace

void TCustomListView::SetLargeImages(TCustomImageList* Value) {
    if (Value == FLargeImages) return;
    SwapImageList(this, FLargeImages, Value, FLargeLink.get());
    if (HandleAllocated() && !FDestroying) PushStyles();
}

void TCustomListView::SetSmallImages(TCustomImageList* Value) {
    if (Value == FSmallImages) return;
    SwapImageList(this, FSmallImages, Value, FSmallLink.get());
    if (HandleAllocated() && !FDestroying) PushStyles();
}

void TCustomListView::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Two separate tests, because one list can serve as both the large and the small images.
    if (AComponent == FLargeImages) SetLargeImages(nullptr);
    if (AComponent == FSmallImages) SetSmallImages(nullptr);
}

// ---- queries and commands

TListItem* TCustomListView::GetItemAt(int X, int Y) {
    if (!HandleAllocated()) return nullptr;
    LVHITTESTINFO Info;
    Info.pt = POINT{X, Y};
    int I = static_cast<int>(Send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&Info)));
    // A point beside the items can still give hit flags, so the ONITEM bits are required as well
    // as an index within the list.
    return (Info.flags & LVHT_ONITEM) && I >= 0 && I < FItems->Count() ? FItems->Item(I) : nullptr;
}

TListItem* TCustomListView::TopItem() {
    // The window has a top index only in list and report view, so the icon views give null.
    if (!HandleAllocated() || FItems->Count() == 0 || FViewStyle == vsIcon || FViewStyle == vsSmallIcon)
        return nullptr;
    int I = static_cast<int>(Send(LVM_GETTOPINDEX, 0, 0));
    return I >= 0 && I < FItems->Count() ? FItems->Item(I) : nullptr;
}

int TCustomListView::VisibleRowCount() {
    return HandleAllocated() ? static_cast<int>(Send(LVM_GETCOUNTPERPAGE, 0, 0)) : 0;
}

void TCustomListView::Scroll(int DX, int DY) {
    if (HandleAllocated()) Send(LVM_SCROLL, static_cast<WPARAM>(DX), DY);
}

void TCustomListView::UpdateItems(int FirstIndex, int LastIndex) {
    if (!HandleAllocated()) return;
    Send(LVM_REDRAWITEMS, static_cast<WPARAM>(FirstIndex), LastIndex);
    // Paints the marked rows at once instead of waiting for the next paint message.
    UpdateWindow(FHandle);
}

// Without a window the count comes from the states stored in the items.
int TCustomListView::SelCount() {
    if (HandleAllocated()) return static_cast<int>(Send(LVM_GETSELECTEDCOUNT, 0, 0));
    int N = 0;
    for (int I = 0; I < FItems->Count(); ++I)
        N += FItems->Item(I)->Selected() ? 1 : 0;
    return N;
}

// Searches after StartItem, not at it. Null gives -1, so the search begins with item 0, and
// passing each result back in visits the whole selection in order.
TListItem* TCustomListView::GetNextSelected(TListItem* StartItem) {
    int From = StartItem ? StartItem->Index() : -1;
    if (HandleAllocated()) {
        int I = static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(From), LVNI_SELECTED));
        return I >= 0 ? FItems->Item(I) : nullptr;
    }
    for (int I = From + 1; I < FItems->Count(); ++I)
        if (FItems->Item(I)->Selected()) return FItems->Item(I);
    return nullptr;
}

TListItem* TCustomListView::Selected() {
    return GetNextSelected(nullptr);
}

// Leaves Value as the only selected item, or none for null, when OnChanging refuses nothing.
void TCustomListView::SetSelected(TListItem* Value) {
    ClearSelection();
    if (!Value) return;
    Value->SetSelected(true);
    Value->SetFocused(true);
    // The selection mark is the row from which a later Shift selection extends, so it is moved
    // along with the selection.
    if (HandleAllocated()) Send(LVM_SETSELECTIONMARK, 0, Value->Index());
}

TListItem* TCustomListView::ItemFocused() {
    if (HandleAllocated()) {
        int I = static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
        return I >= 0 ? FItems->Item(I) : nullptr;
    }
    for (int I = 0; I < FItems->Count(); ++I)
        if (FItems->Item(I)->Focused()) return FItems->Item(I);
    return nullptr;
}

// Null takes the focus from the item that has it, if there is one.
void TCustomListView::SetItemFocused(TListItem* Value) {
    if (Value)
        Value->SetFocused(true);
    else if (TListItem* Now = ItemFocused())
        Now->SetFocused(false);
}

void TCustomListView::SelectAll() {
    if (!HandleAllocated()) {
        for (int I = 0; I < FItems->Count(); ++I)
            FItems->Item(I)->SetSelected(true);
        return;
    }
    LVITEM It;
    It.state = LVIS_SELECTED;
    It.stateMask = LVIS_SELECTED;
    // An index of -1 applies the state to all items with one message.
    Send(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&It));
}

void TCustomListView::ClearSelection() {
    // Each search goes on from the index of the item just deselected, so clearing its bit does not
    // disturb the walk.
    for (TListItem* It = Selected(); It; It = GetNextSelected(It))
        It->SetSelected(false);
}

// ---- events

void TCustomListView::Change(TListItem* Item, int Change) {
    if (OnChange) OnChange(this, Item, static_cast<TItemChange>(Change));
}

// A change is allowed unless a handler sets Allow to false. HandleNotify turns a refusal into the
// answer that makes the window drop the change.
bool TCustomListView::CanChange(TListItem* Item, int Change) {
    bool Allow = true;
    if (OnChanging) OnChanging(this, Item, static_cast<TItemChange>(Change), Allow);
    return Allow;
}

void TCustomListView::DoSelectItem(TListItem* Item, bool Selected) {
    if (OnSelectItem) OnSelectItem(this, Item, Selected);
}

void TCustomListView::ColClick(TListColumn* Column) {
    if (OnColumnClick) OnColumnClick(this, Column);
}

// Only announces the deletion; TListItems removes the row and frees the item after this returns.
void TCustomListView::Delete(TListItem* Item) {
    if (OnDeletion && !FDestroying) OnDeletion(this, Item);
}

void TCustomListView::DrawItem(TListItem* Item, const TRect& Rect, TOwnerDrawState State) {
    if (OnDrawItem) {
        OnDrawItem(this, Item, Rect, State);
        return;
    }
    // Without a handler an owner-drawn row shows its caption.
    if (State.Contains(odSelected)) {
        FCanvas->Brush()->SetColor(clHighlight);
        FCanvas->Font()->SetColor(clHighlightText);
    }
    // An unselected row is filled with the control's own colour, which HandleDrawItem put into the
    // brush.
    FCanvas->FillRect(Rect);
    FCanvas->TextOut(Rect.Left + kListTextMargin, Rect.Top + 1, Item->Caption());
}

void TCustomListView::HandleNotify(TMessage& Message) {
    auto* Hdr = reinterpret_cast<NMHDR*>(Message.LParam);
    Message.Result = 0;
    if (!Hdr) return;
    auto* Nm = reinterpret_cast<NMLISTVIEW*>(Hdr);
    switch (Hdr->code) {
    case LVN_ITEMCHANGING:
        // TRUE refuses the change. The messages sent by the item setters come through here too,
        // which is how a handler can refuse a change made in code.
        if (!FPushing && ItemOf(Nm->lParam) && !CanChange(ItemOf(Nm->lParam), ChangeKind(Nm->uChanged)))
            Message.Result = TRUE;
        break;
    case LVN_ITEMCHANGED: {
        TListItem* It = ItemOf(Nm->lParam);
        if (FPushing || !It) break;
        int Kind = ChangeKind(Nm->uChanged);
        // A difference in the state image bits means that the check box changed: 0x1000 to 0x2000
        // differs by 0x3000, and the new value equals CheckState(true). FChecked is set before
        // Change so that an OnChange handler reads the new value.
        if (Kind == ctState && ((Nm->uOldState ^ Nm->uNewState) & LVIS_STATEIMAGEMASK))
            It->FChecked = (Nm->uNewState & LVIS_STATEIMAGEMASK) == CheckState(true);
        Change(It, Kind);
        // OnSelectItem follows OnChange and is raised only when the selected bit flipped; a change
        // of focus alone raises just OnChange.
        if (Kind == ctState && ((Nm->uOldState ^ Nm->uNewState) & LVIS_SELECTED))
            DoSelectItem(It, Nm->uNewState & LVIS_SELECTED);
        break;
    }
    case LVN_COLUMNCLICK:
        if (Nm->iSubItem >= 0 && Nm->iSubItem < FColumns->Count()) ColClick(FColumns->Items(Nm->iSubItem));
        break;
    case LVN_DELETEALLITEMS:
        Message.Result = TRUE; // the items announce their own deletion
        break;
    case NM_CLICK:
        Click();
        break;
    default:
        break;
    }
}

void TCustomListView::HandleDrawItem(TMessage& Message) {
    auto* D = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
    if (!D || D->CtlType != ODT_LISTVIEW || static_cast<int>(D->itemID) >= FItems->Count()) return;
    // The canvas borrows the device context that came with the message and lets go of it after
    // drawing, as it is not the control's to keep.
    FCanvas->SetHandle(D->hDC);
    // Font and brush are set afresh for each row, since drawing the previous one may have left
    // highlight colours or a handler's changes in them.
    FCanvas->Font()->Assign(Font());
    FCanvas->Brush()->SetColor(Color());
    DrawItem(FItems->Item(static_cast<int>(D->itemID)),
             TRect(D->rcItem.left, D->rcItem.top, D->rcItem.right, D->rcItem.bottom),
             gui_detail::OwnerDrawStateFromODS(D->itemState));
    FCanvas->SetHandle(nullptr);
    Message.Result = TRUE;
}

// Reflected notices and draw requests end here with the result their handlers set. Colour and font
// changes are passed to the window and then go on to the base class as well.
void TCustomListView::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CN_NOTIFY:
        HandleNotify(Message);
        return;
    case CN_DRAWITEM:
        HandleDrawItem(Message);
        return;
    case CM_COLORCHANGED:
        if (HandleAllocated()) Send(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
        break;
    case CM_FONTCHANGED:
        if (HandleAllocated()) {
            // The text colour belongs to the font here but is a separate setting in the window, so
            // both are sent.
            Send(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), TRUE);
            Send(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Font()->Color())));
        }
        break;
    default:
        break;
    }
    TWinControl::Dispatch(Message);
}
