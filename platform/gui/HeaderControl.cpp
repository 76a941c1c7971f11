// THeaderControl on the "SysHeader32" window, and THeader, the older header drawn by the control
// itself.
#include "platform/gui/ControlsInternal.h"
#include "platform/gui/ListViews.h"
#include "platform/gui/NativeHeader.h"

#include "platform/gdi/Color.h"
#include "platform/gdi/Draw.h"
#include "platform/win/Input.h"

#include <algorithm>

using namespace win;

namespace {

// Keeps header sections in step with a system header window and, separately, draws a simpler
// header by hand. Section objects hold text, limits, width and format; THeaderSections::Update
// pushes them to the window as HDITEM records, and widths dragged by the user come back as
// notifications that THeaderControl::Dispatch stores in the sections. Without a window the
// sections just hold their values, and CreateWnd sends them all later. THeader uses none of this:
// it pairs a string list with FWidths by index, and FSizing holds the dragged divider from
// MouseDown until CancelPress.
int HeaderFormat(int ImageIndex, TAlignment Alignment, THeaderSectionStyle Style) {
    int Fmt = HDF_STRING;
    if (Alignment == taRightJustify) Fmt |= HDF_RIGHT;
    if (Alignment == taCenter) Fmt |= HDF_CENTER;
    // A negative index means no image: the flag stays off even though Update still sends the index
    // in iImage.
    if (ImageIndex >= 0) Fmt |= HDF_IMAGE;
    if (Style == hsOwnerDraw) Fmt |= HDF_OWNERDRAW;
    return Fmt;
}

} // namespace

// ---- THeaderSection --------------------------------------------------------------------------------

THeaderSection::THeaderSection(TCollection* Collection) : TCollectionItem(Collection) {
    // Notify has already put a blank item in the window for this section and set FAdding to it.
    // The fields are ready only now, so FAdding is cleared first; in the other order Update would
    // skip this very section.
    if (auto* Sections = dynamic_cast<THeaderSections*>(Collection)) {
        Sections->FAdding = nullptr;
        Sections->Update(this);
    }
}

// Null when the section belongs to no THeaderSections; Width then falls back on the stored value.
THeaderControl* THeaderSection::HeaderControl() const {
    auto* Sections = dynamic_cast<THeaderSections*>(Collection());
    return Sections ? Sections->FOwner : nullptr;
}

// The minimum is applied last, so it would win over a smaller maximum. With limits 20 and 100, 130
// gives 100 and 5 gives 20.
int THeaderSection::Clamp(int Value) const {
    return std::max(FMinWidth, std::min(Value, FMaxWidth));
}

// Asks the window first, since that is where the user drags the dividers. FWidth answers when
// there is no window or when the window has no item at this index.
int THeaderSection::Width() const {
    THeaderControl* H = HeaderControl();
    if (H && H->HandleAllocated()) {
        HDITEM It;
        It.mask = HDI_WIDTH;
        if (SendMessage(H->WindowHandle(), HDM_GETITEM, static_cast<WPARAM>(Index()),
                        reinterpret_cast<LPARAM>(&It)))
            return It.cxy;
    }
    return FWidth;
}

void THeaderSection::SetWidth(int Value) {
    FWidth = Clamp(Value);
    Changed(false);
}
// Raises the maximum along with the minimum so that the two never cross, then runs the current
// width through the new limits: with a width of 50, a new minimum of 60 widens the section to 60.
void THeaderSection::SetMinWidth(int Value) {
    FMinWidth = std::max(0, Value);
    FMaxWidth = std::max(FMaxWidth, FMinWidth);
    SetWidth(Width());
}
// A maximum below the minimum is lifted to it: with a minimum of 40, asking for 30 stores 40. The
// current width is then clamped again.
void THeaderSection::SetMaxWidth(int Value) {
    FMaxWidth = std::max(FMinWidth, Value);
    SetWidth(Width());
}
void THeaderSection::SetText(const std::string& Value) {
    if (gui_detail::Store(FText, Value)) Changed(false);
}
void THeaderSection::SetAlignment(TAlignment Value) {
    if (gui_detail::Store(FAlignment, Value)) Changed(false);
}
void THeaderSection::SetImageIndex(int Value) {
    if (gui_detail::Store(FImageIndex, Value)) Changed(false);
}
void THeaderSection::SetStyle(THeaderSectionStyle Value) {
    if (gui_detail::Store(FStyle, Value)) Changed(false);
}

