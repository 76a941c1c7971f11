#pragma once
// Small one-colour pictures drawn with pen and brush where a skin has no picture (arrows, ticks, radio
// dots, caption-button symbols), the dotted focus rectangle, a one-pixel 3D frame, and the month
// helpers of the calendar. Lines leave out their end point, as the platform draws them.

#include "platform/core/DateTime.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/GraphicsTypes.h"

class TCanvas;

// The directions of an arrow.
constexpr int kArrowLeft = 1, kArrowRight = 2, kArrowUp = 3, kArrowDown = 4;

// A solid triangle centred in R, pointing in the direction Code; other codes draw nothing.
void DrawArrowImage(TCanvas* Cnvs, const TRect& R, TColor Color, int Code);
void DrawTrackArrowImage(TCanvas* Cnvs, const TRect& R, TColor Color);
void DrawCheckImage(TCanvas* Cnvs, int X, int Y, TColor Color);
void DrawRadioImage(TCanvas* Cnvs, int X, int Y, TColor Color);
void DrawCloseImage(TCanvas* Cnvs, int X, int Y, TColor Color);
void DrawRCloseImage(TCanvas* Cnvs, const TRect& R, TColor Color);
void DrawMinimizeImage(TCanvas* Cnvs, int X, int Y, TColor Color);
void DrawMaximizeImage(TCanvas* Cnvs, int X, int Y, TColor Color);
void DrawRestoreImage(TCanvas* Cnvs, int X, int Y, TColor Color);
void DrawSysMenuImage(TCanvas* Cnvs, int X, int Y, TColor Color);
void DrawRollUpImage(TCanvas* Cnvs, int X, int Y, TColor Color);
void DrawRestoreRollUpImage(TCanvas* Cnvs, int X, int Y, TColor Color);
void DrawMTImage(TCanvas* Cnvs, int X, int Y, TColor Color);

// A dotted outline in the font colour, evenly spaced around the corners.
void DrawSkinFocusRect(TCanvas* Canvas, const TRect& R);
// Top and left in TLColor, bottom and right in BRColor, inside R.
void Frm3D(TCanvas* Canvas, TRect Rect, TColor TLColor, TColor BRColor);

int ExtractDay(TDateTime ADate);
int ExtractMonth(TDateTime ADate);
int ExtractYear(TDateTime ADate);
// Days of month 1..12 (29 for February in a leap year); 0 for any other month.
int DaysPerMonth(int AYear, int AMonth);
