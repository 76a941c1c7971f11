// A class-library image list handed to the native windows, which draw through this adapter.
#pragma once

#include "platform/gui/ImgList.h"
#include "platform/gui/NativeImageList.h"

namespace gui_detail {

class TImageListAdapter : public win::NativeImageList {
public:
    explicit TImageListAdapter(TCustomImageList* List) : FList(List) {}
    int ImageWidth() const override { return FList->Width(); }
    int ImageHeight() const override { return FList->Height(); }
    int ImageCount() const override { return FList->Count(); }
    void DrawImage(win::HDC DC, int Index, int X, int Y, bool Selected) override {
        TCanvas Canvas;
        Canvas.SetHandle(DC);
        FList->Draw(&Canvas, X, Y, Index, Selected ? dsSelected : dsNormal, itImage);
        Canvas.SetHandle(nullptr);
    }

private:
    TCustomImageList* FList;
};

} // namespace gui_detail
