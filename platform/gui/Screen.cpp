// The screen's monitors, fonts and cursors, and the mouse.
#include "platform/gui/Screen.h"

#include "platform/gui/ControlsInternal.h"
#include "platform/gui/Forms.h"

#include "platform/gdi/FontEnum.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/win/System.h"
#include "platform/win/WindowApi.h"

#include <algorithm>

using namespace win;

namespace {
TMouse GMouse;

// Asks the system on each call, so TMonitor keeps no bounds that could grow stale.
MONITORINFO InfoOf(HMONITOR Monitor) {
    MONITORINFO Info;
    GetMonitorInfo(Monitor, &Info);
    return Info;
}

// The standard cursor numbers and the system shapes behind them. The class library's own shapes
// (drag, no-drop, splitters, multi-drag, database wait) take the nearest system shape.
struct TStandardCursor {
    TCursor Number;
    int Id;
};
constexpr TStandardCursor kStandardCursors[] = {
    {crDefault, IDC_ARROW},
    {crArrow, IDC_ARROW},
    {crCross, IDC_CROSS},
    {crIBeam, IDC_IBEAM},
    {crSizeNESW, IDC_SIZENESW},
    {crSizeNS, IDC_SIZENS},
    {crSizeNWSE, IDC_SIZENWSE},
    {crSizeWE, IDC_SIZEWE},
    {crUpArrow, IDC_UPARROW},
    {crHourGlass, IDC_WAIT},
    {crDrag, IDC_ARROW},
    {crNoDrop, IDC_NO},
    {crHSplit, IDC_SIZEWE},
    {crVSplit, IDC_SIZENS},
    {crMultiDrag, IDC_ARROW},
    {crSQLWait, IDC_WAIT},
    {crNo, IDC_NO},
    {crAppStart, IDC_APPSTARTING},
    {crHelp, IDC_HELP},
    {crHandPoint, IDC_HAND},
    {crSizeAll, IDC_SIZEALL},
};

// Besides finding the shape, this tells Cursors and SetCursors whether a number is built in; null
// means it is not.
const TStandardCursor* StandardCursor(TCursor Number) {
    for (const auto& C : kStandardCursors)
        if (C.Number == Number) return &C;
    return nullptr;
}

int AddFontFamily(const LOGFONT* Font, const TEXTMETRIC*, DWORD, LPARAM Data) {
    reinterpret_cast<TStringList*>(Data)->Add(Font->lfFaceName);
    // A non-zero result keeps the enumeration going.
    return 1;
}
} // namespace

TMouse* Mouse = &GMouse;

// ---- monitors

bool TMonitor::Primary() const {
    return (InfoOf(FHandle).dwFlags & MONITORINFOF_PRIMARY) != 0;
}

TRect TMonitor::BoundsRect() const {
    return TRect(InfoOf(FHandle).rcMonitor);
}

TRect TMonitor::WorkareaRect() const {
    return TRect(InfoOf(FHandle).rcWork);
}

int TScreen::MonitorCount() {
    return GetSystemMetrics(SM_CMONITORS);
}

TMonitor* TScreen::Monitors(int Index) {
    if (Index < 0 || Index >= MonitorCount()) throw EListError("List index out of bounds");
    // Monitor handles number the monitors from 1; a monitor's object stays while the screen does.
    while (static_cast<int>(FMonitors.size()) <= Index) {
        int Num = static_cast<int>(FMonitors.size());
        FMonitors.push_back(std::make_unique<TMonitor>(reinterpret_cast<HMONITOR>(Num + 1), Num));
    }
    return FMonitors[static_cast<size_t>(Index)].get();
}

// ---- fonts

TStrings* TScreen::Fonts() {
    // The families are read once, on first use, and the list stays owned by the screen. Sorting is
    // switched on after filling, so the names are ordered in one go.
    if (!FFonts) {
        FFonts = std::make_unique<TStringList>();
        HDC DC = GetDC(nullptr);
        EnumFontFamilies(DC, nullptr, &AddFontFamily, reinterpret_cast<LPARAM>(FFonts.get()));
        ReleaseDC(nullptr, DC);
        FFonts->SetSorted(true);
    }
    return FFonts.get();
}

// ---- cursors

HCURSOR TScreen::Cursors(int Index) {
    // Standard numbers come first, then crNone, whose null handle hides the pointer, then
    // registered cursors; an unknown number gets the arrow.
    if (const TStandardCursor* S = StandardCursor(Index)) return LoadCursor(0, S->Id);
    if (Index == crNone) return nullptr;
    auto It = FCursors.find(Index);
    return It != FCursors.end() ? It->second : LoadCursor(0, IDC_ARROW);
}

void TScreen::SetCursors(int Index, HCURSOR Value) {
    // The standard numbers and crNone cannot be replaced. For others the screen takes over the
    // handle: it destroys the old one on replacement, and a null Value just removes the entry.
    if (StandardCursor(Index) || Index == crNone) return;
    auto It = FCursors.find(Index);
    if (It != FCursors.end()) {
        // Setting the same handle again must stop here, or the code below would destroy the cursor
        // it is about to store.
        if (It->second == Value) return;
        // If the old cursor is on screen, another is shown before it is destroyed.
        if (GetCursor() == It->second) win::SetCursor(Value ? Value : LoadCursor(0, IDC_ARROW));
        DestroyCursor(It->second);
        FCursors.erase(It);
    }
    if (Value) FCursors[Index] = Value;
}

// ---- the mouse

TPoint TMouse::CursorPos() const {
    POINT P;
    GetCursorPos(&P);
    return TPoint(P);
}

void TMouse::SetCursorPos(const TPoint& Value) {
    win::SetCursorPos(Value.X, Value.Y);
}

TControl* TMouse::Capture() const {
    // A windowless control captures through its parent's window, so GetCapture alone would name
    // the parent; the recorded control is asked first.
    if (gui_detail::GCaptureControl) return gui_detail::GCaptureControl;
    return TWinControl::FindControl(GetCapture());
}

void TMouse::SetCapture(TControl* Control) {
    TControl* Old = Capture();
    if (Old == Control) return;
    // The holder lets go first: a windowless child and its parent capture through the same window.
    if (Old)
        Old->SetMouseCapture(false);
    else
        ReleaseCapture();
    if (Control) Control->SetMouseCapture(true);
}

int TMouse::WheelScrollLines() const {
    // The 3 stands if the query writes nothing. The system's setting for scrolling by whole pages,
    // the largest UINT, comes out as -1.
    UINT Lines = 3;
    SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0);
    return static_cast<int>(Lines);
}

bool TMouse::MousePresent() const {
    return GetSystemMetrics(SM_MOUSEPRESENT) != 0;
}

bool gui_detail::SetControlCursor(TWinControl* Control) {
    TCursor Cursor = Screen->Cursor();
    // The pointer is looked up only when the screen sets no cursor, so a screen-wide one such as
    // crHourGlass overrides those of the controls.
    if (Cursor == crDefault) {
        POINT P;
        GetCursorPos(&P);
        if (TControl* Child = Control->ControlAtPos(Control->ScreenToClient(TPoint(P)), false))
            Cursor = Child->Cursor();
        if (Cursor == crDefault) Cursor = Control->Cursor();
    }
    if (Cursor == crDefault) return false;
    // Going through Cursors lets registered numbers work here too, and crNone hides the pointer
    // while still counting as handled.
    win::SetCursor(Screen->Cursors(Cursor));
    return true;
}
