// Image lists: equal-sized images with masks, drawn normal, blended, as a mask or greyed, with change
// links that tell the controls drawing from a list when it changed.
#pragma once

#include "platform/core/Object.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/Surface.h"

#include <memory>
#include <vector>

class TIcon;
class TCustomImageList;

// How Draw shows an image: over BkColor, blended a quarter or a half with BlendColor, or masked
// whatever BkColor is.
enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
// The image itself, or its mask (black where the image is opaque, white elsewhere).
enum TImageType { itImage, itMask };

namespace win {
// The drawing flags DoDraw receives: the drawing style, the image type and an overlay (1..4) in the
// overlay bits.
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_FOCUS = 0x0002;
constexpr UINT ILD_SELECTED = 0x0004;
constexpr UINT ILD_MASK = 0x0010;
constexpr UINT ILD_OVERLAYMASK = 0x0F00;
constexpr UINT IndexToOverlayMask(int Overlay) {
    return static_cast<UINT>(Overlay) << 8;
}
} // namespace win

// A control's registration with an image list: OnChange fires after every change of the list. The
// link unregisters itself when it goes; a list that goes first leaves Sender null.
class TChangeLink : public TObject {
public:
    TChangeLink() = default;
    ~TChangeLink() override;
    TCustomImageList* Sender() const { return FSender; }
    void SetSender(TCustomImageList* Value) { FSender = Value; }
    virtual void Change();
    TNotifyEvent OnChange;

private:
    TCustomImageList* FSender = nullptr;
};

class TCustomImageList : public TComponent {
public:
    explicit TCustomImageList(TComponent* AOwner);
    TCustomImageList(TComponent* AOwner, int AWidth, int AHeight);
    ~TCustomImageList() override;

    // Changing either size empties the list.
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetWidth(int Value) { SetSize(Value, FHeight); }
    void SetHeight(int Value) { SetSize(FWidth, Value); }
    void SetSize(int AWidth, int AHeight);
    int Count() const { return static_cast<int>(FImages.size()); }

    // Adds the images of a strip (Width-wide cells of Image, at least one); the mask's non-black
    // pixels are transparent, no mask makes the images opaque. The index of the first image, or -1
    // for an empty bitmap.
    int Add(TBitmap* Image, TBitmap* Mask);
    // As Add, with the pixels of MaskColor transparent (clDefault: the bottom-left pixel's colour).
    int AddMasked(TBitmap* Image, TColor MaskColor);
    // The icon's image nearest to the list's width, with its transparency.
    int AddIcon(TIcon* Image);
    // The images of a strip before Index (0..Count); EInvalidOperation outside.
    void Insert(int Index, TBitmap* Image, TBitmap* Mask);
    void InsertMasked(int Index, TBitmap* Image, TColor MaskColor);
    // Image Index becomes the first cell of Image.
    void Replace(int Index, TBitmap* Image, TBitmap* Mask);
    void ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor);
    // EInvalidOperation for an index outside the images.
    void Delete(int Index);
    void Move(int CurIndex, int NewIndex);
    void Clear();
    // Copies the images, sizes and colours of another list.
    void Assign(TPersistent* Source) override;

    // The colour under the transparent pixels of a normal drawing; clNone draws them transparent.
    TColor BkColor() const { return FBkColor; }
    void SetBkColor(TColor Value);
    // The colour dsFocus and dsSelected blend with (clNone or clDefault: the highlight colour).
    TColor BlendColor() const { return FBlendColor; }
    void SetBlendColor(TColor Value);
    TDrawingStyle DrawingStyle() const { return FDrawingStyle; }
    void SetDrawingStyle(TDrawingStyle Value);
    TImageType ImageType() const { return FImageType; }
    void SetImageType(TImageType Value);

    // Draws image Index with its top-left corner at (X, Y), greyed when not Enabled. An index outside
    // the images draws nothing.
    void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);
    void Draw(TCanvas* Canvas, int X, int Y, int Index, TDrawingStyle ADrawingStyle, TImageType AImageType,
              bool Enabled = true);
    // Marks image ImageIndex as overlay number Overlay (0..3) for DrawOverlay.
    bool Overlay(int ImageIndex, int Overlay);
    void DrawOverlay(TCanvas* Canvas, int X, int Y, int ImageIndex, int Overlay, bool Enabled = true);

    // The image drawn on Image (sized to the list, filled with BkColor or white first).
    void GetBitmap(int Index, TBitmap* Image);
    // The image as a 32-bit icon with its transparency.
    void GetIcon(int Index, TIcon* Image);

    void RegisterChanges(TChangeLink* Value);
    void UnRegisterChanges(TChangeLink* Value);
    TNotifyEvent OnChange;

protected:
    // Every drawing ends here: Style holds the ILD_ flags of the drawing style, image type and overlay.
    virtual void DoDraw(int Index, TCanvas* Canvas, int X, int Y, win::UINT Style, bool Enabled = true);
    // Tells OnChange and every registered link.
    virtual void Change();
    // Image Index as 0xAARRGGBB pixels, alpha 0 where masked (null outside the images).
    const std::vector<gdi::Pixel>* ImagePixels(int Index) const;

private:
    using TImage = std::vector<gdi::Pixel>;
    void CheckIndex(int Index, int Limit) const;
    // The cell at Left of Image with the mask's or key colour's transparency.
    TImage CutCell(TBitmap* Image, int Left, TBitmap* Mask, TColor MaskColor) const;
    std::vector<TImage> CutStrip(TBitmap* Image, TBitmap* Mask, TColor MaskColor) const;
    int InsertImages(int Index, std::vector<TImage> Images);
    void BlitPixels(TCanvas* Canvas, int X, int Y, const TImage& Pixels);

    int FWidth = 16;
    int FHeight = 16;
    std::vector<TImage> FImages;
    int FOverlays[4] = {-1, -1, -1, -1};
    TColor FBkColor = clNone;
    TColor FBlendColor = clNone;
    TDrawingStyle FDrawingStyle = dsNormal;
    TImageType FImageType = itImage;
    std::vector<TChangeLink*> FLinks;
};

class TImageList : public TCustomImageList {
public:
    using TCustomImageList::TCustomImageList;
};

namespace gui_detail {
// The greyed look of a disabled picture: its dark opaque pixels in clBtnHighlight one pixel right and
// down, then in clBtnShadow in place; everything else transparent. Same size as the picture.
std::vector<gdi::Pixel> GreyedPixels(const std::vector<gdi::Pixel>& Pixels, int Width, int Height);
// Blends straight-alpha pixels (Width x Height) onto the canvas at (X, Y).
void BlendPixels(TCanvas* Canvas, int X, int Y, int Width, int Height, const std::vector<gdi::Pixel>& Pixels);
} // namespace gui_detail
