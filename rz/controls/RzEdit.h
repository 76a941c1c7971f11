#pragma once
// The component library's single-line edit: the mask edit with a flat frame painted in its window's
// non-client area, separate colours for the normal, focused and disabled states, a frame that lights
// up under the mouse or the focus, and an optional drop button at the right edge of the frame.

#include "platform/gui/Buttons.h"
#include "platform/gui/Mask.h"
#include "rz/base/RzFraming.h"

#include <functional>
#include <memory>
#include <string>

class TRzCustomEdit : public TCustomMaskEdit {
public:
    explicit TRzCustomEdit(TComponent* AOwner);
    ~TRzCustomEdit() override;

    TColor DisabledColor() const { return FDisabledColor; }
    virtual void SetDisabledColor(TColor Value);
    TColor FocusColor() const { return FFocusColor; }
    virtual void SetFocusColor(TColor Value);
    TColor FrameColor() const { return FFrameColor; }
    virtual void SetFrameColor(TColor Value);
    TRzFrameController* FrameController() const { return FFrameController.Controller(); }
    virtual void SetFrameController(TRzFrameController* Value) { FFrameController.Set(Value); }
    TColor FrameHotColor() const { return FFrameHotColor; }
    virtual void SetFrameHotColor(TColor Value);
    bool FrameHotTrack() const { return FFrameHotTrack; }
    virtual void SetFrameHotTrack(bool Value);
    TFrameStyle FrameHotStyle() const { return FFrameHotStyle; }
    virtual void SetFrameHotStyle(TFrameStyle Value);
    TSides FrameSides() const { return FFrameSides; }
    virtual void SetFrameSides(TSides Value);
    TFrameStyle FrameStyle() const { return FFrameStyle; }
    virtual void SetFrameStyle(TFrameStyle Value);
    bool FrameVisible() const { return FFrameVisible; }
    virtual void SetFrameVisible(bool Value);
    TFramingPreference FramingPreference() const { return FFramingPreference; }
    virtual void SetFramingPreference(TFramingPreference Value);
    // Enter moves the focus on as Tab does.
    bool TabOnEnter = false;

    bool DropButtonVisible() const { return FDropButtonVisible; }
    virtual void SetDropButtonVisible(bool Value);
    bool FlatButtons() const { return FFlatButtons; }
    virtual void SetFlatButtons(bool Value);
    TColor FlatButtonColor() const { return FFlatButtonColor; }
    void SetFlatButtonColor(TColor Value);
    TButtonState ButtonState() const { return FButtonState; }
    virtual void SetButtonState(TButtonState Value);
    bool DroppedDown() const { return FDroppedDown; }

    // OnMouseEnter and OnMouseLeave are the control's own, fired as the mouse comes and goes.
    TNotifyEvent OnDropDown;
    // Asked for the message when the mask refuses the text; a message given is raised instead.
    std::function<void(TObject* Sender, std::string& ErrorMsg)> OnValidateError;
    TNotifyEvent OnCloseUp;

    // The one way a drop-down starts: the button shows pressed while DropDown runs.
    void DoDropDown();
    virtual bool UseThemes();
    virtual void UpdateColors();
    virtual void RepaintFrame();
    virtual TRect GetEditRect();

    void Dispatch(TMessage& Message) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DefineProperties(TFiler* Filer) override;

protected:
    void ValidateError() override;
    // Which false: the focus flag, true: the mouse-over flag.
    virtual void UpdateFrame(bool Which, bool Value);
    virtual void DrawButton(const TRect& R);
    // After the frame followed the mouse (the events have fired by then).
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    // Shows the popup and returns once it closed.
    virtual void DropDown();
    virtual void CloseUp();
    void CreateParams(TCreateParams& Params) override;
    void KeyPress(char& Key) override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    bool IsHot() const { return FHasFocus || FMouseOver; }
    bool HasFocus() const { return FHasFocus; }
    TColor NormalColor() const { return FNormalColor; }
    // The drop button's rectangle in window coordinates; empty without the button.
    TRect ButtonRect();

private:
    void PaintNonClient(TMessage& Message);
    void RepaintButton();
    void CancelMouse();
    void CancelPress() override { CancelMouse(); }
    void ColorChanged();
    bool Loading() const { return ComponentState().Contains(csLoading); }
    TColor FDisabledColor = TRzFramingDefaults::DisabledColor;
    TColor FFocusColor = TRzFramingDefaults::FocusColor;
    TColor FFrameColor = TRzFramingDefaults::FrameColor;
    TColor FFrameHotColor = TRzFramingDefaults::FrameHotColor;
    bool FFrameHotTrack = TRzFramingDefaults::FrameHotTrack;
    TFrameStyle FFrameHotStyle = TRzFramingDefaults::FrameHotStyle;
    TSides FFrameSides = sdAllSides;
    TFrameStyle FFrameStyle = TRzFramingDefaults::FrameStyle;
    bool FFrameVisible = TRzFramingDefaults::FrameVisible;
    TFramingPreference FFramingPreference = TRzFramingDefaults::FramingPreference;
    bool FDropButtonVisible = false;
    bool FFlatButtons = TRzFramingDefaults::FlatButtons;
    TColor FFlatButtonColor = TRzFramingDefaults::FlatButtonColor;
    TButtonState FButtonState = bsUp;
    TColor FNormalColor = clWindow;
    bool FHasFocus = false;
    bool FMouseOver = false;
    bool FOverButton = false;
    bool FDroppedDown = false;
    // Set while the control changes its own colour.
    bool FUpdatingColor = false;
    std::unique_ptr<TCanvas> FCanvas;
    TRzFrameControllerLink FFrameController{this};
};

