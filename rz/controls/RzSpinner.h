#pragma once
// A self-drawn integer selector: a framed value box between a minus button on the left and a plus
// button on the right, stepped by clicks (repeating while held), keys and the wheel, within a range,
// optionally shown in hexadecimal.

#include "platform/gui/Controls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/ImgList.h"

#include <functional>
#include <memory>
#include <string>

enum TRzButtonType { btMinus, btPlus };
using TRzSpinnerEvent = std::function<void(TObject* Sender, int NewValue, bool& AllowChange)>;

class TRzSpinner : public TCustomControl {
public:
    static constexpr int kCreatedWidth = 80;
    static constexpr int kCreatedHeight = 18;
    static constexpr int kDefaultButtonWidth = 18;
    static constexpr unsigned kInitialRepeatDelay = 400;
    static constexpr unsigned kRepeatInterval = 100;
    explicit TRzSpinner(TComponent* AOwner);
    ~TRzSpinner() override;

    int Value() const { return FValue; }
    virtual void SetValue(int Value);
    int Min() const { return FMin; }
    virtual void SetMin(int Value);
    int Max() const { return FMax; }
    virtual void SetMax(int Value);
    bool CheckRange() const { return FCheckRange; }
    virtual void SetCheckRange(bool Value);
    int Increment = 1;
    int PageSize = 10;
    TColor ButtonColor() const { return FButtonColor; }
    virtual void SetButtonColor(TColor Value);
    int ButtonWidth() const { return FButtonWidth; }
    virtual void SetButtonWidth(int Value);
    TColor FrameColor() const { return FFrameColor; }
    virtual void SetFrameColor(TColor Value);
    bool ShowHexValue() const { return FShowHexValue; }
    virtual void SetShowHexValue(bool Value);
    const std::string& HexValuePrefix() const { return FHexValuePrefix; }
    virtual void SetHexValuePrefix(const std::string& Value);
    TCustomImageList* Images() const { return FImages; }
    virtual void SetImages(TCustomImageList* Value);
    // Index 1: the minus button's image, 2: the plus button's.
    virtual int GetImageIndex(int Which) const;
    virtual void SetImageIndex(int Which, int Value);
    int ImageIndexMinus() const { return GetImageIndex(1); }
    int ImageIndexPlus() const { return GetImageIndex(2); }
    // Kept for old forms: one empty bitmap, never drawn.
    TBitmap* GlyphMinus() { return FGlyph.get(); }
    TBitmap* GlyphPlus() { return FGlyph.get(); }
    bool TabOnEnter = false;

    TRzSpinnerEvent OnChanging;
    TNotifyEvent OnChange;

    virtual void IncValue(int Amount);
    virtual void DecValue(int Amount);
    // The value brought into the range, when there is one.
    virtual int CheckValue(int Value);
    // The text the value box shows.
    std::string ValueText() const;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;
    void DefineProperties(TFiler* Filer) override;

protected:
    virtual void DrawButton(TRzButtonType Button, bool Pressed, const TRect& R);
    virtual bool CanChange(int NewValue);
    virtual void Change();
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // The held button comes up and its repeat stops; no step is taken.
    void CancelPress() override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;

private:
    TRect MinusRect() const;
    TRect PlusRect() const;
    // One step by Increment toward the button under the client point; none elsewhere.
    void StepAt(TPoint P);
    void TimerExpired(TObject* Sender);
    void ImagesChanged(TObject* Sender);
    void CheckMinSize();
    int FValue = 0;
    int FMin = 0;
    int FMax = 100;
    bool FCheckRange = false;
    TColor FButtonColor = clBtnFace;
    int FButtonWidth = kDefaultButtonWidth;
    TColor FFrameColor = clBtnShadow;
    bool FShowHexValue = false;
    std::string FHexValuePrefix = "$";
    TCustomImageList* FImages = nullptr;
    int FImageIndexMinus = -1;
    int FImageIndexPlus = -1;
    bool FMinusPressed = false;
    bool FPlusPressed = false;
    TTimer* FTimer = nullptr;
    std::unique_ptr<TChangeLink> FImagesLink;
    std::unique_ptr<TBitmap> FGlyph;
};
