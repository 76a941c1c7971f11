/*
 * Keeps a masked date text and a drop-down calendar in agreement. The calendar holds the date; the
 * text is parsed into it by Change once it is complete, and written from it by WriteDateText,
 * whose flag stops Change from parsing it again. ReadTemplate formats a known date in the current
 * locale to learn the order, width and kind of the fields, and the mask and both text checks rest
 * on that. Key presses go through the lenient IsValidText2, whole texts through the strict
 * IsValidText. Opening the calendar saves its date so that closing without a choice can restore
 * it, unless TodayDefault is on.
 */
#include "skin/extra/SkinDateEdit.h"

#include "platform/gui/Messages.h"
#include "platform/win/Windows.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SPUtilsControls.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace {

// Day, month and year must differ in this date, as ReadTemplate recognises each field by its
// value. The month and the day also serve as upper limits in the checks.
constexpr int kTemplateYear = 9999, kTemplateMonth = 12, kTemplateDay = 31;

bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

std::string Lower(std::string S) {
    // The cast to unsigned char is needed: std::tolower is undefined for negative char values.
    for (char& C : S)
        C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    return S;
}

// The number a field of digits spells; INT_MAX when it has no digits or too many to be a date's.
int FieldValue(const std::string& S) {
    // Nine digits always fit an int, so std::stoi cannot overflow. INT_MAX fails the upper limits
    // of the callers.
    constexpr std::size_t kMaxDigits = 9;
    if (S.empty() || S.size() > kMaxDigits || !std::all_of(S.begin(), S.end(), IsDigit)) return INT_MAX;
    return std::stoi(S);
}

int Digits(const std::string& S) {
    return static_cast<int>(std::count_if(S.begin(), S.end(), IsDigit));
}

// A numeric field that may be partly blank: all blank, one digit (its first digit at most
// FirstMax) beside a blank, or a whole number from 1 to Max.
bool PartialNumberFits(const std::string& Field, int FirstMax, int Max) {
    // For a day (FirstMax 3, Max 31), "3 " fits because 30 or 31 can follow, "4 " does not, and
    // the full fields "00" and "32" fail the range.
    const int N = Digits(Field);
    if (N == 0) return true;
    if (N < static_cast<int>(Field.size())) {
        const char D = *std::find_if(Field.begin(), Field.end(), IsDigit);
        return D - '0' <= FirstMax;
    }
    const int V = FieldValue(Field);
    return V >= 1 && V <= Max;
}

} // namespace

// ---- the edit ---------------------------------------------------------------------------------------

TspSkinDateEdit::TspSkinDateEdit(TComponent* AOwner) : TspSkinCustomEdit(AOwner) {
    SetEditMask(GetDateMask());
    SetButtonMode(true);
    SkinDataName = kspButtonEditName;
    FCalendar = new TspPopupCalendar(this);
    // Asks for word of the calendar's end, so that Notification can clear the pointer.
    FCalendar->FreeNotification(this);
    // Date 0 stands for no date yet; DropDown tests for it.
    FCalendar->SetDate(0);
    FCalendar->OnNumberClick = [this](TObject* Sender) { CalendarClick(Sender); };
    OnButtonClick = [this](TObject* Sender) { ButtonClick(Sender); };
    OnKeyPress = [this](TObject* Sender, char& Key) { HandleOnKeyPress(Sender, Key); };
}

TspSkinDateEdit::~TspSkinDateEdit() {
    if (FCalendar) {
        // The handler captures this edit, so it is detached before the calendar is destroyed.
        FCalendar->OnNumberClick = nullptr;
        delete FCalendar;
    }
}

void TspSkinDateEdit::Notification(TComponent* AComponent, TOperation Operation) {
    TspSkinCustomEdit::Notification(AComponent, Operation);
    // Date, Change, DropDown and CloseUp test for this null.
    if (Operation == opRemove && AComponent == FCalendar) FCalendar = nullptr;
}

void TspSkinDateEdit::Loaded() {
    TspSkinCustomEdit::Loaded();
    // Replaces any mask set since the constructor ran, and comes before today's date is written.
    SetEditMask(GetDateMask());
    if (FTodayDefault) SetDate(Now());
}

// ---- the calendar's properties ----------------------------------------------------------------------

