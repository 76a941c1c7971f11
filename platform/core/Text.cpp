/*
 * Turns numbers into text and back, and holds the string routines around them: trimming,
 * comparing, searching, replacing and quoting. To write a double, Expand splits it into decimal
 * digits and a power of ten, RoundDigits cuts those, and a layout function places the separators.
 * FloatToStrF picks the layout for FloatToStr and for the float conversions of Format, while
 * FormatFloat parses pattern sections of its own and lays out the same digits. ParseInteger and
 * TryStrToFloat do the reading; the raising, default and Try functions around them differ in how
 * they treat a refused text. Case folding touches ASCII letters alone.
 */
#include "platform/core/Text.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale.h>
#include <stdlib.h>
#include <vector>

namespace {

constexpr const char* kCurrencyString = "$";
// Significant digits kept by the general format and the exponent format by default.
constexpr int kGeneralPrecision = 15;
// The most digits a conversion produces; more say nothing about a double.
constexpr int kMaxFloatDigits = 18;
// Default decimals of %f, %n and %m.
constexpr int kDefaultDecimals = 2;
// Minimum exponent digits of %e.
constexpr int kExponentDigits = 3;

// The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be negative
// there and count as blanks.
bool IsBlankOrControl(char C) {
    return static_cast<unsigned char>(C) <= ' ';
}
// Bytes outside 'a' to 'z' pass unchanged and the length stays the same, so an offset in a folded
// copy is valid in the source too. StringReplace relies on that.
char UpChar(char C) {
    return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C;
}
char LowChar(char C) {
    return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
}

// ---------------------------------------------------------------------------------------------------
// Floating point: a value split into its significant decimal digits.

struct TDecimal {
    // Set for -0.0 as well, which is why the layouts drop the sign when Digits is empty.
    bool Negative = false;
    std::string Digits; // significant digits without trailing zeros; empty for zero
    // 1234.5 is "12345" with Exponent 4, and 0.05 is "5" with Exponent -1. A positive Exponent is
    // the number of digits before the decimal point.
    int Exponent = 0;   // value = 0.Digits * 10^Exponent
};

// The decimal expansion with the most digits the conversions use: a double converts exactly to the
// class library's wider float type, which it then expands to this many digits.
TDecimal Expand(double Value) {
    // Value must be finite, since the text of an infinity or a NaN has no 'e' to find below.
    // FloatToStrF and FormatFloat answer those values before they get here.
    TDecimal D;
    D.Negative = std::signbit(Value);
    Value = std::fabs(Value);
    if (Value == 0) return D;
    char Buf[64];
    // The precision counts the digits after the point, hence one less than the wanted 18. For
    // 1234.5 the text is 1.2345, thirteen more zeros and e+03.
    auto R = std::to_chars(Buf, Buf + sizeof Buf, Value, std::chars_format::scientific, kMaxFloatDigits - 1);
    std::string_view T(Buf, R.ptr - Buf);
    std::size_t E = T.find('e');
    for (char C : T.substr(0, E))
        if (C != '.') D.Digits += C;
    int Exp = 0;
    // from_chars accepts a minus but no plus, so a '+' is stepped over.
    std::from_chars(T.data() + E + 1 + (T[E + 1] == '+'), T.data() + T.size(), Exp);
    // The text has one digit before the point and TDecimal has none, so the power is one higher:
    // 1.2345e+03 becomes 0.12345 * 10^4.
    D.Exponent = Exp + 1;
    while (!D.Digits.empty() && D.Digits.back() == '0')
        D.Digits.pop_back();
    return D;
}

// Keeps Count leading digits, rounding half away from zero (2.5 -> 3, 0.125 -> 0.13 at two places).
void RoundDigits(TDecimal& D, int Count) {
    if (static_cast<int>(D.Digits.size()) <= Count) return;
    // The value is less than a tenth of the last place kept, so it rounds to zero: 0.04 without
    // decimals arrives here with Count -1.
    if (Count < 0) {
        D.Digits.clear();
        return;
    }
    // The first dropped digit alone decides. Digits shows the stored binary value, so 2.675 at two
    // decimals gives 2.67: the double lies just below and its next digit is 4.
    bool Up = D.Digits[Count] >= '5';
    D.Digits.resize(Count);
    if (Up) {
        int I = Count - 1;
        while (I >= 0 && D.Digits[I] == '9')
            D.Digits[I--] = '0';
        // No digit was left to raise: all kept ones were nines, or Count was 0. A new leading 1
        // moves the point, so 9.99 cut to two digits goes from "99" to "100" and Exponent from 1
        // to 2. With Count 0, 0.5 becomes 1 the same way.
        if (I < 0) {
            D.Digits.insert(D.Digits.begin(), '1');
            ++D.Exponent;
        } else {
            ++D.Digits[I];
        }
    }
    // A cut can expose zeros and a carry leaves them behind; removing them restores the form in
    // which empty Digits means zero.
    while (!D.Digits.empty() && D.Digits.back() == '0')
        D.Digits.pop_back();
}

// Value rounded to Precision significant digits.
TDecimal ToDecimal(double Value, int Precision) {
    TDecimal D = Expand(Value);
    RoundDigits(D, Precision);
    return D;
}

// Fixed notation with exactly Decimals decimals, of which only the first Precision significant digits
// are the value's (the rest are zeros); rounded once, at whichever place comes first. Never "-0.00".
std::string FixedDigits(double Value, int Decimals, int Precision = kMaxFloatDigits) {
    TDecimal D = Expand(Value);
    // Exponent + Decimals is the number of significant digits down to the last decimal: 1234.5678
    // at two decimals keeps 4 + 2 digits, "123457".
    RoundDigits(D, std::min(Precision, D.Exponent + Decimals));
    std::string Digits = D.Digits;
    std::string IntPart, Frac;
    // Exponent has to be read after the rounding, as a carry can raise it: 0.96 at one decimal is
    // by now "1" with Exponent 1 and takes the other branch, giving 1.0.
    if (D.Digits.empty() || D.Exponent <= 0) {
        IntPart = "0";
        // A negative Exponent is the number of zeros between the point and the first digit: 0.05
        // has -1 and gets one zero before its "5".
        Frac = D.Digits.empty() ? "" : std::string(-D.Exponent, '0') + Digits;
    } else {
        // Puts back integer zeros that TDecimal does not store: 1200 is "12" with Exponent 4.
        if (static_cast<int>(Digits.size()) < D.Exponent) Digits.append(D.Exponent - Digits.size(), '0');
        IntPart = Digits.substr(0, D.Exponent);
        Frac = Digits.substr(D.Exponent);
    }
    Frac.resize(Decimals, '0');
    std::string S = (D.Negative && !D.Digits.empty()) ? "-" : "";
    S += IntPart;
    if (Decimals > 0) S += DecimalSeparator + Frac;
    return S;
}

// Goes from the right, so the places still to be visited stay valid while the text grows. Start
// keeps a separator from following the minus directly: "-123" stays as it is, and "1234567" gets
// separators at 4 and then at 1.
void InsertThousands(std::string& IntPart) {
    std::size_t Start = (!IntPart.empty() && IntPart[0] == '-') ? 1 : 0;
    for (int I = static_cast<int>(IntPart.size()) - 3; I > static_cast<int>(Start); I -= 3)
        IntPart.insert(IntPart.begin() + I, ThousandSeparator);
}

// NaN is tested first because it compares false with 0 and would otherwise be called "INF".
std::string NonFinite(double Value) {
    if (std::isnan(Value)) return "NAN";
    return Value < 0 ? "-INF" : "INF";
}

// The padding counts digits without the sign: 5 with MinDigits 3 and AlwaysSign gives "E+005".
std::string ExponentText(int Exp, int MinDigits, bool AlwaysSign) {
    std::string S = std::to_string(std::abs(Exp));
    if (static_cast<int>(S.size()) < MinDigits) S.insert(0, MinDigits - S.size(), '0');
    if (Exp < 0)
        S.insert(S.begin(), '-');
    else if (AlwaysSign)
        S.insert(S.begin(), '+');
    return "E" + S;
}

std::string GeneralText(double Value, int Precision) {
    TDecimal D = ToDecimal(Value, Precision);
    // Leaves before the sign is added, so -0.0 is "0" too.
    if (D.Digits.empty()) return "0";
    std::string S = D.Negative ? "-" : "";
    // At Precision 15, 1E14 has Exponent 15 and is written out, while 1E15 has 16 and becomes
    // "1E15". At the small end 0.00001 (Exponent -4) is written out and 0.000001 becomes "1E-6".
    if (D.Exponent > Precision || D.Exponent < -4) {
        S += D.Digits[0];
        if (D.Digits.size() > 1) S += DecimalSeparator + D.Digits.substr(1);
        return S + ExponentText(D.Exponent - 1, 0, false);
    }
    if (D.Exponent <= 0) return S + "0" + DecimalSeparator + std::string(-D.Exponent, '0') + D.Digits;
    std::string Digits = D.Digits;
    if (static_cast<int>(Digits.size()) < D.Exponent) Digits.append(D.Exponent - Digits.size(), '0');
    S += Digits.substr(0, D.Exponent);
    if (static_cast<int>(Digits.size()) > D.Exponent) S += DecimalSeparator + Digits.substr(D.Exponent);
    return S;
}

// Precision is the number of digits in the whole mantissa and must be at least 1. With Precision 4
// and MinExpDigits 3, 1234.5 rounds to "1235" and gives 1.235E+003.
std::string ExponentFormat(double Value, int Precision, int MinExpDigits) {
    TDecimal D = ToDecimal(Value, Precision);
    std::string Digits = D.Digits;
    // ToDecimal leaves at most Precision digits, so the count cannot go below zero. For a zero
    // value this fills the whole mantissa, which Digits[0] below needs.
    Digits.append(Precision - Digits.size(), '0');
    int Exp = D.Digits.empty() ? 0 : D.Exponent - 1;
    std::string S = (D.Negative && !D.Digits.empty()) ? "-" : "";
    S += Digits[0];
    if (Precision > 1) S += DecimalSeparator + Digits.substr(1);
    return S + ExponentText(Exp, MinExpDigits, true);
}

std::string NumberFormat(double Value, int Decimals, int Precision = kMaxFloatDigits) {
    std::string S = FixedDigits(Value, Decimals, Precision);
    // With no decimals FixedDigits writes no separator; Dot is then npos and the whole text is the
    // integer part.
    std::size_t Dot = S.find(DecimalSeparator);
    std::string IntPart = S.substr(0, Dot);
    InsertThousands(IntPart);
    return IntPart + (Dot == std::string::npos ? "" : S.substr(Dot));
}

// ---------------------------------------------------------------------------------------------------
// Integers

// Parses the class library's integer syntax into a value of Bits bits (32 or 64).
bool ParseInteger(std::string_view S, int Bits, std::int64_t& Out) {
    // Blanks are skipped in front only: " 42" is read, "42 " is refused.
    std::size_t I = 0, N = S.size();
    while (I < N && S[I] == ' ')
        ++I;
    bool Negative = false;
    // The sign stands before the base mark: "-$10" is -16, "$-10" is refused.
    if (I < N && (S[I] == '-' || S[I] == '+')) Negative = S[I++] == '-';
    bool Hex = false;
    if (I < N && S[I] == '$') {
        Hex = true;
        ++I;
    } else if (I + 1 < N && S[I] == '0' && (S[I + 1] == 'x' || S[I + 1] == 'X')) {
        Hex = true;
        I += 2;
    }
    // Nothing follows the sign or the base mark, as in "", "-", "$" and "0x".
    if (I >= N) return false;
    std::uint64_t Value = 0;
    // Hex digits spell a bit pattern, so all Bits bits may be set. Decimal digits spell a
    // magnitude, which for 32 bits may reach 2147483647, or 2147483648 behind a minus.
    const std::uint64_t HexLimit = Bits == 32 ? 0xFFFFFFFFull : ~0ull;
    const std::uint64_t DecLimit = (std::uint64_t(1) << (Bits - 1)) - (Negative ? 0 : 1);
    for (; I < N; ++I) {
        char C = S[I];
        unsigned Digit;
        if (C >= '0' && C <= '9')
            Digit = C - '0';
        else if (Hex && UpChar(C) >= 'A' && UpChar(C) <= 'F')
            Digit = UpChar(C) - 'A' + 10;
        else
            return false;
        if (Hex) {
            // Tested before the multiplication, because at 64 bits a value that has wrapped could
            // no longer be told from a good one.
            if (Value > (HexLimit >> 4)) return false;
            Value = Value * 16 + Digit;
        } else {
            // Asks whether Value * 10 + Digit stays within DecLimit without computing it. For 32
            // bits and Value 214748364, a 7 still fits and an 8 fits only behind a minus.
            if (Value > (DecLimit - Digit) / 10) return false;
            Value = Value * 10 + Digit;
        }
    }
    // A 32-bit pattern takes its sign from its top bit: "$FFFFFFFF" is -1 here but 4294967295 when
    // read as 64 bits.
    std::int64_t Signed = Bits == 32 && Hex ? static_cast<std::int32_t>(static_cast<std::uint32_t>(Value))
                                            : static_cast<std::int64_t>(Value);
    // Negates in unsigned arithmetic, since the lowest 64-bit value has no positive counterpart.
    // Out is written here alone, so a refused text leaves it as it was.
    Out = Negative ? static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(Signed)) : Signed;
    return true;
}