// Adds up the widths of the sections with lower indexes: for widths 50, 80 and 30, the third
// section starts at 130.
int THeaderSection::Left() const {
    int X = 0;
    for (int I = 0; I < Index(); ++I)
        X += static_cast<THeaderSection*>(Collection()->Items(I))->Width();
    return X;
}

// Copies the fields directly and calls Changed once at the end, so the limits arrive as a pair
// instead of adjusting each other through the setters. A source of another type is left to the
// base class.
void THeaderSection::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<THeaderSection*>(Source);
    if (!S) return TCollectionItem::Assign(Source);
    FText = S->FText;
    FMinWidth = S->FMinWidth;
    FMaxWidth = S->FMaxWidth;
    // Width() rather than FWidth, to take the width the source's window currently reports.
    FWidth = S->Width();
    FAlignment = S->FAlignment;
    FImageIndex = S->FImageIndex;
    FStyle = S->FStyle;
    FAllowClick = S->FAllowClick;
    Changed(false);
}

// ---- THeaderSections -------------------------------------------------------------------------------

THeaderSections::THeaderSections(THeaderControl* AOwner)
    : TCollection(ItemClass<THeaderSection>()), FOwner(AOwner) {}

TPersistent* THeaderSections::GetOwner() {
    return FOwner;
}

void THeaderSections::Notify(TCollectionItem* Item, TCollectionNotification Action) {
    if (FOwner->FDestroying || !FOwner->HandleAllocated()) return;
    if (Action == cnAdded) {
        // Only the base part of Item exists here: a blank section now, its values once it is made.
        FAdding = Item;
        HDITEM It;
        It.mask = HDI_WIDTH;
        SendMessage(FOwner->WindowHandle(), HDM_INSERTITEM, static_cast<WPARAM>(Item->Index()),
                    reinterpret_cast<LPARAM>(&It));
    } else if (Action == cnExtracting) {
        // Sent at extraction, while Item still has the index under which the window knows it.
        SendMessage(FOwner->WindowHandle(), HDM_DELETEITEM, static_cast<WPARAM>(Item->Index()), 0);
    }
}

// Sends one section to the window, or all of them when Item is null. Items must already exist
// there at the same indexes, because HDM_SETITEM changes an item and never inserts one.
void THeaderSections::Update(TCollectionItem* Item) {
    if (FOwner->FDestroying || !FOwner->HandleAllocated()) return;
    // HDM_SETITEM makes the window send change notifications back into THeaderControl::Dispatch
    // while this loop runs. The flag keeps them from being reported as resizes by the user.
    FOwner->FPushing = true;
    for (int I = 0; I < Count(); ++I) {
        TCollectionItem* C = TCollection::Items(I);
        // The section being added is still only a TCollectionItem, so the cast below must not
        // reach it.
        if (C == FAdding || (Item && C != Item)) continue;
        auto* S = static_cast<THeaderSection*>(C);
        HDITEM It;
        It.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_IMAGE;
        It.cxy = S->FWidth;
        // The cast is needed because HDITEM also serves for reading text and has a non-const
        // pointer; HDM_SETITEM only reads from it.
        It.pszText = const_cast<char*>(S->FText.c_str());
        It.fmt = HeaderFormat(S->FImageIndex, S->FAlignment, S->FStyle);
        It.iImage = S->FImageIndex;
        SendMessage(FOwner->WindowHandle(), HDM_SETITEM, static_cast<WPARAM>(I),
                    reinterpret_cast<LPARAM>(&It));
    }
    FOwner->FPushing = false;
    FOwner->Invalidate();
}

