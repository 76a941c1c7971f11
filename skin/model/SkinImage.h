#pragma once
// How one area of a skin picture becomes an image of any size: the nine-slice composition and its
// variants, backgrounds from a client piece, the four border strips of a frame, and one cell of a
// glyph strip.
//
// Geometry is in the coordinates of the skin area (SkinRect): ClientRect is the inside; LTPoint,
// RTPoint, LBPoint and RBPoint end or start the fixed pieces of the four bands. The New* values are the
// same for a W x H target. Band middles and the client are tiled (the last copy cut, never squeezed)
// or stretched (nearest neighbour). A piece of length 0 cannot be tiled and is left out.

#include "platform/gdi/GraphicsTypes.h"
#include "skin/model/SkinTypes.h"

class TBitmap;
class TCanvas;

void CreateSkinImage(TPoint LTPoint, TPoint RTPoint, TPoint LBPoint, TPoint RBPoint, TRect ClientRect,
                     TPoint NewLTPoint, TPoint NewRTPoint, TPoint NewLBPoint, TPoint NewRBPoint,
                     TRect NewClientRect, TBitmap* B, TBitmap* SB, TRect R, int W, int H, bool DrawClient,
                     bool LeftStretch, bool TopStretch, bool RightStretch, bool BottomStretch,
                     bool StretchEffect, TspStretchType StretchType);
// The same composition, used by hint and popup windows.
void CreateSkinImageBS(TPoint LTPoint, TPoint RTPoint, TPoint LBPoint, TPoint RBPoint, TRect ClientRect,
                       TPoint NewLTPoint, TPoint NewRTPoint, TPoint NewLBPoint, TPoint NewRBPoint,
                       TRect NewClientRect, TBitmap* B, TBitmap* SB, TRect R, int W, int H, bool DrawClient,
                       bool LeftStretch, bool TopStretch, bool RightStretch, bool BottomStretch,
                       bool StretchEffect, TspStretchType StretchType);
// Open on the right: the top and bottom bands and the client run to the right edge; no right band.
void CreateSkinImage2(TPoint LTPoint, TPoint RTPoint, TPoint LBPoint, TPoint RBPoint, TRect ClientRect,
                      TPoint NewLTPoint, TPoint NewRTPoint, TPoint NewLBPoint, TPoint NewRBPoint,
                      TRect NewClientRect, TBitmap* B, TBitmap* SB, TRect R, int W, int H, bool DrawClient,
                      bool LeftStretch, bool TopStretch, bool RightStretch, bool BottomStretch,
                      bool StretchEffect, TspStretchType StretchType);
// Corners kept, edges and inside stretched to the target's own size.
void CreateStretchImage(TBitmap* B, TBitmap* SB, TRect R, TRect ClientRect, bool DrawClient);
// Left end (width LO), right end (RO) and a tiled or stretched middle; as high as the area.
void CreateHSkinImage(int LO, int RO, TBitmap* B, TBitmap* SB, TRect R, int W, int H, bool AStretch);
// No right end: the middle runs to the right edge.
void CreateHSkinImage2(int LO, int RO, TBitmap* B, TBitmap* SB, TRect R, int W, int H, bool AStretch);
// No ends: the middle fills the whole width.
void CreateHSkinImage3(int LO, int RO, TBitmap* B, TBitmap* SB, TRect R, int W, int H, bool AStretch);
// Top end (TpO), bottom end (BO) and a middle; as wide as the area.
void CreateVSkinImage(int TpO, int BO, TBitmap* B, TBitmap* SB, TRect R, int W, int H, bool AStretch);
// A background from the client piece alone; tiles start at the target's origin.
void CreateSkinBG(TRect ClientRect, TRect NewClientRect, TBitmap* B, TBitmap* SB, TRect R, int W, int H,
                  bool AStretch, TspStretchType StretchType);
// The composed frame as four strips: top (with both top corners), bottom, left and right.
void CreateSkinBorderImages(TPoint LTPoint, TPoint RTPoint, TPoint LBPoint, TPoint RBPoint, TRect ClientRect,
                            TPoint NewLTPoint, TPoint NewRTPoint, TPoint NewLBPoint, TPoint NewRBPoint,
                            TRect NewClientRect, TBitmap* LeftB, TBitmap* TopB, TBitmap* RightB,
                            TBitmap* BottomB, TBitmap* SB, TRect R, int W, int H, bool LeftStretch,
                            bool TopStretch, bool RightStretch, bool BottomStretch);
// Cell GlyphNum (from 1) of a strip of GlyphCount cells at (X, Y); the cell's bottom-left colour is
// not drawn.
void DrawGlyph(TCanvas* Cnvs, int X, int Y, TBitmap* FGlyph, int FNumGlyphs, int FGlyphNum);
