/*
 * Holds the number rules an edit applies to its text. IsNumText checks the form, Parse reads the
 * number, CheckValue clamps it, and NeedsRewrite compares the typed and clamped numbers to decide
 * whether the text must be replaced.
 */
#include "skin/boxes/SkinValueModel.h"

#include "platform/core/DateTime.h"
#include "platform/core/Text.h"

#include <cfenv>
#include <cmath>

// 2.5 gives 2 and 3.5 gives 4.
double RoundHalfEven(double X) {
    // The default rounding mode rounds halves to even.
    return std::nearbyint(X);
}

double TspValueModel::CheckValue(double X) const {
    // 0..0 always means no range, while 5..5 clamps to 5 unless NoRangeWhenEqual is set.
    if (MinValue == MaxValue && (NoRangeWhenEqual || MinValue == 0)) return X;
    if (X < MinValue) return MinValue;
    if (X > MaxValue) return MaxValue;
    return X;
}

std::string TspValueModel::Format(double X) const {
    if (ValueType == vtFloat) return FloatToStrF(X, ffFixed, kValuePrecision, Decimal);
    double R = RoundHalfEven(X);
    // -0.4 rounds to negative zero, which compares equal to 0 and is replaced here.
    if (R == 0) R = 0; // never "-0"
    return FloatToStrF(R, ffFixed, kValuePrecision, 0);
}

bool TspValueModel::IsNumText(const std::string& Text) const {
    if (Text.empty() || Text == "-") return false;
    const char Separator = DecimalSeparator;
    int Minus = 0, Separators = 0;
    for (std::size_t I = 0; I < Text.size(); ++I) {
        const char C = Text[I];
        if (C >= '0' && C <= '9') continue;
        if (C == '-') {
            if (I != 0 || ++Minus > 1) return false;
            continue;
        }
        if (ValueType == vtFloat && C == Separator) {
            // A separator needs something before it: "5." passes, ".5" does not.
            if (I == 0 || ++Separators > 1) return false;
            continue;
        }
        return false;
    }
    return true;
}

bool TspValueModel::Parse(const std::string& Text, double& Number) const {
    // Read as a double, whatever the type: an integer field of ten digits is still a number.
    double V = 0;
    // Number stays untouched on failure.
    if (!TryStrToFloat(Text, V) || !std::isfinite(V)) return false;
    Number = V;
    return true;
}

// In -50..-10, -80 is rewritten, but -5 is left because it can still grow into -50.
bool TspValueModel::NeedsRewrite(double Typed, double Clamped) const {
    if ((Typed >= 0 || Clamped >= 0) && Clamped < Typed) return true; // above the range
    if (Typed < 0 && Clamped < 0 && Clamped > Typed) return true;     // below a negative range
    if (MinValue > 0 && Typed < 0) return true;
    if (MaxValue < 0 && Typed > 0) return true;
    return false;
}
