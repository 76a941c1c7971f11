// The pictures the preview area shows when it has no frame to show: the banner strip over it and the
// no-preview picture, each drawn at the size it is shown at.
#pragma once

class TBitmap32;
class TGraphic;
class TImage;
class TspPngImage;

// Gives Strip the banner Picture at Strip's width: narrower, the picture is stretched down to fit;
// wider, it stands at its own size with its last column repeated to the right edge (the art ends in
// a plain band for that), so that nothing of the black behind it shows.
void FitBannerPicture(TImage* Strip, TGraphic* Picture);

// Picture at its own size in the middle of a Width x Height bitmap (its edges cut when it is larger),
// the rest in the picture's own background, its top-left pixel: it neither blurs nor leaves black.
void CentrePicture(TBitmap32& Out, const TspPngImage& Picture, int Width, int Height);
