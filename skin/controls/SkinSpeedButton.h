#pragma once
// The skinned speed button: a windowless tool button that never takes the focus. It reads the same
// button descriptions as the push button (default "toolbutton"), can be flat (only its glyph and
// caption show until the pointer is over it or it is down in a group), shows the images of the tool
// bar it stands on, and can show its caption or not at two widths.

#include "skin/controls/SkinButtonCommon.h"

#include <functional>

constexpr int kSkinSpeedButtonSize = 25;

// The image lists of a skinned tool bar, which its speed buttons draw from.
struct TspToolBarImages {
    TCustomImageList* Images = nullptr;
    TCustomImageList* HotImages = nullptr;
    TCustomImageList* DisabledImages = nullptr;
};
// True, with the bar's lists, when Parent is a skinned tool bar. The tool bar answers it.
using TspToolBarImagesQuery = std::function<bool(TWinControl* Parent, TspToolBarImages& Lists)>;
void SetSkinToolBarImages(TspToolBarImagesQuery Query);

class TspSkinSpeedButton : public TspSkinButtonCommon<TspGraphicSkinCustomControl> {
public:
    explicit TspSkinSpeedButton(TComponent* AOwner);
    ~TspSkinSpeedButton() override;

    // ---- published properties -------------------------------------------------------------------
    bool Flat() const { return FFlat; }
    // Flat: the parent shows through where the button draws nothing.
    void SetFlat(bool Value);
    bool ShowCaption() const { return FShowCaption; }
    // With both widths set, the button takes the width that goes with the new value.
    void SetShowCaption(bool Value);
    int WidthWithCaption = 0;
    int WidthWithoutCaption = 0;

    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;
    void CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override {}
    bool EffectsWanted() const override { return !FFlat; }
    bool HoverRedrawDue() const override;
    bool ImageIndexShows() const override;
    std::string ContentCaption() override { return FShowCaption ? Caption() : std::string(); }

    // Descendants that show a chosen colour mark it on their glyph or image.
    bool ColorMarker = false;
    TColor MarkerColor = 0;

    // The content: images menu, tool-bar image, image list or glyph cell, with the caption. HotLists
    // allows the tool bar's hot images.
    void DrawContent(TCanvas* C, const TRect& R, bool ADown, bool AMouseIn, bool Offset, bool HotLists);
    // The font of content drawn without a face: the skin's text colours (FromSkin) or the default font's.
    void SetFlatFont(TCanvas* C, bool FromSkin);

private:
    // No face: only the content on the parent's surface.
    void PaintFlatContent(const TRect& R, bool FromSkin);

    bool FFlat = false;
    bool FShowCaption = true;
};
