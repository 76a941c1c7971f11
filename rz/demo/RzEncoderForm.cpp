/*
 * Lays out a fixed dialog of sample encoder settings and returns plain pointers to its controls.
 * The templates and helpers above the builder create a control, place it in its parent and give it
 * the dialogs' shared look; the builder then supplies positions, captions and starting values.
 * Controls are owned by the parent they sit in, and the form by the caller's Owner, so the
 * returned struct owns nothing. No event handler is connected here.
 */
#include "rz/demo/RzEncoderForm.h"

#include "platform/gdi/Color.h"

namespace {

// The application's dialogs: their font and the colours of their check boxes and radio buttons.
constexpr const char* kDialogFont = "Tahoma";
constexpr int kDialogFontSize = 8;
const TColor kFrameColor = static_cast<TColor>(win::RGB(28, 81, 128));
const TColor kHighlightColor = static_cast<TColor>(win::RGB(33, 161, 33));
const TColor kHotTrackColor = static_cast<TColor>(win::RGB(255, 199, 60));
constexpr int kGlyphButtonHeight = 17;

// Filter frequencies and the threshold, as the dialogs bound them.
constexpr double kMinFrequency = 1;
constexpr double kMaxFrequency = 48000;
constexpr double kFrequencyStep = 500;
constexpr double kMaxThreshold = 50;

// Parent serves as both owner and visual parent, so callers keep the pointer without having to
// free it. The bounds are set before the parent, so the control joins the form already at its
// final position.
template <class T> T* Place(TWinControl* Parent, TRect Bounds) {
    auto* C = new T(Parent);
    C->SetBoundsRect(Bounds);
    C->SetParent(Parent);
    return C;
}

// Works for any T with the hot-track and colour setters, here check boxes and radio buttons. The
// width is fixed at 150; with a height of 17, rows placed 20 apart keep a gap of 3 pixels.
template <class T> T* Glyph(TWinControl* Parent, int X, int Y, const char* Caption) {
    auto* B = Place<T>(Parent, Rect(X, Y, X + 150, Y + kGlyphButtonHeight));
    B->SetCaption(Caption);
    B->SetHotTrack(true);
    B->SetFrameColor(kFrameColor);
    B->SetHighlightColor(kHighlightColor);
    B->SetHotTrackColor(kHotTrackColor);
    B->SetHotTrackColorType(htctActual);
    return B;
}

// Index counts from 0 and is applied after the loop, because it has to name an item that is
// already in the list.
TRzComboBox* List(TWinControl* Parent, TRect Bounds, std::initializer_list<const char*> Items, int Index) {
    auto* C = Place<TRzComboBox>(Parent, Bounds);
    C->SetStyle(csDropDownList);
    C->SetFrameVisible(true);
    for (const char* S : Items)
        C->Items()->Add(S);
    C->SetItemIndex(Index);
    return C;
}

TRzSpinEdit* Spin(TWinControl* Parent, TRect Bounds, double Max, double Increment, double Value) {
    auto* S = Place<TRzSpinEdit>(Parent, Bounds);
    // The lower limit is shared by the three spin edits, so the threshold runs from 1 to 50
    // although the constant is named for frequencies.
    S->SetMax(Max);
    S->SetMin(kMinFrequency);
    S->Increment = Increment;
    S->AllowKeyEdit = true;
    S->SetCheckRange(true);
    S->SetFlatButtons(true);
    S->SetFrameVisible(true);
    S->SetFlatButtonColor(clWindow);
    // The value goes in last, when both limits and the range check are in force; it should
    // therefore lie between 1 and Max.
    S->SetValue(Value);
    return S;
}

} // namespace

TRzEncoderDemo BuildRzEncoderForm(TComponent* Owner) {
    TRzEncoderDemo D;
    D.Form = new TForm(Owner);
    D.Form->SetCaption("Encoder settings");
    D.Form->SetBorderStyle(bsDialog);
    D.Form->SetLeft(0);
    D.Form->SetTop(0);
    // The controls are placed in client coordinates, so the client area is sized rather than the
    // outer window, whose caption and border take extra room.
    D.Form->SetClientWidth(kRzEncoderClientWidth);
    D.Form->SetClientHeight(kRzEncoderClientHeight);
    D.Form->Font()->SetName(kDialogFont);
    D.Form->Font()->SetSize(kDialogFontSize);

    D.Options = Place<TRzGroupBox>(D.Form, Rect(8, 8, 200, 130));
    D.Options->SetCaption("Options");
    D.Options->SetGroupBoxStyle(gsFlat);
    D.Stereo = Glyph<TRzCheckBox>(D.Options, 10, 20, "Joint stereo");
    D.Stereo->SetChecked(true);
    D.Filter = Glyph<TRzCheckBox>(D.Options, 10, 40, "Low-pass filter");
    D.Disabled = Glyph<TRzCheckBox>(D.Options, 10, 60, "Copyright (locked)");
    D.Disabled->SetEnabled(false);
    D.Fast = Glyph<TRzRadioButton>(D.Options, 10, 80, "Fast encoding");
    D.Best = Glyph<TRzRadioButton>(D.Options, 10, 100, "Best quality");
    D.Best->SetChecked(true);

    D.Method = Place<TRzRadioGroup>(D.Form, Rect(8, 140, 177, 185));
    D.Method->SetColumns(2);
    D.Method->SetSpaceEvenly(true);
    D.Method->SetStartPos(1, 10);
    D.Method->SetItemHotTrack(true);
    D.Method->SetItemFrameColor(kFrameColor);
    D.Method->SetItemHighlightColor(kHighlightColor);
    D.Method->SetItemHotTrackColor(kHotTrackColor);
    D.Method->SetItemHotTrackColorType(htctActual);
    D.Method->SetCaption("VBR Method");
    D.Method->Items()->Add("Old");
    D.Method->Items()->Add("New");
    // Selects "New", the second item, so both items must have been added before this.
    D.Method->SetItemIndex(1);

    // Index 2 starts the list at "192 kbit/s".
    D.Bitrate =
        List(D.Form, Rect(216, 16, 400, 37), {"128 kbit/s", "160 kbit/s", "192 kbit/s", "256 kbit/s"}, 2);
    D.Mode = List(D.Form, Rect(216, 48, 400, 69), {"Stereo", "Joint stereo", "Mono"}, 1);
    D.LowPass = Spin(D.Form, Rect(216, 90, 300, 111), kMaxFrequency, kFrequencyStep, 19500);
    D.HighPass = Spin(D.Form, Rect(216, 120, 300, 141), kMaxFrequency, kFrequencyStep, 1);
    D.Threshold = Spin(D.Form, Rect(216, 150, 300, 171), kMaxThreshold, 1, 20);
    return D;
}
