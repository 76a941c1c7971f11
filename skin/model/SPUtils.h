#pragma once
// The bottom layer of the skinning library: rectangle and point arithmetic, the text forms of the
// values a skin INI file holds with their readers and writers, a tokenizer, length-prefixed strings in
// streams, the platform's version and feature answers, a colour darkener and JPEG picture loading.

#include "skin/model/SkinGeometry.h"
#include "skin/model/SkinTypes.h"

#include <bitset>
#include <cstdint>
#include <string>

class TCustomIniFile;
class TStrings;
class TStream;
class TBitmap;

// ---- rectangles and points ------------------------------------------------------------------------

inline int RectWidth(const TRect& R) {
    return R.Right - R.Left;
}
inline int RectHeight(const TRect& R) {
    return R.Bottom - R.Top;
}
inline TRect NullRect() {
    return TRect{0, 0, 0, 0};
}
// An area with no width or no height.
inline bool IsNullRect(const TRect& R) {
    return RectWidth(R) <= 0 || RectHeight(R) <= 0;
}
// A corner point counts as set only when both of its coordinates are non-zero.
inline bool IsNullPoint(const TPoint& P) {
    return P.X == 0 || P.Y == 0;
}
inline bool EqPoints(const TPoint& P1, const TPoint& P2) {
    return P1.X == P2.X && P1.Y == P2.Y;
}
inline bool EqRects(const TRect& R1, const TRect& R2) {
    return R1.Left == R2.Left && R1.Top == R2.Top && R1.Right == R2.Right && R1.Bottom == R2.Bottom;
}
// All four edges count as inside.
inline bool PointInRect(const TRect& R, const TPoint& P) {
    return R.Left <= P.X && P.X <= R.Right && R.Top <= P.Y && P.Y <= R.Bottom;
}
// Both corners of R1 inside R2 with right and bottom excluded, so R2 itself is not inside R2.
bool RectInRect(const TRect& R1, const TRect& R2);
// Whether R1's top or bottom row falls within R2's rows; R1's horizontal position plays no part.
bool RectToRect(const TRect& R1, const TRect& R2);
// Moves R, keeping its size, to the middle of Bounds (halves truncated) and returns it.
TRect RectToCenter(TRect& R, const TRect& Bounds);
inline int Max(int A, int B) {
    return A > B ? A : B;
}
inline int Min(int A, int B) {
    return A < B ? A : B;
}

// ---- skin INI values ------------------------------------------------------------------------------

// The largest distance a skin may name. Skin pictures are small (the decoders take at most 4096 x 4096
// pixels' worth), so a coordinate far beyond them can only make a hostile skin draw bitmaps of millions
// of pixels. Read rectangles and points are held within +-kMaxSkinCoordinate.
constexpr int kMaxSkinCoordinate = 8192;

// The largest font height a skin may give (in either sign): beyond it a hostile skin would make
// windows and bitmaps of millions of pixels for one line of text.
constexpr int kMaxSkinFontHeight = 512;
// Keys of font heights: "fontheight" and its prefixed forms ("captionfontheight", ...).
bool IsFontHeightKey(const std::string& Key);
// A font height, held within +-kMaxSkinFontHeight.
int ReadFontHeight(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
                   int Default);

// "l,t,r,b"; a missing key reads as the empty rectangle.
TRect ReadRect(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident);
void WriteRect(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident, const TRect& R);
// "x,y"; a missing key reads as (0, 0).
TPoint ReadPoint(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident);
void WritePoint(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
                const TPoint& P);
// Exactly the integer 1 is true.
bool ReadBoolean(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident);
void WriteBoolean(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident, bool Value);
// "fsbold,fsitalic,fsunderline,fsstrikeout"; each word found anywhere in the value adds its style.
TFontStyles ReadFontStyles(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident);
void WriteFontStyles(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
                     TFontStyles Styles);
// "tacenter", "taleftjustify"; any other word is right-justified; missing is centred.
TAlignment ReadAlignment(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident);
void WriteAlignment(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
                    TAlignment Value);
// The number of entries an indexed list's count key stands for: the count, cut down to one more than
// the highest entry key (ItemPrefix + n) present, so that a damaged or hostile count costs nothing.
// Missing keys inside that range still count (they read as empty entries).
int ListCount(TCustomIniFile* IniFile, const std::string& Section, const std::string& CountKey,
              const std::string& ItemPrefix);
