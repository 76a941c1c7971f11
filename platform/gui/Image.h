// TImage: a windowless control showing a picture at its own size, centred, stretched or scaled to fit.
#pragma once

#include "platform/gui/Controls.h"

#include <memory>

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;
    TPicture* Picture() { return FPicture.get(); }
    void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    // Scales the picture down (or, with Stretch, up) keeping its aspect ratio.
    bool Proportional() const { return FProportional; }
    void SetProportional(bool Value);
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    // Draws the picture with its transparency (a bitmap's key colour) over the parent.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // With AutoSize the control takes the picture's size whenever the picture changes.
    void SetAutoSize(bool Value) override;
    // Where the picture goes in the client area.
    TRect DestRect();

protected:
    void Paint() override;

private:
    void PictureChanged(TObject*);
    void SetFlag(bool& Field, bool Value);
    std::unique_ptr<TPicture> FPicture;
    bool FStretch = false;
    bool FProportional = false;
    bool FCenter = false;
    bool FTransparent = false;
};