[[noreturn]] void InvalidInteger(std::string_view S) {
    throw EConvertError(ErrorText::kInvalidInteger, {std::string(S)});
}

// The loop runs once even for zero, which gives "0". Digits is a minimum: longer numbers are not
// cut.
std::string HexDigits(std::uint64_t Value, int Digits) {
    static const char HexChars[] = "0123456789ABCDEF";
    std::string S;
    do {
        S.insert(S.begin(), HexChars[Value & 15]);
        Value >>= 4;
    } while (Value != 0);
    if (static_cast<int>(S.size()) < Digits) S.insert(0, Digits - S.size(), '0');
    return S;
}

// ---------------------------------------------------------------------------------------------------
// Format

class TFormatter {
public:
    // Both members only refer to the caller's text and arguments, which must outlive Run. Format
    // meets this by creating and running the formatter in one expression.
    TFormatter(std::string_view Fmt, std::initializer_list<TVarRec> Args) : FFmt(Fmt), FArgs(Args) {}

    std::string Run() {
        std::string Result;
        std::size_t I = 0;
        while (I < FFmt.size()) {
            std::size_t Next = FFmt.find('%', I);
            if (Next == std::string_view::npos) {
                Result.append(FFmt.substr(I));
                break;
            }
            Result.append(FFmt.substr(I, Next - I));
            I = Next + 1;
            if (I < FFmt.size() && FFmt[I] == '%') {
                Result += '%';
                ++I;
                continue;
            }
            Result += Conversion(I);
        }
        return Result;
    }

private:
    [[noreturn]] void Invalid() const { throw EConvertError(ErrorText::kInvalidFormat, {std::string(FFmt)}); }

