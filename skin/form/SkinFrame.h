#pragma once
// TspSkinFrame: dropped onto a frame (an embeddable container of controls), it makes the frame look
// like the client area of a skinned form: it takes over the frame's window procedure to paint the
// background from the skin's form description, and hands one skin to all skinned controls on the
// frame at once. Owned by anything but a frame, it serves nothing.

#include "skin/form/SkinComponent.h"
#include "skin/form/WndProcHook.h"

#include "platform/gui/Controls.h"

#include <functional>

class TCustomFrame;

class TspSkinFrame : public TspSkinComponent {
public:
    explicit TspSkinFrame(TComponent* AOwner);
    ~TspSkinFrame() override;

    // Paint the frame's background on erase.
    bool DrawBackground = true;
    TspSkinData* CtrlsSkinData() const { return FCtrlsSkinData; }
    void SetCtrlsSkinData(TspSkinData* Value);
    void SetSkinData(TspSkinData* Value) override;
    TCustomFrame* Frame() const { return FFrame; }

    void ChangeSkinData() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Gives CtrlsSkinData to every skinned control Control owns; other controls are left alone.
    void UpdateSkinCtrls(TComponent* Control);
    void PaintBG(win::HDC DC);
    void CheckControlsBackground();
    void NewWndProc(TMessage& Message);
    // Whether the frame's WindowProc still is this component's procedure.
    bool WndProcInstalled() const;

private:
    bool Designing() const { return ComponentState().Contains(csDesigning); }

    TCustomFrame* FFrame = nullptr;
    TspSkinData* FCtrlsSkinData = nullptr;
    TspWndProcHook FWndProcHook; // NewWndProc in front of the frame's procedure
};
