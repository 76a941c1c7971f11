/*
 * Holds PNG pictures in owned collections and paints them for an image list, a storage and a
 * graphic control. The list keeps two sequences in step by index, its pictures and the platform's
 * placeholder images: items add and remove placeholders as they come and go, and Loaded evens out
 * the counts after a form is read. The control looks in the storage first and in the list second,
 * and caches a reflection bitmap that must be rebuilt when the index or the enabled state changes.
 * Both sources paint through DrawPngImage.
 */
#include "skin/model/SpPngImageList.h"

#include "platform/core/Text.h"
#include "platform/gdi/Graphics.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SpBitmap.h"
#include "skin/model/SpEffectText.h"

#include <cmath>

namespace {

constexpr int kViewDefaultSize = 50;
constexpr int kReflectionGap = 5;

std::string ItemName(int Index) {
    return Format("PngImage%d", {Index});
}

// Alpha Alpha scaled to Level + 1 of 256, rounded half to even.
std::uint8_t ScaledAlpha(std::uint8_t Alpha, int Level) {
    // At Level 127 an alpha of 255 gives 127.5 and becomes 128, while an alpha of 1 gives 0.5 and
    // becomes 0. Level 255 returns Alpha unchanged; a higher one would no longer fit the byte.
    return static_cast<std::uint8_t>(std::nearbyint(Alpha / 256.0 * (Level + 1)));
}

} // namespace

std::unique_ptr<TspPngImage> MakeHalfTransparentPng(TspPngImage* Picture, int Level) {
    auto Copy = std::make_unique<TspPngImage>();
    Copy->Assign(Picture);
    // Only ptmBit names one colour as transparent; in the other modes Key is not consulted.
    const bool HasKey = Picture->TransparencyMode() == ptmBit;
    const TColor Key = Picture->TransparentColor();
    const int W = Picture->Width(), H = Picture->Height();
    const int Type = Picture->ColorType();
    if (Type == gdi::PNG_COLOR_GRAY || Type == gdi::PNG_COLOR_PALETTE) {
        // Grey and palette pictures have no alpha of their own to scale: an RGB picture with alpha takes
        // their colours, at Level everywhere but the transparent colour.
        TBitmap Blank;
        // The blank bitmap only lends its size: assigning it gives a picture of W by H that can
        // take an alpha channel.
        Blank.SetSize(W, H);
        auto Rgba = std::make_unique<TspPngImage>();
        Rgba->Assign(&Blank);
        Rgba->CreateAlpha();
        for (int Y = 0; Y < H; ++Y) {
            std::uint8_t* Alpha = Rgba->AlphaScanline(Y);
            for (int X = 0; X < W; ++X) {
                const TColor C = Picture->Pixels(X, Y);
                Rgba->SetPixels(X, Y, C);
                // Level is stored as it is, so Level 127 gives 127 here, where ScaledAlpha turns
                // an alpha of 255 into 128.
                Alpha[X] = HasKey && C == Key ? 0 : static_cast<std::uint8_t>(Level);
            }
        }
        return Rgba;
    }
    // An RGB picture has no alpha rows until they are created, and the loop below would then skip
    // each of its lines.
    if (Type == gdi::PNG_COLOR_RGB) Copy->CreateAlpha();
    for (int Y = 0; Y < H; ++Y) {
        std::uint8_t* Alpha = Copy->AlphaScanline(Y);
        if (!Alpha) continue;
        // Key pixels get 0 instead of a scaled value, because the alpha channel now has to hide
        // them.
        for (int X = 0; X < W; ++X)
            Alpha[X] = HasKey && Copy->Pixels(X, Y) == Key ? 0 : ScaledAlpha(Alpha[X], Level);
    }
    return Copy;
}

void DrawPngImage(TspPngImage* Picture, TCanvas* Canvas, const TRect& R, bool Enabled) {
    if (Enabled) {
        Picture->Draw(Canvas, R);
        return;
    }
    // The temporary copy lives until the end of this statement, long enough for Draw. It is built
    // anew on each disabled draw.
    MakeHalfTransparentPng(Picture, kDisabledPngLevel)->Draw(Canvas, R);
}

