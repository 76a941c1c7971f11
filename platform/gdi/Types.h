// Structures, handle types and constants of the drawing interface, as the system code names them.
#pragma once

#include <cstdint>

namespace win {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned int;
using BOOL = int;
using COLORREF = DWORD;       // 0x00BBGGRR
using LPARAM = std::intptr_t; // a caller's value passed through to its callback

// BOOL is a plain int, so a function may report success with a nonzero value other than 1; test a
// result against FALSE or for truth rather than comparing it with TRUE.
constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

// Handles are opaque values checked against the object table on every use, so a stale handle is
// refused instead of touching freed memory. Distinct tag types keep a pen from passing as a brush.
struct HGDIOBJ__;
// The tag structs are only declared here, so a handle can be copied, compared and tested for null,
// but code that tries to dereference one doesn't compile.
struct HDC__;
struct HBITMAP__;
struct HPEN__;
struct HBRUSH__;
struct HFONT__;
struct HRGN__;
struct HPALETTE__;
using HGDIOBJ = HGDIOBJ__*;
using HDC = HDC__*;
using HBITMAP = HBITMAP__*;
using HPEN = HPEN__*;
using HBRUSH = HBRUSH__*;
using HFONT = HFONT__*;
using HRGN = HRGN__*;
using HPALETTE = HPALETTE__*;

// The tag types are unrelated to each other, so no handle converts to HGDIOBJ by itself; the cast
// changes the static type and keeps the value.
template <class H> inline HGDIOBJ ToObject(H h) {
    return reinterpret_cast<HGDIOBJ>(h);
}
// The caller names H and nothing here checks it: FromObject<HBRUSH> of a pen's handle compiles, so
// find out the object's kind first.
template <class H> inline H FromObject(HGDIOBJ h) {
    return reinterpret_cast<H>(h);
}

struct POINT {
    LONG x = 0;
    LONG y = 0;
};
struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};
// By GDI convention right and bottom lie just outside the rectangle, so a width is right - left
// with no +1: {10, 10, 30, 20} is 20 wide and 10 high.
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};
inline bool operator==(const POINT& a, const POINT& b) {
    return a.x == b.x && a.y == b.y;
}
inline bool operator==(const SIZE& a, const SIZE& b) {
    return a.cx == b.cx && a.cy == b.cy;
}
// Compares coordinates, not areas: the empty rectangles {0, 0, 0, 0} and {5, 5, 5, 5} are
// different here.
inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

BOOL SetRect(RECT* r, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* r);
BOOL CopyRect(RECT* dst, const RECT* src);
BOOL OffsetRect(RECT* r, int dx, int dy);
BOOL InflateRect(RECT* r, int dx, int dy);
// Both return FALSE and an empty result when nothing remains.
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b);
// The result is a single RECT, so it can't express every difference: cutting a corner off a leaves
// an L shape that no rectangle describes.
BOOL SubtractRect(RECT* dst, const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* r, POINT p);
BOOL IsRectEmpty(const RECT* r);
BOOL EqualRect(const RECT* a, const RECT* b);