    const TVarRec& NextArg() {
        // The index may come from the text itself, as in "%7:s", so it is checked at each fetch.
        if (FArgIndex >= FArgs.size()) throw EConvertError(ErrorText::kArgumentMissing, {std::string(FFmt)});
        return FArgs.begin()[FArgIndex++];
    }

    // A run of digits or '*'; -1 when neither is there.
    int Number(std::size_t& I, bool& LeadingZero) {
        LeadingZero = false;
        if (I < FFmt.size() && FFmt[I] == '*') {
            ++I;
            // A '*' uses up an argument of its own: "%*d" takes the width first and then the
            // number.
            const TVarRec& A = NextArg();
            if (A.Kind != TVarRec::vkInteger) Invalid();
            return static_cast<int>(A.Int);
        }
        if (I >= FFmt.size() || FFmt[I] < '0' || FFmt[I] > '9') return -1;
        LeadingZero = FFmt[I] == '0';
        int Value = 0;
        while (I < FFmt.size() && FFmt[I] >= '0' && FFmt[I] <= '9') {
            // Capped at every step, so a long run of digits cannot overflow the int.
            Value = std::min(Value * 10 + (FFmt[I] - '0'), 1 << 20);
            ++I;
        }
        return Value;
    }

    std::string Conversion(std::size_t& I) {
        bool Zero = false, Unused = false;
        int Width = Number(I, Zero);
        if (I < FFmt.size() && FFmt[I] == ':') {
            ++I;
            // Indexes count from 0 and also move the place for later conversions: after "%1:s" a
            // plain "%s" takes argument 2. A ':' without a number goes back to the first argument.
            FArgIndex = Width < 0 ? 0 : Width;
            Width = -1;
            Zero = false;
        }
        bool Left = false;
        if (I < FFmt.size() && FFmt[I] == '-') {
            Left = true;
            ++I;
        }
        // "%5d" already has its width from the first call; "%-5d" and "%0:5d" get theirs here.
        if (Width < 0) Width = Number(I, Zero);
        int Precision = -1;
        if (I < FFmt.size() && FFmt[I] == '.') {
            ++I;
            // A point without digits means precision 0, not the default.
            Precision = std::max(Number(I, Unused), 0);
        }
        if (I >= FFmt.size()) Invalid();
        char Type = FFmt[I++];
        // Fetched after width and precision, whose '*' arguments stand before the value.
        const TVarRec& A = NextArg();
        std::string Text;
        bool Numeric = true;
        switch (LowChar(Type)) {
        case 'd':
            Text = Integer(A, Precision);
            break;
        case 'u':
        case 'x':
            Text = Unsigned(A, Precision, LowChar(Type) == 'x');
            break;
        case 'e':
        case 'f':
        case 'g':
        case 'n':
        case 'm':
            Text = Float(A, LowChar(Type), Precision);
            break;
        case 's':
            if (A.Kind != TVarRec::vkString) Invalid();
            Text = Precision >= 0 ? A.Str.substr(0, Precision) : A.Str;
            // Keeps Pad from filling texts with zeros: "%05s" is filled with blanks.
            Numeric = false;
            break;
        case 'p':
            if (A.Kind != TVarRec::vkPointer) Invalid();
            Text = HexDigits(reinterpret_cast<std::uintptr_t>(A.Ptr), 2 * sizeof(void*));
            break;
        default:
            Invalid();
        }
        return Pad(std::move(Text), Width, Left, Zero && Numeric);
    }

