#pragma once
// The skinning library's bitmaps with alpha and effects: the 32-bit bitmap and its drawing, links into
// bitmaps and the bitmap list, the 24-bit effect bitmap with its morphs, and the effect texts.
#include "skin/model/SpBitmap.h"
#include "skin/model/SpBitmapLinks.h"
#include "skin/model/SpEffectBmp.h"
#include "skin/model/SpEffectText.h"