// ---- bitmaps -------------------------------------------------------------------------------------
struct RGBQUAD {
    // Blue comes first in memory, the reverse of COLORREF, so converting between the two swaps red
    // and blue. Pure red is the COLORREF 0x000000FF, but as an RGBQUAD read as a little-endian
    // DWORD it is 0x00FF0000.
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
};
struct BITMAPINFOHEADER { // 40 bytes
    DWORD biSize = 40;
    LONG biWidth = 0;
    LONG biHeight = 0; // negative = top-down rows
    WORD biPlanes = 1;
    // DIB rows are padded to a multiple of 4 bytes, so a row takes (biWidth * biBitCount + 31) /
    // 32 * 4 bytes: 3 pixels of 24 bits need 9 bytes and occupy 12.
    WORD biBitCount = 0;
    DWORD biCompression = 0;
    // May stay 0 for BI_RGB, where the size follows from the row length and the height.
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    // Zero stands for the full table at 8 bits or fewer, so 0 with biBitCount 8 means 256 entries,
    // not none.
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};
// The header is exchanged as raw bytes, so its layout must be exact: nine 4-byte fields make 36,
// and the two WORDs side by side fill the remaining 4 without padding.
static_assert(sizeof(BITMAPINFOHEADER) == 40);
// The colour table follows the header; bmiColors is declared with 256 entries so that a caller may
// fill any palette in place.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // With all 256 entries the structure takes 40 + 256 * 4 = 1064 bytes. A header with a shorter
    // table may sit in a smaller buffer, so work out its size from the number of entries rather
    // than from sizeof(BITMAPINFO).
    RGBQUAD bmiColors[256];
};
struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    // The distance in bytes from one row to the next, padding included; step through rows with
    // this, not with bmWidth times the pixel size.
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 0;
    void* bmBits = nullptr;
};
struct DIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    // The red, green and blue masks, which matter for BI_BITFIELDS pixels.
    DWORD dsBitfields[3] = {0, 0, 0};
    void* dshSection = nullptr;
    DWORD dsOffset = 0;
};
constexpr DWORD BI_RGB = 0;
// With a 40-byte header, three DWORD colour masks follow it in place of the first colour table
// entries, so in a BITMAPINFO they are read from the start of bmiColors.
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;
// The colour table then holds 16-bit indexes into the DC's palette instead of RGBQUADs, so its
// entries are 2 bytes long, not 4.
constexpr UINT DIB_PAL_COLORS = 1;

// ---- alpha blending ------------------------------------------------------------------------------
struct BLENDFUNCTION {
    BYTE BlendOp = 0;
    BYTE BlendFlags = 0;
    // 255 leaves the source at full strength; together with AlphaFormat 0 the defaults describe a
    // plain opaque copy.
    BYTE SourceConstantAlpha = 255;
    BYTE AlphaFormat = 0;
};
constexpr BYTE AC_SRC_OVER = 0;
// The source's colours must already be multiplied by their alpha: half-transparent white is stored
// as 128, 128, 128 with alpha 128, not as 255, 255, 255.
constexpr BYTE AC_SRC_ALPHA = 1;

// ---- logical objects -----------------------------------------------------------------------------
constexpr int LF_FACESIZE = 32;
struct LOGFONT {
    // The sign chooses the measure: negative asks for a character height, positive for a cell
    // height that includes the internal leading, and 0 for a default. 9 points at 96 dots per inch
    // is -(9 * 96 / 72) = -12.
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    // In tenths of a degree, counterclockwise: 900 makes the line run upwards.
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    // The terminating zero needs one of the 32 places, which leaves 31 bytes for the name; a name
    // in a multi-byte encoding has room for fewer characters.
    char lfFaceName[LF_FACESIZE] = {};
};
using LOGFONTA = LOGFONT;
struct LOGPEN {
    UINT lopnStyle = 0;
    // A POINT of which x alone gives the width; y is ignored.
    POINT lopnWidth;
    COLORREF lopnColor = 0;
};
struct LOGBRUSH {
    UINT lbStyle = 0;
    COLORREF lbColor = 0;
    // An integer as wide as a pointer, because handles are pointers here and a 32-bit field would
    // cut them on a 64-bit platform.
    std::uintptr_t lbHatch = 0; // hatch style, or the pattern bitmap's handle for BS_PATTERN
};
struct EXTLOGPEN {
    DWORD elpPenStyle = 0;
    DWORD elpWidth = 0;
    UINT elpBrushStyle = 0;
    COLORREF elpColor = 0;
    std::uintptr_t elpHatch = 0;
    DWORD elpNumEntries = 0;
};

// ---- region data ---------------------------------------------------------------------------------
struct RGNDATAHEADER { // 32 bytes
    DWORD dwSize = 32;
    // The value of RDH_RECTANGLES, written as a number because that constant is declared further
    // down.
    DWORD iType = 1;
    DWORD nCount = 0;
    DWORD nRgnSize = 0;
    RECT rcBound;
};
// Four DWORDs and a 16-byte RECT make 32, so the rectangles begin at offset 32 of RGNDATA; a
// change of size would shift every one of them.
static_assert(sizeof(RGNDATAHEADER) == 32);
// The rectangles (16 bytes each) follow the header in Buffer.
struct RGNDATA {
    RGNDATAHEADER rdh;
    // Marks where the rectangles start rather than how many fit. Allocate 32 + 16 * nCount bytes,
    // 80 for three rectangles; sizeof(RGNDATA) is 36 because of alignment and fits none.
    char Buffer[1];
};
constexpr DWORD RDH_RECTANGLES = 1;

