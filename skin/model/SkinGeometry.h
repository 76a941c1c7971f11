#pragma once
// The class-library value types the skin model stores: rectangles, points, colours and font styles
// (text alignment is the graphics layer's TAlignment).
#include "platform/gdi/Color.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GraphicsTypes.h"
