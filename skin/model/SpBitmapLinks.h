#pragma once
// Named rectangles of a 32-bit bitmap (TspBitmapLink) and a list that owns bitmaps and hands out
// links into them by bitmap or by name (TspBitmapList).

#include "platform/core/List.h"
#include "platform/core/Object.h"
#include "platform/gdi/GraphicsTypes.h"

#include <memory>
#include <string>

class TCanvas;
class TStream;
class TspBitmap;

class TspBitmapLink : public TPersistent {
public:
    // The bitmap the link points into; never owned.
    TspBitmap* LinkBitmap = nullptr;

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Right() const { return FRight; }
    int Bottom() const { return FBottom; }
    void SetLeft(int Value) { FLeft = Value; }
    void SetTop(int Value) { FTop = Value; }
    void SetRight(int Value) { FRight = Value; }
    void SetBottom(int Value) { FBottom = Value; }
    TRect Rect() const { return {FLeft, FTop, FRight, FBottom}; }
    void SetRect(const TRect& R);
    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value) { FName = Value; }
    bool EdgesMasked() const { return FEdgesMasked; }
    bool CornersMasked() const { return FCornersMasked; }
    bool CenterMasked() const { return FCenterMasked; }

    void Assign(TPersistent* Source) override;
    // Name (length-prefixed), then Left, Top, Right, Bottom; the bitmap is not part of the stream.
    void SaveToStream(TStream* Stream);
    void LoadFromStream(TStream* Stream);
    // A bitmap and a rectangle with a positive area.
    bool GetAssigned() const;
    void Draw(TspBitmap* Bitmap, int X, int Y);
    void Draw(TCanvas* Canvas, int X, int Y);
    // Which areas of the rectangle, cut by the margins like a nine-slice picture, hold holes: key
    // pixels or pixels with alpha below 255 (cspNone excepted), positions outside the bitmap included.
    void CheckingMasked(const TRect& Margins);
    void CheckingMasked();

private:
    bool CanDraw() const;

    int FLeft = 0;
    int FTop = 0;
    int FRight = 0;
    int FBottom = 0;
    std::string FName;
    bool FEdgesMasked = false;
    bool FCornersMasked = false;
    bool FCenterMasked = false;
};

// Owns its bitmaps: Clear and the destructor free them.
class TspBitmapList : public TList {
public:
    TspBitmapList() = default;
    ~TspBitmapList() override;
    int Add(std::unique_ptr<TspBitmap> Bitmap);
    void Clear() override;
    TspBitmap* GetImage(int Index) const;
    // Names compare without regard to case; the first match wins.
    TspBitmap* GetBitmapByName(const std::string& Name) const;
    std::unique_ptr<TspBitmapLink> GetBitmapLink(TspBitmap* Bitmap, const TRect& Rect) const;
    std::unique_ptr<TspBitmapLink> GetBitmapLink(const std::string& Name, const TRect& Rect) const;
    std::unique_ptr<TspBitmapLink> GetBitmapLink(const std::string& Name, const std::string& Rect) const;
};