// ---- object types --------------------------------------------------------------------------------
constexpr DWORD OBJ_PEN = 1;
constexpr DWORD OBJ_BRUSH = 2;
// A memory DC has a type of its own, OBJ_MEMDC, so a test for "some DC" must accept both values;
// OBJ_PEN and OBJ_EXTPEN divide pens in the same way.
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_PAL = 5;
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_BITMAP = 7;
constexpr DWORD OBJ_REGION = 8;
constexpr DWORD OBJ_MEMDC = 10;
constexpr DWORD OBJ_EXTPEN = 11;

// ---- stock objects -------------------------------------------------------------------------------
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int DEFAULT_PALETTE = 15;
constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int DEFAULT_GUI_FONT = 17;
// DC_BRUSH and DC_PEN have no fixed colour: they paint with the one currently set in the DC they
// are selected into.
constexpr int DC_BRUSH = 18;
constexpr int DC_PEN = 19;

// ---- raster operations (ternary: bits 16..23 index the result over pattern, source, destination) --
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
// An operation ignores the source when the table doesn't change with the source bit, that is when
// ((code >> 2) ^ code) & 0x33 is 0: true for 0xF0 here, but not for PATPAINT, whose 0xFB needs a
// source in spite of its name.
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;
// This and CAPTUREBLT are flags above the table index, to be combined with an operation by OR;
// mask them off before comparing a value with a constant such as SRCCOPY.
constexpr DWORD NOMIRRORBITMAP = 0x80000000;
constexpr DWORD CAPTUREBLT = 0x40000000;

// ---- pen mixes -----------------------------------------------------------------------------------
constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

// ---- pens ----------------------------------------------------------------------------------------
constexpr UINT PS_SOLID = 0;
constexpr UINT PS_DASH = 1;
constexpr UINT PS_DOT = 2;
constexpr UINT PS_DASHDOT = 3;
constexpr UINT PS_DASHDOTDOT = 4;
constexpr UINT PS_NULL = 5;
constexpr UINT PS_INSIDEFRAME = 6;
constexpr UINT PS_USERSTYLE = 7;
constexpr UINT PS_ALTERNATE = 8;
// A pen style packs four fields, and the first choice in each is 0, so it can't be tested with a
// single AND. Mask the field and compare: 0x00010201 is geometric, with a flat cap (&
// PS_ENDCAP_MASK gives 0x200) and dashes (& PS_STYLE_MASK gives 1).
constexpr UINT PS_STYLE_MASK = 0x0000000F;
constexpr UINT PS_ENDCAP_ROUND = 0x00000000;
constexpr UINT PS_ENDCAP_SQUARE = 0x00000100;
constexpr UINT PS_ENDCAP_FLAT = 0x00000200;
constexpr UINT PS_ENDCAP_MASK = 0x00000F00;
constexpr UINT PS_JOIN_ROUND = 0x00000000;
constexpr UINT PS_JOIN_BEVEL = 0x00001000;
constexpr UINT PS_JOIN_MITER = 0x00002000;
constexpr UINT PS_JOIN_MASK = 0x0000F000;
constexpr UINT PS_COSMETIC = 0x00000000;
constexpr UINT PS_GEOMETRIC = 0x00010000;
constexpr UINT PS_TYPE_MASK = 0x000F0000;

// ---- brushes -------------------------------------------------------------------------------------
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
// An alias with the same value as BS_NULL, so a switch can't have a case for both.
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr UINT BS_PATTERN = 3;
constexpr UINT BS_DIBPATTERN = 5;
constexpr UINT BS_PATTERN8X8 = 7;
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

