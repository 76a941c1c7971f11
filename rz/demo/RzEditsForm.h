#pragma once
// The demo's edits form: numeric, date, time and colour edits, a spinner, a memo, a calendar, a time
// picker, a scrolling LED display, three meters, a colour picker, a size panel and a status bar.

#include "platform/gui/Forms.h"
#include "rz/base/RzBorder.h"
#include "rz/base/RzColorPicker.h"
#include "rz/controls/RzCalendar.h"
#include "rz/controls/RzColorEdit.h"
#include "rz/controls/RzDateTimeEdit.h"
#include "rz/controls/RzEdit.h"
#include "rz/controls/RzMemo.h"
#include "rz/controls/RzPanel.h"
#include "rz/controls/RzSpinner.h"
#include "rz/controls/RzSplit.h"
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
    TRzColorEdit* ColorEdit = nullptr;
    TRzLEDDisplay* Led = nullptr;
    TRzMeter* Meters[3] = {};
    TRzColorPicker* Picker = nullptr;
    TRzSizePanel* Side = nullptr;
    TRzStatusBar* Status = nullptr;
};

constexpr int kRzEditsClientWidth = 720;
constexpr int kRzEditsClientHeight = 420;

// Builds the form (owned by Owner) at the screen's top left; it is not shown yet.
TRzEditsDemo BuildRzEditsForm(TComponent* Owner);
