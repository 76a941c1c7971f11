/*
 * Supplies the font and colour pickers with their items, lookups and item drawing. Font functions
 * run a GDI enumeration whose callbacks receive a scan record through the LPARAM and add to its
 * list. Colour functions keep a colour in the item's object pointer, written by ColorObject and
 * read by ItemColor. A custom item sits at index 0, and filling, lookup and the dialog all count
 * on that. The enumerator and the colour dialog are function statics returned by reference, so
 * assigning to the result installs another.
 */
#include "skin/boxes/SkinPickers.h"

#include "platform/core/Strings.h"
#include "platform/core/Text.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Graphics.h"
#include "platform/gui/Printers.h"
#include "platform/win/Paint.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinText.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr const char* kCustomColorKey = "CUSTOMCOLOR";
constexpr const char* kCustomColorText = "Custom...";
constexpr const char* kScalableSizes[] = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                          "20", "22", "24", "26", "28", "36", "48", "72"};
constexpr int kPointsPerInch = 72;
constexpr int kStandardEnd = 16; // the table's groups: standard 0..15, extended 16..19, system after
constexpr int kExtendedEnd = 20;
constexpr TColor kTrueTypeShade = 0x808080;
constexpr int kTrueTypeSignRise = 7;  // the sign's top above the item's middle
constexpr int kTrueTypeSignShift = 4; // the black T is this far right and down of the grey one
constexpr int kFontTextIndent = 15;
constexpr int kFieldTextIndent = 5;
constexpr int kFieldTextRightMargin = 2;

struct TFamilyScan {
    TStrings* Items;
    TspFontListOptions Options;
};

int AddFamily(const win::LOGFONT* Font, const win::TEXTMETRIC*, win::DWORD FontType, win::LPARAM Data) {
    auto* Scan = reinterpret_cast<TFamilyScan*>(Data);
    const std::string Name = Font->lfFaceName;
    // Returning 1 goes on to the next family; a rejected or repeated one is just passed over.
    if (!FontPassesOptions(Scan->Options, *Font, FontType)) return 1;
    for (int I = 0; I < Scan->Items->Count(); ++I)
        if (SameText(Scan->Items->Get(I), Name)) return 1;
    std::intptr_t Value = FontType;
    // The GDI font-type bits are 1, 2 and 4, so the sum keeps them readable: a TrueType family is
    // stored as 260, or as 4 if it is a symbol font.
    if (Font->lfCharSet != win::SYMBOL_CHARSET) Value += kFontNotSymbol;
    Scan->Items->AddObject(Name, reinterpret_cast<TObject*>(Value));
    return 1;
}

struct TSizeScan {
    TStrings* Items;
    int PixelsPerInch;
};

int AddSize(const win::LOGFONT* Font, const win::TEXTMETRIC* Metrics, win::DWORD FontType, win::LPARAM Data) {
    auto* Scan = reinterpret_cast<TSizeScan*>(Data);
    if (FontType & win::TRUETYPE_FONTTYPE) {
        for (const char* S : kScalableSizes)
            Scan->Items->Add(S);
        // Stops the enumeration, as another face of the family would add the whole list again.
        return 0;
    }
    // Points from the character height without internal leading. Height 16 with leading 3 at 96
    // pixels per inch gives 13 * 72 / 96 = 9.75, listed as 10. The max prevents a division by
    // zero.
    const double Points = double(Font->lfHeight - Metrics->tmInternalLeading) * kPointsPerInch /
                          std::max(1, Scan->PixelsPerInch);
    const int Size = static_cast<int>(std::nearbyint(Points));
    int At = 0;
    // Finds the first larger size, so that inserting before it keeps the ascending order; a size
    // already there ends the search. Adding 10 to 8 and 12 stops at index 1 and gives 8, 10, 12.
    for (; At < Scan->Items->Count(); ++At) {
        const int Listed = StrToIntDef(Scan->Items->Get(At), 0);
        if (Listed == Size) return 1;
        if (Listed > Size) break;
    }
    Scan->Items->Insert(At, std::to_string(Size));
    return 1;
}

// One T of the scalable sign with its top-left corner at (X, Y).
void DrawT(TCanvas* C, int X, int Y) {
    const auto Line = [C](int X1, int Y1, int X2, int Y2) {
        C->MoveTo(X1, Y1);
        C->LineTo(X2, Y2);
    };
    C->MoveTo(X, Y);
    C->LineTo(X + 7, Y);
    C->LineTo(X + 7, Y + 3);
    Line(X, Y, X, Y + 3);
    Line(X + 1, Y, X + 1, Y + 1);
    Line(X + 6, Y, X + 6, Y + 1);
    Line(X + 3, Y, X + 3, Y + 8);
    Line(X + 4, Y, X + 4, Y + 8);
    Line(X + 2, Y + 8, X + 6, Y + 8);
}

} // namespace

