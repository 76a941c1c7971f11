// TCustomTabControl: the class library's side of the "SysTabControl32" window; TTabControl.
#include "platform/gui/ControlsInternal.h"
#include "platform/gui/Tabs.h"

#include "platform/gdi/Color.h"
#include "platform/win/Windows.h"

#include <algorithm>

using namespace win;

// Keeps the texts and objects of the tabs in FTabs, with or without a window, and mirrors
// insertions, deletions and new texts into the platform's tab window while one exists. The
// selection lives in the window as long as there is one and in FTabIndex otherwise; DestroyWnd and
// CreateWnd hand it over, so a window can be recreated for a new style. Notifications come in
// through WndProc and HandleNotify, which turn them into the changing, change and draw events.
// Changes that can move the tabs' edge end in Realign, and AdjustClientRect then gives the
// children the window's display area. TTabControl offers the same tabs as a string list.
TCustomTabControl::TCustomTabControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)),
      FImageChangeLink(std::make_unique<TChangeLink>()) {
    FWidth = 289;
    FHeight = 193;
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clBtnFace);
    // The control takes children of its own, since the area beside the tabs is meant to hold them.
    ControlStyle = TControlStyle{csAcceptsControls, csDoubleClicks};
    FImageChangeLink->OnChange = [this](TObject* Sender) { ImageListChange(Sender); };
}

TCustomTabControl::~TCustomTabControl() {
    // The link is destroyed with this object and its handler captures this, so the list must drop
    // it first.
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
}

// These styles are given to the window only at its creation, which is why the setters of the
// fields read here call RecreateWnd.
void TCustomTabControl::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    RegisterTabClass();
    CreateSubClass(Params, WC_TABCONTROL);
    Params.Style |= WS_CLIPCHILDREN;
    switch (FTabPosition) {
    case tpTop:
        break;
    case tpBottom:
        Params.Style |= TCS_BOTTOM;
        break;
    case tpLeft:
        Params.Style |= TCS_VERTICAL;
        break;
    case tpRight:
        // TCS_RIGHT has the same bit as TCS_BOTTOM; only together with TCS_VERTICAL does it mean
        // the right side.
        Params.Style |= TCS_VERTICAL | TCS_RIGHT;
        break;
    }
    if (FStyle == tsButtons) Params.Style |= TCS_BUTTONS;
    if (FStyle == tsFlatButtons) Params.Style |= TCS_BUTTONS | TCS_FLATBUTTONS;
    if (FMultiLine) Params.Style |= TCS_MULTILINE;
    if (FRaggedRight) Params.Style |= TCS_RAGGEDRIGHT;
    if (FScrollOpposite) Params.Style |= TCS_SCROLLOPPOSITE;
    if (FHotTrack) Params.Style |= TCS_HOTTRACK;
    if (FOwnerDraw) Params.Style |= TCS_OWNERDRAWFIXED;
}

void TCustomTabControl::CreateWnd() {
    TWinControl::CreateWnd();
    // Font, images and tab size go in before the tabs, so the window measures them with the final
    // values. The selection follows the tabs, because its index must name a tab that exists.
    SendMessage(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
    SendMessage(FHandle, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(FImages));
    UpdateTabSize();
    for (int I = 0; I < TabCount(); ++I)
        SendTab(I, TCM_INSERTITEM);
    SendMessage(FHandle, TCM_SETCURSEL, static_cast<WPARAM>(FTabIndex), 0);
    Realign();
}

void TCustomTabControl::DestroyWnd() {
    // Read before the inherited call, while TabIndex can still ask the window; CreateWnd selects
    // this tab again.
    FTabIndex = TabIndex();
    TWinControl::DestroyWnd();
}

void TCustomTabControl::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    // The list is half gone: it is forgotten without a call into it.
    if (Operation == opRemove && AComponent == FImages) {
        // Cleared first, so that ImageListChange sends the window a null list instead of the dying
        // one.
        FImages = nullptr;
        ImageListChange(nullptr);
    }
}

// ---- tabs

