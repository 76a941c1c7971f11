/*
 * Packs looks into shelves as they are added, so that Render can size one picture to hold them all
 * and run each stored drawer at the place Rect reports.
 */
#include "tools/skinart/Sheet.h"

#include <algorithm>

int TSheet::Add(int W, int H, int Count, TDraw Draw) {
    const int RowWidth = Count * W + (Count - 1) * kGap;
    // An empty shelf takes a look of any width. Five 148-pixel variants need 5 * 148 + 4 * 2 =
    // 748, which fits.
    if (FShelfX > 0 && FShelfX + RowWidth > kShelfWidth) {
        FShelfY += FShelfHeight + kGap;
        FShelfX = 0;
        FShelfHeight = 0;
    }
    FLooks.push_back({FShelfX, FShelfY, W, H, Count, std::move(Draw)});
    FShelfX += RowWidth + kGap;
    FShelfHeight = std::max(FShelfHeight, H);
    // FShelfX already includes the gap after this row, so it is taken off again.
    FWidth = std::max(FWidth, FShelfX - kGap);
    FHeight = std::max(FHeight, FShelfY + H);
    return static_cast<int>(FLooks.size()) - 1;
}

TRect TSheet::Rect(int L, int V) const {
    const TLook& K = FLooks.at(L);
    const int X = K.X + V * (K.W + kGap);
    return TRect{X, K.Y, X + K.W, K.Y + K.H};
}

void TSheet::Render(const std::string& Folder) const {
    TArt Art(FWidth, FHeight);
    cairo_t* Cr = Art.Cr();
    FillRect(Cr, 0, 0, Art.Width(), Art.Height(), Hex(FBackground));
    for (int L = 0; L < static_cast<int>(FLooks.size()); ++L) {
        const TLook& K = FLooks[L];
        for (int V = 0; V < K.Count; ++V) {
            const TRect R = Rect(L, V);
            // Without the save and restore, translations and clips would pile up from variant to
            // variant.
            cairo_save(Cr);
            cairo_translate(Cr, R.Left, R.Top);
            cairo_rectangle(Cr, 0, 0, K.W, K.H);
            cairo_clip(Cr);
            K.Draw(Cr, V, K.W, K.H);
            cairo_restore(Cr);
        }
    }
    Art.SaveBmp(Folder + FName);
}
