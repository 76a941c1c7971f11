// The title, the audio stream, the subtitle and the clips a conversion tool is asked for, checked
// against the open disc before its run: a title the disc does not have or cannot read, an audio
// stream or a subtitle the title does not have, more clips than the engine takes, and a clip that is no
// START-END pair or that the title does not hold (ClipRule.h: an end before its start, a start or an end
// past the title's end, less than a picture) are told on stderr and refused, rather than left to a run
// that would write nothing for them, cut them short or fail half way.
#pragma once

#include "conversion/ClipRule.h"
#include "conversion/Dvdconverttask.h"
#include "engine/dvd/DVDEngine.h"
#include "tools/ToolArgs.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

// Number as a count from 1 (no sign, nothing after it), or 0 when it is none or too big for an int.
inline int CountingNumber(const char* Number) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(Number, &end, 10);
    if (end == Number || *end != '\0' || errno == ERANGE || value < 1 ||
        value > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(value);
}

// Tells on stderr that the engine could not open Source, and the engine's cause ("... is gone:
// Transport endpoint is not connected"), naming Source once: not again before a cause that names it;
// the exit status for it. A limit on open files is no fault of the source: told as it is.
inline int SourceRefused(DVDEngine* Engine, const char* Tool, const char* Source) {
    const std::string Cause = Engine->GetLastFailure();
    if (ToldOutOfFiles(Cause)) {
        std::fprintf(stderr, "%s: %s\n", Tool, Cause.c_str());
        return kExitOutOfFiles;
    }
    if (Cause.find(Source) != std::string::npos)
        std::fprintf(stderr, "%s: not a readable DVD source: %s\n", Tool, Cause.c_str());
    else
        std::fprintf(stderr, "%s: %s: not a readable DVD source%s%s\n", Tool, Source,
                     Cause.empty() ? "" : ": ", Cause.c_str());
    return 1;
}

// Title Number (counted from 1, as the user writes it) of the open disc, as the engine's index; when it
// cannot be converted, minus the exit status for it, the cause told.
inline int ConvertibleTitle(DVDEngine* Engine, const char* Tool, const char* Number, DVDTitleInfo& Info) {
    const int title = CountingNumber(Number);
    const int titles = Engine->GetTitleCount();
    if (title < 1 || title > titles) {
        std::fprintf(stderr, "%s: the DVD has no title %s (it has %d)\n", Tool, Number, titles);
        return -kExitRefused;
    }
    const int index = title - 1;
    if (const char* failure = Engine->GetTitleFailure(index); failure && *failure) {
        std::fprintf(stderr, "%s: title %d cannot be read: %s\n", Tool, title, failure);
        return ToldOutOfFiles(failure) ? -kExitOutOfFiles : -kExitRefused;
    }
    Engine->GetTitleInfo(index, &Info);
    return index;
}

// Streams as the tools number them: "2: 1 TEXT, 2 TEXT", or "none".
inline std::string NumberedStreams(const std::vector<std::string>& Streams) {
    std::string Text = Streams.empty() ? "none" : std::to_string(Streams.size()) + ":";
    for (std::size_t i = 0; i < Streams.size(); ++i)
        Text += (i ? ", " : " ") + std::to_string(i + 1) + " " + Streams[i];
    return Text;
}

// Audio stream Number (counted from 1) of the title Title (the user's number) whose information is
// Info, as the engine's Index; false when the title has no such stream, told with the streams it has.
// A video needs no sound: of a title without audio streams any number is taken, and none used.
inline bool ConvertibleAudio(const char* Tool, const char* Title, const char* Number,
                             const DVDTitleInfo& Info, bool SoundNeeded, int& Index) {
    const int stream = CountingNumber(Number);
    Index = stream - 1;
    if ((stream >= 1 && stream <= Info.AudioCount) || (!SoundNeeded && Info.AudioCount <= 0)) return true;
    std::fprintf(stderr, "%s: title %s has no audio stream %s (it has %s)\n", Tool, Title, Number,
                 NumberedStreams(AudioStreamTexts(Info)).c_str());
    return false;
}

// Subtitle Number (counted from 1, "" for none) of the title Title whose information is Info, as the
// engine's stream (0 for none); false when the title has no such subtitle, told with the ones it has.
inline bool ConvertibleSubtitle(const char* Tool, const char* Title, const char* Number,
                                const DVDTitleInfo& Info, int& Stream) {
    Stream = *Number ? CountingNumber(Number) : 0;
    if (!*Number || (Stream >= 1 && Stream <= Info.SubtitleCount)) return true;
    std::vector<std::string> subtitles = SubtitleStreamTexts(Info);
    subtitles.erase(subtitles.begin()); // the panel's "None"
    std::fprintf(stderr, "%s: title %s has no subtitle %s (it has %s)\n", Tool, Title, Number,
                 NumberedStreams(subtitles).c_str());
    return false;
}

// Clips as "START-END,START-END..." in seconds, END left out for the title's end. False, the clip told,
// for a clip that is no such pair or ends before it starts; false, told, for more clips than the engine
// takes.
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
            (!stop.empty() && (*stopEnd != '\0' || !std::isfinite(parsed.End) || parsed.End < 0))) {
            std::fprintf(stderr, "%s: \"%s\" is no clip START-END in seconds\n", Tool, clip.c_str());
            return false;
        }
        // What the clip says of itself is told before the disc is opened.
        if (const std::string fault = ClipFault(parsed, Clips.size() + 1, HUGE_VAL); !fault.empty()) {
            std::fprintf(stderr, "%s: %s\n", Tool, fault.c_str());
            return false;
        }
        Clips.push_back(parsed);
        at = comma == std::string::npos ? Text.size() : comma + 1;
    }
    if (Clips.size() > std::size_t(kMaxSplitClips)) {
        std::fprintf(stderr, "%s: %zu clips, and a run takes at most %d\n", Tool, Clips.size(),
                     kMaxSplitClips);
        return false;
    }
    return true;
}

// False, the clip told, where a title of Duration seconds does not hold a clip (ClipFault).
inline bool ClipsWithin(const char* Tool, const std::vector<SplitClip>& Clips, double Duration) {
    for (std::size_t i = 0; i < Clips.size(); ++i)
        if (const std::string fault = ClipFault(Clips[i], i + 1, Duration); !fault.empty()) {
            std::fprintf(stderr, "%s: %s\n", Tool, fault.c_str());
            return false;
        }
    return true;
}
