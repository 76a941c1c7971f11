#pragma once
// The bases of the windowed skinned controls (buttons, panels, bars, boxes, the menu bar, the MDI tab
// bar...). A control names its description in the skin by SkinDataName, paints from it (or in its
// default look without one) through an off-screen bitmap, follows the description's resize rules, and
// takes its window region from the description's mask picture.

#include "skin/bases/SkinControlBase.h"
#include "skin/bases/SkinCustomControlBase.h"

#include "platform/win/Windows.h"

class TspSkinControl : public TspSkinControlBase<TCustomControl> {
public:
    explicit TspSkinControl(TComponent* AOwner);

    // Takes effect at the next look-up; nothing is refreshed here.
    virtual void SetSkinDataName(const std::string& Value) { SkinDataName = Value; }
    // Hands WM_CHECKPARENTBG on to every child control in order.
    void CheckControlsBackground();

    void Dispatch(TMessage& Message) override;

protected:
    void CheckParentBackground() override;

    bool InPaint = false;             // while WM_PAINT is handled
    win::HRGN RegionHandle = nullptr; // the region last handed to the window (the window's now)
};

extern template class TspSkinCustomControlBase<TspSkinControl>;

class TspSkinCustomControl : public TspSkinCustomControlBase<TspSkinControl> {
public:
    explicit TspSkinCustomControl(TComponent* AOwner);

    // Cuts the window region from the mask picture, or removes it when there is no mask or
    // description.
    virtual void SetControlRegion();

protected:
    void CreateControlRegion();
    void Paint() override;

    void TakeMask(int MaskPictureIndex) override { MaskPicture = ActivePicture(MaskPictureIndex); }
    void KeepMaskOfSkin() override {
        if (!IsSkinPicture(MaskPicture)) MaskPicture = nullptr;
    }
    void ShapeChanged() override { SetControlRegion(); }
    void BoundsPlaced() override;
    bool PaintsBorderImages() const override { return FPaintingBorderImages; }

    TBitmap* MaskPicture = nullptr; // the skin's
    // In the nine-slice mode, paint the frame as four border images around a separately filled
    // client area.
    bool UseBorderImages = false;
    // In that painting, fill the client area from the skin's client tile.
    bool DrawSkinClient = true;

private:
    void PaintBorderImages();
    bool FPaintingBorderImages = false;
    void FillClientFromTile();
};
