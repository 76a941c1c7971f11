/*
 * Pins the text helpers to literal results: formatting, trimming, comparison, number parsing and
 * writing, searching, quoting and exception messages. Text results mostly go as pairs of got and
 * expected strings to ExpectAll, while the parsing tests run the throwing, Try and Def forms on
 * the same input and require them to agree. Two tests change state the whole process shares, the C
 * numeric locale and the two separator variables, and put it back before they end, because the
 * other tests expect '.' and ','.
 */
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/Text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <string>

namespace {

struct TextCase {
    std::string Got;
    std::string Expected;
};

// The caller's braces evaluate every row before this runs, so an exception in one row ends the
// test before anything is compared. EXPECT_EQ does not stop the loop, so one run shows all wrong
// rows; the row number counts from 0 and is the way to find the line in the table.
void ExpectAll(const std::initializer_list<TextCase>& Cases) {
    int Row = 0;
    for (const TextCase& C : Cases) {
        EXPECT_EQ(C.Got, C.Expected) << "row " << Row;
        ++Row;
    }
}

TEST(Format, IntegersWidthsAndPrecision) {
    // Width counts the sign and precision counts digits only: -42 becomes "-0042" both from "%05d"
    // (five characters) and from "%.4d" (four digits). An unsigned or hex conversion wraps at the
    // argument's own size: int -1 gives 4294967295, while the 64-bit -5000000000 gives 2^64 -
    // 5000000000. A '*' takes its number from the argument list before the value, so {4, 7, 3, 7}
    // is width 4, value 7, width 3, value 7.
    ExpectAll({
        {Format("Title %02d", {7}), "Title 07"},
        {Format("Title %02d Angle %02d", {12, 3}), "Title 12 Angle 03"},
        {Format("%02d", {123}), "123"}, // at least two digits, more when needed
        {Format("%02u:%02u:%02u ", {1000u, 0u, 5u}), "1000:00:05 "},
        {Format("%2.2d:%2.2d:%2.2d.%3.3d", {1, 2, 3, 4}), "01:02:03.004"},
        {Format("[%3d][%-3d]", {5, 5}), "[  5][5  ]"},
        {Format("%05d", {-42}), "-0042"},
        {Format("%.4d", {-42}), "-0042"},
        {Format("%-05d|", {42}), "42   |"},
        {Format("%d", {std::numeric_limits<std::int64_t>::min()}), "-9223372036854775808"},
        {Format("%u", {-1}), "4294967295"},
        {Format("%u", {std::int64_t(-5000000000)}), "18446744068709551616"},
        {Format("%x", {255}), "FF"},
        {Format("%s%x", {"$", 255}), "$FF"},
        {Format("%.6x", {0xABC}), "000ABC"},
        {Format("%X", {-1}), "FFFFFFFF"},
        {Format("%*d|%-*d|", {4, 7, 3, 7}), "   7|7  |"},
        {Format("%.*d", {3, 7}), "007"},
    });
}

TEST(Format, TextsPointersPercentAndIndexes) {
    int Local = 0;
    const void* Ptr = &Local;
    // An explicit index also moves the position for the conversions after it: in "%1:s %0:s %s"
    // the last one follows index 0 and so takes argument 1, "b". The address of Local differs from
    // run to run, so only its length is checked, two hex digits for each byte of a pointer.
    ExpectAll({
        {Format("%s=%s", {"Key", std::string("Value")}), "Key=Value"},
        {Format("%s(%s) %s Channels - %s%s", {"A", "B", "C", "D", "E"}), "A(B) C Channels - DE"},
        {Format("%.2s|%5s|%-5s|", {"abc", "ab", "ab"}), "ab|   ab|ab   |"},
        {Format("%05s", {"ab"}), "   ab"}, // zeros pad numbers only
        {Format("%s", {'c'}), "c"},
        {Format("%u%%", {50}), "50%"},
        {Format("100%% sure", {}), "100% sure"},
        {Format("%1:s %0:s %s", {"a", "b", "c"}), "b a b"},
        {Format("%0:s-%0:s", {"x"}), "x-x"},
        {Format("%p", {Ptr}).size() == 2 * sizeof(void*) ? "ok" : "bad", "ok"},
        {Format("%p", {nullptr}), std::string(2 * sizeof(void*), '0')},
    });
}

TEST(Format, FloatingPointWithAFixedPoint) {
    // Without a precision, "%f" and "%n" show two decimals. For "%e" the precision counts all
    // significant digits, not decimals, so "%.3e" of -123456 gives "-1.23E+005", and the default
    // of 15 gives fourteen decimals. A negative value that rounds to zero, such as -0.001 with two
    // decimals, loses its minus sign.
    ExpectAll({
        {Format("%1.2f", {5.0}), "5.00"},
        {Format("%.2f%%", {45.5}), "45.50%"},
        {Format("%02.2f", {3.14159}), "3.14"},
        {Format("%f", {2.0 / 3}), "0.67"},
        {Format("%.0f|%.0f|%.0f", {2.5, 3.5, -2.5}), "3|4|-3"}, // halves round away from zero
        {Format("%.2f", {0.125}), "0.13"},
        {Format("%.2f", {2.675}), "2.67"}, // the double lies just below 2.675
        {Format("%.2f", {-0.001}), "0.00"},
        {Format("%8.3f|", {-1.5}), "  -1.500|"},
        {Format("%08.3f", {-1.5}), "-001.500"},
        {Format("%e", {1.5}), "1.50000000000000E+000"},
        {Format("%.3e", {-123456.0}), "-1.23E+005"},
        {Format("%.3e", {0.0}), "0.00E+000"},
        {Format("%g|%g|%g", {0.1, 1e20, 1.5e-7}), "0.1|1E20|1.5E-7"},
        {Format("%n", {1234567.891}), "1,234,567.89"},
        {Format("%.0n", {-1234.0}), "-1,234"},
        {Format("%m|%m", {1234.5, -2.0}), "$1,234.50|($2.00)"},
    });
}

TEST(Format, MismatchedOrMissingArgumentsRaise) {
    // Args only refers to an array the compiler makes. Initialising Cases directly with braces
    // keeps those arrays alive as long as Cases; an ErrorCase copied out of this scope would refer
    // to dead ones.
    struct ErrorCase {
        const char* Fmt;
        std::initializer_list<TVarRec> Args;
    };
    // Argument types are not converted: an integer is refused for "%f" just as a double is for
    // "%d". The other rows run out of arguments, use an unknown letter, end in a bare '%', give a
    // text as the '*' width, or ask for index 2 where only 0 and 1 exist.
    const ErrorCase Cases[] = {
        {"%d", {"text"}}, {"%d", {1.5}}, {"%f", {1}}, {"%s", {1}}, {"%x", {2.0}},     {"%p", {1}},
        {"%d %d", {1}},   {"%d", {}},    {"%k", {1}}, {"50%", {}}, {"%*d", {"w", 1}}, {"%2:d", {1, 2}},
    };
    for (const ErrorCase& C : Cases)
        EXPECT_THROW(Format(C.Fmt, C.Args), EConvertError) << C.Fmt;
    // The first row above already proves that this call throws; here only the wording of the
    // message is checked.
    try {
        Format("%d", {"text"});
    } catch (const EConvertError& E) {
        EXPECT_EQ(E.Message, "Format '%d' invalid or incompatible with argument");
    }
}

TEST(Trim, RemovesBlanksAndControlCharactersOnly) {
    // Everything up to and including the space (0x20) is cut at the ends, NUL too. Rows with a NUL
    // inside pass an explicit length, because a std::string built from a bare literal would stop
    // at the first NUL.
    ExpectAll({
        {Trim("  a b \t\r\n"), "a b"},
        {Trim("\x01\x1f x \x7f"), "x \x7f"}, // DEL is no control character here
        {Trim(" \t "), ""},
        {Trim(""), ""},
        {TrimLeft("\t a "), "a "},
        {TrimRight("\t a \n"), "\t a"},
        {Trim(" \xc3\xa9t\xc3\xa9 "), "\xc3\xa9t\xc3\xa9"}, // UTF-8 bytes stay
        {Trim(std::string(" a\0b ", 5)), std::string("a\0b", 3)},
    });
    EXPECT_EQ(Trim(std::string("\0 a\0", 4)), "a");
}

TEST(CaseAndComparison, AsciiRulesOnly) {
    // '[' and ']' lie just after 'Z' in ASCII, so they catch a range test in LowerCase that
    // reaches too far.
    ExpectAll({
        {UpperCase("abc xyz 09_\xc3\xa9"), "ABC XYZ 09_\xc3\xa9"},
        {LowerCase("ABC XYZ []\xc3\x89"), "abc xyz []\xc3\x89"},
    });
    struct CompareCase {
        const char* A;
        const char* B;
        int Text; // sign of CompareText
        int Str;  // sign of CompareStr
    };
    // CompareText orders letters by their upper case form: '_' (0x5F) comes after 'A' (0x41) and
    // the result is positive, while CompareStr sees 'a' (0x61) and gives a negative one. Folding
    // to lower case instead would turn the '_' row round.
    const CompareCase Cases[] = {
        {"abc", "ABC", 0, 1},           {"abc", "abd", -1, -1}, {"ab", "abc", -1, -1}, {"", "", 0, 0},
        {"Zulu", "alpha", 1, -1},       {"_", "a", 1, -1}, // '_' sorts after letters
        {"\xc3\xa9", "\xc3\x89", 1, 1},                    // no case folding beyond ASCII
    };
    // Only the sign of a comparison is checked, so the functions may return any magnitude.
    auto Sign = [](int V) { return (V > 0) - (V < 0); };
    for (const CompareCase& C : Cases) {
        EXPECT_EQ(Sign(CompareText(C.A, C.B)), C.Text) << C.A << " / " << C.B;
        // Swapping the arguments must flip the sign, or sorting with CompareText would not be
        // consistent.
        EXPECT_EQ(Sign(CompareText(C.B, C.A)), -C.Text) << C.A << " / " << C.B;
        EXPECT_EQ(Sign(CompareStr(C.A, C.B)), C.Str) << C.A << " / " << C.B;
        EXPECT_EQ(SameText(C.A, C.B), C.Text == 0);
    }
}

TEST(StrToInt, AcceptsTheIntegerSyntax) {
    struct Case {
        const char* Text;
        int Value;
    };
    // Hex digits fill the 32 bits of the result, so "$FFFFFFFF" is -1 and "0x80000000" the
    // minimum; decimal text has no such wrap and must lie in the signed range. A sign may stand
    // before the hex prefix.
    const Case Cases[] = {
        {"0", 0},
        {"42", 42},
        {"+42", 42},
        {"-42", -42},
        {"007", 7},
        {" 12", 12},
        {"$1F", 31},
        {"$1f", 31},
        {"0x1f", 31},
        {"0X1F", 31},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"0x80000000", std::numeric_limits<int>::min()},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(StrToInt(C.Text), C.Value) << C.Text;
        int V = 0;
        EXPECT_TRUE(TryStrToInt(C.Text, V)) << C.Text;
        // No row expects -99, so a fallback taken by mistake shows up.
        EXPECT_EQ(StrToIntDef(C.Text, -99), C.Value) << C.Text;
    }
}

