/*
 * Loads the visual-styles library on demand, keeps its functions in one shared table and draws
 * themed elements through it. InitThemeLibrary and FreeThemeLibrary count references and fill or
 * clear that table; TThemeServices holds one reference for its lifetime, watches a window for
 * theme changes and caches theme handles per element. A drawing call takes details made by
 * ElementDetails and returns false when the function it needs is absent.
 */
#include "rz/base/RzThemeSrv.h"

#include "platform/core/Module.h"
#include "platform/gui/Forms.h"
#include "rz/base/RzShellUtils.h"

#include <mutex>

using namespace win;

namespace rz_theme {

namespace {

const char* const kThemeLibraryName = "uxtheme.dll";

// The binding's state. Only loading and the reference count are guarded; the service object lives on
// the user-interface thread.
std::mutex bindingLock;
// Null until a load succeeds, and so also the sign that the table is filled.
HMODULE themeLibrary = nullptr;
// Counts InitThemeLibrary calls not yet given back, including those whose load failed.
int references = 0;
TThemeEntryPoints entryPoints;
TThemeLibraryBinding platformBinding;
// Not owned: a binding that is set must outlive its use here.
TThemeLibraryBinding* binding = &platformBinding;

void BindEntryPoints() {
// The member name is also turned into the string looked up, so it must match the exported name
// exactly. A name not found leaves a null pointer, which is why callers test an entry before using
// it.
#define RZ_THEME_BIND(Name, Result, Args)                                                                    \
    entryPoints.Name = reinterpret_cast<Result(*) Args>(binding->Find(themeLibrary, #Name));
    RZ_THEME_ENTRY_POINTS(RZ_THEME_BIND)
#undef RZ_THEME_BIND
}

} // namespace

HMODULE TThemeLibraryBinding::Load(const std::string& FileName) {
    return LoadLibrary(FileName);
}

void* TThemeLibraryBinding::Find(HMODULE Module, const char* Name) {
    return GetProcAddress(Module, Name);
}

void TThemeLibraryBinding::Unload(HMODULE Module) {
    FreeLibrary(Module);
}

DWORD TThemeLibraryBinding::CommonControlsVersion() {
    return COMCTL32_VER.MS;
}

void SetThemeLibraryBinding(TThemeLibraryBinding* Binding) {
    std::lock_guard<std::mutex> guard(bindingLock);
    // A change is ignored while the library is loaded, so the binding that loaded it is also the
    // one that unloads it. Null restores the platform binding.
    if (!themeLibrary) binding = Binding ? Binding : &platformBinding;
}

const TThemeEntryPoints& ThemeEntryPoints() {
    return entryPoints;
}

int ThemeLibraryReferences() {
    std::lock_guard<std::mutex> guard(bindingLock);
    return references;
}

DWORD CommonControlsVersion() {
    std::lock_guard<std::mutex> guard(bindingLock);
    // The binding runs with the lock held, and the mutex is not recursive, so a binding must not
    // call back into functions that take it.
    return binding->CommonControlsVersion();
}

} // namespace rz_theme

using namespace rz_theme;

bool InitThemeLibrary() {
    std::lock_guard<std::mutex> guard(bindingLock);
    // Counted before loading and kept on failure, so each call needs a matching FreeThemeLibrary
    // whatever it returns. A later call tries the load again.
    ++references;
    if (!themeLibrary) {
        themeLibrary = binding->Load(kThemeLibraryName);
        if (themeLibrary) BindEntryPoints();
    }
    return themeLibrary != nullptr;
}

void FreeThemeLibrary() {
    std::lock_guard<std::mutex> guard(bindingLock);
    if (references > 0) --references;
    if (themeLibrary && references == 0) {
        binding->Unload(themeLibrary);
        themeLibrary = nullptr;
        // Clearing the table makes UseThemes return false, so no pointer into the unloaded library
        // is called.
        entryPoints = TThemeEntryPoints{};
    }
}

bool UseThemes() {
    return entryPoints.IsAppThemed && entryPoints.IsThemeActive && entryPoints.IsAppThemed() != 0 &&
           entryPoints.IsThemeActive() != 0;
}

TThemedElementDetails ElementDetails(TThemedElement Element, int Ordinal) {
    TThemedElementDetails details;
    details.Element = Element;
    const TThemedElementLayout& layout = kThemedElementLayouts[Element];
    // The ranges do not overlap, so at most one part matches. For teButton and ordinal 18, part 3
    // covers 15 to 26 and the state is 18 - 15 + 1 = 4.
    for (int part = layout.Parts; part >= 1; --part) {
        int first = layout.PartStarts[part - 1];
        int end = part < layout.Parts ? layout.PartStarts[part] : layout.Count;
        if (Ordinal >= first && Ordinal < end) {
            details.Part = part;
            details.State = Ordinal - first + 1;
            return details;
        }
    }
    // The don't-care and root values.
    details.Part = 0;
    // Don't-care, ordinal 0, becomes state 1 and root, ordinal 1, state 2, both of part 0.
    details.State = Ordinal + 1;
    return details;
}

// ---- TThemeServices ----

TThemeServices::TThemeServices(HWND Window) : FWindow(Window) {
    if (FWindow) {
        FOwnProc =
            MakeObjectInstance([this](HWND H, UINT M, WPARAM W, LPARAM L) { return WindowProc(H, M, W, L); });
        // The old procedure is stored before the new one is installed, because WindowProc forwards
        // to it from the first message on.
        FOldProc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(FWindow, GWLP_WNDPROC));
        SetWindowLongPtr(FWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FOwnProc));
    }
    // Must precede UpdateThemes, which needs the entry points to find out whether themes are
    // active.
    FAvailable = InitThemeLibrary();
    UpdateThemes();
}

