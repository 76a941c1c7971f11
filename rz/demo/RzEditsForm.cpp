/*
 * Lays out one sample of each edit, picker and display control on a single form and gives them
 * fixed values, so that the form looks the same on each run apart from what animates. Most
 * controls sit at absolute positions through the local helper; the side panel and status bar are
 * aligned to the form's edges instead.
 */
#include "rz/demo/RzEditsForm.h"

namespace {

// Parent is owner as well, so the controls are freed with the form.
template <class T> T* Place(TWinControl* Parent, TRect Bounds) {
    auto* C = new T(Parent);
    C->SetBoundsRect(Bounds);
    C->SetParent(Parent);
    return C;
}

} // namespace

TRzEditsDemo BuildRzEditsForm(TComponent* Owner) {
    TRzEditsDemo D;
    D.Form = new TForm(Owner);
    D.Form->SetCaption("Edits");
    // Sizeable, so that the status bar shows its grip.
    D.Form->SetBorderStyle(bsSizeable);
    D.Form->SetBounds(0, 0, kRzEditsClientWidth, kRzEditsClientHeight);

    D.Number = Place<TRzNumericEdit>(D.Form, Rect(10, 10, 130, 31));
    D.Number->SetFrameVisible(true);
    D.Number->SetValue(-1234567);

    D.DateEdit = Place<TRzDateTimeEdit>(D.Form, Rect(10, 40, 130, 61));
    D.DateEdit->SetFrameVisible(true);
    D.DateEdit->SetDate(EncodeDate(2009, 6, 10));

    D.TimeEdit = Place<TRzDateTimeEdit>(D.Form, Rect(10, 70, 130, 91));
    D.TimeEdit->SetFrameVisible(true);
    D.TimeEdit->SetTime(EncodeTime(16, 45, 0, 0));

    D.ColorEdit = Place<TRzColorEdit>(D.Form, Rect(10, 100, 130, 121));
    D.ColorEdit->SetSelectedColor(clTeal);

    D.Spinner = Place<TRzSpinner>(D.Form, Rect(10, 130, 130, 148));
    D.Spinner->SetMax(1000);
    D.Spinner->SetValue(255);
    // With hexadecimal display on, the value 255 reads as FF.
    D.Spinner->SetShowHexValue(true);

    D.Memo = Place<TRzMemo>(D.Form, Rect(10, 160, 200, 250));
    D.Memo->SetFrameVisible(true);
    D.Memo->SetText("Chapter 1\r\nChapter 2\r\nChapter 3");

    D.Calendar = Place<TRzCalendar>(D.Form, Rect(220, 10, 400, 200));
    // Adds week numbers to the elements already switched on, where a plain set would replace them.
    D.Calendar->SetElements(D.Calendar->Elements() + ceWeekNumbers);
    D.Calendar->SetDate(EncodeDate(2009, 6, 10));

    D.Clock = Place<TRzTimePicker>(D.Form, Rect(400, 10, 560, 200));
    D.Clock->SetTime(EncodeTime(16, 45, 0, 0));
    D.Clock->SetShowSetButton(true);

    D.Led = Place<TRzLEDDisplay>(D.Form, Rect(10, 270, 200, 300));
    D.Led->SetCaption("NOW PLAYING: CHAPTER 3");
    D.Led->SetScrolling(true);

    const TRzMeterType Types[3] = {mtNormal, mtBar3D, mtLED};
    // Stacks the meters 40 pixels apart, each 30 high, so the tops are 220, 260 and 300. The
    // values are 30, 55 and 80, which shows each style at a different level.
    for (int I = 0; I < 3; ++I) {
        D.Meters[I] = Place<TRzMeter>(D.Form, Rect(220, 220 + I * 40, 370, 250 + I * 40));
        D.Meters[I]->SetMeterType(Types[I]);
        D.Meters[I]->SetValue(30 + I * 25);
    }

    D.Picker = Place<TRzColorPicker>(D.Form, Rect(400, 220, 560, 340));
    D.Picker->SetSelectedColor(clTeal);

    // Created without the helper because the alignment decides the position; just the width has to
    // be given.
    D.Side = new TRzSizePanel(D.Form);
    D.Side->SetAlign(alRight);
    D.Side->SetWidth(130);
    D.Side->SetHotSpotVisible(true);
    D.Side->SetParent(D.Form);

    D.Status = new TRzStatusBar(D.Form);
    D.Status->SetAlign(alBottom);
    D.Status->SetParent(D.Form);
    // Simple mode shows one text across the bar, the caption set next, in place of separate panes.
    D.Status->SetSimpleStatus(true);
    D.Status->SetSimpleCaption("Ready");
    return D;
}
