#pragma once
// The skinned menu speed button: the windowless twin of the menu button. A press (plain mode) or a
// press on its drop-down strip (track mode) opens its popup menu and/or images menu. In the new style
// the face and the strip come from separate descriptions and the strip may lie at the bottom.

#include "skin/controls/SkinMenuButtonCommon.h"
#include "skin/controls/SkinSpeedButton.h"

class TspDataSkinButtonControl;

extern template class TspSkinMenuButtonCommon<TspSkinSpeedButton>;

enum TspTrackPosition { sptpRight, sptpBottom };

class TspSkinMenuSpeedButton : public TspSkinMenuButtonCommon<TspSkinSpeedButton> {
public:
    explicit TspSkinMenuSpeedButton(TComponent* AOwner);

    bool NewStyle() const { return FNewStyle; }
    // Switching it on also takes the "resizetoolbutton" description.
    void SetNewStyle(bool Value);
    TspTrackPosition TrackPosition() const { return FTrackPosition; }
    void SetTrackPosition(TspTrackPosition Value);
    // Set by owners that want an arrow (1 left, 2 right, 3 up, 4 down) as the drop-down marker.
    bool DrawArrow = false;
    int ArrowKind = 0;

    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;
    void CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void MenuClosed(bool FromImagesMenu) override;
    TRect DropDownStrip() const override;

    // One face of D in R of the canvas: down, active or normal by the flags, nine slices fitted to R.
    void DrawResizeButton(const TspDataSkinButtonControl* D, TCanvas* C, const TRect& R, bool AMouseIn,
                          bool ADown);

private:
    bool BottomStrip() const { return FNewStyle && FTrackPosition == sptpBottom; }
    // The client rect less the drop-down strip.
    TRect ContentBesideStrip() const;
    // The strip's face covers part of the button: the new style in track mode under the pointer.
    bool SplitNewStyle() const { return FTrackButtonMode && FMouseIn; }
    const TspDataSkinButtonControl* FindButtonDescription(const std::string& Name) const;
    void CreateMenuImage(TBitmap* B, bool ADown, bool AMouseIn);
    void CreateNewStyleImage(TBitmap* B, bool ADown, bool AMouseIn);
    void CreateNewStyleDefaultImage(TBitmap* B);

    bool FNewStyle = false;
    TspTrackPosition FTrackPosition = sptpRight;
};
