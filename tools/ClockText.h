#pragma once
// A duration as the tools print it: hours, minutes, seconds and hundredths, rounded to the nearest
// hundredth (5.6 s, held as 5.5999…, prints as 00:00:05.60).
#include <cmath>
#include <cstdio>
#include <string>

inline std::string ClockText(double Seconds) {
    constexpr long long kHundredthsPerSecond = 100;
    constexpr long long kSecondsPerMinute = 60;
    constexpr long long kSecondsPerHour = 3600;
    long long hundredths = std::llround(std::fmax(Seconds, 0.0) * kHundredthsPerSecond);
    long long s = hundredths / kHundredthsPerSecond;
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%02lld", s / kSecondsPerHour,
                  s / kSecondsPerMinute % kSecondsPerMinute, s % kSecondsPerMinute,
                  hundredths % kHundredthsPerSecond);
    return text;
}