    // Widens but never cuts. Left alignment wins over zeros, and zeros go behind a sign: -5 with
    // "%05d" gives "-0005".
    static std::string Pad(std::string Text, int Width, bool Left, bool Zero) {
        if (Width <= static_cast<int>(Text.size())) return Text;
        std::size_t Fill = Width - Text.size();
        if (Left) return Text + std::string(Fill, ' ');
        // "INF" and "NAN" hold no digit and are filled with blanks instead.
        if (Zero && Text.find_first_of("0123456789") != std::string::npos) {
            std::size_t At = (Text[0] == '-' || Text[0] == '+') ? 1 : 0;
            return Text.insert(At, Fill, '0');
        }
        return std::string(Fill, ' ') + Text;
    }

    // Callers add the sign afterwards, so it does not count: "%.4d" of -42 gives "-0042".
    static std::string MinDigits(std::string Digits, int Precision) {
        if (Precision > static_cast<int>(Digits.size())) Digits.insert(0, Precision - Digits.size(), '0');
        return Digits;
    }

    std::string Integer(const TVarRec& A, int Precision) {
        if (A.Kind != TVarRec::vkInteger) Invalid();
        // Unsigned subtraction gives the right magnitude for the lowest 64-bit integer too, where
        // negating A.Int would overflow.
        std::uint64_t Magnitude = A.Int < 0 ? 0 - static_cast<std::uint64_t>(A.Int) : A.Int;
        return (A.Int < 0 ? "-" : "") + MinDigits(std::to_string(Magnitude), Precision);
    }

    // "%x" of -1 gives FFFFFFFF, while a value below -2147483648 shows all 16 hex digits.
    std::string Unsigned(const TVarRec& A, int Precision, bool Hex) {
        if (A.Kind != TVarRec::vkInteger) Invalid();
        // A negative value that fits 32 bits shows its 32-bit pattern, as an int argument would.
        std::uint64_t Value = (A.Int < 0 && A.Int >= std::numeric_limits<std::int32_t>::min())
                                  ? static_cast<std::uint32_t>(A.Int)
                                  : static_cast<std::uint64_t>(A.Int);
        return MinDigits(Hex ? HexDigits(Value, 0) : std::to_string(Value), Precision);
    }

