/*
 * Keeps two constant tables, one of system colour values by index and one of named colours, and
 * converts between indices, TColor values and identifiers. GetSysColor and GetSysColorBrush read
 * the same table, so a brush has the colour reported for its index. ColorToRGB resolves a system
 * TColor through GetSysColor, while the identifier functions compare unresolved values, so
 * clWindow and clWhite stay distinct although both display as white. The brushes are the one piece
 * of mutable state, filled once on first use.
 */
#include "platform/gdi/Color.h"

#include "platform/gdi/DC.h"

#include <array>
#include <mutex>
#include <strings.h>

namespace win {
namespace {

// The classic scheme of the platform's standard appearance.
constexpr std::array<COLORREF, SYS_COLOR_COUNT> kSysColors = {
    RGB(212, 208, 200), // scroll bar
    RGB(58, 110, 165),  // desktop
    RGB(10, 36, 106),   // active caption
    RGB(128, 128, 128), // inactive caption
    RGB(212, 208, 200), // menu
    RGB(255, 255, 255), // window
    RGB(0, 0, 0),       // window frame
    RGB(0, 0, 0),       // menu text
    RGB(0, 0, 0),       // window text
    RGB(255, 255, 255), // caption text
    RGB(212, 208, 200), // active border
    RGB(212, 208, 200), // inactive border
    RGB(128, 128, 128), // application workspace
    RGB(10, 36, 106),   // highlight
    RGB(255, 255, 255), // highlight text
    RGB(212, 208, 200), // button face
    RGB(128, 128, 128), // button shadow
    RGB(128, 128, 128), // grey text
    RGB(0, 0, 0),       // button text
    RGB(212, 208, 200), // inactive caption text
    RGB(255, 255, 255), // button highlight
    RGB(64, 64, 64),    // 3-D dark shadow
    RGB(212, 208, 200), // 3-D light
    RGB(0, 0, 0),       // tooltip text
    RGB(255, 255, 225), // tooltip background
    RGB(181, 181, 181), // (unassigned)
    RGB(0, 0, 128),     // hot-tracked item
    RGB(166, 202, 240), // active caption gradient
    RGB(192, 192, 192), // inactive caption gradient
    RGB(10, 36, 106),   // menu highlight
    RGB(212, 208, 200), // menu bar
};

} // namespace

// The 0 for a bad index is also black, the real value of entries such as COLOR_MENUTEXT, so the
// result cannot reveal a wrong index.
COLORREF GetSysColor(int index) {
    return index >= 0 && index < SYS_COLOR_COUNT ? kSysColors[static_cast<size_t>(index)] : 0;
}

// The first valid request creates the brushes for the whole table; later calls return the same
// handles. call_once makes concurrent first callers wait until the array is filled.
HBRUSH GetSysColorBrush(int index) {
    static std::array<HBRUSH, SYS_COLOR_COUNT> brushes{};
    static std::once_flag once;
    if (index < 0 || index >= SYS_COLOR_COUNT) return nullptr;
    std::call_once(once, [] {
        for (int i = 0; i < SYS_COLOR_COUNT; ++i) {
            HBRUSH b = CreateSolidBrush(kSysColors[static_cast<size_t>(i)]);
            // Marked before any caller can receive the handle, because all callers share this one
            // brush.
            if (auto obj = gdi::Lookup(ToObject(b))) obj->MarkStock();
            brushes[static_cast<size_t>(i)] = b;
        }
    });
    return brushes[static_cast<size_t>(index)];
}

} // namespace win

// TColor is signed, so the system colour bit makes the value negative. For example clBtnFace is
// 0x8000000F: index 15, RGB(212, 208, 200), result 0x00C8D0D4.
TColor ColorToRGB(TColor color) {
    if (color < 0) return static_cast<TColor>(win::GetSysColor(color & 0xFF));
    return color;
}

namespace {
// Values are unique here, so a value has one name; clLtGray and clDkGray are left out because they
// equal clSilver and clGray. Keep kColorIdentCount equal to the number of rows: a surplus element
// would have a null Name, which the lookups below would read.
constexpr TColorIdent kIdents[kColorIdentCount] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};
} // namespace

const TColorIdent* ColorIdents() {
    return kIdents;
}

// Needs an exact match and leaves ident untouched when there is none.
bool ColorToIdent(TColor color, std::string& ident) {
    for (const auto& e : kIdents)
        if (e.Value == color) {
            ident = e.Name;
            return true;
        }
    return false;
}

// "CLRED" finds clRed; "clLtGray" is not in the table and fails, leaving color unchanged.
bool IdentToColor(const std::string& ident, TColor& color) {
    for (const auto& e : kIdents)
        if (strcasecmp(e.Name, ident.c_str()) == 0) {
            color = e.Value;
            return true;
        }
    return false;
}
