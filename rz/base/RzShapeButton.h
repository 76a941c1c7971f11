#pragma once
// A button of any shape: the face is a bitmap whose transparent colour is the outside. Raised and
// sunken images are generated with bevel rings grown around the shape; the button paints through a
// mask so the parent shows around it, and takes the mouse only inside the shape.

#include "platform/gui/Buttons.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Forms.h"

#include <memory>
#include <vector>

enum TRzCaptionPosition { cpCentered, cpXY };

class TRzShapeButton : public TGraphicControl {
public:
    static constexpr int kDefaultSize = 80;
    static constexpr int kMaxBevelWidth = 2;
    // AutoSize makes the control this much larger than the bitmap in each direction.
    static constexpr int kAutoSizeMargin = 4;

    explicit TRzShapeButton(TComponent* AOwner);
    ~TRzShapeButton() override;

    TBitmap* Bitmap() { return FBitmap.get(); }
    virtual void SetBitmap(TBitmap* Value);
    TBitmap* BitmapUp() { return FBitmapUp.get(); }
    virtual void SetBitmapUp(TBitmap* Value) { FBitmapUp->Assign(Value); }
    TBitmap* BitmapDown() { return FBitmapDown.get(); }
    virtual void SetBitmapDown(TBitmap* Value) { FBitmapDown->Assign(Value); }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    int BevelWidth() const { return FBevelWidth; }
    // Values above 2 are taken as 2.
    virtual void SetBevelWidth(int Value);
    TColor BevelHighlightColor() const { return FBevelHighlightColor; }
    virtual void SetBevelHighlightColor(TColor Value) { Regenerate(FBevelHighlightColor, Value); }
    TColor BevelShadowColor() const { return FBevelShadowColor; }
    virtual void SetBevelShadowColor(TColor Value) { Regenerate(FBevelShadowColor, Value); }
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    virtual void SetBorderStyle(TFormBorderStyle Value) { Regenerate(FBorderStyle, Value); }
    TColor BorderColor() const { return FBorderColor; }
    virtual void SetBorderColor(TColor Value) { Regenerate(FBorderColor, Value); }
    bool PreciseClick() const { return FPreciseClick; }
    void SetPreciseClick(bool Value) { FPreciseClick = Value; }
    bool PreciseShowHint() const { return FPreciseShowHint; }
    void SetPreciseShowHint(bool Value) { FPreciseShowHint = Value; }
    TRzCaptionPosition CaptionPosition() const { return FCaptionPosition; }
    virtual void SetCaptionPosition(TRzCaptionPosition Value);
    int CaptionX() const { return FCaptionX; }
    virtual void SetCaptionX(int Value) { SetCaptionXY(Value, FCaptionY); }
    int CaptionY() const { return FCaptionY; }
    virtual void SetCaptionY(int Value) { SetCaptionXY(FCaptionX, Value); }
    virtual void SetCaptionXY(int X, int Y);
    TButtonState State() const { return FState; }

    // True without a mask, else when the point lies inside the shape.
    virtual bool PtInMask(int X, int Y) const;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Invalidate() override;
    void Dispatch(TMessage& Message) override;
    void DefineProperties(TFiler* Filer) override;
    void Loaded() override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CancelPress() override;
    virtual TRect GetCaptionRect();
    virtual void DrawButtonText(const TRect& Rect);

private:
    template <class T> void Regenerate(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        BitmapChanged(nullptr);
    }
    void BitmapChanged(TObject* Sender);
    void GenerateImage(TBitmap* Image, bool Down);
    // The mask of Image: inside where its pixel is not the bitmap's transparent colour.
    std::vector<bool> MaskOf(TBitmap* Image) const;
    bool Inside(int X, int Y) const;

    std::unique_ptr<TBitmap> FBitmap;
    std::unique_ptr<TBitmap> FBitmapUp;
    std::unique_ptr<TBitmap> FBitmapDown;
    std::vector<bool> FMask;
    int FMaskWidth = 0;
    int FMaskHeight = 0;
    bool FAutoSize = true;
    int FBevelWidth = kMaxBevelWidth;
    TColor FBevelHighlightColor = clBtnHighlight;
    TColor FBevelShadowColor = clBtnShadow;
    TFormBorderStyle FBorderStyle = bsSingle;
    TColor FBorderColor = cl3DDkShadow;
    bool FPreciseClick = true;
    bool FPreciseShowHint = true;
    TRzCaptionPosition FCaptionPosition = cpCentered;
    int FCaptionX = 0;
    int FCaptionY = 0;
    TButtonState FState = bsUp;
    bool FDragging = false;
    // Hint and cursor settings put aside while the pointer is outside the shape.
    bool FHintSaved = false;
    bool FSavedShowHint = false;
    bool FSavedParentShowHint = false;
    bool FCursorSaved = false;
    TCursor FSavedCursor = crDefault;
};
