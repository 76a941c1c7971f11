#pragma once
// What the menu push button and the menu speed button share: the popup menu and images menu they open,
// the drop-down strip that opens them in track mode, the tracking state while a menu is open, and the
// composed looks of the tool-button descriptions. TButton is TspSkinButton or TspSkinSpeedButton; both
// instances are built in SkinMenuButtonCommon.cpp.

#include "skin/controls/SkinButtonCommon.h"
#include "skin/model/SkinImage.h"

#include <string>

class TspSkinPopupMenu;

// The drop-down strip of a menu button.
constexpr int kMenuTrackWidth = 15;
// The marker moves this much while the strip is pressed.
constexpr int kMenuArrowPressShift = 2;
// The default look's faces; the hot and pressed faces share the dark frame.
constexpr TColor kMenuFaceFrame = 0x800000;
constexpr TColor kMenuFaceHot = 0xD2BDB6;
constexpr TColor kMenuFacePressed = 0xB59385;

// Descriptions whose menu look is composed by the button: stretched, or nine-slice.
bool IsStretchedMenuName(const std::string& N);
bool IsNineSliceMenuName(const std::string& N);
// One default face: a one-pixel Frame around a Fill.
void DrawMenuDefaultFace(TCanvas* C, const TRect& R, TColor Frame, TColor Fill);

// Keeps a canvas's drawing inside R while it lives: the content of a menu button never reaches into
// its drop-down strip, however long the caption.
class TspContentClip {
public:
    TspContentClip(TCanvas* C, const TRect& R);
    ~TspContentClip();
    TspContentClip(const TspContentClip&) = delete;
    TspContentClip& operator=(const TspContentClip&) = delete;

private:
    TCanvas* FCanvas;
    int FSaved;
};

// The nine-slice geometry of a description, fitted to any size by moving its right and bottom corners.
struct TspSliceFit {
    TRect SkinRect{};
    TPoint LT{}, RT{}, LB{}, RB{};
    TRect Cl{};
    bool LeftStretch = false, TopStretch = false, RightStretch = false, BottomStretch = false;
    bool StretchEffect = false;
    TspStretchType StretchType = spstFull;
};
// The picture rect Src of Picture composed by F's slices at W x H and drawn at (X, Y) of C.
void DrawFittedSlices(TCanvas* C, int X, int Y, int W, int H, TBitmap* Picture, const TRect& Src,
                      const TspSliceFit& F);

template <class TButton> class TspSkinMenuButtonCommon : public TButton {
public:
    explicit TspSkinMenuButtonCommon(TComponent* AOwner);
    ~TspSkinMenuButtonCommon() override;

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
    // Opens the popup menu, then the images menu, at the button.
    void TrackMenu();
    // The description's drop-down rect at the present size.
    TRect GetNewTrackButtonRect() const;
    const TRect& TrackButtonRect() const { return FTrackButtonRect; }

protected:
    void GetSkinData() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseEntered() override;
    void MouseLeft() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // The strip that opens the menus when the description gives no drop-down rect.
    virtual TRect DropDownStrip() const {
        return TRect{this->Width() - kMenuTrackWidth, 0, this->Width(), this->Height()};
    }
    // The menu closed: the button comes up. FromImagesMenu: the images menu's own notification.
    virtual void MenuClosed(bool FromImagesMenu) = 0;
    void StartTracking();
    // A description in use whose name is not one of the composed tool-button looks.
    bool OrdinaryDescription() const;
    // The open menu's look in track mode for an ordinary description: the active face with the down
    // face's drop-down part on top. False when it does not apply.
    bool ComposeOpenTrackLook(TBitmap* B);
    // The faces of the tool-button looks composed into B from the description (stretched, or nine
    // slices of Stretch); NormalFace off leaves the normal state without a face. With track mode the
    // main part and the strip are composed apart. The font and its state colour are set; returns the
    // content rect.
    TRect ComposeMenuFaces(TBitmap* B, bool ADown, bool AMouseIn, bool NormalFace, TspStretchType Stretch);
    // The default look's faces with Hot as the hover state; true when the content takes the press offset.
    bool DrawMenuDefaultFaces(TCanvas* C, bool Hot);
    // The client rect less the strip at the right.
    TRect ContentLessRightStrip() const {
        return TRect{0, 0, this->Width() - kMenuTrackWidth, this->Height()};
    }
    bool StripPressed() const { return FTracking || (this->Down() && this->FMouseIn); }
    // The drop-down marker's rect: Strip, moved while the strip is pressed.
    TRect MarkerRect(TRect Strip, bool Pressed) const;

    TspSkinPopupMenu* FSkinPopupMenu = nullptr;
    bool FTrackButtonMode = false;
    bool FTracking = false;
    TRect FTrackButtonRect{};
};
