/*
 * Draws small symbols with a canvas's pen and brush and answers simple calendar questions. The
 * picture routines set the pen colour, and the brush where they use Rectangle, then draw a few
 * lines or rectangles at fixed offsets from a corner point or from the centre of a rectangle.
 * These settings stay on the canvas afterwards, so a caller that goes on drawing must set its own.
 * The date helpers share nothing with the drawing code.
 */
#include "skin/model/SkinGlyphs.h"

#include "platform/gdi/Graphics.h"

#include <array>

namespace {

// February holds 28 here; DaysPerMonth adds the leap day.
constexpr std::array<int, 12> kDaysInMonth = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

void Line(TCanvas* C, int X1, int Y1, int X2, int Y2) {
    C->MoveTo(X1, Y1);
    C->LineTo(X2, Y2);
}

// Half the width rounds down: with Left 0 and width 10 the centre is column 5, with five columns
// before it and four after.
int CentreX(const TRect& R) {
    return R.Left + R.Width() / 2;
}

int CentreY(const TRect& R) {
    return R.Top + R.Height() / 2;
}

// The clear brush makes Rectangle draw its border alone and keep what lies inside.
void Outline(TCanvas* C, TColor Color) {
    C->Pen()->SetColor(Color);
    C->Brush()->SetStyle(bsClear);
}

void Solid(TCanvas* C, TColor Color) {
    C->Pen()->SetColor(Color);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color);
}

} // namespace

void DrawArrowImage(TCanvas* Cnvs, const TRect& R, TColor Color, int Code) {
    Cnvs->Pen()->SetColor(Color);
    const int CX = CentreX(R), CY = CentreY(R);
    switch (Code) {
    case 1:
        // Columns CX - 2 to CX + 1 are 1, 3, 5 and 7 pixels tall; the + 1 makes up for the end
        // point that a line leaves out.
        for (int I = 0; I <= 3; ++I)
            Line(Cnvs, CX - 2 + I, CY - I, CX - 2 + I, CY + I + 1);
        break;
    case 2:
        for (int N = 3; N >= 0; --N)
            Line(Cnvs, CX + 2 - N, CY + N, CX + 2 - N, CY - N - 1);
        break;
    case 3:
        for (int I = 0; I <= 3; ++I)
            Line(Cnvs, CX - I, CY - 2 + I, CX + I + 1, CY - 2 + I);
        break;
    case 4:
        for (int N = 3; N >= 0; --N)
            Line(Cnvs, CX - N, CY + 2 - N, CX + N + 1, CY + 2 - N);
        break;
    default:
        break;
    }
}

void DrawTrackArrowImage(TCanvas* Cnvs, const TRect& R, TColor Color) {
    Cnvs->Pen()->SetColor(Color);
    const int CX = CentreX(R), CY = CentreY(R);
    // Rows CY to CY + 2 are 5, 3 and 1 pixels wide, one row less than the down arrow of
    // DrawArrowImage.
    for (int N = 2; N >= 0; --N)
        Line(Cnvs, CX - N, CY + 2 - N, CX + N + 1, CY + 2 - N);
}

void DrawCheckImage(TCanvas* Cnvs, int X, int Y, TColor Color) {
    Cnvs->Pen()->SetColor(Color);
    // The same tick drawn three times, each one pixel higher, gives a stroke three pixels thick.
    for (int I = 0; I <= 2; ++I) {
        Cnvs->MoveTo(X, Y + 5 - I);
        Cnvs->LineTo(X + 2, Y + 7 - I);
        Cnvs->LineTo(X + 7, Y + 2 - I);
    }
}

void DrawRadioImage(TCanvas* Cnvs, int X, int Y, TColor Color) {
    Solid(Cnvs, Color);
    Cnvs->Rectangle(X, Y, X + 6, Y + 6);
}

void DrawCloseImage(TCanvas* Cnvs, int X, int Y, TColor Color) {
    Cnvs->Pen()->SetColor(Color);
    // Each diagonal is two strokes one column apart. With the end points left out, the cross
    // covers columns X + 1 to X + 9 and rows Y + 1 to Y + 8.
    Line(Cnvs, X + 1, Y + 1, X + 9, Y + 9);
    Line(Cnvs, X + 9, Y + 1, X + 1, Y + 9);
    Line(Cnvs, X + 2, Y + 1, X + 10, Y + 9);
    Line(Cnvs, X + 8, Y + 1, X, Y + 9);
}

void DrawRCloseImage(TCanvas* Cnvs, const TRect& R, TColor Color) {
    // The cross starts at X + 1 and is 9 columns wide, so taking off 5 puts its middle column on
    // the centre.
    DrawCloseImage(Cnvs, CentreX(R) - 5, CentreY(R) - 5, Color);
}

void DrawMinimizeImage(TCanvas* Cnvs, int X, int Y, TColor Color) {
    Cnvs->Pen()->SetColor(Color);
    Line(Cnvs, X + 1, Y + 8, X + 9, Y + 8);
    Line(Cnvs, X + 1, Y + 9, X + 9, Y + 9);
}

