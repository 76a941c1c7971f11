/*
 * Works out rectangles for the children of an MDI parent and moves no window itself. The free area
 * comes from the aligned controls' bounds; tiling and cascading each take a width and height and
 * return one rectangle per child, at the child's own index. Both walk from the last child to the
 * first.
 */
#include "skin/form/SkinMDIArrange.h"

#include <algorithm>
#include <cmath>

TRect MDIWorkArea(const std::vector<TspMDIAlignedControl>& Controls, int ClientWidth, int ClientHeight) {
    TRect R{0, 0, ClientWidth, ClientHeight};
    bool HasRight = false, HasBottom = false;
    for (const TspMDIAlignedControl& C : Controls) {
        switch (C.Align) {
        case alLeft:
            R.Left = std::max(R.Left, C.Bounds.Right);
            break;
        case alTop:
            R.Top = std::max(R.Top, C.Bounds.Bottom);
            break;
        case alRight:
            // The first right-aligned control sets the edge even when it starts beyond
            // ClientWidth; later ones can only move it left. The bottom edge works the same way.
            R.Right = HasRight ? std::min(R.Right, C.Bounds.Left) : C.Bounds.Left;
            HasRight = true;
            break;
        case alBottom:
            R.Bottom = HasBottom ? std::min(R.Bottom, C.Bounds.Top) : C.Bounds.Top;
            HasBottom = true;
            break;
        default:
            break;
        }
    }
    return R;
}

TRect MDIWorkArea(TWinControl& Form) {
    std::vector<TspMDIAlignedControl> Aligned;
    for (int I = 0; I < Form.ControlCount(); ++I) {
        TControl* C = Form.Controls(I);
        if (C->Visible()) Aligned.push_back({C->Align(), C->BoundsRect()});
    }
    return MDIWorkArea(Aligned, Form.ClientWidth(), Form.ClientHeight());
}

namespace {

// Rows needed to hold Count children in Cols columns, at least one.
int RowsFor(int Count, int Cols) {
    // Seven children in two columns give 3, and the remainder makes it 4. The minimum of one keeps
    // the callers' division defined when Count is 0.
    int Rows = Count / Cols;
    if (Cols * Rows < Count) ++Rows;
    return std::max(Rows, 1);
}

} // namespace

std::vector<TRect> MDITileBounds(int N, int W, int H) {
    // The whole part of the square root: seven children get two columns. In 800 x 600 that is 400
    // wide and four rows of 150, so children 6 to 3 fill the right column and 2 to 0 the left one
    // at height 200.
    const int Cols = static_cast<int>(std::sqrt(static_cast<double>(std::max(N, 0))));
    if (Cols == 0) return {};
    std::vector<TRect> Result(static_cast<size_t>(N));
    const int ColWidth = W / Cols;
    int RowHeight = H / RowsFor(N, Cols);
    int X = W, Y = H, ColsLeft = Cols;
    for (int I = N - 1; I >= 0; --I) {
        Result[static_cast<size_t>(I)] =
            Bounds(std::max(X - ColWidth, 0), std::max(Y - RowHeight, 0), ColWidth, RowHeight);
        Y -= RowHeight;
        if (Y - RowHeight < 0) {
            // The column is full: the children still to place share the columns left.
            Y = H;
            X -= ColWidth;
            ColsLeft = std::max(ColsLeft - 1, 1);
            RowHeight = H / RowsFor(I, ColsLeft);
        }
    }
    return Result;
}

std::vector<TRect> MDICascadeBounds(const std::vector<TspMDICascadeChild>& Children, int W, int H, int Step,
                                    int MinWidth, int MinHeight) {
    // A skin whose client starts at the window's top gives a zero step; a step of at least one pixel
    // keeps the count of steps defined and the children apart.
    Step = std::max(Step, 1);
    const int N = static_cast<int>(Children.size());
    // Counts the steps that fit in a fifth of the width: 1000 wide with Step 25 gives 8. Three
    // children need only 2, for a common width of 950; ten use all 8, for 800.
    const int Fit = (W - static_cast<int>(std::lrint(W * 0.8))) / Step;
    const int Steps = Fit > N ? N - 1 : Fit;
    const int CommonW = std::max(W - Steps * Step, MinWidth);
    const int CommonH = std::max(H - Steps * Step, MinHeight);
    std::vector<TRect> Result(Children.size());
    int Offset = 0;
    for (int I = N - 1; I >= 0; --I) {
        const TspMDICascadeChild& C = Children[static_cast<size_t>(I)];
        const int CW = C.Sizeable ? CommonW : C.Width;
        const int CH = C.Sizeable ? CommonH : C.Height;
        // The offset is not tested again after the reset, so a window larger than the area sits at
        // the origin.
        if (Offset + CW > W || Offset + CH > H) Offset = 0;
        Result[static_cast<size_t>(I)] = Bounds(Offset, Offset, CW, CH);
        Offset += Step;
    }
    return Result;
}
