#pragma once
// What the font and colour pickers (combo boxes and list boxes alike) share: the font families a
// device offers through a filter, the point sizes of one family, the named colours by group, the
// custom colour's item, the drawing of a font or colour item, and the way to the skinned colour
// dialog, which a higher layer installs.

#include "platform/core/Set.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/FontEnum.h"
#include "platform/gdi/GraphicsTypes.h"

#include <cstdint>
#include <functional>
#include <string>

class TCanvas;
class TObject;
class TStrings;
class TspSkinData;

// ---- fonts -----------------------------------------------------------------------------------------

enum TspFontDevice { fdScreen, fdPrinter, fdBoth };
enum TspFontListOption {
    foAnsiOnly,
    foTrueTypeOnly,
    foFixedPitchOnly,
    foNoOEMFonts,
    foOEMFontsOnly,
    foScalableOnly,
    foNoSymbolFonts
};
using TspFontListOptions = TSet<TspFontListOption>;

// An item's data beside a family's font-type bits: its character set is not the symbol set.
constexpr std::intptr_t kFontNotSymbol = 256;

// Whether a family passes every option of the filter.
bool FontPassesOptions(TspFontListOptions Options, const win::LOGFONT& Font, win::DWORD FontType);

// The enumeration the pickers call; tests put a recording one in its place.
using TspEnumFontFamilies = int (*)(win::HDC, const char*, win::FONTENUMPROC, win::LPARAM);
TspEnumFontFamilies& FontFamilyEnumerator();

// Adds the families of the device that pass the filter and are not listed yet (names compared without
// regard to case), each with its font-type bits (plus kFontNotSymbol) as its object. Without a printer
// its part is left out.
void AddFontFamilies(TStrings* Items, TspFontDevice Device, TspFontListOptions Options);

// The point sizes of one family for a screen of PixelsPerInch: the fixed list for a scalable face,
// else each face's size in ascending order without repeats.
void AddFontSizes(TStrings* Items, const std::string& FontName, int PixelsPerInch);

// A family's item in R: the scalable sign, then its name in its own face. A list box clips the text.
void DrawFontItem(TCanvas* C, const TRect& R, const std::string& Name, std::intptr_t Data, bool Clipped);

// ---- colours ---------------------------------------------------------------------------------------

enum TspColorBoxStyleItem {
    spcbStandardColors,
    spcbExtendedColors,
    spcbSystemColors,
    spcbIncludeNone,
    spcbIncludeDefault,
    spcbCustomColor,
    spcbPrettyNames
};
using TspColorBoxStyle = TSet<TspColorBoxStyleItem>;
inline const TspColorBoxStyle kDefaultColorBoxStyle{spcbStandardColors, spcbExtendedColors, spcbSystemColors};

// What Selected reads with no item current.
constexpr TColor kNoColor = static_cast<TColor>(0xFF000000);

// "clMoneyGreen" -> "Money Green", "cl3DDkShadow" -> "3 D Dk Shadow".
std::string PrettyColorName(const std::string& Ident);
// A style lists something (and enables its control) when it names a group or the custom colour.
bool ColorStyleLists(TspColorBoxStyle Style);
// The custom item's text: the skin's resource string, else the library's own.
std::string CustomColorText(TspSkinData* Skin);

TObject* ColorObject(TColor Colour);
TColor ItemColor(const TStrings* Items, int Index);
// Fills Items with the colours of the style's groups (clNone and clDefault only among the system
// colours and when asked for), in the table's order or alphabetically; the custom item goes first
// and keeps the colour it had.
void FillColorItems(TStrings* Items, TspColorBoxStyle Style, bool Sorted, const std::string& CustomText);
// The item Selected = Colour makes current: the first of that colour, else the custom item taking
// the colour (never kNoColor), else -1.
int ColorItemFor(TStrings* Items, TspColorBoxStyle Style, TColor Colour);

// A colour item in R: its swatch Inset pixels in (a square of the item's height with its name, the
// whole item without), then the name. A list box clips the text.
void DrawColorItem(TCanvas* C, const TRect& R, TColor Colour, const std::string& Name, bool ShowNames,
                   int Inset, bool Clipped);

// Runs the skinned colour dialog on Colour with the skin given; true with the chosen colour in Colour
// when the user accepted. Empty until the dialog's library installs itself.
using TspColorDialogRun = std::function<bool(TspSkinData* Skin, TColor& Colour)>;
TspColorDialogRun& SkinColorDialog();
// Offers the custom item's colour (the first item's) to the dialog and takes the one chosen; false
// when the dialog was cancelled or is not there.
bool PickCustomItemColor(TStrings* Items, TspSkinData* Skin);
