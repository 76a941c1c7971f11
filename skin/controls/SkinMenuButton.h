#pragma once
// The skinned menu button: a push button that opens a skinned popup menu and/or an images menu. In
// plain mode the whole button opens the menu; in track mode only its drop-down strip at the right does
// and the rest clicks as usual. While a menu it opened is open the button stays down.

#include "skin/controls/SkinButton.h"

class TspSkinPopupMenu;

// The drop-down strip at the right edge of a menu button.
constexpr int kMenuTrackWidth = 15;
// The arrow moves this much down and right while the strip is pressed.
constexpr int kMenuArrowPressShift = 2;

class TspSkinMenuButton : public TspSkinButton {
public:
    explicit TspSkinMenuButton(TComponent* AOwner);
    ~TspSkinMenuButton() override;

    TspSkinPopupMenu* SkinPopupMenu() const { return FSkinPopupMenu; }
    void SetSkinPopupMenu(TspSkinPopupMenu* Value);
    bool TrackButtonMode() const { return FTrackButtonMode; }
    void SetTrackButtonMode(bool Value);
    // Fired before each menu opens (twice with both menus) and after the menu closed.
    TNotifyEvent OnShowTrackMenu;
    TNotifyEvent OnHideTrackMenu;

    // A menu this button opened is open.
    bool Tracking() const { return FTracking; }
    // Whether a press at (X, Y) opens the menus.
    bool CanMenuTrack(int X, int Y) const;
    // Opens the popup menu, then the images menu, below the button.
    void TrackMenu();
    // The drop-down rect of the description at the present size.
    TRect GetNewTrackButtonRect() const;
    const TRect& TrackButtonRect() const { return FTrackButtonRect; }

    void Dispatch(TMessage& Message) override;

protected:
    void GetSkinData() override;
    void CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseEntered() override;
    void MouseLeft() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // The menu closed: the button comes up; Morph redraws through the hover morph.
    void MenuClosed(bool Morph);
    void StartTracking();
    // A "toolbutton"-like name whose look is composed here rather than taken whole from the skin.
    bool ComposedMenuLook() const;
    // The composed menu look of the tool-button names (stretched or nine-slice).
    void CreateMenuImage(TBitmap* B);
    // The drop-down marker in the strip of the content rect R.
    void DrawDropDownMarker(TCanvas* C, const TRect& R, bool Pressed, TColor ArrowColor);
    bool StripPressed() const { return FTracking || (Down() && FMouseIn); }

    TspSkinPopupMenu* FSkinPopupMenu = nullptr;
    bool FTrackButtonMode = false;
    bool FTracking = false;
    TRect FTrackButtonRect{};
};
