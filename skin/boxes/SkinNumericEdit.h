#pragma once
// The numeric edit: a skinned edit that keeps a number beside its text. Typing lets only the
// characters of a number through; a typed number updates Value clamped to the range and is rewritten
// once it ran out of the range for good; leaving the field writes Value back as text.

#include "skin/boxes/SkinEdit.h"
#include "skin/boxes/SkinValueModel.h"

class TspSkinNumericEdit : public TspSkinCustomEdit {
public:
    explicit TspSkinNumericEdit(TComponent* AOwner);

    double Increment = 1.0;
    // Up and Down step Value by Increment (also in a read-only field).
    bool SupportUpDownKeys = false;
    // The range and the form take effect at the next write; neither Value nor the text changes now.
    int Decimal() const { return FModel.Decimal; }
    void SetDecimal(int Value) { FModel.Decimal = Value; }
    TspValueType ValueType() const { return FModel.ValueType; }
    void SetValueType(TspValueType Value) { FModel.ValueType = Value; }
    double MinValue() const { return FModel.MinValue; }
    void SetMinValue(double Value) { FModel.MinValue = Value; }
    double MaxValue() const { return FModel.MaxValue; }
    void SetMaxValue(double Value) { FModel.MaxValue = Value; }
    double Value() const { return FValue; }
    // Clamps, then writes the text.
    void SetValue(double X);
    double CheckValue(double X) const { return FModel.CheckValue(X); }
    bool IsValidChar(char Key);
    bool IsNumText(const std::string& Text) const { return FModel.IsNumText(Text); }

    void Dispatch(TMessage& Message) override;

protected:
    void Change() override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;

private:
    // Writes Text without parsing it back.
    void WriteValueText();

    TspValueModel FModel;
    double FValue = 0;
    bool FInternalUpdate = false;
    bool FReformatting = false;
};
