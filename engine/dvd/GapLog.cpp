#include "engine/dvd/GapLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dvd {
namespace {

// Gaps less than this apart are told as one stretch: what little lies between them was not worth
// telling apart.
constexpr double kJoinSeconds = 1.0;
// Stretches named one by one; the rest are counted.
constexpr std::size_t kToldStretches = 3;
constexpr long kSecondsPerMinute = 60;
constexpr long kSecondsPerHour = 3600;

std::string Clock(long Seconds) {
    char text[32];
    if (Seconds >= kSecondsPerHour)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", Seconds / kSecondsPerHour,
                      Seconds % kSecondsPerHour / kSecondsPerMinute, Seconds % kSecondsPerMinute);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", Seconds / kSecondsPerMinute,
                      Seconds % kSecondsPerMinute);
    return text;
}

} // namespace

void GapLog::Add(double Seconds, double Length) {
    if (!(Length > 0) || !std::isfinite(Seconds) || !std::isfinite(Length)) return;
    Stretch added{std::max(0.0, Seconds), std::max(0.0, Seconds) + Length};
    std::lock_guard lock(FLock);
    // Every stretch the new one reaches (within the join distance) becomes part of it.
    auto first = std::lower_bound(FStretches.begin(), FStretches.end(), added.Start - kJoinSeconds,
                                  [](const Stretch& S, double At) { return S.End < At; });
    auto last = first;
    for (; last != FStretches.end() && last->Start <= added.End + kJoinSeconds; ++last) {
        added.Start = std::min(added.Start, last->Start);
        added.End = std::max(added.End, last->End);
    }
    first = FStretches.erase(first, last);
    FStretches.insert(first, added);
}

std::string GapLog::Told() const {
    std::lock_guard lock(FLock);
    if (FStretches.empty()) return "";
    std::string told;
    for (std::size_t i = 0; i < FStretches.size() && i < kToldStretches; ++i) {
        if (i > 0) told += i + 1 == FStretches.size() ? " and " : ", ";
        // Whole seconds that hold the stretch.
        told += Clock(static_cast<long>(std::floor(FStretches[i].Start))) + "\u2013" +
                Clock(static_cast<long>(std::ceil(FStretches[i].End)));
    }
    if (FStretches.size() > kToldStretches)
        told += " and " + std::to_string(FStretches.size() - kToldStretches) + " more";
    return told + (FStretches.size() == 1 ? " could not be read and is silent"
                                          : " could not be read and are silent");
}

} // namespace dvd
