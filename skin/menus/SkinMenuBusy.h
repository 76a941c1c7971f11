#pragma once
// The guard a menu's window handlers run under: a window the menu closes while a handler runs is
// hidden at once but freed only when the outermost handler has returned.

#include "platform/gui/Controls.h"
#include "skin/form/BusyGuard.h"

using TspMenuBusyState = TspBusyState<TControl>;
using TspMenuBusy = TspBusy<TControl>;