// --- TspPngImageItem ---------------------------------------------------------------------------------

TspPngImageItem::TspPngImageItem(TCollection* Collection)
    : TCollectionItem(Collection), FPngImage(std::make_unique<TspPngImage>()) {
    // The base constructor has already joined the collection, so Index() is the item's position:
    // the third item is named PngImage2 and puts its placeholder at index 2.
    Name = ItemName(Index());
    if (TspPngImageList* L = List()) L->InsertBitMap(Index());
}

TspPngImageItem::~TspPngImageItem() {
    FPngImage.reset();
    TspPngImageList* L = List();
    // The list may hold fewer images than pictures, as when SetPngSize has just cleared them, and
    // DeleteBitMap raises for an index past the end. The check keeps that exception out of the
    // destructor.
    if (L && Index() >= 0 && Index() < L->Count()) L->DeleteBitMap(Index());
}

TspPngImageList* TspPngImageItem::List() const {
    // Gives null for an item without a collection or in a collection of another kind; such an item
    // has no placeholder to look after.
    auto* Items = dynamic_cast<TspPngImageItems*>(Collection());
    return Items ? Items->List() : nullptr;
}

void TspPngImageItem::SetPngImage(TspPngImage* Value) {
    // The contents are copied into the existing object, so a pointer obtained earlier from
    // PngImage() stays valid.
    FPngImage->Assign(Value);
    Changed(false);
}

// Takes over picture and name but not the position, so the placeholders need no change. A source
// of another class is left to the base class.
void TspPngImageItem::Assign(TPersistent* Source) {
    if (auto* Item = dynamic_cast<TspPngImageItem*>(Source)) {
        FPngImage->Assign(Item->PngImage());
        Name = Item->Name;
        return;
    }
    TCollectionItem::Assign(Source);
}

void TspPngImageItem::AssignTo(TPersistent* Dest) {
    TCollectionItem::AssignTo(Dest);
}

std::string TspPngImageItem::DisplayName() const {
    return Name.empty() ? TCollectionItem::DisplayName() : Name;
}

TspPngImageItems::TspPngImageItems(TspPngImageList* AOwner)
    : TOwnedCollection(AOwner, ItemClass<TspPngImageItem>()), FList(AOwner) {}

// --- TspPngImageList ---------------------------------------------------------------------------------

TspPngImageList::TspPngImageList(TComponent* AOwner)
    : TCustomImageList(AOwner), FPngImages(std::make_unique<TspPngImageItems>(this)) {}

TspPngImageList::~TspPngImageList() {
    // The items go while the base image list still exists, since their destructors may ask it for
    // its count and delete placeholders.
    FPngImages.reset();
}

void TspPngImageList::SetPngImages(TspPngImageItems* Value) {
    FPngImages->Assign(Value);
}

void TspPngImageList::SetPngWidth(int Value) {
    SetPngSize(Value, Height());
}

void TspPngImageList::SetPngHeight(int Value) {
    SetPngSize(Width(), Value);
}

void TspPngImageList::SetPngSize(int AWidth, int AHeight) {
    // Without this return, setting the present size again would throw the pictures away.
    if (AWidth == Width() && AHeight == Height()) return;
    // The size changes first, which empties the platform's images. With three items Count() is
    // then 0, so the items destroyed by Clear find no placeholder to delete.
    SetSize(AWidth, AHeight);
    // While a form is read the pictures come before the size: keep them.
    if (!ComponentState().Contains(csLoading)) FPngImages->Clear();
}

// Pairs placeholders with pictures again. After a size set during loading there may be 3 pictures
// and 0 images: the second loop then inserts at 0, 1 and 2. Surplus images are taken from the end,
// so that the lower indexes stay put.
void TspPngImageList::Loaded() {
    TCustomImageList::Loaded();
    while (Count() > FPngImages->Count())
        DeleteBitMap(Count() - 1);
    while (Count() < FPngImages->Count())
        InsertBitMap(Count());
}

