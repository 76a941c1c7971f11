#pragma once
// What the skinned boxes' tests share: writing a rendered control to build/pngs for a person to look at.

#include "tests/support/TestPaths.h"

#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Graphics.h"

#include <filesystem>
#include <string>

namespace boxes_test {

inline void SavePng(TBitmap& B, const std::string& Name) {
    const std::filesystem::path Dir = std::filesystem::path(testing_support::BinaryDir()) / "pngs";
    std::filesystem::create_directories(Dir);
    TFileStream Out((Dir / (Name + ".png")).string(), fmCreate);
    gdi::WritePng(Out, *B.Surface(), gdi::PNG_COLOR_RGB);
}

} // namespace boxes_test
