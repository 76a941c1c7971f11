// TImage32: a windowed control showing a 32-bit bitmap centred at its own size, stretched over the
// whole control (nearest neighbour), scaled by a factor, or with the control sized to the bitmap.
#pragma once

#include "platform/gdi/Bitmap32.h"
#include "platform/gui/Controls.h"

#include <memory>

enum TScaleMode { smNormal, smStretch, smScale, smResize };

class TImage32 : public TCustomControl {
public:
    explicit TImage32(TComponent* AOwner);
    ~TImage32() override;
    TBitmap32* Bitmap() { return FBitmap.get(); }
    void SetBitmap(TBitmap32* Value) { FBitmap->Assign(Value); }
    TScaleMode ScaleMode() const { return FScaleMode; }
    void SetScaleMode(TScaleMode Value);
    // The factor of smScale.
    double Scale() const { return FScale; }
    void SetScale(double Value);
    // Where the bitmap is drawn in the client area.
    TRect GetBitmapRect();

protected:
    void Paint() override;
    void Resize() override;

private:
    void BitmapChanged(TObject*);
    std::unique_ptr<TBitmap32> FBitmap;
    TScaleMode FScaleMode = smNormal;
    double FScale = 1.0;
};
