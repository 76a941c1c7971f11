#include "engine/dvd/GapLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dvd {
namespace {

// Stretches less than this apart are told as one: what little lies between them was not worth telling
// apart. A fill this near to what could not be read is taken to be its own.
constexpr double kJoinSeconds = 1.0;
// Fills of one kind this near each other are kept as one.
constexpr double kTouchSeconds = 0.001;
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

bool ReadTooLittle(double Read, double Written) {
    return Read < kLeastReadSeconds && Read < kLeastReadShare * Written;
}

std::string TooLittleRead(const std::string& Unread) {
    return "less than a second of the title could be read: " + Unread;
}

void GapLog::Add(double Seconds, double Length, GapFill With) {
    if (!(Length > 0) || !std::isfinite(Seconds) || !std::isfinite(Length)) return;
    const bool silent = With == GapFill::Sound;
    Stretch added{std::max(0.0, Seconds), std::max(0.0, Seconds) + Length, silent};
    std::lock_guard lock(FLock);
    // A fill that meets one of its kind becomes part of it.
    for (auto it = FFilled.begin(); it != FFilled.end();) {
        if (it->Silent == silent && it->Start <= added.End + kTouchSeconds &&
            added.Start <= it->End + kTouchSeconds) {
            added.Start = std::min(added.Start, it->Start);
            added.End = std::max(added.End, it->End);
            it = FFilled.erase(it);
        } else {
            ++it;
        }
    }
    FFilled.push_back(added);
}

void GapLog::AddUnread(double Start, double End) {
    if (std::isnan(Start) || std::isnan(End)) return;
    if (End < Start) std::swap(Start, End);
    std::lock_guard lock(FLock);
    FUnread.push_back({std::max(0.0, Start), End, false});
}

std::string GapLog::Told(double Duration, std::vector<std::pair<double, double>> Written) const {
    return Telling(Duration, std::move(Written), true);
}

std::string GapLog::Unread(double Duration, std::vector<std::pair<double, double>> Written) const {
    return Telling(Duration, std::move(Written), false);
}

double GapLog::Filled(GapFill With, const std::vector<std::pair<double, double>>& Within) const {
    const bool silent = With == GapFill::Sound;
    double filled = 0;
    std::lock_guard lock(FLock);
    for (const Stretch& fill : FFilled)
        if (fill.Silent == silent)
            for (const auto& [from, to] : Within)
                filled += std::max(0.0, std::min(fill.End, to) - std::max(fill.Start, from));
    return filled;
}

std::string GapLog::Telling(double Duration, std::vector<std::pair<double, double>> Written,
                            bool Fills) const {
    std::vector<Stretch> told;
    {
        std::lock_guard lock(FLock);
        // Each stretch that could not be read, with the fills that meet it.
        for (Stretch unread : FUnread) {
            // What could not be read up to the end lasts up to the title's end.
            if (!std::isfinite(unread.End)) unread.End = std::max(unread.Start, Duration);
            for (const Stretch& fill : FFilled) {
                if (fill.Start > unread.End + kJoinSeconds || fill.End < unread.Start - kJoinSeconds)
                    continue;
                unread.Start = std::min(unread.Start, fill.Start);
                unread.End = std::max(unread.End, fill.End);
                unread.Silent = unread.Silent || fill.Silent;
            }
            told.push_back(unread);
        }
    }
    // Only what the run wrote: a seek reads from before its moment, and may meet damage there.
    if (!Written.empty()) {
        std::sort(Written.begin(), Written.end());
        std::vector<Stretch> inside;
        for (const Stretch& s : told)
            for (const auto& [from, to] : Written)
                if (std::max(s.Start, from) < std::min(s.End, to) ||
                    (s.Start == s.End && s.Start >= from && s.Start <= to))
                    inside.push_back({std::max(s.Start, from), std::min(s.End, to), s.Silent});
        told = std::move(inside);
    }
    if (told.empty()) return "";
    std::sort(told.begin(), told.end(), [](const Stretch& A, const Stretch& B) { return A.Start < B.Start; });
    std::vector<Stretch> joined;
    for (const Stretch& s : told) {
        if (!joined.empty() && s.Start <= joined.back().End + kJoinSeconds) {
            joined.back().End = std::max(joined.back().End, s.End);
            joined.back().Silent = joined.back().Silent || s.Silent;
        } else {
            joined.push_back(s);
        }
    }
    std::string text;
    bool silent = true;
    for (std::size_t i = 0; i < joined.size(); ++i) {
        silent = silent && joined[i].Silent;
        if (i >= kToldStretches) continue;
        if (i > 0) text += i + 1 == joined.size() ? " and " : ", ";
        // Whole seconds that hold the stretch.
        text += Clock(static_cast<long>(std::floor(joined[i].Start))) + "\u2013" +
                Clock(static_cast<long>(std::ceil(joined[i].End)));
    }
    if (joined.size() > kToldStretches)
        text += " and " + std::to_string(joined.size() - kToldStretches) + " more";
    text += " could not be read";
    if (silent && Fills) text += joined.size() == 1 ? " and is silent" : " and are silent";
    return text;
}

} // namespace dvd
