#pragma once
// The one-pixel frame a skinned panel or label draws around itself when the skin has no picture for
// it. Scoped, because the class library's bevel cuts use the same short names.

#include "platform/gdi/Color.h"
#include "skin/model/SkinGlyphs.h"

enum class TspSkinBorderStyle { bvFrame, bvRaised, bvLowered, bvNone };

// bvFrame: shadow on all four sides; bvRaised: highlight top and left, shadow right and bottom;
// bvLowered: the reverse; bvNone: nothing.
inline void DrawSkinBorderStyleFrame(TCanvas* C, const TRect& R, TspSkinBorderStyle Style) {
    switch (Style) {
    case TspSkinBorderStyle::bvFrame:
        Frm3D(C, R, clBtnShadow, clBtnShadow);
        break;
    case TspSkinBorderStyle::bvRaised:
        Frm3D(C, R, clBtnHighlight, clBtnShadow);
        break;
    case TspSkinBorderStyle::bvLowered:
        Frm3D(C, R, clBtnShadow, clBtnHighlight);
        break;
    case TspSkinBorderStyle::bvNone:
        break;
    }
}
