/*
 * Keeps a number and its text in step. SetValue clamps and writes text, Change parses typed text
 * back into FValue, and losing the focus rewrites the text from FValue. Two flags break the loop:
 * FInternalUpdate stops Change from parsing text written from the value, and FReformatting
 * swallows the nested Change of a rewrite.
 */
#include "skin/boxes/SkinNumericEdit.h"

#include "platform/gui/Messages.h"
#include "platform/win/Windows.h"
#include "skin/boxes/SkinInnerEdit.h"

namespace {
constexpr int kNumericEditWidth = 120;
constexpr int kNumericEditHeight = 20;
} // namespace

TspSkinNumericEdit::TspSkinNumericEdit(TComponent* AOwner) : TspSkinCustomEdit(AOwner) {
    FModel.NoRangeWhenEqual = true;
    WriteValueText();
    SetWidth(kNumericEditWidth);
    SetHeight(kNumericEditHeight);
}

void TspSkinNumericEdit::WriteValueText() {
    // The old flag is restored, not cleared, so a nested write cannot end the outer one's
    // protection.
    const bool Was = FInternalUpdate;
    FInternalUpdate = true;
    SetText(FModel.Format(FValue));
    FInternalUpdate = Was;
}

void TspSkinNumericEdit::SetValue(double X) {
    FValue = FModel.CheckValue(X);
    WriteValueText();
}

void TspSkinNumericEdit::Change() {
    if (FReformatting) return;
    double Typed = 0;
    // Text that does not parse leaves FValue at its last good number.
    if (!FInternalUpdate && FModel.IsNumText(Text()) && FModel.Parse(Text(), Typed)) {
        // Parsed at any length and then clamped: a long run of digits is only a large number.
        const double Clamped = FModel.CheckValue(Typed);
        FValue = Clamped;
        if (FModel.NeedsRewrite(Typed, Clamped)) {
            FReformatting = true;
            SetText(FModel.Format(Clamped));
            FReformatting = false;
        }
    }
    TspSkinCustomEdit::Change();
}

bool TspSkinNumericEdit::IsValidChar(char Key) {
    return IsValidNumberChar(Key, Text(), FModel.ValueType == vtFloat, ReadOnly());
}

void TspSkinNumericEdit::KeyPress(char& Key) {
    if (!IsValidChar(Key)) {
        Key = 0;
        win::MessageBeep(0);
    }
    TspSkinCustomEdit::KeyPress(Key);
}

void TspSkinNumericEdit::KeyDown(win::WORD& Key, TShiftState Shift) {
    TspSkinCustomEdit::KeyDown(Key, Shift);
    if (!SupportUpDownKeys) return;
    if (Key == win::VK_UP) SetValue(FValue + Increment);
    if (Key == win::VK_DOWN) SetValue(FValue - Increment);
}

void TspSkinNumericEdit::Dispatch(TMessage& Message) {
    TspSkinCustomEdit::Dispatch(Message);
    if (Message.Msg != win::WM_KILLFOCUS) return;
    WriteValueText();
    if (FModel.ValueType != vtFloat) return;
    // The shown text is rounded to Decimal digits: the value takes the rounding too.
    double Shown = 0;
    // With Decimal at 2, a value of 1.239 shows as 1.24 and becomes 1.24. WriteValueText kept
    // Change from parsing, so OnChange is fired here.
    if (FModel.Parse(Text(), Shown) && Shown != FValue) {
        FValue = Shown;
        if (OnChange) OnChange(this);
    }
}
