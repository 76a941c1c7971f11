/*
 * Draws one month as a grid of day numbers and lets the user step through months and years or pick
 * a day. FDate is the state behind it: the buttons, the offset methods and a click on a day change
 * it through SetDate, which stores the date and repaints. Painting works out the sizes of the grid
 * and leaves them in fields, and the mouse code finds days with those same sizes, so a paint has
 * to come before a click can hit a day. The buttons are placed again when the size, the caption or
 * the skin changes.
 */
#include "skin/extra/SkinMonthCalendar.h"

#include "skin/controls/SkinSpeedButton.h"
#include "skin/extra/SkinColorGrid.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinData.h"

#include <cmath>

namespace {

constexpr int kCalendarWidth = 200, kCalendarHeight = 150;
constexpr int kCaptionTop = 3, kHeaderTop = 33;
constexpr std::size_t kDayNameLength = 4;
constexpr int kButtonStep = kCalendarButtonSize + 1;

// Same order as Intervals and Steps in the constructor and as FButtons: prior month, next month,
// prior year, next year. A change of order has to be made in all of them.
const char* const kGlyphs[4] = {"SP_PRIORMONTH", "SP_NEXTMONTH", "SP_PRIORYEAR", "SP_NEXTYEAR"};

// The date of Year/Month/Day with the time of day of Old.
TDateTime WithTimeOf(TDateTime Old, int Year, int Month, int Day) {
    // A TDateTime before day zero counts its time away from zero, so the time is taken without
    // sign and then added or subtracted by the sign of the new day. With Old = 2.75, day 5 gives
    // 5.75 and day -5 gives -5.75.
    const double Time = std::fabs(Old - std::trunc(Old));
    const TDateTime D = EncodeDate(Year, Month, Day);
    return D >= 0 ? D + Time : D - Time;
}

} // namespace

TspSkinMonthCalendar::TspSkinMonthCalendar(TComponent* AOwner) : TspSkinPaintPanel(AOwner), FDate(Now()) {
    SetBorderStyle(TspSkinBorderStyle::bvFrame);
    SetBounds(Left(), Top(), kCalendarWidth, kCalendarHeight);
    const int Intervals[4] = {kCalendarMonthRepeatMs, kCalendarMonthRepeatMs, kCalendarYearRepeatMs,
                              kCalendarYearRepeatMs};
    const std::function<void()> Steps[4] = {[this] { StepMonth(-1); }, [this] { StepMonth(1); },
                                            [this] { StepYear(-1); }, [this] { StepYear(1); }};
    for (int I = 0; I < 4; ++I) {
        auto* B = new TspSkinSpeedButton(this);
        B->SetParent(this);
        B->SetBounds(0, 0, kCalendarButtonSize, kCalendarButtonSize);
        B->SkinDataName = "resizebutton";
        B->SetNumGlyphs(1);
        B->RepeatMode = true;
        B->RepeatInterval = Intervals[I];
        TBitmap Glyph;
        Glyph.LoadFromResourceName(0, kGlyphs[I]);
        B->SetGlyph(&Glyph);
        // The step comes first, so a click handler of the calendar already sees the new date. Step
        // is copied into the lambda because Steps is gone once the constructor returns.
        B->OnClick = [this, Step = Steps[I]](TObject*) {
            Step();
            Click();
        };
        FButtons[I] = B;
    }
    OnPanelPaint = [this](TCanvas* C, const TRect&) { DrawCalendar(C); };
    ArangeControls();
}

// ---- the date ---------------------------------------------------------------------------------------

void TspSkinMonthCalendar::SetDate(TDateTime Value) {
    // No range check here: the limits on the year are kept by OffsetYear and StepMonth.
    FDate = Value;
    Repaint();
}

// Switching this on jumps to the present moment at once; switching it off leaves the date as it
// is.
void TspSkinMonthCalendar::SetTodayDefault(bool Value) {
    FTodayDefault = Value;
    if (Value) SetDate(Now());
}

void TspSkinMonthCalendar::SetFirstDayOfWeek(TspDaysOfWeek Value) {
    FFirstDayOfWeek = Value;
    Repaint();
}

