/*
 * Cuts a horizontal strip into cells and appends each one, colour and alpha, to the picture list.
 */
#include "app/base/PngStrip.h"

#include "platform/core/Files.h"
#include "skin/model/SpPngImageList.h"

#include <algorithm>
#include <cstdint>
#include <string>

void LoadPngStrip(TspPngImageList* List, const char* File, int CellWidth, int CellHeight) {
    List->SetWidth(CellWidth);
    List->SetHeight(CellHeight);
    const std::string Path = ExecutableFolder() + File;
    if (!FileExists(Path)) return;
    TspPngImage Strip;
    Strip.LoadFromFile(Path);
    // Only whole cells count: a strip 50 wide with cells of 16 gives cells at 0, 16 and 32 and
    // drops the last 2 columns. CellWidth must be above 0, or X never advances.
    for (int X = 0; X + CellWidth <= Strip.Width(); X += CellWidth) {
        TspPngImage Cell;
        Cell.SetSize(CellWidth, std::min(CellHeight, Strip.Height()));
        Cell.CreateAlpha();
        for (int Y = 0; Y < Cell.Height(); ++Y)
            for (int I = 0; I < CellWidth; ++I) {
                const gdi::Pixel P = Strip.Pixel32(X + I, Y);
                Cell.SetPixels(I, Y, Strip.Pixels(X + I, Y));
                Cell.AlphaScanline(Y)[I] = static_cast<std::uint8_t>(P >> 24);
            }
        static_cast<TspPngImageItem*>(List->PngImages()->Add())->SetPngImage(&Cell);
    }
}
