/*
 * Splits number entry between an edit that holds the limits, step sizes and formatting options and
 * a separate pair of buttons that holds the layout and arrow images. TRzSpinEdit keeps no numeric
 * field for its value, only the settings around it, and passes orientation, direction and glyph
 * calls on to the pair through FButtons. The pair passes image calls on again to its two
 * TRzControlButton objects, so those objects must exist before the inline accessors run.
 * TRzRapidFireButton stands apart from both and keeps a timer of its own.
 */
#pragma once
// The spin edit: a framed edit holding a number clamped to a range, stepped by a pair of repeating
// arrow buttons inside its right edge, by the arrow and page keys and by the wheel. Also the arrow
// pair on its own, and a speed button that repeats its click while held.

#include "platform/gui/Buttons.h"
#include "rz/base/RzBorders.h"
#include "rz/base/RzControlButton.h"
#include "rz/controls/RzEdit.h"

#include <functional>

// The pair stores this apart from its TOrientation, and starts with sdUpDown and orVertical.
enum TSpinDirection { sdUpDown, sdLeftRight };
enum TSpinButtonType { sbUp, sbDown };
using TSpinChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;
using TSpinButtonEvent = std::function<void(TObject* Sender, TSpinButtonType Button)>;

// The pair reports clicks through two separate events and knows nothing of a number or a range, so
// it can serve controls other than the spin edit. The glyph accessors use FUpRight and FDownLeft
// without a null test.
class TRzSpinButtons : public TWinControl {
public:
    static constexpr int kCreatedWidth = 16;
    static constexpr int kCreatedHeight = 25;
    explicit TRzSpinButtons(TComponent* AOwner);

    TSpinDirection Direction() const { return FDirection; }
    virtual void SetDirection(TSpinDirection Value);
    TOrientation Orientation() const { return FOrientation; }
    virtual void SetOrientation(TOrientation Value);
    bool Flat() const { return FFlat; }
    virtual void SetFlat(bool Value);
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value);
    void SetEnabled(bool Value) override;
    TRzControlButton* UpRightButton() const { return FUpRight; }
    TRzControlButton* DownLeftButton() const { return FDownLeft; }
    TBitmap* GlyphUpRight() { return FUpRight->Glyph(); }
    // Both glyph setters share SetButtonGlyph, so a rule for custom images needs to be kept in one
    // place.
    void SetGlyphUpRight(TBitmap* Value) { SetButtonGlyph(FUpRight, Value); }
    TBitmap* GlyphDownLeft() { return FDownLeft->Glyph(); }
    void SetGlyphDownLeft(TBitmap* Value) { SetButtonGlyph(FDownLeft, Value); }
    // The cells of each custom image: the second shows while the pair is disabled.
    int NumGlyphsUpRight() const { return FUpRight->NumGlyphs(); }
    // The cell count lives in the button itself; the pair keeps no copy that could fall out of
    // step.
    void SetNumGlyphsUpRight(int Value) { FUpRight->SetNumGlyphs(Value); }
    int NumGlyphsDownLeft() const { return FDownLeft->NumGlyphs(); }
    void SetNumGlyphsDownLeft(int Value) { FDownLeft->SetNumGlyphs(Value); }

    TNotifyEvent OnUpRightClick;
    TNotifyEvent OnDownLeftClick;

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;

protected:
    virtual TRzControlButton* CreateButton();
    // Both sizes come in by reference, so an override adjusts them in place.
    virtual void AdjustDimensions(int& Width, int& Height);
    virtual void UpRightClick();
    virtual void DownLeftClick();
    // Key is a reference: setting it to 0 marks the key as used up.
    void KeyDown(win::WORD& Key, TShiftState Shift) override;

private:
    void BtnMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SetButtonGlyph(TRzControlButton* B, TBitmap* Value);
    void ResetArrows();
    TRzControlButton* FUpRight = nullptr;
    TRzControlButton* FDownLeft = nullptr;
    TSpinDirection FDirection = sdUpDown;
    TOrientation FOrientation = orVertical;
    bool FFlat = false;
    // A plain pointer that is null until a control is set, so code using it has to allow for null.
    TWinControl* FFocusControl = nullptr;
};

class TRzSpinEdit : public TRzCustomEdit {
public:
    static constexpr int kDefaultButtonWidth = 17;
    // With kDefaultButtonWidth this leaves 47 - 17 = 30 pixels for the text and the frame.
    static constexpr int kCreatedWidth = 47;
    explicit TRzSpinEdit(TComponent* AOwner);

