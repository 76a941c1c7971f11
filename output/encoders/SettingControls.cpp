/*
 * Makes the controls of the setting dialogs, so that a dialog states just place, name and values.
 * Each maker goes through Place, which constructs, names, positions and parents the control; check
 * boxes and radio buttons pass through Glyph on the way for their shared colours. The maker then
 * sets what its own kind needs and returns the pointer, which the caller must not delete while the
 * owner holds it. Refill and SelectedNumber serve the drop-down lists afterwards, one replacing
 * the entries and the other reading the chosen one as a number.
 */
#include "output/encoders/SettingControls.h"

#include "platform/core/Text.h"
#include "platform/gdi/Color.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Shapes.h"
#include "platform/gui/StdCtrls.h"
#include "rz/base/RzGlyphButton.h"
#include "rz/base/RzLabel.h"
#include "rz/controls/RzComboBox.h"
#include "rz/controls/RzGroupBox.h"
#include "rz/controls/RzRadioGroup.h"
#include "rz/controls/RzSpinEdit.h"

namespace setting_controls {

namespace {

// The dialogs' check and radio marks: a dark blue frame, green when checked, amber under the mouse.
const TColor kFrameColor = static_cast<TColor>(win::RGB(28, 81, 128));
const TColor kHighlightColor = static_cast<TColor>(win::RGB(33, 161, 33));
const TColor kHotTrackColor = static_cast<TColor>(win::RGB(255, 199, 60));

// T is named at the call and has to be constructible from an owner alone. The bounds go in before
// the parent, so the control already has its place when it joins it.
template <class T> T* Place(TComponent* Owner, TWinControl* Parent, const char* Name, const TRect& Bounds) {
    auto* C = new T(Owner);
    C->SetName(Name);
    C->SetBoundsRect(Bounds);
    C->SetParent(Parent);
    return C;
}

template <class T>
T* Glyph(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y, int Width) {
    // The height is fixed: X 16, Y 53 and Width 80 give a box from 16, 53 to 96, 70.
    auto* B = Place<T>(Owner, Parent, Name, Rect(X, Y, X + Width, Y + kCheckHeight));
    // Starts without text; the dialog sets its own caption afterwards.
    B->SetCaption("");
    B->SetHotTrack(true);
    B->SetFrameColor(kFrameColor);
    B->SetHighlightColor(kHighlightColor);
    B->SetHotTrackColor(kHotTrackColor);
    B->SetHotTrackColorType(htctActual);
    return B;
}

} // namespace

TLabel* Label(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y,
              const std::string& Caption) {
    // One pixel is just a starting width: with AutoSize on, the label takes its size from the
    // caption.
    auto* L = Place<TLabel>(Owner, Parent, Name, Rect(X, Y, X + 1, Y + kLabelHeight));
    L->SetAutoSize(true);
    L->SetCaption(Caption);
    return L;
}

TRzLabel* RzLabel(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y) {
    auto* L = Place<TRzLabel>(Owner, Parent, Name, Rect(X, Y, X + 1, Y + kLabelHeight));
    L->SetAutoSize(true);
    L->SetCaption("");
    return L;
}

TRzCheckBox* Check(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y, int Width,
                   bool Checked) {
    auto* C = Glyph<TRzCheckBox>(Owner, Parent, Name, X, Y, Width);
    C->InitState(Checked ? cbChecked : cbUnchecked);
    return C;
}

TRzRadioButton* Radio(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y, int Width,
                      bool Checked) {
    auto* R = Glyph<TRzRadioButton>(Owner, Parent, Name, X, Y, Width);
    // An unchecked button is not touched at all and keeps the state it was made with.
    if (Checked) R->SetChecked(true); // before any handler is bound
    return R;
}

TRzGroupBox* Group(TComponent* Owner, TWinControl* Parent, const char* Name, const TRect& Bounds) {
    auto* G = Place<TRzGroupBox>(Owner, Parent, Name, Bounds);
    G->SetCaption("");
    return G;
}

TRzComboBox* List(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y, int Width,
                  const std::vector<std::string>& Items, int Index) {
    auto* C = Place<TRzComboBox>(Owner, Parent, Name, Rect(X, Y, X + Width, Y + kComboHeight));
    C->SetStyle(csDropDownList);
    C->SetFrameVisible(true);
    Refill(C, Items);
    // Comes after Refill, because an index needs its entry to exist. The default of -1 selects
    // none.
    C->SetItemIndex(Index);
    return C;
}

// The old selection is not restored, so a caller that wants one sets ItemIndex afterwards, as List
// does.
void Refill(TRzComboBox* List, const std::vector<std::string>& Items) {
    List->Items()->Clear();
    for (const std::string& S : Items)
        List->Items()->Add(S);
}

TRzRadioGroup* RadioGroup(TComponent* Owner, TWinControl* Parent, const char* Name, const TRect& Bounds,
                          int Columns) {
    auto* G = Place<TRzRadioGroup>(Owner, Parent, Name, Bounds);
    G->SetColumns(Columns);
    G->SetSpaceEvenly(true);
    G->SetItemHotTrack(true);
    // The group's items are not made through Glyph, so the shared colours are given again through
    // the item setters.
    G->SetItemFrameColor(kFrameColor);
    G->SetItemHighlightColor(kHighlightColor);
    G->SetItemHotTrackColor(kHotTrackColor);
    G->SetItemHotTrackColorType(htctActual);
    return G;
}

TTrackBar* Track(TComponent* Owner, TWinControl* Parent, const char* Name, const TRect& Bounds, int Min,
                 int Max) {
    auto* T = Place<TTrackBar>(Owner, Parent, Name, Bounds);
    T->SetRange(Min, Max);
    return T;
}

TBevel* Line(TComponent* Owner, TWinControl* Parent, const char* Name, const TRect& Bounds) {
    auto* B = Place<TBevel>(Owner, Parent, Name, Bounds);
    B->SetShape(bsTopLine);
    return B;
}

TRzSpinEdit* Spin(TComponent* Owner, TWinControl* Parent, const char* Name, const TRect& Bounds, int Min,
                  int Max, int Increment, int Value) {
    auto* S = Place<TRzSpinEdit>(Owner, Parent, Name, Bounds);
    // Limits and range check are in place before SetValue, so the starting value meets the range
    // the caller asked for and not the control's default one.
    S->SetMax(Max);
    S->SetMin(Min);
    S->Increment = Increment;
    S->AllowKeyEdit = true;
    S->SetCheckRange(true);
    S->SetFrameVisible(true);
    S->SetValue(Value);
    return S;
}

int SelectedNumber(TRzComboBox* List) {
    // Reads the entry's text and not its position: "22050" gives 22050 wherever it stands. A word
    // such as "Auto" is no number, so callers must rule it out first, as
    // TWaveSettingForm::GetSettings does.
    return StrToInt(List->Text());
}

} // namespace setting_controls