class TRzEdit : public TRzCustomEdit {
public:
    using TRzCustomEdit::TRzCustomEdit;
};

class TRzMaskEdit : public TRzCustomEdit {
public:
    using TRzCustomEdit::TRzCustomEdit;
};

// An edit for a number shown through a display format (thousands separators, parentheses for
// negatives). Typing takes digits, signs and the decimal separator only; the number is read back
// from the digits and separator the text holds; the range is checked when the focus leaves.
using TRzRangeErrorEvent =
    std::function<void(TObject* Sender, double EnteredValue, double AdjustedValue, bool& AutoCorrect)>;

class TRzNumericEdit : public TRzEdit {
public:
    static constexpr int kCreatedWidth = 65;
    static constexpr int kCreatedHeight = 21;
    explicit TRzNumericEdit(TComponent* AOwner);

    double Value() { return GetValue(); }
    virtual double GetValue();
    virtual void SetValue(double Value);
    // The value rounded to the nearest integer, halves to even.
    int IntValue() { return GetIntValue(); }
    virtual int GetIntValue();
    virtual void SetIntValue(int Value);
    const std::string& DisplayFormat() const { return FDisplayFormat; }
    virtual void SetDisplayFormat(const std::string& Value);
    bool IntegersOnly() const { return FIntegersOnly; }
    virtual void SetIntegersOnly(bool Value);
    double Min() const { return FMin; }
    virtual void SetMin(double Value);
    double Max() const { return FMax; }
    virtual void SetMax(double Value);
    bool CheckRange = false;
    bool AllowBlank = false;
    double BlankValue = 0;
    TRzRangeErrorEvent OnRangeError;
    // Whether the last range check changed the value.
    bool Modified() const { return FModified; }

    virtual bool IsValidChar(char Ch);
    virtual std::string FormatText(double Value);
    virtual double EvaluateText();
    // The value brought into range; Failed is set when the range event refused the correction.
    virtual double CheckValue(bool& Failed, double Value);
    void Loaded() override;
    void Dispatch(TMessage& Message) override;

protected:
    virtual void RangeError(double EnteredValue, double AdjustedValue, bool& AutoCorrect);
    void Change() override;
    void KeyPress(char& Key) override;

private:
    void Reformat(double Value);
    bool Loading() const { return ComponentState().Contains(csLoading); }
    std::string FDisplayFormat = ",0;(,0)";
    bool FIntegersOnly = true;
    double FMin = 0;
    double FMax = 0;
    double FRemembered = 0;
    bool FModified = false;
    bool FReformatting = false;
};

// An edit that widens itself while it is in use: on gaining the focus or at a right click.
enum TExpandOnType { etMouseButton2Click, etFocus, etNone };

class TRzExpandEdit : public TRzEdit {
public:
    using TRzEdit::TRzEdit;
    int ExpandedWidth() const { return FExpandedWidth; }
    virtual void SetExpandedWidth(int Value);
    TExpandOnType ExpandOn() const { return FExpandOn; }
    virtual void SetExpandOn(TExpandOnType Value);
    bool Expanded() const { return FExpanded; }
    void Dispatch(TMessage& Message) override;

private:
    void Expand();
    int FExpandedWidth = 0;
    TExpandOnType FExpandOn = etNone;
    bool FExpanded = false;
    int FRestoreWidth = 0;
};