// ---- THeaderControl --------------------------------------------------------------------------------

THeaderControl::THeaderControl(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 150;
    FHeight = 17;
    SetAlign(alTop);
    ControlStyle = TControlStyle{csDoubleClicks, csReflector};
    FSections = std::make_unique<THeaderSections>(this);
    FCanvas = std::make_unique<TControlCanvas>(this);
    FImageChangeLink = std::make_unique<TChangeLink>();
    FImageChangeLink->OnChange = [this](TObject* S) { ImageListChange(S); };
}

// FDestroying is set first so that neither SetImages nor the sections, as they are freed, send
// messages to the window. SetImages then unregisters FImageChangeLink from the image list before
// the link itself is destroyed.
THeaderControl::~THeaderControl() {
    FDestroying = true;
    SetImages(nullptr);
}

// The style flags are read only here, which is why the setters for style, hot tracking, full drag
// and reordering recreate an existing window.
void THeaderControl::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    RegisterHeaderClass();
    CreateSubClass(Params, WC_HEADER);
    if (FStyle == hsButtons) Params.Style |= HDS_BUTTONS;
    if (FHotTrack) Params.Style |= HDS_HOTTRACK;
    if (FFullDrag) Params.Style |= HDS_FULLDRAG;
    if (FDragReorder) Params.Style |= HDS_DRAGDROP;
    // Without these class styles a change of size does not by itself invalidate the whole window.
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void THeaderControl::CreateWnd() {
    TWinControl::CreateWnd();
    SendMessage(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
    SendMessage(FHandle, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(FImages));
    // Inserts placeholders first, so that every index exists when the Update below fills in the
    // real values.
    for (int I = 0; I < FSections->Count(); ++I) {
        HDITEM It;
        It.mask = HDI_WIDTH;
        SendMessage(FHandle, HDM_INSERTITEM, static_cast<WPARAM>(I), reinterpret_cast<LPARAM>(&It));
    }
    FSections->Update(nullptr);
}

// Moves both registrations, for changes and for destruction, from the old list to the new one.
// Null detaches the control from its list.
void THeaderControl::SetImages(TCustomImageList* Value) {
    if (Value == FImages) return;
    if (FImages) {
        FImages->UnRegisterChanges(FImageChangeLink.get());
        FImages->RemoveFreeNotification(this);
    }
    FImages = Value;
    if (Value) {
        Value->RegisterChanges(FImageChangeLink.get());
        Value->FreeNotification(this);
    }
    if (HandleAllocated() && !FDestroying)
        SendMessage(FHandle, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(FImages));
}

void THeaderControl::ImageListChange(TObject*) {
    Invalidate();
}

// Drops the image list when it is being removed, so that FImages does not outlive it.
void THeaderControl::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) SetImages(nullptr);
}

void THeaderControl::SetStyle(THeaderStyle Value) {
    if (gui_detail::Store(FStyle, Value) && HandleAllocated()) RecreateWnd();
}
void THeaderControl::SetHotTrack(bool Value) {
    if (gui_detail::Store(FHotTrack, Value) && HandleAllocated()) RecreateWnd();
}
void THeaderControl::SetFullDrag(bool Value) {
    if (gui_detail::Store(FFullDrag, Value) && HandleAllocated()) RecreateWnd();
}
void THeaderControl::SetDragReorder(bool Value) {
    if (gui_detail::Store(FDragReorder, Value) && HandleAllocated()) RecreateWnd();
}

// Called from the CN_DRAWITEM branch of Dispatch. Without a handler the section is just filled
// with the brush chosen there.
void THeaderControl::DrawSection(THeaderSection* Section, const TRect& Rect, bool Pressed) {
    if (OnDrawSection) {
        OnDrawSection(this, Section, Rect, Pressed);
        return;
    }
    FCanvas->FillRect(Rect);
}

void THeaderControl::SectionClick(THeaderSection* Section) {
    if (OnSectionClick) OnSectionClick(this, Section);
}

