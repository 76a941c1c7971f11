// TCustomImageList: images kept as straight-alpha pixels (alpha 0 where masked), drawn by blending a
// prepared copy onto the canvas, so every drawing style is one pixel pass and one blend.
#include "platform/gui/ImgList.h"

#include "platform/core/Stream.h"
#include "platform/gdi/Blt.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Pictures.h"

#include <algorithm>

using gdi::Pixel;

namespace {
// Cuts bitmaps and icons into cells of one size, stores each as a pixel vector and draws them back
// in several styles. The adding and replacing methods turn their input into cells first, then
// store them and call Change, which tells OnChange and the registered links. The Draw overloads
// and DrawOverlay pack their choices into style flags for DoDraw, which edits a copy of the cell
// and blends it onto the canvas. Overlays are indexes into the same image vector, so inserting and
// deleting must renumber them.
constexpr Pixel kOpaque = 0xFF000000u;
constexpr Pixel kWhite = 0xFFFFFFFFu;
// Pixels at least this light (mean of red, green and blue) stay out of the greyed silhouette, so the
// light parts of a picture keep the shape readable.
constexpr int kGreyInkLimit = 192;
// Must equal the length of FOverlays, which is indexed after a check against this count.
constexpr int kOverlayCount = 4;

Pixel OpaqueColor(TColor C) {
    // ColorToRGB comes first because a TColor can name a system colour, such as clBtnShadow,
    // instead of holding its components.
    return gdi::PixelFromColorRef(static_cast<win::COLORREF>(ColorToRGB(C)));
}

// Mixes Quarters/4 of Over into the colour of P, keeping P's alpha.
Pixel Mix(Pixel P, Pixel Over, int Quarters) {
    Pixel Out = P & kOpaque;
    for (int Shift = 0; Shift < 24; Shift += 8) {
        const int A = (P >> Shift) & 0xFF, B = (Over >> Shift) & 0xFF;
        // Adding 2 before dividing by 4 rounds to the nearest value. A channel of 0 mixed with 255
        // becomes 257 / 4 = 64 for one quarter and 512 / 4 = 128 for two.
        Out |= static_cast<Pixel>((A * (4 - Quarters) + B * Quarters + 2) / 4) << Shift;
    }
    return Out;
}

bool IsInk(Pixel P) {
    if ((P >> 24) == 0) return false;
    const int Sum = ((P >> 16) & 0xFF) + ((P >> 8) & 0xFF) + (P & 0xFF);
    // Compares the sum with 576 instead of dividing for the mean: a grey of 191 sums to 573 and is
    // ink, one of 192 sums to 576 and is not.
    return Sum < kGreyInkLimit * 3;
}
} // namespace

namespace gui_detail {

// Builds both layers in one pass by asking, for each target pixel, whether it is ink itself or has
// ink one step up and left. Shadow is tested first, so it wins where the layers overlap. Ink at
// (2, 3) gives shadow there and a highlight at (3, 4), unless that pixel is ink too.
std::vector<Pixel> GreyedPixels(const std::vector<Pixel>& Pixels, int Width, int Height) {
    std::vector<Pixel> Out(Pixels.size(), 0);
    const Pixel Light = OpaqueColor(clBtnHighlight), Shadow = OpaqueColor(clBtnShadow);
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X) {
            // The X > 0 and Y > 0 tests below keep I - Width - 1 from reaching before the vector
            // or wrapping to the end of an earlier row.
            const size_t I = static_cast<size_t>(Y) * Width + X;
            if (IsInk(Pixels[I]))
                Out[I] = Shadow;
            else if (X > 0 && Y > 0 && IsInk(Pixels[I - Width - 1]))
                Out[I] = Light;
        }
    return Out;
}

// Pixels must hold at least Width * Height entries, row after row from the top.
void BlendPixels(TCanvas* Canvas, int X, int Y, int Width, int Height, const std::vector<Pixel>& Pixels) {
    if (Width <= 0 || Height <= 0) return;
    TBitmap Temp;
    Temp.SetPixelFormat(pf32bit);
    Temp.SetSize(Width, Height);
    // Copies row by row through ScanLine, so the result does not depend on how the bitmap orders
    // its rows in memory.
    for (int Row = 0; Row < Height; ++Row)
        std::copy_n(Pixels.begin() + static_cast<std::ptrdiff_t>(Row) * Width, Width,
                    static_cast<Pixel*>(Temp.ScanLine(Row)));
    win::BLENDFUNCTION Blend;
    Blend.AlphaFormat = win::AC_SRC_ALPHA;
    win::AlphaBlend(Canvas->Handle(), X, Y, Width, Height, Temp.Canvas()->Handle(), 0, 0, Width, Height,
                    Blend);
}

} // namespace gui_detail

