// Picture lists loaded from one horizontal strip of equal cells beside the executable.
#pragma once

class TspPngImageList;

// One picture per cell of the strip File (relative to the executable's folder), in strip order;
// a missing file leaves the list empty with the cell size set.
void LoadPngStrip(TspPngImageList* List, const char* File, int CellWidth, int CellHeight);