TDateTime TspSkinDateEdit::Date() const {
    return FCalendar ? FCalendar->Date() : 0;
}

void TspSkinDateEdit::WriteDateText(TDateTime D) {
    // While the flag is set, Change leaves the calendar alone, so writing the text neither sets
    // the date again nor fires OnDateChange a second time.
    FInternalUpdate = true;
    SetText(DateToStr(D));
    FInternalUpdate = false;
}

void TspSkinDateEdit::SetDate(TDateTime Value) {
    // The calendar takes the date first, so a handler of OnDateChange that reads Date() sees the
    // new one.
    FCalendar->SetDate(Value);
    if (!ComponentState().Contains(csLoading) || FTodayDefault) WriteDateText(Value);
    if (OnDateChange) OnDateChange(this);
}

void TspSkinDateEdit::SetTodayDefault(bool Value) {
    // Turning it off keeps the current date and text.
    FTodayDefault = Value;
    if (Value) SetDate(Now());
}

int TspSkinDateEdit::CalendarWidth() const {
    return FCalendar->Width();
}
void TspSkinDateEdit::SetCalendarWidth(int Value) {
    FCalendar->SetWidth(Value);
}
int TspSkinDateEdit::CalendarHeight() const {
    return FCalendar->Height();
}
void TspSkinDateEdit::SetCalendarHeight(int Value) {
    FCalendar->SetHeight(Value);
}
TFont* TspSkinDateEdit::CalendarFont() const {
    return FCalendar->DefaultFont();
}
void TspSkinDateEdit::SetCalendarFont(TFont* Value) {
    FCalendar->DefaultFont()->Assign(Value);
}
bool TspSkinDateEdit::CalendarBoldDays() const {
    return FCalendar->BoldDays();
}
void TspSkinDateEdit::SetCalendarBoldDays(bool Value) {
    FCalendar->SetBoldDays(Value);
}
bool TspSkinDateEdit::CalendarUseSkinFont() const {
    return FCalendar->UseSkinFont;
}
void TspSkinDateEdit::SetCalendarUseSkinFont(bool Value) {
    FCalendar->UseSkinFont = Value;
}
std::string TspSkinDateEdit::CalendarSkinDataName() const {
    return FCalendar->SkinDataName;
}
void TspSkinDateEdit::SetCalendarSkinDataName(const std::string& Value) {
    FCalendar->SkinDataName = Value;
    // Without skin data the name is only stored; DropDown hands over the skin later.
    if (FCalendar->SkinData()) FCalendar->ChangeSkinData();
}
TspDaysOfWeek TspSkinDateEdit::FirstDayOfWeek() const {
    return FCalendar->FirstDayOfWeek();
}
void TspSkinDateEdit::SetFirstDayOfWeek(TspDaysOfWeek Value) {
    FCalendar->SetFirstDayOfWeek(Value);
}

// ---- the locale's template and the mask -------------------------------------------------------------

std::vector<std::string> TspSkinDateEdit::SplitDate(const std::string& S) const {
    // There is one field more than there are separators, and empty fields are kept: with '/' as
    // separator, "12//2024" gives "12", "" and "2024".
    std::vector<std::string> Fields(1);
    for (char C : S) {
        if (C == DateSeparator)
            Fields.emplace_back();
        else
            Fields.back() += C;
    }
    return Fields;
}

TspSkinDateEdit::TTemplate TspSkinDateEdit::ReadTemplate() const {
    TTemplate T;
    // A month-first locale may give "12/31/9999": month 0, day 1, year 2. With "31-Dec-99" the
    // month is field 1 and NamedMonth is set.
    T.Text = DateToStr(EncodeDate(kTemplateYear, kTemplateMonth, kTemplateDay));
    const std::vector<std::string> F = SplitDate(T.Text);
    for (std::size_t I = 0; I < 3 && I < F.size(); ++I)
        T.Fields[I] = F[I];
    // A role no field takes stays with the first field.
    for (int I = 0; I < 3; ++I) {
        const std::string& Field = T.Fields[I];
        if (Field == "12")
            T.Month = I;
        else if (Field == "31")
            T.Day = I;
        else if (Field == "99" || Field == "9999")
            T.Year = I;
        else if (!IsOnlyNumbers(Field)) {
            T.Month = I;
            T.NamedMonth = true;
        }
    }
    return T;
}

