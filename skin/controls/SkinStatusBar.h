#pragma once
// The status bar: a panel docked at the bottom of a form, framed from the skin's "statusbar"
// description, with a size grip in its bottom-right corner, that hands its skin to the skinned
// controls on it. Its panel is a framed text field from the skin's "statuspanel" description with an
// image or a glyph before its text.

#include "skin/controls/SkinLabel.h"
#include "skin/controls/SkinPanel.h"

#include <memory>

class TCustomImageList;

constexpr int kspStatusBarHeight = 21;

class TspSkinStatusBar : public TspSkinPanel {
public:
    explicit TspSkinStatusBar(TComponent* AOwner);

    // The grip shows, and answers as the form's sizing corner, only while both are set. The form
    // clears ShowGrip while it is maximised.
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool Value);
    bool ShowGrip() const { return FShowGrip; }
    void SetShowGrip(bool Value);

    // Also gives the skin to every skinned windowed control on the bar.
    void SetSkinData(TspSkinData* Value) override;
    // Without the grip's part at the right.
    void AdjustClientRect(TRect& Rect) override;
    // Where the grip lies, just right of the children's area.
    TRect GetGripRect();
    // Diagonal grooves toward the bottom-right corner of R.
    static void DrawDefaultGripper(const TRect& R, TCanvas* C, TColor Shadow, TColor Highlight);
    void Dispatch(TMessage& Message) override;

protected:
    void GetSkinData() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;

private:
    bool GripActive() const { return FSizeGrip && FShowGrip; }
    bool HasGripperPicture() const;
    void GripChanged();

    bool FSizeGrip = false;
    bool FShowGrip = true;
    TRect FGripperRect{};
    bool FGripperTransparent = false;
    TColor FGripperTransparentColor = 0;
};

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

// Answers the form's status-bar grip seam with the real bar.
void InstallSkinStatusBars();
