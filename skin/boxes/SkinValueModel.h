#pragma once
// The value an edit keeps beside its text (the spin, track and numeric edits): a clamp to
// MinValue..MaxValue (no range when both are 0, or when they are equal), the text of a value in integer or
// fixed-point form with the program's decimal separator, the test for a number text, and the rule
// that rewrites a typed number once it has run out of the range.

#include <string>

enum TspValueType { vtInteger, vtFloat };

// Significant digits of a written value.
constexpr int kValuePrecision = 15;

class TspValueModel {
public:
    double MinValue = 0;
    double MaxValue = 0;
    TspValueType ValueType = vtInteger;
    int Decimal = 2;
    // Equal bounds of any value mean no range, not only 0 and 0.
    bool NoRangeWhenEqual = false;

    // The value within the range; unchanged when there is no range.
    double CheckValue(double X) const;
    // vtFloat: fixed-point with Decimal digits; vtInteger: the nearest integer, halves to the even one.
    std::string Format(double X) const;
    // A whole number text: digits, a leading minus, and for vtFloat one decimal separator not first.
    bool IsNumText(const std::string& Text) const;
    // The number of a text that passed IsNumText. Any length of digits is read (the field's own length
    // limit may allow more than a 32-bit number holds); false when the text names no finite number.
    bool Parse(const std::string& Text, double& Number) const;
    // Whether a typed number whose clamped value is Clamped should be shown as Clamped at once: it went
    // past the end of the range it cannot come back from by typing more digits.
    bool NeedsRewrite(double Typed, double Clamped) const;
};

// Halves to the even neighbour, as values are rounded for the integer form.
double RoundHalfEven(double X);
