/*
 * Declares one control for both kinds of value: FValue holds whole days plus the time as a
 * fraction of a day, and EditType picks the part that is shown and compared. SetDate and SetTime
 * also change EditType, so setting the other part switches the edit over. Captions, calendar
 * elements and the calendar handlers are only kept here; each opening of the drop-down hands them
 * to a new calendar or clock, so a change made while it shows waits for the next opening.
 */
#pragma once
// An edit for a date or a time typed as free text, stepped by keys, or picked from a drop-down
// calendar or clock.

#include "rz/controls/RzCalendar.h"
#include "rz/controls/RzEdit.h"
#include "rz/controls/RzTimePicker.h"

#include <functional>
#include <memory>
#include <string>

enum TRzDTEditType { etDate, etTime };
using TRzDateTimeChangeEvent = std::function<void(TObject* Sender, TDateTime DateTime)>;

class TRzPopupPanel;

class TRzDateTimeEdit : public TRzCustomEdit {
public:
    explicit TRzDateTimeEdit(TComponent* AOwner);
    ~TRzDateTimeEdit() override;

    TRzDTEditType EditType() const { return FEditType; }
    virtual void SetEditType(TRzDTEditType Value);
    // Whole days; 0 means no date.
    virtual TDateTime GetDate() const;
    virtual void SetDate(TDateTime Value);
    virtual TDateTime GetTime() const;
    virtual void SetTime(TDateTime Value);
    TDateTime Date() const { return GetDate(); }
    TDateTime Time() const { return GetTime(); }
    const std::string& Format() const { return FFormat; }
    virtual void SetFormat(const std::string& Value);
    TRzCalendarElements CalendarElements{ceYear,     ceMonth,       ceArrows,     ceDaysOfWeek,
                                         ceFillDays, ceTodayButton, ceClearButton};
    TRzFirstDayOfWeek FirstDayOfWeek = fdowLocale;
    TRzCalendarColors* CalendarColors() const { return FCalendarColors.get(); }
    // Copies the settings into the edit's own object; the caller keeps Value.
    virtual void SetCalendarColors(TRzCalendarColors* Value) { FCalendarColors->Assign(Value); }
    TRzClockFaceColors* ClockFaceColors() const { return FClockColors.get(); }
    virtual void SetClockFaceColors(TRzClockFaceColors* Value) { FClockColors->Assign(Value); }
    std::string CaptionTodayBtn, CaptionClearBtn, CaptionAM, CaptionPM, CaptionSet, HowToUseMsg;
    bool RestrictMinutes = false;
    bool ShowHowToUseHint = true;

    TRzDateTimeChangeEvent OnDateTimeChange;
    TRzGetBoldDaysEvent OnGetBoldDays;
    TRzGetWeekNumberEvent OnGetWeekNumber;
    TRzViewDateChangeEvent OnViewDateChange;

    void Clear();
    virtual bool IsDate() const { return FEditType == etDate; }
    virtual bool IsTime() const { return FEditType == etTime; }
    static unsigned DaysToBitmask(const int* Days, int Count) {
        return TRzCalendar::DaysToBitmask(Days, Count);
    }
    // The drop-down content while it shows (null otherwise).
    TRzCalendar* DroppedCalendar() const { return FCalendar; }
    TRzTimePicker* DroppedTimePicker() const { return FPicker; }
    TRzPopupPanel* DroppedPanel() const { return FPanel; }
    void Dispatch(TMessage& Message) override;

protected:
    virtual void DisplayCalendar();
    virtual void DisplayTimePicker();
    virtual void DateTimeChange();
    void DropDown() override;
    void Change() override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;

private:
    void ReadText();
    void CheckDateTimeChange();
    void UpdateText();
    void Step(TDateTime Amount, bool Months = false, int MonthCount = 0);
    TRzPopupPanel* MakePanel();
    bool FlatLook();
    TRzDTEditType FEditType = etDate;
    std::string FFormat;
    TDateTime FValue = 0;
    // The value last announced; OnDateTimeChange is raised only when the part in use differs from
    // it.
    TDateTime FReported = 0;
    // Tells an entered midnight from no time at all, as both are 0 in FValue.
    bool FTimeEntered = false;
    // Set while the control writes its own text, so Change does not read it back.
    bool FUpdating = false;
    bool FSettingTime = false;
    bool FFromPicker = false;
    std::unique_ptr<TRzCalendarColors> FCalendarColors;
    std::unique_ptr<TRzClockFaceColors> FClockColors;
    // Not owned: these three point into the pop-up while it shows and are nulled before it is
    // destroyed.
    TRzPopupPanel* FPanel = nullptr;
    TRzCalendar* FCalendar = nullptr;
    TRzTimePicker* FPicker = nullptr;
};
