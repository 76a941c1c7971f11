// Regions as values: what the graphics library and the window system work with inside. Region
// handles exist only where the API hands regions in and out.
#pragma once

#include "platform/gdi/Types.h"

#include <pixman.h>
#include <vector>

namespace gdi {

// A pixman region with value semantics.
class Rgn {
public:
    Rgn() { pixman_region32_init(&FR); }
    explicit Rgn(const win::RECT& rc) {
        if (rc.right > rc.left && rc.bottom > rc.top)
            pixman_region32_init_rect(&FR, rc.left, rc.top, static_cast<unsigned>(rc.right - rc.left),
                                      static_cast<unsigned>(rc.bottom - rc.top));
        else
            pixman_region32_init(&FR);
    }
    Rgn(const Rgn& o) {
        pixman_region32_init(&FR);
        pixman_region32_copy(&FR, const_cast<pixman_region32_t*>(&o.FR));
    }
    Rgn& operator=(const Rgn& o) {
        if (this != &o) pixman_region32_copy(&FR, const_cast<pixman_region32_t*>(&o.FR));
        return *this;
    }
    ~Rgn() { pixman_region32_fini(&FR); }

    pixman_region32_t* get() { return &FR; }
    const pixman_region32_t* get() const { return &FR; }
    pixman_region32_t* mut() const { return const_cast<pixman_region32_t*>(&FR); }

    bool Empty() const { return !pixman_region32_not_empty(mut()); }
    win::RECT Box() const {
        if (Empty()) return {};
        const pixman_box32_t* b = pixman_region32_extents(mut());
        return {b->x1, b->y1, b->x2, b->y2};
    }
    const pixman_box32_t* Rects(int& n) const { return pixman_region32_rectangles(mut(), &n); }
    int Count() const { return pixman_region32_n_rects(mut()); }
    int Complexity() const {
        const int n = Count();
        return n == 0 ? win::NULLREGION : n == 1 ? win::SIMPLEREGION : win::COMPLEXREGION;
    }
    void Translate(int dx, int dy) { pixman_region32_translate(&FR, dx, dy); }
    void Intersect(const Rgn& o) { pixman_region32_intersect(&FR, &FR, o.mut()); }
    void IntersectRect(const win::RECT& rc) { Intersect(Rgn(rc)); }
    void Union(const Rgn& o) { pixman_region32_union(&FR, &FR, o.mut()); }
    void UnionRect(const win::RECT& rc) {
        if (rc.right > rc.left && rc.bottom > rc.top)
            pixman_region32_union_rect(&FR, &FR, rc.left, rc.top, static_cast<unsigned>(rc.right - rc.left),
                                       static_cast<unsigned>(rc.bottom - rc.top));
    }
    void Subtract(const Rgn& o) { pixman_region32_subtract(&FR, &FR, o.mut()); }
    void Xor(const Rgn& o) {
        Rgn a(*this), b(o);
        a.Subtract(o);
        b.Subtract(*this);
        *this = a;
        Union(b);
    }
    // Applies a combine mode (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY); false for another mode.
    bool Combine(int mode, const Rgn& o) {
        switch (mode) {
        case win::RGN_AND:
            Intersect(o);
            return true;
        case win::RGN_OR:
            Union(o);
            return true;
        case win::RGN_XOR:
            Xor(o);
            return true;
        case win::RGN_DIFF:
            Subtract(o);
            return true;
        case win::RGN_COPY:
            *this = o;
            return true;
        default:
            return false;
        }
    }
    bool Contains(int x, int y) const { return pixman_region32_contains_point(mut(), x, y, nullptr); }
    bool Equals(const Rgn& o) const { return pixman_region32_equal(mut(), o.mut()); }
    void Clear() { pixman_region32_clear(&FR); }
    // Builds a region from horizontal runs (y, x0, x1) with x1 exclusive.
    struct Span {
        int y, x0, x1;
    };
    static Rgn FromSpans(const std::vector<Span>& spans);

private:
    pixman_region32_t FR;
};

// The region behind a handle (a copy; empty and valid = false for a handle that is no region).
Rgn RegionValue(win::HRGN h, bool* valid = nullptr);
// A new region handle holding the value; the caller owns it.
win::HRGN NewRegion(Rgn r);
// Replaces what a region handle holds; returns the region's complexity, ERROR for a bad handle.
int AssignRegion(win::HRGN h, const Rgn& value);

} // namespace gdi
