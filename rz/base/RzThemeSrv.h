#pragma once
// Theme services: the binding to the visual-styles library, loaded by name at run time, and the one
// service object that says whether themed drawing is possible, turns the element enumerations into
// class/part/state triples, keeps one open theme handle per element and notices theme changes.
//
// The program selects no visual-styles version of the common controls, and this platform has no
// visual-styles library at all, so every control takes its classic look: ThemesEnabled is false,
// GetTheme gives 0 and every drawing or query operation reports failure. Tests put a stand-in library
// behind the binding seam (SetThemeLibraryBinding) to reach the themed paths.
#include "platform/core/Module.h"
#include "platform/gdi/Draw.h"
#include "platform/gui/Controls.h"
#include "platform/win/Windows.h"
#include "rz/base/RzThemeElements.h"

#include <cstdint>
#include <string>

class TCustomImageList;

namespace rz_theme {

using HTHEME = std::uintptr_t;
using win::HRESULT;

// The entry points by name, with their argument lists. Structures the library fills in (text
// metrics, logical fonts, margins, integer lists) are passed as untyped pointers.
#define RZ_THEME_ENTRY_POINTS(X)                                                                             \
    X(OpenThemeData, HTHEME, (win::HWND, const wchar_t*))                                                    \
    X(CloseThemeData, HRESULT, (HTHEME))                                                                     \
    X(DrawThemeBackground, HRESULT, (HTHEME, win::HDC, int, int, const win::RECT*, const win::RECT*))        \
    X(DrawThemeText, HRESULT,                                                                                \
      (HTHEME, win::HDC, int, int, const wchar_t*, int, win::DWORD, win::DWORD, const win::RECT*))           \
    X(GetThemeBackgroundContentRect, HRESULT, (HTHEME, win::HDC, int, int, const win::RECT*, win::RECT*))    \
    X(GetThemeBackgroundExtent, HRESULT, (HTHEME, win::HDC, int, int, const win::RECT*, win::RECT*))         \
    X(GetThemePartSize, HRESULT, (HTHEME, win::HDC, int, int, const win::RECT*, int, win::SIZE*))            \
    X(GetThemeTextExtent, HRESULT,                                                                           \
      (HTHEME, win::HDC, int, int, const wchar_t*, int, win::DWORD, const win::RECT*, win::RECT*))           \
    X(GetThemeTextMetrics, HRESULT, (HTHEME, win::HDC, int, int, void*))                                     \
    X(GetThemeBackgroundRegion, HRESULT, (HTHEME, win::HDC, int, int, const win::RECT*, win::HRGN*))         \
    X(HitTestThemeBackground, HRESULT,                                                                       \
      (HTHEME, win::HDC, int, int, win::DWORD, const win::RECT*, win::HRGN, win::POINT, std::uint16_t*))     \
    X(DrawThemeEdge, HRESULT,                                                                                \
      (HTHEME, win::HDC, int, int, const win::RECT*, win::UINT, win::UINT, win::RECT*))                      \
    X(DrawThemeIcon, HRESULT, (HTHEME, win::HDC, int, int, const win::RECT*, TCustomImageList*, int))        \
    X(IsThemePartDefined, win::BOOL, (HTHEME, int, int))                                                     \
    X(IsThemeBackgroundPartiallyTransparent, win::BOOL, (HTHEME, int, int))                                  \
    X(GetThemeColor, HRESULT, (HTHEME, int, int, int, win::COLORREF*))                                       \
    X(GetThemeMetric, HRESULT, (HTHEME, win::HDC, int, int, int, int*))                                      \
    X(GetThemeString, HRESULT, (HTHEME, int, int, int, wchar_t*, int))                                       \
    X(GetThemeBool, HRESULT, (HTHEME, int, int, int, win::BOOL*))                                            \
    X(GetThemeInt, HRESULT, (HTHEME, int, int, int, int*))                                                   \
    X(GetThemeEnumValue, HRESULT, (HTHEME, int, int, int, int*))                                             \
    X(GetThemePosition, HRESULT, (HTHEME, int, int, int, win::POINT*))                                       \
    X(GetThemeFont, HRESULT, (HTHEME, win::HDC, int, int, int, void*))                                       \
    X(GetThemeRect, HRESULT, (HTHEME, int, int, int, win::RECT*))                                            \
    X(GetThemeMargins, HRESULT, (HTHEME, win::HDC, int, int, int, win::RECT*, void*))                        \
    X(GetThemeIntList, HRESULT, (HTHEME, int, int, int, void*))                                              \
    X(GetThemePropertyOrigin, HRESULT, (HTHEME, int, int, int, int*))                                        \
    X(SetWindowTheme, HRESULT, (win::HWND, const wchar_t*, const wchar_t*))                                  \
    X(GetThemeFilename, HRESULT, (HTHEME, int, int, int, wchar_t*, int))                                     \
    X(GetThemeSysColor, win::COLORREF, (HTHEME, int))                                                        \
    X(GetThemeSysColorBrush, win::HBRUSH, (HTHEME, int))                                                     \
    X(GetThemeSysBool, win::BOOL, (HTHEME, int))                                                             \
    X(GetThemeSysSize, int, (HTHEME, int))                                                                   \
    X(GetThemeSysFont, HRESULT, (HTHEME, int, void*))                                                        \
    X(GetThemeSysString, HRESULT, (HTHEME, int, wchar_t*, int))                                              \
    X(GetThemeSysInt, HRESULT, (HTHEME, int, int*))                                                          \
    X(IsThemeActive, win::BOOL, ())                                                                          \
    X(IsAppThemed, win::BOOL, ())                                                                            \
    X(GetWindowTheme, HTHEME, (win::HWND))                                                                   \
    X(EnableThemeDialogTexture, HRESULT, (win::HWND, win::DWORD))                                            \
    X(IsThemeDialogTextureEnabled, win::BOOL, (win::HWND))                                                   \
    X(GetThemeAppProperties, win::DWORD, ())                                                                 \
    X(SetThemeAppProperties, void, (win::DWORD))                                                             \
    X(GetCurrentThemeName, HRESULT, (wchar_t*, int, wchar_t*, int, wchar_t*, int))                           \
    X(GetThemeDocumentationProperty, HRESULT, (const wchar_t*, const wchar_t*, wchar_t*, int))               \
    X(DrawThemeParentBackground, HRESULT, (win::HWND, win::HDC, const win::RECT*))                           \
    X(EnableTheming, HRESULT, (win::BOOL))

// The pointers, null while the library is not loaded.
struct TThemeEntryPoints {
#define RZ_THEME_POINTER(Name, Result, Args) Result(*Name) Args = nullptr;
    RZ_THEME_ENTRY_POINTS(RZ_THEME_POINTER)
#undef RZ_THEME_POINTER
};

// The bits of GetThemeAppProperties.
constexpr win::DWORD STAP_ALLOW_NONCLIENT = 1;
constexpr win::DWORD STAP_ALLOW_CONTROLS = 2;
// The lowest common-controls version (major in the high word) that draws with visual styles.
constexpr win::DWORD kThemedCommonControlsVersion = 0x60000;

// The seam between the binding and the system: how the library is loaded, how an entry point is
// found and which common-controls version is in use. The platform's binding uses LoadLibrary,
// GetProcAddress and the version data read at start-up.
class TThemeLibraryBinding {
public:
    virtual ~TThemeLibraryBinding() = default;
    virtual win::HMODULE Load(const std::string& FileName);
    virtual void* Find(win::HMODULE Module, const char* Name);
    virtual void Unload(win::HMODULE Module);
    // Major and minor in one number (6.0 is 0x60000).
    virtual win::DWORD CommonControlsVersion();
};

// Puts Binding (owned by the caller) in place of the platform's; null puts the platform's back. Only
// while the library is not loaded.
void SetThemeLibraryBinding(TThemeLibraryBinding* Binding);

// The loaded entry points (all null while the library is not loaded).
const TThemeEntryPoints& ThemeEntryPoints();
// How many InitThemeLibrary calls are not yet matched by FreeThemeLibrary.
int ThemeLibraryReferences();
// The binding's common-controls version.
win::DWORD CommonControlsVersion();

} // namespace rz_theme

