/*
 * Keeps named rectangles that point into bitmaps, draws them, and records which of their areas
 * contain see-through pixels. A link holds a plain pointer to its bitmap, while the list owns the
 * bitmaps and creates links by asking the bitmap found by pointer or name. Links therefore have to
 * be dropped or repointed before the list is cleared or destroyed. The masked flags are a
 * snapshot: they change only through CheckingMasked or Assign, so they must be computed again
 * after the rectangle, the margins or the pixels change.
 */
#include "skin/model/SpBitmapLinks.h"

#include "platform/core/Text.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SpBitmap.h"

namespace {

// A hole: the key colour or any alpha below 255, but never the "no colour" value. Positions outside
// the bitmap read as 0 and so are holes too.
bool IsHole(TspColor P) {
    return P != cspNone && (P == spTransparentVar || AlphaOf(P) < 255);
}

bool InArea(int X, int Y, int L, int T, int R, int B) {
    return L <= X && X < R && T <= Y && Y < B;
}

} // namespace

void TspBitmapLink::SetRect(const TRect& R) {
    FLeft = R.Left;
    FTop = R.Top;
    FRight = R.Right;
    FBottom = R.Bottom;
}

// Copies the pointer, not the bitmap, so both links then show the same pixels. A source of another
// type, or null, is passed to the base class.
void TspBitmapLink::Assign(TPersistent* Source) {
    auto* Other = dynamic_cast<TspBitmapLink*>(Source);
    if (!Other) {
        TPersistent::Assign(Source);
        return;
    }
    LinkBitmap = Other->LinkBitmap;
    SetRect(Other->Rect());
    FName = Other->FName;
    FEdgesMasked = Other->FEdgesMasked;
    FCornersMasked = Other->FCornersMasked;
    FCenterMasked = Other->FCenterMasked;
}

void TspBitmapLink::SaveToStream(TStream* Stream) {
    WriteString(Stream, FName);
    WriteInt32(Stream, FLeft);
    WriteInt32(Stream, FTop);
    WriteInt32(Stream, FRight);
    WriteInt32(Stream, FBottom);
}

// Must read the fields in the order SaveToStream writes them. LinkBitmap and the masked flags keep
// their old values, so the caller attaches the bitmap and runs CheckingMasked afterwards.
void TspBitmapLink::LoadFromStream(TStream* Stream) {
    FName = ReadString(Stream);
    FLeft = ReadInt32(Stream);
    FTop = ReadInt32(Stream);
    FRight = ReadInt32(Stream);
    FBottom = ReadInt32(Stream);
}

bool TspBitmapLink::GetAssigned() const {
    // The cast widens the product to 64 bits: 50000 by 50000 is 2,500,000,000, more than an int
    // holds.
    return LinkBitmap && static_cast<long long>(FRight - FLeft) * (FBottom - FTop) > 0;
}

// Stricter than GetAssigned: the bitmap must have pixels and each side must be positive on its
// own, since two negative sides would also multiply to a positive area.
bool TspBitmapLink::CanDraw() const {
    return LinkBitmap && !LinkBitmap->Empty() && FRight - FLeft > 0 && FBottom - FTop > 0;
}

void TspBitmapLink::Draw(TspBitmap* Bitmap, int X, int Y) {
    if (CanDraw()) LinkBitmap->Draw(Bitmap, X, Y, Rect());
}

void TspBitmapLink::Draw(TCanvas* Canvas, int X, int Y) {
    if (CanDraw()) LinkBitmap->Draw(Canvas, X, Y, Rect());
}

void TspBitmapLink::CheckingMasked() {
    CheckingMasked(TRect(0, 0, 0, 0));
}

