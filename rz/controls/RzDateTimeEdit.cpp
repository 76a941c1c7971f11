/*
 * Keeps a date or a time as one TDateTime and shows it as text. Typed text comes in through Change
 * and ReadText and stays as typed until the focus leaves; keys come in through Step, and picks
 * through SetDate, SetTime or Clear. Each path stores FValue and lets CheckDateTimeChange report
 * it if the part in use differs from the last one reported. UpdateText sets FUpdating while it
 * writes, so that Change does not parse the control's own output. SetDate, SetTime and Step report
 * before they write, so a handler still sees the old text.
 */
#include "rz/controls/RzDateTimeEdit.h"

#include "platform/gui/Forms.h"
#include "platform/gui/Messages.h"
#include "platform/win/Windows.h"
#include "rz/base/RzThemeSrv.h"
#include "rz/controls/RzDateTimeText.h"
#include "rz/controls/RzPopupPanel.h"

#include <cctype>
#include <cmath>

using namespace win;

namespace {

constexpr char kDateFormat[] = "ddddd";
constexpr char kTimeFormat[] = "t";
// Arrow keys and characters.
constexpr LRESULT kDialogCode = DLGC_WANTARROWS | DLGC_WANTCHARS;

// Restores a value when the scope ends, also on an exception.
template <class T> class TRestore {
public:
    // Keeps the old value instead of assuming false, so that nested guards on one flag unwind
    // correctly.
    TRestore(T& Ref, T Temporary) : FRef(Ref), FOld(Ref) { Ref = Temporary; }
    ~TRestore() { FRef = FOld; }
    TRestore(const TRestore&) = delete;
    TRestore& operator=(const TRestore&) = delete;

private:
    T& FRef;
    T FOld;
};

} // namespace

TRzDateTimeEdit::TRzDateTimeEdit(TComponent* AOwner)
    : TRzCustomEdit(AOwner), FCalendarColors(std::make_unique<TRzCalendarColors>(nullptr)),
      FClockColors(std::make_unique<TRzClockFaceColors>(nullptr)) {
    SetDropButtonVisible(true);
}

TRzDateTimeEdit::~TRzDateTimeEdit() = default;

// ---- value and text

void TRzDateTimeEdit::DateTimeChange() {
    if (OnDateTimeChange) OnDateTimeChange(this, FValue);
}

// Compares just the part the edit type uses: in time mode 2.25 and 3.25 are both 06:00, so going
// from one to the other raises nothing.
void TRzDateTimeEdit::CheckDateTimeChange() {
    const bool Differs = FEditType == etTime
                             ? (FValue - std::trunc(FValue)) != (FReported - std::trunc(FReported))
                             : std::trunc(FValue) != std::trunc(FReported);
    if (!Differs) return;
    // Stored before the event, so a handler that sets the same value again does not raise it
    // twice.
    FReported = FValue;
    DateTimeChange();
}

void TRzDateTimeEdit::ReadText() {
    SetModified(false);
    try {
        if (FEditType == etTime) {
            FValue = StrToTimeEx(Text());
            // Set after the parsing, so a text that fails leaves this flag alone along with the
            // value.
            FTimeEntered = true;
        } else {
            FValue = StrToDateEx(Text());
        }
    } catch (const std::exception&) {
        // A text that does not parse keeps the value it had.
    }
    CheckDateTimeChange();
}

void TRzDateTimeEdit::UpdateText() {
    {
        TRestore<bool> Guard(FUpdating, true);
        std::string T;
        // Zero means no date and shows as empty text. For a time, zero is also midnight, so it is
        // shown only while SetTime runs, or when a time was entered and the edit has text or the
        // picker supplied it; after Clear it stays empty.
        if (FEditType == etDate) {
            if (FValue != 0) T = FormatDateTime(FFormat.empty() ? kDateFormat : FFormat, FValue);
        } else {
            const std::string Formatted = FormatDateTime(FFormat.empty() ? kTimeFormat : FFormat, FValue);
            if (FSettingTime || FValue != 0)
                T = Formatted;
            else if (FTimeEntered && (!Text().empty() || FFromPicker))
                T = Formatted;
        }
        SetText(T);
    }
    SetModified(false);
}

void TRzDateTimeEdit::Change() {
    if (!FUpdating && Modified()) ReadText();
    TRzCustomEdit::Change();
}

TDateTime TRzDateTimeEdit::GetDate() const {
    return std::trunc(FValue);
}

TDateTime TRzDateTimeEdit::GetTime() const {
    return FValue - std::trunc(FValue);
}

// Also switches the edit to dates, and does so before the check, which compares by edit type.
void TRzDateTimeEdit::SetDate(TDateTime Value) {
    FValue = Value;
    FEditType = etDate;
    CheckDateTimeChange();
    UpdateText();
}

