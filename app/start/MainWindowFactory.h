// The one place the start-up makes the main window: the application's first form made through its
// form factory, so that it becomes the main form.
#pragma once

#include "platform/gui/Forms.h"

TCustomForm* CreateMainWindow(TApplication& App);