void TspPngImageList::InsertBitMap(int Index) {
    TBitmap Placeholder;
    Placeholder.SetMonochrome(true);
    Placeholder.SetSize(Width(), Height());
    Insert(Index, &Placeholder, nullptr);
}

void TspPngImageList::DeleteBitMap(int Index) {
    Delete(Index);
}

void TspPngImageList::DoDraw(int Index, TCanvas* Canvas, int X, int Y, win::UINT /*Style*/, bool Enabled) {
    // The placeholders are never drawn; the picture of the same index is.
    if (Index < 0 || Index >= FPngImages->Count()) return;
    // The rectangle has the list's size, not the picture's own: in a 16 by 16 list, drawing at
    // (10, 20) fills (10, 20, 26, 36) whatever the picture measures.
    DrawPngImage(FPngImages->Items(Index)->PngImage(), Canvas, TRect(X, Y, X + Width(), Y + Height()),
                 Enabled);
}

// --- TspPngImageStorage ------------------------------------------------------------------------------

TspPngStorageImageItem::TspPngStorageImageItem(TCollection* Collection)
    : TCollectionItem(Collection), FPngImage(std::make_unique<TspPngImage>()) {
    // Unlike TspPngImageItem, this item has no placeholder to insert, so its destructor has
    // nothing to undo.
    Name = ItemName(Index());
}

TspPngStorageImageItem::~TspPngStorageImageItem() = default;

void TspPngStorageImageItem::SetPngImage(TspPngImage* Value) {
    FPngImage->Assign(Value);
    Changed(false);
}

void TspPngStorageImageItem::Assign(TPersistent* Source) {
    if (auto* Item = dynamic_cast<TspPngStorageImageItem*>(Source)) {
        FPngImage->Assign(Item->PngImage());
        Name = Item->Name;
        return;
    }
    TCollectionItem::Assign(Source);
}

void TspPngStorageImageItem::AssignTo(TPersistent* Dest) {
    TCollectionItem::AssignTo(Dest);
}

std::string TspPngStorageImageItem::DisplayName() const {
    return Name.empty() ? TCollectionItem::DisplayName() : Name;
}

TspPngStorageImageItems::TspPngStorageImageItems(TPersistent* AOwner)
    : TOwnedCollection(AOwner, ItemClass<TspPngStorageImageItem>()) {}

TspPngImageStorage::TspPngImageStorage(TComponent* AOwner)
    : TComponent(AOwner), FPngImages(std::make_unique<TspPngStorageImageItems>(this)) {}

TspPngImageStorage::~TspPngImageStorage() = default;

void TspPngImageStorage::SetPngImages(TspPngStorageImageItems* Value) {
    FPngImages->Assign(Value);
}

void TspPngImageStorage::Draw(int Index, TCanvas* Canvas, int X, int Y, bool Enabled) {
    // An index outside the collection, -1 included, draws nothing.
    if (Index < 0 || Index >= FPngImages->Count()) return;
    TspPngImage* Picture = FPngImages->Items(Index)->PngImage();
    DrawPngImage(Picture, Canvas, TRect(X, Y, X + Picture->Width(), Y + Picture->Height()), Enabled);
}

// --- TspPngImageView ---------------------------------------------------------------------------------

TspPngImageView::TspPngImageView(TComponent* AOwner) : TGraphicControl(AOwner) {
    // The picture may let the background show through, so the control must not claim to cover its
    // whole area.
    ControlStyle.Exclude(csOpaque);
    ControlStyle.Include(csReplicatable);
    // Named through TControl to pass by this class's own SetAutoSize, which would also run
    // AdjustBounds.
    TControl::SetAutoSize(true);
    SetBounds(Left(), Top(), kViewDefaultSize, kViewDefaultSize);
}

TspPngImageView::~TspPngImageView() = default;

// The view does not own the list. It registers for the list's removal, so that Notification can
// clear the pointer, and withdraws from the former list first.
void TspPngImageView::SetPngImageList(TspPngImageList* Value) {
    if (FPngImageList == Value) return;
    if (FPngImageList) FPngImageList->RemoveFreeNotification(this);
    FPngImageList = Value;
    if (Value) Value->FreeNotification(this);
    Invalidate();
}

