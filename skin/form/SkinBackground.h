#pragma once
// The skin's client background, as forms and frames lay it out.

#include "skin/model/SkinTypes.h"

class TBitmap;
class TCanvas;

// Covers (0, 0, W, H) with the picture B: stretched over it, stretched into strips along one side and
// repeated along the other, or tiled from the top-left corner.
void DrawSkinBackground(TCanvas* C, TBitmap* B, int W, int H, bool AStretch, TspStretchType AType);
