/*
 * Keeps an item object beside every string added through AddItem and draws the rows from these
 * objects: image, overlay, indent and caption. The list holds the objects, and they are freed when
 * a row is deleted or the control is destroyed. Rebuilding the window must not free them, so
 * DestroyWnd and CreateWnd bracket that time with FRecreating, which DeleteItem checks. Row height
 * follows the font and the image list through AutoSize, which runs when either changes.
 */
#include "rz/controls/RzImageCombo.h"

#include "platform/core/Text.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Messages.h"
#include "platform/gui/NativeComboBox.h"
#include "platform/win/Windows.h"

#include <cstdlib>

using namespace win;

namespace {
// Room beside the image (or where it would be) before the caption.
constexpr int kImageGap = 4;
// Space the font's height gets in a row.
constexpr int kRowPadding = 4;
} // namespace

// ---- items

void TRzImageComboBoxItem::Changed() {
    // An item without an owner just stores its values.
    if (FOwner) FOwner->Invalidate();
}

void TRzImageComboBoxItem::SetCaption(const std::string& Value) {
    FCaption = Value;
    Changed();
}

void TRzImageComboBoxItem::SetImageIndex(int Value) {
    FImageIndex = Value;
    Changed();
}

void TRzImageComboBoxItem::SetIndentLevel(int Value) {
    FIndentLevel = Value;
    Changed();
}

void TRzImageComboBoxItem::SetOverlayIndex(int Value) {
    FOverlayIndex = Value;
    Changed();
}

// ---- the combo box

TRzCustomImageComboBox::TRzCustomImageComboBox(TComponent* AOwner) : TRzCustomComboBox(AOwner) {
    // With a fixed owner-drawn style the rows are painted by DrawItem, all at the one height that
    // AutoSize sets.
    SetStyle(csOwnerDrawFixed);
    FDrawFocusBorder = false;
}

TRzCustomImageComboBox::~TRzCustomImageComboBox() {
    // The objects belong to the control: they go with it.
    for (int I = 0; I < Items()->Count(); ++I)
        delete Items()->GetObject(I);
    // The slots are cleared so that the base class, which is torn down next, finds no pointers to
    // freed items.
    for (int I = 0; I < Items()->Count(); ++I)
        Items()->PutObject(I, nullptr);
}

void TRzCustomImageComboBox::SetImages(TCustomImageList* Value) {
    FImages = Value;
    // Asks the image list to report its destruction; Notification then clears FImages, which would
    // otherwise dangle.
    if (Value) Value->FreeNotification(this);
    Invalidate();
    // The row height depends on the image height. While loading, it is left alone.
    if (!ComponentState().Contains(csLoading)) AutoSize(Font()->Handle());
}

void TRzCustomImageComboBox::SetItemIndent(int Value) {
    if (FItemIndent == Value) return;
    FItemIndent = Value;
    Invalidate();
}