    virtual double GetValue();
    virtual void SetValue(double Value);
    // Calls the virtual GetValue, so a descendant that overrides the getter changes what this
    // returns too.
    double Value() { return GetValue(); }
    // The value rounded to the nearest integer, halves to even.
    virtual int GetIntValue();
    // Also goes through a virtual getter. With halves rounded to even, 2.5 reads as 2 and 3.5 as
    // 4.
    int IntValue() { return GetIntValue(); }
    virtual void SetIntValue(int Value);
    double Min() const { return FMin; }
    virtual void SetMin(double Value);
    double Max() const { return FMax; }
    virtual void SetMax(double Value);
    // A plain field, like PageSize below it: assigning it runs no code, so the number shown is
    // neither checked nor redrawn.
    double Increment = 1;
    double PageSize = 10;
    int Decimals() const { return FDecimals; }
    virtual void SetDecimals(int Value);
    bool IntegersOnly() const { return FIntegersOnly; }
    virtual void SetIntegersOnly(bool Value);
    bool CheckRange() const { return FCheckRange; }
    virtual void SetCheckRange(bool Value);
    // This and the two blank settings are plain fields as well; changing one does not touch the
    // text already in the edit.
    bool AllowKeyEdit = false;
    bool AllowBlank = false;
    double BlankValue = 0;
    int ButtonWidth() const { return FButtonWidth; }
    virtual void SetButtonWidth(int Value);
    // Read from the pair, which holds the only copy, so FButtons must be set before this or
    // Direction is called.
    TOrientation Orientation() const { return FButtons->Orientation(); }
    virtual void SetOrientation(TOrientation Value);
    TSpinDirection Direction() const { return FButtons->Direction(); }
    virtual void SetDirection(TSpinDirection Value);
    void SetFlatButtons(bool Value) override;
    void SetFrameStyle(TFrameStyle Value) override;
    // Custom images of the buttons; none (or an empty one) gives the drawn arrows back.
    TBitmap* ButtonUpGlyph() { return FButtons->GlyphUpRight(); }
    void SetButtonUpGlyph(TBitmap* Value) { FButtons->SetGlyphUpRight(Value); }
    TBitmap* ButtonDownGlyph() { return FButtons->GlyphDownLeft(); }
    void SetButtonDownGlyph(TBitmap* Value) { FButtons->SetGlyphDownLeft(Value); }
    int ButtonUpNumGlyphs() const { return FButtons->NumGlyphsUpRight(); }
    void SetButtonUpNumGlyphs(int Value) { FButtons->SetNumGlyphsUpRight(Value); }
    int ButtonDownNumGlyphs() const { return FButtons->NumGlyphsDownLeft(); }
    void SetButtonDownNumGlyphs(int Value) { FButtons->SetNumGlyphsDownLeft(Value); }
    // sbDown: the down-left button; any other: the up-right one.
    virtual TRzControlButton* GetButton(TSpinButtonType Button);
    // Hands out the pair itself. A call such as SetDirection made on it directly bypasses the
    // edit's own virtual setter of that name.
    TRzSpinButtons* SpinButtons() const { return FButtons; }

    // The handler answers through AllowChange and is given no proposed number, only the sender.
    TSpinChangingEvent OnChanging;
    TSpinButtonEvent OnButtonClick;

    virtual void IncValue(double Amount);
    virtual void DecValue(double Amount);
    virtual double CheckValue(double Value);
    TRect GetEditRect() override;
    void Loaded() override;
    void Dispatch(TMessage& Message) override;
    void DefineProperties(TFiler* Filer) override;

protected:
    virtual void ResizeButtons();
    // The text's margins leave room for the buttons.
    virtual void SetEditRect();
    virtual bool IsValidChar(char Key);
    virtual void UpRightClickHandler(TObject* Sender);
    virtual void DownLeftClickHandler(TObject* Sender);
    // Takes no argument, in line with OnChanging, so an override cannot judge the new number from
    // its parameters.
    virtual bool CanChange();
    virtual void DoButtonClick(TSpinButtonType Button);
    void UpdateFrame(bool Which, bool Value) override;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    void Resize() override;

private:
    void Step(double Amount, TSpinButtonType Button);
    void ColorButtons(bool Hot);
    // True while the form's stored properties are being read in, when related settings such as the
    // limits may have arrived only in part.
    bool Loading() const { return ComponentState().Contains(csLoading); }
    // The limits start at 0 and 100 while FCheckRange starts off; the three are set independently.
    double FMin = 0;
    double FMax = 100;
    int FDecimals = 0;
    bool FIntegersOnly = true;
    bool FCheckRange = false;
    int FButtonWidth = kDefaultButtonWidth;
    TRzSpinButtons* FButtons = nullptr;
};

// scsNone is the starting style of the rapid-fire button.
enum TRzScrollStyle { scsNone, scsLeft, scsUp, scsRight, scsDown };

// A speed button that clicks again and again while it is held down.
class TRzRapidFireButton : public TSpeedButton {
public:
    static constexpr unsigned kDefaultInitialDelay = 400;
    static constexpr unsigned kDefaultDelay = 100;
    explicit TRzRapidFireButton(TComponent* AOwner);
    ~TRzRapidFireButton() override;
    // Both delays are unsigned, so a negative number assigned to one turns into a very large
    // delay.
    unsigned InitialDelay = kDefaultInitialDelay;
    unsigned Delay = kDefaultDelay;
    TRzScrollStyle ScrollStyle() const { return FScrollStyle; }
    void SetScrollStyle(TRzScrollStyle Value);

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CancelPress() override;

private:
    void TimerExpired(TObject* Sender);
    void BuildArrowGlyph();
    TRzScrollStyle FScrollStyle = scsNone;
    // Null until a timer is created, so code that stops the repeat must test it first.
    TTimer* FRepeatTimer = nullptr;
};