// Visits each pixel of the rectangle and sorts every hole into a corner, edge or centre area. In a
// 10 by 10 rectangle with margins of 2, a hole at (1, 1) marks the corners, (5, 1) the edges and
// (5, 5) the centre.
void TspBitmapLink::CheckingMasked(const TRect& Margins) {
    FEdgesMasked = FCornersMasked = FCenterMasked = false;
    // Without a bitmap every position reads as 0, so a link not yet attached is reported as
    // masked.
    auto PixelAt = [this](int X, int Y) { return LinkBitmap ? LinkBitmap->GetPixel(X, Y) : TspColor(0); };
    const int L = Margins.Left, T = Margins.Top, R = Margins.Right, B = Margins.Bottom;
    const int W = FRight - FLeft, H = FBottom - FTop;
    const bool NoMargins = L == 0 && T == 0 && R == 0 && B == 0;
    for (int Y = FTop; Y < FBottom; ++Y) {
        for (int X = FLeft; X < FRight; ++X) {
            if (!IsHole(PixelAt(X, Y))) continue;
            if (NoMargins) {
                // Without margins the whole rectangle is centre, so the first hole settles the
                // answer and the scan can stop.
                FCenterMasked = true;
                return;
            }
            // The areas are measured from the rectangle's own corner, while the pixels are read in
            // bitmap coordinates.
            const int Px = X - FLeft, Py = Y - FTop;
            if (InArea(Px, Py, 0, 0, L, T) || InArea(Px, Py, W - R, 0, W, T) ||
                InArea(Px, Py, W - R, H - B, W, H) || InArea(Px, Py, 0, H - B, L, H))
                FCornersMasked = true;
            if (InArea(Px, Py, L, 0, W - R, T) || InArea(Px, Py, L, H - B, W - R, H) ||
                InArea(Px, Py, 0, T, L, H - B) || InArea(Px, Py, W - R, T, W, H - B))
                FEdgesMasked = true;
            if (InArea(Px, Py, L, T, W - R, H - B)) FCenterMasked = true;
        }
    }
}

TspBitmapList::~TspBitmapList() {
    // The list stores untyped pointers, so the bitmaps have to be deleted here, while this class's
    // Clear can still run.
    Clear();
}

// Ownership passes from the unique_ptr to the list. Null must not be added, because the name
// search dereferences each entry.
int TspBitmapList::Add(std::unique_ptr<TspBitmap> Bitmap) {
    return TList::Add(Bitmap.release());
}

void TspBitmapList::Clear() {
    for (int I = 0; I < Count(); ++I)
        delete static_cast<TspBitmap*>(Get(I));
    TList::Clear();
}

// An index out of range gives null instead of an error. The list keeps ownership of the result.
TspBitmap* TspBitmapList::GetImage(int Index) const {
    return Index >= 0 && Index < Count() ? static_cast<TspBitmap*>(Get(Index)) : nullptr;
}

TspBitmap* TspBitmapList::GetBitmapByName(const std::string& Name) const {
    for (int I = 0; I < Count(); ++I) {
        auto* Bitmap = static_cast<TspBitmap*>(Get(I));
        if (CompareText(Bitmap->Name(), Name) == 0) return Bitmap;
    }
    return nullptr;
}

std::unique_ptr<TspBitmapLink> TspBitmapList::GetBitmapLink(TspBitmap* Bitmap, const TRect& Rect) const {
    // Membership is checked before the pointer is used, so a bitmap that isn't in this list yields
    // null without being touched.
    return IndexOf(Bitmap) >= 0 ? Bitmap->GetBitmapLink(Rect) : nullptr;
}

std::unique_ptr<TspBitmapLink> TspBitmapList::GetBitmapLink(const std::string& Name,
                                                            const TRect& Rect) const {
    auto* Bitmap = GetBitmapByName(Name);
    return Bitmap ? Bitmap->GetBitmapLink(Rect) : nullptr;
}

std::unique_ptr<TspBitmapLink> TspBitmapList::GetBitmapLink(const std::string& Name,
                                                            const std::string& Rect) const {
    auto* Bitmap = GetBitmapByName(Name);
    return Bitmap ? Bitmap->GetBitmapLink(Rect) : nullptr;
}
