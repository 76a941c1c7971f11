#pragma once
// The class library's cool bar painted from the skin's control-bar description: the background, the
// band grips from the description's grip pictures (or two raised lines in the skin's colours), the
// band images and captions, and, with SkinBevel, the description's border. Band layout stays the
// library bar's.

#include "platform/gui/ControlBar.h"
#include "skin/bases/SkinClient.h"
#include "skin/controls/SkinControlBar.h"

#include <string>

class TspSkinColors;

class TspSkinCoolBar : public TCoolBar, public TspSkinClient {
public:
    explicit TspSkinCoolBar(TComponent* AOwner);

    TspSkinData* SkinData() const override { return FSkinData; }
    void SetSkinData(TspSkinData* Value) override;
    void ChangeSkinData() override;
    std::string SkinDataName = "controlbar";
    bool SkinBevel() const { return FSkinBevel; }
    void SetSkinBevel(bool Value);
    const TspControlBarLook& Look() const { return FLook; }
    // The room before a band's control along the bar: grip, image and caption.
    int GetCaptionSize(TCoolBand* Band) { return CaptionSize(Band); }
    // The grip of a band in R, from the grip pictures or as two raised lines.
    void DrawGrip(TCanvas* C, const TRect& R);

protected:
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void PaintWindow(win::HDC DC) override;
    void WndProc(TMessage& Message) override;

private:
    void PaintBorderOn(win::HDC DC);
    TColor SkinColor(TColor TspSkinColors::*Field, TColor Default) const;

    TspSkinData* FSkinData = nullptr;
    bool FSkinBevel = true;
    TspControlBarLook FLook;
};

// Registers the cool bar with the form component's skin walk.
void InstallSkinCoolBars();