void THeaderControl::SectionResize(THeaderSection* Section) {
    if (OnSectionResize) OnSectionResize(this, Section);
}

// Handles the notifications and draw requests that the header window sends to its parent and that
// come back here as CN_ messages. The CN_NOTIFY branch always ends here and is not passed to the
// base class.
void THeaderControl::Dispatch(TMessage& Message) {
    if (Message.Msg == CN_NOTIFY) {
        auto* Nm = reinterpret_cast<NMHEADER*>(Message.LParam);
        // Zero lets the change announced by HDN_ITEMCHANGING go ahead; a width is corrected in
        // place, not refused.
        Message.Result = 0;
        if (!Nm || Nm->iItem < 0 || Nm->iItem >= FSections->Count()) return;
        THeaderSection* S = FSections->Items(Nm->iItem);
        switch (Nm->hdr.code) {
        case HDN_ITEMCHANGING:
            // A dragged width stays within the section's limits.
            if (Nm->pitem && (Nm->pitem->mask & HDI_WIDTH)) Nm->pitem->cxy = S->Clamp(Nm->pitem->cxy);
            break;
        case HDN_ITEMCHANGED:
            if (Nm->pitem && (Nm->pitem->mask & HDI_WIDTH)) {
                // Stored for pushed and dragged widths alike, so FWidth stays current for the next
                // Update or a recreated window. Only changes from outside Update reach
                // SectionResize.
                S->FWidth = Nm->pitem->cxy;
                if (!FPushing) SectionResize(S);
            }
            break;
        case HDN_ITEMCLICK:
            if (S->FAllowClick) SectionClick(S);
            break;
        default:
            break;
        }
        return;
    }
    if (Message.Msg == CN_DRAWITEM) {
        auto* D = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
        if (!D || D->CtlType != ODT_HEADER || static_cast<int>(D->itemID) >= FSections->Count()) return;
        // The device context belongs to the message, so the canvas borrows it for this one section
        // and lets go of it below.
        FCanvas->SetHandle(D->hDC);
        FCanvas->Font()->Assign(Font());
        FCanvas->Brush()->SetColor(clBtnFace);
        DrawSection(FSections->Items(static_cast<int>(D->itemID)),
                    TRect(D->rcItem.left, D->rcItem.top, D->rcItem.right, D->rcItem.bottom),
                    D->itemState & ODS_SELECTED);
        FCanvas->SetHandle(nullptr);
        Message.Result = TRUE;
        return;
    }
    // Passes the new font to the window and then still falls through to the base class. With no
    // window yet, CreateWnd sends the font instead.
    if (Message.Msg == CM_FONTCHANGED && HandleAllocated())
        SendMessage(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), TRUE);
    TWinControl::Dispatch(Message);
}

// ---- THeader ---------------------------------------------------------------------------------------

THeader::THeader(TComponent* AOwner) : TCustomControl(AOwner), FSections(std::make_unique<TStringList>()) {
    FWidth = 250;
    FHeight = 25;
    // Widths belong to positions, not to strings: new positions get the default width, and removed
    // ones at the end lose theirs.
    FSections->OnChange = [this](TObject*) {
        FWidths.resize(static_cast<size_t>(FSections->Count()), kHeaderDefaultSectionWidth);
        Invalidate();
    };
}

THeader::~THeader() = default;

// Gives 0 for an index outside the list, and the default width for a section that FWidths does not
// cover yet.
int THeader::SectionWidth(int Index) const {
    if (Index < 0 || Index >= FSections->Count()) return 0;
    return Index < static_cast<int>(FWidths.size()) ? FWidths[static_cast<size_t>(Index)]
                                                    : kHeaderDefaultSectionWidth;
}

// Ignores an index outside the list and stores a negative width as 0. FWidths is brought to the
// list's length first, so the write below stays in bounds.
void THeader::SetSectionWidth(int Index, int Value) {
    if (Index < 0 || Index >= FSections->Count()) return;
    FWidths.resize(static_cast<size_t>(FSections->Count()), kHeaderDefaultSectionWidth);
    FWidths[static_cast<size_t>(Index)] = std::max(0, Value);
    Invalidate();
}