TThemeServices::~TThemeServices() {
    if (FOldProc && IsWindow(FWindow) &&
        reinterpret_cast<WNDPROC>(GetWindowLongPtr(FWindow, GWLP_WNDPROC)) == FOwnProc)
        SetWindowLongPtr(FWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FOldProc));
    // Comes before the library is released, as closing the handles needs CloseThemeData from the
    // table.
    UnloadThemeData();
    FreeThemeLibrary();
    if (FOwnProc) FreeObjectInstance(FOwnProc);
}

LRESULT TThemeServices::WindowProc(HWND Window, UINT Msg, WPARAM W, LPARAM L) {
    // Copied first because WM_DESTROY clears FOldProc, yet that message must still reach the old
    // procedure.
    WNDPROC old = FOldProc;
    switch (Msg) {
    case WM_DESTROY:
        // The window goes: give it its own procedure back and stop listening.
        SetWindowLongPtr(FWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FOldProc));
        FOldProc = nullptr;
        break;
    case WM_THEMECHANGED:
        // Refreshed before the event fires, so a handler sees the new state and reopens handles
        // from the new theme.
        UpdateThemes();
        DoOnThemeChange();
        break;
    default:
        break;
    }
    return old ? CallWindowProc(old, Window, Msg, W, L) : DefWindowProc(Window, Msg, W, L);
}

void TThemeServices::DoOnThemeChange() {
    if (OnThemeChange) OnThemeChange(this);
}

void TThemeServices::UpdateThemes() {
    // Handles are opened only while FUseThemes is set, so the old value decides whether there are
    // some to close.
    if (FUseThemes) UnloadThemeData();
    FUseThemes = UseThemes() && CommonControlsVersion() >= kThemedCommonControlsVersion;
    FControlsEnabled = FUseThemes && entryPoints.GetThemeAppProperties &&
                       (entryPoints.GetThemeAppProperties() & STAP_ALLOW_CONTROLS) != 0;
}

void TThemeServices::UnloadThemeData() {
    if (FWindow && !IsWindow(FWindow)) return;
    for (HTHEME& theme : FThemes) {
        if (!theme) continue;
        if (entryPoints.CloseThemeData) entryPoints.CloseThemeData(theme);
        // An emptied slot makes GetTheme open the handle afresh.
        theme = 0;
    }
}

HTHEME TThemeServices::GetTheme(TThemedElement Element) {
    if (!FUseThemes) return 0;
    HTHEME& theme = FThemes[Element];
    // Opened on first use and then cached. A failed open leaves 0, so the next call tries again.
    if (!theme && entryPoints.OpenThemeData)
        theme = entryPoints.OpenThemeData(FWindow, kThemedElementLayouts[Element].ClassName);
    return theme;
}

bool TThemeServices::DrawElement(HDC DC, const TThemedElementDetails& Details, const RECT& R,
                                 const RECT* ClipRect) {
    if (!entryPoints.DrawThemeBackground) return false;
    return entryPoints.DrawThemeBackground(Theme(Details), DC, Details.Part, Details.State, &R, ClipRect) ==
           win::S_OK;
}

bool TThemeServices::DrawEdge(HDC DC, const TThemedElementDetails& Details, const RECT& R, UINT Edge,
                              UINT Flags, RECT* ContentRect) {
    if (!entryPoints.DrawThemeEdge) return false;
    return entryPoints.DrawThemeEdge(Theme(Details), DC, Details.Part, Details.State, &R, Edge, Flags,
                                     ContentRect) == win::S_OK;
}

bool TThemeServices::DrawIcon(HDC DC, const TThemedElementDetails& Details, const RECT& R,
                              TCustomImageList* Images, int Index) {
    if (!entryPoints.DrawThemeIcon) return false;
    return entryPoints.DrawThemeIcon(Theme(Details), DC, Details.Part, Details.State, &R, Images, Index) ==
           win::S_OK;
}

