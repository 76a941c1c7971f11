/*
 * Plain arithmetic over tab counts, widths and drag offsets: it yields tab rectangles, the drop
 * index of a dragged tab and a background tile count, without touching a window. The drop index is
 * read from a finished layout, so that layout must have been made with the same drag index and
 * offset.
 */
#include "skin/menus/SkinMDITabsLayout.h"

#include <algorithm>

TspMDITabsLayout LayoutMDITabs(int Count, const TspMDITabsMetrics& M, int DragIndex, int DragOffset) {
    TspMDITabsLayout L;
    if (Count <= 0) return L;
    L.Rects.resize(static_cast<size_t>(Count));
    L.Visible.assign(static_cast<size_t>(Count), true);
    // A bar narrower than its list button leaves no room: the tabs get no width rather than a negative one.
    int W = std::clamp((M.BarWidth - kMDITabsButtonWidth) / Count, 0, std::max(M.DefaultTabWidth, 0));
    // Reads W by reference, so the rectangles placed after W is raised to the narrowest width use
    // the raised value.
    auto Place = [&](int I) {
        return TRect{kMDITabsButtonWidth + I * W, 0, kMDITabsButtonWidth + (I + 1) * W, M.TabHeight};
    };
    if (M.MinTabWidth != 0 && W < M.MinTabWidth) {
        W = M.MinTabWidth;
        // Both buttons take their width first: a bar of 330 with W at 100 fits (330 - 30) / 100 =
        // 3 tabs.
        const int Fit = (M.BarWidth - 2 * kMDITabsButtonWidth) / W;
        for (int I = 0; I < Count; ++I) {
            const auto K = static_cast<size_t>(I);
            L.Visible[K] = I < Fit;
            L.Rects[K] = L.Visible[K] ? Place(I) : TRect{};
            if (!L.Visible[K]) ++L.HiddenCount;
        }
        L.RightLimit = M.BarWidth - kMDITabsButtonWidth;
    } else {
        for (int I = 0; I < Count; ++I)
            L.Rects[static_cast<size_t>(I)] = Place(I);
        // The last tab takes up the division's remainder: three tabs in 200 pixels get 61 each and
        // end at 198, so its right edge moves to 200.
        if (W < M.DefaultTabWidth) L.Rects.back().Right = std::max(M.BarWidth, L.Rects.back().Left);
        L.RightLimit = M.BarWidth;
    }
    if (DragIndex >= 0 && DragIndex < Count) {
        TRect& R = L.Rects[static_cast<size_t>(DragIndex)];
        const int Width = R.Width();
        R.Left += DragOffset;
        R.Left = std::max(std::min(R.Left, L.RightLimit - Width), 0);
        R.Right = R.Left + Width;
    }
    return L;
}

int MDITabMoveIndex(const TspMDITabsLayout& L, int DragIndex, int DragOffset) {
    const int Count = static_cast<int>(L.Rects.size());
    if (DragOffset == 0 || DragIndex < 0 || DragIndex >= Count) return -1;
    const TRect& Dragged = L.Rects[static_cast<size_t>(DragIndex)];
    auto Centre = [&](int I) {
        const TRect& R = L.Rects[static_cast<size_t>(I)];
        return R.Left + R.Width() / 2;
    };
    int Target = -1;
    if (DragOffset > 0) {
        for (int I = DragIndex + 1; I < Count; ++I)
            if (L.Visible[static_cast<size_t>(I)] && Centre(I) < Dragged.Right) Target = I;
    } else {
        // Runs on without a break, so the lowest matching index wins.
        for (int I = DragIndex - 1; I >= 0; --I)
            if (L.Visible[static_cast<size_t>(I)] && Centre(I) > Dragged.Left) Target = I;
    }
    return Target;
}

int MDITabsBackgroundTileCount(int BarWidth, int TileWidth) {
    if (TileWidth <= 0 || BarWidth <= 0) return 0;
    return BarWidth / TileWidth + 1;
}
