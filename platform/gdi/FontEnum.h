// Font-family enumeration: the families a DC can draw with, for font pickers and size lists.
//
// The list holds every installed scalable family and the face names the font engine maps to
// installed faces ("Tahoma", "Arial", "MS Sans Serif", ...), sorted and unique without regard to
// case, so a name picked from it can be passed back to CreateFont. Every face is reported as a
// TrueType face: the font engine only serves scalable faces.
#pragma once

#include "platform/gdi/Font.h"
#include "platform/gdi/Types.h"

namespace win {

constexpr int LF_FULLFACESIZE = 64;

// A family's face as the enumeration reports it. The callback's LOGFONT pointer points at
// elfLogFont of one of these.
struct ENUMLOGFONT {
    LOGFONT elfLogFont;
    char elfFullName[LF_FULLFACESIZE] = {};
    char elfStyle[LF_FACESIZE] = {};
};
using ENUMLOGFONTA = ENUMLOGFONT;

// ntmFlags bits.
constexpr DWORD NTM_ITALIC = 0x00000001;
constexpr DWORD NTM_BOLD = 0x00000020;
constexpr DWORD NTM_REGULAR = 0x00000040;

// The metrics of an enumerated face. The callback's TEXTMETRIC pointer is the base of one of these,
// so a callback may static_cast it back.
struct NEWTEXTMETRIC : TEXTMETRIC {
    DWORD ntmFlags = 0;
    UINT ntmSizeEM = 0;     // character height in pixels
    UINT ntmCellHeight = 0; // cell height in pixels
    UINT ntmAvgWidth = 0;
};
using NEWTEXTMETRICA = NEWTEXTMETRIC;

// Font-type bits passed to the callback.
constexpr DWORD RASTER_FONTTYPE = 0x0001;
constexpr DWORD DEVICE_FONTTYPE = 0x0002;
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

// Called once per family or face; returning 0 stops the enumeration.
using FONTENUMPROC = int (*)(const LOGFONT* logFont, const TEXTMETRIC* metrics, DWORD fontType, LPARAM data);

// With family null: one call per family, describing its regular face. With a family name (compared
// without regard to case): one call per face (weight and slant) of that family, lightest first,
// upright before italic. Every face is described at the cell height (lfHeight) that gives it the
// default GUI font's character height, 8 points on a 96-dpi screen, whatever its design; a font made
// from the description has the metrics described. Returns the last callback's value; 1 when no
// family matched; 0 for an invalid DC or a null callback.
int EnumFontFamilies(HDC dc, const char* family, FONTENUMPROC proc, LPARAM data);
inline int EnumFontFamiliesA(HDC dc, const char* family, FONTENUMPROC proc, LPARAM data) {
    return EnumFontFamilies(dc, family, proc, data);
}

} // namespace win
