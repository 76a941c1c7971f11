#pragma once
// The look of header sections drawn from a push-button description, shared by the list view's header
// and the header control: the composition of a section's picture and the built-in framed fill.

#include "platform/gdi/Graphics.h"

class TspSkinData;

// The default section look's pressed and hot fills and their frame.
constexpr TColor kHeaderDownFrame = 0x800000;
constexpr TColor kHeaderDownFill = 0xB59385;
constexpr TColor kHeaderHotFill = 0xD2BDB6;
// Room between a section's image and its caption.
constexpr int kHeaderImageSpacing = 10;
class TspDataSkinButtonControl;

// The skin's picture at Index; none when Index names none.
TBitmap* HeaderPicture(TspSkinData* SD, int Index);
// Composes the area R of the picture to W x H: nine slices when the description has bottom corners,
// else a horizontal strip of the picture's height stretched onto the target. Open composes without
// a right end (the header's empty rest).
void ComposeHeaderPicture(TBitmap* B, TBitmap* Picture, const TspDataSkinButtonControl& D, const TRect& R,
                          int W, int H, bool Open);
// R filled with Fill inside a one-pixel frame of Frame.
void FramedFill(TCanvas* C, const TRect& R, TColor Frame, TColor Fill);
