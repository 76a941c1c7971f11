/*
 * Draws a month grid that the user can page through and pick a day from. FDate is the selection,
 * with 0 for none, and FViewDate the month on show; SetDate moves both, while the arrows and the
 * month list move only the view. SetViewDate derives FFirstCell, from which painting and hit
 * testing count the 42 cells. CalcAreas lays out the rectangles that painting and the mouse code
 * share, using font sizes measured by AdjustForFont. A press sets FPressedArea and may start a
 * timer or open the popup month list; Click acts on the area, and CancelPress ends the press.
 */
#include "rz/controls/RzCalendar.h"

#include "platform/core/Text.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"
#include "platform/gui/Messages.h"
#include "platform/sys/Locale.h"
#include "platform/win/Windows.h"
#include "rz/base/RzCommon.h"
#include "rz/base/RzThemeSrv.h"
#include "rz/controls/RzDateTimeText.h"
#include "rz/controls/RzPopupStrings.h"

#include <algorithm>
#include <cmath>

using namespace win;

namespace {

constexpr int kDaysPerWeek = 7;
constexpr int kWeekRows = 6;
constexpr UINT_PTR kRepeatTimer = 0;
// The repeat steps on every fifth tick at first, then on every second, then on each.
constexpr int kSlowTicks = 19;
constexpr int kSlowEvery = 5;
constexpr int kFastFrom = 200;
// Months shown by the month list on either side of its centre.
constexpr int kListHalf = 3;
constexpr int kListItems = 2 * kListHalf + 1;

// Drops the time of day, which is the fractional part: 45000.75 becomes 45000.
TDateTime WholeDay(TDateTime D) {
    return std::trunc(D);
}

// Right and bottom edges are outside, so an empty rectangle contains no point; areas left cleared
// by CalcAreas can therefore not be hit.
bool Inside(const TRect& R, int X, int Y) {
    return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}

} // namespace

// ---- TRzCalendarColors

void TRzCalendarColors::SetColor(int Index, TColor Value) {
    FColors[static_cast<std::size_t>(Index)] = Value;
    if (FCalendar) FCalendar->Invalidate();
}

void TRzCalendarColors::Assign(TPersistent* Source) {
    if (auto* Other = dynamic_cast<TRzCalendarColors*>(Source)) {
        // Only the colours are copied; FCalendar stays, so this set goes on repainting its own
        // calendar.
        FColors = Other->FColors;
        if (FCalendar) FCalendar->Invalidate();
        return;
    }
    TPersistent::Assign(Source);
}

// ---- TRzCalendar: state

TRzCalendar::TRzCalendar(TComponent* AOwner)
    : TRzCustomPanel(AOwner), FColors(std::make_unique<TRzCalendarColors>(this)) {
    SetBounds(Left(), Top(), kCreatedWidth, kCreatedHeight);
    SetColor(clWindow);
    SetBorderOuter(fsLowered);
    SetFlatColorAdjustment(0);
    SetTabStop(true);
    DoubleBuffered = true;
    // These steps depend on one another: SetViewDate needs the first-day index, and NaturalSize
    // needs the measured font before auto-size goes on. ForceDate(0) comes last and is forced
    // because a plain SetDate(0) could match FDate and leave FFirstCell uncomputed.
    ResolveFirstDay();
    AdjustForFont();
    SetAutoSize(true);
    ForceDate(0);
}

TRzCalendar::~TRzCalendar() {
    // The month list is created without an owner, so it has to be deleted here.
    CloseMonthList();
}

void TRzCalendar::ResolveFirstDay() {
    if (FFirstDayOfWeek != fdowLocale) {
        FFirstDayIndex = FFirstDayOfWeek;
        return;
    }
    // The locale setting numbers days from 0 for Monday to 6 for Sunday, the scale FFirstDayIndex
    // uses. Text that is no number gives Sunday, and a value outside the range is clamped.
    const int Day = StrToIntDef(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK), fdowSunday);
    FFirstDayIndex = std::clamp(Day, 0, kDaysPerWeek - 1);
}

void TRzCalendar::ForceDate(TDateTime Value) {
    // FForce lets SetDate and SetViewDate run even when the day is unchanged. It is dropped on an
    // exception too, or later calls would stay forced.
    FForce = true;
    try {
        SetDate(Value);
    } catch (...) {
        FForce = false;
        throw;
    }
    FForce = false;
}

