#pragma once
// Enumerations that skin descriptions store and the drawing code of the skinned controls reads.
// Their numbers are the ones the skin words map to, in the order of the word lists.

// How the client piece of a skin image is filled when stretching is on.
enum TspStretchType : int { spstFull = 0, spstHorz = 1, spstVert = 2 };

// Where a glyph stands against its caption.
enum TspButtonLayout : int { blGlyphLeft = 0, blGlyphRight = 1, blGlyphTop = 2, blGlyphBottom = 3 };

// The number of cells in a glyph strip (1..4).
using TspNumGlyphs = int;

// The morph transition between two looks of an element.
enum TMorphKind : int {
    mkDefault = 0,
    mkGradient = 1,
    mkLeftGradient = 2,
    mkRightGradient = 3,
    mkLeftSlide = 4,
    mkRightSlide = 5,
    mkPush = 6
};

// The effect that renders the inactive frame from the active one.
enum TspInActiveEffect : int {
    ieBrightness = 0,
    ieDarkness = 1,
    ieGrayScale = 2,
    ieNoise = 3,
    ieSplitBlur = 4,
    ieInvert = 5
};

// How the pictures of a frame strip follow each other.
enum TFramesPlacement : int { fpHorizontal = 0, fpVertical = 1 };

// The shape of a regulator.
enum TRegulatorKind : int { rkRound = 0, rkHorizontal = 1, rkVertical = 2 };

// What a frame button does when it is clicked.
enum TStdCommand : int {
    cmClose = 0,
    cmMaximize = 1,
    cmMinimize = 2,
    cmSysMenu = 3,
    cmDefault = 4,
    cmRollUp = 5,
    cmMinimizeToTray = 6
};