bool TThemeServices::DrawText(HDC DC, const TThemedElementDetails& Details, const std::wstring& S,
                              const RECT& R, DWORD Flags, DWORD Flags2) {
    if (!entryPoints.DrawThemeText) return false;
    return entryPoints.DrawThemeText(Theme(Details), DC, Details.Part, Details.State, S.c_str(),
                                     static_cast<int>(S.size()), Flags, Flags2, &R) == win::S_OK;
}

RECT TThemeServices::ContentRect(HDC DC, const TThemedElementDetails& Details, const RECT& BoundingRect) {
    RECT content{};
    // On failure an empty rectangle is returned instead of whatever the call left in content.
    if (!entryPoints.GetThemeBackgroundContentRect ||
        entryPoints.GetThemeBackgroundContentRect(Theme(Details), DC, Details.Part, Details.State,
                                                  &BoundingRect, &content) != S_OK)
        return RECT{};
    return content;
}

bool TThemeServices::HasTransparentParts(const TThemedElementDetails& Details) {
    if (!entryPoints.IsThemeBackgroundPartiallyTransparent) return false;
    return entryPoints.IsThemeBackgroundPartiallyTransparent(Theme(Details), Details.Part, Details.State) !=
           0;
}

bool TThemeServices::DrawParentBackground(HWND Window, HDC Target, const TThemedElementDetails* Details,
                                          bool OnlyIfTransparent, const RECT* R) {
    if (!entryPoints.DrawThemeParentBackground) return false;
    // Without details the transparency cannot be checked, so the parent is drawn even when
    // OnlyIfTransparent is set.
    if (OnlyIfTransparent && Details && !HasTransparentParts(*Details)) return false;
    return entryPoints.DrawThemeParentBackground(Window, Target, R) == win::S_OK;
}

TColor TThemeServices::ColorToRGB(TColor Color, const TThemedElementDetails* Details) {
    // A set top bit marks a system colour index: 0x8000000F is masked to index 15 and looked up in
    // the theme. Other colours come back unchanged.
    if (static_cast<std::int32_t>(Color) >= 0 || !Details || !entryPoints.GetThemeSysColor) return Color;
    return static_cast<TColor>(entryPoints.GetThemeSysColor(
        Theme(*Details), static_cast<int>(static_cast<DWORD>(Color) & 0x7FFFFFFF)));
}

void TThemeServices::PaintBorder(TWinControl* Control, bool EraseLRCorner) {
    if (!Control || !Control->HandleAllocated()) return;
    HWND handle = Control->Handle();
    if (!(GetWindowLong(handle, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) return;
    RECT r;
    GetWindowRect(handle, &r);
    // Moves the rectangle from screen coordinates to a 0,0 origin, which is what the window device
    // context uses.
    OffsetRect(&r, -r.left, -r.top);
    HDC dc = GetWindowDC(handle);
    const DWORD style = static_cast<DWORD>(GetWindowLong(handle, GWL_STYLE));
    if (EraseLRCorner && (style & WS_HSCROLL) && (style & WS_VSCROLL)) {
        // The square between the two scroll bars.
        RECT corner{r.right - 2 - GetSystemMetrics(SM_CXVSCROLL),
                    r.bottom - 2 - GetSystemMetrics(SM_CYHSCROLL), r.right - 2, r.bottom - 2};
        // Has to happen before the clip below, which would cut this square out. In a 200 by 100
        // window with 17-pixel scroll bars it is 181,81 to 198,98.
        FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
    // Leaves just the two-pixel frame paintable, so the background does not cover the contents.
    ExcludeClipRect(dc, r.left + 2, r.top + 2, r.right - 2, r.bottom - 2);
    DrawElement(dc, GetElementDetails(teEditTextNormal), r);
    ReleaseDC(handle, dc);
}

// ---- the service object ----

namespace {

TThemeServices* services = nullptr;

// The unit's shut-down: whatever references are left are given back, so the library is unloaded. The
// service object is not freed here: the window it listens on may be gone with the window system.
struct LibraryShutdown {
    ~LibraryShutdown() {
        // This object is defined after the lock and the binding, so it is destroyed first and can
        // still use both.
        while (ThemeLibraryReferences() > 0)
            FreeThemeLibrary();
    }
} libraryShutdown;

} // namespace

TThemeServices* ThemeServices() {
    // Created on first use without a lock. If Application is still null then, the service watches
    // no window and gets no theme-change messages.
    if (!services) services = new TThemeServices(Application ? Application->Handle() : nullptr);
    return services;
}

void FreeThemeServices() {
    delete services;
    // Lets a later ThemeServices call build a new object.
    services = nullptr;
}
