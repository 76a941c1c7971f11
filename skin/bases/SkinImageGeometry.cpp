/*
 * Works out how a skin image adapts to a control's size, through steps that share the object's
 * fields. CopyGeometry takes points and rectangles over from a description, GetResizeMode reads a
 * mode from them for the caller to store in ResizeMode, CalcImageSize corrects the wanted size and
 * places the New* points, and GetNewRect and ComposeImage then map or draw parts of the image. The
 * order matters, since the nine-slice drawing takes the New* points as the last CalcImageSize left
 * them.
 */
#include "skin/bases/SkinImageGeometry.h"

#include "platform/gdi/Graphics.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinImage.h"

// The right-bottom point is tested first because a nine-slice image can also have its right-top
// and left-bottom points set and would otherwise pass for a three-slice one. It needs both
// coordinates nonzero, the other two points just one.
int TspSkinImageGeometry::GetResizeMode() const {
    if (IsNullRect(SkinRect)) return kspResizeNone;
    if (RBPoint.X != 0 && RBPoint.Y != 0) return kspResizeBoth;
    if (RTPoint.X != 0 || RTPoint.Y != 0) return kspResizeHorz;
    if (LBPoint.X != 0 || LBPoint.Y != 0) return kspResizeVert;
    return kspResizeFixed;
}

// DW and DH are how far the wanted size exceeds the image, negative when it is smaller. Points
// beyond the stretched middle shift by them: with an image 100 wide, RTPoint.X 90 and a wanted
// width of 150, DW is 50 and NewRTPoint.X becomes 140.
void TspSkinImageGeometry::CalcImageSize(int& AWidth, int& AHeight, bool HasDescription) {
    const int DW = AWidth - SkinWidth();
    const int DH = AHeight - SkinHeight();
    switch (ResizeMode) {
    case kspResizeBoth:
        NewLTPoint = LTPoint;
        NewRTPoint = TPoint{RTPoint.X + DW, RTPoint.Y};
        NewLBPoint = TPoint{LBPoint.X, LBPoint.Y + DH};
        NewRBPoint = TPoint{RBPoint.X + DW, RBPoint.Y + DH};
        NewClRect = TRect{ClRect.Left, ClRect.Top, ClRect.Right + DW, ClRect.Bottom + DH};
        break;
    case kspResizeHorz:
        // The height goes back to the image's own, so DH plays no part here and the client area
        // grows in width alone.
        AHeight = SkinHeight();
        NewLTPoint = LTPoint;
        NewRTPoint = TPoint{RTPoint.X + DW, RTPoint.Y};
        NewClRect = TRect{ClRect.Left, ClRect.Top, ClRect.Right + DW, ClRect.Bottom};
        break;
    case kspResizeVert:
        AWidth = SkinWidth();
        NewLTPoint = LTPoint;
        NewLBPoint = TPoint{LBPoint.X, LBPoint.Y + DH};
        NewClRect = TRect{ClRect.Left, ClRect.Top, ClRect.Right, ClRect.Bottom + DH};
        break;
    case kspResizeFixed:
        // An image of no area (a description of another family) would shrink the control to nothing.
        if (!HasDescription || IsNullRect(SkinRect)) break;
        AWidth = SkinWidth();
        AHeight = SkinHeight();
        NewClRect = ClRect;
        break;
    default:
        break;
    }
}

