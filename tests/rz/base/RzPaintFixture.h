#pragma once
// Small surfaces for the drawing tests: a bitmap filled with one colour, and its pixels as rows of
// letters (system colours by role, '?' for anything the legend does not name).

#include "platform/gdi/Color.h"
#include "platform/gdi/Graphics.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rztest {

using Rows = std::vector<std::string>;

inline std::unique_ptr<TBitmap> Surface(int W, int H, TColor Fill) {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf24bit);
    B->SetSize(W, H);
    B->Canvas()->Brush()->SetColor(Fill);
    B->Canvas()->FillRect(Rect(0, 0, W, H));
    return B;
}

// H highlight (and window: both white), F face (and 3-D light), S shadow, D dark shadow, T button text
// (black), r red background, b blue, g green.
inline const std::map<TColor, char>& Legend() {
    static const std::map<TColor, char> L = {{ColorToRGB(clBtnHighlight), 'H'},
                                             {ColorToRGB(clBtnFace), 'F'},
                                             {ColorToRGB(clBtnShadow), 'S'},
                                             {ColorToRGB(cl3DDkShadow), 'D'},
                                             {clBlack, 'T'},
                                             {clRed, 'r'},
                                             {clBlue, 'b'},
                                             {clLime, 'g'}};
    return L;
}

inline Rows Picture(TBitmap* B, const std::map<TColor, char>& L = Legend()) {
    Rows Out;
    for (int Y = 0; Y < B->Height(); ++Y) {
        std::string Row;
        for (int X = 0; X < B->Width(); ++X) {
            const auto It = L.find(B->Canvas()->Pixels(X, Y));
            Row += It == L.end() ? '?' : It->second;
        }
        Out.push_back(Row);
    }
    return Out;
}

} // namespace rztest
