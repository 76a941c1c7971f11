#pragma once
// The class-library value types the skin model stores: rectangles, points, colours, font styles and
// text alignment.
#include "platform/gdi/Color.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GraphicsTypes.h"

// Horizontal text alignment. The class library has no such type yet; when it brings one, this
// declaration goes and the class library's is used.
enum TAlignment : int { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