// Reference-counted loading of the library ("uxtheme.dll") and its entry points; true when loaded.
bool InitThemeLibrary();
void FreeThemeLibrary();
// True when the library is loaded and both the application and the system use visual styles.
bool UseThemes();

struct TThemedElementDetails {
    TThemedElement Element = teButton;
    int Part = 0;
    int State = 0;
};

// The triple of one value of an element's enumeration.
TThemedElementDetails ElementDetails(TThemedElement Element, int Ordinal);
template <class TThemedValue> TThemedElementDetails GetElementDetails(TThemedValue Value) {
    return ElementDetails(ElementOf(Value), static_cast<int>(Value));
}

class TThemeServices : public TObject {
public:
    // Listens on Window (0: on none) for theme changes.
    explicit TThemeServices(win::HWND Window);
    ~TThemeServices() override;

    template <class TThemedValue> TThemedElementDetails GetElementDetails(TThemedValue Value) const {
        return ::GetElementDetails(Value);
    }
    // The element's theme handle, opened on first use; 0 while themes are not in use.
    rz_theme::HTHEME GetTheme(TThemedElement Element);
    bool ThemesEnabled() const { return FAvailable && FUseThemes && FControlsEnabled; }
    bool ThemesAvailable() const { return FAvailable; }
    bool UsingThemes() const { return FUseThemes; }

