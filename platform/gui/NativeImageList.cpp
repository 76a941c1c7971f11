/*
 * Draws one list image by lending the caller's device context to a temporary canvas, then
 * detaching it again.
 */
#include "platform/gui/NativeImageList.h"

#include "platform/gui/ImgList.h"

namespace win {

void DrawNativeImage(HIMAGELIST Images, HDC DC, int Index, int X, int Y, bool Selected) {
    TCanvas Canvas;
    Canvas.SetHandle(DC);
    Images->Draw(&Canvas, X, Y, Index, Selected ? dsSelected : dsNormal, itImage);
    Canvas.SetHandle(nullptr);
}

} // namespace win