void TspPngImageView::SetPngImageStorage(TspPngImageStorage* Value) {
    if (FPngImageStorage == Value) return;
    if (FPngImageStorage) FPngImageStorage->RemoveFreeNotification(this);
    FPngImageStorage = Value;
    if (Value) Value->FreeNotification(this);
    Invalidate();
}

void TspPngImageView::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    // Only a removal matters: a pointer kept beyond it would lead Draw to a destroyed component.
    if (Operation != opRemove) return;
    if (AComponent == FPngImageList) FPngImageList = nullptr;
    if (AComponent == FPngImageStorage) FPngImageStorage = nullptr;
}

void TspPngImageView::SetImageIndex(int Value) {
    // -1 stands for no picture. A lower value leaves the index alone, but the refresh below still
    // runs.
    if (Value >= -1) FImageIndex = Value;
    if (!FPngImageList && !FPngImageStorage) return;
    // The bitmap was made from the picture at the former index, and Draw would go on showing it.
    if (FReflectionEffect) CreateReflection();
    if (AutoSize()) AdjustBounds();
    Invalidate();
}

void TspPngImageView::SetAutoSize(bool Value) {
    if (Value == AutoSize()) return;
    // The base setter comes first because AdjustBounds does nothing while AutoSize() is false.
    // Switching it off therefore keeps the present bounds.
    TGraphicControl::SetAutoSize(Value);
    AdjustBounds();
}

void TspPngImageView::SetCenter(bool Value) {
    if (Value == FCenter) return;
    FCenter = Value;
    Invalidate();
}

void TspPngImageView::SetReflectionEffect(bool Value) {
    if (Value == FReflectionEffect) return;
    FReflectionEffect = Value;
    if (Value)
        CreateReflection();
    else
        FReflectionBitmap.reset();
    AdjustBounds();
    Invalidate();
}

void TspPngImageView::SetDoubleBuffered(bool Value) {
    FDoubleBuffered = Value;
    if (Value)
        ControlStyle.Include(csOpaque);
    else
        ControlStyle.Exclude(csOpaque);
}

void TspPngImageView::Loaded() {
    TGraphicControl::Loaded();
    // The picture source and the index may be read after the reflection flag, so the bitmap and
    // the bounds are worked out again once all properties are in.
    if (FReflectionEffect) CreateReflection();
    AdjustBounds();
}

void TspPngImageView::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case win::CM_ENABLEDCHANGED:
        // The disabled reflection is fainter.
        if (FReflectionEffect) CreateReflection();
        break;
    case win::CM_MOUSEENTER:
    case win::CM_MOUSELEAVE: {
        if (Message.LParam != 0) break;
        // The view's own events fire only for an enabled control outside the designer.
        TNotifyEvent& Event = Message.Msg == win::CM_MOUSEENTER ? OnMouseEnter : OnMouseLeave;
        // The handler is taken out while the base class deals with the message, so the base cannot
        // fire it, and is put back before the view applies its own conditions.
        TNotifyEvent Saved = std::move(Event);
        Event = nullptr;
        TGraphicControl::Dispatch(Message);
        Event = std::move(Saved);
        if (Event && !ComponentState().Contains(csDesigning) && Enabled()) Event(this);
        // The message has already been through the base class; falling out of the switch would
        // dispatch it twice.
        return;
    }
    default:
        break;
    }
    TGraphicControl::Dispatch(Message);
}

TspPngImage* TspPngImageView::StoragePicture() const {
    if (!FPngImageStorage) return nullptr;
    TspPngStorageImageItems* Items = FPngImageStorage->PngImages();
    if (Items->Count() == 0 || FImageIndex < 0 || FImageIndex >= Items->Count()) return nullptr;
    return Items->Items(FImageIndex)->PngImage();
}