TEST(StrToInt, RejectsEverythingElseWithTheConversionError) {
    // Spaces are allowed in front but not behind, and a tab not even in front. The last entries
    // lie just outside the range: one past each decimal limit, and a hex number that needs a 33rd
    // bit.
    const char* Cases[] = {"",    " ",    "12 ",        "1 2",         "abc",        "12a",
                           "1.5", "+",    "-",          "$",           "0x",         "$G",
                           "--1", "\t12", "2147483648", "-2147483649", "$100000000", "99999999999999999999"};
    for (const char* Text : Cases) {
        // A failed TryStrToInt must leave the caller's variable as it was; 123 is there to show a
        // write.
        int V = 123;
        EXPECT_FALSE(TryStrToInt(Text, V)) << Text;
        EXPECT_EQ(V, 123) << Text;
        EXPECT_EQ(StrToIntDef(Text, -7), -7) << Text;
        try {
            StrToInt(Text);
            // Reached only when StrToInt returned normally; without it a missing exception would
            // pass unnoticed.
            ADD_FAILURE() << "no error for '" << Text << "'";
        } catch (const EConvertError& E) {
            EXPECT_EQ(E.Message, std::string("'") + Text + "' is not a valid integer value");
        }
    }
}

TEST(StrToInt64, WiderRangeSameSyntax) {
    // The same hex text means different numbers in the two widths: "$FFFFFFFF" is 4294967295 here
    // but -1 from StrToInt, and -1 takes sixteen F digits.
    EXPECT_EQ(StrToInt64("2147483648"), 2147483648LL);
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_EQ(StrToInt64("$FFFFFFFF"), 4294967295LL);
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
    EXPECT_EQ(StrToInt64Def("x", 5), 5);
}