// ---- background, fill, stretch modes ------------------------------------------------------------
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
// These modes share small numbers, ALTERNATE with TRANSPARENT and WINDING with OPAQUE, and all are
// plain ints, so the compiler won't notice one passed for another.
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;
constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
constexpr int STRETCH_ORSCANS = WHITEONBLACK;
constexpr int STRETCH_DELETESCANS = COLORONCOLOR;
constexpr int STRETCH_HALFTONE = HALFTONE;
constexpr int AD_COUNTERCLOCKWISE = 1;
constexpr int AD_CLOCKWISE = 2;
constexpr int MM_TEXT = 1;
// Its top byte is set, while a colour of the form 0x00BBGGRR has 0 there, so it can't be mistaken
// for white, 0x00FFFFFF.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// ---- regions -------------------------------------------------------------------------------------
constexpr int RGN_ERROR = 0;
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
// The combine modes overlap the region kinds above: RGN_AND is 1 like NULLREGION. One goes into a
// combine call and the other comes out, so don't compare across the two sets.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// ---- device capabilities -------------------------------------------------------------------------
constexpr int DRIVERVERSION = 0;
constexpr int TECHNOLOGY = 2;
// HORZSIZE and VERTSIZE ask for millimetres, HORZRES and VERTRES for pixels.
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMBRUSHES = 16;
constexpr int NUMPENS = 18;
constexpr int NUMFONTS = 22;
constexpr int NUMCOLORS = 24;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int COLORRES = 108;
constexpr int DESKTOPVERTRES = 117;
constexpr int DESKTOPHORZRES = 118;
// An answer to TECHNOLOGY, not a DrawText flag despite its prefix; its value 1 equals DT_CENTER.
// The RC_ values below are bits of the RASTERCAPS answer.
constexpr int DT_RASDISPLAY = 1;
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_BITMAP64 = 0x0008;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_DIBTODEV = 0x0200;
constexpr int RC_STRETCHBLT = 0x0800;
constexpr int RC_STRETCHDIB = 0x2000;

// ---- DrawText ------------------------------------------------------------------------------------
constexpr UINT DT_TOP = 0x00000000;
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
constexpr UINT DT_VCENTER = 0x00000004;
constexpr UINT DT_BOTTOM = 0x00000008;
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_EXPANDTABS = 0x00000040;
// With this flag bits 8 to 15 of the format carry the tab width and cover the flags from DT_NOCLIP
// to DT_END_ELLIPSIS. A width of 4 is 0x400, the same bit as DT_CALCRECT, so those bits must not
// be read as flags then.
constexpr UINT DT_TABSTOP = 0x00000080;
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_EXTERNALLEADING = 0x00000200;
constexpr UINT DT_CALCRECT = 0x00000400;
constexpr UINT DT_NOPREFIX = 0x00000800;
constexpr UINT DT_INTERNAL = 0x00001000;
constexpr UINT DT_EDITCONTROL = 0x00002000;
constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
constexpr UINT DT_END_ELLIPSIS = 0x00008000;
// The shortened text is written back into the caller's buffer, which must therefore be writable.
constexpr UINT DT_MODIFYSTRING = 0x00010000;
constexpr UINT DT_RTLREADING = 0x00020000;
constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
constexpr UINT DT_NOFULLWIDTHCHARBREAK = 0x00080000;
constexpr UINT DT_HIDEPREFIX = 0x00100000;
constexpr UINT DT_PREFIXONLY = 0x00200000;

// ---- text alignment and ExtTextOut ---------------------------------------------------------------
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
// Not a bit of its own: 6 contains TA_RIGHT's 2, just as TA_BASELINE's 24 contains TA_BOTTOM's 8.
// Mask with TA_CENTER or TA_BASELINE and compare the whole result, or centred text is taken for
// right-aligned.
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
constexpr UINT TA_RTLREADING = 256;
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;
constexpr UINT ETO_RTLREADING = 0x0080;