    // Precision means significant digits for 'e' and 'g', but decimals for 'f', 'n' and 'm', which
    // pass it on as Digits and ask for the most significant digits. An integer argument raises; it
    // is not converted.
    std::string Float(const TVarRec& A, char Type, int Precision) {
        if (A.Kind != TVarRec::vkFloat) Invalid();
        switch (Type) {
        case 'e':
            return FloatToStrF(A.Float, ffExponent, Precision < 0 ? kGeneralPrecision : Precision,
                               kExponentDigits);
        case 'g':
            return FloatToStrF(A.Float, ffGeneral, Precision < 0 ? kGeneralPrecision : Precision, 0);
        case 'f':
            return FloatToStrF(A.Float, ffFixed, kMaxFloatDigits,
                               Precision < 0 ? kDefaultDecimals : Precision);
        case 'n':
            return FloatToStrF(A.Float, ffNumber, kMaxFloatDigits,
                               Precision < 0 ? kDefaultDecimals : Precision);
        default:
            return FloatToStrF(A.Float, ffCurrency, kMaxFloatDigits,
                               Precision < 0 ? kDefaultDecimals : Precision);
        }
    }

    std::string_view FFmt;
    std::initializer_list<TVarRec> FArgs;
    std::size_t FArgIndex = 0;
};

// ---------------------------------------------------------------------------------------------------
// FormatFloat

struct TFloatSection {
    std::string Prefix, Suffix;
    // -1 marks a section without any digit place; FormatSection and RoundsToZero test for it.
    int IntZeros = 0;    // '0' places before the decimal point
    int MinDecimals = 0; // '0' places after it
    int MaxDecimals = 0; // '0' and '#' places after it
    bool Thousands = false;
    bool Scientific = false;
    // Set by "E+", which shows a plus on exponents that are not negative; "E-" shows a minus only.
    bool ExpPlus = false;
    int ExpDigits = 0;
};

// Cuts at each ';' outside quotes and keeps the quotes, which ParseSection needs to tell literals
// from digit places. The result has at least one section, so FormatFloat may read the first
// without asking.
std::vector<std::string> SplitSections(std::string_view Fmt) {
    std::vector<std::string> Sections(1);
    char Quote = 0;
    for (char C : Fmt) {
        if (Quote) {
            if (C == Quote) Quote = 0;
        } else if (C == '"' || C == '\'') {
            Quote = C;
        } else if (C == ';') {
            Sections.emplace_back();
            continue;
        }
        Sections.back() += C;
    }
    return Sections;
}

// Text before the first digit place goes to Prefix, later text to Suffix. InNumber holds while the
// run of places lasts; SeenNumber stays set once it has begun.
TFloatSection ParseSection(std::string_view S) {
    TFloatSection F;
    bool InNumber = false, SeenNumber = false, AfterPoint = false;
    for (std::size_t I = 0; I < S.size(); ++I) {
        char C = S[I];
        std::string& Literal = SeenNumber ? F.Suffix : F.Prefix;
        if (C == '"' || C == '\'') {
            std::size_t End = S.find(C, I + 1);
            if (End == std::string_view::npos) End = S.size();
            Literal.append(S.substr(I + 1, End - I - 1));
            I = End;
            if (InNumber) SeenNumber = true, InNumber = false;
            continue;
        }
        bool Place = C == '0' || C == '#';
        // A number is one unbroken run. Once it has ended, place characters are plain text: "0 0"
        // has one place and the suffix " 0".
        if ((Place || C == '.' || C == ',') && !F.Scientific && (!SeenNumber || InNumber)) {
            InNumber = SeenNumber = true;
            if (C == '.')
                AfterPoint = true;
            else if (C == ',')
                F.Thousands = true;
            else if (AfterPoint) {
                ++F.MaxDecimals;
                // A '0' makes the '#' places before it firm as well: "0.#0" shows at least two
                // decimals.
                if (C == '0') F.MinDecimals = F.MaxDecimals;
            } else if (C == '0') {
                ++F.IntZeros;
            }
            continue;
        }
        // Without a sign right behind it the letter is plain text and ends the number.
        if ((C == 'E' || C == 'e') && InNumber && I + 1 < S.size() && (S[I + 1] == '+' || S[I + 1] == '-')) {
            F.Scientific = true;
            F.ExpPlus = S[I + 1] == '+';
            I += 2;
            while (I < S.size() && S[I] == '0')
                ++F.ExpDigits, ++I;
            --I;
            InNumber = false;
            continue;
        }
        InNumber = false;
        Literal += C;
    }
    if (!SeenNumber) F.IntZeros = -1; // a section without digit places shows only its literals
    return F;
}

