#pragma once
// The skinned date edit: a button edit whose text is a date in the locale's short date format, typed
// through a mask built from the locale, with a button that drops down a month calendar. Each keystroke
// is checked so that day and month stay in range; a complete text that is a real date becomes the
// calendar's date, and a click on a day writes that day into the text. A complete text that is no real
// date (31 February) is simply not a date: it raises nothing and changes nothing.

#include "skin/boxes/SkinDropDown.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/extra/SkinMonthCalendar.h"

#include <cstdint>
#include <string>
#include <vector>

// The date edit's drop-down: a month calendar in a drop-down window that never takes the focus.
class TspPopupCalendar : public TspDropDownControl<TspSkinMonthCalendar> {
public:
    using TspDropDownControl::TspDropDownControl;
};

class TspSkinDateEdit : public TspSkinCustomEdit {
public:
    explicit TspSkinDateEdit(TComponent* AOwner);
    ~TspSkinDateEdit() override;

    // ---- published properties -------------------------------------------------------------------
    TDateTime Date() const;
    // Writes the date into the text (not while a form loads it, unless TodayDefault) and fires
    // OnDateChange, also when the date is the same.
    void SetDate(TDateTime Value);
    bool TodayDefault() const { return FTodayDefault; }
    void SetTodayDefault(bool Value);
    bool CalendarAlphaBlend = false;
    std::uint8_t CalendarAlphaBlendValue = 0;
    bool CalendarAlphaBlendAnimation = false;
    int CalendarWidth() const;
    void SetCalendarWidth(int Value);
    int CalendarHeight() const;
    void SetCalendarHeight(int Value);
    TFont* CalendarFont() const;
    void SetCalendarFont(TFont* Value);
    bool CalendarBoldDays() const;
    void SetCalendarBoldDays(bool Value);
    bool CalendarUseSkinFont() const;
    void SetCalendarUseSkinFont(bool Value);
    std::string CalendarSkinDataName() const;
    void SetCalendarSkinDataName(const std::string& Value);
    TNotifyEvent OnDateChange;

    TspDaysOfWeek FirstDayOfWeek() const;
    void SetFirstDayOfWeek(TspDaysOfWeek Value);
    TspPopupCalendar* Calendar() const { return FCalendar; }

    // ---- operations ------------------------------------------------------------------------------
    // The mask of the locale as it is now.
    std::string GetDateMask();
    void ButtonClick(TObject* Sender);
    void CalendarClick(TObject* Sender);
    void DropDown();
    void CloseUp(bool Accept);
    bool IsDateInput() { return IsValidText(Text()); }
    // A complete text: every field filled and in range (the month one of the locale's names where the
    // locale names its months).
    bool IsValidText(const std::string& S);
    // A text that may still be partly blank: each filled field can still become a date.
    bool IsValidText2(const std::string& S);
    void CheckValidDate();
    // A named-month text as a date; false when it is none.
    bool MyStrToDate(const std::string& S, TDateTime& Result);
    std::string ExtactMonth(TDateTime D);
    int DecodeMonth(const std::string& S);
    bool IsMonth(const std::string& S);
    bool IsOnlyNumbers(const std::string& S) const;
    bool IsOnlyNumbers2(const std::string& S) const;

    void HandleOnKeyPress(TObject* Sender, char& Key);
    void ValidateEdit() override;
    void Dispatch(TMessage& Message) override;

protected:
    void Loaded() override;
    void Change() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    enum TRole { kDay, kMonth, kYear };
    // The three fields of the locale's 31 December 9999 and the field each role takes.
    struct TTemplate {
        std::string Fields[3];
        int Day = 0, Month = 0, Year = 0;
        bool NamedMonth = false;
        std::string Text;
    };
    TTemplate ReadTemplate() const;
    std::vector<std::string> SplitDate(const std::string& S) const;
    void WriteDateText(TDateTime D);
    // TakeFocus off when the focus is already on its way elsewhere.
    void CloseUp(bool Accept, bool TakeFocus);

    TspPopupCalendar* FCalendar = nullptr;
    bool FTodayDefault = false;
    TDateTime FSavedDate = 0;
    bool FInternalUpdate = false;
};
