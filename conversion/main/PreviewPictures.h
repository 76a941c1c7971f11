// The pictures the preview area shows when it has no frame to show: the banner strip over it and the
// no-preview picture, each drawn at the size it is shown at.
#pragma once

class TBitmap32;
class TGraphic;
class TImage;
class TspPngImage;

// Gives Strip the banner Picture at its own size, drawn from Picture itself at every width: narrower,
// the strip shows its left part (the art ends in a plain band); wider, its last column is repeated to
// the right edge, so that nothing of the black behind it shows.
void FitBannerPicture(TImage* Strip, TGraphic* Picture);

// Picture at its own size in the middle of a Width x Height bitmap (its edges cut when it is larger),
// the rest in the picture's own background, its top-left pixel: it neither blurs nor leaves black.
void CentrePicture(TBitmap32& Out, const TspPngImage& Picture, int Width, int Height);
