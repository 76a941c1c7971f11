/*
 * Turns the values of a skin into text or bytes and back: rectangles, points, flags, words and
 * lists in INI files, and integers and strings in streams. Coordinates and font heights read from
 * an INI file are clamped to fixed limits, and lists are bounded by what the section really holds,
 * so a damaged file cannot yield values out of range. Broken number text is not replaced, though:
 * reading a rectangle or point from it raises an error. The rest answers small questions about
 * geometry, the reported platform version and colours.
 */
#include "skin/model/SPUtils.h"

#include "platform/core/Exception.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Math.h"
#include "platform/core/Stream.h"
#include "platform/core/Strings.h"
#include "platform/core/Text.h"
#include "skin/model/SPSystem.h"
#include "skin/model/SkinWords.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Left and top edges count as inside, right and bottom edges do not: for (0, 0, 10, 10) the point
// (9, 9) is inside and (10, 10) is not.
bool PtInRectExclusive(const TRect& R, int X, int Y) {
    return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}

// Defaults for a missing key. They need a number for each field, because ParseFields raises an
// error for a field without digits.
const char* const kEmptyRectText = "0,0,0,0";
const char* const kEmptyPointText = "0,0";

// The comma-separated numeric fields of a rectangle or point text. A field keeps its digits and a
// minus sign that comes before them, so negative coordinates survive a save and a reload.
template <std::size_t N> std::array<int, N> ParseFields(const std::string& S) {
    std::array<std::string, N> Fields;
    std::size_t Index = 0;
    std::string Acc;
    auto Store = [&] {
        if (Index < N) Fields[Index] = Acc;
        Acc.clear();
        ++Index;
    };
    // Characters that are not kept are dropped and do not separate: "10, -5" gives 10 and -5,
    // while "1 2" gives 12 and "3-4" gives 34. Fields beyond N are ignored; too few fields end in
    // the conversion error below.
    for (char C : S) {
        if (C == ',')
            Store();
        else if (C >= '0' && C <= '9')
            Acc += C;
        else if (C == '-' && Acc.empty())
            Acc += C;
    }
    Store();
    std::array<int, N> Values{};
    for (std::size_t I = 0; I < N; ++I)
        Values[I] = StrToInt(Fields[I]); // EConvertError for a field without digits
    return Values;
}

const char* const kStyleWords[] = {"fsbold", "fsitalic", "fsunderline", "fsstrikeout"};
const TFontStyle kStyleValues[] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};

} // namespace

// ---- rectangles and points ------------------------------------------------------------------------

bool RectInRect(const TRect& R1, const TRect& R2) {
    // Both corners are tested against edges that exclude right and bottom, so (0, 0, 9, 9) lies in
    // (0, 0, 10, 10), but a rectangle does not lie in itself.
    return PtInRectExclusive(R2, R1.Left, R1.Top) && PtInRectExclusive(R2, R1.Right, R1.Bottom);
}

bool RectToRect(const TRect& R1, const TRect& R2) {
    // The X values come from R2 itself, so for an R2 at least two wide only the vertical position
    // counts: the answer is true when R1's top or bottom falls within R2's height, wherever R1
    // stands horizontally.
    return PtInRectExclusive(R2, R2.Left + 1, R1.Top) || PtInRectExclusive(R2, R2.Right - 1, R1.Bottom);
}

// Changes R in place and also returns a copy. A width of 30 in bounds from 0 to 100 gives Left 35
// and Right 65; a width of 120 gives -10 and 110, hanging over equally on both sides.
TRect RectToCenter(TRect& R, const TRect& Bounds) {
    const int W = RectWidth(R);
    const int H = RectHeight(R);
    R.Left = Bounds.Left + (RectWidth(Bounds) - W) / 2;
    R.Top = Bounds.Top + (RectHeight(Bounds) - H) / 2;
    R.Right = R.Left + W;
    R.Bottom = R.Top + H;
    return R;
}

// ---- text forms -----------------------------------------------------------------------------------

TRect GetRect(const std::string& S) {
    const auto V = ParseFields<4>(S);
    return TRect{V[0], V[1], V[2], V[3]};
}

TPoint GetPoint(const std::string& S) {
    const auto V = ParseFields<2>(S);
    return TPoint{V[0], V[1]};
}

std::string SetRect(const TRect& R) {
    return IntToStr(R.Left) + "," + IntToStr(R.Top) + "," + IntToStr(R.Right) + "," + IntToStr(R.Bottom);
}

std::string SetPoint(const TPoint& P) {
    return IntToStr(P.X) + "," + IntToStr(P.Y);
}