TEST(IntegerText, IntToStrAndIntToHex) {
    // The digit count of IntToHex is a minimum and never cuts. A negative number shows the full
    // width of its argument type, eight digits for int and sixteen for int64_t, so changing a
    // caller's type changes its text.
    ExpectAll({
        {IntToStr(-12), "-12"},
        {IntToStr(std::int64_t(1) << 40), "1099511627776"},
        {IntToHex(255, 4), "00FF"},
        {IntToHex(0x12345, 2), "12345"},
        {IntToHex(-1, 2), "FFFFFFFF"},
        {IntToHex(std::int64_t(-1), 2), "FFFFFFFFFFFFFFFF"},
        {IntToHex(0, 0), "0"},
    });
}

TEST(FloatText, GeneralFormat) {
    // At most 15 significant digits are shown, rounded, with no trailing zeros. Plain notation
    // holds from 0.00001 up to 15 digits before the point: 1e14 is written out, 1e15 and 0.000001
    // switch to an exponent.
    ExpectAll({
        {FloatToStr(0), "0"},
        {FloatToStr(0.1), "0.1"},
        {FloatToStr(-1234.5), "-1234.5"},
        {FloatToStr(1.0 / 3), "0.333333333333333"},
        {FloatToStr(2.0 / 3), "0.666666666666667"},
        {FloatToStr(29.97), "29.97"},
        {FloatToStr(23.976), "23.976"},
        {FloatToStr(1e14), "100000000000000"},
        {FloatToStr(1e15), "1E15"},
        {FloatToStr(0.00001), "0.00001"},
        {FloatToStr(0.000001), "1E-6"},
        {FloatToStr(-1.5e-7), "-1.5E-7"},
        {FloatToStr(1.7976931348623157e308), "1.79769313486232E308"},
        {FloatToStr(std::numeric_limits<double>::infinity()), "INF"},
        {FloatToStr(std::numeric_limits<double>::quiet_NaN()), "NAN"},
    });
}