std::string TspSkinDateEdit::GetDateMask() {
    TTemplate T = ReadTemplate();
    // Fields "31", "12", "9999" give "!99/99/0000;1; ", and "31", "Dec", "99" give "!99/LLL/00;1;
    // ". The final space makes unfilled positions spaces, which the text checks and DropDown look
    // for.
    std::string Mask = "!";
    for (int I = 0; I < 3; ++I) {
        const char Code = I == T.Day ? '9' : I == T.Month ? (T.NamedMonth ? 'L' : '9') : '0';
        if (I > 0) Mask += '/';
        Mask += std::string(T.Fields[I].size(), Code);
    }
    return Mask + ";1; ";
}

bool TspSkinDateEdit::IsOnlyNumbers(const std::string& S) const {
    // An empty string passes too, so IsValidText tests for empty fields separately.
    return std::all_of(S.begin(), S.end(), [](char C) { return IsDigit(C) || C == DateSeparator; });
}

bool TspSkinDateEdit::IsOnlyNumbers2(const std::string& S) const {
    return std::all_of(S.begin(), S.end(),
                       [](char C) { return IsDigit(C) || C == DateSeparator || C == ' '; });
}

// ---- month names --------------------------------------------------------------------------------------

std::string TspSkinDateEdit::ExtactMonth(TDateTime D) {
    // The month is the first field holding anything but digits; where the locale writes months as
    // numbers the result is empty.
    for (const std::string& F : SplitDate(DateToStr(D)))
        if (!IsOnlyNumbers(F)) return F;
    return {};
}

int TspSkinDateEdit::DecodeMonth(const std::string& S) {
    // Names are compared, ignoring case, with what DateToStr writes for the first of each month.
    // An unknown name also gives 1; IsMonth tells the two cases apart.
    const std::string L = Lower(S);
    for (int M = 1; M <= 12; ++M)
        if (Lower(ExtactMonth(EncodeDate(kTemplateYear, M, 1))) == L) return M;
    return 1;
}

bool TspSkinDateEdit::IsMonth(const std::string& S) {
    const std::string L = Lower(S);
    for (int M = 1; M <= 12; ++M)
        if (Lower(ExtactMonth(EncodeDate(kTemplateYear, M, 1))) == L) return true;
    return false;
}

// ---- checking the text --------------------------------------------------------------------------------

bool TspSkinDateEdit::IsValidText2(const std::string& S) {
    const TTemplate T = ReadTemplate();
    const std::vector<std::string> F = SplitDate(S);
    if (F.size() != 3) return false;
    // Locales with numeric months accept digits, separators and blanks only.
    const bool TemplateDigits = IsOnlyNumbers2(T.Text);
    if (TemplateDigits && !IsOnlyNumbers2(S)) return false;
    // A named month may still be blank while the day and the year are typed.
    const bool MonthBlank = F[static_cast<std::size_t>(T.Month)].find_first_not_of(' ') == std::string::npos;
    // With named months, a text of digits and blanks alone is accepted only while the month is
    // still blank.
    if (!TemplateDigits && IsOnlyNumbers2(S) && !MonthBlank) return false;
    for (int I = 0; I < 3; ++I) {
        const std::string& Field = F[static_cast<std::size_t>(I)];
        // The year needs only digits or blanks here, and a month name is not looked up while it is
        // being typed; IsValidText judges both once they are complete.
        if (I == T.Year || (I == T.Month && T.NamedMonth)) {
            if (I == T.Year && !IsOnlyNumbers2(Field)) return false;
            continue;
        }
        if (!IsOnlyNumbers2(Field)) return false;
        const bool Fits = I == T.Month ? PartialNumberFits(Field, 1, kTemplateMonth)
                                       : PartialNumberFits(Field, 3, kTemplateDay);
        if (!Fits) return false;
    }
    return true;
}