void TspSkinMonthCalendar::SetBoldDays(bool Value) {
    FBoldDays = Value;
    Repaint();
}

int TspSkinMonthCalendar::DaysThisMonth() const {
    int Y, M, D;
    DecodeDate(FDate, Y, M, D);
    return DaysInAMonth(Y, M);
}

void TspSkinMonthCalendar::OffsetMonth(int Delta) {
    int Y, M, D;
    DecodeDate(FDate, Y, M, D);
    // Wraps within the same year, which is why StepMonth moves the year itself. Adding 12 keeps
    // the left side of the last remainder from going negative: January with Delta -1 gives (0 - 1
    // + 12) % 12 + 1 = 12.
    M = (M - 1 + Delta % 12 + 12) % 12 + 1;
    // The day is cut to the length of the new month, so 31 January becomes 28 or 29 February.
    SetDate(WithTimeOf(FDate, Y, M, std::min(D, DaysInAMonth(Y, M))));
}

void TspSkinMonthCalendar::OffsetYear(int Delta) {
    int Y, M, D;
    DecodeDate(FDate, Y, M, D);
    Y += Delta;
    if (Y < kCalendarFirstYear || Y > kCalendarLastYear) return;
    // Only 29 February can be cut here, to 28 when the new year is no leap year.
    SetDate(WithTimeOf(FDate, Y, M, std::min(D, DaysInAMonth(Y, M))));
}

// Carries into the next or the prior year at its ends. December 2020 with Delta 1 first becomes
// December 2021, then OffsetMonth wraps it to January 2021. Wraps tests a single month, so Delta
// has to be 1 or -1.
void TspSkinMonthCalendar::StepMonth(int Delta) {
    int Y, M, D;
    DecodeDate(FDate, Y, M, D);
    const bool Wraps = Delta > 0 ? M == 12 : M == 1;
    if (Wraps) {
        // At the ends of the years the month does not wrap within the same year either.
        if (Y + Delta < kCalendarFirstYear || Y + Delta > kCalendarLastYear) return;
        OffsetYear(Delta);
    }
    OffsetMonth(Delta);
}

void TspSkinMonthCalendar::StepYear(int Delta) {
    OffsetYear(Delta);
}

// DayOfWeek counts from 1 for Sunday while the enum counts from 0, hence the 2 in the result. With
// weeks starting on Sunday, a month that begins on Wednesday has W = 4 and gives -2, so day 1
// falls in column 3. A Saturday start gives A = 0 and the result -5, with day 1 in column 6.
int TspSkinMonthCalendar::GetMonthOffset() const {
    int Y, M, D;
    DecodeDate(FDate, Y, M, D);
    const int W = DayOfWeek(EncodeDate(Y, M, 1));
    const int A = (W - static_cast<int>(FFirstDayOfWeek) + 7) % 7;
    return A == 0 ? -5 : 2 - A;
}

// ---- layout -----------------------------------------------------------------------------------------

void TspSkinMonthCalendar::ArangeControls() {
    // The year buttons take the outer places and the month buttons sit inside them. In a client
    // area from 0 to 200 the left edges are 1 and 25 on the left side, 152 and 176 on the right.
    const TRect R = GetSkinClientRect();
    const int Top = R.Top + 1;
    FButtons[2]->SetBounds(R.Left + 1, Top, FButtons[2]->Width(), FButtons[2]->Height());
    FButtons[0]->SetBounds(FButtons[2]->Left() + kButtonStep, Top, FButtons[0]->Width(),
                           FButtons[0]->Height());
    FButtons[3]->SetBounds(R.Right - kButtonStep, Top, FButtons[3]->Width(), FButtons[3]->Height());
    FButtons[1]->SetBounds(FButtons[3]->Left() - kButtonStep, Top, FButtons[1]->Width(),
                           FButtons[1]->Height());
}

void TspSkinMonthCalendar::SetCaptionMode(bool Value) {
    TspSkinPaintPanel::SetCaptionMode(Value);
    ArangeControls();
    Repaint();
}