// ---- change links ----------------------------------------------------------------------------------
TChangeLink::~TChangeLink() {
    // The sender is null when the list went first or the link was never registered, and then there
    // is nothing to undo.
    if (FSender) FSender->UnRegisterChanges(this);
}

void TChangeLink::Change() {
    // Handlers receive the list as their sender, not this link.
    if (OnChange) OnChange(FSender);
}

// ---- the list --------------------------------------------------------------------------------------
TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::TCustomImageList(TComponent* AOwner, int AWidth, int AHeight) : TComponent(AOwner) {
    SetSize(AWidth, AHeight);
}

TCustomImageList::~TCustomImageList() {
    // Users of the list unregister their change links as they hear it goes: they must hear it while
    // the list is still an image list.
    SendRemoveNotifications();
    // Clears the remaining links directly, since UnRegisterChanges would erase from FLinks during
    // this loop. Their destructors then find no sender and leave the dead list alone.
    for (TChangeLink* Link : FLinks)
        Link->SetSender(nullptr);
}

// A bad size throws before anything changes, and an equal size keeps the images. Otherwise they
// must go, because drawing and copying index every cell by the current FWidth and FHeight.
void TCustomImageList::SetSize(int AWidth, int AHeight) {
    if (AWidth < 1 || AHeight < 1)
        throw EInvalidOperation("Invalid image list size (%d x %d)", {AWidth, AHeight});
    if (AWidth == FWidth && AHeight == FHeight) return;
    FWidth = AWidth;
    FHeight = AHeight;
    FImages.clear();
    std::fill(std::begin(FOverlays), std::end(FOverlays), -1);
    Change();
}

// Limit is exclusive. The inserting methods pass Count() + 1 so that an index equal to Count()
// appends.
void TCustomImageList::CheckIndex(int Index, int Limit) const {
    if (Index < 0 || Index >= Limit) throw EInvalidOperation("Image list index out of bounds (%d)", {Index});
}

TCustomImageList::TImage TCustomImageList::CutCell(TBitmap* Image, int Left, TBitmap* Mask,
                                                   TColor MaskColor) const {
    // Cells start fully transparent, so whatever the bitmap does not cover stays clear.
    TImage Cell(static_cast<size_t>(FWidth) * FHeight, 0);
    const gdi::Surface* Src = Image->Surface();
    const gdi::Surface* MaskSrc = Mask && !Mask->Empty() ? Mask->Surface() : nullptr;
    const bool Keyed = MaskColor != clNone;
    // Key and source pixels both pass through PixelRGB, so alpha cannot spoil the comparison.
    const Pixel Key =
        Keyed ? gdi::PixelRGB(OpaqueColor(MaskColor == clDefault ? Image->TransparentColor() : MaskColor))
              : 0;
    // Clips the cell to the bitmap: with 16-wide cells, a bitmap 10 pixels wide gives W = 10 and
    // leaves the right six columns transparent.
    const int W = std::min(FWidth, Src->Width() - Left), H = std::min(FHeight, Src->Height());
    std::vector<Pixel> Row(static_cast<size_t>(std::max(W, 0)));
    for (int Y = 0; Y < H && W > 0; ++Y) {
        Src->ReadRow(Y, Left, W, Row.data());
        for (int X = 0; X < W; ++X) {
            const Pixel P = gdi::PixelRGB(Row[X]);
            bool Clear = Keyed && P == Key;
            // Pixels beyond the edge of a smaller mask are judged by the key colour alone.
            if (MaskSrc && Left + X < MaskSrc->Width() && Y < MaskSrc->Height())
                Clear = Clear || gdi::PixelRGB(MaskSrc->GetPixel(Left + X, Y)) != 0;
            // A kept pixel becomes fully opaque whatever alpha it had in the bitmap.
            Cell[static_cast<size_t>(Y) * FWidth + X] = Clear ? 0 : (P | kOpaque);
        }
    }
    return Cell;
}