bool TspSkinDateEdit::IsValidText(const std::string& S) {
    // A space is an unfilled mask position, so the date is not complete.
    if (S.find(' ') != std::string::npos) return false;
    const TTemplate T = ReadTemplate();
    if (IsOnlyNumbers(T.Text) != IsOnlyNumbers(S)) return false;
    const std::vector<std::string> F = SplitDate(S);
    if (F.size() != 3) return false;
    for (const std::string& Field : F)
        if (Field.empty()) return false;
    const std::string& Year = F[static_cast<std::size_t>(T.Year)];
    const std::string& Day = F[static_cast<std::size_t>(T.Day)];
    const std::string& Month = F[static_cast<std::size_t>(T.Month)];
    if (!IsOnlyNumbers(Year) || !IsOnlyNumbers(Day)) return false;
    const int TemplateYear = FieldValue(T.Fields[T.Year]);
    // Year 0 is accepted only as "00" in a two-digit locale, where it is a short year; "0000" is
    // refused.
    if (FieldValue(Year) == 0 && T.Fields[T.Year].size() != 2) return false;
    // The limit is 99 or 9999, as wide as the locale writes the year.
    if (FieldValue(Year) > TemplateYear) return false;
    const int D = FieldValue(Day);
    // The day is not matched with its month: 31 February passes here and is turned down by the
    // conversion in CheckValidDate.
    if (D < 1 || D > kTemplateDay) return false;
    if (T.NamedMonth) return Month.size() == T.Fields[T.Month].size() && IsMonth(Month);
    if (!IsOnlyNumbers(Month)) return false;
    const int M = FieldValue(Month);
    return M >= 1 && M <= kTemplateMonth;
}

bool TspSkinDateEdit::MyStrToDate(const std::string& S, TDateTime& Result) {
    const TTemplate T = ReadTemplate();
    const std::vector<std::string> F = SplitDate(S);
    if (F.size() != 3) return false;
    const std::string& YearField = F[static_cast<std::size_t>(T.Year)];
    int Year = FieldValue(YearField);
    // Stops a year that is no number before the window for short years is applied.
    if (Year == INT_MAX) return false;
    // One or two digits are read as the platform reads them in a numeric date.
    if (YearField.size() <= 2) Year = WindowedYear(Year);
    return TryEncodeDate(Year, DecodeMonth(F[static_cast<std::size_t>(T.Month)]),
                         FieldValue(F[static_cast<std::size_t>(T.Day)]), Result);
}

void TspSkinDateEdit::CheckValidDate() {
    // The old date is kept for comparison, so OnDateChange fires only when typing really changes
    // the date, unlike in SetDate.
    const TDateTime Old = FCalendar->Date();
    const std::string S = Text();
    TDateTime D = 0;
    // A text that is no real date (31 February) is not a date: nothing changes and nothing is raised.
    const bool Ok = IsOnlyNumbers(S) ? TryStrToDate(S, D) : MyStrToDate(S, D);
    if (Ok) FCalendar->SetDate(D);
    if (FCalendar->Date() != Old && OnDateChange) OnDateChange(this);
}

void TspSkinDateEdit::Change() {
    TspSkinCustomEdit::Change();
    // An incomplete text leaves the calendar at its last good date. The calendar is null before
    // the constructor creates it and after Notification clears it.
    if (!FInternalUpdate && FCalendar && IsValidText(Text())) CheckValidDate();
}

void TspSkinDateEdit::HandleOnKeyPress(TObject*, char& Key) {
    // Enter and Backspace add no character, so they pass unchecked.
    if (Key == '\r' || Key == '\b') return;
    std::string Copy = Text();
    // As the mask types: the selection is blanked, and the key goes into the first position at or
    // after the caret that is not a separator.
    std::size_t At = static_cast<std::size_t>(SelStart());
    const std::size_t End = At + static_cast<std::size_t>(SelLength());
    for (std::size_t I = At; I < End && I < Copy.size(); ++I)
        if (Copy[I] != DateSeparator) Copy[I] = ' ';
    while (At < Copy.size() && Copy[At] == DateSeparator)
        ++At;
    // Past the last position there is nothing to test, and the key is left to the mask.
    if (At >= Copy.size()) return;
    // In "12/  /    " with the caret at 2, the loop above skips the separator and a '1' lands at
    // 3. In an empty text of a day-first locale, '4' gives the day "4 ", which fails, and the key
    // is dropped by setting it to 0.
    Copy[At] = Key;
    if (!IsValidText2(Copy)) Key = 0;
}

