// What the native windows of the class library (list view, header, tab, tree) draw their pictures
// from: the class library's own image list, handed over as the native image-list handle
// (LVM_SETIMAGELIST, HDM_SETIMAGELIST, TCM_SETIMAGELIST, TVM_SETIMAGELIST).
#pragma once

#include "platform/gdi/Types.h"

class TCustomImageList;

namespace win {

using HIMAGELIST = TCustomImageList*;

// Draws image Index of Images with its top-left corner at (X, Y) on DC; Selected blends it with the
// highlight.
void DrawNativeImage(HIMAGELIST Images, HDC DC, int Index, int X, int Y, bool Selected);

} // namespace win