void THeader::SetBorderStyle(TFormBorderStyle Value) {
    if (gui_detail::Store(FBorderStyle, Value)) Invalidate();
}

// Returns the section whose right edge is within the grip distance of X, or -1. With widths 60 and
// 40 and a third section, the edges tested are 60 and 100; where grip zones overlap, the lower
// index wins.
int THeader::DividerAt(int X) const {
    int Right = 0;
    // The last section runs to the control's edge: it has no divider to drag.
    for (int I = 0; I + 1 < FSections->Count(); ++I) {
        Right += SectionWidth(I);
        if (X >= Right - kHeaderDividerGrip && X < Right + kHeaderDividerGrip) return I;
    }
    return -1;
}

void THeader::Paint() {
    TCanvas* C = Canvas();
    C->Font()->Assign(Font());
    C->Brush()->SetColor(clBtnFace);
    TRect Client = ClientRect();
    C->FillRect(Client);
    int Left = 0;
    for (int I = 0; I < FSections->Count(); ++I) {
        bool Last = I + 1 == FSections->Count();
        // The last section ignores its stored width and fills the rest: after widths 100 and 80 in
        // a client width of 250 it spans 180 to 250. The max keeps it from turning inside out when
        // the earlier sections already pass the edge.
        RECT R{Left, 0, Last ? std::max(Client.Right, Left) : Left + SectionWidth(I), Client.Bottom};
        if (FBorderStyle == bsSingle) DrawEdge(C->Handle(), &R, EDGE_RAISED, BF_RECT | BF_SOFT);
        RECT Text{R.left + 4, R.top, R.right - 4, R.bottom};
        std::string S = FSections->Get(I);
        gui_detail::CanvasDrawText(C, S, Text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        Left = R.right;
    }
}

void THeader::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && AllowResize) {
        FSizing = DividerAt(X);
        if (FSizing >= 0) {
            int Right = 0;
            for (int I = 0; I <= FSizing; ++I)
                Right += SectionWidth(I);
            // Remembers how far from the edge the press was, so the divider does not jump. With a
            // first section of 100 pressed at 98, the offset is 2, and moving to 118 gives 118 + 2
            // - 0 = 120.
            FSizingOffset = Right - X;
            SetMouseCapture(true);
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void THeader::MouseMove(TShiftState Shift, int X, int Y) {
    if (FSizing >= 0) {
        int Left = 0;
        for (int I = 0; I < FSizing; ++I)
            Left += SectionWidth(I);
        // Dragging past the section's left edge stops at width 0.
        int W = std::max(0, X + FSizingOffset - Left);
        // Runs before the width is stored, so SectionWidth still gives the previous one inside the
        // handler.
        if (OnSizing) OnSizing(this, FSizing, W);
        SetSectionWidth(FSizing, W);
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void THeader::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) CancelPress();
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

// Ends a drag, keeping the width reached so far, and does nothing when none is under way.
void THeader::CancelPress() {
    if (FSizing < 0) return;
    int Sized = FSizing;
    // Cleared before the capture is released, so a nested call returns at the test above and
    // OnSized fires once per drag.
    FSizing = -1;
    SetMouseCapture(false);
    if (OnSized) OnSized(this, Sized, SectionWidth(Sized));
}

void THeader::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_SETCURSOR && LOWORD(Message.LParam) == HTCLIENT && AllowResize) {
        // WM_SETCURSOR carries no coordinates, so the pointer's position is fetched and converted.
        // Setting the result and returning keeps the default handling from replacing the cursor.
        POINT Screen;
        GetCursorPos(&Screen);
        TPoint P = ScreenToClient(TPoint(Screen.x, Screen.y));
        if (FSizing >= 0 || DividerAt(P.X) >= 0) {
            win::SetCursor(LoadCursor(0, IDC_SIZEWE));
            Message.Result = TRUE;
            return;
        }
    }
    TCustomControl::Dispatch(Message);
}
