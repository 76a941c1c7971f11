#pragma once
// The class library's control bar drawn from the skin's control-bar description: a stretched or tiled
// background, the band frames cut from the description's item picture, and, with SkinBevel, the
// description's border around the client area. Bands are arranged by the library's bar.

#include "platform/gui/ControlBar.h"
#include "skin/bases/SkinClient.h"
#include "skin/model/SkinViewData.h"

#include <string>

class TspSkinData;

// What a bar of bands reads from a control-bar description, and the parts drawn the same way by the
// control bar and the cool bar.
// The fields of a control-bar description, copied: a skin change frees the description itself.
struct TspControlBarFields {
    int PictureIndex = -1;
    TRect SkinRect{}, ClientRect{};
    TPoint LTPoint{}, RTPoint{}, LBPoint{}, RBPoint{};
    bool LeftStretch = false, TopStretch = false, RightStretch = false, BottomStretch = false;
    bool StretchEffect = false;
    TspStretchType StretchType = spstFull;
    int BGPictureIndex = -1;
    TRect ItemRect{};
    bool ItemStretchEffect = false;
    int ItemOffset1 = 3, ItemOffset2 = 3;
    bool ItemTransparent = false;
    TColor ItemTransparentColor = 0;
    TRect HGripRect{}, VGripRect{};
    int GripOffset1 = 0, GripOffset2 = 0;
    bool GripTransparent = false;
    TColor GripTransparentColor = 0;
};

struct TspControlBarLook {
    int Index = -1;
    bool Described = false;
    TspControlBarFields Data;
    TBitmap* Picture = nullptr;   // the skin's; none when the index names no picture
    TBitmap* BgPicture = nullptr; // the skin's separate background picture, if any

    void Read(TspSkinData* Skin, const std::string& Name);
    // The background over W x H of C: stretched or tiled from the background picture or from the
    // client part of the skin picture. False when there is nothing to draw from.
    bool PaintBackground(TCanvas* C, int W, int H) const;
    // The client rectangle inside the window rectangle W when the border is shown.
    TRect ClientInWindow(const TRect& W) const;
    // The border of a W x H window onto C, the client part left alone.
    void PaintBorder(TCanvas* C, int W, int H) const;
};

// The frame messages a bar of bands answers from its look: WM_NCCALCSIZE and WM_NCPAINT (with a
// description), CM_SENCPAINT and CM_BENCPAINT. True when Message was answered here.
bool HandleSkinBarFrame(TWinControl* Bar, const TspControlBarLook& Look, bool SkinBevel, TMessage& Message);
// After WM_SIZE: the border again, and every child told that a stretched background moved under it.
void SkinBarResized(TWinControl* Bar, const TspControlBarLook& Look, bool SkinBevel);

class TspSkinControlBar : public TCustomControlBar, public TspSkinClient {
public:
    explicit TspSkinControlBar(TComponent* AOwner);

    TspSkinData* SkinData() const override { return FSkinData; }
    void SetSkinData(TspSkinData* Value) override;
    void ChangeSkinData() override;
    std::string SkinDataName = "controlbar";
    bool SkinBevel() const { return FSkinBevel; }
    void SetSkinBevel(bool Value);
    const TspControlBarLook& Look() const { return FLook; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void PaintControlFrame(TCanvas* Canvas, TControl* AControl, const TRect& ARect) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WndProc(TMessage& Message) override;

private:
    TspSkinData* FSkinData = nullptr;
    bool FSkinBevel = false;
    TspControlBarLook FLook;
};

// Registers the control bar with the form component's skin walk.
void InstallSkinControlBars();
