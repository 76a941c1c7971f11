// Where the demo form's parts must show on a screenshot, whichever display it ran on.
#pragma once

#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace guidemo_test {

inline void ExpectDemoPixels(const std::string& Shot) {
    TFileStream In(Shot, fmOpenRead);
    auto Screen = gdi::ReadPng(In);
    ASSERT_TRUE(Screen);
    struct Spot {
        const char* What;
        int X, Y;
        gdi::Pixel Want;
    } Spots[] = {
        {"tool bar (top)", 300, 100, 0xFF4080C0},
        {"side panel (left)", 100, 250, 0xFF60A060},
        {"inner client panel", 220, 300, 0xFFFFF0F0},
        {"status line (bottom)", 300, 342, 0xFF404040},
        {"body's border around the inner panel", 490, 250, 0xFFD4D0C8},
    };
    for (const Spot& S : Spots)
        EXPECT_EQ(Screen->GetPixel(S.X, S.Y), S.Want) << S.What;
    // The buttons and the label draw text: dark pixels on their faces.
    auto HasDark = [&](int Left, int Top, int Right, int Bottom) {
        for (int Y = Top; Y < Bottom; ++Y)
            for (int X = Left; X < Right; ++X)
                if ((Screen->GetPixel(X, Y) & 0xFFFFFF) < 0x202020) return true;
        return false;
    };
    EXPECT_TRUE(HasDark(80, 96, 140, 112)) << "the Open button's caption";
    EXPECT_TRUE(HasDark(165, 134, 280, 146)) << "the label";
}

} // namespace guidemo_test
