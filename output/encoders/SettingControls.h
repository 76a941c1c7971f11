// Placing the controls of the audio setting dialogs: the component library's check boxes, radio
// buttons, group boxes, drop-down lists and spin edits in the dialogs' colours, with the platform's
// labels, track bars and bevels.
#pragma once

#include "platform/gui/Controls.h"

#include <string>
#include <vector>

class TBevel;
class TLabel;
class TRzCheckBox;
class TRzComboBox;
class TRzGroupBox;
class TRzLabel;
class TRzRadioButton;
class TRzRadioGroup;
class TRzSpinEdit;
class TTrackBar;

namespace setting_controls {

constexpr int kCheckHeight = 17;
constexpr int kComboHeight = 21;
constexpr int kLabelHeight = 13;

// Each control is owned by Owner, placed on Parent at (X, Y) and named Name.
TLabel* Label(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y,
              const std::string& Caption = "");
TRzLabel* RzLabel(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y);
TRzCheckBox* Check(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y, int Width,
                   bool Checked = false);
TRzRadioButton* Radio(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y, int Width,
                      bool Checked = false);
TRzGroupBox* Group(TComponent* Owner, TWinControl* Parent, const char* Name, const TRect& Bounds);
// A drop-down list (nothing typed) holding Items with Index selected.
TRzComboBox* List(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y, int Width,
                  const std::vector<std::string>& Items = {}, int Index = -1);
// Clears the list and adds Items in order; nothing is selected afterwards.
void Refill(TRzComboBox* List, const std::vector<std::string>& Items);
TRzRadioGroup* RadioGroup(TComponent* Owner, TWinControl* Parent, const char* Name, const TRect& Bounds,
                          int Columns);
TTrackBar* Track(TComponent* Owner, TWinControl* Parent, const char* Name, const TRect& Bounds, int Min,
                 int Max);
TBevel* Line(TComponent* Owner, TWinControl* Parent, const char* Name, const TRect& Bounds);
// An integer spin edit that keeps its value within Min..Max and lets the user type.
TRzSpinEdit* Spin(TComponent* Owner, TWinControl* Parent, const char* Name, const TRect& Bounds, int Min,
                  int Max, int Increment, int Value);

// The selected entry's text as an integer (the lists hold decimal numbers only).
int SelectedNumber(TRzComboBox* List);

} // namespace setting_controls