TRect TspSkinImageGeometry::GetNewRect(const TRect& R, int AWidth, int AHeight) const {
    const int DX = AWidth - SkinWidth();
    const int DY = AHeight - SkinHeight();
    const int SW = SkinWidth();
    const int SH = SkinHeight();
    TRect N = R;
    switch (ResizeMode) {
    case kspResizeBoth: {
        const TRect LT{0, 0, LTPoint.X, LTPoint.Y};
        const TRect RT{RTPoint.X, 0, SW, RTPoint.Y};
        const TRect LB{0, LBPoint.Y, LBPoint.X, SH};
        const TRect RB{RBPoint.X, RBPoint.Y, SW, SH};
        const TPoint TL{R.Left, R.Top};
        const TPoint BR{R.Right, R.Bottom};
        // Wholly inside one corner area (right and bottom edges outside): the area's move.
        if (RectInRect(R, LT)) return N;
        if (RectInRect(R, RT)) return Moved(R, DX, 0);
        if (RectInRect(R, LB)) return Moved(R, 0, DY);
        // With an image of 100 x 50, RBPoint (90, 40) and a control of 150 x 80, a part at (92,
        // 42, 98, 48) moves by (50, 30) to (142, 72, 148, 78).
        if (RectInRect(R, RB)) return Moved(R, DX, DY);
        // Spanning areas (every edge inside): the edges that lie in moving areas follow them.
        if (PointInRect(LT, TL) && PointInRect(RB, BR)) {
            N.Right += DX;
            N.Bottom += DY;
        } else if (PointInRect(LT, TL) && PointInRect(RT, BR)) {
            N.Right += DX;
        } else if (PointInRect(LB, TL) && PointInRect(RB, BR)) {
            N = Moved(R, 0, DY);
            N.Right += DX;
        } else if (PointInRect(LT, TL) && PointInRect(LB, BR)) {
            N.Bottom += DY;
        } else if (PointInRect(RT, TL) && PointInRect(RB, BR)) {
            N = Moved(R, DX, 0);
            N.Bottom += DY;
        }
        // A part that matches no case, such as one starting in the middle area, keeps its image
        // coordinates.
        return N;
    }
    case kspResizeHorz:
        // A part reaching across the middle widens, one beginning at or after RTPoint.X moves
        // whole, and the rest stays put.
        if (R.Left <= LTPoint.X && R.Right >= RTPoint.X)
            N.Right += DX;
        else if (R.Left >= RTPoint.X && R.Right > RTPoint.X)
            N = Moved(R, DX, 0);
        return N;
    case kspResizeVert:
        if (R.Top <= LTPoint.Y && R.Bottom >= LBPoint.Y)
            N.Bottom += DY;
        else if (R.Top >= LBPoint.Y && R.Bottom > LBPoint.Y)
            N = Moved(R, 0, DY);
        return N;
    default:
        return N;
    }
}

void TspSkinImageGeometry::ComposeImage(TBitmap* B, TBitmap* APicture, const TRect& R, int AWidth,
                                        int AHeight, bool SkipBothWays) const {
    // A description may name no picture (or one of another family): there is nothing to copy from.
    if (!APicture || !B) return;
    switch (ResizeMode) {
    case kspResizeFixed:
        B->SetSize(RectWidth(R), RectHeight(R));
        B->Canvas()->CopyRect(TRect{0, 0, RectWidth(R), RectHeight(R)}, APicture->Canvas(), R);
        break;
    case kspResizeBoth:
        if (SkipBothWays) break;
        CreateSkinImage(LTPoint, RTPoint, LBPoint, RBPoint, ClRect, NewLTPoint, NewRTPoint, NewLBPoint,
                        NewRBPoint, NewClRect, B, APicture, R, AWidth, AHeight, true, LeftStretch, TopStretch,
                        RightStretch, BottomStretch, StretchEffect, StretchType);
        break;
    case kspResizeHorz:
        // The end slices are passed as widths, so the right one is what remains after RTPoint.X:
        // 100 - 90 = 10 for an image 100 wide.
        CreateHSkinImage(LTPoint.X, SkinWidth() - RTPoint.X, B, APicture, R, AWidth, AHeight, StretchEffect);
        break;
    case kspResizeVert:
        CreateVSkinImage(LTPoint.Y, SkinHeight() - LBPoint.Y, B, APicture, R, AWidth, AHeight, StretchEffect);
        break;
    default:
        break;
    }
}

void TspSkinImageGeometry::CopyGeometry(const TspDataSkinCustomControl& D) {
    LTPoint = D.LTPoint;
    RTPoint = D.RTPoint;
    LBPoint = D.LBPoint;
    RBPoint = D.RBPoint;
    SkinRect = D.SkinRect;
    ClRect = D.ClientRect;
    StretchEffect = D.StretchEffect;
    LeftStretch = D.LeftStretch;
    TopStretch = D.TopStretch;
    RightStretch = D.RightStretch;
    BottomStretch = D.BottomStretch;
    StretchType = D.StretchType;
}