// ---- fonts -----------------------------------------------------------------------------------------

bool FontPassesOptions(TspFontListOptions Options, const win::LOGFONT& Font, win::DWORD FontType) {
    // An empty filter passes every family. The tests add up, so foNoOEMFonts together with
    // foOEMFontsOnly passes none. foScalableOnly refuses only raster fonts, which leaves it wider
    // than foTrueTypeOnly.
    const auto Set = Font.lfCharSet;
    if (Options.Contains(foAnsiOnly) && Set != win::ANSI_CHARSET) return false;
    if (Options.Contains(foTrueTypeOnly) && !(FontType & win::TRUETYPE_FONTTYPE)) return false;
    if (Options.Contains(foFixedPitchOnly) && !(Font.lfPitchAndFamily & win::FIXED_PITCH)) return false;
    if (Options.Contains(foNoOEMFonts) && Set == win::OEM_CHARSET) return false;
    if (Options.Contains(foOEMFontsOnly) && Set != win::OEM_CHARSET) return false;
    if (Options.Contains(foScalableOnly) && (FontType & win::RASTER_FONTTYPE)) return false;
    if (Options.Contains(foNoSymbolFonts) && Set == win::SYMBOL_CHARSET) return false;
    return true;
}

TspEnumFontFamilies& FontFamilyEnumerator() {
    static TspEnumFontFamilies Enumerator = &win::EnumFontFamilies;
    return Enumerator;
}

void AddFontFamilies(TStrings* Items, TspFontDevice Device, TspFontListOptions Options) {
    TFamilyScan Scan{Items, Options};
    const auto Data = reinterpret_cast<win::LPARAM>(&Scan);
    // Adds to what Items already holds, so a refill has to clear it first. For fdBoth the screen
    // goes first, and a family both devices have keeps the screen's type bits.
    Items->BeginUpdate();
    if (Device == fdScreen || Device == fdBoth) {
        win::HDC DC = win::GetDC(nullptr);
        FontFamilyEnumerator()(DC, nullptr, &AddFamily, Data);
        win::ReleaseDC(nullptr, DC);
    }
    if (Device == fdPrinter || Device == fdBoth) {
        // No printer: its families are simply not there.
        try {
            FontFamilyEnumerator()(Printer()->Handle(), nullptr, &AddFamily, Data);
        } catch (const EPrinter&) {
        }
    }
    Items->EndUpdate();
}

void AddFontSizes(TStrings* Items, const std::string& FontName, int PixelsPerInch) {
    TSizeScan Scan{Items, PixelsPerInch};
    win::HDC DC = win::GetDC(nullptr);
    // Naming the family makes GDI report its faces one by one rather than one entry per family.
    FontFamilyEnumerator()(DC, FontName.c_str(), &AddSize, reinterpret_cast<win::LPARAM>(&Scan));
    win::ReleaseDC(nullptr, DC);
}

void DrawFontItem(TCanvas* C, const TRect& R, const std::string& Name, std::intptr_t Data, bool Clipped) {
    if (Data & win::TRUETYPE_FONTTYPE) {
        // A 20-pixel item at top 0 puts the grey T at 0 + 10 - 7 = 3 and the black one at 7.
        const int X = R.Left, Y = R.Top + R.Height() / 2 - kTrueTypeSignRise;
        C->Pen()->SetColor(kTrueTypeShade);
        DrawT(C, X, Y);
        C->Pen()->SetColor(clBlack);
        DrawT(C, X + kTrueTypeSignShift, Y + kTrueTypeSignShift);
    }
    C->Font()->SetName(Name);
    C->Font()->SetStyle({});
    const TRect T{R.Left + kFontTextIndent, R.Top, R.Right, R.Bottom};
    if (Clipped)
        SPDrawText2(C, Name, T);
    else
        SPDrawText(C, Name, T);
}

// ---- colours ---------------------------------------------------------------------------------------

std::string PrettyColorName(const std::string& Ident) {
    // clBtnFace loses its prefix and becomes Btn Face; an identifier without a leading cl keeps
    // all its letters.
    std::string S = Ident.rfind("cl", 0) == 0 ? Ident.substr(2) : Ident;
    std::string Out;
    for (std::size_t I = 0; I < S.size(); ++I) {
        if (I > 0 && S[I] >= 'A' && S[I] <= 'Z') Out += ' ';
        Out += S[I];
    }
    return Out;
}

bool ColorStyleLists(TspColorBoxStyle Style) {
    return Style.Contains(spcbStandardColors) || Style.Contains(spcbExtendedColors) ||
           Style.Contains(spcbSystemColors) || Style.Contains(spcbCustomColor);
}

std::string CustomColorText(TspSkinData* Skin) {
    if (Skin && Skin->ResourceStrData()) {
        const std::string S = Skin->ResourceStrData()->GetResStr(kCustomColorKey);
        if (!S.empty()) return S;
    }
    return kCustomColorText;
}

