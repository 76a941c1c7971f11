// The title and the clips a conversion tool is asked for, checked against the open disc before its run:
// a title the disc does not have or cannot read, and a clip that is no START-END pair or starts at or
// past the title's end, are told on stderr and refused, rather than left to a run that would write
// nothing for them.
#pragma once

#include "engine/dvd/DVDEngine.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Title Number (counted from 1, as the user writes it) of the open disc, as the engine's index; -1 when
// it cannot be converted, the cause told.
inline int ConvertibleTitle(DVDEngine* Engine, const char* Tool, const char* Number, DVDTitleInfo& Info) {
    char* end = nullptr;
    const long title = std::strtol(Number, &end, 10);
    const int titles = Engine->GetTitleCount();
    if (end == Number || *end != '\0' || title < 1 || title > titles) {
        std::fprintf(stderr, "%s: the DVD has no title %s (it has %d)\n", Tool, Number, titles);
        return -1;
    }
    const int index = static_cast<int>(title) - 1;
    if (const char* failure = Engine->GetTitleFailure(index); failure && *failure) {
        std::fprintf(stderr, "%s: title %ld cannot be read: %s\n", Tool, title, failure);
        return -1;
    }
    Engine->GetTitleInfo(index, &Info);
    return index;
}

// Clips as "START-END,START-END..." in seconds, END left out for the title's end. False, the clip told,
// for a clip that is no such pair or ends before it starts.
inline bool ParseClips(const char* Tool, const std::string& Text, std::vector<SplitClip>& Clips) {
    std::size_t at = 0;
    while (at < Text.size()) {
        const std::size_t comma = Text.find(',', at);
        const std::string clip = Text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        const std::size_t dash = clip.find('-');
        const std::string start = clip.substr(0, dash),
                          stop = dash == std::string::npos ? "" : clip.substr(dash + 1);
        char* startEnd = nullptr;
        char* stopEnd = nullptr;
        SplitClip parsed{std::strtod(start.c_str(), &startEnd), -1.0};
        if (!stop.empty()) parsed.End = std::strtod(stop.c_str(), &stopEnd);
        if (dash == std::string::npos || start.empty() || *startEnd != '\0' || !std::isfinite(parsed.Start) ||
            parsed.Start < 0 ||
            (!stop.empty() &&
             (*stopEnd != '\0' || !std::isfinite(parsed.End) || parsed.End <= parsed.Start))) {
            std::fprintf(stderr, "%s: \"%s\" is no clip START-END in seconds\n", Tool, clip.c_str());
            return false;
        }
        Clips.push_back(parsed);
        at = comma == std::string::npos ? Text.size() : comma + 1;
    }
    return true;
}

// False, the clip told, where a clip starts at or past the end of a title of Duration seconds: it would
// hold nothing of it.
inline bool ClipsWithin(const char* Tool, const std::vector<SplitClip>& Clips, double Duration) {
    for (std::size_t i = 0; i < Clips.size(); ++i)
        if (Clips[i].Start >= Duration) {
            std::fprintf(stderr, "%s: clip %zu starts at %g s, at or past the title's end (%g s)\n", Tool,
                         i + 1, Clips[i].Start, Duration);
            return false;
        }
    return true;
}