void TspSkinMonthCalendar::SetDefaultCaptionHeight(int Value) {
    TspSkinPaintPanel::SetDefaultCaptionHeight(Value);
    ArangeControls();
    Repaint();
}

void TspSkinMonthCalendar::SetSkinData(TspSkinData* Value) {
    TspSkinPaintPanel::SetSkinData(Value);
    for (TspSkinSpeedButton* B : FButtons)
        if (B) B->SetSkinData(Value);
}

void TspSkinMonthCalendar::ChangeSkinData() {
    TspSkinData* S = SkinData();
    if (S && !S->Empty) {
        const int I = S->GetControlIndex("stdlabel");
        if (I != -1) {
            // The day numbers take the label's normal colour, and the caption with the weekday
            // names its active one. An entry of another kind falls back to the panel's font; with
            // no entry at all the former colours stay.
            if (auto* L = dynamic_cast<TspDataSkinStdLabelControl*>(S->CtrlList[I].get())) {
                FDayColor = L->FontColor;
                FCaptionColor = L->ActiveFontColor;
            } else {
                FDayColor = FCaptionColor = Font()->Color();
            }
        }
    }
    TspSkinPaintPanel::ChangeSkinData();
    // The constructor fills the last button last, so once it is there all of them are.
    if (FButtons[3]) ArangeControls();
}

void TspSkinMonthCalendar::Loaded() {
    TspSkinPaintPanel::Loaded();
    // Applied again after loading, so that today wins over a date set while the properties were
    // read.
    if (FTodayDefault) SetDate(Now());
}

void TspSkinMonthCalendar::Dispatch(TMessage& Message) {
    TspSkinPaintPanel::Dispatch(Message);
    // Runs after the base has handled the message, so the client area is asked for only then.
    if (Message.Msg == win::WM_SIZE && FButtons[3]) ArangeControls();
}

// ---- drawing ----------------------------------------------------------------------------------------

TRect TspSkinMonthCalendar::CellRect(int Row, int Col) const {
    // Relies on FLineY, FClient and the cell sizes that DrawCalendar stored. Row 1 starts 3 pixels
    // under the line, and row 0 reaches up over the weekday names.
    const int Top = FLineY + 3 + (Row - 1) * FRowHeight;
    const int Left = FClient.Left + 1 + Col * FCellWidth;
    return TRect(Left, Top, Left + FCellWidth, Top + FRowHeight);
}