void TspSkinDateEdit::ValidateEdit() {
    try {
        // Only EDBEditError is swallowed; other exceptions still reach the caller.
        TspSkinCustomEdit::ValidateEdit();
    } catch (const EDBEditError&) {
        // Leaving an incomplete date raises nothing.
    }
}

// ---- the drop-down ------------------------------------------------------------------------------------

void TspSkinDateEdit::ButtonClick(TObject*) {
    // The button toggles: a second click closes the calendar without taking its date.
    if (FCalendar->Visible())
        CloseUp(false);
    else
        DropDown();
}

void TspSkinDateEdit::CalendarClick(TObject*) {
    CloseUp(true);
}

void TspSkinDateEdit::DropDown() {
    if (!FCalendar || FCalendar->Visible()) return;
    if (!FTodayDefault) {
        // Saved before today is offered, so cancelling an empty edit brings back date 0 instead of
        // today.
        FSavedDate = FCalendar->Date();
        if (FSavedDate == 0 && Text().find(' ') != std::string::npos) FCalendar->SetDate(Now());
    }
    // The skin goes in before the width and height are read, so any size it gives counts for the
    // position.
    FCalendar->SetSkinData(SkinData());
    TPoint Anchor{Left(), Top()};
    // Left and Top are relative to the parent, so the parent converts them to screen coordinates.
    if (Parent()) Anchor = Parent()->ClientToScreen(Anchor);
    const TPoint Origin = DropDownOrigin(Anchor, Height(), TPoint{FCalendar->Width(), FCalendar->Height()},
                                         GetMonitorWorkArea(Handle(), true));
    TspDropDownWindow& W = FCalendar->DropDownWindow();
    W.AlphaBlendOn = CalendarAlphaBlend && CheckW2KWXP();
    W.AlphaBlendAnimation = CalendarAlphaBlendAnimation;
    W.AlphaBlendTarget = CalendarAlphaBlendValue;
    W.Show(Origin);
}

void TspSkinDateEdit::CloseUp(bool Accept) {
    CloseUp(Accept, true);
}

void TspSkinDateEdit::CloseUp(bool Accept, bool TakeFocus) {
    // Makes the call harmless while the calendar is closed; Dispatch relies on this at every key
    // press.
    if (!FCalendar || !FCalendar->Visible()) return;
    FCalendar->DropDownWindow().Hide();
    if (Accept) {
        // WriteDateText keeps Change from reporting the date, so the event is fired here, even
        // when the same day was picked.
        WriteDateText(FCalendar->Date());
        if (OnDateChange) OnDateChange(this);
    } else if (!FTodayDefault) {
        // Undoes any move of the calendar's date while it was open. With TodayDefault on, nothing
        // was saved and the calendar keeps its date.
        FCalendar->SetDate(FSavedDate);
    }
    if (TakeFocus && CanFocus()) SetFocus();
}

void TspSkinDateEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case win::WM_KEYDOWN:
        // Any key press closes an open calendar without accepting, then goes on to the edit as
        // usual.
        CloseUp(false);
        break;
    case win::CM_CANCELMODE: {
        TspSkinCustomEdit::Dispatch(Message);
        // LParam names the control that caused the cancel. Walking up its parents finds out
        // whether it is the calendar or lies inside it, which keeps the drop-down open; a null
        // control closes it.
        auto* C = reinterpret_cast<TControl*>(Message.LParam);
        bool Inside = false;
        for (TControl* P = C; P && !Inside; P = P->Parent())
            Inside = P == FCalendar;
        if (!Inside) CloseUp(false);
        return;
    }
    case win::WM_KILLFOCUS: {
        TspSkinCustomEdit::Dispatch(Message);
        if (!FCalendar) return;
        // With TodayDefault on, leaving the edit replaces a half-typed text with the calendar's
        // date.
        if (!FCalendar->Visible() && FTodayDefault) {
            WriteDateText(FCalendar->Date());
            return;
        }
        // The focus has moved on: the calendar closes without calling it back.
        const auto To = reinterpret_cast<win::HWND>(Message.WParam);
        // Focus going to the calendar's own window leaves it open. HandleAllocated is asked first
        // because Handle() would create a missing window.
        if (!FCalendar->HandleAllocated() || To != FCalendar->Handle()) CloseUp(false, false);
        return;
    }
    default:
        break;
    }
    TspSkinCustomEdit::Dispatch(Message);
}