void TCustomTabControl::SendTab(int Index, UINT Msg) {
    // Nothing is lost without a window: CreateWnd sends the whole of FTabs later.
    if (!FHandle) return;
    const TTab& T = FTabs.at(static_cast<size_t>(Index));
    TCITEM Item;
    Item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    // The message structure wants a writable pointer, but inserting and setting only read the
    // text.
    Item.pszText = const_cast<char*>(T.Text.c_str());
    Item.iImage = GetImageIndex(Index);
    Item.lParam = reinterpret_cast<LPARAM>(T.Object);
    SendMessage(FHandle, Msg, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&Item));
}

void TCustomTabControl::InsertTab(int Index, const std::string& Text, TObject* Object) {
    // An index past the end appends and a negative one inserts in front; the string list of
    // TTabControl raises an error for both before coming here.
    Index = std::clamp(Index, 0, TabCount());
    FTabs.insert(FTabs.begin() + Index, TTab{Text, Object});
    if (FHandle) {
        // A live window moves its own selection along. Without one FTabIndex is moved by hand:
        // with tab 2 selected, an insertion at 1 makes it 3, and the first tab added to an empty
        // control becomes the selected one.
        SendTab(Index, TCM_INSERTITEM);
    } else if (FTabIndex >= Index) {
        ++FTabIndex;
    } else if (FTabIndex < 0 && TabCount() == 1) {
        FTabIndex = 0;
    }
    // The display area shrinks when a new row of tabs begins.
    Realign();
}

// Index is not checked here, so the caller must pass a valid one. Without a window, deleting the
// selected tab leaves none selected, and deleting tab 1 while 3 is selected makes it 2.
void TCustomTabControl::DeleteTab(int Index) {
    FTabs.erase(FTabs.begin() + Index);
    if (FHandle) {
        SendMessage(FHandle, TCM_DELETEITEM, static_cast<WPARAM>(Index), 0);
    } else if (FTabIndex == Index) {
        FTabIndex = -1;
    } else if (FTabIndex > Index) {
        --FTabIndex;
    }
    Realign();
}

void TCustomTabControl::SetTabText(int Index, const std::string& Text) {
    FTabs.at(static_cast<size_t>(Index)).Text = Text;
    SendTab(Index, TCM_SETITEM);
    Realign();
}

void TCustomTabControl::ClearTabs() {
    FTabs.clear();
    FTabIndex = -1;
    if (FHandle) SendMessage(FHandle, TCM_DELETEALLITEMS, 0, 0);
    Realign();
}

int TCustomTabControl::TabIndex() {
    if (!FHandle) return FTabIndex;
    return static_cast<int>(SendMessage(FHandle, TCM_GETCURSEL, 0, 0));
}

void TCustomTabControl::SetTabIndex(int Value) {
    // An index out of range deselects instead of raising an error.
    if (Value < -1 || Value >= TabCount()) Value = -1;
    // TCM_SETCURSEL sends neither TCN_SELCHANGING nor TCN_SELCHANGE, so OnChanging and OnChange
    // stay silent when code picks the tab.
    if (FHandle)
        SendMessage(FHandle, TCM_SETCURSEL, static_cast<WPARAM>(Value), 0);
    else
        FTabIndex = Value;
}

// ---- geometry

TRect TCustomTabControl::DisplayRect() {
    RECT R = ClientRect();
    // FALSE asks for the conversion from the window's rectangle to the display area; TRUE would go
    // the other way.
    Perform(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&R));
    return TRect(R);
}

void TCustomTabControl::AdjustClientRect(TRect& Rect) {
    // Without a window nothing knows the rows yet: the children wait for it.
    if (HandleAllocated()) Rect = DisplayRect();
    TWinControl::AdjustClientRect(Rect);
}

int TCustomTabControl::IndexOfTabAt(int X, int Y) {
    TCHITTESTINFO Info;
    Info.pt = POINT{X, Y};
    return static_cast<int>(Perform(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&Info)));
}

TRect TCustomTabControl::TabRect(int Index) {
    RECT R{};
    if (!Perform(TCM_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&R))) return TRect();
    return TRect(R);
}

int TCustomTabControl::RowCount() {
    return static_cast<int>(Perform(TCM_GETROWCOUNT, 0, 0));
}

