#pragma once
// A skinned push button that, without a skin description, draws itself from pictures of the user's:
// a normal, a hot and a pressed one, with the window shape cut from a mask. It then has the size of
// the normal picture. With a description it is the skinned push button.

#include "skin/controls/SkinButton.h"

#include <memory>

class TspSkinXFormButton : public TspSkinButton {
public:
    explicit TspSkinXFormButton(TComponent* AOwner);
    ~TspSkinXFormButton() override;

    // ---- published properties -------------------------------------------------------------------
    TBitmap* DefImage() const { return FDefImage.get(); }
    // A picture also fixes the default size.
    void SetDefImage(TBitmap* Value);
    TBitmap* DefActiveImage() const { return FDefActiveImage.get(); }
    void SetDefActiveImage(TBitmap* Value);
    TBitmap* DefDownImage() const { return FDefDownImage.get(); }
    void SetDefDownImage(TBitmap* Value);
    TBitmap* DefMask() const { return FDefMask.get(); }
    void SetDefMask(TBitmap* Value);
    TColor DefActiveFontColor = 0;
    TColor DefDownFontColor = 0;

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void ChangeSkinData() override;
    void SetControlRegion() override;
    void Loaded() override;

protected:
    void CreateControlDefaultImage(TBitmap* B) override;
    void DrawDefaultButton(TCanvas* C);

private:
    // No description and a picture of the user's: the pictures' look.
    bool OwnLook() const { return ControlIndex == -1 && !FDefImage->Empty(); }
    void FitToImage();

    std::unique_ptr<TBitmap> FDefImage;
    std::unique_ptr<TBitmap> FDefActiveImage;
    std::unique_ptr<TBitmap> FDefDownImage;
    std::unique_ptr<TBitmap> FDefMask;
};
