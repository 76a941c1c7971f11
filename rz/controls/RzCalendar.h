#pragma once
// A month calendar drawn on the library's panel: a header with the month, year and arrows, the
// day-of-week letters, six weeks of days with the neighbouring months' days in grey, optional ISO
// week numbers, and Today and Clear buttons. One date is selected; 0 means none.

#include "platform/core/DateTime.h"
#include "platform/core/Set.h"
#include "rz/controls/RzPanel.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

enum TRzCalendarElement {
    ceYear,
    ceMonth,
    ceArrows,
    ceWeekNumbers,
    ceDaysOfWeek,
    ceFillDays,
    ceTodayButton,
    ceClearButton
};
using TRzCalendarElements = TSet<TRzCalendarElement>;
enum TRzFirstDayOfWeek {
    fdowMonday,
    fdowTuesday,
    fdowWednesday,
    fdowThursday,
    fdowFriday,
    fdowSaturday,
    fdowSunday,
    fdowLocale
};
// caFillDays has no rectangle and stands for no area.
enum TRzCalendarArea {
    caYear,
    caLeftArrow,
    caRightArrow,
    caWeekNumbers,
    caDays,
    caDaysOfWeek,
    caFillDays,
    caTodayButton,
    caClearButton
};

using TRzViewDateChangeEvent = std::function<void(TObject* Sender, TDateTime ViewDate)>;
using TRzGetBoldDaysEvent = std::function<void(TObject* Sender, int Year, int Month, unsigned& Bitmask)>;
using TRzGetWeekNumberEvent = std::function<void(TObject* Sender, TDateTime WeekDate, int& WeekNumber)>;

class TRzCalendar;

class TRzCalendarColors : public TPersistent {
public:
    enum {
        ciDays,
        ciFillDays,
        ciDaysOfWeek,
        ciLines,
        ciSelectedDateBack,
        ciSelectedDateFore,
        ciTodaysDateFrame
    };
    explicit TRzCalendarColors(TRzCalendar* Calendar) : FCalendar(Calendar) {}
    TColor GetColor(int Index) const { return FColors[static_cast<std::size_t>(Index)]; }
    void SetColor(int Index, TColor Value);
    TColor Days() const { return GetColor(ciDays); }
    TColor FillDays() const { return GetColor(ciFillDays); }
    TColor DaysOfWeek() const { return GetColor(ciDaysOfWeek); }
    TColor Lines() const { return GetColor(ciLines); }
    TColor SelectedDateBack() const { return GetColor(ciSelectedDateBack); }
    TColor SelectedDateFore() const { return GetColor(ciSelectedDateFore); }
    TColor TodaysDateFrame() const { return GetColor(ciTodaysDateFrame); }
    void Assign(TPersistent* Source) override;

private:
    TRzCalendar* FCalendar;
    std::array<TColor, 7> FColors = {clWindowText,
                                     clBtnShadow,
                                     clWindowText,
                                     clBtnShadow,
                                     clHighlight,
                                     clHighlightText,
                                     static_cast<TColor>(0x000080)};
};

class TRzMonthList;

class TRzCalendar : public TRzCustomPanel {
public:
    static constexpr int kCreatedWidth = 147;
    static constexpr int kCreatedHeight = 159;
    static constexpr unsigned kRepeatInterval = 50;
    explicit TRzCalendar(TComponent* AOwner);
    ~TRzCalendar() override;

    TDateTime Date() const { return FDate; }
    virtual void SetDate(TDateTime Value);
    TRzCalendarElements Elements() const { return FElements; }
    virtual void SetElements(TRzCalendarElements Value);
    TRzFirstDayOfWeek FirstDayOfWeek() const { return FFirstDayOfWeek; }
    virtual void SetFirstDayOfWeek(TRzFirstDayOfWeek Value);
    TRzCalendarColors* CalendarColors() const { return FColors.get(); }
    virtual void SetCalendarColors(TRzCalendarColors* Value) { FColors->Assign(Value); }
    const std::string& CaptionTodayBtn() const { return FCaptionToday; }
    virtual void SetCaptionTodayBtn(const std::string& Value);
    const std::string& CaptionClearBtn() const { return FCaptionClear; }
    virtual void SetCaptionClearBtn(const std::string& Value);
    // Set by a drop-down that shows the calendar: a click then does not take the focus.
    bool InPopup = false;

