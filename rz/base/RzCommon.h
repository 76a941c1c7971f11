#pragma once
// The component library's common routines: colours, borders and painting (through the headers
// included here), and the small text, font, string and screen helpers the controls share.

#include "platform/gdi/Font.h"
#include "platform/gdi/Graphics.h"
#include "platform/gui/Controls.h"
#include "rz/base/RzBorders.h"
#include "rz/base/RzColors.h"
#include "rz/base/RzGraphics.h"

#include <cstdint>
#include <string>

class TCustomForm;
class TCustomImageList;
class TMonitor;

// Vertical placement of captions in panels and buttons.
enum TAlignmentVertical { avTop, avCenter, avBottom };

enum TRzWindowsVersion { Win95, WinNT, Win98, WinMe, Win2000, WinXP, WinServer2003 };

// ---- fonts: metrics are read on the screen with the font selected ----------------------------
// A new font handle turned by Angle degrees; the caller owns it.
win::HFONT RotateFont(TFont* Font, int Angle);
bool IsTrueTypeFont(TFont* Font);
int GetMinFontHeight(TFont* Font);
int GetAvgCharWidth(TFont* Font);
// The size of Text in Font.
TSize ScreenTextExtent(TFont* Font, const std::string& Text);

// Text drawn with the platform's DrawText in the canvas's font and font colour over a clear background;
// the height of the text, as DrawText answers.
int RzDrawText(TCanvas* Canvas, const std::string& Text, TRect& Rect, win::UINT Flags);

// ---- strings and integers --------------------------------------------------------------------
// The last character; NUL for an empty string.
char LastChar(const std::string& S);
int CountChar(char C, const std::string& S);
// With p the 1-based position of the N-th C at or after Start, the p characters of S from Start on
// (from 1, S up to and including that C); all of S when Start lies beyond its end or there are fewer
// than N.
std::string CopyEx(const std::string& S, int Start, char C, int N);
// Deletes the first C; whether there was one.
bool RemoveChar(std::string& S, char C);
int Min(int A, int B);
int Max(int A, int B);
void Swap(int& A, int& B);
void Swap(std::uint16_t& A, std::uint16_t& B);

TRect CenterRect(const TRect& Rect, int Width, int Height);
bool RunningUnder(TRzWindowsVersion Version);

// ---- screen placement ------------------------------------------------------------------------
// The desktop less the taskbar; the desktop itself when there is no taskbar window.
TRect GetDesktopClientRect();
TRect GetActiveWorkArea(TWinControl* Window);
int GetActiveWorkAreaWidth(TWinControl* Window);
int GetActiveWorkAreaHeight(TWinControl* Window);
TRect GetMonitorWorkArea(TMonitor* Monitor);
TRect GetMonitorBoundsRect(TMonitor* Monitor);
// Left and top that centre Control over the form (window), kept inside the work area: the clamp to 0
// comes first, so a control wider than the work area ends on the work area's right edge.
void CenterToForm(TControl* Control, TCustomForm* Form, int& Left, int& Top);
void CenterToWindow(TControl* Control, TWinControl* Window, int& Left, int& Top);
void CenterToMDIChild(TControl* Control, TCustomForm* Form, int& Left, int& Top);

// ---- image lists and names -------------------------------------------------------------------
void AddImageToImageList(TCustomImageList* ImageList, TBitmap* Bitmap, bool TwoCells, int& SecondIndex,
                         int& Index);
std::string GetNewComponentName(TComponent* Owner, const std::string& Base, bool AllowBase);
// Text itself when it is an identifier, else its letters, digits and underscores from the first letter or
// underscore on; Fallback when nothing is left.
std::string CreateValidIdent(const std::string& Text, const std::string& Fallback);