TEST(FloatText, FloatToStrFAndFormatFloat) {
    // The last two arguments of FloatToStrF are precision (significant digits) and decimals; for
    // ffExponent the last is the least number of exponent digits. Precision is applied first:
    // 1234567.891 at 9 digits becomes 1234567.89 and is then filled to ".890". FormatFloat
    // sections are positive, negative and zero, chosen after rounding, so 0.2 under "0" takes the
    // third.
    ExpectAll({
        {FloatToStrF(1234.5678, ffFixed, 15, 2), "1234.57"},
        {FloatToStrF(1234.5678, ffNumber, 15, 1), "1,234.6"},
        {FloatToStrF(1.5, ffExponent, 4, 2), "1.500E+00"},
        {FloatToStrF(1e20, ffFixed, 15, 2), "1.00000000000000E+020"}, // too wide for fixed
        {FloatToStrF(1.23456789, ffFixed, 3, 5), "1.23000"},          // decimals past the precision are zeros
        {FloatToStrF(0.1 + 0.2, ffFixed, 15, 17), "0.30000000000000000"},
        {FloatToStrF(9.9996, ffFixed, 4, 3), "10.000"}, // rounded once, at the precision
        {FloatToStrF(1234567.891, ffNumber, 9, 3), "1,234,567.890"},
        {FormatFloat(",0;(,0)", 1234), "1,234"},
        {FormatFloat(",0;(,0)", -1234), "(1,234)"},
        {FormatFloat(",0;(,0)", 999999.6), "1,000,000"},
        {FormatFloat("0.00", 3.14159), "3.14"},
        {FormatFloat("0.##", 2.5), "2.5"},
        {FormatFloat("#.##", 0.5), ".5"},
        {FormatFloat("000", 7), "007"},
        {FormatFloat("0.0", -0.04), "0.0"}, // rounds to zero: no minus sign
        {FormatFloat("0;-0;\"zero\"", 0.2), "zero"},
        {FormatFloat("0.00 \"kbps\"", 128), "128.00 kbps"},
        {FormatFloat("0.00E+00", 12345), "1.23E+04"},
        {FormatFloat("0.0E-0", 0.00125), "1.3E-3"},
        {FormatFloat("", 0.5), "0.5"},
    });
}