    // Each forwards to the library with the element's theme handle and reports failure (false, an
    // empty rectangle, the colour unchanged) when the library or the entry point is missing.
    bool DrawElement(win::HDC DC, const TThemedElementDetails& Details, const win::RECT& R,
                     const win::RECT* ClipRect = nullptr);
    bool DrawEdge(win::HDC DC, const TThemedElementDetails& Details, const win::RECT& R, win::UINT Edge,
                  win::UINT Flags, win::RECT* ContentRect = nullptr);
    bool DrawIcon(win::HDC DC, const TThemedElementDetails& Details, const win::RECT& R,
                  TCustomImageList* Images, int Index);
    bool DrawText(win::HDC DC, const TThemedElementDetails& Details, const std::wstring& S,
                  const win::RECT& R, win::DWORD Flags, win::DWORD Flags2);
    win::RECT ContentRect(win::HDC DC, const TThemedElementDetails& Details, const win::RECT& BoundingRect);
    bool HasTransparentParts(const TThemedElementDetails& Details);
    bool DrawParentBackground(win::HWND Window, win::HDC Target, const TThemedElementDetails* Details,
                              bool OnlyIfTransparent, const win::RECT* R = nullptr);
    // A system colour through the element's theme; any other colour, or no details, comes back as it is.
    TColor ColorToRGB(TColor Color, const TThemedElementDetails* Details = nullptr);
    // The themed edit border of a control with a client edge.
    void PaintBorder(TWinControl* Control, bool EraseLRCorner);
    void UpdateThemes();
    void UnloadThemeData();

    TNotifyEvent OnThemeChange;

protected:
    virtual void DoOnThemeChange();

private:
    win::LRESULT WindowProc(win::HWND Window, win::UINT Msg, win::WPARAM W, win::LPARAM L);
    rz_theme::HTHEME Theme(const TThemedElementDetails& Details) { return GetTheme(Details.Element); }

    win::HWND FWindow = nullptr;
    win::WNDPROC FOldProc = nullptr;
    win::WNDPROC FOwnProc = nullptr;
    bool FAvailable = false;
    bool FUseThemes = false;
    bool FControlsEnabled = false;
    rz_theme::HTHEME FThemes[kThemedElementCount] = {};
};

// The one service object, made on the first call on the application's window.
TThemeServices* ThemeServices();
// Frees the service object (the unit's shut-down; tests that need a fresh one).
void FreeThemeServices();