std::string RectToString(const TRect& R) {
    return "(" + SetRect(R) + ")";
}

// Bad text is answered with NullRect, where GetRect would raise an error. Whatever follows the
// fourth number is ignored.
TRect StringToRect(const std::string& S) {
    std::string Rest = S;
    int V[4];
    for (int& Value : V) {
        if (!TryStrToInt(GetToken(Rest), Value)) return NullRect();
    }
    return TRect{V[0], V[1], V[2], V[3]};
}

// Cuts the first part off S and leaves the trimmed rest in S. One separator is consumed per call,
// so "a,,b" yields "a", then an empty part, then "b". Without a separator the whole text is
// returned and S becomes empty.
std::string GetToken(std::string& S, const TTokenSeparators& Separators) {
    std::string Result;
    std::size_t I = 0;
    for (; I < S.size(); ++I) {
        // A plain char above 127 may be negative; the cast keeps the index into the set between 0
        // and 255.
        const unsigned char C = static_cast<unsigned char>(S[I]);
        if (Separators.test(C)) {
            ++I;
            break;
        }
        Result += S[I];
    }
    S = Trim(std::string_view(S).substr(I));
    return Trim(Result);
}

std::string GetToken(std::string& S, const std::string& Separators) {
    TTokenSeparators Set;
    for (char C : Separators)
        Set.set(static_cast<unsigned char>(C));
    return GetToken(S, Set);
}

std::string GetToken(std::string& S) {
    return GetToken(S, std::string(" (),:;="));
}

// ---- skin INI values ------------------------------------------------------------------------------

namespace {
int SkinCoordinate(int V) {
    return std::clamp(V, -kMaxSkinCoordinate, kMaxSkinCoordinate);
}
} // namespace

