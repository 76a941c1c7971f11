#pragma once
// Defaults that many description classes share: what a missing font, animation or glow key reads as.

namespace SkinDefaults {
constexpr const char* kFontName = "Arial";
constexpr int kFontHeight = 14;
constexpr int kAnimateInterval = 25; // milliseconds between animation frames
constexpr int kGlowAlpha = 255;      // an opaque glow layer
} // namespace SkinDefaults