// ---- DrawEdge ------------------------------------------------------------------------------------
constexpr UINT BDR_RAISEDOUTER = 0x0001;
constexpr UINT BDR_SUNKENOUTER = 0x0002;
constexpr UINT BDR_RAISEDINNER = 0x0004;
constexpr UINT BDR_SUNKENINNER = 0x0008;
constexpr UINT BDR_OUTER = 0x0003;
constexpr UINT BDR_INNER = 0x000C;
constexpr UINT BDR_RAISED = 0x0005;
constexpr UINT BDR_SUNKEN = 0x000A;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
// The edges pair an outer with an inner line: opposite kinds give a groove here (2 | 4 = 6) and a
// ridge in EDGE_BUMP (1 | 8 = 9).
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x0001;
constexpr UINT BF_TOP = 0x0002;
constexpr UINT BF_RIGHT = 0x0004;
constexpr UINT BF_BOTTOM = 0x0008;
constexpr UINT BF_TOPLEFT = BF_TOP | BF_LEFT;
constexpr UINT BF_TOPRIGHT = BF_TOP | BF_RIGHT;
constexpr UINT BF_BOTTOMLEFT = BF_BOTTOM | BF_LEFT;
constexpr UINT BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr UINT BF_DIAGONAL = 0x0010;
// Beside BF_DIAGONAL the side bits name the corner where the line ends instead of sides to draw,
// so check for BF_DIAGONAL before reading them.
constexpr UINT BF_DIAGONAL_ENDTOPRIGHT = BF_DIAGONAL | BF_TOP | BF_RIGHT;
constexpr UINT BF_DIAGONAL_ENDTOPLEFT = BF_DIAGONAL | BF_TOP | BF_LEFT;
constexpr UINT BF_DIAGONAL_ENDBOTTOMLEFT = BF_DIAGONAL | BF_BOTTOM | BF_LEFT;
constexpr UINT BF_DIAGONAL_ENDBOTTOMRIGHT = BF_DIAGONAL | BF_BOTTOM | BF_RIGHT;
constexpr UINT BF_MIDDLE = 0x0800;
constexpr UINT BF_SOFT = 0x1000;
constexpr UINT BF_ADJUST = 0x2000;
constexpr UINT BF_FLAT = 0x4000;
constexpr UINT BF_MONO = 0x8000;

// ---- DrawFrameControl ----------------------------------------------------------------------------
constexpr UINT DFC_CAPTION = 1;
constexpr UINT DFC_MENU = 2;
constexpr UINT DFC_SCROLL = 3;
constexpr UINT DFC_BUTTON = 4;
// The low values have a meaning only together with their DFC_ kind: 1 is a minimize button, a
// check mark, a down arrow or a radio image. Many are numbers rather than bits;
// DFCS_SCROLLCOMBOBOX, 5, contains DFCS_SCROLLDOWN's 1.
constexpr UINT DFCS_CAPTIONCLOSE = 0x0000;
constexpr UINT DFCS_CAPTIONMIN = 0x0001;
constexpr UINT DFCS_CAPTIONMAX = 0x0002;
constexpr UINT DFCS_CAPTIONRESTORE = 0x0003;
constexpr UINT DFCS_CAPTIONHELP = 0x0004;
constexpr UINT DFCS_MENUARROW = 0x0000;
constexpr UINT DFCS_MENUCHECK = 0x0001;
constexpr UINT DFCS_MENUBULLET = 0x0002;
constexpr UINT DFCS_MENUARROWRIGHT = 0x0004;
constexpr UINT DFCS_SCROLLUP = 0x0000;
constexpr UINT DFCS_SCROLLDOWN = 0x0001;
constexpr UINT DFCS_SCROLLLEFT = 0x0002;
constexpr UINT DFCS_SCROLLRIGHT = 0x0003;
constexpr UINT DFCS_SCROLLCOMBOBOX = 0x0005;
constexpr UINT DFCS_SCROLLSIZEGRIP = 0x0008;
constexpr UINT DFCS_SCROLLSIZEGRIPRIGHT = 0x0010;
constexpr UINT DFCS_BUTTONCHECK = 0x0000;
constexpr UINT DFCS_BUTTONRADIOIMAGE = 0x0001;
constexpr UINT DFCS_BUTTONRADIOMASK = 0x0002;
constexpr UINT DFCS_BUTTONRADIO = 0x0004;
constexpr UINT DFCS_BUTTON3STATE = 0x0008;
constexpr UINT DFCS_BUTTONPUSH = 0x0010;
// From here on the values are separate bits that may be added to the kind's own number.
constexpr UINT DFCS_INACTIVE = 0x0100;
constexpr UINT DFCS_PUSHED = 0x0200;
constexpr UINT DFCS_CHECKED = 0x0400;
constexpr UINT DFCS_TRANSPARENT = 0x0800;
constexpr UINT DFCS_HOT = 0x1000;
constexpr UINT DFCS_ADJUSTRECT = 0x2000;
constexpr UINT DFCS_FLAT = 0x4000;
constexpr UINT DFCS_MONO = 0x8000;

} // namespace win
