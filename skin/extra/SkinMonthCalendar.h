#pragma once
// The skinned month calendar: a framed panel showing one month as six rows of day numbers under the
// month and year and the weekday names, with four repeating buttons that step a month or a year. A
// click on a day number selects that day and then tells the owner. The years run from 1761 to 9999; a
// step that would leave them does nothing, whether by year or by month.

#include "skin/controls/SkinPanel.h"

#include "platform/core/DateTime.h"

class TspSkinSpeedButton;

enum TspDaysOfWeek { Sun, Mon, Tue, Wed, Thu, Fri, Sat };

constexpr int kCalendarFirstYear = 1761;
constexpr int kCalendarLastYear = 9999;
constexpr int kCalendarRows = 6;
constexpr int kCalendarColumns = 7;
constexpr int kCalendarButtonSize = 23;
constexpr int kCalendarMonthRepeatMs = 250;
constexpr int kCalendarYearRepeatMs = 100;

class TspSkinMonthCalendar : public TspSkinPaintPanel {
public:
    explicit TspSkinMonthCalendar(TComponent* AOwner);

    TDateTime Date() const { return FDate; }
    void SetDate(TDateTime Value);
    bool TodayDefault() const { return FTodayDefault; }
    void SetTodayDefault(bool Value);
    TspDaysOfWeek FirstDayOfWeek() const { return FFirstDayOfWeek; }
    void SetFirstDayOfWeek(TspDaysOfWeek Value);
    bool BoldDays() const { return FBoldDays; }
    void SetBoldDays(bool Value);
    // A day number was clicked; Date holds it already.
    TNotifyEvent OnNumberClick;

    void UpdateCalendar() { Repaint(); }
    void OffsetMonth(int Delta);
    void OffsetYear(int Delta);
    int DaysThisMonth() const;
    // The day shown in column 0 of the first row (below 1 when the month starts further right).
    int GetMonthOffset() const;
    // The day number under the point, 0 for none.
    int DayNumFromPoint(int X, int Y);
    void ArangeControls();

    TspSkinSpeedButton* PriorMonthButton() const { return FButtons[0]; }
    TspSkinSpeedButton* NextMonthButton() const { return FButtons[1]; }
    TspSkinSpeedButton* PriorYearButton() const { return FButtons[2]; }
    TspSkinSpeedButton* NextYearButton() const { return FButtons[3]; }

    void SetCaptionMode(bool Value) override;
    void SetDefaultCaptionHeight(int Value) override;
    void SetSkinData(TspSkinData* Value) override;
    void ChangeSkinData() override;
    void Dispatch(TMessage& Message) override;

protected:
    void Loaded() override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DrawCalendar(TCanvas* C);
    void DrawFrame(const TRect& R, TCanvas* C);

private:
    void StepMonth(int Delta);
    void StepYear(int Delta);
    // The cell rectangle of column Col in row Row (0 = the row above the first, never valid).
    TRect CellRect(int Row, int Col) const;

    TDateTime FDate;
    bool FTodayDefault = false;
    TspDaysOfWeek FFirstDayOfWeek = Sun;
    bool FBoldDays = false;
    TspSkinSpeedButton* FButtons[4] = {};
    TColor FDayColor = clBtnText, FCaptionColor = clBtnText;
    // The grid of the last paint, which the mouse reuses.
    int FCellWidth = 0, FRowHeight = 0, FLineY = 0;
    TRect FClient{};
};