void TRzCustomImageComboBox::Notification(TComponent* AComponent, TOperation Operation) {
    TRzCustomComboBox::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

TRzImageComboBoxItem* TRzCustomImageComboBox::AddItem(const std::string& Caption, int ImageIndex,
                                                      int IndentLevel) {
    auto* Item = new TRzImageComboBoxItem(this);
    Item->SetCaption(Caption);
    Item->SetImageIndex(ImageIndex);
    Item->SetIndentLevel(IndentLevel);
    // The position is known only once the list has taken the item. From here on the list entry is
    // responsible for the object, and the returned pointer is valid only until the row is deleted.
    Item->Index = Items()->AddObject(Caption, Item);
    return Item;
}

// A row without an object gives null, which callers must expect; an object of another class raises
// an exception.
TRzImageComboBoxItem* TRzCustomImageComboBox::GetImageComboBoxItem(int Index) {
    TObject* Object = Items()->GetObject(Index);
    auto* Item = dynamic_cast<TRzImageComboBoxItem*>(Object);
    if (Object && !Item) throw EInvalidCast("Invalid class typecast");
    return Item;
}

int TRzCustomImageComboBox::IndexOf(const std::string& Text) {
    for (int I = 0; I < Items()->Count(); ++I) {
        TRzImageComboBoxItem* Item = GetImageComboBoxItem(I);
        // Compares the item's own caption, without regard to case, and the first match wins. Rows
        // without an item are passed over.
        if (Item && AnsiCompareText(Item->Caption(), Text) == 0) return I;
    }
    return -1;
}

void TRzCustomImageComboBox::Delete(int Index) {
    Items()->Delete(Index);
}

void TRzCustomImageComboBox::DeleteItem(void* Item) {
    // Destroying the window reports its rows as deleted although their objects are still needed
    // for the next window.
    if (FRecreating) return;
    // The pointer goes back to TObject before the downcast, because a void pointer must be read as
    // the type it was made from.
    auto* I = static_cast<TRzImageComboBoxItem*>(static_cast<TObject*>(Item));
    // The handler still sees a live item but must not keep the pointer, as the object is freed
    // right after.
    if (OnDeleteItem) OnDeleteItem(this, I);
    // Every way an item leaves the list (Delete, Items.Clear) frees its object once told.
    delete I;
}

void TRzCustomImageComboBox::GetItemData(TRzImageComboBoxItem* Item) {
    if (OnGetItemData) OnGetItemData(this, Item);
}

// Measures the font it is handed rather than the control's, since WM_SETFONT passes the new one
// before the base class has dealt with it.
void TRzCustomImageComboBox::AutoSize(HFONT Font) {
    if (!AutoSizeHeight) return;
    HDC DC = GetDC(nullptr);
    HGDIOBJ Old = SelectObject(DC, reinterpret_cast<HGDIOBJ>(Font));
    TEXTMETRIC Tm{};
    GetTextMetrics(DC, &Tm);
    SelectObject(DC, Old);
    ReleaseDC(nullptr, DC);
    // Text 16 high gives rows of 20. Images 16 high leave that alone, while images 32 high raise
    // the rows to 32, without padding.
    int Height = std::abs(static_cast<int>(Tm.tmHeight)) + kRowPadding;
    if (FImages && FImages->Height() > Height) Height = FImages->Height();
    SetItemHeight(Height);
}

void TRzCustomImageComboBox::CreateWnd() {
    TRzCustomComboBox::CreateWnd();
    // Cleared only after the base class has built the window, so deletions reported in between
    // still free nothing.
    FRecreating = false;
    // With the extended interface the Down key opens the list. The setting belongs to the window
    // and is sent again to each new one.
    SendMessage(Handle(), CB_SETEXTENDEDUI, TRUE, 0);
}

void TRzCustomImageComboBox::DestroyWnd() {
    // The platform keeps the items with their objects for the new window.
    FRecreating = true;
    TRzCustomComboBox::DestroyWnd();
}

void TRzCustomImageComboBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    if (OnDrawItem) return OnDrawItem(this, Index, Rect, State);
    // An index outside the list, such as -1 for no selection, gives no item, and nothing is
    // painted.
    TRzImageComboBoxItem* Item =
        Index >= 0 && Index < Items()->Count() ? GetImageComboBoxItem(Index) : nullptr;
    if (!Item) return;
    // Comes before the item's values are used, so a handler can fill them in at the last moment.
    GetItemData(Item);
    // The closed box shows its item without indent; only the rows of the list are stepped in.
    const int Indent = State.Contains(odComboBoxEdit) ? 0 : Item->IndentLevel();
    TCanvas* C = Canvas();
    const bool Selected = State.Contains(odSelected);
    C->Brush()->SetColor(Color());
    C->FillRect(Rect);
    if (FImages) {
        // The image list can serve other controls too, so its colours are put back after drawing,
        // also when drawing throws.
        const TColor OldBk = FImages->BkColor();
        const TColor OldBlend = FImages->BlendColor();
        FImages->SetBkColor(ColorToRGB(Color()));
        if (Selected) FImages->SetBlendColor(clHighlight);
        try {
            // With Rect.Left 0, FItemIndent 8 and level 2, the image starts at 18. If it is 16
            // wide, the caption's rectangle below starts at 37.
            const int X = Rect.Left + 2 + FItemIndent * Indent;
            const int Y = (Rect.Top + Rect.Bottom - FImages->Height()) / 2;
            // The overlay is an overlay number the image list was told of.
            if (Item->OverlayIndex() >= 0)
                FImages->DrawOverlay(C, X, Y, Item->ImageIndex(), Item->OverlayIndex(), true);
            else
                FImages->Draw(C, X, Y, Item->ImageIndex(), Selected ? dsSelected : dsNormal, itImage, true);
        } catch (...) {
            FImages->SetBkColor(OldBk);
            FImages->SetBlendColor(OldBlend);
            throw;
        }
        FImages->SetBkColor(OldBk);
        FImages->SetBlendColor(OldBlend);
    }
    // The row was filled with the normal colour, so the highlight covers just the caption's
    // rectangle.
    if (Selected) C->Brush()->SetColor(clHighlight);
    if (Item->Caption().empty()) return;
    const int Left =
        Rect.Left + 1 + FItemIndent * Indent + (FImages ? FImages->Width() + kImageGap : kImageGap);
    const TRect Caption(Left, Rect.Top, Left + C->TextWidth(Item->Caption()) + 3, Rect.Bottom - 1);
    if (!Enabled()) C->Font()->SetColor(clBtnShadow);
    C->TextRect(Caption, Caption.Left + 1, Caption.Top + 1, Item->Caption());
}

void TRzCustomImageComboBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_ERASEBKGND: {
        auto* Form = dynamic_cast<TCustomForm*>(Owner());
        TCanvas C;
        C.SetHandle(reinterpret_cast<HDC>(Message.WParam));
        // An owner that is not a form gives no colour, and clWindow is used.
        C.Brush()->SetColor(Form ? Form->Color() : clWindow);
        C.FillRect(ClientRect());
        // The DC belongs to the message, so the canvas lets go of it before being destroyed. A
        // result of 1 tells Windows that the background is done.
        C.SetHandle(nullptr);
        Message.Result = 1;
        return;
    }
    case WM_SETFONT:
        // A WM_SETFONT arriving while AutoSize runs skips the measuring, so the two cannot call
        // each other endlessly. The base class receives the message in either case.
        if (!FInSetFont) {
            FInSetFont = true;
            try {
                AutoSize(reinterpret_cast<HFONT>(Message.WParam));
            } catch (...) {
                FInSetFont = false;
                throw;
            }
            FInSetFont = false;
        }
        break;
    default:
        break;
    }
    TRzCustomComboBox::Dispatch(Message);
}
