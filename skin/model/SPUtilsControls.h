// The skin helpers that stand on the class library: capturing what a parent shows under a control,
// capturing the screen, glow layer windows and monitor work areas.
#pragma once

#include "platform/gui/Controls.h"

#include <functional>

class TspBitmap;

// ---- background capture ----------------------------------------------------------------------------

// A parent that paints its page background by a routine of its own (a skinned tab control) registers
// it here; it answers true when it painted the parent's background into the DC.
using TspParentBackgroundPainter = std::function<bool(TWinControl* Parent, win::HDC DC)>;
void SetParentBackgroundPainter(TspParentBackgroundPainter Painter);

// Paints onto the canvas what the control's parent shows under the control: the parent's background and
// own painting, then the windowless siblings below the control in the drawing order. Windowed siblings
// never show through. The canvas's origin is the control's top-left corner (GetParentImageRect: the
// control's point R.Left, R.Top).
void GetParentImage(TControl* Control, TCanvas* DestCanvas);
void GetParentImageRect(TControl* Control, const TRect& R, TCanvas* DestCanvas);

// Copies the screen area at (X, Y) of the bitmap's size into the bitmap.
void GetScreenImage(int X, int Y, TBitmap* Bitmap);

// ---- glow layer windows ----------------------------------------------------------------------------

// The glow's window: a frameless top-level tool window that a click never activates.
class TspLayerWindow : public TCustomControl {
public:
    explicit TspLayerWindow(TComponent* AOwner);

protected:
    void CreateParams(TCreateParams& Params) override;
    void Dispatch(TMessage& Message) override;
};

class TspLayerManager : public TComponent {
public:
    explicit TspLayerManager(TComponent* AOwner);
    ~TspLayerManager() override;

    // Shows the picture, its opacity taken from the mask and scaled by AlphaValue, at the screen point
    // (X, Y); a glow already shown goes first.
    void Show(int X, int Y, TBitmap* Picture, TBitmap* Mask, int AlphaValue);
    void Hide();
    // Makes the control's window a layered window showing the picture with per-pixel alpha from the mask.
    void CreateAlphaLayered(TBitmap* Picture, TBitmap* Mask, int AlphaValue, TWinControl* Control);

    TspLayerWindow* LayerWindow() const { return FLayerWindow; }
    bool Shown() const { return FShown; }
    bool TopMost = true;

private:
    TspLayerWindow* FLayerWindow = nullptr; // owned
    bool FShown = false;
};

// The work area (WorkArea set: the screen less task bars) or the whole area of the primary monitor, and
// of the monitor nearest to the window.
TRect GetPrimaryMonitorWorkArea(bool WorkArea);
TRect GetMonitorWorkArea(win::HWND Window, bool WorkArea);
