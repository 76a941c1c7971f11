// What the native controls draw their pictures from: the class library hands them an image list
// through this interface (LVM_SETIMAGELIST, HDM_SETIMAGELIST).
#pragma once

#include "platform/gdi/Types.h"

namespace win {

class NativeImageList {
public:
    virtual ~NativeImageList() = default;
    virtual int ImageWidth() const = 0;
    virtual int ImageHeight() const = 0;
    virtual int ImageCount() const = 0;
    // Draws image Index with its top-left corner at (X, Y); Selected blends it with the highlight.
    virtual void DrawImage(HDC DC, int Index, int X, int Y, bool Selected) = 0;
};
using HIMAGELIST = NativeImageList*;

} // namespace win