TObject* ColorObject(TColor Colour) {
    // The unsigned step keeps the upper half of a 64-bit pointer zero for colours with the top bit
    // set, such as kNoColor; ItemColor takes the same path back.
    return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(static_cast<std::uint32_t>(Colour)));
}

TColor ItemColor(const TStrings* Items, int Index) {
    return static_cast<TColor>(
        static_cast<std::uint32_t>(reinterpret_cast<std::intptr_t>(Items->GetObject(Index))));
}

void FillColorItems(TStrings* Items, TspColorBoxStyle Style, bool Sorted, const std::string& CustomText) {
    const bool Custom = Style.Contains(spcbCustomColor);
    // Read before the list is cleared, which would lose the colour; black if the list is still
    // empty.
    const TColor CustomColour = Custom && Items->Count() > 0 ? ItemColor(Items, 0) : clBlack;
    // Each colour by its group in the table, whatever order the list shows them in.
    struct TEntry {
        std::string Name;
        TColor Colour;
    };
    std::vector<TEntry> Entries;
    const TColorIdent* Table = ColorIdents();
    for (int I = 0; I < kColorIdentCount; ++I) {
        const TColor V = Table[I].Value;
        const bool Wanted =
            I < kStandardEnd   ? Style.Contains(spcbStandardColors)
            : I < kExtendedEnd ? Style.Contains(spcbExtendedColors)
            : V == clNone      ? Style.Contains(spcbSystemColors) && Style.Contains(spcbIncludeNone)
            : V == clDefault   ? Style.Contains(spcbSystemColors) && Style.Contains(spcbIncludeDefault)
                               : Style.Contains(spcbSystemColors);
        if (!Wanted) continue;
        Entries.push_back(
            {Style.Contains(spcbPrettyNames) ? PrettyColorName(Table[I].Name) : Table[I].Name, V});
    }
    // Sorted before the custom item is added, so that item stays first; equal names keep the
    // table's order.
    if (Sorted)
        std::stable_sort(Entries.begin(), Entries.end(),
                         [](const TEntry& A, const TEntry& B) { return CompareText(A.Name, B.Name) < 0; });
    Items->BeginUpdate();
    Items->Clear();
    if (Custom) Items->AddObject(CustomText, ColorObject(CustomColour));
    for (const TEntry& E : Entries)
        Items->AddObject(E.Name, ColorObject(E.Colour));
    Items->EndUpdate();
}

int ColorItemFor(TStrings* Items, TspColorBoxStyle Style, TColor Colour) {
    const bool Custom = Style.Contains(spcbCustomColor);
    // The search skips the custom item, so a listed colour is found under its own name even if the
    // custom item holds the same one.
    for (int I = Custom ? 1 : 0; I < Items->Count(); ++I)
        if (ItemColor(Items, I) == Colour) return I;
    if (Custom && Items->Count() > 0 && Colour != kNoColor) {
        // This lookup also writes: an unlisted colour, say 0x123456, is stored in item 0, so the
        // caller has to repaint the list.
        Items->PutObject(0, ColorObject(Colour));
        return 0;
    }
    return -1;
}

void DrawColorItem(TCanvas* C, const TRect& R, TColor Colour, const std::string& Name, bool ShowNames,
                   int Inset, bool Clipped) {
    const int H = R.Height();
    // For an item 16 high at 0 with an Inset of 2, the named swatch runs from 2 to 14 and the text
    // begins at 12 + 5 = 17.
    const TRect Swatch = ShowNames
                             ? TRect{R.Left + Inset, R.Top + Inset, R.Left + H - Inset, R.Bottom - Inset}
                             : TRect{R.Left + Inset, R.Top + Inset, R.Right - Inset, R.Bottom - Inset};
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Colour);
    C->FillRect(Swatch);
    C->Brush()->SetStyle(bsClear);
    if (!ShowNames) return;
    const TRect T{R.Left + Swatch.Width() + kFieldTextIndent, R.Top, R.Right - kFieldTextRightMargin,
                  R.Bottom};
    if (Clipped)
        SPDrawText2(C, Name, T);
    else
        SPDrawText(C, Name, T);
}

TspColorDialogRun& SkinColorDialog() {
    static TspColorDialogRun Run;
    return Run;
}

bool PickCustomItemColor(TStrings* Items, TspSkinData* Skin) {
    const TspColorDialogRun& Run = SkinColorDialog();
    if (!Run || Items->Count() == 0) return false;
    // The dialog gets plain RGB in place of a system colour, in a local copy, so cancelling leaves
    // the item as it was.
    TColor Colour = ColorToRGB(ItemColor(Items, 0));
    if (!Run(Skin, Colour)) return false;
    Items->PutObject(0, ColorObject(Colour));
    return true;
}