bool TspPngImageView::ListHasPicture() const {
    // Count() here is the platform's image count, not the number of pictures, which is why
    // CreateReflection checks the collection as well before it takes an item.
    return FPngImageList && FPngImageList->Count() > 0 && FImageIndex >= 0 &&
           FImageIndex < FPngImageList->Count() && FPngImageList->PngWidth() > 0 &&
           FPngImageList->PngHeight() > 0;
}

void TspPngImageView::CreateReflection() {
    // Dropped before the search, so that an index without a picture leaves null and Draw paints no
    // reflection.
    FReflectionBitmap.reset();
    TspPngImage* Picture = StoragePicture();
    if (!Picture && ListHasPicture() && FImageIndex < FPngImageList->PngImages()->Count())
        Picture = FPngImageList->PngImages()->Items(FImageIndex)->PngImage();
    if (!Picture) return;
    FReflectionBitmap = std::make_unique<TspBitmap>();
    MakeCopyFromPng(FReflectionBitmap.get(), Picture);
    if (Enabled())
        FReflectionBitmap->Reflection();
    else
        FReflectionBitmap->Reflection2();
    FReflectionBitmap->SetAlphaBlend(true);
}

// Sizes the control to the storage's picture or else to the list's nominal size, which applies
// even when the index selects nothing. With neither source the bounds stay as they are.
void TspPngImageView::AdjustBounds() {
    if (!AutoSize()) return;
    int W, H;
    if (TspPngImage* Picture = StoragePicture()) {
        W = Picture->Width();
        H = Picture->Height();
    } else if (FPngImageList) {
        W = FPngImageList->PngWidth();
        H = FPngImageList->PngHeight();
    } else {
        return;
    }
    // Leaves room for a half-height reflection and a gap: a picture 48 high gives 48 + 24 + 5 =
    // 77. The flag decides, not the bitmap, so the room is kept even when no reflection could be
    // made.
    if (FReflectionEffect) H += H / 2 + kReflectionGap;
    SetBounds(Left(), Top(), W, H);
}

void TspPngImageView::Draw(TCanvas* Canvas) {
    int W = 0, H = 0;
    TspPngImage* Picture = StoragePicture();
    const bool FromList = !Picture && ListHasPicture();
    if (Picture) {
        W = Picture->Width();
        H = Picture->Height();
    } else if (FromList) {
        W = FPngImageList->PngWidth();
        H = FPngImageList->PngHeight();
    }
    if (Picture || FromList) {
        // Picture and reflection are centred as one block: with H = 40 in a control 100 high, Full
        // is 60 and Y is 50 - 30 = 20, and the reflection starts at 60. A picture larger than the
        // control gets a negative offset and is cut on both sides.
        const int Full = FReflectionBitmap ? H + H / 2 : H;
        int X = 0, Y = 0;
        if (FCenter) {
            X = Width() / 2 - W / 2;
            Y = Height() / 2 - Full / 2;
        }
        if (Picture)
            FPngImageStorage->Draw(FImageIndex, Canvas, X, Y, Enabled());
        else
            FPngImageList->Draw(Canvas, X, Y, FImageIndex, Enabled());
        if (FReflectionBitmap) FReflectionBitmap->Draw(Canvas, X, Y + H);
    }
    if (ComponentState().Contains(csDesigning)) {
        Canvas->Pen()->SetStyle(psDash);
        Canvas->Pen()->SetColor(clBlack);
        // A clear brush leaves the inside of the frame unfilled; otherwise the rectangle would
        // cover the picture just drawn.
        Canvas->Brush()->SetStyle(bsClear);
        Canvas->Rectangle(0, 0, Width(), Height());
    }
}

void TspPngImageView::Paint() {
    if (!FDoubleBuffered) {
        Draw(Canvas());
        return;
    }
    TBitmap Buffer;
    Buffer.SetSize(Width(), Height());
    // The parent's background goes into the buffer first, as transparent parts of the picture
    // would otherwise show the bare buffer. The finished image then reaches the screen in one
    // step.
    GetParentImage(this, Buffer.Canvas());
    Draw(Buffer.Canvas());
    Canvas()->Draw(0, 0, &Buffer);
}
