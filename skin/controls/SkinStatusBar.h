#pragma once
// The status bar's panel: a framed text field from the skin's "statuspanel" description with an
// image or a glyph before its text.

#include "skin/controls/SkinLabel.h"

#include <memory>

class TCustomImageList;

class TspSkinStatusPanel : public TspSkinLabel {
public:
    explicit TspSkinStatusPanel(TComponent* AOwner);
    ~TspSkinStatusPanel() override;

    TCustomImageList* ImageList() const { return FImageList; }
    void SetImageList(TCustomImageList* Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* Value);
    // The cells side by side in Glyph: 1 enabled, 2 disabled.
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int Value);

    void Dispatch(TMessage& Message) override;

protected:
    int CalcWidthOffset() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool ShowsListImage() const;
    bool ShowsGlyph() const;
    // The width the image before the text takes (0 without one).
    int ImageWidth() const;
    // Draws the image at R's left, centred vertically in the span Top..Bottom, and moves R's left
    // past it.
    void DrawImage(TCanvas* C, TRect& R, int Top, int Bottom);

    TCustomImageList* FImageList = nullptr;
    int FImageIndex = -1;
    std::unique_ptr<TBitmap> FGlyph;
    int FNumGlyphs = 1;
};