TEST(FloatText, StrToFloatSyntax) {
    struct Case {
        const char* Text;
        double Value;
    };
    // Unlike the integer parsers, this one takes spaces at both ends. A number too small for a
    // double reads as 0, whereas one too large ("1e400" below) is an error.
    const Case Good[] = {{"1.5", 1.5}, {"-1.5", -1.5}, {"+2", 2},       {" 3.25 ", 3.25},
                         {".5", 0.5},  {"5.", 5},      {"1e3", 1000},   {"1.5E-2", 0.015},
                         {"-0", 0},    {"1e-400", 0},  {"29.97", 29.97}};
    for (const Case& C : Good) {
        EXPECT_DOUBLE_EQ(StrToFloat(C.Text), C.Value) << C.Text;
        double V = 0;
        EXPECT_TRUE(TryStrToFloat(C.Text, V)) << C.Text;
    }
    // "inf", "nan" and "0x10" are forms the C library's strtod accepts, so handing the text
    // straight to it would fail here.
    const char* Bad[] = {"",    " ",   "1,5", "abc",  "1.2.3", "e5",  "1e",
                         "1e+", "inf", "nan", "0x10", "1e400", "- 1", "1 2"};
    for (const char* Text : Bad) {
        double V = 7;
        EXPECT_FALSE(TryStrToFloat(Text, V)) << Text;
        EXPECT_EQ(V, 7) << Text;
        EXPECT_EQ(StrToFloatDef(Text, -1), -1) << Text;
        try {
            StrToFloat(Text);
            ADD_FAILURE() << "no error for '" << Text << "'";
        } catch (const EConvertError& E) {
            EXPECT_EQ(E.Message, std::string("'") + Text + "' is not a valid floating point value");
        }
    }
}

// The decimal point is '.' whatever the process locale says; the test runs under a comma locale when
// the system has one.
TEST(FloatText, PointEvenUnderACommaLocale) {
    const char* Names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    // Copied into a string because a later setlocale call may overwrite the text it returned.
    std::string Old = std::setlocale(LC_NUMERIC, nullptr);
    // Stops at the first locale the system has. A failed setlocale changes nothing, so with none
    // of them installed the test runs under the current locale.
    for (const char* Name : Names)
        if (std::setlocale(LC_NUMERIC, Name)) break;
    std::string Got =
        Format("%.2f|%g|%n", {1.5, 0.25, 1234.5}) + "|" + FloatToStr(2.5) + "|" + FormatFloat("0.0", 3.25);
    double Parsed = StrToFloatDef("1.25", 0);
    // False only if "1,25" was read as 1.25.
    bool CommaRejected = !TryStrToFloat("1,25", Parsed) || Parsed != 1.25;
    // Put back before the checks; Got, Parsed and CommaRejected were all worked out while the
    // other locale was in force.
    std::setlocale(LC_NUMERIC, Old.c_str());
    EXPECT_EQ(Got, "1.50|0.25|1,234.50|2.5|3.3");
    EXPECT_DOUBLE_EQ(StrToFloatDef("1.25", 0), 1.25);
    EXPECT_TRUE(CommaRejected);
}

// The program's decimal and thousand separators are read at each use, when numbers are written and
// read; a format string always spells them '.' and ','.
TEST(FloatText, TheSeparatorSettingsAreReadAtEachUse) {
    // Written holds eight results joined by '|', in the order of the calls in the loop; a call
    // added there needs its piece in every row.
    struct TCase {
        char Decimal, Thousand;
        std::string Written;
        const char* Accepted;
        const char* Refused;
    };
    const TCase Cases[] = {
        {'.', ',', "1.50|0.25|2.5|3.3|1.250E+000|1,234,567.50|-1,234.5|1,234.50", "1.25", "1,25"},
        {',', '.', "1,50|0,25|2,5|3,3|1,250E+000|1.234.567,50|-1.234,5|1.234,50", "1,25", "1.25"},
        {',', ' ', "1,50|0,25|2,5|3,3|1,250E+000|1 234 567,50|-1 234,5|1 234,50", "1,25", "1.25"},
    };
    // The separators are globals, so they are saved here and restored after the loop. The loop
    // uses EXPECT and not ASSERT: an ASSERT would return at the first failure and leave the
    // changed separators to the tests that run later.
    const char OldDecimal = DecimalSeparator, OldThousand = ThousandSeparator;
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::string(1, C.Decimal) + C.Thousand);
        DecimalSeparator = C.Decimal;
        ThousandSeparator = C.Thousand;
        EXPECT_EQ(Format("%.2f|%g", {1.5, 0.25}) + "|" + FloatToStr(2.5) + "|" + FormatFloat("0.0", 3.25) +
                      "|" + FloatToStrF(1.25, ffExponent, 4, 3) + "|" +
                      FloatToStrF(1234567.5, ffNumber, 15, 2) + "|" + FormatFloat("#,##0.0", -1234.5) + "|" +
                      FormatFloat("#,##0.00", 1234.5),
                  C.Written);
        // A value that shows as zero takes the zero section and never a minus sign.
        EXPECT_EQ(FormatFloat("0.00;(0.00);zero", -0.001), "zero");
        EXPECT_EQ(FormatFloat("0.00", -0.001), std::string("0") + C.Decimal + "00");
        double V = 0;
        EXPECT_TRUE(TryStrToFloat(C.Accepted, V));
        EXPECT_DOUBLE_EQ(V, 1.25);
        // The separator also holds next to a sign and an exponent: "-1.25e1", or "-1,25e1", is
        // -12.5.
        EXPECT_DOUBLE_EQ(StrToFloat(std::string("-") + C.Accepted + "e1"), -12.5);
        EXPECT_FALSE(TryStrToFloat(C.Refused, V));
        // Thousand separators are written but not read back: "1,234", "1.234" and "1 234" are each
        // refused under their own setting.
        EXPECT_FALSE(TryStrToFloat(std::string("1") + C.Thousand + "234", V));
    }
    DecimalSeparator = OldDecimal;
    ThousandSeparator = OldThousand;
}

