#pragma once
// The geometry a skinned control takes from its description: where its image lies in the skin picture,
// the corner points and client area that split it, the same at the control's current size, and the
// resize rules that follow from them. The windowed and the windowless bases share it.

#include "platform/gdi/GraphicsTypes.h"
#include "skin/model/SkinTypes.h"

class TBitmap;
class TspDataSkinCustomControl;

// How a skin image follows the control's size.
enum : int {
    kspResizeNone = -1, // no image at all
    kspResizeFixed = 0, // the control takes the size of the image
    kspResizeBoth = 1,  // nine slices
    kspResizeHorz = 2,  // three slices side by side; the height is fixed
    kspResizeVert = 3,  // three slices one above the other; the width is fixed
};

class TspSkinImageGeometry {
public:
    // The mode the corner points give (first match: no area, right-bottom set, right-top set,
    // left-bottom set, else fixed).
    int GetResizeMode() const;
    // Corrects a wanted size to what the image allows and places the New* points for it. The fixed
    // mode applies only while the control has a description.
    void CalcImageSize(int& AWidth, int& AHeight, bool HasDescription);
    // Where a part of the image given in image coordinates lies at the control size AWidth x AHeight.
    TRect GetNewRect(const TRect& R, int AWidth, int AHeight) const;
    // Composes the area R of APicture into B for a AWidth x AHeight control by the resize mode; the
    // nine slices are left out when SkipBothWays is set (the frame is then painted in pieces). Nothing
    // is composed without a picture.
    void ComposeImage(TBitmap* B, TBitmap* APicture, const TRect& R, int AWidth, int AHeight,
                      bool SkipBothWays) const;
    // The geometry fields of a description; the picture and the mode are the caller's.
    void CopyGeometry(const TspDataSkinCustomControl& D);

    int SkinWidth() const { return SkinRect.Right - SkinRect.Left; }
    int SkinHeight() const { return SkinRect.Bottom - SkinRect.Top; }

    TRect SkinRect{};
    TPoint LTPoint{};
    TPoint RTPoint{};
    TPoint LBPoint{};
    TPoint RBPoint{};
    TRect ClRect{};
    TPoint NewLTPoint{};
    TPoint NewRTPoint{};
    TPoint NewLBPoint{};
    TPoint NewRBPoint{};
    TRect NewClRect{};
    TBitmap* Picture = nullptr; // the skin's, never ours
    int ResizeMode = kspResizeFixed;
    bool StretchEffect = false;
    bool LeftStretch = false;
    bool TopStretch = false;
    bool RightStretch = false;
    bool BottomStretch = false;
    TspStretchType StretchType = spstFull;
};
