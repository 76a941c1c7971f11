#pragma once
// The component library's demo form, as large as the application's main window: a heading panel, a
// footer panel and, between them, a splitter set up as the main window's (56 % between 50 % and 70 %,
// a 7-pixel bar with a hot spot that closes the right pane), each pane holding a panel with group
// boxes of bold and recessed labels.

#include "platform/gui/Forms.h"
#include "rz/base/RzLabel.h"
#include "rz/controls/RzGroupBox.h"
#include "rz/controls/RzPanel.h"
#include "rz/controls/RzSplit.h"

struct TRzDemo {
    TForm* Form = nullptr;
    TRzPanel* Heading = nullptr;
    TRzPanel* Footer = nullptr;
    TRzSplitter* Splitter = nullptr;
    TRzPanel* Left = nullptr;
    TRzPanel* Right = nullptr;
    TRzGroupBox* Video = nullptr;
    TRzGroupBox* Audio = nullptr;
    TRzGroupBox* Output = nullptr;
};

// The form's client size.
constexpr int kRzDemoClientWidth = 790;
constexpr int kRzDemoClientHeight = 560;

// Builds the form (owned by Owner) at the screen's top left; it is not shown yet.
TRzDemo BuildRzDemoForm(TComponent* Owner);