bool IsFontHeightKey(const std::string& Key) {
    static const std::string Suffix = "fontheight";
    return Key.size() >= Suffix.size() && Key.compare(Key.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
}

int ReadFontHeight(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
                   int Default) {
    // The limit holds for both signs, since font heights may be negative, and it applies to
    // Default as well.
    return std::clamp(IniFile->ReadInteger(Section, Ident, Default), -kMaxSkinFontHeight, kMaxSkinFontHeight);
}

TRect ReadRect(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident) {
    // The limits apply on reading only. WriteRect stores the numbers as they are, so a coordinate
    // beyond the limit comes back clamped.
    const TRect R = GetRect(IniFile->ReadString(Section, Ident, kEmptyRectText));
    return TRect{SkinCoordinate(R.Left), SkinCoordinate(R.Top), SkinCoordinate(R.Right),
                 SkinCoordinate(R.Bottom)};
}

void WriteRect(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
               const TRect& R) {
    IniFile->WriteString(Section, Ident, SetRect(R));
}

TPoint ReadPoint(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident) {
    const TPoint P = GetPoint(IniFile->ReadString(Section, Ident, kEmptyPointText));
    return TPoint{SkinCoordinate(P.X), SkinCoordinate(P.Y)};
}

void WritePoint(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
                const TPoint& P) {
    IniFile->WriteString(Section, Ident, SetPoint(P));
}

bool ReadBoolean(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident) {
    // Only the number 1 counts as true; 2 and -1 read as false, and so does a missing key.
    return IniFile->ReadInteger(Section, Ident, 0) == 1;
}

void WriteBoolean(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident, bool Value) {
    IniFile->WriteInteger(Section, Ident, Value ? 1 : 0);
}

TFontStyles ReadFontStyles(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident) {
    // Each word is searched for anywhere in the text, so order and separators do not matter:
    // "fsbold,fsitalic" sets both styles. The search is case-sensitive, and unknown words are
    // ignored.
    const std::string S = IniFile->ReadString(Section, Ident, "");
    TFontStyles Styles;
    for (std::size_t I = 0; I < std::size(kStyleWords); ++I)
        if (S.find(kStyleWords[I]) != std::string::npos) Styles.Include(kStyleValues[I]);
    return Styles;
}

void WriteFontStyles(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
                     TFontStyles Styles) {
    std::string S;
    for (std::size_t I = 0; I < std::size(kStyleWords); ++I)
        if (Styles.Contains(kStyleValues[I])) S += (S.empty() ? "" : ",") + std::string(kStyleWords[I]);
    IniFile->WriteString(Section, Ident, S);
}

TAlignment ReadAlignment(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident) {
    return static_cast<TAlignment>(ReadWord(IniFile, Section, Ident, SkinWords::kAlignment, taCenter));
}

void WriteAlignment(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
                    TAlignment Value) {
    WriteWord(IniFile, Section, Ident, SkinWords::kAlignment, Value);
}

// Returns one more than the highest entry index found below the stored count. A count of 1000 with
// only item0 and item2 gives 3, so a caller must be ready for the gap at 1. With a count of 2,
// item2 is out of range and the result is 1.
int ListCount(TCustomIniFile* IniFile, const std::string& Section, const std::string& CountKey,
              const std::string& ItemPrefix) {
    const int Count = IniFile->ReadInteger(Section, CountKey, 0);
    if (Count <= 0) return 0;
    TStringList Keys;
    IniFile->ReadSection(Section, &Keys);
    int Highest = -1;
    for (int I = 0; I < Keys.Count(); ++I) {
        const std::string& Key = Keys.Get(I);
        if (Key.size() <= ItemPrefix.size() || !SameText(Key.substr(0, ItemPrefix.size()), ItemPrefix))
            continue;
        // Entry keys are written as plain decimals: no sign, no leading zero.
        const std::string Digits = Key.substr(ItemPrefix.size());
        // Ten digits fit a long long, so stoll cannot overflow. "07" is skipped because the key
        // for that entry is written "7", and a key such as buttoncount fails the digits test for
        // the prefix button.
        if (Digits.size() > 10 || (Digits.size() > 1 && Digits[0] == '0') ||
            Digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const long long Index = std::stoll(Digits);
        if (Index < Count && Index > Highest) Highest = static_cast<int>(Index);
    }
    return Highest + 1;
}

namespace {

// The stored count holds, a missing line reading as empty; but no more lines than the section has
// keys, so that a damaged or hostile count costs no more than the file's own size.
void ReadList(TCustomIniFile* IniFile, const std::string& Section, const std::string& CountKey,
              const std::string& ItemPrefix, TStrings* Strings) {
    const int Declared = IniFile->ReadInteger(Section, CountKey, 0);
    if (Declared <= 0) return;
    TStringList Keys;
    IniFile->ReadSection(Section, &Keys);
    const int Count = std::min(Declared, Keys.Count());
    for (int I = 0; I < Count; ++I)
        Strings->Add(IniFile->ReadString(Section, ItemPrefix + IntToStr(I), ""));
}

void WriteList(TCustomIniFile* IniFile, const std::string& Section, const std::string& CountKey,
               const std::string& ItemPrefix, TStrings* Strings) {
    // Lines left from a longer list are not deleted here; the new count keeps ReadList from
    // reaching them.
    IniFile->WriteInteger(Section, CountKey, Strings->Count());
    for (int I = 0; I < Strings->Count(); ++I)
        IniFile->WriteString(Section, ItemPrefix + IntToStr(I), Strings->Get(I));
}

} // namespace

void ReadStrings(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
                 TStrings* Strings) {
    ReadList(IniFile, Section, Ident + "linecount", Ident + "line", Strings);
}

void WriteStrings(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
                  TStrings* Strings) {
    WriteList(IniFile, Section, Ident + "linecount", Ident + "line", Strings);
}

void ReadStrings1(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
                  TStrings* Strings) {
    // With an empty prefix the entry keys are bare numbers: 0, 1 and so on. Two lists stored this
    // way in one section would share those keys, so give each a section of its own.
    ReadList(IniFile, Section, Ident + "count", "", Strings);
}

void WriteStrings1(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
                   TStrings* Strings) {
    WriteList(IniFile, Section, Ident + "count", "", Strings);
}

TspStretchType ReadStretchType(TCustomIniFile* IniFile, const std::string& Section,
                               const std::string& Ident) {
    return static_cast<TspStretchType>(ReadWord(IniFile, Section, Ident, SkinWords::kStretch, spstFull));
}

void WriteStretchType(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
                      TspStretchType Value) {
    WriteWord(IniFile, Section, Ident, SkinWords::kStretch, Value);
}

TMorphKind ReadMorphKind(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident) {
    return static_cast<TMorphKind>(ReadWord(IniFile, Section, Ident, SkinWords::kMorph, mkDefault));
}

void WriteMorphKind(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
                    TMorphKind Value) {
    WriteWord(IniFile, Section, Ident, SkinWords::kMorph, Value);
}

TspInActiveEffect ReadInActiveEffect(TCustomIniFile* IniFile, const std::string& Section,
                                     const std::string& Ident) {
    return static_cast<TspInActiveEffect>(
        ReadWord(IniFile, Section, Ident, SkinWords::kInActiveEffect, ieBrightness));
}

void WriteInActiveEffect(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
                         TspInActiveEffect Value) {
    WriteWord(IniFile, Section, Ident, SkinWords::kInActiveEffect, Value);
}

// ---- strings in streams ---------------------------------------------------------------------------

void WriteInt32(TStream* Stream, std::int32_t Value) {
    // The bytes are split by hand, lowest first, so the stored form does not depend on the
    // machine: 2 becomes 02 00 00 00 and -1 becomes FF FF FF FF.
    const unsigned char Bytes[4] = {static_cast<unsigned char>(Value), static_cast<unsigned char>(Value >> 8),
                                    static_cast<unsigned char>(Value >> 16),
                                    static_cast<unsigned char>(Value >> 24)};
    Stream->WriteBuffer(Bytes, 4);
}

std::int32_t ReadInt32(TStream* Stream) {
    unsigned char B[4];
    Stream->ReadBuffer(B, 4);
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(B[0]) | (static_cast<std::uint32_t>(B[1]) << 8) |
        (static_cast<std::uint32_t>(B[2]) << 16) | (static_cast<std::uint32_t>(B[3]) << 24));
}

void WriteString(TStream* Stream, const std::string& S) {
    WriteInt32(Stream, static_cast<std::int32_t>(S.size()));
    if (!S.empty()) Stream->WriteBuffer(S.data(), static_cast<std::int64_t>(S.size()));
}

void WriteStringToStream(const std::string& S, TStream* Stream) {
    WriteString(Stream, S);
}

std::string ReadString(TStream* Stream) {
    // The length is checked before the string is allocated, so a damaged one cannot ask for a huge
    // amount of memory.
    const std::int32_t Len = ReadInt32(Stream);
    // A length that the rest of the stream cannot hold is damage, not a string.
    if (Len < 0 || Len > Stream->Size() - Stream->Position()) throw EReadError(ErrorText::kReadError);
    std::string S(static_cast<std::size_t>(Len), '\0');
    if (Len > 0) Stream->ReadBuffer(S.data(), Len);
    return S;
}

void ReadStringFromStream(std::string& S, TStream* Stream) {
    S = ReadString(Stream);
}

// ---- platform version and features ----------------------------------------------------------------

namespace {
// The windowing layer offers layered windows, per-window alpha and the transparent block copy, so the
// skinned library is told it runs on a system that has all of them.
constexpr TspOsVersion kThisPlatformVersion{6, 1};
} // namespace

TspOsVersion PlatformOsVersion() {
    return kThisPlatformVersion;
}

void GetWindowsVersion(int& Major, int& Minor) {
    Major = kThisPlatformVersion.Major;
    Minor = kThisPlatformVersion.Minor;
}

bool IsVistaOs(TspOsVersion V) {
    return V.Major > 5;
}
bool Is9XOS(TspOsVersion V) {
    return V.Major < 5;
}
bool CheckWXP(TspOsVersion V) {
    // Accepts 5.1 and each major version above 5, but not 5.2, which CheckW2KWXP does accept. The
    // reported 6.1 passes both tests.
    return V.Major > 5 || (V.Major == 5 && V.Minor == 1);
}
bool CheckW2KWXP(TspOsVersion V) {
    return V.Major > 5 || (V.Major == 5 && V.Minor >= 0 && V.Minor <= 2);
}

bool IsMsImg() {
    // SystemEntryPointsShutDown leaves this pointer set, so the answer does not change when the
    // other entry points are cleared.
    return TransparentBltFunc != nullptr;
}

bool HasMMX() {
#if defined(__x86_64__) || defined(__i386__)
    return true;
#else
    return false;
#endif
}

void EMMS() {}

TColor Darker(TColor Color, unsigned char Percent) {
    // ColorToRGB comes first because a system colour has no channels to scale until it is
    // resolved. At 25 percent a channel of 200 loses 50 and becomes 150; above 100 percent the
    // result is held at 0.
    const win::COLORREF C = static_cast<win::COLORREF>(ColorToRGB(Color));
    auto Lower = [Percent](int Channel) {
        const int V = Channel - win::MulDiv(Channel, Percent, 100);
        return static_cast<win::BYTE>(V < 0 ? 0 : (V > 255 ? 255 : V));
    };
    return static_cast<TColor>(
        win::RGB(Lower(win::GetRValue(C)), Lower(win::GetGValue(C)), Lower(win::GetBValue(C))));
}

// Judges by the name alone, without opening the file, and looks for the extension in lower case.
bool IsJpegFile(const std::string& FileName) {
    return FileName.find(".jpg") != std::string::npos || FileName.find(".jpeg") != std::string::npos;
}
