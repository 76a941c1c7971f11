#pragma once
// The generated test DVDs and what their generator says it put on them (the .manifest files).

#include "engine/dvd/DVDEngine.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testdvd {

// One frame of the generated 25 fps video: how close reported times must be.
constexpr double kFrameSeconds = 1.0 / 25.0;

inline std::string Folder() {
    return testing_support::DvdDir() + "/tests/";
}

struct AudioStream {
    int Codec = 0;
    std::string Language;
    int Extension = 0;
    int SampleRate = 0;
    int Channels = 0;
    int Tone = 0;
};

struct Subtitle {
    std::string Language;
    int Kind = 0;
};

// A title that shows its own time: its pictures carry their number, its tone steps every second.
struct TitleClock {
    int Tone = 0;     // Hz in the title's first second
    int Step = 0;     // Hz more each second after
    int Cycle = 0;    // seconds after which the tone starts again
    double Rate = 25; // pictures a second
    int ToneAt(double Seconds) const { return Tone + Step * (int(Seconds) % Cycle); }
};

struct Title {
    int TitleSet = 0;
    double Duration = 0;
    int Angles = 0;
    std::vector<double> Chapters;
    std::vector<AudioStream> Audio;
    std::vector<Subtitle> Subtitles;
    // Where a new cell or a new run of time stamps starts (title seconds), after the first.
    std::vector<double> Segments;
    TitleClock Clock;
};

struct Manifest {
    std::string Label;
    int Files = 0;
    std::vector<Title> Titles;
};

// Lines: "label L", "files N", "title N vts V duration D angles A chapters C...",
// "audio T I codec K lang L ext E rate R channels C tone F", "subtitle T I lang L kind K",
// "cells T S...", "clock T TONE STEP CYCLE [RATE_NUMERATOR RATE_DENOMINATOR]".
inline Manifest ReadManifest(const std::string& Name) {
    Manifest m;
    std::ifstream in(Folder() + Name + ".manifest");
    EXPECT_TRUE(in.good()) << "no manifest for " << Name;
    std::string line;
    auto language = [](const std::string& Text) { return Text == "-" ? std::string() : Text; };
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string kind, key;
        s >> kind;
        if (kind == "label") {
            s >> m.Label;
        } else if (kind == "files") {
            s >> m.Files;
        } else if (kind == "title") {
            Title t;
            int number;
            s >> number >> key >> t.TitleSet >> key >> t.Duration >> key >> t.Angles >> key;
            double length;
            while (s >> length)
                t.Chapters.push_back(length);
            m.Titles.push_back(t);
        } else if (kind == "audio") {
            AudioStream a;
            int title, index;
            std::string lang;
            s >> title >> index >> key >> a.Codec >> key >> lang >> key >> a.Extension >> key >>
                a.SampleRate >> key >> a.Channels >> key >> a.Tone;
            a.Language = language(lang);
            m.Titles.at(title - 1).Audio.push_back(a);
        } else if (kind == "subtitle") {
            Subtitle sub;
            int title, index;
            std::string lang;
            s >> title >> index >> key >> lang >> key >> sub.Kind;
            sub.Language = language(lang);
            m.Titles.at(title - 1).Subtitles.push_back(sub);
        } else if (kind == "cells") {
            int title;
            s >> title;
            double start;
            while (s >> start)
                m.Titles.at(title - 1).Segments.push_back(start);
        } else if (kind == "clock") {
            int title;
            s >> title;
            TitleClock& c = m.Titles.at(title - 1).Clock;
            s >> c.Tone >> c.Step >> c.Cycle;
            double numerator, denominator;
            if (s >> numerator >> denominator) c.Rate = numerator / denominator;
        }
    }
    return m;
}

// Compares every field of the engine's title record with the manifest.
inline void ExpectTitleMatches(const DVDTitleInfo& Info, const Title& Expected, const std::string& Where) {
    SCOPED_TRACE(Where);
    EXPECT_NEAR(Info.Duration, Expected.Duration, kFrameSeconds);
    EXPECT_EQ(Info.AngleCount, Expected.Angles);
    ASSERT_EQ(Info.ChapterCount, static_cast<int>(Expected.Chapters.size()));
    for (std::size_t c = 0; c < Expected.Chapters.size(); ++c)
        EXPECT_NEAR(Info.ChapterLengths[c], Expected.Chapters[c], kFrameSeconds) << "chapter " << c + 1;
    ASSERT_EQ(Info.AudioCount, static_cast<int>(Expected.Audio.size()));
    for (std::size_t a = 0; a < Expected.Audio.size(); ++a) {
        SCOPED_TRACE("audio stream " + std::to_string(a));
        const DVDAudioStreamInfo& s = Info.Audio[a];
        EXPECT_EQ(s.Codec, Expected.Audio[a].Codec);
        EXPECT_STREQ(s.Language, Expected.Audio[a].Language.c_str());
        EXPECT_EQ(s.Extension, Expected.Audio[a].Extension);
        EXPECT_EQ(s.SampleRate, Expected.Audio[a].SampleRate);
        EXPECT_EQ(s.Channels, Expected.Audio[a].Channels);
    }
    ASSERT_EQ(Info.SubtitleCount, static_cast<int>(Expected.Subtitles.size()));
    for (std::size_t s = 0; s < Expected.Subtitles.size(); ++s) {
        EXPECT_STREQ(Info.Subtitles[s].Language, Expected.Subtitles[s].Language.c_str()) << "subtitle " << s;
        EXPECT_EQ(Info.Subtitles[s].Kind, Expected.Subtitles[s].Kind) << "subtitle " << s;
    }
}

using TempDir = testing_support::TempFolder;

} // namespace testdvd