// Expects a Value that is not negative: FormatFloat takes the sign off, and adds it or leaves it
// to the negative section.
std::string FormatSection(const TFloatSection& F, double Value) {
    if (F.IntZeros < 0) return F.Prefix + F.Suffix;
    std::string Number;
    if (F.Scientific) {
        // The integer places fix how many digits stand before the point. With "00.0E+0", 12345
        // keeps three digits, "123"; Exponent 5 less 2 places leaves 3, so the result is 12.3E+3.
        int Digits = std::max(F.IntZeros, 1) + F.MaxDecimals;
        TDecimal D = ToDecimal(Value, std::min(Digits, kMaxFloatDigits));
        int Exp = D.Digits.empty() ? 0 : D.Exponent - std::max(F.IntZeros, 1);
        std::string Mantissa = D.Digits;
        Mantissa.append(std::max<int>(0, Digits - static_cast<int>(Mantissa.size())), '0');
        std::string IntPart = Mantissa.substr(0, std::max(F.IntZeros, 1));
        std::string Frac = Mantissa.substr(IntPart.size());
        while (static_cast<int>(Frac.size()) > F.MinDecimals && !Frac.empty() && Frac.back() == '0')
            Frac.pop_back();
        Number = IntPart + (Frac.empty() ? "" : DecimalSeparator + Frac) +
                 ExponentText(Exp, std::max(F.ExpDigits, 1), F.ExpPlus);
    } else {
        std::string S = FixedDigits(std::fabs(Value), F.MaxDecimals);
        std::size_t Dot = S.find(DecimalSeparator);
        std::string IntPart = S.substr(0, Dot);
        std::string Frac = Dot == std::string::npos ? "" : S.substr(Dot + 1);
        // Drops zeros that only '#' places would show: "0.0##" turns 1.500 into 1.5.
        while (static_cast<int>(Frac.size()) > F.MinDecimals && Frac.back() == '0')
            Frac.pop_back();
        // Without a '0' before the point a zero integer part is left out: "#.##" shows 0.5 as
        // ".5".
        if (IntPart == "0" && F.IntZeros == 0) IntPart.clear();
        if (static_cast<int>(IntPart.size()) < F.IntZeros)
            IntPart.insert(0, F.IntZeros - IntPart.size(), '0');
        // Comes after the zero filling, so those zeros are grouped too: 1234 with "000,000" gives
        // 001,234.
        if (F.Thousands) InsertThousands(IntPart);
        Number = IntPart + (Frac.empty() ? "" : DecimalSeparator + Frac);
    }
    return F.Prefix + Number + F.Suffix;
}

// True when Value shows as zero with the decimals of section F.
bool RoundsToZero(const TFloatSection& F, double Value) {
    // An exponent layout keeps the digits of however small a value, and a section without places
    // does no rounding, so here only a true zero counts.
    if (F.Scientific || F.IntZeros < 0) return Value == 0;
    const char ZeroText[] = {'0', DecimalSeparator, '\0'};
    return FixedDigits(std::fabs(Value), F.MaxDecimals).find_first_not_of(ZeroText) == std::string::npos;
}

} // namespace

// ---------------------------------------------------------------------------------------------------

std::string Format(std::string_view Fmt, std::initializer_list<TVarRec> Args) {
    return TFormatter(Fmt, Args).Run();
}

std::string Trim(std::string_view S) {
    // The string made by TrimRight lives to the end of this expression, and TrimLeft has copied
    // its part by then.
    return TrimLeft(TrimRight(S));
}

std::string TrimLeft(std::string_view S) {
    std::size_t I = 0;
    while (I < S.size() && IsBlankOrControl(S[I]))
        ++I;
    return std::string(S.substr(I));
}

std::string TrimRight(std::string_view S) {
    std::size_t N = S.size();
    while (N > 0 && IsBlankOrControl(S[N - 1]))
        --N;
    return std::string(S.substr(0, N));
}

std::string UpperCase(std::string_view S) {
    std::string R(S);
    std::transform(R.begin(), R.end(), R.begin(), UpChar);
    return R;
}

std::string LowerCase(std::string_view S) {
    std::string R(S);
    std::transform(R.begin(), R.end(), R.begin(), LowChar);
    return R;
}

// Compares bytes as unsigned values and narrows the result to -1, 0 or 1.
int CompareStr(std::string_view S1, std::string_view S2) {
    int R = S1.compare(S2);
    return R < 0 ? -1 : (R > 0 ? 1 : 0);
}

// Letters are compared as capitals, so '_' sorts after them: "ab" comes before "a_". If one text
// begins the other, the shorter comes first.
int CompareText(std::string_view S1, std::string_view S2) {
    std::size_t N = std::min(S1.size(), S2.size());
    for (std::size_t I = 0; I < N; ++I) {
        unsigned char A = UpChar(S1[I]), B = UpChar(S2[I]);
        if (A != B) return A < B ? -1 : 1;
    }
    return S1.size() == S2.size() ? 0 : (S1.size() < S2.size() ? -1 : 1);
}

bool SameText(std::string_view S1, std::string_view S2) {
    // Folding keeps the length, so texts of different size are settled without a look at their
    // bytes.
    return S1.size() == S2.size() && CompareText(S1, S2) == 0;
}

bool SameStr(std::string_view S1, std::string_view S2) {
    return S1 == S2;
}

int StrToInt(std::string_view S) {
    std::int64_t V;
    if (!ParseInteger(S, 32, V)) InvalidInteger(S);
    return static_cast<int>(V);
}

int StrToIntDef(std::string_view S, int Default) {
    int V;
    return TryStrToInt(S, V) ? V : Default;
}

// A refused text leaves Value untouched.
bool TryStrToInt(std::string_view S, int& Value) {
    std::int64_t V;
    if (!ParseInteger(S, 32, V)) return false;
    Value = static_cast<int>(V);
    return true;
}

