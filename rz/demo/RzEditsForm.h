#pragma once
// The demo's edits form: numeric, date and time edits, a spinner, a memo, a calendar and a time
// picker.

#include "platform/gui/Forms.h"
#include "rz/controls/RzCalendar.h"
#include "rz/controls/RzDateTimeEdit.h"
#include "rz/controls/RzEdit.h"
#include "rz/controls/RzMemo.h"
#include "rz/controls/RzSpinner.h"
#include "rz/controls/RzTimePicker.h"

struct TRzEditsDemo {
    TForm* Form = nullptr;
    TRzNumericEdit* Number = nullptr;
    TRzDateTimeEdit* DateEdit = nullptr;
    TRzDateTimeEdit* TimeEdit = nullptr;
    TRzSpinner* Spinner = nullptr;
    TRzMemo* Memo = nullptr;
    TRzCalendar* Calendar = nullptr;
    TRzTimePicker* Clock = nullptr;
};

constexpr int kRzEditsClientWidth = 560;
constexpr int kRzEditsClientHeight = 330;

// Builds the form (owned by Owner) at the screen's top left; it is not shown yet.
TRzEditsDemo BuildRzEditsForm(TComponent* Owner);
