// The standard controls' demo form: a tool row of speed buttons drawn from an image list, a gauge, a
// pie gauge, bevels, a shape, a splitter and two track bars. Built by the demo program and by the tests.
#pragma once

#include "platform/gui/Forms.h"

class TSpeedButton;
class TCGauge;
class TPanel;

struct TStdDemo {
    TForm* Form = nullptr;
    TSpeedButton* Buttons[4] = {};
    TPanel* Side = nullptr;
    TCGauge* Gauge = nullptr;
};

// The form at (20, 20), 360 x 220, not yet shown; Owner owns it.
TStdDemo BuildStdDemoForm(TComponent* Owner);