void TRzCalendar::SetDate(TDateTime Value) {
    // Days are compared without their time, so a new time on the same day is ignored unless
    // forced.
    if (WholeDay(Value) == WholeDay(FDate) && !FForce) return;
    FDate = Value;
    // A cleared date still needs a month to show, so the view goes to the current one.
    SetViewDate(Value == 0 ? ::Date() : Value);
    try {
        Changed();
    } catch (...) {
        // FDate and the view have already changed when a handler throws, so the repaint is still
        // due.
        Invalidate();
        throw;
    }
    Invalidate();
}

void TRzCalendar::SetViewDate(TDateTime Value) {
    const TDateTime Whole = WholeDay(Value);
    if (Whole == FViewDate && !FForce) return;
    FViewDate = Whole;
    ViewDateChange(Whole);
    int Y, M, D;
    DecodeDate(Whole, Y, M, D);
    const TDateTime LastOfPrevious = EncodeDate(Y, M, 1) - 1;
    // Starts the grid on the latest week start on or before the previous month's last day. One to
    // seven days of that month lead, so six rows hold the longest month (7 + 31 = 38 of 42 cells).
    // DayOfWeek counts Sunday as 1: if the previous month ends on a Tuesday (3) and weeks start on
    // Monday (0), (3 - 0 + 5) % 7 = 1 puts the first cell on the Monday before. The sum is at
    // least 1 - 6 + 5 = 0, so the remainder is never negative.
    FFirstCell = LastOfPrevious - ((DayOfWeek(LastOfPrevious) - FFirstDayIndex + 5) % kDaysPerWeek);
    Invalidate();
}

void TRzCalendar::Clear() {
    ForceDate(0);
}

void TRzCalendar::Today() {
    // Keeps the time of day held in FDate: with FDate at 45000.75 the result is today plus 0.75.
    ForceDate(::Date() + (FDate - WholeDay(FDate)));
}

void TRzCalendar::SetFirstDayOfWeek(TRzFirstDayOfWeek Value) {
    FFirstDayOfWeek = Value;
    // Without a window the choice is only stored; CreateWnd calls this method again with the
    // stored value once the handle exists. For that reason an unchanged value is not skipped.
    if (!HandleAllocated()) return;
    ResolveFirstDay();
    ForceDate(FDate);
}

void TRzCalendar::SetElements(TRzCalendarElements Value) {
    if (FElements == Value) return;
    FElements = Value;
    AdjustForFont();
}

void TRzCalendar::SetCaptionTodayBtn(const std::string& Value) {
    if (FCaptionToday == Value) return;
    FCaptionToday = Value;
    AdjustForFont();
}

void TRzCalendar::SetCaptionClearBtn(const std::string& Value) {
    if (FCaptionClear == Value) return;
    FCaptionClear = Value;
    AdjustForFont();
}

std::string TRzCalendar::TodayText() const {
    return FCaptionToday.empty() ? sRzCaptionToday : FCaptionToday;
}

std::string TRzCalendar::ClearText() const {
    return FCaptionClear.empty() ? sRzCaptionClear : FCaptionClear;
}

void TRzCalendar::Changed() {
    if (OnChange) OnChange(this);
}

unsigned TRzCalendar::GetBoldDays(int Year, int Month) {
    unsigned Mask = 0;
    if (OnGetBoldDays) OnGetBoldDays(this, Year, Month, Mask);
    return Mask;
}

void TRzCalendar::ViewDateChange(TDateTime Value) {
    if (OnViewDateChange) OnViewDateChange(this, Value);
}

unsigned TRzCalendar::DaysToBitmask(const int* Days, int Count) {
    // Bit 0 stands for day 1, so days 1 and 3 give 5. Values outside 1 to 31 are skipped, which
    // also keeps the shift in range.
    unsigned Mask = 0;
    for (int I = 0; I < Count; ++I)
        if (Days[I] >= 1 && Days[I] <= 31) Mask |= 1u << (Days[I] - 1);
    return Mask;
}

// ---- size and layout

void TRzCalendar::AdjustForFont() {
    const TSize Zero = ScreenTextExtent(Font(), "0");
    FW0 = Zero.cx;
    FH0 = Zero.cy;
    FTodayWidth = ScreenTextExtent(Font(), TodayText()).cx;
    FClearWidth = ScreenTextExtent(Font(), ClearText()).cx;
    if (AutoSize()) {
        int W = Width(), H = Height();
        NaturalSize(W, H);
        SetBounds(Left(), Top(), W, H);
    }
    CalcAreas();
    Invalidate();
}