std::vector<TCustomImageList::TImage> TCustomImageList::CutStrip(TBitmap* Image, TBitmap* Mask,
                                                                 TColor MaskColor) const {
    std::vector<TImage> Cells;
    if (!Image || Image->Empty()) return Cells;
    // Leftover columns are dropped: a 50-wide bitmap with 16-wide cells gives 3 images and ignores
    // the last 2 columns. A bitmap narrower than a cell still gives one.
    const int N = std::max(1, Image->Width() / FWidth);
    for (int I = 0; I < N; ++I)
        Cells.push_back(CutCell(Image, I * FWidth, Mask, MaskColor));
    return Cells;
}

// Index must already lie in 0..Count(). An empty set returns -1 without a change notice.
int TCustomImageList::InsertImages(int Index, std::vector<TImage> Images) {
    if (Images.empty()) return -1;
    FImages.insert(FImages.begin() + Index, std::make_move_iterator(Images.begin()),
                   std::make_move_iterator(Images.end()));
    // Overlays at or after the insertion point follow their image: one at 3 becomes 5 when two
    // images go in at 2. Images still has its old size here, as only its elements were moved out.
    for (int& O : FOverlays)
        if (O >= Index) O += static_cast<int>(Images.size());
    Change();
    return Index;
}

int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
    return InsertImages(Count(), CutStrip(Image, Mask, clNone));
}

int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
    return InsertImages(Count(), CutStrip(Image, nullptr, MaskColor));
}

// Copies the icon's pixels unscaled and with their own alpha, unlike CutCell, which makes kept
// pixels opaque. A larger icon is cut at the right and bottom, a smaller one leaves those parts
// transparent.
int TCustomImageList::AddIcon(TIcon* Image) {
    const gdi::IconImage* Icon = Image ? Image->Image(FWidth) : nullptr;
    if (!Icon || !Icon->Image) return -1;
    TImage Cell(static_cast<size_t>(FWidth) * FHeight, 0);
    const gdi::Surface& Src = *Icon->Image;
    for (int Y = 0; Y < std::min(FHeight, Src.Height()); ++Y)
        for (int X = 0; X < std::min(FWidth, Src.Width()); ++X)
            Cell[static_cast<size_t>(Y) * FWidth + X] = Src.GetPixel(X, Y);
    return InsertImages(Count(), {std::move(Cell)});
}

void TCustomImageList::Insert(int Index, TBitmap* Image, TBitmap* Mask) {
    // Checked before cutting, so a bad index throws even when the bitmap is empty.
    CheckIndex(Index, Count() + 1);
    InsertImages(Index, CutStrip(Image, Mask, clNone));
}

void TCustomImageList::InsertMasked(int Index, TBitmap* Image, TColor MaskColor) {
    CheckIndex(Index, Count() + 1);
    InsertImages(Index, CutStrip(Image, nullptr, MaskColor));
}

void TCustomImageList::Replace(int Index, TBitmap* Image, TBitmap* Mask) {
    CheckIndex(Index, Count());
    auto Cells = CutStrip(Image, Mask, clNone);
    // An empty bitmap leaves the old image in place and sends no notice.
    if (Cells.empty()) return;
    FImages[static_cast<size_t>(Index)] = std::move(Cells.front());
    Change();
}

void TCustomImageList::ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor) {
    CheckIndex(Index, Count());
    auto Cells = CutStrip(NewImage, nullptr, MaskColor);
    if (Cells.empty()) return;
    FImages[static_cast<size_t>(Index)] = std::move(Cells.front());
    Change();
}

void TCustomImageList::Delete(int Index) {
    CheckIndex(Index, Count());
    FImages.erase(FImages.begin() + Index);
    // Overlays of the deleted image are unset and later ones step down: after deleting image 2, an
    // overlay at 2 becomes -1 and one at 5 becomes 4.
    for (int& O : FOverlays)
        if (O == Index)
            O = -1;
        else if (O > Index)
            --O;
    Change();
}

void TCustomImageList::Move(int CurIndex, int NewIndex) {
    CheckIndex(CurIndex, Count());
    CheckIndex(NewIndex, Count());
    if (CurIndex == NewIndex) return;
    TImage Moved = std::move(FImages[static_cast<size_t>(CurIndex)]);
    FImages.erase(FImages.begin() + CurIndex);
    // NewIndex is the position in the finished list: moving 0 to 2 in A, B, C gives B, C, A. After
    // the erase, the highest allowed index is the end, still a valid place to insert.
    FImages.insert(FImages.begin() + NewIndex, std::move(Moved));
    Change();
}

void TCustomImageList::Clear() {
    FImages.clear();
    std::fill(std::begin(FOverlays), std::end(FOverlays), -1);
    Change();
}