void TspSkinMonthCalendar::DrawCalendar(TCanvas* C) {
    // Kept in a field, as are the cell sizes and the line below, because DayNumFromPoint finds
    // days through them after the paint.
    FClient = GetSkinClientRect();
    const TRect& R = FClient;
    TspSkinData* S = SkinData();
    const bool Skinned = S && !S->Empty && ControlIndex != -1;
    C->Font()->Assign(DefaultFont());
    if (S && S->ResourceStrData()) C->Font()->SetCharSet(S->ResourceStrData()->CharSet);
    C->Brush()->SetStyle(bsClear);

    TFontStyles Bold = C->Font()->Style();
    Bold.Include(fsBold);
    C->Font()->SetStyle(Bold);
    if (Skinned) C->Font()->SetColor(FCaptionColor);
    const std::string Caption = FormatDateTime("mmmm, yyyy", FDate);
    C->TextOut(Width() / 2 - C->TextWidth(Caption) / 2 - 2, R.Top + kCaptionTop, Caption);

    FCellWidth = (RectWidth(R) - 2) / kCalendarColumns;
    for (int I = 0; I < kCalendarColumns; ++I) {
        // ShortDayNames counts from 1 with Sunday first; the remainder wraps a week that starts
        // later, so with Mon the last column has (1 + 6) % 7 + 1 = 1, Sunday.
        std::string Name = ShortDayNames[(static_cast<int>(FFirstDayOfWeek) + I) % 7 + 1];
        if (Name.size() > kDayNameLength) Name.resize(kDayNameLength);
        const int X = R.Left + 1 + I * FCellWidth + FCellWidth / 2 - C->TextWidth(Name) / 2;
        C->TextOut(X, R.Top + kHeaderTop, Name);
    }
    FLineY = R.Top + kHeaderTop + C->TextHeight("Wq") + 1;
    C->Pen()->SetColor(C->Font()->Color());
    C->MoveTo(R.Left + 1, FLineY);
    C->LineTo(R.Right - 1, FLineY);

    TFontStyles DayStyle = Bold;
    if (!FBoldDays) DayStyle.Exclude(fsBold);
    C->Font()->SetStyle(DayStyle);
    if (Skinned) C->Font()->SetColor(FDayColor);
    const TColor DayColor = C->Font()->Color();
    // Whole pixels only: a height of 100 left for the rows gives 16 each, and the remaining 4 stay
    // empty at the bottom.
    FRowHeight = (R.Bottom - FLineY - 4) / kCalendarRows;
    int Y, M, Today;
    DecodeDate(FDate, Y, M, Today);
    const int Offset = GetMonthOffset(), Days = DaysThisMonth();
    for (int Row = 1; Row <= kCalendarRows; ++Row)
        for (int Col = 0; Col < kCalendarColumns; ++Col) {
            // Cells before the first day or after the last come out below 1 or above Days and stay
            // blank. The offset is at least -5, so six rows reach day 36 or further and hold any
            // month.
            const int Day = Offset + Col + 7 * (Row - 1);
            if (Day < 1 || Day > Days) continue;
            const TRect Cell = CellRect(Row, Col);
            if (Day == Today) DrawFrame(Cell, C);
            const std::string Text = std::to_string(Day);
            C->Brush()->SetStyle(bsClear);
            C->TextOut(Cell.Left + FCellWidth / 2 - C->TextWidth(Text) / 2,
                       Cell.Top + FRowHeight / 2 - C->TextHeight(Text) / 2, Text);
            // DrawFrame may have changed the font colour for the selected day, so it is put back
            // for the days that follow.
            C->Font()->SetColor(DayColor);
        }
}

void TspSkinMonthCalendar::DrawFrame(const TRect& R, TCanvas* C) {
    TspSkinData* S = SkinData();
    const bool Skinned = S && !S->Empty && ControlIndex != -1;
    TColor DownFont = 0;
    if (Skinned && DrawResizeButtonFace(S, C, R, false, &DownFont)) {
        // The day's number follows in the face's own text colour.
        C->Font()->SetColor(DownFont);
        return;
    }
    // A clear brush leaves the inside of the rectangle unfilled, so only the outline is drawn.
    C->Brush()->SetStyle(bsClear);
    C->Pen()->SetColor(Skinned ? FCaptionColor : C->Font()->Color());
    C->Rectangle(R);
}

// ---- the mouse --------------------------------------------------------------------------------------

int TspSkinMonthCalendar::DayNumFromPoint(int X, int Y) {
    const TRect R = GetSkinClientRect();
    // A row height of 0 means that nothing has been painted yet, so there is no grid to search.
    if (X < R.Left || Y < R.Top || X >= R.Right || Y >= R.Bottom || FRowHeight <= 0) return 0;
    const int Offset = GetMonthOffset(), Days = DaysThisMonth();
    for (int Row = 0; Row <= kCalendarRows; ++Row)
        for (int Col = 0; Col < kCalendarColumns; ++Col) {
            const TRect Cell = CellRect(Row, Col);
            if (X < Cell.Left || X >= Cell.Right || Y < Cell.Top || Y >= Cell.Bottom) continue;
            const int Day = Offset + Col + 7 * (Row - 1);
            // Row 0 is searched too, but a hit there gives 0, as does a blank cell.
            return Row >= 1 && Day >= 1 && Day <= Days ? Day : 0;
        }
    return 0;
}

void TspSkinMonthCalendar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinPaintPanel::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    const int Day = DayNumFromPoint(X, Y);
    if (Day == 0) return;
    int Yr, M, D;
    DecodeDate(FDate, Yr, M, D);
    // The date is stored before the event, keeping the time of day, so the handler reads the new
    // day from Date.
    SetDate(WithTimeOf(FDate, Yr, M, Day));
    if (OnNumberClick) OnNumberClick(this);
}
