// A PNG of a form as it paints itself (frame and children), on any display.
#pragma once

#include "platform/gui/Forms.h"

#include <string>

bool SaveFormPicture(TCustomForm* Form, const std::string& Path);
