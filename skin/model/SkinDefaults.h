#pragma once
// Defaults that many description classes share: what a missing font, animation or glow key reads as.

namespace SkinDefaults {
constexpr const char* FontName = "Arial";
constexpr int FontHeight = 14;
constexpr int AnimateInterval = 25; // milliseconds between animation frames
constexpr int GlowAlpha = 255;      // an opaque glow layer
} // namespace SkinDefaults
