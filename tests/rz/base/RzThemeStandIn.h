#pragma once
// A recording stand-in for the visual-styles library: while installed, the theme binding loads it
// instead of the platform's (absent) library; it reports itself active, the application themed with
// themed controls allowed and common controls 6.0, and records the calls the service makes. When it
// goes, the service object goes with it and the library is unloaded.
#include "rz/base/RzThemeSrv.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace rz_test {

struct ThemeCall {
    std::string Name;
    rz_theme::HTHEME Theme = 0;
    int Part = 0;
    int State = 0;
    std::wstring Text; // the class name of OpenThemeData
};

class ThemeStandIn : public rz_theme::TThemeLibraryBinding {
public:
    ThemeStandIn();
    ~ThemeStandIn() override;

    win::HMODULE Load(const std::string& FileName) override;
    void* Find(win::HMODULE Module, const char* Name) override;
    void Unload(win::HMODULE Module) override;
    win::DWORD CommonControlsVersion() override { return rz_theme::kThemedCommonControlsVersion; }

    int Loads = 0;
    int Unloads = 0;
    std::string LoadedName;
    // Calls of the entry points in order (the state questions left out).
    std::vector<ThemeCall> Calls;
    // The calls of one entry point.
    std::vector<ThemeCall> CallsOf(const std::string& Name) const;
};

// ---- the stand-in's entry points

namespace standin_detail {

using namespace win;
using rz_theme::HTHEME;

inline ThemeStandIn* current = nullptr;
inline HTHEME nextTheme = 0x100;
// Any non-null value names the stand-in's module; it is compared, never followed.
inline HMODULE const kModule = reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x5EED));

inline void Record(const char* Name, HTHEME Theme = 0, int Part = 0, int State = 0, std::wstring Text = {}) {
    if (current) current->Calls.push_back({Name, Theme, Part, State, std::move(Text)});
}

inline HTHEME OpenThemeData(HWND, const wchar_t* ClassName) {
    HTHEME theme = ++nextTheme;
    Record("OpenThemeData", theme, 0, 0, ClassName);
    return theme;
}

inline rz_theme::HRESULT CloseThemeData(HTHEME Theme) {
    Record("CloseThemeData", Theme);
    return S_OK;
}

inline rz_theme::HRESULT DrawThemeBackground(HTHEME Theme, HDC, int Part, int State, const RECT*,
                                             const RECT*) {
    Record("DrawThemeBackground", Theme, Part, State);
    return S_OK;
}

inline rz_theme::HRESULT GetThemeBackgroundContentRect(HTHEME Theme, HDC, int Part, int State,
                                                       const RECT* Bounds, RECT* Content) {
    Record("GetThemeBackgroundContentRect", Theme, Part, State);
    *Content = {Bounds->left + 2, Bounds->top + 2, Bounds->right - 2, Bounds->bottom - 2};
    return S_OK;
}

inline COLORREF GetThemeSysColor(HTHEME Theme, int ColorId) {
    Record("GetThemeSysColor", Theme, ColorId);
    return 0x123456;
}

inline BOOL Yes() {
    return 1;
}

inline DWORD AppProperties() {
    return rz_theme::STAP_ALLOW_NONCLIENT | rz_theme::STAP_ALLOW_CONTROLS;
}

struct Entry {
    const char* Name;
    void* Proc;
};
inline const Entry kEntries[] = {
    {"OpenThemeData", reinterpret_cast<void*>(&OpenThemeData)},
    {"CloseThemeData", reinterpret_cast<void*>(&CloseThemeData)},
    {"DrawThemeBackground", reinterpret_cast<void*>(&DrawThemeBackground)},
    {"GetThemeBackgroundContentRect", reinterpret_cast<void*>(&GetThemeBackgroundContentRect)},
    {"GetThemeSysColor", reinterpret_cast<void*>(&GetThemeSysColor)},
    {"IsThemeActive", reinterpret_cast<void*>(&Yes)},
    {"IsAppThemed", reinterpret_cast<void*>(&Yes)},
    {"GetThemeAppProperties", reinterpret_cast<void*>(&AppProperties)},
};

} // namespace standin_detail

inline ThemeStandIn::ThemeStandIn() {
    // A service object made earlier in this process bound the platform's (absent) library and would
    // keep answering "no themes": it goes, so that the next question binds the stand-in.
    FreeThemeServices();
    while (rz_theme::ThemeLibraryReferences() > 0)
        FreeThemeLibrary();
    standin_detail::current = this;
    rz_theme::SetThemeLibraryBinding(this);
}

inline ThemeStandIn::~ThemeStandIn() {
    // Nothing may stay bound to the stand-in: the service object goes, and every reference to the
    // library is given back, so that the platform's binding can take its place.
    FreeThemeServices();
    while (rz_theme::ThemeLibraryReferences() > 0)
        FreeThemeLibrary();
    rz_theme::SetThemeLibraryBinding(nullptr);
    if (standin_detail::current == this) standin_detail::current = nullptr;
}

inline win::HMODULE ThemeStandIn::Load(const std::string& FileName) {
    ++Loads;
    LoadedName = FileName;
    return standin_detail::kModule;
}

inline void* ThemeStandIn::Find(win::HMODULE Module, const char* Name) {
    if (Module != standin_detail::kModule) return nullptr;
    for (const standin_detail::Entry& entry : standin_detail::kEntries)
        if (std::strcmp(entry.Name, Name) == 0) return entry.Proc;
    return nullptr;
}

inline void ThemeStandIn::Unload(win::HMODULE) {
    ++Unloads;
}

inline std::vector<ThemeCall> ThemeStandIn::CallsOf(const std::string& Name) const {
    std::vector<ThemeCall> out;
    for (const ThemeCall& call : Calls)
        if (call.Name == Name) out.push_back(call);
    return out;
}

} // namespace rz_test
