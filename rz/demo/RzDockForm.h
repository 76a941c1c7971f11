#pragma once
// The demo's docking form: a toolbar that is dragged into a panel on the left, where it docks below a
// caption strip with a close glyph, and dragged out of it again by that strip to float in a tool window
// of its own.

#include "platform/gui/Forms.h"
#include "rz/controls/RzPanel.h"
#include "rz/controls/RzToolbar.h"

struct TRzDockDemo {
    TForm* Form = nullptr;
    TRzPanel* Site = nullptr;
    TRzToolbar* Toolbar = nullptr;
};

constexpr int kRzDockClientWidth = 420;
constexpr int kRzDockClientHeight = 240;
constexpr int kRzDockSiteWidth = 180;

// Builds the form (owned by Owner) at the screen's top left; it is not shown yet.
TRzDockDemo BuildRzDockForm(TComponent* Owner);
