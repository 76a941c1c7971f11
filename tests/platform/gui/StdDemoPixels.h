// Where the standard controls' demo form must show its parts on a screenshot, whichever display it ran
// on (the form is placed by the demo itself, and its frame is our own on both displays).
#pragma once

#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"

#include <gtest/gtest.h>

#include <string>

namespace stddemo_test {

// The centre of the first tool button (its red disc) and a point inside the bar gauge's filled part.
constexpr int kDiscX = 40, kDiscY = 59;
constexpr int kGaugeX = 39, kGaugeY = 89;

inline void ExpectStdDemoPixels(const std::string& Shot) {
    TFileStream In(Shot, fmOpenRead);
    auto Screen = gdi::ReadPng(In);
    ASSERT_TRUE(Screen);
    EXPECT_EQ(Screen->GetPixel(kDiscX, kDiscY), 0xFFFF0000u) << "the first tool button's red disc";
    EXPECT_EQ(Screen->GetPixel(kGaugeX, kGaugeY), 0xFF000080u) << "the gauge's navy bar";
}

} // namespace stddemo_test
