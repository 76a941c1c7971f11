/*
 * Words the first fault that keeps a clip from being converted. The clip's own times are tested
 * before the title's length.
 */
#include "conversion/ClipRule.h"

#include <algorithm>
#include <cstdio>

namespace {

// Seconds as a clip list writes them: "30", "149.996".
std::string Seconds(double Value) {
    char Text[32];
    std::snprintf(Text, sizeof Text, "%g s", Value);
    return Text;
}

} // namespace

std::string ClipFault(const SplitClip& Clip, std::size_t Number, double Duration) {
    const std::string Name = "clip " + std::to_string(Number);
    const bool ToEnd = Clip.End < 0;
    if (!ToEnd && Clip.End < Clip.Start)
        return Name + " ends at " + Seconds(Clip.End) + ", before it starts (" + Seconds(Clip.Start) + ")";
    if (!ToEnd && Clip.End == Clip.Start)
        return Name + " ends where it starts (" + Seconds(Clip.Start) + "): it holds nothing";
    if (Clip.Start >= Duration)
        return Name + " starts at " + Seconds(Clip.Start) + ", at or past the title's end (" +
               Seconds(Duration) + ")";
    if (!ToEnd && Clip.End > Duration + kClipEndSlackSeconds)
        return Name + " ends at " + Seconds(Clip.End) + ", past the title's end (" + Seconds(Duration) + ")";
    // The end is cut to the title's length first, so the slack cannot lend a clip its length: in a
    // title of 150 s, 149.97 to 150.004 passes the test above, but only 0.03 s are left, under
    // 0.0334, and it is refused.
    if ((ToEnd ? Duration : std::min(Clip.End, Duration)) - Clip.Start < kShortestPictureSeconds)
        return Name + " holds less of the title than a picture (" + Seconds(kShortestPictureSeconds) + ")";
    return "";
}