std::int64_t StrToInt64(std::string_view S) {
    std::int64_t V;
    if (!ParseInteger(S, 64, V)) InvalidInteger(S);
    return V;
}

std::int64_t StrToInt64Def(std::string_view S, std::int64_t Default) {
    std::int64_t V;
    return ParseInteger(S, 64, V) ? V : Default;
}

bool TryStrToInt64(std::string_view S, std::int64_t& Value) {
    return ParseInteger(S, 64, Value);
}

std::string IntToStr(std::int64_t Value) {
    return std::to_string(Value);
}

std::string IntToHex(int Value, int Digits) {
    // Goes through 32 bits, so -1 gives FFFFFFFF and not sixteen digits.
    return HexDigits(static_cast<std::uint32_t>(Value), Digits);
}
std::string IntToHex(unsigned Value, int Digits) {
    return HexDigits(Value, Digits);
}
std::string IntToHex(long Value, int Digits) {
    // Widening keeps the sign, so -1 gives sixteen F digits here, unlike the int overload.
    return HexDigits(static_cast<std::uint64_t>(Value), Digits);
}
std::string IntToHex(unsigned long Value, int Digits) {
    return HexDigits(Value, Digits);
}
std::string IntToHex(long long Value, int Digits) {
    return HexDigits(static_cast<std::uint64_t>(Value), Digits);
}
std::string IntToHex(unsigned long long Value, int Digits) {
    return HexDigits(Value, Digits);
}

std::string FloatToStr(double Value) {
    // Fifteen digits hide the binary remainder: 0.1 + 0.2 shows as 0.3. Two doubles that differ
    // only beyond them give the same text.
    return FloatToStrF(Value, ffGeneral, kGeneralPrecision, 0);
}

std::string FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits) {
    if (!std::isfinite(Value)) return NonFinite(Value);
    // The layouts count on these ranges; ExponentFormat, for one, needs at least one digit.
    Precision = std::clamp(Precision, 1, kMaxFloatDigits);
    Digits = std::clamp(Digits, 0, kMaxFloatDigits);
    // Fixed layouts fall back to the exponent format when the integer part has more digits than
    // Precision can show.
    if (Format != ffGeneral && Format != ffExponent && std::fabs(Value) >= 1 &&
        ToDecimal(Value, Precision).Exponent > Precision)
        Format = ffExponent, Digits = kExponentDigits;
    switch (Format) {
    case ffGeneral:
        return GeneralText(Value, Precision);
    case ffExponent:
        return ExponentFormat(Value, Precision, Digits);
    case ffFixed:
        return FixedDigits(Value, Digits, Precision);
    case ffNumber:
        return NumberFormat(Value, Digits, Precision);
    case ffCurrency: {
        // The amount is laid out without its sign, and parentheses mark a negative one. With '.'
        // and ',' as separators -1234.5 gives ($1,234.50), while -0.001 shows no digit but zeros
        // and stays $0.00.
        std::string S = NumberFormat(std::fabs(Value), Digits, Precision);
        bool Negative = Value < 0 && S.find_first_not_of("0.,") != std::string::npos;
        return Negative ? "(" + std::string(kCurrencyString) + S + ")" : kCurrencyString + S;
    }
    }
    return GeneralText(Value, Precision);
}

std::string FormatFloat(std::string_view Fmt, double Value) {
    if (!std::isfinite(Value)) return NonFinite(Value);
    if (Fmt.empty()) return FloatToStr(Value);
    std::vector<std::string> Sections = SplitSections(Fmt);
    TFloatSection Positive = ParseSection(Sections[0]);
    // Asked before the sign, so small negative values come here too: with "0.0;;none" both 0.04
    // and -0.04 give "none". Passing 0 keeps the remainder out of a third section that has more
    // decimals.
    if (Sections.size() > 2 && !Sections[2].empty() && RoundsToZero(Positive, Value))
        return FormatSection(ParseSection(Sections[2]), 0);
    // A negative value that shows as zero falls through to the last line and gets no minus.
    if (Value < 0 && !RoundsToZero(Positive, Value)) {
        // The negative section gets the value without its sign and has to spell any minus itself.
        if (Sections.size() > 1 && !Sections[1].empty())
            return FormatSection(ParseSection(Sections[1]), -Value);
        return "-" + FormatSection(Positive, -Value);
    }
    return FormatSection(Positive, std::fabs(Value));
}