TEST(Searching, PosCopyAndStringReplace) {
    // Positions count from 1, which leaves 0 free to mean not found; an empty search text counts
    // as not found.
    EXPECT_EQ(Pos("b", "abcb"), 2);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
    // Copy counts from 1 too. A start of 0 acts as 1 without shortening the count, so (0, 2) still
    // gives two characters, and a count past the end stops at the end. Without rfReplaceAll only
    // the first match is replaced, and an empty search text changes nothing.
    ExpectAll({
        {Copy("Hello", 2, 3), "ell"},
        {Copy("Hello", 0, 2), "He"},
        {Copy("Hello", 4, 100), "lo"},
        {Copy("Hello", 6, 1), ""},
        {Copy("Hello", 2, -1), ""},
        {StringReplace("a-b-c", "-", "+", 0), "a+b-c"},
        {StringReplace("a-b-c", "-", "+", rfReplaceAll), "a+b+c"},
        {StringReplace("Abc abc ABC", "abc", "x", rfReplaceAll | rfIgnoreCase), "x x x"},
        {StringReplace("Abc abc", "abc", "x", rfReplaceAll), "Abc x"},
        {StringReplace("aaa", "aa", "a", rfReplaceAll), "aa"}, // replaced text is not searched again
        {StringReplace("abc", "", "x", rfReplaceAll), "abc"},
    });
}

TEST(Quoting, QuotedAndDequoted) {
    // AnsiDequotedStr returns text without an opening quote unchanged. Otherwise it reads up to
    // the closing quote and drops what follows, or up to the end when there is none; a doubled
    // quote inside stands for one.
    ExpectAll({
        {QuotedStr("it's"), "'it''s'"},
        {QuotedStr(""), "''"},
        {AnsiQuotedStr("say \"hi\"", '"'), "\"say \"\"hi\"\"\""},
        {AnsiDequotedStr("'it''s'", '\''), "it's"},
        {AnsiDequotedStr("\"abc\"", '"'), "abc"},
        {AnsiDequotedStr("\"\"", '"'), ""},
        {AnsiDequotedStr("abc", '"'), "abc"},
        {AnsiDequotedStr("\"ab\"cd", '"'), "ab"},
        {AnsiDequotedStr("\"open", '"'), "open"},
        {BoolToStr(true), "-1"},
        {BoolToStr(false), "0"},
        {BoolToStr(true, true), "True"},
        {BoolToStr(false, true), "False"},
    });
}

TEST(ExceptionText, FormattedConstructorAndSilentAbort) {
    // The message is the error text with the arguments filled in, and what() must give the same
    // text to code that knows only std::exception.
    EListError E(ErrorText::kListIndexError, {5});
    EXPECT_EQ(E.Message, "List index out of bounds (5)");
    EXPECT_STREQ(E.what(), "List index out of bounds (5)");
    EXPECT_THROW(Abort(), EAbort);
    try {
        Abort();
    } catch (const Exception& A) {
        // Caught as the base class, the object must still be recognisable as EAbort, so that a
        // general handler can tell an abort from a real error.
        EXPECT_NE(dynamic_cast<const EAbort*>(&A), nullptr);
    }
}

} // namespace