void TRzCalendar::NaturalSize(int& W, int& H) const {
    const bool Header = FElements.Contains(ceYear) || FElements.Contains(ceMonth);
    H = Header ? FH0 + 9 : 4;
    H += FElements.Contains(ceDaysOfWeek) ? 7 * FH0 + 16 : 6 * FH0 + 13;
    if (ShowsButton()) H += FH0 + 17;
    W = FElements.Contains(ceWeekNumbers) ? 16 * FW0 + 40 : 14 * FW0 + 35;
    const bool Today = FElements.Contains(ceTodayButton), Clear = FElements.Contains(ceClearButton);
    // CalcAreas makes a button 17 pixels wider than its text; two buttons and the 5 pixels between
    // them make 39.
    if (Today && Clear)
        W = std::max(W, FTodayWidth + FClearWidth + 39);
    else if (Today)
        W = std::max(W, FTodayWidth + 34);
    else if (Clear)
        W = std::max(W, FClearWidth + 34);
    // Room for the side margins that CalcAreas takes off, about 2 * FW0 on either side.
    W += 4 * FW0;
}

bool TRzCalendar::CanAutoSize(int& NewWidth, int& NewHeight) {
    NaturalSize(NewWidth, NewHeight);
    return true;
}

void TRzCalendar::ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight) {
    TRzCustomPanel::ConstrainedResize(MinWidth, MinHeight, MaxWidth, MaxHeight);
    NaturalSize(MinWidth, MinHeight);
}

void TRzCalendar::AdjustClientRect(TRect& Rect) {
    TRzCustomPanel::AdjustClientRect(Rect);
    FixClientRect(Rect, false);
}

void TRzCalendar::CalcAreas() {
    // Elements that are off keep an empty rectangle. The others are carved from the client area in
    // order: header from the top, buttons from the bottom, week numbers from the left, day names
    // from the top, and the days get what remains.
    FAreas.fill(TRect{});
    TRect C(0, 0, Width(), Height());
    AdjustClientRect(C);
    int L = C.Left, T = C.Top, R = C.Right, B = C.Bottom;
    if (FElements.Contains(ceYear) || FElements.Contains(ceMonth)) {
        const int Bottom = T + FH0 + 5;
        FAreas[caYear] = TRect(L, T, R, Bottom);
        if (FElements.Contains(ceArrows)) {
            FAreas[caLeftArrow] = TRect(L, T, L + FH0 + 5, Bottom);
            FAreas[caRightArrow] = TRect(R - FH0 - 5, T, R, Bottom);
        }
        T = Bottom;
    }
    L += 2 * FW0 - 1;
    R -= 2 * FW0 + 1;
    if (ShowsButton()) {
        const int RowTop = B - FH0 - 18;
        auto Centred = [&](int Left, int Right, int TextWidth) {
            const int W = TextWidth + 17, H = FH0 + 7;
            const int X = (Left + Right - W) / 2, Y = (RowTop + B - H) / 2;
            return TRect(X, Y, X + W, Y + H);
        };
        const bool Today = FElements.Contains(ceTodayButton), Clear = FElements.Contains(ceClearButton);
        if (Today && Clear) {
            // Shares the free space equally between the two buttons. With L = 11, R = 131 and text
            // widths 30 and 25, 60 pixels are free after the 5-pixel gap, so Split is 30 + 82 / 2
            // = 71: 60 pixels for Today and 55 for Clear.
            const int Split = FTodayWidth + (L + R - FTodayWidth - FClearWidth - 5) / 2;
            FAreas[caTodayButton] = Centred(L, Split, FTodayWidth);
            FAreas[caClearButton] = Centred(Split + 5, R, FClearWidth);
        } else if (Today) {
            FAreas[caTodayButton] = Centred(L, R, FTodayWidth);
        } else {
            FAreas[caClearButton] = Centred(L, R, FClearWidth);
        }
        B = RowTop + 1;
    }
    if (FElements.Contains(ceWeekNumbers)) {
        FAreas[caWeekNumbers] = TRect(L, T, L + 2 * FW0 + 10, B);
        L = FAreas[caWeekNumbers].Right;
    }
    const bool DayNames = FElements.Contains(ceDaysOfWeek);
    FCellWidth = (R - L) / kDaysPerWeek;
    // The 7 counts rows here: six weeks and the day names, with 2 pixels set aside for the line
    // below the names.
    FCellHeight = DayNames ? (B - T - 2) / 7 : (B - T - 1) / kWeekRows;
    if (DayNames) {
        FAreas[caDaysOfWeek] = TRect(L, T, R, T + FCellHeight);
        if (FElements.Contains(ceWeekNumbers)) FAreas[caWeekNumbers].Top = T + FCellHeight;
        T += FCellHeight + 2;
    }
    FAreas[caDays] = TRect(L, T, R, B);
}