void DrawMaximizeImage(TCanvas* Cnvs, int X, int Y, TColor Color) {
    Outline(Cnvs, Color);
    Cnvs->Rectangle(X, Y, X + 11, Y + 10);
    // A rectangle two rows high is all border, so it thickens the top edge to two pixels.
    Cnvs->Rectangle(X, Y, X + 11, Y + 2);
}

void DrawRestoreImage(TCanvas* Cnvs, int X, int Y, TColor Color) {
    Outline(Cnvs, Color);
    Cnvs->Rectangle(X + 2, Y, X + 10, Y + 6);
    Cnvs->Rectangle(X + 2, Y, X + 10, Y + 2);
    // The lower edge of the back window falls on the two-row top of this front one, so no line of
    // it shows inside the front window.
    Cnvs->Rectangle(X, Y + 4, X + 7, Y + 10);
    Cnvs->Rectangle(X, Y + 4, X + 7, Y + 6);
}

void DrawSysMenuImage(TCanvas* Cnvs, int X, int Y, TColor Color) {
    Outline(Cnvs, Color);
    Cnvs->Rectangle(X + 1, Y + 3, X + 9, Y + 6);
}

void DrawRollUpImage(TCanvas* Cnvs, int X, int Y, TColor Color) {
    Cnvs->Pen()->SetColor(Color);
    for (int I = 0; I <= 4; ++I)
        Line(Cnvs, X + 5 - I, Y + 2 + I, X + 5 + I, Y + 2 + I);
}

void DrawRestoreRollUpImage(TCanvas* Cnvs, int X, int Y, TColor Color) {
    Cnvs->Pen()->SetColor(Color);
    for (int I = 0; I <= 4; ++I)
        Line(Cnvs, X + 5 - I, Y + 6 - I, X + 5 + I, Y + 6 - I);
}

void DrawMTImage(TCanvas* Cnvs, int X, int Y, TColor Color) {
    Solid(Cnvs, Color);
    Cnvs->Rectangle(X + 2, Y + 2, X + 7, Y + 7);
}

void DrawSkinFocusRect(TCanvas* Canvas, const TRect& R) {
    const TColor Color = Canvas->Font()->Color();
    Canvas->Pen()->SetColor(Color);
    const int L = R.Left, T = R.Top, Rt = R.Right - 1, B = R.Bottom - 1;
    const int W = Rt - L, H = B - T;
    // Visit flips On before it draws, so the first corner stays blank when W and H are both even
    // and is drawn otherwise. With W = 4 the top row then draws columns 1 and 3.
    bool On = (W / 2) * 2 == W && (H / 2) * 2 == H;
    auto Visit = [&](int X, int Y) {
        On = !On;
        if (On) Canvas->SetPixels(X, Y, Color);
    };
    for (int X = L; X <= Rt; ++X)
        Visit(X, T);
    // The next side visits this corner again; the extra flip cancels the one in Visit, so the
    // corner gets the same state twice.
    On = !On;
    for (int Y = T; Y <= B; ++Y)
        Visit(Rt, Y);
    On = !On;
    for (int X = Rt; X >= L; --X)
        Visit(X, B);
    On = !On;
    for (int Y = B; Y >= T; --Y)
        Visit(L, Y);
}

void Frm3D(TCanvas* Canvas, TRect Rect, TColor TLColor, TColor BRColor) {
    Canvas->Pen()->SetWidth(1);
    --Rect.Right;
    --Rect.Bottom;
    Canvas->Pen()->SetColor(TLColor);
    Canvas->Polyline(
        {TPoint(Rect.Left, Rect.Bottom), TPoint(Rect.Left, Rect.Top), TPoint(Rect.Right, Rect.Top)});
    Canvas->Pen()->SetColor(BRColor);
    // Starts at the corner the first polyline left out, and aims one pixel past the left edge so
    // that the bottom-left pixel is drawn, in BRColor.
    Canvas->Polyline(
        {TPoint(Rect.Right, Rect.Top), TPoint(Rect.Right, Rect.Bottom), TPoint(Rect.Left - 1, Rect.Bottom)});
}

int ExtractDay(TDateTime ADate) {
    int Y, M, D;
    DecodeDate(ADate, Y, M, D);
    return D;
}

int ExtractMonth(TDateTime ADate) {
    int Y, M, D;
    DecodeDate(ADate, Y, M, D);
    return M;
}

int ExtractYear(TDateTime ADate) {
    int Y, M, D;
    DecodeDate(ADate, Y, M, D);
    return Y;
}

int DaysPerMonth(int AYear, int AMonth) {
    // This test must come before the table lookup, which would otherwise index outside the array.
    if (AMonth < 1 || AMonth > 12) return 0;
    return kDaysInMonth[AMonth - 1] + (AMonth == 2 && IsLeapYear(AYear) ? 1 : 0);
}