bool TryStrToFloat(std::string_view S, double& Value) {
    std::size_t B = S.find_first_not_of(' ');
    if (B == std::string_view::npos) return false;
    // Takes off blanks at both ends. At least one character is left, so S[0] below exists.
    S = S.substr(B, S.find_last_not_of(' ') - B + 1);
    // Check the syntax first: sign, digits with one optional point, optional exponent.
    std::size_t I = 0;
    if (S[I] == '+' || S[I] == '-') ++I;
    std::size_t MantissaDigits = 0;
    while (I < S.size() && S[I] >= '0' && S[I] <= '9')
        ++I, ++MantissaDigits;
    if (I < S.size() && S[I] == DecimalSeparator) {
        ++I;
        while (I < S.size() && S[I] >= '0' && S[I] <= '9')
            ++I, ++MantissaDigits;
    }
    // Digits on one side of the point are enough: "5." and ".5" pass, "." does not.
    if (MantissaDigits == 0) return false;
    if (I < S.size() && (S[I] == 'e' || S[I] == 'E')) {
        ++I;
        if (I < S.size() && (S[I] == '+' || S[I] == '-')) ++I;
        std::size_t ExpStart = I;
        while (I < S.size() && S[I] >= '0' && S[I] <= '9')
            ++I;
        if (I == ExpStart) return false;
    }
    if (I != S.size()) return false;
    // The conversion below reads a point.
    std::string Text(S[0] == '+' ? S.substr(1) : S);
    // Stripping the '+' above is needed as well, because from_chars refuses one.
    std::replace(Text.begin(), Text.end(), DecimalSeparator, '.');
    std::string_view Body = Text;
    double V = 0;
    auto R = std::from_chars(Body.data(), Body.data() + Body.size(), V, std::chars_format::general);
    if (R.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is not a value. The C locale tells which one it was.
        static locale_t CLocale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
        // strtod_l needs text that ends in a null character, which a string_view does not promise.
        std::string Digits(Body);
        // Overflow yields a huge value and underflow one close to zero, so 1 parts them: "1e400"
        // is refused and "1e-400" reads as 0.
        if (std::fabs(strtod_l(Digits.c_str(), nullptr, CLocale)) > 1) return false;
        V = 0;
    } else if (R.ec != std::errc() || R.ptr != Body.data() + Body.size()) {
        return false;
    }
    if (std::isinf(V)) return false;
    Value = V;
    return true;
}

double StrToFloat(std::string_view S) {
    double V;
    if (!TryStrToFloat(S, V)) throw EConvertError(ErrorText::kInvalidFloat, {std::string(S)});
    return V;
}

double StrToFloatDef(std::string_view S, double Default) {
    double V;
    return TryStrToFloat(S, V) ? V : Default;
}

int Pos(std::string_view Sub, std::string_view S) {
    // Positions count from 1 and 0 means not found; an empty Sub counts as not found, although
    // find would report a match at the start.
    if (Sub.empty()) return 0;
    std::size_t P = S.find(Sub);
    return P == std::string_view::npos ? 0 : static_cast<int>(P) + 1;
}

std::string Copy(std::string_view S, int Index, int Count) {
    // Count is not shortened when Index is raised: Copy("abcdef", 0, 3) gives "abc".
    if (Index < 1) Index = 1;
    if (Count <= 0 || Index > static_cast<int>(S.size())) return {};
    return std::string(S.substr(Index - 1, Count));
}

std::string StringReplace(std::string_view S, std::string_view OldPattern, std::string_view NewPattern,
                          int Flags) {
    // An empty pattern would match at the same place forever when replacing all.
    if (OldPattern.empty()) return std::string(S);
    // Only the search uses the folded copies. The result is cut from S itself, so text outside the
    // matches keeps its case.
    std::string Haystack = (Flags & rfIgnoreCase) ? UpperCase(S) : std::string(S);
    std::string Needle = (Flags & rfIgnoreCase) ? UpperCase(OldPattern) : std::string(OldPattern);
    std::string Result;
    std::size_t I = 0;
    while (true) {
        std::size_t P = Haystack.find(Needle, I);
        if (P == std::string::npos) break;
        Result.append(S.substr(I, P - I));
        Result.append(NewPattern);
        // Goes on behind the match in the source, so inserted text is not searched again and
        // replacing "a" by "aa" comes to an end.
        I = P + Needle.size();
        if (!(Flags & rfReplaceAll)) break;
    }
    Result.append(S.substr(I));
    return Result;
}

std::string QuotedStr(std::string_view S) {
    return AnsiQuotedStr(S, '\'');
}

std::string AnsiQuotedStr(std::string_view S, char Quote) {
    std::string R(1, Quote);
    for (char C : S) {
        R += C;
        if (C == Quote) R += C;
    }
    R += Quote;
    return R;
}

std::string AnsiExtractQuotedStr(std::string_view S, std::size_t& Pos, char Quote) {
    // Pos stays put when no quote opens here, which lets a caller tell this from an empty quoted
    // text.
    if (Pos >= S.size() || S[Pos] != Quote) return {};
    std::string R;
    std::size_t I = Pos + 1;
    while (I < S.size()) {
        if (S[I] == Quote) {
            // A doubled quote stands for one; a single one closes the text.
            if (I + 1 < S.size() && S[I + 1] == Quote) {
                R += Quote;
                I += 2;
                continue;
            }
            ++I;
            break;
        }
        R += S[I++];
    }
    // Pos ends behind the closing quote, or at the end of S when the quote is never closed.
    Pos = I;
    return R;
}

std::string AnsiDequotedStr(std::string_view S, char Quote) {
    // Text that does not start with the quote comes back unchanged, and whatever follows the
    // closing quote is dropped: 'ab'cd gives ab.
    if (S.empty() || S[0] != Quote) return std::string(S);
    std::size_t Pos = 0;
    return AnsiExtractQuotedStr(S, Pos, Quote);
}

std::string BoolToStr(bool B, bool UseBoolStrs) {
    if (UseBoolStrs) return B ? "True" : "False";
    return B ? "-1" : "0";
}