void TCustomImageList::Assign(TPersistent* Source) {
    auto* Other = dynamic_cast<TCustomImageList*>(Source);
    // A source that is null or no image list is left to the base class.
    if (!Other) {
        TComponent::Assign(Source);
        return;
    }
    FWidth = Other->FWidth;
    FHeight = Other->FHeight;
    FImages = Other->FImages;
    std::copy(std::begin(Other->FOverlays), std::end(Other->FOverlays), FOverlays);
    FBkColor = Other->FBkColor;
    FBlendColor = Other->FBlendColor;
    FDrawingStyle = Other->FDrawingStyle;
    FImageType = Other->FImageType;
    // OnChange and the links are not copied; this list's own listeners hear of the new contents.
    Change();
}

void TCustomImageList::SetBkColor(TColor Value) {
    // An equal value returns early so that listeners are not told of a change that did not happen.
    if (Value == FBkColor) return;
    FBkColor = Value;
    Change();
}

void TCustomImageList::SetBlendColor(TColor Value) {
    if (Value == FBlendColor) return;
    FBlendColor = Value;
    Change();
}

void TCustomImageList::SetDrawingStyle(TDrawingStyle Value) {
    if (Value == FDrawingStyle) return;
    FDrawingStyle = Value;
    Change();
}

void TCustomImageList::SetImageType(TImageType Value) {
    if (Value == FImageType) return;
    FImageType = Value;
    Change();
}

const std::vector<Pixel>* TCustomImageList::ImagePixels(int Index) const {
    // Returns null rather than throwing, which is how DoDraw ignores a bad index. The pointer
    // lasts only until the images next change.
    if (Index < 0 || Index >= Count()) return nullptr;
    return &FImages[static_cast<size_t>(Index)];
}

// ---- drawing ---------------------------------------------------------------------------------------
namespace {
win::UINT StyleFlags(TDrawingStyle Style, TImageType Type) {
    // Indexed by TDrawingStyle, so the order must be dsFocus, dsSelected, dsNormal, dsTransparent.
    static constexpr win::UINT kStyles[] = {win::ILD_FOCUS, win::ILD_SELECTED, win::ILD_NORMAL,
                                            win::ILD_TRANSPARENT};
    return kStyles[Style] | (Type == itMask ? win::ILD_MASK : 0);
}
} // namespace

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
    Draw(Canvas, X, Y, Index, FDrawingStyle, FImageType, Enabled);
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, TDrawingStyle ADrawingStyle,
                            TImageType AImageType, bool Enabled) {
    DoDraw(Index, Canvas, X, Y, StyleFlags(ADrawingStyle, AImageType), Enabled);
}

bool TCustomImageList::Overlay(int ImageIndex, int Overlay) {
    if (Overlay < 0 || Overlay >= kOverlayCount || ImageIndex < 0 || ImageIndex >= Count()) return false;
    FOverlays[Overlay] = ImageIndex;
    return true;
}

void TCustomImageList::DrawOverlay(TCanvas* Canvas, int X, int Y, int ImageIndex, int Overlay, bool Enabled) {
    if (Overlay < 0 || Overlay >= kOverlayCount) return;
    // Shifts the number up by one so that zero overlay bits mean no overlay: overlay 0 travels as
    // 0x0100 and overlay 3 as 0x0400.
    DoDraw(ImageIndex, Canvas, X, Y,
           StyleFlags(FDrawingStyle, FImageType) | win::IndexToOverlayMask(Overlay + 1), Enabled);
}

void TCustomImageList::BlitPixels(TCanvas* Canvas, int X, int Y, const TImage& Pixels) {
    gui_detail::BlendPixels(Canvas, X, Y, FWidth, FHeight, Pixels);
}

