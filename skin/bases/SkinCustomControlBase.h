#pragma once
// The resize rules of a skin picture on top of the common skinned control: the description's
// geometry, the size rule, the default font and size used without a skin, and the rectangle mapping
// descendants use for the parts of their image. TBase is TspSkinControl or TspGraphicSkinControl; the
// two instances are built once, in SkinCustomControlBase.cpp.

#include "skin/bases/SkinImageGeometry.h"
#include "skin/bases/SkinToolBarSeam.h"

#include "platform/gdi/Font.h"

#include <memory>

class TspDataSkinCustomControl;

constexpr const char* kspDefaultFontName = "Arial";
constexpr int kspDefaultFontHeight = 14;

template <class TBase> class TspSkinCustomControlBase : public TBase, protected TspSkinImageGeometry {
public:
    explicit TspSkinCustomControlBase(TComponent* AOwner);
    ~TspSkinCustomControlBase() override;

    // ---- published properties -------------------------------------------------------------------
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value);
    bool UseSkinFont = true;
    int DefaultWidth() const { return FDefaultWidth; }
    void SetDefaultWidth(int Value);
    int DefaultHeight() const { return FDefaultHeight; }
    void SetDefaultHeight(int Value);

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void ChangeSkinData() override;

    // A part of the image given in skin-image coordinates, at the control's current size.
    TRect GetNewRect(const TRect& R) const {
        return TspSkinImageGeometry::GetNewRect(R, this->Width(), this->Height());
    }
    int GetRealClientWidth() const { return NewClRect.Right - NewClRect.Left; }
    int GetRealClientHeight() const { return NewClRect.Bottom - NewClRect.Top; }
    int GetRealClientLeft() const { return NewClRect.Left; }
    int GetRealClientTop() const { return NewClRect.Top; }

protected:
    void GetSkinData() override;
    // Corrects a wanted size to what the skin allows and places the New* points for it.
    virtual void CalcSize(int& AWidth, int& AHeight) {
        CalcImageSize(AWidth, AHeight, this->ControlIndex != -1);
    }
    void CreateControlSkinImage(TBitmap* B) override;
    void CreateControlDefaultImage(TBitmap* B) override;
    // Composes the area R of APicture into B by the resize mode; descendants pass other pictures and
    // rectangles (their states).
    void CreateSkinControlImage(TBitmap* B, TBitmap* APicture, const TRect& R);
    // A new default font: descendants that draw with it react here.
    virtual void DefaultFontChange() {}
    void OnDefaultFontChange(TObject* Sender);

    // The windowed control's additions around the common steps.
    // The mask picture of the description (none when its index names no picture).
    virtual void TakeMask(int MaskPictureIndex) {}
    // No description: a windowed control keeps its mask while the skin still holds it.
    virtual void KeepMaskOfSkin() {}
    // The size or the skin changed: a windowed control cuts its window region again.
    virtual void ShapeChanged() {}
    // After SetBounds placed the control.
    virtual void BoundsPlaced() {}
    // The nine slices are being painted in pieces (the frame as border images): a composition of the
    // whole image now would cover the top band that descendants draw into.
    virtual bool PaintsBorderImages() const { return false; }

    // The picture of the skin's active pictures at Index, none when Index names none.
    TBitmap* ActivePicture(int Index) const;
    // B is one of the bound skin's active pictures.
    bool IsSkinPicture(const TBitmap* B) const;

private:
    std::unique_ptr<TFont> FDefaultFont;
    int FDefaultWidth = 0;
    int FDefaultHeight = 0;
};
