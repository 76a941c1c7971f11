#pragma once
// A skinned numeric field: a number edit for typing inside a skinned frame with an up and a down
// button. It keeps a Value beside the text, clamps it to MinValue..MaxValue, steps it by Increment
// from the buttons, the arrow keys and the wheel, repeats while a button is held, and rewrites the
// text when a typed number runs out of the range.

#include "skin/bases/SkinControl.h"
#include "skin/boxes/SkinInnerEdit.h"
#include "skin/boxes/SkinStepButtons.h"
#include "skin/boxes/SkinValueModel.h"

constexpr const char* kspSpinEditName = "spinedit";

class TspSkinSpinEdit : public TspSkinCustomControl {
public:
    explicit TspSkinSpinEdit(TComponent* AOwner);
    ~TspSkinSpinEdit() override;

    // ---- published properties -------------------------------------------------------------------
    double Value() const { return FValue; }
    // Clamps, shows the value and fires OnChange on every call from outside the control's own text
    // handling, also when the value did not change.
    void SetValue(double AValue);
    // Clamps and shows the value without OnChange.
    void SimpleSetValue(double AValue);
    double MinValue() const { return FModel.MinValue; }
    void SetMinValue(double AValue);
    double MaxValue() const { return FModel.MaxValue; }
    void SetMaxValue(double AValue);
    double Increment = 1;
    TspValueType ValueType() const { return FModel.ValueType; }
    // Switching to vtInteger rounds Increment to a whole step (at least 1).
    void SetValueType(TspValueType AValue);
    int Decimal() const { return FModel.Decimal; }
    void SetDecimal(int AValue) { FModel.Decimal = AValue; }
    bool EditorEnabled() const { return FEdit->EditorEnabled; }
    void SetEditorEnabled(bool AValue) { FEdit->EditorEnabled = AValue; }
    int MaxLength() const { return FEdit->MaxLength(); }
    void SetMaxLength(int AValue) { FEdit->SetMaxLength(AValue); }
    TColor DefaultColor() const { return FDefaultColor; }
    void SetDefaultColor(TColor AValue);
    // With it the height is that of the skin picture.
    bool UseSkinSize = true;

    TNotifyEvent OnChange;
    TNotifyEvent OnUpButtonClick;
    TNotifyEvent OnDownButtonClick;
    TKeyEvent OnEditKeyDown;
    TKeyPressEvent OnEditKeyPress;
    TKeyEvent OnEditKeyUp;
    TNotifyEvent OnEditEnter;
    TNotifyEvent OnEditExit;

    // ---- parts ------------------------------------------------------------------------------------
    TspSkinNumEdit* Edit() const { return FEdit; }
    TRect ButtonRect(int I) const { return FButtons[I].R; }
    void CalcRects();
    const TspValueModel& Model() const { return FModel; }

    void UpClick(TObject* Sender);
    void DownClick(TObject* Sender);

    void ChangeSkinData() override;
    void Invalidate() override;
    void WndProc(TMessage& Message) override;

protected:
    virtual void EditKeyDown(TObject* Sender, win::WORD& Key, TShiftState Shift);
    virtual void EditKeyUp(TObject* Sender, win::WORD& Key, TShiftState Shift);
    virtual void EditKeyPress(TObject* Sender, char& Key);
    virtual void EditEnter(TObject* Sender);
    virtual void EditExit(TObject* Sender);
    virtual void Change();

    void GetSkinData() override;
    void CalcSize(int& AWidth, int& AHeight) override;
    void SetControlRegion() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void DefaultFontChange() override;

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CancelPress() override;

private:
    bool Described() const { return ControlIndex != -1; }
    void EditChange(TObject* Sender);
    void EditMouseEnter(TObject* Sender);
    void EditMouseLeave(TObject* Sender);
    // The control's text changed: copied into the field and, unless the control wrote it, parsed.
    void TextChanged();
    // Shows Text as the control's own writing (nothing parses it back).
    void WriteText(const std::string& Text);
    void Released(int Button);
    void SetHot(bool Value);
    void UpdateFontColor();
    int EditTextHeight() const;
    void PlaceEdit(const TRect& EditRect);

    TspSkinNumEdit* FEdit = nullptr;
    TspValueModel FModel;
    double FValue = 0;
    TColor FDefaultColor = clWindow;
    TspStepButtons FButtons;
    bool FHot = false;
    bool FFocused = false;
    bool FWriteGuard = false; // the control writes its own text or runs OnChange
    bool FCopyGuard = false;  // the field's text is being copied into the control's

    // The description's values.
    TRect FActiveSkinRect{};
    std::string FFontName;
    TFontStyles FFontStyle;
    int FFontHeight = 0;
    TColor FFontColor = 0, FActiveFontColor = 0, FDisabledFontColor = 0;
    TspStepButtonPictures FPictures;
    int FLeftWidth = 0, FRightWidth = 0;
};