void TCustomImageList::DoDraw(int Index, TCanvas* Canvas, int X, int Y, win::UINT Style, bool Enabled) {
    const TImage* Source = ImagePixels(Index);
    if (!Source || !Canvas) return;
    // A copy, because the steps below recolour pixels and the stored image must stay as it is.
    TImage Pixels = *Source;
    // One effect applies at most: the mask goes before the greyed look, and that before blending.
    if (Style & win::ILD_MASK) {
        for (Pixel& P : Pixels)
            P = (P >> 24) ? kOpaque : kWhite;
    } else if (!Enabled) {
        Pixels = gui_detail::GreyedPixels(Pixels, FWidth, FHeight);
    } else if (Style & (win::ILD_FOCUS | win::ILD_SELECTED)) {
        const TColor Blend = FBlendColor == clNone || FBlendColor == clDefault ? clHighlight : FBlendColor;
        const Pixel Over = OpaqueColor(Blend);
        // Selected mixes in half of the blend colour, focus a quarter.
        const int Quarters = (Style & win::ILD_SELECTED) ? 2 : 1;
        for (Pixel& P : Pixels)
            if (P >> 24) P = Mix(P, Over, Quarters);
    }
    // Runs after the recolouring so that the background is neither greyed nor tinted. Only fully
    // transparent pixels are filled; partly transparent ones still blend with the canvas.
    if (!(Style & (win::ILD_TRANSPARENT | win::ILD_MASK)) && FBkColor != clNone) {
        const Pixel Back = OpaqueColor(FBkColor);
        for (Pixel& P : Pixels)
            if ((P >> 24) == 0) P = Back;
    }
    BlitPixels(Canvas, X, Y, Pixels);

    const int Overlay = static_cast<int>((Style & win::ILD_OVERLAYMASK) >> 8) - 1;
    // The overlay goes on top of the finished image. ILD_TRANSPARENT keeps BkColor from covering
    // that image, and with no overlay bits set the nested call cannot recurse further.
    if (Overlay >= 0 && Overlay < kOverlayCount && FOverlays[Overlay] >= 0 && !(Style & win::ILD_MASK))
        DoDraw(FOverlays[Overlay], Canvas, X, Y, win::ILD_TRANSPARENT, Enabled);
}

void TCustomImageList::GetBitmap(int Index, TBitmap* Image) {
    if (!Image) return;
    CheckIndex(Index, Count());
    Image->SetSize(FWidth, FHeight);
    // The fill is needed because transparent pixels let the bitmap's earlier contents show through
    // when BkColor is clNone.
    Image->Canvas()->Brush()->SetColor(FBkColor == clNone ? clWhite : FBkColor);
    Image->Canvas()->FillRect(TRect(0, 0, FWidth, FHeight));
    Draw(Image->Canvas(), 0, 0, Index);
}

void TCustomImageList::GetIcon(int Index, TIcon* Image) {
    if (!Image) return;
    CheckIndex(Index, Count());
    gdi::IconFile File;
    gdi::IconImage Entry;
    Entry.Image = std::make_unique<gdi::Surface>(FWidth, FHeight, 32);
    Entry.BitCount = 32;
    // Takes the stored pixels directly, so BkColor, drawing style and overlays have no part in the
    // icon.
    const TImage& Pixels = FImages[static_cast<size_t>(Index)];
    for (int Y = 0; Y < FHeight; ++Y)
        std::copy_n(Pixels.begin() + static_cast<std::ptrdiff_t>(Y) * FWidth, FWidth, Entry.Image->Row32(Y));
    File.Images.push_back(std::move(Entry));
    TMemoryStream Stream;
    gdi::WriteIcon(Stream, File);
    // Writing leaves the position at the end, and loading has to start from the beginning.
    Stream.SetPosition(0);
    Image->LoadFromStream(&Stream);
}

// ---- change notification ---------------------------------------------------------------------------
void TCustomImageList::RegisterChanges(TChangeLink* Value) {
    // A second registration is ignored, otherwise the link would sit in FLinks twice.
    if (!Value || std::find(FLinks.begin(), FLinks.end(), Value) != FLinks.end()) return;
    // A link belongs to one list at a time, so it leaves its old list before joining this one.
    if (Value->Sender() && Value->Sender() != this) Value->Sender()->UnRegisterChanges(Value);
    Value->SetSender(this);
    FLinks.push_back(Value);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value) {
    auto It = std::find(FLinks.begin(), FLinks.end(), Value);
    // A link not registered here keeps its sender, which may be another list.
    if (It == FLinks.end()) return;
    FLinks.erase(It);
    Value->SetSender(nullptr);
}

void TCustomImageList::Change() {
    if (OnChange) OnChange(this);
    // A link's handler may unregister links: walk a copy and skip the ones gone meanwhile.
    const std::vector<TChangeLink*> Links = FLinks;
    // A link that is gone is only compared by address, not followed. Links added during the walk
    // first hear of the next change.
    for (TChangeLink* Link : Links)
        if (std::find(FLinks.begin(), FLinks.end(), Link) != FLinks.end()) Link->Change();
}
