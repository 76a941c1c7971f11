#pragma once
// Text routines of the class library: Format, trimming, case, comparison and number conversions.
// Numbers are written and read with the program's DecimalSeparator and ThousandSeparator (DateTime.h),
// whatever the process locale is.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/VarRec.h"

// ---- formatting ----
// printf-like: %[index:][-][width][.precision]type with the types d u x X (upper-case hex digits in
// both) e f g n m (floating point) s p and %%. Width and precision may be '*' (taken from the
// arguments); a '0' before the width pads numbers with zeros. Precision with d/u/x is the minimum
// number of digits, with s the maximum length. EConvertError when an argument is missing or of the
// wrong kind.
std::string Format(std::string_view Fmt, std::initializer_list<TVarRec> Args);

// ---- trimming and case ----
// Removes blanks and control characters (bytes <= ' ') from both ends / the start / the end.
std::string Trim(std::string_view S);
std::string TrimLeft(std::string_view S);
std::string TrimRight(std::string_view S);
// ASCII letters only; other bytes are kept.
std::string UpperCase(std::string_view S);
std::string LowerCase(std::string_view S);
inline std::string AnsiUpperCase(std::string_view S) {
    return UpperCase(S);
}
inline std::string AnsiLowerCase(std::string_view S) {
    return LowerCase(S);
}

// ---- comparison ----
// Byte-wise: <0, 0 or >0.
int CompareStr(std::string_view S1, std::string_view S2);
// ASCII case-insensitive: <0, 0 or >0.
int CompareText(std::string_view S1, std::string_view S2);
bool SameText(std::string_view S1, std::string_view S2);
bool SameStr(std::string_view S1, std::string_view S2);
inline int AnsiCompareStr(std::string_view S1, std::string_view S2) {
    return CompareStr(S1, S2);
}
inline int AnsiCompareText(std::string_view S1, std::string_view S2) {
    return CompareText(S1, S2);
}
inline bool AnsiSameText(std::string_view S1, std::string_view S2) {
    return SameText(S1, S2);
}

// ---- integers ----
// Accepts leading blanks, an optional sign and decimal digits, or hexadecimal after "$", "0x" or "0X"
// (up to 8 digits, taken as the 32-bit pattern: "$FFFFFFFF" is -1). A decimal value outside the
// 32-bit range, trailing characters or an empty text raise EConvertError
// "'<text>' is not a valid integer value".
int StrToInt(std::string_view S);
int StrToIntDef(std::string_view S, int Default);
bool TryStrToInt(std::string_view S, int& Value);
// The same rules in 64 bits (hexadecimal up to 16 digits).
std::int64_t StrToInt64(std::string_view S);
std::int64_t StrToInt64Def(std::string_view S, std::int64_t Default);
bool TryStrToInt64(std::string_view S, std::int64_t& Value);
std::string IntToStr(std::int64_t Value);
// Upper-case hexadecimal with at least Digits digits; a negative value shows its bit pattern in the
// argument's width (IntToHex(-1, 2) is "FFFFFFFF" for an int, 16 digits for a 64-bit value).
std::string IntToHex(int Value, int Digits);
std::string IntToHex(unsigned Value, int Digits);
std::string IntToHex(long Value, int Digits);
std::string IntToHex(unsigned long Value, int Digits);
std::string IntToHex(long long Value, int Digits);
std::string IntToHex(unsigned long long Value, int Digits);

// ---- floating point ----
// The general format with 15 significant digits: "0.1", "1234.5", "1E20", "1.5E-7".
std::string FloatToStr(double Value);
enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
// Precision is the number of significant digits (general, exponent) and Digits the decimals (fixed,
// number, currency) or the minimum exponent digits (exponent).
std::string FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits);
// Sections "positive;negative;zero" of '0' and '#' digit places, '.', ',' (thousands), "E+"/"E-"
// exponents and quoted literals. The format always uses '.' and ','; the text shows the separators.
std::string FormatFloat(std::string_view Fmt, double Value);
// Leading and trailing blanks, an optional sign, digits with an optional DecimalSeparator, an optional
// exponent; no thousand separators.
// EConvertError "'<text>' is not a valid floating point value" otherwise.
double StrToFloat(std::string_view S);
double StrToFloatDef(std::string_view S, double Default);
bool TryStrToFloat(std::string_view S, double& Value);

// ---- searching and replacing ----
// 1-based position of Sub in S, 0 when absent (or Sub is empty).
int Pos(std::string_view Sub, std::string_view S);
// Count bytes from the 1-based Index, clipped to the text.
std::string Copy(std::string_view S, int Index, int Count);
enum TReplaceFlag { rfReplaceAll = 1, rfIgnoreCase = 2 };
// Flags is a combination of TReplaceFlag values; without rfReplaceAll only the first match changes.
std::string StringReplace(std::string_view S, std::string_view OldPattern, std::string_view NewPattern,
                          int Flags);
// Quote with ' (or Quote) and double the inner quotes.
std::string QuotedStr(std::string_view S);
std::string AnsiQuotedStr(std::string_view S, char Quote);
// Reads a quoted text that starts at S[Pos] == Quote: the text up to the closing quote, doubled quotes
// made single (or the rest of S when no closing quote comes). Pos ends after the closing quote. Returns
// "" and leaves Pos when S[Pos] is not Quote.
std::string AnsiExtractQuotedStr(std::string_view S, std::size_t& Pos, char Quote);
// Removes the quotes of a text that starts with Quote (ending at the closing quote, doubled quotes
// made single); returns S unchanged when it does not start with Quote.
std::string AnsiDequotedStr(std::string_view S, char Quote);
// "True"/"False", or "-1"/"0" when UseBoolStrs is false.
std::string BoolToStr(bool B, bool UseBoolStrs = false);