    TNotifyEvent OnChange;
    TRzViewDateChangeEvent OnViewDateChange;
    TRzGetBoldDaysEvent OnGetBoldDays;
    TRzGetWeekNumberEvent OnGetWeekNumber;

    // A date in the month shown (whole days) and the date in the top-left day cell.
    TDateTime ViewDate() const { return FViewDate; }
    virtual void SetViewDate(TDateTime Value);
    TDateTime FirstCellDate() const { return FFirstCell; }
    void Clear();
    void Today();
    bool IsClear() const { return FDate == 0; }
    // The date under a client point; 0 for none.
    TDateTime HitTest(int X, int Y);
    static unsigned DaysToBitmask(const int* Days, int Count);
    // The rectangle of an area as last laid out (empty when not shown).
    TRect AreaRect(TRzCalendarArea Area) const { return FAreas[Area]; }
    // The cell rectangle of row (0..5) and column (0..6) in client coordinates.
    TRect CellRect(int Row, int Column) const;
    TRzMonthList* MonthList() const { return FMonthList; }

    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    void ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight) override;
    void AdjustClientRect(TRect& Rect) override;
    void Dispatch(TMessage& Message) override;

protected:
    virtual void SetOverArea(TRzCalendarArea Value);
    virtual void SetPressedArea(TRzCalendarArea Value);
    virtual void Changed();
    virtual unsigned GetBoldDays(int Year, int Month);
    virtual void ViewDateChange(TDateTime Value);
    void Paint() override;
    void CreateHandle() override;
    void CreateWnd() override;
    void Click() override;
    void DblClick() override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // The month arrows stop repeating and the month list closes without choosing.
    void CancelPress() override;

private:
    friend class TRzMonthList;
    void AdjustForFont();
    void CalcAreas();
    void NaturalSize(int& Width, int& Height) const;
    TRzCalendarArea AreaAt(int X, int Y) const;
    void ForceDate(TDateTime Value);
    void ResolveFirstDay();
    void RepeatTick();
    void StepMonth(TRzCalendarArea Arrow);
    void PaintHeader(TCanvas* C, bool Themed);
    void PaintButton(TCanvas* C, TRzCalendarArea Area, const std::string& Text, bool Themed);
    void PaintDays(TCanvas* C);
    void PaintLine(TCanvas* C, int X1, int Y1, int X2, int Y2, bool Themed);
    std::string TodayText() const;
    std::string ClearText() const;
    bool ShowsButton() const {
        return FElements.Contains(ceTodayButton) || FElements.Contains(ceClearButton);
    }
    void CloseMonthList();

    TDateTime FDate = 0;
    TDateTime FViewDate = -1;
    TDateTime FFirstCell = 0;
    TRzCalendarElements FElements{ceYear,     ceMonth,       ceArrows,     ceDaysOfWeek,
                                  ceFillDays, ceTodayButton, ceClearButton};
    TRzFirstDayOfWeek FFirstDayOfWeek = fdowLocale;
    int FFirstDayIndex = 6;
    std::unique_ptr<TRzCalendarColors> FColors;
    std::string FCaptionToday, FCaptionClear;
    int FW0 = 0, FH0 = 0, FTodayWidth = 0, FClearWidth = 0;
    int FCellWidth = 0, FCellHeight = 0;
    std::array<TRect, caClearButton + 1> FAreas{};
    TRzCalendarArea FOverArea = caFillDays;
    TRzCalendarArea FPressedArea = caFillDays;
    TRect FPressedRect{};
    int FRepeatCount = 0;
    bool FTimerOn = false;
    TRzMonthList* FMonthList = nullptr;
    bool FForce = false;
};

// The month list a press on the calendar's header opens: seven months around a centre month, scrolled
// by holding the pointer above or below it.
class TRzMonthList : public TCustomControl {
public:
    explicit TRzMonthList(TRzCalendar* Calendar);
    TDateTime CentreMonth() const { return FCentre; }
    // The month under the pointer, or 0 when it is outside the list.
    TDateTime Highlighted() const { return FHighlighted; }
    int ItemHeight() const { return FItemHeight; }
    void Track(TPoint Screen);
    void ScrollTick(TPoint Screen);

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;

private:
    TRzCalendar* FCalendar;
    TDateTime FCentre;
    TDateTime FHighlighted;
    int FItemHeight;
    int FCountdown = 0;
};
