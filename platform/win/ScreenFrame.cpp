// The drag frame on the screen: rectangles inverted above every window by the display itself, so that
// a drag costs the frame's pixels and never a picture of the screen.
#include "platform/win/Internal.h"

#include <algorithm>

namespace win {
using namespace detail;

void InvertScreenRects(const std::vector<RECT>& rects, ScreenInversion how) {
    State& s = S();
    std::vector<InvertedRect>& shown = s.Paint.Frame;
    std::vector<InvertedRect> changed;
    for (const RECT& r : rects) {
        if (r.right <= r.left || r.bottom <= r.top) continue;
        const InvertedRect item{r, how};
        changed.push_back(item);
        // Inverting a rectangle that is shown erases it.
        if (auto it = std::find(shown.begin(), shown.end(), item); it != shown.end())
            shown.erase(it);
        else
            shown.push_back(item);
    }
    if (!changed.empty() && s.Display) s.Display->InvertScreen(changed, shown);
}

} // namespace win
