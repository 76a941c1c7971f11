#pragma once
// The skinned menu button: a push button that opens a skinned popup menu and/or an images menu. In
// plain mode the whole button opens the menu; in track mode only its drop-down strip at the right does
// and the rest clicks as usual. While a menu it opened is open the button stays down.

#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinMenuButtonCommon.h"

extern template class TspSkinMenuButtonCommon<TspSkinButton>;

class TspSkinMenuButton : public TspSkinMenuButtonCommon<TspSkinButton> {
public:
    explicit TspSkinMenuButton(TComponent* AOwner);

    void Dispatch(TMessage& Message) override;

protected:
    void CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void MenuClosed(bool FromImagesMenu) override;

private:
    // The composed look of the tool-button names (stretched or nine-slice).
    void CreateMenuImage(TBitmap* B);
    // The drop-down marker in the strip of the content rect R.
    void DrawDropDownMarker(TCanvas* C, const TRect& R, bool Pressed, TColor ArrowColor);
};