// The first tab in view is found by counting those whose right edge has gone past the left border.
// With two tabs scrolled out and Delta 1, tab 3 becomes the first. The inner max keeps the clamp's
// bounds in order when there are no tabs.
void TCustomTabControl::ScrollTabs(int Delta) {
    int First = 0;
    for (int I = 0; I < TabCount(); ++I)
        if (TabRect(I).Right <= 0) ++First;
    First = std::clamp(First + Delta, 0, std::max(0, TabCount() - 1));
    Perform(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, First), 0);
}

// ---- properties

void TCustomTabControl::SetTabPosition(TTabPosition Value) {
    // The position is a creation style, so the window is made anew. The tabs come back from FTabs
    // and the selection from FTabIndex.
    if (gui_detail::Store(FTabPosition, Value)) RecreateWnd();
}
void TCustomTabControl::SetStyle(TTabStyle Value) {
    if (gui_detail::Store(FStyle, Value)) RecreateWnd();
}
void TCustomTabControl::SetMultiLine(bool Value) {
    if (gui_detail::Store(FMultiLine, Value)) RecreateWnd();
}
void TCustomTabControl::SetRaggedRight(bool Value) {
    if (gui_detail::Store(FRaggedRight, Value)) RecreateWnd();
}
void TCustomTabControl::SetScrollOpposite(bool Value) {
    if (gui_detail::Store(FScrollOpposite, Value)) RecreateWnd();
}
void TCustomTabControl::SetHotTrack(bool Value) {
    if (gui_detail::Store(FHotTrack, Value)) RecreateWnd();
}
void TCustomTabControl::SetOwnerDraw(bool Value) {
    if (gui_detail::Store(FOwnerDraw, Value)) RecreateWnd();
}
void TCustomTabControl::SetTabHeight(int Value) {
    // Unlike the styles, the size can be sent to a living window. Negative values become 0, which
    // leaves the size to the window.
    if (gui_detail::Store(FTabHeight, std::max(0, Value))) UpdateTabSize();
}
void TCustomTabControl::SetTabWidth(int Value) {
    if (gui_detail::Store(FTabWidth, std::max(0, Value))) UpdateTabSize();
}

void TCustomTabControl::UpdateTabSize() {
    if (!FHandle) return;
    // Width goes in the low word and height in the high word, 16 bits each.
    SendMessage(FHandle, TCM_SETITEMSIZE, 0, MAKELPARAM(FTabWidth, FTabHeight));
    Realign();
}

void TCustomTabControl::SetImages(TCustomImageList* Value) {
    if (FImages == Value) return;
    // The old list is left completely before the new one is joined; otherwise its changes would
    // still reach this control.
    if (FImages) {
        FImages->UnRegisterChanges(FImageChangeLink.get());
        FImages->RemoveFreeNotification(this);
    }
    FImages = Value;
    if (FImages) {
        FImages->RegisterChanges(FImageChangeLink.get());
        // Asks to be told when the list is destroyed; Notification then clears FImages before it
        // can dangle.
        FImages->FreeNotification(this);
    }
    ImageListChange(FImages);
}

void TCustomTabControl::ImageListChange(TObject*) {
    if (!FHandle) return;
    // Sent again so that the window measures the tabs with the list's new size.
    SendMessage(FHandle, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(FImages));
    // OnGetImageIndex may answer differently for another list, so the indexes are asked for again.
    UpdateTabImages();
    Realign();
}

void TCustomTabControl::UpdateTabImages() {
    if (!FHandle) return;
    for (int I = 0; I < TabCount(); ++I) {
        TCITEM Item;
        // With only this flag in the mask the window leaves the tab's text and object alone.
        Item.mask = TCIF_IMAGE;
        Item.iImage = GetImageIndex(I);
        SendMessage(FHandle, TCM_SETITEM, static_cast<WPARAM>(I), reinterpret_cast<LPARAM>(&Item));
    }
}

// ---- events

bool TCustomTabControl::CanChange() {
    bool Allow = true;
    if (OnChanging) OnChanging(this, Allow);
    return Allow;
}

void TCustomTabControl::Change() {
    if (OnChange) OnChange(this);
}