// A line list: the count under Ident + "linecount", line n under Ident + "line" + n. The reader
// appends to Strings without clearing it.
void ReadStrings(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
                 TStrings* Strings);
void WriteStrings(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
                  TStrings* Strings);
// An indexed list: the count under Ident + "count", line n under the key n itself.
void ReadStrings1(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
                  TStrings* Strings);
void WriteStrings1(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
                   TStrings* Strings);

// The stretch, morph and inactive-effect words.
TspStretchType ReadStretchType(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident);
void WriteStretchType(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
                      TspStretchType Value);
TMorphKind ReadMorphKind(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident);
void WriteMorphKind(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
                    TMorphKind Value);
TspInActiveEffect ReadInActiveEffect(TCustomIniFile* IniFile, const std::string& Section,
                                     const std::string& Ident);
void WriteInActiveEffect(TCustomIniFile* IniFile, const std::string& Section, const std::string& Ident,
                         TspInActiveEffect Value);

// ---- rectangle text forms and tokens --------------------------------------------------------------

// Comma-separated fields; in each field the digits and a minus sign before them count, anything else
// (blanks, brackets, letters) is dropped. A field without digits, or fewer than four fields (two for a
// point), raises EConvertError. Fields beyond the fourth (second) are ignored.
TRect GetRect(const std::string& S);
TPoint GetPoint(const std::string& S);
// The text WriteRect writes.
std::string SetRect(const TRect& R);
std::string SetPoint(const TPoint& P);
// "(l,t,r,b)".
std::string RectToString(const TRect& R);
// Four tokens (GetToken) converted to Left, Top, Right, Bottom; (0, 0, 0, 0) when one is no number.
TRect StringToRect(const std::string& S);

using TTokenSeparators = std::bitset<256>;
// Removes the next token and its separator from S and returns the token; both the token and the rest
// are trimmed. The default separators are " ", "(", ")", ",", ":", ";" and "=".
std::string GetToken(std::string& S);
std::string GetToken(std::string& S, const std::string& Separators);
std::string GetToken(std::string& S, const TTokenSeparators& Separators);

// ---- strings in streams ---------------------------------------------------------------------------

// A signed 32-bit integer, little-endian.
void WriteInt32(TStream* Stream, std::int32_t Value);
std::int32_t ReadInt32(TStream* Stream);
// A 4-byte little-endian length, then the bytes.
void WriteString(TStream* Stream, const std::string& S);
void WriteStringToStream(const std::string& S, TStream* Stream);
// Raises EReadError when the length is negative or more than the stream still holds.
std::string ReadString(TStream* Stream);
void ReadStringFromStream(std::string& S, TStream* Stream);

// ---- platform version and features ----------------------------------------------------------------

struct TspOsVersion {
    int Major = 0;
    int Minor = 0;
};
// The version this platform answers with: one that has layered windows, window alpha and glows.
TspOsVersion PlatformOsVersion();
void GetWindowsVersion(int& Major, int& Minor);
bool IsVistaOs(TspOsVersion V);
bool Is9XOS(TspOsVersion V);
bool CheckWXP(TspOsVersion V);
bool CheckW2KWXP(TspOsVersion V);
inline bool IsVistaOs() {
    return IsVistaOs(PlatformOsVersion());
}
inline bool Is9XOS() {
    return Is9XOS(PlatformOsVersion());
}
inline bool CheckWXP() {
    return CheckWXP(PlatformOsVersion());
}
inline bool CheckW2KWXP() {
    return CheckW2KWXP(PlatformOsVersion());
}
// The transparent block copy was found at start-up (TransparentBltFunc).
bool IsMsImg();
// Whether the processor has the MMX instructions; EMMS has nothing to reset on this platform.
bool HasMMX();
void EMMS();

// Each channel of the colour (system colours resolved) lowered by Percent of itself.
TColor Darker(TColor Color, unsigned char Percent);

// ---- JPEG pictures --------------------------------------------------------------------------------

// True when ".jpg" or ".jpeg" occurs in the name, with case.
bool IsJpegFile(const std::string& FileName);
// The bitmap takes the picture's size and its pixels as a 24-bit image.
void LoadFromJpegFile(TBitmap* Bitmap, const std::string& FileName);
void LoadFromJpegStream(TBitmap* Bitmap, TStream* Stream);

// ---- drawing ----------------------------------------------------------------------------------------
#include "skin/model/SPSystem.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinRegion.h"
#include "skin/model/SkinText.h"