// SetTime(0) shows midnight, where Clear leaves an empty text; FSettingTime makes that difference
// in UpdateText.
void TRzDateTimeEdit::SetTime(TDateTime Value) {
    TRestore<bool> Guard(FSettingTime, true);
    FValue = Value;
    FTimeEntered = true;
    FEditType = etTime;
    CheckDateTimeChange();
    UpdateText();
}

void TRzDateTimeEdit::SetEditType(TRzDTEditType Value) {
    if (FEditType == Value) return;
    FEditType = Value;
    ReadText();
    UpdateText();
}

void TRzDateTimeEdit::SetFormat(const std::string& Value) {
    if (FFormat == Value) return;
    ReadText();
    FFormat = Value;
    UpdateText();
}

void TRzDateTimeEdit::Clear() {
    {
        TRestore<bool> Guard(FUpdating, true);
        SetText("");
    }
    FValue = 0;
    CheckDateTimeChange();
    FTimeEntered = false;
}

// ---- keys

void TRzDateTimeEdit::Step(TDateTime Amount, bool Months, int MonthCount) {
    if (FValue == 0) FValue = FEditType == etDate ? ::Date() : Now();
    if (Months)
        FValue = IncMonth(FValue, MonthCount);
    else
        FValue += Amount;
    // Going back past midnight wraps round: 00:30 less an hour is about -0.02, plus 1 is 0.98, or
    // 23:30.
    if (FEditType == etTime && FValue < 0) FValue += 1;
    if (FEditType == etTime) FTimeEntered = true;
    CheckDateTimeChange();
    UpdateText();
}

void TRzDateTimeEdit::KeyDown(WORD& Key, TShiftState Shift) {
    TRzCustomEdit::KeyDown(Key, Shift);
    const bool Time = FEditType == etTime;
    switch (Key) {
    case VK_PRIOR:
    case VK_NEXT: {
        const int Sign = Key == VK_PRIOR ? 1 : -1;
        if (Time)
            Step(Sign / HoursPerDay);
        else
            Step(0, true, Sign * (Shift.Contains(ssShift) ? 12 : 1));
        Key = 0;
        break;
    }
    case VK_UP:
    case VK_DOWN: {
        const int Sign = Key == VK_UP ? 1 : -1;
        Step(Time ? Sign / MinsPerDay : Sign);
        Key = 0;
        break;
    }
    default:
        break;
    }
}

void TRzDateTimeEdit::KeyPress(char& Key) {
    const bool Time = FEditType == etTime;
    const auto U = static_cast<unsigned char>(Key);
    if (Time && std::isalpha(U)) {
        const char Up = static_cast<char>(std::toupper(U));
        if (Up != 'A' && Up != 'M' && Up != 'P') {
            Key = 0;
            MessageBeep(0);
            return;
        }
    }
    if (Key == '\b' || Key == '\r' || Key == '\x1b') return TRzCustomEdit::KeyPress(Key);
    const char Separator = Time ? TimeSeparator : DateSeparator;
    // The separator wins over stepping: where dates are written with '-', that key types it and
    // does not take a day off; '_' still does.
    if (Key != Separator) {
        const TDateTime Unit = Time ? 1 / HoursPerDay : 1;
        if (Key == '+' || Key == '=') {
            Step(Unit);
            Key = 0;
            return;
        }
        if (Key == '-' || Key == '_') {
            Step(-Unit);
            Key = 0;
            return;
        }
    }
    TRzCustomEdit::KeyPress(Key);
}

void TRzDateTimeEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // Answered without the base and without asking for Tab, so Tab still moves the focus.
        Message.Result = kDialogCode;
        return;
    case CM_ENTER:
        TRzCustomEdit::Dispatch(Message);
        UpdateText();
        return;
    case CM_EXIT:
        // The text is settled before the base handles the exit; one that does not parse is
        // replaced by the last good value.
        ReadText();
        UpdateText();
        TRzCustomEdit::Dispatch(Message);
        return;
    default:
        TRzCustomEdit::Dispatch(Message);
    }
}

// ---- drop-down

bool TRzDateTimeEdit::FlatLook() {
    // A plain flat frame counts only when visible and not themed; fsFlatBold counts either way.
    return (FrameVisible() && !UseThemes() && FrameStyle() == fsFlat) || FrameStyle() == fsFlatBold;
}

// The form must exist, which both callers check first. They also hold the panel in a unique_ptr,
// so it goes when they return.
TRzPopupPanel* TRzDateTimeEdit::MakePanel() {
    auto* Panel = new TRzPopupPanel(this);
    Panel->SetParent(GetParentForm(this));
    Panel->Font()->SetName(Font()->Name());
    Panel->Font()->SetColor(Font()->Color());
    return Panel;
}

