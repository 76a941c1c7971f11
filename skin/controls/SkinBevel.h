#pragma once
// The class library's bevel in the two colours of the skin's "bevel" description, with a divider mode
// that draws a short groove through the middle of the control.

#include "platform/gui/Shapes.h"
#include "skin/bases/SkinClient.h"

#include <string>

class TspSkinData;

class TspSkinBevel : public TBevel, public TspSkinClient {
public:
    explicit TspSkinBevel(TComponent* AOwner);

    TspSkinData* SkinData() const override { return FSkinData; }
    // Stores and reads the colours again, also for none.
    void SetSkinData(TspSkinData* Value) override;
    std::string SkinDataName = "bevel";
    bool DividerMode() const { return FDividerMode; }
    void SetDividerMode(bool Value);

    // Reads the colours from the description (the system's without one) and repaints. The form
    // component calls it by class after a skin change.
    void ChangeSkinData() override;
    // A bevel on a skinned tool bar is centred in the bar's client area.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    int ControlIndex() const { return FIndex; }
    TColor LightColor() const { return FLightColor; }
    TColor DarkColor() const { return FDarkColor; }

protected:
    void Paint() override;
    TColor BevelLightColor() const override { return FLightColor; }
    TColor BevelDarkColor() const override { return FDarkColor; }
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TspSkinData* FSkinData = nullptr;
    bool FDividerMode = false;
    int FIndex = -1;
    TColor FLightColor = clBtnHighlight;
    TColor FDarkColor = clBtnShadow;
};

// Registers the bevel with the form component's skin walk.
void InstallSkinBevels();
