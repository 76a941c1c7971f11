// A PNG of a form as it paints itself (frame and children), on any display.
#pragma once

#include "platform/gui/Forms.h"

#include <string>

bool SaveFormPicture(TCustomForm* Form, const std::string& Path);
// The same for any top-level window (a popup menu's level, say).
bool SaveWindowPicture(win::HWND Wnd, const std::string& Path);
