// The class library's point, size and rectangle records (same layout as the platform's POINT, SIZE
// and RECT, and convertible to them).
#pragma once

#include "platform/gdi/Types.h"

// Horizontal alignment of a text or a picture, shared by the class library's controls and the skins.
enum TAlignment : int { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
// The text-drawing flag of each alignment, indexed by it.
inline constexpr win::UINT kAlignmentFlags[] = {win::DT_LEFT, win::DT_RIGHT, win::DT_CENTER};

struct TPoint {
    int X = 0;
    int Y = 0;
    TPoint() = default;
    TPoint(int x, int y) : X(x), Y(y) {}
    TPoint(const win::POINT& p) : X(p.x), Y(p.y) {}
    operator win::POINT() const { return {X, Y}; }
    bool operator==(const TPoint& o) const { return X == o.X && Y == o.Y; }
};

struct TSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const TSize& o) const { return cx == o.cx && cy == o.cy; }
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    TRect() = default;
    TRect(int l, int t, int r, int b) : Left(l), Top(t), Right(r), Bottom(b) {}
    TRect(const win::RECT& r) : Left(r.left), Top(r.top), Right(r.right), Bottom(r.bottom) {}
    operator win::RECT() const { return {Left, Top, Right, Bottom}; }
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    TPoint TopLeft() const { return {Left, Top}; }
    TPoint BottomRight() const { return {Right, Bottom}; }
    bool operator==(const TRect& o) const {
        return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
    }
};

inline TRect Rect(int left, int top, int right, int bottom) {
    return {left, top, right, bottom};
}
inline TRect Bounds(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}
// The rectangle moved right by dx and down by dy.
inline TRect Moved(const TRect& r, int dx, int dy) {
    return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}
inline TPoint Point(int x, int y) {
    return {x, y};
}