TRect TRzCalendar::CellRect(int Row, int Column) const {
    const int X = FAreas[caDays].Left + Column * FCellWidth;
    const int Y = FAreas[caDays].Top + Row * FCellHeight - 1;
    // The rectangle stops 2 pixels short of the next column, and HitTest finds no date in that
    // gap; PaintDays adds the 2 pixels back for fills and frames.
    return TRect(X, Y, X + FCellWidth - 2, Y + FCellHeight);
}

TRzCalendarArea TRzCalendar::AreaAt(int X, int Y) const {
    // caYear spans the whole header, arrows included, and is the lowest value tried, so counting
    // down gives the arrows precedence.
    for (int A = caClearButton; A >= caYear; --A)
        if (A != caFillDays && Inside(FAreas[static_cast<std::size_t>(A)], X, Y))
            return static_cast<TRzCalendarArea>(A);
    return caFillDays;
}

TDateTime TRzCalendar::HitTest(int X, int Y) {
    int VY, VM, VD;
    DecodeDate(FViewDate, VY, VM, VD);
    for (int Row = 0; Row < kWeekRows; ++Row)
        for (int Col = 0; Col < kDaysPerWeek; ++Col) {
            const TDateTime D = FFirstCell + Row * kDaysPerWeek + Col;
            int Y2, M2, D2;
            DecodeDate(D, Y2, M2, D2);
            if (M2 != VM && !FElements.Contains(ceFillDays)) continue;
            if (Inside(CellRect(Row, Col), X, Y)) return D;
        }
    return 0;
}

void TRzCalendar::CreateHandle() {
    TRzCustomPanel::CreateHandle();
    FPressedArea = caFillDays;
}

void TRzCalendar::CreateWnd() {
    TRzCustomPanel::CreateWnd();
    SetFirstDayOfWeek(FFirstDayOfWeek);
    AdjustForFont();
}

// ---- painting

void TRzCalendar::PaintLine(TCanvas* C, int X1, int Y1, int X2, int Y2, bool Themed) {
    if (Themed) {
        const bool Horizontal = Y1 == Y2;
        const RECT R = Horizontal ? TRect(X1, Y1 - 1, X2, Y1 + 2) : TRect(X1 - 1, Y1, X1 + 2, Y2);
        ThemeServices()->DrawElement(
            C->Handle(),
            ThemeServices()->GetElementDetails(Horizontal ? ttbSeparatorVertNormal : ttbSeparatorNormal), R);
        return;
    }
    C->Pen()->SetColor(FColors->Lines());
    C->MoveTo(X1, Y1);
    C->LineTo(X2, Y2);
}