void TRzDateTimeEdit::DropDown() {
    if (ReadOnly()) return;
    if (OnDropDown) OnDropDown(this);
    // The focus moves into the pop-up and back; with both handlers detached the program sees no
    // exit or entry for that. Handlers assigned meanwhile are overwritten at the end.
    TNotifyEvent Enter = OnEnter, Exit = OnExit;
    OnEnter = nullptr;
    OnExit = nullptr;
    // The press on the button captured the mouse; the pop-up needs it free.
    if (MouseCapture()) SetMouseCapture(false);
    try {
        if (FEditType == etDate)
            DisplayCalendar();
        else
            DisplayTimePicker();
    } catch (const std::exception&) {
        // A drop-down that fails to show leaves the edit as it was.
    }
    OnEnter = Enter;
    OnExit = Exit;
}

void TRzDateTimeEdit::DisplayCalendar() {
    if (!GetParentForm(this)) return;
    TRestore<bool> NoAutoSelect(AutoSelect, false);
    std::unique_ptr<TRzPopupPanel> Panel(MakePanel());
    // Owned by the panel, so it stays valid after Popup returns and can still be asked for its
    // date.
    auto* Calendar = new TRzCalendar(Panel.get());
    Calendar->InPopup = true;
    Calendar->SetColor(Color());
    Calendar->SetElements(CalendarElements);
    Calendar->SetFirstDayOfWeek(FirstDayOfWeek);
    Calendar->SetCaptionTodayBtn(CaptionTodayBtn);
    Calendar->SetCaptionClearBtn(CaptionClearBtn);
    Calendar->OnGetBoldDays = OnGetBoldDays;
    Calendar->OnGetWeekNumber = OnGetWeekNumber;
    Calendar->OnViewDateChange = OnViewDateChange;
    Calendar->SetParent(Panel.get());
    Calendar->HandleNeeded();
    Calendar->SetDate(GetDate() != 0 ? GetDate() : ::Date());
    if (FlatLook()) {
        Calendar->SetBorderOuter(fsFlat);
        Calendar->SetFlatColor(FrameColor());
    }
    Calendar->SetCalendarColors(FCalendarColors.get());
    Panel->SetBounds(0, 0, Calendar->Width(), Calendar->Height());
    TRzPopupPanel* P = Panel.get();
    Calendar->OnClick = [P](TObject*) { P->Close(P); };
    FPanel = P;
    FCalendar = Calendar;
    bool Accepted = false;
    try {
        Accepted = P->Popup(this);
    } catch (...) {
        // Cleared on this way out too, since the panel is destroyed as the exception leaves.
        FPanel = nullptr;
        FCalendar = nullptr;
        throw;
    }
    FPanel = nullptr;
    FCalendar = nullptr;
    if (Accepted) {
        const TDateTime D = Calendar->Date();
        // Zero stands for no date, so it empties the edit through Clear.
        if (D == 0)
            Clear();
        else
            SetDate(D);
    }
}

void TRzDateTimeEdit::DisplayTimePicker() {
    if (!GetParentForm(this)) return;
    TRestore<bool> NoAutoSelect(AutoSelect, false);
    std::unique_ptr<TRzPopupPanel> Panel(MakePanel());
    auto* Picker = new TRzTimePicker(Panel.get());
    Picker->InPopup = true;
    Picker->SetColor(Color());
    Picker->SetCaptionAM(CaptionAM);
    Picker->SetCaptionPM(CaptionPM);
    Picker->SetCaptionSet(CaptionSet);
    Picker->SetParent(Panel.get());
    Picker->HandleNeeded();
    Picker->SetTime(GetTime());
    if (FlatLook()) {
        Picker->SetBorderOuter(fsFlat);
        Picker->SetFlatColor(FrameColor());
    }
    Picker->SetClockFaceColors(FClockColors.get());
    Picker->SetFormat(FFormat);
    Picker->SetShowSetButton(true);
    Picker->ShowHowToUseHint = ShowHowToUseHint;
    Picker->HowToUseMsg = HowToUseMsg;
    Picker->RestrictMinutes = RestrictMinutes;
    Panel->SetBounds(0, 0, Picker->Width(), Picker->Height());
    TRzPopupPanel* P = Panel.get();
    Picker->OnSetBtnClick = [P](TObject*) { P->Close(P); };
    FPanel = P;
    FPicker = Picker;
    bool Accepted = false;
    try {
        Accepted = P->Popup(this);
    } catch (...) {
        FPanel = nullptr;
        FPicker = nullptr;
        throw;
    }
    FPanel = nullptr;
    FPicker = nullptr;
    if (Accepted) {
        TRestore<bool> FromPicker(FFromPicker, true);
        // Replaces the whole value, day part included, with what the picker returns.
        SetTime(Picker->Time());
    }
}
