#pragma once
// What the skinned boxes' tests share: writing a rendered control to build/pngs for a person to look at.

#include "tests/support/TestPaths.h"

#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Graphics.h"
#include "platform/win/backends/headless/HeadlessSession.h"

#include <filesystem>
#include <memory>
#include <string>

namespace boxes_test {

inline void SavePng(TBitmap& B, const std::string& Name) {
    const std::filesystem::path Dir = std::filesystem::path(testing_support::BinaryDir()) / "pngs";
    std::filesystem::create_directories(Dir);
    TFileStream Out((Dir / (Name + ".png")).string(), fmCreate);
    gdi::WritePng(Out, *B.Surface(), gdi::PNG_COLOR_RGB);
}

} // namespace boxes_test

namespace boxes_test {

// What the headless screen shows in R, as a picture for a person to look at.
inline void SaveScreenPng(win::backend::HeadlessBackend& Display, const TRect& R, const std::string& Name) {
    const std::unique_ptr<gdi::Surface> S =
        Display.CaptureScreen(win::RECT{R.Left, R.Top, R.Right, R.Bottom});
    const std::filesystem::path Dir = std::filesystem::path(testing_support::BinaryDir()) / "pngs";
    std::filesystem::create_directories(Dir);
    TFileStream Out((Dir / (Name + ".png")).string(), fmCreate);
    gdi::WritePng(Out, *S, gdi::PNG_COLOR_RGB);
}

} // namespace boxes_test
