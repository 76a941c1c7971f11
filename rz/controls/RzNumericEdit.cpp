/*
 * Turns an edit box into a number field whose current value lives in its text. Reading parses the
 * text through EvaluateText and writing goes through FormatText, so a value comes back only as
 * precisely as FDisplayFormat shows it. Typed characters are filtered one by one in KeyPress,
 * while the range is applied on CM_EXIT. CM_ENTER remembers the value the user starts from, and
 * CheckValue compares the final value with it to set FModified.
 */
#include "platform/core/DateTime.h"
#include "platform/core/Math.h"
#include "platform/core/Text.h"
#include "platform/win/Windows.h"
#include "rz/controls/RzEdit.h"

#include <cctype>

using namespace win;

TRzNumericEdit::TRzNumericEdit(TComponent* AOwner) : TRzEdit(AOwner) {
    SetAlignment(taRightJustify);
    SetBounds(Left(), Top(), kCreatedWidth, kCreatedHeight);
    SetText("0");
}

double TRzNumericEdit::EvaluateText() {
    const std::string T = Text();
    if (T.empty()) return 0;
    // A minus or an opening parenthesis anywhere makes the number negative, so the accounting form
    // "(12)" reads as -12.
    const bool Negative = T.find_first_of("-(") != std::string::npos;
    // Every character counts, however long the text is.
    std::string Kept;
    // Dropping every other character lets formatted text be read back: with '.' as the separator,
    // "$1,234.50" becomes 1234.50.
    for (char C : T)
        if (std::isdigit(static_cast<unsigned char>(C)) || C == DecimalSeparator) Kept += C;
    if (Kept.empty()) return 0;
    if (Negative) Kept.insert(Kept.begin(), '-');
    double V = 0;
    return TryStrToFloat(Kept, V) ? V : 0;
}

std::string TRzNumericEdit::FormatText(double Value) {
    return FormatFloat(FDisplayFormat, Value);
}

double TRzNumericEdit::GetValue() {
    try {
        if (!Text().empty()) return EvaluateText();
        if (AllowBlank) return BlankValue;
        // Reading a blank field that may not stay blank fills it with the minimum, so this getter
        // can change the text.
        SetText(FormatText(FMin));
        return EvaluateText();
    } catch (const std::exception&) {
        return FMin;
    }
}

void TRzNumericEdit::SetValue(double Value) {
    double Current = 0;
    try {
        Current = EvaluateText();
    } catch (const std::exception&) {
        Current = Value + 1;
    }
    // Empty text evaluates to 0, so without the second test setting 0 on a blank field would leave
    // it blank.
    if (Value != Current || Text().empty()) SetText(FormatText(Value));
}

int TRzNumericEdit::GetIntValue() {
    return static_cast<int>(Round(GetValue()));
}

void TRzNumericEdit::SetIntValue(int Value) {
    SetValue(Value);
}

void TRzNumericEdit::SetDisplayFormat(const std::string& Value) {
    if (FDisplayFormat == Value) return;
    // The value is read before the format changes, because the text still follows the old one.
    const double V = GetValue();
    FDisplayFormat = Value;
    SetValue(V);
    // SetValue leaves the text alone when the number is unchanged, so the new format has to be
    // applied explicitly.
    if (!Loading()) SetText(FormatText(V));
}

void TRzNumericEdit::SetIntegersOnly(bool Value) {
    if (FIntegersOnly == Value) return;
    FIntegersOnly = Value;
    if (Value) SetValue(static_cast<double>(Round(GetValue())));
}

void TRzNumericEdit::SetMin(double Value) {
    if (FMin == Value) return;
    FMin = Value;
    if (FMax < FMin) FMax = FMin;
    Invalidate();
}

void TRzNumericEdit::SetMax(double Value) {
    if (FMax == Value) return;
    FMax = Value;
    if (FMin > FMax) FMin = FMax;
    Invalidate();
}

void TRzNumericEdit::RangeError(double EnteredValue, double AdjustedValue, bool& AutoCorrect) {
    if (OnRangeError) OnRangeError(this, EnteredValue, AdjustedValue, AutoCorrect);
}

double TRzNumericEdit::CheckValue(bool& Failed, double Value) {
    double Result = Value;
    // Equal bounds mean no limits unless CheckRange is set.
    if (FMin != FMax || CheckRange) {
        const bool Below = Value < FMin;
        if (Below || Value > FMax) {
            const double Bound = Below ? FMin : FMax;
            bool AutoCorrect = true;
            RangeError(Value, Bound, AutoCorrect);
            if (AutoCorrect)
                Result = Bound;
            else
                Failed = true;
        }
    }
    FModified = Result != FRemembered;
    FRemembered = Result;
    return Result;
}

bool TRzNumericEdit::IsValidChar(char Ch) {
    const auto U = static_cast<unsigned char>(Ch);
    const bool Separator = !FIntegersOnly && Ch == DecimalSeparator;
    const bool Sign = Ch == '+' || Ch == '-';
    // Control characters pass so that editing keys such as backspace keep working; a carriage
    // return is refused.
    if (!(Sign || Separator || std::isdigit(U) || (U < ' ' && Ch != '\r'))) return false;
    const std::string T = Text();
    const int Start = SelStart();
    const int Length = SelLength();
    const std::string Selected = T.substr(static_cast<std::size_t>(Start), static_cast<std::size_t>(Length));
    const bool TextSigned = !T.empty() && (T[0] == '+' || T[0] == '-');
    // A second separator is accepted only when the selection it replaces contains the first.
    if (Separator)
        return T.find(DecimalSeparator) == std::string::npos ||
               (Length > 0 && Selected.find(DecimalSeparator) != std::string::npos);
    // With the caret before the sign of "-5" and nothing selected, a digit is refused, since it
    // would give "7-5".
    if (!Sign) return !(Start == 0 && Length == 0 && TextSigned);
    if (Start == 0 && T.find_first_of("+-") == std::string::npos) return true;
    return Length == static_cast<int>(T.size()) ||
           (Start == 0 && Length > 0 && Selected.find_first_of("+-") != std::string::npos);
}

void TRzNumericEdit::KeyPress(char& Key) {
    TRzEdit::KeyPress(Key);
    if (Key != 0 && !IsValidChar(Key)) {
        Key = 0;
        MessageBeep(0);
    }
}

void TRzNumericEdit::Change() {
    if (Loading() || FReformatting) return;
    TRzEdit::Change();
}

void TRzNumericEdit::Reformat(double Value) {
    FReformatting = true;
    SetText(FormatText(Value));
    FReformatting = false;
}

void TRzNumericEdit::Loaded() {
    TRzEdit::Loaded();
    FRemembered = GetValue();
    Reformat(FRemembered);
}

void TRzNumericEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_CUT:
    case WM_PASTE:
        if (!ReadOnly()) TRzEdit::Dispatch(Message);
        return;
    case CM_ENTER:
        FModified = false;
        FRemembered = GetValue();
        if (!AllowBlank) SetText(FormatText(FRemembered));
        TRzEdit::Dispatch(Message);
        return;
    case CM_EXIT: {
        if (AllowBlank && Text().empty()) break;
        double V = FMin;
        bool Failed = false;
        try {
            V = CheckValue(Failed, EvaluateText());
        } catch (const std::exception&) {
            SetValue(FMin);
        }
        // A refused value takes the focus back, and the exit message goes no further.
        if (Failed) {
            SetFocus();
            return;
        }
        SetText(FormatText(V));
        break;
    }
    default:
        break;
    }
    TRzEdit::Dispatch(Message);
}