void TRzCalendar::PaintHeader(TCanvas* C, bool Themed) {
    RECT R = FAreas[caYear];
    if (Themed) {
        ThemeServices()->DrawElement(C->Handle(), ThemeServices()->GetElementDetails(thHeaderRoot), R);
    } else {
        const bool Flat = BorderOuter() == fsFlat || BorderOuter() == fsFlatBold;
        C->Brush()->SetColor(clBtnFace);
        DrawEdge(C->Handle(), &R, BDR_RAISEDINNER, BF_RECT | BF_MIDDLE | (Flat ? BF_FLAT : 0));
    }
    C->Font()->Assign(Font());
    if (FElements.Contains(ceArrows)) {
        // Left and right triangles centred in the arrow boxes.
        C->Brush()->SetColor(C->Font()->Color());
        C->Pen()->SetColor(C->Font()->Color());
        const int Half = std::max(2, (FH0 + 5) / 4);
        for (TRzCalendarArea A : {caLeftArrow, caRightArrow}) {
            const TRect B = FAreas[A];
            const int Cx = (B.Left + B.Right) / 2, Cy = (B.Top + B.Bottom) / 2;
            const int Tip = A == caLeftArrow ? Cx - Half / 2 - 1 : Cx + Half / 2 + 1;
            const int Base = A == caLeftArrow ? Tip + Half : Tip - Half;
            C->Polygon({TPoint(Tip, Cy), TPoint(Base, Cy - Half), TPoint(Base, Cy + Half)});
        }
    }
    std::string Text = FormatDateTime("mmmm", FViewDate);
    if (FElements.Contains(ceYear)) Text += FormatDateTime(" yyyy", FViewDate);
    TRect T = FAreas[caYear];
    RzDrawText(C, Text, T, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TRzCalendar::PaintButton(TCanvas* C, TRzCalendarArea Area, const std::string& Text, bool Themed) {
    RECT R = FAreas[Area];
    // Dragging off the button while holding it brings it up again without ending the press.
    const bool Pressed = FPressedArea == Area && FOverArea == Area;
    C->Font()->Assign(Font());
    if (Themed) {
        ThemeServices()->DrawElement(
            C->Handle(),
            ThemeServices()->GetElementDetails(Pressed ? tbPushButtonPressed : tbPushButtonNormal), R);
    } else {
        const bool Flat = BorderOuter() == fsFlat || BorderOuter() == fsFlatBold;
        C->Brush()->SetColor(clBtnFace);
        DrawEdge(C->Handle(), &R,
                 Pressed ? EDGE_SUNKEN
                 : Flat  ? EDGE_ETCHED
                         : EDGE_RAISED,
                 BF_RECT | BF_MIDDLE | BF_ADJUST);
        if (Pressed) OffsetRect(&R, 2, 2);
    }
    TRect T = R;
    RzDrawText(C, Text, T, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TRzCalendar::PaintDays(TCanvas* C) {
    int VY, VM, VD;
    DecodeDate(FViewDate, VY, VM, VD);
    const bool Fill = FElements.Contains(ceFillDays);
    // Slots 0, 1 and 2 are the previous, shown and next month. The neighbours are asked for only
    // when their days are drawn.
    unsigned Masks[3] = {0, GetBoldDays(VY, VM), 0};
    int PY, PM, PD;
    // The first cell lies in the previous month whatever the week start, as SetViewDate arranges,
    // so it serves to name that month.
    DecodeDate(FFirstCell, PY, PM, PD);
    const TDateTime NextMonth = IncMonth(EncodeDate(VY, VM, 1), 1);
    int NY, NM, ND;
    DecodeDate(NextMonth, NY, NM, ND);
    if (Fill) {
        Masks[0] = GetBoldDays(PY, PM);
        Masks[2] = GetBoldDays(NY, NM);
    }
    const TDateTime Today = ::Date();
    const TRect Weeks = FAreas[caWeekNumbers];
    for (int Row = 0; Row < kWeekRows; ++Row) {
        for (int Col = 0; Col < kDaysPerWeek; ++Col) {
            const TDateTime D = FFirstCell + Row * kDaysPerWeek + Col;
            int Y, M, Day;
            DecodeDate(D, Y, M, Day);
            const int Which = M == VM ? 1 : (D < FViewDate ? 0 : 2);
            if (Which != 1 && !Fill) continue;
            TRect Cell = CellRect(Row, Col);
            C->Brush()->SetColor(Color());
            C->Font()->Assign(Font());
            C->Font()->SetColor(Which == 1 ? FColors->Days() : FColors->FillDays());
            if (Masks[Which] & (1u << (Day - 1))) C->Font()->SetStyle(TFontStyles{fsBold});
            const TRect Wide(Cell.Left, Cell.Top, Cell.Right + 2, Cell.Bottom);
            if (FDate != 0 && WholeDay(FDate) == D) {
                C->Brush()->SetColor(FColors->SelectedDateBack());
                C->FillRect(Wide);
                C->Font()->SetColor(FColors->SelectedDateFore());
                if (Focused()) C->DrawFocusRect(Wide);
            }
            TRect T = Cell;
            RzDrawText(C, std::to_string(Day), T, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
            // Today's frame goes on last, over a selection fill on the same cell.
            if (D == Today) {
                C->Brush()->SetColor(FColors->TodaysDateFrame());
                C->FrameRect(Wide);
            }
        }
        if (FElements.Contains(ceWeekNumbers)) {
            // The second day of the row decides the week: with weeks starting on Sunday, the first
            // cell would still belong to the ISO week before.
            const TDateTime Second = FFirstCell + Row * kDaysPerWeek + 1;
            int Week = IsoWeekNumber(Second);
            if (OnGetWeekNumber) OnGetWeekNumber(this, Second, Week);
            const int Top = Weeks.Top + 1 + Row * FCellHeight;
            TRect T(Weeks.Left, Top, Weeks.Right - 5, Top + FCellHeight);
            C->Font()->Assign(Font());
            C->Font()->SetColor(FColors->DaysOfWeek());
            RzDrawText(C, std::to_string(Week), T, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
}

void TRzCalendar::Paint() {
    TCanvas* C = Canvas();
    const bool Themed = ThemeServices()->ThemesEnabled();
    if (Themed) {
        const RECT R = TRect(0, 0, Width(), Height());
        ThemeServices()->DrawElement(C->Handle(), ThemeServices()->GetElementDetails(teEditRoot), R);
    } else {
        TRzCustomPanel::Paint();
    }
    CalcAreas();
    if (FElements.Contains(ceYear) || FElements.Contains(ceMonth)) PaintHeader(C, Themed);
    if (FElements.Contains(ceTodayButton)) PaintButton(C, caTodayButton, TodayText(), Themed);
    if (FElements.Contains(ceClearButton)) PaintButton(C, caClearButton, ClearText(), Themed);
    const bool Weeks = FElements.Contains(ceWeekNumbers);
    // With week numbers on, the horizontal lines start at the vertical one, which stands 5 pixels
    // inside the column's right edge.
    const int LineLeft = [&](int RowLeft) {
        return Weeks ? FAreas[caWeekNumbers].Right - (Themed ? 6 : 5) : RowLeft;
    }(FAreas[FElements.Contains(ceDaysOfWeek) ? caDaysOfWeek : caDays].Left);
    if (FElements.Contains(ceDaysOfWeek)) {
        const TRect Row = FAreas[caDaysOfWeek];
        C->Font()->Assign(Font());
        C->Font()->SetColor(FColors->DaysOfWeek());
        C->Brush()->SetColor(Color());
        for (int I = 0; I < kDaysPerWeek; ++I) {
            // ShortDayNames starts at 1 with Sunday, while FFirstDayIndex counts from Monday as 0.
            // For the first column a Monday start gives (0 + 0 + 1) % 7 + 1 = 2, a Sunday start (6
            // + 0 + 1) % 7 + 1 = 1.
            const int NameIndex = (FFirstDayIndex + I + 1) % kDaysPerWeek + 1;
            TRect T(Row.Left + I * FCellWidth, Row.Top - 1, Row.Left + I * FCellWidth + FCellWidth - 2,
                    Row.Top - 1 + FCellHeight);
            RzDrawText(C, ShortDayNames[NameIndex].substr(0, 1), T,
                       DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        }
        if (ShowsButton() || Weeks) {
            const int Y = Row.Top + FCellHeight - 1;
            PaintLine(C, LineLeft, Y, Row.Right, Y, Themed);
        }
    }
    if (Weeks) {
        const TRect W = FAreas[caWeekNumbers];
        const int X = W.Right - 5;
        PaintLine(C, X, W.Top - (Themed ? 1 : 0), X, W.Bottom + (Themed ? 1 : 0), Themed);
    }
    PaintDays(C);
    if (ShowsButton()) {
        const int Y = FAreas[caDays].Bottom - 1;
        PaintLine(C, LineLeft, Y, FAreas[caDays].Right, Y, Themed);
    }
    C->Brush()->SetColor(Color());
}

// ---- mouse and keys

void TRzCalendar::SetOverArea(TRzCalendarArea Value) {
    if (FOverArea == Value) return;
    FOverArea = Value;
    if (HandleAllocated()) InvalidateRect(Handle(), nullptr, FALSE);
}

void TRzCalendar::SetPressedArea(TRzCalendarArea Value) {
    if (FPressedArea == Value) return;
    FPressedArea = Value;
    if (HandleAllocated()) InvalidateRect(Handle(), nullptr, FALSE);
}

void TRzCalendar::StepMonth(TRzCalendarArea Arrow) {
    // Right-to-left reading swaps the arrows, so the left one then steps forward. FDate is left
    // alone.
    const int Step = (Arrow == caLeftArrow) != UseRightToLeftReading() ? -1 : 1;
    SetViewDate(IncMonth(FViewDate, Step));
}

void TRzCalendar::RepeatTick() {
    ++FRepeatCount;
    POINT P{};
    GetCursorPos(&P);
    const TPoint Screen(P.x, P.y);
    const TPoint Client = ScreenToClient(Screen);
    if (FPressedArea == caYear) {
        if (FMonthList) FMonthList->ScrollTick(Screen);
        return;
    }
    const int N = FRepeatCount;
    // Steps fall on ticks 5, 10 and 15, then on even ticks from 20 to 198, then on each tick from
    // 200. The count goes on while the pointer is off the arrow, but no step is taken.
    const bool Due = N <= kSlowTicks ? N % kSlowEvery == 0 : N < kFastFrom ? N % 2 == 0 : true;
    if (Due && AreaAt(Client.X, Client.Y) == FPressedArea) StepMonth(FPressedArea);
}

void TRzCalendar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TRzCustomPanel::MouseDown(Button, Shift, X, Y);
    if (!ComponentState().Contains(csDesigning) && !InPopup && IsWindowVisible(Handle()) && CanFocus())
        SetFocus();
    if (Button != mbLeft) return;
    const TRzCalendarArea Area =
        Inside(TRect(0, 0, ClientWidth(), ClientHeight()), X, Y) ? AreaAt(X, Y) : caFillDays;
    SetOverArea(Area);
    SetPressedArea(Area);
    FPressedRect = Area == caDays || Area == caTodayButton || Area == caClearButton ? FAreas[Area] : TRect{};
    if (Area == caYear || Area == caLeftArrow || Area == caRightArrow) {
        FRepeatCount = 0;
        if (Area == caYear) {
            if (!FMonthList) {
                FMonthList = new TRzMonthList(this);
                FMonthList->SetVisible(true);
            }
        } else {
            StepMonth(Area);
        }
        SetTimer(Handle(), kRepeatTimer, kRepeatInterval, nullptr);
        FTimerOn = true;
    } else {
        // Selects the day under the pointer at once, without waiting for a move.
        MouseMove(Shift, X, Y);
    }
}

void TRzCalendar::MouseMove(TShiftState Shift, int X, int Y) {
    TRzCustomPanel::MouseMove(Shift, X, Y);
    SetOverArea(AreaAt(X, Y));
    if (FMonthList) FMonthList->Track(ClientToScreen(TPoint(X, Y)));
    if (FPressedArea == caDays && FOverArea == caDays) {
        const TDateTime D = HitTest(X, Y);
        if (D != 0 && D != WholeDay(FDate)) {
            // Sets FDate directly instead of through SetDate, so the view stays on its month while
            // the user drags over days of its neighbours; Click brings the view along afterwards.
            // The time of day is carried over.
            FDate = D + (FDate - WholeDay(FDate));
            Changed();
            Invalidate();
        }
    }
}

void TRzCalendar::Click() {
    // Press and release must be on the same area. This reads FPressedArea, so it has to run before
    // MouseUp resets it through CancelPress.
    if (FPressedArea != FOverArea) return;
    switch (FPressedArea) {
    case caDays:
        if (FDate != 0) SetViewDate(FDate);
        break;
    case caTodayButton:
        Today();
        break;
    case caClearButton:
        Clear();
        break;
    default:
        return;
    }
    TRzCustomPanel::Click();
}

void TRzCalendar::DblClick() {
    SetPressedArea(FOverArea);
    if (FOverArea == caDays || FOverArea == caTodayButton || FOverArea == caClearButton)
        TRzCustomPanel::DblClick();
}

void TRzCalendar::CloseMonthList() {
    if (!FMonthList) return;
    TRzMonthList* L = FMonthList;
    // Cleared before the delete, so code that runs while the list is being destroyed finds no
    // list.
    FMonthList = nullptr;
    delete L;
}

void TRzCalendar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TRzCustomPanel::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    // Read before CancelPress deletes the list; 0 means the pointer was outside it, and the view
    // stays.
    if (FMonthList && FMonthList->Highlighted() != 0) SetViewDate(FMonthList->Highlighted());
    CancelPress();
}

void TRzCalendar::CancelPress() {
    SetPressedArea(caFillDays);
    if (FTimerOn && HandleAllocated()) KillTimer(Handle(), kRepeatTimer);
    FTimerOn = false;
    CloseMonthList();
}

void TRzCalendar::KeyDown(WORD& Key, TShiftState Shift) {
    TRzCustomPanel::KeyDown(Key, Shift);
    if (Shift.Contains(ssShift) || Shift.Contains(ssCtrl) || Shift.Contains(ssAlt)) return;
    // With no date selected the keys count from today: Right then selects tomorrow.
    const TDateTime From = FDate != 0 ? FDate : ::Date();
    int Y, M, D;
    DecodeDate(From, Y, M, D);
    // Home and End rebuild the date from its parts, so the time has to be added back.
    const TDateTime Time = From - WholeDay(From);
    switch (Key) {
    case VK_LEFT:
        SetDate(From - 1);
        break;
    case VK_RIGHT:
        SetDate(From + 1);
        break;
    case VK_UP:
        SetDate(From - kDaysPerWeek);
        break;
    case VK_DOWN:
        SetDate(From + kDaysPerWeek);
        break;
    case VK_HOME:
        SetDate(EncodeDate(Y, M, 1) + Time);
        break;
    case VK_END:
        SetDate(EncodeDate(Y, M, DaysInAMonth(Y, M)) + Time);
        break;
    case VK_PRIOR:
        if (FElements.Contains(ceMonth)) SetDate(IncMonth(From, -1));
        break;
    case VK_NEXT:
        if (FElements.Contains(ceMonth)) SetDate(IncMonth(From, 1));
        break;
    case VK_RETURN:
        // Raised directly because Click returns without raising it when no area is pressed.
        if (OnClick) OnClick(this);
        break;
    default:
        break;
    }
}

void TRzCalendar::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        TRzCustomPanel::Dispatch(Message);
        // Without this flag a dialog would take the arrow keys for moving between controls.
        Message.Result |= DLGC_WANTARROWS;
        return;
    case WM_TIMER:
        // A tick still queued after CancelPress finds FTimerOn false and steps nothing.
        if (Message.WParam == kRepeatTimer && FTimerOn) {
            RepeatTick();
            return;
        }
        break;
    case WM_ERASEBKGND:
        Message.Result = 0;
        return;
    case CM_DIALOGCHAR:
        // Clear is tried first, so it wins if both captions share an accelerator.
        if (Enabled() && FElements.Contains(ceClearButton) && IsAccel(Message.WParam, ClearText())) {
            Clear();
            Message.Result = 1;
            return;
        }
        if (Enabled() && FElements.Contains(ceTodayButton) && IsAccel(Message.WParam, TodayText())) {
            Today();
            Message.Result = 1;
            return;
        }
        break;
    case CM_FONTCHANGED:
        TRzCustomPanel::Dispatch(Message);
        AdjustForFont();
        return;
    case CM_ENTER:
    case CM_EXIT:
        TRzCustomPanel::Dispatch(Message);
        // PaintDays draws the focus rectangle by Focused(), so a focus change needs a repaint.
        Invalidate();
        return;
    default:
        break;
    }
    TRzCustomPanel::Dispatch(Message);
}

// ---- TRzMonthList

TRzMonthList::TRzMonthList(TRzCalendar* Calendar)
    : TCustomControl(nullptr), FCalendar(Calendar), FCentre(Calendar->FViewDate),
      FHighlighted(Calendar->FViewDate), FItemHeight(Calendar->FH0 + 2) {
    DoubleBuffered = true;
    Font()->Assign(Calendar->Font());
    SetColor(Calendar->Color());
    ParentWindow = Calendar->Handle();
    const int Unit = Calendar->FW0 + 2;
    // Places the middle item over the header: with FH0 = 13 items are 15 high, the list starts 43
    // pixels above the calendar's top and item 3 begins at 45 - 43 = 2, leaving the border aside.
    const TPoint P = Calendar->ClientToScreen(TPoint(2 * Unit, 2 - kListHalf * FItemHeight));
    SetBounds(P.X, P.Y, Calendar->Width() - 4 * Unit, kListItems * FItemHeight + 2);
}

void TRzMonthList::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // A popup window, unlike a child, can extend beyond the calendar's bounds.
    Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP | WS_BORDER;
    Params.ExStyle |= WS_EX_TOOLWINDOW;
}

void TRzMonthList::Track(TPoint Screen) {
    const TPoint P = ScreenToClient(Screen);
    TDateTime H = 0;
    // H stays 0 outside the list, which lights no item. Inside, items of 15 pixels turn Y = 50
    // into 3 - 3 = 0, the centre month; the clamp assigns pixels below the last item to that item.
    if (P.X >= 0 && P.X < ClientWidth() && P.Y >= 0 && P.Y < ClientHeight())
        H = IncMonth(FCentre, std::min(P.Y / FItemHeight, kListItems - 1) - kListHalf);
    if (H != FHighlighted) {
        FHighlighted = H;
        Invalidate();
    }
}

void TRzMonthList::ScrollTick(TPoint Screen) {
    if (FCountdown > 0) {
        --FCountdown;
        return;
    }
    const TPoint P = ScreenToClient(Screen);
    int Distance = 0;
    if (P.Y < 0) {
        Distance = -P.Y;
        FCentre = IncMonth(FCentre, -1);
    } else if (P.Y >= ClientHeight()) {
        Distance = P.Y - ClientHeight() + 1;
        FCentre = IncMonth(FCentre, 1);
    } else {
        return;
    }
    // The further out the pointer, the fewer ticks are skipped: 4 pixels out skips 5, 35 pixels
    // skips 2, and from 50 pixels the list moves on each tick.
    FCountdown = std::max(0, 5 - Distance / 10);
    Invalidate();
}

void TRzMonthList::Paint() {
    TCanvas* C = Canvas();
    for (int I = 0; I < kListItems; ++I) {
        const TDateTime M = IncMonth(FCentre, I - kListHalf);
        const bool Lit = FHighlighted != 0 && std::trunc(M) == std::trunc(FHighlighted);
        TRect R(0, I * FItemHeight, ClientWidth(), (I + 1) * FItemHeight);
        C->Brush()->SetColor(Lit ? clHighlight : Color());
        C->FillRect(R);
        C->Font()->Assign(Font());
        if (Lit) C->Font()->SetColor(clHighlightText);
        RzDrawText(C, FormatDateTime("mmmm yyyy", M), R, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}