void TCustomTabControl::DrawTab(int TabIndex, const TRect& Rect, bool Active) {
    if (OnDrawTab)
        OnDrawTab(this, TabIndex, Rect, Active);
    else
        FCanvas->FillRect(Rect);
}

int TCustomTabControl::GetImageIndex(int TabIndex) {
    // Without a handler tab N shows image N; a handler starts from that number and may replace it.
    int Index = TabIndex;
    if (OnGetImageIndex) OnGetImageIndex(this, TabIndex, Index);
    return Index;
}

// Returns true when the message is finished; on false WndProc passes it to the inherited handling.
bool TCustomTabControl::HandleNotify(TMessage& Message) {
    switch (Message.Msg) {
    case CN_NOTIFY: {
        auto* Hdr = reinterpret_cast<const NMHDR*>(Message.LParam);
        if (Hdr->code == TCN_SELCHANGING) {
            // The notification's answer is inverted: a nonzero result forbids the change, so a
            // refusal from CanChange becomes 1.
            Message.Result = CanChange() ? 0 : 1;
            return true;
        }
        if (Hdr->code == TCN_SELCHANGE) {
            Change();
            Message.Result = 0;
            return true;
        }
        return false;
    }
    case CN_DRAWITEM: {
        auto* D = reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
        // The device context belongs to the sender and is valid only during this message. The
        // canvas borrows it for DrawTab and lets go of it before returning.
        FCanvas->SetHandle(D->hDC);
        FCanvas->SetFont(Font());
        FCanvas->Brush()->SetColor(Color());
        DrawTab(static_cast<int>(D->itemID), TRect(D->rcItem), (D->itemState & ODS_SELECTED) != 0);
        FCanvas->SetHandle(nullptr);
        Message.Result = TRUE;
        return true;
    }
    case CM_FONTCHANGED:
        // The inherited handling runs first, and the window then gets the font's handle. Another
        // font can change the tabs' height, hence the Realign.
        TWinControl::WndProc(Message);
        if (FHandle) SendMessage(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
        Realign();
        return true;
    case WM_SIZE:
        // The window must take in its new size before Realign asks for the display area; the rows
        // of tabs may have wrapped differently.
        TWinControl::WndProc(Message);
        Realign();
        return true;
    default:
        return false;
    }
}

void TCustomTabControl::WndProc(TMessage& Message) {
    if (!HandleNotify(Message)) TWinControl::WndProc(Message);
}

// ---- TTabControl

class TTabControl::TTabStrings : public TStrings {
public:
    // The list stores no strings itself: reads and writes go straight to the control's tabs, so
    // the two cannot get out of step.
    explicit TTabStrings(TTabControl* Control) : FControl(Control) {}
    std::string Get(int Index) const override {
        Check(Index);
        return FControl->TabText(Index);
    }
    int GetCount() const override { return FControl->TabCount(); }
    TObject* GetObject(int Index) const override {
        Check(Index);
        return FControl->TabObject(Index);
    }
    void Put(int Index, const std::string& S) override {
        Check(Index);
        FControl->SetTabText(Index, S);
    }
    void PutObject(int Index, TObject* AObject) override {
        Check(Index);
        FControl->SetTabObject(Index, AObject);
    }
    void Insert(int Index, const std::string& S) override {
        // Unlike Check, this accepts an index equal to the count, which appends.
        if (Index < 0 || Index > GetCount()) Error("List index out of bounds (%d)", Index);
        FControl->InsertTab(Index, S, nullptr);
    }
    void Delete(int Index) override {
        Check(Index);
        FControl->DeleteTab(Index);
    }
    void Clear() override { FControl->ClearTabs(); }

private:
    void Check(int Index) const {
        if (Index < 0 || Index >= GetCount()) Error("List index out of bounds (%d)", Index);
    }
    // Not owned; the control owns this list through FTabStrings.
    TTabControl* FControl;
};

TTabControl::TTabControl(TComponent* AOwner)
    : TCustomTabControl(AOwner), FTabStrings(std::make_unique<TTabStrings>(this)) {}

TTabControl::~TTabControl() = default;
